/*
 * Builds and runs the menu page where challenges are grouped by item: a grid of group cards, and
 * one list of challenge rows refilled for whichever group is opened. InitGroups reads the levels
 * from the game manager once, makes the cards and fills the list for the first group; a tap on a
 * card then goes through OpenGroup to InitGroup, and the back button to CloseGroup. The panel
 * switcher holds which of the two panels is showing, and the header follows it. Build makes the
 * page in code, with inactive templates that are copied for the cards and rows.
 */
#include "game/screens/ChallengeLevelsCanvas.h"

#include "game/core/GameManager.h"
#include "game/screens/ChallengeArt.h"
#include "game/screens/LocalizedLabel.h"
#include "game/screens/UiBuild.h"
#include "platform/assets/Document.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteLoader.h"
#include "platform/text/Localization.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/VerticalLayoutGroup.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(ChallengeGroupButton);
QM_REGISTER_COMPONENT(ChallengeLevelBtn);
QM_REGISTER_COMPONENT(ChallengeLevelsCanvas);
using namespace UiBuild;
using ChallengeStates = ChallengeData::States;

namespace {
void ChallengeSprite(Platform::Image* image, const SpritePtr& sprite) {
    if (!image) return;
    image->sprite = sprite;
    // An image without a sprite is made fully transparent, so no plain white box shows in its
    // place.
    image->color = sprite ? Platform::Color::White() : Platform::Color{1, 1, 1, 0};
}
}  // namespace

void ChallengeColorPair::Describe(Platform::FieldVisitor& f) {
    f("MainColor", MainColor);
    f("AssisColor", AssisColor);
}

// ---- ChallengeGroupButton

void ChallengeGroupButton::Init(const ChallengeColorPair& colorPair, const std::shared_ptr<ChallengeData>& challenge) {
    if (Platform::Image* icon = Icon.Get()) {
        icon->sprite = challenge ? ChallengeArt::Icon(challenge->ItemName) : nullptr;
        icon->preserveAspect = true;
    }
    if (Platform::Image* main = MainImageColor.Get()) main->color = colorPair.MainColor;
    if (Platform::Image* assist = AssistImageColor.Get()) assist->color = colorPair.AssisColor;
    // Stored before UpdateUI, which takes the title from it.
    _challengeData = challenge;
    if (Platform::Button* button = GetButton()) button->colors = ChallengeArt::ButtonColors(colorPair.MainColor);
    UpdateUI();
}

void ChallengeGroupButton::UpdateUI() {
    if (Platform::Text* title = Title.Get()) title->SetText(_challengeData ? _challengeData->GroupName() : "");
}

void ChallengeGroupButton::OnClick() {
    // TryCreateNewGroup sets the owner on the cards it makes; a card without one turns to the
    // page's instance.
    ChallengeLevelsCanvas* menu = owner ? owner : ChallengeLevelsCanvas::Instance();
    // A group's id is the item name its challenges share, so any challenge of the group leads to
    // it.
    if (menu && _challengeData) menu->OpenGroup(_challengeData->ItemName);
}

void ChallengeGroupButton::Start() {
    // The handler holds this card's pointer, so OnDestroy must drop the subscription before the
    // card is gone.
    language = Platform::Localization::Current().LanguageChanged.Add([this] { UpdateUI(); });
}

void ChallengeGroupButton::OnDestroy() { language.Reset(); }

void ChallengeGroupButton::Describe(Platform::FieldVisitor& f) {
    f("Title", Title);
    f("MainImageColor", MainImageColor);
    f("AssistImageColor", AssistImageColor);
    f("Icon", Icon);
}

// ---- ChallengeLevelBtn

void ChallengeLevelBtn::State::Describe(Platform::FieldVisitor& f) {
    f("state", state);
    f("Objects", Objects);
}

