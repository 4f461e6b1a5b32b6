#include "platform/picture/picture_reader.h"

#include "platform/picture/jpeg_limits.h"
#include "platform/picture/orientation.h"
#include "platform/picture/png_memory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include <jerror.h>
#include <jpeglib.h>

namespace tavrilo::platform {

namespace {

// libjpeg's working memory for one picture (a progressive JPEG keeps all its coefficients).
constexpr long kJpegMemoryLimit = long(kMaxJpegCoefficientBytes) + (16L << 20);

// ---- area averaging ----

constexpr int kChannels = 4;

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

// Sums source rows into target rows as they arrive; only the two target rows a source row can touch
// are kept as sums, so the memory is the target picture and not more.
class AreaScaler {
public:
    AreaScaler(int sourceWidth, int sourceHeight, int targetWidth, int targetHeight)
        : width_(targetWidth), height_(targetHeight), columns_(sourceWidth, targetWidth),
          rows_(sourceHeight, targetHeight), row_(stride()), sums_(2 * stride()),
          out_(stride() * std::size_t(targetHeight)) {}

    // Source rows in order, premultiplied RGBA.
    void addRow(const std::uint8_t* rgba) {
        const int k = rows_.first[std::size_t(y_)];
        while (base_ < k)
            flush();
        const float w = rows_.share[std::size_t(y_)];
        const std::size_t n = stride();
        float* sums = sums_.data();
        if (w == 1.0f) {
            // Wholly inside target row base_: straight into its sums.
            accumulate(rgba, sums);
        } else {
            std::fill(row_.begin(), row_.end(), 0.0f);
            accumulate(rgba, row_.data());
            const float* row = row_.data();
            for (std::size_t i = 0; i < n; ++i) {
                sums[i] += w * row[i];
                sums[n + i] += (1.0f - w) * row[i];
            }
        }
        ++y_;
    }

    RgbaPicture finish() {
        while (base_ < height_)
            flush();
        return {width_, height_, std::move(out_)};
    }

private:
    std::size_t stride() const { return std::size_t(width_) * kChannels; }

    // Adds a source row into a target row's sums: the source pixels wholly inside a target pixel as
    // integers, the one across its border shared by weight, so a large picture's rows cost a few
    // additions a pixel.
    void accumulate(const std::uint8_t* rgba, float* into) const {
        const std::size_t sourceWidth = columns_.first.size();
        for (std::size_t i = 0; i < sourceWidth;) {
            const std::int32_t j = columns_.first[i];
            std::uint32_t whole[kChannels] = {};
            for (; i < sourceWidth && columns_.first[i] == j && columns_.share[i] == 1.0f; ++i)
                for (std::size_t c = 0; c < kChannels; ++c)
                    whole[c] += rgba[kChannels * i + c];
            float* target = into + kChannels * std::size_t(j);
            for (std::size_t c = 0; c < kChannels; ++c)
                target[c] += float(whole[c]);
            if (i < sourceWidth && columns_.first[i] == j) {
                const float w = columns_.share[i];
                for (std::size_t c = 0; c < kChannels; ++c) {
                    const float v = float(rgba[kChannels * i + c]);
                    target[c] += w * v;
                    target[kChannels + c] += (1.0f - w) * v;
                }
                ++i;
            }
        }
    }

    // Target row base_ is complete: write it out and move the window down one row.
    void flush() {
        const std::size_t n = stride();
        std::uint8_t* out = out_.data() + std::size_t(base_) * n;
        const float rowWeight = rows_.total[std::size_t(base_)];
        for (std::size_t x = 0; x < std::size_t(width_); ++x) {
            const float weight = rowWeight * columns_.total[x];
            for (std::size_t c = 0; c < kChannels; ++c) {
                const std::size_t at = kChannels * x + c;
                // Sums are never negative: adding a half and truncating rounds to nearest.
                out[at] = std::uint8_t(std::min(sums_[at] / weight, 255.0f) + 0.5f);
            }
        }
        std::copy(sums_.begin() + std::ptrdiff_t(n), sums_.end(), sums_.begin());
        std::fill(sums_.begin() + std::ptrdiff_t(n), sums_.end(), 0.0f);
        ++base_;
    }

