/*
 * Runs a small component that draws a label and a slider each frame, then inspects and operates
 * them from outside through the recorded controls of the last pass. A change made to a slider
 * reaches the component only in the next pass, as the return value of its slider call, so the
 * tests run a frame after each change.
 */
#include "engine/ui/immediate_gui.h"

#include "engine/core/time.h"
#include "tests/support/app_fixture.h"

using namespace engine;

namespace {

// A time-scale slider drawn in the GUI pass.
class TimeSlider : public Component {
    ENGINE_COMPONENT(TimeSlider)
public:
    float currentTime = 1;
    void onGui() override {
        ImmediateGui::label({15, 30, 120, 35}, "Time");
        currentTime = ImmediateGui::horizontalSlider({50, 37, 120, 15}, currentTime, 0.02f, 1);
        Time::setScale(currentTime);
    }
};

class ImmediateGuiTest : public AppTest {
protected:
    // The base class is constructed first, so its app already exists when the current GUI is
    // looked up.
    ImmediateGui& gui = ImmediateGui::current();
};

TEST_F(ImmediateGuiTest, TheLastPassesControlsAreKeptInDrawingOrder) {
    auto& slider = make("rain").addComponent<TimeSlider>();
    runFrames(1);
    ASSERT_EQ(gui.controls().size(), 2u);
    EXPECT_EQ(gui.controls()[0].kind, ImmediateGui::Kind::Label);
    EXPECT_EQ(gui.controls()[0].text, "Time");
    EXPECT_EQ(gui.controls()[0].rect, (Rect{15, 30, 120, 35}));
    EXPECT_EQ(gui.controls()[1].kind, ImmediateGui::Kind::HorizontalSlider);
    EXPECT_FLOAT_EQ(gui.controls()[1].value, 1);
    runFrames(3);
    EXPECT_EQ(gui.controls().size(), 2u);  // redrawn, not piled up

    slider.gameObject().setActive(false);
    runFrames(1);
    EXPECT_TRUE(gui.controls().empty());
}

TEST_F(ImmediateGuiTest, TheRunnerMovesASliderAndItsCallReturnsTheNewValue) {
    auto& slider = make("rain").addComponent<TimeSlider>();
    runFrames(1);
    // The number is the control's place in drawing order, so 1 is the slider and 0 the label.
    gui.setSliderValue(1, 0.5f);
    runFrames(1);
    EXPECT_FLOAT_EQ(slider.currentTime, 0.5f);
    EXPECT_FLOAT_EQ(Time::scale(), 0.5f);
    gui.setSliderValue(1, -3);  // kept within the range
    runFrames(1);
    EXPECT_FLOAT_EQ(slider.currentTime, 0.02f);
    gui.setSliderValue(0, 0.7f);  // a label is no slider
    EXPECT_EQ(errorLines(), std::vector<std::string>{"GUI: there is no slider at place 0 of the last pass"});
}

TEST_F(ImmediateGuiTest, DraggingToAPointSetsTheValueThere) {
    auto& slider = make("rain").addComponent<TimeSlider>();
    runFrames(1);
    // A quarter of the way along a 0.02..1 slider.
    EXPECT_TRUE(gui.dragSliderTo({80, 40}));
    runFrames(1);
    // The slider spans x from 50 to 170, so 80 lies (80 - 50) / 120 = 0.25 along it, giving 0.265.
    EXPECT_NEAR(slider.currentTime, 0.02f + 0.98f * 0.25f, 1e-5);
    EXPECT_FALSE(gui.dragSliderTo({20, 40}));  // on the label
}

}  // namespace
