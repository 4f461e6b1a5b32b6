#!/usr/bin/python3
# Golden values for skin_model_test.cpp, computed from the published formulas in double precision.
import math

def srgb_decode(v):
    return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4

def oklab(rgb):
    r, g, b = rgb
    l = 0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b
    m = 0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b
    s = 0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b
    l, m, s = (math.copysign(abs(x) ** (1 / 3), x) for x in (l, m, s))
    return (0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s)

def oklab_to_linear(lab):
    L, a, b = lab
    l = (L + 0.3963377774 * a + 0.2158037573 * b) ** 3
    m = (L - 0.1055613458 * a - 0.0638541728 * b) ** 3
    s = (L - 0.0894841775 * a - 1.2914855480 * b) ** 3
    return (4.0767416621 * l - 3.3077115913 * m + 0.2309699292 * s,
            -1.2684380046 * l + 2.6097574011 * m - 0.3413193965 * s,
            -0.0041960863 * l - 0.7034186147 * m + 1.7076147010 * s)

def fit(samples):
    samples = sorted(samples)
    n = len(samples)
    if n < 50:
        return None
    d = n // 10
    kept = samples[d:n - d]
    m = len(kept)
    if m < 50:
        return None
    ma = sum(s[1] for s in kept) / m
    mb = sum(s[2] for s in kept) / m
    aa = (sum((s[1] - ma) ** 2 for s in kept) / m + 0.0001) * 2.25
    ab = sum((s[1] - ma) * (s[2] - mb) for s in kept) / m * 2.25
    bb = (sum((s[2] - mb) ** 2 for s in kept) / m + 0.0001) * 2.25
    return ma, mb, aa, ab, bb

# The test's samples: distinct lightness, a and b on short cycles.
def samples(n):
    return [(0.3 + 0.005 * ((i * 37) % n), 0.02 + 0.0005 * (i % 7), 0.04 + 0.0003 * ((i * 3) % 11)) for i in range(n)]

print("fit 62:", ["%.9g" % v for v in fit(samples(62))])
print("fit 100:", ["%.9g" % v for v in fit(samples(100))])
print("fit 61:", fit(samples(61)))

# Inverse covariance and tone of the generic model with an identity skin zone, saturation 1.2.
ma, mb, aa, ab, bb = 0.037282467, 0.05324488, 0.0010276061, -0.0002819078, 0.0008223940
det = aa * bb - ab * ab
print("inverse:", ["%.9g" % v for v in (bb / det, -ab / det, aa / det)])
L2, a2, b2 = oklab(oklab_to_linear((0.7, ma, mb)))
print("tone identity:", "%.6f" % (math.degrees(math.atan2(b2, a2)) % 360), "%.9g" % (1.2 * math.hypot(a2, b2)))
# A skin zone that doubles red: the tone moves.
r, g, b = oklab_to_linear((0.7, ma, mb))
L3, a3, b3 = oklab((2 * r, g, b))
print("tone red x2:", "%.6f" % (math.degrees(math.atan2(b3, a3)) % 360), "%.9g" % (math.hypot(a3, b3)))

# One face pixel: bytes Y 153, Cb 115, Cr 148, full range with chroma offset 0.5, BT.709 weights,
# sRGB transfer, exposure gain 1.5, white balance diag(1.1, 1, 0.9).
y, cb, cr = 153 / 255, 115 / 255 - 0.5, 148 / 255 - 0.5
kr, kb = 0.2126, 0.0722
R = y + 2 * (1 - kr) * cr
B = y + 2 * (1 - kb) * cb
G = (y - kr * R - kb * B) / (1 - kr - kb)
lin = [srgb_decode(v) for v in (R, G, B)]
print("camera:", ["%.7f" % v for v in lin])
print("pixel oklab:", ["%.7f" % v for v in oklab((lin[0] * 1.5 * 1.1, lin[1] * 1.5, lin[2] * 1.5 * 0.9))])
