/*
 * Checks what ties global accessors and class-wide variables to a run. With no App alive every
 * listed accessor throws NoCurrentRun; constructing an App makes them answer. A nested App takes
 * over as the current run with registered variables back at their initial values, and its end
 * restores the outer run's world and values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/class_state.h"
#include "engine/core/current_run.h"
#include "engine/run/app.h"

using namespace engine;

namespace {

int classWideCount = 5;
std::string classWideName = "initial";
// Variables in one source file are initialised in the order they are defined, so this line must
// stay below the two it registers, or the name would not hold "initial" yet.
const bool registered = registerClassState(classWideCount, classWideName);

// Each name is also the opening of the message expected from its accessor, so the two must match
// exactly.
const std::vector<std::pair<const char*, std::function<void()>>>& accessors() {
    static const std::vector<std::pair<const char*, std::function<void()>>> all = {
        {"App::current()", [] { App::current(); }},
        {"World::current()", [] { World::current(); }},
        {"Scheduler::current()", [] { Scheduler::current(); }},
        {"Random::current()", [] { Random::current(); }},
        {"Time", [] { Time::deltaTime(); }},
        {"Input::current()", [] { Input::current(); }},
        {"PhysicsWorld::current()", [] { PhysicsWorld::current(); }},
        {"StoredSettings::current()", [] { StoredSettings::current(); }},
        {"RunServices::current()", [] { RunServices::current(); }},
    };
    return all;
}

TEST(Run, EveryAccessorOfARunIsAClearErrorOutsideOne) {
    for (int pass = 0; pass < 2; ++pass) {
        // Before any run, and again once one has ended.
        if (pass == 1) App ended;
        for (const auto& [name, reach] : accessors()) {
            SCOPED_TRACE(name);
            try {
                reach();
                // Reached when the accessor returned normally, which would otherwise pass
                // unnoticed.
                ADD_FAILURE() << "no error";
            } catch (const NoCurrentRun& e) {
                EXPECT_EQ(std::string(e.what()),
                          std::string(name) + " was reached outside an app run (no engine::App is current)");
            }
        }
    }
    App run;
    for (const auto& [name, reach] : accessors()) EXPECT_NO_THROW(reach()) << name;
}

TEST(Run, ANestedRunStartsFreshAndGivesTheOuterOneItsStateBack) {
    App outer;
    classWideCount = 42;
    classWideName = "outer";
    outer.world().createObject("outer object");
    {
        App inner;
        EXPECT_EQ(classWideCount, 5);
        EXPECT_EQ(classWideName, "initial");
        // Comparing addresses shows that the current world is the inner App's own object.
        EXPECT_EQ(&World::current(), &inner.world());
        EXPECT_EQ(World::current().find("outer object"), nullptr);
        classWideCount = 9;
        classWideName = "inner";
    }
    EXPECT_EQ(classWideCount, 42);
    EXPECT_EQ(classWideName, "outer");
    EXPECT_EQ(&World::current(), &outer.world());
    EXPECT_NE(World::current().find("outer object"), nullptr);
    {
        App fresh;  // the next run starts from the initial values again
        EXPECT_EQ(classWideCount, 5);
    }
}

}  // namespace