// Called again each time the row is reused for another challenge, so whatever the last one left
// behind has to be replaced here.
void ChallengeLevelBtn::Init(LevelSO* levelSo, std::shared_ptr<EpisodeData> episodeData) {
    // The episode data is moved into the base class and must not be read from the parameter
    // afterwards; challengeData() below gives it back as a challenge.
    LevelBtn::Init(levelSo, std::move(episodeData));
    // The old decoration goes first, or a reused row would collect one for every challenge it has
    // shown.
    if (Platform::SceneObject* old = currentStickerpack.Get()) Platform::Destroy(old);
    currentStickerpack = nullptr;
    std::shared_ptr<ChallengeData> challenge = challengeData();
    if (challenge) currentStickerpack = ChallengeArt::MakeStickerPack(*challenge, StickerpackHolder.Get());
    if (level) {
        if (Platform::Image* assist = AssistBackground.Get())
            if (auto c = level->Colors.find("Additional"); c != level->Colors.end()) assist->color = c->second;
        if (Platform::Image* miniature = LevelMiniature.Get()) {
            miniature->sprite = level->BackgroundIcon.empty() ? nullptr : Platform::SpriteLoader::Find(level->BackgroundIcon);
            // Without a miniature the square is filled with the level's main colour; with one,
            // white leaves the picture's own colours unchanged.
            miniature->color = miniature->sprite ? Platform::Color::White() : level->GetColor("Main");
        }
        if (Platform::Button* style = StyleButton.Get())
            if (auto c = level->Colors.find("Main"); c != level->Colors.end()) style->colors = ChallengeArt::ButtonColors(c->second);
    }
    // Needed both for a fresh copy of the inactive template and for a row that InitGroup hid
    // earlier.
    Object().SetActive(true);
}

void ChallengeLevelBtn::UpdateStaticUI() {
    LevelBtn::UpdateStaticUI();
    std::shared_ptr<ChallengeData> challenge = challengeData();
    if (!challenge) return;
    if (TextWidthPanel* task = TaskText.Get()) task->SetText(challenge->TaskText());
    if (Platform::Text* time = TimeText.Get()) time->SetText(ChallengeArt::TimeText(challenge->Time));
}

void ChallengeLevelBtn::UpdateDynamicUI() {
    LevelBtn::UpdateDynamicUI();
    if (Platform::Text* reason = ReasonText.Get(); reason && level) reason->SetText(level->isAvailable() ? "" : level->UnAvailableReason());
    // Everything is switched off before the current state's objects are switched on, because
    // states may share an object. In the row made by Build the time row belongs to Opened and Done
    // alike: in a single pass, Opened would show it and Done, coming later, would hide it again.
    for (State& s : States)
        for (auto& o : s.Objects)
            if (Platform::SceneObject* object = o.Get()) object->SetActive(false);
    std::shared_ptr<ChallengeData> challenge = challengeData();
    // Without a challenge the row stays with all state objects hidden.
    if (!challenge) return;
    ChallengeData::States now = challenge->CurrentState();
    for (State& s : States)
        if (s.state == now)
            for (auto& o : s.Objects)
                if (Platform::SceneObject* object = o.Get()) object->SetActive(true);
}

void ChallengeLevelBtn::Describe(Platform::FieldVisitor& f) {
    LevelBtn::Describe(f);
    f("AssistBackground", AssistBackground);
    f("StyleButton", StyleButton);
    f("LevelMiniature", LevelMiniature);
    f("TaskText", TaskText);
    f("TimeText", TimeText);
    f("States", States);
    f("StickerpackHolder", StickerpackHolder);
    f("ReasonText", ReasonText);
}

// ---- ChallengeLevelsCanvas

void ChallengeLevelsCanvas::Start() { StartRoutine(StartUp(), "ChallengeLevelsCanvas.StartUp"); }

Platform::Routine ChallengeLevelsCanvas::StartUp() {
    // The game manager numbers the challenges on its first frame.
    co_await Platform::WaitFrames(1);
    // Does nothing if OnOpen has already built the groups.
    InitGroups();
}

void ChallengeLevelsCanvas::OnDestroy() { closeClick.Reset(); }

