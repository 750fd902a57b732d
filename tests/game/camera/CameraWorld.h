#pragma once
// The level flow on the "Meadow" pack (a 20 x 12 level around the origin) with a scene camera
// carrying MainCamera, on the default 540 x 960 screen.
#include "game/camera/MainCamera.h"
#include "game/episodes/EpisodeWorld.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"

namespace QmTest {

class CameraWorld : public EpisodeWorld {
public:
    CameraWorld() {
        auto* o = Platform::SceneObject::Create("Main Camera");
        o->SetTag("MainCamera");
        o->GetTransform().SetPosition({0, 0, -10});
        camera = o->AddComponent<Platform::Camera>();
        camera->orthographicSize = 5;
        main = o->AddComponent<Quillmere::MainCamera>();
        world().Step();
    }
    // Loads the carrier episode, after which the camera may move.
    void LoadLevel() { ASSERT_TRUE(Load(std::make_shared<Quillmere::CarrierData>())); }
    Platform::BoxCollider2D* LevelBounds() const { return level()->Bounds.Get(); }
    Platform::Vec3 Position() const { return main->GetTransform().Position(); }

    Platform::Camera* camera = nullptr;
    Quillmere::MainCamera* main = nullptr;
};

}  // namespace QmTest
