// The executable measures its own start-up (from main to the end of the first frame), logs it
// once, and reports it in a dump that asks for timings; a plain dump leaves it out, so scripted
// transcripts stay the same from run to run.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {
namespace fs = std::filesystem;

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

TEST(StartupTimeTest, LoggedOnceAndInTheDumpWhenAsked) {
    fs::path dir = fs::temp_directory_path() / ("quillmere-startup-" + std::to_string(::getpid()));
    fs::create_directories(dir / "data");
    fs::path script = dir / "script.jsonl";
    std::ofstream(script) << "{\"do\":\"dump\",\"timings\":true}\n"
                             "{\"do\":\"frames\",\"n\":2}\n"
                             "{\"do\":\"dump\"}\n"
                             "{\"do\":\"dump\",\"timings\":true}\n"
                             "{\"do\":\"quit\"}\n";
    std::string out = Capture(std::string("'") + QM_BINARY + "' --headless --data-dir '" + (dir / "data").string() +
                              "' --script '" + script.string() + "' 2>'" + (dir / "log.txt").string() + "'");
    std::stringstream lines(out);
    std::string line;
    std::vector<nlohmann::json> answers;
    while (std::getline(lines, line)) answers.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(answers.size(), 5u) << out;
    EXPECT_TRUE(answers[0]["startup"].is_null()) << "no frame has run yet";
    EXPECT_FALSE(answers[2].contains("startup"));
    ASSERT_TRUE(answers[3]["startup"].is_object()) << answers[3];
    double ms = answers[3]["startup"]["firstFrameMs"].get<double>();
    EXPECT_GT(ms, 0);
    EXPECT_LT(ms, 120000);

    std::ifstream logFile(dir / "log.txt");
    std::string log((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    size_t at = log.find("Start-up: the first frame ended ");
    ASSERT_NE(at, std::string::npos) << log;
    EXPECT_EQ(log.find("Start-up:", at + 1), std::string::npos) << "logged once";
    fs::remove_all(dir);
}

}  // namespace
