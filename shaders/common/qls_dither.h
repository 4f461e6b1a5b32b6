// Hash noise and triangular dithering, and the linear copy of a frame for clients that encode to
// sRGB themselves.
#include "qls_color.h"

#if defined(QLS_DITHER_FN_H) == defined(HWY_TARGET_TOGGLE)
#ifdef QLS_DITHER_FN_H
#undef QLS_DITHER_FN_H
#else
#define QLS_DITHER_FN_H
#endif

QLS_BEGIN

// The PCG hash for GPU rendering, in 32-bit unsigned arithmetic.
QLS_FN ureal pcgHash(ureal v) {
    ureal state = v * 747796405u + 2891336453u;
    ureal word = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
    return (word >> 22u) ^ word;
}

// The part of hashNoise that a row shares, so a kernel working on rows hashes it once.
QLS_FN ureal hashRowSeed(ureal y, uint frame, uint channel) {
    return pcgHash(y + pcgHash(frame * 4u + channel));
}

QLS_FN real hashNoiseInRow(ureal x, ureal rowSeed) {
    ureal h = pcgHash(x + rowSeed);
    return real(h >> 8u) * (1.0f / 16777216.0f);
}

// Uniform in [0, 1), different for every pixel, frame and channel 0..3, so a dither pattern changes
// every frame and never freezes into a visible texture.
QLS_FN real hashNoise(ureal x, ureal y, uint frame, uint channel) {
    return hashNoiseInRow(x, hashRowSeed(y, frame, channel));
}

// Triangular on (-1, 1) with mean 0, from a uniform value in [0, 1).
QLS_FN real triangularFromUniform(real u) {
    real t = 2.0f * u - 1.0f;
    return sign(t) * (1.0f - sqrt(1.0f - abs(t)));
}

// Quantises v to the grid k / maxCode with triangular noise of one code value: no banding after
// strong grading, the average stays exact away from the ends, the result stays in 0..1. ditherCode
// gives k itself, for writers that store codes.
QLS_FN real ditherCode(real v, real u, float maxCode) {
    return clamp(floor(v * maxCode + triangularFromUniform(u) + 0.5f), 0.0f, maxCode);
}
QLS_FN real ditherQuantize(real v, real u, float maxCode) { return ditherCode(v, u, maxCode) / maxCode; }

QLS_FN real3 ditherCode(real3 v, real3 u, float maxCode) {
    return real3(ditherCode(v.x, u.x, maxCode), ditherCode(v.y, u.y, maxCode), ditherCode(v.z, u.z, maxCode));
}
QLS_FN real3 ditherQuantize(real3 v, real3 u, float maxCode) {
    return real3(ditherQuantize(v.x, u.x, maxCode), ditherQuantize(v.y, u.y, maxCode),
                 ditherQuantize(v.z, u.z, maxCode));
}

// Ten bits, because after the client's own sRGB encoding the darkest 8-bit step would span 13 codes.
QLS_FN real3 linearForSrgbClient(real3 encoded, real3 noise) {
    return ditherQuantize(srgbDecode(encoded), noise, 1023.0f);
}

QLS_END

#endif
