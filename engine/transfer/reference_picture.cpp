#include "engine/transfer/reference_picture.h"

#include "engine/face/face_detector.h"
#include "engine/face/frame_picture.h"
#include "platform/encoding/base64.h"
#include "platform/picture/orientation.h"
#include "platform/picture/png_memory.h"
#include "platform/video/pixel_buffer.h"
#include "qls_color.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

#include <jerror.h>
#include <jpeglib.h>

namespace qlet::transfer {

namespace {

using analysis::ReferenceSample;
using tavrilo::platform::exifOrientation;

// libjpeg's working memory for one picture (a progressive JPEG keeps all its coefficients).
constexpr long kJpegMemoryLimit = 512L << 20;
constexpr int kJpegEofWarning = JWRN_JPEG_EOF;

// ---- area averaging ----

// One axis of the reduction: each source pixel covers [i, i + 1) and lands on at most two target
// pixels, since the target is never larger.
struct AxisWeights {
    std::vector<std::int32_t> first; // the target pixel the source pixel starts in
    std::vector<float> share;        // of the source pixel that goes to it; the rest to the next
    std::vector<float> total;        // the weight each target pixel gathers

    AxisWeights(int source, int target)
        : first(std::size_t(source)), share(std::size_t(source)), total(std::size_t(target), 0.0f) {
        const double scale = double(source) / double(target);
        for (int i = 0; i < source; ++i) {
            int j = std::min(int(std::floor(double(i) / scale)), target - 1);
            const double border = double(j + 1) * scale;
            const double inFirst = j + 1 < target ? std::clamp(border - double(i), 0.0, 1.0) : 1.0;
            first[std::size_t(i)] = j;
            share[std::size_t(i)] = float(inFirst);
            total[std::size_t(j)] += float(inFirst);
            if (inFirst < 1.0) total[std::size_t(j + 1)] += float(1.0 - inFirst);
        }
    }
};

class AreaScaler {
public:
    AreaScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight)
        : width_(targetWidth), height_(targetHeight), columns_(sourceWidth, targetWidth),
          rows_(sourceHeight, targetHeight), row_(std::size_t(targetWidth) * 3),
          sums_(std::size_t(targetWidth) * std::size_t(targetHeight) * 3) {}

    // Source rows in order, 3 bytes per pixel.
    void addRow(const std::uint8_t* rgb) {
        std::fill(row_.begin(), row_.end(), 0.0f);
        const std::size_t sourceWidth = columns_.first.size();
        for (std::size_t i = 0; i < sourceWidth; ++i) {
            const std::size_t j = std::size_t(columns_.first[i]);
            const float w = columns_.share[i];
            for (int c = 0; c < 3; ++c) {
                const float v = float(rgb[3 * i + std::size_t(c)]);
                row_[3 * j + std::size_t(c)] += w * v;
                if (w < 1.0f) row_[3 * (j + 1) + std::size_t(c)] += (1.0f - w) * v;
            }
        }
        const std::size_t k = std::size_t(rows_.first[std::size_t(y_)]);
        const float w = rows_.share[std::size_t(y_)];
        const std::size_t stride = std::size_t(width_) * 3;
        for (std::size_t i = 0; i < stride; ++i) {
            sums_[k * stride + i] += w * row_[i];
            if (w < 1.0f) sums_[(k + 1) * stride + i] += (1.0f - w) * row_[i];
        }
        ++y_;
    }

    RgbPicture finish() const {
        RgbPicture picture{width_, height_, std::vector<std::uint8_t>(sums_.size())};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const float weight = rows_.total[std::size_t(y)] * columns_.total[std::size_t(x)];
                for (int c = 0; c < 3; ++c) {
                    const std::size_t at =
                        (std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 3 + std::size_t(c);
                    picture.bytes[at] = std::uint8_t(std::clamp(std::lround(sums_[at] / weight), 0L, 255L));
                }
            }
        return picture;
    }

private:
    int width_;
    int height_;
    AxisWeights columns_;
    AxisWeights rows_;
    std::vector<float> row_;
    std::vector<float> sums_;
    int y_ = 0;
};

// Where each size's scaler gets its rows.
struct Scalers {
    std::vector<std::optional<AreaScaler>> each;

