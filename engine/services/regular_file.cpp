/*
 * Opens the path once and judges the open descriptor, so kind, size and bytes come from the same
 * file even if the path is replaced meanwhile. Every return after a successful open closes the
 * descriptor first.
 */
#include "engine/services/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace engine {

namespace {

std::string sizeText(std::size_t bytes) {
    constexpr std::size_t megabyte = 1024 * 1024;
    // Whole multiples are shown in MB: 67108864 gives "64 MB", while 1000 gives "1000 bytes".
    if (bytes % megabyte == 0) return std::to_string(bytes / megabyte) + " MB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

std::string_view fileKindName(unsigned mode) {
    if (S_ISREG(mode)) return "a regular file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "a special file";
}

FileRead readRegularFile(const std::filesystem::path& file, std::string& content, std::string& problem,
                         std::size_t limit) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR means a parent in the path is not a folder, so nothing can lie there either.
        if (errno == ENOENT || errno == ENOTDIR) return FileRead::Missing;
        problem = std::strerror(errno);
        return FileRead::Failed;
    }
    struct stat status{};
    if (::fstat(fd, &status) != 0) {
        problem = std::strerror(errno);
        ::close(fd);
        return FileRead::Failed;
    }
    if (!S_ISREG(status.st_mode)) {
        problem = "it is " + std::string(fileKindName(status.st_mode));
        ::close(fd);
        return FileRead::Failed;
    }
    if (static_cast<std::uintmax_t>(status.st_size) > limit) {
        problem = "it is larger than " + sizeText(limit);
        ::close(fd);
        return FileRead::Failed;
    }
    // The limit holds for a file that grows while it is read, too.
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
        // Bytes are appended, so text the caller left in content stays in front and counts toward
        // the limit.
        if (content.size() + static_cast<std::size_t>(got) > limit) {
            problem = "it is larger than " + sizeText(limit);
            ::close(fd);
            content.clear();
            return FileRead::Failed;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    // The reason is taken before close, which may change errno. Bytes read before the error stay
    // in content.
    if (got < 0) problem = std::strerror(errno);
    ::close(fd);
    return got < 0 ? FileRead::Failed : FileRead::Read;
}

}  // namespace engine
