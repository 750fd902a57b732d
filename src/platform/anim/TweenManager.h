#pragma once
// Steps every tween of one engine, once per frame before the components' Updates. The first
// use of a tween makes the manager of the current engine; a manager whose engine has gone
// (tests make one engine after another) is replaced on the next use.
#include <memory>
#include <vector>

#include "platform/anim/Tween.h"
#include "platform/engine/Engine.h"

namespace Platform {

class TweenManager : public EngineSystem {
public:
    explicit TweenManager(Engine& engine);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the current engine, made on first use.
    static TweenManager& Get();

    Tween Add(std::shared_ptr<TweenData> tween);
    // Ends one tween; with complete it first jumps to its end and calls OnComplete.
    void Kill(TweenData& tween, bool complete);
    int KillTarget(const EngineObject* target, bool complete);
    int KillAll(bool complete);
    size_t ActiveCount() const;

    void Update() override;

private:
    void Step(TweenData& tween, float dt);
    void Sweep();

    Engine* engine;
    Subscription frameHook;  // empty once the engine is destroyed
    std::vector<std::shared_ptr<TweenData>> tweens;
    bool stepping = false;
};

}  // namespace Platform
