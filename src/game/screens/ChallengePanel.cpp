/*
 * Shows a timed challenge's countdown by polling the running episode from Update() and redrawing
 * only when the displayed second changes. Loading a level fills in the name and resets lastSecond,
 * the one value carried from one update to the next. A redraw also picks the colours and, near the
 * end, plays the tick.
 */
#include "game/screens/ChallengePanel.h"

#include "game/core/LevelManager.h"
#include "game/episodes/ChallengeLevelEpisode.h"
#include "game/episodes/Level.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/text/Format.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(ChallengePanel);

void ChallengePanel::OnLevelLoaded(LevelSO* level, Level* scene, const std::shared_ptr<EpisodeData>& data) {
    HiddenObjectsPanel::OnLevelLoaded(level, scene, data);
    lastSecond = -1;  // the first value of a new countdown shows, even a whole minute ("2:00")
    if (auto challenge = std::dynamic_pointer_cast<ChallengeData>(data))
        if (Platform::Text* name = NameText.Get()) name->SetText(challenge->GroupNameWithNum());
}

void ChallengePanel::UpdateTimeBar() {
    Level* level = CurrentLevel();
    auto* episode = level ? dynamic_cast<ChallengeLevelEpisode*>(level->CurrentEpisode()) : nullptr;
    // With no challenge episode running there is no timer to read, so the bar keeps its last look.
    if (!episode) return;
    const ChallengeLevelEpisode::TimerValues& values = episode->timerValues();
    if (values.seconds == lastSecond) return;
    ProgressBar* bar = TimeBar.Get();
    if (bar) bar->UpdateBar(values.fraction, Platform::Format("{0:00}:{1:00}", values.minutes, values.seconds), false);
    float t = episode->timer();
    Platform::Color barColor = BarNormalTimeColor, textColor = TimerNormalTimeColor;
    // The lower limit is tested first, since a time under it is also under LowTime. With the
    // defaults 9.9 is red, exactly 10 is yellow and exactly 30 is normal.
    if (t < VeryLowTime) {
        AudioTimer.Play(values.seconds < 1 ? 1 : 0, 1.0f);
        barColor = BarVeryLowTimeColor;
        textColor = TimerVeryLowTimeColor;
    } else if (t < LowTime) {
        barColor = BarLowTimeColor;
        textColor = TimerLowTimeColor;
    }
    // Both colours are set at every redraw, so a timer that gains time returns to its normal
    // colours.
    if (bar) {
        if (Platform::Image* image = bar->Bar.Get()) image->color = barColor;
        if (Platform::Text* text = bar->Text.Get()) text->color = textColor;
    }
    lastSecond = values.seconds;
}

void ChallengePanel::Describe(Platform::FieldVisitor& f) {
    HiddenObjectsPanel::Describe(f);
    f("AudioTimer", AudioTimer);
    f("TimeBar", TimeBar);
    f("VeryLowTime", VeryLowTime);
    f("BarVeryLowTimeColor", BarVeryLowTimeColor);
    f("TimerVeryLowTimeColor", TimerVeryLowTimeColor);
    f("LowTime", LowTime);
    f("BarLowTimeColor", BarLowTimeColor);
    f("TimerLowTimeColor", TimerLowTimeColor);
    f("BarNormalTimeColor", BarNormalTimeColor);
    f("TimerNormalTimeColor", TimerNormalTimeColor);
}

}  // namespace Quillmere
