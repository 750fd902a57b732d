/*
 * Keeps one save per player as plain text in a realtime database, under the player id. Writing and
 * deleting share OnSaveResponse, where a null save stands for deletion. Reading goes through
 * OnloadResponse, whose answer arrives in a callback that parses the text and updates data and
 * LastCopyUnreadable. Both refuse to run without a player id, so it has to be set first.
 */
#include "game/persistence/FirebaseProvider.h"

#include "game/persistence/CloudSaveData.h"
#include "game/persistence/SaveSerializer.h"
#include "platform/store/DataDirectory.h"

namespace VeskSaveSystem::GoogleCloudSave {
using Platform::Log;

template <class T> void FirebaseProvider<T>::OnSaveResponse(std::shared_ptr<T> actualData) {
    if (playerID.empty()) {
        Log::Error("[Cloud Save]: Save error because playerID is null or empty!");
        return;
    }
    // Init normally sets this; the fallback serves a call made before Init.
    if (!database) database = &Platform::RealtimeDatabase::Current();
    // The database holds the plain text of the dialect, without the cipher.
    std::optional<std::string> value;
    if (actualData) value = SaveSerializer::Write(*actualData);
    this->data = actualData;
    // This callback captures nothing of the provider, so it needs no alive check. A failed write
    // is only logged.
    database->SetValue({"Users", playerID}, value, [](bool ok, const std::string& message) {
        if (!ok) Log::Error("[Cloud Save]: Saving Data to firebase failed: " + message);
    });
    Log::Info("[Cloud Save]: Saving Data to firebase, user id: " + playerID);
}

template <class T> void FirebaseProvider<T>::OnloadResponse(LoadCallback callback) {
    if (playerID.empty()) {
        Log::Error("[Cloud Save]: Load error because playerID is null or empty!");
        if (callback) callback(nullptr, false);
        return;
    }
    if (!database) database = &Platform::RealtimeDatabase::Current();
    Log::Info("[Cloud Save]: Firebase.OnloadResponse()....");
    // The provider holds the shared pointer, so this weak one expires with it, and a late answer
    // returns before it touches this.
    std::weak_ptr<bool> alive = this->alive;
    database->GetValue({"Users", playerID}, [this, alive, callback](Platform::RealtimeDatabase::ReadStatus status,
                                                                     const std::optional<std::string>& value,
                                                                     const std::string& message) {
        if (alive.expired()) return;
        using Status = Platform::RealtimeDatabase::ReadStatus;
        // A failed read says nothing about the copy, so data and LastCopyUnreadable keep their
        // earlier values.
        if (status != Status::Ok) {
            Log::Error(std::string(status == Status::Faulted ? "[Cloud Save]: Load data from firebase is Faulted! log: "
                                                              : "[Cloud Save]: Load data from firebase error! log: ") +
                       message);
            if (callback) callback(nullptr, false);
            return;
        }
        this->LastCopyUnreadable = false;
        if (value && !value->empty()) {
            // Parsed into a fresh object that replaces data only on a full read, so a half-read
            // save never ends up there.
            auto copy = std::make_shared<T>();
            auto outcome = SaveSerializer::Read(*value, *copy);
            if (outcome.kind == SaveSerializer::Outcome::Kind::Read) {
                this->data = copy;
                Log::Info("[Cloud Save]: Loaded successful");
                if (callback) callback(copy, true);
                return;
            }
            if (!outcome.Ok()) {
                Log::Error("[Cloud Save]: Error on Deserialize data: " + outcome.error);
                this->LastCopyUnreadable = true;
            }
        }
        Log::Info("[Cloud Save]: data is null from cloud");
        if (callback) callback(this->data, !this->LastCopyUnreadable);
    });
}

// Calls OnSaveResponse directly, because Save turns a null save away.
template <class T> void FirebaseProvider<T>::DeleteSave() { OnSaveResponse(nullptr); }

template class FirebaseProvider<CloudSaveData>;

}  // namespace VeskSaveSystem::GoogleCloudSave
