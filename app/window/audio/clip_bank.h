#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/window/audio/wav_file.h"

namespace commando::window {

// The game's sound files, by the names the scenes give their clips: the clip "jungle theme" is
// jungle_theme.wav in the folder. Each file is read the first time a clip of its name plays; a
// missing or damaged one is told in one error line and that clip stays silent.
class ClipBank {
public:
    explicit ClipBank(std::filesystem::path folder) : folder_(std::move(folder)) {}

    // The sounds folder: assets/sounds beside the executable, else the one of the source tree the
    // build came from; none when neither is there.
    static std::optional<std::filesystem::path> findFolder();
    // The file a clip's name plays: lower case, anything but letters and digits as "_".
    static std::string fileName(const std::string& clipName);

    // The clip's samples; none when its file is missing or damaged.
    const SoundSamples* find(const std::string& clipName);
    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::map<std::string, std::unique_ptr<SoundSamples>> loaded_;  // none: the file failed
};

}  // namespace commando::window
