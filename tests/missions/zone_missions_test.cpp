/*
 * Tests the missions in which the player stands in a zone until a bar is full: computers,
 * satellite, hostage and bombs. The fixture builds each zone switched off, fills in its scene
 * references and only then activates it; the tests move the player by position and count physics
 * steps. Finishing a zone switches off its volume and updates counts kept for the whole mission,
 * which decide whether the mission completes and pays. Some of those counts are static and outlive
 * a scene, so several tests open a mission again to see them start from 0.
 */
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "kit/minimap/minimap_marker.h"
#include "missions/bomb_dispose.h"
#include "missions/collect_computer_data.h"
#include "missions/satellite_mission.h"
#include "missions/saving_hostage.h"
#include "tests/missions/mission_fixture.h"

namespace {

using commando::BombDispose;
using commando::collectComputerData;
using commando::gameManager;
using commando::SatelliteMission;
using commando::SavingHostage;
using engine::Prefs;
using engine::Vector3;

class ZoneMissionTest : public MissionPanelsTest {
protected:
    // A zone object at a place of its own, with the trigger volume of its kind, a mini-map marker and
    // two children (what the done actions show or hide).
    template <class Zone, class Volume>
    Zone& addZone(const std::string& name, Vector3 at) {
        engine::GameObject& zone = make(name);
        // The zone stays inactive while its parts are added, so that it does not start with empty
        // references. Callers fill in the remaining fields and must activate it themselves.
        zone.setActive(false);
        zone.transform().setPosition(at);
        zone.addComponent<Volume>().isTrigger = true;
        zone.addComponent<kit::MiniMapMarker>();
        make(name + " first child", &zone);
        // The first child starts shown and the second hidden, so a done action that hides, shows
        // or destroys one of them leaves a visible difference.
        make(name + " second child", &zone).setActive(false);
        Zone& z = zone.addComponent<Zone>();
        wire(z);
        return z;
    }
    void openJungle(int levelNumber) {
        openMission(levelNumber);
        // The player stands where it is put: no falling.
        object("player").getComponent<engine::Rigidbody>()->isKinematic = true;
        // A spot far from the zones, which are built around x 100 to 150 and z 100, so the player
        // starts outside them all.
        object("player").transform().setPosition({-300, 0, -300});
    }
    // A zone of the named kind with its scene references, active.
    engine::Collider& buildZone(const std::string& kind, Vector3 at, float hostageLimit = 1000) {
        engine::Collider* volume = nullptr;
        if (kind == "computer") {
            auto& z = addZone<collectComputerData, engine::CapsuleCollider>("zone", at);
            z.missionDetail = make("mission detail");
            z.computerCountTxt = object("count text").getComponent<engine::Text>();
            volume = z.getComponent<engine::CapsuleCollider>();
        } else if (kind == "satellite") {
            auto& z = addZone<SatelliteMission, engine::BoxCollider>("zone", at);
            z.fxParticleEffect = make("sparks");
            volume = z.getComponent<engine::BoxCollider>();
        } else if (kind == "hostage") {
            auto& z = addZone<SavingHostage, engine::CapsuleCollider>("zone", at);
            z._injuredHostage = make("hostage");
            z.timeText = object("count text").getComponent<engine::Text>();
            z.Timmer = make("timer");
            z.timeToSaveHostage = hostageLimit;
            volume = z.getComponent<engine::CapsuleCollider>();
        } else {
            auto& z = addZone<BombDispose, engine::CapsuleCollider>("zone", at);
            for (auto* field : {&z.shieldCircle, &z.missionDetail, &z.endingDetail}) *field = make("bomb part");
            z.bombCountTxt = object("count text").getComponent<engine::Text>();
            volume = z.getComponent<engine::CapsuleCollider>();
        }
        // Activation comes last, once every reference above is set. The lookup by name has to work
        // on an inactive object here.
        object("zone").setActive(true);
        return *volume;
    }
    // Only sets the position; run at least one physics step afterwards for a zone to notice the
    // player arriving or leaving.
    void walkTo(Vector3 at) { object("player").transform().setPosition(at); }
    void walkOut() { walkTo({-300, 0, -300}); }
    template <class Volume>
    bool volumeOn(const std::string& zone) { return object(zone).getComponent<Volume>()->enabled(); }
};

struct HoldCase {
    const char* name;
    int steps;  // physics steps inside until the zone is done
};

TEST_F(ZoneMissionTest, TheBarFillsPerPhysicsStepLeavingEmptiesItAndOthersAreIgnored) {
    // For each kind the bar is full one step before the zone is done, so the counts here are
    // exact: one step fewer must leave the volume enabled.
    const std::vector<HoldCase> cases{{"computer", 113}, {"satellite", 113}, {"hostage", 113}, {"bomb", 57}};
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        openJungle(0);
        const Vector3 at{100, 0, 100};
        engine::Collider& volume = buildZone(c.name, at);
        // An enemy standing in the zone neither fills nor empties the bar.
        engine::GameObject& enemy = make("intruder");
        enemy.transform().setPosition(at);
        enemy.addComponent<engine::CapsuleCollider>();
        enemy.addComponent<engine::Rigidbody>().isKinematic = true;
        // 150 steps exceed the longest hold of 113. The intruder then stays for the rest of the
        // pass, so it is also present while the player fills and empties the bar.
        runPhysicsSteps(150);
        EXPECT_FALSE(active("bar"));

        walkTo(at);
        // For the bomb this is 57 - 13 = 44 steps, about 0.77 of the hold, and for the others 100
        // of 113, about 0.88. Both lie above the 0.75 checked below without finishing the zone.
        runPhysicsSteps(c.steps - 13);  // 100 steps in a zone of 113
        EXPECT_TRUE(active("bar"));
        EXPECT_GT(barFill(), 0.75f);
        walkOut();
        runPhysicsSteps(1);
        EXPECT_FALSE(active("bar"));
        EXPECT_EQ(barFill(), 0.0f);

        walkTo(at);
        // The earlier steps must not count: had they been kept, the zone would be done before this
        // run of steps ends.
        runPhysicsSteps(c.steps - 1);
        EXPECT_TRUE(volume.enabled()) << "the bar is full, the zone not yet done";
        EXPECT_EQ(barFill(), 1.0f);
        runPhysicsSteps(1);
        EXPECT_FALSE(volume.enabled()) << "done at step " << c.steps;
        EXPECT_FALSE(active("bar"));
        EXPECT_EQ(barFill(), 0.0f);

        // A done zone never fills again.
        runPhysicsSteps(200);
        EXPECT_FALSE(active("bar"));
        EXPECT_TRUE(errorLines().empty()) << (errorLines().empty() ? "" : errorLines().front());
    }
}

