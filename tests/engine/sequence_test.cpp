/*
 * Checks when sequences and timers resume, what ends them and how the scheduler reuses their
 * slots. Small components hold coroutines or callbacks that count or note their steps; a test
 * starts them, runs a number of frames or seconds and compares the counts. Frames last 1/60 s, so
 * expected counts follow from the time run and the time scale. Ended runs are checked through
 * their handles and through the scheduler's count of running ones.
 */
#include <string>
#include <vector>

#include "engine/core/scheduler.h"
#include "tests/support/app_fixture.h"

using namespace engine;

namespace {

// Counts how far each of its sequences got.
class Stepper : public Component {
    ENGINE_COMPONENT(Stepper)
public:
    // Each counter goes up after its wait has ended, so it counts resumptions; merely starting a
    // sequence leaves it at 0.
    int gameSteps = 0, realSteps = 0, frameEnds = 0, nextFrames = 0;

    Sequence everyGameHalfSecond() {
        for (;;) {
            co_await seconds(0.5f);
            ++gameSteps;
        }
    }
    Sequence everyRealHalfSecond() {
        for (;;) {
            co_await realSeconds(0.5f);
            ++realSteps;
        }
    }
    Sequence everyFrameEnd() {
        for (;;) {
            co_await endOfFrame();
            ++frameEnds;
        }
    }
    Sequence everyNextFrame() {
        for (;;) {
            co_await nextFrame();
            ++nextFrames;
        }
    }
    // The coroutine keeps the reference across its one-second wait, so the caller's vector has to
    // outlive the run.
    Sequence once(std::vector<std::string>& trace) {
        trace.push_back("begin");
        co_await seconds(1.0f);
        trace.push_back("end");
    }
    Sequence deactivateSelfAfter(float s) {
        co_await seconds(s);
        gameObject().setActive(false);
        ++gameSteps;  // the step in progress finishes; nothing after the next wait runs
        co_await nextFrame();
        ++gameSteps;
    }
};

class Sequences : public AppTest {
protected:
    Stepper& stepper = make("stepper").addComponent<Stepper>();
};

TEST_F(Sequences, StartRunsToTheFirstWaitAndResumesBetweenFrames) {
    std::vector<std::string> trace;
    SequenceHandle handle = stepper.startSequence(stepper.once(trace));
    EXPECT_EQ(trace, (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(handle.running());
    runFrames(59);
    EXPECT_EQ(trace.size(), 1u);
    runFrames(1);  // 60 frames of 1/60 s: one second
    EXPECT_EQ(trace, (std::vector<std::string>{"begin", "end"}));
    EXPECT_FALSE(handle.running());
}

TEST_F(Sequences, ScaledWaitsStallAtTimeScaleZeroWhileRealAndFrameWaitsGoOn) {
    stepper.startSequence(stepper.everyGameHalfSecond());
    stepper.startSequence(stepper.everyRealHalfSecond());
    stepper.startSequence(stepper.everyFrameEnd());
    stepper.startSequence(stepper.everyNextFrame());
    runSeconds(1.0f);
    // The waits end at 0.5 s and 1.0 s, which makes two steps each for game and real time; the
    // frame waits end once in each of the 60 frames.
    EXPECT_EQ(stepper.gameSteps, 2);
    EXPECT_EQ(stepper.realSteps, 2);
    EXPECT_EQ(stepper.frameEnds, 60);
    EXPECT_EQ(stepper.nextFrames, 60);

    Time::setScale(0);
    // Game time stands still at 1.0 s, so the game count stays at 2, while real time and frames
    // add another 2 and 60.
    runSeconds(1.0f);
    EXPECT_EQ(stepper.gameSteps, 2);
    EXPECT_EQ(stepper.realSteps, 4);
    EXPECT_EQ(stepper.frameEnds, 120);
    EXPECT_EQ(stepper.nextFrames, 120);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f);

    Time::setScale(2);
    // Half a real second at scale 2 is one game second, enough for two more half-second waits: 2 +
    // 2 = 4.
    runSeconds(0.5f);
    EXPECT_EQ(stepper.gameSteps, 4);
}

TEST_F(Sequences, EndWithTheObjectsDeactivationButNotWithTheComponentsDisabling) {
    SequenceHandle handle = stepper.startSequence(stepper.everyGameHalfSecond());
    // Disabling the component leaves its run going, so the wait still ends at 0.5 s; deactivating
    // the object below is what ends it.
    stepper.setEnabled(false);
    runSeconds(0.5f);
    EXPECT_EQ(stepper.gameSteps, 1);
    EXPECT_TRUE(handle.running());

    stepper.gameObject().setActive(false);
    EXPECT_FALSE(handle.running());
    // Activating the object again does not bring the run back: the count stays at 1 through
    // another second.
    stepper.gameObject().setActive(true);
    runSeconds(1.0f);
    EXPECT_EQ(stepper.gameSteps, 1);
    EXPECT_EQ(app.scheduler().runningCount(), 0);
}

TEST_F(Sequences, ASequenceThatDeactivatesItsObjectEndsAtItsNextWait) {
    stepper.startSequence(stepper.deactivateSelfAfter(0.1f));
    runSeconds(1.0f);
    EXPECT_EQ(stepper.gameSteps, 1);
    EXPECT_EQ(app.scheduler().runningCount(), 0);
}

TEST_F(Sequences, StopThroughTheHandleAndWithTheObjectsDestruction) {
    SequenceHandle first = stepper.startSequence(stepper.everyNextFrame());
    SequenceHandle second = stepper.startSequence(stepper.everyGameHalfSecond());
    first.stop();
    runFrames(2);
    EXPECT_EQ(stepper.nextFrames, 0);
    EXPECT_TRUE(second.running());
    destroy(stepper.gameObject());
    // The handle is checked after a frame has run, not straight after destroy().
    runFrames(1);
    EXPECT_FALSE(second.running());
    EXPECT_EQ(app.scheduler().runningCount(), 0);
}

TEST_F(Sequences, CannotStartOnAnInactiveObject) {
    stepper.gameObject().setActive(false);
    SequenceHandle handle = stepper.startSequence(stepper.everyNextFrame());
    EXPECT_FALSE(handle.running());
    EXPECT_TRUE(logged("Cannot start a sequence of Stepper on inactive object stepper"));
}

TEST_F(Sequences, DelayedCallsAndRepeatingTimersFollowGameTime) {
    int once = 0, repeated = 0;
    stepper.invoke([&] { ++once; }, 0.5f);
    // The second argument is the delay to the first call, the third the interval between later
    // ones; without an interval the call is made once.
    stepper.invoke([&] { ++repeated; }, 1.0f, 1.0f);
    runSeconds(0.5f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 0);
    runSeconds(2.5f);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(repeated, 3);  // at 1, 2 and 3 s
    Time::setScale(0);
    runSeconds(2.0f);
    EXPECT_EQ(repeated, 3);
    // Cancelled while game time stands still; the two seconds at normal scale then add no call.
    stepper.cancelInvokes();
    Time::setScale(1);
    runSeconds(2.0f);
    EXPECT_EQ(repeated, 3);
}

// A timer faster than the frame is called as often as it is due, up to a cap per frame.
TEST_F(Sequences, ARepeatingTimerFasterThanTheFrameCatchesUpToACap) {
    int every5ms = 0, tooFast = 0, cancelling = 0;
    stepper.invoke([&] { ++every5ms; }, 0.005f, 0.005f);
    stepper.invoke([&] { ++tooFast; }, 0.00001f, 0.00001f);
    Stepper& other = make("other").addComponent<Stepper>();
    other.invoke([&] {
        if (++cancelling == 2) other.cancelInvokes();
    }, 0.001f, 0.001f);
    // In one second the 5 ms timer is due 200 times, about 3.3 times a frame and below the cap.
    // The 0.00001 s timer is due about 1,667 times a frame, so the cap decides its count in each
    // of the 60 frames.
    runSeconds(1.0f);
    EXPECT_EQ(every5ms, 200);
    EXPECT_EQ(tooFast, 60 * Scheduler::maxTimerCallsPerFrame);
    EXPECT_EQ(cancelling, 2);  // cancelled by its own call, it stops at once
}

class PhysicsCounter : public Component {
    ENGINE_COMPONENT(PhysicsCounter)
public:
    int steps = 0;
    void physicsStep() override { ++steps; }
};

TEST_F(Sequences, FiftyPhysicsStepsPerGameSecondAndNoneAtTimeScaleZero) {
    auto& counter = make("c").addComponent<PhysicsCounter>();
    runSeconds(1.0f);
    EXPECT_EQ(counter.steps, 50);
    Time::setScale(0);
    runSeconds(1.0f);
    EXPECT_EQ(counter.steps, 50);
    // One real second at half scale is half a game second, or 25 steps at 50 per second: 50 + 25 =
    // 75.
    Time::setScale(0.5f);
    runSeconds(1.0f);
    EXPECT_EQ(counter.steps, 75);
}

}  // namespace

namespace {

class Nester : public engine::Component {
    ENGINE_COMPONENT(Nester)
public:
    int innerRuns = 0;
    engine::Sequence inner() {
        ++innerRuns;
        co_return;
    }
    engine::Sequence outer() {
        for (int i = 0; i < 3; ++i) {
            // inner() has no wait, so it runs to its end within this call and its slot is free
            // again before the next round starts another.
            startSequence(inner());  // ends inside this step
            co_await engine::nextFrame();
        }
    }
};

TEST_F(Sequences, RunsThatEndInsideAnotherSequenceAreFreedAndTheirSlotsReused) {
    auto& nester = make("nester").addComponent<Nester>();
    nester.startSequence(nester.outer());
    // The first inner run happens at the start, the second and third in frames 1 and 2; outer()
    // leaves its loop in frame 3, so the fourth frame is to spare.
    runFrames(4);
    EXPECT_EQ(nester.innerRuns, 3);
    EXPECT_EQ(app.scheduler().runningCount(), 0);
    EXPECT_EQ(app.scheduler().slotCount(), 2u);  // one for the outer run, one reused by every inner run
}

}  // namespace

namespace {

// Notes each named sequence's steps in one shared list.
class Queue : public engine::Component {
    ENGINE_COMPONENT(Queue)
public:
    std::vector<std::string> order;
    // The name and the wait are taken by value, so the coroutine keeps its own copies while it is
    // suspended.
    engine::Sequence waitThenNote(std::string name, engine::Wait wait) {
        co_await wait;
        order.push_back(name);
    }
};

TEST_F(Sequences, RunsDueInTheSameStepResumeInTheOrderTheyBeganWaiting) {
    const struct {
        const char* name;
        engine::Wait wait;
    } cases[] = {{"game seconds", engine::seconds(0.1f)},
                 {"real seconds", engine::realSeconds(0.1f)},
                 {"next frame", engine::nextFrame()},
                 {"end of frame", engine::endOfFrame()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& queue = make(c.name).addComponent<Queue>();
        // The first run ends at once and frees its record, which the third one then takes: record
        // order (third, second) is the reverse of the order they began waiting in.
        auto spent = queue.startSequence(queue.waitThenNote("first", engine::nextFrame()));
        queue.startSequence(queue.waitThenNote("second", c.wait));
        spent.stop();
        queue.startSequence(queue.waitThenNote("third", c.wait));
        runSeconds(0.2f);
        EXPECT_EQ(queue.order, (std::vector<std::string>{"second", "third"}));
    }
}

}  // namespace
