/*
 * Keeps exponentially smoothed copies of the skin, body-skin and hair segmentations in a
 * MapHistory. There, -1 marks a cell with no value yet, and such a cell takes its first value
 * without blending. Each call blends the new maps in and hands out copies as a new shared
 * SkinMaps. A person mask can be resampled onto the 256x256 grid, and a byte person mask can be
 * smoothed in place with the same half-way rule.
 */
#include "core/skin/skin_maps.h"

namespace qlet::skin {

namespace {

constexpr std::size_t kCells = std::size_t(kMapSize) * std::size_t(kMapSize);

void startHistory(std::vector<float>& history) {
    // A history of the wrong size, as on the first call, restarts with every cell unset.
    if (history.size() != kCells) history.assign(kCells, -1.0f);
}

} // namespace

std::shared_ptr<const SkinMaps> smoothSkinMaps(MapHistory& history, std::span<const float> skin,
                                               const std::vector<float>* bodySkin,
                                               const std::vector<float>* hair) {
    startHistory(history.skin);
    startHistory(history.bodySkin);
    startHistory(history.hair);
    // A map shorter than the grid is treated as missing, which keeps the indexing in range.
    if (bodySkin && bodySkin->size() < kCells) bodySkin = nullptr;
    if (hair && hair->size() < kCells) hair = nullptr;
    // A short skin span updates only the cells it holds; the rest keep their history.
    for (std::size_t i = 0; i < kCells && i < skin.size(); ++i) {
        float& h = history.skin[i];
        const float v = skin[i];
        // Moves half-way to the new value: history 0.2 and a new value 0.8 give 0.5.
        h = h < 0.0f ? v : h + (v - h) * 0.5f;
    }
    for (std::size_t i = 0; i < kCells; ++i) {
        float& h = history.bodySkin[i];
        if (bodySkin) {
            const float v = (*bodySkin)[i];
            // Body skin comes in faster than it goes, so a hand before the face is not lost.
            h = h < 0.0f ? v : h + (v - h) * (v > h ? 0.35f : 0.25f);
        } else {
            // Without a map, each call keeps 75% of the value, and unset cells start at 0.
            h = h < 0.0f ? 0.0f : h * 0.75f;
        }
    }
    for (std::size_t i = 0; i < kCells; ++i) {
        float& h = history.hair[i];
        if (hair) {
            const float v = (*hair)[i];
            h = h < 0.0f ? v : h + (v - h) * 0.5f;
        } else {
            // Hair fades faster, halving on each call.
            h = h < 0.0f ? 0.0f : h * 0.5f;
        }
    }
    auto maps = std::make_shared<SkinMaps>();
    maps->size = kMapSize;
    // The vectors are copied, so later smoothing leaves maps already handed out unchanged.
    maps->skin = history.skin;
    maps->bodySkin = history.bodySkin;
    maps->hair = history.hair;
    return maps;
}

std::vector<float> personMaskAsSkinMap(std::span<const std::uint8_t> mask, int width, int height) {
    std::vector<float> map(kCells, 0.0f);
    // Invalid sizes or a short mask give an all-zero map.
    if (width < 1 || height < 1 || mask.size() < std::size_t(width) * std::size_t(height)) return map;
    for (int i = 0; i < kMapSize; ++i) {
        // Nearest row by integer scaling: with height 720, map row 128 reads mask row 360.
        const int row = height * i / kMapSize;
        for (int j = 0; j < kMapSize; ++j) {
            const int column = j * width / kMapSize;
            map[std::size_t(i) * kMapSize + std::size_t(j)] =
                float(mask[std::size_t(row) * std::size_t(width) + std::size_t(column)]) / 255.0f;
        }
    }
    return map;
}

void smoothPersonMask(std::vector<float>& history, std::span<std::uint8_t> mask) {
    if (history.size() != mask.size()) history.assign(mask.size(), -1.0f);
    for (std::size_t i = 0; i < mask.size(); ++i) {
        const float v = float(mask[i]) / 255.0f;
        float& h = history[i];
        h = h < 0.0f ? v : h + (v - h) * 0.5f;
        // Rounds the smoothed value to the nearest byte.
        mask[i] = std::uint8_t(h * 255.0f + 0.5f);
    }
}

} // namespace qlet::skin
