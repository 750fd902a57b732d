/*
 * A detached thread blocks in getline and queues lines under a mutex, while the owner empties the
 * queue without waiting for input.
 */
#include "app/ConsoleReader.h"

#include <iostream>
#include <mutex>
#include <thread>

namespace Quillmere::App {

struct ConsoleReader::Shared {
    std::mutex mutex;
    std::vector<std::string> lines;
    bool ended = false;
};

ConsoleReader::ConsoleReader() : shared(std::make_shared<Shared>()) {
    // The thread holds its own shared_ptr, not this, so the queue outlives a destroyed reader
    // while getline still blocks.
    std::thread([s = shared] {
        std::string line;
        while (std::getline(std::cin, line)) {
            std::lock_guard<std::mutex> lock(s->mutex);
            s->lines.push_back(line);
        }
        std::lock_guard<std::mutex> lock(s->mutex);
        s->ended = true;
    }).detach();
}

ConsoleReader::~ConsoleReader() = default;

std::vector<std::string> ConsoleReader::Take() {
    std::lock_guard<std::mutex> lock(shared->mutex);
    // Moving the vector out leaves it empty, so each line is handed over once.
    return std::move(shared->lines);
}

bool ConsoleReader::Ended() {
    std::lock_guard<std::mutex> lock(shared->mutex);
    return shared->ended && shared->lines.empty();
}

}  // namespace Quillmere::App
