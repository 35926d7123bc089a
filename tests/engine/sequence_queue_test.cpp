#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/scheduler.h"
#include "tests/support/app_fixture.h"

using namespace engine;

namespace {

// Writes its name into a shared trace each time one of its sequences resumes.
class Tracer : public Component {
    ENGINE_COMPONENT(Tracer)
public:
    std::vector<std::string>* trace = nullptr;

    Sequence waitThenNote(Wait wait, std::string name) {
        co_await wait;
        trace->push_back(name);
    }
    Sequence noteEveryFrame(std::string name) {
        for (;;) {
            co_await nextFrame();
            trace->push_back(name);
        }
    }
};

class SequenceQueues : public AppTest {
protected:
    SequenceQueues() { tracer.trace = &trace; }
    std::vector<std::string> trace;
    Tracer& tracer = make("tracer").addComponent<Tracer>();
};

// Frames last 1/60 s here, so each of these waits ends in the next frame.
TEST_F(SequenceQueues, WaitsDueInOneFrameResumeInTheOrderTheyBegan) {
    // A record freed early is reused by a later run: the order of the records is not the order
    // of the waits.
    SequenceHandle early = tracer.startSequence(tracer.waitThenNote(seconds(5), "never"));
    early.stop();
    tracer.startSequence(tracer.waitThenNote(seconds(0.015f), "game 0.015"));
    tracer.startSequence(tracer.waitThenNote(realSeconds(0.005f), "real 0.005"));
    tracer.startSequence(tracer.waitThenNote(nextFrame(), "next frame"));
    tracer.startSequence(tracer.waitThenNote(seconds(0.01f), "game 0.01"));
    tracer.startSequence(tracer.waitThenNote(seconds(0), "game 0"));
    runFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"game 0.015", "real 0.005", "next frame", "game 0.01", "game 0"}));
}

// In its update, stops a waiting run and starts another, which takes over the stopped run's record.
class Replacer : public Component {
    ENGINE_COMPONENT(Replacer)
public:
    Tracer* tracer = nullptr;
    SequenceHandle toStop;
    void update() override {
        if (!toStop.running()) return;
        toStop.stop();
        tracer->startSequence(tracer->noteEveryFrame("newcomer"));
    }
};

TEST_F(SequenceQueues, AStoppedWaitNeverResumesAndHoldsUpNoOther) {
    SequenceHandle stopped = tracer.startSequence(tracer.noteEveryFrame("stopped"));
    tracer.startSequence(tracer.noteEveryFrame("kept"));
    runFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"stopped", "kept"}));
    trace.clear();
    Replacer& replacer = make("replacer").addComponent<Replacer>();
    replacer.tracer = &tracer;
    replacer.toStop = stopped;
    // Its first update replaces the run; "kept" still resumes in that frame. The newcomer began
    // waiting (in the update) before "kept" began its next wait, so it goes first after that.
    runFrames(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"kept"}));
    runFrames(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"kept", "newcomer", "kept", "newcomer", "kept"}));
}

TEST_F(SequenceQueues, LongWaitsEndWhenDueAndStoppedOnesNever) {
    std::vector<SequenceHandle> handles;
    for (int i = 0; i < 300; ++i)
        handles.push_back(tracer.startSequence(tracer.waitThenNote(seconds(1.0f + 0.01f * i), std::to_string(i))));
    for (int i = 0; i < 300; ++i)
        if (i % 3 != 0) handles[i].stop();
    runSeconds(1.5f);
    std::vector<std::string> expected;
    for (int i = 0; i < 300 && 1.0f + 0.01f * i <= 1.5f; i += 3) expected.push_back(std::to_string(i));
    EXPECT_EQ(trace, expected);
    runSeconds(3);
    EXPECT_EQ(trace.size(), 100u);
    EXPECT_EQ(app.scheduler().runningCount(), 0);
}

}  // namespace
