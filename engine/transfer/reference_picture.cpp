/*
 * Turns a reference picture file into the inputs of style transfer. A checked source is decoded
 * once at several sizes into 8-bit RGB, which can be turned by an orientation, handed to the face
 * detector as a Y'CbCr camera frame, converted to one linear sample per pixel with a face flag, or
 * encoded as base64 JPEG. The functions share no state. detectFaces returns boxes in shares of the
 * picture with the origin at the bottom left, the same space in which referenceSamples tests pixel
 * centres.
 */
#include "engine/transfer/reference_picture.h"

#include "engine/face/face_detector.h"
#include "engine/face/frame_picture.h"
#include "platform/encoding/base64.h"
#include "platform/picture/orientation.h"
#include "platform/video/pixel_buffer.h"
#include "qls_color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace qlet::transfer {

namespace {

using analysis::ReferenceSample;

// jpegFailure casts info->err back to this struct, which relies on manager being the first member.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

// libjpeg's error_exit must not return, so it jumps back to the setjmp in jpegBase64 and ends the
// encoding there.
void jpegFailure(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
// Warnings and trace messages are dropped instead of being written out.
void silentJpegMessage(j_common_ptr, int) {}

} // namespace

std::optional<ImageSource> openImageSource(const std::filesystem::path& file, tavrilo::text::Message& error) {
    return tavrilo::platform::openPicture(file, error);
}

std::vector<std::optional<RgbPicture>>
createScaledImages(const ImageSource& source, std::span<const int> sizes, tavrilo::text::Message* reason) {
    std::vector<std::optional<RgbPicture>> pictures(sizes.size());
    // One decoding serves every size; a size whose entry came back empty keeps an empty picture
    // here too.
    auto decoded = tavrilo::platform::decodeScaled(source, sizes, reason);
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        if (!decoded[i]) continue;
        // Premultiplied colour is the picture drawn over black; the alpha is dropped.
        const tavrilo::platform::RgbaPicture& rgba = *decoded[i];
        RgbPicture& rgb = pictures[i].emplace();
        rgb.width = rgba.width;
        rgb.height = rgba.height;
        // The size_t product keeps large pictures from overflowing int. Each 4-byte pixel gives
        // its first three bytes, e.g. pixel 2 copies bytes 8..10 to 6..8.
        const std::size_t pixels = std::size_t(rgba.width) * std::size_t(rgba.height);
        rgb.bytes.resize(pixels * 3);
        for (std::size_t p = 0; p < pixels; ++p)
            std::memcpy(&rgb.bytes[3 * p], &rgba.bytes[4 * p], 3);
    }
    return pictures;
}

std::optional<RgbPicture> createScaledImage(const ImageSource& source, int size) {
    const int sizes[] = {size};
    // The single-size call collects no reason, and front() exists because the result has one entry
    // per size.
    return std::move(createScaledImages(source, sizes).front());
}

RgbPicture oriented(const RgbPicture& picture, int orientation) {
    RgbPicture turned = picture;
    // The copy is turned in place, so the caller's picture stays as it was.
    tavrilo::platform::orientPixels(turned.bytes, turned.width, turned.height, 3, orientation);
    return turned;
}

