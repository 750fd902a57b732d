#pragma once
// The developer console: named diagnostic commands that the game registers ("saves.syncState",
// "Ad.Logs", ...) and that a person at --console or the automation driver runs by a line of text.
//
// Execute splits the line into words (double or single quotes group words; a backslash takes
// the next character literally), runs the command and hands back everything logged during the
// call, so the caller can print it or put it in an answer. "help" lists the commands and
// "help <name>" shows one. An unknown command logs an error; a command that throws is caught
// and logged. Main thread only.
//
// Register hands back a token: the command lasts as long as the token. A name registered again
// is served by the newest registration; when that one's token goes, the one before it serves
// again, so a token only ever removes its own command.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Subscription.h"

namespace Platform {

class DevConsole {
public:
    using Command = std::function<void(const std::vector<std::string>& args)>;

    struct Result {
        bool Ok = false;                 // the command ran to its end and logged no error
        std::vector<LogEntry> Entries;   // what was logged during the call, in order
        std::string Output;              // the entries as lines; warnings and worse carry "[level] "
    };

    // The process-wide console, an instance of the service table (Services::Get<DevConsole>()).
    static DevConsole& Current();

    DevConsole();
    DevConsole(const DevConsole&) = delete;
    DevConsole& operator=(const DevConsole&) = delete;

    // Adds a command for as long as the token lives; the newest registration of a name serves it
    // (a warning tells of the replacement). An empty name, one with blanks or quotes, "help" or
    // an empty function is refused with an error and an empty token.
    [[nodiscard]] Subscription Register(const std::string& name, const std::string& help, Command command);
    bool Has(const std::string& name) const;
    // Command names in alphabetical order.
    std::vector<std::string> Names() const;

    Result Execute(std::string_view line);

    // Splits a command line into words; false when a quote is left open.
    static bool Split(std::string_view line, std::vector<std::string>& words);
    // Reads a yes/no argument: true/false, 1/0, on/off, yes/no in any case.
    static bool ParseBool(std::string_view text, bool& value);

private:
    void Run(const std::vector<std::string>& words, bool& ok) const;
    void Help(const std::vector<std::string>& args) const;

    struct Entry {
        uint64_t id;
        std::string help;
        Command command;
    };
    // Every name with its registrations, oldest first; the last one serves.
    struct State : detail::RegistrationOwner {
        std::map<std::string, std::vector<Entry>> commands;
        uint64_t nextId = 0;
        void Remove(uint64_t id) override;
    };
    const Entry* Find(const std::string& name) const;
    std::shared_ptr<State> state;
};

}  // namespace Platform
