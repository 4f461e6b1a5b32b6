// The face chain on the converted models and a real face: the astronaut portrait that Debian's
// python3-skimage ships (public domain, 512 × 512). Skipped when the models or the picture are absent.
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
