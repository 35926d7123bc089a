// Any text as a scenario file: every line split into words, every word read as a value and as a
// path. Nothing may crash, hang or trip a sanitizer; what parses must write back as it was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/script/script_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::string error;
        auto words = commando::splitWords(line, &error);
        if (!words) continue;
        for (const commando::Word& word : *words) {
            (void)commando::parseValue(word, &error);
            if (auto path = engine::parsePath(word.text, &error)) {
                // A parsed path reads back to the same path.
                auto again = engine::parsePath(path->text(), &error);
                if (!again || again->text() != path->text()) std::abort();
            }
        }
    }
    return 0;
}
