#pragma once
// Developer console commands about the engine itself: loaded scenes, an object's tree, time.
namespace Quillmere::App {
// Registers "scenes", "object PATH", "time" and "timescale X"; safe to call more than once.
void RegisterEngineCommands();
}  // namespace Quillmere::App
