/*
 * Drives a seven-day reward calendar and its screen against a device clock that the tests set, and
 * reads the outcome from the stored settings, the log and the widgets. DailyRewards derives the
 * available day from the stored LastReward and LastRewardTime; DailyRewardsInterface shows one
 * entry per day, and a click on its claim button ends in a newly stored claim. Stored values
 * therefore have to be in place before build() activates the object. A test that builds twice
 * first destroys the old object and runs a frame, because a second instance removes itself.
 */
#include "services/daily_rewards.h"

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/core/time.h"
#include "engine/text/date_time.h"
#include "services/daily_reward_day.h"
#include "services/daily_reward_screen.h"
#include "tests/support/app_fixture.h"

using commando::DailyRewards;
using commando::DailyRewardState;
using commando::DailyRewardsInterface;
using commando::DailyRewardUI;
using engine::DateTime;
using engine::GameObject;
using engine::Prefs;
using engine::TimeSpan;

namespace {

// 2026-12-23 08:03:15 at UTC+01:00.
DateTime startMoment() {
    // The last argument is the offset in minutes, 60 for +01:00. The result can be dereferenced
    // unchecked because these constants form a valid date.
    return *DateTime::fromParts(2026, 12, 23, 8, 3, 15, 0, engine::DateTimeKind::Offset, 60);
}

// The daily-reward object with a seven-day calendar (day 5 gives no coins) and its screen.
class DailyRewardsTest : public AppTest {
protected:
    // Set in the constructor, so that claimed() counts its hours back from this moment even before
    // build() has run.
    DailyRewardsTest() { app.deviceClock().set(startMoment()); }

    // Builds the object (closed while its fields are set) and opens it, as the scene would.
    void build(bool keepOpen = true, bool testButtons = false) {
        GameObject& root = make("DailyRewards");
        root.setActive(false);
        // No field refers to this object; it is only a child of the root. It starts hidden, so
        // finding it active shows that the calendar turned it on.
        glow = &make("Glow", &root);
        glow->setActive(false);
        rewards = &root.addComponent<DailyRewards>();
        rewards->keepOpen = keepOpen;
        // Each row holds a unit, an amount and a sprite. Day numbers start at 1 and rows at 0, so
        // day 5 is rewards[4], the one with amount 0.
        rewards->rewards = {{"Coins", 100, "coins1"}, {"Coins", 200, "coins2"}, {"Coins", 300, "coins3"},
                            {"Coins", 400, "coins4"}, {"Mystery Box", 0, "box"},  {"Coins", 600, "coins6"},
                            {"Coins", 700, "coins7"}};
        screen = &root.addComponent<DailyRewardsInterface>();
        screen->TotalCoinsMainMenu = text("CoinsMainMenu");
        screen->TotalCoinsGunSelectionPanel = text("CoinsGunStore");
        screen->TotalCoinsSelectionPanel = text("CoinsSelection");
        screen->canvas = make("Canvas");
        // A template is a name and a function that fills a new object. The screen makes its
        // entries from it, so each day gets its own texts and images as children of its entry.
        screen->dailyRewardEntryTemplate = {"Day Entry", [](GameObject& entry) {
                                                DailyRewardUI& ui = entry.addComponent<DailyRewardUI>();
                                                ui.showRewardName = true;
                                                ui.colorClaim = engine::Color{0, 1, 0, 1};
                                                auto child = [&entry](const char* name) -> GameObject& {
                                                    return entry.world().createObject(name, &entry);
                                                };
                                                ui.textDay = child("Day").addComponent<engine::Text>();
                                                ui.textReward = child("Reward").addComponent<engine::Text>();
                                                ui.imageRewardBackground = child("Back").addComponent<engine::Image>();
                                                ui.imageReward = child("Picture").addComponent<engine::Image>();
                                                // Differs from the green claim colour, so a test can
                                                // tell a coloured entry from an untouched one.
                                                ui.imageRewardBackground->color = engine::Color{0.5f, 0.5f, 0.5f, 1};
                                            }};
        screen->panelDebug = make("DebugPanel");
        // Without them isDebug and the four button fields keep their defaults, so the ordinary
        // tests also run the screen with those buttons unset.
        if (testButtons) {
            screen->isDebug = true;
            screen->buttonAdvanceDay = button("AdvanceDay");
            screen->buttonAdvanceHour = button("AdvanceHour");
            screen->buttonReset = button("Reset");
            screen->buttonReloadScene = button("Reload");
        }
        screen->panelReward = make("RewardPanel");
        // Hidden at first, so that finding it active after a claim means the claim opened it.
        screen->panelReward->setActive(false);
        screen->textReward = text("RewardText");
        screen->buttonCloseReward = button("CloseReward");
        screen->imageReward = make("RewardPicture").addComponent<engine::Image>();
        screen->buttonClaim = button("Claim");
        screen->buttonClose = button("Close");
        screen->buttonCloseWindow = button("CloseWindow");
        screen->textTimeDue = text("TimeDue");
        screen->dailyRewardsGroup = make("Group").addComponent<engine::GridLayout>();
        screen->scrollRect = make("Scroll").addComponent<engine::ScrollView>();
        // Both components start here, with every field above already set. The frame after it gives
        // the screen its first update.
        root.setActive(true);
        runFrames(1);
    }
    engine::Text& text(std::string name) { return make(std::move(name)).addComponent<engine::Text>(); }
    engine::Button& button(std::string name) { return make(std::move(name)).addComponent<engine::Button>(); }

