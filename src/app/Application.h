#pragma once
// The executable's entry: parses the command line and runs the game headless or in a window.
namespace Quillmere::App {
int Run(int argc, char** argv);
}
