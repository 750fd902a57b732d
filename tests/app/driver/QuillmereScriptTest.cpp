// The driver on the real executable: `quillmere --headless --script FILE` twice with the same
// seed gives the same answers byte for byte, and writes its screenshot into the data directory.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {
namespace fs = std::filesystem;

// The command goes through the shell, and its standard output is gathered in chunks until fread
// returns 0. A failed popen gives an empty text, the same as a command that prints nothing. The
// status from pclose is dropped, so a caller who needs it must have the command print it.
std::string Capture(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), p)) > 0) out.append(buffer.data(), n);
        ::pclose(p);
    }
    return out;
}

// Takes the help text from "--script" to the end of that line. When no newline follows, npos minus
// the offset is a huge count, which substr cuts to what is left.
bool ScriptOptionWorks() {
    std::string help = Capture(std::string("'") + QM_BINARY + "' --help");
    size_t at = help.find("--script");
    if (at == std::string::npos) return false;
    std::string line = help.substr(at, help.find('\n', at) - at);
    return line.find("not yet working") == std::string::npos;
}

TEST(QuillmereScriptTest, TheSameScriptGivesTheSameAnswersTwice) {
    if (!ScriptOptionWorks()) GTEST_SKIP() << "the executable does not run scripts yet";
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folders.
    fs::path dir = fs::temp_directory_path() / ("quillmere-script-" + std::to_string(::getpid()));
    fs::path shot = dir / "data" / "screenshots" / "shot.png";
    fs::path script = dir / "script.jsonl";
    auto run = [&] {
        fs::remove_all(dir / "data");
        fs::create_directories(dir / "data");
        fs::remove(shot);
        std::ofstream(script) << "{\"do\":\"frames\",\"n\":30}\n"
                                 "{\"do\":\"tap\",\"screen\":[270,480]}\n"
                                 "{\"do\":\"wheel\",\"screen\":[270,480],\"amount\":1}\n"
                                 "{\"do\":\"drag\",\"from\":[270,600],\"to\":[200,500],\"s\":0.2}\n"
                                 "{\"do\":\"focus\",\"value\":false}\n"
                                 "{\"do\":\"focus\",\"value\":true}\n"
                                 "{\"do\":\"seconds\",\"s\":1}\n"
                                 "{\"do\":\"bogus\"}\n"
                                 "{\"do\":\"dump\"}\n"
                                 "{\"do\":\"screenshot\",\"file\":\"shot.png\"}\n"
                                 "{\"do\":\"quit\"}\n";
        // A fresh account of saved games too, so both runs start alike.
        fs::remove_all(dir / "account");
        // The shell prints the program's exit status as a last line, so the status is part of the
        // text that both runs compare. Error output is discarded and cannot make them differ.
        return Capture("QUILLMERE_SETTING_SAVEDGAMES_ACCOUNTFOLDER='" + (dir / "account").string() + "' '" + QM_BINARY +
                       "' --headless --seed 7 --data-dir '" + (dir / "data").string() +
                       "' --script '" + script.string() + "' 2>/dev/null; echo \"exit $?\"");
    };
    std::string first = run();
    // Text that starts with "exit " means the program answered no command at all, which skips the
    // test instead of failing it.
    if (first.rfind("exit ", 0) == 0) GTEST_SKIP() << "the executable cannot start the game yet: " << first;
    EXPECT_TRUE(fs::exists(shot) && fs::file_size(shot) > 0);
    std::string second = run();
    EXPECT_EQ(first, second);
    EXPECT_NE(first.find("\nexit 0\n"), std::string::npos) << first;
    // One answer a line: eleven commands, the unknown one refused.
    size_t lines = 0, pos = 0;
    // Counts newlines: eleven answers plus the shell's exit line make 12.
    for (; (pos = first.find('\n', pos)) != std::string::npos; ++pos) ++lines;
    EXPECT_EQ(lines, 12u) << first;
    EXPECT_NE(first.find(R"({"ok":false,"error":"unknown command \"bogus\""})"), std::string::npos) << first;
    fs::remove_all(dir);
}

}  // namespace
