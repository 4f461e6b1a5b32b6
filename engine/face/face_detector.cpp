/*
 * Finds faces with one or two square-input detector networks and decodes their anchor outputs.
 * decodeBlazeface turns the fine and coarse output tensors into boxes around fixed anchors, keeps
 * those above a score, and merges overlapping ones into score-weighted means mapped into frame
 * coordinates. FaceDetector::detect runs the near model on the whole frame letterboxed to a
 * square; with a far model it confirms each candidate by a close-up run of the near model, and
 * tries the far model only when none survives. search takes the largest face the caller's
 * confirmation accepts and remembers turned-down places for some searches so they are skipped.
 */
#include "engine/face/face_detector.h"

#include <algorithm>
#include <cmath>

namespace qlet::face {

using qls::float2;

namespace {

constexpr int kBoxValues = 16; // centre, size, then six key points, in input pixels from the anchor
// A 16 × 16 grid with 2 anchors per cell, the first layer in blazefaceAnchors.
constexpr int kFineAnchors = 512;
// An 8 × 8 grid with 6 anchors per cell, the second layer.
constexpr int kCoarseAnchors = 384;
// Intersection over union above which a candidate joins a higher-scoring one's cluster.
constexpr float kMergeOverlap = 0.3f;
// The side of a close-up look's square in widths of the face: the face then fills about half the input,
// as the front-camera detector expects.
constexpr float kCloseUpSide = 2.0f;

// One decoded anchor box before merging, in the input square's units rather than frame pixels.
struct Candidate {
    float2 center; // input units, 0..1
    float width = 0.0f;
    float height = 0.0f;
    float score = 0.0f;
    std::array<float2, 6> keypoints{};
};

// Intersection over union of two centre-and-size boxes; disjoint boxes give 0, and a zero total
// area gives 0 rather than a division by zero.
float overlap(const Candidate& a, const Candidate& b) {
    const float x0 = std::max(a.center.x - 0.5f * a.width, b.center.x - 0.5f * b.width);
    const float x1 = std::min(a.center.x + 0.5f * a.width, b.center.x + 0.5f * b.width);
    const float y0 = std::max(a.center.y - 0.5f * a.height, b.center.y - 0.5f * b.height);
    const float y1 = std::min(a.center.y + 0.5f * a.height, b.center.y + 0.5f * b.height);
    const float shared = std::max(x1 - x0, 0.0f) * std::max(y1 - y0, 0.0f);
    const float total = a.width * a.height + b.width * b.height - shared;
    return total > 0.0f ? shared / total : 0.0f;
}

// Tensors are told apart by element count alone, the first of each size winning, which works
// because the four sizes 512, 384, 8192 and 6144 all differ.
const neural::Tensor* findOutput(const std::vector<neural::Tensor>& outputs, std::size_t size) {
    for (const neural::Tensor& t : outputs)
        if (t.values.size() == size) return &t;
    return nullptr;
}

// The input buffer is filled as side × side × 3 values, so only square three-channel inputs of 128
// or 256 pixels are taken.
bool takesSquarePictures(const neural::NeuralModel& model) {
    const int side = model.inputWidth();
    return (side == 128 || side == 256) && model.inputHeight() == side && model.inputChannels() == 3;
}

} // namespace

// Built once on first use: anchor centres in 0..1 input units, the 16-grid layer first, row by
// row, each cell's anchors sharing its centre, so anchor 0 sits at (1/32, 1/32); this order must
// match the rows of the score and box tensors.
const std::vector<float2>& blazefaceAnchors() {
    static const std::vector<float2> anchors = [] {
        std::vector<float2> out;
        out.reserve(kFineAnchors + kCoarseAnchors);
        const struct {
            int grid;
            int perCell;
        } layers[] = {{16, 2}, {8, 6}};
        for (const auto& layer : layers) {
            for (int y = 0; y < layer.grid; ++y)
                for (int x = 0; x < layer.grid; ++x)
                    for (int a = 0; a < layer.perCell; ++a)
                        out.emplace_back((float(x) + 0.5f) / float(layer.grid),
                                         (float(y) + 0.5f) / float(layer.grid));
        }
        return out;
    }();
    return anchors;
}

bool decodeBlazeface(const std::vector<neural::Tensor>& outputs, int inputSize, const MeshCrop& region,
                     float minScore, std::vector<FaceBox>& faces, tavrilo::text::Message& error) {
    // Cleared first, so faces is left empty when the outputs are refused.
    faces.clear();
    const neural::Tensor* fineScores = findOutput(outputs, kFineAnchors);
    const neural::Tensor* coarseScores = findOutput(outputs, kCoarseAnchors);
    const neural::Tensor* fineBoxes = findOutput(outputs, std::size_t(kFineAnchors) * kBoxValues);
    const neural::Tensor* coarseBoxes = findOutput(outputs, std::size_t(kCoarseAnchors) * kBoxValues);
    if (!fineScores || !coarseScores || !fineBoxes || !coarseBoxes) {
        error = tavrilo::text::Message(QT_TRANSLATE_NOOP(
            "Message", "the face detector's outputs are not 512 and 384 anchors of scores and boxes"));
        return false;
    }

    const std::vector<float2>& anchors = blazefaceAnchors();
    // Thresholds logits instead of sigmoid scores: a minScore of 0.5 gives a logit of 0, 0.75
    // gives ln 3 ≈ 1.10.
    const float scoreLogit = std::log(minScore / (1.0f - minScore));
    const float perPixel = 1.0f / float(inputSize);
    std::vector<Candidate> candidates;
    for (int i = 0; i < kFineAnchors + kCoarseAnchors; ++i) {
        const bool fine = i < kFineAnchors;
        const int k = fine ? i : i - kFineAnchors;
        const float logit =
            std::clamp((fine ? fineScores : coarseScores)->values[std::size_t(k)], -100.0f, 100.0f);
        // The negated test also drops a NaN logit, which clamping passes through.
        if (!(logit >= scoreLogit)) continue;
        const float* raw = (fine ? fineBoxes : coarseBoxes)->values.data() + std::size_t(k) * kBoxValues;
        const float2 anchor = anchors[std::size_t(i)];
        Candidate c;
        c.score = 1.0f / (1.0f + std::exp(-logit));
        // Offsets are input pixels from the anchor, so dividing by the input size gives 0..1
        // units: 12 pixels in a 128 input moves the centre by 0.09375.
        c.center = float2(anchor.x + raw[0] * perPixel, anchor.y + raw[1] * perPixel);
        c.width = raw[2] * perPixel;
        c.height = raw[3] * perPixel;
        for (int p = 0; p < 6; ++p)
            c.keypoints[std::size_t(p)] =
                float2(anchor.x + raw[4 + 2 * p] * perPixel, anchor.y + raw[5 + 2 * p] * perPixel);
        if (c.width > 0.0f && c.height > 0.0f) candidates.push_back(c);
    }
    // Highest score first, stable so equal scores keep anchor order; each cluster is then seeded
    // by its best remaining candidate.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });

    // Neighbouring anchors see the same face: merge each cluster into its score-weighted mean, which is
    // steadier from frame to frame than keeping only the best anchor.
    std::vector<bool> used(candidates.size(), false);
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        if (used[i]) continue;
        Candidate sum;
        float weights = 0.0f;
        for (std::size_t j = i; j < candidates.size(); ++j) {
            // Overlap is measured against the seed, not the growing mean, and the seed always
            // joins its own cluster.
            if (used[j] || (j != i && overlap(candidates[i], candidates[j]) <= kMergeOverlap)) continue;
            used[j] = true;
            const Candidate& c = candidates[j];
            const float w = c.score;
            sum.center = sum.center + c.center * w;
            sum.width += c.width * w;
            sum.height += c.height * w;
            for (std::size_t p = 0; p < 6; ++p)
                sum.keypoints[p] = sum.keypoints[p] + c.keypoints[p] * w;
            weights += w;
        }
        FaceBox face;
        // The merged face carries the seed's score, not a mean.
        face.score = candidates[i].score;
        // The means are in input units; regionToFrame maps points into the frame, and sizes scale
        // by the region's side.
        face.center = regionToFrame(region, 1, false, sum.center * (1.0f / weights));
        face.width = sum.width / weights * region.side;
        face.height = sum.height / weights * region.side;
        for (std::size_t p = 0; p < 6; ++p)
            face.keypoints[p] = regionToFrame(region, 1, false, sum.keypoints[p] * (1.0f / weights));
        faces.push_back(face);
    }
    return true;
}

