// quillmere_validate: checks the game's content packs (see ContentValidator.h) and exits with 1
// when any problem is found, printing one line per problem.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ContentValidator.h"

namespace {
// The last line of the text has no newline because puts adds one.
void Usage() {
    std::puts(
        "usage: quillmere_validate [--content DIR] [--packs DIR] [--pack NAME ...] [--closest-size S]\n"
        "                          [--screen-height PX] [--screenshots DIR] [--verbose]\n"
        "  --content DIR      the built-in content (default: the repository's content/)\n"
        "  --packs DIR        the folder of packs to check (default: DIR/packs of --content)\n"
        "  --pack NAME        check only this pack (repeatable)\n"
        "  --closest-size S   the camera's orthographic size at its closest zoom (default 2)\n"
        "  --screen-height PX the screen height the closest zoom is measured on (default 960)\n"
        "  --screenshots DIR  also write a picture of each level's first episode\n"
        "  --verbose          show the engine's warnings and errors");
}
}  // namespace

int main(int argc, char** argv) {
    QuillmereTools::ValidatorOptions options;
#ifdef QM_SOURCE_DIR
    // Set before the arguments are read, so --content replaces it. Without QM_SOURCE_DIR the path
    // stays empty until --content is given.
    options.content = std::string(QM_SOURCE_DIR) + "/content";
#endif
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures i by reference, so taking a value also moves the loop past it. With "--pack a
        // --verbose", i goes from 1 to 2 here and the loop goes on at 3. A missing value ends the
        // program with 2.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "quillmere_validate: %s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--content") options.content = value();
        else if (a == "--packs") options.packs = value();
        else if (a == "--pack") options.only.push_back(value());
        else if (a == "--closest-size") options.closestSize = std::strtof(value().c_str(), nullptr);
        else if (a == "--screen-height") options.screenHeight = std::atoi(value().c_str());
        else if (a == "--screenshots") options.screenshots = value();
        else if (a == "--verbose") options.verbose = true;
        else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            std::fprintf(stderr, "quillmere_validate: unknown argument %s\n", a.c_str());
            Usage();
            return 2;
        }
    }
    // Written as a negated comparison so that NaN, which strtof accepts as "nan", is rejected too.
    if (!(options.closestSize > 0) || options.screenHeight <= 0) {
        std::fprintf(stderr, "quillmere_validate: --closest-size and --screen-height must be positive\n");
        return 2;
    }
    auto report = QuillmereTools::ContentValidator(options).Run([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        // Flushed per line so that problems show up during a long run even when the output goes to
        // a pipe or file.
        std::fflush(stdout);
    });
    std::printf("content check: %d packs, %d templates, %d objects, %zu problems", report.packs, report.templates,
                report.objects, report.problems.size());
    // With no objects measured, leastVisible is still its initial 1 and has no name to print. The
    // cast cuts off the fraction: 0.249 prints as 24%, not 25%.
    if (report.objects > 0)
        std::printf("; least visible %d%% (%s)", static_cast<int>(report.leastVisible * 100), report.leastVisibleObject.c_str());
    std::printf("\n");
    // Problems in the content give 1, so scripts can tell them from bad arguments, which give 2.
    return report.problems.empty() ? 0 : 1;
}
