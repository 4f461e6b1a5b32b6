/*
 * Runs compute kernels on a Vulkan device. Opening the device picks a GPU with a compute queue and
 * push descriptors, and sets up two fixed samplers, a pipeline cache read from disk and a
 * zero-filled buffer that stands at unbound indices. Kernel text is compiled to SPIR-V, kept on
 * disk, reflected for its bindings and built into pipelines on builder threads. Textures stay in
 * the GENERAL layout and are reached through per-format views, and host data moves through staging
 * buffers. Command buffers push descriptors and constants for each dispatch and commit to one
 * queue, and a completer thread waits on each fence in commit order, recycles slots and runs the
 * completion handlers.
 */
#include "platform/gpu/vulkan_device.h"

#include "platform/dispatch/thread_name.h"
#include "platform/dispatch/worker_pool.h"
#include "platform/log/log.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <unistd.h>

namespace tavrilo::gpu::vulkan {

namespace {

// Buffer index i, as given to setBuffer or setBytes, is binding 32 + i in the kernel.
// dispatchThreads subtracts this number to find the bound buffer, and newComputePipelineState
// refuses a storage-buffer binding that falls outside the range starting here.
constexpr std::uint32_t kFirstBufferBinding = 32;
// The two sampler bindings are immutable samplers baked into each pipeline's layout. Binding 48
// gets the clamping linear sampler and binding 49 gets the repeating, mipmapped one. Any other
// sampler binding makes newComputePipelineState fail.
constexpr std::uint32_t kLinearSamplerBinding = 48;
constexpr std::uint32_t kLayerSamplerBinding = 49;
// Two floats per binding for bindings 0..13, so the push-constant range is 14 * 8 = 112 bytes.
// Binding 3, for example, uses codes[6] for its largest code and codes[7] for its channel count,
// or the red/blue swap flag.
constexpr int kCodedTextureBindings = 14; // push constants: (largest code, channels) per binding
// The channels of a storage binding written through a view with red and blue swapped.
constexpr float kSwappedRedBlue = -1.0f;
// Inline blocks are rounded up to a multiple of 256 bytes, and never made smaller than this. A
// 300-byte block takes 4096 bytes and a 5000-byte block takes 5120, so a kernel that reads a whole
// block never reads past its data into the next one.
constexpr std::size_t kBlockBytes = 4096; // a parameter block's room, zeros after its data
// One arena holds 64 blocks of the smallest size. A block larger than this gets an arena of its
// own size, which is not put back among the spares.
constexpr std::size_t kArenaBytes = 256 * 1024;
// With 5, the fifth message of an id is written with a note that more follow, and the sixth and
// later ones are only counted.
constexpr int kMessagesWrittenPerId = 5; // validation messages of one id written to the log

// Used for the error text of pipeline and submission failures. A call that returned
// VK_ERROR_DEVICE_LOST gives, for example, "vkCreateComputePipelines failed (VkResult -4)".
std::string vkError(const char* what, VkResult result) {
    return std::string(what) + " failed (VkResult " + std::to_string(int(result)) + ")";
}

// The same as a message: the call's name and its result are Vulkan's own.
text::Message vkFailure(const char* what, VkResult result) {
    return text::Message(QT_TRANSLATE_NOOP("Message", "%1 failed (VkResult %2)"), text::name(what),
                         text::number(int(result)));
}

// Unsigned-integer twin of a format of 8 or 16-bit codes, with its largest code and channels.
struct IntegerForm {
    // VK_FORMAT_UNDEFINED means the format has no integer twin, so the texture gets no integer
    // view.
    VkFormat format = VK_FORMAT_UNDEFINED;
    // 255 or 65535 for unorm codes. The negative markers used for float planes are passed to
    // kernels unchanged through the push constants.
    float maxCode = 0.0f;
    int channels = 0;
};

// Maps a pixel format to the unsigned-integer format that makeViews uses for integerView_. Any
// format not listed, such as rgba16Float, returns the empty form. newVulkanTexture then makes no
// integer view, and a dispatch that binds such a texture where the kernel reads integers fails as
// unusable.
IntegerForm integerForm(PixelFormat format) {
    switch (format) {
    case PixelFormat::r8Unorm:
        return {VK_FORMAT_R8_UINT, 255.0f, 1};
    case PixelFormat::rg8Unorm:
        return {VK_FORMAT_R8G8_UINT, 255.0f, 2};
    case PixelFormat::rgba8Unorm:
        return {VK_FORMAT_R8G8B8A8_UINT, 255.0f, 4};
    case PixelFormat::bgra8Unorm:
        return {VK_FORMAT_B8G8R8A8_UINT, 255.0f, 4};
    case PixelFormat::r16Unorm:
        return {VK_FORMAT_R16_UINT, 65535.0f, 1};
    case PixelFormat::rg16Unorm:
        return {VK_FORMAT_R16G16_UINT, 65535.0f, 2};
    // Planes of floats (noise reduction's output) stand where the camera's planes do: kernels read
    // their bits through the same integer bindings, told by the code -1 (32-bit) or -2 (half).
    case PixelFormat::r32Float:
        // Same bits read as 32-bit words: the shader gets the raw float pattern, and the -1 tells
        // it how to interpret those bits.
        return {VK_FORMAT_R32_UINT, -1.0f, 1};
    case PixelFormat::rg32Float:
        return {VK_FORMAT_R32G32_UINT, -1.0f, 2};
    case PixelFormat::r16Float:
        return {VK_FORMAT_R16_UINT, -2.0f, 1};
    case PixelFormat::rg16Float:
        return {VK_FORMAT_R16G16_UINT, -2.0f, 2};
    default:
        return {};
    }
}

// Checks a descriptor before any Vulkan object is made. The format must have a size and a Vulkan
// format. Each side must be 1..16384, or 1..2048 for 3D, and 2D textures must have depth 1. The
// level count must fit a full chain, capped at kMaxMipLevels. For 1920 x 1080, floor(log2 1920) +
// 1 = 11, so 1..11 levels are accepted.
bool validDescriptor(const TextureDescriptor& d) {
    if (bytesPerPixel(d.pixelFormat) == 0 || vulkanFormat(d.pixelFormat) == VK_FORMAT_UNDEFINED) return false;
    const int limit = d.textureType == TextureType::type3D ? 2048 : 16384;
    if (d.width < 1 || d.height < 1 || d.depth < 1 || d.width > limit || d.height > limit || d.depth > limit)
        return false;
    if (d.textureType == TextureType::type2D && d.depth != 1) return false;
    // The full chain of a large texture can pass 16 levels (a 65536 side would give 17), but the
    // cap keeps the count within kMaxMipLevels.
    const int levels = std::min(fullMipLevelCount(d.width, d.height, d.depth), kMaxMipLevels);
    return d.mipmapLevelCount >= 1 && d.mipmapLevelCount <= levels;
}

// ---- SPIR-V reflection: the descriptor bindings and the workgroup size of a kernel ----

struct SpirvReflection {
    // Ordered by binding number, so the layout and the pushed descriptor writes list bindings in
    // ascending order.
    std::map<std::uint32_t, BindingKind> bindings;
    // Stays 1,1,1 when the module declares no LocalSize execution mode.
    std::array<std::uint32_t, 3> localSize{1, 1, 1};
};

// Reads a SPIR-V module in one pass, collecting types, pointer pointees, variables, Binding
// decorations and the local size. A second pass then resolves each decorated variable through its
// pointer type into a descriptor kind. DescriptorSet decorations are not read: every binding goes
// into set 0. The function returns false with a message for a module that is not SPIR-V, is
// truncated, or has a binding of a kind the device cannot push.
bool reflect(const std::vector<std::uint32_t>& words, SpirvReflection& out, std::string& error) {
    enum : std::uint32_t {
        OpTypeInt = 21,
        OpTypeImage = 25,
        OpTypeSampler = 26,
        OpTypeSampledImage = 27,
        OpTypeRuntimeArray = 29,
        OpTypeStruct = 30,
        OpTypePointer = 32,
        OpVariable = 59,
        OpDecorate = 71,
        OpExecutionMode = 16,
        DecorationBinding = 33,
        DecorationDescriptorSet = 34,
        ExecutionModeLocalSize = 17,
        StorageClassUniformConstant = 0,
        StorageClassUniform = 2,
        StorageClassStorageBuffer = 12,
    };
    // A module needs at least its five header words, and the first word must be the SPIR-V magic
    // number.
    if (words.size() < 5 || words[0] != 0x07230203u) {
        error = "not a SPIR-V module";
        return false;
    }
    struct Image {
        std::uint32_t sampledType, dim, sampled;
    };
    std::map<std::uint32_t, Image> images;
    std::map<std::uint32_t, bool> unsignedInts;
    std::map<std::uint32_t, std::uint32_t> pointee; // pointer type -> pointee
    std::map<std::uint32_t, int> kinds;             // type id -> 1 sampler, 2 struct, 3 sampled image
    std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> variables; // id -> (type, class)
    std::map<std::uint32_t, std::uint32_t> bindingOf;
    // Each instruction's first word holds its word count in the high 16 bits and its opcode in the
    // low 16. A count of 0 would never advance i, and an oversized count would read past the end,
    // so both stop the walk as truncated.
    for (std::size_t i = 5; i < words.size();) {
        const std::uint32_t count = words[i] >> 16;
        const std::uint32_t op = words[i] & 0xffffu;
        if (count == 0 || i + count > words.size()) {
            error = "a truncated SPIR-V module";
            return false;
        }
        const std::uint32_t* w = &words[i];
        switch (op) {
        case OpTypeInt:
            // OpTypeInt's operands are result id, width and signedness. The stored bool is true
            // for an unsigned int, but later only the presence of the id is checked, so an image
            // of any integer type counts as integer.
            unsignedInts[w[1]] = w[3] == 0;
            break;
        case OpTypeImage:
            // OpTypeImage's operands are result id, sampled type, Dim, Depth, Arrayed, MS and
            // Sampled. The Sampled operand (w[7]) is 2 for storage images.
            images[w[1]] = Image{w[2], w[3], w[7]};
            break;
        case OpTypeSampler:
            kinds[w[1]] = 1;
            break;
        case OpTypeStruct:
            kinds[w[1]] = 2;
            break;
        case OpTypeSampledImage:
            kinds[w[1]] = 3;
            break;
        case OpTypePointer:
            // OpTypePointer has result id, storage class and pointee type. A variable's type is
            // such a pointer, and the pointee decides the variable's kind.
            pointee[w[1]] = w[3];
            break;
        case OpVariable:
            // OpVariable lists its result type before its result id, so the key is w[2] and the
            // stored pair is (pointer type, storage class).
            variables[w[2]] = {w[1], w[3]};
            break;
        case OpDecorate:
            if (w[2] == DecorationBinding) bindingOf[w[1]] = w[3];
            break;
        case OpExecutionMode:
            // LocalSize carries three literals, so the instruction needs at least 6 words: opcode,
            // entry point, mode, x, y, z.
            if (w[2] == ExecutionModeLocalSize && count >= 6) out.localSize = {w[3], w[4], w[5]};
            break;
        default:
            break;
        }
        i += count;
    }
    for (const auto& [id, binding] : bindingOf) {
        const auto variable = variables.find(id);
        // A Binding decoration on an id that is not a variable is ignored.
        if (variable == variables.end()) continue;
        const std::uint32_t type = pointee[variable->second.first];
        const std::uint32_t storage = variable->second.second;
        BindingKind kind;
        // Both a Uniform block and a StorageBuffer block are pushed as storage-buffer descriptors.
        if (storage == StorageClassStorageBuffer || storage == StorageClassUniform) {
            kind.type = VK_DESCRIPTOR_TYPE_STORAGE_BUFFER;
        } else if (storage == StorageClassUniformConstant && kinds[type] == 1) {
            kind.type = VK_DESCRIPTOR_TYPE_SAMPLER;
        } else if (storage == StorageClassUniformConstant && images.count(type)) {
            const Image& image = images[type];
            kind.type =
                image.sampled == 2 ? VK_DESCRIPTOR_TYPE_STORAGE_IMAGE : VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE;
            kind.integer = unsignedInts.count(image.sampledType) != 0;
            // Dim 2 is SPIR-V's Dim3D. Dispatch compares this with the bound texture's type and
            // refuses a texture of the wrong type.
            kind.volume = image.dim == 2;
        } else {
            // For example, a combined image-sampler variable at binding 5 gives "binding 5 is of a
            // kind the device does not bind", and no pipeline is made.
            error = "binding " + std::to_string(binding) + " is of a kind the device does not bind";
            return false;
        }
        out.bindings[binding] = kind;
    }
    return true;
}

// FNV-1a over the bytes, for the pipeline cache's key.
std::uint64_t fnv1a(const void* data, std::size_t length, std::uint64_t hash = 1469598103934665603ull) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < length; ++i)
        hash = (hash ^ bytes[i]) * 1099511628211ull;
    return hash;
}

// The file's own header in front of the driver's cache data: a stale or damaged file is ignored.
struct CacheHeader {
    char magic[8];
    // The driver's pipelineCacheUUID. A file written by another driver or device has another UUID
    // and is ignored on open.
    std::uint8_t uuid[VK_UUID_SIZE];
    std::uint64_t dataLength;
    std::uint64_t dataHash;
};
// The magic's last character lets a change of the header layout make old files fail the comparison
// and be ignored.
constexpr char kCacheMagic[8] = {'T', 'V', 'P', 'C', 'A', 'C', 'H', '1'};

// Compiled kernels on disk beside the pipeline cache, one file per text, kernel and compiler, named
// by a hash of the text and one of the three: the compile is most of a cold start. A file whose
// header or checksum does not match is compiled again and replaced; a text that did not compile is
// never stored. A kernel's module is optimised (the driver then makes its pipeline several times
// faster, on every start); the whole text, compiled only to see that it compiles, is not.
struct SpirvHeader {
    char magic[8];
    std::uint64_t key;
    std::uint64_t words;
    std::uint64_t wordsHash;
};
constexpr char kSpirvMagic[8] = {'T', 'V', 'S', 'P', 'I', 'R', 'V', '1'};

// The start of the names of a text's compiled kernels.
std::string kernelFilePrefix(std::string_view source) {
    // "spirv-" (6 characters), 16 hex digits and "-" make 23 characters, which fits 32 bytes with
    // the terminating NUL.
    char prefix[32];
    std::snprintf(prefix, sizeof prefix, "spirv-%016llx-",
                  static_cast<unsigned long long>(fnv1a(source.data(), source.size())));
    return prefix;
}