TEST_F(ZoneMissionTest, TwoComputersInEitherOrderCompleteTheMission) {
    for (bool secondFirst : {false, true}) {
        SCOPED_TRACE(secondFirst ? "second computer first" : "first computer first");
        Prefs::setInt("Coins", 0);
        Prefs::setInt("Level Completed", 1);
        // The count is static, so a stale value survives the opening of a mission until the new
        // zones start. Left at 5, it would spoil the "1/ 2" reading below.
        collectComputerData::countComputers = 5;  // left from an earlier run
        openJungle(1);
        std::vector<collectComputerData*> computers;
        for (int k = 0; k < 2; ++k) {
            // The computers stand 50 apart on x, at 100 and 150, so the player is in one volume at
            // a time and moves straight from one to the other.
            auto& z = addZone<collectComputerData, engine::CapsuleCollider>("computer " + std::to_string(k),
                                                                            {100.0f + 50.0f * static_cast<float>(k), 0, 100});
            z.missionDetail = make("detail");
            z.missionDetail->setActive(false);
            z.computerCountTxt = object("count text").getComponent<engine::Text>();
            z.gameObject().setActive(true);
            computers.push_back(&z);
        }
        EXPECT_EQ(collectComputerData::countComputers, 0);
        EXPECT_TRUE(active("detail"));
        gameManager::headSots = 1;
        gameManager::deathCount = 3;

        // With secondFirst the order is 1 then 0, otherwise 0 then 1; 1 - first picks the other
        // computer below.
        const int first = secondFirst ? 1 : 0;
        walkTo(computers[static_cast<std::size_t>(first)]->transform().position());
        runPhysicsSteps(113);
        EXPECT_EQ(text("count text"), "1/ 2");
        EXPECT_FALSE(object("computer " + std::to_string(first) + " first child").activeSelf());
        runFrames(1);
        EXPECT_EQ(object("computer " + std::to_string(first)).getComponent<kit::MiniMapMarker>(), nullptr)
            << "the map icon is gone";
        EXPECT_FALSE(active("complete panel"));

        walkTo(computers[static_cast<std::size_t>(1 - first)]->transform().position());
        runPhysicsSteps(113);
        EXPECT_EQ(text("count text"), "2/ 2");
        EXPECT_TRUE(active("complete panel"));
        // The reward is 400 in all: 350, plus 20 and 30 with headSots at 1 and deathCount at 3.
        // Coins are set back to 0 at the top of each pass, so nothing carries over from the other
        // order.
        EXPECT_EQ(Prefs::getInt("Coins"), 350 + 20 + 30);
        EXPECT_EQ(Prefs::getInt("Level Completed"), 2);
        EXPECT_TRUE(active("rate us panel"));
        EXPECT_TRUE(errorLines().empty()) << (errorLines().empty() ? "" : errorLines().front());
    }
}

