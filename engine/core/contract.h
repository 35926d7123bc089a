#pragma once

#include <string_view>

namespace engine {

// Engine misuse that the engine cannot make safe (scheduling from a component that is being
// destroyed, and the like). The call is refused: misuse() writes an error line naming the object and
// the call, then tells the installed handler. Without a handler a sanitizer build stops the process
// (so the flow or fuzz run that caused it fails); any other build goes on after the error line. The
// unit tests install a handler that fails the test that caused it.
using MisuseHandler = void (*)(std::string_view line);

void misuse(std::string_view line);
// Installs handler (null: the build's default) and returns the one it replaces.
MisuseHandler setMisuseHandler(MisuseHandler handler);

}  // namespace engine
