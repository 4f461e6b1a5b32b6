// Host build of the shared pixel-math layer: vector and matrix types with the GPU's memory layout
// and the single-precision functions that every qls_* header may use.
//
// Rules for code in the shared headers (they keep it translatable to a shading language):
//  1. only the types and functions declared here (and, for lanes, in qls_lanes.h);
//  2. single-precision literals (1.0f), never double arithmetic;
//  3. a matrix times a vector only through qls::mul;
//  4. no swizzles: write the components out;
//  5. a natural exponential as exp2(x * 1.44269504f) where the formula allows;
//  6. values computed once per frame or per setting change are computed on the host and passed in.
// Parameters go by value (uniform blocks through QLS_UNIFORM), casts are functional (float(i)),
// and there are no templates, auto, pointers, recursion, lambdas, member functions or statics.
//
// The same text compiles for one pixel (here: the reference) and for N pixels in SIMD lanes
// (qls_lanes.h, a unit that defines QLS_LANES and includes the headers once per instruction set):
//  7. a per-pixel value is `real`, `real2`, `real3`, `real4` or `ureal` (a per-pixel uint), a
//     per-pixel comparison a `mask`; uniforms and constants stay float, float3, float3x3, uint;
//  8. a per-pixel choice is select(m, a, b), never `?:` or `if`; a per-pixel early exit is taken only
//     when every lane agrees: `if (allLanes(m)) return early; ... return select(m, early, late);`;
//     a plain `if` tests uniforms only. The lane build refuses a per-pixel `if`, `?:` or a real
//     assigned to a float, so the compiler keeps these rules;
//  9. uniform structs and constants sit in a part of the header included once; functions sit
//     between QLS_BEGIN and QLS_END under a guard in Highway's toggled form, so each instruction set
//     gets its own copy;
// 10. a shading language gets the text by substitution: real -> float, real3 -> vec3, mask -> bool,
//     ureal -> uint, select(m, a, b) -> ((m) ? (a) : (b)), allLanes(m) and anyLane(m) -> (m).
// 11. the build inlines these headers into the GPU kernel text (GLSL 4.50), where
//     qls_compat_glsl.h stands in for this header: no identifier that GLSL reserves or declares
//     (patch, sample, input, output, filter, shared, buffer, texture, ...), QLS_FN and QLS_CONST
//     rather than `inline` or `constexpr`, constant arrays only through QLS_CONST_ARRAY, uniform
//     blocks with no scalar right after a float3 (GLSL packs it into the float3's padding), and
//     qls_* headers included by their plain names.
#ifndef QLS_COMPAT_H
#define QLS_COMPAT_H

#if defined(QLS_GLSL)
#include "qls_compat_glsl.h"
#else

#include <cmath>
#include <cstdint>

#if defined(QLS_LANES) && !defined(QLS_LANES_PLAIN_INLINE)
#define QLS_FN HWY_INLINE
#else
#define QLS_FN inline
#endif
#define QLS_CONST inline constexpr
#define QLS_UNIFORM(Type) const Type&
// A constant array with its initialiser: the one construct the shading languages spell differently.
//   QLS_CONST_ARRAY(float, kName, 3, 1.0f, 2.0f, 3.0f);
#define QLS_CONST_ARRAY(Type, name, count, ...) inline constexpr Type name[count] = {__VA_ARGS__}

// The namespace the functions of a header go in: qls for one pixel, qls::<instruction set> in lanes.
#if defined(QLS_LANES)
#define QLS_BEGIN                                                                                            \
    HWY_BEFORE_NAMESPACE();                                                                                  \
    namespace qls {                                                                                          \
    namespace HWY_NAMESPACE {
#define QLS_END                                                                                              \
    }                                                                                                        \
    }                                                                                                        \
    HWY_AFTER_NAMESPACE();
#else
#define QLS_BEGIN namespace qls {
#define QLS_END }
#endif

