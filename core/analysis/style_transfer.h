// Style transfer: look settings that bring the camera's picture towards a reference picture. The
// camera samples are rendered through candidate looks on the CPU and each group of settings (tone,
// saturation and density, toning, HSL) is fitted in turn to statistics of the reference. Faces in
// the reference and skin in the camera take no part in the colour statistics.
#pragma once

#include "core/analysis/auto_frames.h"
#include "core/style/style.h"
#include "platform/text/message.h"

#include <array>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace qlet::analysis {

// One pixel of the scaled reference picture.
struct ReferenceSample {
    qls::float3 rgb;   // linear sRGB / Rec.709
    bool face = false; // inside an enlarged face rectangle
};

// One camera sample prepared for transfer.
struct CameraSample {
    qls::float3 rgb;  // linear camera colour with the scene correction applied
    bool use = false; // not skin
};

// One analysed pixel: luminance and Oklab computed in single precision, kept as doubles.
struct Pixel {
    double luminance = 0;
    double L = 0;
    double a = 0;
    double b = 0;
    double chroma = 0;
    double hue = 0; // degrees, 0..360
    bool use = false;
};

// The tint of one tonal zone: weighted means of Oklab a and b, and the sum of the weights.
struct ZoneTint {
    double a = 0;
    double b = 0;
    double weight = 0;
};

// Slider values of the tone stage and of blacks.
struct Tone {
    std::int32_t contrast = 0;
    std::int32_t shadows = 0;
    std::int32_t highlights = 0;
    std::int32_t blacks = 0;
    friend bool operator==(const Tone&, const Tone&) = default;
};

struct TransferResult {
    std::map<std::string, std::int32_t> values;
    bool toningFound = false;
    std::vector<style::HslChannel> matched; // hue and saturation matched to the reference
    std::vector<style::HslChannel> muted;   // shown by the camera, absent from the reference
};

// The proposed settings; no values when the reference or the camera gives no pixel.
TransferResult solveTransfer(std::span<const ReferenceSample> reference, const AutoFrames& frames,
                             const style::SceneCorrection& correction);

// The result for the user, a line for each group of settings: the lines as a list joined by "\n".
tavrilo::text::Message transferSummary(const TransferResult& result);

// ---- the steps, for the solver and its tests ----

Pixel analysePixel(qls::float3 rgb, bool use);

// The camera samples through the look, as the grade draws them with no person mask or side fields.
std::vector<Pixel> renderLook(std::span<const CameraSample> samples, const style::Style& look);

// Lightness after the tone curve and blacks for a camera luminance: the grade on a grey.
double toneModel(const Tone& tone, double luminance);

inline constexpr std::array<double, 5> kTonePercentiles = {0.02, 0.1, 0.5, 0.9, 0.98};

// The tone whose model takes the camera's luminance percentiles closest to the reference's
// lightness percentiles: a coarse search over -60..60 in steps of 10, then steps of 2 around the best.
Tone fitTone(const std::array<double, 5>& camera, const std::array<double, 5>& reference);

// Element ⌊(n − 1) · p⌋ of the values in ascending order; 0 for none. Reorders the values.
double percentile(std::vector<double>& values, double p);

// Median chroma of the usable coloured pixels and how their lightness changes with chroma; zeros
// when fewer than 20 pixels count.
struct ColorStats {
    double median = 0;
    double slope = 0;
};
ColorStats colorStats(std::span<const Pixel> pixels);

// The tint of the usable near-neutral pixels in the shadows and in the highlights, and their share
// of all pixels.
struct NeutralTints {
    ZoneTint shadows;
    ZoneTint highlights;
    double share = 0;
};
NeutralTints neutralTints(std::span<const Pixel> pixels);

// The coloured pixels of one HSL channel.
struct ChannelStats {
    double share = 0;
    double sumCos = 0;
    double sumSin = 0;
    double meanChroma = 0;
    double meanL = 0;
    std::uint64_t count = 0;
};
std::array<ChannelStats, style::kHslChannelCount> channelStats(std::span<const Pixel> pixels);

// The HSL channel of an OkLCh hue: the nearest channel centre, the upper one from the midpoint on.
style::HslChannel channelOfHue(double hue);

} // namespace qlet::analysis
