// Start-up of the real executable, headless: from process start to the first playable frame of
// the game on the built-in content (the launch done, the first level running; the moment the
// game logs it), next to an empty engine start (the same executable on a content folder with one
// empty scene, to the end of its first frame) in the same run. Each iteration starts both from a fresh data directory; the counter
// startup_vs_empty is the ratio of the two mean times. BM_StartUpReturning starts on a data
// directory that has played once (packs on the device, notices answered).
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Runs the executable with the arguments and its own account of saved games; the wall time in
// seconds from the spawn until it logs a line containing `until` (the run is then waited for to
// its end), or -1 when it fails or never logs it.
double RunGame(const std::vector<std::string>& args, const fs::path& account, const std::string& until) {
    std::vector<std::string> all{QM_BINARY};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env{"QUILLMERE_SETTING_SAVEDGAMES_ACCOUNTFOLDER=" + account.string()};
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("QUILLMERE_SETTING_SAVEDGAMES_ACCOUNTFOLDER=", 0) != 0) env.push_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    auto start = Clock::now();
    pid_t pid = 0;
    int r = posix_spawn(&pid, QM_BINARY, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    if (r != 0) {
        ::close(pipeFds[0]);
        return -1;
    }
    double seconds = -1;
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<size_t>(n));
        if (seconds < 0 && text.find(until) != std::string::npos) seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    ::close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1;
}

fs::path FreshFolder(const char* what) {
    static std::random_device seed;
    fs::path dir = fs::temp_directory_path() / ("quillmere-bench-start-" + std::string(what) + "-" + std::to_string(seed()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    return dir;
}

const std::string EmptyContent = std::string(QM_SOURCE_DIR) + "/bench/boot/empty";
// The lines the two runs log at the frames that end the measure.
const std::string Playable = "Boot: the first playable frame ended";
const std::string FirstFrame = "Start-up: the first frame ended";

void Measure(benchmark::State& state, bool returning) {
    double game = 0, empty = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::path dir = FreshFolder(returning ? "returning" : "fresh");
        std::string data = (dir / "data").string();
        fs::path account = dir / "account";
        if (returning && RunGame({"--headless", "--until-playable", "--data-dir", data}, account, Playable) < 0) {
            state.SkipWithError("the game did not reach a playable frame");
            break;
        }
        state.ResumeTiming();
        double g = RunGame({"--headless", "--until-playable", "--data-dir", data}, account, Playable);
        state.PauseTiming();
        double e = RunGame({"--headless", "--frames", "1", "--content", EmptyContent, "--data-dir", (dir / "empty").string()},
                           dir / "empty-account", FirstFrame);
        fs::remove_all(dir);
        state.ResumeTiming();
        if (g < 0 || e < 0) {
            state.SkipWithError("a run failed");
            break;
        }
        game += g;
        empty += e;
        ++runs;
    }
    if (runs == 0) return;
    state.counters["startup_ms"] = game / runs * 1000;
    state.counters["empty_ms"] = empty / runs * 1000;
    state.counters["startup_vs_empty"] = game / empty;
}

void BM_StartUp(benchmark::State& state) { Measure(state, false); }
void BM_StartUpReturning(benchmark::State& state) { Measure(state, true); }

BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_StartUpReturning)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
