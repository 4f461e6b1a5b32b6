// The parameter blocks the host hands the GPU kernels against the layout the GLSL compiler gives
// them. Each block is a host struct copied byte for byte (setBytes) into a std430 storage buffer; a
// member the compiler places elsewhere than the host struct's offsetof would be read as another
// value and grade wrong without any error. The layout is the compiler's (the one linked into the
// program, the same at run time), not the driver's, so checking the compiled text here checks what
// every machine runs: every kernel of the text is compiled and each block's member offsets, array
// and matrix strides and size are read from its SPIR-V.
#include "platform/gpu/glsl_compiler.h"
#include "qls_composition.h"
#include "qls_denoise.h"
#include "qls_dof.h"
#include "qls_frame.h"
#include "qls_makeup.h"
#include "qls_pipeline.h"
#include "qls_texture.h"
#include "shaders/glsl/kernel_source.h"
#include "shaders/kernels/frame_kernels.h"
#include "shaders/kernels/glow_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// ---- the host side ----

struct HostMember {
    // Matched by name against the member names the compiled struct carries, so the order of a
    // block's member list does not matter.
    std::string name;
    // The host's offsetof, compared with the Offset the compiler gave the member of the same name.
    std::size_t offset;
    // Compared with the compiled ArrayStride or MatrixStride; 0 expects neither, which is what a
    // scalar or vector member gets in GLSL.
    std::size_t stride; // arrays: the element's size; a float3x3: a column's; else 0
};

// One host struct as the GLSL side should see it; each compiled struct carrying `name` with
// offsets is compared against it.
struct HostBlock {
    std::string name; // the struct's name in GLSL
    // The host's sizeof, the number of bytes setBytes copies; the compiled struct's extent may be
    // smaller but not larger.
    std::size_t size;
    std::vector<HostMember> members;
};

// For float[4] this gives 4; only one extent is stripped, so a two-dimensional array gives the
// size of one row.
template <class T> constexpr std::size_t strideOf() {
    if constexpr (std::is_array_v<T>)
        return sizeof(std::remove_extent_t<T>);
    else if constexpr (std::is_same_v<T, qls::float3x3>)
        return sizeof(qls::float3);
    else
        return 0;
}

