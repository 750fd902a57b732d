#pragma once
// Saved games in the player's account: sign-in, then named blocks of bytes that follow the
// player from device to device. Named for what the game needs from a platform games service.
//
// Every call answers through its callback, never from inside the call: answers are queued and
// handed over by Poll() on the main thread, once per frame. Request statuses keep the platform's
// numbers. Implementations beside this one:
//   FolderSavedGames    the desktop account: a folder outside the data directory
//   ScriptedSavedGames  a fake that refuses sign-in, times out, returns empty or corrupted
//                       blocks and fails commits, as a script says
//   OfflineSavedGames   no account at all: sign-in always fails
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

enum class SignInStatus { Success, InternalError, Canceled };
enum class SavedGameRequestStatus { Success = 1, TimeOut = -1, InternalError = -2, AuthenticationError = -3, BadInputError = -4 };
enum class SavedGameDataSource { ReadCacheOrNetwork, ReadNetworkOnly };
// How an open chooses among versions committed by several devices.
enum class SavedGameConflictStrategy { UseMostRecentlySaved, UseLongestPlaytime };

const char* SignInStatusName(SignInStatus status);
const char* RequestStatusName(SavedGameRequestStatus status);

struct SavedGameMetadata {
    std::string Name;
    std::string Version;           // the version an open chose; empty for a saved game not written yet
    long long LastModifiedMs = 0;  // when that version was committed (Unix time in milliseconds)
    std::string Description;
    double PlayedSeconds = 0;
    bool IsOpen = false;
};

// What a commit changes besides the bytes; empty fields stay as they were.
struct SavedGameMetadataUpdate {
    bool SetDescription = false;
    std::string Description;
    bool SetPlayedSeconds = false;
    double PlayedSeconds = 0;
};

class SavedGamesService {
public:
    using Bytes = std::vector<uint8_t>;
    using SignInCallback = std::function<void(SignInStatus)>;
    using OpenCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
    using ReadCallback = std::function<void(SavedGameRequestStatus, const Bytes&)>;
    using CommitCallback = std::function<void(SavedGameRequestStatus, const SavedGameMetadata&)>;
    using DeleteCallback = std::function<void(SavedGameRequestStatus)>;

    virtual ~SavedGamesService() = default;

    // The service's own diagnostic log.
    virtual void SetDebugLog(bool on) {}
    // Automatic sign-in (interactive = false) or the one that asks the player.
    virtual void Authenticate(bool interactive, SignInCallback done) = 0;
    virtual bool IsAuthenticated() const = 0;
    // Opens the saved game `name` (a plain name), choosing among versions by `strategy`.
    virtual void Open(const std::string& name, SavedGameDataSource source, SavedGameConflictStrategy strategy,
                      OpenCallback done) = 0;
    // The bytes of an opened saved game (empty for one not written yet).
    virtual void Read(const SavedGameMetadata& game, ReadCallback done) = 0;
    // Writes new bytes as the newest version of an opened saved game.
    virtual void Commit(const SavedGameMetadata& game, const SavedGameMetadataUpdate& update, const Bytes& data,
                        CommitCallback done) = 0;
    // Removes every version of an opened saved game.
    virtual void Delete(const SavedGameMetadata& game, DeleteCallback done) = 0;

    // Hands queued answers to their callbacks; main thread, once per frame.
    virtual void Poll() = 0;

    // The service in use: chosen by the setting "SavedGames.Service" ("folder", the default, or
    // "offline"), wrapped in a ScriptedSavedGames when "SavedGames.Fake" holds a script.
    static SavedGamesService& Current();
    // Replaces the service in use (tests, the console); null goes back to the settings' choice.
    static void SetCurrent(std::unique_ptr<SavedGamesService> service);
};

// Answers queued for the next Poll, for implementations.
class SavedGamesAnswers {
public:
    void Post(std::function<void()> answer) { queue.push_back(std::move(answer)); }
    // Runs what was queued before this call; answers queued meanwhile wait for the next one.
    void Deliver();
    bool Empty() const { return queue.empty(); }

private:
    std::vector<std::function<void()>> queue;
};

// No account: sign-in fails and every request is an authentication error.
class OfflineSavedGames : public SavedGamesService {
public:
    void Authenticate(bool interactive, SignInCallback done) override;
    bool IsAuthenticated() const override { return false; }
    void Open(const std::string& name, SavedGameDataSource, SavedGameConflictStrategy, OpenCallback done) override;
    void Read(const SavedGameMetadata&, ReadCallback done) override;
    void Commit(const SavedGameMetadata&, const SavedGameMetadataUpdate&, const Bytes&, CommitCallback done) override;
    void Delete(const SavedGameMetadata&, DeleteCallback done) override;
    void Poll() override { answers.Deliver(); }

private:
    SavedGamesAnswers answers;
};

}  // namespace Platform
