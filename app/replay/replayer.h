#pragma once

#include <filesystem>
#include <optional>
#include <ostream>

namespace commando::replay {

struct ReplayOptions {
    std::filesystem::path file;
    std::optional<double> untilSeconds;  // stop once this much game time has passed
    bool window = false;                 // show it in a window, at the recorded pace
    std::optional<std::filesystem::path> shotsFolder;  // a picture at each checkpoint
};

// Replays a recorded session on an in-memory store seeded with its stored settings, feeding each frame
// the recorded frame time and inputs through the window's input mapping. Prints every 10 s of game
// time the scene and the state's digest, and at the end the scene, the stored settings that changed,
// the log's last lines and the digest. Returns 0 when every digest agrees with the recording; 1 when
// one departs (the frame, and the first object that differs at the next checkpoint, are told) or the
// file cannot be replayed (another build's, not a recording). A cut or damaged file is replayed up to
// its last whole frame, with a line saying so.
int runReplay(const ReplayOptions& options, std::ostream& out, std::ostream& err);

}  // namespace commando::replay
