// Counts the bytes the program allocates with operator new, so a benchmark can show that its
// per-frame path allocates nothing. Linking this library replaces the global operator new.
#pragma once

#include <cstddef>

namespace tavrilo::bench {

// Bytes allocated with operator new since the program started.
std::size_t allocatedBytes();

} // namespace tavrilo::bench
