/*
 * Checks, mostly through tables, how a script line is read: splitWords cuts it into words,
 * parseValue makes a typed value or a text with paths out of one word, and engine::parsePath reads
 * a single path. A word remembers whether it was quoted, and that decides if 12 becomes a number
 * or a text. A table row with an empty error must be read and match its expected result; a row
 * with an error must give no result and exactly that message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/script/script_parser.h"

namespace {

using commando::parseValue;
using commando::splitWords;
using commando::Word;

Word plain(std::string text) { return Word{std::move(text), false}; }
// The text is given as it reads after splitting: without the outer quotes and with the escapes
// resolved.
Word quoted(std::string text) { return Word{std::move(text), true}; }

struct SplitCase {
    std::string line;
    std::vector<Word> words;  // empty with an error: the line is bad
    std::string error;
};

TEST(ScriptParser, SplitsLinesIntoWordsWithQuotesEscapesAndComments) {
    // A # starts a comment only at the beginning of a word, so Class#2.field keeps its own. A
    // quote opened inside a word, as in Button@"Play button".x, stays in the text together with
    // its space, and the word still counts as plain.
    const std::vector<SplitCase> cases = {
        {"", {}, ""},
        {"   # only a comment", {}, ""},
        {"frames 10", {plain("frames"), plain("10")}, ""},
        {"  frames\t10  # then a comment", {plain("frames"), plain("10")}, ""},
        {"expect Text.text \"two words\"", {plain("expect"), plain("Text.text"), quoted("two words")}, ""},
        {R"(expect T.t "say \"hi\"")", {plain("expect"), plain("T.t"), quoted("say \"hi\"")}, ""},
        {R"(x "back\\slash" "line\nbreak")", {plain("x"), quoted("back\\slash"), quoted("line\nbreak")}, ""},
        {"x \"# not a comment\"", {plain("x"), quoted("# not a comment")}, ""},
        {"x Class#2.field", {plain("x"), plain("Class#2.field")}, ""},
        {R"(press Button@"Play button".x)", {plain("press"), plain(R"(Button@"Play button".x)")}, ""},
        {R"(x "")", {plain("x"), quoted("")}, ""},
        {R"(x "3/{gameManager.totalEnemy}")", {plain("x"), quoted("3/{gameManager.totalEnemy}")}, ""},
        {R"(x "open)", {}, "a quote is left open"},
        {R"(x "ends in a backslash\)", {}, "a quote is left open"},
        {R"(x "bad \t escape")", {}, "unknown escape \\t"},
        {R"(x "closed"glued)", {}, "a space must follow a closing quote"},
        {R"(x Button@"open.x)", {}, "a quote is left open"},
    };
    for (const SplitCase& c : cases) {
        std::string error;
        auto words = splitWords(c.line, &error);
        if (c.error.empty()) {
            // An empty or comment line passes here as well: it gives an empty list of words, which
            // is not the same as no result.
            ASSERT_TRUE(words.has_value()) << c.line << ": " << error;
            EXPECT_EQ(*words, c.words) << c.line;
        } else {
            EXPECT_FALSE(words.has_value()) << c.line;
            EXPECT_EQ(error, c.error) << c.line;
        }
    }
}

struct ValueCase {
    Word word;
    // Compared only in rows without paths.
    engine::Value literal;          // without paths
    std::vector<std::string> paths; // the paths in it, as written
    // True only for an unquoted word that is nothing but one path; the same text in quotes is a
    // text that happens to hold a path.
    bool lonePath = false;
    std::string error;
};

TEST(ScriptParser, ReadsValuesWithTheirTypesAndThePathsInThem) {
    // An unquoted 12 is an int and 0.25 a float, while quotes make either a text. 99999999999 is
    // beyond the int range and is refused rather than wrapped, and nan does not count as a number.
    const std::vector<ValueCase> cases = {
        {plain("12"), 12, {}, false, ""},
        {plain("-3"), -3, {}, false, ""},
        {plain("0.25"), 0.25f, {}, false, ""},
        {plain("true"), true, {}, false, ""},
        {plain("false"), false, {}, false, ""},
        {quoted("12"), std::string("12"), {}, false, ""},
        {quoted("true"), std::string("true"), {}, false, ""},
        {plain("{gameManager.totalEnemy}"), {}, {"gameManager.totalEnemy"}, true, ""},
        {quoted("{gameManager.totalEnemy}"), {}, {"gameManager.totalEnemy"}, false, ""},
        {quoted("3/{gameManager.totalEnemy}"), {}, {"gameManager.totalEnemy"}, false, ""},
        {quoted("{A.a} of {B#2.list[3].b}"), {}, {"A.a", "B#2.list[3].b"}, false, ""},
        {quoted(R"({Text@"Title".text}!)"), {}, {R"(Text@"Title".text)"}, false, ""},
        {plain("word"), {}, {}, false, "'word' is not a value (texts are quoted)"},
        {plain("nan"), {}, {}, false, "'nan' is not a value (texts are quoted)"},
        {plain("99999999999"), {}, {}, false, "'99999999999' is not a value (texts are quoted)"},
        {quoted("{A.a"), {}, {}, false, "a { is left open"},
        {quoted("A.a}"), {}, {}, false, "a } without its {"},
        {quoted("{}"), {}, {}, false, "bad path in {}: a path starts with a class name"},
        {quoted("{A..b}"), {}, {}, false, "bad path in {}: a . is followed by a field name"},
    };
    for (const ValueCase& c : cases) {
        std::string error;
        auto value = parseValue(c.word, &error);
        if (!c.error.empty()) {
            EXPECT_FALSE(value.has_value()) << c.word.text;
            EXPECT_EQ(error, c.error) << c.word.text;
            continue;
        }
        ASSERT_TRUE(value.has_value()) << c.word.text << ": " << error;
        std::vector<std::string> paths;
        // A piece may be plain text after the last path and have no path of its own, so only
        // pieces with one are collected. Their order must match the row's.
        for (const auto& piece : value->pieces)
            if (piece.path) paths.push_back(piece.path->text());
        EXPECT_EQ(paths, c.paths) << c.word.text;
        EXPECT_EQ(value->lonePath, c.lonePath) << c.word.text;
        if (c.paths.empty()) {
            EXPECT_EQ(value->literal, c.literal) << c.word.text;
        }
    }
}

TEST(ScriptParser, KeepsTheTextAroundPathsInOrder) {
    auto value = parseValue(quoted("3/{gameManager.totalEnemy} left"), nullptr);
    ASSERT_TRUE(value.has_value());
    // A piece is a stretch of text and the path that follows it: "3/" with gameManager.totalEnemy,
    // then " left" with no path behind it.
    ASSERT_EQ(value->pieces.size(), 2u);
    EXPECT_EQ(value->pieces[0].literal, "3/");
    EXPECT_EQ(value->pieces[1].literal, " left");
    EXPECT_FALSE(value->pieces[1].path.has_value());
}

struct PathCase {
    std::string text;
    std::string className;
    // Counts from 1, which is also the value when the path has no #. Rows with an error hold 0,
    // which is not compared.
    int ordinal;
    std::string objectName;  // "" for none
    std::vector<std::string> steps;  // names, or "[K]"
    std::string error;
};

TEST(InspectorPaths, ParseTargetsFieldsAndIndices) {
    // Each index is a step of its own, so a.grid[1][2] has three. An index too large for an int
    // gets the same message as a negative one.
    const std::vector<PathCase> cases = {
        {"gameManager", "gameManager", 1, "", {}, ""},
        {"gameManager._weaponList.count", "gameManager", 1, "", {"_weaponList", "count"}, ""},
        {"DailyRewards.rewards[0].reward", "DailyRewards", 1, "", {"rewards", "[0]", "reward"}, ""},
        {"Toggle#12.isOn", "Toggle", 12, "", {"isOn"}, ""},
        {R"(Text@"Score \"big\"".text)", "Text", 1, "Score \"big\"", {"text"}, ""},
        {"a.grid[1][2]", "a", 1, "", {"grid", "[1]", "[2]"}, ""},
        {"", "", 0, "", {}, "a path starts with a class name"},
        {".field", "", 0, "", {}, "a path starts with a class name"},
        {"Toggle#0.isOn", "", 0, "", {}, "# is followed by a number from 1"},
        {"Toggle#x", "", 0, "", {}, "# is followed by a number from 1"},
        {"Text@Title.text", "", 0, "", {}, "@ is followed by a quoted object name"},
        {R"(Text@"Title.text)", "", 0, "", {}, "the object name has no closing quote"},
        {"a.list[-1]", "", 0, "", {}, "an index is a number from 0 in [ ]"},
        {"a.list[99999999999]", "", 0, "", {}, "an index is a number from 0 in [ ]"},
        {"a.list[1", "", 0, "", {}, "an index is a number from 0 in [ ]"},
        {"a.b-c", "", 0, "", {}, "unexpected '-' in the path"},
    };
    for (const PathCase& c : cases) {
        std::string error;
        auto path = engine::parsePath(c.text, &error);
        if (!c.error.empty()) {
            EXPECT_FALSE(path.has_value()) << c.text;
            EXPECT_EQ(error, c.error) << c.text;
            continue;
        }
        ASSERT_TRUE(path.has_value()) << c.text << ": " << error;
        EXPECT_EQ(path->className, c.className);
        EXPECT_EQ(path->ordinal, c.ordinal);
        // No object name and an empty one look the same here; the comparison of the written path
        // further down tells them apart.
        EXPECT_EQ(path->objectName.value_or(""), c.objectName);
        std::vector<std::string> steps;
        // The brackets keep an index distinct from a field name in the one list of texts.
        for (const auto& step : path->steps) steps.push_back(step.isIndex() ? "[" + std::to_string(step.index) + "]" : step.name);
        EXPECT_EQ(steps, c.steps) << c.text;
        // The path must come back character for character: escaped quotes are escaped again, and
        // an ordinal of 1 that was left out is not added.
        EXPECT_EQ(path->text(), c.text) << "written back the same way";
    }
}

}  // namespace
