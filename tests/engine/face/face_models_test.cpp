// The face chain on the converted models and a real face: the astronaut portrait that Debian's
// python3-skimage ships (public domain, 512 × 512). Skipped when the models or the picture are absent.
#include "core/face/makeup_shape.h"
#include "engine/face/ql_face_tracking.h"
#include "engine/neural/onnx_model.h"
#include "engine/perception/ql_perception.h"
#include "platform/files/files.h"
#include "platform/gpu/device.h"
#include "shaders/kernels/frame_kernels.h"

#include "face_test_support.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>

#include <unistd.h>

using namespace qlet::face;
using namespace facetest;
using qls::float2;

namespace {

const std::filesystem::path kPicture = "/usr/lib/python3/dist-packages/skimage/data/astronaut.png";

struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // R, G, B per pixel, rows top to bottom
};

std::optional<RgbPicture> readPicture(const std::filesystem::path& file) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    RgbPicture picture{int(image.width), int(image.height), std::vector<std::uint8_t>(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr)) return std::nullopt;
    return picture;
}

// The picture seen through `toPicture` (frame pixel to picture pixel, nearest sample), black where it
// falls outside the picture.
std::shared_ptr<tavrilo::platform::PixelBuffer>
mappedFrame(const RgbPicture& picture, const std::function<float2(float, float)>& toPicture) {
    return makeFrame(picture.width, picture.height, [&](int x, int y) {
        const float2 at = toPicture(float(x) + 0.5f, float(y) + 0.5f);
        const int sx = int(std::floor(at.x)), sy = int(std::floor(at.y));
        if (sx < 0 || sy < 0 || sx >= picture.width || sy >= picture.height) return Rgb{0, 0, 0};
        const std::uint8_t* p =
            picture.pixels.data() + (std::size_t(sy) * std::size_t(picture.width) + std::size_t(sx)) * 3;
        return Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    });
}

// The picture moved right by `shift` pixels, black where it uncovers the frame.
std::shared_ptr<tavrilo::platform::PixelBuffer> shiftedFrame(const RgbPicture& picture, int shift) {
    return mappedFrame(picture, [shift](float x, float y) { return float2(x - float(shift), y); });
}

struct Feature {
    const char* name;
    int point;       // mesh point
    float2 measured; // read off the picture by eye, enlarged 8 to 20 times over a pixel grid
    float tolerance;
};

// The person's right eye is the left one in the picture. The nose tip is measured at its highlight,
// which lies between the mesh's two tip points (4 on the highlight, 1 a little lower); the mouth
// corners where the lips meet, which the mouth opening's ends (78, 308) mark, the outer lip line's ends
// (61, 291) running a few pixels further along the smile.
const Feature kFeatures[] = {
    {"left eye centre", 468, {203.0f, 101.0f}, 3.0f},
    {"right eye centre", 473, {247.0f, 103.0f}, 3.0f},
    {"nose tip highlight", 4, {222.5f, 126.5f}, 3.0f},
    {"nose tip", 1, {222.5f, 126.5f}, 5.0f},
    {"left mouth corner", 78, {204.5f, 141.0f}, 3.0f},
    {"right mouth corner", 308, {242.5f, 141.5f}, 3.0f},
    {"left end of the lips", 61, {204.5f, 141.0f}, 5.0f},
    {"right end of the lips", 291, {242.5f, 141.5f}, 5.0f},
};

class FaceModels : public ::testing::Test {
protected:
    void SetUp() override {
        folder = tavrilo::platform::resourcesFolder() / "models";
        for (const char* name : {"blazeface-back.onnx", "blazeface.onnx", "facemesh.onnx", "iris.onnx"})
            if (!std::filesystem::exists(folder / name))
                GTEST_SKIP() << "no " << name << " in " << folder
                             << " (the set-up command converts the models)";
        if (!std::filesystem::exists(kPicture)) GTEST_SKIP() << kPicture << " is missing (python3-skimage)";
        rgb = readPicture(kPicture);
        ASSERT_TRUE(rgb);
        picture = shiftedFrame(*rgb, 0);
    }

    std::unique_ptr<qlet::neural::NeuralModel> load(const char* name) {
        tavrilo::text::Message error;
        auto model = qlet::neural::loadOnnxModel(folder / name, error);
        EXPECT_TRUE(model) << error;
        return model;
    }

    // The face detector as face tracking makes it.
    FaceDetector detector() { return FaceDetector(load("blazeface.onnx"), load("blazeface-back.onnx")); }

    std::filesystem::path folder;
    std::optional<RgbPicture> rgb;
    std::shared_ptr<tavrilo::platform::PixelBuffer> picture;
};

} // namespace

TEST_F(FaceModels, FindTheAstronautsEyesNoseAndMouth) {
    const FramePicture frame(*picture, fullRange709());
    std::vector<FaceBox> faces;
    tavrilo::text::Message error;
    ASSERT_TRUE(detector().detect(frame, faces, error)) << error;
    ASSERT_EQ(faces.size(), 1u);
    // The face spans about x 175..275, y 60..190 (hair included).
    EXPECT_GT(faces[0].center.x, 205.0f);
    EXPECT_LT(faces[0].center.x, 245.0f);
    EXPECT_GT(faces[0].width, 60.0f);
    EXPECT_LT(faces[0].width, 140.0f);

    auto mesh = QLFaceMesh::create(load("facemesh.onnx"), load("iris.onnx"), error);
    ASSERT_TRUE(mesh) << error;
    // The detector's crop, then the mesh's own crop, as tracking does.
    MeshCrop crop = cropOf(faces[0]);
    std::vector<float2> points;
    float score = 0;
    for (int pass = 0; pass < 2; ++pass) {
        ASSERT_TRUE(mesh->run(frame, crop, points, score));
        EXPECT_GE(score, 0.5f) << "pass " << pass;
        crop = cropFromMesh(points);
    }
    for (const Feature& feature : kFeatures) {
        EXPECT_NEAR(points[std::size_t(feature.point)].x, feature.measured.x, feature.tolerance)
            << feature.name;
        EXPECT_NEAR(points[std::size_t(feature.point)].y, feature.measured.y, feature.tolerance)
            << feature.name;
    }
}

TEST_F(FaceModels, TrackingFindsTheFaceThroughTheLoadedModels) {
    QLFaceTracking::Options options;
    options.loadModel = qlet::neural::loadOnnxModel;
    QLFaceTracking tracking(std::move(options));
    for (int n = 0; n < 3; ++n) {
        tracking.offerFrame(picture, fullRange709(), n / 30.0, 10.0);
        tracking.waitUntilIdle();
        ASSERT_FALSE(tracking.meshFailure().has_value()) << *tracking.meshFailure();
        ASSERT_TRUE(tracking.faceFound()) << "frame " << n;
    }
    const auto face = tracking.pointsAtTime(2 / 30.0);
    ASSERT_TRUE(face.has_value());
    EXPECT_NEAR(face->landmarks[Landmarks::leftPupil][0].x, 203.0f, 3.0f);
    EXPECT_NEAR(face->landmarks[Landmarks::rightPupil][0].x, 247.0f, 3.0f);
    EXPECT_EQ(face->landmarks[Landmarks::faceOval].size(), 36u);
    EXPECT_GT(tracking.meshMilliseconds(), 0.0);
}

