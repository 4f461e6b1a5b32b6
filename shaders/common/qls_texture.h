// A film texture or picture laid over the finished frame: its parameter block and the blend modes.
// The blend works on encoded values, because overlay and soft light lose their look in linear light.
#include "qls_color.h"

#ifndef QLS_TEXTURE_H
#define QLS_TEXTURE_H

namespace qls {

QLS_CONST int kBlendScreen = 0;
QLS_CONST int kBlendOverlay = 1;
QLS_CONST int kBlendSoftLight = 2;
QLS_CONST int kBlendMultiply = 3;
QLS_CONST int kBlendAdd = 4;

// A binary block shared with the grade kernels (buffer 3), 32 bytes.
struct TextureOverlay {
    float2 scale;  // frame coordinate around its centre (-0.5..0.5) to the layer's
    float2 offset; // added to the layer coordinate; moves a tiled texture from frame to frame
    float amount;  // 0..1; 0 = no overlay
    int mode;      // kBlend*
    float lod;     // mipmap level, so a layer shown smaller than its size does not shimmer
    float reserved;
};

static_assert(sizeof(TextureOverlay) == 32, "TextureOverlay is a 32-byte block");

} // namespace qls

#endif

#include "qls_lanes.h"

#if defined(QLS_TEXTURE_FN_H) == defined(HWY_TARGET_TOGGLE)
#ifdef QLS_TEXTURE_FN_H
#undef QLS_TEXTURE_FN_H
#else
#define QLS_TEXTURE_FN_H
#endif

QLS_BEGIN

// Where a frame position (0..1) reads the layer; the layer repeats beyond its edges.
QLS_FN real2 textureCoordinate(real2 framePosition, QLS_UNIFORM(TextureOverlay) overlay) {
    return (framePosition - 0.5f) * overlay.scale + 0.5f + overlay.offset;
}

QLS_FN real blendOverlayChannel(real base, real layer) {
    return select(base < 0.5f, 2.0f * base * layer, 1.0f - 2.0f * (1.0f - base) * (1.0f - layer));
}

// Encoded values 0..1. Soft light has no break at a layer of 0.5; an unknown mode is screen.
QLS_FN real3 blendLayer(real3 base, real3 layer, int mode) {
    if (mode == kBlendOverlay) {
        return real3(blendOverlayChannel(base.x, layer.x), blendOverlayChannel(base.y, layer.y),
                     blendOverlayChannel(base.z, layer.z));
    }
    if (mode == kBlendSoftLight) return (1.0f - 2.0f * layer) * base * base + 2.0f * layer * base;
    if (mode == kBlendMultiply) return base * layer;
    if (mode == kBlendAdd) return min(base + layer, real3(1.0f));
    return 1.0f - (1.0f - base) * (1.0f - layer);
}

// The blend on an encoded base (saturated, 0..1): layer is the sampled texel, premultiplied and
// encoded, so filtering never brings a transparent part's colour into an edge. Where the layer does
// not cover, the base.
QLS_FN real3 blendTextureEncoded(real3 base, real4 layer, QLS_UNIFORM(TextureOverlay) overlay) {
    real cover = layer.w * overlay.amount;
    real3 colour = saturate(real3(layer.x, layer.y, layer.z) / max(layer.w, 0.0001f));
    return select(cover > 0.0f, mix(base, saturate(blendLayer(base, colour, overlay.mode)), cover), base);
}

// The same on linear light, returning linear light.
QLS_FN real3 stageTexture(real3 linearPixel, real4 layer, QLS_UNIFORM(TextureOverlay) overlay) {
    mask covered = layer.w * overlay.amount > 0.0f;
    if (!anyLane(covered)) return linearPixel;
    real3 blended = blendTextureEncoded(saturate(srgbEncode(linearPixel)), layer, overlay);
    return select(covered, srgbDecode(blended), linearPixel);
}

QLS_END

#endif
