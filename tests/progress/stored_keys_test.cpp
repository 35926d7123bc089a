#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "progress/stored_keys.h"

namespace {

// A stored-settings call whose key is a bare text: Prefs::getInt("Coins"),
// StoredSettings::current().setInt("Gun" + ...). Comments are not code.
bool bareKeyCall(const std::string& line) {
    static const std::regex call(R"re(\b(Prefs::|StoredSettings::current\(\)\.)\w+\(\s*")re");
    const std::string code = line.substr(0, line.find("//"));
    return std::regex_search(code, call);
}

TEST(StoredKeys, ACallWithABareKeyTextIsFound) {
    struct Case {
        const char* line;
        bool bare;
    };
    const Case cases[] = {
        {R"(    Prefs::addInt("Coins", reward);)", true},
        {R"(engine::Prefs::setInt("swapedGun", slot);)", true},
        {R"(    if (Prefs::getInt( "GernadeAmmo") > 0))", true},
        {R"(StoredSettings::current().setInt("Gun" + n, 1);)", true},
        {R"(    Prefs::addInt(stored::Coins, reward);)", false},
        {R"(    Prefs::setInt(stored::Gun(item), 1);)", false},
        {R"(    engine::logInfo("Coins: " + decimal(Prefs::getInt(stored::Coins)));)", false},
        {R"(    // Prefs::getInt("Coins") reads the balance)", false},
    };
    for (const Case& c : cases) EXPECT_EQ(bareKeyCall(c.line), c.bare) << c.line;
}

// The game reads and writes its stored keys through progress/stored_keys.h (the shooter kit through
// its own kit/shooter/stored_keys.h), so a misspelt key does not compile.
TEST(StoredKeys, NoGameOrKitSourceWritesAKeyAsABareText) {
    const std::filesystem::path root(COMMANDO_SOURCE_DIR);
    std::vector<std::string> bare;
    int files = 0;
    for (const char* folder : {"frontend", "store", "gameplay", "missions", "services", "damage", "utilities", "kit"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".cpp" && extension != ".h") continue;
            ++files;
            std::ifstream in(entry.path());
            std::string line;
            for (int number = 1; std::getline(in, line); ++number)
                if (bareKeyCall(line))
                    bare.push_back(std::filesystem::relative(entry.path(), root).string() + ":" +
                                   std::to_string(number) + ": " + line);
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_EQ(bare, std::vector<std::string>{});
}

// Keys with an index are the prefix and the decimal index, nothing between.
TEST(StoredKeys, IndexedKeysAppendTheDecimalIndex) {
    EXPECT_EQ(commando::stored::Gun(2), "Gun2");
    EXPECT_EQ(commando::stored::GunAd(5), "GunAd5");
    EXPECT_EQ(commando::stored::BuyItem(0), "BuyItem_0");
    EXPECT_EQ(commando::stored::BuyItem(12), "BuyItem_12");
}

}  // namespace
