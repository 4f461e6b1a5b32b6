// A camera frame as the face models see it: gamma-encoded R'G'B' in 0..1, read straight from the
// Y'CbCr 4:2:0 buffer, and the square (possibly turned) regions of it that become a model's input.
#pragma once

#include "core/face/face_mesh.h"
#include "core/face/makeup_shape.h"
#include "platform/video/pixel_buffer.h"
#include "qls_frame.h"

#include <span>
#include <vector>

namespace qlet::face {

class FramePicture {
public:
    // `params` gives the frame's Y'CbCr range and matrix weights, as the frame loop decodes it. A buffer
    // that is not 4:2:0 Y'CbCr makes a picture that is not valid.
    FramePicture(const tavrilo::platform::PixelBuffer& buffer, const qls::CameraFrameParams& params);

    bool valid() const { return valid_; }
    int width() const { return buffer_.width(); }
    int height() const { return buffer_.height(); }

    // The colour at a point in frame pixels (pixel centres at +0.5), bilinear; what lies outside the
    // frame is black, so the edge fades to black over one pixel.
    qls::float3 rgb(float x, float y) const;

    // The frame averaged over `factor` × `factor` pixel blocks (factor a power of two), for the blocks
    // [x0, x0 + columns) × [y0, y0 + rows): R, G, B per block, rows top to bottom. A block reads at most
    // 4 × 4 of its pixels, spread evenly about its centre, so its cost does not grow with the factor;
    // the part of a block outside the frame counts as black, as in rgb().
    void blocks(int factor, int x0, int y0, int columns, int rows, std::vector<float>& out) const;

private:
    float luma(int x, int y) const;
    qls::float2 chroma(int x, int y) const;
    // Chroma at a point in frame pixels, bilinear between the chroma samples, clamped at the edges.
    qls::float2 chromaAt(float x, float y) const;
    qls::float3 colour(float y, qls::float2 cbcr) const;
    template <typename Word>
    void blocksOf(int factor, int x0, int y0, int columns, int rows, std::vector<float>& out) const;

    const tavrilo::platform::PixelBuffer& buffer_;
    qls::float3 offset_, perY_, perCb_, perCr_; // the colour of the codes (Y', Cb, Cr), before clamping
    bool valid_ = false;
    bool sixteenBit_ = false;
};

// Renders the square `region` (centre, side and turn in frame pixels) into `out`: size × size × 3
// floats, rows top to bottom, each value lo + (hi - lo) × the colour. `mirror` flips it left to right.
// A region much larger than the input is read from the frame averaged over blocks about as large as
// an input pixel, so small inputs of a large frame do not alias and cost the same at any frame size.
void renderRegion(const FramePicture& picture, const MeshCrop& region, int size, float lo, float hi,
                  bool mirror, std::span<float> out);

// The luma and the interleaved Cb, Cr planes of a bi-planar 4:2:0 buffer as the CPU's face code reads
// them (the lid search, the face's signature).
CameraPlanes cameraPlanesOf(const tavrilo::platform::PixelBuffer& buffer);

// A point of a size × size input of `region` (input pixels, top-left origin) in frame pixels; `mirror`
// as for renderRegion.
qls::float2 regionToFrame(const MeshCrop& region, int size, bool mirror, qls::float2 q);

} // namespace qlet::face
