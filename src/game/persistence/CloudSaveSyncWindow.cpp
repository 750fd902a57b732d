/*
 * Lets the player choose between two saves and passes the choice to CloudSaveManager. Open fills
 * both panels, keeps both saves and shows the selection; a use button then leads through
 * AskConfirmation to Confirm or Cancel, and only Confirm calls SyncData. The panel figures are
 * read from the saves' entries as JSON, so neither save has to be loaded into the game to be
 * compared. CloudSaveButton stands apart from this flow and only forwards a click to the manager.
 */
#include "game/persistence/CloudSaveSyncWindow.h"

#include <cmath>

#include "game/core/GameManager.h"
#include "game/core/LevelSO.h"
#include "game/persistence/SaveSerializer.h"
#include "game/ui/SheetText.h"
#include "game/ui/Window.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/render/SpriteLoader.h"
#include "platform/services/StateDump.h"
#include "platform/text/Format.h"
#include "platform/text/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace VeskSaveSystem::GoogleCloudSave {
QM_REGISTER_COMPONENT(CloudSaveSyncWindow);
QM_REGISTER_COMPONENT(CloudSaveButton);

namespace {
using Quillmere::ShowSheetText;

// The manager finds the choice window through this; registered once at start.
[[maybe_unused]] const bool choiceRegistered = [] {
    // Only the lookup is stored here, and the window is asked for at each call, so this can run at
    // static initialization, before any window exists.
    CloudSaveManager::FindChoice() = []() -> ISaveChoice* { return CloudSaveSyncWindow::Instance(); };
    return true;
}();

// The saved fields of every entry of a class (by the end of its stable name), as JSON; an entry
// this version keeps unread counts the same as one it knows.
std::vector<Platform::Json> EntriesOf(const std::shared_ptr<CloudSaveData>& save, std::string_view classSuffix) {
    std::vector<Platform::Json> out;
    if (!save) return out;
    for (const auto& entry : save->AllDatas) {
        if (!entry) continue;
        std::string_view name = entry->SaveEntryName();
        // The length test must come first: for a 10-character name and the 30-character statistic
        // suffix, the unsigned subtraction would wrap round and substr would throw.
        if (name.size() < classSuffix.size() || name.substr(name.size() - classSuffix.size()) != classSuffix) continue;
        // A kept entry already holds its JSON, while a known one is written out through its
        // described fields, so callers can look up the same keys in both.
        if (auto* kept = dynamic_cast<const KeptSaveEntry*>(entry.get())) {
            out.push_back(kept->Json());
        } else {
            Platform::FieldContext ctx;
            out.push_back(Platform::WriteDescribed(*entry, ctx));
        }
    }
    return out;
}

// The fallback covers a missing key, a value that is not a number, and an infinite or NaN one. For
// integer types the cast drops the fraction, so 3.9 gives 3.
template <class N> N NumberOf(const Platform::Json& j, const char* key, N fallback) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return fallback;
    double d = it->get<double>();
    return std::isfinite(d) ? static_cast<N>(d) : fallback;
}


Platform::StateDump::Value WordsOf(Platform::Text* label) { return label ? Platform::StateDump::Value(label->text) : nullptr; }

Platform::StateDump::Value WindowStateOf(VeskPack::UI::Window* window) {
    return window ? VeskPack::UI::Window::StateName(window->CurrentWindowState) : "Closed";
}

// These must match the end of the entries' stable names. If a name changes and its constant does
// not, nothing fails: the panels just show zeros.
constexpr std::string_view StatisticEntry = "StatisticManager+StatisticData";
constexpr std::string_view LevelEntry = "CarrierLevelEpisode+NewLevelSaveData";
}  // namespace

void CloudSaveSyncWindow::SaveInfoPanel::Describe(Platform::FieldVisitor& f) {
    f("Icon", Icon);
    f("EpisodesCountText", EpisodesCountText);
    f("PlayedTimeText", PlayedTimeText);
    f("Title", Title);
    f("EpisodesLabel", EpisodesLabel);
    f("TimeLabel", TimeLabel);
}

