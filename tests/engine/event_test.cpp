/*
 * Checks how an event treats its subscribers as they come and go. Each handler is subscribed
 * together with a component that owns it, and that component is also the key for unsubscribing.
 * Handlers log or count their calls, so the tests can tell which ones ran and in what order.
 */
#include "engine/core/event.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/app_fixture.h"

namespace {

class Listener : public engine::Component {
    ENGINE_COMPONENT(Listener)
};

class EventTest : public AppTest {};

TEST_F(EventTest, HandlersRunInOrderUntilUnsubscribedOrGone) {
    engine::Event<int> event;
    std::vector<std::string> calls;
    Listener& first = make("First").addComponent<Listener>();
    Listener& second = make("Second").addComponent<Listener>();
    event.subscribe(first, "first", [&](int n) { calls.push_back("first " + std::to_string(n)); });
    event.subscribe(second, "second", [&](int n) { calls.push_back("second " + std::to_string(n)); });
    event.raise(1);
    event.unsubscribe(first);
    event.raise(2);
    engine::destroy(second.gameObject());
    // The frame lets the destruction take effect before the next raise.
    runFrames(1);
    event.raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "second 2"}));
    // One owner was unsubscribed and the other destroyed; neither may leave an entry behind.
    EXPECT_EQ(event.subscriberCount(), 0);
}

TEST_F(EventTest, AHandlerUnsubscribedByAnEarlierOneIsSkippedAndAFailureIsAnErrorLine) {
    engine::Event<> event;
    Listener& first = make("First").addComponent<Listener>();
    Listener& second = make("Second").addComponent<Listener>();
    Listener& third = make("Third").addComponent<Listener>();
    int secondCalls = 0;
    int thirdCalls = 0;
    event.subscribe(first, "first", [&] {
        // Changes the subscriber list in the middle of a raise: second has not had its turn yet
        // and must lose it.
        event.unsubscribe(second);
        throw std::runtime_error("broken");
    });
    event.subscribe(second, "second", [&] { ++secondCalls; });
    event.subscribe(third, "third", [&] { ++thirdCalls; });
    event.raise();
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(thirdCalls, 1);
    // Must hold before the next line indexes the list.
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_NE(errorLines()[0].find("broken"), std::string::npos);
}

}  // namespace
