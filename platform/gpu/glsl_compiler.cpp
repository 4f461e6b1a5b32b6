/*
 * Compiles GLSL compute shader text to SPIR-V words with shaderc for Vulkan 1.1, and gives a
 * string naming the compiler versions and those settings. compileComputeShader makes its own
 * compiler and options on each call, turns each define into a macro, and on failure shortens the
 * compiler's message to one line through firstErrorLine. compilerIdentity builds its string once
 * and returns a view of it.
 */
#include "platform/gpu/glsl_compiler.h"

#include <glslang/build_info.h>
#include <shaderc/shaderc.hpp>
#include <spirv-tools/libspirv.h>

#include <sstream>

namespace tavrilo::gpu {

namespace {

// Returns the first line that contains "error:"; failing that, the whole message without trailing
// newlines and spaces. For "a:3: warning: w\na:5: error: e\n" it gives "a:5: error: e".
std::string firstErrorLine(const std::string& message) {
    std::istringstream lines(message);
    std::string line;
    while (std::getline(lines, line))
        if (line.find("error:") != std::string::npos) return line;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        return message.substr(0, message.find_last_not_of("\n ") + 1);
    return message;
}

} // namespace

std::string_view compilerIdentity() {
    // A function-local static is built once, even with several threads calling, and outlives every
    // returned view.
    static const std::string identity = "glslang " + std::to_string(GLSLANG_VERSION_MAJOR) + "." +
                                        std::to_string(GLSLANG_VERSION_MINOR) + "." +
                                        std::to_string(GLSLANG_VERSION_PATCH) + GLSLANG_VERSION_FLAVOR +
                                        ", " + spvSoftwareVersionDetailsString() + ", vulkan 1.1";
    return identity;
}

bool compileComputeShader(std::string_view source, std::string_view name,
                          const std::vector<std::string>& defines, SpirvModule& module, std::string& error,
                          bool optimise) {
    // One compiler per call: shaderc compilers may be used from one thread at a time, and kernels
    // compile on several.
    shaderc::Compiler compiler;
    if (!compiler.IsValid()) {
        error = "the shader compiler cannot start";
        return false;
    }
    shaderc::CompileOptions options;
    options.SetTargetEnvironment(shaderc_target_env_vulkan, shaderc_env_version_vulkan_1_1);
    options.SetSourceLanguage(shaderc_source_language_glsl);
    options.SetOptimizationLevel(optimise ? shaderc_optimization_level_performance
                                          : shaderc_optimization_level_zero);
    for (const std::string& define : defines) {
        // Splits at the first '=', so "N=1=2" defines N as "1=2"; a define without '=' is defined
        // with no value.
        const std::size_t equals = define.find('=');
        if (equals == std::string::npos)
            options.AddMacroDefinition(define);
        else
            options.AddMacroDefinition(define.substr(0, equals), define.substr(equals + 1));
    }
    const std::string nameText(name);
    shaderc::SpvCompilationResult result = compiler.CompileGlslToSpv(
        source.data(), source.size(), shaderc_glsl_compute_shader, nameText.c_str(), "main", options);
    if (result.GetCompilationStatus() != shaderc_compilation_status_success) {
        const std::string message = result.GetErrorMessage();
        // An empty compiler message leaves `error` empty.
        error = message.empty() ? std::string() : firstErrorLine(message);
        return false;
    }
    // The words are copied out because they belong to `result`, which is freed on return.
    module.words.assign(result.cbegin(), result.cend());
    module.warnings = result.GetNumWarnings();
    return true;
}

} // namespace tavrilo::gpu
