/*
 * Exercises the UI components on the objects of a running test app and checks what a caller can
 * observe: values after a write, listener calls and their order, the widget under a point, and the
 * rectangles a layout assigns. Objects come from make(), which takes an optional parent, and the
 * order and nesting of those calls matter, because hit testing, group membership and grid cells
 * all follow them. Rectangles are written as x, y, width, height, with y growing downward, in the
 * same space as pointer positions. Tests whose result depends on per-frame work call runFrames
 * before checking.
 */
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/component_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/toggle_group.h"
#include "engine/ui/ui_query.h"
#include "tests/support/app_fixture.h"

using namespace engine;

namespace {

using Ui = AppTest;

// NaN compares false with everything, itself included, so a clamp made of plain comparisons can
// let it through. A stored NaN would also fail the EXPECT_EQ checks below, whatever value they
// expect.
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();

// A new toggle is off, so four writes make two changes: the first true and the first false. Each
// repeated write must leave the listener silent.
TEST_F(Ui, ToggleNotifiesOnlyWhenItChanges) {
    Toggle& toggle = make("toggle").addComponent<Toggle>();
    std::vector<bool> heard;
    toggle.onValueChanged.addListener([&](bool on) { heard.push_back(on); });
    toggle.setIsOn(true);
    toggle.setIsOn(true);
    toggle.setIsOn(false);
    toggle.setIsOn(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    EXPECT_FALSE(toggle.isOn());
}

// Switching a member on switches the current one off first, so the order heard is "low off" before
// "high on". A listener therefore does not see two members on at once.
TEST_F(Ui, ToggleGroupKeepsOneOn) {
    ToggleGroup& group = make("group").addComponent<ToggleGroup>();
    std::vector<std::string> heard;
    auto member = [&](const char* name) -> Toggle& {
        Toggle& t = make(name).addComponent<Toggle>();
        t.group = group;
        // The name pointer is copied into the listener because the parameter ends with this call,
        // while the string literal it points to lives on. The list is captured by reference so
        // both toggles write to one sequence, which is what makes the order between them
        // checkable.
        t.onValueChanged.addListener([&heard, name](bool on) { heard.push_back(name + std::string(on ? " on" : " off")); });
        return t;
    };
    Toggle &low = member("low"), &high = member("high");
    low.setIsOn(true);
    high.setIsOn(true);
    EXPECT_FALSE(low.isOn());
    EXPECT_EQ(heard, (std::vector<std::string>{"low on", "low off", "high on"}));

    // The same call is made twice. It is refused while allowSwitchOff has its initial value and
    // obeyed once the flag is set, so the flag has to be consulted at the time of the write.
    high.setIsOn(false);
    EXPECT_TRUE(high.isOn()) << "the last one on stays on";
    group.allowSwitchOff = true;
    high.setIsOn(false);
    EXPECT_FALSE(high.isOn());
}

// Membership comes from each toggle's own group field, with no separate joining step. The expected
// list is in creation order, not joining order: "moved" enters the group after "last" does, yet is
// listed second because it was made second.
TEST_F(Ui, AGroupsMembersAreTheTogglesNamingItNow) {
    ToggleGroup& group = make("group").addComponent<ToggleGroup>();
    ToggleGroup& other = make("other").addComponent<ToggleGroup>();
    auto toggle = [&](const char* name, ToggleGroup& in) -> Toggle& {
        Toggle& t = make(name).addComponent<Toggle>();
        t.group = in;
        return t;
    };
    Toggle& first = toggle("first", group);
    Toggle& moved = toggle("moved", other);
    Toggle& gone = toggle("gone", group);
    GameObject& hidden = make("hidden");
    hidden.setActive(false);
    Toggle& inactive = hidden.addComponent<Toggle>();
    inactive.group = group;
    Toggle& last = toggle("last", group);

    moved.group = group;
    // The frame lets the destruction take effect before the group is read, after which "gone" must
    // no longer be listed.
    destroy(gone.gameObject());
    runFrames(1);
    EXPECT_EQ(group.toggles(), (std::vector<Toggle*>{&first, &moved, &inactive, &last}));
    EXPECT_TRUE(other.toggles().empty());

    inactive.setIsOn(true);
    last.setIsOn(true);
    EXPECT_FALSE(inactive.isOn()) << "an inactive member is switched off too";
}

TEST_F(Ui, SliderClampsAndNotifiesOnlyWhenTheValueChanges) {
    struct Case {
        float min, max;
        bool wholeNumbers;
        float set, expected;
        bool notified;
    };
    // Each case gets a new slider standing at 0, so an expected 0 means no change and no call.
    // With whole numbers, 2.6 becomes 3 and the listener hears 3, not the 2.6 passed in. With the
    // limits given as 10 and 0, 12 still ends at 10, so the smaller limit need not come first. NaN
    // leaves the 0 in place.
    const Case cases[] = {
        {0, 10, false, 2.5f, 2.5f, true},
        {0, 10, false, 0, 0, false},  // already there
        {0, 10, false, 12, 10, true},
        {0, 10, false, -3, 0, false},  // clamped onto the value it has
        {0, 10, true, 2.6f, 3, true},
        {10, 0, false, 12, 10, true},  // a range written backwards
        {0, 10, false, notANumber, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        Slider& slider = make("slider").addComponent<Slider>();
        // The limits and the rounding flag go in before setValue, since the expected results rely
        // on the clamp seeing them. The listener is added after them, so it records only what
        // setValue causes.
        slider.minValue = c.min;
        slider.maxValue = c.max;
        slider.wholeNumbers = c.wholeNumbers;
        std::vector<float> heard;
        slider.onValueChanged.addListener([&](float v) { heard.push_back(v); });
        slider.setValue(c.set);
        EXPECT_EQ(slider.value(), c.expected);
        EXPECT_EQ(heard, c.notified ? std::vector<float>{c.expected} : std::vector<float>{});
    }
}

TEST_F(Ui, FillAmountAndScrollPositionsStayWithinZeroToOne) {
    Image& image = make("bar").addComponent<Image>();
    ScrollView& view = make("list").addComponent<ScrollView>();
    struct Case {
        float set, expected;
    };
    // One image and one view go through all the rows, so each row starts from the value the row
    // before left. The NaN row follows the 2 that ended at 1 and expects 1; moving it may call for
    // another expected value.
    const Case cases[] = {{0.25f, 0.25f}, {-1, 0}, {2, 1}, {notANumber, 1}, {0.5f, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        image.setFillAmount(c.set);
        view.setHorizontalNormalizedPosition(c.set);
        view.setVerticalNormalizedPosition(c.set);
        EXPECT_EQ(image.fillAmount(), c.expected);
        EXPECT_EQ(view.horizontalNormalizedPosition(), c.expected);
        EXPECT_EQ(view.verticalNormalizedPosition(), c.expected);
    }
}

// A click needs the button interactable and enabled, its object and ancestors active, and no
// enabled group on itself or above it that is not interactable. blocksRaycasts concerns the
// pointer alone, so a direct click() ignores it.
TEST_F(Ui, ButtonClickRunsItsOperationsOnlyWhenItCanBeUsed) {
    struct Case {
        const char* what;
        std::function<void(GameObject& panel, GameObject& object, Button& button, CanvasGroup& group)> change;
        bool runs;
    };
    const Case cases[] = {
        {"as built", [](GameObject&, GameObject&, Button&, CanvasGroup&) {}, true},
        {"not interactable", [](GameObject&, GameObject&, Button& b, CanvasGroup&) { b.interactable = false; }, false},
        {"disabled", [](GameObject&, GameObject&, Button& b, CanvasGroup&) { b.setEnabled(false); }, false},
        {"its object inactive", [](GameObject&, GameObject& o, Button&, CanvasGroup&) { o.setActive(false); }, false},
        {"an ancestor inactive", [](GameObject& p, GameObject&, Button&, CanvasGroup&) { p.setActive(false); }, false},
        {"an ancestor's group not interactable",
         [](GameObject&, GameObject&, Button&, CanvasGroup& g) { g.interactable = false; }, false},
        {"that group disabled",
         [](GameObject&, GameObject&, Button&, CanvasGroup& g) {
             // The order of these two writes does not matter. The group still says not
             // interactable, but a disabled group has no say, so the click runs.
             g.interactable = false;
             g.setEnabled(false);
         },
         true},
        {"a group on its own object not interactable",
         [](GameObject&, GameObject& o, Button&, CanvasGroup&) { o.addComponent<CanvasGroup>().interactable = false; },
         false},
        {"a group that only stops the pointer",
         [](GameObject&, GameObject&, Button&, CanvasGroup& g) { g.blocksRaycasts = false; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& panel = make("panel");
        CanvasGroup& group = panel.addComponent<CanvasGroup>();
        // The row puts the group two levels above the button, so looking only at the direct parent
        // would miss it.
        GameObject& row = make("row", &panel);
        GameObject& object = make("pause", &row);
        Button& button = object.addComponent<Button>();
        std::vector<std::string> ran;
        button.onClick.addListener("gameManager.Pause", [&] { ran.push_back("pause"); });
        button.onClick.addListener("AdsScript.Show", [&] { ran.push_back("ad"); });
        c.change(panel, object, button, group);
        // The return value and the recorded calls must agree: either both operations ran, in the
        // order they were added, or none did.
        EXPECT_EQ(button.click(), c.runs);
        EXPECT_EQ(ran, (c.runs ? std::vector<std::string>{"pause", "ad"} : std::vector<std::string>{}));
    }
}

// The exception is caught around the single operation, so the one after it still runs and click()
// still returns true. The logged line is built from the event, the operation's name, the object's
// name and the exception's message, which is why the operations are given names.
TEST_F(Ui, AFailingOperationIsLoggedAndTheOthersStillRun) {
    Button& button = make("pauseButton").addComponent<Button>();
    int ran = 0;
    button.onClick.addListener("gameManager.Pause", [] { throw MissingReference("an empty reference was used"); });
    button.onClick.addListener([&] { ++ran; });
    EXPECT_TRUE(button.click());
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(logged("Button.onClick gameManager.Pause on pauseButton failed: an empty reference was used"));
    EXPECT_EQ(readField(app.world(), "Button.onClick"), "[gameManager.Pause, (unnamed)]");
}

// Drawing order decides the hit: parents before children, earlier siblings before later ones, and
// objects kept across loads after the rest. The last widget drawn that contains the point wins.
TEST_F(Ui, ThePointerHitsTheTopmostWidget) {
    GameObject& menu = make("menu");
    Image& background = menu.addComponent<Image>();
    background.rect = {0, 0, 1280, 720};
    GameObject& play = make("play", &menu);
    Button& playButton = play.addComponent<Button>();
    playButton.rect = {100, 100, 200, 50};
    Text& label = make("label", &play).addComponent<Text>();
    label.rect = {110, 110, 100, 30};
    GameObject& popup = make("popup", &menu);
    CanvasGroup& popupGroup = popup.addComponent<CanvasGroup>();
    Image& popupImage = popup.addComponent<Image>();
    popupImage.rect = {250, 0, 300, 300};
    GameObject& fader = make("fader");
    app.world().keepAcrossLoads(fader);
    Image& faderImage = fader.addComponent<Image>();
    faderImage.rect = {0, 600, 1280, 120};

    // The points sit on chosen overlaps. The label covers y 110 to 140 with 140 excluded, so {120,
    // 140} just misses it and reaches the button. At x 280 the button (100 to 300) and the popup
    // (250 to 550) overlap.
    const Vector2 onLabel{150, 120}, onButtonOnly{120, 140}, underPopup{280, 120}, onNothing{1300, 10};
    EXPECT_EQ(widgetAt(onLabel), &label) << "a child is drawn over its parent";
    EXPECT_EQ(buttonAt(onLabel), &playButton) << "the label passes the click on";
    EXPECT_EQ(widgetAt(onButtonOnly), &playButton);
    EXPECT_EQ(widgetAt(underPopup), &popupImage) << "a later sibling is drawn on top";
    // The popup picture is no button and has none above it, so it stops the press instead of
    // passing it to the button beneath. The label differs in that its parent is the button.
    EXPECT_EQ(buttonAt(underPopup), nullptr);
    EXPECT_EQ(widgetAt({640, 650}), &faderImage) << "objects kept across loads come last";
    EXPECT_EQ(widgetAt({640, 400}), &background);
    EXPECT_EQ(widgetAt(onNothing), nullptr);
    EXPECT_EQ(widgetAt({250, 300}), &background) << "the right and bottom edges are outside";

    struct Case {
        const char* what;
        std::function<void(bool)> letThrough;
    };
    // The argument says whether the popup should let the pointer through, while each field says
    // the popup is in the way, or blocks, hence the negation.
    const Case cases[] = {
        {"not a raycast target", [&](bool on) { popupImage.raycastTarget = !on; }},
        {"disabled", [&](bool on) { popupImage.setEnabled(!on); }},
        {"inactive", [&](bool on) { popup.setActive(!on); }},
        {"its group lets the pointer through", [&](bool on) { popupGroup.blocksRaycasts = !on; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.letThrough(true);
        EXPECT_EQ(buttonAt(underPopup), &playButton);
        // Restoring the popup matters beyond this check: the cases share it, and one left open
        // would make the next case pass for the wrong reason.
        c.letThrough(false);
        EXPECT_EQ(buttonAt(underPopup), nullptr);
    }
}

// The view covers y 100 to 200 and the second button y 180 to 220. At 190 both contain the point
// and the button is hit; at 210 only the button does, so the clipping hides it.
TEST_F(Ui, ContentScrolledOutOfItsViewCannotBeHit) {
    GameObject& list = make("list");
    ScrollView& view = list.addComponent<ScrollView>();
    view.rect = {100, 100, 200, 100};
    GameObject& content = make("content", &list);
    view.content = content;
    Button& shown = make("shown", &content).addComponent<Button>();
    shown.rect = {100, 120, 200, 40};
    Button& scrolledAway = make("scrolled away", &content).addComponent<Button>();
    scrolledAway.rect = {100, 180, 200, 40};  // its lower half is below the view

    EXPECT_EQ(buttonAt({150, 140}), &shown);
    EXPECT_EQ(buttonAt({150, 190}), &scrolledAway) << "the part inside the view";
    EXPECT_EQ(buttonAt({150, 210}), nullptr) << "the part below the view";
    view.setEnabled(false);
    EXPECT_EQ(buttonAt({150, 210}), &scrolledAway) << "a disabled view clips nothing";
}

TEST_F(Ui, ClickAtOperatesWhatIsUnderThePointer) {
    Button& button = make("button").addComponent<Button>();
    button.rect = {0, 0, 100, 100};
    int clicks = 0;
    button.onClick.addListener("menu.Play", [&] { ++clicks; });
    Toggle& toggle = make("sound").addComponent<Toggle>();
    toggle.rect = {200, 0, 50, 50};
    Slider& slider = make("volume").addComponent<Slider>();
    slider.rect = {300, 0, 200, 20};
    slider.maxValue = 10;

    EXPECT_TRUE(clickAt({50, 50}));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(clickAt({210, 10}));
    EXPECT_TRUE(toggle.isOn());
    // The slider starts at x 300 and is 200 wide, so x 350 is a quarter of the way along, and a
    // quarter of 0 to 10 is 2.5.
    EXPECT_TRUE(clickAt({350, 10}));
    EXPECT_FLOAT_EQ(slider.value(), 2.5f);
    EXPECT_FALSE(clickAt({700, 10}));

    // The button is still under the pointer, but clickAt returns false because nothing was
    // operated.
    button.interactable = false;
    EXPECT_FALSE(clickAt({50, 50}));
    EXPECT_EQ(clicks, 1);
}

// A slider of the immediate-mode pass.
class GuiSlider : public Component {
    ENGINE_COMPONENT(GuiSlider)
public:
    // Passes the same 0.5 each time and keeps nothing, as the test needs only the area covered: x
    // 600 to 700, y 0 to 20.
    void onGui() override { ImmediateGui::horizontalSlider({600, 0, 100, 20}, 0.5f, 0, 1); }
};

// Taking a press is a wider question than being operated: the unusable button here still takes it,
// though clickAt would return false.
TEST_F(Ui, APressOnAWidgetThatTakesItIsTheInterfaces) {
    Button& button = make("button").addComponent<Button>();
    button.rect = {0, 0, 100, 100};
    button.interactable = false;
    make("sound").addComponent<Toggle>().rect = {200, 0, 50, 50};
    make("picture").addComponent<Image>().rect = {300, 0, 100, 100};
    GameObject& list = make("list");
    list.addComponent<ScrollView>().rect = {0, 200, 300, 200};
    // This is a plain picture like the one above, which takes no press; the difference is the
    // scroll view it sits in.
    make("entry", &list).addComponent<Image>().rect = {0, 200, 300, 50};
    make("gui").addComponent<GuiSlider>();
    // The immediate-mode slider exists only through its onGui call, so a frame has to run before
    // its area can be known.
    runFrames(1);
    const struct {
        const char* what;
        Vector2 point;
        bool taken;
    } cases[] = {
        {"a button, even one that cannot be used", {50, 50}, true},
        {"a toggle", {210, 10}, true},
        {"a plain picture", {350, 50}, false},
        {"an entry of a scroll view", {100, 220}, true},
        {"a slider of the immediate-mode pass", {650, 10}, true},
        {"nothing", {900, 600}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(takesPressAt(c.point), c.taken) << c.what;
}

// Cells advance by size plus spacing: the second column starts at 20 + 100 + 10 = 130 and the
// second row at 30 + 50 + 5 = 85. The inactive child takes no cell, so "b" gets the second one and
// "c" opens the second row.
TEST_F(Ui, GridLayoutPlacesActiveChildrenInRowsAndMovesTheirChildren) {
    GameObject& grid = make("grid");
    GridLayout& layout = grid.addComponent<GridLayout>();
    layout.rect = {20, 30, 400, 400};
    layout.cellSize = {100, 50};
    layout.spacing = {10, 5};
    layout.constraintCount = 2;
    std::vector<Button*> cells;
    for (const char* name : {"a", "hidden", "b", "c"}) {
        GameObject& cell = make(name, &grid);
        cells.push_back(&cell.addComponent<Button>());
    }
    cells[1]->gameObject().setActive(false);
    make("no widget", &grid);
    Text& label = make("label", &cells[3]->gameObject()).addComponent<Text>();
    label.rect = {5, 5, 40, 20};  // 5, 5 inside its cell, which starts at 0, 0

    runFrames(1);  // the layout arranges itself every frame
    EXPECT_EQ(cells[0]->rect, (Rect{20, 30, 100, 50}));
    EXPECT_EQ(cells[2]->rect, (Rect{130, 30, 100, 50}));
    EXPECT_EQ(cells[3]->rect, (Rect{20, 85, 100, 50}));
    // The cell moved from 0, 0 to 20, 85 and its label moved by the same amount, from 5, 5 to 25,
    // 90. On the next frame the cell is already in place, so the shift is zero and the label must
    // not drift.
    EXPECT_EQ(label.rect, (Rect{25, 90, 40, 20}));
    runFrames(1);
    EXPECT_EQ(label.rect, (Rect{25, 90, 40, 20})) << "arranging again moves nothing";

    layout.constraintCount = 0;  // counts as one column
    // Arranging directly applies the new column count without waiting for a frame.
    layout.arrange();
    EXPECT_EQ(cells[2]->rect, (Rect{20, 85, 100, 50}));
}

// Paths name a component type and a field, not an object, so the test makes just one Slider and
// one Image.
TEST_F(Ui, FieldsReadAndWriteThroughTheInspector) {
    GameObject& object = make("volume");
    Slider& slider = object.addComponent<Slider>();
    slider.maxValue = 10;
    int heard = 0;
    slider.onValueChanged.addListener([&](float) { ++heard; });
    World& world = app.world();

    // The result says whether the text was accepted, not whether it was stored as written: "20"
    // succeeds and ends at 10. Text that is not a number, or not a known enum name, is refused.
    EXPECT_TRUE(writeField(world, "Slider.value", "20"));
    EXPECT_EQ(readField(world, "Slider.value"), "10") << "writes go through the clamp";
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(writeField(world, "Slider.value", "loud"));
    EXPECT_TRUE(writeField(world, "Slider.rect.width", "250"));
    EXPECT_EQ(slider.rect.width, 250);

    Image& image = make("bar").addComponent<Image>();
    EXPECT_TRUE(writeField(world, "Image.type", "Filled"));
    EXPECT_EQ(image.type, ImageType::Filled);
    EXPECT_FALSE(writeField(world, "Image.type", "Tiled"));
    EXPECT_TRUE(writeField(world, "Image.fillAmount", "1.5"));
    EXPECT_EQ(readField(world, "Image.fillAmount"), "1");

    FieldList fields;
    slider.listFields(fields);
    std::vector<std::string> names;
    for (const Field& f : fields.fields()) names.push_back(f.name);
    // Names and order are compared exactly, so adding, renaming or reordering a listed field means
    // updating this list.
    EXPECT_EQ(names, (std::vector<std::string>{"rect", "raycastTarget",
                                               "interactable", "minValue", "maxValue", "wholeNumbers", "value",
                                               "onValueChanged"}));
}

}  // namespace
