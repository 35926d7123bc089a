#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>

#include "app/autoplay/bot_style.h"
#include "engine/services/configuration.h"
#include "engine/services/remote_settings.h"

namespace commando::autoplay {

struct AutoplayOptions {
    std::uint32_t seed = 1;  // the bot's draws and the game's
    // The saved progress played on; none: a throw-away store in memory.
    std::optional<std::filesystem::path> dataDirectory;
    engine::Configuration configuration = engine::Configuration::defaults();
    engine::RemoteSettings remoteSettings;
    double missionTimeCap = 900;  // scaled game seconds per mission, all attempts
    BotStyle style = BotStyle::Skilled;
    int attempts = 0;  // attempts per mission before the bot leaves it; 0: as many as the cap allows
    bool printWallTime = true;
};

// One app run of the game's build scenes from the start-up scene, played by the bot: its lines on
// out, the wall time last, and the game's error lines among them as "error: ..." (a damaged store
// set aside, a scene fault). Returns the exit status: 0 the campaign was completed, 1 it was not or
// the data folder cannot hold the saved progress (a message on err, and nothing is played).
int runAutoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace commando::autoplay
