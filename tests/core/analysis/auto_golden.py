#!/usr/bin/python3
# Golden values for auto_solver_test.cpp: the test scenes' colours made from Oklab lightness, chroma
# and hue, and what the correction's rules give for them, from the published formulas in double
# precision (Oklab, the CIE daylight locus, CAT16 adaptation).
import math

def mat_vec(m, v):
    return [sum(m[i][k] * v[k] for k in range(3)) for i in range(3)]

def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]

def inverse(m):
    a, b, c = m[0]; d, e, f = m[1]; g, h, i = m[2]
    det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g)
    return [[(e * i - f * h) / det, (c * h - b * i) / det, (b * f - c * e) / det],
            [(f * g - d * i) / det, (a * i - c * g) / det, (c * d - a * f) / det],
            [(d * h - e * g) / det, (b * g - a * h) / det, (a * e - b * d) / det]]

def oklab(rgb):
    r, g, b = rgb
    l = 0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b
    m = 0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b
    s = 0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b
    l, m, s = (math.copysign(abs(x) ** (1 / 3), x) for x in (l, m, s))
    return (0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s)

def from_oklab(L, a, b):
    l = L + 0.3963377774 * a + 0.2158037573 * b
    m = L - 0.1055613458 * a - 0.0638541728 * b
    s = L - 0.0894841775 * a - 1.2914855480 * b
    l, m, s = l ** 3, m ** 3, s ** 3
    return [4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s]

def lch(L, C, h):
    return from_oklab(L, C * math.cos(math.radians(h)), C * math.sin(math.radians(h)))

def chroma(rgb):
    _, a, b = oklab(rgb)
    return math.hypot(a, b)

def hue(rgb):
    _, a, b = oklab(rgb)
    return math.degrees(math.atan2(b, a)) % 360

def lum(c):
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]

# ---- the white-balance matrix of the sliders: CIE daylight locus, CAT16, Rec.709 ----
def xy_to_xyz(x, y, Y=1.0):
    return [Y * x / y, Y, Y * (1 - x - y) / y]

def xy_to_uv(x, y):
    d = -2 * x + 12 * y + 3
    return 4 * x / d, 6 * y / d

def uv_to_xy(u, v):
    d = 2 * u - 8 * v + 4
    return 3 * u / d, 2 * v / d

def daylight(cct):
    t = min(max(cct, 4000.0), 25000.0)
    if t <= 7000:
        x = -4.6070e9 / t**3 + 2.9678e6 / t**2 + 99.11 / t + 0.244063
    else:
        x = -2.0064e9 / t**3 + 1.9018e6 / t**2 + 247.48 / t + 0.237040
    return x, -3 * x * x + 2.87 * x - 0.275

def off_locus(cct, duv):
    u, v = xy_to_uv(*daylight(cct))
    if duv == 0:
        return uv_to_xy(u, v)
    wu, wv = xy_to_uv(*daylight(1e6 / (1e6 / cct + 1)))
    cu, cv = xy_to_uv(*daylight(1e6 / (1e6 / cct - 1)))
    du, dv = wu - cu, wv - cv
    n = math.hypot(du, dv)
    nu, nv = -dv / n, du / n
    if nv < 0:
        nu, nv = -nu, -nv
    return uv_to_xy(u + duv * nu, v + duv * nv)

def npm():
    prim = [xy_to_xyz(0.64, 0.33), xy_to_xyz(0.30, 0.60), xy_to_xyz(0.15, 0.06)]
    P = [[prim[j][i] for j in range(3)] for i in range(3)]
    s = mat_vec(inverse(P), xy_to_xyz(0.3127, 0.3290))
    return [[P[i][j] * s[j] for j in range(3)] for i in range(3)]

CAT16 = [[0.401288, 0.650173, -0.051461], [-0.250268, 1.204414, 0.045854], [-0.002079, 0.048952, 0.953127]]
TO_XYZ = npm()
FROM_XYZ = inverse(TO_XYZ)
_wb = {}