TEST_F(FaceModels, TrackingFollowsThePanLosesTheFaceAndFindsItAgain) {
    QLFaceTracking::Options options;
    options.loadModel = qlet::neural::loadOnnxModel;
    QLFaceTracking tracking(std::move(options));
    auto offer = [&](const std::shared_ptr<tavrilo::platform::PixelBuffer>& frame, double time) {
        tracking.offerFrame(frame, fullRange709(), time, 10.0);
        tracking.waitUntilIdle();
    };
    // Panning right at 60 pixels per second for 2/3 s.
    for (int n = 0; n < 20; ++n) {
        offer(shiftedFrame(*rgb, 2 * n), n / 30.0);
        ASSERT_TRUE(tracking.faceFound()) << "frame " << n;
        const auto face = tracking.pointsAtTime(n / 30.0);
        ASSERT_TRUE(face.has_value());
        EXPECT_NEAR(face->landmarks[Landmarks::leftPupil][0].x, 203.0f + 2 * n, 4.0f) << "frame " << n;
        EXPECT_NEAR(face->landmarks[Landmarks::leftPupil][0].y, 101.0f, 4.0f) << "frame " << n;
    }
    // The face leaves the frame: lost, held, faded out.
    const auto empty = shiftedFrame(*rgb, 512);
    for (int n = 20; n < 40; ++n)
        offer(empty, n / 30.0);
    EXPECT_FALSE(tracking.faceFound());
    EXPECT_FALSE(tracking.pointsAtTime(39 / 30.0).has_value());
    // It comes back 60 pixels left of where it started: found again.
    for (int n = 40; n < 50; ++n)
        offer(shiftedFrame(*rgb, -60), n / 30.0);
    ASSERT_TRUE(tracking.faceFound());
    const auto back = tracking.pointsAtTime(49 / 30.0);
    ASSERT_TRUE(back.has_value());
    EXPECT_NEAR(back->landmarks[Landmarks::leftPupil][0].x, 143.0f, 3.0f);
    EXPECT_NEAR(back->landmarks[Landmarks::rightPupil][0].x, 187.0f, 3.0f);
    EXPECT_FLOAT_EQ(back->visibility, 1.0f);
}

// Without the far detector, faces near the camera still get their points, and the log says that faces
// far from it will not be found.
TEST_F(FaceModels, WithoutTheFarDetectorANearFaceStillGetsItsPoints) {
    const std::filesystem::path nearOnly =
        std::filesystem::temp_directory_path() / ("face-models-" + std::to_string(::getpid()));
    std::filesystem::create_directories(nearOnly);
    for (const char* name : {"blazeface.onnx", "facemesh.onnx", "iris.onnx"})
        std::filesystem::create_symlink(folder / name, nearOnly / name);
    testing::internal::CaptureStderr();
    {
        QLFaceTracking::Options options;
        options.loadModel = qlet::neural::loadOnnxModel;
        options.modelsFolder = nearOnly;
        QLFaceTracking tracking(std::move(options));
        for (int n = 0; n < 3; ++n) {
            tracking.offerFrame(picture, fullRange709(), n / 30.0, 10.0);
            tracking.waitUntilIdle();
        }
        EXPECT_FALSE(tracking.meshFailure().has_value());
        EXPECT_TRUE(tracking.faceFound());
        const auto face = tracking.pointsAtTime(2 / 30.0);
        EXPECT_TRUE(face.has_value());
        if (face) {
            EXPECT_NEAR(face->landmarks[Landmarks::leftPupil][0].x, 203.0f, 3.0f);
        }
    }
    const std::string log = testing::internal::GetCapturedStderr();
    std::filesystem::remove_all(nearOnly);
    EXPECT_NE(log.find("faces far from the camera will not be found"), std::string::npos) << log;
}

// The head turned in code: the face taken as a vertical cylinder of radius 60 pixels about x 226 (the
// middle between its sides at 172 and 280), turned by `yaw` so that the nose swings towards larger x
// for a positive yaw. An output column at u' from the axis shows the cylinder's column at angle
// asin(u' / r) - yaw, which the picture holds at u = r sin(that angle); beyond the cylinder the
// picture stays as it is.
std::function<float2(float, float)> turnedHead(float yaw) {
    return [yaw](float x, float y) {
        constexpr float kAxis = 226.0f, kRadius = 60.0f;
        const float u = x - kAxis;
        if (std::abs(u) >= kRadius) return float2(x, y);
        const float angle = std::asin(u / kRadius) - yaw;
        if (std::abs(angle) >= 1.5707963f) return float2(-1.0f, -1.0f); // the far side: black
        return float2(kAxis + kRadius * std::sin(angle), y);
    };
}

TEST_F(FaceModels, YawFollowsTheTurnOfTheHeadAndNotTheTiltOfThePicture) {
    auto yawOn = [&](const std::shared_ptr<tavrilo::platform::PixelBuffer>& frame) {
        QLFaceTracking::Options options;
        options.loadModel = qlet::neural::loadOnnxModel;
        QLFaceTracking tracking(std::move(options));
        for (int n = 0; n < 3; ++n) {
            tracking.offerFrame(frame, fullRange709(), n / 30.0, 10.0);
            tracking.waitUntilIdle();
        }
        EXPECT_TRUE(tracking.meshFound());
        return tracking.yaw() * 180.0 / std::numbers::pi;
    };
    const float w = float(rgb->width), h = float(rgb->height);
    constexpr float kTurn = 25.0f * std::numbers::pi_v<float> / 180.0f;
    // The portrait looks almost straight at the camera.
    const double straight = yawOn(picture);
    const double right = yawOn(mappedFrame(*rgb, turnedHead(kTurn)));
    const double left = yawOn(mappedFrame(*rgb, turnedHead(-kTurn)));
    // In a mirror the head turned to the right turns to the left.
    const auto mirror = turnedHead(kTurn);
    const double mirrored = yawOn(mappedFrame(*rgb, [&](float x, float y) { return mirror(w - x, y); }));
    // Tilted 15 degrees about the picture's middle, the turned head turns as much as before.
    const float c = std::cos(0.2618f), s = std::sin(0.2618f);
    const double tilted = yawOn(mappedFrame(*rgb, [&](float x, float y) {
        const float dx = x - w / 2, dy = y - h / 2;
        return mirror(w / 2 + c * dx + s * dy, h / 2 - s * dx + c * dy);
    }));
    // A picture warped round a cylinder is not a head turned in space: its nose and cheeks keep their
    // own depth, so the mesh sees part of the turn (about 8 and 13 degrees of the 25 on this picture),
    // but always its way, and as much again in a mirror or tilted.
    EXPECT_NEAR(straight, 0.0, 5.0);
    EXPECT_GT(right, straight + 4.0);
    EXPECT_LT(left, straight - 4.0);
    EXPECT_LT(right, 25.0);
    EXPECT_GT(left, -25.0);
    EXPECT_NEAR(mirrored, -right, 5.0);
    EXPECT_NEAR(tilted, right, 3.0);
}

