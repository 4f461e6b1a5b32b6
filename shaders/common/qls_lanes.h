// The lane form of the shared pixel maths: the types and functions of qls_compat.h for N pixels at
// once, one copy per instruction set (Google Highway, included through hwy/foreach_target.h by a
// unit that defines QLS_LANES). A `real` is one float per lane (two vectors' worth), `real3` three
// of them (structure of arrays), a `mask` one comparison per lane; floats and float3 uniforms
// broadcast implicitly. As with float, a default-constructed value is undefined.
//
// The maths functions are polynomials written with separate multiplies and adds (no fused
// multiply-add, no library calls), so every instruction set gives the same bits; against the
// scalar reference (the C library) they differ by a few ulp. min and max keep qls_compat's NaN
// rule (a NaN argument yields the other one), whatever the instruction's operand order does.
//
// Outside a lane unit this header is empty.
#if defined(QLS_LANES)

#if defined(QLS_LANES_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef QLS_LANES_H_
#undef QLS_LANES_H_
#else
#define QLS_LANES_H_
#endif

#include "qls_compat.h"

#include <hwy/highway.h>

#include <bit>
#include <cstdint>

HWY_BEFORE_NAMESPACE();
namespace qls {
namespace HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

using LaneTag = hn::ScalableTag<float>;
using LaneIntTag = hn::RebindToSigned<LaneTag>;
using LaneUintTag = hn::RebindToUnsigned<LaneTag>;

// A value holds two vectors: the pipeline is one long chain of dependent operations, and two
// independent vectors in flight let the processor overlap them. pv has the Highway operations this
// layer uses, for such pairs.
namespace pv {

inline constexpr size_t kParts = 2;

template <class V> struct Parts { V p[kParts]; };

#define QLS_PARTS_UNARY(Name)                                                                                \
    template <class V> HWY_INLINE auto Name(Parts<V> a)->Parts<decltype(hn::Name(a.p[0]))> {                 \
        return {{hn::Name(a.p[0]), hn::Name(a.p[1])}};                                                       \
    }
#define QLS_PARTS_BINARY(Name)                                                                               \
    template <class V, class W>                                                                              \
    HWY_INLINE auto Name(Parts<V> a, Parts<W> b)->Parts<decltype(hn::Name(a.p[0], b.p[0]))> {                \
        return {{hn::Name(a.p[0], b.p[0]), hn::Name(a.p[1], b.p[1])}};                                       \
    }
#define QLS_PARTS_TAGGED(Name)                                                                               \
    template <class D, class V>                                                                              \
    HWY_INLINE auto Name(D d, Parts<V> a)->Parts<decltype(hn::Name(d, a.p[0]))> {                            \
        return {{hn::Name(d, a.p[0]), hn::Name(d, a.p[1])}};                                                 \
    }

QLS_PARTS_UNARY(Neg)
QLS_PARTS_UNARY(Abs)
QLS_PARTS_UNARY(Sqrt)
QLS_PARTS_UNARY(Floor)
QLS_PARTS_UNARY(Round)
QLS_PARTS_UNARY(Not)
QLS_PARTS_UNARY(IsNaN)
QLS_PARTS_BINARY(Add)
QLS_PARTS_BINARY(Sub)
QLS_PARTS_BINARY(Mul)
QLS_PARTS_BINARY(Div)
QLS_PARTS_BINARY(Min)
QLS_PARTS_BINARY(Max)
QLS_PARTS_BINARY(Lt)
QLS_PARTS_BINARY(Le)
QLS_PARTS_BINARY(Gt)
QLS_PARTS_BINARY(Ge)
QLS_PARTS_BINARY(Eq)
QLS_PARTS_BINARY(And)
QLS_PARTS_BINARY(Or)
QLS_PARTS_BINARY(Xor)
QLS_PARTS_BINARY(CopySign)
QLS_PARTS_TAGGED(ConvertTo)
QLS_PARTS_TAGGED(BitCast)
QLS_PARTS_TAGGED(RebindMask)
QLS_PARTS_TAGGED(PromoteTo)

#undef QLS_PARTS_UNARY
#undef QLS_PARTS_BINARY
#undef QLS_PARTS_TAGGED

template <class V, class W> HWY_INLINE Parts<V> Shr(Parts<V> a, Parts<W> b) {
    return {{a.p[0] >> b.p[0], a.p[1] >> b.p[1]}};
}
template <int kBits, class V> HWY_INLINE Parts<V> ShiftLeft(Parts<V> a) {
    return {{hn::ShiftLeft<kBits>(a.p[0]), hn::ShiftLeft<kBits>(a.p[1])}};
}
template <int kBits, class V> HWY_INLINE Parts<V> ShiftRight(Parts<V> a) {
    return {{hn::ShiftRight<kBits>(a.p[0]), hn::ShiftRight<kBits>(a.p[1])}};
}
template <class M, class V> HWY_INLINE Parts<V> IfThenElse(Parts<M> m, Parts<V> a, Parts<V> b) {
    return {{hn::IfThenElse(m.p[0], a.p[0], b.p[0]), hn::IfThenElse(m.p[1], a.p[1], b.p[1])}};
}
template <class D, class T> HWY_INLINE Parts<hn::Vec<D>> Set(D d, T value) {
    const hn::Vec<D> v = hn::Set(d, value);
    return {{v, v}};
}
template <class D> HWY_INLINE Parts<hn::Vec<D>> Zero(D d) { return Set(d, hn::TFromD<D>(0)); }
template <class D> HWY_INLINE Parts<hn::Vec<D>> Iota(D d, int first) {
    return {{hn::Iota(d, first), hn::Iota(d, first + int(hn::Lanes(d)))}};
}
template <class D, class T> HWY_INLINE Parts<hn::Vec<D>> LoadU(D d, const T* p) {
    return {{hn::LoadU(d, p), hn::LoadU(d, p + hn::Lanes(d))}};
}
template <class D, class T> HWY_INLINE void StoreU(Parts<hn::Vec<D>> v, D d, T* p) {
    hn::StoreU(v.p[0], d, p);
    hn::StoreU(v.p[1], d, p + hn::Lanes(d));
}
template <class D, class M> HWY_INLINE bool AllTrue(D d, Parts<M> m) {
    return hn::AllTrue(d, m.p[0]) && hn::AllTrue(d, m.p[1]);
}
template <class D, class M> HWY_INLINE bool AllFalse(D d, Parts<M> m) {
    return hn::AllFalse(d, m.p[0]) && hn::AllFalse(d, m.p[1]);
}
template <class D, class M> HWY_INLINE size_t CountTrue(D d, Parts<M> m) {
    return hn::CountTrue(d, m.p[0]) + hn::CountTrue(d, m.p[1]);
}

} // namespace pv

using LaneVec = pv::Parts<hn::Vec<LaneTag>>;
using LaneInt = pv::Parts<hn::Vec<LaneIntTag>>;
using LaneUint = pv::Parts<hn::Vec<LaneUintTag>>;
using LaneMask = pv::Parts<hn::Mask<LaneTag>>;

// The scalar functions stay visible next to the lane ones, so uniform arithmetic stays float.
using qls::abs;
using qls::clamp;
using qls::copysign;
using qls::cos;
using qls::dot;
using qls::exp;
using qls::exp2;
using qls::floor;
using qls::length;
using qls::log2;
using qls::max;
using qls::min;
using qls::mix;
using qls::mul;
using qls::pow;
using qls::saturate;
using qls::sign;
using qls::sin;
using qls::smoothstep;
using qls::sqrt;
using qls::step;

HWY_INLINE size_t laneCount() { return pv::kParts * hn::Lanes(LaneTag()); }

struct ureal;

struct mask {
    LaneMask m;
    HWY_INLINE explicit mask(LaneMask m_) : m(m_) {}
    HWY_INLINE mask(bool b) : m(pv::Eq(pv::Set(LaneTag(), b ? 1.0f : 0.0f), pv::Set(LaneTag(), 1.0f))) {}
};

struct real {
    LaneVec v;
    real() = default;
    HWY_INLINE real(float f) : v(pv::Set(LaneTag(), f)) {}
    HWY_INLINE explicit real(LaneVec v_) : v(v_) {}
    // Exact below 2^24, as the hashes use it.
    HWY_INLINE explicit real(ureal u);
};

// A per-pixel 32-bit unsigned integer.
struct ureal {
    LaneUint v;
    ureal() = default;
    HWY_INLINE ureal(uint u) : v(pv::Set(LaneUintTag(), u)) {}
    HWY_INLINE explicit ureal(LaneUint v_) : v(v_) {}
    // Truncates towards zero, for values 0 .. 2^31.
    HWY_INLINE explicit ureal(real r) : v(pv::BitCast(LaneUintTag(), pv::ConvertTo(LaneIntTag(), r.v))) {}
};

HWY_INLINE real::real(ureal u) : v(pv::ConvertTo(LaneTag(), pv::BitCast(LaneIntTag(), u.v))) {}

// ---- real ----

HWY_INLINE real operator-(real a) { return real(pv::Neg(a.v)); }
HWY_INLINE real operator+(real a, real b) { return real(pv::Add(a.v, b.v)); }
HWY_INLINE real operator-(real a, real b) { return real(pv::Sub(a.v, b.v)); }
HWY_INLINE real operator*(real a, real b) { return real(pv::Mul(a.v, b.v)); }
HWY_INLINE real operator/(real a, real b) { return real(pv::Div(a.v, b.v)); }
HWY_INLINE real& operator+=(real& a, real b) { return a = a + b; }
HWY_INLINE real& operator-=(real& a, real b) { return a = a - b; }
HWY_INLINE real& operator*=(real& a, real b) { return a = a * b; }
HWY_INLINE real& operator/=(real& a, real b) { return a = a / b; }
HWY_INLINE mask operator<(real a, real b) { return mask(pv::Lt(a.v, b.v)); }
HWY_INLINE mask operator<=(real a, real b) { return mask(pv::Le(a.v, b.v)); }
HWY_INLINE mask operator>(real a, real b) { return mask(pv::Gt(a.v, b.v)); }
HWY_INLINE mask operator>=(real a, real b) { return mask(pv::Ge(a.v, b.v)); }
HWY_INLINE mask operator==(real a, real b) { return mask(pv::Eq(a.v, b.v)); }
HWY_INLINE mask operator!=(real a, real b) { return mask(pv::Not(pv::Eq(a.v, b.v))); }

// ---- mask ----

HWY_INLINE mask operator&&(mask a, mask b) { return mask(pv::And(a.m, b.m)); }
HWY_INLINE mask operator||(mask a, mask b) { return mask(pv::Or(a.m, b.m)); }
HWY_INLINE mask operator!(mask a) { return mask(pv::Not(a.m)); }
HWY_INLINE bool allLanes(mask a) { return pv::AllTrue(LaneTag(), a.m); }
HWY_INLINE bool anyLane(mask a) { return !pv::AllFalse(LaneTag(), a.m); }
HWY_INLINE size_t lanesTrue(mask a) { return pv::CountTrue(LaneTag(), a.m); }
HWY_INLINE mask isNan(real a) { return mask(pv::IsNaN(a.v)); }

// ---- ureal ----

HWY_INLINE ureal operator+(ureal a, ureal b) { return ureal(pv::Add(a.v, b.v)); }
HWY_INLINE ureal operator*(ureal a, ureal b) { return ureal(pv::Mul(a.v, b.v)); }
HWY_INLINE ureal operator^(ureal a, ureal b) { return ureal(pv::Xor(a.v, b.v)); }
HWY_INLINE ureal operator>>(ureal a, ureal b) { return ureal(pv::Shr(a.v, b.v)); }

// ---- vectors of reals ----

struct real2 {
    real x, y;
    real2() = default;
    HWY_INLINE explicit real2(real v) : x(v), y(v) {}
    HWY_INLINE real2(real x_, real y_) : x(x_), y(y_) {}
    HWY_INLINE real2(float2 v) : x(v.x), y(v.y) {}
};

struct real3 {
    real x, y, z;
    real3() = default;
    HWY_INLINE explicit real3(real v) : x(v), y(v), z(v) {}
    HWY_INLINE real3(real x_, real y_, real z_) : x(x_), y(y_), z(z_) {}
    HWY_INLINE real3(float3 v) : x(v.x), y(v.y), z(v.z) {}
};

struct real4 {
    real x, y, z, w;
    real4() = default;
    HWY_INLINE explicit real4(real v) : x(v), y(v), z(v), w(v) {}
    HWY_INLINE real4(real x_, real y_, real z_, real w_) : x(x_), y(y_), z(z_), w(w_) {}
    HWY_INLINE real4(real3 v, real w_) : x(v.x), y(v.y), z(v.z), w(w_) {}
    HWY_INLINE real4(float4 v) : x(v.x), y(v.y), z(v.z), w(v.w) {}
};

#define QLS_LANE_MAP_2(f) real2(f(a.x), f(a.y))
#define QLS_LANE_MAP_3(f) real3(f(a.x), f(a.y), f(a.z))
#define QLS_LANE_MAP_4(f) real4(f(a.x), f(a.y), f(a.z), f(a.w))
#define QLS_LANE_OP_2(op) real2(a.x op b.x, a.y op b.y)
#define QLS_LANE_OP_3(op) real3(a.x op b.x, a.y op b.y, a.z op b.z)
#define QLS_LANE_OP_4(op) real4(a.x op b.x, a.y op b.y, a.z op b.z, a.w op b.w)
#define QLS_LANE_ZIP_2(f) real2(f(a.x, b.x), f(a.y, b.y))
#define QLS_LANE_ZIP_3(f) real3(f(a.x, b.x), f(a.y, b.y), f(a.z, b.z))
#define QLS_LANE_ZIP_4(f) real4(f(a.x, b.x), f(a.y, b.y), f(a.z, b.z), f(a.w, b.w))
#define QLS_LANE_ZIP3_2(f) real2(f(a.x, b.x, c.x), f(a.y, b.y, c.y))
#define QLS_LANE_ZIP3_3(f) real3(f(a.x, b.x, c.x), f(a.y, b.y, c.y), f(a.z, b.z, c.z))
#define QLS_LANE_ZIP3_4(f) real4(f(a.x, b.x, c.x), f(a.y, b.y, c.y), f(a.z, b.z, c.z), f(a.w, b.w, c.w))

#define QLS_LANE_OPERATORS(V, MAP, OP)                                                                       \
    HWY_INLINE V operator-(V a) { return MAP(-); }                                                           \
    HWY_INLINE V operator+(V a, V b) { return OP(+); }                                                       \
    HWY_INLINE V operator-(V a, V b) { return OP(-); }                                                       \
    HWY_INLINE V operator*(V a, V b) { return OP(*); }                                                       \
    HWY_INLINE V operator/(V a, V b) { return OP(/); }                                                       \
    HWY_INLINE V operator+(V a, real s) { return a + V(s); }                                                 \
    HWY_INLINE V operator-(V a, real s) { return a - V(s); }                                                 \
    HWY_INLINE V operator*(V a, real s) { return a * V(s); }                                                 \
    HWY_INLINE V operator/(V a, real s) { return a / V(s); }                                                 \
    HWY_INLINE V operator+(real s, V a) { return V(s) + a; }                                                 \
    HWY_INLINE V operator-(real s, V a) { return V(s) - a; }                                                 \
    HWY_INLINE V operator*(real s, V a) { return V(s) * a; }                                                 \
    HWY_INLINE V operator/(real s, V a) { return V(s) / a; }                                                 \
    HWY_INLINE V& operator+=(V& a, V b) { return a = a + b; }                                                \
    HWY_INLINE V& operator-=(V& a, V b) { return a = a - b; }                                                \
    HWY_INLINE V& operator*=(V& a, V b) { return a = a * b; }                                                \
    HWY_INLINE V& operator*=(V& a, real s) { return a = a * s; }

QLS_LANE_OPERATORS(real2, QLS_LANE_MAP_2, QLS_LANE_OP_2)
QLS_LANE_OPERATORS(real3, QLS_LANE_MAP_3, QLS_LANE_OP_3)
QLS_LANE_OPERATORS(real4, QLS_LANE_MAP_4, QLS_LANE_OP_4)

// ---- selection ----

HWY_INLINE real select(mask m, real a, real b) { return real(pv::IfThenElse(m.m, a.v, b.v)); }
HWY_INLINE real2 select(mask m, real2 a, real2 b) { return real2(select(m, a.x, b.x), select(m, a.y, b.y)); }
HWY_INLINE real3 select(mask m, real3 a, real3 b) {
    return real3(select(m, a.x, b.x), select(m, a.y, b.y), select(m, a.z, b.z));
}
HWY_INLINE real4 select(mask m, real4 a, real4 b) {
    return real4(select(m, a.x, b.x), select(m, a.y, b.y), select(m, a.z, b.z), select(m, a.w, b.w));
}
HWY_INLINE ureal select(mask m, ureal a, ureal b) {
    return ureal(pv::IfThenElse(pv::RebindMask(LaneUintTag(), m.m), a.v, b.v));
}
HWY_INLINE mask select(mask m, mask a, mask b) { return (m && a) || (!m && b); }

// ---- scalar functions per lane ----

HWY_INLINE real abs(real a) { return real(pv::Abs(a.v)); }
HWY_INLINE real min(real a, real b) { return select(b < a || isNan(a), b, a); }
HWY_INLINE real max(real a, real b) { return select(b > a || isNan(a), b, a); }
// The same rule against a uniform, which is one comparison when the uniform is a number: a
// comparison with a NaN lane is false.
HWY_INLINE real min(real a, float b) { return b == b ? select(a <= b, a, real(b)) : a; }
HWY_INLINE real max(real a, float b) { return b == b ? select(a >= b, a, real(b)) : a; }
HWY_INLINE real min(float a, real b) { return a == a ? select(b < a, b, real(a)) : b; }
HWY_INLINE real max(float a, real b) { return a == a ? select(b > a, b, real(a)) : b; }
HWY_INLINE real clamp(real v, real lo, real hi) { return min(max(v, lo), hi); }
HWY_INLINE real clamp(real v, float lo, float hi) { return min(max(v, lo), hi); }
HWY_INLINE real saturate(real v) { return clamp(v, 0.0f, 1.0f); }
HWY_INLINE real mix(real a, real b, real t) { return a + (b - a) * t; }
HWY_INLINE real step(real edge, real v) { return select(v < edge, real(0.0f), real(1.0f)); }
// Where every lane lies past one edge (bright pixels, strong colours, far hues) the answer is an exact 1
// or 0, the formula's own there, without the division.
HWY_INLINE real smoothstep(float e0, float e1, real v) {
    if (e1 == e0) return step(e0, v);
    if (e0 < e1 && allLanes(v >= e1)) return real(1.0f);
    if (e0 < e1 && allLanes(v <= e0)) return real(0.0f);
    real t = saturate((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}
HWY_INLINE real sign(real v) {
    return select(v > 0.0f, real(1.0f), select(v < 0.0f, real(-1.0f), real(0.0f)));
}
HWY_INLINE real copysign(real magnitude, real signSource) {
    return real(pv::CopySign(magnitude.v, signSource.v));
}
HWY_INLINE real sqrt(real v) { return real(pv::Sqrt(v.v)); }
HWY_INLINE real floor(real v) { return real(pv::Floor(v.v)); }

// 2^f for |f| <= 0.5: a minimax polynomial (within 4e-9 relative, 1 exactly at 0), evaluated as
// three short pieces joined by f^2 and f^4 (Estrin) so its chain of dependent operations is short.
HWY_INLINE real exp2OfFraction(real f) {
    const real f2 = f * f;
    const real f4 = f2 * f2;
    const real low = 0.6931472253950107f * f + (0.24022651084117275f + 0.05550297314199959f * f) * f2;
    const real high = (0.00961803078250985f + 0.0013410000965924007f * f) + 0.0001546973197741722f * f2;
    return 1.0f + (low + high * f4);
}

// 2^x: 2^n (n = x rounded to nearest) times 2^f of the rest f. Adding 1.5 * 2^23 rounds x as Round
// does (halves to even) and leaves n in the low bits of the sum, which give the power's exponent.
HWY_INLINE real exp2(real x) {
    const LaneTag d;
    const LaneIntTag di;
    constexpr float kRounder = 12582912.0f;
    constexpr int kRounderBits = 0x4b400000;
    // Within 2^-126 .. 2^126 (the usual case) 2^n is a normal number and one product places the
    // result; the same bits as the general form below.
    if (allLanes(abs(x) <= 126.0f)) {
        const real shifted = x + kRounder;
        const real p = exp2OfFraction(x - (shifted - kRounder));
        const LaneInt exponent = pv::Add(pv::BitCast(di, shifted.v), pv::Set(di, 127 - kRounderBits));
        return p * real(pv::BitCast(d, pv::ShiftLeft<23>(exponent)));
    }
    // Otherwise the power of two is applied in two halves, so that results down to the subnormals
    // and up to infinity come out right.
    const real xc = min(max(x, -150.0f), 128.0f);
    const real shifted = xc + kRounder;
    const real p = exp2OfFraction(xc - (shifted - kRounder));
    const LaneInt n = pv::Sub(pv::BitCast(di, shifted.v), pv::Set(di, kRounderBits));
    const LaneInt n1 = pv::ShiftRight<1>(n);
    const LaneInt n2 = pv::Sub(n, n1);
    const LaneVec s1 = pv::BitCast(d, pv::ShiftLeft<23>(pv::Add(n1, pv::Set(di, 127))));
    const LaneVec s2 = pv::BitCast(d, pv::ShiftLeft<23>(pv::Add(n2, pv::Set(di, 127))));
    const real r = p * real(s1) * real(s2);
    return select(isNan(x), x, r);
}

HWY_INLINE real exp(real v) { return exp2(v * 1.44269504f); }

// log2(x) = e + log2(m), m in [sqrt(1/2), sqrt(2)), with log2(m) = u + u R(u) for u = m - 1 (exact)
// and R a minimax polynomial (log2(m) within 4e-9 relative), evaluated in pieces joined by u^2, u^4
// and u^8 (Estrin): no division and a short chain. u is added to the small rest before e, so the
// result is rounded about once at its own size. 0 gives -inf, negative numbers and NaN give NaN.
// log2OfNormal takes the bits of a normal number and what to take off its exponent (24 for a
// subnormal scaled by 2^24 first).
HWY_INLINE real log2OfNormal(LaneInt bits, real efCorrection) {
    const LaneTag d;
    const LaneIntTag di;
    const LaneInt e = pv::ShiftRight<23>(pv::Sub(bits, pv::Set(di, 0x3f3504f3)));
    const real m = real(pv::BitCast(d, pv::Sub(bits, pv::ShiftLeft<23>(e))));
    const real ef = real(pv::ConvertTo(d, e)) - efCorrection;
    const real u = m - 1.0f;
    const real u2 = u * u;
    const real u4 = u2 * u2;
    const real u8 = u4 * u4;
    const real low = (0.4426950408299342f - 0.7213473515006069f * u) +
                     (0.48089824105803447f - 0.3606966494089882f * u) * u2 +
                     (0.18617495923888572f - 0.1099495475574135f * u) * u8;
    const real high = (0.28856740836438005f - 0.23961740356382635f * u) +
                      (0.20460062008491928f - 0.1910627550212417f * u) * u2;
    return ef + (u + u * (low + high * u4));
}
HWY_INLINE real log2(real x) {
    const LaneIntTag di;
    const float inf = __builtin_inff();
    // Every lane a normal positive number or +inf (the usual case: the transfer curves' bases) needs
    // none of the other cases' fixes; the result is the same.
    if (allLanes(x >= 1.17549435e-38f)) {
        return select(x == inf, real(inf), log2OfNormal(pv::BitCast(di, x.v), real(0.0f)));
    }
    const mask tiny = x < 1.17549435e-38f;
    const real xs = select(tiny, x * 16777216.0f, x);
    real r = log2OfNormal(pv::BitCast(di, xs.v), select(tiny, real(24.0f), real(0.0f)));
    r = select(x == 0.0f, real(-inf), r);
    r = select(x == inf, real(inf), r);
    return select(x < 0.0f || isNan(x), real(__builtin_nanf("")), r);
}

// exp2(y log2 x): NaN for a negative base, 1 for a zero exponent (as powf gives it).
HWY_INLINE real pow(real x, real y) { return select(y == 0.0f, real(1.0f), exp2(y * log2(x))); }
HWY_INLINE real pow(real x, float y) { return y == 0.0f ? real(1.0f) : exp2(real(y) * log2(x)); }

// ---- a power for bases in a limited range ----
//
// x^y for a constant y and x from 2^-9.5 to 2^6.5 (the transfer curves' bases, from their linear
// segments to far above white): x = 2^e m with m in [sqrt(1/2), sqrt(2)), and x^y = 2^(y e) m^y, the
// first factor one of sixteen constants picked by e with a lane permutation, the second a degree-7
// polynomial in m - 1 (interpolating m^y at Chebyshev nodes, within 4e-8 relative for exponents
// from 0.4 to 2.4, below float's rounding, so the lanes' curves stay as close to the GPU's as pow
// kept them): about half of pow's operations and no division. The constants are worked out by
// the compiler in double precision from y, so each exponent gets its own, the same on every
// instruction set.

namespace limitedpower {

inline constexpr int kEntries = 16;
inline constexpr int kLowestExponent = -9; // the entry of 2^-9.5 .. 2^-8.5
inline constexpr int kDegree = 7;
inline constexpr std::uint32_t kSqrtHalfBits = 0x3f3504f3u; // sqrt(1/2), where the mantissa starts

struct Constants {
    alignas(64) float scale[kEntries]; // 2^(y e) for e = kLowestExponent ...
    float poly[kDegree + 1];           // m^y as a polynomial in m - 1, constant term first
};

inline constexpr double kLn2 = 0.69314718055994530942;

// e^x for |x| below a few hundred: 2^n e^r with |r| <= ln 2 / 2, the rest by its series.
constexpr double expOf(double x) {
    const double nf = x / kLn2;
    const long n = long(nf < 0.0 ? nf - 0.5 : nf + 0.5);
    const double r = x - double(n) * kLn2;
    double term = 1.0;
    double sum = 1.0;
    for (int i = 1; i < 30; ++i) {
        term *= r / i;
        sum += term;
    }
    for (long i = 0; i < n; ++i)
        sum *= 2.0;
    for (long i = 0; i > n; --i)
        sum *= 0.5;
    return sum;
}

// ln x for x > 0: x = 2^k m with m in [0.75, 1.5), ln m = 2 atanh((m - 1) / (m + 1)) by its series.
constexpr double logOf(double x) {
    int k = 0;
    while (x >= 1.5) {
        x *= 0.5;
        ++k;
    }
    while (x < 0.75) {
        x *= 2.0;
        --k;
    }
    const double s = (x - 1.0) / (x + 1.0);
    double power = s;
    double sum = 0.0;
    for (int i = 0; i < 40; ++i) {
        sum += power / (2 * i + 1);
        power *= s * s;
    }
    return k * kLn2 + 2.0 * sum;
}

// cos x for 0 <= x <= pi, by its series.
constexpr double cosOf(double x) {
    double term = 1.0;
    double sum = 1.0;
    for (int i = 1; i < 40; ++i) {
        term *= -x * x / ((2 * i - 1) * (2 * i));
        sum += term;
    }
    return sum;
}

constexpr Constants constantsFor(float exponent) {
    const double y = exponent;
    Constants c{};
    for (int i = 0; i < kEntries; ++i)
        c.scale[i] = float(expOf(y * (kLowestExponent + i) * kLn2));
    // Interpolation at the Chebyshev nodes of u = m - 1 in [sqrt(1/2) - 1, sqrt(2) - 1], as a series
    // of Chebyshev polynomials in t = (u - mid) / half, then rewritten as powers of u.
    constexpr int kNodes = kDegree + 1;
    const double low = 0.70710678118654752 - 1.0;
    const double high = 1.41421356237309505 - 1.0;
    const double mid = 0.5 * (low + high);
    const double half = 0.5 * (high - low);
    double chebyshev[kNodes] = {};
    for (int k = 0; k < kNodes; ++k) {
        const double t = cosOf(3.14159265358979324 * (k + 0.5) / kNodes);
        const double f = expOf(y * logOf(1.0 + mid + half * t));
        double previous = 1.0;
        double current = t;
        chebyshev[0] += f;
        for (int j = 1; j < kNodes; ++j) {
            chebyshev[j] += f * current;
            const double next = 2.0 * t * current - previous;
            previous = current;
            current = next;
        }
    }
    for (int j = 0; j < kNodes; ++j)
        chebyshev[j] *= (j == 0 ? 1.0 : 2.0) / kNodes;
    // Powers of t: T0 = 1, T1 = t, T(j+1) = 2 t Tj - T(j-1).
    double inT[kNodes] = {};
    double previous[kNodes] = {1.0};
    double current[kNodes] = {0.0, 1.0};
    inT[0] += chebyshev[0];
    for (int j = 1; j < kNodes; ++j) {
        for (int i = 0; i < kNodes; ++i)
            inT[i] += chebyshev[j] * current[i];
        double next[kNodes] = {};
        for (int i = 0; i < kNodes; ++i)
            next[i] = (i > 0 ? 2.0 * current[i - 1] : 0.0) - previous[i];
        for (int i = 0; i < kNodes; ++i) {
            previous[i] = current[i];
            current[i] = next[i];
        }
    }
    // t^i = (u - mid)^i / half^i, expanded by the binomial theorem.
    double inU[kNodes] = {};
    for (int i = 0; i < kNodes; ++i) {
        double binomial = 1.0; // i choose k
        for (int k = 0; k <= i; ++k) {
            double term = inT[i] * binomial;
            for (int q = 0; q < i; ++q)
                term /= half;
            for (int q = 0; q < i - k; ++q)
                term *= -mid;
            inU[k] += term;
            binomial = binomial * (i - k) / (k + 1);
        }
    }
    for (int i = 0; i < kNodes; ++i)
        c.poly[i] = float(inU[i]);
    return c;
}

template <float kExponent> inline constexpr Constants kConstants = constantsFor(kExponent);

inline constexpr float kLowestBase =
    std::bit_cast<float>(kSqrtHalfBits + std::uint32_t(kLowestExponent) * (1u << 23));
inline constexpr float kBaseLimit =
    std::bit_cast<float>(kSqrtHalfBits + std::uint32_t(kLowestExponent + kEntries) * (1u << 23));

// table[index] per lane for a 16-entry table, index 0 .. 15: one permutation where a vector holds 16
// floats, otherwise the permutation of each vector-sized part, the right one picked by the index.
template <class V, class VI> HWY_INLINE V lookup(const float* table, VI index) {
    const LaneTag d;
    const LaneIntTag di;
    constexpr int kLanes = int(hn::MaxLanes(d));
    static_assert(kLanes <= kEntries && kEntries % kLanes == 0, "the table splits into whole vectors");
    const VI within = hn::And(index, hn::Set(di, kLanes - 1));
    V r = hn::TableLookupLanes(hn::LoadU(d, table), hn::IndicesFromVec(d, within));
    for (int part = 1; part < kEntries / kLanes; ++part) {
        const V fromPart =
            hn::TableLookupLanes(hn::LoadU(d, table + part * kLanes), hn::IndicesFromVec(d, within));
        r = hn::IfThenElse(hn::RebindMask(d, hn::Gt(index, hn::Set(di, part * kLanes - 1))), fromPart, r);
    }
    return r;
}

} // namespace limitedpower

// Lanes outside the range (0, subnormals, NaN, infinities, far above white) take pow; the test is
// made per vector, the choice per lane, so a lane's answer does not depend on its neighbours.
template <float kExponent> HWY_INLINE real powOfLimitedBaseFor(real x) {
    namespace lp = limitedpower;
    constexpr const lp::Constants& k = lp::kConstants<kExponent>;
    const LaneTag d;
    const LaneIntTag di;
    const LaneInt bits = pv::BitCast(di, x.v);
    const LaneInt e = pv::ShiftRight<23>(pv::Sub(bits, pv::Set(di, int(lp::kSqrtHalfBits))));
    const real u = real(pv::BitCast(d, pv::Sub(bits, pv::ShiftLeft<23>(e)))) - 1.0f;
    static_assert(lp::kDegree == 7, "four pairs of coefficients");
    const real u2 = u * u;
    const real low = (k.poly[0] + k.poly[1] * u) + (k.poly[2] + k.poly[3] * u) * u2;
    const real high = (k.poly[4] + k.poly[5] * u) + (k.poly[6] + k.poly[7] * u) * u2;
    const real p = low + high * (u2 * u2);
    const LaneInt index = pv::Sub(e, pv::Set(di, lp::kLowestExponent));
    const LaneVec scale = {{lp::lookup<hn::Vec<LaneTag>>(k.scale, index.p[0]),
                            lp::lookup<hn::Vec<LaneTag>>(k.scale, index.p[1])}};
    const real r = real(scale) * p;
    const mask inside = x >= lp::kLowestBase && x < lp::kBaseLimit;
    if (allLanes(inside)) return r;
    return select(inside, r, pow(x, kExponent));
}

// A first guess r of the inverse cube root of a normal positive a, made of its bits (minus a third
// of the exponent): within 4%, so e = 1 - a r^3 lies within -0.121 .. 0.091.
HWY_INLINE real inverseCbrtGuess(real a) {
    const LaneTag d;
    const LaneIntTag di;
    const LaneVec third = pv::Mul(pv::ConvertTo(d, pv::BitCast(di, a.v)), pv::Set(d, 1.0f / 3.0f));
    return real(pv::BitCast(d, pv::Sub(pv::Set(di, 0x54a2fa8c), pv::ConvertTo(di, third))));
}

// The guess corrected in one step, r (1 - e)^(-1/3) with (1 - e)^(-1/3) = 1 + e P(e) and P a
// minimax polynomial over e's range (within 5e-9 relative): one product of the guess and a short,
// Estrin-evaluated polynomial, where Newton steps would chain three times as many operations.
HWY_INLINE real inverseCbrtOfNormal(real a) {
    const real r = inverseCbrtGuess(a);
    const real e = 1.0f - (a * r) * (r * r);
    const real e2 = e * e;
    const real p = (0.33333318336214557f + 0.2222180905595733f * e) +
                   ((0.1729241819731424f + 0.14541917434452814f * e) + 0.11698304512600247f * e2) * e2;
    return r + (r * e) * p;
}

// The cube root of a normal positive a: y = a r^2 from the guess, then y (1 - e)^(-2/3) the same
// way. e is taken from the rounded y (e = 1 - y r), which cancels most of y's own rounding.
HWY_INLINE real cbrtOfNormal(real a) {
    const real r = inverseCbrtGuess(a);
    const real y = (a * r) * r;
    const real e = 1.0f - y * r;
    const real e2 = e * e;
    const real p = ((0.6666666903096023f + 0.5555544792553412f * e) +
                    (0.4938045527287033f + 0.45307379880482856f * e) * e2) +
                   (0.42791319929343935f + 0.3688306573146579f * e) * (e2 * e2);
    return y + (y * e) * p;
}

// Very small and very large magnitudes are scaled by 2^96 first, so the guess starts from a normal
// number and the powers do not overflow.
HWY_INLINE real cbrtSigned(real v) {
    const real a = abs(v);
    const mask tiny = a < 7.88860905e-31f; // 2^-100
    const mask huge = a > 1.26765060e30f;  // 2^100
    // Every lane within those bounds (the usual case) needs none of the fixes; the result is the same.
    if (!anyLane(tiny || huge || isNan(a))) return copysign(cbrtOfNormal(a), v);
    const real as = select(tiny, a * 7.92281625e28f, select(huge, a * 1.26217745e-29f, a));
    real y = cbrtOfNormal(as);
    y = select(tiny, y * 2.32830644e-10f, select(huge, y * 4294967296.0f, y)); // 2^-32, 2^32
    y = select(a == 0.0f || a == __builtin_inff() || isNan(a), a, y);
    return copysign(y, v);
}

// The cube root of 1 / v without the division (within two ulp): the inverse cube root with a third
// step. Lanes outside 2^-100 .. 2^100 in magnitude (0, infinities) take cbrtSigned(1 / v), the test
// made per vector and the choice per lane; a NaN stays NaN either way, so it keeps the fast form.
HWY_INLINE real cbrtOfInverse(real v) {
    const real a = abs(v);
    const real r = copysign(inverseCbrtOfNormal(a), v);
    const mask extreme = a < 7.88860905e-31f || a > 1.26765060e30f;
    if (!anyLane(extreme)) return r;
    return select(extreme, cbrtSigned(1.0f / v), r);
}

// sin and cos after reducing by quarter turns (three-part pi / 2, so the reduction is exact for
// the angles colour maths uses); minimax polynomials on [-pi/4, pi/4].
HWY_INLINE real sinOfReduced(real r) {
    const real z = r * r;
    return r + (r * z) * ((-1.6666654611e-1f + 8.3321608736e-3f * z) - 1.9515295891e-4f * (z * z));
}
HWY_INLINE real cosOfReduced(real r) {
    const real z = r * r;
    const real z2 = z * z;
    return (1.0f - 0.5f * z) +
           z2 * ((4.166664568298827e-2f - 1.388731625493765e-3f * z) + 2.443315711809948e-5f * z2);
}
HWY_INLINE ureal quadrantOf(real x, real& reduced) {
    const real q = real(pv::Round((x * 0.63661977236758134f).v));
    reduced = ((x - q * 1.5703125f) - q * 4.837512969970703125e-4f) - q * 7.54978995489188216e-8f;
    return ureal(
        pv::BitCast(LaneUintTag(), pv::And(pv::ConvertTo(LaneIntTag(), q.v), pv::Set(LaneIntTag(), 3))));
}
HWY_INLINE mask quadrantIs(ureal q, uint value) {
    return mask(pv::RebindMask(LaneTag(), pv::Eq(q.v, pv::Set(LaneUintTag(), value))));
}
HWY_INLINE real sin(real x) {
    real r;
    const ureal q = quadrantOf(x, r);
    const real s = sinOfReduced(r);
    const real c = cosOfReduced(r);
    return select(quadrantIs(q, 0u), s, select(quadrantIs(q, 1u), c, select(quadrantIs(q, 2u), -s, -c)));
}
HWY_INLINE real cos(real x) {
    real r;
    const ureal q = quadrantOf(x, r);
    const real s = sinOfReduced(r);
    const real c = cosOfReduced(r);
    return select(quadrantIs(q, 0u), c, select(quadrantIs(q, 1u), -s, select(quadrantIs(q, 2u), -c, s)));
}

// The angle of (x, y) in -pi..pi from the arctangent of t within tan(pi/8): the smaller magnitude
// over the larger, or, where that ratio passes tan(pi/8), (smaller - larger) / (smaller + larger) and
// pi/4 added, so one division serves every octant. The octant's offset and sign are known before
// the polynomial ends and join it in one addition. (0, 0) gives 0, two infinities NaN.
HWY_INLINE real atan2(real y, real x) {
    real ax = abs(x);
    real ay = abs(y);
    // The sum below would overflow for two magnitudes near float's largest; the angle is the same for
    // both scaled by a quarter.
    const mask huge = ax > 8.50705917e37f || ay > 8.50705917e37f; // 2^126
    if (anyLane(huge)) {
        ax = select(huge, ax * 0.25f, ax);
        ay = select(huge, ay * 0.25f, ay);
    }
    const mask steep = ay > ax;
    const mask far = ay > 0.41421356237309503f * ax && ax > 0.41421356237309503f * ay;
    const real t =
        select(far, -abs(ax - ay), select(steep, ax, ay)) / select(far, ax + ay, select(steep, ay, ax));
    const real z = t * t;
    const real p = t + (t * z) * ((-3.33329491539e-1f + 1.99777106478e-1f * z) +
                                  (-1.38776856032e-1f + 8.05374449538e-2f * z) * (z * z));
    // The angle is offset + p or offset - p: pi/4 for the far half of an octant, then mirrored about
    // pi/4 when steep (pi/2 - angle) and about pi/2 when x is negative (pi - angle).
    const real offset =
        select(far, real(0.78539816339744831f), select(steep, real(1.57079632679489662f), real(0.0f)));
    const mask negativeX = x < 0.0f;
    const real placedOffset = select(negativeX, 3.14159265358979324f - offset, offset);
    const mask subtract = mask(pv::Xor(steep.m, negativeX.m));
    const real r = placedOffset + select(subtract, -p, p);
    return copysign(select(ax == 0.0f && ay == 0.0f, real(0.0f), r), y);
}

// ---- component-wise on vectors of reals ----

#define QLS_LANE_FUNCTIONS(V, MAP, ZIP, ZIP3)                                                                \
    HWY_INLINE V abs(V a) { return MAP(abs); }                                                               \
    HWY_INLINE V min(V a, V b) { return ZIP(min); }                                                          \
    HWY_INLINE V max(V a, V b) { return ZIP(max); }                                                          \
    HWY_INLINE V clamp(V a, V b, V c) { return ZIP3(clamp); }                                                \
    HWY_INLINE V saturate(V a) { return MAP(saturate); }                                                     \
    HWY_INLINE V mix(V a, V b, V c) { return ZIP3(mix); }                                                    \
    HWY_INLINE V mix(V a, V b, real t) { return mix(a, b, V(t)); }                                           \
    HWY_INLINE V pow(V a, V b) { return ZIP(pow); }                                                          \
    HWY_INLINE V sqrt(V a) { return MAP(sqrt); }                                                             \
    HWY_INLINE V exp2(V a) { return MAP(exp2); }                                                             \
    HWY_INLINE V log2(V a) { return MAP(log2); }                                                             \
    HWY_INLINE V floor(V a) { return MAP(floor); }                                                           \
    HWY_INLINE V copysign(V a, V b) { return ZIP(copysign); }

QLS_LANE_FUNCTIONS(real2, QLS_LANE_MAP_2, QLS_LANE_ZIP_2, QLS_LANE_ZIP3_2)
QLS_LANE_FUNCTIONS(real3, QLS_LANE_MAP_3, QLS_LANE_ZIP_3, QLS_LANE_ZIP3_3)
QLS_LANE_FUNCTIONS(real4, QLS_LANE_MAP_4, QLS_LANE_ZIP_4, QLS_LANE_ZIP3_4)

HWY_INLINE real2 clamp(real2 a, float lo, float hi) { return real2(clamp(a.x, lo, hi), clamp(a.y, lo, hi)); }
HWY_INLINE real3 clamp(real3 a, float lo, float hi) {
    return real3(clamp(a.x, lo, hi), clamp(a.y, lo, hi), clamp(a.z, lo, hi));
}
HWY_INLINE real4 clamp(real4 a, float lo, float hi) {
    return real4(clamp(a.x, lo, hi), clamp(a.y, lo, hi), clamp(a.z, lo, hi), clamp(a.w, lo, hi));
}

HWY_INLINE real3 smoothstep(float e0, float e1, real3 v) {
    return real3(smoothstep(e0, e1, v.x), smoothstep(e0, e1, v.y), smoothstep(e0, e1, v.z));
}

HWY_INLINE real dot(real2 a, real2 b) { return a.x * b.x + a.y * b.y; }
HWY_INLINE real dot(real3 a, real3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
HWY_INLINE real dot(real4 a, real4 b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
HWY_INLINE real length(real2 v) { return sqrt(dot(v, v)); }
HWY_INLINE real length(real3 v) { return sqrt(dot(v, v)); }

// The same order of operations as qls::mul.
HWY_INLINE real3 mul(float3x3 m, real3 v) {
    return real3(m[0]) * v.x + real3(m[1]) * v.y + real3(m[2]) * v.z;
}

#undef QLS_LANE_FUNCTIONS
#undef QLS_LANE_OPERATORS
#undef QLS_LANE_MAP_2
#undef QLS_LANE_MAP_3
#undef QLS_LANE_MAP_4
#undef QLS_LANE_OP_2
#undef QLS_LANE_OP_3
#undef QLS_LANE_OP_4
#undef QLS_LANE_ZIP_2
#undef QLS_LANE_ZIP_3
#undef QLS_LANE_ZIP_4
#undef QLS_LANE_ZIP3_2
#undef QLS_LANE_ZIP3_3
#undef QLS_LANE_ZIP3_4

} // namespace HWY_NAMESPACE
} // namespace qls
HWY_AFTER_NAMESPACE();

#endif // toggled guard

// Shared code writes powOfLimitedBase(base, exponent) with a constant exponent; one pixel and the GPU
// take pow for it (qls_color.h).
#ifndef powOfLimitedBase
#define powOfLimitedBase(base, exponent) powOfLimitedBaseFor<(exponent)>(base)
#endif

#endif // QLS_LANES