    Scalers(int width, int height, std::span<const int> sizes) {
        for (const int size : sizes) {
            if (size <= 0) {
                each.emplace_back();
                continue;
            }
            const int longer = std::max(width, height);
            int w = width, h = height;
            if (longer > size) {
                w = std::max(1, int(std::lround(double(width) * size / longer)));
                h = std::max(1, int(std::lround(double(height) * size / longer)));
            }
            each.emplace_back(std::in_place, width, height, w, h);
        }
    }
    void addRow(const std::uint8_t* rgb) {
        for (auto& scaler : each)
            if (scaler) scaler->addRow(rgb);
    }
};

// ---- PNG ----

// Header facts of a PNG: reads up to the first image data.
bool readPngHeader(std::span<const std::uint8_t> bytes, ImageSource& source, bool& interlaced) {
    tavrilo::platform::PngMemoryReader reader(bytes);
    if (!reader.ready()) return false;
    png_uint_32 width = 0, height = 0;
    int interlace = 0;
    png_bytep exif = nullptr;
    png_uint_32 exifSize = 0;
    if (setjmp(png_jmpbuf(reader.png)) != 0) return false;
    png_read_info(reader.png, reader.info);
    width = png_get_image_width(reader.png, reader.info);
    height = png_get_image_height(reader.png, reader.info);
    interlace = png_get_interlace_type(reader.png, reader.info);
    if (png_get_eXIf_1(reader.png, reader.info, &exifSize, &exif) != 0 && exif)
        source.orientation = exifOrientation(exif, exifSize);
    if (width == 0 || height == 0 || width > 0x7fffffff || height > 0x7fffffff) return false;
    source.width = std::int32_t(width);
    source.height = std::int32_t(height);
    interlaced = interlace != PNG_INTERLACE_NONE;
    return true;
}

// Collapses an RGBA row onto black, as drawing it into an opaque bitmap would.
void dropAlpha(const std::uint8_t* rgba, std::uint8_t* rgb, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned a = rgba[4 * i + 3];
        for (int c = 0; c < 3; ++c)
            rgb[3 * i + std::size_t(c)] = std::uint8_t((rgba[4 * i + std::size_t(c)] * a + 127) / 255);
    }
}

bool decodePng(const ImageSource& source, Scalers& scalers) {
    tavrilo::platform::PngMemoryReader reader(source.bytes);
    if (!reader.ready()) return false;
    const std::size_t width = std::size_t(source.width);
    // Everything the decoding touches exists before the jump point: a failure jumps over no destructor.
    std::vector<std::uint8_t> row(width * 4), rgb(width * 3), whole;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(reader.png)) != 0) return false;
    png_read_info(reader.png, reader.info);
    png_set_expand(reader.png);
    png_set_scale_16(reader.png);
    png_set_gray_to_rgb(reader.png);
    const int passes = png_set_interlace_handling(reader.png);
    png_read_update_info(reader.png, reader.info);
    const int channels = png_get_channels(reader.png, reader.info);
    if ((channels != 3 && channels != 4) ||
        png_get_rowbytes(reader.png, reader.info) != width * std::size_t(channels))
        return false;
    const auto deliver = [&](std::uint8_t* pixels) {
        if (channels == 4) {
            dropAlpha(pixels, rgb.data(), width);
            scalers.addRow(rgb.data());
        } else {
            scalers.addRow(pixels);
        }
    };
    if (passes == 1) {
        for (int y = 0; y < source.height; ++y) {
            png_read_row(reader.png, row.data(), nullptr);
            deliver(row.data());
        }
    } else {
        // Every pass touches every row, so the rows are only whole after the last.
        rows.resize(std::size_t(source.height));
        whole.resize(width * std::size_t(channels) * std::size_t(source.height));
        for (std::size_t y = 0; y < rows.size(); ++y)
            rows[y] = whole.data() + y * width * std::size_t(channels);
        png_read_image(reader.png, rows.data());
        for (png_bytep r : rows)
            deliver(r);
    }
    png_read_end(reader.png, nullptr);
    return true;
}

// ---- JPEG ----

struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    bool truncated = false;
};

