#!/usr/bin/python3
# Golden values for style_transfer_test.cpp, computed from the tone model and the statistics as
# written out in words, in double precision.
import math

def smoothstep(e0, e1, x):
    t = min(max((x - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3 - 2 * t)

def model(tone, y):
    c, s, h, b = (v / 100 for v in tone)
    x = math.log2(max(y, 1e-6) / 0.18)
    x2 = x * 2 ** (0.6 * c) + s * (1 - smoothstep(-4, -0.5, x))
    if h > 0:
        x2 += 0.5 * h * smoothstep(-0.5, 2, x)
    y2 = 0.18 * 2 ** x2
    if h < 0:
        knee = 1 + 0.5 * h
        if y2 > knee:
            y2 = knee + (1 - knee) * (1 - math.exp(-(y2 - knee) / (1 - knee)))
    l = max(y2, 0) ** (1 / 3)
    if b > 0:
        l = 0.08 * b + (1 - 0.08 * b) * l
    if b < 0:
        l = l * smoothstep(0, 2 * (-0.06 * b), l)
    return l

def fit(cam, ref):
    def cost(t):
        return sum((model(t, c) - r) ** 2 for c, r in zip(cam, ref)) + 2e-8 * sum(v * v for v in t)
    best = (0, 0, 0, 0)
    best_cost = cost(best)
    def search(centre, r, k):
        nonlocal best, best_cost
        rng = lambda v: range(v - r, v + r + 1, k)
        for c in rng(centre[0]):
            for s in rng(centre[1]):
                for h in rng(centre[2]):
                    for b in rng(centre[3]):
                        t = (c, s, h, b)  # contrast, shadows, highlights, blacks
                        if any(abs(v) > 60 for v in t):
                            continue
                        v = cost(t)
                        if v < best_cost:
                            best, best_cost = t, v
    search((0, 0, 0, 0), 60, 10)
    search(best, 10, 2)
    return best

print("toneModel (contrast, shadows, highlights, blacks), Y -> L")
for tone, y in [((0, 0, 0, 0), 0.18), ((50, 0, 0, 0), 0.05), ((0, 40, 0, 0), 0.01), ((0, 0, 60, 0), 0.5),
                ((0, 0, -60, 0), 0.9), ((0, 0, 0, 50), 0.02), ((0, 0, 0, -50), 0.001), ((0, 0, 0, 0), 0.0)]:
    print(tone, y, "%.12f" % model(tone, y))

cam = [0.004, 0.03, 0.16, 0.55, 0.85]
for target in [(20, 10, -30, 10), (24, -6, 12, 0), (90, 0, 0, 0)]:
    ref = [model(target, y) for y in cam]
    print("fit of", target, "refs", ["%.12f" % r for r in ref], "->", fit(cam, ref))

# colorStats of (L, chroma) pairs
pairs = [(0.3 + 0.01 * i, 0.03 + 0.005 * i) for i in range(25)] + [(0.9, 0.02)]  # the last does not count
pairs += [(0.5 + 0.02 * (i % 3), 0.2 - 0.004 * i) for i in range(5)]
used = [(l, c) for l, c in pairs if c >= 0.03]
cs = sorted(c for _, c in used)
n = len(used)
median = cs[(n - 1) // 2]
mc = sum(c for _, c in used) / n
ml = sum(l for l, _ in used) / n
mcl = sum(c * l for l, c in used) / n
mc2 = sum(c * c for _, c in used) / n
print("colorStats n", n, "median %.12f slope %.12f" % (median, (mcl - mc * ml) / (mc2 - mc * mc)))
