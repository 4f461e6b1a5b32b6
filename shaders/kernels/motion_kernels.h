// The kernels of the 24 fps motion blur. motionLuma, one thread per flow texel, reduces the graded
// frame to the mean luma the optical flow runs on and sums how far it lies from the previous frame as
// it was and from the previous frame moved by the flow. motionBlur, one thread per pixel, averages the
// picture along the pixel's motion over the shutter's share of the frame interval (a block of 16 px
// whose flow moves as one takes one motion for all its pixels and, moving along one axis, the mean
// over its whole path from running sums); a frame without a flow, or one the
// residuals call a cut, is copied unblurred. Their names join the frame kernels'
// table.
#ifndef QLET_SHADERS_KERNELS_MOTION_KERNELS_H
#define QLET_SHADERS_KERNELS_MOTION_KERNELS_H

#include "platform/gpu/kernel.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qlet::kernels {

namespace motion {
inline constexpr int kSourceTexture = 0;       // the graded frame (RGBA16Float), read
inline constexpr int kLumaTexture = 2;         // mean luma per flow texel (R32Float), written
inline constexpr int kPreviousLumaTexture = 3; // the previous frame's, read
// Motion per frame in frame pixels per flow texel (RGBA32Float): xy what the blur follows, zw what
// the luma pass moves the previous frame by.
inline constexpr int kFlowTexture = 4;
inline constexpr int kOutputTexture = 5;  // the blurred frame, written by motionBlur
inline constexpr int kUniformsBuffer = 0; // qls::MotionUniforms
inline constexpr int kCountersBuffer = 1; // two uint: the residuals against still and moved
// Optional: each block's BlockMotion, row by row, worked out once from this frame's flow; without it
// the blur works each block's out from the flow texture itself.
inline constexpr int kBlocksBuffer = 2;
} // namespace motion

// The table entries of these kernels, for the frame kernels' table.
std::span<const tavrilo::gpu::KernelDescriptor> motionKernelTable();

// The residuals of a flow between two luma pictures of width x height floats: of `now` against `before`
// as it was (still) and against `before` moved by the flow (moved, two floats a texel; where a texel's
// flow is none, its still residual), each summed as qls::motionResidual gives it. A flow with a
// non-finite motion explains nothing: finite false and both sums 0.
struct MotionResiduals {
    bool finite = true;
    std::uint32_t still = 0, moved = 0;
};

// How the segments a row's texels sweep cross the texels of a field, texel by texel: texel i's segment
// runs from (i + mx * from, y + my * from) to (i + mx * to, y + my * to), (mx, my) its motion, a texel
// covering its centre's half-texel around. It starts in texel (x, y) and steps `steps` times, each time
// to the next column (stepX, +1 or -1) or row (stepY) as it leaves the texel first along the segment:
// nextX and nextY are where (0 at its start, 1 at its end) it next leaves its column and its row,
// acrossX and acrossY how far it goes across one (infinite for a segment along the other axis).
struct MotionSweeps {
    std::vector<int> x, y, steps, stepX, stepY;
    std::vector<float> nextX, nextY, acrossX, acrossY;
    void resize(std::size_t count);
};

// Row y's part in carrying a motion field forward a frame, on a field of width x height texels: each
// moving texel x of the row (its motion motion[2x], motion[2x + 1]; still where its speed, the squared
// motion, is under `still`) puts its motion times `scale` into the four floats a texel of `fields`, xy at
// every texel its segment (sweeps, texel x's) passes through and zw at the texel nearest where it lands
// (x + mx, y + my), unless a texel at least as fast already put its own there: sweptSpeeds and
// landedSpeeds hold the fastest so far at each texel (-1 for none), so of equally fast motions the first
// put stays.
struct MotionCarryRow {
    const float* motion;
    float still;
    const MotionSweeps* sweeps;
    int width, height, y;
    float scale;
    float* fields;
    float* sweptSpeeds;
    float* landedSpeeds;
};

