/*
 * Runs the shared end of a mission from tables. A CompletionRow lists the steps of a win or a
 * failure, the base reward, the unlock and rating rules, and the muteAndPause sequence with what
 * it does before and after its wait. FakeMission carries such a row, so the tests can drive the
 * base class without a real mission. The first end decides the outcome, and later calls change
 * nothing. Coins, progress and the rating answer live in Prefs, and the kill counts in
 * gameManager, so the tests set them before they end the mission.
 */
#include "missions/mission_completion.h"

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "kit/flythrough/flythrough_camera.h"
#include "kit/screen_fader/screen_fader.h"
#include "kit/shooter/enemy_spawner.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/player_rig.h"
#include "missions/collect_computer_data.h"
#include "missions/ending_cutscene.h"
#include "missions/satellite_mission.h"
#include "missions/saving_hostage.h"
#include "tests/missions/mission_ad_calls.h"
#include "tests/missions/mission_fixture.h"

namespace {

using commando::CompletionRow;
using commando::gameManager;
using commando::MissionOutcome;
using commando::RatingRule;
using engine::Prefs;
using Step = commando::MissionStep;

// A mission component with nothing but a completion row and the ending's flythrough and fader.
class FakeMission : public commando::MissionCompletion {
    ENGINE_COMPONENT(FakeMission)
public:
    // A copy that a test fills in after the component is added; completionRow hands out a
    // reference to it.
    CompletionRow row;
    engine::Ref<kit::FlythroughCamera> flythroughManager;
    engine::Ref<kit::ScreenFader> screenFaderRef;