def wb(T, t):
    if (T, t) not in _wb:
        ref = uv_to_xy(*xy_to_uv(*daylight(6504.0)))
        target = off_locus(1e6 / (153.75153751537516 + 0.6 * T), -0.0002 * t)
        s = mat_vec(CAT16, xy_to_xyz(*ref))
        d = mat_vec(CAT16, xy_to_xyz(*target))
        D = [[d[0] / s[0], 0, 0], [0, d[1] / s[1], 0], [0, 0, d[2] / s[2]]]
        _wb[(T, t)] = mat_mul(FROM_XYZ, mat_mul(mat_mul(inverse(CAT16), mat_mul(D, CAT16)), TO_XYZ))
    return _wb[(T, t)]

def chroma_half(c):
    y = lum(c)
    return 1e9 if y <= 0 else chroma([v * 0.5 / y for v in c])

def solve_wb(c):
    best, bt = chroma_half(c), (0, 0)
    for T in range(-100, 101, 10):
        for t in range(-100, 101, 10):
            k = chroma_half(mat_vec(wb(T, t), c))
            if k < best:
                best, bt = k, (T, t)
    T0, t0 = bt
    for T in range(max(T0 - 10, -100), min(T0 + 10, 100) + 1):
        for t in range(max(t0 - 10, -100), min(t0 + 10, 100) + 1):
            k = chroma_half(mat_vec(wb(T, t), c))
            if k < best:
                best, bt = k, (T, t)
    return bt

def nint(x):
    return int(math.floor(abs(x) + 0.5)) * (1 if x >= 0 else -1)