// Compiled kernels of other texts (an earlier version's) left unused for a day: each text leaves a
// few megabytes. A kernel read is touched, so a file's time is its last use: versions started in turn
// keep each other's kernels, and one used again after a day compiles them again.
void pruneCompiledKernels(const std::string& directory, std::string_view source) {
    if (directory.empty()) return;
    const std::string keep = kernelFilePrefix(source);
    const auto unusedSince = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 is a starts-with test. The pipeline cache file and the .partial
        // files do not start with "spirv-", so they are kept.
        if (name.rfind("spirv-", 0) != 0 || name.rfind(keep, 0) == 0) continue;
        std::error_code ignored;
        const auto used = std::filesystem::last_write_time(entry.path(), ignored);
        if (!ignored && used < unusedSince) std::filesystem::remove(entry.path(), ignored);
    }
}

// A kernel's SPIR-V from `directory` (touched: it is in use), else compiled once `mayCompile` agrees
// and written there.
bool compileCached(const std::string& directory, std::string_view source,
                   const std::vector<std::string>& defines, SpirvModule& module, std::string& error,
                   const std::function<bool(std::string&)>& mayCompile) {
    // Only kernel compiles pass a define. newLibrary's check of the whole text passes none, so it
    // is compiled without optimisation, and its cache key differs from any kernel's.
    const bool optimise = !defines.empty();
    std::string define;
    // Defines are joined with newlines, so different define lists give different keys.
    for (const std::string& d : defines)
        define += (define.empty() ? "" : "\n") + d;
    const std::string compiler = std::string(compilerIdentity()) + (optimise ? ", optimised" : "");
    // The key chains the hashes of text, defines and compiler identity. A change to any of them
    // gives a new file name, and the old file is left for pruneCompiledKernels. The name is the
    // text's prefix, the key in 16 hex digits and ".bin".
    const std::uint64_t key = fnv1a(compiler.data(), compiler.size(),
                                    fnv1a(define.data(), define.size(), fnv1a(source.data(), source.size())));
    // The 23-character prefix, 16 hex digits and ".bin" make 43 characters plus NUL, within 64
    // bytes.
    char name[64];
    std::snprintf(name, sizeof name, "%s%016llx.bin", kernelFilePrefix(source).c_str(),
                  static_cast<unsigned long long>(key));
    const std::filesystem::path path = std::filesystem::path(directory) / name;
    if (!directory.empty()) {
        std::ifstream in(path, std::ios::binary);
        SpirvHeader header{};
        if (in.read(reinterpret_cast<char*>(&header), sizeof header) &&
            std::memcmp(header.magic, kSpirvMagic, sizeof kSpirvMagic) == 0 && header.key == key &&
            header.words > 5 && header.words < (std::uint64_t(1) << 26)) {
            std::vector<std::uint32_t> words(header.words);
            // A short read, a checksum mismatch or a missing magic number falls through to
            // compiling again, and the new file replaces this one.
            if (in.read(reinterpret_cast<char*>(words.data()), std::streamsize(words.size() * 4)) &&
                fnv1a(words.data(), words.size() * 4) == header.wordsHash && words[0] == 0x07230203u) {
                module.words = std::move(words);
                module.warnings = 0;
                std::error_code ignored;
                // Touching the file makes its time its last use, which is what
                // pruneCompiledKernels compares against.
                std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(),
                                                 ignored);
                return true;
            }
        }
    }
    // mayCompile may block until a compile slot is free, and refuses once a stop is requested. Its
    // reason is left in error.
    if (!mayCompile(error)) return false;
    if (!compileComputeShader(source, "kernels", defines, module, error, optimise)) return false;
    if (!directory.empty()) {
        SpirvHeader header{};
        std::memcpy(header.magic, kSpirvMagic, sizeof kSpirvMagic);
        header.key = key;
        header.words = module.words.size();
        header.wordsHash = fnv1a(module.words.data(), module.words.size() * 4);
        std::error_code ignored;
        std::filesystem::create_directories(directory, ignored);
        // Written aside and renamed, so a reader never sees half a file.
        const std::filesystem::path partial = path.string() + ".partial-" + std::to_string(::getpid()) + "-" +
                                              std::to_string(std::hash<std::string>()(define));
        {
            std::ofstream out(partial, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(&header), sizeof header);
            out.write(reinterpret_cast<const char*>(module.words.data()),
                      std::streamsize(module.words.size() * 4));
        }
        // If the rename fails, the partial file is removed. The compile still succeeded, so the
        // module is returned and only the disk copy is lost.
        std::filesystem::rename(partial, path, ignored);
        if (ignored) std::filesystem::remove(partial, ignored);
    }
    return true;
}

} // namespace

// Formats not listed return VK_FORMAT_UNDEFINED, and validDescriptor then refuses any texture of
// them.
VkFormat vulkanFormat(PixelFormat format) {
    switch (format) {
    case PixelFormat::r8Unorm:
        return VK_FORMAT_R8_UNORM;
    case PixelFormat::rg8Unorm:
        return VK_FORMAT_R8G8_UNORM;
    case PixelFormat::r16Unorm:
        return VK_FORMAT_R16_UNORM;
    case PixelFormat::rg16Unorm:
        return VK_FORMAT_R16G16_UNORM;
    case PixelFormat::bgra8Unorm:
        return VK_FORMAT_B8G8R8A8_UNORM;
    case PixelFormat::rgba8Unorm:
        return VK_FORMAT_R8G8B8A8_UNORM;
    case PixelFormat::bgr10a2Unorm:
        return VK_FORMAT_A2R10G10B10_UNORM_PACK32;
    case PixelFormat::r16Float:
        return VK_FORMAT_R16_SFLOAT;
    case PixelFormat::rg16Float:
        return VK_FORMAT_R16G16_SFLOAT;
    case PixelFormat::rgba16Float:
        return VK_FORMAT_R16G16B16A16_SFLOAT;
    case PixelFormat::r32Float:
        return VK_FORMAT_R32_SFLOAT;
    case PixelFormat::rg32Float:
        return VK_FORMAT_R32G32_SFLOAT;
    case PixelFormat::rgba32Float:
        return VK_FORMAT_R32G32B32A32_SFLOAT;
    default:
        return VK_FORMAT_UNDEFINED;
    }
}

bool Library::hasFunction(std::string_view name) const {
    // names_ holds the kernels found by newLibrary from its "#ifdef QLS_KERNEL_" lines. A kernel
    // is only built when its name appears there.
    return std::find(names_.begin(), names_.end(), name) != names_.end();
}

// ---- device ----

bool validationLayerInstalled() {
    // The usual two calls: the first gets the count and the second fills the list. Any failure
    // counts as the layer being absent.
    std::uint32_t count = 0;
    if (vkEnumerateInstanceLayerProperties(&count, nullptr) != VK_SUCCESS) return false;
    std::vector<VkLayerProperties> available(count);
    if (vkEnumerateInstanceLayerProperties(&count, available.data()) != VK_SUCCESS) return false;
    return std::any_of(available.begin(), available.end(), [](const VkLayerProperties& l) {
        return std::strcmp(l.layerName, "VK_LAYER_KHRONOS_validation") == 0;
    });
}

// A device that fails to open is dropped here. Its destructor checks each handle before destroying
// it, so whatever open had made before failing is released.
std::shared_ptr<Device> Device::create(const DeviceOptions& options, text::Message& error) {
    std::shared_ptr<Device> device(new Device());
    if (!device->open(options, error)) return nullptr;
    return device;
}

VkBool32 VKAPI_PTR Device::onMessage(VkDebugUtilsMessageSeverityFlagBitsEXT severity,
                                     VkDebugUtilsMessageTypeFlagsEXT,
                                     const VkDebugUtilsMessengerCallbackDataEXT* data, void* user) {
    // user is the Device passed as pUserData in open. Messages can arrive on any thread that calls
    // Vulkan, so shared state is reached through atomics and messageMutex_.
    auto* self = static_cast<Device*>(user);
    const bool isError = (severity & VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT) != 0;
    const std::string id = data && data->pMessageIdName ? data->pMessageIdName : "no id";
    const std::string text = data && data->pMessage ? data->pMessage
                             : isError              ? "validation error"
                                                    : "validation warning";
    // fetch_add returns the earlier count, so only the first error's text is kept. The count
    // itself still grows with every error.
    if (isError && self->validationErrors_.fetch_add(1) == 0) {
        std::lock_guard lock(self->messageMutex_);
        self->firstValidationError_ = text;
    }
    // A message repeated every frame would bury the rest of the log: each id is written a few times,
    // the last time saying that its repeats are only counted.
    int seen = 0;
    {
        std::lock_guard lock(self->messageMutex_);
        // Each distinct id gets its own counter, kept for the device's life.
        seen = ++self->messagesById_[id];
    }
    // The sixth and later messages of an id still reach the counter above, but are not logged.
    if (seen > kMessagesWrittenPerId) return VK_FALSE;
    std::string line = "[" + id + "] " + text;
    if (seen == kMessagesWrittenPerId) line += " (further messages with this id are not written)";
    tavrilo::platform::log(
        isError ? tavrilo::platform::LogLevel::Error : tavrilo::platform::LogLevel::Warning, "vulkan", line);
    return VK_FALSE;
}

std::string Device::firstValidationError() const {
    std::lock_guard lock(messageMutex_);
    return firstValidationError_;
}

