/*
 * Turns engine misuse lines into test failures unless a declaration in scope expects them; live
 * declarations form a linked stack that the handler searches.
 */
#include "tests/support/expected_misuse.h"

#include <gtest/gtest.h>

#include "engine/core/contract.h"

namespace {

ExpectedMisuse* innermost = nullptr;

void failTheRunningTest(std::string_view line) {
    std::string text(line);
    if (!ExpectedMisuse::take(text)) ADD_FAILURE() << "engine misuse: " << text;
}

// Installed for the whole test program before any test runs.
const bool installed = (engine::setMisuseHandler(&failTheRunningTest), true);

}  // namespace

ExpectedMisuse::ExpectedMisuse(std::string text) : text_(std::move(text)), outer_(innermost) { innermost = this; }

ExpectedMisuse::~ExpectedMisuse() {
    // Unlinking assumes declarations end in reverse order of creation, as scoped locals do.
    innermost = outer_;
    EXPECT_GT(seen_, 0) << "expected an engine misuse line containing: " << text_;
}

bool ExpectedMisuse::take(const std::string& line) {
    (void)installed;
    // Only the nearest match counts the line, so of two nested declarations with equal text, one
    // line leaves the outer at 0 and failing.
    for (ExpectedMisuse* e = innermost; e; e = e->outer_)
        if (line.find(e->text_) != std::string::npos) {
            ++e->seen_;
            return true;
        }
    return false;
}
