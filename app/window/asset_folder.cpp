/*
 * Two independent helpers for reaching data files: one looks for the folder, the other turns an
 * asset's name into a file name. Neither opens a file or checks that it exists.
 */
#include "app/window/asset_folder.h"

#include <cctype>
#include <system_error>

namespace commando::window {

std::optional<std::filesystem::path> findAssetFolder(std::string_view sub) {
    std::error_code error;
    // Linux's link to the running program, so the result does not depend on the working directory.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        std::filesystem::path beside = executable.parent_path() / "assets" / sub;
        // With an error code given, a failed check reads as false instead of throwing, and the
        // search goes on.
        if (std::filesystem::is_directory(beside, error)) return beside;
    }
#ifdef COMMANDO_ASSET_DIR
    std::filesystem::path source = std::filesystem::path(COMMANDO_ASSET_DIR) / sub;
    if (std::filesystem::is_directory(source, error)) return source;
#endif
    return std::nullopt;
}

std::string assetFileName(std::string_view name, std::string_view extension) {
    std::string file;
    for (char c : name) {
        // std::isalnum is undefined for negative values, which a plain char can hold.
        const auto u = static_cast<unsigned char>(c);
        file += std::isalnum(u) ? static_cast<char>(std::tolower(u)) : '_';
    }
    return file.append(extension);
}

}  // namespace commando::window
