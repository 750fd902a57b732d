/*
 * Gates loads and saves on the sign-in state and turns a downloaded block back into a save. Load
 * and Save check the state, then hand over to OnloadResponse and OnSaveResponse, which back ends
 * override. On the way down ByteToData runs ByteToString, then StringToData, and records in
 * LastCopyUnreadable whether either step failed. Parsing is the owner's work, so the owner must be
 * set first.
 */
#include "game/persistence/CloudSaveProvider.h"

#include "game/persistence/CloudSaveData.h"
#include "game/persistence/NrbfStringBlock.h"
#include "platform/text/Format.h"

namespace VeskSaveSystem::GoogleCloudSave {
using Platform::Log;

namespace {
template <class E> const char* StateName(E state) {
    switch (static_cast<int>(state)) {
        case 0: return "NoRequest";
        case 1: return "Error";
        case 2: return "Successful";
    }
    return "?";
}
}  // namespace

template <class T> void CloudSaveProvider<T>::Load(LoadCallback callback) {
    if (IsAuthenticated()) {
        OnloadResponse(std::move(callback));
        return;
    }
    Log::Error(Platform::Format("[Cloud Save]: load error, Authenticate State : {0} ", StateName(AuthenticateState)));
    // The refusal is reported inside the Load call itself, so a caller must be ready for its
    // callback to run before Load returns.
    if (callback) callback(nullptr, false);
}

template <class T> void CloudSaveProvider<T>::Save(std::shared_ptr<T> actualData) {
    if (!actualData) {
        Log::Error("[Cloud Save]: Save Data is null! return.");
        return;
    }
    if (IsAuthenticated()) {
        OnSaveResponse(std::move(actualData));
        return;
    }
    Log::Error(Platform::Format("[Cloud Save]: save error, Authenticate State : {0} ", StateName(AuthenticateState)));
}

template <class T> std::shared_ptr<T> CloudSaveProvider<T>::StringToData(const std::string& text, bool* unreadable) {
    bool failed = false;
    std::shared_ptr<BaseSaveData> read = owner ? owner->DeserializeData(text, &failed) : nullptr;
    auto typed = std::dynamic_pointer_cast<T>(read);
    if (read && !typed) failed = true;  // a save of another root class is not this game's copy
    if (unreadable) *unreadable = failed;
    return typed;
}

template <class T> typename CloudSaveProvider<T>::Bytes CloudSaveProvider<T>::StringToByte(const std::string& text) {
    return NrbfStringBlock::Encode(text);
}

template <class T> std::optional<std::string> CloudSaveProvider<T>::ByteToString(const Bytes& bytes) {
    Log::Info(Platform::Format("[Cloud Save]: data to deserialize: {0}", bytes.empty() ? std::string() : std::to_string(bytes.size())));
    // An empty block is answered here and not passed to Decode, so it gives "" while a failed
    // decode gives nullopt.
    if (bytes.empty()) return std::string();
    auto decoded = NrbfStringBlock::Decode(bytes);
    if (!decoded.Ok) {
        Log::Error("[Cloud Save]: the cloud block cannot be decoded: " + decoded.Error);
        return std::nullopt;
    }
    Log::Info("deserialize data: \n " + decoded.Text);
    return decoded.Text;
}

template <class T> std::shared_ptr<T> CloudSaveProvider<T>::ByteToData(const Bytes& bytes) {
    // Cleared first, so a failure of an earlier download does not stick to this block.
    LastCopyUnreadable = false;
    auto text = ByteToString(bytes);
    if (!text) {
        LastCopyUnreadable = true;
        return nullptr;
    }
    bool unreadable = false;
    auto save = StringToData(*text, &unreadable);
    LastCopyUnreadable = unreadable;
    return save;
}

// The member bodies live in this source file, so another save class needs its own instantiation
// here to link.
template class CloudSaveProvider<CloudSaveData>;

}  // namespace VeskSaveSystem::GoogleCloudSave
