// Segmentation maps over time: each new map is blended into a history so the mask does not flicker,
// and the person mask stands in for the skin map while no skin segmenter exists.
#pragma once

#include "core/skin/skin_masks.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace qlet::skin {

constexpr int kMapSize = 256;

// The smoothed maps, 256x256 each; -1 marks a cell without a value yet.
struct MapHistory {
    std::vector<float> skin;
    std::vector<float> bodySkin;
    std::vector<float> hair;
};

// Blends one segmentation into the history and returns the new shared maps. `skin` must hold 65536
// values; a missing body-skin or hair map (null) makes that history fade towards 0.
std::shared_ptr<const SkinMaps> smoothSkinMaps(MapHistory& history, std::span<const float> skin,
                                               const std::vector<float>* bodySkin,
                                               const std::vector<float>* hair);

// A person mask of width x height bytes resampled to the 256x256 skin map (nearest neighbour), 0..1.
std::vector<float> personMaskAsSkinMap(std::span<const std::uint8_t> mask, int width, int height);

// Blends a new person mask (bytes) into its history (0..1, -1 for no value yet; resized and restarted
// when the size differs) and writes the smoothed bytes back into `mask`.
void smoothPersonMask(std::vector<float>& history, std::span<std::uint8_t> mask);

} // namespace qlet::skin
