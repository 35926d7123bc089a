/*
 * Turns a clip name into decoded samples by way of a file path, and keeps the outcome of each
 * first lookup, good or bad, in one map.
 */
#include "app/window/audio/clip_bank.h"

#include <system_error>

#include "app/window/asset_folder.h"
#include "engine/core/log.h"

namespace commando::window {

std::optional<std::filesystem::path> ClipBank::findFolder() { return findAssetFolder("sounds"); }

std::string ClipBank::fileName(const std::string& clipName) { return assetFileName(clipName, ".wav"); }

const SoundSamples* ClipBank::find(const std::string& clipName) {
    auto found = loaded_.find(clipName);
    if (found != loaded_.end()) return found->second.get();
    const std::filesystem::path file = folder_ / fileName(clipName);
    auto sound = std::make_unique<SoundSamples>();
    std::error_code error;
    std::string problem = std::filesystem::exists(file, error) ? readWav(file, *sound) : "is missing";
    if (problem.empty() && sound->samples.empty()) problem = "holds no samples";
    if (!problem.empty()) {
        engine::logError("sound file " + file.string() + " " + problem + "; the clip \"" + clipName + "\" stays silent");
        sound.reset();
    }
    // A failure is stored as a null pointer, so later calls return it at the top without reading
    // the disk or logging again.
    return (loaded_[clipName] = std::move(sound)).get();
}

}  // namespace commando::window
