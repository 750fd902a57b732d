#pragma once
// Reads developer console lines from standard input on a thread of its own and hands them to
// the main thread, which runs them between frames (the hand-over is the only shared state).
#include <memory>
#include <string>
#include <vector>

namespace Quillmere::App {

class ConsoleReader {
public:
    ConsoleReader();
    // The thread may be blocked in a read; it is left to end with the process.
    ~ConsoleReader();
    // Lines that arrived since the last call.
    std::vector<std::string> Take();
    // Standard input has ended and every line was taken.
    bool Ended();

private:
    struct Shared;
    std::shared_ptr<Shared> shared;
};

}  // namespace Quillmere::App