namespace scalar {
void motionBlur(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& tile);
// Both fields, the texels in row order and each segment's texels in its own order.
void motionCarryRow(const MotionCarryRow& row);
// zw alone, and xy alone (the two fields share no floats: either may go first).
void motionLandRow(const MotionCarryRow& row);
void motionSweepRow(const MotionCarryRow& row);
// Texel x's landing alone, as motionLandRow puts it.
void motionLandAt(const MotionCarryRow& row, int x);
// Texel x's segment put as motionSweepRow puts it but only off the row itself: the columns it crosses on
// the field in the row, [low, high] (low > high for none), are left to the caller.
void motionSweepOffRow(const MotionCarryRow& row, int x, int& low, int& high);
MotionResiduals motionResiduals(const float* now, const float* before, const float* motion, int width,
                                int height);
// The sweeps of texels [0, count) of row y, their motions two floats a texel, into sweeps (as large).
void motionSweeps(const float* motion, int count, int y, float from, float to, MotionSweeps& sweeps);
// The optical flow's input: `count` lumas (0..1) as bytes, rounded to nearest (half up), clamped; a NaN
// gives 0.
void motionFlowBytes(const float* lumas, std::size_t count, std::uint8_t* bytes);
} // namespace scalar

namespace lanes {
void motionBlur(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::Tile& tile);
// The luma of `count` RGBA16Float texels (four half codes each) into lumas, with the reference's
// bits; false where the machine runs the reference, which then reads the row itself.
bool motionLumaRow(const std::uint16_t* codes, int count, float* lumas);
// Adds lumas[4t] .. lumas[4t + 3] to sums[t] in that order for the first texels t of `texels`, as many as
// the lanes take whole (none where the machine runs the reference); returns how many.
int motionAddFours(const float* lumas, int texels, float* sums);
// The luma pass's residuals of texels x .. x + count - 1 of row y, added to sums (still, moved): their
// lumas `now`, their flow texels at `flow` (four floats each, what the pass moves by in zw), the
// previous lumas width x height floats `rowFloats` a row, `scale` frame pixels a flow texel. The
// reference's sums; false where the machine runs the reference, which then sums them itself.
bool motionLumaResiduals(const float* now, const float* flow, int x, int y, int count, const float* previous,
                         std::size_t rowFloats, int width, int height, float scale, std::uint32_t sums[2]);
// The reference's fields: a row whose motions reach not far takes them a vector of texels at a time, each
// texel of the row from the segments and landings over it in the row's order (those off the row by the
// reference); says whether it did.
bool motionCarryRow(const MotionCarryRow& row);
// The reference's sweeps, a vector of texels at a time (for motions within 2^30 texels).
void motionSweeps(const float* motion, int count, int y, float from, float to, MotionSweeps& sweeps);
// The reference's sums and decision, lane by lane.
MotionResiduals motionResiduals(const float* now, const float* before, const float* motion, int width,
                                int height);
// The reference's bytes, a vector of lumas at a time.
void motionFlowBytes(const float* lumas, std::size_t count, std::uint8_t* bytes);
} // namespace lanes

// Frame pixels per side of a block that may move as one.
int motionBlockPixels(unsigned scale);

// The motion a block of the picture shares when its flow texels move as one (asOne), in pixels.
struct BlockMotion {
    bool asOne = false;
    float x = 0.0f, y = 0.0f;
};
// Blocks per row and per column of a flow field `width` x `height` texels.
int motionBlocksWide(int width);
int motionBlocksHigh(int height);
// Every block's motion of a flow field of four floats a texel (the flow texture's layout), row by row,
// into blocks (motionBlocksWide x motionBlocksHigh): the table the blur takes at kBlocksBuffer.
void motionBlockTable(const float* fields, int width, int height, std::vector<BlockMotion>& blocks);
namespace lanes {
// The same table, each band's columns' least and greatest motions a vector of columns at a time.
void motionBlockTable(const float* fields, int width, int height, std::vector<BlockMotion>& blocks);
} // namespace lanes
// Block (bx, by)'s motion: from the table bound at kBlocksBuffer when it covers the flow, else from
// the flow.
BlockMotion blockMotionOf(const tavrilo::gpu::Arguments& a, const tavrilo::gpu::cpu::Texture& flow, int bx,
                          int by);

// The ends of the box a block moving as one along one axis is averaged over, relative to a pixel:
// from texel low plus lowPart to texel high plus highPart, `length` px in all.
struct BoxEnds {
    float length = 0.0f;
    int low = 0, high = 0;
    float lowPart = 0.0f, highPart = 0.0f;
};
BoxEnds boxEnds(float motionX, float motionY, float shutter);

// Whether motionBlur blurs this frame: it has a flow and the residuals see no cut.
bool motionBlurs(const tavrilo::gpu::Arguments& a);

} // namespace qlet::kernels

#endif
