#pragma once

#include <cstdint>

namespace bench {

// Calls of the global operator new (every form) made so far on the calling thread. The bench
// binary replaces the global allocation functions so that a benchmark can tell how many
// allocations a stretch of engine work made.
std::uint64_t allocationCount();

}  // namespace bench
