#!/usr/bin/python3
# Golden values for skin_check_test.cpp: the skin check's severity and summaries computed from the
# published Oklab formulas in double precision.
import math

def oklab(rgb):
    r, g, b = rgb
    l = 0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b
    m = 0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b
    s = 0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b
    l, m, s = (math.copysign(abs(x) ** (1 / 3), x) for x in (l, m, s))
    return (0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s)

def smoothstep(e0, e1, x):
    t = min(max((x - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3 - 2 * t)

def hue_offset(h):
    o = h - 45.0
    return o - 360.0 * math.floor((o + 180.0) / 360.0)

def hue_severity(o):
    a = abs(o)
    return smoothstep(5.5, 8.5, a) + smoothstep(12.5, 15.5, a)

def chroma_severity(r):
    high = smoothstep(1.35, 1.45, r) + smoothstep(1.65, 1.75, r)
    low = 2 - smoothstep(0.65, 0.75, r) - smoothstep(0.45, 0.55, r)
    return max(high, low)

def lum(rgb):
    return 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2]

def hue_chroma(rgb):
    _, a, b = oklab(rgb)
    return math.degrees(math.atan2(b, a)) % 360, math.hypot(a, b)

def severity(before_rgb, out_rgb):
    h, c = hue_chroma(out_rgb)
    _, ba, bb = oklab(before_rgb)
    cb = math.hypot(ba, bb)
    coloured = smoothstep(0.012, 0.018, c)
    return max(hue_severity(hue_offset(h)) * coloured, chroma_severity(c / max(cb, 1e-4)) * coloured,
               2 * (1 - coloured), 2 * smoothstep(0.97, 0.99, lum(out_rgb)))

skin = (0.55, 0.36, 0.27)
pairs = [("skin as shot", skin, skin),
         ("near the line", skin, (0.56, 0.35, 0.27)),
         ("yellow cast", skin, (0.55, 0.375, 0.27)),
         ("richer", skin, (0.60, 0.34, 0.22)),
         ("paler", skin, (0.50, 0.38, 0.31)),
         ("almost grey", (0.45, 0.40, 0.375), (0.45, 0.40, 0.375)),
         ("green cast", skin, (0.45, 0.42, 0.25)),
         ("magenta cast", skin, (0.55, 0.30, 0.35)),
         ("grey", skin, (0.40, 0.40, 0.40)),
         ("clipped", skin, (0.99, 0.985, 0.98)),
         ("oversaturated", skin, (0.70, 0.30, 0.15)),
         ("faded", skin, (0.44, 0.38, 0.34))]
for name, before, out in pairs:
    h, c = hue_chroma(out)
    print("%-14s offset %8.4f ratio %.5f severity %.6f" %
          (name, hue_offset(h), c / math.hypot(*oklab(before)[1:]), severity(before, out)))

def overlay(enc, sev, mask):
    br = lum(enc)
    g, y, r = (0.2, 0.85, 0.3), (1.0, 0.85, 0.1), (1.0, 0.15, 0.12)
    mix = lambda a, b, t: tuple(a[i] + (b[i] - a[i]) * t for i in range(3))
    zone = mix(g, y, sev) if sev <= 1 else mix(y, r, min(sev - 1, 1))
    skin_colour = tuple(z * (0.3 + 0.7 * br) for z in zone)
    return mix((0.75 * br,) * 3, skin_colour, smoothstep(0.35, 0.65, mask))

for args in [((0.8, 0.6, 0.5), 0.0, 1.0), ((0.8, 0.6, 0.5), 1.5, 1.0), ((0.8, 0.6, 0.5), 1.0, 0.5),
             ((0.2, 0.4, 0.9), 2.0, 0.0)]:
    print("overlay", args, ["%.6f" % v for v in overlay(*args)])

# A made-up face for the summary: 60 samples of four colours with the unchanged (identity) look, so
# the output is the sample itself and every coloured ratio is 1.
face = ([(0.56, 0.35, 0.27)] * 20 + [(0.55, 0.375, 0.27)] * 24 + [(0.40, 0.40, 0.40)] * 10 +
        [(0.99, 0.985, 0.98)] * 6)
offsets, ratios, chromas, clipped = [], [], [], 0
for c in face:
    h, ch = hue_chroma(c)
    chromas.append(ch)
    if lum(c) >= 0.98:
        clipped += 1
    if ch < 0.015:
        ratios.append(0.0)
        continue
    offsets.append(hue_offset(h))
    ratios.append(1.0)
med = lambda v: sorted(v)[len(v) // 2] if v else 0.0
print("summary: offset %.5f ratio %.5f clipped %.5f chroma %.6f" %
      (med(offsets), med(ratios), clipped / len(face), med(chromas)))
