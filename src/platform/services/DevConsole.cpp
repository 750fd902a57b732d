/*
 * Turns a line of text into a command call and its log output into the answer. Execute splits the
 * line, Run looks up the first word and passes the rest as arguments, and a temporary log sink
 * collects what is logged meanwhile. Problems are reported through the log too, so the collected
 * entries both form the output and can turn a finished command into a failed one. Registrations
 * sit in a State handed to each token, which removes its entry by id.
 */
#include "platform/services/DevConsole.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <memory>

#include "platform/engine/Services.h"

namespace Platform {
namespace {

// Split cuts words at blanks and strips quotes, so a name holding either would not match when
// typed plainly. The unsigned char parameter matters: isspace is undefined for negative values.
bool HasBlank(const std::string& s) {
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) || c == '"' || c == '\''; });
}

std::string Join(const std::vector<LogEntry>& entries) {
    std::string out;
    for (const auto& e : entries) {
        if (!out.empty()) out += '\n';
        if (e.level != LogLevel::Info) out += std::string("[") + LogLevelName(e.level) + "] ";
        out += e.message;
    }
    return out;
}

// Adds a sink for the duration of one call; removed even when the call throws.
struct ScopedCapture {
    // Shared ownership, because the log is handed the same sink that Execute reads the entries
    // from.
    std::shared_ptr<MemoryLogSink> sink = std::make_shared<MemoryLogSink>();
    ScopedCapture() { Log::AddSink(sink); }
    ~ScopedCapture() { Log::RemoveSink(sink); }
};

}  // namespace

DevConsole& DevConsole::Current() { return Services::Get<DevConsole>(); }

DevConsole::DevConsole() : state(std::make_shared<State>()) {}

Subscription DevConsole::Register(const std::string& name, const std::string& help, Command command) {
    if (name.empty() || HasBlank(name) || name == "help" || !command) {
        Log::Error("DevConsole: cannot register the command \"" + name + "\"");
        return {};
    }
    // Creates an empty list for a new name, so a list with entries means the name is already
    // served.
    auto& entries = state->commands[name];
    if (!entries.empty()) Log::Warning("DevConsole: the command \"" + name + "\" is registered again; replaced");
    // Ids start at 1 and are unique across all names, which is why Remove needs no name.
    uint64_t id = ++state->nextId;
    entries.push_back(Entry{id, help, std::move(command)});
    return Subscription(state, id);
}

void DevConsole::State::Remove(uint64_t id) {
    for (auto it = commands.begin(); it != commands.end(); ++it) {
        auto& entries = it->second;
        auto found = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
        if (found == entries.end()) continue;
        entries.erase(found);
        // A name without entries must leave the map: Names lists every key and Help calls back()
        // on each list. The erase invalidates the iterator, so the loop has to end here.
        if (entries.empty()) commands.erase(it);
        return;
    }
}

const DevConsole::Entry* DevConsole::Find(const std::string& name) const {
    auto it = state->commands.find(name);
    return it == state->commands.end() || it->second.empty() ? nullptr : &it->second.back();
}

bool DevConsole::Has(const std::string& name) const { return Find(name) != nullptr; }

std::vector<std::string> DevConsole::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, entries] : state->commands) names.push_back(name);
    return names;
}

// Walks the line once, with quote holding the open quote character or 0. For example, load "my
// save" '' gives three words: load, my save and an empty one.
bool DevConsole::Split(std::string_view line, std::vector<std::string>& words) {
    words.clear();
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // Within single quotes a backslash is an ordinary character, and so is one that ends the
        // line.
        if (c == '\\' && i + 1 < line.size() && quote != '\'') {
            word += line[++i];
            // Tracked apart from the text, so that an empty pair of quotes still counts as a word.
            inWord = true;
        } else if (quote) {
            if (c == quote) quote = 0;
            else word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            if (inWord) words.push_back(std::move(word));
            // The word may have been moved from, so it is cleared before it is used again.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote) return false;
    if (inWord) words.push_back(std::move(word));
    return true;
}

// On unrecognised text it returns false and leaves value as it was, so a caller's default
// survives.
bool DevConsole::ParseBool(std::string_view text, bool& value) {
    std::string t(text);
    std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return std::tolower(c); });
    if (t == "true" || t == "1" || t == "on" || t == "yes") value = true;
    else if (t == "false" || t == "0" || t == "off" || t == "no") value = false;
    else return false;
    return true;
}

DevConsole::Result DevConsole::Execute(std::string_view line) {
    Result result;
    {
        ScopedCapture capture;
        std::vector<std::string> words;
        if (!Split(line, words)) {
            Log::Error("DevConsole: a quote is left open in the command line");
        } else if (words.empty()) {
            // A blank line is no error: it succeeds with empty output.
            result.Ok = true;
        } else {
            Run(words, result.Ok);
        }
        // Taken while the sink is still in scope; the errors logged above are among the entries.
        result.Entries = capture.sink->Entries();
    }
    // A command that reports an error has failed, even when it returns normally.
    for (const auto& e : result.Entries)
        if (e.level == LogLevel::Error || e.level == LogLevel::Exception) result.Ok = false;
    result.Output = Join(result.Entries);
    return result;
}

// Sets ok only once the command has returned, so an unknown name or a throw leaves it false.
void DevConsole::Run(const std::vector<std::string>& words, bool& ok) const {
    const std::string& name = words[0];
    std::vector<std::string> args(words.begin() + 1, words.end());
    if (name == "help") {
        Help(args);
        ok = true;
        return;
    }
    const Entry* entry = Find(name);
    if (!entry) {
        Log::Error("DevConsole: unknown command \"" + name + "\" (\"help\" lists the commands)");
        return;
    }
    Command command = entry->command;  // a copy: the command may remove itself
    try {
        command(args);
        ok = true;
    } catch (const std::exception& e) {
        Log::Exception(e, "console command " + name);
    } catch (...) {
        Log::Exception("unknown exception", "console command " + name);
    }
}

void DevConsole::Help(const std::vector<std::string>& args) const {
    if (!args.empty()) {
        const Entry* entry = Find(args[0]);
        if (!entry) Log::Error("DevConsole: unknown command \"" + args[0] + "\"");
        else Log::Info(args[0] + " - " + entry->help);
        return;
    }
    Log::Info("Commands (" + std::to_string(state->commands.size()) + "):");
    // Shows the help of the newest registration, the one that Run would call.
    for (const auto& [name, entries] : state->commands) Log::Info("  " + name + " - " + entries.back().help);
}

}  // namespace Platform
