/*
 * Runs the countdown of a timed challenge. Init loads the full time without starting it;
 * UpdateChallenge then counts down while isStarted holds. Running out clears isStarted and opens
 * the lose window, and AddTimeAndContinue sets it again.
 */
#include "game/episodes/ChallengeLevelEpisode.h"

#include <cmath>

#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/episodes/EpisodePorts.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(ChallengeLevelEpisode);

void ChallengeLevelEpisode::Init(Level& level, const std::shared_ptr<EpisodeData>& data) {
    LevelEpisode::Init(level, data);
    _data = std::dynamic_pointer_cast<ChallengeData>(data);
    if (!_data) Platform::Log::Error("Challenge episode \"" + Object().Name() + "\" was given no challenge");
    _time = _timer = _data ? static_cast<float>(_data->Time) : 0.0f;
    // The panel shows the full time until the countdown starts.
    _timerValues = {static_cast<int>(_timer / 60), static_cast<int>(std::fmod(_timer, 60.0f)), _time > 0 ? 1.0f : 0.0f};
}

void ChallengeLevelEpisode::UpdateChallenge() {
    if (!LevelManager::IsGameRunning() || !isStarted) return;
    _timer -= Platform::Time::DeltaTime();
    if (_timer < 1) {
        // Cleared before the window opens, so later frames return early and do not open it again.
        // With the timer at 0, an extension of 30 gives exactly 30 seconds.
        isStarted = false;
        _timer = 0;
        EpisodePorts::Screens().OpenLoseChallenge(*this);
    }
    int minutes = static_cast<int>(std::floor(_timer / 60));
    int seconds = static_cast<int>(std::floor(std::fmod(_timer, 60.0f)));
    // The fraction is refreshed only together with the displayed second: 90.4 and 90.1 both show
    // 1:30, so the second value changes nothing.
    if (minutes == _timerValues.minutes && seconds == _timerValues.seconds) return;
    _timerValues = {minutes, seconds, _time > 0 ? _timer / _time : 0.0f};
}

void ChallengeLevelEpisode::AddTimeAndContinue() {
    if (_data) EpisodePorts::Analytics().ChallengeTimeAdded(_data->GroupIndex, _data->Index());
    isStarted = true;
    GameManager* game = GameManager::Instance();
    _timer += static_cast<float>(game ? game->AddTimeAfterAdOnLose : 30);
}

void ChallengeLevelEpisode::Describe(Platform::FieldVisitor& f) {
    LevelEpisode::Describe(f);
    f("ItemName", ItemName);
    f("GeneralTime", GeneralTime);
}

}  // namespace Quillmere
