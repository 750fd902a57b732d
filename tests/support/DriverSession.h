#pragma once
// A conversation with the real executable's automation driver: starts
// `quillmere --headless --script - ...` with pipes on its standard input and output, sends one
// command a line and reads its one-line answer, so a test can read a dump and act on what it
// says (tap an object at its screen point, press a button by its path). The game's log goes to
// a file. The process is ended (quit, then killed) when the session goes.
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace QmTest {

class DriverSession {
public:
    using Json = nlohmann::json;

    // args follow "--headless --script -"; logFile receives the game's standard error; env is
    // set in the game's environment (settings are overridden that way).
    DriverSession(const std::string& binary, const std::vector<std::string>& args, const std::filesystem::path& logFile,
                  const std::vector<std::pair<std::string, std::string>>& env = {}) {
        // A game that has already quit closes its end of the pipe: the next write (the quit a
        // session sends when it goes) must fail, not end the test process.
        std::signal(SIGPIPE, SIG_IGN);
        int in[2], out[2];
        if (::pipe(in) != 0) return;
        if (::pipe(out) != 0) {
            ::close(in[0]);
            ::close(in[1]);
            return;
        }
        pid = ::fork();
        if (pid == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (log >= 0) ::dup2(log, 2);
            ::close(in[0]);
            ::close(in[1]);
            ::close(out[0]);
            ::close(out[1]);
            for (auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
            std::vector<std::string> all = {binary, "--headless", "--script", "-"};
            all.insert(all.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (auto& a : all) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(binary.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(in[0]);
        ::close(out[1]);
        toGame = ::fdopen(in[1], "w");
        fromGame = ::fdopen(out[0], "r");
    }
    ~DriverSession() {
        if (toGame) {
            std::fputs("{\"do\":\"quit\"}\n", toGame);
            std::fclose(toGame);
        }
        if (fromGame) std::fclose(fromGame);
        if (pid > 0) {
            int status = 0;
            for (int i = 0; i < 100 && ::waitpid(pid, &status, WNOHANG) == 0; ++i) ::usleep(50'000);
            if (::waitpid(pid, &status, WNOHANG) == 0) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &status, 0);
            }
        }
    }
    DriverSession(const DriverSession&) = delete;
    DriverSession& operator=(const DriverSession&) = delete;

    bool Running() const { return toGame && fromGame; }

    // Sends quit, closes the pipes and waits (up to the timeout) for the game to exit on its own:
    // its exit code, or -1 when it did not exit in time (it is then killed) or died by a signal.
    int Quit(double timeoutSeconds = 60) {
        if (toGame) Send(Json{{"do", "quit"}});
        if (toGame) std::fclose(toGame);
        if (fromGame) std::fclose(fromGame);
        toGame = fromGame = nullptr;
        if (pid <= 0) return -1;
        int status = 0;
        pid_t ended = 0;
        for (int i = 0; i < timeoutSeconds * 20 && (ended = ::waitpid(pid, &status, WNOHANG)) == 0; ++i) ::usleep(50'000);
        if (ended == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
        }
        pid = -1;
        return ended == 0 || !WIFEXITED(status) ? -1 : WEXITSTATUS(status);
    }

    // Sends a command; the answer, or {"ok":false,"error":"no answer"} when the game went away.
    Json Send(const Json& command) {
        if (!Running()) return Json{{"ok", false}, {"error", "no game"}};
        std::string line = command.dump() + "\n";
        std::fputs(line.c_str(), toGame);
        std::fflush(toGame);
        std::string answer;
        char buffer[65536];
        while (std::fgets(buffer, sizeof buffer, fromGame)) {
            answer += buffer;
            if (!answer.empty() && answer.back() == '\n') break;
        }
        if (answer.empty()) return Json{{"ok", false}, {"error", "no answer"}};
        try {
            return Json::parse(answer);
        } catch (const std::exception&) {
            return Json{{"ok", false}, {"error", "unreadable answer: " + answer}};
        }
    }
    // The dump's sections (the answer itself: {"ok":true,"frame":...,"objects":...}).
    Json Dump() { return Send({{"do", "dump"}}); }

private:
    pid_t pid = -1;
    FILE* toGame = nullptr;
    FILE* fromGame = nullptr;
};

}  // namespace QmTest