// #member makes the GLSL-side name, so host and GLSL must spell a member alike;
// decltype(Struct::member) keeps the array extent that strideOf needs.
#define QLS_MEMBER(Struct, member)                                                                           \
    HostMember { #member, offsetof(Struct, member), strideOf < decltype(Struct::member)>() }

// Every member of the GLSL struct must be listed here or it is reported as missing on the host,
// and every member listed must exist in GLSL.
HostBlock pipelineUniforms() {
    using S = qls::PipelineUniforms;
    // The GLSL struct's name, looked up through the compiled module's debug names, not the C++
    // type's name.
    return {"PipelineUniforms",
            sizeof(S),
            {QLS_MEMBER(S, whiteBalance),
             QLS_MEMBER(S, zoneSkin),
             QLS_MEMBER(S, zoneRest),
             QLS_MEMBER(S, hslHue),
             QLS_MEMBER(S, hslSaturation),
             QLS_MEMBER(S, hslLightness),
             QLS_MEMBER(S, skinInverseCov),
             QLS_MEMBER(S, toningShadows),
             QLS_MEMBER(S, toningHighlights),
             QLS_MEMBER(S, skinMean),
             QLS_MEMBER(S, vignetteCenter),
             QLS_MEMBER(S, exposureGain),
             QLS_MEMBER(S, vignetteAmount),
             QLS_MEMBER(S, vignetteStart),
             QLS_MEMBER(S, contrastSlope),
             QLS_MEMBER(S, shadows),
             QLS_MEMBER(S, highlights),
             QLS_MEMBER(S, blacks),
             QLS_MEMBER(S, saturation),
             QLS_MEMBER(S, density),
             QLS_MEMBER(S, toningPivot),
             QLS_MEMBER(S, skinProtection),
             QLS_MEMBER(S, bloomAmount),
             QLS_MEMBER(S, halationAmount),
             QLS_MEMBER(S, grainAmount),
             QLS_MEMBER(S, grainCell),
             QLS_MEMBER(S, grainFrameStep),
             QLS_MEMBER(S, bloomRadius),
             QLS_MEMBER(S, halationRadius),
             QLS_MEMBER(S, zoneSkinSaturation),
             QLS_MEMBER(S, zoneRestSaturation),
             QLS_MEMBER(S, zonesActive),
             QLS_MEMBER(S, protectionRadius),
             QLS_MEMBER(S, skinColorWidth),
             QLS_MEMBER(S, skinUndertone),
             QLS_MEMBER(S, skinEvenness),
             QLS_MEMBER(S, skinToneHue),
             QLS_MEMBER(S, skinToneChroma),
             QLS_MEMBER(S, cleanAmount),
             QLS_MEMBER(S, cleanRadius),
             QLS_MEMBER(S, recoveryAmount),
             QLS_MEMBER(S, recoveryRadius),
             QLS_MEMBER(S, vignetteCos),
             QLS_MEMBER(S, vignetteSin),
             QLS_MEMBER(S, vignettePower),
             QLS_MEMBER(S, vignetteOval),
             QLS_MEMBER(S, detailSharp),
             QLS_MEMBER(S, detailTexture),
             QLS_MEMBER(S, detailRadius),
             QLS_MEMBER(S, lutAmount),
             QLS_MEMBER(S, lutSize),
             QLS_MEMBER(S, flags),
             QLS_MEMBER(S, halationMode),
             QLS_MEMBER(S, reserved0),
             QLS_MEMBER(S, reserved1)}};
}

// Reserved members are listed too: the GLSL struct declares members of the same name, and leaving
// them out would report them as absent from the host.
HostBlock cameraFrameParams() {
    using S = qls::CameraFrameParams;
    return {"CameraFrameParams",
            sizeof(S),
            {QLS_MEMBER(S, ycbcrRange), QLS_MEMBER(S, kr), QLS_MEMBER(S, kb), QLS_MEMBER(S, transfer),
             QLS_MEMBER(S, frame), QLS_MEMBER(S, compareSplit), QLS_MEMBER(S, dither),
             QLS_MEMBER(S, showSkinMask), QLS_MEMBER(S, skinCheck), QLS_MEMBER(S, scope),
             QLS_MEMBER(S, inputLutSize), QLS_MEMBER(S, inputLutGamma), QLS_MEMBER(S, reserved)}};
}

// Many members here are arrays, so their array strides are checked as well as their offsets.
HostBlock makeupShape() {
    using S = qls::MakeupShape;
    return {"MakeupShape",
            sizeof(S),
            {QLS_MEMBER(S, lipsBox),         QLS_MEMBER(S, lipsColor),        QLS_MEMBER(S, lipsFeather),
             QLS_MEMBER(S, lipsInnerWeight), QLS_MEMBER(S, lipsOuterCount),   QLS_MEMBER(S, lipsInnerCount),
             QLS_MEMBER(S, lipsOuter),       QLS_MEMBER(S, lipsInner),        QLS_MEMBER(S, blushLeft),
             QLS_MEMBER(S, blushRight),      QLS_MEMBER(S, blushColor),       QLS_MEMBER(S, browBoxLeft),
             QLS_MEMBER(S, browBoxRight),    QLS_MEMBER(S, blushAxis),        QLS_MEMBER(S, browStrength),
             QLS_MEMBER(S, browHalfWidth),   QLS_MEMBER(S, browFeather),      QLS_MEMBER(S, browCountLeft),
             QLS_MEMBER(S, browCountRight),  QLS_MEMBER(S, lipsInnerFeather), QLS_MEMBER(S, browLeft),
             QLS_MEMBER(S, browRight),       QLS_MEMBER(S, linerBoxLeft),     QLS_MEMBER(S, linerBoxRight),
             QLS_MEMBER(S, eyeUp),           QLS_MEMBER(S, linerStrength),    QLS_MEMBER(S, linerHalfInner),
             QLS_MEMBER(S, linerHalfOuter),  QLS_MEMBER(S, linerFeather),     QLS_MEMBER(S, lashReach),
             QLS_MEMBER(S, linerCountLeft),  QLS_MEMBER(S, linerCountRight),  QLS_MEMBER(S, lashStrength),
             QLS_MEMBER(S, linerLeft),       QLS_MEMBER(S, linerRight),       QLS_MEMBER(S, linerSides),
             QLS_MEMBER(S, lipsDip),         QLS_MEMBER(S, lipsPadding),      QLS_MEMBER(S, lipsCorners),
             QLS_MEMBER(S, wingLeft),        QLS_MEMBER(S, wingRight),        QLS_MEMBER(S, wingReachLeft),
             QLS_MEMBER(S, wingReachRight),  QLS_MEMBER(S, wingOn),           QLS_MEMBER(S, wingPadding),
             QLS_MEMBER(S, contourPatches),  QLS_MEMBER(S, contourBox),       QLS_MEMBER(S, contourReach),
             QLS_MEMBER(S, contourSides),    QLS_MEMBER(S, contourStrength),  QLS_MEMBER(S, contourPadding)}};
}

// The padding member is compared like any other; a GLSL struct without it would be reported.
HostBlock denoiseUniforms() {
    using S = qls::DenoiseUniforms;
    return {"DenoiseUniforms",
            sizeof(S),
            {QLS_MEMBER(S, keepMax), QLS_MEMBER(S, bilateralMix), QLS_MEMBER(S, padding),
             QLS_MEMBER(S, reset), QLS_MEMBER(S, sigmaLuma), QLS_MEMBER(S, sigmaChroma)}};
}

// Each member's offset and stride are checked by name, the same way as for the other blocks.
HostBlock dofUniforms() {
    using S = qls::DofUniforms;
    return {"DofUniforms",
            sizeof(S),
            {QLS_MEMBER(S, disparityFar), QLS_MEMBER(S, disparityNear), QLS_MEMBER(S, focus),
             QLS_MEMBER(S, maxRadius), QLS_MEMBER(S, aperture), QLS_MEMBER(S, focusMargin),
             QLS_MEMBER(S, nearMargin), QLS_MEMBER(S, personRadius), QLS_MEMBER(S, highlightBoost),
             QLS_MEMBER(S, guideEpsilon), QLS_MEMBER(S, sampleCount), QLS_MEMBER(S, erosionRadius)}};
}

// The host member `offset` is a struct field and has nothing to do with the HostMember offset it
// is compared through.
HostBlock textureOverlay() {
    using S = qls::TextureOverlay;
    return {"TextureOverlay",
            sizeof(S),
            {QLS_MEMBER(S, scale), QLS_MEMBER(S, offset), QLS_MEMBER(S, amount), QLS_MEMBER(S, mode),
             QLS_MEMBER(S, lod), QLS_MEMBER(S, reserved)}};
}

// Its members' offsets and strides are checked by name, like the other blocks.
HostBlock compositionUniforms() {
    using S = qls::CompositionUniforms;
    return {"CompositionUniforms",
            sizeof(S),
            {QLS_MEMBER(S, center), QLS_MEMBER(S, axisX), QLS_MEMBER(S, axisY), QLS_MEMBER(S, bars)}};
}

// A kernel-side type rather than a qls one, but it is checked the same way.
HostBlock bufferGeometry() {
    using S = qlet::kernels::BufferGeometry;
    return {"BufferGeometry", sizeof(S), {QLS_MEMBER(S, size), QLS_MEMBER(S, width), QLS_MEMBER(S, count)}};
}

// The blur's parameters are the block itself in GLSL.
HostBlock blurParams() {
    using S = qlet::kernels::BlurParams;
    // The GLSL name differs from the host type's name, and it is this string that is searched for
    // in each module.
    return {"BlurParamsBlock",
            sizeof(S),
            {QLS_MEMBER(S, radius), QLS_MEMBER(S, horizontal), QLS_MEMBER(S, average)}};
}

// ---- the GLSL side, from SPIR-V ----

enum Op : std::uint32_t {
    // SPIR-V opcode numbers for the instructions the index reads; any other instruction is stepped
    // over by its word count.
    kOpName = 5,
    kOpMemberName = 6,
    kOpTypeBool = 20,
    kOpTypeInt = 21,
    kOpTypeFloat = 22,
    kOpTypeVector = 23,
    kOpTypeMatrix = 24,
    kOpTypeArray = 28,
    kOpTypeStruct = 30,
    kOpConstant = 43,
    kOpDecorate = 71,
    kOpMemberDecorate = 72,
};
// SPIR-V decoration numbers for ArrayStride, MatrixStride and Offset, the decorations compared
// with the host.
constexpr std::uint32_t kArrayStride = 6, kMatrixStride = 7, kOffset = 35;

// A one-pass index of a SPIR-V word stream, keyed by result id, holding just enough to name struct
// members and recompute their offsets, strides and extent.
struct Module {
    // From OpName: target id to its debug name.
    std::map<std::uint32_t, std::string> names;
    // From OpMemberName: (struct id, member index) to the member's name.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::string> memberNames;
    // Both keyed by (struct id, member index); MatrixStride is a member decoration, so it sits
    // here and not with the type.
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> offsets, matrixStrides;
    // arrayStrides is keyed by array type id; constants keeps only the first value word of each
    // OpConstant, enough for array lengths.
    std::map<std::uint32_t, std::uint32_t> arrayStrides, constants;
    std::map<std::uint32_t, std::vector<std::uint32_t>> types; // id: opcode, then the operands

    // Words 0 to 4 are the SPIR-V module header; instructions start at word 5.
    explicit Module(const std::vector<std::uint32_t>& words) {
        for (std::size_t at = 5; at < words.size();) {
            // Each instruction's first word holds its word count in the high 16 bits and its
            // opcode in the low 16.
            const std::uint32_t count = words[at] >> 16, op = words[at] & 0xffff;
            // A zero count would never advance `at`, and a count running past the end would read
            // outside the vector; either one stops parsing.
            if (count == 0 || at + count > words.size()) break;
            const std::uint32_t* w = &words[at];
            // SPIR-V literal strings are nul-terminated and padded to whole words, so reading a C
            // string from word `from` stops at the name's end.
            const auto text = [&](std::size_t from) {
                return std::string(reinterpret_cast<const char*>(w + from));
            };
            switch (op) {
            case kOpName:
                // OpName: w[1] is the target id and the name starts at word 2.
                names[w[1]] = text(2);
                break;
            case kOpMemberName:
                // OpMemberName: w[1] is the struct, w[2] the member index, and the name starts at
                // word 3.
                memberNames[{w[1], w[2]}] = text(3);
                break;
            case kOpDecorate:
                // OpDecorate: w[1] target, w[2] decoration, w[3] its literal; only ArrayStride is
                // kept.
                if (count >= 4 && w[2] == kArrayStride) arrayStrides[w[1]] = w[3];
                break;
            case kOpMemberDecorate:
                // OpMemberDecorate: w[1] struct, w[2] member, w[3] decoration, w[4] the literal.
                if (count >= 5 && w[3] == kOffset) offsets[{w[1], w[2]}] = w[4];
                if (count >= 5 && w[3] == kMatrixStride) matrixStrides[{w[1], w[2]}] = w[4];
                break;
            case kOpConstant:
                // OpConstant: w[1] is the result type, w[2] the result id, w[3] the first value
                // word.
                if (count >= 4) constants[w[2]] = w[3];
                break;
            case kOpTypeBool:
            case kOpTypeInt:
            case kOpTypeFloat:
            case kOpTypeVector:
            case kOpTypeMatrix:
            case kOpTypeArray:
            case kOpTypeStruct:
                // Operands are kept from word 2, after the result id, and the opcode is put in
                // front, so OpTypeVector %v %float 3 becomes {23, floatId, 3}.
                types[w[1]] = std::vector<std::uint32_t>(w + 2, w + count);
                types[w[1]].insert(types[w[1]].begin(), op);
                break;
            default:
                break;
            }
            at += count;
        }
    }

    // Bytes a member of this type takes in a block, its own stride decorations applied.
    std::size_t size(std::uint32_t type, std::uint32_t matrixStride = 0) const {
        const auto found = types.find(type);
        if (found == types.end()) return 0;
        const std::vector<std::uint32_t>& t = found->second;
        switch (t[0]) {
        case kOpTypeBool:
            // A bool is counted as 4 bytes.
            return 4;
        case kOpTypeInt:
        case kOpTypeFloat:
            // t[1] is the bit width, so a 32-bit float gives 4.
            return t[1] / 8;
        case kOpTypeVector:
            // Component size times count: a vec3 of float gives 12.
            return size(t[1]) * t[2];
        case kOpTypeMatrix:
            // Column count times the stride passed in from the member's MatrixStride: a mat3 with
            // stride 16 gives 48. With no stride passed it gives 0.
            return std::size_t(matrixStride) * t[2];
        case kOpTypeArray: {
            // The array length is the id of a constant, so it has to be looked up; a missing
            // length or ArrayStride gives 0. A float[4] with stride 16 gives 64.
            const auto length = constants.find(t[2]);
            const auto stride = arrayStrides.find(type);
            return length == constants.end() || stride == arrayStrides.end()
                       ? 0
                       : std::size_t(length->second) * stride->second;
        }
        case kOpTypeStruct: {
            // The extent is the greatest offset plus size over all members; for {float first;
            // float second; float third;} at 0, 4 and 8 it is 12.
            std::size_t end = 0;
            // Member types are t[1] onward, so member i's type is t[i + 1].
            for (std::uint32_t i = 0; i + 1 < t.size(); ++i) {
                const auto offset = offsets.find({type, i});
                const auto stride = matrixStrides.find({type, i});
                end = std::max<std::size_t>(
                    end, (offset == offsets.end() ? 0 : offset->second) +
                             size(t[i + 1], stride == matrixStrides.end() ? 0 : stride->second));
            }
            return end;
        }
        default:
            return 0;
        }
    }

    // The struct types named `name` laid out in a block (the compiler makes another type, without
    // offsets, for the same struct used outside blocks).
    std::vector<std::uint32_t> structsNamed(const std::string& name) const {
        // A struct's ids are returned in ascending id order; one module can yield more than one if
        // the struct is laid out in several blocks.
        std::vector<std::uint32_t> found;
        // The lower and upper bounds span every key (id, any index) in offsets, so a struct
        // qualifies once any one of its members has an Offset.
        for (const auto& [id, type] : types)
            if (type[0] == kOpTypeStruct && names.count(id) && names.at(id) == name &&
                offsets.lower_bound({id, 0}) != offsets.upper_bound({id, 0xffffffffu}))
                found.push_back(id);
        return found;
    }
};

// Where the compiled struct `id` disagrees with the host's: one line per difference.
std::vector<std::string> differences(const Module& m, std::uint32_t id, const HostBlock& host) {
    // Lines come member by member in GLSL order, then the host members GLSL lacks, then the size;
    // the test's expected lists rely on this order.
    std::vector<std::string> out;
    const std::vector<std::uint32_t>& type = m.types.at(id);
    // The operands after the opcode are the member types, one per member.
    const std::size_t count = type.size() - 1;
    std::set<std::string> seen;
    for (std::uint32_t i = 0; i < count; ++i) {
        const auto name = m.memberNames.find({id, i});
        // A member with no debug name is reported as "#" and its index.
        const std::string member = name == m.memberNames.end() ? "#" + std::to_string(i) : name->second;
        seen.insert(member);
        // Lookup is by name, so a host member with a duplicated name would only ever match its
        // first entry.
        const auto match = std::find_if(host.members.begin(), host.members.end(),
                                        [&](const HostMember& h) { return h.name == member; });
        if (match == host.members.end()) {
            out.push_back(host.name + "." + member + " is not in the host struct");
            continue;
        }
        const auto offset = m.offsets.find({id, i});
        // A member with no Offset decoration is reported as well as a misplaced one.
        if (offset == m.offsets.end() || offset->second != match->offset)
            out.push_back(
                host.name + "." + member + " at " +
                (offset == m.offsets.end() ? std::string("no offset") : std::to_string(offset->second)) +
                " in GLSL, " + std::to_string(match->offset) + " on the host");
        // The array type's ArrayStride applies first; a MatrixStride on the member replaces it. A
        // member with neither compares as 0.
        std::optional<std::uint32_t> stride;
        if (const auto a = m.arrayStrides.find(type[i + 1]); a != m.arrayStrides.end()) stride = a->second;
        if (const auto s = m.matrixStrides.find({id, i}); s != m.matrixStrides.end()) stride = s->second;
        if (stride.value_or(0) != match->stride)
            out.push_back(host.name + "." + member + " has a stride of " +
                          std::to_string(stride.value_or(0)) + " in GLSL, " + std::to_string(match->stride) +
                          " on the host");
    }
    // Host members that no GLSL member named, found through `seen`.
    for (const HostMember& h : host.members)
        if (!seen.count(h.name)) out.push_back(host.name + "." + h.name + " is not in the GLSL struct");
    // The host copies sizeof bytes: the GLSL struct must not read past them.
    if (m.size(id) > host.size)
        out.push_back(host.name + " takes " + std::to_string(m.size(id)) + " bytes in GLSL, " +
                      std::to_string(host.size) + " on the host");
    return out;
}

// Each difference goes on its own indented line, so a failure prints as a list under the
// assertion.
std::string joined(const std::vector<std::string>& lines) {
    std::ostringstream text;
    for (const std::string& line : lines)
        text << "\n  " << line;
    return text.str();
}

// Returns each kernel name once, in order of first appearance; the names follow "#ifdef
// QLS_KERNEL_" at the start of a line.
std::vector<std::string> kernelNames(std::string_view text) {
    std::vector<std::string> names;
    const std::string_view mark = "#ifdef QLS_KERNEL_";
    for (std::size_t at = text.find(mark); at != std::string_view::npos; at = text.find(mark, at + 1)) {
        // A mark not at the start of a line, such as an indented or quoted one, is skipped.
        if (at > 0 && text[at - 1] != '\n') continue;
        const std::size_t from = at + mark.size();
        // If neither a space nor a newline follows, end is npos and substr takes the rest of the
        // text.
        const std::size_t end = text.find_first_of(" \n", from);
        const std::string name(text.substr(from, end - from));
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

TEST(GpuLayouts, EveryParameterBlockOfEveryKernelIsLaidOutAsItsHostStruct) {
    const std::vector<HostBlock> blocks = {pipelineUniforms(),    cameraFrameParams(), makeupShape(),
                                           denoiseUniforms(),     dofUniforms(),       textureOverlay(),
                                           compositionUniforms(), bufferGeometry(),    blurParams()};
    // Uses the same source text the program compiles, so the layouts checked are the ones that
    // run.
    const std::string_view text = qlet::kernels::gpuKernelSource();
    const std::vector<std::string> kernels = kernelNames(text);
    // An empty list would let the test pass without checking any block.
    ASSERT_FALSE(kernels.empty());
    std::set<std::string> checked;
    for (const std::string& kernel : kernels) {
        SCOPED_TRACE(kernel);
        tavrilo::gpu::SpirvModule spirv;
        std::string error;
        // Each kernel is compiled alone, with its own define selecting its code, so the module
        // holds only that kernel's blocks.
        ASSERT_TRUE(
            tavrilo::gpu::compileComputeShader(text, "kernels", {"QLS_KERNEL_" + kernel}, spirv, error))
            << error;
        const Module module(spirv.words);
        // A block used by several kernels is checked once in each of them.
        for (const HostBlock& block : blocks)
            for (std::uint32_t id : module.structsNamed(block.name)) {
                // Recorded even when differences are found; `checked` only shows that the block
                // was compared somewhere.
                checked.insert(block.name);
                const std::vector<std::string> found = differences(module, id, block);
                EXPECT_TRUE(found.empty()) << joined(found);
            }
    }
    // Every host struct is some kernel's block: a renamed GLSL struct would otherwise go unchecked.
    for (const HostBlock& block : blocks)
        EXPECT_TRUE(checked.count(block.name)) << block.name << " is in no kernel";
}

// The check itself, on the ways a struct drifts: a scalar after a float3 (GLSL packs it into the
// float3's padding, C++ does not), a float array (16-byte stride under std140), two members swapped.
struct DriftFloat3 {
    // GLSL puts a float right after a vec3 at offset 12; the host puts it at 16, after the
    // float3's padding.
    qls::float3 colour;
    float gain;
};
struct DriftSwapped {
    // Declared in the reverse of the GLSL order, so each name's offset differs.
    float second;
    float first;
};
struct DriftArray {
    // Under std140 each element of the GLSL array takes 16 bytes, while the host takes 4.
    float weights[4];
};

TEST(GpuLayouts, TheCheckSeesAMemberThatMoved) {
    // A case's name also picks how its shader is built: "std140" picks the uniform block and
    // "array" indexes the read.
    const struct {
        const char* name;
        const char* glsl;
        HostBlock host;
        std::vector<std::string> expected;
    } cases[] = {
        {"a scalar after a float3",
         "struct Drift { vec3 colour; float gain; };",
         {"Drift", sizeof(DriftFloat3), {QLS_MEMBER(DriftFloat3, colour), QLS_MEMBER(DriftFloat3, gain)}},
         {"Drift.gain at 12 in GLSL, 16 on the host"}},
        {"two members swapped",
         "struct Drift { float first; float second; };",
         {"Drift", sizeof(DriftSwapped), {QLS_MEMBER(DriftSwapped, first), QLS_MEMBER(DriftSwapped, second)}},
         {"Drift.first at 0 in GLSL, 4 on the host", "Drift.second at 4 in GLSL, 0 on the host"}},
        {"a float array under std140",
         "struct Drift { float weights[4]; };",
         {"Drift", sizeof(DriftArray), {QLS_MEMBER(DriftArray, weights)}},
         {"Drift.weights has a stride of 16 in GLSL, 4 on the host",
          "Drift takes 64 bytes in GLSL, 16 on the host"}},
        {"a member the host lacks",
         "struct Drift { float first; float second; float third; };",
         {"Drift", sizeof(DriftSwapped), {QLS_MEMBER(DriftSwapped, first), QLS_MEMBER(DriftSwapped, second)}},
         {"Drift.first at 0 in GLSL, 4 on the host", "Drift.second at 4 in GLSL, 0 on the host",
          "Drift.third is not in the host struct", "Drift takes 12 bytes in GLSL, 8 on the host"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        // Only a name containing "std140" gets a std140 uniform block; every other case is a
        // std430 read-only storage buffer.
        const std::string block =
            name.find("std140") != std::string::npos
                ? "layout(std140, set = 0, binding = 32) uniform Block { Drift drift; };\n"
                : "layout(std430, set = 0, binding = 32) readonly buffer Block { Drift drift; };\n";
        // main reads the block's first member, indexed with [0] when the case name says it is an
        // array.
        const std::string read =
            "drift." + c.host.members[0].name + (name.find("array") != std::string::npos ? "[0]" : "");
        // One compute shader per case: the Drift struct, the block holding it at binding 32, and
        // an output buffer at binding 33.
        const std::string text = std::string("#version 450\n") + c.glsl + "\n" + block +
                                 "layout(std430, set = 0, binding = 33) buffer Out { float value; };\n"
                                 "layout(local_size_x = 1) in;\n"
                                 "void main() { value = float(" +
                                 read + "); }\n";
        tavrilo::gpu::SpirvModule spirv;
        std::string error;
        // No defines are passed: the shader text has no kernel sections.
        ASSERT_TRUE(tavrilo::gpu::compileComputeShader(text, "drift", {}, spirv, error)) << error;
        const Module module(spirv.words);
        const std::vector<std::uint32_t> ids = module.structsNamed("Drift");
        // Drift is used only inside the block, so exactly one laid-out type is expected.
        ASSERT_EQ(ids.size(), 1u);
        // In the last case, GLSL places first, second and third at 0, 4 and 8 while the host has
        // first at 4 and second at 0; third is absent from the host, and the extent of 12 exceeds
        // the host's 8.
        EXPECT_EQ(differences(module, ids[0], c.host), c.expected);
    }
}

} // namespace