void jpegFailure(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }

// Warnings are silent, except that a picture cut short counts as not opening.
void jpegMessage(j_common_ptr info, int level) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    if (level < 0 && error->manager.msg_code == kJpegEofWarning) error->truncated = true;
}

struct JpegReader {
    jpeg_decompress_struct info{};
    JpegError error{};

    JpegReader() {
        info.err = jpeg_std_error(&error.manager);
        error.manager.error_exit = jpegFailure;
        error.manager.emit_message = jpegMessage;
    }
    ~JpegReader() { jpeg_destroy_decompress(&info); }
    JpegReader(const JpegReader&) = delete;
    JpegReader& operator=(const JpegReader&) = delete;
};

bool readJpegHeader(std::span<const std::uint8_t> bytes, ImageSource& source) {
    JpegReader reader;
    if (setjmp(reader.error.jump) != 0) return false;
    jpeg_create_decompress(&reader.info);
    jpeg_mem_src(&reader.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&reader.info, JPEG_APP0 + 1, 0xffff);
    if (jpeg_read_header(&reader.info, TRUE) != JPEG_HEADER_OK) return false;
    for (jpeg_saved_marker_ptr m = reader.info.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && m->data_length > 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0) {
            source.orientation = exifOrientation(m->data + 6, m->data_length - 6);
            break;
        }
    if (reader.info.image_width == 0 || reader.info.image_height == 0) return false;
    source.width = std::int32_t(reader.info.image_width);
    source.height = std::int32_t(reader.info.image_height);
    return true;
}

bool decodeJpeg(const ImageSource& source, Scalers& scalers) {
    JpegReader reader;
    const std::size_t width = std::size_t(source.width);
    std::vector<std::uint8_t> row(width * 4), rgb(width * 3);
    if (setjmp(reader.error.jump) != 0) return false;
    jpeg_create_decompress(&reader.info);
    reader.info.mem->max_memory_to_use = kJpegMemoryLimit;
    jpeg_mem_src(&reader.info, source.bytes.data(), static_cast<unsigned long>(source.bytes.size()));
    if (jpeg_read_header(&reader.info, TRUE) != JPEG_HEADER_OK) return false;
    // CMYK as Adobe writes it (inverted) is turned to RGB here; everything else by the library.
    const bool cmyk = reader.info.jpeg_color_space == JCS_CMYK || reader.info.jpeg_color_space == JCS_YCCK;
    reader.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGB;
    jpeg_start_decompress(&reader.info);
    if (reader.info.output_width != width || reader.info.output_height != std::size_t(source.height))
        return false;
    while (reader.info.output_scanline < reader.info.output_height) {
        JSAMPROW line = row.data();
        jpeg_read_scanlines(&reader.info, &line, 1);
        if (cmyk) {
            for (std::size_t i = 0; i < width; ++i) {
                const unsigned k = row[4 * i + 3];
                for (int c = 0; c < 3; ++c)
                    rgb[3 * i + std::size_t(c)] = std::uint8_t((row[4 * i + std::size_t(c)] * k + 127) / 255);
            }
            scalers.addRow(rgb.data());
        } else {
            scalers.addRow(row.data());
        }
    }
    jpeg_finish_decompress(&reader.info);
    return !reader.error.truncated;
}

} // namespace

std::optional<ImageSource> openImageSource(const std::filesystem::path& file, std::string& error) {
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    if (code || !std::filesystem::is_regular_file(file, code)) {
        error = "the file cannot be read";
        return std::nullopt;
    }
    if (size == 0 || size > kMaxPictureFileBytes) {
        error = size == 0 ? "the file is empty" : "the file is too large for a reference picture";
        return std::nullopt;
    }
    ImageSource source;
    source.bytes.resize(std::size_t(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(source.bytes.data()), std::streamsize(size))) {
        error = "the file cannot be read";
        return std::nullopt;
    }
    const auto& b = source.bytes;
    bool known = false;
    bool interlaced = false;
    if (b.size() >= 8 && png_sig_cmp(b.data(), 0, 8) == 0) {
        source.kind = ImageSource::Kind::Png;
        known = readPngHeader(b, source, interlaced);
    } else if (b.size() >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff) {
        source.kind = ImageSource::Kind::Jpeg;
        known = readJpegHeader(b, source);
    }
    if (!known) {
        error = "the file is not a PNG or JPEG picture";
        return std::nullopt;
    }
    const std::uint64_t pixels = std::uint64_t(source.width) * std::uint64_t(source.height);
    if (pixels > (interlaced ? kMaxInterlacedPixels : kMaxPicturePixels)) {
        error = "the picture has too many pixels";
        return std::nullopt;
    }
    return source;
}