void ChallengeLevelsCanvas::InitGroups() {
    if (built) return;
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // Set only once the game manager is there, so an earlier call changes nothing and a later one
    // can still build the page.
    built = true;
    for (LevelSO* level : game->Levels) {
        if (!level) continue;
        for (auto& challenge : level->ChallengeDatas) {
            if (!challenge) continue;
            // Groups come in the order their items are first met: challenges for items A, B, A
            // give group A with two challenges and group B with one. A known id adds no second
            // group, so the loop below finds exactly one match.
            TryCreateNewGroup(challenge->ItemName);
            for (GroupData& g : Groups)
                if (g.id == challenge->ItemName) g.ChallengeDatas.push_back(challenge);
        }
    }
    for (size_t i = 0; i < Groups.size(); ++i) {
        // The colour pairs repeat: with four pairs, the fifth group (i = 4) takes pair 0 again.
        // The empty test also keeps the remainder from dividing by zero.
        ColorPair pair = GroupsColorPairs.empty() ? ColorPair{} : GroupsColorPairs[i % GroupsColorPairs.size()];
        // The first challenge stands for its group and gives the card its icon and title.
        if (ChallengeGroupButton* button = Groups[i].button.Get())
            button->Init(pair, Groups[i].ChallengeDatas.empty() ? nullptr : Groups[i].ChallengeDatas.front());
    }
    // Fills the rows ahead of the first tap. It calls InitGroup and not OpenGroup, so the page
    // stays on the groups and nowGroup is not set.
    if (!Groups.empty()) InitGroup(Groups.front().id);
    if (Platform::Button* close = CloseGroupButton.Get()) closeClick = close->onClick.Add([this] { CloseGroup(); });
}

void ChallengeLevelsCanvas::TryCreateNewGroup(const std::string& id) {
    if (FindGroup(id)) return;
    GroupData group;
    group.id = id;
    ChallengeGroupButton* prefab = GroupButtonPrefab.Get();
    Platform::SceneObject* folder = GroupButtonsFolder.Get();
    // Without a template or a folder the group is still recorded, just without a card, so its
    // challenges are collected and OpenGroup can find it.
    if (prefab && folder) {
        Platform::SceneObject* copy = Platform::Instantiate(prefab->Object(), folder);
        if (copy) {
            copy->SetName(id);
            // The template built in code is inactive and so is its copy, until this.
            copy->SetActive(true);
            group.button = copy->GetComponent<ChallengeGroupButton>();
            if (ChallengeGroupButton* button = group.button.Get()) button->owner = this;
        }
    }
    Groups.push_back(std::move(group));
}

// The result points into Groups itself, so use it at once and do not keep it while groups are
// being added.
const ChallengeLevelsCanvas::GroupData* ChallengeLevelsCanvas::FindGroup(const std::string& id) const {
    for (const GroupData& g : Groups)
        if (g.id == id) return &g;
    return nullptr;
}

void ChallengeLevelsCanvas::OpenGroup(const std::string& id) {
    // Checked before anything changes, so an unknown id leaves the page as it was.
    if (!FindGroup(id)) {
        Platform::Log::Warning("The challenge menu has no group \"" + id + "\"");
        return;
    }
    nowGroup = id;
    // For the switcher, closed means that the second panel, the group, is showing. It has to come
    // before UpdateUpPanel, which picks the header from the switcher's state.
    if (auto* switcher = PanelSwitcher.Get()) switcher->Close(1);
    InitGroup(id);
    UpdateUpPanel();
}

// Row i shows challenge i, and rows are made only when there are too few. After a group of five, a
// group of three refills rows 0 to 2 and hides 3 and 4; a group of six then refills five and makes
// one.
void ChallengeLevelsCanvas::InitGroup(const std::string& id) {
    const GroupData* group = FindGroup(id);
    if (!group) return;
    if (Platform::Text* title = GroupTitle.Get())
        title->SetText(group->ChallengeDatas.empty() ? "" : group->ChallengeDatas.front()->GroupName());
    Platform::SceneObject* folder = LevelButtonsFolder.Get();
    for (size_t i = 0; i < group->ChallengeDatas.size(); ++i) {
        if (i >= btns.size()) {
            ChallengeLevelBtn* prefab = ChallengeLevelBtnPrefab.Get();
            Platform::SceneObject* copy = prefab && folder ? Platform::Instantiate(prefab->Object(), folder) : nullptr;
            if (copy) copy->SetName("Challenge" + std::to_string(i + 1));
            // An empty entry is added even when no copy could be made, so row numbers keep
            // matching challenge numbers.
            btns.emplace_back(copy ? copy->GetComponent<ChallengeLevelBtn>() : nullptr);
        }
        const std::shared_ptr<ChallengeData>& challenge = group->ChallengeDatas[i];
        if (ChallengeLevelBtn* button = btns[i].Get()) button->Init(challenge->Level, challenge);
    }
    // Surplus rows are hidden, not destroyed, and Init shows them again for a larger group.
    for (size_t i = group->ChallengeDatas.size(); i < btns.size(); ++i)
        if (ChallengeLevelBtn* button = btns[i].Get()) button->Object().SetActive(false);
}

