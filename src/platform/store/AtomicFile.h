#pragma once
// Whole-file writes that a crash or a full disk cannot leave half done: the text goes to a
// temporary file beside the target, is flushed to the disk, and then renamed over the target,
// so the target holds either its old or its new content.
#include <filesystem>
#include <string>
#include <string_view>

namespace Platform {

class AtomicFile {
public:
    // False with a reason in `error` when any step fails; the target is then untouched.
    static bool Write(const std::filesystem::path& target, std::string_view content, std::string& error);
    // The temporary file Write uses for `target`.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& target);
};

}  // namespace Platform
