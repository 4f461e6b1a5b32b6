// The shared pixel-math layer in GLSL 4.50: what qls_compat.h gives the host, for the GPU kernel text
// (only that text includes this header, through qls_compat.h when QLS_GLSL is defined).
//
// The types and qualifiers follow rule 10 of qls_compat.h by substitution. The functions whose GLSL
// built-ins round or treat NaN differently from the host's are written out with the host's formulas
// (min and max let a NaN argument yield the other, mix is a + (b - a) t, smoothstep takes equal
// edges, dot adds left to right, mul keeps qls::mul's order), and exp2, log2, pow, cube root, sin,
// cos and atan2 are the lane form's polynomials (qls_lanes.h) with separate multiplies and adds, so
// every driver computes the same numbers instead of its own transcendentals. GLSL forbids redefining
// a built-in, so these are qls-prefixed functions that the built-ins' names are mapped to at the end.
#ifndef QLS_COMPAT_GLSL_H
#define QLS_COMPAT_GLSL_H

#define QLS_FN
#define QLS_CONST const
#define QLS_UNIFORM(Type) Type
#define QLS_BEGIN
#define QLS_END

#define real float
#define real2 vec2
#define real3 vec3
#define real4 vec4
#define ureal uint
#define mask bool
#define float2 vec2
#define float3 vec3
#define float4 vec4
#define float3x3 mat3
#define select(m, a, b) ((m) ? (a) : (b))
#define allLanes(m) (m)
#define anyLane(m) (m)

float qlsInfinity() { return uintBitsToFloat(0x7f800000u); }
float qlsNan() { return uintBitsToFloat(0x7fc00000u); }

bool isNan(float v) { return isnan(v); }

// ---- comparisons: a NaN argument yields the other one ----

float qlsMin(float a, float b) { return (b < a || isnan(a)) ? b : a; }
float qlsMax(float a, float b) { return (b > a || isnan(a)) ? b : a; }
vec2 qlsMin(vec2 a, vec2 b) { return vec2(qlsMin(a.x, b.x), qlsMin(a.y, b.y)); }
vec3 qlsMin(vec3 a, vec3 b) { return vec3(qlsMin(a.x, b.x), qlsMin(a.y, b.y), qlsMin(a.z, b.z)); }
vec4 qlsMin(vec4 a, vec4 b) {
    return vec4(qlsMin(a.x, b.x), qlsMin(a.y, b.y), qlsMin(a.z, b.z), qlsMin(a.w, b.w));
}
vec2 qlsMax(vec2 a, vec2 b) { return vec2(qlsMax(a.x, b.x), qlsMax(a.y, b.y)); }
vec3 qlsMax(vec3 a, vec3 b) { return vec3(qlsMax(a.x, b.x), qlsMax(a.y, b.y), qlsMax(a.z, b.z)); }
vec4 qlsMax(vec4 a, vec4 b) {
    return vec4(qlsMax(a.x, b.x), qlsMax(a.y, b.y), qlsMax(a.z, b.z), qlsMax(a.w, b.w));
}
int qlsMin(int a, int b) { return min(a, b); }
int qlsMax(int a, int b) { return max(a, b); }
uint qlsMin(uint a, uint b) { return min(a, b); }
uint qlsMax(uint a, uint b) { return max(a, b); }

float qlsClamp(float v, float lo, float hi) { return qlsMin(qlsMax(v, lo), hi); }
vec2 qlsClamp(vec2 v, vec2 lo, vec2 hi) { return qlsMin(qlsMax(v, lo), hi); }
vec3 qlsClamp(vec3 v, vec3 lo, vec3 hi) { return qlsMin(qlsMax(v, lo), hi); }
vec4 qlsClamp(vec4 v, vec4 lo, vec4 hi) { return qlsMin(qlsMax(v, lo), hi); }
vec2 qlsClamp(vec2 v, float lo, float hi) { return qlsClamp(v, vec2(lo), vec2(hi)); }
vec3 qlsClamp(vec3 v, float lo, float hi) { return qlsClamp(v, vec3(lo), vec3(hi)); }
vec4 qlsClamp(vec4 v, float lo, float hi) { return qlsClamp(v, vec4(lo), vec4(hi)); }
int qlsClamp(int v, int lo, int hi) { return clamp(v, lo, hi); }
ivec2 qlsClamp(ivec2 v, ivec2 lo, ivec2 hi) { return clamp(v, lo, hi); }
ivec3 qlsClamp(ivec3 v, ivec3 lo, ivec3 hi) { return clamp(v, lo, hi); }

float saturate(float v) { return qlsClamp(v, 0.0f, 1.0f); }
vec2 saturate(vec2 v) { return qlsClamp(v, 0.0f, 1.0f); }
vec3 saturate(vec3 v) { return qlsClamp(v, 0.0f, 1.0f); }
vec4 saturate(vec4 v) { return qlsClamp(v, 0.0f, 1.0f); }