// ---- faces at every distance a webcam sees them ----

namespace {

// The astronaut's face from ear to ear and from the hairline to the chin, in picture pixels; a frame
// shows it with the picture around it, half the face's width more on every side.
constexpr float kFaceLeft = 172, kFaceRight = 280, kFaceTop = 52, kFaceBottom = 192;
constexpr float kAround = 0.5f * (kFaceRight - kFaceLeft);

// The colour of a picture at a point (picture pixels), averaged over a footprint of `footprint` pixels
// when the picture is shrunk, so small faces do not alias.
Rgb sampleOf(const RgbPicture& picture, float x, float y, float footprint) {
    const int n = std::clamp(int(std::ceil(footprint)), 1, 4);
    Rgb sum{0, 0, 0};
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const int sx =
                std::clamp(int(x + footprint * ((float(i) + 0.5f) / float(n) - 0.5f)), 0, picture.width - 1);
            const int sy =
                std::clamp(int(y + footprint * ((float(j) + 0.5f) / float(n) - 0.5f)), 0, picture.height - 1);
            const std::uint8_t* p =
                picture.pixels.data() + (std::size_t(sy) * std::size_t(picture.width) + std::size_t(sx)) * 3;
            sum = Rgb{sum.r + p[0] / 255.0f, sum.g + p[1] / 255.0f, sum.b + p[2] / 255.0f};
        }
    const float w = 1.0f / float(n * n);
    return Rgb{sum.r * w, sum.g * w, sum.b * w};
}

// Where the face's box lands in the frame: `position` 0..8 row by row, each axis at the frame's start,
// middle or end; centred on an axis where the box is larger than the frame.
struct Placement {
    float left, top, width, height; // frame pixels
};
Placement placeFace(int frameWidth, int frameHeight, float share, int position) {
    const float width = share * float(frameWidth);
    const float height = width * (kFaceBottom - kFaceTop) / (kFaceRight - kFaceLeft);
    auto along = [](int slot, float size, float room) {
        if (size >= room) return 0.5f * (room - size);
        return slot == 0 ? 0.0f : slot == 1 ? 0.5f * (room - size) : room - size;
    };
    return Placement{along(position % 3, width, float(frameWidth)),
                     along(position / 3, height, float(frameHeight)), width, height};
}

// The colour at a frame pixel of a background: plain grey without a picture, else the picture
// stretched over the frame.
Rgb backgroundAt(const RgbPicture* background, int width, int height, int x, int y) {
    if (!background) return Rgb{0.5f, 0.5f, 0.5f};
    const float sx = float(background->width) / float(width), sy = float(background->height) / float(height);
    return sampleOf(*background, (float(x) + 0.5f) * sx, (float(y) + 0.5f) * sy, 1.0f);
}

// The frame of a background (made by makeFrame with backgroundAt) with the face placed in it.
std::shared_ptr<tavrilo::platform::PixelBuffer> withFace(const tavrilo::platform::PixelBuffer& backdrop,
                                                         const RgbPicture* background, const RgbPicture& face,
                                                         const Placement& at) {
    const int width = backdrop.width(), height = backdrop.height();
    const float scale = at.width / (kFaceRight - kFaceLeft); // frame pixels per picture pixel
    // The part of the picture shown: the face with the picture around it, within the picture.
    const float left = std::max(kFaceLeft - kAround, 0.0f), top = std::max(kFaceTop - kAround, 0.0f);
    const float right = std::min(kFaceRight + kAround, float(face.width));
    const float bottom = std::min(kFaceBottom + kAround, float(face.height));
    auto frame = copyFrame(backdrop);
    paintFrame(*frame, int(std::floor(at.left + (left - kFaceLeft) * scale)),
               int(std::floor(at.top + (top - kFaceTop) * scale)),
               int(std::ceil(at.left + (right - kFaceLeft) * scale)),
               int(std::ceil(at.top + (bottom - kFaceTop) * scale)), [&](int x, int y) {
                   const float px = kFaceLeft + (float(x) + 0.5f - at.left) / scale;
                   const float py = kFaceTop + (float(y) + 0.5f - at.top) / scale;
                   if (px >= left && px < right && py >= top && py < bottom)
                       return sampleOf(face, px, py, 1.0f / scale);
                   return backgroundAt(background, width, height, x, y);
               });
    return frame;
}

std::shared_ptr<tavrilo::platform::PixelBuffer> backgroundFrame(int width, int height,
                                                                const RgbPicture* background) {
    return makeFrame(width, height,
                     [&](int x, int y) { return backgroundAt(background, width, height, x, y); });
}

struct Distance {
    int width, height;
    bool busy;   // the background: a photograph (the coffee cup), else plain grey
    float share; // the face's width as a share of the frame's
};

std::string distanceName(const testing::TestParamInfo<Distance>& info) {
    const Distance& d = info.param;
    return std::to_string(d.width) + "x" + std::to_string(d.height) + (d.busy ? "_busy_" : "_grey_") +
           std::to_string(int(std::lround(d.share * 100))) + "percent";
}

} // namespace

class FaceAtDistance : public FaceModels, public testing::WithParamInterface<Distance> {
protected:
    void SetUp() override {
        FaceModels::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        coffee = readPicture("/usr/lib/python3/dist-packages/skimage/data/coffee.png");
        ASSERT_TRUE(coffee);
    }
    std::optional<RgbPicture> coffee;
};

// The face is found at each of nine places in the frame, at every distance from a person about 2 m from
// a webcam (6% of the frame's width) to one filling the frame: in every place from 8% on, in most at
// 6%. The face the tracker takes (the largest) is the astronaut's, with a box about its size.
TEST_P(FaceAtDistance, TheFaceIsFoundAnywhereInTheFrame) {
    const Distance d = GetParam();
    FaceDetector faces = detector();
    const RgbPicture* background = d.busy ? &*coffee : nullptr;
    const auto backdrop = backgroundFrame(d.width, d.height, background);
    int found = 0;
    std::string missed;
    for (int position = 0; position < 9; ++position) {
        const Placement at = placeFace(d.width, d.height, d.share, position);
        const auto frame = withFace(*backdrop, background, *rgb, at);
        std::vector<FaceBox> boxes;
        tavrilo::text::Message error;
        ASSERT_TRUE(faces.detect(FramePicture(*frame, fullRange709()), boxes, error)) << error;
        const std::optional<FaceBox> largest = largestFace(boxes);
        const bool onTheFace = largest && largest->center.x > at.left &&
                               largest->center.x < at.left + at.width && largest->center.y > at.top &&
                               largest->center.y < at.top + at.height && largest->width > 0.5f * at.width &&
                               largest->width < 2.0f * at.width;
        if (onTheFace)
            ++found;
        else
            missed += " " + std::to_string(position);
    }
    if (d.share >= 0.08f)
        EXPECT_EQ(found, 9) << "missed at places" << missed;
    else
        EXPECT_GE(found, 5) << "missed at places" << missed;
}

