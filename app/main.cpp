/*
 * Enters the program and picks one of two parsers. When the first argument is "script", the rest
 * is parsed here by hand and handed to the script runner; otherwise the arguments go unchanged to
 * the general command line. Either way the returned number becomes the exit status.
 */
#include <charconv>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/script/script_runner.h"

namespace {

// commando script [--data-dir DIR] [--seed N] FILE...
int scriptCommand(const std::vector<std::string>& args) {
    commando::ScriptOptions options;
    // Starts at 1 because args[0] is the word "script" itself.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--data-dir" && hasValue) options.dataDirectory = args[++i];
        else if (args[i] == "--seed" && hasValue) {
            const std::string& text = args[++i];
            // The end pointer must reach the end of the text: "12x" parses as 12 but stops at the
            // x and is refused. A number too large for the seed sets ec.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), options.seed);
            if (ec != std::errc() || end != text.data() + text.size()) {
                std::cerr << "commando: --seed needs a whole number from 0 to 4294967295\n";
                return 2;
            }
        } else if (args[i].starts_with("--")) {
            std::cerr << "commando: script: unknown option " << args[i] << "\n";
            return 2;
        } else {
            options.files.push_back(args[i]);
        }
    }
    if (options.files.empty()) {
        std::cerr << "commando: script needs a FILE\n";
        return 2;
    }
    return commando::runScripts(options, std::cout, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // wired by the lead into the command line
    if (!args.empty() && args[0] == "script") return scriptCommand(args);
    return commando::runCommandLine(args, std::cout, std::cerr);
}
