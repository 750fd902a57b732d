#pragma once
// One run of the real executable on a content folder and a data directory, headless, taking
// console lines on its standard input; its log (standard error) is read line by line on a
// thread of its own, so a test can wait for a line, send commands and kill or end the run.
// The saved-games account and the other settings come from the environment the test gives.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace QmTest {

class GameProcess {
public:
    using Clock = std::chrono::steady_clock;

    // `settings`: "Key=value" pairs given as QUILLMERE_SETTING_<KEY> (none of the caller's own
    // pass); HOME and XDG_DATA_HOME point into the data directory, so nothing leaks outside it.
    GameProcess(const std::filesystem::path& dataDir, const std::filesystem::path& content,
                const std::vector<std::string>& settings, std::function<void(const std::string&)> onLine = {})
        : onLine(std::move(onLine)) {
        int in[2], err[2];
        if (::pipe(in) != 0 || ::pipe(err) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        posix_spawn_file_actions_addclose(&actions, in[1]);
        posix_spawn_file_actions_addclose(&actions, err[0]);
        std::vector<std::string> args{QM_BINARY, "--headless", "--console", "--content", content.string(), "--data-dir", dataDir.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env{"HOME=" + dataDir.string(), "XDG_DATA_HOME=" + (dataDir / "xdg").string()};
        for (const auto& s : settings) env.push_back("QUILLMERE_SETTING_" + s);
        for (char** e = environ; *e; ++e) {
            std::string v = *e;
            if (v.rfind("QUILLMERE_SETTING_", 0) != 0 && v.rfind("HOME=", 0) != 0 && v.rfind("XDG_DATA_HOME=", 0) != 0) env.push_back(v);
        }
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        if (posix_spawn(&pid, QM_BINARY, &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(err[1]);
        input = in[1];
        reader = std::thread([this, fd = err[0]] { Read(fd); });
    }
    ~GameProcess() {
        Kill();
        if (reader.joinable()) reader.join();
        if (input >= 0) ::close(input);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    bool Started() const { return pid > 0; }
    void Send(const std::string& line) {
        std::string l = line + "\n";
        [[maybe_unused]] ssize_t n = ::write(input, l.data(), l.size());
    }
    // Waits until a log line holds `text` (true), or the time is up or the game ended (false).
    bool WaitFor(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        auto deadline = Clock::now() + timeout;
        while (Clock::now() < deadline) {
            {
                std::lock_guard lock(mutex);
                for (const auto& l : lines)
                    if (l.find(text) != std::string::npos) return true;
                if (ended) return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    // Ends the console (standard input) and waits for the game to quit; its exit status.
    int Finish() {
        if (input >= 0) ::close(input);
        input = -1;
        int status = 0;
        if (pid > 0) ::waitpid(pid, &status, 0);
        pid = -1;
        if (reader.joinable()) reader.join();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Kill() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
    }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex);
        return lines;
    }

private:
    void Read(int fd) {
        std::string buffer;
        char chunk[4096];
        ssize_t n;
        while ((n = ::read(fd, chunk, sizeof chunk)) > 0) {
            buffer.append(chunk, static_cast<size_t>(n));
            size_t nl;
            while ((nl = buffer.find('\n')) != std::string::npos) {
                std::string line = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                if (onLine) onLine(line);
                std::lock_guard lock(mutex);
                lines.push_back(std::move(line));
            }
        }
        ::close(fd);
        std::lock_guard lock(mutex);
        ended = true;
    }

    pid_t pid = -1;
    int input = -1;
    std::function<void(const std::string&)> onLine;
    std::thread reader;
    std::mutex mutex;
    std::vector<std::string> lines;
    bool ended = false;
};

}  // namespace QmTest
