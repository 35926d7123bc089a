/*
 * Runs the scene dump and scene check commands inside the test process and compares status, output
 * and error text, often word for word. The check tests write small JSON files into the fixture's
 * temporary folder, pass their paths as arguments and build the expected lines from the same
 * paths. Check prints its error lines first and a summary with the counts last; its status is 0
 * when there are no error lines and 1 otherwise. The last tests go beyond the form of the files,
 * to the build's real scenes and to the places where enemies stand.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/command_line_run.h"
#include "tests/support/temporary_folder.h"

namespace {


class SceneCommand : public ::testing::Test {
protected:
    // Returns the path exactly as the command will receive it, because the error lines repeat it.
    // The stream is a temporary and closes within its statement, so the text is on disk before the
    // command runs.
    std::string file(const std::string& name, const std::string& text) {
        const std::filesystem::path path = folder.path() / name;
        std::ofstream(path) << text;
        return path.string();
    }
    // Each test gets its own fixture and so its own folder, which lets several tests write a
    // one.json.
    TemporaryFolder folder;
};

TEST_F(SceneCommand, DumpWritesTheBuildSceneAsAFile) {
    CommandOutcome r = runInProcess({"scene", "dump", "hut testing"});
    EXPECT_EQ(r.status, 0);
    // The scene's look first, then its objects.
    EXPECT_TRUE(r.out.starts_with("{\n  \"scene\": \"hut testing\",\n  \"renderSettings\": {\n    \"fog\": true,\n")) << r.out.substr(0, 200);
    // The text runs from the last render setting straight into the first object, so it also proves
    // that nothing stands between the two parts.
    EXPECT_NE(r.out.find("\"skybox\": \"jungle day sky:#8CC4E8\"\n  },\n  \"objects\": [\n    {\n      \"name\": \"Ads\",\n"),
              std::string::npos);
    EXPECT_NE(r.out.find("\"_fpsmain\": \"Player\""), std::string::npos);
    EXPECT_EQ(r.err, "");
    CommandOutcome demo = runInProcess({"scene", "dump", "loading demo"});
    EXPECT_NE(demo.out.find("\"path\": \"Canvas/LoadingScreen/Segment 39\""), std::string::npos);
    EXPECT_NE(demo.out.find("\"Banner_Ad\": \"placement-banner-0001\""), std::string::npos);
}

TEST_F(SceneCommand, DumpOfASceneTheBuildDoesNotHaveFails) {
    CommandOutcome r = runInProcess({"scene", "dump", "Nowhere"});
    EXPECT_EQ(r.status, 1);
    // A failed dump reports on the error output, unlike check, whose error lines are its normal
    // output.
    EXPECT_EQ(r.err, "commando scene dump: the build has no scene \"Nowhere\"\n");
}

TEST_F(SceneCommand, CheckPrintsEveryErrorLineOfEveryFileAndFailsWhenThereIsOne) {
    const std::string good = file("good.json", R"({"scene": "good", "objects": [{"name": "A",
        "components": [{"class": "flasher", "fields": {"speed": 2}}]}]})");
    // Two faults in one component: a text where a number belongs and a field that flasher does not
    // have. Both must be reported, so checking goes on after the first. Object B is nested to show
    // that the line gives the path A/B.
    const std::string bad = file("bad.json", R"({"scene": "bad", "objects": [{"name": "A", "children": [{"name": "B",
        "components": [{"class": "flasher", "fields": {"speed": "fast", "sped": 1}}]}]}]})");
    const std::string broken = file("broken.json", "{\"scene\": ");
    // A template file has the key "template" where a scene file has "scene"; the same command
    // takes both.
    const std::string crate = file("crate.json", R"({"template": "Crate", "objects": [{"name": "Crate", "children": [{"name": "Lid"}],
        "components": [{"class": "flasher", "fields": {"speed": 3}}]}]})");
    CommandOutcome fine = runInProcess({"scene", "check", good, crate});
    EXPECT_EQ(fine.out, "2 files checked, 0 error lines\n");
    EXPECT_EQ(fine.status, 0);

    CommandOutcome r = runInProcess({"scene", "check", good, bad, broken});
    EXPECT_EQ(r.status, 1);
    std::istringstream lines(r.out);
    std::vector<std::string> got;
    for (std::string line; std::getline(lines, line);) got.push_back(line);
    // Three error lines and the summary. The test stops here on another count, since the lines
    // below are read by index.
    ASSERT_EQ(got.size(), 4u) << r.out;
    // Every file is read before any is built.
    EXPECT_TRUE(got[0].starts_with("error: " + broken + ": does not parse: ")) << got[0];
    EXPECT_EQ(got[1], "error: " + bad + ": A/B: flasher.speed: takes a number, not \"fast\"");
    EXPECT_EQ(got[2], "error: " + bad + ": A/B: flasher.sped: no field sped in flasher");
    // The file that does not parse counts as checked too.
    EXPECT_EQ(got[3], "3 files checked, 3 error lines");
}

TEST_F(SceneCommand, CheckReadsABuildListAgainstTheFilesBesideIt) {
    file("one.json", R"({"scene": "one", "objects": []})");
    // Entry 0 is right. Entry 1 names a file that holds another scene, entry 2 a file that does
    // not exist, and entry 3 lacks its index and file. The messages count entries from 0.
    const std::string list = file("build_list.json", R"({"buildList": [{"scene": "one", "buildIndex": 0, "file": "one.json"},
        {"scene": "two", "buildIndex": 1, "file": "one.json"}, {"scene": "three", "buildIndex": 2, "file": "three.json"},
        {"scene": "four"}]})");
    CommandOutcome r = runInProcess({"scene", "check", list});
    EXPECT_EQ(r.status, 1);
    const std::string one = (folder.path() / "one.json").string();
    // The summary counts files given as arguments, so one.json, reached through the list, does not
    // add to the 1.
    EXPECT_EQ(r.out, "error: " + list + ": buildList[1]: " + one + " holds the scene \"one\", not \"two\"\n" +
                         "error: " + list + ": buildList[2]: no scene file three.json\n" +
                         "error: " + list + R"(: buildList[3]: an entry is {"scene": NAME, "buildIndex": N, "file": FILE})" +
                         "\n1 file checked, 3 error lines\n");
}

// A build list names files of its own folder, each scene once by name and by index.
TEST_F(SceneCommand, ABuildListEntryOutsideItsFolderOrListedTwiceIsALine) {
    file("one.json", R"({"scene": "one", "objects": []})");
    file("two.json", R"({"scene": "two", "objects": []})");
    // Entry 3 begins with an ordinary folder name but still climbs out: into sub, back, then up
    // once more. Looking only at the start of the path would miss it.
    const std::string list = file("build_list.json", R"({"buildList": [{"scene": "one", "buildIndex": 0, "file": "one.json"},
        {"scene": "a", "buildIndex": 1, "file": "/dev/zero"}, {"scene": "b", "buildIndex": 2, "file": "../one.json"},
        {"scene": "c", "buildIndex": 3, "file": "sub/../../one.json"}, {"scene": "one", "buildIndex": 4, "file": "one.json"},
        {"scene": "two", "buildIndex": 0, "file": "two.json"}]})");
    CommandOutcome r = runInProcess({"scene", "check", list});
    EXPECT_EQ(r.status, 1);
    const std::string outside = ": file: names a file of the scenes folder (a relative path without ..), not ";
    // The last two entries each repeat one thing: entry 4 the name "one" under the new index 4,
    // entry 5 the index 0 under the new name "two". Each therefore gives a single line.
    EXPECT_EQ(r.out, "error: " + list + ": buildList[1]" + outside + "/dev/zero\n" +
                         "error: " + list + ": buildList[2]" + outside + "../one.json\n" +
                         "error: " + list + ": buildList[3]" + outside + "sub/../../one.json\n" +
                         "error: " + list + ": buildList[4]: scene: \"one\" is listed twice; the first entry is kept\n" +
                         "error: " + list + ": buildList[5]: buildIndex: 0 is listed twice; the first entry is kept\n" +
                         "1 file checked, 5 error lines\n");
}

// Only a regular file below the size limit is read, and a number or a nesting the reader cannot
// take is a line: each names the file and says why.
TEST_F(SceneCommand, WhatCannotBeReadOrParsedIsALineNamingTheFile) {
    // 1e400 is well formed JSON but larger than a double can hold (about 1.8e308), so the JSON
    // library reports it as out of range rather than as a syntax error.
    const std::string big = file("big.json", R"({"scene": "big", "objects": [{"name": "A", "layer": 1e400}]})");
    const std::string folderPath = folder.path().string();
    const std::string missing = (folder.path() / "missing.json").string();
    const struct {
        std::string path;
        std::string line;
    } cases[] = {
        {big, "error: " + big + ": does not parse: [json.exception.out_of_range.406] number overflow parsing '1e400'\n"},
        {folderPath, "error: " + folderPath + ": cannot be read: it is a folder\n"},
        {"/dev/zero", "error: /dev/zero: cannot be read: it is a device\n"},
        {missing, "error: " + missing + ": cannot be read: there is no such file\n"},
    };
    for (const auto& c : cases) {
        // Each path is checked alone, so the output is its line and the summary in the singular.
        // /dev/zero never ends, so it has to be refused for what it is and not read to its end.
        CommandOutcome r = runInProcess({"scene", "check", c.path});
        EXPECT_EQ(r.status, 1) << c.path;
        EXPECT_EQ(r.out, c.line + "1 file checked, 1 error line\n");
    }
}

// The build's own scene and template files check clean.
TEST_F(SceneCommand, TheScenesOfTheBuildCheckClean) {
    // These two words are why the number of files below is args.size() - 2.
    std::vector<std::string> args = {"scene", "check"};
    const std::filesystem::path scenes = std::filesystem::path(COMMANDO_SOURCE_DIR) / "scenes";
    // The directory iterator does not go into subfolders, so the templates folder is listed by
    // itself.
    for (const std::filesystem::path& folderPath : {scenes, scenes / "templates"})
        for (const auto& entry : std::filesystem::directory_iterator(folderPath))
            if (entry.path().extension() == ".json") args.push_back(entry.path().string());
    // At least nine files must have been found; otherwise a wrong folder would check almost
    // nothing and still pass.
    ASSERT_GT(args.size(), 10u);
    CommandOutcome r = runInProcess(args);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, std::to_string(args.size() - 2) + " files checked, 0 error lines\n");
}

}  // namespace

namespace {

// Enemies placed where no one can stand: a line each, named by the file, also inside a mission's
// group that is off until the mission starts.
TEST_F(SceneCommand, CheckNamesEnemiesRoutesAndSpawnPointsWhereNoOneCanStand) {
    // The ground box is 1 high with its centre at -0.5, so its top is at height 0. The hut spans x
    // 7 to 13, y 0 to 3 and z -3 to 3, with Guard in its middle. Walker stands on open ground and
    // gets no line of its own; the fault is its route, which has one point.
    const std::string scene = file("layout.json", R"({"scene": "layout", "objects": [
        {"name": "Ground", "transform": {"position": [0, -0.5, 0]},
         "components": [{"class": "BoxCollider", "fields": {"size": [100, 1, 100]}}]},
        {"name": "Mission", "active": false, "children": [
            {"name": "Hut", "transform": {"position": [10, 1.5, 0]},
             "components": [{"class": "BoxCollider", "fields": {"size": [6, 3, 6]}}]},
            {"name": "Guard", "transform": {"position": [10, 0, 0]}, "components": [{"class": "EnemyCharacter"}]},
            {"name": "Lonely Route", "components": [{"class": "PatrolRoute"}],
             "children": [{"name": "Only Point", "transform": {"position": [0, 0, 20]}}]},
            {"name": "Walker", "transform": {"position": [0, 0, 20]},
             "components": [{"class": "EnemyCharacter", "fields": {"route": "Mission/Lonely Route"}}]},
            {"name": "Deep Point", "transform": {"position": [0, -4, 30]}},
            {"name": "Spawner", "components": [{"class": "EnemySpawner",
             "fields": {"templates": ["soldier"], "spawnPoints": ["Mission/Deep Point"]}}]}
        ]}
    ]})");
    CommandOutcome r = runInProcess({"scene", "check", scene});
    EXPECT_EQ(r.status, 1);
    // The lines are grouped by kind and do not follow the file: the route comes before Guard,
    // though Guard stands first in the scene.
    EXPECT_EQ(r.out, "error: " + scene + ": Lonely Route: PatrolRoute.points: 1 point; a route needs two or more\n" +
                         "error: " + scene + ": Guard: EnemyCharacter.post: inside Hut\n" +
                         "error: " + scene + ": Spawner: EnemySpawner.spawnPoints[0]: Deep Point (0, -4, 30) is under the ground (below Ground)\n" +
                         "1 file checked, 3 error lines\n");
}

}  // namespace
