#pragma once
// The cloud copy in the player's saved games (the platform's games service): the saved game
// "Save0", opened from the network with the most-recently-saved conflict rule, whose bytes are
// the transport block of the save text. A failed automatic sign-in offers the interactive one
// once per installation (the device preference "PlayGamesPlatformSignRequested").
#include <string>

#include "game/persistence/CloudSaveProvider.h"
#include "platform/services/SavedGames.h"

namespace VeskSaveSystem::GoogleCloudSave {

template <class T>
class GoogleCloudSaveProvider : public CloudSaveProvider<T> {
public:
    using Base = CloudSaveProvider<T>;
    using typename Base::AuthenticateStates;
    using typename Base::LoadCallback;

    // Uses the saved-games service in use (SavedGamesService::Current()) unless given one.
    explicit GoogleCloudSaveProvider(Platform::SavedGamesService* service = nullptr);

    std::string cloudSaveName = "Save0";
    LoadCallback loadCallback;

    bool manuallyAuthenticateReuquested() const;
    void SetManuallyAuthenticateReuquested(bool value);

    void Authenticate() override;
    void ManuallyAuthenticate(std::function<void(bool)> feedback) override;
    void OnloadResponse(LoadCallback callback) override;
    void OnSaveResponse(std::shared_ptr<T> actualData) override;
    void DeleteSave() override;
    void Poll() override { Service().Poll(); }

    Platform::SavedGamesService& Service() { return service ? *service : Platform::SavedGamesService::Current(); }

private:
    void OnSignIn(Platform::SignInStatus status, const std::function<void(bool)>& feedback);
    // Opens the saved game; false (with an error line) when nobody is signed in.
    bool OpenSavedGame(std::function<void(Platform::SavedGameRequestStatus, const Platform::SavedGameMetadata&)> then);

    Platform::SavedGamesService* service;
};

// The offline back end: sign-in always fails, downloads report failure, uploads do nothing.
template <class T>
class EditorCloudSaveProvider : public CloudSaveProvider<T> {
public:
    using typename CloudSaveProvider<T>::LoadCallback;
    void Authenticate() override {
        this->AuthenticateState = CloudSaveProvider<T>::AuthenticateStates::Error;
        this->OnAuthenticatedEvent.Raise(false);
    }
    void OnloadResponse(LoadCallback callback) override {
        if (callback) callback(nullptr, false);
    }
};

}  // namespace VeskSaveSystem::GoogleCloudSave
