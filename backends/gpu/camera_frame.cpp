/*
 * Maps an incoming Y'CbCr 4:2:0 camera buffer to the numbers its decode needs, along with names
 * for display. The code range comes from the bit depth and video or full range, the luma weights
 * come from the buffer's matrix attachment, and the transfer curve comes from its transfer
 * attachment. frameDecoding has no branch of its own for formats outside the accepted four, so
 * they decode as 8-bit video range.
 */
#include "backends/gpu/camera_frame.h"

#include "core/colorscience/colorscience.h"
#include "qls_color.h"

namespace qlet::gpu {

using namespace tavrilo::platform;

bool isAcceptedFrameFormat(FourCharCode format) {
    return format == kPixelFormat420v || format == kPixelFormat420f || format == kPixelFormatX420 ||
           format == kPixelFormatXF20;
}

bool isTenBitFormat(FourCharCode format) { return format == kPixelFormatX420 || format == kPixelFormatXF20; }

FrameDecoding frameDecoding(const PixelBuffer& buffer, bool forceRec709) {
    FrameDecoding result;
    const FourCharCode format = buffer.format();
    const bool tenBit = isTenBitFormat(format);
    // Only '420f' and 'xf20' count as full range; every other format gets video range.
    const bool full = format == kPixelFormat420f || format == kPixelFormatXF20;
    qls::float4 range = colorscience::ycbcrRangeParameters(
        tenBit ? 10 : 8, full ? colorscience::YCbCrRange::Full : colorscience::YCbCrRange::Video);
    if (tenBit) {
        // Ten-bit codes sit in the high bits of 16-bit words, which read as code * 64 / 65535 rather
        // than code / 1023: scale the range by 65472 / 65535 to match.
        const float scale = 0.9990387f;
        range = qls::float4(range.x * scale, range.y * scale, range.z * scale, range.w * scale);
    }
    qls::CameraFrameParams& p = result.params;
    p.ycbcrRange = range;

    const ColorAttachments& colour = buffer.colorAttachments();
    // Any matrix other than BT.2020 or BT.601, including none at all, falls back to the BT.709
    // weights and name.
    const bool bt2020 = colour.matrix == kMatrixBt2020;
    const bool bt601 = colour.matrix == kMatrixBt601;
    if (bt2020) {
        p.kr = 0.2627f;
        p.kb = 0.0593f;
        result.matrixName = "BT.2020";
    } else if (bt601) {
        p.kr = 0.299f;
        p.kb = 0.114f;
        result.matrixName = "BT.601";
    } else {
        p.kr = 0.2126f;
        p.kb = 0.0722f;
        result.matrixName = "BT.709";
    }
    // The BT.709 curve is used only when the attachment names it. Every other transfer, including
    // an unmarked one, decodes with the sRGB curve.
    p.transfer = colour.transfer == kTransferBt709 ? qls::kTransferBt709 : qls::kTransferSrgb;
    // BT.2020 buffers replace that choice with the BT.2020 curve, or with its HLG or PQ variant
    // when the attachment names one.
    if (bt2020) {
        p.transfer = qls::kTransferBt2020;
        if (colour.transfer == kTransferHlg) p.transfer = qls::kTransferHlg2020;
        if (colour.transfer == kTransferPq) p.transfer = qls::kTransferPq2020;
    }
    // Names follow the attachment, not the chosen curve. A buffer with no transfer attachment
    // therefore keeps an empty curveName while still decoding with the sRGB curve.
    if (p.transfer == qls::kTransferHlg2020)
        result.curveName = "HLG";
    else if (p.transfer == qls::kTransferPq2020)
        result.curveName = "PQ";
    else if (colour.transfer == kTransferBt709)
        result.curveName = "BT.709";
    else if (colour.transfer == kTransferSrgb)
        result.curveName = "sRGB";

    // This runs last, so it overrides both weights, the curve and both names. The range still
    // comes from the pixel format.
    if (forceRec709) {
        p.kr = 0.2126f;
        p.kb = 0.0722f;
        p.transfer = qls::kTransferBt709;
        result.forcedRec709 = true;
        result.matrixName = "BT.709";
        result.curveName = "BT.709";
    }
    return result;
}

// Any format not matched here, including '420v' and any format outside the accepted four, gets the
// 8-bit video-range text.
tavrilo::text::Message pixelTypeName(FourCharCode format) {
    using tavrilo::text::Message;
    // By the names Linux video tools use for the same two-plane layouts.
    if (format == kPixelFormatXF20)
        return Message::engine(QT_TRANSLATE_NOOP("Engine", "P010 · 10 бит · полный диапазон"));
    if (format == kPixelFormatX420) return Message::engine(QT_TRANSLATE_NOOP("Engine", "P010 · 10 бит"));
    if (format == kPixelFormat420f)
        return Message::engine(QT_TRANSLATE_NOOP("Engine", "NV12 · 8 бит · полный диапазон"));
    return Message::engine(QT_TRANSLATE_NOOP("Engine", "NV12 · 8 бит"));
}

} // namespace qlet::gpu