std::vector<Distance> webcamDistances() {
    std::vector<Distance> all;
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{1280, 720}, std::pair{1920, 1080}})
        for (const bool busy : {false, true})
            for (const float share : {0.06f, 0.08f, 0.10f, 0.12f, 0.15f, 0.20f, 0.30f, 0.45f})
                all.push_back(Distance{width, height, busy, share});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Webcam, FaceAtDistance, testing::ValuesIn(webcamDistances()), distanceName);

// What the issue saw: a face 11% of a 1280 × 720 frame's width in its middle was not found. Tracking
// now finds a small face on the first frame wherever it is, and its mesh lies on it.
TEST_F(FaceModels, TrackingFindsASmallFaceOnItsFirstFrame) {
    const auto backdrop = backgroundFrame(1280, 720, nullptr);
    for (const auto& [share, position] : {std::pair{0.11f, 4}, std::pair{0.08f, 0}, std::pair{0.08f, 8}}) {
        SCOPED_TRACE(testing::Message() << share << " at place " << position);
        const Placement at = placeFace(1280, 720, share, position);
        QLFaceTracking::Options options;
        options.loadModel = qlet::neural::loadOnnxModel;
        QLFaceTracking tracking(std::move(options));
        tracking.offerFrame(withFace(*backdrop, nullptr, *rgb, at), fullRange709(), 0.0, 10.0);
        tracking.waitUntilIdle();
        ASSERT_TRUE(tracking.faceFound());
        const auto face = tracking.pointsAtTime(0.0);
        ASSERT_TRUE(face.has_value());
        // The left pupil, at (203, 101) in the picture.
        const float scale = at.width / (kFaceRight - kFaceLeft);
        EXPECT_NEAR(face->landmarks[Landmarks::leftPupil][0].x, at.left + (203 - kFaceLeft) * scale,
                    3 * scale);
        EXPECT_NEAR(face->landmarks[Landmarks::leftPupil][0].y, at.top + (101 - kFaceTop) * scale, 3 * scale);
    }
}

// Neither background alone holds a face.
TEST_F(FaceModels, NoFaceWhereThereIsNone) {
    const auto coffee = readPicture("/usr/lib/python3/dist-packages/skimage/data/coffee.png");
    ASSERT_TRUE(coffee);
    FaceDetector faces = detector();
    for (const auto& [width, height] : {std::pair{640, 480}, std::pair{1280, 720}, std::pair{1920, 1080}})
        for (const RgbPicture* background : {static_cast<const RgbPicture*>(nullptr), &*coffee}) {
            const auto frame = backgroundFrame(width, height, background);
            std::vector<FaceBox> boxes;
            tavrilo::text::Message error;
            ASSERT_TRUE(faces.detect(FramePicture(*frame, fullRange709()), boxes, error)) << error;
            EXPECT_TRUE(boxes.empty())
                << width << " × " << height << (background ? ", coffee" : ", grey") << ": " << boxes.size()
                << " faces, the first at " << boxes[0].center.x << ", " << boxes[0].center.y;
        }
}

// ---- no face where there is none ----

namespace {

// A deep-sky photograph's kind of picture, `width` × `height`: many small stars and galaxies on black,
// soft round or oval blobs of a few pixels, white, orange or blue. Drawn as a field of about one
// object per 200 square pixels at `scale` 1 and shown `scale` times larger, so one field looks the same
// at every scale, its objects only larger and fewer per pixel. With `galaxy` above 0, a large bright
// orange galaxy stands in the middle: a core of that radius (pixels, one standard deviation) in a glow
// `glow` times as wide. Round, skin-coloured and flecked with stars, such a galaxy passes the face
// detectors' looks at some sizes. The same `seed` draws the same field.
RgbPicture starField(int width, int height, float scale, unsigned seed, float galaxy = 0, float glow = 0) {
    std::uint32_t state = seed * 2654435761u + 1u;
    auto uniform = [&state] { // 0..1
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 24);
    };
    std::vector<float> light(std::size_t(width) * std::size_t(height) * 3, 0.0f);
    auto add = [&](float x, float y, float size, float stretch, float turn, float brightness, Rgb colour) {
        const int reach = int(std::ceil(3.0f * size * stretch));
        const float c = std::cos(turn), s = std::sin(turn);
        for (int py = std::max(int(y) - reach, 0); py <= std::min(int(y) + reach, height - 1); ++py)
            for (int px = std::max(int(x) - reach, 0); px <= std::min(int(x) + reach, width - 1); ++px) {
                const float dx = float(px) + 0.5f - x, dy = float(py) + 0.5f - y;
                const float u = (c * dx + s * dy) / stretch, v = -s * dx + c * dy;
                const float w = brightness * std::exp(-0.5f * (u * u + v * v) / (size * size));
                float* p = &light[(std::size_t(py) * std::size_t(width) + std::size_t(px)) * 3];
                p[0] += w * colour.r;
                p[1] += w * colour.g;
                p[2] += w * colour.b;
            }
    };
    const int count = int(float(width) * float(height) / (200.0f * scale * scale));
    const Rgb colours[] = {
        {1.0f, 0.95f, 0.9f}, {1.0f, 0.7f, 0.45f}, {0.65f, 0.75f, 1.0f}, {1.0f, 0.5f, 0.4f}};
    for (int i = 0; i < count; ++i) {
        const float x = uniform() * float(width), y = uniform() * float(height);
        // Mostly points, now and then a larger galaxy: sizes fall off as a power.
        const float size = scale * (0.5f + 4.0f * std::pow(uniform(), 6.0f));
        const float stretch = 1.0f + 2.0f * uniform() * uniform(), turn = 3.14159f * uniform();
        const float brightness = 0.3f + 2.5f * std::pow(uniform(), 3.0f);
        add(x, y, size, stretch, turn, brightness, colours[std::size_t(uniform() * 3.999f)]);
    }
    if (galaxy > 0.0f) {
        const Rgb orange{1.0f, 0.72f, 0.5f};
        const float x = 0.5f * float(width), y = 0.5f * float(height), tall = 1.0f / 1.1f;
        add(x, y, galaxy * tall, 1.1f, 0.0f, 1.6f, orange);
        add(x, y, glow * galaxy * tall, 1.1f, 0.0f, 0.55f, orange);
    }
    RgbPicture picture{width, height, std::vector<std::uint8_t>(light.size())};
    for (std::size_t i = 0; i < light.size(); ++i)
        picture.pixels[i] = std::uint8_t(std::lround(std::min(light[i], 1.0f) * 255.0f));
    return picture;
}

// A grey frame with `texture` shown at (left, top), pixel for pixel.
std::shared_ptr<tavrilo::platform::PixelBuffer> onGrey(int width, int height, const RgbPicture& texture,
                                                       int left, int top) {
    return makeFrame(width, height, [&](int x, int y) {
        const int tx = x - left, ty = y - top;
        if (tx < 0 || ty < 0 || tx >= texture.width || ty >= texture.height) return Rgb{0.5f, 0.5f, 0.5f};
        const std::uint8_t* p =
            texture.pixels.data() + (std::size_t(ty) * std::size_t(texture.width) + std::size_t(tx)) * 3;
        return Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    });
}

} // namespace

