// What the engine hands the application of the skin check: the verdict on the face's skin, and the
// vectorscope picture made from the counts of the preview overlay.
#pragma once

#include "core/skin/skin_check.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

// An immutable skin check result.
class QLSkinCheck {
public:
    // tintHint's value when there is no proposal.
    static constexpr std::int64_t kNotFound = std::numeric_limits<std::int64_t>::max();

    explicit QLSkinCheck(const qlet::skin::SkinCheck& check)
        : hueOffset_(check.hueOffset), chromaRatio_(check.chromaRatio), clippedShare_(check.clippedShare),
          hueZone_(check.hueZone), chromaZone_(check.chromaZone),
          tintHint_(check.tintHint ? std::int64_t(*check.tintHint) : kNotFound),
          tintHintReachesGreen_(check.reachesGreen), tintHintOnSkinZone_(check.onSkinZone) {}

    double hueOffset() const { return hueOffset_; }
    double chromaRatio() const { return chromaRatio_; }
    double clippedShare() const { return clippedShare_; }
    std::int64_t hueZone() const { return hueZone_; }
    std::int64_t chromaZone() const { return chromaZone_; }
    std::int64_t tintHint() const { return tintHint_; }
    bool tintHintReachesGreen() const { return tintHintReachesGreen_; }
    bool tintHintOnSkinZone() const { return tintHintOnSkinZone_; }

private:
    double hueOffset_;
    double chromaRatio_;
    double clippedShare_;
    std::int64_t hueZone_;
    std::int64_t chromaZone_;
    std::int64_t tintHint_;
    bool tintHintReachesGreen_;
    bool tintHintOnSkinZone_;
};

// 128 x 128 premultiplied RGBA, 8 bits a channel, rows top to bottom.
struct QLVectorscopeImage {
    static constexpr int kSize = 128;
    static constexpr std::size_t kBytesPerRow = kSize * 4;
    std::vector<std::uint8_t> pixels;
};

// All pixels as a grey cloud whose opacity follows the count on a logarithmic scale, skin pixels in
// orange on top. `counts` holds the all-pixels histogram, then the skin histogram.
QLVectorscopeImage vectorscopeImageFromCounts(std::span<const std::uint32_t> counts);
