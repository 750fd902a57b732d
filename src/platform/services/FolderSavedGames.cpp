/*
 * Keeps each saved game as a folder of version files, doing the disk work inside each call and
 * queueing the callback for Poll to deliver. Authenticate must succeed first, since the other
 * requests are refused until signedIn is set. Open then chooses a version and returns metadata
 * marked open, which Read, Commit and Delete require. Commit writes a new version, removes the
 * ones it replaces and returns the metadata closed, so further work on the game starts with
 * another Open.
 */
#include "platform/services/FolderSavedGames.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/services/Settings.h"
#include "platform/store/AtomicFile.h"
#include "platform/store/DataDirectory.h"

namespace Platform {
namespace {

constexpr const char* VersionExtension = ".version";

// Wall-clock time rather than a steady clock, because the stamps are compared between processes
// and across restarts.
long long SystemNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Binary mode keeps the saved bytes exact. An empty file succeeds with an empty string: inserting
// nothing sets the fail bit of s, not of in.
bool ReadFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return !in.bad();
}

// Versions sort by commit time, then by file name, so every device picks the same one.
bool Older(const SavedGameMetadata& a, const SavedGameMetadata& b) {
    if (a.LastModifiedMs != b.LastModifiedMs) return a.LastModifiedMs < b.LastModifiedMs;
    return a.Version < b.Version;
}

}  // namespace

// Only stores the path; the folder is not touched until Authenticate.
FolderSavedGames::FolderSavedGames(std::filesystem::path accountFolder)
    : NowMs(SystemNowMs), account(std::move(accountFolder)) {}

std::filesystem::path FolderSavedGames::AccountFolderFromSettings() {
    std::string configured = Settings::Get("SavedGames.AccountFolder", "");
    if (!configured.empty()) return configured;
    return DataDirectory::Resolve().parent_path() / "quillmere-account";
}

// Makes the account folder if needed, then reads the player id or creates one. Success means that
// an id is known; every other path answers InternalError.
void FolderSavedGames::Authenticate(bool interactive, SignInCallback done) {
    SignInStatus status = SignInStatus::InternalError;
    std::error_code ec;
    std::filesystem::create_directories(account, ec);
    const std::filesystem::path file = account / "account.json";
    std::string text;
    if (std::filesystem::is_directory(account, ec)) {
        if (ReadFile(file, text)) {
            // Parsing without exceptions gives a discarded value for damaged text, which is not an
            // object, so a broken account file is treated like one without an id.
            auto parsed = nlohmann::json::parse(text, nullptr, false);
            if (parsed.is_object() && parsed.contains("playerId") && parsed["playerId"].is_string())
                playerId = parsed["playerId"].get<std::string>();
        }
        // An id from an earlier sign-in of this object is kept. Otherwise a new one is built from
        // the time and the process id, both in hexadecimal.
        if (playerId.empty()) {
            char id[40];
            std::snprintf(id, sizeof id, "player-%llx-%x", static_cast<unsigned long long>(NowMs()),
                          static_cast<unsigned>(::getpid()));
            std::string error;
            // The id is adopted only after it is on disk, so that a later run finds the same
            // player.
            if (AtomicFile::Write(file, nlohmann::json{{"playerId", id}}.dump() + "\n", error)) playerId = id;
            else Log::Error("Saved games: the account \"" + account.string() + "\" cannot be written: " + error);
        }
        if (!playerId.empty()) status = SignInStatus::Success;
    } else {
        Log::Error("Saved games: the account folder \"" + account.string() + "\" cannot be made: " + ec.message());
    }
    signedIn = status == SignInStatus::Success;
    // Captures copies, because the callback runs after this call has returned.
    answers.Post([done, status] {
        if (done) done(status);
    });
}

std::filesystem::path FolderSavedGames::GameFolder(const std::string& name) const { return account / "SavedGames" / name; }