void CloudSaveSyncWindow::SaveInfoPanel::ShowTexts(const char* titleKey) const {
    ShowSheetText(Title.Get(), titleKey);
    ShowSheetText(EpisodesLabel.Get(), "Saves.EpisodesWon");
    ShowSheetText(TimeLabel.Get(), "Saves.TimePlayed");
}

// Only the first statistic entry counts. A missing save, entry or key gives 0, and so does a
// negative time, so the comparison in Open always has a usable number.
double CloudSaveSyncWindow::PlayedTime(const std::shared_ptr<CloudSaveData>& save) {
    auto entries = EntriesOf(save, StatisticEntry);
    return entries.empty() ? 0.0 : std::max(0.0, NumberOf<double>(entries.front(), "TimePlayed", 0.0));
}

// The index comes back as saved, with no range check, because the number of levels is not known
// here; Fill checks it before use.
int CloudSaveSyncWindow::LastUnlockedMapIndex(const std::shared_ptr<CloudSaveData>& save) {
    auto entries = EntriesOf(save, StatisticEntry);
    return entries.empty() ? 0 : NumberOf<int>(entries.front(), "LastUnlockedMapIndex", 0);
}

// Adds up SavedEpisodeIndex over the level entries; one without the key adds nothing, so 3, 5 and
// a missing value give 8. The sum is kept in a long long and clamped to 0..2147483647, so the cast
// to int cannot overflow and a negative sum shows as 0.
int CloudSaveSyncWindow::EpisodesCount(const std::shared_ptr<CloudSaveData>& save) {
    long long sum = 0;
    for (const auto& e : EntriesOf(save, LevelEntry)) sum += NumberOf<long long>(e, "SavedEpisodeIndex", 0);
    return static_cast<int>(std::clamp<long long>(sum, 0, 2147483647));
}

// Zero, negative, infinite and NaN times all show as zero. Days are not wrapped, the smaller units
// are: 93784 seconds is 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4 seconds, shown as
// "01:02:03:04".
std::string CloudSaveSyncWindow::FormatPlayedTime(double seconds) {
    long long total = seconds > 0 && std::isfinite(seconds) ? static_cast<long long>(seconds) : 0;
    long long days = total / 86400, hours = total / 3600 % 24, minutes = total / 60 % 60, secs = total % 60;
    return Platform::Format("{0:D2}:{1:D2}:{2:D2}:{3:D2}", days, hours, minutes, secs);
}

void CloudSaveSyncWindow::SaveInfoPanel::Fill(const std::shared_ptr<CloudSaveData>& save) const {
    if (Icon) {
        auto* game = Quillmere::GameManager::Instance();
        if (game && !game->Levels.empty()) {
            int index = LastUnlockedMapIndex(save);
            // An index outside this game's level list, negative or too large, falls back to the
            // first level. Without a game manager or levels the icon keeps the sprite it had.
            if (index < 0 || index >= static_cast<int>(game->Levels.size())) index = 0;
            if (auto* level = game->Levels[static_cast<size_t>(index)].Get()) Icon->sprite = Platform::SpriteLoader::Find(level->BackgroundIconMini);
        }
    }
    if (EpisodesCountText) EpisodesCountText->text = std::to_string(EpisodesCount(save));
    if (PlayedTimeText) PlayedTimeText->text = FormatPlayedTime(PlayedTime(save));
}

void CloudSaveSyncWindow::Describe(Platform::FieldVisitor& f) {
    f("SelectSaveWindow", SelectSaveWindow);
    f("CloudSavePanel", CloudSavePanel);
    f("UseCloudSaveButton", UseCloudSaveButton);
    f("LocalSavePanel", LocalSavePanel);
    f("UseLocalSaveButton", UseLocalSaveButton);
    f("TheBestIsCloudObject", TheBestIsCloudObject);
    f("TheBestIsLocalObject", TheBestIsLocalObject);
    f("ConfirmWindow", ConfirmWindow);
    f("OldSavePanel", OldSavePanel);
    f("NewSavePanel", NewSavePanel);
    f("CancelButton", CancelButton);
    f("ConfirmButton", ConfirmButton);
    f("SelectTitle", SelectTitle);
    f("SelectMessage", SelectMessage);
    f("UseCloudSaveLabel", UseCloudSaveLabel);
    f("UseLocalSaveLabel", UseLocalSaveLabel);
    f("ConfirmTitle", ConfirmTitle);
    f("CancelLabel", CancelLabel);
    f("ConfirmLabel", ConfirmLabel);
}

