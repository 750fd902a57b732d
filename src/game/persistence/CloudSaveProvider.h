#pragma once
// The cloud back end of the save, generic over the save-root class T: sign-in, the download of
// the cloud copy and its upload. The base class signs nobody in; GoogleCloudSaveProvider (saved
// games in the player's account), FirebaseProvider (a realtime database) and
// EditorCloudSaveProvider (offline) do the work.
//
// The cloud copy's text is exactly the local file's text (the manager's SerializeData, with the
// cipher when it is on), carried in an NrbfStringBlock. A download tells three outcomes apart:
// a copy, no copy (nothing saved yet: `data` null, success), and a copy that is there but cannot
// be read (`LastCopyUnreadable`), which must never be taken for no copy, since uploading over it
// would destroy the player's cloud progress.
//
// Answers of the platform arrive on the main thread (the owner polls); a callback whose provider
// is gone is dropped, never called into freed memory.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/persistence/SaveManager.h"
#include "platform/engine/Event.h"

namespace VeskSaveSystem::GoogleCloudSave {

template <class T>
class CloudSaveProvider {
public:
    enum class AuthenticateStates { NoRequest = 0, Error = 1, Successful = 2 };
    using Bytes = std::vector<uint8_t>;
    using LoadCallback = std::function<void(std::shared_ptr<T>, bool)>;

    virtual ~CloudSaveProvider() = default;

    AuthenticateStates AuthenticateState = AuthenticateStates::NoRequest;
    bool IsAuthenticated() const { return AuthenticateState == AuthenticateStates::Successful; }
    Platform::Event<bool> OnAuthenticatedEvent;
    Platform::Event<std::shared_ptr<T>, bool> DataLoadedEvent;
    // The last cloud copy downloaded, or the last copy uploaded.
    std::shared_ptr<T> data;
    SaveManager* owner = nullptr;
    // The last download found a copy that cannot be decoded or parsed.
    bool LastCopyUnreadable = false;

    // Remembers the owner, then signs in.
    virtual void Init(SaveManager* manager) {
        owner = manager;
        Authenticate();
    }
    virtual void Authenticate() {}
    virtual void ManuallyAuthenticate(std::function<void(bool)> feedback) {
        if (feedback) feedback(false);
    }
    virtual void Load(LoadCallback callback);
    virtual void OnloadResponse(LoadCallback callback) {}
    virtual void Save(std::shared_ptr<T> actualData);
    virtual void OnSaveResponse(std::shared_ptr<T> actualData) {}
    virtual void DeleteSave() {}
    // Hands the platform's answers over; the owner calls it once per frame.
    virtual void Poll() {}

    // Conversions between the save, its text and its transport block.
    std::string DataToString(T& save) { return owner ? owner->SerializeData(save) : std::string(); }
    // The save read from text, or null; `unreadable` tells text that could not be read from empty text.
    std::shared_ptr<T> StringToData(const std::string& text, bool* unreadable = nullptr);
    static Bytes StringToByte(const std::string& text);
    // The text in a block; "" for no block or an empty one; nothing for a block that cannot be decoded.
    static std::optional<std::string> ByteToString(const Bytes& bytes);
    Bytes DataToByte(T& save) { return StringToByte(DataToString(save)); }
    // The save in a block, or null; sets LastCopyUnreadable for a block or text that cannot be read.
    std::shared_ptr<T> ByteToData(const Bytes& bytes);

protected:
    // A callback of the platform checks this before it touches the provider.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace VeskSaveSystem::GoogleCloudSave
