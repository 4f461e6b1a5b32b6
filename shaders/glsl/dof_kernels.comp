// The depth-of-field kernels (dofHalf ... dofComposite) and the whole-image kernels the frame loop
// does not run (processLinearBuffer, renderSrgbImage, textureOverlayImage, applyMakeupBuffer), with
// the bindings of their C++ twins in shaders/kernels. The depth-of-field working textures are 32-bit
// float (RGBA32Float, R32Float); the frame and the disparity map are float textures, the person mask
// 8-bit codes. Every texture is filtered here with the CPU device's weights and order of operations.

// ---- reading as the CPU device does ----

// Bilinear filtering of a float texture, clamped to its edge, with the vertical step first: how the
// CPU kernels filter a small map once per frame row and then along the row.
vec4 qlsSampleRows(texture2D t, vec2 coordinate) {
    ivec2 size = textureSize(t, 0);
    float fx = coordinate.x * float(size.x) - 0.5f;
    float fy = coordinate.y * float(size.y) - 0.5f;
    float x0 = floor(qlsClamp(fx, -8388608.0f, 8388608.0f));
    float y0 = floor(qlsClamp(fy, -8388608.0f, 8388608.0f));
    float tx = fx - x0;
    float ty = fy - y0;
    ivec2 p = ivec2(int(x0), int(y0));
    vec4 left = qlsLerp(qlsRead(t, p), qlsRead(t, p + ivec2(0, 1)), ty);
    vec4 right = qlsLerp(qlsRead(t, p + ivec2(1, 0)), qlsRead(t, p + ivec2(1, 1)), ty);
    return qlsLerp(left, right, tx);
}

vec4 qlsSampleRows(utexture2D t, int binding, vec2 coordinate) {
    ivec2 size = textureSize(t, 0);
    float fx = coordinate.x * float(size.x) - 0.5f;
    float fy = coordinate.y * float(size.y) - 0.5f;
    float x0 = floor(qlsClamp(fx, -8388608.0f, 8388608.0f));
    float y0 = floor(qlsClamp(fy, -8388608.0f, 8388608.0f));
    float tx = fx - x0;
    float ty = fy - y0;
    ivec2 p = ivec2(int(x0), int(y0));
    vec4 left = qlsLerp(qlsRead(t, binding, p), qlsRead(t, binding, p + ivec2(0, 1)), ty);
    vec4 right = qlsLerp(qlsRead(t, binding, p + ivec2(1, 0)), qlsRead(t, binding, p + ivec2(1, 1)), ty);
    return qlsLerp(left, right, tx);
}

// A texel of one level, clamped to that level's edge.
vec4 qlsReadLevel(texture2D t, ivec2 p, int level) {
    ivec2 size = textureSize(t, level);
    return texelFetch(t, clamp(p, ivec2(0), size - 1), level);
}

// Bilinear filtering of one level at a position in its texels (already minus one half).
vec4 qlsBilinearLevel(texture2D t, vec2 position, int level) {
    float x0 = floor(qlsClamp(position.x, -8388608.0f, 8388608.0f));
    float y0 = floor(qlsClamp(position.y, -8388608.0f, 8388608.0f));
    float tx = position.x - x0;
    float ty = position.y - y0;
    ivec2 p = ivec2(int(x0), int(y0));
    return qlsLerp(
        qlsLerp(qlsReadLevel(t, p, level), qlsReadLevel(t, p + ivec2(1, 0), level), tx),
        qlsLerp(qlsReadLevel(t, p + ivec2(0, 1), level), qlsReadLevel(t, p + ivec2(1, 1), level), tx), ty);
}

#if defined(QLS_KERNEL_dofMoments) || defined(QLS_KERNEL_dofCoefficients) ||                                 \
    defined(QLS_KERNEL_dofCocFull) || defined(QLS_KERNEL_dofSource) || defined(QLS_KERNEL_dofGather)
layout(std430, set = 0, binding = 32) readonly buffer DofBlock { DofUniforms dof; };
#endif

