#pragma once
// File steps that do the real work and write down each step, so a test can check the exact
// order of a durable write. They can also fail one step (a full disk: the step fails, later
// ones run) or cut the write off at a step (a crash: that step and every later one do nothing),
// leaving the folder exactly as a crash there would.
#include <mutex>
#include <string>
#include <vector>

#include "platform/store/FileSteps.h"

namespace QmTest {

class RecordingFileSteps : public Platform::FileSteps {
public:
    // Each entry: the step's name and the file name it touched ("write DefaultSave.dat.tmp",
    // "rename DefaultSave.dat.tmp DefaultSave.dat").
    std::vector<std::string> Steps() const {
        std::lock_guard lock(mutex);
        return steps;
    }
    void Clear() {
        std::lock_guard lock(mutex);
        steps.clear();
        counted = 0;
    }
    // The step with this name (e.g. "write") fails, `times` times (-1: always).
    void FailStep(std::string name, int times = -1) {
        std::lock_guard lock(mutex);
        failName = std::move(name);
        failTimes = times;
    }
    // Steps from number `index` on (counting from 0 since the last Clear) do nothing.
    void CrashAt(int index) {
        std::lock_guard lock(mutex);
        crashAt = index;
    }
    bool Crashed() const {
        std::lock_guard lock(mutex);
        return crashAt >= 0 && counted > crashAt;
    }

    bool Create(const Path& p, Handle& f, std::string& e) override {
        if (!Enter("create", p, e)) return false;
        return Platform::FileSteps::System().Create(p, f, e);
    }
    bool Write(Handle f, std::string_view b, std::string& e) override {
        if (!Enter("write", {}, e)) return false;
        return Platform::FileSteps::System().Write(f, b, e);
    }
    bool Flush(Handle f, std::string& e) override {
        if (!Enter("flush", {}, e)) return false;
        return Platform::FileSteps::System().Flush(f, e);
    }
    bool Sync(Handle f, std::string& e) override {
        if (!Enter("sync", {}, e)) return false;
        return Platform::FileSteps::System().Sync(f, e);
    }
    bool Close(Handle f, std::string& e) override {
        // A handle is always released, even past a crash point (the process would have died).
        bool allowed = Enter("close", {}, e);
        std::string ignored;
        bool closed = Platform::FileSteps::System().Close(f, allowed ? e : ignored);
        return allowed && closed;
    }
    bool Rename(const Path& a, const Path& b, std::string& e) override {
        if (!Enter("rename", a, e, b)) return false;
        return Platform::FileSteps::System().Rename(a, b, e);
    }
    bool Link(const Path& a, const Path& b, std::string& e) override {
        if (!Enter("link", a, e, b)) return false;
        return Platform::FileSteps::System().Link(a, b, e);
    }
    bool Remove(const Path& p, std::string& e) override {
        if (!Enter("remove", p, e)) return false;
        return Platform::FileSteps::System().Remove(p, e);
    }
    bool SyncFolder(const Path& p, std::string& e) override {
        if (!Enter("syncfolder", {}, e)) return false;
        return Platform::FileSteps::System().SyncFolder(p, e);
    }

private:
    bool Enter(const char* name, const Path& a, std::string& error, const Path& b = {}) {
        std::lock_guard lock(mutex);
        int index = counted++;
        if (crashAt >= 0 && index >= crashAt) {
            error = "crashed";
            return false;
        }
        std::string line = name;
        if (!a.empty()) line += " " + a.filename().string();
        if (!b.empty()) line += " " + b.filename().string();
        steps.push_back(line);
        if (failName == name && failTimes != 0) {
            if (failTimes > 0) --failTimes;
            error = std::string("no space left on device (") + name + ")";
            return false;
        }
        return true;
    }

    mutable std::mutex mutex;
    std::vector<std::string> steps;
    int counted = 0;
    int crashAt = -1;
    std::string failName;
    int failTimes = 0;
};

}  // namespace QmTest
