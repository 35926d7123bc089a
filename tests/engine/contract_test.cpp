/*
 * Checks that an engine misuse is logged as an error and fails the running test unless the test
 * has declared it. The failures are provoked on purpose and caught by the test library's macro,
 * which passes only if the statement produces one matching non-fatal failure.
 */
#include <gtest/gtest-spi.h>

#include "engine/core/contract.h"
#include "tests/support/app_fixture.h"
#include "tests/support/expected_misuse.h"

using namespace engine;

namespace {

using Contract = AppTest;

TEST_F(Contract, AMisuseIsAnErrorLineAndFailsTheTestThatCausedIt) {
    EXPECT_NONFATAL_FAILURE(misuse("Probe.call on thing refused: a probe"), "engine misuse: Probe.call on thing refused");
    EXPECT_EQ(errorLines(), std::vector<std::string>{"Probe.call on thing refused: a probe"});
}

TEST_F(Contract, ADeclaredMisuseIsCountedAndOneThatNeverCameFails) {
    {
        ExpectedMisuse declared("Probe.call on thing refused");
        misuse("Probe.call on thing refused: a probe");
        misuse("Probe.call on thing refused: again");
        EXPECT_EQ(declared.seen(), 2);
        // Another misuse is not taken by the declaration.
        EXPECT_NONFATAL_FAILURE(misuse("Other.call on thing refused"), "engine misuse: Other.call");
    }
    // The inner braces end the declaration's life inside the macro, because the failure comes when
    // it is destroyed without having seen its misuse.
    EXPECT_NONFATAL_FAILURE({ ExpectedMisuse never("Probe.never"); }, "expected an engine misuse line containing: Probe.never");
}

}  // namespace
