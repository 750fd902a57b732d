#pragma once
// Listing the files of a content folder for the loaders of documents, sprites and sounds.
// Outside folders can hold anything (link loops, links to vanished files, unreadable
// sub-folders): an entry whose kind cannot be read is skipped with a warning naming it, and
// listing never throws. Links to files are followed; links to folders are not entered.
#include <filesystem>
#include <functional>
#include <string_view>
#include <vector>

namespace Platform {

// The regular files below folder (recursively) that wanted accepts, in sorted order, so that the
// same file wins a name clash on every machine. `what` names the loader in warnings. Sub-folders
// in skip (Assets::IsSkippedFolder) are not entered.
std::vector<std::filesystem::path> ListContentFiles(const std::filesystem::path& folder,
                                                    const std::function<bool(const std::filesystem::path&)>& wanted,
                                                    std::string_view what,
                                                    const std::vector<std::filesystem::path>& skip = {});

// The lower-case extension of a path, with its dot (".png").
std::string LowerExtension(const std::filesystem::path& file);

}  // namespace Platform
