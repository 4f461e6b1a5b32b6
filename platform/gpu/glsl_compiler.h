// GLSL compute shaders to SPIR-V at run time (libshaderc), for the Vulkan device: the kernel text is
// carried in the program and compiled when an engine is made, once per kernel.
#ifndef TAVRILO_PLATFORM_GPU_GLSL_COMPILER_H
#define TAVRILO_PLATFORM_GPU_GLSL_COMPILER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrilo::gpu {

struct SpirvModule {
    std::vector<std::uint32_t> words;
    std::size_t warnings = 0;
};

// Compiles `source` (named `name` in messages) as a compute shader for Vulkan 1.1 with the given
// macros defined (each "NAME" or "NAME=VALUE"). False on failure, with `error` set to the compiler's
// first error line ("file:line: error: ..."), or all it said when no line says "error". Warnings do
// not fail the compile. `optimise` runs the SPIR-V optimiser over the result: several times the
// compile, but a driver that optimises the module itself when it makes the pipeline (Mesa's
// lavapipe) then takes a fraction of the time, so it pays where the module is kept and used again.
bool compileComputeShader(std::string_view source, std::string_view name,
                          const std::vector<std::string>& defines, SpirvModule& module, std::string& error,
                          bool optimise = false);

// The compiler's versions and the settings above: what a kept module was made with, so one made by
// another compiler or with other settings is compiled again.
std::string_view compilerIdentity();

} // namespace tavrilo::gpu

#endif