TEST_F(ZoneMissionTest, TheHostageCountdownReadsMinutesAndRoundedSecondsWithoutLeadingZeros) {
    struct Countdown {
        float limit;
        float after;  // seconds of play before the reading, besides the first frame
        const char* reads;
    };
    const float frame = 1.0f / 60;
    // The first frame already takes 1/60 s off. From 60 that leaves 59.98: zero whole minutes and
    // seconds that round up to 60, hence "0:60". Where the limit has a frame added, the reading is
    // of the round value: 65.2 is one minute and 5.2 seconds, shown as "1:5".
    for (const Countdown& c : std::vector<Countdown>{{60, 0, "0:60"}, {60, 30, "0:30"}, {90 + frame, 0, "1:30"},
                                                    {65.2f + frame, 0, "1:5"}}) {
        SCOPED_TRACE(c.reads);
        openJungle(0);
        buildZone("hostage", {100, 0, 100}, c.limit);
        runFrames(1);
        runSeconds(c.after);
        EXPECT_EQ(text("count text"), c.reads);
        EXPECT_TRUE(active("timer"));
        EXPECT_FALSE(active("fail panel"));
    }
}

TEST_F(ZoneMissionTest, TheHostageIsLostOnceWhenTheCountdownEndsAndTheRescueStopsIt) {
    Prefs::setInt("Coins", 0);
    openJungle(0);
    // With a limit of 1 second the mission must still be open at 0.9 and lost by 1.1, which the
    // two runs below bracket.
    buildZone("hostage", {100, 0, 100}, 1);
    EXPECT_EQ(text("fail tip line"), "Keep Distance from Eniemies Dont Get to much Closer.");
    runSeconds(0.9f);
    EXPECT_FALSE(active("fail panel"));
    runSeconds(0.2f);
    EXPECT_TRUE(active("fail panel"));
    EXPECT_FALSE(active("controls canvas"));
    EXPECT_EQ(kit::AdSdk::current().entryPointCount("ShowAdOnLevelCompleteOrPause"), 1);
    runSeconds(0.5f);
    EXPECT_EQ(volume(), 0.0f);
    const std::string stopped = text("count text");
    // Hidden by hand, so that a second loss during the next two seconds would bring the panel back
    // and be caught.
    object("fail panel").setActive(false);
    runSeconds(2);
    EXPECT_EQ(text("count text"), stopped) << "the countdown stands still below 0";
    EXPECT_FALSE(active("fail panel")) << "lost once";
    // Rescued too late: a lost mission does not complete.
    walkTo({100, 0, 100});
    runPhysicsSteps(113);
    EXPECT_FALSE(active("complete panel"));
    EXPECT_EQ(Prefs::getInt("Coins"), 0);

    // Rescued in time: the countdown stops and never fails the won mission.
    walkOut();
    openJungle(0);
    // A limit of 5 seconds leaves time for the 113 steps of the rescue. The 6 seconds run
    // afterwards are longer than the whole limit, so a countdown still going would have ended by
    // then.
    buildZone("hostage", {100, 0, 100}, 5);
    walkTo({100, 0, 100});
    runPhysicsSteps(113);
    EXPECT_TRUE(logged("Hostage Saved..!!"));
    EXPECT_TRUE(active("complete panel"));
    EXPECT_EQ(Prefs::getInt("Coins"), 300);
    EXPECT_EQ(Prefs::getInt("Level Completed"), 1);
    const std::string atRescue = text("count text");
    runSeconds(6);
    EXPECT_EQ(text("count text"), atRescue);
    EXPECT_FALSE(active("fail panel"));
}

