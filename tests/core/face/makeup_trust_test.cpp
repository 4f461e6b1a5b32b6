#include "core/face/makeup_trust.h"

#include "core/face/face_tracker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

using namespace qlet::face;
using qls::float2;

namespace {

// An 8-bit luma picture of smooth blobs, the same on every run; `gain` and `offset` change its light.
struct Picture {
    int width = 200, height = 160;
    std::vector<std::uint8_t> bytes;

    explicit Picture(float gain = 1.0f, float offset = 0.0f) : bytes(std::size_t(200 * 160)) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const float v = 0.5f + 0.2f * std::sin(x * 0.11f) * std::cos(y * 0.07f) +
                                0.15f * std::sin((x + 2 * y) * 0.05f);
                bytes[std::size_t(y * width + x)] =
                    std::uint8_t(std::lround(std::clamp(gain * v + offset, 0.0f, 1.0f) * 255.0f));
            }
    }
    void flatten(int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                bytes[std::size_t(y * width + x)] = 90;
    }
    ImagePlane plane() const { return ImagePlane{bytes.data(), width, width, height, 1, false}; }
};

// A face oval of four points around a centre: the signature's square is centred on their mean.
std::vector<float2> ovalAround(float x, float y) {
    return {{x - 20, y}, {x + 20, y}, {x, y - 25}, {x, y + 25}};
}

} // namespace

TEST(FaceSignature, RecognisesTheSameFaceUnderOtherLightButNotAMovedOneOrAWall) {
    Picture picture;
    const FaceSignature reference = faceSignature(picture.plane(), ovalAround(80, 70), 60);
    ASSERT_TRUE(reference.textured);
    EXPECT_NEAR(signatureAgreement(reference, reference), 1.0f, 1e-5);

    const Picture darker(0.7f, 0.05f);
    EXPECT_NEAR(signatureAgreement(reference, faceSignature(darker.plane(), ovalAround(80, 70), 60)), 1.0f,
                0.02);
    // Half the square away the picture is another one.
    EXPECT_LT(signatureAgreement(reference, faceSignature(picture.plane(), ovalAround(110, 70), 60)), 0.5f);
    // A flat wall where the face was matches nothing.
    Picture wall;
    wall.flatten(40, 30, 120, 110);
    const FaceSignature flat = faceSignature(wall.plane(), ovalAround(80, 70), 60);
    EXPECT_FALSE(flat.textured);
    EXPECT_NEAR(signatureAgreement(reference, flat), 0.0f, 1e-5);
    // A reference without detail judges nothing.
    EXPECT_EQ(signatureAgreement(flat, reference), 1.0f);
    // Too small a square, or no oval: nothing to recognise.
    EXPECT_FALSE(faceSignature(picture.plane(), ovalAround(80, 70), 6).textured);
    EXPECT_FALSE(faceSignature(picture.plane(), {}, 60).textured);
}

// The share of makeup frame by frame: (frame time, newest landmarks' time, run start, unsupported
// motion, agreement) → share.
TEST(MakeupGate, DropsAtOnceOnEvidenceOfMovementAndComesBackWithNewerLandmarks) {
    const struct {
        double time, meshTime, runStart;
        float unsupported, agreement;
        float share;
    } frames[] = {
        {0.00, 0.00, 0.0, 0.0f, 1.0f, 1.0f},
        {0.50, 0.40, 0.0, 0.0f, 0.9f, 1.0f},
        {1.00, 0.90, 0.0, 0.0f, 0.3f, 0.0f},  // the picture under the points is another one: gone at once
        {1.10, 0.95, 0.0, 0.0f, 1.0f, 0.0f},  // landmarks older than that frame prove nothing
        {1.20, 1.00, 0.0, 0.0f, 1.0f, 0.0f},  // landmarks of that frame: back from 0...
        {1.275, 1.00, 0.0, 0.0f, 1.0f, 0.5f}, // ...over 0.15 s
        {1.40, 1.00, 0.0, 0.1f, 1.0f, 1.0f},  // moved a little past the prediction: still on the face
        {1.50, 1.00, 0.0, 0.2f, 1.0f, 0.0f},  // may have moved a fifth of its size unseen
        {1.60, 1.55, 0.0, 0.0f, 1.0f, 0.0f},
        {1.675, 1.55, 0.0, 0.0f, 1.0f, 0.5f},
        {2.00, 2.00, 2.0, 0.0f, 1.0f, 0.0f}, // a new tracking run (a jump) rises from 0 the same way
        {2.075, 2.00, 2.0, 0.0f, 1.0f, 0.5f},
        {2.20, 2.10, 2.0, 0.0f, 0.2f, 0.0f},
        {2.30, 2.10, 2.0, 0.0f, 0.2f, 0.0f},
        {2.40, 2.15, 2.0, 0.0f, 1.0f, 0.0f}, // still older than the first frame that disagreed
        {2.50, 2.20, 2.0, 0.0f, 1.0f, 0.0f}, // as new as it: back from 0
        {2.65, 2.20, 2.0, 0.0f, 1.0f, 1.0f},
    };
    MakeupGate gate;
    for (const auto& f : frames)
        EXPECT_NEAR(gate.update(f.time, FaceEvidence{f.meshTime, f.runStart, f.unsupported, f.agreement}),
                    f.share, 1e-4)
            << f.time;
}

// A still face analysed at every frame (30 a second) but for one or two analyses that find no face
// (a blink of the mesh): the tracker holds the face, the picture under it still agrees, and makeup
// stays drawn at full strength (the gate's share times the face's visibility) throughout.
TEST(MakeupGate, MissedAnalysesOnAStillFaceKeepTheMakeup) {
    const Picture picture;
    Landmarks still;
    for (int i = 0; i < 36; ++i) {
        const float angle = 6.2831853f * float(i) / 36.0f;
        still[Landmarks::faceOval].push_back(float2(80 + 25 * std::cos(angle), 70 + 30 * std::sin(angle)));
    }
    still.faceSize = 60;
    for (const int missed : {1, 2}) {
        SCOPED_TRACE(missed);
        FaceTracker tracker;
        MakeupGate gate;
        FaceSignature reference;
        double lowest = 1.0;
        for (int n = 0; n <= 60; ++n) {
            const double time = n / 30.0;
            if (n >= 30 && n < 30 + missed) {
                tracker.update(std::nullopt, time);
            } else {
                // The mesh trembles by up to half a pixel.
                Landmarks found = still;
                for (qls::float2& p : found[Landmarks::faceOval])
                    p = float2(p.x + 0.5f * std::sin(float(n) * 1.7f),
                               p.y + 0.5f * std::cos(float(n) * 2.3f));
                tracker.update(found, time);
                reference = faceSignature(picture.plane(), found[Landmarks::faceOval], found.faceSize);
            }
            const std::optional<FaceTracker::Frame> face = tracker.at(time);
            ASSERT_TRUE(face.has_value()) << time;
            const FaceSignature now = faceSignature(picture.plane(), face->landmarks[Landmarks::faceOval],
                                                    face->landmarks.faceSize);
            const float share =
                gate.update(time, FaceEvidence{face->meshTime, face->runStart, face->unsupportedMotion,
                                               signatureAgreement(reference, now)});
            // From the end of the first fade-in on.
            if (time >= 0.2) lowest = std::min(lowest, double(share * face->visibility));
        }
        EXPECT_GE(lowest, 0.9);
    }
}
