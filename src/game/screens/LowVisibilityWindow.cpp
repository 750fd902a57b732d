/*
 * Runs the low-visibility notice from the game's events. A level load opens it if the current
 * episode has low visibility, and then starts that level's video; Update shows the remaining time
 * while the window is opening or open. The reward button, the skip button and a change of the
 * smoke's state all lead to Close, and OnClosed stops the video.
 */
#include "game/screens/LowVisibilityWindow.h"

#include <exception>

#include "game/core/EventsManager.h"
#include "game/core/LevelManager.h"
#include "game/episodes/Level.h"
#include "game/episodes/LevelEpisode.h"
#include "game/persistence/SaveManager.h"
#include "game/screens/InLevelServices.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(LowVisibilityWindow);

using WindowState = VeskPack::UI::Window::WindowStatesRead;

namespace {
// One value shared by all windows; it stays at 10 seconds until SetOpenOnTimer replaces it.
float openOnTimer = 10;

Level* CurrentLevel() {
    LevelManager* manager = LevelManager::Instance();
    return manager ? dynamic_cast<Level*>(manager->currentLevel()) : nullptr;
}
// Null when the manager, level or episode is not there yet, or when the episode has no low
// visibility; callers treat these cases alike.
IEpisodeLowVisibility* CurrentLowVisibility() {
    Level* level = CurrentLevel();
    LevelEpisode* episode = level ? level->CurrentEpisode() : nullptr;
    return episode ? episode->EpisodeLowVisibility() : nullptr;
}
}  // namespace

float LowVisibilityWindow::OpenOnTimer() { return openOnTimer; }
void LowVisibilityWindow::SetOpenOnTimer(float seconds) { openOnTimer = seconds; }

void LowVisibilityWindow::Start() {
    EventsManager* events = EventsManager::Instance();
    subscriptions += events->LevelLoaded.Add([this](LevelSO*, ILevelScene*, std::shared_ptr<EpisodeData>) { OnLevelLoaded(); });
    subscriptions += events->LowVisibilityStateChanged.Add([this](bool active) { OnLowVisibilityStateChanged(active); });
    if (RewardedAdButton* get = GetButton.Get()) subscriptions += get->ShowEvent.Add([this] { GetReward(); });
    if (Platform::Button* skip = SkipButton.Get()) subscriptions += skip->onClick.Add([this] { Close(); });
    if (auto* saves = VeskSaveSystem::SaveManager::Instance())
        subscriptions += saves->Events.SaveEnded.Add([this](bool ok) { OnSaveEnded(ok); });
}

void LowVisibilityWindow::PlayLevelVideo() {
    Level* level = CurrentLevel();
    Platform::VideoPlayer* player = VideoPlayer.Get();
    if (!level || !player) return;
    // Assigned even when nothing is found, so that OnOpen cannot replay the clip of an earlier
    // level.
    player->clip = Platform::Assets::Get().Find<Platform::VideoClip>(level->LowVisibilityVideo);
    if (player->clip) player->Play();
}

void LowVisibilityWindow::OnLevelLoaded() {
    if (!CurrentLowVisibility()) return;
    Open();
    PlayLevelVideo();
}

void LowVisibilityWindow::OnSaveEnded(bool) {
    try {
        PlayLevelVideo();
    } catch (const std::exception& e) {
        Platform::Log::Error(std::string("Low visibility window: ") + e.what());
        // The failure is logged with the window's name and then passed on to whoever raised the
        // event.
        throw;
    }
}

void LowVisibilityWindow::OnLowVisibilityStateChanged(bool active) {
    VeskPack::UI::Window* window = Window();
    if (!window) return;
    WindowState state = window->CurrentWindowState;
    // While still opening, the window closes on either change. Once fully open it closes only when
    // the smoke becomes active; a change to inactive leaves it up.
    if ((active && state == WindowState::Opened) || state == WindowState::Opening) Close();
}

void LowVisibilityWindow::Update() {
    VeskPack::UI::Window* window = Window();
    Platform::Text* timer = TimerText.Get();
    if (!window || !timer) return;
    WindowState state = window->CurrentWindowState;
    if (state != WindowState::Opened && state != WindowState::Opening) return;
    // The cast drops the fraction, so 9.8 seconds left reads "9".
    if (IEpisodeLowVisibility* smoke = CurrentLowVisibility())
        timer->SetText(std::to_string(static_cast<int>(smoke->timer())));
}

void LowVisibilityWindow::OnOpen() {
    LevelManager* manager = LevelManager::Instance();
    // The mark is kept per level, under UsedInMapKey followed by the asset name, and is written on
    // opening whether or not the player takes the tool.
    if (LevelSO* level = manager ? manager->currentLevelSO() : nullptr)
        VeskSaveSystem::SaveManager::LikePlayerPrefs().SetInt(std::string(UsedInMapKey) + level->AssetName(), 1);
    if (Tool) {
        ToolOffer offer = InLevelServices::Tools().Describe(*Tool);
        if (Platform::Image* icon = ToolIcon.Get()) icon->sprite = offer.Icon;
        if (Platform::Text* name = ToolNameText.Get()) name->SetText(offer.Title);
        if (Platform::Text* description = ToolDescriptionText.Get()) description->SetText(offer.Description);
    }
    // Covers openings that do not come through OnLevelLoaded, provided a clip was set before.
    if (Platform::VideoPlayer* player = VideoPlayer.Get(); player && player->clip) player->Play();
}

void LowVisibilityWindow::OnClosed() {
    if (Platform::VideoPlayer* player = VideoPlayer.Get()) player->Stop();
}

// Gives one tool and closes; without a Tool it only closes.
void LowVisibilityWindow::GetReward() {
    if (Tool) {
        InLevelServices::Tools().ShowReward(*Tool, 1);
        InLevelServices::Tools().Present(*Tool, 1);
    }
    Close();
}

void LowVisibilityWindow::Describe(Platform::FieldVisitor& f) {
    f("Tool", Tool);
    f("ToolIcon", ToolIcon);
    f("ToolNameText", ToolNameText);
    f("ToolDescriptionText", ToolDescriptionText);
    f("TimerText", TimerText);
    f("GetButton", GetButton);
    f("SkipButton", SkipButton);
    f("VideoPlayer", VideoPlayer);
}

}  // namespace Quillmere