// Steps run in order: instance (with the validation layer and debug-utils extension when asked),
// messenger, choice of physical device, logical device and queue, the push-descriptor entry point,
// two samplers, the one-off command pool, the pipeline cache and the empty buffer. Each failure
// returns false with a message. Handles already made are left for the destructor.
bool Device::open(const DeviceOptions& options, text::Message& error) {
    std::vector<const char*> layers;
    std::vector<const char*> extensions;
    if (options.validation) {
        if (!validationLayerInstalled()) {
            error = text::Message(kNoValidationLayer);
            return false;
        }
        layers.push_back("VK_LAYER_KHRONOS_validation");
        extensions.push_back(VK_EXT_DEBUG_UTILS_EXTENSION_NAME);
    }
    VkApplicationInfo app{VK_STRUCTURE_TYPE_APPLICATION_INFO};
    app.pApplicationName = "Tavrilo";
    // Vulkan 1.1 is needed for the view-usage structure used in makeViews. Devices reporting an
    // older version are skipped below.
    app.apiVersion = VK_API_VERSION_1_1;
    VkInstanceCreateInfo instanceInfo{VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO};
    instanceInfo.pApplicationInfo = &app;
    instanceInfo.enabledLayerCount = std::uint32_t(layers.size());
    instanceInfo.ppEnabledLayerNames = layers.data();
    instanceInfo.enabledExtensionCount = std::uint32_t(extensions.size());
    instanceInfo.ppEnabledExtensionNames = extensions.data();
    VkResult result = vkCreateInstance(&instanceInfo, nullptr, &instance_);
    if (result != VK_SUCCESS) {
        error = result == VK_ERROR_INCOMPATIBLE_DRIVER
                    ? text::Message(QT_TRANSLATE_NOOP("Message", "no Vulkan driver"))
                    : vkFailure("vkCreateInstance", result);
        return false;
    }
    if (options.validation) {
        // Debug-utils is an extension, so its entry point is looked up at run time. A null result
        // is treated as a failure like a failed creation.
        auto createMessenger = reinterpret_cast<PFN_vkCreateDebugUtilsMessengerEXT>(
            vkGetInstanceProcAddr(instance_, "vkCreateDebugUtilsMessengerEXT"));
        VkDebugUtilsMessengerCreateInfoEXT info{VK_STRUCTURE_TYPE_DEBUG_UTILS_MESSENGER_CREATE_INFO_EXT};
        info.messageSeverity =
            VK_DEBUG_UTILS_MESSAGE_SEVERITY_ERROR_BIT_EXT | VK_DEBUG_UTILS_MESSAGE_SEVERITY_WARNING_BIT_EXT;
        info.messageType = VK_DEBUG_UTILS_MESSAGE_TYPE_GENERAL_BIT_EXT |
                           VK_DEBUG_UTILS_MESSAGE_TYPE_VALIDATION_BIT_EXT |
                           VK_DEBUG_UTILS_MESSAGE_TYPE_PERFORMANCE_BIT_EXT;
        info.pfnUserCallback = &Device::onMessage;
        info.pUserData = this;
        if (!createMessenger || createMessenger(instance_, &info, nullptr, &messenger_) != VK_SUCCESS) {
            error =
                text::Message(QT_TRANSLATE_NOOP("Message", "cannot listen to the Vulkan validation layer"));
            return false;
        }
    }

    std::uint32_t count = 0;
    // The results are not checked. With no devices, count stays 0, no candidate is found, and open
    // fails below with "no Vulkan device".
    vkEnumeratePhysicalDevices(instance_, &count, nullptr);
    std::vector<VkPhysicalDevice> physicals(count);
    vkEnumeratePhysicalDevices(instance_, &count, physicals.data());
    // Discrete before integrated before anything else; a CPU-type device last and only when allowed.
    auto rank = [](VkPhysicalDeviceType type) {
        switch (type) {
        case VK_PHYSICAL_DEVICE_TYPE_DISCRETE_GPU:
            return 0;
        case VK_PHYSICAL_DEVICE_TYPE_INTEGRATED_GPU:
            return 1;
        case VK_PHYSICAL_DEVICE_TYPE_VIRTUAL_GPU:
            return 2;
        case VK_PHYSICAL_DEVICE_TYPE_CPU:
            return 4;
        default:
            return 3;
        }
    };
    // Starts above every rank. A candidate replaces the current choice only with a strictly lower
    // rank, so among equal ranks the first one listed wins. If an integrated GPU is listed before
    // a discrete one, the integrated GPU is taken at rank 1 and then replaced by the discrete GPU
    // at rank 0.
    int best = 100;
    std::string skipped;
    for (VkPhysicalDevice candidate : physicals) {
        VkPhysicalDeviceProperties properties;
        vkGetPhysicalDeviceProperties(candidate, &properties);
        if (properties.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU && !options.allowCpuDevice) {
            // Only the last skipped CPU device's name is kept, for the error message when nothing
            // else qualifies.
            skipped = properties.deviceName;
            continue;
        }
        if (properties.apiVersion < VK_API_VERSION_1_1) continue;
        std::uint32_t extensionCount = 0;
        vkEnumerateDeviceExtensionProperties(candidate, nullptr, &extensionCount, nullptr);
        std::vector<VkExtensionProperties> available(extensionCount);
        vkEnumerateDeviceExtensionProperties(candidate, nullptr, &extensionCount, available.data());
        const bool push = std::any_of(available.begin(), available.end(), [](const VkExtensionProperties& e) {
            return std::strcmp(e.extensionName, VK_KHR_PUSH_DESCRIPTOR_EXTENSION_NAME) == 0;
        });
        VkPhysicalDeviceFeatures features;
        vkGetPhysicalDeviceFeatures(candidate, &features);
        // Dispatches push their descriptors instead of allocating sets, and kernels write storage
        // images without declaring a format, so a device without both cannot run them.
        if (!push || !features.shaderStorageImageWriteWithoutFormat) continue;
        std::uint32_t familyCount = 0;
        vkGetPhysicalDeviceQueueFamilyProperties(candidate, &familyCount, nullptr);
        std::vector<VkQueueFamilyProperties> families(familyCount);
        vkGetPhysicalDeviceQueueFamilyProperties(candidate, &familyCount, families.data());
        for (std::uint32_t f = 0; f < familyCount; ++f) {
            // The first compute-capable family of a better-ranked device is taken, and the break
            // stops looking at that device's other families.
            if ((families[f].queueFlags & VK_QUEUE_COMPUTE_BIT) && rank(properties.deviceType) < best) {
                best = rank(properties.deviceType);
                physical_ = candidate;
                queueFamily_ = f;
                properties_ = properties;
                break;
            }
        }
    }
    if (physical_ == VK_NULL_HANDLE) {
        error = skipped.empty()
                    ? text::Message(QT_TRANSLATE_NOOP("Message", "no Vulkan device that can run the kernels"))
                    : text::Message(QT_TRANSLATE_NOOP("Message", "only a CPU-type Vulkan device (%1)"),
                                    text::name(skipped));
        return false;
    }
    name_ = properties_.deviceName;
    cpuType_ = properties_.deviceType == VK_PHYSICAL_DEVICE_TYPE_CPU;
    VkFormatProperties floatSupport;
    vkGetPhysicalDeviceFormatProperties(physical_, VK_FORMAT_R32G32B32A32_SFLOAT, &floatSupport);
    // Records whether RGBA32 float images can be sampled with linear filtering on this device.
    floatFiltering_ =
        (floatSupport.optimalTilingFeatures & VK_FORMAT_FEATURE_SAMPLED_IMAGE_FILTER_LINEAR_BIT) != 0;
    // Storage of B8G8R8A8_UNORM is optional; frames are then written through an RGBA view.
    VkFormatProperties bgraSupport;
    vkGetPhysicalDeviceFormatProperties(physical_, VK_FORMAT_B8G8R8A8_UNORM, &bgraSupport);
    // withoutBgraStorage turns off BGRA storage even where the device has it, which sends frames
    // through the RGBA-view path with red and blue swapped.
    bgraStorage_ = (bgraSupport.optimalTilingFeatures & VK_FORMAT_FEATURE_STORAGE_IMAGE_BIT) != 0 &&
                   !options.withoutBgraStorage;
    vkGetPhysicalDeviceMemoryProperties(physical_, &memory_);

    const float priority = 1.0f;
    VkDeviceQueueCreateInfo queueInfo{VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO};
    queueInfo.queueFamilyIndex = queueFamily_;
    queueInfo.queueCount = 1;
    queueInfo.pQueuePriorities = &priority;
    VkPhysicalDeviceFeatures enabled{};
    // The only feature enabled; all other features are left off.
    enabled.shaderStorageImageWriteWithoutFormat = VK_TRUE;
    const char* deviceExtensions[] = {VK_KHR_PUSH_DESCRIPTOR_EXTENSION_NAME};
    VkDeviceCreateInfo deviceInfo{VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO};
    deviceInfo.queueCreateInfoCount = 1;
    deviceInfo.pQueueCreateInfos = &queueInfo;
    deviceInfo.enabledExtensionCount = 1;
    deviceInfo.ppEnabledExtensionNames = deviceExtensions;
    deviceInfo.pEnabledFeatures = &enabled;
    result = vkCreateDevice(physical_, &deviceInfo, nullptr, &device_);
    if (result != VK_SUCCESS) {
        error = vkFailure("vkCreateDevice", result);
        return false;
    }
    vkGetDeviceQueue(device_, queueFamily_, 0, &queue_);
    // The push-descriptor command comes from a device extension, so it is looked up here.
    // dispatchThreads calls it through this pointer.
    pushDescriptorSet_ = reinterpret_cast<PFN_vkCmdPushDescriptorSetKHR>(
        vkGetDeviceProcAddr(device_, "vkCmdPushDescriptorSetKHR"));

    VkSamplerCreateInfo sampler{VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO};
    // Linear, clamped to the edge and with maxLod 0, so kernels sample only the first level of the
    // bound view. This sampler is bound at binding 48.
    sampler.magFilter = sampler.minFilter = VK_FILTER_LINEAR;
    sampler.mipmapMode = VK_SAMPLER_MIPMAP_MODE_NEAREST;
    sampler.addressModeU = sampler.addressModeV = sampler.addressModeW =
        VK_SAMPLER_ADDRESS_MODE_CLAMP_TO_EDGE;
    sampler.maxLod = 0.0f;
    if (vkCreateSampler(device_, &sampler, nullptr, &linearSampler_) != VK_SUCCESS) {
        error = text::Message(QT_TRANSLATE_NOOP("Message", "cannot create a sampler"));
        return false;
    }
    // The same create info is reused, so the second sampler differs only in these fields: linear
    // between levels, repeating, and no lod clamp. It is bound at binding 49.
    sampler.mipmapMode = VK_SAMPLER_MIPMAP_MODE_LINEAR;
    sampler.addressModeU = sampler.addressModeV = sampler.addressModeW = VK_SAMPLER_ADDRESS_MODE_REPEAT;
    sampler.maxLod = VK_LOD_CLAMP_NONE;
    if (vkCreateSampler(device_, &sampler, nullptr, &layerSampler_) != VK_SUCCESS) {
        error = text::Message(QT_TRANSLATE_NOOP("Message", "cannot create a sampler"));
        return false;
    }
    VkCommandPoolCreateInfo poolInfo{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
    // Used by runNow, which allocates and frees one command buffer per call from this pool.
    poolInfo.flags = VK_COMMAND_POOL_CREATE_RESET_COMMAND_BUFFER_BIT;
    poolInfo.queueFamilyIndex = queueFamily_;
    if (vkCreateCommandPool(device_, &poolInfo, nullptr, &oneOffPool_) != VK_SUCCESS) {
        error = text::Message(QT_TRANSLATE_NOOP("Message", "cannot create a command pool"));
        return false;
    }

    // The pipeline cache: the file's data only when its header names this driver and its bytes are
    // whole; anything else starts an empty cache.
    cacheDirectory_ = options.pipelineCacheDirectory;
    stop_ = options.stop;
    beforeCompile_ = options.beforeCompile;
    // A negative count means one builder per usable processor. With 0, no builder thread is ever
    // started: each pipeline is then made by its first dispatch, and waitUntilBuilt returns at
    // once.
    mostBuilders_ = options.pipelineBuilders >= 0 ? std::size_t(options.pipelineBuilders)
                                                  : std::size_t(tavrilo::platform::usableProcessorCount());
    // At most one kernel compile per usable processor at a time, and always at least one.
    mostCompiles_ = std::max<std::size_t>(1, tavrilo::platform::usableProcessorCount());
    std::vector<char> initial;
    if (!cacheDirectory_.empty()) {
        std::ifstream in(cacheFile(), std::ios::binary);
        CacheHeader header{};
        // The file's data is used only when the magic and the driver's UUID match, the length is
        // under 1 GiB, the whole data could be read and its hash matches. Any other case starts an
        // empty cache.
        if (in.read(reinterpret_cast<char*>(&header), sizeof header) &&
            std::memcmp(header.magic, kCacheMagic, sizeof kCacheMagic) == 0 &&
            std::memcmp(header.uuid, properties_.pipelineCacheUUID, VK_UUID_SIZE) == 0 &&
            header.dataLength < (std::uint64_t(1) << 30)) {
            std::vector<char> data(header.dataLength);
            if (in.read(data.data(), std::streamsize(data.size())) &&
                fnv1a(data.data(), data.size()) == header.dataHash)
                initial = std::move(data);
        }
    }
    VkPipelineCacheCreateInfo cacheInfo{VK_STRUCTURE_TYPE_PIPELINE_CACHE_CREATE_INFO};
    cacheInfo.initialDataSize = initial.size();
    cacheInfo.pInitialData = initial.empty() ? nullptr : initial.data();
    // A driver may still reject data that passed the checks, so the cache is made again empty.
    if (vkCreatePipelineCache(device_, &cacheInfo, nullptr, &pipelineCache_) != VK_SUCCESS) {
        cacheInfo.initialDataSize = 0;
        cacheInfo.pInitialData = nullptr;
        vkCreatePipelineCache(device_, &cacheInfo, nullptr, &pipelineCache_);
    }
    // What an unbound buffer index reads: zeros, as on the CPU device. The device's own, so it does
    // not keep the device alive.
    emptyBuffer_ = makeBuffer(kBlockBytes, true);
    if (!emptyBuffer_) {
        error = text::Message(QT_TRANSLATE_NOOP("Message", "cannot allocate device memory"));
        return false;
    }
    // makeBuffer stores shared_from_this in keep_. Keeping it here would make the device own a
    // pointer to itself and never be destroyed.
    emptyBuffer_->keep_.reset();
    return true;
}

// One file per driver, named by the UUID as 32 hex digits. Each snprintf writes two digits and a
// NUL, and the next pair overwrites that NUL.
std::string Device::cacheFile() const {
    char uuid[2 * VK_UUID_SIZE + 1];
    for (std::size_t i = 0; i < VK_UUID_SIZE; ++i)
        std::snprintf(uuid + 2 * i, 3, "%02x", properties_.pipelineCacheUUID[i]);
    return (std::filesystem::path(cacheDirectory_) / ("vulkan-pipelines-" + std::string(uuid) + ".bin"))
        .string();
}

// Only marks a write as wanted. It happens now if no pipeline is being built or waiting, otherwise
// when make finishes the last of them.
void Device::savePipelineCache() {
    std::unique_lock lock(buildMutex_);
    cacheSaveWanted_ = true;
    saveWhenBuilt(lock);
}

void Device::writePipelineCache() {
    // The driver is asked for its data with the usual two calls. Nothing is written when it has
    // none, so an empty cache never replaces a file.
    if (cacheDirectory_.empty() || pipelineCache_ == VK_NULL_HANDLE) return;
    // Writers share one ".partial" name, so they are serialised here.
    std::lock_guard file(cacheFileMutex_);
    std::size_t size = 0;
    if (vkGetPipelineCacheData(device_, pipelineCache_, &size, nullptr) != VK_SUCCESS || size == 0) return;
    std::vector<char> data(size);
    if (vkGetPipelineCacheData(device_, pipelineCache_, &size, data.data()) != VK_SUCCESS) return;
    // The second call may report fewer bytes than the first, so the vector is trimmed to what was
    // written.
    data.resize(size);
    CacheHeader header{};
    std::memcpy(header.magic, kCacheMagic, sizeof kCacheMagic);
    std::memcpy(header.uuid, properties_.pipelineCacheUUID, VK_UUID_SIZE);
    header.dataLength = data.size();
    header.dataHash = fnv1a(data.data(), data.size());
    std::error_code ignored;
    std::filesystem::create_directories(cacheDirectory_, ignored);
    // Written aside and renamed, so a reader never sees half a file.
    const std::string path = cacheFile();
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(data.data(), std::streamsize(data.size()));
        // If the data could not be written whole, the partial file is removed and the previous
        // cache file stays as it was.
        if (!out) {
            std::filesystem::remove(partial, ignored);
            return;
        }
    }
    std::filesystem::rename(partial, path, ignored);
}

// Order matters. Builders are stopped and joined first, and the device is waited idle. Next go the
// empty textures, the empty buffer and the pools, whose destructors still use device_. Then the
// device-level objects and the device itself are destroyed, and last the messenger and instance,
// which need the instance.
Device::~Device() {
    // Every pipeline is gone by now (each holds the device), so the builders are idle.
    {
        std::lock_guard lock(buildMutex_);
        buildersStopping_ = true;
    }
    buildQueued_.notify_all();
    // Each builder leaves buildLoop once it sees buildersStopping_.
    for (std::thread& builder : builders_)
        builder.join();
    if (device_ != VK_NULL_HANDLE) {
        vkDeviceWaitIdle(device_);
        empties_.clear();
        emptyBuffer_.reset();
        // Nothing is lent out any more: a loan keeps the device alive.
        uploadPool_.clear();
        readBackPool_.clear();
        if (pipelineCache_) vkDestroyPipelineCache(device_, pipelineCache_, nullptr);
        if (oneOffPool_) vkDestroyCommandPool(device_, oneOffPool_, nullptr);
        if (linearSampler_) vkDestroySampler(device_, linearSampler_, nullptr);
        if (layerSampler_) vkDestroySampler(device_, layerSampler_, nullptr);
        vkDestroyDevice(device_, nullptr);
    }
    if (messenger_ != VK_NULL_HANDLE) {
        auto destroy = reinterpret_cast<PFN_vkDestroyDebugUtilsMessengerEXT>(
            vkGetInstanceProcAddr(instance_, "vkDestroyDebugUtilsMessengerEXT"));
        if (destroy) destroy(instance_, messenger_, nullptr);
    }
    if (instance_ != VK_NULL_HANDLE) vkDestroyInstance(instance_, nullptr);
}

// Returns the first memory type allowed by bits whose flags include all of flags. With bits
// 0b0110, only types 1 and 2 are looked at. Passing 0 as flags accepts any allowed type.
// UINT32_MAX means none matched.
std::uint32_t Device::memoryType(std::uint32_t bits, VkMemoryPropertyFlags flags) const {
    for (std::uint32_t i = 0; i < memory_.memoryTypeCount; ++i)
        if ((bits & (1u << i)) && (memory_.memoryTypes[i].propertyFlags & flags) == flags) return i;
    return UINT32_MAX;
}

