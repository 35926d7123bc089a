/*
 * Checks a component that reveals a string letter by letter in the text beside it. The letters due
 * are the game time passed times the rate, so the tests run time up to a point between two letters
 * and compare the text. Moving through the list of strings or setting a new source text starts
 * again from nothing.
 */
#include "kit/typewriter/typewriter_text.h"

#include "engine/core/time.h"
#include "tests/support/app_fixture.h"

using kit::TypewriterText;

namespace {

class TypewriterTest : public AppTest {
protected:
    // The strings and the rate are set before the first frame runs, so typing begins with them. At
    // 10 letters a second a letter takes 0.1 s.
    TypewriterTest() {
        engine::GameObject& object = make("description");
        text = &object.addComponent<engine::Text>();
        typewriter = &object.addComponent<TypewriterText>();
        typewriter->strings = {"MP5", "Shotgun", "M4"};
        typewriter->lettersPerSecond = 10;
    }
    engine::Text* text;
    TypewriterText* typewriter;
};

TEST_F(TypewriterTest, TypesTheCurrentStringLetterByLetterAtItsRate) {
    runSeconds(0.25f);  // 2.5 letters due
    EXPECT_EQ(text->text, "MP");
    EXPECT_TRUE(typewriter->typing());
    runSeconds(0.1f);
    // 3.5 letters are due by now, but the string has three, so the typing ends there.
    EXPECT_EQ(text->text, "MP5");
    EXPECT_FALSE(typewriter->typing());
}

TEST_F(TypewriterTest, TypingStallsWhileGameTimeIsFrozen) {
    runSeconds(0.15f);
    EXPECT_EQ(text->text, "M");
    engine::Time::setScale(0);
    runSeconds(2);
    EXPECT_EQ(text->text, "M");
    engine::Time::setScale(0.5f);
    // The half letter left from before the freeze must be kept: 1.5 + 1.5 letters make the full
    // three, while dropping it would give two.
    runSeconds(0.3f);  // 0.15 s of game time more
    EXPECT_EQ(text->text, "MP5");
}

TEST_F(TypewriterTest, NextAndPreviousStepThroughTheListAndStayAtItsEnds) {
    runFrames(1);
    EXPECT_FALSE(typewriter->previous());
    EXPECT_EQ(typewriter->position, 0);
    EXPECT_TRUE(typewriter->next());
    EXPECT_TRUE(typewriter->next());
    EXPECT_EQ(typewriter->sourceText(), "M4");
    runSeconds(1);
    EXPECT_EQ(text->text, "M4");
    EXPECT_FALSE(typewriter->next());
    EXPECT_EQ(typewriter->position, 2);
    EXPECT_EQ(text->text, "M4");  // not retyped
    EXPECT_TRUE(typewriter->previous());
    EXPECT_EQ(text->text, "");  // the new string starts from its first letter
    runSeconds(1);
    EXPECT_EQ(text->text, "Shotgun");
}

TEST_F(TypewriterTest, ANewSourceTextRestartsTheTyping) {
    runSeconds(1);
    typewriter->setSourceText("Rescue the pilot");
    EXPECT_EQ(text->text, "");
    runSeconds(0.45f);
    EXPECT_EQ(text->text, "Resc");
    // In UTF-8 the second letter takes two bytes, so counting bytes would cut it in half at this
    // point.
    typewriter->setSourceText("Zürich");  // letters, not bytes
    runSeconds(0.25f);
    EXPECT_EQ(text->text, "Zü");
    EXPECT_EQ(typewriter->typedLetters(), 2);
}

TEST_F(TypewriterTest, APositionOutsideTheListIsAnErrorAndTypesNothing) {
    typewriter->position = 3;
    // The wrong position lasts for 30 frames, yet the error must be logged a single time.
    runFrames(30);
    EXPECT_EQ(text->text, "");
    EXPECT_EQ(errorLines(), std::vector<std::string>{"Typewriter on description: position 3 is outside its 3 strings"});
    EXPECT_FALSE(typewriter->next());
    // Stepping back from 3 gives 2, the last valid position.
    EXPECT_TRUE(typewriter->previous());  // back into the list
    EXPECT_EQ(typewriter->sourceText(), "M4");
}

}  // namespace