namespace {

// Perception as the engine makes it, on the installed detectors and face mesh, without a person
// network; every offer starts an analysis.
class PerceptionOnTheModels {
public:
    explicit PerceptionOnTheModels(const std::filesystem::path& folder) {
        auto loader = [folder](const char* name) {
            return [file = folder / name](tavrilo::text::Message& error) {
                return qlet::neural::loadOnnxModel(file, error);
            };
        };
        QLPerception::Options options;
        options.loadFaceDetector = loader("blazeface.onnx");
        options.loadFarFaceDetector = loader("blazeface-back.onnx");
        options.loadFaceMesh = loader("facemesh.onnx");
        options.clock = [this] { return clock_; };
        perception_ =
            std::make_unique<QLPerception>(tavrilo::gpu::cpu::Device::create({2, nullptr}), options);
    }
    QLPerception& analyse(const std::shared_ptr<tavrilo::platform::PixelBuffer>& frame) {
        clock_ += 1.0;
        qls::PipelineUniforms uniforms{};
        uniforms.exposureGain = 1;
        uniforms.whiteBalance =
            qls::float3x3(qls::float3(1, 0, 0), qls::float3(0, 1, 0), qls::float3(0, 0, 1));
        perception_->offerFrame(frame, fullRange709(), uniforms, nullptr, nullptr);
        perception_->waitForIdle();
        return *perception_;
    }

private:
    double clock_ = 100.0;
    std::unique_ptr<QLPerception> perception_;
};

struct Faceless {
    const char* name;
    std::function<RgbPicture()> texture;
    int left, top; // where it stands in the grey 1280 × 720 frame
};

} // namespace

// Pictures without a face, of fine textures with eye-like spots (a deep-sky picture's stars and
// galaxies, the package's gravel) at several scales in a grey 1280 × 720 frame, as a camera
// shows a picture held up to it. Over several analyses neither perception nor the tracker finds a face:
// no face box, no skin samples, the skin model as it was, no tracked face.
TEST_F(FaceModels, NoFaceInFineTexturesAtAnyScale) {
    const auto gravel = readPicture("/usr/lib/python3/dist-packages/skimage/data/gravel.png");
    ASSERT_TRUE(gravel);
    // The galaxies of 10 to 16 pixels' core among stars are what passed the detectors' looks (score
    // 0.71 to 0.74 close up) while the face mesh gave them at most 0.03.
    const Faceless cases[] = {
        {"stars", [] { return starField(640, 360, 1.0f, 1); }, 320, 180},
        {"stars, twice as large", [] { return starField(640, 360, 2.0f, 2); }, 320, 180},
        {"stars, half as large", [] { return starField(320, 360, 0.5f, 3); }, 640, 180},
        {"stars filling the frame", [] { return starField(1280, 720, 1.0f, 4); }, 0, 0},
        {"a galaxy of 16 pixels among stars", [] { return starField(640, 360, 1.0f, 3, 8.0f, 2.0f); }, 320,
         180},
        {"the same lower right", [] { return starField(640, 360, 1.0f, 3, 8.0f, 2.0f); }, 480, 280},
        {"a galaxy of 12 pixels", [] { return starField(640, 360, 1.0f, 3, 6.0f, 4.0f); }, 320, 180},
        {"a galaxy of 10 pixels", [] { return starField(640, 360, 1.0f, 1, 5.0f, 2.0f); }, 320, 180},
        {"gravel", [&] { return *gravel; }, 700, 100},
    };
    for (const Faceless& c : cases) {
        SCOPED_TRACE(c.name);
        const auto frame = onGrey(1280, 720, c.texture(), c.left, c.top);
        PerceptionOnTheModels perception(folder);
        QLFaceTracking::Options options;
        options.loadModel = qlet::neural::loadOnnxModel;
        QLFaceTracking tracking(std::move(options));
        for (int n = 0; n < 6; ++n) {
            const QLPerception& seen = perception.analyse(frame);
            EXPECT_FALSE(seen.faceDetected()) << "analysis " << n;
            EXPECT_FALSE(seen.faceBox().has_value()) << "analysis " << n;
            tracking.offerFrame(frame, fullRange709(), n / 30.0, 10.0);
            tracking.waitUntilIdle();
            EXPECT_FALSE(tracking.faceFound()) << "frame " << n;
            EXPECT_EQ(tracking.landmarkConfidence(), 0.0) << "frame " << n;
        }
        const QLPerception& seen = perception.analyse(frame);
        EXPECT_TRUE(seen.faceSamples(nullptr).empty());
        EXPECT_EQ(seen.skinModel().meanA, qlet::skin::genericSkinModel().meanA);
        EXPECT_EQ(seen.skinModel().meanB, qlet::skin::genericSkinModel().meanB);
        EXPECT_FALSE(tracking.pointsAtTime(5 / 30.0).has_value());
    }
}

// A small real face (7% of the frame's width) beside the star field whose galaxy fools the detectors
// is still found by both, within a few analyses, where it is.
TEST_F(FaceModels, ASmallFaceBesideAStarFieldIsStillFound) {
    const Placement at{150, 300, 90, 90 * (kFaceBottom - kFaceTop) / (kFaceRight - kFaceLeft)};
    const auto frame =
        withFace(*onGrey(1280, 720, starField(640, 360, 1.0f, 3, 8.0f, 2.0f), 320, 180), nullptr, *rgb, at);
    PerceptionOnTheModels perception(folder);
    QLFaceTracking::Options options;
    options.loadModel = qlet::neural::loadOnnxModel;
    QLFaceTracking tracking(std::move(options));
    bool perceived = false, tracked = false;
    for (int n = 0; n < 4 && !(perceived && tracked); ++n) {
        perceived = perception.analyse(frame).faceDetected();
        tracking.offerFrame(frame, fullRange709(), n / 30.0, 10.0);
        tracking.waitUntilIdle();
        tracked = tracking.faceFound();
    }
    EXPECT_TRUE(perceived);
    EXPECT_TRUE(tracked);
    const QLPerception& seen = perception.analyse(frame);
    const auto box = seen.faceBox();
    ASSERT_TRUE(box.has_value());
    const float centreX = (box->x + 0.5f * box->width) * 1280, centreY = (box->y + 0.5f * box->height) * 720;
    EXPECT_NEAR(centreX, at.left + 0.5f * at.width, 0.25f * at.width);
    EXPECT_NEAR(centreY, at.top + 0.5f * at.height, 0.25f * at.height);
}

// ---- makeup geometry on the astronaut's landmarks ----

namespace {

// Read off the picture by eye, enlarged 8 to 20 times over a 5-pixel grid. The mouth is open in a
// smile: teeth show between the lips.
constexpr float2 kUpperLip{222.5f, 141.5f};
constexpr float2 kLowerLip{222.0f, 151.0f};
constexpr float2 kTeeth{222.0f, 145.5f};
constexpr float2 kNoseTip{222.5f, 126.5f};
constexpr float2 kLeftBrow{201.0f, 89.0f};
constexpr float2 kRightBrow{248.0f, 92.5f}; // a light brow, y 90.5..94.5
constexpr float2 kLeftEye{203.0f, 101.0f};
constexpr float2 kRightEye{247.0f, 103.0f};
constexpr float2 kLeftLidTop{203.0f, 97.0f};
constexpr float2 kRightLidTop{246.0f, 100.0f};
constexpr float2 kLeftCheek{195.0f, 122.5f};
constexpr float2 kRightCheek{251.0f, 124.0f};
// The face with its hair: x 175..275, y 60..190.
constexpr qls::float4 kFaceBox{175.0f, 60.0f, 275.0f, 190.0f};

bool insideOutline(float2 p, const std::vector<float2>& outline) {
    bool inside = false;
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const float2 a = outline[j];
        const float2 b = outline[i];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y))
            inside = !inside;
    }
    return inside;
}

