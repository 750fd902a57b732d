/*
 * Signs the player in, then downloads, uploads or deletes one named saved game through a service
 * that answers by callback. Load, save and delete all go through OpenSavedGame, which refuses when
 * nobody is signed in, and then run their own request inside the callback it was given. Callbacks
 * that touch the provider first check a weak pointer to its alive flag, because an answer can
 * arrive after the provider is gone. The member data is shared: a good download or a new save
 * replaces it, and a confirmed delete clears it.
 */
#include "game/persistence/GoogleCloudSaveProvider.h"

#include "game/persistence/CloudSaveData.h"
#include "game/persistence/CloudSaveDialogs.h"
#include "platform/store/PreferenceStore.h"
#include "platform/text/Format.h"

namespace VeskSaveSystem::GoogleCloudSave {
using Platform::Log;
using Platform::SavedGameRequestStatus;
using Platform::SignInStatus;

template <class T>
GoogleCloudSaveProvider<T>::GoogleCloudSaveProvider(Platform::SavedGamesService* service) : service(service) {}

// A missing preference reads as 0, which means the interactive sign-in has not been offered yet.
template <class T> bool GoogleCloudSaveProvider<T>::manuallyAuthenticateReuquested() const {
    return Platform::PreferenceStore::Current().GetInt("PlayGamesPlatformSignRequested", 0) == 1;
}

template <class T> void GoogleCloudSaveProvider<T>::SetManuallyAuthenticateReuquested(bool value) {
    Platform::PreferenceStore::Current().SetInt("PlayGamesPlatformSignRequested", value ? 1 : 0);
}

template <class T> void GoogleCloudSaveProvider<T>::Authenticate() {
    Service().SetDebugLog(false);
    // The lambda takes a weak copy of the alive flag next to the raw this pointer. Capturing this
    // alone would leave a late answer with no way to tell that the object it points to is
    // destroyed.
    std::weak_ptr<bool> alive = this->alive;
    Service().Authenticate(false, [this, alive](SignInStatus status) {
        if (!alive.expired()) OnSignIn(status, nullptr);
    });
}

template <class T> void GoogleCloudSaveProvider<T>::ManuallyAuthenticate(std::function<void(bool)> feedback) {
    std::weak_ptr<bool> alive = this->alive;
    Service().Authenticate(true, [this, alive, feedback](SignInStatus status) {
        if (!alive.expired()) OnSignIn(status, feedback);
    });
}

// Both sign-in paths end here. AuthenticateState is set before the event is raised, so a listener
// that reads it sees the outcome it is being told about.
template <class T>
void GoogleCloudSaveProvider<T>::OnSignIn(SignInStatus status, const std::function<void(bool)>& feedback) {
    bool success = status == SignInStatus::Success;
    this->AuthenticateState = success ? AuthenticateStates::Successful : AuthenticateStates::Error;
    this->OnAuthenticatedEvent.Raise(success);
    if (success) {
        Log::Info(" Google Services Authenticated!");
    } else if (!manuallyAuthenticateReuquested()) {
        // The interactive sign-in is offered once per installation, after the first failed automatic one.
        SetManuallyAuthenticateReuquested(true);
        // The flag must be set before this call. If the second attempt fails as well, OnSignIn
        // finds the flag at 1 and stops; otherwise each failure would start another attempt. No
        // feedback is passed on, so the result of this attempt is known through the event.
        ManuallyAuthenticate(nullptr);
    }
    // The feedback gets the result of its own attempt, even when a further interactive attempt was
    // started just above.
    if (feedback) feedback(success);
}

// True means only that the request was handed to the service; the outcome comes later as the
// status given to then, so callers check both. After false, then is never called.
template <class T>
bool GoogleCloudSaveProvider<T>::OpenSavedGame(
    std::function<void(SavedGameRequestStatus, const Platform::SavedGameMetadata&)> then) {
    if (!this->IsAuthenticated()) {
        Log::Error(Platform::Format("[Cloud Save]: cannot open the saved game: signed in {0}, Authenticate State : {1}",
                                    Service().IsAuthenticated(), static_cast<int>(this->AuthenticateState)));
        return false;
    }
    std::weak_ptr<bool> alive = this->alive;
    Service().Open(cloudSaveName, Platform::SavedGameDataSource::ReadNetworkOnly,
                   Platform::SavedGameConflictStrategy::UseMostRecentlySaved,
                   [alive, then](SavedGameRequestStatus status, const Platform::SavedGameMetadata& meta) {
                       if (!alive.expired()) then(status, meta);
                   });
    return true;
}

// Each way out of a download reports through finish: not signed in, failed open, failed read,
// unreadable copy and success. The one silent exit is a provider that no longer exists.
template <class T> void GoogleCloudSaveProvider<T>::OnloadResponse(LoadCallback callback) {
    loadCallback = callback;
    auto finish = [this](std::shared_ptr<T> copy, bool success) {
        this->DataLoadedEvent.Raise(copy, success);
        if (loadCallback) {
            // The call goes through a local copy, so a callback that starts another load, and so
            // assigns loadCallback, does not replace the function object while it runs.
            auto cb = loadCallback;
            cb(copy, success);
        }
    };
    std::weak_ptr<bool> alive = this->alive;
    bool opened = OpenSavedGame([this, alive, finish](SavedGameRequestStatus status, const Platform::SavedGameMetadata& meta) {
        if (status != SavedGameRequestStatus::Success) {
            Log::Error(Platform::Format("[Cloud Save]: Cloud Data load error! Status: {0}", Platform::RequestStatusName(status)));
            finish(nullptr, false);
            return;
        }
        Service().Read(meta, [this, alive, finish](SavedGameRequestStatus readStatus, const Platform::SavedGamesService::Bytes& bytes) {
            // Reading is a second request after the open, so the flag is checked again before
            // finish or data is used.
            if (alive.expired()) return;
            if (readStatus != SavedGameRequestStatus::Success) {
                Log::Error(Platform::Format("[Cloud Save]: Cloud Data load error! Status: {0}", Platform::RequestStatusName(readStatus)));
                finish(nullptr, false);
                return;
            }
            auto copy = this->ByteToData(bytes);
            // The flag is tested before data is assigned, so an unreadable copy leaves the
            // previous data in place.
            if (this->LastCopyUnreadable) {
                // A copy that is there but cannot be read is not "no copy": reporting a failed
                // download keeps the local save from being uploaded over it.
                Log::Error("[Cloud Save]: the cloud copy cannot be read; it is left as it is and nothing is uploaded over it");
                finish(nullptr, false);
                return;
            }
            this->data = copy;
            Log::Info("[Cloud Save]: Cloud data successfully loaded!");
            finish(copy, true);
        });
    });
    if (!opened) finish(nullptr, false);
}

// The member data is replaced at once, before any upload, so it shows the save last handed over
// and not what the service has confirmed. actualData must not be null, since it is dereferenced
// below.
template <class T> void GoogleCloudSaveProvider<T>::OnSaveResponse(std::shared_ptr<T> actualData) {
    this->data = actualData;
    std::weak_ptr<bool> alive = this->alive;
    auto upload = [this, alive](std::shared_ptr<const std::string> text) {
        if (alive.expired()) return;
        if (!text) {
            Log::Warning("[Cloud Save]: the save made no text; nothing is uploaded");
            return;
        }
        // The bytes sit behind a shared pointer, so copying the callback on its way through the
        // service does not copy the whole block.
        auto bytes = std::make_shared<typename Base::Bytes>(Base::StringToByte(*text));
        OpenSavedGame([this, alive, bytes](SavedGameRequestStatus status, const Platform::SavedGameMetadata& meta) {
            if (status != SavedGameRequestStatus::Success) {
                Log::Warning(Platform::Format("[Cloud Save]: the saved game could not be opened for the upload. status: {0}",
                                              Platform::RequestStatusName(status)));
                return;
            }
            // This callback only logs and captures nothing of the provider, so it needs no alive
            // check.
            Service().Commit(meta, {}, *bytes, [](SavedGameRequestStatus commitStatus, const Platform::SavedGameMetadata&) {
                if (commitStatus == SavedGameRequestStatus::Success) Log::Info("[Cloud Save]: SaveCallback Success!");
                else Log::Error(Platform::Format("[Cloud Save]: SaveCallback error! status: {0}", Platform::RequestStatusName(commitStatus)));
            });
        });
    };
    // The block holds exactly what the file holds, even if the save in memory changes before
    // the saved game opens: the text the save's worker makes for the file (the main thread
    // never makes it), or, outside a save, the text made now.
    if (this->owner && this->owner->WhenSaveTextIsMade(*actualData, upload)) return;
    upload(std::make_shared<const std::string>(this->DataToString(*actualData)));
}

template <class T> void GoogleCloudSaveProvider<T>::DeleteSave() {
    std::weak_ptr<bool> alive = this->alive;
    bool opened = OpenSavedGame([this, alive](SavedGameRequestStatus status, const Platform::SavedGameMetadata& meta) {
        if (status != SavedGameRequestStatus::Success) {
            CloudSaveDialogs::Current().ShowInfo("Error on delete cloud save", Platform::Format("status: {0}", Platform::RequestStatusName(status)));
            return;
        }
        Service().Delete(meta, [this, alive](SavedGameRequestStatus deleteStatus) {
            if (alive.expired()) return;
            if (deleteStatus == SavedGameRequestStatus::Success) {
                // Cleared only after the service confirms, so a failed delete keeps the last known
                // copy.
                this->data = nullptr;  // there is no cloud copy any more
                CloudSaveDialogs::Current().ShowInfo("Cloud save successfully deleted", "");
            } else {
                CloudSaveDialogs::Current().ShowInfo("Error on delete cloud save",
                                                     Platform::Format("status: {0}", Platform::RequestStatusName(deleteStatus)));
            }
        });
    });
    // When the open is refused its callback never runs, so the dialog has to be shown from here.
    if (!opened) CloudSaveDialogs::Current().ShowInfo("Error on Authenticate to cloud. Please retry later", "");
}

// The member functions are defined in this source file, so each further record type needs its own
// instantiation line here, or it will not link.
template class GoogleCloudSaveProvider<CloudSaveData>;

}  // namespace VeskSaveSystem::GoogleCloudSave