void ChallengeLevelsCanvas::CloseGroup() {
    // The rows keep their content, so the group does not go blank while its panel leaves.
    if (auto* switcher = PanelSwitcher.Get()) switcher->Open(1);
    UpdateUpPanel();
}

// The switcher's state is the one record of this; without a switcher no group counts as open.
bool ChallengeLevelsCanvas::GroupOpen() const {
    auto* switcher = PanelSwitcher.Get();
    return switcher && !switcher->opened();
}

size_t ChallengeLevelsCanvas::ShownButtons() const {
    size_t n = 0;
    // Looks at each row's own switch, so the count is the same while the page itself is hidden.
    for (auto& b : btns)
        if (ChallengeLevelBtn* button = b.Get(); button && button->Object().ActiveSelf()) ++n;
    return n;
}

void ChallengeLevelsCanvas::UpdateUpPanel() {
    // The numbers are positions in the selector's Windows, so they depend on the order in which
    // Build adds the headers.
    if (auto* selector = UpPanelSelector.Get()) selector->SelectNow(GroupOpen() ? 1 : 0);
}

void ChallengeLevelsCanvas::OnOpen() {
    // Covers a page opened before StartUp has run, or one whose first try found no game manager.
    InitGroups();
    UpdateUpPanel();
    // Progress may have changed since the page was last open. Hidden rows are skipped, as
    // InitGroup sets them up before they show again.
    for (auto& b : btns)
        if (ChallengeLevelBtn* button = b.Get(); button && button->Object().ActiveSelf()) button->UpdateAllUI();
    for (GroupData& g : Groups)
        if (ChallengeGroupButton* button = g.button.Get()) button->UpdateUI();
}

void ChallengeLevelsCanvas::OnClose() {
    // Only the header goes back to the groups' one; the switcher is not touched, and OnOpen picks
    // the header that matches it.
    if (auto* selector = UpPanelSelector.Get()) selector->SelectNow(0);
}

// Groups and btns are left out because InitGroups and InitGroup fill them while the game runs.
void ChallengeLevelsCanvas::Describe(Platform::FieldVisitor& f) {
    f("GroupButtonsFolder", GroupButtonsFolder);
    f("GroupButtonPrefab", GroupButtonPrefab);
    f("ChallengeLevelBtnPrefab", ChallengeLevelBtnPrefab);
    f("LevelButtonsFolder", LevelButtonsFolder);
    f("PanelSwitcher", PanelSwitcher);
    f("UpPanelSelector", UpPanelSelector);
    f("CloseGroupButton", CloseGroupButton);
    f("GroupTitle", GroupTitle);
    f("GroupsColorPairs", GroupsColorPairs);
}

// ---- Building in code

