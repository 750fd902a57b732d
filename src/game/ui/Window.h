#pragma once
// Every screen, pop-up, side panel and overlay is a Window: it owns one visibility state and
// shows and hides itself in one of six ways (animator triggers, instantly, a fade, two kinds of
// sliding side panels, a scaled pop-up). Game code calls Open, Close or Switch and listens to
// the events; a screen's own logic lives in a WindowBehaviour beside it.
//
// Hooks, in the engine's order:
//   Awake      starts listening for scene loads (window sounds wait PlayAudioAfterSceneLoad after one)
//   OnEnable   listens to windowOpenEventStatic (CloseOnAnyWindowOpen)
//   Start      Initialization, once (also run by the first show or hide asked before it)
//   Update     the outside tap (CloseOnOutsideClick)
//   OnDisable  stops listening to windowOpenEventStatic
// An exception escaping a hook or a listener is logged; the window plays on.
//
// Events: opening raises SwitchEvent(true) then OpenEvent, and EndOpenEvent once fully open;
// closing SwitchEvent(false), CloseEvent, and EndCloseEvent once fully closed. Every timing runs
// on scaled frame time, so a time scale of 0 freezes every transition.
//
// States read as numbers by other code: closed-or-closing is state > 1, opened-or-opening < 2.
#include <optional>
#include <string>
#include <vector>

#include "game/audio/AudioField.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/assets/Field.h"
#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"

namespace Platform {
class Animator;
class Button;
class Camera;
class Canvas;
class CanvasGroup;
class GraphicRaycaster;
class Image;
class RectTransform;
}  // namespace Platform

namespace VeskPack::UI {

class Window : public Platform::Component {
public:
    QM_TYPE(Window)
    enum class WindowStatesRead { Opened = 0, Opening = 1, Closed = 2, Closing = 3 };
    enum class WindowStatesAwake { Open = 0, Close = 1 };
    enum class PanelOpenCloseMethods { Animator = 0, Instantly = 1, Slowly = 2, SideAppearCurve = 3, SideAppearConstant = 4, ScaledPopUp = 5 };

    Window();
    ~Window() override;

    WindowStatesAwake stateOnAwake = WindowStatesAwake::Close;
    WindowStatesRead CurrentWindowState = WindowStatesRead::Opened;  // until the window starts
    Platform::Ref<Platform::Button> CloseButton;
    Platform::Ref<Platform::Button> OpenButton;
    Platform::Ref<Platform::Button> SwitchButton;
    bool UseAudio = false;
    float PlayAudioAfterSceneLoad = 1;  // seconds of silence after a scene load
    VeskPack::Audio::AudioField AudioOnOpen;
    VeskPack::Audio::AudioField AudioOnClose;
    bool Disengageable = false;  // deactivate the object when closed, activate it when opening
    bool CloseOnAnyWindowOpen = false;
    bool CloseOnOutsideClick = false;
    bool disableCanvasOnClose = false;
    bool disableRaycastOnClose = true;
    Platform::Ref<Platform::Canvas> _canvas;
    Platform::Ref<Platform::GraphicRaycaster> _graphicRaycaster;

    Platform::Event<> OpenEvent;
    Platform::Event<> EndOpenEvent;
    Platform::Event<> CloseEvent;
    Platform::Event<> EndCloseEvent;
    Platform::Event<bool> SwitchEvent;

    PanelOpenCloseMethods Close_OpenMethod = PanelOpenCloseMethods::Slowly;
    float ShowingSpeed = 8;  // 1/seconds of the fade
    Platform::AnimationCurve Curve = Platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Platform::Ref<Platform::Animator> Animator;  // found on the object on first use when empty
    std::string OpenTriggerAnimatorParameter = "Open";
    std::string CloseTriggerAnimatorParameter = "Close";
    std::string SpeedAnimatorParameter = "Speed";
    Platform::AnimationCurve SideAppear_Curve1;
    Platform::AnimationCurve SideAppear_Curve2;
    float SideAppear_bounceValue = 20;
    float SideAppear_bounceTime = 0.6f;
    float SideAppear_OpenDelay = 0;
    float SideAppear_CloseDelay = 0;
    float SideAppear_Speed = 2;
    // The four side panels: objects with rectangle transforms.
    Platform::Ref<Platform::SceneObject> SideAppear_Up;
    Platform::Ref<Platform::SceneObject> SideAppear_Right;
    Platform::Ref<Platform::SceneObject> SideAppear_Down;
    Platform::Ref<Platform::SceneObject> SideAppear_Left;
    std::vector<Platform::Ref<Platform::Image>> SideAppear_Backgrounds;
    std::vector<float> SideAppear_Backgrounds_alphas;
    std::vector<Platform::Ref<Platform::CanvasGroup>> SideAppear_Backgrounds_CanvasRenderers;
    std::vector<float> SideAppear_Backgrounds_CanvasRenderers_alphas;
    float PopUpScale_Speed = 2;
    Platform::AnimationCurve PopUpScale_OpenScaleCurve = Platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Platform::AnimationCurve PopUpScale_CloseScaleCurve = Platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Platform::AnimationCurve PopUpScale_AlphaCurve = Platform::AnimationCurve::EaseInOut(0, 0, 1, 1);
    Platform::Ref<Platform::SceneObject> PopUpScale_ScaledPanel;
    float PopUpScale_StartScale = 0.5f;
    Platform::RoutineHandle openingCoroutine;
    Platform::RoutineHandle closingCoroutine;
    float sideAppear_UpDefY = 0, sideAppear_RightDefX = 0, sideAppear_DownDefY = 0, sideAppear_LeftDefX = 0;
    Platform::Ref<Platform::CanvasGroup> _canvasGroup;
    Platform::Ref<Platform::Camera> camera;  // for the outside-tap test; empty means screen space