// Records the caller's transfer commands between two barriers, submits them, and blocks on a fence
// of its own. Used for clearing new textures and for host copies into and out of images. Returns
// false if allocation, submission or the wait fails. The caller's record function runs under
// oneOffMutex_, so it must not call runNow itself.
bool Device::runNow(const std::function<void(VkCommandBuffer)>& record) {
    // The one-off pool is used by one thread at a time; the queue only for the submission, so frames
    // are submitted while this waits for its copy.
    std::unique_lock pool(oneOffMutex_);
    VkCommandBufferAllocateInfo allocate{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
    allocate.commandPool = oneOffPool_;
    allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    allocate.commandBufferCount = 1;
    VkCommandBuffer commands = VK_NULL_HANDLE;
    if (vkAllocateCommandBuffers(device_, &allocate, &commands) != VK_SUCCESS) return false;
    VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
    begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    vkBeginCommandBuffer(commands, &begin);
    // Whatever ran before on the queue is finished with the memory before this touches it.
    VkMemoryBarrier before{VK_STRUCTURE_TYPE_MEMORY_BARRIER};
    before.srcAccessMask = VK_ACCESS_MEMORY_WRITE_BIT;
    before.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT | VK_ACCESS_TRANSFER_WRITE_BIT;
    vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 1,
                         &before, 0, nullptr, 0, nullptr);
    record(commands);
    // Makes the copy's writes visible to later commands and to the host. getBytes reads the
    // staging memory right after this returns.
    VkMemoryBarrier after{VK_STRUCTURE_TYPE_MEMORY_BARRIER};
    after.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    after.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT | VK_ACCESS_HOST_READ_BIT;
    vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_TRANSFER_BIT,
                         VK_PIPELINE_STAGE_ALL_COMMANDS_BIT | VK_PIPELINE_STAGE_HOST_BIT, 0, 1, &after, 0,
                         nullptr, 0, nullptr);
    vkEndCommandBuffer(commands);
    // Released while the GPU works, so another thread can record its own one-off commands in the
    // meantime.
    pool.unlock();
    VkFenceCreateInfo fenceInfo{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
    VkFence fence = VK_NULL_HANDLE;
    vkCreateFence(device_, &fenceInfo, nullptr, &fence);
    VkSubmitInfo submit{VK_STRUCTURE_TYPE_SUBMIT_INFO};
    submit.commandBufferCount = 1;
    submit.pCommandBuffers = &commands;
    bool ok = false;
    {
        std::lock_guard queue(queueMutex_);
        ok = vkQueueSubmit(queue_, 1, &submit, fence) == VK_SUCCESS;
    }
    ok = ok && vkWaitForFences(device_, 1, &fence, VK_TRUE, UINT64_MAX) == VK_SUCCESS;
    vkDestroyFence(device_, fence, nullptr);
    // Freeing a command buffer needs the pool, so the lock is taken again.
    pool.lock();
    vkFreeCommandBuffers(device_, oneOffPool_, 1, &commands);
    return ok;
}

// ---- textures ----

std::shared_ptr<Texture> Device::newVulkanTexture(const TextureDescriptor& descriptor) {
    // Creates an optimally tiled image, and returns nullptr if the format cannot be sampled, its
    // integer twin cannot be sampled, or creation, memory or views fail. The texture keeps the
    // device alive through shared_from_this until a pool resets that. Every level is cleared to
    // zero, so a new texture reads as zeros.
    if (!validDescriptor(descriptor)) return nullptr;
    std::shared_ptr<Texture> texture(new Texture(this, shared_from_this()));
    texture->descriptor_ = descriptor;
    const VkFormat format = vulkanFormat(descriptor.pixelFormat);
    const IntegerForm integer = integerForm(descriptor.pixelFormat);
    VkFormatProperties support;
    vkGetPhysicalDeviceFormatProperties(physical_, format, &support);
    const VkFormatFeatureFlags features = support.optimalTilingFeatures;
    if (!(features & VK_FORMAT_FEATURE_SAMPLED_IMAGE_BIT)) return nullptr;
    const bool bgra = descriptor.pixelFormat == PixelFormat::bgra8Unorm;
    // Storage use needs support from the format, and for BGRA also that bgraStorage_ is on.
    const bool storage = (features & VK_FORMAT_FEATURE_STORAGE_IMAGE_BIT) != 0 && (!bgra || bgraStorage_);
    if (integer.format != VK_FORMAT_UNDEFINED) {
        VkFormatProperties integerSupport;
        vkGetPhysicalDeviceFormatProperties(physical_, integer.format, &integerSupport);
        if (!(integerSupport.optimalTilingFeatures & VK_FORMAT_FEATURE_SAMPLED_IMAGE_BIT)) return nullptr;
    }
    VkImageCreateInfo info{VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO};
    const bool volume = descriptor.textureType == TextureType::type3D;
    // Four-byte, four-channel 2D formats, such as rgba8Unorm and bgra8Unorm, also get an R32_UINT
    // view that integer kernels write packed texels through.
    const bool packed = bytesPerPixel(descriptor.pixelFormat) == 4 &&
                        channelCount(descriptor.pixelFormat) == 4 &&
                        descriptor.textureType == TextureType::type2D;
    // Views with a format other than the image's need this flag: the integer twin, the R32_UINT
    // view and the RGBA view of a BGRA image.
    info.flags = integer.format != VK_FORMAT_UNDEFINED || packed ? VK_IMAGE_CREATE_MUTABLE_FORMAT_BIT : 0;
    // Writable through the packed view even where the format itself cannot be stored.
    if (packed && !storage) info.flags |= VK_IMAGE_CREATE_EXTENDED_USAGE_BIT;
    info.imageType = volume ? VK_IMAGE_TYPE_3D : VK_IMAGE_TYPE_2D;
    info.format = format;
    info.extent = {std::uint32_t(descriptor.width), std::uint32_t(descriptor.height),
                   std::uint32_t(descriptor.depth)};
    info.mipLevels = std::uint32_t(descriptor.mipmapLevelCount);
    info.arrayLayers = 1;
    info.samples = VK_SAMPLE_COUNT_1_BIT;
    info.tiling = VK_IMAGE_TILING_OPTIMAL;
    const VkImageUsageFlags usage = VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_SRC_BIT |
                                    VK_IMAGE_USAGE_TRANSFER_DST_BIT |
                                    (storage || packed ? VK_IMAGE_USAGE_STORAGE_BIT : 0);
    info.usage = usage;
    info.initialLayout = VK_IMAGE_LAYOUT_UNDEFINED;
    if (vkCreateImage(device_, &info, nullptr, &texture->image_) != VK_SUCCESS) return nullptr;
    VkMemoryRequirements requirements;
    vkGetImageMemoryRequirements(device_, texture->image_, &requirements);
    VkMemoryAllocateInfo allocate{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
    allocate.allocationSize = requirements.size;
    // Device-local memory is preferred. If no allowed type has it, the first allowed type of any
    // kind is used.
    allocate.memoryTypeIndex = memoryType(requirements.memoryTypeBits, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT);
    if (allocate.memoryTypeIndex == UINT32_MAX)
        allocate.memoryTypeIndex = memoryType(requirements.memoryTypeBits, 0);
    if (vkAllocateMemory(device_, &allocate, nullptr, &texture->memory_) != VK_SUCCESS) return nullptr;
    vkBindImageMemory(device_, texture->image_, texture->memory_, 0);

    texture->storage_ = storage;
    texture->packed_ = packed;
    // Views are made from the fields set just above, so they must come after storage_ and packed_
    // are set.
    if (!texture->makeViews(0)) return nullptr;
    // Zero-filled and in the GENERAL layout for the rest of its life.
    const VkImage image = texture->image_;
    // One barrier moves all levels from UNDEFINED to GENERAL and then they are cleared. Every
    // copy, sampling and storage access elsewhere assumes GENERAL, so no later layout transitions
    // are recorded.
    const bool ok = runNow([&](VkCommandBuffer commands) {
        VkImageMemoryBarrier barrier{VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER};
        barrier.dstAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
        barrier.oldLayout = VK_IMAGE_LAYOUT_UNDEFINED;
        barrier.newLayout = VK_IMAGE_LAYOUT_GENERAL;
        barrier.srcQueueFamilyIndex = barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
        barrier.image = image;
        barrier.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, info.mipLevels, 0, 1};
        vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0,
                             0, nullptr, 0, nullptr, 1, &barrier);
        const VkClearColorValue zero{};
        vkCmdClearColorImage(commands, image, VK_IMAGE_LAYOUT_GENERAL, &zero, 1, &barrier.subresourceRange);
    });
    return ok ? texture : nullptr;
}

// Makes the image views for levels firstLevel up to firstLevel + descriptor_.mipmapLevelCount.
// view_ is for sampling, and for storage when the format allows it. packedView_ is R32_UINT for
// packed formats. rgbaView_ serves BGRA images that cannot be stored. integerView_ uses the
// integer twin and also fills maxCode_ and channels_ for the push constants.
bool Texture::makeViews(int firstLevel) {
    VkDevice device = owner_->device_;
    const VkFormat format = vulkanFormat(descriptor_.pixelFormat);
    const IntegerForm integer = integerForm(descriptor_.pixelFormat);
    const bool volume = descriptor_.textureType == TextureType::type3D;
    auto makeView = [&](VkFormat viewFormat, VkImageUsageFlags viewUsage, VkImageView& view) {
        // Each view declares its own usage, narrower than the image's, so a view format that
        // cannot be sampled, like the R32_UINT one, is only asked to be storage.
        VkImageViewUsageCreateInfo usageInfo{VK_STRUCTURE_TYPE_IMAGE_VIEW_USAGE_CREATE_INFO};
        usageInfo.usage = viewUsage;
        VkImageViewCreateInfo viewInfo{VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO};
        viewInfo.pNext = &usageInfo;
        viewInfo.image = image_;
        viewInfo.viewType = volume ? VK_IMAGE_VIEW_TYPE_3D : VK_IMAGE_VIEW_TYPE_2D;
        viewInfo.format = viewFormat;
        viewInfo.subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, std::uint32_t(firstLevel),
                                     std::uint32_t(descriptor_.mipmapLevelCount), 0, 1};
        return vkCreateImageView(device, &viewInfo, nullptr, &view) == VK_SUCCESS;
    };
    if (!makeView(format, VK_IMAGE_USAGE_SAMPLED_BIT | (storage_ ? VK_IMAGE_USAGE_STORAGE_BIT : 0), view_))
        return false;
    if (packed_ && !makeView(VK_FORMAT_R32_UINT, VK_IMAGE_USAGE_STORAGE_BIT, packedView_)) return false;
    // Where BGRA cannot be stored, kernels write the frame through an RGBA view with red and blue
    // swapped (RGBA storage every device has).
    if (packed_ && !storage_ && descriptor_.pixelFormat == PixelFormat::bgra8Unorm &&
        !makeView(VK_FORMAT_R8G8B8A8_UNORM, VK_IMAGE_USAGE_STORAGE_BIT, rgbaView_))
        return false;
    if (integer.format != VK_FORMAT_UNDEFINED) {
        if (!makeView(integer.format, VK_IMAGE_USAGE_SAMPLED_BIT, integerView_)) return false;
        maxCode_ = integer.maxCode;
        channels_ = integer.channels;
    }
    return true;
}

// Checks that the levels fit. With 4 levels, firstLevel 2 and levelCount 2 is accepted (2 <= 4 -
// 2), but firstLevel 3 and levelCount 2 is refused. The view's size is the base size shifted by
// firstLevel: 1920 x 1080 at first level 2 gives 480 x 270. firstLevel_ adds up through views of
// views, so level 1 of a view at level 2 is image level 3.
std::shared_ptr<gpu::Texture> Texture::newTextureView(int firstLevel, int levelCount) const {
    if (firstLevel < 0 || levelCount < 1 || firstLevel > mipmapLevelCount() - levelCount) return nullptr;
    std::shared_ptr<Texture> view(new Texture(owner_, keep_));
    // The root texture is always the parent, even for a view of a view. This keeps the image and
    // memory alive while any view exists, and marks the view as not owning them.
    view->parent_ = parent_ ? parent_ : std::static_pointer_cast<const Texture>(shared_from_this());
    view->descriptor_ = descriptor_;
    view->descriptor_.width = std::max(1, descriptor_.width >> firstLevel);
    view->descriptor_.height = std::max(1, descriptor_.height >> firstLevel);
    if (descriptor_.textureType == TextureType::type3D)
        view->descriptor_.depth = std::max(1, descriptor_.depth >> firstLevel);
    view->descriptor_.mipmapLevelCount = levelCount;
    view->image_ = image_;
    view->storage_ = storage_;
    view->packed_ = packed_;
    view->firstLevel_ = firstLevel_ + firstLevel;
    if (!view->makeViews(view->firstLevel_)) return nullptr;
    return view;
}

// Views are destroyed by every texture. The image and its memory are destroyed only by the root,
// which has no parent_.
Texture::~Texture() {
    VkDevice device = owner_->device_;
    if (integerView_) vkDestroyImageView(device, integerView_, nullptr);
    if (packedView_) vkDestroyImageView(device, packedView_, nullptr);
    if (rgbaView_) vkDestroyImageView(device, rgbaView_, nullptr);
    if (view_) vkDestroyImageView(device, view_, nullptr);
    if (parent_) return; // the image is the parent's
    if (image_) vkDestroyImage(device, image_, nullptr);
    if (memory_) vkFreeMemory(device, memory_, nullptr);
}

namespace {

struct LevelSize {
    int width, height, depth;
};

// Each side is halved per level and never goes below 1. A width of 5 at level 2 gives 1. Depth
// stays 1 for 2D textures.
LevelSize levelSize(const TextureDescriptor& d, int level) {
    return {std::max(1, d.width >> level), std::max(1, d.height >> level),
            d.textureType == TextureType::type3D ? std::max(1, d.depth >> level) : 1};
}

// Checks that the level exists, that the box lies inside that level, and that the caller's rows
// and images are big enough. For a 100-texel-wide rgba8 region, bytesPerRow must be at least 400.
// With depth above 1, bytesPerImage must be at least bytesPerRow times the height. bytesPerImage
// is not checked for a single slice.
bool regionFits(const TextureDescriptor& d, const Region& r, int level, std::size_t bytesPerRow,
                std::size_t bytesPerImage) {
    if (level < 0 || level >= d.mipmapLevelCount) return false;
    const LevelSize s = levelSize(d, level);
    if (r.x < 0 || r.y < 0 || r.z < 0 || r.width < 1 || r.height < 1 || r.depth < 1 ||
        r.x + r.width > s.width || r.y + r.height > s.height || r.z + r.depth > s.depth)
        return false;
    const std::size_t row = std::size_t(r.width) * bytesPerPixel(d.pixelFormat);
    if (bytesPerRow < row) return false;
    return r.depth == 1 || bytesPerImage >= bytesPerRow * std::size_t(r.height);
}

} // namespace

