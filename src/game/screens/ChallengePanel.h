#pragma once
// The panel of a timed challenge: no entries (found objects are collected at once, without a
// flight), the challenge's name, and a countdown bar "mm:ss" that turns yellow below LowTime
// and red below VeryLowTime, where every displayed second ticks (the last one, 00, with its
// own sound). The bar is rewritten only when the displayed second changes.
#include "game/audio/AudioField.h"
#include "game/screens/HiddenObjectsPanel.h"
#include "platform/engine/Math.h"

namespace Quillmere {

class ChallengePanel : public HiddenObjectsPanel {
public:
    QM_TYPE(ChallengePanel)

    VeskPack::Audio::AudioField AudioTimer;  // clip 0 an ordinary second, clip 1 at 00
    Platform::Ref<ProgressBar> TimeBar;
    int VeryLowTime = 10;
    Platform::Color BarVeryLowTimeColor{1, 0, 0, 1};
    Platform::Color TimerVeryLowTimeColor{1, 0, 0, 1};
    int LowTime = 30;
    Platform::Color BarLowTimeColor{1, 0.92156863f, 0.015686275f, 1};
    Platform::Color TimerLowTimeColor{1, 0.92156863f, 0.015686275f, 1};
    Platform::Color BarNormalTimeColor{0, 1, 0, 1};
    Platform::Color TimerNormalTimeColor{1, 1, 1, 1};
    int lastSecond = 0;

    bool hiddenObjectsBarEnabled() const override { return false; }
    void InitFields() override {}
    void ShowFieldInScroll(const std::string&) override {}
    HiddenObjectField* GetField(const std::string&) override { return nullptr; }
    void OnLevelLoaded(LevelSO* level, Level* scene, const std::shared_ptr<EpisodeData>& data) override;
    void UpdateTimeBar();

    void Update() override { UpdateTimeBar(); }
    void Describe(Platform::FieldVisitor& f) override;

};

}  // namespace Quillmere