// Only a strictly larger area replaces the best, so ties keep the earlier face; an empty list
// gives nothing.
std::optional<FaceBox> largestFace(const std::vector<FaceBox>& faces) {
    std::optional<FaceBox> best;
    for (const FaceBox& face : faces)
        if (!best || face.width * face.height > best->width * best->height) best = face;
    return best;
}

MeshCrop cropOf(const FaceBox& face) {
    return cropFromFace(face.center, face.width, face.keypoints[0], face.keypoints[1]);
}

FaceDetector::FaceDetector(std::unique_ptr<neural::NeuralModel> near,
                           std::unique_ptr<neural::NeuralModel> far)
    : near_(std::move(near)), far_(std::move(far)) {}

bool FaceDetector::detectIn(neural::NeuralModel& model, const FramePicture& picture, const MeshCrop& region,
                            float minScore, std::vector<FaceBox>& faces, tavrilo::text::Message& error) {
    // The square side comes from the model; detect has already checked it is 128 or 256.
    const int size = model.inputWidth();
    input_.resize(std::size_t(size) * std::size_t(size) * 3);
    renderRegion(picture, region, size, -1.0f, 1.0f, false, input_);
    if (!model.run(input_, outputs_, error)) return false;
    return decodeBlazeface(outputs_, size, region, minScore, faces, error);
}