// ---- blends and steps with the host's formulas ----

float qlsMix(float a, float b, float t) { return a + (b - a) * t; }
vec2 qlsMix(vec2 a, vec2 b, vec2 t) { return a + (b - a) * t; }
vec3 qlsMix(vec3 a, vec3 b, vec3 t) { return a + (b - a) * t; }
vec4 qlsMix(vec4 a, vec4 b, vec4 t) { return a + (b - a) * t; }
vec2 qlsMix(vec2 a, vec2 b, float t) { return a + (b - a) * t; }
vec3 qlsMix(vec3 a, vec3 b, float t) { return a + (b - a) * t; }
vec4 qlsMix(vec4 a, vec4 b, float t) { return a + (b - a) * t; }

// Equal edges make a hard step instead of dividing by zero.
float qlsSmoothstep(float e0, float e1, float v) {
    if (e1 == e0) return step(e0, v);
    float t = saturate((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}
vec2 qlsSmoothstep(float e0, float e1, vec2 v) {
    return vec2(qlsSmoothstep(e0, e1, v.x), qlsSmoothstep(e0, e1, v.y));
}
vec3 qlsSmoothstep(float e0, float e1, vec3 v) {
    return vec3(qlsSmoothstep(e0, e1, v.x), qlsSmoothstep(e0, e1, v.y), qlsSmoothstep(e0, e1, v.z));
}

float copysign(float magnitude, float signSource) {
    return uintBitsToFloat((floatBitsToUint(magnitude) & 0x7fffffffu) |
                           (floatBitsToUint(signSource) & 0x80000000u));
}
vec2 copysign(vec2 a, vec2 b) { return vec2(copysign(a.x, b.x), copysign(a.y, b.y)); }
vec3 copysign(vec3 a, vec3 b) { return vec3(copysign(a.x, b.x), copysign(a.y, b.y), copysign(a.z, b.z)); }

// The C library's fmod: the remainder keeps the dividend's sign.
float fmod(float a, float b) { return a - b * trunc(a / b); }

float qlsDot(vec2 a, vec2 b) { return a.x * b.x + a.y * b.y; }
float qlsDot(vec3 a, vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float qlsDot(vec4 a, vec4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
float qlsLength(vec2 v) { return sqrt(qlsDot(v, v)); }
float qlsLength(vec3 v) { return sqrt(qlsDot(v, v)); }
float qlsLength(vec4 v) { return sqrt(qlsDot(v, v)); }
vec3 qlsCross(vec3 a, vec3 b) {
    return vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// The only way shared code multiplies a matrix by a vector, in qls::mul's order.
vec3 mul(mat3 m, vec3 v) { return m[0] * v.x + m[1] * v.y + m[2] * v.z; }

// ---- the lane form's maths functions ----

// 2^x: 2^n (n = x rounded) times a polynomial of the rest f, |f| <= 0.5, the power of two applied
// in two halves so results down to the subnormals and up to infinity come out right.
float qlsExp2(float x) {
    float xc = qlsMin(qlsMax(x, -150.0f), 128.0f);
    float n = roundEven(xc);
    float f = xc - n;
    float p = 1.525273380405984e-05f;
    p = p * f + 1.5403530393381608e-04f;
    p = p * f + 1.3333558146428443e-03f;
    p = p * f + 9.618129107628477e-03f;
    p = p * f + 5.550410866482158e-02f;
    p = p * f + 2.402265069591007e-01f;
    p = p * f + 6.931471805599453e-01f;
    p = p * f + 1.0f;
    int ni = int(n);
    int n1 = ni >> 1;
    int n2 = ni - n1;
    float r = p * intBitsToFloat((n1 + 127) << 23) * intBitsToFloat((n2 + 127) << 23);
    return isnan(x) ? x : r;
}

float qlsExp(float v) { return qlsExp2(v * 1.44269504f); }

// log2(x) = e + log2(m), m in [sqrt(1/2), sqrt(2)), as an odd series in s = (m - 1) / (m + 1).
// 0 gives -inf, negative numbers and NaN give NaN.
float qlsLog2(float x) {
    bool tiny = x < 1.17549435e-38f;
    float xs = tiny ? x * 16777216.0f : x;
    int bits = floatBitsToInt(xs);
    int e = (bits - 0x3f3504f3) >> 23;
    float m = intBitsToFloat(bits - (e << 23));
    float ef = float(e) - (tiny ? 24.0f : 0.0f);
    float s = (m - 1.0f) / (m + 1.0f);
    float s2 = s * s;
    float p = 0.2623081892525388f;
    p = p * s2 + 0.3205988979753252f;
    p = p * s2 + 0.41219858311113244f;
    p = p * s2 + 0.5770780163555854f;
    p = p * s2 + 0.9617966939259756f;
    p = p * s2 + 2.885390081777927f;
    float r = ef + p * s;
    r = x == 0.0f ? -qlsInfinity() : r;
    r = x == qlsInfinity() ? qlsInfinity() : r;
    return (x < 0.0f || isnan(x)) ? qlsNan() : r;
}

// exp2(y log2 x): NaN for a negative base, 1 for a zero exponent.
float qlsPow(float x, float y) { return y == 0.0f ? 1.0f : qlsExp2(y * qlsLog2(x)); }

// A first guess from the bits, then two Halley steps; extreme magnitudes scaled by 2^96 first.
float cbrtSigned(float v) {
    float a = abs(v);
    bool tiny = a < 7.88860905e-31f;
    bool huge = a > 1.26765060e30f;
    float as = tiny ? a * 7.92281625e28f : (huge ? a * 1.26217745e-29f : a);
    float third = float(floatBitsToInt(as)) * (1.0f / 3.0f);
    float y = intBitsToFloat(int(third) + 0x2a5137a0);
    for (int i = 0; i < 2; ++i) {
        float y3 = y * y * y;
        y = y * (y3 + as + as) / (y3 + y3 + as);
    }
    y = tiny ? y * 2.32830644e-10f : (huge ? y * 4294967296.0f : y);
    y = (a == 0.0f || a == qlsInfinity()) ? a : y;
    return copysign(y, v);
}

float qlsSinOfReduced(float r) {
    float z = r * r;
    return ((-1.9515295891e-4f * z + 8.3321608736e-3f) * z - 1.6666654611e-1f) * z * r + r;
}
float qlsCosOfReduced(float r) {
    float z = r * r;
    return ((2.443315711809948e-5f * z - 1.388731625493765e-3f) * z + 4.166664568298827e-2f) * z * z -
           0.5f * z + 1.0f;
}
// The quarter turns in x (0..3) and what is left of x, by a three-part pi / 2.
int qlsQuadrant(float x, out float reduced) {
    float q = roundEven(x * 0.63661977236758134f);
    reduced = ((x - q * 1.5703125f) - q * 4.837512969970703125e-4f) - q * 7.54978995489188216e-8f;
    return int(q) & 3;
}
float qlsSin(float x) {
    float r;
    int q = qlsQuadrant(x, r);
    float s = qlsSinOfReduced(r);
    float c = qlsCosOfReduced(r);
    return q == 0 ? s : (q == 1 ? c : (q == 2 ? -s : -c));
}
float qlsCos(float x) {
    float r;
    int q = qlsQuadrant(x, r);
    float s = qlsSinOfReduced(r);
    float c = qlsCosOfReduced(r);
    return q == 0 ? c : (q == 1 ? -s : (q == 2 ? -c : s));
}

// The angle of (x, y) in -pi..pi; (0, 0) gives 0.
float atan2(float y, float x) {
    float ax = abs(x);
    float ay = abs(y);
    bool steep = ay > ax;
    float a = (steep ? ax : ay) / (steep ? ay : ax);
    bool far = a > 0.41421356237309503f;
    float t = far ? (a - 1.0f) / (a + 1.0f) : a;
    float z = t * t;
    float p =
        (((8.05374449538e-2f * z - 1.38776856032e-1f) * z + 1.99777106478e-1f) * z - 3.33329491539e-1f) * z *
            t +
        t;
    float r = far ? 0.78539816339744831f + p : p;
    r = steep ? 1.57079632679489662f - r : r;
    r = x < 0.0f ? 3.14159265358979324f - r : r;
    r = (ax == 0.0f && ay == 0.0f) ? 0.0f : r;
    return copysign(r, y);
}

vec2 qlsPow(vec2 a, vec2 b) { return vec2(qlsPow(a.x, b.x), qlsPow(a.y, b.y)); }
vec3 qlsPow(vec3 a, vec3 b) { return vec3(qlsPow(a.x, b.x), qlsPow(a.y, b.y), qlsPow(a.z, b.z)); }
vec2 qlsExp2(vec2 a) { return vec2(qlsExp2(a.x), qlsExp2(a.y)); }
vec3 qlsExp2(vec3 a) { return vec3(qlsExp2(a.x), qlsExp2(a.y), qlsExp2(a.z)); }
vec2 qlsLog2(vec2 a) { return vec2(qlsLog2(a.x), qlsLog2(a.y)); }
vec3 qlsLog2(vec3 a) { return vec3(qlsLog2(a.x), qlsLog2(a.y), qlsLog2(a.z)); }

#define min qlsMin
#define max qlsMax
#define clamp qlsClamp
#define mix qlsMix
#define smoothstep qlsSmoothstep
#define dot qlsDot
#define length qlsLength
#define cross qlsCross
#define exp2 qlsExp2
#define exp qlsExp
#define log2 qlsLog2
#define pow qlsPow
#define sin qlsSin
#define cos qlsCos

#endif
