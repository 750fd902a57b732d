#pragma once
// The desktop saved games: the player's account is a folder outside the data directory (the
// setting "SavedGames.AccountFolder", else "quillmere-account" beside the default data folder),
// so two installs with their own data directories and one account behave like two devices.
//
//   <account>/account.json                        the player id, made at the first sign-in
//   <account>/SavedGames/<name>/<ms>-<tag>.version one committed version of a saved game
//
// A version file is one line of JSON (commit time, description, played time) and then the
// bytes. A commit never rewrites a version: it adds a new one atomically and then removes older
// ones, so two devices committing at once cannot spoil each other's file, and an open picks
// among what is there by the conflict rule (the most recently saved by default).
#include <filesystem>
#include <functional>

#include "platform/services/SavedGames.h"

namespace Platform {

class FolderSavedGames : public SavedGamesService {
public:
    explicit FolderSavedGames(std::filesystem::path accountFolder);

    // The folder the settings name (or the default one).
    static std::filesystem::path AccountFolderFromSettings();

    void Authenticate(bool interactive, SignInCallback done) override;
    bool IsAuthenticated() const override { return signedIn; }
    void Open(const std::string& name, SavedGameDataSource source, SavedGameConflictStrategy strategy,
              OpenCallback done) override;
    void Read(const SavedGameMetadata& game, ReadCallback done) override;
    void Commit(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, const Bytes& data,
                CommitCallback done) override;
    void Delete(const SavedGameMetadata& game, DeleteCallback done) override;
    void Poll() override { answers.Deliver(); }

    const std::filesystem::path& AccountFolder() const { return account; }
    const std::string& PlayerId() const { return playerId; }
    // The commit clock (Unix milliseconds); tests set it.
    std::function<long long()> NowMs;

private:
    struct Version {
        std::filesystem::path file;
        SavedGameMetadata meta;
    };
    std::filesystem::path GameFolder(const std::string& name) const;
    std::vector<Version> Versions(const std::string& name, std::string& error) const;
    static bool ReadVersion(const std::filesystem::path& file, SavedGameMetadata& meta, Bytes* data);

    std::filesystem::path account;
    std::string playerId;
    bool signedIn = false;
    unsigned long long commits = 0;
    SavedGamesAnswers answers;
};

}  // namespace Platform