void CloudSaveSyncWindow::Awake() {
    // The lambda below captures this and reads the labels when it is called, so the section must
    // be released before the window goes; OnDestroy does that.
    SimpleSingleton::Awake();
    // What the two windows say, as the player reads them; a mark that is hidden shows as null.
    dump = Platform::StateDumpSection("saveChoice", [this] {
        auto panel = [](const SaveInfoPanel& p) {
            return Platform::StateDump::Value{{"title", WordsOf(p.Title.Get())},
                                              {"episodesLabel", WordsOf(p.EpisodesLabel.Get())},
                                              {"episodes", WordsOf(p.EpisodesCountText.Get())},
                                              {"timeLabel", WordsOf(p.TimeLabel.Get())},
                                              {"time", WordsOf(p.PlayedTimeText.Get())}};
        };
        auto mark = [](Platform::SceneObject* o) {
            return o && o->IsActiveInHierarchy() ? WordsOf(o->GetComponent<Platform::Text>()) : nullptr;
        };
        Platform::StateDump::Value cloud = panel(CloudSavePanel), local = panel(LocalSavePanel);
        cloud["mark"] = mark(TheBestIsCloudObject.Get());
        local["mark"] = mark(TheBestIsLocalObject.Get());
        return Platform::StateDump::Value{
            {"state", WindowStateOf(SelectSaveWindow.Get())},
            {"title", WordsOf(SelectTitle.Get())},
            {"message", WordsOf(SelectMessage.Get())},
            {"cloud", cloud},
            {"local", local},
            {"useCloud", WordsOf(UseCloudSaveLabel.Get())},
            {"useLocal", WordsOf(UseLocalSaveLabel.Get())},
            {"confirm", {{"state", WindowStateOf(ConfirmWindow.Get())},
                         {"title", WordsOf(ConfirmTitle.Get())},
                         {"old", panel(OldSavePanel)},
                         {"new", panel(NewSavePanel)},
                         {"cancel", WordsOf(CancelLabel.Get())},
                         {"confirm", WordsOf(ConfirmLabel.Get())}}}};
    });
}

void CloudSaveSyncWindow::Start() {
    ShowTexts();
    // Start fills in the words once, and the subscription repeats it for each language change. It
    // also captures this and is dropped in OnDestroy.
    languageChanged = Platform::Localization::Current().LanguageChanged.Add([this] { ShowTexts(); });
}

void CloudSaveSyncWindow::OnDestroy() {
    languageChanged.Reset();
    dump.Reset();
}

void CloudSaveSyncWindow::ShowTexts() {
    ShowSheetText(SelectTitle.Get(), "Saves.Title");
    ShowSheetText(SelectMessage.Get(), "Saves.Message");
    CloudSavePanel.ShowTexts("Saves.Cloud");
    LocalSavePanel.ShowTexts("Saves.Local");
    // The marks get their words whether shown or hidden, since Open only switches the objects on
    // and off and sets no text.
    for (Platform::SceneObject* markObject : {TheBestIsCloudObject.Get(), TheBestIsLocalObject.Get()})
        if (markObject) ShowSheetText(markObject->GetComponent<Platform::Text>(), "Saves.MorePlayed");
    ShowSheetText(UseCloudSaveLabel.Get(), "Saves.UseAccount");
    ShowSheetText(UseLocalSaveLabel.Get(), "Saves.UseDevice");
    ShowSheetText(ConfirmTitle.Get(), "Saves.ConfirmTitle");
    OldSavePanel.ShowTexts("Saves.Leave");
    NewSavePanel.ShowTexts("Saves.Take");
    ShowSheetText(CancelLabel.Get(), "Saves.Back");
    ShowSheetText(ConfirmLabel.Get(), "Saves.TakeIt");
}

