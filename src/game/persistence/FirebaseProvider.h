#pragma once
// The cloud copy in a realtime database: the save's JSON text (type tags, no cipher, no block)
// as the value at "Users" / player id. An alternative back end that the start-up does not use;
// its sign-in does nothing and nothing sets the player id, so it only works where a caller
// signs in and gives the id itself.
#include <string>

#include "game/persistence/CloudSaveProvider.h"
#include "platform/services/RealtimeDatabase.h"

namespace VeskSaveSystem::GoogleCloudSave {

template <class T>
class FirebaseProvider : public CloudSaveProvider<T> {
public:
    using typename CloudSaveProvider<T>::LoadCallback;
    std::string playerID;

    // Takes the database in use, then the base Init.
    void Init(SaveManager* manager) override {
        database = &Platform::RealtimeDatabase::Current();
        CloudSaveProvider<T>::Init(manager);
    }
    void Authenticate() override {}
    void OnloadResponse(LoadCallback callback) override;
    void OnSaveResponse(std::shared_ptr<T> actualData) override;
    void DeleteSave() override;
    void Poll() override {
        if (database) database->Poll();
    }

private:
    Platform::RealtimeDatabase* database = nullptr;
};

}  // namespace VeskSaveSystem::GoogleCloudSave