namespace {
Platform::Text* ChallengeLabel(Platform::SceneObject& parent, const std::string& name, const Place& place, const std::string& key,
                          const std::string& fallback, float size, Platform::Color color,
                          Platform::TextAlign align = Platform::TextAlign::MiddleCenter) {
    Platform::Text* text = Label(parent, name, place, fallback, size, color, align);
    // The fallback is passed on along with the key, so the label has a text to show when the key
    // has no translation.
    LocalizedLabel::On(*text, key, fallback);
    return text;
}

// A badge at the right of a challenge row, shown in one state.
Platform::SceneObject* ChallengeBadge(Platform::SceneObject& row, const std::string& name, const std::string& key, const std::string& fallback,
                             Platform::Color color) {
    // All badges of a row take this same place, so no more than one may be shown at a time; the
    // row's States see to that.
    Platform::Image* badge = Panel(row, name, Place{{1, 0}, {1, 0}, {1, 0}, {-24, 24}, {220, 84}}, color);
    ChallengeLabel(badge->Object(), "Label", Fill(), key, fallback, 40, Hex("#1d1d2b"));
    return &badge->Object();
}

ChallengeGroupButton* BuildGroupTemplate(Platform::SceneObject& parent) {
    Platform::Image* card = Panel(parent, "GroupButtonTemplate", Place{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {460, 500}},
                                  Hex("#c8c8c8"), true);
    Platform::SceneObject& o = card->Object();
    auto* button = o.AddComponent<Platform::Button>();
    button->targetGraphic = card;
    auto* group = o.AddComponent<ChallengeGroupButton>();
    // The disc and the band below are the two images Init recolours, in the assist and the main
    // colour; white is a placeholder until then.
    group->AssistImageColor = Panel(o, "Disc", Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {300, 300}}, Platform::Color::White());
    group->Icon = Panel(group->AssistImageColor->Object(), "Icon", Fill(40), Platform::Color::White());
    group->Icon->preserveAspect = true;
    group->MainImageColor = Panel(o, "Band", Place{{0, 0}, {1, 0}, {0.5f, 0}, {0, 24}, {-48, 130}}, Platform::Color::White());
    group->Title = Label(group->MainImageColor->Object(), "Title", Fill(8), "", 48, Platform::Color::White());
    // Stays hidden as a template; TryCreateNewGroup switches its copies on.
    o.SetActive(false);
    return group;
}

}  // namespace