// The half-size frame and its guide: each the mean of a 2x2 block, clamped at the frame's edge.
#ifdef QLS_KERNEL_dofHalf
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 0) uniform texture2D frame;
layout(set = 0, binding = 1) writeonly uniform image2D halfFrame;
layout(set = 0, binding = 2) writeonly uniform image2D guideFrame;
void main() {
    ivec2 size = imageSize(halfFrame);
    if (outside(size)) return;
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    ivec2 last = textureSize(frame, 0) - 1;
    int l = min(2 * p.x, last.x);
    int r = min(2 * p.x + 1, max(last.x, 0));
    int top = min(2 * p.y, last.y);
    int bottom = min(2 * p.y + 1, last.y);
    vec3 mean = (texelFetch(frame, ivec2(l, top), 0).xyz + texelFetch(frame, ivec2(r, top), 0).xyz +
                 texelFetch(frame, ivec2(l, bottom), 0).xyz + texelFetch(frame, ivec2(r, bottom), 0).xyz) *
                0.25f;
    imageStore(halfFrame, p, vec4(mean, 1.0f));
    imageStore(guideFrame, p, vec4(dofGuide(mean), 1.0f));
}
#endif

// The guided filter's moments on the disparity map's grid (textures 2-5).
#ifdef QLS_KERNEL_dofMoments
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 0) uniform texture2D guide;
layout(set = 0, binding = 1) uniform texture2D disparity;
layout(set = 0, binding = 2) writeonly uniform image2D guideCoc;
layout(set = 0, binding = 3) writeonly uniform image2D guideTimesCoc;
layout(set = 0, binding = 4) writeonly uniform image2D outerA;
layout(set = 0, binding = 5) writeonly uniform image2D outerB;
void main() {
    ivec2 size = imageSize(guideCoc);
    if (outside(size)) return;
    Pixel px = pixelOf(size);
    vec4 g = qlsSample(guide, px.framePosition);
    float coc = circleOfConfusion(dof, normalizedDisparity(dof, qlsRead(disparity, px.p).x));
    DofMoments m = dofMoments(g.xyz, coc);
    imageStore(guideCoc, px.p, m.guideCoc);
    imageStore(guideTimesCoc, px.p, m.guideTimesCoc);
    imageStore(outerA, px.p, m.outerA);
    imageStore(outerB, px.p, m.outerB);
}
#endif

// The box mean (four channels) and the erosion (one) along one axis, clamped at the edges.
#if defined(QLS_KERNEL_dofBox) || defined(QLS_KERNEL_dofErode)
layout(set = 0, binding = 0) uniform texture2D axisInput;
layout(set = 0, binding = 1) writeonly uniform image2D axisOutput;
struct BoxParams {
    int radius;
    int horizontal;
};
layout(std430, set = 0, binding = 32) readonly buffer BoxBlock { BoxParams box; };
ivec2 axisStep() { return box.horizontal != 0 ? ivec2(1, 0) : ivec2(0, 1); }
#endif

#ifdef QLS_KERNEL_dofBox
#define QLS_KERNEL_SELECTED
void main() {
    ivec2 size = imageSize(axisOutput);
    if (outside(size)) return;
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    int radius = max(box.radius, 0);
    vec4 sum = vec4(0.0f);
    for (int k = -radius; k <= radius; ++k)
        sum += qlsRead(axisInput, p + axisStep() * k);
    imageStore(axisOutput, p, sum * (1.0f / float(2 * radius + 1)));
}
#endif

#ifdef QLS_KERNEL_dofErode
#define QLS_KERNEL_SELECTED
void main() {
    ivec2 size = imageSize(axisOutput);
    if (outside(size)) return;
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    int radius = max(box.radius, 0);
    // A NaN tap leaves the minimum as it was.
    float least = qlsRead(axisInput, p).x;
    for (int k = -radius; k <= radius; ++k) {
        float v = qlsRead(axisInput, p + axisStep() * k).x;
        least = v < least ? v : least;
    }
    imageStore(axisOutput, p, vec4(least, 0.0f, 0.0f, 0.0f));
}
#endif

