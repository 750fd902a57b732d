#pragma once
// A timed challenge: find Count items of one kind before the countdown runs out. The timer
// runs only while play runs and the episode is started (when the start-challenge window
// closes); the challenge is lost when fewer than 1 second remains, i.e. when the display would
// reach 0:00. Nothing is saved: every attempt builds a fresh instance with the full time.
#include <memory>
#include <string>

#include "game/core/EpisodeData.h"
#include "game/episodes/LevelEpisode.h"

namespace Quillmere {

class ChallengeLevelEpisode : public LevelEpisode {
public:
    QM_TYPE(ChallengeLevelEpisode)

    // What the challenge panel displays.
    struct TimerValues {
        int minutes = 0;
        int seconds = 0;
        float fraction = 0;  // of the time left
        bool operator==(const TimerValues&) const = default;
    };

    std::string ItemName;  // the challenge item kind this template serves
    int GeneralTime = 0;   // not read by play

    const TimerValues& timerValues() const { return _timerValues; }
    float timer() const { return _timer; }
    float time() const { return _time; }
    const std::shared_ptr<ChallengeData>& data() const { return _data; }

    void Init(Level& level, const std::shared_ptr<EpisodeData>& data) override;
    // After an advertisement on the lose window: the timer runs again with extra seconds.
    void AddTimeAndContinue();
    void UpdateChallenge();

    void Update() override { UpdateChallenge(); }
    void Describe(Platform::FieldVisitor& f) override;

private:
    TimerValues _timerValues;
    float _timer = 0;
    float _time = 0;
    std::shared_ptr<ChallengeData> _data;
};

}  // namespace Quillmere