bool boxInside(qls::float4 inner, qls::float4 outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.z <= outer.z && inner.w <= outer.w;
}

float nearestDistance(float2 p, const float2* points, int count) {
    float best = 1e9f;
    for (int i = 0; i < count; ++i)
        best = std::min(best, std::hypot(points[i].x - p.x, points[i].y - p.y));
    return best;
}

} // namespace

class MakeupOnTheAstronaut : public FaceModels {
protected:
    void SetUp() override {
        FaceModels::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const FramePicture frame(*picture, fullRange709());
        std::vector<FaceBox> faces;
        tavrilo::text::Message error;
        ASSERT_TRUE(detector().detect(frame, faces, error)) << error;
        ASSERT_EQ(faces.size(), 1u);
        auto mesh = QLFaceMesh::create(load("facemesh.onnx"), load("iris.onnx"), error);
        ASSERT_TRUE(mesh) << error;
        MeshCrop crop = cropOf(faces[0]);
        std::vector<float2> points;
        float score = 0;
        for (int pass = 0; pass < 2; ++pass) {
            ASSERT_TRUE(mesh->run(frame, crop, points, score));
            crop = cropFromMesh(points);
        }
        face = FaceTracker::Frame{meshLandmarks(points), 1.0f};
        ASSERT_GT(face.landmarks.faceSize, 60.0f);
    }

    qls::MakeupShape shapeWith(const std::function<void(MakeupSettings&)>& set) {
        MakeupSettings settings;
        set(settings);
        return makeMakeupShape(face, settings);
    }

    FaceTracker::Frame face;
};

TEST_F(MakeupOnTheAstronaut, LipsLieOnTheLipsAndLeaveTheOpenMouthOut) {
    const qls::MakeupShape s = shapeWith([](MakeupSettings& m) { m.lipsStrength = 1.0f; });
    ASSERT_EQ(s.lipsOuterCount, 60);
    ASSERT_EQ(s.lipsInnerCount, 60);
    EXPECT_TRUE(boxInside(s.lipsBox, kFaceBox));
    // The smile shows teeth: the opening is left out in full.
    EXPECT_FLOAT_EQ(s.lipsInnerWeight, 1.0f);
    // The upper lip is two pixels thin between the outline and the opening: its soft edges meet.
    EXPECT_GT(qls::lipsMask(kUpperLip, s), 0.25f);
    EXPECT_GT(qls::lipsMask(kLowerLip, s), 0.5f);
    EXPECT_LT(qls::lipsMask(kTeeth, s), 0.1f);
    for (float2 away : {kNoseTip, kLeftEye, kLeftCheek, kRightCheek})
        EXPECT_EQ(qls::lipsMask(away, s), 0.0f) << away.x << "," << away.y;
    EXPECT_NEAR(s.lipsCorners.x, 204.5f, 5.0f);
    EXPECT_NEAR(s.lipsCorners.z, 242.5f, 5.0f);
    EXPECT_NEAR(s.lipsCorners.y, 141.0f, 4.0f);
}

TEST_F(MakeupOnTheAstronaut, BlushSitsOnTheCheeks) {
    const qls::MakeupShape s = shapeWith([](MakeupSettings& m) { m.blushStrength = 1.0f; });
    EXPECT_NEAR(s.blushLeft.x, kLeftCheek.x, 8.0f);
    EXPECT_NEAR(s.blushLeft.y, kLeftCheek.y, 8.0f);
    EXPECT_NEAR(s.blushRight.x, kRightCheek.x, 8.0f);
    EXPECT_NEAR(s.blushRight.y, kRightCheek.y, 8.0f);
    // The eye line is nearly level: the axis runs to the right.
    EXPECT_GT(s.blushAxis.x, 0.95f);
    EXPECT_GT(qls::blushMask(kLeftCheek, s.blushLeft, s.blushAxis), 0.3f);
    EXPECT_GT(qls::blushMask(kRightCheek, s.blushRight, s.blushAxis), 0.3f);
    for (float2 away : {kNoseTip, kUpperLip, kLeftEye, kRightEye}) {
        EXPECT_EQ(qls::blushMask(away, s.blushLeft, s.blushAxis), 0.0f) << away.x << "," << away.y;
        EXPECT_EQ(qls::blushMask(away, s.blushRight, s.blushAxis), 0.0f) << away.x << "," << away.y;
    }
}

TEST_F(MakeupOnTheAstronaut, BrowsCoverTheBrowsOnly) {
    const qls::MakeupShape s = shapeWith([](MakeupSettings& m) { m.browStrength = 1.0f; });
    ASSERT_EQ(s.browCountLeft, 16);
    ASSERT_EQ(s.browCountRight, 16);
    // Each brow's band within 2 pixels of where the brow is seen.
    auto nearBand = [&](float2 p, bool right) {
        float best = 0.0f;
        for (float dy = -2.0f; dy <= 2.0f; dy += 0.5f)
            best = std::max(best, qls::browMask(float2(p.x, p.y + dy), s, right));
        return best;
    };
    EXPECT_GT(nearBand(kLeftBrow, false), 0.9f);
    EXPECT_GT(nearBand(kRightBrow, true), 0.9f);
    EXPECT_EQ(qls::browMask(kLeftBrow, s, true), 0.0f);
    EXPECT_EQ(qls::browMask(kRightBrow, s, false), 0.0f);
    for (float2 away : {kLeftEye, kRightEye, kNoseTip}) {
        EXPECT_EQ(qls::browMask(away, s, false), 0.0f);
        EXPECT_EQ(qls::browMask(away, s, true), 0.0f);
    }
    EXPECT_TRUE(boxInside(s.browBoxLeft, kFaceBox));
    EXPECT_TRUE(boxInside(s.browBoxRight, kFaceBox));
    EXPECT_GE(s.browHalfWidth, 0.008f * face.landmarks.faceSize);
    EXPECT_LE(s.browHalfWidth, 0.025f * face.landmarks.faceSize);
}