// Completion needs both the finished satellite and four kills. If the satellite comes first,
// isLevelCompleted stays set while the kills are short and is cleared when the mission completes.
// The third pass repeats the first, to show that the satellite count of the earlier passes does
// not carry over.
TEST_F(ZoneMissionTest, TheSatelliteCompletesWithTheFourthKillInEitherOrderAndAgainOnARetry) {
    struct Order {
        const char* name;
        bool killsFirst;
    };
    for (const Order& o : std::vector<Order>{{"satellite first", false}, {"kills first", true}, {"retry", false}}) {
        SCOPED_TRACE(o.name);
        Prefs::setInt("Coins", 0);
        Prefs::setInt("Level Completed", 5);
        // This mission is opened in the desert and not through openJungle(), so the player has to
        // be made kinematic and moved away here.
        openMission(0, "desert testing");
        object("player").getComponent<engine::Rigidbody>()->isKinematic = true;
        walkOut();
        buildZone("satellite", {100, 0, 100});
        auto& satellite = *object("zone").getComponent<SatelliteMission>();
        EXPECT_EQ(SatelliteMission::countSatellite, 0);
        gameManager::deathCount = o.killsFirst ? 4 : 3;
        walkTo({100, 0, 100});
        runPhysicsSteps(113);
        runFrames(1);
        EXPECT_TRUE(logged("Satellite count : 1"));
        EXPECT_TRUE(logged("Bomb Fixed on Satellite Saved..!!"));
        EXPECT_TRUE(object("zone first child").activeSelf());
        EXPECT_FALSE(active("sparks"));
        // With four kills already made, the satellite completes the mission at once; with three,
        // the panel must wait.
        EXPECT_EQ(active("complete panel"), o.killsFirst);
        if (!o.killsFirst) {
            EXPECT_TRUE(satellite.isLevelCompleted);
            runSeconds(1);
            EXPECT_FALSE(active("complete panel")) << "3 kills";
            gameManager::deathCount = 4;
            runFrames(1);
        }
        EXPECT_TRUE(active("complete panel"));
        EXPECT_FALSE(satellite.isLevelCompleted);
        EXPECT_EQ(Prefs::getInt("Coins"), 440);
        // Level 0 in the desert raises the stored progress from 5 to 6, whereas level 0 in the
        // jungle raises it to 1 in the hostage test.
        EXPECT_EQ(Prefs::getInt("Level Completed"), 6);
        EXPECT_EQ(volume(), 0.0f);
        // A further kill after completion would pay again if the condition were simply checked
        // anew each frame.
        gameManager::deathCount = 5;
        runFrames(2);
        EXPECT_EQ(Prefs::getInt("Coins"), 440) << "completed once";
    }
}

TEST_F(ZoneMissionTest, TwoPlantedBombsShowTheShieldAndTheLastStepButPayNothing) {
    Prefs::setInt("Coins", 0);
    openJungle(2);
    std::vector<BombDispose*> sites;
    engine::GameObject& shield = make("shield");
    engine::GameObject& ending = make("ending detail");
    engine::GameObject& detail = make("mission detail");
    // Hidden beforehand, so that finding them shown later proves the mission did it. Both sites
    // share the same three objects.
    for (engine::GameObject* o : {&shield, &ending, &detail}) o->setActive(false);
    for (int k = 0; k < 2; ++k) {
        auto& z = addZone<BombDispose, engine::CapsuleCollider>("site " + std::to_string(k),
                                                               {100.0f + 50.0f * static_cast<float>(k), 0, 100});
        z.shieldCircle = shield;
        z.endingDetail = ending;
        z.missionDetail = detail;
        z.bombCountTxt = object("count text").getComponent<engine::Text>();
        z.gameObject().setActive(true);
        sites.push_back(&z);
    }
    // Activating the sites is what shows the objective's detail.
    EXPECT_TRUE(detail.activeSelf());
    walkTo(sites[0]->transform().position());
    runPhysicsSteps(57);
    runFrames(1);
    EXPECT_EQ(text("count text"), "1/2");
    EXPECT_TRUE(logged("Disposed Bombs: 1"));
    EXPECT_TRUE(object("site 0 second child").activeSelf());
    // Looking up an object that no longer exists throws, which tells a destroyed child from one
    // that is merely hidden.
    EXPECT_THROW(object("site 0 first child"), std::runtime_error) << "the first child is destroyed";
    EXPECT_FALSE(shield.activeSelf());

    walkTo(sites[1]->transform().position());
    runPhysicsSteps(57);
    runFrames(1);
    EXPECT_EQ(text("count text"), "2/2");
    EXPECT_TRUE(shield.activeSelf());
    EXPECT_TRUE(ending.activeSelf());
    // Looked up by name and not through the reference taken earlier, because the object behind
    // that reference is gone by now.
    EXPECT_THROW(object("mission detail"), std::runtime_error) << "the objective's detail is destroyed";
    // Disposing of both bombs moves the mission on to its last step but does not complete it, so
    // neither coins nor the panel may appear yet.
    EXPECT_EQ(Prefs::getInt("Coins"), 0);
    EXPECT_FALSE(active("complete panel"));
    EXPECT_TRUE(errorLines().empty()) << (errorLines().empty() ? "" : errorLines().front());
}

}  // namespace
