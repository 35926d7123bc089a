#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace kit {

// Types a string into a text widget letter by letter, in scaled game time. The string is a source
// text set from outside, or the entry at the current position of its own list, which next and
// previous step through. Any new string restarts the typing from its first letter.
class TypewriterText : public engine::Component {
    ENGINE_COMPONENT(TypewriterText)
public:
    engine::Ref<engine::Text> textWidget;  // where the letters go; the text on this object if not set
    std::vector<std::string> strings;
    int position = 0;
    float lettersPerSecond = 30;  // 0 or less: the whole string at once

    void listFields(engine::FieldList& fields) override;
    void onCreated() override;
    void onStarted() override;
    void update() override;

    // Types this text from its first letter.
    void setSourceText(std::string text);
    const std::string& sourceText() const { return source_; }
    // Steps to the next or previous string of the list and types it. At either end of the list the
    // position stays and nothing is retyped; whether it stepped.
    bool next();
    bool previous();

    // Letters (not bytes) typed so far, and whether the string is not yet complete.
    int typedLetters() const { return typed_; }
    bool typing() const { return typed_ < letterCount_; }

private:
    bool stepTo(int index);
    void show();

    std::string source_;
    int letterCount_ = 0;
    int typed_ = 0;
    float elapsed_ = 0;
};

}  // namespace kit
