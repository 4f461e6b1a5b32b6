// The solver on a real picture: the astronaut portrait in Debian's python3-skimage (public domain;
// the test is skipped without it) under a known cast and at known exposures. The picture's own
// proposal is the reference, so what is checked is what the cast and the exposure change.
#include "core/analysis/auto_solver.h"
#include "core/colorscience/colorscience.h"
#include "qls_color.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

namespace qlet::analysis {
namespace {

const std::filesystem::path kPicture = "/usr/lib/python3/dist-packages/skimage/data/astronaut.png";

// Every second pixel of the picture in linear light, each through `m` and times `gain`.
std::optional<AutoFrame> picture(const colorscience::Mat3& m, double gain) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, kPicture.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return std::nullopt;
    AutoFrame frame;
    for (std::uint32_t y = 0; y < image.height; y += 2)
        for (std::uint32_t x = 0; x < image.width; x += 2) {
            const std::uint8_t* p = &pixels[(std::size_t(y) * image.width + x) * 3];
            const colorscience::Vec3 linear{qls::srgbDecode(p[0] / 255.0f), qls::srgbDecode(p[1] / 255.0f),
                                            qls::srgbDecode(p[2] / 255.0f)};
            const colorscience::Vec3 c = m * linear;
            frame.push_back({qls::float3(float(c[0] * gain), float(c[1] * gain), float(c[2] * gain)), 0.0f});
        }
    return frame;
}

// The median Oklab lightness of the samples through the proposal's white balance and exposure.
double correctedMedianLightness(const AutoFrame& frame, const AutoResult& r) {
    const colorscience::Mat3 m =
        colorscience::whiteBalanceMatrix({float(r.temperature.value_or(0)), float(r.tint.value_or(0))});
    const double gain = std::exp2(2.0 * r.exposure.value_or(0) / 100.0);
    std::vector<double> lightness;
    for (const AutoSample& s : frame) {
        const colorscience::Vec3 c = m * colorscience::Vec3{s.rgb.x * gain, s.rgb.y * gain, s.rgb.z * gain};
        lightness.push_back(qls::linearToOklab(qls::float3(float(c[0]), float(c[1]), float(c[2]))).x);
    }
    std::nth_element(lightness.begin(), lightness.begin() + std::ptrdiff_t((lightness.size() - 1) / 2),
                     lightness.end());
    return lightness[(lightness.size() - 1) / 2];
}

class AutoPicture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kPicture)) GTEST_SKIP() << kPicture << " is missing (python3-skimage)";
        const std::optional<AutoFrame> frame = picture(colorscience::identity(), 1.0);
        ASSERT_TRUE(frame);
        own = solveAuto({*frame, *frame});
        ASSERT_TRUE(own.temperature && own.tint && own.exposure);
    }
    AutoResult own;
};

TEST_F(AutoPicture, AKnownCastMovesTheProposalByFourFifthsOfItsSliders) {
    // The light of (30, -20) away from the picture's own: the sliders that undo it are (30, -20) more.
    for (const auto& [temperature, tint] : {std::pair{30, -20}, std::pair{-40, 15}}) {
        SCOPED_TRACE(std::to_string(temperature) + " / " + std::to_string(tint));
        const colorscience::Mat3 cast =
            colorscience::inverse(colorscience::whiteBalanceMatrix({float(temperature), float(tint)}));
        const std::optional<AutoFrame> frame = picture(cast, 1.0);
        ASSERT_TRUE(frame);
        const AutoResult result = solveAuto({*frame, *frame});
        ASSERT_TRUE(result.temperature && result.tint);
        // Slider steps do not add exactly along the daylight locus: within 3.
        EXPECT_NEAR(*result.temperature - *own.temperature, 0.8 * temperature, 3.0);
        EXPECT_NEAR(*result.tint - *own.tint, 0.8 * tint, 3.0);
    }
}

TEST_F(AutoPicture, UnderAndOverExposedPicturesReachTheTargetLightness) {
    // Linear light scaled by 1/10 and by 2 (the picture as shot sits just above the range): the median
    // lightness, corrected, lands on 0.35 and 0.6, the near edges of the range the scene rule keeps,
    // give or take the slider's whole steps. The white balance is the corrected picture's own: which
    // colours count as near-neutral depends on their lightness.
    for (const auto& [gain, target] : {std::pair{0.1, 0.35}, std::pair{2.0, 0.6}}) {
        SCOPED_TRACE(gain);
        const std::optional<AutoFrame> frame = picture(colorscience::identity(), gain);
        ASSERT_TRUE(frame);
        const AutoResult result = solveAuto({*frame, *frame});
        ASSERT_TRUE(result.exposure);
        ASSERT_LT(std::abs(result.exposureStops), 1.5) << "held at the limit: choose a smaller gain";
        EXPECT_NEAR(correctedMedianLightness(*frame, result), target, 0.01);
    }
}

} // namespace
} // namespace qlet::analysis
