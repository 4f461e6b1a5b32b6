#pragma once

#include <string>
#include <string_view>

namespace tavrilo::platform {

// Names the calling thread for `top -H`, `perf` and debuggers, which otherwise show every thread under
// the program's name. The kernel keeps 15 bytes: a label's leading "Quillet." is dropped first, since
// every queue shares it, and the rest is cut to fit.
void nameThisThread(std::string_view name);

// The name nameThisThread gives for `name`.
std::string threadNameFor(std::string_view name);

} // namespace tavrilo::platform