#ifdef QLS_KERNEL_dofCoefficients
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 0) uniform texture2D boxedGuideCoc;
layout(set = 0, binding = 1) uniform texture2D boxedGuideTimesCoc;
layout(set = 0, binding = 2) uniform texture2D boxedOuterA;
layout(set = 0, binding = 3) uniform texture2D boxedOuterB;
layout(set = 0, binding = 4) writeonly uniform image2D coefficients;
void main() {
    ivec2 size = imageSize(coefficients);
    if (outside(size)) return;
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    imageStore(coefficients, p,
               guidedCoefficients(qlsRead(boxedGuideCoc, p), qlsRead(boxedGuideTimesCoc, p),
                                  qlsRead(boxedOuterA, p), qlsRead(boxedOuterB, p), dof.guideEpsilon));
}
#endif

// The full-size CoC from the boxed coefficients, the disparity and the person mask.
#ifdef QLS_KERNEL_dofCocFull
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 0) uniform texture2D frame;
layout(set = 0, binding = 1) uniform texture2D coefficients;
layout(set = 0, binding = 2) uniform texture2D disparity;
layout(set = 0, binding = 3) uniform utexture2D personMask;
layout(set = 0, binding = 4) writeonly uniform image2D coc;
void main() {
    ivec2 size = imageSize(coc);
    if (outside(size)) return;
    Pixel px = pixelOf(size);
    vec4 coefficient = qlsSampleRows(coefficients, px.framePosition);
    float d = qlsSampleRows(disparity, px.framePosition).x;
    float person = qlsSampleRows(personMask, 3, px.framePosition).x;
    vec3 colour = qlsRead(frame, px.p).xyz;
    float r = guidedRadius(dof, coefficient, dofGuide(colour), normalizedDisparity(dof, d), person);
    imageStore(coc, px.p, vec4(r, 0.0f, 0.0f, 0.0f));
}
#endif

// The half-size gather source (the first level) and the half-size CoC.
#ifdef QLS_KERNEL_dofSource
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 0) uniform texture2D frame;
layout(set = 0, binding = 1) uniform texture2D coc;
layout(set = 0, binding = 2) writeonly uniform image2D source;
layout(set = 0, binding = 3) writeonly uniform image2D halfCoc;
void main() {
    ivec2 size = imageSize(source);
    if (outside(size)) return;
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    ivec2 last = textureSize(frame, 0) - 1;
    vec4 sum = vec4(0.0f);
    float radii = 0.0f;
    for (int k = 0; k < 4; ++k) {
        ivec2 q = ivec2(2 * p.x + (k & 1), min(2 * p.y + (k >> 1), last.y));
        float radius = qlsRead(coc, q).x;
        sum =
            sum + dofSourceTexel(dof, texelFetch(frame, ivec2(min(q.x, max(last.x, 0)), q.y), 0).xyz, radius);
        radii += radius;
    }
    imageStore(source, p, sum * 0.25f);
    imageStore(halfCoc, p, vec4(radii * 0.25f, 0.0f, 0.0f, 0.0f));
}
#endif

// The next level of the gather source: the mean of a 2x2 block of the level above.
#ifdef QLS_KERNEL_dofDownsample
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 0) uniform texture2D above;
layout(set = 0, binding = 1) writeonly uniform image2D below;
void main() {
    ivec2 size = imageSize(below);
    if (outside(size)) return;
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    vec4 sum = qlsRead(above, 2 * p) + qlsRead(above, 2 * p + ivec2(1, 0)) +
               qlsRead(above, 2 * p + ivec2(0, 1)) + qlsRead(above, 2 * p + ivec2(1, 1));
    imageStore(below, p, sum * 0.25f);
}
#endif