void CloudSaveSyncWindow::OnEnable() {
    // Emptied before adding, so enabling the window again cannot leave two handlers on one button
    // and run a choice twice.
    clicks.Clear();
    for (auto& b : UseCloudSaveButton)
        if (b) clicks += b->onClick.Add([this] { UseCloudSave(); });
    for (auto& b : UseLocalSaveButton)
        if (b) clicks += b->onClick.Add([this] { UseLocalSave(); });
    if (ConfirmButton) clicks += ConfirmButton->onClick.Add([this] { Confirm(); });
    if (CancelButton) clicks += CancelButton->onClick.Add([this] { Cancel(); });
}

void CloudSaveSyncWindow::OnDisable() { clicks.Clear(); }

void CloudSaveSyncWindow::Open(std::shared_ptr<CloudSaveData> cloud, std::shared_ptr<CloudSaveData> local) {
    // The panels are filled before the moves below, which leave both parameters null; from there
    // on the members are the ones to read.
    CloudSavePanel.Fill(cloud);
    LocalSavePanel.Fill(local);
    cloudData = std::move(cloud);
    localData = std::move(local);
    bool cloudIsBetter = PlayedTime(cloudData) > PlayedTime(localData);  // a tie marks the local save
    if (TheBestIsCloudObject) TheBestIsCloudObject->SetActive(cloudIsBetter);
    if (TheBestIsLocalObject) TheBestIsLocalObject->SetActive(!cloudIsBetter);
    if (SelectSaveWindow) SelectSaveWindow->Open();
    opened = true;
}

// The first argument is the save being left, the second the one being taken: here the local save
// gives way to the cloud copy. Until Open has supplied both saves the button does nothing.
void CloudSaveSyncWindow::UseCloudSave() {
    if (cloudData && localData) AskConfirmation(localData, cloudData);
}

void CloudSaveSyncWindow::UseLocalSave() {
    if (cloudData && localData) AskConfirmation(cloudData, localData);
}

// Nothing is applied yet: the pair is only shown and remembered, and newData is what Confirm will
// take. The panels are filled before the moves empty the parameters.
void CloudSaveSyncWindow::AskConfirmation(std::shared_ptr<CloudSaveData> oldSave, std::shared_ptr<CloudSaveData> newSave) {
    if (ConfirmWindow) ConfirmWindow->Open();
    OldSavePanel.Fill(oldSave);
    NewSavePanel.Fill(newSave);
    oldData = std::move(oldSave);
    newData = std::move(newSave);
}

void CloudSaveSyncWindow::Confirm() {
    // newData doubles as the sign that a choice is pending. It is emptied below, so a second press
    // of the confirm button does nothing.
    if (!newData) return;
    if (ConfirmWindow) ConfirmWindow->Close();
    if (SelectSaveWindow) SelectSaveWindow->Close();
    opened = false;
    // The chosen save is held in a local, because newData is cleared before the manager is called.
    // By then the windows are closed and opened is false, so the manager meets a finished choice.
    auto chosen = newData;
    newData = nullptr;
    if (auto* manager = CloudSaveManager::Instance()) manager->SyncData(chosen, true, cloudData);
}

// Only the confirmation closes. The selection stays up, opened stays true and both saves are still
// held, so the player can pick again; the next pick replaces newData.
void CloudSaveSyncWindow::Cancel() {
    if (ConfirmWindow) ConfirmWindow->Close();
}

void CloudSaveButton::Describe(Platform::FieldVisitor& f) {
    f("Button", Button);
    f("Type", Type);
}

void CloudSaveButton::OnEnable() {
    // The button found on the same object is stored in Button, so the search is not repeated on
    // later enables.
    if (!Button) Button = GetComponent<Platform::Button>();
    if (Button) click = Button->onClick.Add([this] { OnClick(); });
}

void CloudSaveButton::OnDisable() { click.Reset(); }

void CloudSaveButton::OnClick() {
    auto* manager = CloudSaveManager::Existing();
    if (!manager) {
        Platform::Log::Warning("[Cloud Save]: the button has no cloud save manager to ask");
        return;
    }
    if (Type == Types::SyncSave) manager->ResponseSyncData();
    else manager->ResponseDeleteSave();
}

}  // namespace VeskSaveSystem::GoogleCloudSave
