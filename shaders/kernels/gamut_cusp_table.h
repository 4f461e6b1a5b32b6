// The cusp of the Rec.709 gamut in OkLCh (the lightness and chroma of a hue's most saturated colour)
// as cubic pieces over the hue, for the lanes' boundary search: it depends on the hue alone, and a
// table read costs less than the largest saturation's Halley steps and the cube root (about two
// thirds with gathers, under half for a flat colour). The table is built once from the reference's
// own oklabCusp; the reference and the GPU keep the exact cusp.
//
// The hue circle splits where the cusp has a corner: at the primaries, where the channel at zero
// changes (the regions of oklabRedRegion and oklabGreenRegion, so a lane takes the region the exact
// maths would take), and at the secondaries, where the channel at one changes. The red region's last
// degrees before the blue primary, where the cusp bends sharply, are a piece of their own. Each piece
// is cut into segments evenly spaced in the sine of the hue's angle from the piece's middle, which
// needs no division, and each segment is a cubic in its own parameter t in [0, 1).
#ifndef QLET_SHADERS_KERNELS_GAMUT_CUSP_TABLE_H
#define QLET_SHADERS_KERNELS_GAMUT_CUSP_TABLE_H

#include <cstdint>

namespace qlet::kernels {

struct GamutCuspTable {
    // Regions red, green and blue; a region's pieces in counterclockwise order from kFirstPiece.
    static constexpr int kRegions = 3;
    static constexpr int kFirstPiece[kRegions] = {0, 3, 5};
    static constexpr int kPieces = 7;
    // Segments per piece: more change nothing, the exact cusp's own rounding being larger.
    static constexpr int kSegmentsPerPiece[kPieces] = {24, 48, 32, 24, 32, 32, 24};
    static constexpr int kSegments = 216;
    // The red region's last piece, up to the blue primary, spans this much hue.
    static constexpr double kBlueApproachDegrees = 4.0;
    // Per-piece values are read by a permutation of one vector, which may hold 16 floats.
    static constexpr int kPieceSlots = 16;

    // The direction (cosine, sine) of each region's secondary, and of the start of the red region's
    // last piece.
    float secondaryA[kRegions];
    float secondaryB[kRegions];
    float blueApproachA;
    float blueApproachB;
    // The direction of the piece's middle, the sine of its first end's angle from there, segments
    // per unit of that sine, the piece's first segment in the table and its last one counted from there.
    alignas(64) float middleA[kPieceSlots];
    alignas(64) float middleB[kPieceSlots];
    alignas(64) float start[kPieceSlots];
    alignas(64) float segmentsPerSine[kPieceSlots];
    alignas(64) float firstSegment[kPieceSlots];
    alignas(64) float lastSegment[kPieceSlots];
    // Each segment's cubics, coefficients of t^0 .. t^3: lightness's in the low half of a word and
    // chroma's in the high half (the bits of a float each), so that one gather brings both.
    alignas(64) std::uint64_t cubics[4][kSegments];
};

// Built on first use from the reference's maths.
const GamutCuspTable& gamutCuspTable();

} // namespace qlet::kernels

#endif
