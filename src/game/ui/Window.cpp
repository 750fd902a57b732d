/*
 * Drives a UI window between shown and hidden. Open and Close first make sure Initialization has
 * run, then hand over to the pair of methods chosen by Close_OpenMethod. The animator and instant
 * pairs reach their final state inside the call, while the others start a routine that moves
 * alpha, panel positions or scale over several frames and sets the final state at its end.
 * CurrentWindowState and the canvas group are shared by these paths, so a new transition has to
 * stop the running one first. SwitchEvent also feeds back into the window through OnSwitch, which
 * handles raycasts and sound. Slides and background fades use the rest places and alphas measured
 * once in Initialization.
 */
#include "game/ui/Window.h"

#include <cmath>

#include "game/ui/InverseCurve.h"
#include "game/ui/Lerper.h"
#include "game/ui/WindowsDump.h"
#include "platform/anim/Animator.h"
#include "platform/anim/CurveFields.h"
#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"


namespace VeskPack::UI {
using Platform::AnimationCurve;
using Platform::Vec2;
using Platform::Vec3;
using VeskPack::Help::Lerper;
using States = Window::WindowStatesRead;
using Methods = Window::PanelOpenCloseMethods;
QM_REGISTER_COMPONENT(Window);

namespace {

// Scaled time of the latest scene load of the current engine (0: the engine's start).
struct SceneLoadClock {
    // Doubles as the mark that the clock is already listening, so Listen can be called as often as
    // wanted.
    Platform::Subscription loaded;
    double lastLoad = 0;
    // Subscribes once and starts counting from 0 again whenever the subscription is no longer
    // connected. With no current engine nothing is subscribed, and the next call tries again.
    void Listen() {
        if (loaded.Connected()) return;
        lastLoad = 0;
        if (auto* engine = Platform::Engine::Current())
            loaded = engine->SceneLoaded.Add([this](Platform::Scene*) { lastLoad = Platform::Engine::Get().Time().time; });
    }
    // Scaled seconds since the last load. With a load at 12.0, a call at 12.5 returns 0.5. Needs a
    // running engine, since it reads the engine's time directly.
    double Since() {
        Listen();
        return Platform::Engine::Get().Time().time - lastLoad;
    }
};
// One clock shared by all windows, built on first use.
SceneLoadClock& LoadClock() {
    static SceneLoadClock clock;
    return clock;
}

// 1 - curve, key by key.
AnimationCurve OneMinus(const AnimationCurve& curve) {
    // The slope of 1 - f is the negative of the slope of f, so both tangents change sign along
    // with the value. A key at 1.1 with tangent 4.57 becomes -0.1 with tangent -4.57. Key times
    // stay as they are.
    std::vector<Platform::Keyframe> keys;
    for (const Platform::Keyframe& k : curve.Keys()) keys.push_back({k.time, 1 - k.value, -k.inTangent, -k.outTangent});
    return AnimationCurve(std::move(keys));
}

// An empty reference gives null, so callers test the result before using it.
Platform::RectTransform* RectOf(const Platform::Ref<Platform::SceneObject>& o) {
    return o ? o->GetRectTransform() : nullptr;
}

}  // namespace

// The two side-appear curves start from the default keys; Describe can replace them with the
// window's own.
Window::Window() : SideAppear_Curve1(DefaultSideAppearCurve1()), SideAppear_Curve2(DefaultSideAppearCurve2()) {
    WindowsDump::WindowCreated();
}

Window::~Window() { WindowsDump::WindowDestroyed(); }

// Rises past the end to 1.1 at 60% of the time, then settles back to 1, which gives the slide-in
// its bounce.
AnimationCurve Window::DefaultSideAppearCurve1() {
    return AnimationCurve({{0, 0, 4.574458f, 4.574458f}, {0.6f, 1.1f, 0, 0}, {1, 1, 0, 0}});
}
// Stays at 0 for the first quarter, then eases to 1. SlidePanels takes it, mirrored, for the
// slide-out.
AnimationCurve Window::DefaultSideAppearCurve2() { return AnimationCurve({{0, 0, 0, 0}, {0.25f, 0, 0, 0}, {1, 1, 0, 0}}); }

// A function-local static, so the event exists before the first window subscribes, whatever the
// order of static initialization.
Platform::Event<Window*>& Window::windowOpenEventStatic() {
    static Platform::Event<Window*> event;
    return event;
}

const char* Window::StateName(WindowStatesRead state) {
    // A state without a registered name yields null here, and callers still get a printable
    // string.
    const char* name = Platform::EnumName(state);
    return name ? name : "Unknown";
}

// Looks for the group again whenever the cached reference is empty, and adds one only if the
// object has none. Code that runs over several frames calls this again after each wait instead of
// trusting an old pointer.
Platform::CanvasGroup* Window::m_canvasGroup() {
    if (!_canvasGroup) _canvasGroup = GetComponent<Platform::CanvasGroup>();
    if (!_canvasGroup) _canvasGroup = Object().AddComponent<Platform::CanvasGroup>();
    return _canvasGroup.Get();
}

// Lists the configurable fields by name. Runtime state, such as CurrentWindowState, the rest
// places and the remembered alphas, is left out because Initialization and the transitions produce
// it.
void Window::Describe(Platform::FieldVisitor& f) {
    f("stateOnAwake", stateOnAwake);
    f("CloseButton", CloseButton);
    f("OpenButton", OpenButton);
    f("SwitchButton", SwitchButton);
    f("UseAudio", UseAudio);
    f("PlayAudioAfterSceneLoad", PlayAudioAfterSceneLoad);
    f("AudioOnOpen", AudioOnOpen);
    f("AudioOnClose", AudioOnClose);
    f("Disengageable", Disengageable);
    f("CloseOnAnyWindowOpen", CloseOnAnyWindowOpen);
    f("CloseOnOutsideClick", CloseOnOutsideClick);
    f("disableCanvasOnClose", disableCanvasOnClose);
    f("disableRaycastOnClose", disableRaycastOnClose);
    f("_canvas", _canvas);
    f("_graphicRaycaster", _graphicRaycaster);
    f("Close_OpenMethod", Close_OpenMethod);
    f("ShowingSpeed", ShowingSpeed);
    f("Curve", Curve);
    f("Animator", Animator);
    f("OpenTriggerAnimatorParameter", OpenTriggerAnimatorParameter);
    f("CloseTriggerAnimatorParameter", CloseTriggerAnimatorParameter);
    f("SpeedAnimatorParameter", SpeedAnimatorParameter);
    f("SideAppear_Curve1", SideAppear_Curve1);
    f("SideAppear_Curve2", SideAppear_Curve2);
    f("SideAppear_bounceValue", SideAppear_bounceValue);
    f("SideAppear_bounceTime", SideAppear_bounceTime);
    f("SideAppear_OpenDelay", SideAppear_OpenDelay);
    f("SideAppear_CloseDelay", SideAppear_CloseDelay);
    f("SideAppear_Speed", SideAppear_Speed);
    f("SideAppear_Up", SideAppear_Up);
    f("SideAppear_Right", SideAppear_Right);
    f("SideAppear_Down", SideAppear_Down);
    f("SideAppear_Left", SideAppear_Left);
    f("SideAppear_Backgrounds", SideAppear_Backgrounds);
    f("SideAppear_Backgrounds_CanvasRenderers", SideAppear_Backgrounds_CanvasRenderers);
    f("PopUpScale_Speed", PopUpScale_Speed);
    f("PopUpScale_OpenScaleCurve", PopUpScale_OpenScaleCurve);
    f("PopUpScale_CloseScaleCurve", PopUpScale_CloseScaleCurve);
    f("PopUpScale_AlphaCurve", PopUpScale_AlphaCurve);
    f("PopUpScale_ScaledPanel", PopUpScale_ScaledPanel);
    f("PopUpScale_StartScale", PopUpScale_StartScale);
    f("camera", camera);
}

// ---- lifecycle ----------------------------------------------------------------------------

void Window::Awake() { LoadClock().Listen(); }

void Window::OnEnable() {
    // The callback captures this, so the subscription lasts only while the window is enabled.
    windowOpened = windowOpenEventStatic().Add([this](Window* w) { OnWindowOpen(w); });
}

void Window::OnDisable() { windowOpened.Reset(); }

void Window::Start() { EnsureInitialized(); }

// The show and hide methods begin with this call. Without it, a window opened before Start would
// be put back into its stateOnAwake when Start finally ran Initialization. The flag is set before
// the call because Initialization itself shows or hides the window, which comes back here and must
// return at once.
void Window::EnsureInitialized() {
    if (initialized) return;
    initialized = true;
    Initialization();
}

void Window::Initialization() {
    // Set here as well, so a direct call to this virtual method also counts as the one
    // initialization.
    initialized = true;
    m_canvasGroup();
    if (OpenButton) openClick = OpenButton->onClick.Add([this] { Open(); });
    if (CloseButton) closeClick = CloseButton->onClick.Add([this] { Close(); });
    if (SwitchButton) switchClick = SwitchButton->onClick.Add([this] { Switch(); });
    // Connected before the first state is applied, so the raycaster also follows the starting
    // state.
    switchSubscription = SwitchEvent.Add([this](bool opening) { OnSwitch(opening); });
    // Calls the instant methods directly instead of Open or Close: a window that starts open does
    // not raise windowOpenEventStatic, and no animated transition plays at the start.
    if (stateOnAwake == WindowStatesAwake::Open) Open_Instantly();
    else Close_Instantly();
    // The design position of each side panel becomes the visible end of its slide. Only one axis
    // is kept: y for the upper and lower panels, x for the left and right ones. The panels must
    // still be at their design places here; the instant methods above do not move them.
    if (auto* r = RectOf(SideAppear_Up)) sideAppear_UpDefY = r->anchoredPosition.y;
    if (auto* r = RectOf(SideAppear_Right)) sideAppear_RightDefX = r->anchoredPosition.x;
    if (auto* r = RectOf(SideAppear_Down)) sideAppear_DownDefY = r->anchoredPosition.y;
    if (auto* r = RectOf(SideAppear_Left)) sideAppear_LeftDefX = r->anchoredPosition.x;
    // The design alpha of each background is the value its fade returns to. An empty slot keeps 0,
    // so the indexes of the two lists stay aligned.
    SideAppear_Backgrounds_alphas.assign(SideAppear_Backgrounds.size(), 0.0f);
    for (size_t i = 0; i < SideAppear_Backgrounds.size(); ++i)
        if (auto* image = SideAppear_Backgrounds[i].Get()) SideAppear_Backgrounds_alphas[i] = image->color.a;
    SideAppear_Backgrounds_CanvasRenderers_alphas.assign(SideAppear_Backgrounds_CanvasRenderers.size(), 0.0f);
    for (size_t i = 0; i < SideAppear_Backgrounds_CanvasRenderers.size(); ++i)
        if (auto* group = SideAppear_Backgrounds_CanvasRenderers[i].Get()) SideAppear_Backgrounds_CanvasRenderers_alphas[i] = group->alpha;
}

void Window::OnWindowOpen(Window* window) {
    // The opening window receives its own announcement too and must not close itself.
    if (window != this && CloseOnAnyWindowOpen) Close();
}

void Window::OnSwitch(bool opening) {
    // Runs at the start of a transition, so a closing window stops taking raycasts before it has
    // finished disappearing.
    if (auto* raycaster = _graphicRaycaster.Get(); raycaster && disableRaycastOnClose) raycaster->SetEnabled(opening);
    // The comparison is strict. With the default of 1 second, a switch 0.5 s after a load is
    // silent and one after 1.5 s is heard. This also mutes the switch made by Initialization just
    // after a load.
    if (UseAudio && LoadClock().Since() > PlayAudioAfterSceneLoad) {
        Audio::AudioField& field = opening ? AudioOnOpen : AudioOnClose;
        field.Play(field.GetClip(-1), 1);
    }
}

void Window::Update() {
    if (!CloseOnOutsideClick) return;
    Vec2 position;
    // A touch counts when it begins, a mouse click when the button is released. Frames with
    // neither leave before any geometry is computed.
    if (Platform::Input::TouchCount() > 0 && Platform::Input::GetTouch(0).phase == Platform::TouchPhase::Began)
        position = Platform::Input::GetTouch(0).position;
    else if (Platform::Input::GetMouseButtonUp(0))
        position = Platform::Input::MousePosition();
    else
        return;
    // Only a fully opened window reacts, so a tap during a transition is ignored. If a button
    // opens an instant window in frame 500, the state is already Opened in that frame, and the
    // frame check keeps the same tap from closing it.
    if (CurrentWindowState != States::Opened || openedFrame == Platform::Time::FrameCount()) return;
    Platform::RectTransform* rect = GetRectTransform();
    if (!rect) return;
    // Without a camera the test uses the canvas position of the tap; with one, the point is
    // replaced by the camera's world position.
    Vec2 world = Platform::Canvas::ScreenToCanvas(position);
    if (Platform::Camera* cam = camera.Get()) world = cam->ScreenToWorldPoint({position, 0}).XY();
    if (!rect->ContainsWorldPoint(world)) Close();
}

// ---- entry points -------------------------------------------------------------------------

void Window::Open() {
    EnsureInitialized();
    // Activation comes before the dispatch because a routine needs an active object, and
    // OpenSlowlyPanel does not activate anything itself.
    if (Disengageable) Object().SetActive(true);
    if (disableCanvasOnClose && _canvas) _canvas->SetEnabled(true);
    openedFrame = Platform::Time::FrameCount();
    // Announced before this window's own transition starts, so windows with CloseOnAnyWindowOpen
    // are told to close first. It is raised even if this window is already open.
    windowOpenEventStatic().Raise(this);
    switch (Close_OpenMethod) {
        case Methods::Animator: Open_Animator(false); break;
        case Methods::Instantly: Open_Instantly(); break;
        case Methods::Slowly: OpenSlowlyPanel(); break;
        case Methods::SideAppearCurve: Open_SideAppearCurve(); break;
        case Methods::SideAppearConstant: Open_SideAppearConstant(); break;
        case Methods::ScaledPopUp: Open_ScaledPopUp(); break;
    }
}

void Window::Close() {
    EnsureInitialized();
    switch (Close_OpenMethod) {
        case Methods::Animator: Close_Animator(false); break;
        case Methods::Instantly: Close_Instantly(); break;
        case Methods::Slowly: CloseSlowlyPanel(); break;
        case Methods::SideAppearCurve: Close_SideAppearCurve(); break;
        case Methods::SideAppearConstant: Close_SideAppearConstant(); break;
        case Methods::ScaledPopUp: Close_ScaledPopUp(); break;
    }
}

void Window::Switch() {
    // A window still on its way out counts as closed, so switching in the middle of a closing
    // transition turns it round.
    if (IsClosedOrClosing()) Open();
    else Close();
}

void Window::Switch(bool state) {
    if (state) Open();
    else Close();
}

// Goes straight to the instant methods whatever Close_OpenMethod says, and so does not raise
// windowOpenEventStatic.
void Window::SwitchState() {
    EnsureInitialized();
    if (IsClosedOrClosing()) Open_Instantly();
    else Close_Instantly();
}

// Called once the window is hidden. Doing this at the start of a close would take the object away
// before its transition could be seen.
void Window::SetClosedVisibility() {
    if (Disengageable) Object().SetActive(false);
    if (disableCanvasOnClose && _canvas) _canvas->SetEnabled(false);
}

// Stops everything running on this component, because the slide, background and scale routines
// keep no handle of their own. The two stored handles are cleared so that they do not refer to
// stopped routines.
void Window::StopTransitions() {
    StopAllRoutines();
    openingCoroutine = {};
    closingCoroutine = {};
}

// ---- Animator -----------------------------------------------------------------------------

void Window::Open_Animator(bool instantly) {
    EnsureInitialized();
    SwitchEvent.Raise(true);
    OpenEvent.Raise();
    EndOpenEvent.Raise();
    if (!Animator) Animator = GetComponent<Platform::Animator>();
    // An already open window does not fire the trigger again, except when instantly is set.
    // Initialization depends on that exception: CurrentWindowState is Opened from construction,
    // before anything has been shown.
    if (Platform::Animator* animator = Animator.Get(); animator && (instantly || CurrentWindowState != States::Opened)) {
        animator->SetTrigger(OpenTriggerAnimatorParameter);
        animator->SetFloat(SpeedAnimatorParameter, instantly ? 10000.0f : 1.0f);
    }
    CurrentWindowState = States::Opened;
}

// Mirror of Open_Animator: Closed and EndCloseEvent come within the call, while the animation may
// still be playing.
void Window::Close_Animator(bool instantly) {
    EnsureInitialized();
    SwitchEvent.Raise(false);
    CloseEvent.Raise();
    EndCloseEvent.Raise();
    if (!Animator) Animator = GetComponent<Platform::Animator>();
    if (Platform::Animator* animator = Animator.Get(); animator && (instantly || CurrentWindowState != States::Closed)) {
        animator->SetTrigger(CloseTriggerAnimatorParameter);
        animator->SetFloat(SpeedAnimatorParameter, instantly ? 10000.0f : 1.0f);
    }
    CurrentWindowState = States::Closed;
}

// ---- Instantly ----------------------------------------------------------------------------

void Window::Open_Instantly() {
    EnsureInitialized();
    if (Disengageable) Object().SetActive(true);
    if (disableCanvasOnClose && _canvas) _canvas->SetEnabled(true);
    // A fade or slide still running would otherwise finish the other way later.
    StopTransitions();
    if (Close_OpenMethod == Methods::Animator) Open_Animator(true);
    SwitchEvent.Raise(true);
    OpenEvent.Raise();
    EndOpenEvent.Raise();
    // The group is set directly even when an animator is used, so the window ends opaque and
    // accepting input.
    Platform::CanvasGroup* group = m_canvasGroup();
    group->alpha = 1;
    group->blocksRaycasts = true;
    group->interactable = true;
    CurrentWindowState = States::Opened;
    // Recorded here too, since this method can be reached without Open, for example through
    // SwitchState.
    openedFrame = Platform::Time::FrameCount();
}

void Window::Close_Instantly() {
    EnsureInitialized();
    StopTransitions();
    if (Close_OpenMethod == Methods::Animator) Close_Animator(true);
    SwitchEvent.Raise(false);
    CloseEvent.Raise();
    EndCloseEvent.Raise();
    Platform::CanvasGroup* group = m_canvasGroup();
    group->alpha = 0;
    group->blocksRaycasts = false;
    group->interactable = false;
    CurrentWindowState = States::Closed;
    // Comes last, after the events and the state, so listeners are called before this method
    // deactivates the object.
    SetClosedVisibility();
}

// ---- Slowly -------------------------------------------------------------------------------

void Window::OpenSlowlyPanel() {
    EnsureInitialized();
    SwitchEvent.Raise(true);
    OpenEvent.Raise();
    // Each fade stops the other, so Close then Open within one fade ends open.
    StopRoutine(openingCoroutine);
    StopRoutine(closingCoroutine);
    openingCoroutine = StartRoutine(FadeIn(), "Window.FadeIn");
}

void Window::CloseSlowlyPanel() {
    EnsureInitialized();
    SwitchEvent.Raise(false);
    CloseEvent.Raise();
    StopRoutine(closingCoroutine);
    StopRoutine(openingCoroutine);
    closingCoroutine = StartRoutine(FadeOut(), "Window.FadeOut");
}

// Input is accepted from the first frame of the fade. ShowingSpeed must be above 0 or the loop
// never ends; the default of 8 gives a fade of about 0.125 s.
Platform::Routine Window::FadeIn() {
    Platform::CanvasGroup* group = m_canvasGroup();
    CurrentWindowState = States::Opening;
    group->interactable = true;
    group->blocksRaycasts = true;
    // Starting from the present alpha lets an interrupted fade-out turn round without a jump. From
    // 0.3, with the curve at 0.5, alpha is 0.3 + 0.7 * 0.5 = 0.65.
    float a0 = group->alpha;
    float t = 0;
    while (t < 1) {
        // The clamp keeps a curve that overshoots from pushing alpha outside the range between the
        // start value and 1.
        m_canvasGroup()->alpha = a0 + (1 - a0) * Platform::Mathf::Clamp01(Curve.Evaluate(t));
        co_await Platform::WaitFrames(1);
        t += Platform::Time::DeltaTime() * ShowingSpeed;
    }
    // The last step usually carries t past 1 without showing the end of the curve, so the final
    // value is set exactly.
    m_canvasGroup()->alpha = 1;
    CurrentWindowState = States::Opened;
    openedFrame = Platform::Time::FrameCount();
    EndOpenEvent.Raise();
}

// Input is cut off before the first step, so a fading window cannot be clicked.
Platform::Routine Window::FadeOut() {
    Platform::CanvasGroup* group = m_canvasGroup();
    CurrentWindowState = States::Closing;
    group->interactable = false;
    group->blocksRaycasts = false;
    float a0 = group->alpha;
    float t = 0;
    while (t < 1) {
        // Goes from the present alpha down to 0. From 0.8, with the curve at 0.25, alpha is 0.8 -
        // 0.2 = 0.6.
        m_canvasGroup()->alpha = a0 - a0 * Platform::Mathf::Clamp01(Curve.Evaluate(t));
        co_await Platform::WaitFrames(1);
        t += Platform::Time::DeltaTime() * ShowingSpeed;
    }
    m_canvasGroup()->alpha = 0;
    CurrentWindowState = States::Closed;
    SetClosedVisibility();
    EndCloseEvent.Raise();
}

// ---- SideAppearCurve / SideAppearConstant -------------------------------------------------

AnimationCurve Window::GetSideAppearBounceCurve(float maxVal) const {
    // A panel resting on its anchor line does not move; without a distance there is no overshoot.
    float peak = maxVal != 0 ? (SideAppear_bounceValue + maxVal) / maxVal : 1.0f;
    // The peak is a fraction of the resting distance. With a bounce value of 20, a panel resting
    // at 200 peaks at 220 / 200 = 1.1, and one resting at 100 at 1.2. SideAppear_bounceTime has to
    // lie between 0 and 1 to keep the keys in time order.
    return AnimationCurve({{0, 0, 4.574458f, 4.574458f}, {SideAppear_bounceTime, peak, 0, 0}, {1, 1, 0, 0}});
}

// The flag chooses the curve: false uses the configured SideAppear curves, true builds one for
// each panel from its own distance.
void Window::Open_SideAppearCurve() { OpenSideAppear(false); }
void Window::Open_SideAppearConstant() { OpenSideAppear(true); }
void Window::Close_SideAppearCurve() { CloseSideAppear(false); }
void Window::Close_SideAppearConstant() { CloseSideAppear(true); }

void Window::OpenSideAppear(bool constant) {
    EnsureInitialized();
    // Opening twice neither restarts the slide nor repeats the events. The check depends on
    // EnsureInitialized having run, because the state reads Opened until then and a first call
    // would return here.
    if (!IsClosedOrClosing()) return;
    if (Disengageable) Object().SetActive(true);
    if (disableCanvasOnClose && _canvas) _canvas->SetEnabled(true);
    // Set before the events, so a listener sees Opening, and one that asks for this opening again
    // is turned away by the check above.
    CurrentWindowState = States::Opening;
    SwitchEvent.Raise(true);
    OpenEvent.Raise();
    StopTransitions();
    openingCoroutine = StartRoutine(SideAppearOpening(constant), "Window.SideAppearOpening");
}

void Window::CloseSideAppear(bool constant) {
    EnsureInitialized();
    // The counterpart of the check in OpenSideAppear: a closed or closing window is left alone,
    // without events.
    if (IsClosedOrClosing()) return;
    CurrentWindowState = States::Closing;
    SwitchEvent.Raise(false);
    CloseEvent.Raise();
    StopTransitions();
    closingCoroutine = StartRoutine(SideAppearClosing(constant), "Window.SideAppearClosing");
}

// Starts one routine per existing panel and returns at once; the calling routine does the waiting.
void Window::SlidePanels(bool opening, bool constant) {
    struct Panel {
        Platform::RectTransform* rect;
        float rest;
        bool vertical;
    };
    const Panel panels[] = {{RectOf(SideAppear_Up), sideAppear_UpDefY, true},
                            {RectOf(SideAppear_Right), sideAppear_RightDefX, false},
                            {RectOf(SideAppear_Down), sideAppear_DownDefY, true},
                            {RectOf(SideAppear_Left), sideAppear_LeftDefX, false}};
    for (const Panel& p : panels) {
        if (!p.rect) continue;
        // The distance is taken without its sign, so panels resting at 200 and -200 get the same
        // bounce.
        AnimationCurve curve = constant ? GetSideAppearBounceCurve(std::fabs(p.rest)) : SideAppear_Curve1;
        // The hidden place is the resting place mirrored across the anchor line: a panel resting
        // at 200 slides in from -200, and one resting at -150 from 150.
        float from = -p.rest, to = p.rest;
        if (!opening) {
            // The slide-out runs from -r to r along the mirrored curve, which goes from 1 down to 0,
            // so the panel ends hidden at -r. Stepped as r to -r along 1 - mirror: the same values,
            // and the exact last value is the hidden place rather than a jump back to r.
            curve = OneMinus(Help::InverseCurve::Get(constant ? curve : SideAppear_Curve2));
            std::swap(from, to);
        }
        // The panel may be destroyed during the slide, so the step function holds a reference it
        // can test instead of the raw rectangle pointer.
        Platform::Ref<Platform::SceneObject> target = &p.rect->Object();
        bool vertical = p.vertical;
        StartRoutine(Lerper::LerpFloatIE(from, to, SideAppear_Speed, std::move(curve),
                                         [target, vertical](float v) {
                                             if (!target) return;
                                             Platform::RectTransform* r = target->GetRectTransform();
                                             if (vertical) r->anchoredPosition.y = v;
                                             else r->anchoredPosition.x = v;
                                         }),
                     "Window.SlidePanel");
    }
}

// Fades between 0 and each background's remembered alpha, not 1, so a dimmer designed at 0.6 opens
// to 0.6 and closes from 0.6.
void Window::FadeBackgrounds(bool opening, float speed, const AnimationCurve& curve) {
    for (size_t i = 0; i < SideAppear_Backgrounds.size(); ++i) {
        Platform::Ref<Platform::Image> image = SideAppear_Backgrounds[i];
        if (!image) continue;
        // The alphas are measured once in Initialization; an entry added to the list later has
        // none and uses 0.
        float rest = i < SideAppear_Backgrounds_alphas.size() ? SideAppear_Backgrounds_alphas[i] : 0.0f;
        StartRoutine(Lerper::LerpFloatIE(opening ? 0 : rest, opening ? rest : 0, speed, curve,
                                         [image](float a) {
                                             if (image) image->color.a = a;
                                         }),
                     "Window.FadeBackground");
    }
    for (size_t i = 0; i < SideAppear_Backgrounds_CanvasRenderers.size(); ++i) {
        Platform::Ref<Platform::CanvasGroup> group = SideAppear_Backgrounds_CanvasRenderers[i];
        if (!group) continue;
        float rest = i < SideAppear_Backgrounds_CanvasRenderers_alphas.size() ? SideAppear_Backgrounds_CanvasRenderers_alphas[i] : 0.0f;
        StartRoutine(Lerper::LerpFloatIE(opening ? 0 : rest, opening ? rest : 0, speed, curve,
                                         [group](float a) {
                                             if (group) group->alpha = a;
                                         }),
                     "Window.FadeBackground");
    }
}

// Input stays off until the panels have arrived, unlike FadeIn, which accepts it at once.
Platform::Routine Window::SideAppearOpening(bool constant) {
    m_canvasGroup()->interactable = false;
    m_canvasGroup()->blocksRaycasts = false;
    co_await Platform::WaitSeconds(SideAppear_OpenDelay);
    // Raised only after the delay, so a window that was hidden remains invisible while it waits.
    m_canvasGroup()->alpha = 1;
    SlidePanels(true, constant);
    FadeBackgrounds(true, SideAppear_Speed, AnimationCurve::EaseInOut(0, 0, 1, 1));
    // The slides and fades are separate routines, and this one waits for their planned length
    // rather than for their end. At the default speed of 2 that is 0.5 s. SideAppear_Speed must be
    // above 0.
    co_await Platform::WaitSeconds(1 / SideAppear_Speed);
    CurrentWindowState = States::Opened;
    openedFrame = Platform::Time::FrameCount();
    m_canvasGroup()->interactable = true;
    m_canvasGroup()->blocksRaycasts = true;
    EndOpenEvent.Raise();
}

Platform::Routine Window::SideAppearClosing(bool constant) {
    m_canvasGroup()->interactable = false;
    m_canvasGroup()->blocksRaycasts = false;
    co_await Platform::WaitSeconds(SideAppear_CloseDelay);
    SlidePanels(false, constant);
    FadeBackgrounds(false, SideAppear_Speed, AnimationCurve::EaseInOut(0, 0, 1, 1));
    co_await Platform::WaitSeconds(1 / SideAppear_Speed);
    // The window as a whole keeps its alpha during the slide and is hidden only after it; until
    // then just the panels and backgrounds change.
    m_canvasGroup()->alpha = 0;
    CurrentWindowState = States::Closed;
    SetClosedVisibility();
    EndCloseEvent.Raise();
}

// ---- ScaledPopUp --------------------------------------------------------------------------

void Window::Open_ScaledPopUp() {
    EnsureInitialized();
    SwitchEvent.Raise(true);
    OpenEvent.Raise();
    StopTransitions();
    // A routine cannot start on an inactive object, so the activation comes first.
    if (Disengageable) Object().SetActive(true);
    if (disableCanvasOnClose && _canvas) _canvas->SetEnabled(true);
    openingCoroutine = StartRoutine(PopUpOpening(), "Window.PopUpOpening");
}

void Window::Close_ScaledPopUp() {
    EnsureInitialized();
    SwitchEvent.Raise(false);
    CloseEvent.Raise();
    StopTransitions();
    closingCoroutine = StartRoutine(PopUpClosing(), "Window.PopUpClosing");
}

// The group becomes opaque in one step after the delay; the visible motion comes from the panel's
// scale and the background fades. The window takes input from the beginning, even during the
// delay.
Platform::Routine Window::PopUpOpening() {
    CurrentWindowState = States::Opening;
    m_canvasGroup()->interactable = true;
    m_canvasGroup()->blocksRaycasts = true;
    co_await Platform::WaitSeconds(SideAppear_OpenDelay);
    m_canvasGroup()->alpha = 1;
    FadeBackgrounds(true, PopUpScale_Speed, PopUpScale_AlphaCurve);
    // The scaled panel is optional. Without one, the backgrounds still fade and the end event
    // still follows.
    if (Platform::Ref<Platform::SceneObject> panel = PopUpScale_ScaledPanel) {
        // One factor for all three axes keeps the panel's proportions. With the default of 0.5 it
        // grows from half size to full size.
        float s = PopUpScale_StartScale;
        StartRoutine(Lerper::LerpVector3IE({s, s, s}, {1, 1, 1}, PopUpScale_Speed, PopUpScale_OpenScaleCurve,
                                           [panel](Vec3 v) {
                                               if (panel) panel->GetTransform().SetLocalScale(v);
                                           }),
                     "Window.PopUpScale");
    }
    co_await Platform::WaitSeconds(1 / SideAppear_Speed);
    CurrentWindowState = States::Opened;
    openedFrame = Platform::Time::FrameCount();
    EndOpenEvent.Raise();
}

// Turns input off at once, then after the delay shrinks the panel back to the start scale while
// the backgrounds fade out.
Platform::Routine Window::PopUpClosing() {
    CurrentWindowState = States::Closed;
    m_canvasGroup()->interactable = false;
    m_canvasGroup()->blocksRaycasts = false;
    co_await Platform::WaitSeconds(SideAppear_CloseDelay);
    FadeBackgrounds(false, PopUpScale_Speed, PopUpScale_AlphaCurve);
    if (Platform::Ref<Platform::SceneObject> panel = PopUpScale_ScaledPanel) {
        float s = PopUpScale_StartScale;
        StartRoutine(Lerper::LerpVector3IE({1, 1, 1}, {s, s, s}, PopUpScale_Speed, PopUpScale_CloseScaleCurve,
                                           [panel](Vec3 v) {
                                               if (panel) panel->GetTransform().SetLocalScale(v);
                                           }),
                     "Window.PopUpScale");
    }
    co_await Platform::WaitSeconds(1 / SideAppear_Speed);
    // The shrunken panel is still visible at its start scale, so the group's alpha is what finally
    // hides it.
    m_canvasGroup()->alpha = 0;
    SetClosedVisibility();
    EndCloseEvent.Raise();
}

// Call it before Initialization, which measures the resting places; a panel found later would have
// no place measured for it.
void Window::FindSidePanels() {
    auto take = [this](const char* name, Platform::Ref<Platform::SceneObject>& field) {
        for (size_t i = 0; i < Object().ChildCount(); ++i) {
            Platform::SceneObject* child = Object().Child(i);
            // The first child with the right name and a rectangle transform wins. If none matches,
            // the field keeps what it had.
            if (child && child->Name() == name && child->GetRectTransform()) {
                field = child;
                return;
            }
        }
    };
    take("Left", SideAppear_Left);
    take("Right", SideAppear_Right);
    take("Down", SideAppear_Down);
    take("Up", SideAppear_Up);
}

}  // namespace VeskPack::UI
