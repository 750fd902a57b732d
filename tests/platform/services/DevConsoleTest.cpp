/*
 * Checks the developer console from splitting a typed line to running the command and collecting
 * what it logged. Execute splits the line, finds the command by its first word and passes the rest
 * as arguments; the result carries the captured log entries, the same as joined text, and a
 * success flag. Registration hands back a token that controls how long the command exists. Several
 * tests therefore turn on the order in which tokens and consoles go away.
 */
#include "platform/services/DevConsole.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Platform {
namespace {

struct SplitCase {
    const char* line;
    std::vector<std::string> words;
};

TEST(DevConsole, SplitsLinesIntoWords) {
    // Blanks separate words unless quoted, and an empty pair of quotes still makes a word. Quotes
    // inside a word join it up, so a"b c"d becomes one word, ab cd. A backslash escapes a quote
    // within double quotes but is an ordinary character within single ones.
    const SplitCase cases[] = {
        {"", {}},
        {"   ", {}},
        {"saves.syncState", {"saves.syncState"}},
        {"  Ad.Logs   true ", {"Ad.Logs", "true"}},
        {"say \"two words\" three", {"say", "two words", "three"}},
        {"say 'single quoted' \"\"", {"say", "single quoted", ""}},
        {"say a\"b c\"d", {"say", "ab cd"}},
        {"say \"quote \\\" inside\"", {"say", "quote \" inside"}},
        {"say 'back\\slash'", {"say", "back\\slash"}},
        {"say\ttab", {"say", "tab"}},
    };
    for (const auto& c : cases) {
        // Starting with a leftover word shows that Split replaces the output instead of adding to
        // it.
        std::vector<std::string> words{"stale"};
        EXPECT_TRUE(DevConsole::Split(c.line, words)) << c.line;
        EXPECT_EQ(words, c.words) << c.line;
    }
    std::vector<std::string> words;
    EXPECT_FALSE(DevConsole::Split("say \"open", words));
}

TEST(DevConsole, RunsACommandAndReturnsWhatItLogged) {
    DevConsole console;
    std::vector<std::string> seen;
    auto command = console.Register("saves.syncState", "Logs the sync state", [&](const std::vector<std::string>& args) {
        seen = args;
        Log::Info("[Cloud Save]: Sync status: Synced");
        Log::Warning("second line");
    });
    ASSERT_TRUE(command.Connected());
    auto result = console.Execute("saves.syncState a \"b c\"");
    EXPECT_TRUE(result.Ok);
    // The command's own name is not among the arguments, and the quoted pair arrives as one.
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b c"}));
    ASSERT_EQ(result.Entries.size(), 2u);
    // Info lines appear as they are, warnings get a prefix, and a newline goes between entries but
    // not after the last.
    EXPECT_EQ(result.Output, "[Cloud Save]: Sync status: Synced\n[warning] second line");

    Log::Info("after the call");
    EXPECT_EQ(console.Execute("saves.syncState").Entries.size(), 2u) << "only the call's own lines are captured";
}

TEST(DevConsole, UnknownCommandsAndThrowingCommandsAreLogged) {
    DevConsole console;
    auto boomCommand = console.Register("boom", "throws", [](const std::vector<std::string>&) { throw std::runtime_error("kaboom"); });
    // An int is not a std::exception, so Execute has to catch everything for this call to come
    // back as a failed result.
    auto boom2Command = console.Register("boom2", "throws something odd", [](const std::vector<std::string>&) { throw 5; });

    auto unknown = console.Execute("nope 1 2");
    EXPECT_FALSE(unknown.Ok);
    ASSERT_EQ(unknown.Entries.size(), 1u);
    EXPECT_EQ(unknown.Entries[0].level, LogLevel::Error);
    EXPECT_NE(unknown.Output.find("unknown command \"nope\""), std::string::npos);

    auto boom = console.Execute("boom");
    EXPECT_FALSE(boom.Ok);
    ASSERT_EQ(boom.Entries.size(), 1u);
    EXPECT_EQ(boom.Entries[0].level, LogLevel::Exception);
    EXPECT_NE(boom.Output.find("kaboom"), std::string::npos);
    EXPECT_NE(boom.Output.find("boom"), std::string::npos);
    EXPECT_FALSE(console.Execute("boom2").Ok);

    // The name is a registered command, but the line cannot be split, so the output is about the
    // quote.
    auto open = console.Execute("boom \"unclosed");
    EXPECT_FALSE(open.Ok);
    EXPECT_NE(open.Output.find("quote"), std::string::npos);

    // A blank line holds no command and counts as success, not as an unknown command.
    EXPECT_TRUE(console.Execute("   ").Ok);
}

TEST(DevConsole, HelpListsTheCommands) {
    DevConsole console;
    auto noop = [](const std::vector<std::string>&) {};
    Platform::SubscriptionBag commands;
    commands += console.Register("saves.data", "Logs the save data", noop);
    commands += console.Register("Ad.Logs", "Switches ad logs (bool)", noop);
    auto help = console.Execute("help");
    EXPECT_TRUE(help.Ok);
    EXPECT_NE(help.Output.find("Ad.Logs - Switches ad logs (bool)"), std::string::npos);
    // Ad.Logs was registered second but is listed first, so the listing does not follow
    // registration order.
    EXPECT_LT(help.Output.find("Ad.Logs"), help.Output.find("saves.data"));
    EXPECT_EQ(console.Execute("help saves.data").Output, "saves.data - Logs the save data");
    // The built-in help command is not among the names.
    EXPECT_EQ(console.Names(), (std::vector<std::string>{"Ad.Logs", "saves.data"}));
}

TEST(DevConsole, RegistrationRules) {
    DevConsole console;
    auto noop = [](const std::vector<std::string>&) {};
    // A refused name gives back an unconnected token instead of throwing. Refused are an empty
    // name, the built-in one, and names with a blank or a quote, which Split would not return as
    // typed.
    for (const char* bad : {"", "help", "two words", "quo\"te"}) EXPECT_FALSE(console.Register(bad, "x", noop).Connected()) << bad;
    EXPECT_FALSE(console.Register("empty", "x", nullptr).Connected());

    // Declared before the registration so that the handler can refer to it. The handler removes
    // its own command while it runs, so Execute must keep the callable alive until it returns and
    // must still capture the line logged after the reset.
    Subscription self;
    self = console.Register("self", "removes itself", [&](const std::vector<std::string>&) {
        self.Reset();
        Log::Info("still running");
    });
    EXPECT_EQ(console.Execute("self").Output, "still running");
    EXPECT_FALSE(console.Has("self"));
}

// The first owner of a name, the owner that took the name over, and the order their tokens go.
TEST(DevConsole, ATokenRemovesOnlyItsOwnCommand) {
    struct Case {
        const char* name;
        bool firstGoesFirst;
    };
    for (const Case& c : {Case{"first owner leaves first", true}, Case{"later owner leaves first", false}}) {
        SCOPED_TRACE(c.name);
        DevConsole console;
        int which = 0;
        auto first = console.Register("cmd", "first", [&](const std::vector<std::string>&) { which = 1; });
        // Taking over a name does not discard the earlier command: if this token goes first, the
        // first command serves the name again.
        auto second = console.Register("cmd", "second", [&](const std::vector<std::string>&) { which = 2; });
        console.Execute("cmd");
        EXPECT_EQ(which, 2) << "the newest registration serves the name";
        (c.firstGoesFirst ? first : second).Reset();
        // Cleared so that the number left by the earlier call cannot pass for a new one.
        which = 0;
        console.Execute("cmd");
        EXPECT_EQ(which, c.firstGoesFirst ? 2 : 1) << "the other owner's command stays";
        EXPECT_EQ(console.Execute("help cmd").Output, c.firstGoesFirst ? "cmd - second" : "cmd - first");
        (c.firstGoesFirst ? second : first).Reset();
        EXPECT_FALSE(console.Has("cmd"));
    }
}

TEST(DevConsole, TokensOutliveTheirConsoleQuietly) {
    // Declared outside the block so that it outlives the console. It must then report itself
    // unconnected, and resetting it must not touch the console that is gone.
    Subscription token;
    {
        DevConsole console;
        token = console.Register("cmd", "x", [](const std::vector<std::string>&) {});
        EXPECT_TRUE(token.Connected());
    }
    EXPECT_FALSE(token.Connected());
    token.Reset();
}

TEST(DevConsole, ParsesBoolArguments) {
    bool value = false;
    for (const char* yes : {"true", "TRUE", "1", "on", "Yes"}) {
        // Set to the opposite first, so the check passes only if ParseBool really wrote the value.
        // Letter case does not matter.
        value = false;
        EXPECT_TRUE(DevConsole::ParseBool(yes, value) && value) << yes;
    }
    for (const char* no : {"false", "0", "off", "NO"}) {
        value = true;
        EXPECT_TRUE(DevConsole::ParseBool(no, value) && !value) << no;
    }
    EXPECT_FALSE(DevConsole::ParseBool("maybe", value));
}

}  // namespace
}  // namespace Platform
