#pragma once

#include <string>

// Every engine misuse line (engine/core/contract.h) fails the test that caused it, unless the test
// declares it first:
//
//     ExpectedMisuse refused("Scripted.invoke on holder refused");
//     ... the code that misuses the engine ...
//
// While the declaration is in scope, misuse lines that contain its text are counted instead; when it
// goes out of scope without having seen one, that fails the test.
class ExpectedMisuse {
public:
    explicit ExpectedMisuse(std::string text);
    ~ExpectedMisuse();
    ExpectedMisuse(const ExpectedMisuse&) = delete;
    ExpectedMisuse& operator=(const ExpectedMisuse&) = delete;

    int seen() const { return seen_; }
    // Called by the test build's misuse handler; true when a declaration in scope takes the line.
    static bool take(const std::string& line);

private:
    std::string text_;
    int seen_ = 0;
    ExpectedMisuse* outer_;
};
