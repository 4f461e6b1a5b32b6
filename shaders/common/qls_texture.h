// A film texture or picture laid over the finished frame: its parameter block and the blend modes.
// The blend works on encoded values, because overlay and soft light lose their look in linear light.
#ifndef QLS_TEXTURE_H
#define QLS_TEXTURE_H

#include "qls_color.h"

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

// Where a frame position (0..1) reads the layer; the layer repeats beyond its edges.
QLS_FN float2 textureCoordinate(float2 framePosition, QLS_UNIFORM(TextureOverlay) overlay) {
    return (framePosition - 0.5f) * overlay.scale + 0.5f + overlay.offset;
}

QLS_FN float blendOverlayChannel(float base, float layer) {
    return base < 0.5f ? 2.0f * base * layer : 1.0f - 2.0f * (1.0f - base) * (1.0f - layer);
}

// Encoded values 0..1. Soft light has no break at a layer of 0.5; an unknown mode is screen.
QLS_FN float3 blendLayer(float3 base, float3 layer, int mode) {
    if (mode == kBlendOverlay) {
        return float3(blendOverlayChannel(base.x, layer.x), blendOverlayChannel(base.y, layer.y),
                      blendOverlayChannel(base.z, layer.z));
    }
    if (mode == kBlendSoftLight) return (1.0f - 2.0f * layer) * base * base + 2.0f * layer * base;
    if (mode == kBlendMultiply) return base * layer;
    if (mode == kBlendAdd) return min(base + layer, float3(1.0f));
    return 1.0f - (1.0f - base) * (1.0f - layer);
}

// layer is the sampled texel, premultiplied and encoded, so filtering never brings a transparent
// part's colour into an edge. Returns linear light.
QLS_FN float3 stageTexture(float3 linearPixel, float4 layer, QLS_UNIFORM(TextureOverlay) overlay) {
    float cover = layer.w * overlay.amount;
    if (!(cover > 0.0f)) return linearPixel;
    float3 colour = saturate(float3(layer.x, layer.y, layer.z) / max(layer.w, 0.0001f));
    float3 base = saturate(srgbEncode(linearPixel));
    return srgbDecode(mix(base, saturate(blendLayer(base, colour, overlay.mode)), cover));
}

} // namespace qls

#endif