// Reads the header line and, when data is given, the bytes after it. The name is left to the
// caller, as the file does not hold it. A false return leaves meta and data unchanged.
bool FolderSavedGames::ReadVersion(const std::filesystem::path& file, SavedGameMetadata& meta, Bytes* data) {
    std::string text;
    if (!ReadFile(file, text)) return false;
    // The first newline always ends the header: Commit dumps the JSON on one line, and a newline
    // inside the description is written as an escape.
    size_t newline = text.find('\n');
    if (newline == std::string::npos) return false;
    auto header = nlohmann::json::parse(text.substr(0, newline), nullptr, false);
    // The commit time is required because the order of versions rests on it; a missing or
    // non-numeric played time just counts as 0.
    if (!header.is_object() || !header.contains("savedAt") || !header["savedAt"].is_number_integer()) return false;
    meta.Version = file.stem().string();
    meta.LastModifiedMs = header["savedAt"].get<long long>();
    meta.Description = header.value("description", std::string());
    meta.PlayedSeconds = header.contains("playedSeconds") && header["playedSeconds"].is_number()
                             ? header["playedSeconds"].get<double>()
                             : 0.0;
    // Everything after the newline belongs to the game, further newlines included, and may be
    // empty.
    if (data) data->assign(text.begin() + static_cast<long>(newline) + 1, text.end());
    return true;
}

// Lists the readable versions oldest first, so back() is the latest. A game without a folder has
// no versions, which is not an error.
std::vector<FolderSavedGames::Version> FolderSavedGames::Versions(const std::string& name, std::string& error) const {
    std::vector<Version> out;
    std::error_code ec;
    const auto folder = GameFolder(name);
    if (!std::filesystem::exists(folder, ec)) return out;
    // The error_code forms report a failure instead of throwing. The loop stops at the first one,
    // and the caller gets error set along with the versions found so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != VersionExtension) continue;  // temporary files of a commit
        Version v{it->path(), {}};
        v.meta.Name = name;
        // A version another device is removing right now, or a damaged one, is passed over.
        if (ReadVersion(v.file, v.meta, nullptr)) out.push_back(std::move(v));
    }
    if (ec) error = ec.message();
    std::sort(out.begin(), out.end(), [](const Version& a, const Version& b) { return Older(a.meta, b.meta); });
    return out;
}

// A name with no versions opens successfully with an empty Version: that is how a new game starts,
// and Read answers it with no bytes.
void FolderSavedGames::Open(const std::string& name, SavedGameDataSource, SavedGameConflictStrategy strategy,
                            OpenCallback done) {
    SavedGameMetadata meta;
    meta.Name = name;
    SavedGameRequestStatus status = SavedGameRequestStatus::Success;
    std::string error;
    if (!signedIn) {
        status = SavedGameRequestStatus::AuthenticationError;
    } else if (!DataDirectory::IsPlainName(name)) {
        status = SavedGameRequestStatus::BadInputError;
    } else {
        auto versions = Versions(name, error);
        if (!error.empty()) {
            Log::Error("Saved games: \"" + name + "\" cannot be listed: " + error);
            status = SavedGameRequestStatus::InternalError;
        } else if (!versions.empty()) {
            auto chosen = versions.end() - 1;  // the most recently saved
            if (strategy == SavedGameConflictStrategy::UseLongestPlaytime) {
                // Equal played times fall back to the commit order. With 300 s saved first and 120
                // s saved later, the 300 s version wins; with 300 s in both, the later one does.
                chosen = std::max_element(versions.begin(), versions.end(), [](const Version& a, const Version& b) {
                    if (a.meta.PlayedSeconds != b.meta.PlayedSeconds) return a.meta.PlayedSeconds < b.meta.PlayedSeconds;
                    return Older(a.meta, b.meta);
                });
            }
            meta = chosen->meta;
        }
        meta.IsOpen = status == SavedGameRequestStatus::Success;
    }
    answers.Post([done, status, meta] {
        if (done) done(status, meta);
    });
}

void FolderSavedGames::Read(const SavedGameMetadata& game, ReadCallback done) {
    SavedGameRequestStatus status = SavedGameRequestStatus::Success;
    Bytes data;
    if (!signedIn) {
        status = SavedGameRequestStatus::AuthenticationError;
    } else if (!game.IsOpen || !DataDirectory::IsPlainName(game.Name)) {
        // An empty Version means that nothing was committed when the game was opened, so the
        // answer stays Success with empty data.
        status = SavedGameRequestStatus::BadInputError;
    } else if (!game.Version.empty()) {
        // The version comes from the caller's metadata and becomes part of a path, so it is
        // checked like the name.
        if (!DataDirectory::IsPlainName(game.Version)) {
            status = SavedGameRequestStatus::BadInputError;
        } else {
            SavedGameMetadata meta;
            std::filesystem::path file = GameFolder(game.Name) / (game.Version + VersionExtension);
            // This also fails when another device has committed since the Open and removed the
            // version; opening the game again picks one that is there.
            if (!ReadVersion(file, meta, &data)) {
                Log::Error("Saved games: the version \"" + game.Version + "\" of \"" + game.Name + "\" cannot be read");
                status = SavedGameRequestStatus::InternalError;
            }
        }
    }
    answers.Post([done, status, data = std::move(data)] {
        if (done) done(status, data);
    });
}