// Called with stagingMutex_ held. A buffer at least as long as needed is reused. A shorter one is
// replaced, while a command buffer that retained the old one keeps it alive until that command
// buffer completes.
std::shared_ptr<Buffer> Texture::stagingFor(std::size_t length) const {
    if (!staging_ || staging_->length() < length) {
        staging_ = owner_->makeBuffer(length, false);
        // The texture's own (a pooled texture must not keep the device alive through it).
        if (staging_) staging_->keep_.reset();
    }
    return staging_;
}

// Copies the whole of the texture's first level from offset 0. The buffer rows are tightly packed
// (no row length is set), which is how newTexture writes them.
void Texture::recordPendingCopy(VkCommandBuffer commands) const {
    VkBufferImageCopy copy{};
    copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, std::uint32_t(firstLevel_), 0, 1};
    copy.imageExtent = {std::uint32_t(width()), std::uint32_t(height()), 1};
    vkCmdCopyBufferToImage(commands, staging_->buffer_, image_, VK_IMAGE_LAYOUT_GENERAL, 1, &copy);
}

// The exchange clears the flag, so the copy is made once. recordUpload clears it the same way
// under the same mutex, so exactly one of them records the copy.
bool Texture::flushPendingUpload() const {
    // The host writes a region of a texture no command buffer has bound since its picture was
    // handed over: the picture goes in first, or the rest of it would be lost.
    if (!uploadPending_.exchange(false)) return true;
    return owner_->runNow([&](VkCommandBuffer commands) { recordPendingCopy(commands); });
}

// Packs the caller's rows tightly into staging and copies them into the image with runNow,
// blocking until done. For a 10-texel rgba8 region with bytesPerRow 64, each staged row is 40
// bytes. A pending host picture is copied in first so this region lands on top of it. After this,
// the picture no longer matches the image.
bool Texture::replaceRegion(const Region& region, int level, const void* bytes, std::size_t bytesPerRow,
                            std::size_t bytesPerImage) {
    if (bytes == nullptr || !regionFits(descriptor_, region, level, bytesPerRow, bytesPerImage)) return false;
    const std::size_t row = std::size_t(region.width) * bytesPerPixel(descriptor_.pixelFormat);
    const std::size_t total = row * std::size_t(region.height) * std::size_t(region.depth);
    std::lock_guard lock(stagingMutex_);
    if (!flushPendingUpload()) return false;
    hostPicture_.store(false);
    auto staging = stagingFor(total);
    if (!staging) return false;
    auto* to = static_cast<std::byte*>(staging->contents());
    const auto* from = static_cast<const std::byte*>(bytes);
    for (int z = 0; z < region.depth; ++z)
        for (int y = 0; y < region.height; ++y)
            std::memcpy(to + (std::size_t(z) * region.height + y) * row,
                        from + std::size_t(z) * bytesPerImage + std::size_t(y) * bytesPerRow, row);
    return owner_->runNow([&](VkCommandBuffer commands) {
        VkBufferImageCopy copy{};
        copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, std::uint32_t(firstLevel_ + level), 0, 1};
        copy.imageOffset = {region.x, region.y, region.z};
        copy.imageExtent = {std::uint32_t(region.width), std::uint32_t(region.height),
                            std::uint32_t(region.depth)};
        vkCmdCopyBufferToImage(commands, staging->buffer_, image_, VK_IMAGE_LAYOUT_GENERAL, 1, &copy);
    });
}

bool Texture::getBytes(void* bytes, std::size_t bytesPerRow, const Region& region, int level,
                       std::size_t bytesPerImage) const {
    if (bytes == nullptr || !regionFits(descriptor_, region, level, bytesPerRow, bytesPerImage)) return false;
    const std::size_t row = std::size_t(region.width) * bytesPerPixel(descriptor_.pixelFormat);
    const std::size_t total = row * std::size_t(region.height) * std::size_t(region.depth);
    std::lock_guard lock(stagingMutex_);
    // Only level 0 of a texture still showing a host picture is read straight from staging,
    // without the GPU. staging_ then holds the picture with rows of width * bytesPerPixel bytes,
    // and region.x and region.y pick the texels within it.
    if (hostPicture_.load() && level == 0) {
        // A picture the host handed over: staging holds what the image has, or will have once a
        // frame that binds it (perhaps recorded, not yet run) has copied it in.
        const auto* from = static_cast<const std::byte*>(staging_->contents());
        const std::size_t stride = std::size_t(width()) * bytesPerPixel(descriptor_.pixelFormat);
        const std::size_t start = std::size_t(region.x) * bytesPerPixel(descriptor_.pixelFormat);
        for (int y = 0; y < region.height; ++y)
            std::memcpy(static_cast<std::byte*>(bytes) + std::size_t(y) * bytesPerRow,
                        from + std::size_t(region.y + y) * stride + start, row);
        return true;
    }
    // The usual path: copy the region into staging, wait, and unpack the rows into the caller's
    // layout, the reverse of replaceRegion.
    auto staging = stagingFor(total);
    if (!staging) return false;
    const bool ok = owner_->runNow([&](VkCommandBuffer commands) {
        VkBufferImageCopy copy{};
        copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, std::uint32_t(firstLevel_ + level), 0, 1};
        copy.imageOffset = {region.x, region.y, region.z};
        copy.imageExtent = {std::uint32_t(region.width), std::uint32_t(region.height),
                            std::uint32_t(region.depth)};
        vkCmdCopyImageToBuffer(commands, image_, VK_IMAGE_LAYOUT_GENERAL, staging->buffer_, 1, &copy);
    });
    if (!ok) return false;
    const auto* from = static_cast<const std::byte*>(staging->contents());
    auto* to = static_cast<std::byte*>(bytes);
    for (int z = 0; z < region.depth; ++z)
        for (int y = 0; y < region.height; ++y)
            std::memcpy(to + std::size_t(z) * bytesPerImage + std::size_t(y) * bytesPerRow,
                        from + (std::size_t(z) * region.height + y) * row, row);
    return true;
}

// One 1 x 1 texture per kind of binding, cached under a key: 4 for storage, 1 for integer, 2 for
// volume. Integer kinds get r8Unorm, which has an integer view, storage kinds get rgba8Unorm, and
// others get rgba16Float. newVulkanTexture clears them, so an unbound index reads zeros.
std::shared_ptr<Texture> Device::emptyTexture(const BindingKind& kind) {
    const int key = (kind.type == VK_DESCRIPTOR_TYPE_STORAGE_IMAGE ? 4 : 0) | (kind.integer ? 1 : 0) |
                    (kind.volume ? 2 : 0);
    std::lock_guard lock(emptyMutex_);
    auto& texture = empties_[key];
    if (!texture) {
        TextureDescriptor d =
            kind.volume ? TextureDescriptor::texture3D(PixelFormat::rgba16Float, 1, 1, 1)
                        : TextureDescriptor::texture2D(kind.integer ? PixelFormat::r8Unorm
                                                       : kind.type == VK_DESCRIPTOR_TYPE_STORAGE_IMAGE
                                                           ? PixelFormat::rgba8Unorm
                                                           : PixelFormat::rgba16Float,
                                                       1, 1);
        texture = newVulkanTexture(d);
        // The device's own: it must not keep the device alive.
        if (texture) texture->keep_.reset();
    }
    return texture;
}

// ---- buffers ----

