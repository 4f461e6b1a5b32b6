// The reference picture of style transfer: a PNG or JPEG file read by the checked picture reader,
// scaled down by area averaging with the file's orientation applied, its faces found by the face
// detector, its pixels decoded to linear light, and a small JPEG thumbnail of it in base64.
#pragma once

#include "core/analysis/style_transfer.h"
#include "engine/neural/neural_model.h"
#include "platform/picture/picture_reader.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace qlet::transfer {

// A file opened and its header checked by the checked picture reader; nothing decoded yet.
using ImageSource = tavrilo::platform::CheckedPicture;
using tavrilo::platform::kMaxInterlacedPixels;
using tavrilo::platform::kMaxPictureFileBytes;
using tavrilo::platform::kMaxPicturePixels;

// 8-bit sRGB, three bytes per pixel, rows from the top.
struct RgbPicture {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> bytes;
};

// Nothing, with an English reason, when the file cannot be read, is not a PNG or JPEG, or breaks one
// of the reader's limits (size, pixels, scans).
std::optional<ImageSource> openImageSource(const std::filesystem::path& file, tavrilo::text::Message& error);

// The picture with its longer side at most each of `sizes` (never enlarged), each pixel the average of
// the source area it covers, oriented; all from one decoding of the whole file. Nothing for every
// size when the file does not decode (truncated, corrupt), with the reason in `reason` when given.
std::vector<std::optional<RgbPicture>> createScaledImages(const ImageSource& source,
                                                          std::span<const int> sizes,
                                                          tavrilo::text::Message* reason = nullptr);
std::optional<RgbPicture> createScaledImage(const ImageSource& source, int size);

// The picture turned and mirrored by an EXIF orientation (1 keeps it).
RgbPicture oriented(const RgbPicture& picture, int orientation);

// A face box in shares of the picture, origin at the bottom left, as the face request gives it.
struct FaceRect {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

// The faces the detector model finds in the picture; none when it fails.
std::vector<FaceRect> detectFaces(const RgbPicture& picture, std::unique_ptr<neural::NeuralModel> model);

// One sample per pixel, rows from the top: linear colour and whether the pixel centre lies in a face
// box grown by 10% of its size on every side (lower edges in, upper edges out).
std::vector<analysis::ReferenceSample> referenceSamples(const RgbPicture& picture,
                                                        std::span<const FaceRect> faces);

// The picture as a JPEG of the given quality (0..100) in base64; nothing when encoding fails.
std::optional<std::string> jpegBase64(const RgbPicture& picture, int quality);

} // namespace qlet::transfer
