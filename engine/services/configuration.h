#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/remote_settings.h"

namespace engine {

// The game's named text values: web and store addresses, the package identifier, ad placement and
// play-games identifiers, the scenes the swipe store leaves for. Every name and its default lives in
// one table in configuration.cpp; a configuration file may override them.
class Configuration {
public:
    // Every value at its default.
    static Configuration defaults();

    // The defaults overridden by a UTF-8 file of "name = value" lines. Blank lines and lines starting
    // with '#' are skipped; a line with an unknown name or without '=' gives an error line naming the
    // file and the line number and is ignored (names from the file are shown quoted and escaped). A
    // missing file gives the defaults without a word; a folder, a pipe or a file that cannot be read
    // gives the defaults and an error line.
    // Lines "remote.NAME = VALUE" give remote settings (whole 32-bit numbers).
    static Configuration load(const std::filesystem::path& file, Log& log);

    // The value of a name; "" and an error line for a name the table does not have.
    std::string get(std::string_view name) const;

    // Changes a known value. An unknown name gives an error line, changes nothing and returns false.
    bool set(std::string_view name, std::string_view value);

    // The remote settings the file gave.
    const RemoteSettings& remoteSettings() const { return remoteSettings_; }

    // Every name of the table, in table order.
    static std::vector<std::string_view> names();

private:
    Configuration();

    std::vector<std::string> values_;  // one per table row, in table order
    RemoteSettings remoteSettings_;
};

}  // namespace engine
