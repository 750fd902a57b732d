/*
 * Runs a button that stands for one level: it shows the level as open or closed, and a click loads
 * it or first asks for its download. Init hands over the level and draws it; without a level,
 * drawing and clicks return early. After a click on a level that is not downloaded, Update polls
 * until the pack is there and then calls Play. PlanetLevelBtn adds an episode line, the reason for
 * being closed and a downloading panel, and its Build makes a whole row in code.
 */
#include "game/screens/LevelBtn.h"

#include "game/boot/AssetBundlesManager.h"
#include "game/core/EventsManager.h"
#include "game/core/LevelManager.h"
#include "game/screens/LocalizedLabel.h"
#include "game/screens/UiBuild.h"
#include "platform/assets/Field.h"
#include "platform/render/SpriteLoader.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/text/Localization.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(LevelBtn);
QM_REGISTER_COMPONENT(PlanetLevelBtn);
using namespace UiBuild;

// Buttons must be filled before this call, as one added later gets no click handler until the next
// Init.
void LevelBtn::Init(LevelSO* levelSo, std::shared_ptr<EpisodeData> episodeData) {
    level = levelSo;
    data = std::move(episodeData);
    // Lets Init be called again for another level: without this, one click would run OnClick
    // twice. These subscriptions are kept apart from hub, whose entries are made once in Start and
    // must survive a new Init.
    clicks.Clear();
    for (auto& b : Buttons)
        if (Platform::Button* button = b.Get()) clicks += button->onClick.Add([this] { OnClick(); });
    UpdateDynamicUI();
    UpdateStaticUI();
}

void LevelBtn::Start() {
    hub += Platform::Localization::Current().LanguageChanged.Add([this] { UpdateAllUI(); });
    // Only the dynamic part is redrawn here, since availability and the episode number can change
    // through play, while name and picture do not depend on progress.
    if (EventsManager* events = EventsManager::Instance()) hub += events->StartGoingToMenu.Add([this] { UpdateDynamicUI(); });
}

void LevelBtn::OnDestroy() {
    hub.Clear();
    clicks.Clear();
}

void LevelBtn::UpdateAllUI() {
    UpdateDynamicUI();
    UpdateStaticUI();
}

void LevelBtn::UpdateStaticUI() {
    if (!level) return;
    if (Platform::Text* title = Title.Get()) title->SetText(level->LocalizedLevelName());
    if (Platform::Image* icon = Icon.Get()) {
        // White shows the picture in its own colours and also removes a planet colour set by an
        // earlier call. With neither a picture nor a "Main" colour the icon stays as it was.
        if (auto sprite = Platform::SpriteLoader::Find(level->PlanetIcon)) {
            icon->sprite = sprite;
            icon->color = Platform::Color::White();
        } else if (auto main = level->Colors.find("Main"); main != level->Colors.end()) {
            icon->color = main->second;  // no picture on the device yet: the planet's colour
        }
        icon->Object().GetTransform().SetLocalEulerAngles({0, 0, level->PlanetRotation});
    }
}

void LevelBtn::UpdateDynamicUI() {
    if (!level) return;
    bool available = level->isAvailable();
    for (auto& o : UnAvailablePanels)
        if (Platform::SceneObject* panel = o.Get()) panel->SetActive(!available);
    for (auto& o : AvailablePanels)
        if (Platform::SceneObject* panel = o.Get()) panel->SetActive(available);
    for (auto& b : Buttons)
        if (Platform::Button* button = b.Get()) button->interactable = available;
}

void LevelBtn::OnClick() {
    // Availability is checked again because the button's interactable state is only as fresh as
    // the last UpdateDynamicUI.
    if (!level || !level->isAvailable()) return;
    if (level->IsDownloaded()) {
        Play();
        return;
    }
    // There is no completion callback: this flag makes Update watch for the pack.
    waitingForPack = true;
    AssetBundlesManager::ForceDownloadAssetBundle(level->Scene);
}

// If Init was given no episode data, the level starts with a new CarrierData. Without a level
// manager nothing happens.
void LevelBtn::Play() {
    if (LevelManager* manager = LevelManager::Instance())
        manager->LoadLevel(level, data ? data : std::make_shared<CarrierData>(), true);
}

void LevelBtn::Update() {
    if (!waitingForPack || !level) return;
    LevelManager* manager = LevelManager::Instance();
    // Another level was started meanwhile: the wait is over.
    if (!manager || !manager->InMenu() || manager->IsLoading()) {
        waitingForPack = false;
        return;
    }
    // Tested after the menu check on purpose: a pack that arrives once the player has started
    // something else must not pull them into this level.
    if (!level->IsDownloaded()) return;
    // Cleared before Play, so the next frame does not start the same load again.
    waitingForPack = false;
    Play();
}

void LevelBtn::Describe(Platform::FieldVisitor& f) {
    f("Buttons", Buttons);
    f("Title", Title);
    f("Icon", Icon);
    f("AvailablePanels", AvailablePanels);
    f("UnAvailablePanels", UnAvailablePanels);
}

namespace {
std::string EpisodeWord() {
    std::string word;
    return Platform::Localization::Current().TryGet("Episode", word) ? word : "Episode";
}
}  // namespace

void PlanetLevelBtn::UpdateStaticUI() { LevelBtn::UpdateStaticUI(); }

