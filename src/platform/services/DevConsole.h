#pragma once
// The developer console: named diagnostic commands that the game registers ("saves.syncState",
// "Ad.Logs", ...) and that a person at --console or the automation driver runs by a line of text.
//
// Execute splits the line into words (double or single quotes group words; a backslash takes
// the next character literally), runs the command and hands back everything logged during the
// call, so the caller can print it or put it in an answer. "help" lists the commands and
// "help <name>" shows one. An unknown command logs an error; a command that throws is caught
// and logged. Main thread only.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Log.h"

namespace Platform {

class DevConsole {
public:
    using Command = std::function<void(const std::vector<std::string>& args)>;

    struct Result {
        bool Ok = false;                 // the command ran to its end and logged no error
        std::vector<LogEntry> Entries;   // what was logged during the call, in order
        std::string Output;              // the entries as lines; warnings and worse carry "[level] "
    };

    static DevConsole& Current();

    // Adds or replaces (with a warning) a command; false for an empty name, one with blanks,
    // "help", or an empty function.
    bool Register(const std::string& name, const std::string& help, Command command);
    bool Unregister(const std::string& name);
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
        std::string help;
        Command command;
    };
    std::map<std::string, Entry> commands;
};

}  // namespace Platform
