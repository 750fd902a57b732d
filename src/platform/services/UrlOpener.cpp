/*
 * Checks an address, records it, then passes it either to the installed handler or to a newly
 * spawned xdg-open process. The handler and the record are function-local statics shared by all
 * calls, so they last until SetHandler or ClearOpened changes them.
 */
#include "platform/services/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/engine/Log.h"

extern char** environ;

namespace Platform {
namespace {
UrlOpener::Handler& UrlOpenerHandler() {
    static UrlOpener::Handler handler;
    return handler;
}
std::vector<std::string>& UrlOpenerOpened() {
    static std::vector<std::string> opened;
    return opened;
}
// With a start position of 0, rfind can match only at the beginning and does not scan the rest.
bool UrlStartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

bool UrlOpener::IsOpenable(const std::string& url) {
    if (url.size() > 2048) return false;
    if (!UrlStartsWith(url, "https://") && !UrlStartsWith(url, "http://") && !UrlStartsWith(url, "file://")) return false;
    // The unsigned type matters: as a signed char, UTF-8 bytes from 0x80 up would be negative and
    // refused as control characters.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsOpenable(url)) {
        Log::Error("Not opening \"" + url + "\": only http, https and file addresses without spaces are opened");
        return false;
    }
    // Recorded before the attempt, so an address whose opener fails to start is listed too.
    UrlOpenerOpened().push_back(url);
    if (UrlOpenerHandler()) {
        UrlOpenerHandler()(url);
        return true;
    }
    // The desktop's opener gets the address as its only argument; it is not waited for.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno; zero means a child was started, not that a
    // page was shown.
    int r = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (r != 0) {
        Log::Error("Could not start the browser for " + url);
        return false;
    }
    Log::Info("Opened " + url + " in the browser");
    // Openers that have ended are reaped at the next call, so no zombies pile up.
    static std::vector<pid_t> started;
    started.push_back(pid);
    std::erase_if(started, [](pid_t p) {
        int status = 0;
        // Zero means still running and keeps the pid; the pid itself (ended) or -1 (nothing to
        // wait for) drops it.
        return waitpid(p, &status, WNOHANG) != 0;
    });
    return true;
}

void UrlOpener::SetHandler(Handler handler) { UrlOpenerHandler() = std::move(handler); }
const std::vector<std::string>& UrlOpener::Opened() { return UrlOpenerOpened(); }
void UrlOpener::ClearOpened() { UrlOpenerOpened().clear(); }

}  // namespace Platform
