#pragma once
// Opens a web page or a shipped document in the system's browser ("open a URL"). Only
// http://, https:// and file:// addresses of plain text without spaces or control characters
// are opened, each as one argument of the desktop's opener (never through a shell); anything
// else is refused with a log line. Headless runs and tests install a handler that records the
// request instead of opening a browser.
#include <functional>
#include <string>
#include <vector>

namespace Platform {

class UrlOpener {
public:
    using Handler = std::function<void(const std::string& url)>;
    // False (logged) when the address is refused or the opener could not be started.
    static bool Open(const std::string& url);
    // Whether the address is one that Open would hand on.
    static bool IsOpenable(const std::string& url);
    // Replaces the system browser (empty: the browser again).
    static void SetHandler(Handler handler);
    // Every address handed on in this run, oldest first.
    static const std::vector<std::string>& Opened();
    static void ClearOpened();
};

}  // namespace Platform