def estimate(frame):  # frame: list of (rgb, skin)
    M = [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
    est, share = None, 0
    for p, limit in enumerate((0.08, 0.06, 0.04)):
        cand = []
        for rgb, skin in frame:
            if skin >= 0.3:
                continue
            L, a, b = oklab(mat_vec(M, rgb))
            if math.hypot(a, b) < limit and 0.2 < L < 0.95:
                cand.append(rgb)
        share = len(cand) / len(frame)
        if share < 0.03:
            return (est if p == 1 else None), share
        n = len(cand)
        k = n // 10
        trimmed = [sum(sorted(c[i] for c in cand)[k:n - k]) / (n - 2 * k) for i in range(3)]
        top = sorted(cand, key=lum, reverse=True)[:max(1, n // 50)]
        bright = [sum(c[i] for c in top) / len(top) for i in range(3)]
        trimmed = [v / lum(trimmed) for v in trimmed]
        bright = [v / lum(bright) for v in bright]
        grey = [(trimmed[i] + bright[i]) / 2 for i in range(3)]
        if lum(grey) <= 0 or chroma_half(grey) > 0.09:
            return None, share
        M = wb(*solve_wb(grey))
        est = grey
    return est, share

def skin_offset(skin, M):
    offs = []
    for c in skin:
        v = mat_vec(M, c)
        if chroma(v) >= 0.015:
            o = hue(v) - 45
            offs.append(o - 360 * math.floor((o + 180) / 360))
    return sorted(offs)[(len(offs) - 1) // 2] if offs else 0.0

def skin_steps(skin, T0, t0):
    h0 = skin_offset(skin, wb(T0, t0))
    steps = 0
    if abs(h0) > 7:
        d = 1 if h0 > 0 else -1
        while abs(steps) <= 24 and abs(t0 + d + steps) <= 100:
            h = skin_offset(skin, wb(T0, t0 + d + steps))
            steps += d
            if abs(h) <= 7:
                break
    return h0, steps

def show(name, rgb):
    print("%-28s {%.9ff, %.9ff, %.9ff}" % (name, *rgb))

grey = [0.2, 0.2, 0.2]
cast = mat_vec(inverse(wb(40, -25)), grey)
show("cast grey", cast)
print("  chroma %.4f, solved %s -> proposal %s" % (chroma(cast), solve_wb(cast), tuple(nint(0.8 * v) for v in solve_wb(cast))))
print("  chroma after the proposal %.5f, after the full sliders %.6f" %
      (chroma(mat_vec(wb(32, -20), cast)), chroma(mat_vec(wb(40, -25), cast))))
filler = [0.05, 0.4, 0.05] # a saturated green inside the gamut
show("filler", filler)
frame = [(cast, 0)] * 400 + [(filler, 0)] * 600
e, s = estimate(frame)
print("  card frame: estimate %s share %.3f" % (e is not None, s))

for C in (0.07, 0.02):
    c = lch(0.3, C, 60)
    show("dark tint C %.2f" % C, c)
    e, s = estimate([(c, 0)] * 500 + [(filler, 0)] * 500)
    print("  chroma at luminance 0.5 %.4f, estimate %s" % (chroma_half(c), e is not None))

neutral = lch(0.6, 0, 0)
show("neutral L 0.6", neutral)
for C in (0.05, 0.03):
    plus, minus = lch(0.5, C, 0), lch(0.5, C, 180) # darker: the brightest candidate is grey
    show("tint +a C %.2f" % C, plus)
    show("tint -a C %.2f" % C, minus)
    frame = [(neutral, 0)] * 20 + [(plus, 0)] * 10 + [(minus, 0)] * 10 + [(filler, 0)] * 960
    e, s = estimate(frame)
    print("  third pass: estimate %s, share %.3f" % (e is not None, s))

for off in (6.99, 7.01):
    c = lch(0.6, 0.08, 45 + off)
    show("skin offset %.2f" % off, c)
    h0, steps = skin_steps([c] * 250, 0, 0)
    print("  h0 %.4f steps %d" % (h0, steps))

grey_half = lch(0.5, 0, 0)
show("grey L 0.5", grey_half)
for off, share in ((10, 0.12), (10, 0.03), (20, 0.12)):
    c = lch(0.6, 0.08, 45 + off)
    show("skin offset %d" % off, c)
    frame = [(grey_half, 0)] * round(share * 1000) + [(c, 1)] * 300 + [(filler, 0)] * (700 - round(share * 1000))
    e, s = estimate(frame)
    T, t = solve_wb(e)
    T0, t0 = nint(0.8 * T), nint(0.8 * t)
    h0, steps = skin_steps([c] * 300, T0, t0)
    w = min(max((0.1 - s) / 0.07, 0), 1)
    half = min(max(steps * 0.5, -10), 10) if abs(h0) > 14 else 0
    delta = nint((1 - w) * half + w * steps)
    print("  share %.3f wb %s h0 %.3f steps %d w %.3f delta %d -> tint %d" % (s, (T0, t0), h0, steps, w, delta, t0 + delta))

face = lch(0.3, 0.06, 45)
show("face L 0.3", face)
print("  exposure by face %d" % nint(3 * math.log2(0.35 / 0.3) * 50))
dark = lch(0.35 / 2 ** (2 / 3), 0, 0)
show("dark grey (+2 stops)", dark)
print("  luminance of the bright patch 0.45: stops until it stays under 0.98 -> %.2f" % math.log2(0.98 / 0.45))
for L in (0.7, 0.45):
    stops = 3 * math.log2(0.6 / L) if L > 0.6 else 0
    print("grey L %.2f -> exposure %d" % (L, nint(stops * 50)))

red_edge = [0.6, 0.0, 0.0]
Lr, ar, br = oklab(red_edge)
h = math.degrees(math.atan2(br, ar)) % 360
def inside(L, C):
    return all(v >= 0 for v in lch(L, C, h))
lo, hi = 0.0, 1.0
for _ in range(60):
    mid = (lo + hi) / 2
    lo, hi = (mid, hi) if inside(Lr, mid) else (lo, mid)
print("red edge L %.5f C %.5f (Cmax %.5f) hue %.3f" % (Lr, math.hypot(ar, br), lo, h))
show("red at 92.5%% of Cmax", lch(Lr, 0.925 * lo, h))
print("  saturation %d" % -nint(min((0.925 - 0.85) / 0.15 * 40, 40)))
for share in (0.02, 0.035, 0.05, 0.01):
    print("clipped %.3f -> highlights %s" % (share, -nint(min((share - 0.01) * 2000, 50)) if share > 0.01 else "none"))
print("shadows with P5 0.01: %d" % nint(min((0.05 - 0.01) * 600, 30)))
