#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

// The ground floor of the engine builds on nothing above it: engine/core includes only its own
// headers, the math and the text helpers.
TEST(Layering, CoreIncludesOnlyCoreMathAndText) {
    const std::filesystem::path core = std::filesystem::path(COMMANDO_SOURCE_DIR) / "engine" / "core";
    const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    const std::regex allowed(R"re(^engine/(core|math|text)/[^/]+$)re");
    std::vector<std::string> outside;
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(core)) {
        ++files;
        std::ifstream in(entry.path());
        std::string line;
        std::smatch found;
        while (std::getline(in, line))
            if (std::regex_search(line, found, include) && !std::regex_match(found[1].str(), allowed))
                outside.push_back(entry.path().filename().string() + ": " + found[1].str());
    }
    EXPECT_GT(files, 10);
    EXPECT_EQ(outside, std::vector<std::string>{});
}