void PlanetLevelBtn::UpdateDynamicUI() {
    LevelBtn::UpdateDynamicUI();
    if (!level) return;
    if (Platform::Text* episode = EpisodeText.Get())
        episode->SetText(EpisodeWord() + " " + std::to_string(level->CurrentEpisodeVisual()));
    bool available = level->isAvailable();
    if (Platform::SceneObject* reason = UnAvailableReason.Get()) reason->SetActive(!available);
    // The text is written only while the level is closed; for an open one the reason is hidden, so
    // its old text does not matter.
    if (!available)
        if (TextWidthPanel* text = UnAvailableReasonText.Get()) text->SetText(level->UnAvailableReason());
    // Matches neither 0 nor 1, so the next Update sets the downloading panel again even if the
    // waiting state is unchanged.
    shownWaiting = -1;
}

void PlanetLevelBtn::Update() {
    // The base goes first because it may end the wait; the panel then shows this frame's state and
    // not the last one's.
    LevelBtn::Update();
    if (!DownloadingPanel) return;
    int waiting = WaitingForPack() ? 1 : 0;
    // The panel is switched only when the state changes, not on every frame.
    if (waiting == shownWaiting) return;
    shownWaiting = waiting;
    DownloadingPanel->SetActive(waiting);
}

void PlanetLevelBtn::Describe(Platform::FieldVisitor& f) {
    LevelBtn::Describe(f);
    f("EpisodeText", EpisodeText);
    f("UnAvailableReason", UnAvailableReason);
    f("UnAvailableReasonText", UnAvailableReasonText);
    f("DownloadingPanel", DownloadingPanel);
}

// Returns the row without a level, its Buttons already filled, so the caller's next step is Init.
PlanetLevelBtn* PlanetLevelBtn::Build(Platform::SceneObject& parent, const std::string& name, float height) {
    Platform::Image* row = Panel(parent, name, Place{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, height}}, Hex("#22324e"), true);
    Platform::SceneObject& o = row->Object();
    auto* btn = o.AddComponent<PlanetLevelBtn>();
    // Leaves 40 of the height free but stops at 200: a row of 180 gets an icon of 140, a row of
    // 300 one of 200.
    float icon = std::min(200.0f, height - 40);
    btn->Icon = Panel(o, "Icon", Place{{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {40 + icon / 2, 0}, {icon, icon}}, Hex("#8899bb"));
    btn->Icon->preserveAspect = true;
    // The icon starts at 40 and the texts begin 40 after its right edge, so an icon of 200 puts
    // them at 280.
    float left = 80 + icon;
    // The 330 kept free on the right is the button's width of 260, its margin of 40 and a gap of
    // 30.
    btn->Title = Label(o, "Title", Place{{0, 1}, {1, 1}, {0, 1}, {left, -24}, {-left - 330, 80}}, "", 64,
                       Platform::Color::White(), Platform::TextAlign::MiddleLeft);
    btn->EpisodeText = Label(o, "Episode", Place{{0, 1}, {1, 1}, {0, 1}, {left, -110}, {-left - 330, 60}}, "", 44,
                             Hex("#b8c7e6"), Platform::TextAlign::MiddleLeft);
    // Why a closed level is closed, under its name and below the button, so a long reason stays clear of it.
    Platform::SceneObject* reason = Rect(o, "UnAvailableReason", Place{{0, 1}, {1, 1}, {0, 1}, {left, -244}, {-left - 40, 56}});
    Platform::Text* reasonText = Label(*reason, "Text", Fill(), "", 36, Hex("#ffb8a0"), Platform::TextAlign::MiddleLeft);
    auto* reasonPanel = reason->AddComponent<TextWidthPanel>();
    reasonPanel->textComponent = reasonText;
    reasonPanel->leftPadding = 0;
    reasonPanel->minWidth = 200;
    // With an icon of 200 this is 1080 - 280 - 80 = 720.
    reasonPanel->maxWidth = 1080 - left - 80;
    btn->UnAvailableReason = reason;
    btn->UnAvailableReasonText = reasonPanel;

    // Shared by the play button and the locked panel: they sit in opposite availability lists, so
    // UpdateDynamicUI shows one and hides the other.
    Place right{{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-40, 0}, {260, 130}};
    Platform::Button* play = MakeButton(o, "Play", right, "Play", Hex("#7ccf6a"));
    LocalizedLabel::On(*ButtonLabel(*play), "Menu.Play", "Play");
    btn->Buttons = {play};
    btn->AvailablePanels = {&play->Object()};
    Platform::Image* locked = Panel(o, "Locked", right, Hex("#55607a"));
    LocalizedLabel::On(*Label(locked->Object(), "Label", Fill(), "Locked", 48, Hex("#d0d6e2")), "Menu.Locked", "Locked");
    btn->UnAvailablePanels = {&locked->Object()};
    // A child of the play button, so it covers the button while waiting and disappears with it
    // when the level is closed.
    Platform::Image* downloading = Panel(play->Object(), "Downloading", Fill(), Hex("#3a4660e0"));
    LocalizedLabel::On(*Label(downloading->Object(), "Label", Fill(), "Loading...", 40, Platform::Color::White()), "Menu.Downloading",
                       "Loading...");
    btn->DownloadingPanel = &downloading->Object();
    return btn;
}

}  // namespace Quillmere
