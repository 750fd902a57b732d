#pragma once
// The parts of the driver's state dump that it reads straight from the game's singletons:
// the level manager's menu and play state, the current level's asset name, and the current
// episode with its hidden objects. Each is null (the objects an empty list) while the game
// has no level manager, level or episode.
#include <nlohmann/json.hpp>

namespace Quillmere::App {

class GameDump {
public:
    using Value = nlohmann::ordered_json;

    static Value InMenu();
    static Value GameRunning();
    static Value Level();
    // {"kind":"carrier"|"challenge","template":i,"collected":c,"all":a}
    static Value Episode();
    // Every hidden object of the episode: {"path","sprite","state","active"}.
    static Value Objects();
    // The episode's other tappable things that a player sees (props that give up objects, doors):
    // {"path","kind","tappable"}; "tappable" turns false once a prop has given up its object.
    static Value Interactives();
};

}  // namespace Quillmere::App