    // A claim stored as ClaimPrize would have stored it, hoursAgo before the device clock's now.
    void claimed(int day, long long hoursAgo) {
        // Has to run before build(), which is when the calendar reads these two values. A negative
        // hoursAgo puts the claim in the future, as if the device clock had been set back.
        Prefs::setInt("LastReward", day);
        Prefs::setString("LastRewardTime",
                         (app.deviceClock().now() - TimeSpan::fromHours(hoursAgo)).roundTripText());
    }
    void claim() {
        screen->buttonClaim->click();
        // The click does its work at once; the frame lets the screen catch up with the new state.
        runFrames(1);
    }
    std::vector<DailyRewardState> states() {
        std::vector<DailyRewardState> all;
        for (const auto& entry : screen->entries()) all.push_back(entry->state);
        return all;
    }
    // Reads the button object's own flag, so a closed parent makes no difference.
    bool shown(const engine::Ref<engine::Button>& b) { return b->gameObject().activeSelf(); }

    GameObject* glow = nullptr;
    // Points into the world and is valid only until the object is destroyed; build() sets it anew.
    // Loops that build repeatedly also use it to see whether an earlier calendar has to be
    // removed.
    DailyRewards* rewards = nullptr;
    DailyRewardsInterface* screen = nullptr;
};

constexpr auto available = DailyRewardState::UNCLAIMED_AVAILABLE;
constexpr auto later = DailyRewardState::UNCLAIMED_UNAVAILABLE;
constexpr auto done = DailyRewardState::CLAIMED;

TEST_F(DailyRewardsTest, AFirstStartOffersDayOneWithTheClaimButtonAndNoCountdown) {
    build();
    // Nothing is stored yet, so the calendar counts day 0 as the last one claimed and offers day
    // 1.
    EXPECT_EQ(rewards->availableReward, 1);
    EXPECT_EQ(rewards->lastReward, 0);
    EXPECT_TRUE(screen->canvas->activeSelf());
    EXPECT_TRUE(shown(screen->buttonClaim));
    EXPECT_FALSE(shown(screen->buttonClose));
    EXPECT_EQ(screen->textTimeDue->text, "");
    EXPECT_TRUE(logged("Reward Ready hai"));
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_FALSE(screen->panelDebug->activeSelf());
    EXPECT_EQ(states(), (std::vector<DailyRewardState>{available, later, later, later, later, later, later}));
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(DailyRewardsTest, TheListShowsEveryDayUnderTheGroup) {
    build();
    ASSERT_EQ(screen->entries().size(), 7u);
    const std::vector<std::string> texts{"100 Coins", "200 Coins", "300 Coins", "400 Coins",
                                         "Mystery Box", "600 Coins", "700 Coins"};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const DailyRewardUI& entry = *screen->entries()[i];
        EXPECT_EQ(entry.day, i + 1);
        EXPECT_EQ(entry.textDay->text, "Day " + std::to_string(i + 1));
        EXPECT_EQ(entry.textReward->text, texts[i]);
        EXPECT_EQ(entry.imageReward->sprite, rewards->rewards[i].sprite);
        EXPECT_EQ(entry.gameObject().parent(), &screen->dailyRewardsGroup->gameObject());
        // The z scale is 0 and not 1.
        EXPECT_EQ(entry.transform().localScale(), (engine::Vector3{1, 1, 0}));
    }
    // Only the available day takes the claim colour; later days keep theirs.
    EXPECT_EQ(screen->entries()[0]->imageRewardBackground->color, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(screen->entries()[1]->imageRewardBackground->color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(DailyRewardsTest, ClaimingDayOneCreditsItsCoinsAndStartsTheCountdown) {
    Prefs::setInt("Coins", 20);
    build();
    // Copied before the click, since the claim has to be stored with the calendar's own time at
    // that moment.
    const DateTime claimMoment = rewards->now;
    // No frame runs between this click and the checks down to the entry states, so all of them
    // describe work done inside the click.
    screen->buttonClaim->click();
    EXPECT_TRUE(screen->panelReward->activeSelf());
    EXPECT_EQ(screen->textReward->text, "Got 100 Coins");
    EXPECT_EQ(screen->imageReward->sprite, "coins1");
    // The 20 coins stored before plus the 100 of day 1.
    EXPECT_EQ(Prefs::getInt("Coins"), 120);
    // The loop holds pointers to the references, hence the double dereference below.
    for (auto* display : {&screen->TotalCoinsMainMenu, &screen->TotalCoinsGunSelectionPanel,
                          &screen->TotalCoinsSelectionPanel})
        EXPECT_EQ((*display)->text, "120");
    EXPECT_EQ(Prefs::getInt("LastReward"), 1);
    EXPECT_EQ(Prefs::getString("LastRewardTime"), claimMoment.roundTripText());
    EXPECT_EQ(Prefs::getString("LastRewardTime").substr(0, 19), "2026-12-23T08:03:15");
    // The date and time take 19 characters, and a point with seven fraction digits brings the text
    // to 27, where the offset starts. The fraction is left unchecked because the frame in build()
    // has moved the clock.
    EXPECT_EQ(Prefs::getString("LastRewardTime").substr(27), "+01:00");
    EXPECT_TRUE(Prefs::hasKey("DebugTime"));
    EXPECT_EQ(Prefs::getInt("DebugTime"), 0);
    EXPECT_EQ(rewards->availableReward, 0);
    EXPECT_FALSE(shown(screen->buttonClaim));
    EXPECT_TRUE(shown(screen->buttonClose));
    EXPECT_EQ(states(), (std::vector<DailyRewardState>{done, later, later, later, later, later, later}));

    runFrames(1);
    // The next day opens 24 hours after the claim. One frame has passed, so slightly less remains,
    // and cutting to whole seconds gives 23:59:59.
    EXPECT_EQ(screen->textTimeDue->text, "Come Back After 23:59:59");
    runSeconds(1.0f);
    EXPECT_EQ(screen->textTimeDue->text, "Come Back After 23:59:58");
    engine::Time::setScale(0);  // the countdown runs on while the game is paused
    runSeconds(61.0f);
    // About 62 seconds and a fraction have passed since the claim: 24 hours less 62 seconds is
    // 23:58:58, and the fraction takes it down to 57.
    EXPECT_EQ(screen->textTimeDue->text, "Come Back After 23:58:57");
    screen->buttonCloseReward->click();
    EXPECT_FALSE(screen->panelReward->activeSelf());
}

TEST_F(DailyRewardsTest, ASecondClaimInTheSameWindowIsAnErrorAndStoresNothing) {
    build();
    claim();
    const std::string storedTime = Prefs::getString("LastRewardTime");
    // A balance unlike the one the claim left, so a second credit would show as 105.
    Prefs::setInt("Coins", 5);
    // Moves the clock on, so that a claim time written again would differ from the stored one.
    runSeconds(2.0f);
    // Called directly because the claim button is hidden by now.
    rewards->ClaimPrize();
    ASSERT_EQ(errorLines(), std::vector<std::string>{"Error! The player is trying to claim the same reward twice."});
    EXPECT_EQ(Prefs::getString("LastRewardTime"), storedTime);
    EXPECT_EQ(Prefs::getInt("LastReward"), 1);
    EXPECT_EQ(Prefs::getInt("Coins"), 5);
}

TEST_F(DailyRewardsTest, TheTimeSinceTheLastClaimPicksTheDay) {
    // After day 3, 10 hours leave nothing to claim, 24 to 47 hours offer day 4, and 50 hours start
    // again at day 1. Day 7 has no successor, so 30 hours after it the calendar also returns to
    // day 1, but without the reset line.
    const struct {
        int lastDay;
        long long hoursAgo;
        int available;
        int lastReward;  // as the calendar sees it now
        // In the row with -30 the frame run by build() brings the span to just above -30 hours,
        // and cutting toward zero logs -29.
        int loggedHours;  // whole hours, cut toward zero
        std::optional<std::string> line;
    } cases[] = {
        {3, 10, 0, 3, 10, std::nullopt},
        {3, 30, 4, 3, 30, " Player can claim prize 4"},
        {3, 24, 4, 3, 24, " Player can claim prize 4"},
        {3, 47, 4, 3, 47, " Player can claim prize 4"},
        {3, 50, 1, 0, 50, " Prize reset "},
        {3, -30, 4, 3, -29, " Player can claim prize 4"},  // the clock set back 30 hours, a frame ago
        {7, 30, 1, 0, 30, std::nullopt},                    // after the last day
        {1, 200, 1, 0, 200, " Prize reset "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lastDay) + " claimed " + std::to_string(c.hoursAgo) + " h ago");
        // Settings and log are emptied for each row, or a claim or log line of the row before
        // could satisfy the checks.
        app.settings().deleteAll();
        app.log().clear();
        claimed(c.lastDay, c.hoursAgo);
        // Null in the first round. Later the old calendar has to be gone before build() makes the
        // next, which would otherwise remove itself as the second instance.
        if (rewards) {
            engine::destroy(rewards->gameObject());
            runFrames(1);
        }
        build();
        EXPECT_EQ(rewards->availableReward, c.available);
        // A reset changes only the calendar's own count to 0; the stored day stays as it was, as
        // the next check shows.
        EXPECT_EQ(rewards->lastReward, c.lastReward);
        EXPECT_EQ(Prefs::getInt("LastReward"), c.lastDay);  // stored only by the next claim
        EXPECT_TRUE(logged(" Last claim was " + std::to_string(c.loggedHours) + " hours ago."));
        if (c.line) {
            EXPECT_TRUE(logged(*c.line));
        }
        EXPECT_EQ(shown(screen->buttonClaim), c.available > 0);
        EXPECT_TRUE(errorLines().empty());
    }
}

TEST_F(DailyRewardsTest, FiftyHoursAfterDayThreeTheNextClaimStoresDayOne) {
    claimed(3, 50);
    build();
    // Starting again has not touched the stored day, so it still reads 3 until the claim below
    // replaces it with 1.
    EXPECT_EQ(Prefs::getInt("LastReward"), 3);
    claim();
    EXPECT_EQ(Prefs::getInt("LastReward"), 1);
    EXPECT_EQ(screen->textReward->text, "Got 100 Coins");
}

TEST_F(DailyRewardsTest, ThirtyHoursAfterDayThreeDayFourIsClaimedAndTheListScrollsToIt) {
    claimed(3, 30);
    build();
    EXPECT_EQ(states(), (std::vector<DailyRewardState>{done, done, done, available, later, later, later}));
    // Three of the seven entries lie below day 4, which gives 3/7.
    EXPECT_FLOAT_EQ(screen->scrollRect->verticalNormalizedPosition(), 3.0f / 7.0f);
    claim();
    EXPECT_EQ(Prefs::getInt("LastReward"), 4);
    // No coins were stored, so the balance is day 4's 400 alone.
    EXPECT_EQ(Prefs::getInt("Coins"), 400);
}

TEST_F(DailyRewardsTest, ADayWithoutCoinsNamesItsUnitAndCreditsNothing) {
    Prefs::setInt("Coins", 33);
    // 25 hours after day 4 the available day is 5, the row with amount 0, for which the text names
    // the unit and the balance stays.
    claimed(4, 25);
    build();
    screen->TotalCoinsMainMenu->text = "33";
    claim();
    EXPECT_EQ(screen->textReward->text, "You got Mystery Box!");
    EXPECT_EQ(Prefs::getInt("Coins"), 33);
    EXPECT_EQ(screen->TotalCoinsMainMenu->text, "33");
    EXPECT_EQ(Prefs::getInt("LastReward"), 5);
}

TEST_F(DailyRewardsTest, TheCoinBalanceStopsAtTheLimitInsteadOfWrapping) {
    // Day 1 adds 100 where only 10 still fit, so a plain addition would overflow.
    Prefs::setInt("Coins", INT_MAX - 10);
    build();
    claim();
    EXPECT_EQ(Prefs::getInt("Coins"), INT_MAX);
    EXPECT_EQ(screen->TotalCoinsMainMenu->text, "2147483647");
}

TEST_F(DailyRewardsTest, AClaimTimeThatDoesNotParseIsAnErrorAndTheCalendarStartsAgain) {
    // In turn: no date at all; a space for the T, with neither fraction nor offset; and a fraction
    // of three digits where the stored form has seven.
    for (std::string bad : {"yesterday", "2026-12-23 08:03:15", "2026-12-23T08:03:15.123+01:00"}) {
        SCOPED_TRACE(bad);
        app.log().clear();
        Prefs::setInt("LastReward", 4);
        Prefs::setString("LastRewardTime", bad);
        if (rewards) {
            engine::destroy(rewards->gameObject());
            runFrames(1);
        }
        build();
        EXPECT_EQ(rewards->availableReward, 1);
        EXPECT_EQ(rewards->lastReward, 0);
        // Stops the test here if nothing was logged, since the next line reads the first error.
        ASSERT_FALSE(errorLines().empty());
        EXPECT_NE(errorLines()[0].find("\"LastRewardTime\" reads \"" + bad + "\""), std::string::npos);
        claim();
        EXPECT_EQ(Prefs::getInt("LastReward"), 1);
        // The claim has replaced the unreadable text with one that parses, so the next start finds
        // a valid time.
        EXPECT_TRUE(DateTime::parseRoundTrip(Prefs::getString("LastRewardTime")).has_value());
    }
}

TEST_F(DailyRewardsTest, AStoredDayOutsideTheCalendarIsAnErrorAndTheCalendarStartsAgain) {
    // The calendar has seven days, so 8 is the first value beyond it; -2 covers the other end.
    for (int day : {8, 40, -2}) {
        SCOPED_TRACE(day);
        app.log().clear();
        // 30 hours would normally offer the following day, so the offer of day 1 below comes from
        // the rejected day number.
        claimed(day, 30);
        if (rewards) {
            engine::destroy(rewards->gameObject());
            runFrames(1);
        }
        build();
        EXPECT_EQ(rewards->availableReward, 1);
        ASSERT_FALSE(errorLines().empty());
        EXPECT_NE(errorLines()[0].find("\"LastReward\" is " + std::to_string(day)), std::string::npos);
    }
}

TEST_F(DailyRewardsTest, WithoutKeepOpenTheScreenShowsOnlyWhenARewardWaits) {
    // After 5 hours nothing can be claimed and the canvas stays closed; the second half repeats
    // this with 30 hours, when day 2 waits and the canvas opens.
    claimed(1, 5);
    build(false);
    EXPECT_FALSE(screen->canvas->activeSelf());
    engine::destroy(rewards->gameObject());
    runFrames(1);
    claimed(1, 30);
    build(false);
    EXPECT_TRUE(screen->canvas->activeSelf());
}

TEST_F(DailyRewardsTest, TheCountdownOpensTheNextDayWhenItRunsOut) {
    build();
    claim();
    // Puts the device clock two seconds short of 24 hours after the calendar's present time.
    // RefreshTime has to follow, because the calendar keeps its own copy of the time.
    app.deviceClock().set(rewards->now + TimeSpan::fromHours(23) + TimeSpan::fromMinutes(59) +
                          TimeSpan::fromSeconds(58));
    rewards->RefreshTime();
    runFrames(1);
    // Just under two seconds remain once the frames since the claim are taken off, which is cut to
    // 1.
    EXPECT_EQ(screen->textTimeDue->text, "Come Back After 00:00:01");
    EXPECT_FALSE(screen->readyToClaimNow());
    // Three seconds carry the clock past the end, and the screen must notice it on its own, with
    // no further call from the test.
    runSeconds(3.0f);
    EXPECT_TRUE(screen->readyToClaimNow());
    EXPECT_EQ(rewards->availableReward, 2);
    EXPECT_TRUE(shown(screen->buttonClaim));
    EXPECT_EQ(screen->textTimeDue->text, "");
}

TEST_F(DailyRewardsTest, ReturningFromTheBackgroundRereadsTheDeviceClock) {
    build();
    claim();
    app.setPaused(true);
    app.deviceClock().move(30);
    app.setPaused(false);
    // No frame has run since the app resumed, so the resume itself must have read the moved clock
    // again. The button needs the frame below.
    EXPECT_EQ(rewards->availableReward, 2);
    runFrames(1);
    EXPECT_TRUE(shown(screen->buttonClaim));
}

TEST_F(DailyRewardsTest, TheStoredTestOffsetMovesTheRewardClock) {
    claimed(2, 0);
    // The claim is fresh by the device clock, but the stored offset sets the reward clock 30 hours
    // ahead, so day 3 is already open.
    Prefs::setInt("DebugTime", 30);
    build();
    EXPECT_EQ(rewards->debugTime, TimeSpan::fromHours(30));
    EXPECT_EQ(rewards->availableReward, 3);
    claim();
    EXPECT_EQ(Prefs::getInt("DebugTime"), 30);
    const DateTime stored = *DateTime::parseRoundTrip(Prefs::getString("LastRewardTime"));
    // The claim is stored in reward time, 30 hours ahead of the device. The tolerance of 0.01
    // hours is 36 seconds and covers the frames run in between.
    EXPECT_NEAR((stored - app.deviceClock().now()).totalHours(), 30.0, 0.01);
}

TEST_F(DailyRewardsTest, TheTestButtonsMoveTheClockAndResetForgetsEveryClaim) {
    build(true, true);
    EXPECT_TRUE(screen->panelDebug->activeSelf());
    claim();
    screen->buttonAdvanceHour->click();
    // One hour after the claim is too early for day 2. The day button then adds 24, and at 25
    // hours day 2 opens.
    EXPECT_EQ(rewards->debugTime, TimeSpan::fromHours(1));
    EXPECT_EQ(rewards->availableReward, 0);
    screen->buttonAdvanceDay->click();
    EXPECT_EQ(rewards->debugTime, TimeSpan::fromHours(25));
    EXPECT_EQ(rewards->availableReward, 2);
    EXPECT_TRUE(shown(screen->buttonClaim));

    screen->buttonReset->click();
    // The keys are removed and not set to zero, so the next start finds the same state as a first
    // one.
    for (const char* key : {"LastReward", "LastRewardTime", "DebugTime"}) EXPECT_FALSE(Prefs::hasKey(key)) << key;
    EXPECT_EQ(rewards->debugTime, TimeSpan{});
    // The smallest date stands for no claim at all.
    EXPECT_EQ(rewards->lastRewardTime, DateTime::minValue());
    // Day 1 is offered again only once a frame has run after the reset.
    runFrames(1);
    EXPECT_EQ(rewards->availableReward, 1);
    EXPECT_TRUE(screen->readyToClaimNow());

    screen->buttonReloadScene->click();
    runFrames(1);
    EXPECT_EQ(app.scenes().history().back(), "test");
    // The fixture's own scene, named "test", and its reload make two entries.
    EXPECT_EQ(app.scenes().history().size(), 2u);
}

TEST_F(DailyRewardsTest, WithoutTestButtonsTheDebugPanelIsHidden) {
    build();
    EXPECT_FALSE(screen->panelDebug->activeSelf());
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(DailyRewardsTest, CloseButtonsCloseTheScreen) {
    claimed(1, 2);
    build();
    for (auto* close : {&screen->buttonClose, &screen->buttonCloseWindow}) {
        // Reopened for each button, as the click before has closed it.
        screen->canvas->setActive(true);
        (*close)->click();
        EXPECT_FALSE(screen->canvas->activeSelf());
    }
}

TEST_F(DailyRewardsTest, AnEntryShowsTheUnitOnlyWhenAskedOrWhenThereAreNoCoins) {
    // An amount above 0 shows as a number, with the unit only if showRewardName is set. At 0 or
    // below the unit stands alone whatever the flag says, so -3 with the flag off still reads
    // "Coins".
    const struct {
        bool showRewardName;
        int amount;
        std::string text;
    } cases[] = {{true, 250, "250 Coins"}, {false, 250, "250"}, {true, 0, "Coins"}, {false, -3, "Coins"}};
    for (const auto& c : cases) {
        GameObject& object = make("Entry");
        DailyRewardUI& entry = object.addComponent<DailyRewardUI>();
        entry.textDay = make("Day", &object).addComponent<engine::Text>();
        entry.textReward = make("Reward", &object).addComponent<engine::Text>();
        entry.imageReward = make("Picture", &object).addComponent<engine::Image>();
        entry.imageRewardBackground = make("Back", &object).addComponent<engine::Image>();
        entry.showRewardName = c.showRewardName;
        entry.day = 6;
        entry.reward = {"Coins", c.amount, "pile"};
        // Called by hand because the entry stands alone here, without a screen to set it up; day
        // and reward must be set before it.
        entry.Initialize();
        EXPECT_EQ(entry.textDay->text, "Day 6");
        EXPECT_EQ(entry.textReward->text, c.text);
        EXPECT_EQ(entry.imageReward->sprite, "pile");
    }
}

TEST_F(DailyRewardsTest, EntriesTakeTheClaimColourWhenAvailableOrClaimed) {
    const engine::Color sceneColour{0.2f, 0.2f, 0.2f, 1};
    const engine::Color claimColour{1, 0.8f, 0, 1};
    // A claimed day takes the claim colour just as an available one does; only a day still to come
    // keeps the colour the scene gave it.
    const struct {
        DailyRewardState state;
        engine::Color colour;
    } cases[] = {{available, claimColour}, {done, claimColour}, {later, sceneColour}};
    for (const auto& c : cases) {
        GameObject& object = make("Entry");
        DailyRewardUI& entry = object.addComponent<DailyRewardUI>();
        entry.imageRewardBackground = make("Back", &object).addComponent<engine::Image>();
        entry.imageRewardBackground->color = sceneColour;
        entry.colorClaim = claimColour;
        entry.state = c.state;
        entry.Refresh();
        EXPECT_EQ(entry.imageRewardBackground->color, c.colour);
    }
}

TEST_F(DailyRewardsTest, FormattedTimesShowHoursMinutesAndSeconds) {
    // Only the hours within the day are shown and whole days are dropped, so 26 hours read
    // 02:00:00. Each part is padded to two digits.
    const struct {
        TimeSpan span;
        std::string text;
    } cases[] = {
        {TimeSpan::fromHours(7) + TimeSpan::fromMinutes(5) + TimeSpan::fromSeconds(9), "07:05:09"},
        {TimeSpan::fromHours(24) - TimeSpan::fromSeconds(1), "23:59:59"},
        {TimeSpan::fromDays(1) + TimeSpan::fromHours(2), "02:00:00"},
        {TimeSpan{}, "00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(DailyRewards::GetFormattedTime(c.span), c.text);
}

TEST_F(DailyRewardsTest, ASecondInstanceDestroysItsOwnObjectAndTheFirstSurvivesLoads) {
    build();
    // Held through a Ref, which reads as null once the object is gone, where a plain pointer would
    // be left dangling.
    engine::Ref<GameObject> other = make("OtherDailyRewards");
    other->addComponent<DailyRewards>();
    runFrames(1);
    EXPECT_EQ(other.get(), nullptr);
    // The second instance must not have taken over the shared instance before it went.
    EXPECT_EQ(DailyRewards::instance.get(), rewards);
    app.scenes().add("next", 101, [](engine::Scene&) {});
    engine::loadScene("next");
    runFrames(2);
    // Checked first, because the plain pointer in the next line is valid only if the object
    // survived the load.
    ASSERT_NE(DailyRewards::instance.get(), nullptr);
    EXPECT_TRUE(rewards->gameObject().alive());
}

TEST_F(DailyRewardsTest, TheInspectorFollowsTheRewardRowsAndTheEntriesRecords) {
    build();
    // A path names the component type, then a field, a row and the row's own field. Values come
    // back as text, whatever their type.
    EXPECT_EQ(engine::readField(app.world(), "DailyRewards.rewards[0].reward"), "100");
    EXPECT_EQ(engine::readField(app.world(), "DailyRewards.rewards[4].unit"), "Mystery Box");
    // The text is turned into the field's own type, so the row really holds the number 250.
    EXPECT_TRUE(engine::writeField(app.world(), "DailyRewards.rewards[1].reward", "250"));
    EXPECT_EQ(rewards->rewards[1].reward, 250);
    // Seven entries have this type, and the path without an index reads that of day 1.
    EXPECT_EQ(engine::readField(app.world(), "DailyRewardUI.reward.sprite"), "coins1");
    EXPECT_EQ(engine::readField(app.world(), "DailyRewardUI.state"), "UNCLAIMED_AVAILABLE");
    EXPECT_EQ(engine::readField(app.world(), "DailyRewards.availableReward"), "1");
    // With nothing claimed yet, the field holds the smallest date.
    EXPECT_EQ(engine::readField(app.world(), "DailyRewards.lastRewardTime"), DateTime::minValue().roundTripText());
}

TEST_F(DailyRewardsTest, TheScreenAndTheCalendarListTheirOperations) {
    build();
    // Collects the names in the order listFields adds them, so the comparisons below also fix that
    // order.
    auto operations = [](engine::Component& component) {
        engine::FieldList fields;
        component.listFields(fields);
        std::vector<std::string> names;
        for (const auto& operation : fields.operations()) names.push_back(operation.name);
        return names;
    };
    EXPECT_EQ(operations(*rewards), (std::vector<std::string>{"InitializeDate", "RefreshTime", "TickTime",
                                                              "InitializeTimer", "CheckRewards", "ClaimPrize",
                                                              "Reset"}));
    EXPECT_EQ(operations(*screen), (std::vector<std::string>{"UpdateUI", "SnapToReward", "CheckTimeDifference",
                                                             "OnClaimPrize"}));
    engine::FieldList fields;
    screen->listFields(fields);
    // Starts from 0, so the balance at the end is the prize alone.
    Prefs::setInt("Coins", 0);
    // Called by name with day 2 while day 1 is the available one: the screen shows and credits the
    // row of the day it is given, here 200 coins.
    fields.findOperation("OnClaimPrize")->call(engine::Value(2));
    EXPECT_EQ(screen->textReward->text, "Got 200 Coins");
    EXPECT_EQ(Prefs::getInt("Coins"), 200);
}

}  // namespace
