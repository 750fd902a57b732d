/*
 * Shows a found object's name and count in a bubble that stays over its place, fades and then
 * destroys its own object. Init looks the kind up in the current episode and fills the texts; from
 * then on LateUpdate ages the bubble, places it again through Follow and sets its alpha. Start
 * subscribes to the events that end it early, and OnDestroy drops those subscriptions because
 * their handlers hold this object.
 */
#include "game/screens/ItemPopUpInfo.h"

#include "game/camera/MainCamera.h"
#include "game/core/EventsManager.h"
#include "game/core/LevelManager.h"
#include "game/episodes/Level.h"
#include "game/episodes/LevelEpisode.h"
#include "game/screens/HiddenObjectField.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/text/Format.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"

namespace Quillmere {
QM_REGISTER_COMPONENT(ItemPopUpInfo);

void ItemPopUpInfo::Init(const SpritePtr& sprite) {
    LevelManager* manager = LevelManager::Instance();
    auto* level = manager ? dynamic_cast<Level*>(manager->currentLevel()) : nullptr;
    LevelEpisode* episode = level ? level->CurrentEpisode() : nullptr;
    std::string key = HiddenObjectField::KindKey(sprite);
    HiddenObjectViewer* kind = episode ? episode->FindKind(key) : nullptr;
    // Without a level, an episode or a matching kind the bubble still appears, with the raw key as
    // its name and 0/0 as its count.
    if (!kind) {
        Platform::Log::Warning("Item pop-up: the episode has no kind \"" + key + "\"");
        SetInfo(key, 0, 0);
        return;
    }
    SetInfo(kind->localizedName(), kind->WillOrAlreadyCollectedObjectCount(), kind->AllObjects());
    Follow();
}

void ItemPopUpInfo::SetInfo(const std::string& itemName, int currentCount, int maxCount) {
    if (TextWidthPanel* name = ItemNameText.Get()) name->SetText(itemName);
    if (Platform::Text* count = CountText.Get()) count->SetText(Platform::Format("{0}/{1}", currentCount, maxCount));
}

void ItemPopUpInfo::Follow() {
    Platform::SceneObject* view = View.Get();
    Platform::SceneObject* bubble = Bubble.Get();
    Platform::Canvas* canvas = view ? view->GetComponent<Platform::Canvas>() : nullptr;
    // Inside a canvas (an opened room) the pop-up is ordinary UI at its own place.
    if (!canvas || !canvas->IsRootCanvas() || !bubble) return;
    MainCamera* main = MainCamera::Instance();
    // Camera::Main is used only when there is no MainCamera object; if that object has no scene
    // camera, the bubble is left where it is.
    Platform::Camera* camera = main ? main->SceneCamera() : Platform::Camera::Main();
    if (!camera) return;
    // The view covers the screen whatever the pop-up's own place and scale are.
    Platform::Vec2 screen = Platform::Canvas::ScreenSize();
    Platform::Vec3 parentScale = GetTransform().LossyScale();
    // Divides the parent's scale out again: a scale factor of 2 under a parent scaled 0.5 gives 4,
    // and 4 x 0.5 is 2 on screen. Only x is read, so the parent is taken to be scaled evenly. A
    // zero scale counts as 1 to avoid dividing by zero.
    float k = canvas->ScaleFactor() / (parentScale.x != 0 ? parentScale.x : 1);
    view->GetTransform().SetLocalScale({k, k, 1});
    view->GetTransform().SetPosition({screen.x / 2, screen.y / 2, 0});
    Platform::Vec3 at = camera->WorldToScreenPoint(GetTransform().Position());
    // The offset is added after the projection, so camera zoom does not change it.
    Platform::Vec2 point = Platform::Canvas::ScreenToCanvas(at.XY()) + ScreenOffset;
    bubble->GetTransform().SetPosition({point, 0});
}

void ItemPopUpInfo::Start() {
    EventsManager* events = EventsManager::Instance();
    if (!events) return;
    hub += events->StartGoingToMenu.Add([this] { Platform::Destroy(&Object()); });
    hub += events->LevelStartLoad.Add(
        [this](LevelSO*, ILevelScene*, std::shared_ptr<EpisodeData>) { Platform::Destroy(&Object()); });
}

void ItemPopUpInfo::LateUpdate() {
    age += Platform::Time::DeltaTime();
    // LifeTime counts from the bubble's first frame, not from the call that changes it: a delay
    // set below the present age ends the bubble at the next check.
    if (age >= LifeTime) {
        Platform::Destroy(&Object());
        return;
    }
    Follow();
    // With the default 1.5 and 0.3 seconds, alpha is held at 1 until age 1.2 and is 0.5 at 1.35. A
    // FadeTime of 0 means no fade and must not reach the division.
    if (FadeTime > 0)
        if (Platform::SceneObject* bubble = Bubble.Get())
            if (auto* group = bubble->GetComponent<Platform::CanvasGroup>())
                group->alpha = Platform::Mathf::Clamp01((LifeTime - age) / FadeTime);
}

void ItemPopUpInfo::Describe(Platform::FieldVisitor& f) {
    f("ItemNameText", ItemNameText);
    f("CountText", CountText);
    f("View", View);
    f("Bubble", Bubble);
    f("ScreenOffset", ScreenOffset);
    f("LifeTime", LifeTime);
    f("FadeTime", FadeTime);
}

}  // namespace Quillmere
