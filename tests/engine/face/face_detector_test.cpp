#include "engine/face/face_detector.h"

#include "face_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace qlet::face;
using namespace facetest;
using qlet::neural::Tensor;
using qls::float2;

namespace {

constexpr int kFine = 512;
constexpr int kCoarse = 384;

struct Outputs {
    Tensor fineScores{{1, kFine, 1}, std::vector<float>(kFine, -10.0f)};
    Tensor coarseScores{{1, kCoarse, 1}, std::vector<float>(kCoarse, -10.0f)};
    Tensor fineBoxes{{1, kFine, 16}, std::vector<float>(kFine * 16, 0.0f)};
    Tensor coarseBoxes{{1, kCoarse, 16}, std::vector<float>(kCoarse * 16, 0.0f)};

    // Anchor `index` over all 896: score logit and its 16 raw values (input pixels from the anchor).
    void set(int index, float logit, std::vector<float> raw) {
        raw.resize(16, 0.0f);
        const bool fine = index < kFine;
        const int k = fine ? index : index - kFine;
        (fine ? fineScores : coarseScores).values[std::size_t(k)] = logit;
        std::copy(raw.begin(), raw.end(), (fine ? fineBoxes : coarseBoxes).values.begin() + k * 16);
    }
    // Deliberately not in the anchors' order: the decoder finds each output by its size.
    std::vector<Tensor> list() const { return {fineBoxes, coarseScores, coarseBoxes, fineScores}; }
};

// The whole of a 1280 × 720 frame letterboxed: input 0..1 spans x 0..1280 and y -280..1000.
const MeshCrop kFrameSquare{{640, 360}, 1280, 0};

void expectNear(float2 actual, float2 expected, float tolerance = 1e-2f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace

TEST(BlazefaceAnchors, TwoGridsCellByCell) {
    const std::vector<float2>& anchors = blazefaceAnchors();
    ASSERT_EQ(anchors.size(), 896u);
    expectNear(anchors[0], {1.0f / 32, 1.0f / 32}, 1e-7f);
    expectNear(anchors[1], {1.0f / 32, 1.0f / 32}, 1e-7f);
    expectNear(anchors[2], {3.0f / 32, 1.0f / 32}, 1e-7f);
    expectNear(anchors[32], {1.0f / 32, 3.0f / 32}, 1e-7f); // second row of the 16 × 16 grid
    expectNear(anchors[511], {31.0f / 32, 31.0f / 32}, 1e-7f);
    expectNear(anchors[512], {1.0f / 16, 1.0f / 16}, 1e-7f);
    expectNear(anchors[517], {1.0f / 16, 1.0f / 16}, 1e-7f);
    expectNear(anchors[518], {3.0f / 16, 1.0f / 16}, 1e-7f);
    expectNear(anchors[895], {15.0f / 16, 15.0f / 16}, 1e-7f);
}

TEST(DecodeBlazeface, DecodesMergesAndThresholdsFaces) {
    Outputs outputs;
    // Cell (7, 5) of the fine grid, anchor centre (0.46875, 0.34375); two anchors see the same face
    // with equal scores and are averaged.
    outputs.set(174, 2.0f, {6.4f, -3.2f, 32.0f, 38.4f, -12.8f, 0.0f, 12.8f, 0.0f});
    outputs.set(175, 2.0f, {8.96f, -3.2f, 34.56f, 38.4f, -10.24f, 0.0f, 15.36f, 0.0f});
    // Cell (1, 4) of the coarse grid, anchor centre (0.1875, 0.5625): a smaller face.
    outputs.set(512 + 198, 1.0f, {0.0f, 0.0f, 12.8f, 12.8f});
    // Below the 0.5 score.
    outputs.set(0, -0.1f, {0.0f, 0.0f, 20.0f, 20.0f});

    std::vector<FaceBox> faces;
    tavrilo::text::Message error;
    ASSERT_TRUE(decodeBlazeface(outputs.list(), 128, kFrameSquare, 0.5f, faces, error)) << error;
    ASSERT_EQ(faces.size(), 2u);

    // Mean centre (0.52875, 0.31875), size (0.26, 0.3) of the input.
    const FaceBox& big = faces[0];
    EXPECT_NEAR(big.score, 1.0f / (1.0f + std::exp(-2.0f)), 1e-6);
    expectNear(big.center, {676.8f, 128.0f});
    EXPECT_NEAR(big.width, 332.8f, 1e-2);
    EXPECT_NEAR(big.height, 384.0f, 1e-2);
    expectNear(big.keypoints[0], {484.8f, 160.0f});
    expectNear(big.keypoints[1], {740.8f, 160.0f});

    const FaceBox& small = faces[1];
    EXPECT_NEAR(small.score, 1.0f / (1.0f + std::exp(-1.0f)), 1e-6);
    expectNear(small.center, {240.0f, 440.0f});
    EXPECT_NEAR(small.width, 128.0f, 1e-2);

    ASSERT_TRUE(largestFace(faces).has_value());
    EXPECT_NEAR(largestFace(faces)->width, 332.8f, 1e-2);
    EXPECT_FALSE(largestFace({}).has_value());
}

// The back-camera detector's box values are pixels of its 256-pixel input: twice the values of the
// 128-pixel one's for the same face.
TEST(DecodeBlazeface, BoxValuesAreInTheDetectorsInputPixels) {
    Outputs outputs;
    outputs.set(174, 2.0f, {12.8f, -6.4f, 64.0f, 76.8f, -25.6f, 0.0f, 25.6f, 0.0f});
    std::vector<FaceBox> faces;
    tavrilo::text::Message error;
    ASSERT_TRUE(decodeBlazeface(outputs.list(), 256, kFrameSquare, 0.5f, faces, error)) << error;
    ASSERT_EQ(faces.size(), 1u);
    // Input (0.46875 + 0.05, 0.34375 - 0.025), size (0.25, 0.3).
    expectNear(faces[0].center, {664.0f, 128.0f});
    EXPECT_NEAR(faces[0].width, 320.0f, 1e-2);
    EXPECT_NEAR(faces[0].height, 384.0f, 1e-2);
    expectNear(faces[0].keypoints[0], {472.0f, 160.0f});
}

TEST(DecodeBlazeface, OutputsOfOtherSizesAreAnError) {
    Outputs outputs;
    std::vector<Tensor> list = outputs.list();
    list.pop_back(); // no fine scores
    std::vector<FaceBox> faces{FaceBox{}};
    tavrilo::text::Message error;
    EXPECT_FALSE(decodeBlazeface(list, 128, kFrameSquare, 0.5f, faces, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(faces.empty());
}

TEST(FaceDetector, SeesTheWholeFrameLetterboxed) {
    // A white 160 × 90 frame: the 160-pixel square around it has 35 black rows above and below.
    auto buffer = makeFrame(160, 90, [](int, int) { return Rgb{1, 1, 1}; });
    const FramePicture picture(*buffer, fullRange709());
    auto model =
        std::make_unique<FakeModel>(128, [](auto, std::vector<Tensor>& out, tavrilo::text::Message&) {
            Outputs outputs;
            outputs.set(174, 3.0f, {6.4f, -3.2f, 32.0f, 38.4f});
            out = outputs.list();
            return true;
        });
    FakeModel* seen = model.get();
    FaceDetector detector(std::move(model));
    std::vector<FaceBox> faces;
    tavrilo::text::Message error;
    ASSERT_TRUE(detector.detect(picture, faces, error)) << error;
    ASSERT_EQ(seen->lastInput.size(), 128u * 128 * 3);
    EXPECT_FLOAT_EQ(seen->lastInput[(10 * 128 + 64) * 3], -1.0f); // letterbox, black
    EXPECT_FLOAT_EQ(seen->lastInput[(64 * 128 + 64) * 3], 1.0f);  // the frame, white
    ASSERT_EQ(faces.size(), 1u);
    // Input (0.51875, 0.31875) of the square centred on (80, 45) with side 160.
    expectNear(faces[0].center, {83.0f, 16.0f});
    EXPECT_NEAR(faces[0].width, 40.0f, 1e-3);
}

TEST(FaceDetector, AModelThatFailsReportsWhy) {
    auto buffer = makeFrame(16, 16, [](int, int) { return Rgb{0, 0, 0}; });
    FaceDetector detector(std::make_unique<FakeModel>(128, [](auto, auto&, tavrilo::text::Message& error) {
        error = tavrilo::text::Message("no memory");
        return false;
    }));
    std::vector<FaceBox> faces;
    tavrilo::text::Message error;
    EXPECT_FALSE(detector.detect(FramePicture(*buffer, fullRange709()), faces, error));
    EXPECT_EQ(error.logText(), "no memory");

    for (const int farSize : {0, 192}) {
        FaceDetector wrongSize(
            std::make_unique<FakeModel>(farSize ? 128 : 192, [](auto, auto&, auto&) { return true; }),
            farSize ? std::make_unique<FakeModel>(farSize, [](auto, auto&, auto&) { return true; })
                    : nullptr);
        EXPECT_FALSE(wrongSize.detect(FramePicture(*buffer, fullRange709()), faces, error)) << farSize;
    }
}

// The near detector here sees faces at least 24 input pixels wide: over the whole 640-pixel frame, a
// square of 120 pixels. Two squares of 60 and 40 are only seen by the far one: a bright one and a grey
// one it takes for a face. The close-up look keeps the bright one, with the box it sees close up,
// when it is sure enough of it.
TEST(FaceDetector, FacesFarAwayCountWhenConfirmedCloseUp) {
    auto buffer = makeFrame(640, 360, [](int x, int y) {
        if (x >= 100 && x < 160 && y >= 200 && y < 260) return Rgb{1, 1, 1};
        if (x >= 400 && x < 440 && y >= 50 && y < 90) return Rgb{0.3f, 0.3f, 0.3f};
        return Rgb{0, 0, 0};
    });
    const FramePicture picture(*buffer, fullRange709());
    // The whole frame letterboxed: input 0..1 spans x 0..640 and y -140..500, 2.5 frame pixels per
    // input pixel of the far detector. The grey square more strongly, the bright one a little off and
    // too wide, as a small face seen from afar.
    const FakeModel::Answer farAway = [](auto, std::vector<Tensor>& out, tavrilo::text::Message&) {
        Outputs outputs;
        // Fine cell (10, 5), anchor (420, 80): the grey square's centre (420, 70), 40 wide.
        outputs.set(2 * (5 * 16 + 10), 3.0f, {0.0f, -4.0f, 16.0f, 16.0f});
        // Fine cell (3, 9), anchor (140, 240): (135, 235), 80 wide, for the bright square at (130, 230).
        outputs.set(2 * (9 * 16 + 3), 1.0f, {-2.0f, -2.0f, 32.0f, 32.0f});
        out = outputs.list();
        return true;
    };
    const struct {
        float closeUpLogit;
        bool kept;
    } cases[] = {{5.0f, true}, {0.4f, false}}; // close-up scores 0.993 and 0.599
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closeUpLogit);
        auto near = std::make_unique<FakeModel>(128, squareDetector(128, c.closeUpLogit, 24.0f));
        FakeModel* nearSeen = near.get();
        FaceDetector detector(std::move(near), std::make_unique<FakeModel>(256, farAway));
        std::vector<FaceBox> faces;
        tavrilo::text::Message error;
        ASSERT_TRUE(detector.detect(picture, faces, error)) << error;
        EXPECT_EQ(nearSeen->runs, 3); // the whole frame, then each square close up
        if (!c.kept) {
            EXPECT_TRUE(faces.empty());
            continue;
        }
        ASSERT_EQ(faces.size(), 1u);
        // The close-up square: 160 frame pixels around (135, 235), where the bright square fills 48
        // of the 128 input pixels.
        expectNear(faces[0].center, {130.0f, 230.0f}, 1.5f);
        EXPECT_NEAR(faces[0].width, 60.0f, 1.5f);
        EXPECT_NEAR(faces[0].score, 1.0f / (1.0f + std::exp(-5.0f)), 1e-5);
    }
}

namespace {

// A black 640 × 360 frame with a white square of `side` pixels whose top-left corner is (x, y).
std::shared_ptr<tavrilo::platform::PixelBuffer> squareOnBlack(int x, int y, int side) {
    return makeFrame(640, 360, [=](int px, int py) {
        return px >= x && px < x + side && py >= y && py < y + side ? Rgb{1, 1, 1} : Rgb{0, 0, 0};
    });
}

// A detector whose near model sees squares at least 24 input pixels wide (120 pixels of the whole
// 640-pixel frame) and whose far model sees any; `farSeen` counts the far model's runs.
FaceDetector squaresNearAndFar(FakeModel*& farSeen) {
    auto far = std::make_unique<FakeModel>(256, squareDetector(256));
    farSeen = far.get();
    return FaceDetector(std::make_unique<FakeModel>(128, squareDetector(128, 5.0f, 24.0f)), std::move(far));
}

// A mesh that takes every face for one.
const FaceDetector::Confirmation everyFace = [](const FaceBox&) { return true; };

} // namespace

// A face the near detector finds over the whole frame is the answer: the far one does not run.
TEST(FaceDetector, AFaceNearTheCameraNeedsNoFarLook) {
    FakeModel* farSeen = nullptr;
    FaceDetector detector = squaresNearAndFar(farSeen);
    std::vector<FaceBox> faces;
    tavrilo::text::Message error;
    ASSERT_TRUE(detector.detect(FramePicture(*squareOnBlack(200, 100, 160), fullRange709()), faces, error))
        << error;
    ASSERT_EQ(faces.size(), 1u);
    expectNear(faces[0].center, {280.0f, 180.0f}, 3.0f);
    EXPECT_EQ(farSeen->runs, 0);
}

// A search frame after frame looks far on its first frame and then on every third while it finds
// nothing; a face found starts the count again.
TEST(FaceDetector, ASearchWithoutAFaceLooksFarOnEveryThirdFrame) {
    const auto empty = squareOnBlack(0, 0, 0);
    const auto small = squareOnBlack(100, 200, 60);
    FakeModel* farSeen = nullptr;
    FaceDetector detector = squaresNearAndFar(farSeen);
    std::optional<FaceBox> face;
    tavrilo::text::Message error;
    const struct {
        const tavrilo::platform::PixelBuffer* frame;
        int farRuns; // after the search
        bool found;
    } searches[] = {{empty.get(), 1, false}, {empty.get(), 1, false}, {empty.get(), 1, false},
                    {small.get(), 2, true},  {empty.get(), 3, false}, {small.get(), 3, false},
                    {small.get(), 3, false}, {small.get(), 4, true}};
    for (const auto& s : searches) {
        ASSERT_TRUE(detector.search(FramePicture(*s.frame, fullRange709()), everyFace, face, error)) << error;
        EXPECT_EQ(farSeen->runs, s.farRuns);
        EXPECT_EQ(face.has_value(), s.found);
    }
}

// A face the mesh refuses (here: any left of the middle) is remembered where it stood: the searches
// after it neither look at it close up nor ask about it again, and count as finding nothing, so the
// far look keeps its rhythm; the same pattern elsewhere is still looked at and taken. After a while
// the refused place is looked at again.
TEST(FaceDetector, AFaceTheMeshRefusesIsLeftAloneForAWhile) {
    const auto refusedPlace = squareOnBlack(100, 200, 60);
    const auto elsewhere = squareOnBlack(400, 100, 60);
    auto nearModel = std::make_unique<FakeModel>(128, squareDetector(128, 5.0f, 24.0f));
    FakeModel* nearSeen = nearModel.get();
    auto farModel = std::make_unique<FakeModel>(256, squareDetector(256));
    FakeModel* farSeen = farModel.get();
    FaceDetector detector(std::move(nearModel), std::move(farModel));
    int asked = 0;
    const FaceDetector::Confirmation rightHalfOnly = [&](const FaceBox& face) {
        ++asked;
        return face.center.x > 320.0f;
    };
    auto search = [&](const tavrilo::platform::PixelBuffer& frame) {
        std::optional<FaceBox> face;
        tavrilo::text::Message error;
        EXPECT_TRUE(detector.search(FramePicture(frame, fullRange709()), rightHalfOnly, face, error))
            << error;
        return face;
    };
    const struct {
        const tavrilo::platform::PixelBuffer* frame;
        int farRuns;  // after the search
        int closeUps; // in the search
        int asked;    // after the search
        bool found;
    } searches[] = {
        {refusedPlace.get(), 1, 1, 1, false}, // found far away, confirmed close up, refused
        {refusedPlace.get(), 1, 0, 1, false}, // the near look only
        {refusedPlace.get(), 1, 0, 1, false},
        {refusedPlace.get(), 2, 0, 1, false}, // the far look sees it again: no close-up, no question
        {elsewhere.get(), 2, 0, 1, false},    // the near look only: the refusal counted as no face
        {elsewhere.get(), 2, 0, 1, false},
        {elsewhere.get(), 3, 1, 2, true},
    };
    int number = 0;
    for (const auto& s : searches) {
        SCOPED_TRACE(testing::Message() << "search " << ++number);
        const int nearBefore = nearSeen->runs;
        EXPECT_EQ(search(*s.frame).has_value(), s.found);
        EXPECT_EQ(farSeen->runs, s.farRuns);
        EXPECT_EQ(nearSeen->runs - nearBefore, 1 + s.closeUps);
        EXPECT_EQ(asked, s.asked);
    }
    // Remembered for kRefusedSearches searches after the refusal, then asked about at the next far look.
    while (number < 1 + FaceDetector::kRefusedSearches) {
        ++number;
        search(*refusedPlace);
        ASSERT_EQ(asked, 2) << "search " << number;
    }
    while (asked == 2 && number < 1 + FaceDetector::kRefusedSearches + FaceDetector::kFarLookEvery) {
        ++number;
        search(*refusedPlace);
    }
    EXPECT_EQ(asked, 3);
}

TEST(CropOf, TheBoxesCentreWidthAndEyes) {
    FaceBox face;
    face.center = {300, 200};
    face.width = 100;
    face.keypoints[0] = {280, 190};
    face.keypoints[1] = {320, 230};
    const MeshCrop crop = cropOf(face);
    expectNear(crop.center, {300, 200});
    EXPECT_FLOAT_EQ(crop.side, 150);
    EXPECT_NEAR(crop.angle, std::atan2(40.0f, 40.0f), 1e-6);
}
