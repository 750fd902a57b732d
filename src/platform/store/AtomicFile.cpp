#include "platform/store/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace Platform {

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& target) {
    std::filesystem::path temp = target;
    temp += ".tmp";
    return temp;
}

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view content, std::string& error) {
    const std::filesystem::path temp = TemporaryPath(target);
    auto fail = [&](const char* step) {
        error = std::string(step) + " \"" + temp.string() + "\": " + std::strerror(errno);
        std::error_code ignored;
        if (!std::filesystem::is_directory(temp, ignored)) std::filesystem::remove(temp, ignored);
        return false;
    };

    std::FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file) return fail("cannot create");
    bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    written = std::fflush(file) == 0 && written;
    written = ::fsync(::fileno(file)) == 0 && written;
    int savedErrno = errno;
    if (std::fclose(file) != 0 || !written) {
        if (!written) errno = savedErrno;
        return fail("cannot write");
    }
    if (std::rename(temp.c_str(), target.c_str()) != 0) return fail("cannot rename");

    // Make the rename itself durable.
    std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
    int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace Platform
