// The 24 fps motion blur's kernels, with the bindings of their C++ twins in
// shaders/kernels/motion_kernels.cpp: motionLuma, one thread per flow texel, and motionBlur, one per
// pixel. The graded frame is RGBA16Float, the luma R32Float, the flow RGBA32Float; every texel is
// read with texelFetch and filtered here with the CPU device's weights and order of operations.
#include "qls_motion.h"

#if defined(QLS_KERNEL_motionLuma) || defined(QLS_KERNEL_motionBlur)
layout(set = 0, binding = 0) uniform texture2D motionSource;
layout(set = 0, binding = 4) uniform texture2D motionFlow;
layout(std430, set = 0, binding = 32) readonly buffer MotionBlock { MotionUniforms motionUniforms; };
// The residuals against the previous frame as it was and as the flow moves it.
layout(std430, set = 0, binding = 33) buffer MotionCounters { uint motionCounters[]; };

// A texel's channel between four texels of a float texture, each clamped to its edge.
vec4 motionTexels(texture2D t, float x, float y) {
    ivec2 last = textureSize(t, 0) - 1;
    int ax = int(floor(x));
    int ay = int(floor(y));
    int bx = min(ax + 1, last.x);
    int by = min(ay + 1, last.y);
    float tx = x - float(ax);
    float ty = y - float(ay);
    vec4 a = texelFetch(t, ivec2(ax, ay), 0);
    vec4 b = texelFetch(t, ivec2(bx, ay), 0);
    vec4 c = texelFetch(t, ivec2(ax, by), 0);
    vec4 d = texelFetch(t, ivec2(bx, by), 0);
    return vec4(motionBilinear(a.x, b.x, c.x, d.x, tx, ty), motionBilinear(a.y, b.y, c.y, d.y, tx, ty),
                motionBilinear(a.z, b.z, c.z, d.z, tx, ty), motionBilinear(a.w, b.w, c.w, d.w, tx, ty));
}
#endif

// The mean luma of the frame's block under a flow texel; with the check on, how far it lies from the
// previous frame as it was and as the flow moves it, summed over the frame.
#ifdef QLS_KERNEL_motionLuma
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 2) writeonly uniform image2D motionLumaTarget;
layout(set = 0, binding = 3) uniform texture2D previousLuma;
void main() {
    ivec2 size = imageSize(motionLumaTarget);
    if (outside(size)) return;
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    ivec2 frame = textureSize(motionSource, 0);
    int scale = int(clamp(motionUniforms.scale, 1u, 16u));
    int x0 = p.x * scale;
    int n = min(scale, frame.x - x0);
    if (n <= 0) return;
    int y0 = p.y * scale;
    int y1 = min(y0 + scale, frame.y);
    float sum = 0.0f;
    for (int y = y0; y < y1; ++y)
        for (int i = 0; i < n; ++i) {
            vec4 c = texelFetch(motionSource, ivec2(x0 + i, y), 0);
            sum += motionLuma(c.x, c.y, c.z);
        }
    float now = sum / float(n * (y1 - y0));
    imageStore(motionLumaTarget, p, vec4(now, 0.0f, 0.0f, 1.0f));
    if ((motionUniforms.flags & kMotionChecks) == 0u) return;
    vec4 flow = qlsRead(motionFlow, p);
    // Where this texel's content was a frame ago, if it moves as the flow says.
    float px = motionTapPosition(float(p.x), -flow.z / float(scale), 1.0f, float(size.x - 1));
    float py = motionTapPosition(float(p.y), -flow.w / float(scale), 1.0f, float(size.y - 1));
    float moved = motionTexels(previousLuma, px, py).x;
    atomicAdd(motionCounters[0], motionResidual(now, qlsRead(previousLuma, p).x));
    atomicAdd(motionCounters[1], motionResidual(now, moved));
}
#endif

// Each pixel averaged along its motion over the shutter's share of the frame interval; a frame
// without a flow, or one the residuals call a cut, copied as it is.
#ifdef QLS_KERNEL_motionBlur
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 5) writeonly uniform image2D motionTarget;

// Texel k of the row (alongRows) or column `line`, clamped to the picture.
vec4 motionTexelOnLine(bool alongRows, int line, int k) {
    ivec2 last = textureSize(motionSource, 0) - 1;
    return alongRows ? texelFetch(motionSource, ivec2(clamp(k, 0, last.x), line), 0)
                     : texelFetch(motionSource, ivec2(line, clamp(k, 0, last.y)), 0);
}