    const CompletionRow& completionRow() const override { return row; }
    // These two steps need the flythrough and the fader, which this class holds itself; any other
    // step goes on to the base class.
    void runOwnStep(Step step) override {
        if (step == Step::PauseFlythrough) return flythroughManager->pause();
        if (step == Step::HideFader) return screenFaderRef->gameObject().setActive(false);
        MissionCompletion::runOwnStep(step);
    }
    using MissionCompletion::complete;
    using MissionCompletion::countSpawnTowardsAlert;
    using MissionCompletion::fail;
};

class MissionCompletionTest : public MissionPanelsTest {
protected:
    // Call it after openMission, as it puts its objects into the open scene and wires the mission
    // to the panels there. The flight takes 20 s, longer than any wait in the tables, so it is
    // still running when a row pauses it.
    FakeMission& addMission(const CompletionRow& row) {
        FakeMission& m = make("mission").addComponent<FakeMission>();
        m.row = row;
        wire(m);
        auto& flight = make("ending flight").addComponent<kit::FlythroughCamera>();
        flight.positions = {{0, 0, 0}, {0, 0, 100}};
        flight.durations = {20};
        m.flythroughManager = flight;
        m.screenFaderRef = make("fade overlay").addComponent<kit::ScreenFader>();
        return m;
    }
};

// The rows of the components built so far, and two more rows of the table written out.
const CompletionRow& savingHostage = commando::SavingHostage::completion;
// References to the missions' own rows, so a change to a real row is tested here at once.
const CompletionRow& computers = commando::collectComputerData::completion;
const CompletionRow& ending = commando::EndingCutsceneScript::completion;
const CompletionRow& satellite = commando::SatelliteMission::completion;
using enum commando::MissionStep;
// Fields that are not named keep their defaults. The sequence reads as: ask the ads, wait 1.5 s,
// then go silent.
const CompletionRow resisting{
    .baseReward = 300,
    .steps = {Pay, CompletePanel, HideCrossHair, Unlock, RatingRequest, MuteAndPause},
    .muteAndPause = {{Ads}, 1.5f, {Silence}},
    .logsGrandTotal = true};
// Differs from the row above in three ways that matter here: the panel comes before the payment,
// the level number is shifted by 5 for the unlock, and time stops once the wait is over.
const CompletionRow watchTower{.baseReward = 300,
                               .steps = {CompletePanel, Pay, Unlock, RatingRequest, MuteAndPause},
                               .unlockOffset = 5,
                               .rating = RatingRule::WhileNotRatedAfterLastMission,
                               .muteAndPause = {{Ads}, 1.5f, {Step::StopTime, Silence}}};

// One row of the table: the state before the win, then what must hold right after complete and
// what after the wait. coins is the reward alone; the test adds the 25 coins that each case starts
// with.
struct Case {
    const char* name;
    const CompletionRow* row;
    bool onlyControlsPanel;
    int headSots, deathCount, levelNumber, completedBefore, rateUs;
    std::vector<std::string> texts;  // base, head shots, kills, grand total
    int coins;
    int completedAfter;
    // payAtOnce covers more than the coins: when false, the panel and the hidden cross-hair are
    // also expected after the wait.
    bool ratingAsked, crossHairHidden, payAtOnce;
    float wait;  // of muteAndPause; below 0: no sequence
    // References, so a row has to name lists that outlive the table, as those in
    // mission_ad_calls.h do.
    const std::vector<std::string>& adsAtOnce;
    const std::vector<std::string>& adsAfterWait;
    bool silentAtOnce, timeStops;
};

// Rewards are the base plus 20 a head shot and 10 a kill, as in 350 + 3 * 20 + 7 * 10 = 480. An
// unlock raises Level Completed by one when it equals the level number plus the row's offset: the
// watch tower's 2 + 5 = 7 becomes 8, while 1 for the computers against a stored 4 leaves the 4.
// The grand total alone is written with thousands separators, so 1040 reads 1,040.
TEST_F(MissionCompletionTest, EachRowPaysShowsUnlocksAsksAndSilencesInItsOrderAlsoUnderPause) {
    const std::vector<Case> cases{
        {"hostage", &savingHostage, false, 0, 0, 0, 0, 0, {"300", "0", "0", "300"}, 300, 1, false, true, true, 0.5f,
         completeAds, completeAds, false, false},
        {"computers", &computers, false, 3, 7, 1, 1, 0, {"350", "60", "70", "480"}, 480, 2, true, true, true, 1,
         completeAds, completeAds, false, false},
        {"computers rated", &computers, false, 0, 1, 1, 4, 1, {"350", "0", "10", "360"}, 360, 4, false, true, true, 1,
         completeAds, completeAds, false, false},
        {"ending", &ending, true, 3, 7, 2, 2, 0, {"300", "60", "70", "430"}, 430, 3, false, true, false, 2.5f, noAds,
         completeAds, false, false},
        {"resisting", &resisting, false, 1, 5, 3, 2, 0, {"300", "20", "50", "370"}, 370, 2, true, true, true, 1.5f,
         completeAds, completeAds, false, false},
        {"satellite", &satellite, false, 12, 40, 1, 6, 0, {"400", "240", "400", "1,040"}, 1040, 7, false, true, true, -1,
         noAds, noAds, true, false},
        {"satellite replayed", &satellite, false, 0, 4, 0, 7, 0, {"400", "0", "40", "440"}, 440, 7, false, true, true, -1,
         noAds, noAds, true, false},
        {"watch tower last", &watchTower, false, 0, 4, 2, 7, 0, {"300", "0", "40", "340"}, 340, 8, true, false, true, 1.5f,
         completeAds, completeAds, false, true},
        {"watch tower earlier", &watchTower, false, 0, 4, 1, 6, 0, {"300", "0", "40", "340"}, 340, 7, false, false, true,
         1.5f, completeAds, completeAds, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The settings outlive a scene, so the coins, progress and rating answer of the case
        // before are cleared and set anew.
        Prefs::deleteAll();
        Prefs::setInt("Coins", 25);
        Prefs::setInt("Level Completed", c.completedBefore);
        Prefs::setInt("rateUs", c.rateUs);
        openMission(c.levelNumber, "hut testing");
        FakeMission& m = addMission(*c.row);
        runFrames(1);
        // Taken after the first frame, so that ad calls made while the scene opens are not put
        // down to the win.
        const std::vector<std::string> adsBefore = adCalls();
        gameManager::headSots = c.headSots;
        gameManager::deathCount = c.deathCount;

        m.complete();
        EXPECT_EQ(m.outcome(), MissionOutcome::Won);
        EXPECT_EQ(Prefs::getInt("Level Completed"), c.completedAfter) << "unlock runs at once";
        EXPECT_EQ(active("rate us panel"), c.ratingAsked);
        // Where the payment waits, as in the ending, the 25 coins from the start must still be
        // untouched.
        EXPECT_EQ(Prefs::getInt("Coins"), c.payAtOnce ? 25 + c.coins : 25);
        EXPECT_EQ(active("complete panel"), c.payAtOnce);
        EXPECT_EQ(!active("cross-hair"), c.crossHairHidden && c.payAtOnce);
        EXPECT_EQ(std::vector<std::string>(adCalls().begin() + static_cast<long>(adsBefore.size()), adCalls().end()),
                  c.adsAtOnce);
        EXPECT_EQ(volume(), c.silentAtOnce ? 0.0f : 1.0f);
        // Rows without a wait, such as the satellite's, fall silent inside complete and must leave
        // no sequence behind.
        EXPECT_EQ(m.sequenceCount(), c.wait < 0 ? 0 : 1);

        // Paused at once: nothing of what follows the wait happens.
        engine::Time::setScale(0);
        // 4 s is longer than the longest wait in the table, 2.5 s, so a wait that ran on during a
        // pause would show here.
        runSeconds(4);
        EXPECT_EQ(volume(), c.silentAtOnce ? 0.0f : 1.0f);
        EXPECT_EQ(Prefs::getInt("Coins"), c.payAtOnce ? 25 + c.coins : 25);
        engine::Time::setScale(1);
        if (c.wait >= 0) {
            // Stops 0.1 s before the end of the wait, and the next run ends 0.1 s after it; a wait
            // of 1.5 s is thus looked at near 1.4 s and 1.6 s.
            runSeconds(c.wait - 0.1f);
            EXPECT_EQ(volume(), 1.0f) << "still inside the wait";
            runSeconds(0.2f);
        }
        EXPECT_EQ(volume(), 0.0f);
        EXPECT_EQ(engine::Time::scale(), c.timeStops ? 0.0f : 1.0f);
        // Holds for both kinds of row: those paid at once may not be paid again after the wait,
        // and the ending has been paid by now.
        EXPECT_EQ(Prefs::getInt("Coins"), 25 + c.coins) << "paid once";
        EXPECT_EQ(rewardTexts(), c.texts);
        EXPECT_TRUE(active("complete panel"));
        EXPECT_EQ(!active("cross-hair"), c.crossHairHidden);
        EXPECT_FALSE(active("controls canvas"));
        EXPECT_EQ(active("ammo"), c.onlyControlsPanel) << "the ending hides only the touch controls";
        EXPECT_EQ(active("enemy count"), c.onlyControlsPanel);
        // adsAfterWait is the whole list since the win, not a second batch: where both columns
        // hold the three calls, the total must still be three.
        EXPECT_EQ(adCalls().size(), adsBefore.size() + c.adsAfterWait.size()) << "the ads are asked once";
        // Checks both ways: the row with logsGrandTotal writes the line, and the others must not.
        EXPECT_EQ(logged("Grand Total: --->>" + c.texts[3]), c.row == &resisting);
        if (c.row == &ending) {
            EXPECT_TRUE(object("ending flight").getComponent<kit::FlythroughCamera>()->paused());
            EXPECT_FALSE(active("fade overlay"));
        }
        EXPECT_TRUE(errorLines().empty()) << (errorLines().empty() ? "" : errorLines().front());
        // The watch tower rows leave time stopped, and the next case could not get through its
        // wait at scale 0.
        engine::Time::setScale(1);
    }
}

TEST_F(MissionCompletionTest, AFailurePaysNothingUnlocksNothingAndOnceLostTheMissionNeverCompletes) {
    Prefs::setInt("Coins", 40);
    openMission(0);
    FakeMission& m = addMission(savingHostage);
    runFrames(1);
    const size_t adsBefore = adCalls().size();
    // Three kills would be worth 30 coins, so a payment made by mistake would show in the balance.
    gameManager::deathCount = 3;

    m.fail();
    EXPECT_EQ(m.outcome(), MissionOutcome::Lost);
    EXPECT_TRUE(active("fail panel"));
    EXPECT_FALSE(active("cross-hair"));
    EXPECT_FALSE(active("controls canvas"));
    EXPECT_TRUE(active("ammo")) << "a failure leaves the rest of the HUD";
    EXPECT_EQ(std::vector<std::string>(adCalls().begin() + static_cast<long>(adsBefore), adCalls().end()), completeAds)
        << "the hostage's muteAndPause asks its ads at its start";
    // 0.4 s and then 0.6 s lie on either side of the hostage row's wait of 0.5 s.
    runSeconds(0.4f);
    EXPECT_EQ(volume(), 1.0f);
    runSeconds(0.2f);
    EXPECT_EQ(volume(), 0.0f);

    m.complete();
    // Long enough for a second sequence to finish, had complete started one.
    runSeconds(1);
    EXPECT_EQ(m.outcome(), MissionOutcome::Lost);
    EXPECT_FALSE(active("complete panel"));
    EXPECT_EQ(Prefs::getInt("Coins"), 40);
    EXPECT_EQ(Prefs::getInt("Level Completed"), 0);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(MissionCompletionTest, OnceWonTheMissionNeverFailsAndFailureAdsNameTheFailure) {
    // A copy of the row with a failure list of its own. Its sequence asks no ads, so the calls
    // seen on a failure come from the FailureAds step alone.
    CompletionRow rescue = resisting;
    rescue.failure = {Step::FailPanel, HideCrossHair, Step::FailureAds, MuteAndPause};
    rescue.muteAndPause = {{}, 1.5f, {Silence}};
    openMission(4);
    FakeMission& won = addMission(rescue);
    runFrames(1);
    won.complete();
    won.fail();
    EXPECT_EQ(won.outcome(), MissionOutcome::Won);
    EXPECT_FALSE(active("fail panel"));

    // A second mission in the same scene has an outcome of its own, so it can still be lost after
    // the first was won. It goes without flythrough and fader, which no step of this row uses.
    FakeMission& lost = make("second mission").addComponent<FakeMission>();
    lost.row = rescue;
    wire(lost);
    runFrames(1);
    // Counted after the first mission's win, whose ads would otherwise be mixed in.
    const size_t adsBefore = adCalls().size();
    lost.fail();
    EXPECT_TRUE(active("fail panel"));
    EXPECT_EQ(std::vector<std::string>(adCalls().begin() + static_cast<long>(adsBefore), adCalls().end()), failureAds);
}

TEST_F(MissionCompletionTest, TheRewardStaysWithin32BitsAndTheCoinsSaturate) {
    Prefs::setInt("Coins", 2147483000);
    openMission(0);
    FakeMission& m = addMission(computers);
    runFrames(1);
    // 2000000000 head shots at 20 coins would be 40000000000, far above the 32-bit limit of
    // 2147483647, so both parts and their total are held at that limit. The balance starts 647
    // below it and has to stop there as well and not wrap to a negative number.
    gameManager::headSots = 2000000000;
    gameManager::deathCount = 2000000000;
    m.complete();
    EXPECT_EQ(Prefs::getInt("Coins"), 2147483647);
    EXPECT_EQ(rewardTexts(), (std::vector<std::string>{"350", "2147483647", "2147483647", "2,147,483,647"}));
}

TEST_F(MissionCompletionTest, AMissingPanelSpoilsOnlyItsOwnStep) {
    openMission(1);
    FakeMission& m = addMission(computers);
    // Taken away after the wiring, so the CompletePanel step has nothing to show. That must cost
    // one error line and no more.
    m.levelCompletePanel = nullptr;
    runFrames(1);
    m.complete();
    EXPECT_EQ(errorLines().size(), 1u);
    EXPECT_EQ(Prefs::getInt("Level Completed"), 0) << "LevelNumber 1 with nothing completed: no unlock";
    EXPECT_EQ(rewardTexts()[0], "350");
    EXPECT_FALSE(active("cross-hair")) << "the steps after the broken one still run";
    // Just past the computers row's wait of 1 s: the sequence at the end of the list ran too.
    runSeconds(1.1f);
    EXPECT_EQ(volume(), 0.0f);
}

TEST_F(MissionCompletionTest, AlertsComeAtTheThresholdWithARecountAndHideAfterTwoAndAHalfSeconds) {
    openMission(3);
    // The row stays the same throughout; this test calls the spawn count directly and never ends
    // the mission.
    CompletionRow row = resisting;
    FakeMission& m = addMission(row);
    // Level 3 of the test scene holds six enemies; one of them is dead already.
    object("level 3").setActive(true);
    runFrames(1);
    // 1000 is more than an enemy's hit points, so five of the six are left standing for the
    // recount.
    object("enemy 3.0").getComponent<kit::EnemyCharacter>()->takeDamage(1000);
    runFrames(1);
    // Set after the kill, so the count is 2 whatever that death added to it.
    gameManager::deathCount = 2;
    int turn = 0;
    // The counter is passed by reference and belongs to the caller: it goes from 0 to 1 here, and
    // the second call reaches the threshold of 2 and puts it back to 0.
    m.countSpawnTowardsAlert(turn, 2);
    EXPECT_EQ(turn, 1);
    EXPECT_FALSE(active("alert message"));
    m.countSpawnTowardsAlert(turn, 2);
    EXPECT_EQ(turn, 0);
    EXPECT_TRUE(active("alert message"));
    // The kills so far plus the enemies still alive, so the dead one is not counted among the
    // living.
    EXPECT_EQ(gameManager::totalEnemy, 2 + 5);
    EXPECT_EQ(text("enemy count text"), "2/7");
    runSeconds(2.4f);
    EXPECT_TRUE(active("alert message"));
    runSeconds(0.2f);
    EXPECT_FALSE(active("alert message"));
}

}  // namespace

// An end must stop what could still change the result: timed spawns, the player's controls and
// harm to the player. The loop checks this for a win and for a loss, and the last part turns the
// order round, with the player dying before the mission can be won.
TEST_F(MissionCompletionTest, AMissionEndsOnceAndItsEndStopsTheFightButNotAfterThePlayerDied) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "won" : "lost");
        Prefs::setInt("Coins", 0);
        openMission(3);
        CompletionRow row = resisting;
        row.failure = {Step::FailPanel};
        FakeMission& m = addMission(row);
        auto& spawner = make("spawner").addComponent<kit::EnemySpawner>();
        // One spawn round a second for ten rounds, so there is still a timer to cancel when the
        // mission ends.
        spawner.interval = 1;
        spawner.count = 10;
        // Looked up anew for each scene, since openMission replaces the player; true also finds
        // objects that are not active.
        kit::PlayerHealth* player = engine::findObjectOfType<kit::PlayerHealth>(true);
        kit::PlayerRig* rig = engine::findObjectOfType<kit::PlayerRig>(true);
        ASSERT_TRUE(player && rig) << "the scene's player";
        runFrames(1);
        // Makes sure the timer is running first, or the check that it has stopped would prove
        // nothing.
        ASSERT_TRUE(spawner.invoking());
        gameManager::deathCount = 5;
        if (win) m.complete();
        else m.fail();
        // The second win is the repeated call under test: 300 + 5 * 10 = 350 may be paid once.
        if (win) m.complete();
        EXPECT_EQ(Prefs::getInt("Coins"), win ? 350 : 0) << "paid once";
        EXPECT_TRUE(spawner.stopped());
        EXPECT_FALSE(spawner.invoking()) << "no timed spawn is still to come";
        EXPECT_TRUE(rig->controlsStopped());
        // 500 is enough to kill the player, as the last part of this test relies on; after the end
        // it must not take a single hit point.
        player->damage(500);
        EXPECT_FALSE(player->dead());
        EXPECT_FLOAT_EQ(player->hitPoints, player->maxHitPoints);
    }

    // The player died first: the mission's last kill wins nothing, and the failed panel stands.
    openMission(3);
    FakeMission& late = addMission(resisting);
    runFrames(1);
    kit::PlayerHealth* player = engine::findObjectOfType<kit::PlayerHealth>(true);
    ASSERT_TRUE(player);
    // The mission is still open, so this time the damage counts and the player dies.
    player->damage(500);
    late.complete();
    // The outcome is neither won nor lost: complete was turned away because of the player's death,
    // not because an end had already been recorded.
    EXPECT_EQ(late.outcome(), MissionOutcome::Playing);
    EXPECT_FALSE(active("complete panel"));
}
