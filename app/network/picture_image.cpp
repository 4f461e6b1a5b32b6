/*
 * Converts an NV12 or P010 pixel buffer to packed BGRA through one swscale context, kept across
 * calls, using the picture's matrix and range for the source and full range for the output.
 */
#include "app/network/picture_image.h"

extern "C" {
#include <libswscale/swscale.h>
}

namespace tavrilo::network {

PictureConverter::~PictureConverter() { sws_freeContext(context_); }

bool PictureConverter::convert(const platform::PixelBuffer& picture, std::vector<std::uint8_t>& bgra) {
    using platform::fourCharCode;
    AVPixelFormat source = AV_PIX_FMT_NONE;
    // The range comes from the colour attachments below, not from the format code.
    switch (picture.format()) {
    case fourCharCode("420v"):
    case fourCharCode("420f"):
        source = AV_PIX_FMT_NV12;
        break;
    case fourCharCode("x420"):
    case fourCharCode("xf20"):
        source = AV_PIX_FMT_P010LE;
        break;
    default:
        return false;
    }
    const int width = picture.width(), height = picture.height();
    if (width < 1 || height < 1) return false;
    // Returns the same context while size and formats match; otherwise frees it and makes a new
    // one.
    context_ = sws_getCachedContext(context_, width, height, source, width, height, AV_PIX_FMT_BGRA,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!context_) return false;
    const auto& colour = picture.colorAttachments();
    // Any other matrix falls back to BT.709.
    const int space = colour.matrix == platform::kMatrixBt601    ? SWS_CS_ITU601
                      : colour.matrix == platform::kMatrixBt2020 ? SWS_CS_BT2020
                                                                 : SWS_CS_ITU709;
    const int fullRange = colour.range == platform::ColorRange::full ? 1 : 0;
    // Brightness 0, and contrast and saturation of 1 << 16, which is 1.0 in 16.16 fixed point.
    sws_setColorspaceDetails(context_, sws_getCoefficients(space), fullRange,
                             sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    // For example, 1920 x 1080 gives 8,294,400 bytes.
    bgra.resize(std::size_t(width) * std::size_t(height) * 4);
    const std::uint8_t* planes[4] = {picture.planeData(0), picture.planeData(1), nullptr, nullptr};
    const int strides[4] = {int(picture.bytesPerRow(0)), int(picture.bytesPerRow(1)), 0, 0};
    std::uint8_t* target[4] = {bgra.data(), nullptr, nullptr, nullptr};
    const int targetStrides[4] = {width * 4, 0, 0, 0};
    // sws_scale returns the height written, so fewer rows counts as a failure.
    return sws_scale(context_, planes, strides, 0, height, target, targetStrides) == height;
}

} // namespace tavrilo::network
