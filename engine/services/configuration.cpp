#include "engine/services/configuration.h"

#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "engine/services/regular_file.h"
#include "engine/text/format.h"

namespace engine {

namespace {

struct Entry {
    std::string_view name;
    std::string_view defaultValue;
};

// The one table of configuration names and their defaults.
constexpr std::array<Entry, 19> table{{
    {"privacyPolicyAddress", "https://commando-game.example/privacy"},
    {"rateUsAddress", "https://store.example/details?id=com.commando.game"},
    {"crossPromotionAddress", "https://store.example/details?id=com.commando.sister"},
    {"sniperPromotionAddress", "https://store.example/details?id=com.commando.sniper"},
    // The package identifier is appended to this to give the game's own store page.
    {"storePageBaseAddress", "https://store.example/details?id="},
    {"packageIdentifier", "com.commando.game"},
    {"adPlacementLarge", "placement-large-0001"},
    {"adPlacementSmall", "placement-small-0001"},
    {"adPlacementInterstitial", "placement-interstitial-0001"},
    {"adPlacementVideoNetwork", "placement-video-network-0001"},
    {"adPlacementHeyzap", "placement-second-video-0001"},
    {"adPlacementBanner", "placement-banner-0001"},
    {"adPlacementBanner2", "placement-banner-0002"},
    // Play-games identifiers, under the names the game knows them by.
    {"achievement_purchase_a_rifle", "achievement-purchase-a-rifle-0001"},
    {"achievement_head_shoot", "achievement-head-shoot-0001"},
    {"leaderboard_brastok", "leaderboard-0001"},
    // The scenes the swipe store's Back ("MainMenu") and Proceed ("LevelSelection") load.
    {"mainMenuScene", "Store"},
    {"levelSelectionScene", "Store"},
    // How long the desktop's stand-in for a rewarded video plays, in whole seconds.
    {"rewardedVideoSeconds", "15"},
}};

constexpr std::string_view remotePrefix = "remote.";

std::optional<std::size_t> indexOf(std::string_view name) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].name == name) return i;
    }
    return std::nullopt;
}

// A name from the file as the error line shows it: quoted, with control characters escaped and
// bytes that are not UTF-8 replaced, so that a binary file puts no garbage on the terminal.
std::string quoted(std::string_view text) {
    return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

Configuration::Configuration() {
    values_.reserve(table.size());
    for (const Entry& entry : table) values_.emplace_back(entry.defaultValue);
}

Configuration Configuration::defaults() { return Configuration(); }

Configuration Configuration::load(const std::filesystem::path& file, Log& log) {
    Configuration configuration;
    std::string content, problem;
    const FileRead read = readRegularFile(file, content, problem);
    if (read == FileRead::Missing) return configuration;
    if (read == FileRead::Failed) {
        log.error("Configuration file " + file.string() + " cannot be read (" + problem + "); using the defaults");
        return configuration;
    }

    std::istringstream in(content);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::string_view text = line;
        if (lineNumber == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // UTF-8 mark
        text = trimSpaces(text);
        if (text.empty() || text.front() == '#') continue;

        std::string where = file.string() + ":" + std::to_string(lineNumber) + ": ";
        std::size_t equals = text.find('=');
        std::string_view name = equals == std::string_view::npos ? "" : trimSpaces(text.substr(0, equals));
        if (name.empty()) {
            log.error(where + "expected a line \"name = value\", ignored");
            continue;
        }
        if (name.starts_with(remotePrefix)) {
            std::string assignment = std::string(name.substr(remotePrefix.size())) + "=" +
                                     std::string(text.substr(equals + 1));
            if (!configuration.remoteSettings_.parseAssignment(assignment))
                log.error(where + "a remote setting needs a name and a whole 32-bit number, ignored");
            continue;
        }
        std::optional<std::size_t> index = indexOf(name);
        if (!index) {
            log.error(where + "unknown configuration name " + quoted(name) + ", ignored");
            continue;
        }
        configuration.values_[*index] = trimSpaces(text.substr(equals + 1));
    }
    return configuration;
}

std::string Configuration::get(std::string_view name) const {
    std::optional<std::size_t> index = indexOf(name);
    if (!index) {
        logError("Unknown configuration name \"" + std::string(name) + "\"");
        return "";
    }
    return values_[*index];
}

bool Configuration::set(std::string_view name, std::string_view value) {
    std::optional<std::size_t> index = indexOf(name);
    if (!index) {
        logError("Unknown configuration name \"" + std::string(name) + "\", not set");
        return false;
    }
    values_[*index] = value;
    return true;
}

std::vector<std::string_view> Configuration::names() {
    std::vector<std::string_view> result;
    for (const Entry& entry : table) result.push_back(entry.name);
    return result;
}

}  // namespace engine
