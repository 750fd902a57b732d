/*
 * Runs an on/off switch that animates a knob and two colours and can keep its state in the
 * preference store. Clicks and calls end in one of the two WithoutNotification setters, which
 * record CurrentState, restart the animation and save; SwitchOn and SwitchOff raise the events
 * before that. Awake must record handlerPos before its first switch, because SetVisualValue places
 * the knob relative to it.
 */
#include "game/ui/Switcher.h"

#include <cstdio>

#include "platform/assets/Field.h"
#include "platform/assets/TypeRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"

namespace VeskPack::UI {
using Platform::PreferenceStore;
QM_REGISTER_COMPONENT(Switcher);

void Switcher::Describe(Platform::FieldVisitor& f) {
    f("StateOnStart", StateOnStart);
    f("Reverse", Reverse);
    f("SwitchSpeed", SwitchSpeed);
    f("Handler", Handler);
    f("BackgroundColorOn", BackgroundColorOn);
    f("BackgroundColorOff", BackgroundColorOff);
    f("HandlerColorOn", HandlerColorOn);
    f("HandlerColorOff", HandlerColorOff);
    f("Saveable", Saveable);
    f("ID", ID);
    f("DebugMode", DebugMode);
}

Platform::Image* Switcher::BackgroundImage() {
    if (!_image) _image = GetComponent<Platform::Image>();
    return _image.Get();
}

Platform::Image* Switcher::CircleImage() {
    if (!_circleImage && Handler) _circleImage = Handler->GetComponent<Platform::Image>();
    return _circleImage.Get();
}

void Switcher::Awake() {
    if (!_button) _button = GetComponent<Platform::Button>();
    if (Platform::Button* button = _button.Get()) click = button->onClick.Add([this] { Switch(); });
    // The knob's scene position is one end of its travel; the other is the same position negated.
    if (Handler && Handler->GetRectTransform()) handlerPos = Handler->GetRectTransform()->anchoredPosition;
    if (Saveable) {
        // An empty ID is logged and then falls through to StateOnStart, as does a key with nothing
        // stored.
        if (ID.empty()) {
            Platform::Log::Error(" Warning! " + Object().Name() + "'s  ID is null.");
        } else if (PreferenceStore::Current().HasKey(ID)) {
            // Goes through the notifying path, so listeners already subscribed hear of the
            // restored state.
            Switch(PreferenceStore::Current().GetInt(ID) > 0);
            return;
        }
    }
    // With Saveable and an ID set, this also stores StateOnStart, and later starts restore it from
    // the store.
    Switch(StateOnStart);
}

void Switcher::Switch() { Switch(!CurrentState); }

void Switcher::Switch(bool state) {
    if (state) SwitchOn(1);
    else SwitchOff(1);
}

void Switcher::SwitchOn(float speedMult) {
    // Listeners run before CurrentState changes, so they must take the new state from
    // SwitchEvent's argument.
    OnEvent.Raise();
    SwitchEvent.Raise(true);
    SwitchOnWithoutNotification(speedMult);
}

void Switcher::SwitchOff(float speedMult) {
    OffEvent.Raise();
    SwitchEvent.Raise(false);
    SwitchOffWithoutNotification(speedMult);
}

void Switcher::SwitchWithoutNotification() { SwitchWithoutNotification(!CurrentState); }

void Switcher::SwitchWithoutNotification(bool state) {
    if (state) SwitchOnWithoutNotification(1);
    else SwitchOffWithoutNotification(1);
}

void Switcher::SwitchOnWithoutNotification(float speedMult) {
    if (DebugMode) Platform::Log::Info("switching to on");
    CurrentState = true;
    // Without this, the earlier animation would go on writing its own values to the same knob and
    // colours.
    StopRoutine(switchCor);
    // An inactive switcher cannot run its animation: it shows its end at once.
    if (IsActiveAndEnabled() || Object().IsActiveInHierarchy()) switchCor = StartRoutine(Animate(true, speedMult), "Switcher.Animate");
    else SetVisualValue(1);
    SetSave(true);
}

void Switcher::SwitchOffWithoutNotification(float speedMult) {
    if (DebugMode) Platform::Log::Info("switching to off");
    CurrentState = false;
    StopRoutine(switchCor);
    if (IsActiveAndEnabled() || Object().IsActiveInHierarchy()) switchCor = StartRoutine(Animate(false, speedMult), "Switcher.Animate");
    else SetVisualValue(0);
    SetSave(false);
}

Platform::Routine Switcher::Animate(bool on, float speedMult) {
    if (speedMult < 0) {
        SetVisualValue(on ? 1.0f : 0.0f);
        co_return;
    }
    // The run starts at the opposite look, not at the present one, so switching on while already
    // on replays the whole animation.
    float t = 0;
    while (t < 1) {
        SetVisualValue(on ? t : 1 - t);
        co_await Platform::WaitFrames(1);
        // A SwitchSpeed of 4 with a multiplier of 1 takes about a quarter of a second.
        t += Platform::Time::DeltaTime() * speedMult * SwitchSpeed;
    }
    // The loop ends without drawing t at 1 or above: after 0.95 the next step may be 1.05, so the
    // exact end is set here.
    SetVisualValue(on ? 1.0f : 0.0f);
}

void Switcher::SetVisualValue(float value) {
    float v = Platform::Mathf::Clamp01(value);
    // Reverse swaps only the two looks; CurrentState and the saved value keep their meaning.
    float a = Reverse ? 1 - v : v;
    // The eased e moves the knob, while the colours below follow the plain a.
    float e = a < 0.5f ? 2 * a * a : 1 - 2 * (1 - a) * (1 - a);
    // Maps 0..1 to -1..1. For a = 0.25, e is 0.125 and the factor -0.75, so a handlerPos x of 20
    // puts the knob at -15.
    if (Handler && Handler->GetRectTransform()) Handler->GetRectTransform()->anchoredPosition = handlerPos * (2 * e - 1);
    if (Platform::Image* background = BackgroundImage())
        background->color = BackgroundColorOff + (BackgroundColorOn - BackgroundColorOff) * a;
    if (Platform::Image* circle = CircleImage()) circle->color = HandlerColorOff + (HandlerColorOn - HandlerColorOff) * a;
}

void Switcher::SetSave(bool state) {
    if (!Saveable || ID.empty()) return;
    PreferenceStore& store = PreferenceStore::Current();
    // Both values fit the "above 0 means on" test in Awake.
    store.SetInt(ID, state ? 1 : -1);
    store.Save();
}

void Switcher::ResetSave() {
    Platform::Log::Info("Key '" + ID + "' on the object '" + Object().Name() + "' was deleted");
    // CurrentState and the look stay as they are, and the next switch of a Saveable switcher
    // writes the key again.
    PreferenceStore::Current().DeleteKey(ID);
}

void Switcher::SetRandomID() {
    Platform::Random& random = Platform::Engine::Get().GetRandom();
    uint64_t a = random.Next(), b = random.Next();
    // A version-4 GUID in its usual text form.
    a = (a & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;
    // Sets the top two bits to 10, so the fourth group starts with 8, 9, a or b.
    b = (b & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;
    // 32 hex digits, 4 dashes and the closing null.
    char text[37];
    // a fills the first three groups (32, 16 and 16 bits) and b the last two (16 and 48).
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(a >> 32),
                  static_cast<unsigned>((a >> 16) & 0xFFFF), static_cast<unsigned>(a & 0xFFFF),
                  static_cast<unsigned>(b >> 48), static_cast<unsigned long long>(b & 0xFFFFFFFFFFFFULL));
    // Only the field changes; a state stored under the former ID stays under that key.
    ID = text;
}

}  // namespace VeskPack::UI