    // Raised by every Open with the opening window; every enabled window listens.
    static Platform::Event<Window*>& windowOpenEventStatic();

    // The window's group (opacity, interactable, blocks input), made on the object when missing.
    Platform::CanvasGroup* m_canvasGroup();
    bool IsClosedOrClosing() const { return static_cast<int>(CurrentWindowState) > 1; }
    static const char* StateName(WindowStatesRead state);

    void Describe(Platform::FieldVisitor& f) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    virtual void Initialization();
    virtual void Open();
    virtual void Close();
    virtual void Open_Animator(bool instantly);
    virtual void Close_Animator(bool instantly);
    virtual void Open_Instantly();
    virtual void Close_Instantly();
    virtual void OpenSlowlyPanel();
    virtual void CloseSlowlyPanel();
    virtual void Open_SideAppearCurve();
    virtual void Close_SideAppearCurve();
    virtual void Open_SideAppearConstant();
    virtual void Close_SideAppearConstant();
    virtual void Open_ScaledPopUp();
    virtual void Close_ScaledPopUp();

    void Switch();  // opens when closed or closing, else closes
    void Switch(bool state);
    void SwitchState();  // Switch with the instant methods
    // Takes direct children named "Left", "Right", "Down" and "Up" as the side panels.
    void FindSidePanels();
    // The slide-in curve of a SideAppearConstant panel resting maxVal from its anchor line.
    Platform::AnimationCurve GetSideAppearBounceCurve(float maxVal) const;

    // The default keys of the two side-appear curves.
    static Platform::AnimationCurve DefaultSideAppearCurve1();
    static Platform::AnimationCurve DefaultSideAppearCurve2();

private:
    void EnsureInitialized();
    void OnSwitch(bool opening);
    void OnWindowOpen(Window* window);
    void SetClosedVisibility();  // deactivation and canvas switch at the end of a close
    void StopTransitions();
    Platform::Routine FadeIn();
    Platform::Routine FadeOut();
    Platform::Routine SideAppearOpening(bool constant);
    Platform::Routine SideAppearClosing(bool constant);
    Platform::Routine PopUpOpening();
    Platform::Routine PopUpClosing();
    void SlidePanels(bool opening, bool constant);
    void FadeBackgrounds(bool opening, float speed, const Platform::AnimationCurve& curve);
    void OpenSideAppear(bool constant);
    void CloseSideAppear(bool constant);

    bool initialized = false;
    long long openedFrame = -1;  // the tap that opened a window is not a tap outside it
    Platform::Subscription switchSubscription;
    Platform::Subscription windowOpened;
    Platform::Subscription openClick, closeClick, switchClick;
};

}  // namespace VeskPack::UI

QM_ENUM_NAMES(VeskPack::UI::Window::WindowStatesRead, {VeskPack::UI::Window::WindowStatesRead::Opened, "Opened"}, {VeskPack::UI::Window::WindowStatesRead::Opening, "Opening"},
              {VeskPack::UI::Window::WindowStatesRead::Closed, "Closed"}, {VeskPack::UI::Window::WindowStatesRead::Closing, "Closing"});
QM_ENUM_NAMES(VeskPack::UI::Window::WindowStatesAwake, {VeskPack::UI::Window::WindowStatesAwake::Open, "Open"}, {VeskPack::UI::Window::WindowStatesAwake::Close, "Close"});
QM_ENUM_NAMES(VeskPack::UI::Window::PanelOpenCloseMethods, {VeskPack::UI::Window::PanelOpenCloseMethods::Animator, "Animator"},
              {VeskPack::UI::Window::PanelOpenCloseMethods::Instantly, "Instantly"}, {VeskPack::UI::Window::PanelOpenCloseMethods::Slowly, "Slowly"},
              {VeskPack::UI::Window::PanelOpenCloseMethods::SideAppearCurve, "SideAppearCurve"},
              {VeskPack::UI::Window::PanelOpenCloseMethods::SideAppearConstant, "SideAppearConstant"},
              {VeskPack::UI::Window::PanelOpenCloseMethods::ScaledPopUp, "ScaledPopUp"});
