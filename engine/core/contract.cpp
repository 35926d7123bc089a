#include "engine/core/contract.h"

#include <cstdio>
#include <cstdlib>

#include "engine/core/log.h"

#if defined(__SANITIZE_ADDRESS__)
#define ENGINE_SANITIZER_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENGINE_SANITIZER_BUILD 1
#endif
#endif

namespace engine {

namespace {

void defaultHandler(std::string_view line) {
#if defined(ENGINE_SANITIZER_BUILD)
    std::fprintf(stderr, "engine misuse, stopping (sanitizer build): %.*s\n", static_cast<int>(line.size()), line.data());
    std::abort();
#else
    (void)line;
#endif
}

// A plain pointer, set before any constructor runs: a handler installed by another file's static
// initialiser is never overwritten.
MisuseHandler handler = nullptr;

}  // namespace

void misuse(std::string_view line) {
    logError(line);
    (handler ? handler : defaultHandler)(line);
}

MisuseHandler setMisuseHandler(MisuseHandler next) {
    MisuseHandler previous = handler;
    handler = next;
    return previous;
}

}  // namespace engine
