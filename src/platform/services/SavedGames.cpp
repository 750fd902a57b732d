/*
 * Chooses the saved-games service on first use, keeps it in one process-wide slot, and supplies
 * the queue and the offline service that other code builds on. Current() fills an empty slot from
 * the settings, and SetCurrent() swaps what the slot holds. An offline call only posts a closure;
 * its callback runs when Poll() reaches Deliver().
 */
#include "platform/services/SavedGames.h"

#include "platform/engine/Log.h"
#include "platform/services/FolderSavedGames.h"
#include "platform/services/ScriptedSavedGames.h"
#include "platform/services/Settings.h"

namespace Platform {
namespace {
// A function-local static is built on the first call, so the slot exists even for code that runs
// during static initialization.
std::unique_ptr<SavedGamesService>& SavedGamesSlot() {
    static std::unique_ptr<SavedGamesService> current;
    return current;
}

std::unique_ptr<SavedGamesService> FromSettings() {
    std::string kind = Settings::Get("SavedGames.Service", "folder");
    std::unique_ptr<SavedGamesService> service;
    if (kind == "offline") {
        service = std::make_unique<OfflineSavedGames>();
    } else {
        // The comparison is exact, so "Offline" with a capital also lands here and gets the folder
        // service.
        if (kind != "folder") Log::Warning("Saved games: unknown service \"" + kind + "\" in SavedGames.Service; using the account folder");
        service = std::make_unique<FolderSavedGames>(FolderSavedGames::AccountFolderFromSettings());
    }
    std::string fake = Settings::Get("SavedGames.Fake", "");
    if (!fake.empty()) {
        ScriptedSavedGames::Script script;
        std::string error;
        if (ScriptedSavedGames::Parse(fake, script, error)) {
            // The fake takes ownership of the service chosen above, so a script can also run over
            // the offline one. When parsing fails, that service stays in use unwrapped.
            service = std::make_unique<ScriptedSavedGames>(std::move(service), script);
        } else {
            Log::Error("Saved games: the script in SavedGames.Fake is not usable: " + error);
        }
    }
    return service;
}
}  // namespace

const char* SignInStatusName(SignInStatus status) {
    switch (status) {
        case SignInStatus::Success: return "Success";
        case SignInStatus::InternalError: return "InternalError";
        case SignInStatus::Canceled: return "Canceled";
    }
    // Reached only by a value that is none of the enumerators, such as a number cast to the type.
    return "?";
}

const char* RequestStatusName(SavedGameRequestStatus status) {
    switch (status) {
        case SavedGameRequestStatus::Success: return "Success";
        case SavedGameRequestStatus::TimeOut: return "TimeoutError";
        case SavedGameRequestStatus::InternalError: return "InternalError";
        case SavedGameRequestStatus::AuthenticationError: return "AuthenticationError";
        case SavedGameRequestStatus::BadInputError: return "BadInputError";
    }
    return "?";
}

SavedGamesService& SavedGamesService::Current() {
    auto& slot = SavedGamesSlot();
    // The settings are consulted only while the slot is empty, so a later change to them has no
    // effect until SetCurrent(nullptr). The returned reference dies with the service when
    // SetCurrent replaces it.
    if (!slot) slot = FromSettings();
    return *slot;
}

void SavedGamesService::SetCurrent(std::unique_ptr<SavedGamesService> service) { SavedGamesSlot() = std::move(service); }

void SavedGamesAnswers::Deliver() {
    if (queue.empty()) return;
    // Taking the whole queue first lets an answer post new ones: a sign-in callback that calls
    // Open() adds to the fresh queue, not to the vector being walked, whose iterators a push_back
    // could invalidate.
    auto due = std::move(queue);
    queue.clear();
    for (auto& answer : due) {
        // Caught per answer, because the batch has already left the queue: an exception escaping
        // here would lose the answers after it.
        try {
            answer();
        } catch (const std::exception& e) {
            Log::Exception(e, "saved games answer");
        }
    }
}

void OfflineSavedGames::Authenticate(bool, SignInCallback done) {
    answers.Post([done] {
        if (done) done(SignInStatus::InternalError);
    });
}

void OfflineSavedGames::Open(const std::string& name, SavedGameDataSource, SavedGameConflictStrategy, OpenCallback done) {
    SavedGameMetadata meta;
    meta.Name = name;
    answers.Post([done, meta] {
        if (done) done(SavedGameRequestStatus::AuthenticationError, meta);
    });
}

void OfflineSavedGames::Read(const SavedGameMetadata&, ReadCallback done) {
    answers.Post([done] {
        if (done) done(SavedGameRequestStatus::AuthenticationError, {});
    });
}

void OfflineSavedGames::Commit(const SavedGameMetadata& game, const SavedGameMetadataUpdate&, const Bytes&,
                               CommitCallback done) {
    answers.Post([done, game] {
        if (done) done(SavedGameRequestStatus::AuthenticationError, game);
    });
}

void OfflineSavedGames::Delete(const SavedGameMetadata&, DeleteCallback done) {
    answers.Post([done] {
        if (done) done(SavedGameRequestStatus::AuthenticationError);
    });
}

}  // namespace Platform