// The disc gather over the source's levels (up to three), at half size.
#ifdef QLS_KERNEL_dofGather
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 0) uniform texture2D source;
layout(set = 0, binding = 1) uniform texture2D halfFrame;
layout(set = 0, binding = 2) uniform texture2D halfCoc;
layout(set = 0, binding = 3) writeonly uniform image2D blurred;
const uint kMaxDiscSamples = 128u;
const int kGatherLevels = 3;
void main() {
    ivec2 size = imageSize(blurred);
    if (outside(size)) return;
    ivec2 p = ivec2(gl_GlobalInvocationID.xy);
    int levels = min(textureQueryLevels(source), kGatherLevels);
    uint count = min(max(dof.sampleCount, 1u), kMaxDiscSamples);
    float radius = 0.5f * qlsRead(halfCoc, p).x;
    vec4 total = vec4(0.0f);
    if (radius >= 0.25f) {
        float lod = min(discLevel(radius, count), float(levels - 1));
        int lower = int(floor(lod));
        int upper = min(lower + 1, levels - 1);
        float between = lod - float(lower);
        if (upper == lower) between = 0.0f;
        ivec2 nearSize = textureSize(source, lower);
        ivec2 farSize = textureSize(source, upper);
        vec2 nearScale = vec2(float(nearSize.x) / float(size.x), float(nearSize.y) / float(size.y));
        vec2 farScale = vec2(float(farSize.x) / float(size.x), float(farSize.y) / float(size.y));
        for (uint k = 0u; k < count; ++k) {
            vec2 d = discSample(k, count);
            vec2 q = vec2(float(p.x) + 0.5f + d.x * radius, float(p.y) + 0.5f + d.y * radius);
            float reach = 0.5f * qlsRead(halfCoc, ivec2(int(floor(q.x)), int(floor(q.y)))).x;
            float w = discReach(reach, length(d) * radius);
            if (w <= 0.0f) continue;
            vec4 texel = qlsBilinearLevel(source, q * nearScale - 0.5f, lower);
            if (between > 0.0f)
                texel += (qlsBilinearLevel(source, q * farScale - 0.5f, upper) - texel) * between;
            total += texel * w;
        }
    }
    vec3 own = boostHighlight(dof, qlsRead(halfFrame, p).xyz);
    imageStore(blurred, p, vec4(gatheredColour(total, own, radius), 1.0f));
}
#endif

// The frame with the blurred one over it where the CoC blurs.
#ifdef QLS_KERNEL_dofComposite
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 0) uniform texture2D frame;
layout(set = 0, binding = 1) uniform texture2D blurred;
layout(set = 0, binding = 2) uniform texture2D coc;
layout(set = 0, binding = 3) writeonly uniform image2D outputFrame;
void main() {
    ivec2 size = imageSize(outputFrame);
    if (outside(size)) return;
    Pixel px = pixelOf(size);
    vec3 colour = qlsRead(frame, px.p).xyz;
    float w = blurCoverage(qlsRead(coc, px.p).x);
    if (w > 0.0f) colour = mix(colour, qlsSample(blurred, px.framePosition).xyz, w);
    imageStore(outputFrame, px.p, vec4(colour, 1.0f));
}
#endif

// ---- whole images ----

// Linear Rec.709 RGB with the skin mask in w, one thread per pixel index (the grid's first row).
#ifdef QLS_KERNEL_processLinearBuffer
#define QLS_KERNEL_SELECTED
layout(std430, set = 0, binding = 32) readonly buffer InputPixels { vec4 inputPixels[]; };
layout(std430, set = 0, binding = 33) writeonly buffer OutputPixels { vec4 outputPixels[]; };
layout(std430, set = 0, binding = 34) readonly buffer UniformsBlock { PipelineUniforms uniforms; };
struct BufferGeometry {
    vec2 size;
    uint width;
    uint count;
};
layout(std430, set = 0, binding = 35) readonly buffer GeometryBlock { BufferGeometry geometry; };
// The shared maths' length() stands for the vector length; the arrays' own are needed here.
#undef length
uint inputCount() { return uint(inputPixels.length()); }
uint outputCount() { return uint(outputPixels.length()); }
#define length qlsLength
void main() {
    uint index = gl_GlobalInvocationID.x;
    // Buffers shorter than the count are read and written only as far as they go.
    if (gl_GlobalInvocationID.y != 0u || index >= geometry.count || geometry.width == 0u ||
        index >= inputCount() || index >= outputCount())
        return;
    vec4 pixel = inputPixels[index];
    vec2 centre = vec2(float(index % geometry.width) + 0.5f, float(index / geometry.width) + 0.5f);
    outputPixels[index] = vec4(processPixel(pixel.xyz, centre, geometry.size, pixel.w, uniforms), 1.0f);
}
#endif

