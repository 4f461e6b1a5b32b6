#include "engine/face/ql_face_mesh.h"

#include "face_test_support.h"

#include <gtest/gtest.h>

using namespace qlet::face;
using namespace facetest;
using qlet::neural::Tensor;
using qls::float2;

namespace {

// Mesh points in the model's 192-pixel input: point i at (i % 192, i / 192 + 10), the eye corners on a
// line at y 80.
std::vector<float> meshValues(std::size_t count = 468 * 3) {
    std::vector<float> values(count, 0.0f);
    for (std::size_t i = 0; i * 3 + 1 < count; ++i) {
        values[i * 3] = float(i % 192);
        values[i * 3 + 1] = float(i / 192) + 10.0f;
    }
    auto put = [&](std::size_t i, float x, float y) {
        if (i * 3 + 1 < count) values[i * 3] = x, values[i * 3 + 1] = y;
    };
    put(33, 60, 80);
    put(133, 84, 80);
    put(263, 132, 80);
    put(362, 108, 80);
    return values;
}

FakeModel::Answer meshAnswer(std::size_t count = 468 * 3, float score = 0.93f) {
    return [count, score](auto, std::vector<Tensor>& out, tavrilo::text::Message&) {
        out = {Tensor{{1, 266}, std::vector<float>(266, 0.0f)}, Tensor{{1, int(count)}, meshValues(count)},
               Tensor{{1, 1}, {score}}};
        return true;
    };
}

// Iris points in the 64-pixel eye input: centre (32, 32), then four edge points.
FakeModel::Answer irisAnswer() {
    return [](auto, std::vector<Tensor>& out, tavrilo::text::Message&) {
        std::vector<float> values(228, 0.0f);
        const float iris[5][2] = {{32, 32}, {40, 32}, {32, 24}, {24, 32}, {32, 40}};
        for (int i = 0; i < 5; ++i) {
            values[std::size_t(213 + 3 * i)] = iris[i][0];
            values[std::size_t(214 + 3 * i)] = iris[i][1];
        }
        out = {Tensor{{1, 1, 1, 228}, values}};
        return true;
    };
}

std::unique_ptr<QLFaceMesh> makeMesh(FakeModel::Answer mesh, FakeModel::Answer iris = irisAnswer()) {
    tavrilo::text::Message error;
    auto made = QLFaceMesh::create(std::make_unique<FakeModel>(192, std::move(mesh)),
                                   std::make_unique<FakeModel>(64, std::move(iris)), error);
    EXPECT_TRUE(made) << error;
    return made;
}

// Centre (300, 200), side 384, no turn: input pixel q of the 192-pixel model lands on (108 + 2qx, 8 + 2qy).
const MeshCrop kCrop{{300, 200}, 384, 0};

void expectNear(float2 actual, float2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

} // namespace

TEST(QLFaceMesh, GivesTheMeshAndIrisPointsInFramePixels) {
    auto mesh = makeMesh(meshAnswer());
    auto buffer = makeFrame(640, 480, [](int, int) { return Rgb{0.5f, 0.5f, 0.5f}; });
    for (std::size_t initial : {0u, 3u, 500u}) {
        std::vector<float2> points(initial, float2(-1, -1));
        float score = 0;
        ASSERT_TRUE(mesh->run(FramePicture(*buffer, fullRange709()), kCrop, points, score));
        ASSERT_EQ(points.size(), 478u);
        EXPECT_FLOAT_EQ(score, 0.93f);
        expectNear(points[5], {118, 28});
        expectNear(points[400], {140, 32}); // (16, 12) in the input
        expectNear(points[33], {228, 168});
        // Right eye: corners 228 and 276 on y 168, so the eye input spans 2.3 × 48 = 110.4 pixels
        // around (252, 168); its edge point (40, 32) lies 8 / 64 of that to the right.
        expectNear(points[468], {252, 168});
        expectNear(points[469], {265.8f, 168});
        expectNear(points[470], {252, 154.2f});
        // Left eye, shown mirrored: around (348, 168), the same edge point lands to the left.
        expectNear(points[473], {348, 168});
        expectNear(points[474], {334.2f, 168});
        expectNear(points[476], {361.8f, 168});
    }
    EXPECT_GE(mesh->milliseconds(), 0.0);
}

// Without irises the iris model rests; the face's points are the same and each eye's iris points
// stand at its crop's centre, inside the face.
TEST(QLFaceMesh, WithoutIrisesTheIrisModelRests) {
    tavrilo::text::Message error;
    auto irisModel = std::make_unique<FakeModel>(64, irisAnswer());
    FakeModel* iris = irisModel.get();
    auto mesh =
        QLFaceMesh::create(std::make_unique<FakeModel>(192, meshAnswer()), std::move(irisModel), error);
    ASSERT_TRUE(mesh) << error;
    auto buffer = makeFrame(640, 480, [](int, int) { return Rgb{0.5f, 0.5f, 0.5f}; });
    const FramePicture picture(*buffer, fullRange709());
    std::vector<float2> with, without;
    float score = 0;
    ASSERT_TRUE(mesh->run(picture, kCrop, with, score, true));
    EXPECT_EQ(iris->runs, 2);
    ASSERT_TRUE(mesh->run(picture, kCrop, without, score, false));
    EXPECT_EQ(iris->runs, 2);
    ASSERT_EQ(without.size(), 478u);
    for (int i = 0; i < 468; ++i)
        expectNear(without[std::size_t(i)], with[std::size_t(i)]);
    for (int i = 468; i < 473; ++i)
        expectNear(without[std::size_t(i)], {252, 168});
    for (int i = 473; i < 478; ++i)
        expectNear(without[std::size_t(i)], {348, 168});
    EXPECT_FLOAT_EQ(score, 0.93f);

    // A mesh made without an iris model, which only tells faces, answers so even when irises are asked.
    auto irisless = QLFaceMesh::create(std::make_unique<FakeModel>(192, meshAnswer()), nullptr, error);
    ASSERT_TRUE(irisless) << error;
    std::vector<float2> alone;
    score = 0;
    ASSERT_TRUE(irisless->run(picture, kCrop, alone, score, true));
    ASSERT_EQ(alone.size(), 478u);
    for (std::size_t i = 0; i < 478; ++i)
        expectNear(alone[i], without[i]);
    EXPECT_FLOAT_EQ(score, 0.93f);
}

TEST(QLFaceMesh, ShortOrMissingOutputsLeaveThePointsAlone) {
    const std::vector<float2> before(3, float2(7, 7));
    auto buffer = makeFrame(64, 64, [](int, int) { return Rgb{0, 0, 0}; });
    const FramePicture picture(*buffer, fullRange709());
    auto failing = [](auto, auto&, tavrilo::text::Message& error) {
        error = tavrilo::text::Message("broken");
        return false;
    };
    auto noScore = [](auto, std::vector<Tensor>& out, tavrilo::text::Message&) {
        out = {Tensor{{1, 1404}, meshValues()}};
        return true;
    };
    auto shortIris = [](auto, std::vector<Tensor>& out, tavrilo::text::Message&) {
        out = {Tensor{{1, 227}, std::vector<float>(227, 0.0f)}};
        return true;
    };
    std::unique_ptr<QLFaceMesh> meshes[] = {makeMesh(meshAnswer(468 * 3 - 1)), makeMesh(failing),
                                            makeMesh(noScore), makeMesh(meshAnswer(), failing),
                                            makeMesh(meshAnswer(), shortIris)};
    for (auto& mesh : meshes) {
        std::vector<float2> points = before;
        float score = -5;
        EXPECT_FALSE(mesh->run(picture, kCrop, points, score));
        EXPECT_EQ(points.size(), 3u);
        EXPECT_EQ(points[0].x, 7);
        EXPECT_EQ(score, -5);
    }
}

TEST(QLFaceMesh, NeedsTheMeshModelAndModelsTakingSquarePictures) {
    tavrilo::text::Message error;
    EXPECT_FALSE(QLFaceMesh::create(nullptr, std::make_unique<FakeModel>(64, irisAnswer()), error));
    EXPECT_FALSE(error.empty());

    class Wide : public FakeModel {
    public:
        using FakeModel::FakeModel;
        int inputHeight() const override { return 96; }
    };
    error = {};
    EXPECT_FALSE(QLFaceMesh::create(std::make_unique<Wide>(192, meshAnswer()),
                                    std::make_unique<FakeModel>(64, irisAnswer()), error));
    EXPECT_FALSE(error.empty());
}

TEST(EyeCrop, CentredBetweenTheCorners) {
    const MeshCrop eye = eyeCrop({10, 20}, {40, 60}, 0.25f);
    expectNear(eye.center, {25, 40});
    EXPECT_FLOAT_EQ(eye.side, 2.3f * 50);
    EXPECT_FLOAT_EQ(eye.angle, 0.25f);
}

// With a second iris model the left eye runs on it, beside the right one on the first: the same
// points and the same pictures as one model taking the eyes in turn, and a failing second model
// fails the run.
TEST(QLFaceMesh, ASecondIrisModelTakesTheLeftEyeWithTheSamePoints) {
    // The left side of the frame darker than the right, so the two eye pictures differ.
    auto buffer = makeFrame(640, 480, [](int x, int) { return Rgb{x / 640.0f, 0.5f, 0.3f}; });
    const FramePicture picture(*buffer, fullRange709());
    auto single = makeMesh(meshAnswer());
    std::vector<float2> expected;
    float score = 0;
    ASSERT_TRUE(single->run(picture, kCrop, expected, score));

    auto right = std::make_unique<FakeModel>(64, irisAnswer());
    auto left = std::make_unique<FakeModel>(64, irisAnswer());
    FakeModel* rightModel = right.get();
    FakeModel* leftModel = left.get();
    tavrilo::text::Message error;
    auto pair = QLFaceMesh::create(std::make_unique<FakeModel>(192, meshAnswer()), std::move(right), error,
                                   std::move(left));
    ASSERT_TRUE(pair) << error;
    for (int run = 1; run <= 2; ++run) {
        std::vector<float2> points;
        ASSERT_TRUE(pair->run(picture, kCrop, points, score));
        ASSERT_EQ(points.size(), expected.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            expectNear(points[i], expected[i], 0.0f);
        EXPECT_EQ(rightModel->runs, run);
        EXPECT_EQ(leftModel->runs, run);
    }
    EXPECT_NE(rightModel->lastInput, leftModel->lastInput);

    auto failing = [](auto, auto&, tavrilo::text::Message& e) {
        e = tavrilo::text::Message("broken");
        return false;
    };
    auto broken = QLFaceMesh::create(std::make_unique<FakeModel>(192, meshAnswer()),
                                     std::make_unique<FakeModel>(64, irisAnswer()), error,
                                     std::make_unique<FakeModel>(64, failing));
    ASSERT_TRUE(broken);
    std::vector<float2> points(3, float2(7, 7));
    EXPECT_FALSE(broken->run(picture, kCrop, points, score));
    EXPECT_EQ(points.size(), 3u);
    // A second model of another size is refused.
    EXPECT_FALSE(QLFaceMesh::create(std::make_unique<FakeModel>(192, meshAnswer()),
                                    std::make_unique<FakeModel>(64, irisAnswer()), error,
                                    std::make_unique<FakeModel>(32, irisAnswer())));
}