TEST_F(MakeupOnTheAstronaut, LidLinesFollowTheUpperLidsAndTheWingPointsOutward) {
    const qls::MakeupShape s = shapeWith([](MakeupSettings& m) {
        m.linerStrength = 1.0f;
        m.lashStrength = 1.0f;
        m.wingLength = 1.0f;
        m.wingLift = 0.5f;
    });
    ASSERT_EQ(s.linerCountLeft, 16);
    ASSERT_EQ(s.linerCountRight, 16);
    EXPECT_LT(nearestDistance(kLeftLidTop, s.linerLeft, 16), 3.0f);
    EXPECT_LT(nearestDistance(kRightLidTop, s.linerRight, 16), 3.0f);
    // Up is towards the brows.
    EXPECT_LT(s.eyeUp.y, -0.95f);
    // Inner corners first: the left eye's line ends on its left, the right eye's on its right, and
    // each wing tip lies beyond its outer corner and above it.
    EXPECT_GT(s.linerLeft[0].x, s.linerLeft[15].x);
    EXPECT_LT(s.linerRight[0].x, s.linerRight[15].x);
    EXPECT_LT(s.wingLeft[6].x, s.linerLeft[15].x);
    EXPECT_GT(s.wingRight[6].x, s.linerRight[15].x);
    EXPECT_LT(s.wingLeft[6].y, s.linerLeft[15].y);
    EXPECT_LT(s.wingRight[6].y, s.linerRight[15].y);
    EXPECT_TRUE(boxInside(s.linerBoxLeft, kFaceBox));
    EXPECT_TRUE(boxInside(s.linerBoxRight, kFaceBox));
    // The liner lies just above the lid, never on the eye's centre.
    EXPECT_EQ(qls::linerMasks(kLeftEye, s, false).x, 0.0f);
    EXPECT_EQ(qls::linerMasks(kRightEye, s, true).x, 0.0f);
}

TEST_F(MakeupOnTheAstronaut, ContourPatchesStayInsideTheFaceOval) {
    const qls::MakeupShape s = shapeWith([](MakeupSettings& m) { m.contourStrength = 1.0f; });
    const std::vector<float2>& oval = face.landmarks[Landmarks::faceOval];
    for (int i = 0; i < qls::kContourPatches; ++i) {
        const qls::float4 p = s.contourPatches[i];
        EXPECT_TRUE(insideOutline({p.x, p.y}, oval)) << "patch " << i;
        EXPECT_TRUE(insideOutline({p.z, p.w}, oval)) << "patch " << i;
        // The frame's left side first.
        const float middle = (kLeftEye.x + kRightEye.x) / 2;
        EXPECT_EQ((p.x + p.z) / 2 < middle, i < 5) << "patch " << i;
    }
    // A frontal face: both sides at full share.
    EXPECT_FLOAT_EQ(s.contourSides.x, 1.0f);
    EXPECT_FLOAT_EQ(s.contourSides.y, 1.0f);
    // Under the cheekbones, not on the lips or the nose tip.
    EXPECT_EQ(qls::contourMask(kUpperLip, s) < 0.3f, true);
    EXPECT_TRUE(boxInside(s.contourBox, qls::float4(150.0f, 50.0f, 300.0f, 200.0f)));
}

// ---- makeup drawn on the astronaut ----

namespace {

using qls::float3;
using qls::float4;

float srgbToLinear(float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); }

// The signed distance from p to a closed outline, negative inside, written apart from the kernels'.
float outlineSignedDistance(float2 p, const float2* points, int count) {
    std::vector<float2> outline(points, points + count);
    float nearest = 1e9f;
    for (int i = 0; i < count; ++i) {
        const float2 a = points[(i + count - 1) % count];
        const float2 b = points[i];
        const float2 ab{b.x - a.x, b.y - a.y};
        const float t =
            std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / std::max(ab.x * ab.x + ab.y * ab.y, 1e-6f),
                       0.0f, 1.0f);
        nearest = std::min(nearest, std::hypot(p.x - a.x - ab.x * t, p.y - a.y - ab.y * t));
    }
    return insideOutline(p, outline) ? -nearest : nearest;
}

bool inBox(float2 p, qls::float4 box) { return p.x >= box.x && p.y >= box.y && p.x <= box.z && p.y <= box.w; }

} // namespace

class MakeupDrawnOnTheAstronaut : public MakeupOnTheAstronaut {
protected:
    void SetUp() override {
        MakeupOnTheAstronaut::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        device = tavrilo::gpu::cpu::Device::create({2, nullptr});
        queue = device->newCommandQueue();
        tavrilo::gpu::Error error;
        library = device->newLibrary({qlet::kernels::kernelTable(), {}}, &error);
        ASSERT_TRUE(library) << error.description;
        // The whole picture in linear light, every pixel a hair (hair weight 1) and no hand.
        for (int y = 0; y < rgb->height; ++y)
            for (int x = 0; x < rgb->width; ++x) {
                const std::uint8_t* q =
                    rgb->pixels.data() + (std::size_t(y) * std::size_t(rgb->width) + std::size_t(x)) * 3;
                pixels.emplace_back(srgbToLinear(q[0] / 255.0f), srgbToLinear(q[1] / 255.0f),
                                    srgbToLinear(q[2] / 255.0f), 1.0f);
                positions.emplace_back(float(x) + 0.5f, float(y) + 0.5f);
            }
    }

    // The makeup kernel over pixels at positions; body skin 0.
    std::vector<float4> draw(const qls::MakeupShape& shape, const std::vector<float4>& in,
                             const std::vector<float2>& at) {
        const std::uint32_t count = std::uint32_t(in.size());
        auto input = device->newBuffer(in.size() * sizeof(float4));
        auto where = device->newBuffer(at.size() * sizeof(float2));
        auto output = device->newBuffer(in.size() * sizeof(float4));
        auto body = device->newBuffer(in.size() * sizeof(float));
        std::memcpy(input->contents(), in.data(), in.size() * sizeof(float4));
        std::memcpy(where->contents(), at.data(), at.size() * sizeof(float2));
        std::memset(body->contents(), 0, in.size() * sizeof(float));
        tavrilo::gpu::Error error;
        auto state = device->newComputePipelineState(*library, "applyMakeupBuffer", &error);
        auto commands = queue->commandBuffer();
        auto& e = commands->computeCommandEncoder();
        e.setComputePipelineState(state);
        e.setBuffer(input, 0, 0);
        e.setBuffer(where, 0, 1);
        e.setBuffer(output, 0, 2);
        e.setBytes(&shape, sizeof shape, 3);
        e.setBytes(&count, sizeof count, 4);
        e.setBuffer(body, 0, 5);
        e.dispatchThreads(tavrilo::gpu::Size3{count, 1, 1}, tavrilo::gpu::Size3{256, 1, 1});
        e.endEncoding();
        commands->commit();
        commands->waitUntilCompleted();
        const auto* out = static_cast<const float4*>(output->contents());
        return std::vector<float4>(out, out + in.size());
    }

    std::shared_ptr<tavrilo::gpu::Device> device;
    std::shared_ptr<tavrilo::gpu::CommandQueue> queue;
    std::shared_ptr<tavrilo::gpu::Library> library;
    std::vector<float4> pixels;
    std::vector<float2> positions;
};