// A face is refused when its centre lies within half a remembered place's width of it and its
// width is between half and twice that width, so a clearly smaller or larger face at the same spot
// is still tried.
bool FaceDetector::refused(const FaceBox& face) const {
    return std::any_of(refused_.begin(), refused_.end(), [&](const Refused& place) {
        return qls::length(face.center - place.center) <= 0.5f * place.width &&
               face.width >= 0.5f * place.width && face.width <= 2.0f * place.width;
    });
}

bool FaceDetector::confirmCloseUp(const FramePicture& picture, std::vector<FaceBox>& faces,
                                  tavrilo::text::Message& error) {
    // A refused place costs no close-up look.
    std::erase_if(candidates_, [&](const FaceBox& candidate) { return refused(candidate); });
    // At most kMostCloseUps looks, in candidates_ order, which is highest seed score first.
    const std::size_t looks = std::min(candidates_.size(), std::size_t(kMostCloseUps));
    for (std::size_t i = 0; i < looks; ++i) {
        const FaceBox& candidate = candidates_[i];
        // A square twice the candidate's width, centred on it.
        const MeshCrop closeUp{candidate.center, kCloseUpSide * candidate.width, 0.0f};
        // closeFaces_ is reused for each look; a model error ends the whole detection.
        if (!detectIn(*near_, picture, closeUp, kCloseUpScore, closeFaces_, error)) return false;
        // The strongest face close up that stands where the candidate does.
        const auto confirmed = std::find_if(closeFaces_.begin(), closeFaces_.end(), [&](const FaceBox& f) {
            return qls::length(f.center - candidate.center) <= 0.5f * candidate.width;
        });
        // A candidate with no close-up face within half its width of its centre, or whose close-up
        // face is refused, is dropped.
        if (confirmed == closeFaces_.end() || refused(*confirmed)) continue;
        // Two candidates may be one face seen twice.
        const bool known = std::any_of(faces.begin(), faces.end(), [&](const FaceBox& f) {
            return qls::length(f.center - confirmed->center) <= 0.5f * f.width;
        });
        if (known) continue;
        faces.push_back(*confirmed);
        // origins_ stays parallel to faces: each confirmed face is paired with the wide-look
        // candidate that led to it, and search reads both by the same index.
        origins_.push_back(candidate);
    }
    return true;
}