void FolderSavedGames::Commit(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, const Bytes& data,
                              CommitCallback done) {
    SavedGameRequestStatus status = SavedGameRequestStatus::Success;
    SavedGameMetadata meta = game;
    std::string error;
    if (!signedIn) {
        status = SavedGameRequestStatus::AuthenticationError;
    } else if (!game.IsOpen || !DataDirectory::IsPlainName(game.Name)) {
        status = SavedGameRequestStatus::BadInputError;
    } else {
        auto versions = Versions(game.Name, error);
        // With the newest version at 5000 and a clock reading 4000, the commit is stamped 5001.
        long long savedAt = NowMs();
        // Later than every version there, so this commit is the most recent one.
        if (!versions.empty()) savedAt = std::max(savedAt, versions.back().meta.LastModifiedMs + 1);
        char stem[64];
        // Padding to sixteen digits makes names sort by time as text. The process id and the
        // counter separate commits of the same millisecond: time 5001, process 6699 and the first
        // commit give 0000000000005001-1a2b-1.
        std::snprintf(stem, sizeof stem, "%016lld-%x-%llu", savedAt, static_cast<unsigned>(::getpid()), ++commits);
        // Fields the update does not set keep the values from the opened metadata.
        if (update.SetDescription) meta.Description = update.Description;
        if (update.SetPlayedSeconds) meta.PlayedSeconds = update.PlayedSeconds;
        nlohmann::json header{{"savedAt", savedAt}, {"description", meta.Description}, {"playedSeconds", meta.PlayedSeconds}};
        std::string content = header.dump() + "\n";
        content.append(data.begin(), data.end());

        std::error_code ec;
        std::filesystem::create_directories(GameFolder(game.Name), ec);
        const auto file = GameFolder(game.Name) / (std::string(stem) + VersionExtension);
        // The new version is written before old ones are removed, so a failed write leaves the
        // earlier versions in place.
        if (!AtomicFile::Write(file, content, error)) {
            Log::Error("Saved games: \"" + game.Name + "\" cannot be committed: " + error);
            status = SavedGameRequestStatus::InternalError;
        } else {
            for (const auto& v : versions) {
                // The list dates from before the write, so a version another device adds meanwhile
                // is kept. A failed removal is ignored; the file is listed again at the next
                // commit.
                if (v.meta.LastModifiedMs < savedAt) std::filesystem::remove(v.file, ec);
            }
            meta.Version = stem;
            meta.LastModifiedMs = savedAt;
        }
        // This holds after a failed write too, so a retry also needs a new Open.
        meta.IsOpen = false;  // a committed game is opened again before its next use
    }
    answers.Post([done, status, meta] {
        if (done) done(status, meta);
    });
}

void FolderSavedGames::Delete(const SavedGameMetadata& game, DeleteCallback done) {
    SavedGameRequestStatus status = SavedGameRequestStatus::Success;
    if (!signedIn) {
        status = SavedGameRequestStatus::AuthenticationError;
    } else if (!game.IsOpen || !DataDirectory::IsPlainName(game.Name)) {
        status = SavedGameRequestStatus::BadInputError;
    } else {
        std::error_code ec;
        // Removes the folder with all its versions, not just the opened one. A folder that does
        // not exist is no error, so deleting a game that was never committed succeeds.
        std::filesystem::remove_all(GameFolder(game.Name), ec);
        if (ec) {
            Log::Error("Saved games: \"" + game.Name + "\" cannot be deleted: " + ec.message());
            status = SavedGameRequestStatus::InternalError;
        }
    }
    answers.Post([done, status] {
        if (done) done(status);
    });
}

}  // namespace Platform