// Each product alone changes the picture only inside its own region, and does change it where the
// face shows that part; with every product off the picture is left exactly as it was.
TEST_F(MakeupDrawnOnTheAstronaut, EachProductChangesOnlyItsRegion) {
    struct Product {
        const char* name;
        std::function<void(MakeupSettings&)> set;
        std::function<bool(const qls::MakeupShape&, float2)> region;
        float2 seen; // where the product must show
    };
    const Product products[] = {
        {"lips", [](MakeupSettings& m) { m.lipsStrength = 1.0f; },
         [](const qls::MakeupShape& s, float2 p) {
             // The edge starts half a feather (up to 1.6 times wider) outside the outline.
             return outlineSignedDistance(p, s.lipsOuter, s.lipsOuterCount) < 0.8f * s.lipsFeather;
         },
         kLowerLip},
        {"blush", [](MakeupSettings& m) { m.blushStrength = 1.0f; },
         [](const qls::MakeupShape& s, float2 p) {
             for (const float4& e : {s.blushLeft, s.blushRight}) {
                 const float dx = p.x - e.x;
                 const float dy = p.y - e.y;
                 const float u = (dx * s.blushAxis.x + dy * s.blushAxis.y) / e.z;
                 const float v = (-dx * s.blushAxis.y + dy * s.blushAxis.x) / e.w;
                 if (u * u + v * v < 1.0f) return true;
             }
             return false;
         },
         kLeftCheek},
        {"brows", [](MakeupSettings& m) { m.browStrength = 1.0f; },
         [](const qls::MakeupShape& s, float2 p) {
             return outlineSignedDistance(p, s.browLeft, s.browCountLeft) < s.browFeather ||
                    outlineSignedDistance(p, s.browRight, s.browCountRight) < s.browFeather;
         },
         kLeftBrow},
        {"liner",
         [](MakeupSettings& m) {
             m.linerStrength = 1.0f;
             m.wingLength = 1.0f;
         },
         [](const qls::MakeupShape& s, float2 p) {
             return inBox(p, s.linerBoxLeft) || inBox(p, s.linerBoxRight);
         },
         kLeftLidTop},
        {"lashes", [](MakeupSettings& m) { m.lashStrength = 1.0f; },
         [](const qls::MakeupShape& s, float2 p) {
             return inBox(p, s.linerBoxLeft) || inBox(p, s.linerBoxRight);
         },
         kRightLidTop},
        {"contour", [](MakeupSettings& m) { m.contourStrength = 1.0f; },
         [](const qls::MakeupShape& s, float2 p) {
             for (int i = 0; i < qls::kContourPatches; ++i) {
                 const float4 q = s.contourPatches[i];
                 const float2 ab{q.z - q.x, q.w - q.y};
                 const float t = std::clamp(((p.x - q.x) * ab.x + (p.y - q.y) * ab.y) /
                                                std::max(ab.x * ab.x + ab.y * ab.y, 1e-6f),
                                            0.0f, 1.0f);
                 if (std::hypot(p.x - q.x - ab.x * t, p.y - q.y - ab.y * t) < s.contourReach[i].x)
                     return true;
             }
             return false;
         },
         kLeftCheek},
    };
    const std::vector<float4> bare = draw(qls::MakeupShape{}, pixels, positions);
    for (std::size_t i = 0; i < pixels.size(); ++i)
        ASSERT_EQ(std::memcmp(&bare[i], &pixels[i], sizeof(float) * 3), 0) << "pixel " << i;
    const int width = rgb->width;
    for (const Product& product : products) {
        SCOPED_TRACE(product.name);
        const qls::MakeupShape shape = shapeWith(product.set);
        const std::vector<float4> made = draw(shape, pixels, positions);
        int changed = 0;
        int outside = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            const float d = std::max({std::fabs(made[i].x - pixels[i].x), std::fabs(made[i].y - pixels[i].y),
                                      std::fabs(made[i].z - pixels[i].z)});
            if (d == 0.0f) continue;
            ++changed;
            if (!product.region(shape, positions[i]) && ++outside <= 3)
                ADD_FAILURE() << "changed outside its region at " << positions[i].x << "," << positions[i].y;
        }
        EXPECT_GT(changed, 0);
        // Where the face shows the part, the product shows within two pixels.
        float most = 0.0f;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) {
                const std::size_t i = std::size_t(int(product.seen.y) + dy) * std::size_t(width) +
                                      std::size_t(int(product.seen.x) + dx);
                most = std::max({most, std::fabs(made[i].x - pixels[i].x), std::fabs(made[i].y - pixels[i].y),
                                 std::fabs(made[i].z - pixels[i].z)});
            }
        EXPECT_GT(most, 0.002f);
    }
}

// Colours from the formulas in a short double-precision script over the published Oklab matrices:
// a given pixel colour where one product's mask is whole.
TEST_F(MakeupDrawnOnTheAstronaut, ColoursFollowTheChosenColourWithinTheBlend) {
    MakeupSettings settings;
    settings.lipsStrength = 1.0f;
    settings.lipsFeather = 0.0f;
    settings.blushStrength = 1.0f;
    settings.browStrength = 1.0f;
    const qls::MakeupShape shape = makeMakeupShape(face, settings);
    // Inside the lower lip, clear of both edges; a blush ellipse's centre; inside the left brow.
    const float2 lip{222.5f, 152.5f};
    ASSERT_EQ(qls::lipsMask(lip, shape), 1.0f);
    ASSERT_EQ(qls::blushMask(lip, shape.blushLeft, shape.blushAxis), 0.0f);
    const float2 cheek{shape.blushLeft.x, shape.blushLeft.y};
    ASSERT_EQ(qls::lipsMask(cheek, shape), 0.0f);
    std::optional<float2> brow;
    for (float y = shape.browBoxLeft.y; y < shape.browBoxLeft.w && !brow; y += 0.5f)
        for (float x = shape.browBoxLeft.x; x < shape.browBoxLeft.z && !brow; x += 0.5f)
            if (qls::browMask({x, y}, shape, false) == 1.0f) brow = float2{x, y};
    ASSERT_TRUE(brow.has_value());
    ASSERT_EQ(qls::blushMask(*brow, shape.blushLeft, shape.blushAxis), 0.0f);

    struct Case {
        const char* name;
        float2 at;
        float4 in; // linear RGB, hair weight
        float3 expected;
    };
    const Case cases[] = {
        // Cover 0.92: the lightness moves 0.3 of the way, the chroma follows the lips' light.
        {"lips", lip, {0.45f, 0.2f, 0.18f, 0.0f}, {0.710867f, 0.063464f, 0.112184f}},
        // The blush colour's direction with 0.03 of chroma scaled for the skin's lightness.
        {"blush", cheek, {0.5f, 0.32f, 0.25f, 0.0f}, {0.583218f, 0.289509f, 0.220946f}},
        // A hair under the brow: lightness and chroma times 0.65.
        {"brow", *brow, {0.2f, 0.12f, 0.08f, 1.0f}, {0.054925f, 0.032955f, 0.021970f}},
    };
    std::vector<float4> in;
    std::vector<float2> at;
    for (const Case& c : cases) {
        in.push_back(c.in);
        at.push_back(c.at);
    }
    const std::vector<float4> out = draw(shape, in, at);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_NEAR(out[i].x, cases[i].expected.x, 2e-5f);
        EXPECT_NEAR(out[i].y, cases[i].expected.y, 2e-5f);
        EXPECT_NEAR(out[i].z, cases[i].expected.z, 2e-5f);
    }
}
