// Depth of field on the compute device: ten kernels over the staged frame, the disparity map and the
// person mask. The circle of confusion is fitted at the disparity map's size with a colour-guided
// filter and only evaluated at full size; the disc gather runs at half size, with two coarser levels
// of its source for wide discs. The textures are kept between frames and remade on a size change.
#pragma once

#include "backends/gpu/pipelines.h"
#include "qls_dof.h"

#include <array>
#include <memory>
#include <string>

namespace qlet::gpu {

class DofPasses {
public:
    // Makes the ten pipelines; false with errorText set when one is missing.
    bool create(const std::shared_ptr<Device>& device, const std::shared_ptr<Library>& library,
                tavrilo::text::Message& errorText);
    // Remakes the frame-sized and the disparity-sized textures when their sizes change.
    void prepare(int width, int height, int disparityWidth, int disparityHeight);
    // Encodes every pass into the encoder; the result (full size, RGBA16Float) stays valid until the
    // next call. `personMask` may be null.
    std::shared_ptr<Texture> encode(tavrilo::gpu::ComputeCommandEncoder& encoder,
                                    const std::shared_ptr<Texture>& frame,
                                    const std::shared_ptr<Texture>& disparity,
                                    const std::shared_ptr<Texture>& personMask,
                                    const qls::DofUniforms& uniforms);

private:
    void dispatch(tavrilo::gpu::ComputeCommandEncoder& encoder, int pipeline, const Texture& grid);
    void box(tavrilo::gpu::ComputeCommandEncoder& encoder, int pipeline, const std::shared_ptr<Texture>& from,
             const std::shared_ptr<Texture>& scratch, const std::shared_ptr<Texture>& to, int radius);

    std::shared_ptr<Device> device_;
    std::array<std::shared_ptr<ComputePipeline>, 10> pipelines_;
    // Half size.
    std::shared_ptr<Texture> half_, guide_, halfCoc_, blurred_, source_;
    std::array<std::shared_ptr<Texture>, 3> sourceLevels_;
    // Disparity size: the four moments, their box-filtered twins, a scratch, the coefficients.
    std::array<std::shared_ptr<Texture>, 4> moments_, boxedMoments_;
    std::shared_ptr<Texture> boxScratch_, coefficients_, boxedCoefficients_;
    // Full size.
    std::shared_ptr<Texture> coc_, erosionScratch_, eroded_, output_;
    std::shared_ptr<Texture> noMask_;
};

} // namespace qlet::gpu