// The makeup alone over pixels in buffers: linear RGB with the hair weight in w, each pixel's
// position in frame pixels, and its body-skin value.
#ifdef QLS_KERNEL_applyMakeupBuffer
#define QLS_KERNEL_SELECTED
layout(std430, set = 0, binding = 32) readonly buffer InputPixels { vec4 inputPixels[]; };
layout(std430, set = 0, binding = 33) readonly buffer Positions { vec2 positions[]; };
layout(std430, set = 0, binding = 34) writeonly buffer OutputPixels { vec4 outputPixels[]; };
layout(std430, set = 0, binding = 35) readonly buffer MakeupBlock { MakeupShape makeupShape; };
layout(std430, set = 0, binding = 36) readonly buffer CountBlock { uint pixelCount; };
layout(std430, set = 0, binding = 37) readonly buffer BodySkin { float bodySkin[]; };
#undef length
bool withinBuffers(uint index) {
    return index < uint(inputPixels.length()) && index < uint(positions.length()) &&
           index < uint(outputPixels.length()) && index < uint(bodySkin.length());
}
#define length qlsLength
void main() {
    uint index = gl_GlobalInvocationID.x;
    if (gl_GlobalInvocationID.y != 0u || index >= pixelCount || !withinBuffers(index)) return;
    vec4 pixel = inputPixels[index];
    outputPixels[index] =
        vec4(applyMakeup(pixel.xyz, positions[index], makeupShape, pixel.w, bodySkin[index]), 1.0f);
}
#endif

// An sRGB-encoded 8-bit picture graded without the skin stages (mask 0) and dithered to 8 bits;
// bloom and halation fields at textures 2 and 3.
#ifdef QLS_KERNEL_renderSrgbImage
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 0) uniform utexture2D picture;
layout(set = 0, binding = 1) writeonly uniform image2D outputImage;
layout(set = 0, binding = 2) uniform texture2D bloomField;
layout(set = 0, binding = 3) uniform texture2D halationField;
layout(std430, set = 0, binding = 32) readonly buffer UniformsBlock { PipelineUniforms uniforms; };
layout(std430, set = 0, binding = 33) readonly buffer FrameNumber { uint frameNumber; };
void main() {
    ivec2 size = imageSize(outputImage);
    if (outside(size)) return;
    Pixel px = pixelOf(size);
    vec3 linear = srgbDecode(qlsRead(picture, 0, px.p).xyz);
    PixelEffects fx = pixelEffects(bloomField, halationField, px, frameNumber, uniforms);
    vec3 processed = processPixel(linear, px.centre, px.size, 0.0f, fx, uniforms);
    vec3 result =
        ditherQuantize(saturate(srgbEncode(processed)), ditherNoise(uvec2(px.p), frameNumber), 255.0f);
    imageStore(outputImage, px.p, vec4(result, 1.0f));
}
#endif

// A linear picture with the texture layer over it, as a camera frame gets it.
#ifdef QLS_KERNEL_textureOverlayImage
#define QLS_KERNEL_SELECTED
layout(set = 0, binding = 0) uniform texture2D picture;
layout(set = 0, binding = 1) writeonly uniform image2D outputImage;
layout(set = 0, binding = 2) uniform utexture2D layer;
layout(std430, set = 0, binding = 32) readonly buffer OverlayBlock { TextureOverlay overlay; };

void main() {
    ivec2 size = imageSize(outputImage);
    if (outside(size)) return;
    Pixel px = pixelOf(size);
    vec4 pixel = qlsRead(picture, px.p);
    vec3 result = pixel.xyz;
    if (overlay.amount > 0.0f)
        result = stageTexture(
            result, qlsSampleLayer(layer, 2, textureCoordinate(px.framePosition, overlay), overlay.lod),
            overlay);
    imageStore(outputImage, px.p, vec4(result, pixel.w));
}
#endif