ChallengeLevelBtn* ChallengeLevelBtn::Build(Platform::SceneObject& parent, const std::string& name) {
    Platform::Image* card = Panel(parent, name, Place{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0}, {960, 270}}, Platform::Color::White(), true);
    Platform::SceneObject& o = card->Object();
    auto* style = o.AddComponent<Platform::Button>();
    // The card is the button's graphic, so the colour block set in Init tints the whole row.
    style->targetGraphic = card;
    auto* btn = o.AddComponent<ChallengeLevelBtn>();
    btn->StyleButton = style;
    btn->Buttons = {style};
    btn->AssistBackground = Panel(o, "Frame", Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {230, 230}}, Platform::Color::White());
    btn->LevelMiniature = Panel(btn->AssistBackground->Object(), "Miniature", Fill(10), Platform::Color::White());
    btn->LevelMiniature->preserveAspect = true;
    // Text starts here, 30 units clear of the frame, which begins at 20 and is 230 wide, so ends
    // at 250.
    float left = 280;
    // The title is 960 - 280 - 260 = 420 wide and ends at 700, just short of the badge column,
    // which starts at 960 - 24 - 220 = 716.
    btn->Title = Label(o, "Level", Place{{0, 1}, {1, 1}, {0, 1}, {left, -18}, {-left - 260, 60}}, "", 40, Hex("#fff3d6"),
                       Platform::TextAlign::MiddleLeft);
    Platform::SceneObject* task = Rect(o, "Task", Place{{0, 1}, {1, 1}, {0, 1}, {left, -86}, {-left - 40, 80}});
    Platform::Text* taskText = Label(*task, "Text", Fill(), "", 50, Platform::Color::White(), Platform::TextAlign::MiddleLeft);
    auto* taskPanel = task->AddComponent<TextWidthPanel>();
    taskPanel->textComponent = taskText;
    taskPanel->leftPadding = 0;
    taskPanel->minWidth = 200;
    // 960 - 280 - 40 = 640, the width the stretched Task rectangle has in a 960 wide row; change
    // them together.
    taskPanel->maxWidth = 960 - left - 40;
    btn->TaskText = taskPanel;
    // The time while the challenge can be played; why not, while its level is closed.
    Platform::SceneObject* timeRow = Rect(o, "TimeRow", Place{{0, 0}, {0, 0}, {0, 0}, {left, 30}, {380, 64}});
    Platform::Image* hourglass = Panel(*timeRow, "Hourglass", Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {64, 64}},
                                       Platform::Color::White());
    ChallengeSprite(hourglass, Platform::SpriteLoader::Find("Hourglass"));
    hourglass->preserveAspect = true;
    btn->TimeText = Label(*timeRow, "Time", Place{{0, 0}, {1, 1}, {0, 0.5f}, {80, 0}, {-80, 0}}, "", 46, Platform::Color::White(),
                          Platform::TextAlign::MiddleLeft);
    // Overlaps the time row's place, which works because the States below show the reason for
    // Locked and the time for the other three.
    btn->ReasonText = Label(o, "Reason", Place{{0, 0}, {1, 0}, {0, 0}, {left, 16}, {-left - 260, 90}}, "", 30, Hex("#ffd2c2"),
                            Platform::TextAlign::MiddleLeft);
    btn->StickerpackHolder = Rect(o, "Stickers", Place{{1, 1}, {1, 1}, {1, 1}, {-60, -40}, {200, 100}});

    // One look per state: a closed level is shaded and says so; the others tell what a tap does.
    Platform::Image* shade = Panel(o, "LockedShade", Fill(), Hex("#0b1020a0"));
    btn->ReasonText->Object().SetAsLastSibling();  // over the shade
    Platform::SceneObject* locked = ChallengeBadge(o, "Locked", "Menu.Locked", "Locked", Hex("#8f9bb8"));
    Platform::SceneObject* retry = ChallengeBadge(o, "Retry", "Challenge.Retry", "Try again", Hex("#f2c94c"));
    Platform::SceneObject* play = ChallengeBadge(o, "Play", "Menu.Play", "Play", Hex("#7ccf6a"));
    Platform::SceneObject* done = ChallengeBadge(o, "Done", "Challenge.Done", "Done", Hex("#ffe08a"));
    Platform::Image* tick = Panel(*done, "Tick", Place{{0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {0, 0}, {70, 70}}, Platform::Color::White());
    ChallengeSprite(tick, Platform::SpriteLoader::Find("Tick"));
    tick->preserveAspect = true;
    btn->States = {{ChallengeStates::Locked, {&shade->Object(), locked, &btn->ReasonText->Object()}},
                   {ChallengeStates::OpenedForRetry, {retry, timeRow}},
                   {ChallengeStates::Opened, {play, timeRow}},
                   {ChallengeStates::Done, {done, timeRow}}};
    // Hidden until Init is called on a copy.
    o.SetActive(false);
    return btn;
}

