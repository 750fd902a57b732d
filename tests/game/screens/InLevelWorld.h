#pragma once
// The in-level screens as the game builds them: the "inlevel" content folder of the driver's
// fixtures (the InLevel scene with the cameras, the game canvas and its windows, the managers;
// the "Garden" level pack with one episode, a door and a room) loaded into a game world with
// input and the UI event system, on a 540 x 960 screen. Load() plays the Garden level.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "app/ContentLoader.h"
#include "game/boot/AssetBundlesManager.h"
#include "game/boot/FolderAssetBundleLoader.h"
#include "game/camera/InteractiveRayCaster.h"
#include "game/camera/MainCamera.h"
#include "game/core/EventsManager.h"
#include "game/core/GamePorts.h"
#include "game/core/LevelManager.h"
#include "game/episodes/EpisodePorts.h"
#include "game/episodes/HiddenObjectBehaviour.h"
#include "game/episodes/Level.h"
#include "game/episodes/LevelEpisode.h"
#include "game/fixtures/GameWorld.h"
#include "game/screens/GameCanvas.h"
#include "game/screens/InLevelServices.h"
#include "platform/assets/Assets.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/text/Localization.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace QmTest {

class InLevelWorld {
public:
    static std::filesystem::path Folder() { return std::filesystem::path(QM_SOURCE_DIR) / "tests/app/fixtures/inlevel"; }

    InLevelWorld() {
        Platform::Screen::Reset();
        Platform::Canvas::SetScreenSize(Platform::Screen::Size());
        input.AddSource(&injected);
        Quillmere::App::ContentInfo info;
        loaded = Quillmere::App::ContentLoader::Load(Folder(), info);
        std::filesystem::path device = world().dataDir() / "Packs";
        std::filesystem::create_directories(device);
        std::filesystem::copy(Folder() / "packs/Garden", device / "Garden", std::filesystem::copy_options::recursive);
        Quillmere::AssetBundlesManager::SetAssetBundleLoader(
            std::make_unique<Quillmere::FolderAssetBundleLoader>(Folder() / "packs", device));
        Platform::Assets::Get().LoadScene("InLevel");
        world().Step(2);
        levelManager = Quillmere::LevelManager::Instance();
        canvas = Quillmere::GameCanvas::Instance();
    }
    ~InLevelWorld() {
        input.RemoveSource(&injected);
        Platform::Localization::Current().Clear();
        Quillmere::InLevelServices::Reset();
        Quillmere::GamePorts::Reset();
        Quillmere::EpisodePorts::Reset();
    }

    TestWorld& world() { return game.world; }
    Quillmere::EventsManager& hub() { return *Quillmere::EventsManager::Instance(); }
    Quillmere::LevelSO* Garden() const { return Platform::Assets::Get().Find<Quillmere::LevelSO>("Garden"); }

    // Each waiting frame also gives worker threads a millisecond of wall time: on a loaded
    // machine a worker's result can take longer than a burst of frames does.
    bool StepUntil(const std::function<bool()>& condition, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            world().Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
    // Plays the Garden level's main episode and steps until the load has run to its end.
    bool Load() {
        levelManager->LoadLevel(Garden(), std::make_shared<Quillmere::CarrierData>(), false);
        bool ok = StepUntil([&] { return Quillmere::LevelManager::IsGameRunning() && !levelManager->IsLoading(); });
        world().StepSeconds(0.4);
        return ok;
    }
    Quillmere::Level* level() const { return dynamic_cast<Quillmere::Level*>(levelManager->currentLevel()); }
    Quillmere::LevelEpisode* episode() const { return level() ? level()->CurrentEpisode() : nullptr; }
    Platform::SceneObject* Find(const std::string& name) const {
        Quillmere::LevelEpisode* e = episode();
        return e ? e->Object().Find(name) : nullptr;
    }
    Quillmere::HiddenObjectBehaviour* Hidden(const std::string& path) const {
        Platform::SceneObject* o = Find(path);
        return o ? o->GetComponent<Quillmere::HiddenObjectBehaviour>() : nullptr;
    }
    Quillmere::MainCamera* camera() const { return Quillmere::MainCamera::Instance(); }
    Quillmere::RoomWindow* roomWindow() const { return canvas ? canvas->RoomWindow.Get() : nullptr; }

    // Where a finger taps a world or canvas object: the centre of its collider on screen.
    Platform::Vec2 ScreenPointOf(const Platform::SceneObject& o) const {
        if (o.GetRectTransform()) return Platform::EventSystem::ScreenCenterOf(o);
        return camera()->SceneCamera()->WorldToScreenPoint(o.GetTransform().Position()).XY();
    }
    // A quick finger: down, a frame, up, a frame.
    void Tap(Platform::Vec2 at) {
        injected.PointerDown(at);
        world().Step();
        injected.PointerUp(at);
        world().Step();
    }
    void Tap(const Platform::SceneObject& o) { Tap(ScreenPointOf(o)); }

    GameWorld game;
    Platform::Input input;
    Platform::InjectedInput injected;
    Platform::EventSystem events;
    bool loaded = false;
    Quillmere::LevelManager* levelManager = nullptr;
    Quillmere::GameCanvas* canvas = nullptr;
};

}  // namespace QmTest