    int width_;
    int height_;
    AxisWeights columns_;
    AxisWeights rows_;
    std::vector<float> row_;
    std::vector<float> sums_; // target rows base_ and base_ + 1
    std::vector<std::uint8_t> out_;
    int y_ = 0;
    int base_ = 0;
};

// Where each size's scaler gets its rows. The sizes are those of the stored picture; the rows may
// come smaller than that (a JPEG scaled while it decodes), never smaller than the largest size.
class Scalers {
public:
    Scalers(int width, int height, std::span<const int> sizes) {
        const int longer = std::max(width, height);
        for (const int size : sizes) {
            if (size <= 0) {
                targets_.emplace_back();
                continue;
            }
            int w = width, h = height;
            if (longer > size) {
                w = std::max(1, int(std::lround(double(width) * size / longer)));
                h = std::max(1, int(std::lround(double(height) * size / longer)));
            }
            targets_.emplace_back(std::in_place, w, h);
        }
    }

    // The largest picture asked for, on each side.
    std::pair<int, int> largest() const {
        std::pair<int, int> most{0, 0};
        for (const auto& target : targets_)
            if (target) most = {std::max(most.first, target->first), std::max(most.second, target->second)};
        return most;
    }

    // The rows that follow are `width` × `height`.
    void start(int width, int height) {
        each_.clear();
        for (const auto& target : targets_) {
            if (target)
                each_.emplace_back(std::in_place, width, height, target->first, target->second);
            else
                each_.emplace_back();
        }
    }
    void addRow(const std::uint8_t* rgba) {
        for (auto& scaler : each_)
            if (scaler) scaler->addRow(rgba);
    }
    std::vector<std::optional<AreaScaler>>& each() { return each_; }

private:
    std::vector<std::optional<std::pair<int, int>>> targets_;
    std::vector<std::optional<AreaScaler>> each_;
};

// Straight alpha to premultiplied, in place, as drawing into a premultiplied bitmap would.
void premultiply(std::uint8_t* rgba, std::size_t pixels) {
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned a = rgba[4 * i + 3];
        if (a == 255) continue;
        for (std::size_t c = 0; c < 3; ++c)
            rgba[4 * i + c] = std::uint8_t((rgba[4 * i + c] * a + 127) / 255);
    }
}

bool isPngStart(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0;
}
bool isJpegStart(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xff && bytes[1] == 0xd8 && bytes[2] == 0xff;
}

bool withinPixelLimit(std::uint64_t width, std::uint64_t height, bool interlaced, text::Message& error) {
    const std::uint64_t limit = interlaced ? kMaxInterlacedPixels : kMaxPicturePixels;
    if (width * height > limit) {
        const auto w = text::number(static_cast<long long>(width));
        const auto h = text::number(static_cast<long long>(height));
        const auto millions = text::number(static_cast<long long>(limit / 1'000'000));
        error = interlaced
                    ? text::Message(QT_TRANSLATE_NOOP("Message", "the picture has %1 × %2 pixels, more than "
                                                                 "the %3 million an interlaced PNG may have"),
                                    w, h, millions)
                    : text::Message(
                          QT_TRANSLATE_NOOP(
                              "Message",
                              "the picture has %1 × %2 pixels, more than the %3 million a picture may have"),
                          w, h, millions);
        return false;
    }
    return true;
}

// ---- PNG ----

// The PNG's image data inflated: what decoding it costs in time, whatever its pixels are.
bool withinPngDataLimit(std::uint64_t rowBytes, std::uint64_t height, text::Message& error) {
    if (rowBytes * height <= kMaxPngImageBytes) return true;
    error = text::Message(
        QT_TRANSLATE_NOOP("Message",
                          "the PNG holds %1 MB of pixel data, more than the %2 MB that decode in time"),
        text::number(static_cast<long long>(rowBytes * height / 1'000'000)),
        text::number(static_cast<long long>(kMaxPngImageBytes / 1'000'000)));
    return false;
}

// Why libpng refused a PNG's header. Its own message for a side above the reader's limit says only
// that the header is invalid, so the sides are read from the header chunk, which comes first.
text::Message pngHeaderProblem(std::span<const std::uint8_t> bytes, const char* message) {
    const auto side = [&](std::size_t at) {
        return (std::uint32_t(bytes[at]) << 24) | (std::uint32_t(bytes[at + 1]) << 16) |
               (std::uint32_t(bytes[at + 2]) << 8) | bytes[at + 3];
    };
    constexpr std::uint8_t kHeader[] = {'I', 'H', 'D', 'R'};
    if (bytes.size() >= 24 && std::equal(bytes.begin() + 12, bytes.begin() + 16, kHeader) &&
        std::max(side(16), side(20)) > kMaxPngSide && std::max(side(16), side(20)) <= 0x7fffffff)
        return text::Message(QT_TRANSLATE_NOOP("Message", "the PNG is wider or taller than %1 pixels"),
                             text::number(static_cast<long long>(kMaxPngSide)));
    // The decoder's own words name the fault; they are shown as it wrote them.
    return text::Message(
        QT_TRANSLATE_NOOP("Message",
                          "the PNG picture is damaged or of a kind this reader does not decode (%1)"),
        text::name(*message ? message : "no reason given"));
}

bool readPngHeader(std::span<const std::uint8_t> bytes, CheckedPicture& picture, text::Message& error) {
    PngMemoryReader reader(bytes);
    if (!reader.ready()) return false;
    if (setjmp(png_jmpbuf(reader.png)) != 0) {
        error = pngHeaderProblem(bytes, reader.failure);
        return false;
    }
    png_read_info(reader.png, reader.info);
    const png_uint_32 width = png_get_image_width(reader.png, reader.info);
    const png_uint_32 height = png_get_image_height(reader.png, reader.info);
    png_bytep exif = nullptr;
    png_uint_32 exifSize = 0;
    if (png_get_eXIf_1(reader.png, reader.info, &exifSize, &exif) != 0 && exif)
        picture.orientation = exifOrientation(exif, exifSize);
    png_charp profileName = nullptr;
    int compression = 0;
    png_bytep profile = nullptr;
    png_uint_32 profileSize = 0;
    if (png_get_iCCP(reader.png, reader.info, &profileName, &compression, &profile, &profileSize) != 0 &&
        profile)
        picture.colourProfile.assign(profile, profile + profileSize);
    picture.width = std::int32_t(width); // libpng refuses 0 and sides above kMaxPngSide
    picture.height = std::int32_t(height);
    const bool interlaced = png_get_interlace_type(reader.png, reader.info) != PNG_INTERLACE_NONE;
    return withinPixelLimit(width, height, interlaced, error) &&
           withinPngDataLimit(png_get_rowbytes(reader.png, reader.info), height, error);
}

bool decodePng(const CheckedPicture& picture, Scalers& scalers, text::Message& error) {
    PngMemoryReader reader(picture.bytes);
    if (!reader.ready()) return false;
    const std::size_t width = std::size_t(picture.width);
    // Everything the decoding touches exists before the jump point: a failure jumps over no destructor.
    std::vector<std::uint8_t> row(width * 4), whole;
    std::vector<png_bytep> rows;
    const std::size_t height = std::size_t(picture.height);
    const auto deliver = [&](std::uint8_t* pixels) {
        premultiply(pixels, width);
        scalers.addRow(pixels);
    };
    if (setjmp(png_jmpbuf(reader.png)) != 0) {
        // Stopped after the last row was complete (see finishAt): the picture is whole.
        if (!reader.stoppedAtEnd) {
            error =
                text::Message(QT_TRANSLATE_NOOP("Message", "the PNG picture is damaged or cut short (%1)"),
                              text::name(reader.failure));
            return false;
        }
        if (rows.empty())
            deliver(row.data());
        else
            for (png_bytep r : rows)
                deliver(r);
        return true;
    }
    png_read_info(reader.png, reader.info);
    const bool interlaced = png_get_interlace_type(reader.png, reader.info) != PNG_INTERLACE_NONE;
    if (png_get_image_width(reader.png, reader.info) != width ||
        png_get_image_height(reader.png, reader.info) != png_uint_32(height) ||
        !withinPixelLimit(width, height, interlaced, error) ||
        !withinPngDataLimit(png_get_rowbytes(reader.png, reader.info), height, error))
        return false;
    png_set_expand(reader.png);
    png_set_scale_16(reader.png);
    png_set_gray_to_rgb(reader.png);
    png_set_add_alpha(reader.png, 0xff, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(reader.png);
    png_read_update_info(reader.png, reader.info);
    if (png_get_channels(reader.png, reader.info) != 4 ||
        png_get_rowbytes(reader.png, reader.info) != width * 4)
        return false;
    scalers.start(picture.width, picture.height);
    if (passes == 1) {
        for (std::size_t y = 0; y < height; ++y) {
            if (y + 1 == height) reader.finishAt(width * 4);
            png_read_row(reader.png, row.data(), nullptr);
            deliver(row.data());
        }
        return true;
    }
    // Every pass touches every row, so the rows are only whole after the last.
    whole.resize(width * 4 * height);
    rows.resize(height);
    for (std::size_t y = 0; y < height; ++y)
        rows[y] = whole.data() + y * width * 4;
    for (int pass = 0; pass < passes; ++pass)
        for (std::size_t y = 0; y < height; ++y) {
            if (pass + 1 == passes && y + 1 == height) reader.finishAt(width * 4);
            png_read_row(reader.png, rows[y], nullptr);
        }
    for (png_bytep r : rows)
        deliver(r);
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
    if (level < 0 && error->manager.msg_code == JWRN_JPEG_EOF) error->truncated = true;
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

text::Message tooManyScans() {
    return text::Message(QT_TRANSLATE_NOOP("Message", "the picture has too many scans"));
}

// Why libjpeg refused a picture, from the error that made it jump.
text::Message jpegProblem(JpegReader& reader) {
    if (reader.error.manager.msg_code == JERR_BAD_PRECISION)
        return text::Message(
            QT_TRANSLATE_NOOP("Message", "the JPEG has %1-bit samples; only 8-bit JPEG pictures are read"),
            text::number(reader.error.manager.msg_parm.i[0]));
    char message[JMSG_LENGTH_MAX] = {};
    (*reader.error.manager.format_message)(reinterpret_cast<j_common_ptr>(&reader.info), message);
    return text::Message(
        QT_TRANSLATE_NOOP("Message",
                          "the JPEG picture is damaged or of a kind this reader does not decode (%1)"),
        text::name(message));
}

// The memory libjpeg holds for a JPEG whose scans each cover part of the picture (progressive, or
// one component at a time): every coefficient of every block, 2 bytes each, until the last scan.
// 0 for a JPEG decoded block row by block row.
std::uint64_t jpegCoefficientBytes(jpeg_decompress_struct& info) {
    if (!jpeg_has_multiple_scans(&info)) return 0;
    std::uint64_t bytes = 0;
    for (int c = 0; c < info.num_components; ++c) {
        const jpeg_component_info& component = info.comp_info[c];
        const auto roundUp = [](std::uint64_t value, std::uint64_t step) {
            return step > 0 ? (value + step - 1) / step * step : value;
        };
        bytes += roundUp(component.width_in_blocks, std::uint64_t(component.h_samp_factor)) *
                 roundUp(component.height_in_blocks, std::uint64_t(component.v_samp_factor)) * DCTSIZE2 *
                 sizeof(JCOEF);
    }
    return bytes;
}

bool withinCoefficientLimit(jpeg_decompress_struct& info, text::Message& error) {
    const std::uint64_t bytes = jpegCoefficientBytes(info);
    if (bytes <= kMaxJpegCoefficientBytes) return true;
    error = text::Message(
        QT_TRANSLATE_NOOP(
            "Message",
            "the JPEG is stored in several scans and needs %1 MB to decode, more than the %2 MB allowed"),
        text::number(static_cast<long long>(bytes >> 20)),
        text::number(static_cast<long long>(kMaxJpegCoefficientBytes >> 20)));
    return false;
}

bool readJpegHeader(std::span<const std::uint8_t> bytes, CheckedPicture& picture, text::Message& error) {
    JpegReader reader;
    if (setjmp(reader.error.jump) != 0) {
        error = jpegProblem(reader);
        return false;
    }
    jpeg_create_decompress(&reader.info);
    reader.info.mem->max_memory_to_use = kJpegMemoryLimit;
    jpeg_mem_src(&reader.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&reader.info, JPEG_APP0 + 1, 0xffff);
    jpeg_save_markers(&reader.info, JPEG_APP0 + 2, 0xffff); // ICC profile pieces
    if (jpeg_read_header(&reader.info, TRUE) != JPEG_HEADER_OK) return false;
    for (jpeg_saved_marker_ptr m = reader.info.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && m->data_length > 6 && std::memcmp(m->data, "Exif\0\0", 6) == 0) {
            picture.orientation = exifOrientation(m->data + 6, m->data_length - 6);
            break;
        }
    JOCTET* profile = nullptr;
    unsigned int profileSize = 0;
    if (jpeg_read_icc_profile(&reader.info, &profile, &profileSize) && profile) {
        picture.colourProfile.assign(profile, profile + profileSize);
        std::free(profile);
    }
    const JDIMENSION width = reader.info.image_width, height = reader.info.image_height;
    picture.width = std::int32_t(width); // libjpeg refuses 0 and sides above 65500
    picture.height = std::int32_t(height);
    if (!withinPixelLimit(width, height, false, error)) return false;
    if (countJpegScans(bytes, jpegScanLimit(width, height)) > jpegScanLimit(width, height)) {
        error = tooManyScans();
        return false;
    }
    return withinCoefficientLimit(reader.info, error);
}

bool decodeJpeg(const CheckedPicture& picture, Scalers& scalers, text::Message& error) {
    JpegReader reader;
    JpegScanGuard guard;
    std::vector<std::uint8_t> row;
    if (setjmp(reader.error.jump) != 0) {
        error = guard.exceeded ? tooManyScans() : jpegProblem(reader);
        return false;
    }
    jpeg_create_decompress(&reader.info);
    reader.info.mem->max_memory_to_use = kJpegMemoryLimit;
    jpeg_mem_src(&reader.info, picture.bytes.data(), static_cast<unsigned long>(picture.bytes.size()));
    if (jpeg_read_header(&reader.info, TRUE) != JPEG_HEADER_OK) return false;
    if (reader.info.image_width != JDIMENSION(picture.width) ||
        reader.info.image_height != JDIMENSION(picture.height)) {
        error = text::Message(
            QT_TRANSLATE_NOOP("Message", "the JPEG's size is not the one its header was checked with"));
        return false;
    }
    if (!withinPixelLimit(std::uint64_t(picture.width), std::uint64_t(picture.height), false, error) ||
        !withinCoefficientLimit(reader.info, error))
        return false;
    guard.attach(reader.info, jpegScanLimit(picture.width, picture.height));
    // CMYK as Adobe writes it (inverted) is turned to RGB here; everything else by the library.
    const bool cmyk = reader.info.jpeg_color_space == JCS_CMYK || reader.info.jpeg_color_space == JCS_YCCK;
    reader.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    // Decoded at the smallest of libjpeg's scales (n/8) that still covers the largest size asked for:
    // its inverse DCT of a block at 1/8 is the block's mean, so the area averaging that follows sees
    // the same picture for a fraction of the work.
    const auto [targetWidth, targetHeight] = scalers.largest();
    for (unsigned int eighths = 1; eighths <= 8; ++eighths) {
        reader.info.scale_num = eighths;
        reader.info.scale_denom = 8;
        jpeg_calc_output_dimensions(&reader.info);
        if (reader.info.output_width >= JDIMENSION(targetWidth) &&
            reader.info.output_height >= JDIMENSION(targetHeight))
            break;
    }
    jpeg_start_decompress(&reader.info);
    const std::size_t width = reader.info.output_width;
    row.resize(width * 4);
    scalers.start(int(reader.info.output_width), int(reader.info.output_height));
    while (reader.info.output_scanline < reader.info.output_height) {
        JSAMPROW line = row.data();
        jpeg_read_scanlines(&reader.info, &line, 1);
        if (cmyk) {
            for (std::size_t i = 0; i < width; ++i) {
                const unsigned k = row[4 * i + 3];
                for (std::size_t c = 0; c < 3; ++c)
                    row[4 * i + c] = std::uint8_t((row[4 * i + c] * k + 127) / 255);
                row[4 * i + 3] = 255;
            }
        }
        scalers.addRow(row.data());
    }
    jpeg_finish_decompress(&reader.info);
    if (reader.error.truncated)
        error = text::Message(QT_TRANSLATE_NOOP("Message", "the JPEG picture is cut short"));
    return !reader.error.truncated;
}

} // namespace

bool isPngOrJpegFile(const std::filesystem::path& file) {
    std::error_code code;
    if (!std::filesystem::is_regular_file(file, code)) return false; // a FIFO would block the read
    std::array<std::uint8_t, 8> start{};
    std::ifstream in(file, std::ios::binary);
    in.read(reinterpret_cast<char*>(start.data()), std::streamsize(start.size()));
    const std::span<const std::uint8_t> read(start.data(),
                                             std::size_t(std::max<std::streamsize>(in.gcount(), 0)));
    return isPngStart(read) || isJpegStart(read);
}

std::optional<CheckedPicture> inspectPicture(std::span<const std::uint8_t> bytes, text::Message& error) {
    CheckedPicture picture;
    bool known = false;
    if (bytes.size() > kMaxPictureFileBytes) {
        error = text::Message(QT_TRANSLATE_NOOP("Message", "the picture is too large"));
        return std::nullopt;
    }
    if (isPngStart(bytes)) {
        picture.kind = CheckedPicture::Kind::Png;
        known = readPngHeader(bytes, picture, error);
    } else if (isJpegStart(bytes)) {
        picture.kind = CheckedPicture::Kind::Jpeg;
        known = readJpegHeader(bytes, picture, error);
    }
    if (!known) {
        if (error.empty())
            error = text::Message(QT_TRANSLATE_NOOP("Message", "the file is not a PNG or JPEG picture"));
        return std::nullopt;
    }
    return picture;
}

std::optional<CheckedPicture> checkPicture(std::vector<std::uint8_t> bytes, text::Message& error) {
    std::optional<CheckedPicture> picture = inspectPicture(bytes, error);
    if (picture) picture->bytes = std::move(bytes);
    return picture;
}

std::optional<CheckedPicture> openPicture(const std::filesystem::path& file, text::Message& error) {
    std::error_code code;
    const std::uintmax_t size = std::filesystem::file_size(file, code);
    if (code || !std::filesystem::is_regular_file(file, code)) {
        error = text::Message(QT_TRANSLATE_NOOP("Message", "the file cannot be read"));
        return std::nullopt;
    }
    if (size == 0 || size > kMaxPictureFileBytes) {
        error = size == 0
                    ? text::Message(QT_TRANSLATE_NOOP("Message", "the file is empty"))
                    : text::Message(QT_TRANSLATE_NOOP("Message", "the file is too large for a picture"));
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
        error = text::Message(QT_TRANSLATE_NOOP("Message", "the file cannot be read"));
        return std::nullopt;
    }
    return checkPicture(std::move(bytes), error);
}

std::vector<std::optional<RgbaPicture>> decodeScaled(const CheckedPicture& picture,
                                                     std::span<const int> sizes, text::Message* reason) {
    std::vector<std::optional<RgbaPicture>> pictures(sizes.size());
    if (picture.width <= 0 || picture.height <= 0 || picture.bytes.size() > kMaxPictureFileBytes ||
        std::uint64_t(picture.width) * std::uint64_t(picture.height) > kMaxPicturePixels) {
        if (reason)
            *reason = text::Message(QT_TRANSLATE_NOOP("Message", "the picture breaks the reader's limits"));
        return pictures;
    }
    Scalers scalers(picture.width, picture.height, sizes);
    text::Message problem;
    const bool decoded = picture.kind == CheckedPicture::Kind::Png ? decodePng(picture, scalers, problem)
                                                                   : decodeJpeg(picture, scalers, problem);
    if (!decoded && reason)
        *reason = problem.empty() ? text::Message(QT_TRANSLATE_NOOP("Message", "the picture does not decode"))
                                  : problem;
    if (!decoded) return pictures;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (scalers.each()[i]) {
            RgbaPicture made = scalers.each()[i]->finish();
            orientPixels(made.bytes, made.width, made.height, kChannels, picture.orientation);
            pictures[i] = std::move(made);
        }
    return pictures;
}

int sideToFit(const CheckedPicture& picture, int boxWidth, int boxHeight) {
    const bool swaps = picture.orientation >= 5 && picture.orientation <= 8;
    const double w = swaps ? picture.height : picture.width;
    const double h = swaps ? picture.width : picture.height;
    if (w <= 0 || h <= 0 || boxWidth < 1 || boxHeight < 1) return 0;
    const double scale = std::min({1.0, boxWidth / w, boxHeight / h});
    return std::max(1, int(std::floor(std::max(w, h) * scale)));
}

} // namespace tavrilo::platform