// A pixel of a block moving as one along one axis: the mean over its box. A thread sums the box's
// whole texels directly (the processor's kernels take long boxes from running sums: the same sums
// to their last bits of rounding).
vec4 motionBoxPixel(ivec2 p, vec2 motion) {
    bool alongRows = motion.x != 0.0f;
    float boxLength = motionBoxLength(motion.x, motion.y, motionUniforms.shutter);
    float halfLength = boxLength * 0.5f;
    float lowWhole = floor(-halfLength);
    float highWhole = floor(halfLength);
    float lowPart = -halfLength - lowWhole;
    float highPart = halfLength - highWhole;
    int at = alongRows ? p.x : p.y;
    int line = alongRows ? p.y : p.x;
    int low = at + int(lowWhole);
    int high = at + int(highWhole);
    vec4 a0 = motionTexelOnLine(alongRows, line, low);
    vec4 a1 = motionTexelOnLine(alongRows, line, low + 1);
    vec4 b0 = motionTexelOnLine(alongRows, line, high);
    vec4 b1 = motionTexelOnLine(alongRows, line, high + 1);
    vec4 whole = vec4(0.0f);
    for (int k = low; k < high; ++k)
        whole = whole + (motionTexelOnLine(alongRows, line, k) + motionTexelOnLine(alongRows, line, k + 1)) * 0.5f;
    vec4 mean;
    for (int c = 0; c < 4; ++c)
        mean[c] = motionBoxMean(whole[c], motionPartial(a0[c], a1[c], lowPart), motionPartial(b0[c], b1[c], highPart),
                                boxLength);
    return mean;
}

void main() {
    ivec2 size = imageSize(motionTarget);
    if (outside(size)) return;
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    vec4 own = qlsRead(motionSource, p);
    bool blurs = (motionUniforms.flags & kMotionBlurs) != 0u &&
                 !motionIsCut(motionCounters[0], motionCounters[1]);
    if (!blurs) {
        imageStore(motionTarget, p, own);
        return;
    }
    // The motion between the centres of the flow texels, the picture's edges clamped; a block whose
    // texels move as one shares the middle of their motions.
    float s = float(motionUniforms.scale);
    ivec2 flowLast = textureSize(motionFlow, 0) - 1;
    int blockSize = kMotionBlockTexels * int(max(motionUniforms.scale, 1u));
    ivec2 block = p / blockSize;
    ivec2 first = ivec2(max(kMotionBlockTexels * block.x - 1, 0), max(kMotionBlockTexels * block.y - 1, 0));
    ivec2 past = ivec2(min(kMotionBlockTexels * block.x + kMotionBlockTexels, flowLast.x),
                       min(kMotionBlockTexels * block.y + kMotionBlockTexels, flowLast.y));
    vec2 low = qlsRead(motionFlow, first).xy;
    vec2 high = low;
    bool finite = true;
    for (int fy = first.y; fy <= past.y; ++fy)
        for (int fx = first.x; fx <= past.x; ++fx) {
            vec2 m = qlsRead(motionFlow, ivec2(fx, fy)).xy;
            finite = finite && abs(m.x) <= 1e30f && abs(m.y) <= 1e30f;
            low = min(low, m);
            high = max(high, m);
        }
    vec2 motion;
    if (finite && motionMovesAsOne(low.x, high.x, low.y, high.y)) {
        motion = vec2(motionBlockMotion(low.x, high.x), motionBlockMotion(low.y, high.y));
        if (motionTakesBox(motion.x, motion.y, motionUniforms.shutter)) {
            imageStore(motionTarget, p, motionBoxPixel(p, motion));
            return;
        }
    } else {
        float fx = clamp((float(p.x) + 0.5f) / s - 0.5f, 0.0f, float(flowLast.x));
        float fy = clamp((float(p.y) + 0.5f) / s - 0.5f, 0.0f, float(flowLast.y));
        motion = motionTexels(motionFlow, fx, fy).xy;
    }
    float taps = motionTapCount(motion.x, motion.y, motionUniforms.shutter, motionUniforms.maxTaps);
    ivec2 frame = textureSize(motionSource, 0);
    ivec2 last = frame - 1;
    vec4 sum = vec4(0.0f);
    for (int i = 0; float(i) < taps; ++i) {
        float share = motionTapShare(taps, float(i), motionUniforms.shutter);
        float ox = motionTapOffset(motion.x, share, float(frame.x));
        float oy = motionTapOffset(motion.y, share, float(frame.y));
        float wholeX = floor(ox);
        float wholeY = floor(oy);
        ivec2 at = p + ivec2(int(wholeX), int(wholeY));
        ivec2 t0 = ivec2(clamp(at.x, 0, last.x), clamp(at.y, 0, last.y));
        ivec2 t1 = ivec2(clamp(at.x + 1, 0, last.x), clamp(at.y + 1, 0, last.y));
        float tx = ox - wholeX;
        float ty = oy - wholeY;
        vec4 a = texelFetch(motionSource, t0, 0);
        vec4 b = texelFetch(motionSource, ivec2(t1.x, t0.y), 0);
        vec4 c = texelFetch(motionSource, ivec2(t0.x, t1.y), 0);
        vec4 d = texelFetch(motionSource, t1, 0);
        vec4 v = vec4(motionBilinear(a.x, b.x, c.x, d.x, tx, ty), motionBilinear(a.y, b.y, c.y, d.y, tx, ty),
                      motionBilinear(a.z, b.z, c.z, d.z, tx, ty), motionBilinear(a.w, b.w, c.w, d.w, tx, ty));
        sum = vec4(motionAddTap(sum.x, v.x, taps, float(i)), motionAddTap(sum.y, v.y, taps, float(i)),
                   motionAddTap(sum.z, v.z, taps, float(i)), motionAddTap(sum.w, v.w, taps, float(i)));
    }
    imageStore(motionTarget, p, taps <= 1.0f ? own : sum / taps);
}
#endif
