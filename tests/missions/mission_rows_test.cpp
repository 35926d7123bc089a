/*
 * Plays each row of a table of missions to its win and compares what follows with the row: coins,
 * reward texts, stored progress, panels, ad calls, the log line and the silence. winThrough opens
 * the scene, creates the mission component and runs the frame in which it wins; just before that
 * it notes the number of ad calls, so newAds can return the later ones alone. The stored settings
 * must be in place before winThrough is called. The checks then go on through a pause, the delayed
 * silence and some further frames.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "missions/helicopter_rescue.h"
#include "missions/resisting_enemies.h"
#include "missions/train_mission.h"
#include "missions/watch_tower_mission.h"
#include "tests/missions/mission_ad_calls.h"
#include "tests/missions/mission_scene.h"

namespace {

using commando::gameManager;
using engine::Prefs;

enum class Kind { Resisting, Rescue, WatchTower, Train };

struct MissionRow {
    const char* name;
    Kind kind;
    int levelNumber, completedBefore, rateUs, headSots, deathCount;
    // In the rows the grand total is 300 plus 20 for each head shot and 10 for each kill: 2 head
    // shots and 5 kills give 300 + 40 + 50 = 390.
    std::vector<std::string> texts;  // base, head shots, kills, grand total
    // One more than completedBefore when that count equals levelNumber in the hut scene, or 5 +
    // levelNumber in the desert: watch tower 2 takes 7 to 8. Otherwise it stays, as for the train
    // replayed at 7.
    int completedAfter;
    // With rateUs at 1 the rows expect no rating panel; 0 alone is not enough, as the rescue row
    // shows.
    bool ratingAsked, crossHairHidden;
    // Refers to a list the row does not own, so that list has to outlive the table.
    const std::vector<std::string>& ads;
    bool timeStops, logsGrandTotal;
};

class MissionRowsTest : public MissionSceneTest {
protected:
    // Opens the row's mission and lets its own rule win it in the next frame.
    commando::MissionCompletion& winThrough(const MissionRow& r) {
        const bool desert = r.kind == Kind::WatchTower || r.kind == Kind::Train;
        openMission(r.levelNumber, desert ? "desert testing" : "hut testing");
        commando::MissionCompletion* m = nullptr;
        switch (r.kind) {
            case Kind::Resisting: m = &mission<commando::ResistingEnemies>("resistingEnemies"); break;
            case Kind::Rescue: m = &mission<commando::HelicopterRescue>("helicopterRescue"); break;
            case Kind::WatchTower: m = &mission<commando::WatchTowerMission>("watchTowerMission"); break;
            case Kind::Train: m = &mission<commando::TrainMission>("Untagged"); break;
        }
        runFrames(1);
        // Taken after the mission's first frame and before the winning one, so calls made while
        // the scene opens are not counted as the win's.
        adsBefore = adCalls().size();
        if (r.kind == Kind::Rescue) static_cast<commando::HelicopterRescue*>(m)->ispilotRescued = true;
        // These counts are shared by the whole program and carry over from row to row, so each row
        // assigns both before its winning frame.
        gameManager::headSots = r.headSots;
        gameManager::deathCount = r.deathCount;
        runFrames(1);
        return *m;
    }
    std::vector<std::string> newAds() {
        return {adCalls().begin() + static_cast<long>(adsBefore), adCalls().end()};
    }
    size_t adsBefore = 0;
};

TEST_F(MissionRowsTest, EachMissionPaysShowsUnlocksAsksAndSilencesByItsRowOnceAlsoUnderPause) {
    const std::vector<MissionRow> rows{
        {"resisting enemies", Kind::Resisting, 3, 3, 0, 2, 5, {"300", "40", "50", "390"}, 4, true, true,
         completeAds, false, true},
        {"resisting enemies past the target", Kind::Resisting, 3, 1, 1, 0, 7, {"300", "0", "70", "370"}, 1, false,
         true, completeAds, false, true},
        {"helicopter rescue", Kind::Rescue, 4, 4, 0, 1, 6, {"300", "20", "60", "380"}, 5, false, true, completeAds,
         false, false},
        {"watch tower, the last mission", Kind::WatchTower, 2, 7, 0, 3, 4, {"300", "60", "40", "400"}, 8, true, false,
         completeAds, true, false},
        {"watch tower, rated already", Kind::WatchTower, 2, 7, 1, 0, 4, {"300", "0", "40", "340"}, 8, false, false,
         completeAds, true, false},
        {"watch tower, not the last", Kind::WatchTower, 1, 6, 0, 0, 4, {"300", "0", "40", "340"}, 7, false, false,
         completeAds, true, false},
        {"train", Kind::Train, 0, 5, 0, 0, 5, {"300", "0", "50", "350"}, 6, true, true, noAds, false, true},
        {"train replayed", Kind::Train, 0, 7, 0, 1, 5, {"300", "20", "50", "370"}, 7, true, true, noAds, false, true},
    };
    for (const MissionRow& r : rows) {
        SCOPED_TRACE(r.name);
        Prefs::deleteAll();
        Prefs::setInt("Coins", 1000);
        Prefs::setInt("Level Completed", r.completedBefore);
        Prefs::setInt("rateUs", r.rateUs);
        engine::Time::setScale(1);
        // The row's grand total is paid on top of the 1000 stored above: 390 makes 1390.
        const int coins = 1000 + std::stoi(r.texts[3]);

        winThrough(r);
        EXPECT_TRUE(active("complete panel"));
        EXPECT_EQ(Prefs::getInt("Coins"), coins);
        EXPECT_EQ(rewardTexts(), r.texts);
        EXPECT_EQ(Prefs::getInt("Level Completed"), r.completedAfter);
        EXPECT_EQ(active("rate us panel"), r.ratingAsked);
        EXPECT_EQ(!active("cross-hair"), r.crossHairHidden);
        EXPECT_FALSE(active("ammo"));
        EXPECT_FALSE(active("enemy count"));
        EXPECT_FALSE(active("controls canvas"));
        EXPECT_EQ(newAds(), r.ads);
        // Compared with the flag both ways, so a row with false also requires that the line is
        // absent.
        EXPECT_EQ(logged("Grand Total: --->>" + r.texts[3]), r.logsGrandTotal);

        // Paused during the wait: the silence (and the time stop) wait for the game to go on.
        engine::Time::setScale(0);
        runSeconds(3);
        EXPECT_EQ(volume(), 1.0f);
        engine::Time::setScale(1);
        // The volume is still 1 after 1.4 s of running time and 0 after 1.6 s. Had the 3 paused
        // seconds counted, the silence would have come before the check above.
        runSeconds(1.4f);
        EXPECT_EQ(volume(), 1.0f);
        runSeconds(0.2f);
        EXPECT_EQ(volume(), 0.0f);
        EXPECT_EQ(engine::Time::scale(), r.timeStops ? 0.0f : 1.0f);

        // Won once: another kill and more frames change nothing.
        engine::Time::setScale(1);
        // The coins are compared with the same sum as before, so a second payment set off by this
        // kill would show.
        gameManager::deathCount += 1;
        runFrames(3);
        EXPECT_EQ(Prefs::getInt("Coins"), coins);
        EXPECT_EQ(newAds(), r.ads);
        EXPECT_TRUE(errorLines().empty()) << (errorLines().empty() ? "" : errorLines().front());
    }
}

}  // namespace
