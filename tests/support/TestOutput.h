#pragma once
// The output folder of the running test: "<QM_TEST_OUTPUT or ./test-output>/<Suite>.<Test>/",
// made when first asked for and kept after the run, so that screenshots and transcripts a test
// writes can be looked at afterwards (ctest runs the tests in the build folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace QmTest {

inline std::filesystem::path TestOutputDir() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("outside-a-test");
    for (char& c : name)
        if (c == '/' || c == '\\') c = '_';
    const char* root = std::getenv("QM_TEST_OUTPUT");
    std::filesystem::path dir = (root && *root ? std::filesystem::path(root) : std::filesystem::current_path() / "test-output") / name;
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace QmTest
