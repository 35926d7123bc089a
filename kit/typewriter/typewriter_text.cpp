/*
 * Reveals a text letter by letter in a text widget. The list's first string, next and previous all
 * go through setSourceText, which restarts the typing; update turns elapsed time into a number of
 * due letters, and show writes that many to the widget. Letters are counted as UTF-8 code points,
 * and only show converts the count to bytes.
 */
#include "kit/typewriter/typewriter_text.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/widget_fields.h"

namespace kit {

namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx, so a two-byte "é" counts as
// one letter.
bool continuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int letterCount(const std::string& text) {
    int count = 0;
    for (char c : text)
        if (!continuationByte(c)) ++count;
    return count;
}

// The bytes of the first letters of a UTF-8 text, so a letter is never cut in half.
std::size_t bytesOfLetters(const std::string& text, int letters) {
    // For "né!" and 2 letters, it passes n, both bytes of é, and stops at "!", returning 3. Asking
    // for more letters than there are returns the whole size.
    std::size_t i = 0;
    for (int seen = 0; i < text.size(); ++i) {
        if (!continuationByte(text[i]) && seen++ == letters) break;
    }
    return i;
}

}  // namespace

void TypewriterText::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, textWidget);
    COMMANDO_FIELD(fields, strings);
    COMMANDO_FIELD(fields, position);
    COMMANDO_FIELD(fields, lettersPerSecond);
    engine::addThroughSetter<std::string>(
        fields, "sourceText", [this] { return source_; }, [this](std::string text) { setSourceText(std::move(text)); });
    engine::addComputed<int>(fields, "typedLetters", [this] { return typed_; });
    engine::addComputed<bool>(fields, "typing", [this] { return typing(); });
}

void TypewriterText::onCreated() {
    if (!textWidget) textWidget = getComponent<engine::Text>();
}

void TypewriterText::onStarted() {
    // A text set before the start takes precedence over the list.
    if (strings.empty() || !source_.empty()) return;
    // With nothing set from outside, the list's current string is typed first.
    if (position < 0 || position >= static_cast<int>(strings.size())) {
        engine::logError("Typewriter on " + name() + ": position " + std::to_string(position) + " is outside its " +
                         std::to_string(strings.size()) + " strings");
        return;
    }
    setSourceText(strings[static_cast<std::size_t>(position)]);
}

void TypewriterText::setSourceText(std::string text) {
    source_ = std::move(text);
    letterCount_ = letterCount(source_);
    typed_ = 0;
    elapsed_ = 0;
    // Without a typing speed the whole text is shown at once.
    if (lettersPerSecond <= 0) typed_ = letterCount_;
    show();
}

bool TypewriterText::next() { return stepTo(position + 1); }
bool TypewriterText::previous() { return stepTo(position - 1); }

// An index outside the list changes nothing; stepping does not wrap around.
bool TypewriterText::stepTo(int index) {
    if (index < 0 || index >= static_cast<int>(strings.size())) return false;
    position = index;
    setSourceText(strings[static_cast<std::size_t>(index)]);
    return true;
}

void TypewriterText::update() {
    if (!typing()) return;
    elapsed_ += engine::Time::deltaTime();
    // Worked out from the total time, so fractions are not lost between frames: at 20 letters a
    // second, 0.26 seconds gives 5. A slow frame catches up by several letters.
    int due = lettersPerSecond > 0 ? static_cast<int>(std::floor(elapsed_ * lettersPerSecond)) : letterCount_;
    if (due > letterCount_) due = letterCount_;
    // The widget is rewritten only when the number of letters changes.
    if (due == typed_) return;
    typed_ = due;
    show();
}

void TypewriterText::show() {
    if (engine::Text* target = textWidget.get()) target->text = source_.substr(0, bytesOfLetters(source_, typed_));
}

}  // namespace kit
