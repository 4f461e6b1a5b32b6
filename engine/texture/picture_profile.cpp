/*
 * Converts decoded 8-bit premultiplied RGBA pixels in place from an embedded ICC profile's colour
 * space to sRGB with Little CMS. The profile is opened from memory and checked to be RGB, then a
 * perceptual transform to a generated sRGB profile runs over the buffer. Every handle is released
 * by the unique_ptr deleters on each return path. Each failure sets a message and leaves the
 * pixels unchanged.
 */
#include "engine/texture/picture_profile.h"

#include <lcms2.h>

#include <memory>

namespace qlet::engine {

using tavrilo::text::Message;

namespace {

// Little CMS handles wrapped so each early return closes them.
struct ProfileDeleter {
    void operator()(void* profile) const { cmsCloseProfile(profile); }
};
struct TransformDeleter {
    void operator()(void* transform) const { cmsDeleteTransform(transform); }
};

} // namespace

bool convertProfileToSrgb(std::span<std::uint8_t> pixels, std::span<const std::uint8_t> profile,
                          Message& error) {
    // An empty profile is success with no error, and the pixels are taken as sRGB already.
    if (profile.empty()) return true;
    const std::unique_ptr<void, ProfileDeleter> source(
        cmsOpenProfileFromMem(profile.data(), cmsUInt32Number(profile.size())));
    if (!source) {
        error = Message(QT_TRANSLATE_NOOP("Message", "the colour profile cannot be read"));
        return false;
    }
    // Any profile whose colour space is not RGB, such as CMYK or grey, is refused.
    if (cmsGetColorSpace(source.get()) != cmsSigRgbData) {
        error = Message(QT_TRANSLATE_NOOP("Message", "the colour profile is not an RGB profile"));
        return false;
    }
    const std::unique_ptr<void, ProfileDeleter> srgb(cmsCreate_sRGBProfile());
    if (!srgb) {
        error = Message(QT_TRANSLATE_NOOP("Message", "no sRGB profile"));
        return false;
    }
    // Premultiplied in and out, alpha copied as it is.
    const std::unique_ptr<void, TransformDeleter> transform(
        cmsCreateTransform(source.get(), TYPE_RGBA_8_PREMUL, srgb.get(), TYPE_RGBA_8_PREMUL,
                           INTENT_PERCEPTUAL, cmsFLAGS_COPY_ALPHA));
    if (!transform) {
        error = Message(QT_TRANSLATE_NOOP("Message", "the colour profile gives no conversion to sRGB"));
        return false;
    }
    // Converted in place; the pixel count is bytes / 4, so a 1920 × 1080 buffer of 8294400 bytes
    // is 2073600 pixels.
    cmsDoTransform(transform.get(), pixels.data(), pixels.data(), cmsUInt32Number(pixels.size() / 4));
    return true;
}

} // namespace qlet::engine