bool FaceDetector::search(const FramePicture& picture, const Confirmation& confirm,
                          std::optional<FaceBox>& face, tavrilo::text::Message& error) {
    face.reset();
    // The far model is tried only when the count of searches without a face is a multiple of
    // kFarLookEvery, 0 included, so the first miss after a find looks far too.
    const Reach reach = searchesWithoutFace_ % kFarLookEvery == 0 ? Reach::farToo : Reach::nearOnly;
    if (!detect(picture, found_, error, reach)) return false;
    // Places age once per search, after detect has used them; those with no searches left are
    // forgotten.
    for (Refused& place : refused_)
        --place.searchesLeft;
    std::erase_if(refused_, [](const Refused& place) { return place.searchesLeft <= 0; });

    // The largest first, the earlier one on equal areas, as largestFace() picks.
    std::vector<std::size_t> order(found_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return found_[a].width * found_[a].height > found_[b].width * found_[b].height;
    });
    // A face the caller turns down is refused for kRefusedSearches searches and the next largest
    // is tried.
    for (const std::size_t i : order) {
        if (confirm(found_[i])) {
            face = found_[i];
            break;
        }
        // Both the face and the wider look's box that led to it: either may come back first.
        for (const FaceBox& box : {found_[i], origins_[i]})
            refused_.push_back(Refused{box.center, box.width, kRefusedSearches});
    }
    searchesWithoutFace_ = face ? 0 : searchesWithoutFace_ + 1;
    return true;
}

bool FaceDetector::detect(const FramePicture& picture, std::vector<FaceBox>& faces,
                          tavrilo::text::Message& error, Reach reach) {
    faces.clear();
    // Cleared together with faces so the two lists keep the same length.
    origins_.clear();
    // Checked on every call, before any input is rendered.
    if (!takesSquarePictures(*near_) || (far_ && !takesSquarePictures(*far_))) {
        error = tavrilo::text::Message(QT_TRANSLATE_NOOP(
            "Message", "the face detector does not take a square colour picture of 128 or 256 pixels"));
        return false;
    }
    // The whole frame, letterboxed: the square around it keeps faces undistorted.
    const MeshCrop whole{qls::float2(0.5f * float(picture.width()), 0.5f * float(picture.height())),
                         float(std::max(picture.width(), picture.height())), 0.0f};
    // Without a far model, near detections are taken as found with no close-up check, each being
    // its own origin.
    if (!far_) {
        if (!detectIn(*near_, picture, whole, kMinScore, faces, error)) return false;
        std::erase_if(faces, [&](const FaceBox& face) { return refused(face); });
        origins_ = faces;
        return true;
    }

    // Faces near the camera, each checked close up; only when there is none, faces farther away.
    if (!detectIn(*near_, picture, whole, kMinScore, candidates_, error) ||
        !confirmCloseUp(picture, faces, error))
        return false;
    // In nearOnly reach, or once a near face is confirmed, the far model is not run.
    if (!faces.empty() || reach == Reach::nearOnly) return true;
    // The far run overwrites candidates_, which are then confirmed close up with the near model
    // like the near ones.
    return detectIn(*far_, picture, whole, kFarScore, candidates_, error) &&
           confirmCloseUp(picture, faces, error);
}

} // namespace qlet::face
