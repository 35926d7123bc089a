#include "app/autoplay/mission_phase.h"

#include "app/autoplay/bot.h"
#include "engine/input/key.h"
#include "engine/run/app.h"

namespace commando::autoplay {

namespace {

// How the bot reads a panel before it taps on: a chance to watch the cut-scene, and frames of reading.
constexpr float watchCutSceneChance = 0.3f;
constexpr int longestWatchFrames = 30 * 60;
constexpr int shortestReading = 30;
constexpr int longestReading = 150;
constexpr int coinsPerKill = 10;
constexpr int coinsPerHeadShot = 20;

}  // namespace

void MissionPhase::newAttempt(Bot& bot) {
    scenesLoaded_ = bot.app.scenes().history().size();
    // The scene loaded again after the failed panel: the bot tapped RETRY.
    if (failedShown_ && bot.mission) ++bot.mission->outcome.retries;
    nextLook_ = 0;
    failedShown_ = false;
    skipDecided_ = -1;
    cutSceneSeenAt_ = -1;
    briefingSeenAt_ = -1;
    lastLeaveTry_ = -1000;
    bot.combat.reset();
    bot.rush.reset();
    bot.tally.newAttempt();
}

void MissionPhase::step(Bot& bot) {
    if (bot.app.scenes().history().size() != scenesLoaded_) newAttempt(bot);
    if (!bot.mission) {
        // The gun store sends a new player straight into the training.
        MissionUnderWay training;
        training.training = true;
        training.outcome.name = "training";
        training.coinsBefore = bot.lastCoinsSeen;
        training.gameTimeAtStart = bot.app.clock().gameTime;
        bot.mission = training;
    }
    if (!bot.mission->finished) bot.tally.look(bot.screen, bot.screen.touchControlsShown());
    MissionUnderWay& mission = *bot.mission;
    if (mission.finished) return leave(bot);

    const int frame = bot.app.clock().frame;
    if (frame >= nextLook_) {
        nextLook_ = frame + lookEvery;
        if (handleScreens(bot)) return;
    }
    if (pastCap(bot)) {
        finish(bot, false);
        return leave(bot);
    }
    if (bot.screen.touchControlsShown()) {
        // In play: the mission's own cap decides when to give up.
        bot.progressed();
        switch (bot.settings.style) {
            case BotStyle::Skilled: bot.combat.step(bot); break;
            case BotStyle::Rush: bot.rush.step(bot); break;
            // Past the briefing a passive player does nothing at all.
            case BotStyle::Passive: bot.hand.wait(); break;
        }
    } else {
        bot.hand.wait();
    }
}

bool MissionPhase::pastCap(const Bot& bot) const {
    return bot.app.clock().gameTime - bot.mission->gameTimeAtStart > bot.settings.missionTimeCap;
}

void MissionPhase::finish(Bot& bot, bool won, bool lost) {
    MissionUnderWay& mission = *bot.mission;
    bot.hand.liftFingers();
    mission.outcome.won = won;
    mission.outcome.lost = !won && lost;
    mission.outcome.gaveUp = !won && !lost;
    bot.tally.addTo(mission.outcome);
    bot.tally.reset();
    mission.finished = true;
    mission.outcome.gameSeconds = bot.app.clock().gameTime - mission.gameTimeAtStart;
}

bool MissionPhase::handleScreens(Bot& bot) {
    MissionUnderWay& mission = *bot.mission;
    const int frame = bot.app.clock().frame;
    if (std::optional<std::string> counter = bot.screen.textOf("Enemy Count Text"))
        mission.outcome.kills = numberIn(*counter).value_or(mission.outcome.kills);

    if (bot.screen.showsText("MISSION COMPLETE") || bot.screen.showsText("TRAINING COMPLETE")) {
        finish(bot, true);
        // The panel shows what the kills and head shots paid: 10 coins a kill, 20 a head shot.
        if (std::optional<std::string> kills = bot.screen.textOf("Kills", "Level Complete Panel"))
            mission.outcome.kills = numberIn(*kills).value_or(mission.outcome.kills * coinsPerKill) / coinsPerKill;
        if (std::optional<std::string> heads = bot.screen.textOf("Head Shots", "Level Complete Panel"))
            mission.outcome.headShots = numberIn(*heads).value_or(0) / coinsPerHeadShot;
        if (!mission.training) ++bot.missionsCompleted;
        bot.progressed();
        return true;
    }
    const bool failed = bot.screen.showsText("MISSION FAILED");
    if (failed && !failedShown_) {
        bot.hand.liftFingers();
        ++mission.outcome.deaths;
        mission.outcome.lostBecause = bot.screen.failedReason().value_or("");
        bot.progressed();
    }
    failedShown_ = failed;
    if (failed) {
        const bool outOfAttempts = bot.settings.attempts > 0 && mission.outcome.deaths >= bot.settings.attempts;
        if (outOfAttempts || pastCap(bot)) {
            finish(bot, false, outOfAttempts);
            leave(bot);
        } else if (!bot.tapFirst({"RETRY"})) {
            bot.hand.wait();
        }
        return true;
    }
    // In play the touch controls are up and no panel asks for a tap.
    if (bot.screen.touchControlsShown()) return false;
    if (bot.tapFirst({"LATER", "RESUME"})) return true;

    // The cut-scene: watched to its end now and then, mostly skipped. The training has none (its
    // skip button skips the training itself).
    if (!mission.training) {
        if (std::optional<SeenButton> skip = bot.screen.button("SKIP")) {
            if (skipDecided_ < 0) {
                skipDecided_ = bot.draws.value() < watchCutSceneChance ? 0 : 1;
                cutSceneSeenAt_ = frame;
            }
            if (skipDecided_ == 1 || frame - cutSceneSeenAt_ > longestWatchFrames) {
                bot.hand.tap(skip->middle);
                bot.progressed();
            } else {
                bot.hand.wait();
            }
            return true;
        }
    }
    // The briefing: read for a moment, then dismissed.
    if (std::optional<SeenButton> ok = bot.screen.button("OK, GOT IT")) {
        if (briefingSeenAt_ < 0) {
            briefingSeenAt_ = frame;
            readingFrames_ = bot.draws.range(shortestReading, longestReading + 1);
        }
        if (frame - briefingSeenAt_ >= readingFrames_) {
            bot.hand.tap(ok->middle);
            bot.progressed();
        } else {
            bot.hand.wait();
        }
        return true;
    }
    return false;
}

void MissionPhase::leave(Bot& bot) {
    // The panels' way out; a mission left unfinished goes through the pause button (else the back key).
    const int frame = bot.app.clock().frame;
    // One tap is enough: the way out takes a moment (a second of real time) before the menu loads.
    if (frame - lastLeaveTry_ < 120) return bot.hand.wait(6);
    // The rate-us question can come up over the complete panel.
    if (bot.tapFirst({"LATER"})) return;
    if (bot.tapFirst({"MENU", "CONTINUE"})) {
        lastLeaveTry_ = frame;
        return;
    }
    // The pause button is not up over the briefing: the briefing goes first.
    if (bot.tapFirst({"OK, GOT IT"})) return;
    if (!bot.mission->outcome.won) {
        lastLeaveTry_ = frame;
        if (!bot.tapFirst({"Pause Button"})) bot.hand.tapKey(engine::Key::Escape);
        return;
    }
    bot.hand.wait(6);
}

}  // namespace commando::autoplay