std::shared_ptr<Buffer> Device::makeBuffer(std::size_t length, bool zeroed) {
    // Host-visible, coherent memory, mapped for the buffer's whole life, so contents() can be
    // written without flushing. A zero length still makes a 16-byte buffer. With zeroed, the whole
    // buffer is cleared. The buffer keeps the device alive through keep_ until an owner resets
    // that.
    std::shared_ptr<Buffer> buffer(new Buffer(this, shared_from_this()));
    buffer->length_ = length;
    void* mapped = nullptr;
    VkBufferCreateInfo info{VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO};
    info.size = std::max<std::size_t>(length, 16);
    info.usage = VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_SRC_BIT |
                 VK_BUFFER_USAGE_TRANSFER_DST_BIT;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    if (vkCreateBuffer(device_, &info, nullptr, &buffer->buffer_) != VK_SUCCESS) return nullptr;
    VkMemoryRequirements requirements;
    vkGetBufferMemoryRequirements(device_, buffer->buffer_, &requirements);
    VkMemoryAllocateInfo allocate{VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
    allocate.allocationSize = requirements.size;
    allocate.memoryTypeIndex =
        memoryType(requirements.memoryTypeBits,
                   VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
    if (allocate.memoryTypeIndex == UINT32_MAX ||
        vkAllocateMemory(device_, &allocate, nullptr, &buffer->memory_) != VK_SUCCESS)
        return nullptr;
    vkBindBufferMemory(device_, buffer->buffer_, buffer->memory_, 0);
    if (vkMapMemory(device_, buffer->memory_, 0, VK_WHOLE_SIZE, 0, &mapped) != VK_SUCCESS) return nullptr;
    buffer->contents_ = mapped;
    if (zeroed) std::memset(mapped, 0, info.size);
    return buffer;
}

namespace {

// Gives a loan's control block the room in its slot. The copy that hands the room back holds the
// device until after it has, so the slot is still there then.
template <class T> struct LoanAllocator {
    using value_type = T;
    // Gives a lent shared_ptr a control block placed in the loan's slot. When the last copy of the
    // pointer goes, deallocate marks the slot free, with a release that pairs with idleSlot's
    // acquire. The allocator's own copy of keep holds the device until after that, so the pool
    // holding the slot is not destroyed first.
    LoanAllocator(Loan* loan, std::shared_ptr<Device> keep) : loan(loan), keep(std::move(keep)) {}
    template <class U> LoanAllocator(const LoanAllocator<U>& other) : loan(other.loan), keep(other.keep) {}
    T* allocate(std::size_t n) {
        // A control block that does not fit the slot, or needs stricter alignment, goes on the
        // heap. The slot's out flag then stays set.
        if (n * sizeof(T) <= sizeof loan->block && alignof(T) <= alignof(std::max_align_t))
            return reinterpret_cast<T*>(loan->block);
        return static_cast<T*>(::operator new(n * sizeof(T))); // the slot then stays out of use
    }
    void deallocate(T* p, std::size_t) {
        if (reinterpret_cast<std::byte*>(p) == loan->block)
            loan->out.store(false, std::memory_order_release);
        else
            ::operator delete(p);
    }
    template <class U> bool operator==(const LoanAllocator<U>& other) const { return loan == other.loan; }

    Loan* loan;
    std::shared_ptr<Device> keep;
};

// The deleter does nothing: the pool owns the object, and a loan only marks the slot busy until
// every copy of the pointer is gone.
template <class T> std::shared_ptr<T> lend(T* object, Loan& loan, std::shared_ptr<Device> keep) {
    loan.out.store(true, std::memory_order_relaxed);
    return std::shared_ptr<T>(
        object, [](T*) {}, LoanAllocator<T>(&loan, std::move(keep)));
}

// A slot of the pool that is not lent out and matches, or nullptr.
template <class Slot, class Matches>
Slot* idleSlot(const std::vector<std::unique_ptr<Slot>>& pool, Matches matches) {
    // Linear search for the first free slot that matches. Pools hold at most kPoolLimit slots.
    for (const auto& slot : pool)
        if (!slot->loan.out.load(std::memory_order_acquire) && matches(*slot)) return slot.get();
    return nullptr;
}

// Enough for two frames in flight of a camera's two planes, the perception mask and a frame's
// read-backs, and sizes changing; past it, objects are made for the one use.
constexpr std::size_t kPoolLimit = 16;

// Depth, type and level count are not compared. Both pools only hold 2D single-level textures.
bool sameTexture(const gpu::Texture& t, const TextureDescriptor& d) {
    return t.pixelFormat() == d.pixelFormat && t.width() == d.width && t.height() == d.height &&
           t.usage() == d.usage;
}

} // namespace

// Returns a CPU texture over mapped buffer memory and sets memory to the VkBuffer that the
// read-back copy writes into. A pooled slot is reused while nobody holds its last loan. With the
// pool full, a one-use buffer is wrapped and given as the texture's keep-alive, so it lives as
// long as the texture.
std::shared_ptr<gpu::Texture> Device::readBackTexture(const TextureDescriptor& descriptor, VkBuffer& memory) {
    const std::size_t row = std::size_t(descriptor.width) * bytesPerPixel(descriptor.pixelFormat);
    std::lock_guard lock(poolMutex_);
    ReadBackSlot* slot =
        idleSlot(readBackPool_, [&](const ReadBackSlot& s) { return sameTexture(*s.texture, descriptor); });
    if (!slot) {
        std::shared_ptr<Buffer> buffer = makeBuffer(row * std::size_t(descriptor.height), false);
        if (!buffer) return nullptr;
        memory = buffer->buffer_;
        if (readBackPool_.size() >= kPoolLimit)
            return cpu::wrapHostMemory(descriptor, buffer->contents(), row, buffer);
        auto made = std::make_unique<ReadBackSlot>();
        // The slot owns the buffer, so the wrapped texture gets no keep-alive of its own.
        made->texture = cpu::wrapHostMemory(descriptor, buffer->contents(), row, nullptr);
        if (!made->texture) return nullptr;
        buffer->keep_.reset(); // the pool's: a loan keeps the device
        made->memory = std::move(buffer);
        slot = made.get();
        readBackPool_.push_back(std::move(made));
    }
    memory = slot->memory->buffer_;
    return lend<gpu::Texture>(slot->texture.get(), slot->loan, shared_from_this());
}

// Takes a host picture. A free pooled texture of the same format, size and usage is reused,
// otherwise a new one is made, and pooled while the pool has room. The picture is copied into the
// texture's staging buffer and not into the image yet. Only 2D, single-level descriptors with rows
// at least width * bytesPerPixel are accepted.
std::shared_ptr<gpu::Texture> Device::newTexture(const TextureDescriptor& descriptor, void* bytes,
                                                 std::size_t bytesPerRow, std::shared_ptr<const void>) {
    const std::size_t row = std::size_t(descriptor.width) * bytesPerPixel(descriptor.pixelFormat);
    if (!validDescriptor(descriptor) || descriptor.textureType != TextureType::type2D ||
        descriptor.mipmapLevelCount != 1 || bytes == nullptr || bytesPerRow < row)
        return nullptr;
    std::shared_ptr<Texture> texture;
    {
        std::lock_guard lock(poolMutex_);
        if (UploadSlot* slot = idleSlot(
                uploadPool_, [&](const UploadSlot& s) { return sameTexture(*s.texture, descriptor); }))
            texture = lend(slot->texture.get(), slot->loan, shared_from_this());
    }
    if (!texture) {
        // Made outside the lock: making a texture waits for the queue.
        std::shared_ptr<Texture> made = newVulkanTexture(descriptor);
        if (!made) return nullptr;
        std::lock_guard lock(poolMutex_);
        // Another thread may have filled the pool while this one made the texture, so the limit is
        // checked again under the lock.
        if (uploadPool_.size() < kPoolLimit) {
            auto slot = std::make_unique<UploadSlot>();
            made->keep_.reset(); // the pool's: a loan keeps the device
            slot->texture = std::move(made);
            texture = lend(slot->texture.get(), slot->loan, shared_from_this());
            uploadPool_.push_back(std::move(slot));
        } else {
            texture = std::move(made);
        }
    }
    // The picture goes to staging memory now; the copy into the image is recorded by the first
    // command buffer that binds the texture.
    std::lock_guard lock(texture->stagingMutex_);
    // A reused pooled texture usually has staging of the same size already, so nothing is
    // allocated here.
    std::shared_ptr<Buffer> staging = texture->stagingFor(row * std::size_t(descriptor.height));
    if (!staging) return nullptr;
    auto* to = static_cast<std::byte*>(staging->contents());
    const auto* from = static_cast<const std::byte*>(bytes);
    for (int y = 0; y < descriptor.height; ++y)
        std::memcpy(to + std::size_t(y) * row, from + std::size_t(y) * bytesPerRow, row);
    // hostPicture_ lets getBytes answer from staging without the GPU. uploadPending_ makes the
    // first setTexture, or a host access, record the copy into the image.
    texture->hostPicture_.store(true);
    texture->uploadPending_.store(true);
    return texture;
}

Buffer::~Buffer() {
    VkDevice device = owner_->device_;
    // Memory is mapped in makeBuffer, so it is unmapped before it is freed.
    if (contents_) vkUnmapMemory(device, memory_);
    if (buffer_) vkDestroyBuffer(device, buffer_, nullptr);
    if (memory_) vkFreeMemory(device, memory_, nullptr);
}

// ---- library and pipelines ----

bool Device::compileKept(std::string_view source, std::string_view kernel, SpirvModule& module,
                         std::string& error) {
    // The define matches the "#ifdef QLS_KERNEL_name" line that newLibrary found, so only that
    // kernel's part of the text is compiled. An empty kernel compiles the whole text unoptimised.
    std::vector<std::string> defines;
    if (!kernel.empty()) defines.push_back("QLS_KERNEL_" + std::string(kernel));
    bool slot = false;
    const bool compiled =
        compileCached(cacheDirectory_, source, defines, module, error, [&](std::string& why) {
            if (beforeCompile_) beforeCompile_(kernel, stop_);
            slot = takeCompileSlot();
            if (!slot) why = kStartStopped;
            return slot;
        });
    // A slot is given back only if one was taken. A cache hit never calls mayCompile.
    if (slot) giveBackCompileSlot();
    return compiled;
}

// Waits until fewer than mostCompiles_ compiles run. The wait also ends on a stop request, and
// then false is returned without taking a slot.
bool Device::takeCompileSlot() {
    std::unique_lock lock(compileMutex_);
    if (!compileSlotFree_.wait(lock, stop_, [&] { return compiling_ < mostCompiles_; }) ||
        stop_.stop_requested())
        return false;
    ++compiling_;
    return true;
}

void Device::giveBackCompileSlot() {
    {
        std::lock_guard lock(compileMutex_);
        --compiling_;
    }
    // One waiter can take the freed slot, so one is woken.
    compileSlotFree_.notify_one();
}

// Each line that is exactly "#ifdef QLS_KERNEL_name", optionally followed by spaces, names a
// kernel: "#ifdef QLS_KERNEL_grade" adds "grade". The whole text is compiled once to check it,
// from the disk cache when it can be. Files of other texts unused for a day are then removed.
// Kernels themselves are compiled later, one by one, in newComputePipelineState.
std::shared_ptr<Library> Device::newLibrary(std::string_view source, Error* error) {
    std::vector<std::string> names;
    static const std::regex kernelLine(R"(^#ifdef QLS_KERNEL_(\w+)\s*$)");
    std::istringstream lines{std::string(source)};
    std::string line;
    while (std::getline(lines, line)) {
        std::smatch found;
        if (std::regex_match(line, found, kernelLine)) names.push_back(found[1]);
    }
    SpirvModule module;
    std::string message;
    if (!compileKept(source, {}, module, message)) {
        if (error) error->description = message;
        return nullptr;
    }
    pruneCompiledKernels(cacheDirectory_, source);
    return std::make_shared<Library>(std::string(source), std::move(names));
}

// Compiles the named kernel, reflects its bindings and checks them against the device's fixed
// ranges. It then makes a push-descriptor set layout, a pipeline layout with the 112-byte constant
// range, and a shader module. The pipeline itself is only queued for a builder thread. The state
// is returned at once, and its first dispatch waits for it, or makes it when nobody has begun.
std::shared_ptr<gpu::ComputePipelineState>
Device::newComputePipelineState(const gpu::Library& anyLibrary, std::string_view name, Error* error) {
    auto fail = [&](std::string message) -> std::shared_ptr<ComputePipelineState> {
        if (error) error->description = std::move(message);
        return nullptr;
    };
    const auto* library = dynamic_cast<const Library*>(&anyLibrary);
    if (!library || !library->hasFunction(name)) return fail("no kernel " + std::string(name));
    SpirvModule module;
    std::string message;
    if (!compileKept(library->source(), name, module, message)) return fail(message);
    SpirvReflection reflection;
    if (!reflect(module.words, reflection, message)) return fail(message);

    std::shared_ptr<ComputePipelineState> state(new ComputePipelineState(shared_from_this()));
    state->name_ = name;
    state->bindings_ = reflection.bindings;
    state->localSize_ = reflection.localSize;
    std::vector<VkDescriptorSetLayoutBinding> bindings;
    for (const auto& [binding, kind] : reflection.bindings) {
        VkDescriptorSetLayoutBinding b{};
        b.binding = binding;
        b.descriptorType = kind.type;
        b.descriptorCount = 1;
        b.stageFlags = VK_SHADER_STAGE_COMPUTE_BIT;
        // Sampler bindings are immutable in the layout, which is why dispatchThreads skips them
        // when writing descriptors.
        if (kind.type == VK_DESCRIPTOR_TYPE_SAMPLER) {
            if (binding == kLinearSamplerBinding)
                b.pImmutableSamplers = &linearSampler_;
            else if (binding == kLayerSamplerBinding)
                b.pImmutableSamplers = &layerSampler_;
            else
                return fail("sampler binding " + std::to_string(binding) +
                            " is not one of the fixed samplers");
        } else if (kind.type == VK_DESCRIPTOR_TYPE_STORAGE_BUFFER) {
            if (binding < kFirstBufferBinding || binding >= kFirstBufferBinding + kMaxBufferBindings)
                return fail("buffer binding " + std::to_string(binding) + " is outside 32..62");
        } else if (binding >= std::uint32_t(kMaxTextureBindings)) {
            return fail("texture binding " + std::to_string(binding) + " is outside 0..31");
        }
        bindings.push_back(b);
    }
    VkDescriptorSetLayoutCreateInfo setInfo{VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO};
    setInfo.flags = VK_DESCRIPTOR_SET_LAYOUT_CREATE_PUSH_DESCRIPTOR_BIT_KHR;
    setInfo.bindingCount = std::uint32_t(bindings.size());
    setInfo.pBindings = bindings.data();
    VkResult result = vkCreateDescriptorSetLayout(device_, &setInfo, nullptr, &state->setLayout_);
    if (result != VK_SUCCESS) return fail(vkError("vkCreateDescriptorSetLayout", result));
    VkPushConstantRange push{VK_SHADER_STAGE_COMPUTE_BIT, 0, kCodedTextureBindings * 8};
    VkPipelineLayoutCreateInfo layoutInfo{VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO};
    layoutInfo.setLayoutCount = 1;
    layoutInfo.pSetLayouts = &state->setLayout_;
    layoutInfo.pushConstantRangeCount = 1;
    layoutInfo.pPushConstantRanges = &push;
    result = vkCreatePipelineLayout(device_, &layoutInfo, nullptr, &state->layout_);
    if (result != VK_SUCCESS) return fail(vkError("vkCreatePipelineLayout", result));
    VkShaderModuleCreateInfo moduleInfo{VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO};
    moduleInfo.codeSize = module.words.size() * 4;
    moduleInfo.pCode = module.words.data();
    result = vkCreateShaderModule(device_, &moduleInfo, nullptr, &state->shader_);
    if (result != VK_SUCCESS) return fail(vkError("vkCreateShaderModule", result));
    // The module's size in words sets the builders' order: larger modules are built first.
    state->words_ = module.words.size();
    queueBuild(state.get());
    return state;
}

void Device::queueBuild(ComputePipelineState* state) {
    std::lock_guard lock(buildMutex_);
    buildQueue_.push_back(state);
    startBuilders();
}

void Device::waitUntilBuilt() {
    std::unique_lock lock(buildMutex_);
    // With no builders, queued pipelines are made only by their dispatches, so waiting here would
    // never end.
    if (builders_.empty()) return; // each pipeline is made by its first dispatch
    // Ends when the queue is empty, or left alone after a stop, and no build is running.
    buildMade_.wait(lock, [&] { return (buildQueue_.empty() || stop_.stop_requested()) && making_ == 0; });
}

// Starts threads up to mostBuilders_, but no more than there is work for. With a limit of 8, three
// queued pipelines and none being made, three threads run. Threads are not ended when idle; they
// wait for the next work until the device is destroyed.
void Device::startBuilders() {
    while (builders_.size() < mostBuilders_ && builders_.size() < buildQueue_.size() + std::size_t(making_))
        builders_.emplace_back([this] { buildLoop(); });
    buildQueued_.notify_all();
}

// Runs with buildMutex_ held except while make calls the driver. After a stop request, queued work
// is not taken and the thread keeps waiting until the destructor sets buildersStopping_.
void Device::buildLoop() {
    std::unique_lock lock(buildMutex_);
    for (;;) {
        // After a stop the queue is left to the dispatches that need its pipelines.
        buildQueued_.wait(
            lock, [&] { return buildersStopping_ || (!buildQueue_.empty() && !stop_.stop_requested()); });
        if (buildersStopping_) return;
        // The largest first: the grade kernels take longest and are the ones a start waits for.
        const auto next = std::max_element(buildQueue_.begin(), buildQueue_.end(),
                                           [](const ComputePipelineState* a, const ComputePipelineState* b) {
                                               return a->words_ < b->words_;
                                           });
        ComputePipelineState* state = *next;
        buildQueue_.erase(next);
        make(*state, lock);
    }
}

// Called with buildMutex_ held, and the lock is released around the driver call so other builders
// and dispatches can proceed. The shader module is destroyed once the pipeline exists, whether
// creation succeeded or not. made_ is published with release so waitUntilMade can test it without
// the lock. A failure is kept in buildError_ for the dispatch to report.
void Device::make(ComputePipelineState& state, std::unique_lock<std::mutex>& lock) {
    state.build_ = ComputePipelineState::Build::making;
    ++making_;
    lock.unlock();
    VkComputePipelineCreateInfo pipelineInfo{VK_STRUCTURE_TYPE_COMPUTE_PIPELINE_CREATE_INFO};
    pipelineInfo.stage = {VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO};
    pipelineInfo.stage.stage = VK_SHADER_STAGE_COMPUTE_BIT;
    pipelineInfo.stage.module = state.shader_;
    pipelineInfo.stage.pName = "main";
    pipelineInfo.layout = state.layout_;
    VkPipeline pipeline = VK_NULL_HANDLE;
    const VkResult result =
        vkCreateComputePipelines(device_, pipelineCache_, 1, &pipelineInfo, nullptr, &pipeline);
    vkDestroyShaderModule(device_, state.shader_, nullptr);
    lock.lock();
    state.shader_ = VK_NULL_HANDLE;
    if (result == VK_SUCCESS)
        state.pipeline_ = pipeline;
    else
        state.buildError_ = vkError("vkCreateComputePipelines", result);
    state.build_ = ComputePipelineState::Build::made;
    state.made_.store(true, std::memory_order_release);
    --making_;
    buildMade_.notify_all();
    // This may be the last build a savePipelineCache call was waiting for.
    saveWhenBuilt(lock);
}

// Called with the lock held. The cache is written only when a save was asked for and no pipeline
// is queued or being made. The lock is released for the file write.
void Device::saveWhenBuilt(std::unique_lock<std::mutex>& lock) {
    if (!cacheSaveWanted_ || making_ > 0 || !buildQueue_.empty()) return;
    cacheSaveWanted_ = false;
    lock.unlock();
    writePipelineCache();
    lock.lock();
}

// The acquire load pairs with make's release, so a made pipeline is read without locking. A
// pipeline still queued is removed from the queue and made on this thread. One being made by a
// builder is waited for. Returns false with the driver's error when the pipeline could not be
// created.
bool ComputePipelineState::waitUntilMade(std::string& why) {
    if (!made_.load(std::memory_order_acquire)) {
        Device& device = *device_;
        std::unique_lock lock(device.buildMutex_);
        if (build_ == Build::queued) {
            // Nobody has begun it: made here rather than behind the builders' other work.
            std::erase(device.buildQueue_, this);
            device.make(*this, lock);
        }
        device.buildMade_.wait(lock, [&] { return build_ == Build::made; });
    }
    if (pipeline_ == VK_NULL_HANDLE) {
        why = buildError_;
        return false;
    }
    return true;
}

// Waits so a builder is never left making a pipeline whose state is gone. It also gives a pending
// cache save its chance, since this pipeline may have been the last thing it waited for.
ComputePipelineState::~ComputePipelineState() {
    VkDevice device = device_->device_;
    {
        // A pipeline not begun is not made; one being made is waited for.
        std::unique_lock lock(device_->buildMutex_);
        if (build_ == Build::queued) std::erase(device_->buildQueue_, this);
        device_->buildMade_.wait(lock, [&] { return build_ != Build::making; });
        device_->saveWhenBuilt(lock);
    }
    if (shader_) vkDestroyShaderModule(device, shader_, nullptr);
    if (pipeline_) vkDestroyPipeline(device, pipeline_, nullptr);
    if (layout_) vkDestroyPipelineLayout(device, layout_, nullptr);
    if (setLayout_) vkDestroyDescriptorSetLayout(device, setLayout_, nullptr);
}

// ---- command buffers and the queue ----

std::shared_ptr<CommandQueue> Device::newVulkanCommandQueue() {
    return std::make_shared<CommandQueue>(shared_from_this());
}

QueueState::QueueState(std::shared_ptr<Device> device) : device_(std::move(device)) {}

// Slots handed out and not given back are destroyed by their command buffers, not here.
QueueState::~QueueState() {
    for (CommandSlot& slot : spareSlots_)
        destroy(slot);
}

// Reuses a spare slot, or makes a new one: a transient command pool with one primary buffer and an
// unsignalled fence. slotsMade_ counts every attempt to make a slot, including failed ones.
// Partial objects of a failed attempt are destroyed and false is returned.
bool QueueState::takeSlot(CommandSlot& slot) {
    {
        std::lock_guard lock(mutex_);
        if (!spareSlots_.empty()) {
            slot = spareSlots_.back();
            spareSlots_.pop_back();
            return true;
        }
        ++slotsMade_;
    }
    VkDevice device = device_->device_;
    VkCommandPoolCreateInfo poolInfo{VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO};
    poolInfo.flags = VK_COMMAND_POOL_CREATE_TRANSIENT_BIT;
    poolInfo.queueFamilyIndex = device_->queueFamily_;
    VkCommandBufferAllocateInfo allocate{VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO};
    allocate.level = VK_COMMAND_BUFFER_LEVEL_PRIMARY;
    allocate.commandBufferCount = 1;
    VkFenceCreateInfo fenceInfo{VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
    if (vkCreateCommandPool(device, &poolInfo, nullptr, &slot.pool) == VK_SUCCESS) {
        allocate.commandPool = slot.pool;
        if (vkAllocateCommandBuffers(device, &allocate, &slot.commands) != VK_SUCCESS)
            slot.commands = VK_NULL_HANDLE;
        if (vkCreateFence(device, &fenceInfo, nullptr, &slot.fence) != VK_SUCCESS)
            slot.fence = VK_NULL_HANDLE;
    }
    if (slot.commands == VK_NULL_HANDLE || slot.fence == VK_NULL_HANDLE) {
        destroy(slot);
        return false;
    }
    return true;
}

// A spare recording keeps the capacity of its vectors, so recording a frame seldom allocates.
std::unique_ptr<Recording> QueueState::takeRecording() {
    {
        std::lock_guard lock(mutex_);
        if (!spareRecordings_.empty()) {
            std::unique_ptr<Recording> spare = std::move(spareRecordings_.back());
            spareRecordings_.pop_back();
            return spare;
        }
    }
    return std::make_unique<Recording>();
}

// A slot with no pool was already given back or destroyed, so calling this twice is harmless.
// Resetting the pool returns its buffer to the initial state, and the fence is reset for the next
// submission. At most 8 slots are kept and the rest are destroyed. The caller's slot is emptied in
// both cases.
void QueueState::giveBack(CommandSlot& slot) {
    if (slot.pool == VK_NULL_HANDLE) return;
    VkDevice device = device_->device_;
    // The buffer is done with (its fence seen, or never submitted): back to its initial state.
    if (vkResetCommandPool(device, slot.pool, 0) != VK_SUCCESS ||
        vkResetFences(device, 1, &slot.fence) != VK_SUCCESS) {
        destroy(slot);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        // Two frames in flight and one being recorded need three; a few more cover bursts.
        if (spareSlots_.size() < 8) {
            spareSlots_.push_back(slot);
            slot = CommandSlot{};
            return;
        }
    }
    destroy(slot);
}

// Destroying the pool also frees its command buffer, so only the fence and the pool need their own
// calls.
void QueueState::destroy(CommandSlot& slot) {
    VkDevice device = device_->device_;
    if (slot.fence) vkDestroyFence(device, slot.fence, nullptr);
    if (slot.pool) vkDestroyCommandPool(device, slot.pool, nullptr); // frees the commands too
    slot = CommandSlot{};
}

CommandQueue::CommandQueue(std::shared_ptr<Device> device)
    : state_(std::make_shared<QueueState>(std::move(device))) {
    // One completer per queue. It finishes buffers strictly in commit order.
    completer_ = std::thread([this] {
        tavrilo::platform::nameThisThread("gpu-complete");
        completeLoop();
    });
}

// The completer returns only when it is stopping and pending_ is empty. Every committed buffer is
// therefore finished and its handlers run before the join returns.
CommandQueue::~CommandQueue() {
    {
        std::lock_guard lock(state_->mutex_);
        state_->stopping_ = true;
    }
    state_->ready_.notify_all();
    completer_.join();
}

std::shared_ptr<gpu::CommandBuffer> CommandQueue::commandBuffer() {
    return std::shared_ptr<CommandBuffer>(new CommandBuffer(state_));
}

std::size_t CommandQueue::commandSlotsMade() const {
    std::lock_guard lock(state_->mutex_);
    return state_->slotsMade_;
}

// Takes the oldest committed buffer and waits on its fence outside the lock. It then recycles the
// slot, sets the final status and runs the handlers. The buffer stays at the front of pending_
// until all that is done, which waitUntilCompleted relies on for buffers that failed before
// submission.
void CommandQueue::completeLoop() {
    QueueState& q = *state_;
    for (;;) {
        std::shared_ptr<CommandBuffer> buffer;
        {
            std::unique_lock lock(q.mutex_);
            q.ready_.wait(lock, [&] { return !q.pending_.empty() || q.stopping_; });
            if (q.pending_.empty()) return;
            buffer = q.pending_.front();
        }
        // A buffer with error status at commit was never submitted, so its fence would never
        // signal and is not waited on.
        if (buffer->status() != CommandBufferStatus::error) {
            const VkResult result =
                vkWaitForFences(q.device_->device_, 1, &buffer->slot_.fence, VK_TRUE, UINT64_MAX);
            if (result != VK_SUCCESS) buffer->fail("the GPU's work", result);
            buffer->completeTime_ = steadySeconds();
            // A slot whose fence was not seen signalled may still be in use: it is not used again.
            if (result == VK_SUCCESS) {
                q.giveBack(buffer->slot_);
                // The GPU is done with what the work kept alive; let it go before anyone waiting
                // sees the buffer complete, so a read-back its holder then drops is free at once.
                buffer->recording_->retained.clear();
            } else {
                q.destroy(buffer->slot_);
            }
            // Set after the retained objects are released, so a waiter that wakes on completion
            // finds the memory it read back free to reuse.
            buffer->setStatus(result == VK_SUCCESS ? CommandBufferStatus::completed
                                                   : CommandBufferStatus::error);
        } else {
            q.giveBack(buffer->slot_); // never submitted
        }
        // Handlers run on the completer thread after the final status is set. A slow handler
        // delays every later buffer of this queue.
        for (auto& handler : buffer->recording_->handlers)
            handler(*buffer);
        buffer->recording_->handlers.clear();
        buffer->recording_->retained.clear();
        std::lock_guard lock(q.mutex_);
        q.pending_.pop_front();
    }
}

// Begins recording at once. If no slot is available or recording cannot begin, the buffer is
// marked failed. Later calls then record nothing, and commit passes it on as an error without
// submitting.
CommandBuffer::CommandBuffer(std::shared_ptr<QueueState> queue)
    : queue_(std::move(queue)), recording_(queue_->takeRecording()) {
    VkCommandBufferBeginInfo begin{VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
    begin.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    if (!queue_->takeSlot(slot_) || vkBeginCommandBuffer(slot_.commands, &begin) != VK_SUCCESS) {
        fail("cannot allocate a command buffer");
        return;
    }
    commands_ = slot_.commands;
}

// After completion the slot was already given back and emptied, so giveBack does nothing here.
CommandBuffer::~CommandBuffer() {
    // Still held only when the buffer was never committed: nothing of it was submitted.
    queue_->giveBack(slot_);
    // Emptied outside the lock, as they let go of device objects; the vectors keep their room.
    recording_->retained.clear();
    recording_->handlers.clear();
    std::vector<std::shared_ptr<Buffer>>& arenas = recording_->arenas;
    {
        std::lock_guard lock(queue_->mutex_);
        // Every block is written whole (zeros after its data) before a dispatch reads it, so the memory
        // goes back as it is; a few arenas cover two frames in flight.
        for (auto& arena : arenas)
            if (arena && arena->length() == kArenaBytes && queue_->spareArenas_.size() < 8)
                queue_->spareArenas_.push_back(std::move(arena));
    }
    arenas.clear();
    std::lock_guard lock(queue_->mutex_);
    // Two frames in flight and one being recorded need three; a few more cover bursts.
    if (queue_->spareRecordings_.size() < 8) queue_->spareRecordings_.push_back(std::move(recording_));
}

// Only the first reason is kept, since later failures usually follow from it.
void CommandBuffer::fail(std::string reason) {
    if (error_.empty()) error_ = std::move(reason);
}

void CommandBuffer::fail(const char* what, VkResult result) {
    // Set before the status turns to error, so a reader seeing the error sees the kind too.
    if (result == VK_ERROR_DEVICE_LOST) deviceLost_.store(true, std::memory_order_release);
    fail(vkError(what, result));
}

void CommandBuffer::setStatus(CommandBufferStatus status) {
    status_.store(status, std::memory_order_release);
    status_.notify_all();
}

gpu::ComputeCommandEncoder& CommandBuffer::computeCommandEncoder() {
    // Every encoder starts with no pipeline, textures or buffers bound, so bindings of an earlier
    // pass never leak into the next one.
    resetBindings();
    return encoder_;
}

void CommandBuffer::resetBindings() {
    pipeline_.reset();
    textures_.fill(nullptr);
    buffers_.fill(BufferBinding{});
}

void CommandBuffer::setComputePipelineState(const std::shared_ptr<gpu::ComputePipelineState>& pipeline) {
    // After commit the buffer is no longer recorded, so calls are ignored without an error.
    if (status() != CommandBufferStatus::notEnqueued) return;
    auto own = std::dynamic_pointer_cast<ComputePipelineState>(pipeline);
    if (pipeline && !own) {
        fail("pipeline " + std::string(pipeline->name()) + " of another device");
        return;
    }
    pipeline_ = std::move(own);
}

void CommandBuffer::setTexture(const std::shared_ptr<gpu::Texture>& texture, int index) {
    if (status() != CommandBufferStatus::notEnqueued) return;
    if (index < 0 || index >= kMaxTextureBindings) {
        fail("texture index " + std::to_string(index) + " is outside 0.." +
             std::to_string(kMaxTextureBindings - 1));
        return;
    }
    if (texture && texture->deviceKind() != DeviceKind::vulkan) {
        fail("texture at index " + std::to_string(index) + " of another device");
        return;
    }
    auto own = std::static_pointer_cast<Texture>(texture);
    // The pending upload copy is recorded at bind time, so it comes before every dispatch recorded
    // later in this buffer.
    if (own) recordUpload(*own);
    textures_[std::size_t(index)] = std::move(own);
}

// The first test avoids the lock for the common case with nothing pending. The second, under the
// lock, makes sure only one of this and flushPendingUpload records the copy.
void CommandBuffer::recordUpload(Texture& texture) {
    if (!texture.uploadPending_.load()) return;
    std::lock_guard lock(texture.stagingMutex_);
    if (!texture.uploadPending_.exchange(false)) return; // host access took it in meanwhile
    // Whatever read the image before (an earlier frame's dispatches) is done before it is written.
    VkMemoryBarrier before{VK_STRUCTURE_TYPE_MEMORY_BARRIER};
    before.srcAccessMask = VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_SHADER_WRITE_BIT;
    before.dstAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    vkCmdPipelineBarrier(commands_, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0,
                         1, &before, 0, nullptr, 0, nullptr);
    texture.recordPendingCopy(commands_);
    // The staging memory is the texture's: it lives as long as this buffer holds the texture.
    recording_->retained.push_back(texture.staging_);
}

// Records a copy of the texture's first level into pooled host memory. It returns a CPU texture
// over that memory, to be read after this buffer completes. Only 2D Vulkan textures are accepted,
// and nothing is recorded on a buffer that already failed. Both textures are retained so neither
// the image nor the host memory is reused before the copy runs.
std::shared_ptr<gpu::Texture> CommandBuffer::readBack(const std::shared_ptr<gpu::Texture>& anyTexture) {
    if (status() != CommandBufferStatus::notEnqueued || !error_.empty()) return nullptr;
    if (!anyTexture || anyTexture->deviceKind() != DeviceKind::vulkan ||
        anyTexture->textureType() != TextureType::type2D)
        return nullptr;
    auto texture = std::static_pointer_cast<Texture>(anyTexture);
    TextureDescriptor descriptor =
        TextureDescriptor::texture2D(texture->pixelFormat(), texture->width(), texture->height());
    descriptor.usage = texture->usage();
    VkBuffer memory = VK_NULL_HANDLE;
    std::shared_ptr<gpu::Texture> shown = queue_->device_->readBackTexture(descriptor, memory);
    if (!shown) return nullptr;
    VkMemoryBarrier before{VK_STRUCTURE_TYPE_MEMORY_BARRIER};
    before.srcAccessMask = VK_ACCESS_SHADER_WRITE_BIT | VK_ACCESS_TRANSFER_WRITE_BIT;
    before.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
    vkCmdPipelineBarrier(commands_, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT | VK_PIPELINE_STAGE_TRANSFER_BIT,
                         VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 1, &before, 0, nullptr, 0, nullptr);
    VkBufferImageCopy copy{};
    copy.imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, std::uint32_t(texture->firstLevel_), 0, 1};
    copy.imageExtent = {std::uint32_t(texture->width()), std::uint32_t(texture->height()), 1};
    vkCmdCopyImageToBuffer(commands_, texture->image_, VK_IMAGE_LAYOUT_GENERAL, memory, 1, &copy);
    recording_->retained.push_back(texture);
    recording_->retained.push_back(shown); // the memory is not lent to anyone else before the copy is done
    return shown;
}

void CommandBuffer::setBuffer(const std::shared_ptr<gpu::Buffer>& anyBuffer, std::size_t offset, int index) {
    if (status() != CommandBufferStatus::notEnqueued) return;
    if (anyBuffer && anyBuffer->deviceKind() != DeviceKind::vulkan) {
        fail("buffer at index " + std::to_string(index) + " of another device");
        return;
    }
    auto buffer = std::static_pointer_cast<Buffer>(anyBuffer);
    // Checked after the device test, so a foreign buffer at a bad index is reported as foreign.
    if (index < 0 || index >= kMaxBufferBindings) {
        fail("buffer index " + std::to_string(index) + " is outside 0.." +
             std::to_string(kMaxBufferBindings - 1));
        return;
    }
    // An offset equal to the length is accepted and binds an empty range.
    if (buffer && offset > buffer->length()) {
        fail("buffer offset " + std::to_string(offset) + " does not fit a buffer of " +
             std::to_string(buffer->length()) + " bytes");
        return;
    }
    // Offsets must be multiples of 16, including for a null buffer.
    if (offset % 16 != 0) {
        fail("buffer offset " + std::to_string(offset) + " is not a multiple of 16");
        return;
    }
    BufferBinding& b = buffers_[std::size_t(index)];
    if (!buffer) {
        b = BufferBinding{};
        return;
    }
    recording_->retained.push_back(buffer);
    // The range runs from offset to the buffer's end. The buffer is retained until completion, so
    // it outlives the commands that read it.
    b.info = {buffer->buffer_, offset, VK_WHOLE_SIZE};
    b.bound = true;
}

// Places a parameter block in the current arena. Its room is at least kBlockBytes and rounded up
// to 256: 300 bytes take 4096 and 5000 take 5120. When the block does not fit, a spare arena is
// used or a new one of max(256 KiB, room) is made. The whole room is zeroed before the data is
// copied in, which is why arenas can be reused without clearing. The arena stays with this
// recording until its destructor.
VkDescriptorBufferInfo CommandBuffer::inlineBlock(const void* bytes, std::size_t length) {
    const std::size_t room = std::max(kBlockBytes, (length + 255) & ~std::size_t(255));
    std::vector<std::shared_ptr<Buffer>>& arenas = recording_->arenas;
    // A new buffer starts with an empty arena, so the first block always takes an arena.
    if (arenas.empty() || arenaUsed_ + room > arenas.back()->length()) {
        std::shared_ptr<Buffer> spare;
        if (room <= kArenaBytes) {
            std::lock_guard lock(queue_->mutex_);
            if (!queue_->spareArenas_.empty()) {
                spare = std::move(queue_->spareArenas_.back());
                queue_->spareArenas_.pop_back();
            }
        }
        arenas.push_back(spare ? spare : queue_->device_->makeBuffer(std::max(kArenaBytes, room), true));
        arenaUsed_ = 0;
        if (!arenas.back()) {
            arenas.pop_back();
            fail("no memory for a parameter block");
            // A failed allocation marks the buffer failed and returns an empty descriptor, so
            // setBytes leaves the index unbound.
            return {};
        }
    }
    Buffer& arena = *arenas.back();
    auto* at = static_cast<std::byte*>(arena.contents()) + arenaUsed_;
    std::memset(at, 0, room);
    if (length > 0) std::memcpy(at, bytes, length);
    const VkDescriptorBufferInfo info{arena.buffer_, arenaUsed_, room};
    arenaUsed_ += room;
    return info;
}

void CommandBuffer::setBytes(const void* bytes, std::size_t length, int index) {
    if (status() != CommandBufferStatus::notEnqueued) return;
    if (index < 0 || index >= kMaxBufferBindings) {
        fail("buffer index " + std::to_string(index) + " is outside 0.." +
             std::to_string(kMaxBufferBindings - 1));
        return;
    }
    // A null pointer is accepted only with length 0. That binds a block of zeros.
    if (length > kMaxInlineBytes || (bytes == nullptr && length > 0)) {
        fail("inline bytes of " + std::to_string(length) + " bytes at index " + std::to_string(index) +
             " (at most " + std::to_string(kMaxInlineBytes) + ")");
        return;
    }
    BufferBinding& b = buffers_[std::size_t(index)];
    b.info = inlineBlock(bytes, length);
    b.bound = b.info.buffer != VK_NULL_HANDLE;
}

// Waits for, or makes, the pipeline. Then, for each binding the kernel reflects, it finds what is
// bound at that index, or the empty buffer or texture when nothing is. It also picks the view the
// binding's kind needs and fills the push constants for bindings 0..13. A texture that does not
// suit the binding makes the buffer fail, and nothing more is recorded for it. The dispatch ends
// with a barrier, the pipeline bind, the pushed descriptors, the constants and a rounded-up group
// count.
void CommandBuffer::dispatchThreads(Size3 grid) {
    if (status() != CommandBufferStatus::notEnqueued || !error_.empty()) return;
    if (!pipeline_) {
        fail("dispatch without a compute pipeline");
        return;
    }
    if (std::string why; !pipeline_->waitUntilMade(why)) {
        // A kernel the driver refuses never runs on this device: the frames must leave it, as they
        // leave a lost one, rather than fail one after another.
        deviceLost_.store(true, std::memory_order_release);
        fail("cannot create pipeline " + pipeline_->name_ + ": " + why);
        return;
    }
    Device& device = *queue_->device_;
    recording_->retained.push_back(pipeline_);
    // On the stack: a dispatch allocates nothing (a frame records dozens of them).
    constexpr std::size_t kMostBindings = kMaxTextureBindings + kMaxBufferBindings;
    std::array<VkWriteDescriptorSet, kMostBindings> writes;
    std::array<VkDescriptorImageInfo, kMaxTextureBindings> images;
    std::array<VkDescriptorBufferInfo, kMaxBufferBindings> buffers;
    std::size_t writeCount = 0, imageCount = 0, bufferCount = 0;
    float codes[kCodedTextureBindings * 2] = {};
    for (const auto& [binding, kind] : pipeline_->bindings_) {
        VkWriteDescriptorSet write{VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET};
        write.dstBinding = binding;
        write.descriptorCount = 1;
        write.descriptorType = kind.type;
        if (kind.type == VK_DESCRIPTOR_TYPE_SAMPLER) continue;
        if (kind.type == VK_DESCRIPTOR_TYPE_STORAGE_BUFFER) {
            // Buffer bindings are 32 and up, so binding 35 reads buffer index 3.
            const BufferBinding& b = buffers_[binding - kFirstBufferBinding];
            VkDescriptorBufferInfo& info = buffers[bufferCount++];
            info = b.bound ? b.info : VkDescriptorBufferInfo{device.emptyBuffer_->buffer_, 0, VK_WHOLE_SIZE};
            write.pBufferInfo = &info;
        } else {
            std::shared_ptr<Texture> texture = textures_[binding];
            if (!texture) texture = device.emptyTexture(kind);
            if (!texture) {
                fail("no empty texture for binding " + std::to_string(binding));
                return;
            }
            const bool volume = texture->textureType() == TextureType::type3D;
            VkImageView view = texture->view_;
            // The texture's type, 2D or 3D, must match the binding's before any view is chosen.
            bool usable = volume == kind.volume;
            if (kind.type == VK_DESCRIPTOR_TYPE_STORAGE_IMAGE) {
                texture->hostPicture_.store(false); // the kernel's output replaces the picture
                // The red/blue flag travels in a push constant, so the RGBA view can only serve
                // bindings 0..13. A BGRA texture without storage bound anywhere else is refused as
                // unusable.
                const bool swapped = !kind.integer && !texture->storage_ &&
                                     texture->rgbaView_ != VK_NULL_HANDLE &&
                                     binding < std::uint32_t(kCodedTextureBindings);
                view = kind.integer ? texture->packedView_ : swapped ? texture->rgbaView_ : texture->view_;
                // Integer writes need the packed view. Other writes need a storable format or the
                // swapped RGBA view.
                usable = usable && (kind.integer ? view != VK_NULL_HANDLE : texture->storage_ || swapped);
                // The kernel trades red and blue before it writes (frame_kernels.comp, qlsStoreColour).
                if (swapped) codes[binding * 2 + 1] = kSwappedRedBlue;
            } else if (kind.integer) {
                view = texture->integerView_;
                usable = usable && view != VK_NULL_HANDLE;
            }
            if (!usable) {
                fail(std::string("texture ") + std::to_string(binding) + " of " + pipeline_->name_ + " is " +
                     pixelFormatName(texture->pixelFormat()) + ", which the kernel cannot " +
                     (kind.type == VK_DESCRIPTOR_TYPE_STORAGE_IMAGE ? "write" : "read") + " there");
                return;
            }
            recording_->retained.push_back(texture);
            VkDescriptorImageInfo& info = images[imageCount++];
            info = VkDescriptorImageInfo{VK_NULL_HANDLE, view, VK_IMAGE_LAYOUT_GENERAL};
            write.pImageInfo = &info;
            // Sampled integer bindings below 14 tell the kernel the texture's largest code and its
            // channel count. For r16Unorm these are 65535 and 1. Bindings without codes keep 0 in
            // both.
            if (binding < std::uint32_t(kCodedTextureBindings) && texture->integerCodes() &&
                kind.type != VK_DESCRIPTOR_TYPE_STORAGE_IMAGE) {
                codes[binding * 2] = texture->maxCode_;
                codes[binding * 2 + 1] = float(texture->channels_);
            }
        }
        writes[writeCount++] = write;
    }
    // Each dispatch sees what the one before it wrote, and what the host wrote before the commit.
    VkMemoryBarrier barrier{VK_STRUCTURE_TYPE_MEMORY_BARRIER};
    // Covers transfer writes too, so uploads recorded by setTexture and host copies are seen by
    // this dispatch.
    barrier.srcAccessMask = VK_ACCESS_SHADER_WRITE_BIT | VK_ACCESS_TRANSFER_WRITE_BIT;
    barrier.dstAccessMask = VK_ACCESS_SHADER_READ_BIT | VK_ACCESS_SHADER_WRITE_BIT;
    vkCmdPipelineBarrier(commands_, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT | VK_PIPELINE_STAGE_TRANSFER_BIT,
                         VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT, 0, 1, &barrier, 0, nullptr, 0, nullptr);
    vkCmdBindPipeline(commands_, VK_PIPELINE_BIND_POINT_COMPUTE, pipeline_->pipeline_);
    device.pushDescriptorSet_(commands_, VK_PIPELINE_BIND_POINT_COMPUTE, pipeline_->layout_, 0,
                              std::uint32_t(writeCount), writes.data());
    vkCmdPushConstants(commands_, pipeline_->layout_, VK_SHADER_STAGE_COMPUTE_BIT, 0, sizeof codes, codes);
    // Rounds up. A grid 1920 wide with groups of 16 gives 120 groups, and 1921 gives 121, so edge
    // threads must check their own bounds.
    const auto groups = [](std::uint32_t threads, std::uint32_t size) { return (threads + size - 1) / size; };
    vkCmdDispatch(commands_, groups(grid.width, pipeline_->localSize_[0]),
                  groups(grid.height, pipeline_->localSize_[1]),
                  groups(grid.depth, pipeline_->localSize_[2]));
    dispatched_ = true;
}

void CommandBuffer::addCompletedHandler(CompletedHandler handler) {
    if (status() != CommandBufferStatus::notEnqueued || !handler) return;
    recording_->handlers.push_back(std::move(handler));
}

// Ends and submits the commands when nothing failed. The buffer is queued for the completer in
// every case, so its handlers always run and a failed buffer still reaches the error status. A
// second commit is ignored.
void CommandBuffer::commit() {
    if (status() != CommandBufferStatus::notEnqueued) return;
    Device& device = *queue_->device_;
    submitTime_ = steadySeconds();
    if (error_.empty() && commands_ != VK_NULL_HANDLE) {
        // The host reads buffers and textures only after the completion handler runs: what kernels and
        // read-back copies wrote is made visible to it (the fence alone makes nothing visible).
        VkMemoryBarrier barrier{VK_STRUCTURE_TYPE_MEMORY_BARRIER};
        // The fence only orders: this barrier is what makes kernel and copy results readable by
        // the host when the completion handler runs.
        barrier.srcAccessMask = VK_ACCESS_SHADER_WRITE_BIT | VK_ACCESS_TRANSFER_WRITE_BIT;
        barrier.dstAccessMask = VK_ACCESS_HOST_READ_BIT | VK_ACCESS_TRANSFER_READ_BIT;
        vkCmdPipelineBarrier(commands_, VK_PIPELINE_STAGE_COMPUTE_SHADER_BIT | VK_PIPELINE_STAGE_TRANSFER_BIT,
                             VK_PIPELINE_STAGE_HOST_BIT | VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 1, &barrier, 0,
                             nullptr, 0, nullptr);
        VkResult result = vkEndCommandBuffer(commands_);
        if (result == VK_SUCCESS) {
            VkSubmitInfo submit{VK_STRUCTURE_TYPE_SUBMIT_INFO};
            submit.commandBufferCount = 1;
            submit.pCommandBuffers = &commands_;
            std::lock_guard lock(device.queueMutex_);
            result = vkQueueSubmit(device.queue_, 1, &submit, slot_.fence);
        }
        if (result != VK_SUCCESS) fail("submitting the commands", result);
    }
    // The status is set before the buffer enters pending_. The completer therefore never sees a
    // buffer still in notEnqueued.
    setStatus(error_.empty() ? CommandBufferStatus::committed : CommandBufferStatus::error);
    {
        std::lock_guard lock(queue_->mutex_);
        queue_->pending_.push_back(shared_from_this());
    }
    queue_->ready_.notify_one();
}

// A buffer never committed returns at once. Otherwise this waits on the atomic status until it is
// completed. For an error it also waits until the completer has taken the buffer off pending_, so
// the handlers have run by the time it returns.
void CommandBuffer::waitUntilCompleted() const {
    for (;;) {
        const CommandBufferStatus s = status();
        if (s == CommandBufferStatus::notEnqueued || s == CommandBufferStatus::completed) return;
        if (s == CommandBufferStatus::error) {
            // An error before submission still goes through the completion thread; wait for it.
            std::unique_lock lock(queue_->mutex_);
            const bool queued = std::any_of(queue_->pending_.begin(), queue_->pending_.end(),
                                            [this](const auto& b) { return b.get() == this; });
            if (!queued) return;
            lock.unlock();
            std::this_thread::yield();
            continue;
        }
        // Wakes when setStatus changes the value from s, and the loop then looks at the new
        // status.
        status_.wait(s, std::memory_order_acquire);
    }
}

} // namespace tavrilo::gpu::vulkan
