#pragma once
// The driver dump's section "challenges", registered by the menu canvas: everything a player
// sees of the challenges, with screen points to tap.
//
// {"tabs": [{"index", "page", "title", "selected", "button"}],
//  "open", "state", "view" ("groups" or "group"), "group", "title", "back": button,
//  "groups": [{"id", "title", "challenges", "done", "button"}],
//  "buttons": [{"index", "item", "level", "name", "state", "available", "task", "time", "button"}],
//  "start": {"open", "state", "title", "task", "time", "start": button},
//  "lose": {"open", "state", "available", "found", "addTime": button, "retry": button},
//  "countdown": {"item", "count", "seconds", "time", "started", "found", "all"} or null}
// A button is {"path", "screen": [x, y], "interactable", "onScreen"}: interactable when it is
// active and can be pressed; onScreen when its point is inside the screen. "buttons" lists the
// challenge buttons of the opened group (the hidden ones are left out); "task" is the plain text.
#include <nlohmann/json.hpp>

namespace Platform {
class Button;
}

namespace Quillmere {

class MenuCanvas;

namespace ChallengeDump {
nlohmann::ordered_json State(const MenuCanvas* menu);
// A button's entry (null for no button).
nlohmann::ordered_json ButtonEntry(Platform::Button* button);
}  // namespace ChallengeDump

}  // namespace Quillmere