ChallengeLevelsCanvas* ChallengeLevelsCanvas::Build(Platform::SceneObject& parent, const std::string& name) {
    // The page covers the menu between its title and the tab bar.
    Platform::Image* page = Panel(parent, name, Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -40}, {0, -420}}, Hex("#141c33"), true);
    Platform::SceneObject& o = page->Object();
    auto* window = o.AddComponent<VeskPack::UI::Window>();
    window->Close_OpenMethod = VeskPack::UI::Window::PanelOpenCloseMethods::Slowly;
    window->ShowingSpeed = 8;
    auto* canvas = o.AddComponent<ChallengeLevelsCanvas>();

    // The top panel: the page's title over the groups, the back button and the group's title over a group.
    Platform::SceneObject* up = Rect(o, "UpPanel", TopStrip(0, 170));
    auto* selector = up->AddComponent<SelectableSystem::WindowSelector>();
    selector->SelectOnStart = 0;
    auto header = [&](const std::string& headerName) {
        Platform::SceneObject* h = Rect(*up, headerName, Fill());
        auto* w = h->AddComponent<VeskPack::UI::Window>();
        w->Close_OpenMethod = VeskPack::UI::Window::PanelOpenCloseMethods::Instantly;
        auto element = std::make_shared<SelectableSystem::WindowSelector::WindowElement>();
        element->Window = w;
        // The order of the calls gives the index: GroupsHeader becomes 0 and GroupHeader 1, the
        // numbers UpdateUpPanel selects by.
        selector->Windows.push_back(element);
        return h;
    };
    Platform::SceneObject* groupsHeader = header("GroupsHeader");
    ChallengeLabel(*groupsHeader, "Title", TopStrip(0, 100), "Challenge.MenuTitle", "Challenges", 72, Hex("#ffe08a"));
    ChallengeLabel(*groupsHeader, "Hint", TopStrip(-100, 60), "Challenge.MenuHint", "Find the items before the time runs out", 40,
              Hex("#b8c7e6"));
    Platform::SceneObject* groupHeader = header("GroupHeader");
    canvas->CloseGroupButton = MakeButton(*groupHeader, "Back", Place{{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 0}, {220, 110}},
                                          "Back", Hex("#b8c7e6"), 48);
    LocalizedLabel::On(*ButtonLabel(*canvas->CloseGroupButton), "Challenge.Back", "Back");
    // Leaves 260 + 130 = 390 free at the left, past the back button that ends at 260, and 130 at
    // the right.
    canvas->GroupTitle = Label(*groupHeader, "Title", Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {130, 0}, {-520, 0}}, "", 64,
                               Platform::Color::White());
    canvas->UpPanelSelector = selector;

    // The two panels side by side: the groups, and the opened group sliding in from the right.
    Platform::SceneObject* body = Rect(o, "Body", Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, -85}, {0, -170}});
    // The anchors mark the resting places for the switcher, 1600 units to either side of the
    // centre. The group panel is created at the right one's offset, so the groups are what shows
    // first.
    Platform::SceneObject* left = Rect(*body, "LeftAnchor", Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {-1600, 0}, {0, 0}});
    Platform::SceneObject* center = Rect(*body, "CenterAnchor", Fill());
    Platform::SceneObject* right = Rect(*body, "RightAnchor", Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {1600, 0}, {0, 0}});
    Platform::SceneObject* groups = Rect(*body, "Groups", Fill());
    auto* grid = groups->AddComponent<Platform::GridLayoutGroup>();
    // The same size as the card template; two columns and the gap make 460 + 40 + 460 = 960, the
    // width of a challenge row.
    grid->cellSize = {460, 500};
    grid->spacing = {40, 40};
    grid->constraint = Platform::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 2;
    grid->padding.top = 30;
    grid->childAlignment = Platform::TextAnchor::UpperCenter;
    Platform::SceneObject* group = Rect(*body, "Group", Place{{0, 0}, {1, 1}, {0.5f, 0.5f}, {1600, 0}, {0, 0}});
    auto* list = group->AddComponent<Platform::VerticalLayoutGroup>();
    list->spacing = 30;
    list->padding.top = 30;
    // The list only places the rows, which keep the 960 by 270 they were built with.
    list->childControlWidth = list->childControlHeight = false;
    list->childForceExpandWidth = list->childForceExpandHeight = false;
    list->childAlignment = Platform::TextAnchor::UpperCenter;
    auto* switcher = body->AddComponent<Quillmere::UI::PanelSwitcher>();
    switcher->LeftRect = left;
    switcher->CenterRect = center;
    switcher->RightRect = right;
    switcher->FirstPanel = groups;
    switcher->SecondPanel = group;
    switcher->Speed = 3;
    canvas->PanelSwitcher = switcher;
    canvas->GroupButtonsFolder = groups;
    canvas->LevelButtonsFolder = group;

    // Kept apart from the grid and the list, so the templates take up no place among the real
    // cards and rows.
    Platform::SceneObject* templates = Rect(o, "Templates", Fill());
    canvas->GroupButtonPrefab = BuildGroupTemplate(*templates);
    canvas->ChallengeLevelBtnPrefab = ChallengeLevelBtn::Build(*templates, "ChallengeButtonTemplate");
    // Main colour first, assist colour second; InitGroups starts over when there are more groups
    // than pairs.
    canvas->GroupsColorPairs = {{Hex("#e0664a"), Hex("#ffd9a0")},
                                {Hex("#4f9a3a"), Hex("#e8f5d0")},
                                {Hex("#1f8fb8"), Hex("#dff6ff")},
                                {Hex("#8a5cc7"), Hex("#eadcff")}};
    return canvas;
}

}  // namespace Quillmere
