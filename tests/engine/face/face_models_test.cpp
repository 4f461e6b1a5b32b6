// The face chain on the converted models and a real face: the astronaut portrait that Debian's
// python3-skimage ships (public domain, 512 × 512). Skipped when the models or the picture are absent.
#include "core/face/makeup_shape.h"
#include "engine/face/ql_face_tracking.h"
#include "engine/neural/onnx_model.h"
#include "platform/files/files.h"

#include "face_test_support.h"

#include <gtest/gtest.h>

#include <png.h>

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

// The picture moved right by `shift` pixels, black where it uncovers the frame.
std::shared_ptr<tavrilo::platform::PixelBuffer> shiftedFrame(const RgbPicture& picture, int shift) {
    return makeFrame(picture.width, picture.height, [&](int x, int y) {
        const int sx = x - shift;
        if (sx < 0 || sx >= picture.width) return Rgb{0, 0, 0};
        const std::uint8_t* p =
            picture.pixels.data() + (std::size_t(y) * std::size_t(picture.width) + std::size_t(sx)) * 3;
        return Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    });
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
        for (const char* name : {"blazeface.onnx", "facemesh.onnx", "iris.onnx"})
            if (!std::filesystem::exists(folder / name))
                GTEST_SKIP() << "no " << name << " in " << folder
                             << " (the set-up command converts the models)";
        if (!std::filesystem::exists(kPicture)) GTEST_SKIP() << kPicture << " is missing (python3-skimage)";
        rgb = readPicture(kPicture);
        ASSERT_TRUE(rgb);
        picture = shiftedFrame(*rgb, 0);
    }

    std::unique_ptr<qlet::neural::NeuralModel> load(const char* name) {
        std::string error;
        auto model = qlet::neural::loadOnnxModel(folder / name, error);
        EXPECT_TRUE(model) << error;
        return model;
    }

    std::filesystem::path folder;
    std::optional<RgbPicture> rgb;
    std::shared_ptr<tavrilo::platform::PixelBuffer> picture;
};

} // namespace

TEST_F(FaceModels, FindTheAstronautsEyesNoseAndMouth) {
    const FramePicture frame(*picture, fullRange709());
    FaceDetector detector(load("blazeface.onnx"));
    std::vector<FaceBox> faces;
    std::string error;
    ASSERT_TRUE(detector.detect(frame, faces, error)) << error;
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
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) inside = !inside;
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
        FaceDetector detector(load("blazeface.onnx"));
        std::vector<FaceBox> faces;
        std::string error;
        ASSERT_TRUE(detector.detect(frame, faces, error)) << error;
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