namespace qls {

using uint = std::uint32_t;

struct alignas(8) float2 {
    float x, y;
    constexpr float2() : x(0.0f), y(0.0f) {}
    constexpr explicit float2(float v) : x(v), y(v) {}
    constexpr float2(float x_, float y_) : x(x_), y(y_) {}
    constexpr float& operator[](int i) { return i == 0 ? x : y; }
    constexpr float operator[](int i) const { return i == 0 ? x : y; }
};

// Twelve bytes of components and four of padding, as a GPU float3.
struct alignas(16) float3 {
    float x, y, z;
    constexpr float3() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr explicit float3(float v) : x(v), y(v), z(v) {}
    constexpr float3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
};

struct alignas(16) float4 {
    float x, y, z, w;
    constexpr float4() : x(0.0f), y(0.0f), z(0.0f), w(0.0f) {}
    constexpr explicit float4(float v) : x(v), y(v), z(v), w(v) {}
    constexpr float4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr float4(float3 v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    constexpr float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    constexpr float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
};

// Column-major: m[i] is column i.
struct alignas(16) float3x3 {
    float3 columns[3];
    constexpr float3x3() : columns{float3(), float3(), float3()} {}
    constexpr float3x3(float3 c0, float3 c1, float3 c2) : columns{c0, c1, c2} {}
    constexpr float3& operator[](int i) { return columns[i]; }
    constexpr const float3& operator[](int i) const { return columns[i]; }
};

static_assert(sizeof(uint) == 4 && alignof(uint) == 4);
static_assert(sizeof(float2) == 8 && alignof(float2) == 8);
static_assert(sizeof(float3) == 16 && alignof(float3) == 16);
static_assert(sizeof(float4) == 16 && alignof(float4) == 16);
static_assert(sizeof(float3x3) == 48 && alignof(float3x3) == 16);

// ---- scalar functions (single precision only) ----

inline float abs(float v) { return ::fabsf(v); }
// fminf/fmaxf semantics (a NaN argument yields the other one), written out so the compiler
// inlines them: as library calls they dominate the pixel path.
inline float min(float a, float b) { return (b < a || a != a) ? b : a; }
inline float max(float a, float b) { return (b > a || a != a) ? b : a; }
inline float clamp(float v, float lo, float hi) { return min(max(v, lo), hi); }
inline float saturate(float v) { return clamp(v, 0.0f, 1.0f); }
inline float mix(float a, float b, float t) { return a + (b - a) * t; }
inline float step(float edge, float v) { return v < edge ? 0.0f : 1.0f; }
// Equal edges make a hard step instead of dividing by zero.
inline float smoothstep(float e0, float e1, float v) {
    if (e1 == e0) return step(e0, v);
    float t = saturate((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}
inline float sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }
inline float copysign(float magnitude, float signSource) { return ::copysignf(magnitude, signSource); }
inline float pow(float base, float exponent) { return ::powf(base, exponent); }
inline float sqrt(float v) { return ::sqrtf(v); }
inline float exp2(float v) { return ::exp2f(v); }
inline float exp(float v) { return ::expf(v); }
inline float log2(float v) { return ::log2f(v); }
inline float floor(float v) { return ::floorf(v); }
inline float fmod(float a, float b) { return ::fmodf(a, b); }
inline float cos(float v) { return ::cosf(v); }
inline float sin(float v) { return ::sinf(v); }
inline float atan2(float y, float x) { return ::atan2f(y, x); }

// ---- vector operators and functions, component-wise as on the GPU ----

// Per-type helpers: MAP applies a unary operation to the components of a, ZIP a binary one to a
// and b, ZIP3 a ternary one to a, b and c.
#define QLS_MAP_2(f) float2(f(a.x), f(a.y))
#define QLS_MAP_3(f) float3(f(a.x), f(a.y), f(a.z))
#define QLS_MAP_4(f) float4(f(a.x), f(a.y), f(a.z), f(a.w))
#define QLS_OP_2(op) float2(a.x op b.x, a.y op b.y)
#define QLS_OP_3(op) float3(a.x op b.x, a.y op b.y, a.z op b.z)
#define QLS_OP_4(op) float4(a.x op b.x, a.y op b.y, a.z op b.z, a.w op b.w)
#define QLS_ZIP_2(f) float2(f(a.x, b.x), f(a.y, b.y))
#define QLS_ZIP_3(f) float3(f(a.x, b.x), f(a.y, b.y), f(a.z, b.z))
#define QLS_ZIP_4(f) float4(f(a.x, b.x), f(a.y, b.y), f(a.z, b.z), f(a.w, b.w))
#define QLS_ZIP3_2(f) float2(f(a.x, b.x, c.x), f(a.y, b.y, c.y))
#define QLS_ZIP3_3(f) float3(f(a.x, b.x, c.x), f(a.y, b.y, c.y), f(a.z, b.z, c.z))
#define QLS_ZIP3_4(f) float4(f(a.x, b.x, c.x), f(a.y, b.y, c.y), f(a.z, b.z, c.z), f(a.w, b.w, c.w))

#define QLS_DEFINE_VECTOR(V, MAP, OP, ZIP, ZIP3)                                                             \
    constexpr V operator-(V a) { return MAP(-); }                                                            \
    constexpr V operator+(V a, V b) { return OP(+); }                                                        \
    constexpr V operator-(V a, V b) { return OP(-); }                                                        \
    constexpr V operator*(V a, V b) { return OP(*); }                                                        \
    constexpr V operator/(V a, V b) { return OP(/); }                                                        \
    constexpr V operator+(V a, float s) { return a + V(s); }                                                 \
    constexpr V operator-(V a, float s) { return a - V(s); }                                                 \
    constexpr V operator*(V a, float s) { return a * V(s); }                                                 \
    constexpr V operator/(V a, float s) { return a / V(s); }                                                 \
    constexpr V operator+(float s, V a) { return V(s) + a; }                                                 \
    constexpr V operator-(float s, V a) { return V(s) - a; }                                                 \
    constexpr V operator*(float s, V a) { return V(s) * a; }                                                 \
    constexpr V operator/(float s, V a) { return V(s) / a; }                                                 \
    constexpr V& operator+=(V& a, V b) { return a = a + b; }                                                 \
    constexpr V& operator-=(V& a, V b) { return a = a - b; }                                                 \
    constexpr V& operator*=(V& a, V b) { return a = a * b; }                                                 \
    constexpr V& operator*=(V& a, float s) { return a = a * s; }                                             \
    inline V abs(V a) { return MAP(abs); }                                                                   \
    inline V min(V a, V b) { return ZIP(min); }                                                              \
    inline V max(V a, V b) { return ZIP(max); }                                                              \
    inline V clamp(V a, V b, V c) { return ZIP3(clamp); }                                                    \
    inline V clamp(V a, float lo, float hi) { return clamp(a, V(lo), V(hi)); }                               \
    inline V saturate(V a) { return MAP(saturate); }                                                         \
    inline V mix(V a, V b, V c) { return ZIP3(mix); }                                                        \
    inline V mix(V a, V b, float t) { return mix(a, b, V(t)); }                                              \
    inline V smoothstep(float e0, float e1, V v) {                                                           \
        V a = v;                                                                                             \
        V b = V(e0);                                                                                         \
        V c = V(e1);                                                                                         \
        return ZIP3(smoothstepFromEdges);                                                                    \
    }                                                                                                        \
    inline V pow(V a, V b) { return ZIP(pow); }                                                              \
    inline V sqrt(V a) { return MAP(sqrt); }                                                                 \
    inline V exp2(V a) { return MAP(exp2); }                                                                 \
    inline V log2(V a) { return MAP(log2); }                                                                 \
    inline V floor(V a) { return MAP(floor); }                                                               \
    inline V copysign(V a, V b) { return ZIP(copysign); }

// smoothstep with the value first, so the component-wise helpers can pass (v, e0, e1).
inline float smoothstepFromEdges(float v, float e0, float e1) { return smoothstep(e0, e1, v); }

QLS_DEFINE_VECTOR(float2, QLS_MAP_2, QLS_OP_2, QLS_ZIP_2, QLS_ZIP3_2)
QLS_DEFINE_VECTOR(float3, QLS_MAP_3, QLS_OP_3, QLS_ZIP_3, QLS_ZIP3_3)
QLS_DEFINE_VECTOR(float4, QLS_MAP_4, QLS_OP_4, QLS_ZIP_4, QLS_ZIP3_4)

inline float dot(float2 a, float2 b) { return a.x * b.x + a.y * b.y; }
inline float dot(float3 a, float3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float dot(float4 a, float4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
inline float length(float2 v) { return sqrt(dot(v, v)); }
inline float length(float3 v) { return sqrt(dot(v, v)); }
inline float length(float4 v) { return sqrt(dot(v, v)); }
inline float3 cross(float3 a, float3 b) {
    return float3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The only way shared code multiplies a matrix by a vector.
inline float3 mul(float3x3 m, float3 v) { return m[0] * v.x + m[1] * v.y + m[2] * v.z; }

// ---- the lane form's names for one pixel (a lane unit has its own, in qls_lanes.h) ----

#if !defined(QLS_LANES)

using real = float;
using real2 = float2;
using real3 = float3;
using real4 = float4;
using ureal = uint;
using mask = bool;

inline float select(bool m, float a, float b) { return m ? a : b; }
inline float2 select(bool m, float2 a, float2 b) { return m ? a : b; }
inline float3 select(bool m, float3 a, float3 b) { return m ? a : b; }
inline float4 select(bool m, float4 a, float4 b) { return m ? a : b; }
inline uint select(bool m, uint a, uint b) { return m ? a : b; }
inline bool select(bool m, bool a, bool b) { return m ? a : b; }
inline bool allLanes(bool m) { return m; }
inline bool anyLane(bool m) { return m; }
// NaN tests written out, so the lane form can say the same: a NaN is not equal to itself.
inline bool isNan(float v) { return v != v; }
// A cube root that keeps the sign, so out-of-gamut colours with negative LMS values give no NaN.
inline float cbrtSigned(float v) { return copysign(::powf(::fabsf(v), 1.0f / 3.0f), v); }
#endif

#undef QLS_DEFINE_VECTOR
#undef QLS_MAP_2
#undef QLS_MAP_3
#undef QLS_MAP_4
#undef QLS_OP_2
#undef QLS_OP_3
#undef QLS_OP_4
#undef QLS_ZIP_2
#undef QLS_ZIP_3
#undef QLS_ZIP_4
#undef QLS_ZIP3_2
#undef QLS_ZIP3_3
#undef QLS_ZIP3_4

} // namespace qls

#endif // QLS_GLSL
#endif