std::vector<std::optional<RgbPicture>> createScaledImages(const ImageSource& source,
                                                          std::span<const int> sizes) {
    std::vector<std::optional<RgbPicture>> pictures(sizes.size());
    if (source.width <= 0 || source.height <= 0) return pictures;
    Scalers scalers(source.width, source.height, sizes);
    const bool decoded =
        source.kind == ImageSource::Kind::Png ? decodePng(source, scalers) : decodeJpeg(source, scalers);
    if (!decoded) return pictures;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (scalers.each[i]) pictures[i] = oriented(scalers.each[i]->finish(), source.orientation);
    return pictures;
}

std::optional<RgbPicture> createScaledImage(const ImageSource& source, int size) {
    const int sizes[] = {size};
    return std::move(createScaledImages(source, sizes).front());
}

RgbPicture oriented(const RgbPicture& picture, int orientation) {
    RgbPicture out = picture;
    tavrilo::platform::orientPixels(out.bytes, out.width, out.height, 3, orientation);
    return out;
}

std::vector<FaceRect> detectFaces(const RgbPicture& picture, std::unique_ptr<neural::NeuralModel> model) {
    using namespace tavrilo::platform;
    if (!model || picture.width <= 0 || picture.height <= 0) return {};
    // The detector reads camera frames: the picture as full-range BT.709 Y'CbCr 4:2:0.
    PixelBufferResult made = PixelBuffer::make(kPixelFormat420f, picture.width, picture.height);
    if (!made) return {};
    PixelBuffer& buffer = *made.buffer;
    const qls::float4 range(0.0f, 1.0f, 0.5f, 1.0f);
    const auto at = [&](int x, int y) {
        const std::uint8_t* p =
            &picture.bytes[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 3];
        return qls::ycbcrCompress(qls::rgbToYcbcr709(qls::float3(p[0], p[1], p[2]) * (1.0f / 255.0f)), range);
    };
    const auto code = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            buffer.planeData(0)[std::size_t(y) * buffer.bytesPerRow(0) + std::size_t(x)] = code(at(x, y).x);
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
    std::string error;
    if (!detector.detect(frame, boxes, error)) return {};
    std::vector<FaceRect> faces;
    const double w = picture.width, h = picture.height;
    for (const face::FaceBox& box : boxes)
        faces.push_back({(box.center.x - 0.5 * box.width) / w, 1.0 - (box.center.y + 0.5 * box.height) / h,
                         box.width / w, box.height / h});
    return faces;
}

std::vector<ReferenceSample> referenceSamples(const RgbPicture& picture, std::span<const FaceRect> faces) {
    std::array<float, 256> linear;
    for (int i = 0; i < 256; ++i)
        linear[std::size_t(i)] = qls::srgbDecode(float(i) / 255.0f);
    std::vector<FaceRect> grown;
    for (const FaceRect& f : faces)
        grown.push_back({f.x - 0.1 * f.width, f.y - 0.1 * f.height, 1.2 * f.width, 1.2 * f.height});
    std::vector<ReferenceSample> samples;
    samples.reserve(std::size_t(picture.width) * std::size_t(picture.height));
    for (int y = 0; y < picture.height; ++y) {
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
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.bytes.size() != std::size_t(picture.width) * std::size_t(picture.height) * 3)
        return std::nullopt;
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegFailure;
    error.manager.emit_message = jpegMessage;
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    if (setjmp(error.jump) != 0) {
        jpeg_destroy_compress(&info);
        std::free(memory);
        return std::nullopt;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &memory, &size);
    info.image_width = JDIMENSION(picture.width);
    info.image_height = JDIMENSION(picture.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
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
