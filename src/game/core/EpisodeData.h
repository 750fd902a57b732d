#pragma once
// What is being played in a level, passed with every load: the level's current carrier
// (main) episode, or one of its timed challenges. Code tells the two apart by their class.
// LevelSO names them LevelSO::EpisodeData, LevelSO::CarrierData and LevelSO::ChallengeData.
#include <memory>
#include <string>
#include <type_traits>

#include "platform/assets/AssetRef.h"
#include "platform/assets/Field.h"

namespace Quillmere {

class LevelSO;

class EpisodeData {
public:
    virtual ~EpisodeData() = default;
};

// Play the level's current carrier episode; a new one is made whenever a level is opened.
class CarrierData : public EpisodeData {};

// One timed challenge of a level: find Count items of the kind ItemName within Time seconds.
// Its progress (played, completed) lives in the save's key-value store under keys of the
// owning level, so two challenges of one level with the same ItemName share it.
class ChallengeData : public EpisodeData {
public:
    enum class States { Locked = 0, OpenedForRetry = 1, Opened = 2, Done = 3 };

    int GroupIndex = 0;        // designer's challenge group, for analytics
    std::string ItemName;      // kind of item; groups challenges and picks the episode template
    int Count = 0;             // items to find
    int Time = 0;              // seconds allowed
    Platform::AssetRef<LevelSO> Level;  // the owning level (filled in by the level when left empty)

    // The 1-based position of the owning level in the game's level list (set at start-up).
    int Index() const { return index; }
    void SetIndex(int value) { index = value; }

    bool WasPlayed() const;
    void SetWasPlayed(bool value);
    bool Completed() const;
    void SetCompleted(bool value);
    States CurrentState() const;

    std::string localizedItemName() const;
    std::string GroupName() const;
    std::string GroupNameWithNum() const;
    std::string NameText() const;
    std::string TaskText() const;

    void Describe(Platform::FieldVisitor& f);

private:
    std::string Key(const char* suffix) const;
    int index = 0;
};

}  // namespace Quillmere

QM_ENUM_NAMES(Quillmere::ChallengeData::States, {Quillmere::ChallengeData::States::Locked, "Locked"},
              {Quillmere::ChallengeData::States::OpenedForRetry, "OpenedForRetry"},
              {Quillmere::ChallengeData::States::Opened, "Opened"},
              {Quillmere::ChallengeData::States::Done, "Done"});

// Episode descriptors held by shared pointer in documents: made on read, written as objects.
template <class T>
struct Platform::FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Quillmere::EpisodeData, T>>> {
    static void Read(const Json& j, std::shared_ptr<T>& v, FieldContext& ctx) {
        if (!v) v = std::make_shared<T>();
        ReadDescribed(j, *v, ctx);
    }
    static Json Write(const std::shared_ptr<T>& v, FieldContext& ctx) {
        return v ? WriteDescribed(*v, ctx) : Json(nullptr);
    }
};