std::vector<FaceRect> detectFaces(const RgbPicture& picture, std::unique_ptr<neural::NeuralModel> model) {
    using namespace tavrilo::platform;
    if (!model || picture.width <= 0 || picture.height <= 0) return {};
    // The detector reads camera frames: the picture as full-range BT.709 Y'CbCr 4:2:0.
    PixelBufferResult made = PixelBuffer::make(kPixelFormat420f, picture.width, picture.height);
    if (!made) return {};
    PixelBuffer& buffer = *made.buffer;
    // The same range goes to the detector in params, so the compression here and the expansion
    // there agree.
    const qls::float4 range(0.0f, 1.0f, 0.5f, 1.0f);
    const auto at = [&](int x, int y) {
        const std::uint8_t* p =
            &picture.bytes[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 3];
        return qls::ycbcrCompress(qls::rgbToYcbcr709(qls::float3(p[0], p[1], p[2]) * (1.0f / 255.0f)), range);
    };
    // Clamps to 0..1 and rounds to a byte, e.g. 0.5 gives 127.5 and lround makes it 128.
    const auto code = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Plane 0 takes one luma byte per pixel, with rows bytesPerRow apart, which can exceed the
    // width.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            buffer.planeData(0)[std::size_t(y) * buffer.bytesPerRow(0) + std::size_t(x)] = code(at(x, y).x);
    // Plane 1 holds Cb,Cr byte pairs, one per 2x2 block. Blocks at an odd edge average fewer
    // pixels, e.g. width 5 gives the last column cx = 2 only x = 4, so n is 2 over two rows.
    for (int cy = 0; cy < buffer.planeHeight(1); ++cy)
        for (int cx = 0; cx < buffer.planeWidth(1); ++cx) {
            qls::float3 sum(0.0f);
            float n = 0.0f;
            for (int y = 2 * cy; y < std::min(2 * cy + 2, picture.height); ++y)
                for (int x = 2 * cx; x < std::min(2 * cx + 2, picture.width); ++x) {
                    sum = sum + at(x, y);
                    n += 1.0f;
                }
            std::uint8_t* pair =
                buffer.planeData(1) + std::size_t(cy) * buffer.bytesPerRow(1) + 2 * std::size_t(cx);
            pair[0] = code(sum.y / n);
            pair[1] = code(sum.z / n);
        }
    qls::CameraFrameParams params{};
    params.ycbcrRange = range;
    params.kr = qls::kBt709Kr;
    params.kb = qls::kBt709Kb;
    params.transfer = qls::kTransferSrgb;
    const face::FramePicture frame(buffer, params);
    face::FaceDetector detector(std::move(model));
    std::vector<face::FaceBox> boxes;
    tavrilo::text::Message error;
    // A failed detection gives no faces; its message is not passed on.
    if (!detector.detect(frame, boxes, error)) return {};
    std::vector<FaceRect> faces;
    // Boxes are taken as pixels from the top left. In a 200x100 picture, centre (50,30) with size
    // 20x10 becomes x = 0.2, y = 1 - 35/100 = 0.65, width 0.1, height 0.1.
    const double w = picture.width, h = picture.height;
    for (const face::FaceBox& box : boxes)
        faces.push_back({(box.center.x - 0.5 * box.width) / w, 1.0 - (box.center.y + 0.5 * box.height) / h,
                         box.width / w, box.height / h});
    return faces;
}

std::vector<ReferenceSample> referenceSamples(const RgbPicture& picture, std::span<const FaceRect> faces) {
    // Each byte value is decoded once per call, so each pixel costs three lookups.
    std::array<float, 256> linear;
    for (int i = 0; i < 256; ++i)
        linear[std::size_t(i)] = qls::srgbDecode(float(i) / 255.0f);
    std::vector<FaceRect> grown;
    for (const FaceRect& f : faces)
        grown.push_back({f.x - 0.1 * f.width, f.y - 0.1 * f.height, 1.2 * f.width, 1.2 * f.height});
    std::vector<ReferenceSample> samples;
    samples.reserve(std::size_t(picture.width) * std::size_t(picture.height));
    for (int y = 0; y < picture.height; ++y) {
        // Rows are flipped into the bottom-left space: with height 100, row 0 gives py 0.995.
        const double py = 1.0 - (y + 0.5) / picture.height;
        for (int x = 0; x < picture.width; ++x) {
            const double px = (x + 0.5) / picture.width;
            const std::uint8_t* p =
                &picture.bytes[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 3];
            bool face = false;
            for (const FaceRect& f : grown)
                face = face || (px >= f.x && px < f.x + f.width && py >= f.y && py < f.y + f.height);
            samples.push_back({qls::float3(linear[p[0]], linear[p[1]], linear[p[2]]), face});
        }
    }
    return samples;
}

std::optional<std::string> jpegBase64(const RgbPicture& picture, int quality) {
    // The check keeps every row pointer below inside bytes.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.bytes.size() != std::size_t(picture.width) * std::size_t(picture.height) * 3)
        return std::nullopt;
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFailure;
    error.manager.emit_message = silentJpegMessage;
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    // Reached again after a fatal libjpeg error, where the compressor and its output buffer are
    // released.
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_compress(&info);
        std::free(memory);
        return std::nullopt;
    }
    jpeg_create_compress(&info);
    // libjpeg allocates and grows the output buffer itself and sets memory and size; the buffer is
    // freed with free.
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = JDIMENSION(picture.width);
    info.image_height = JDIMENSION(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // TRUE keeps the quantization tables within baseline JPEG's 8-bit range.
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // JSAMPROW is non-const, but libjpeg only reads input rows; rows go from the top, one per
        // call.
        JSAMPROW row = const_cast<JSAMPROW>(
            &picture.bytes[std::size_t(info.next_scanline) * std::size_t(picture.width) * 3]);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string text = tavrilo::platform::base64Encode(std::span<const std::uint8_t>(memory, size));
    std::free(memory);
    return text;
}

} // namespace qlet::transfer
