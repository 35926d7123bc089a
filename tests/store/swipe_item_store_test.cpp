/*
 * Exercises the swipe store component, mostly through the button names given to BtnController and
 * through YNButton, OKButton and adReward. The fixture builds four items whose cards, models,
 * price labels, badges and bar values share one index, with prices read from the label text. A
 * test writes the saved values and the start index, runs one frame to start the component, then
 * presses buttons. Buying takes two steps: Buy checks the balance and opens the confirmation, Yes
 * pays. Tests with several cases build a new store for each, since the start has to run again.
 */
#include "store/swipe_item_store.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "tests/support/app_fixture.h"

using commando::StoreManager;
using engine::GameObject;
using engine::Prefs;

namespace {

// Which of Buy, Equip and the equipped marker are shown.
struct Buttons {
    bool buy, select, selected;
    // Comparing the three flags as one value lets a test state a whole look at once, and the
    // stream operator makes a failure print the flag names.
    friend bool operator==(const Buttons&, const Buttons&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Buttons& b) {
        return out << "{buy " << b.buy << ", select " << b.select << ", selected " << b.selected << "}";
    }
};

// Four items priced by their labels; bars by literal values per item.
class StoreManagerTest : public AppTest {
protected:
    StoreManagerTest() { build({"0", "500", "1200", "800"}); }

    // Makes one card, model, label and badge per price, so those arrays agree in length; the bar
    // values are fixed at four. Tests call it again after the old store is gone, and a test that
    // wants an array too short cuts it afterwards, before start().
    void build(const std::vector<std::string>& prices) {
        GameObject& root = make("SwipeStore");
        store = &root.addComponent<StoreManager>();
        for (std::size_t i = 0; i < prices.size(); ++i) {
            std::string n = std::to_string(i);
            store->itemSwipe.push_back(make("Card" + n, &root));
            store->ModelSwipe.push_back(make("Model" + n, &root));
            auto& label = make("Price" + n, &root).addComponent<engine::Text>();
            label.text = prices[i];
            store->ItemPrices.push_back(label);
            store->ItemPricesImages.push_back(make("Badge" + n, &root));
        }
        // Each bar has its own list, read by item: item 1 shows 0.4, 0.7 and 0.35.
        store->FirstValues = {0.2f, 0.4f, 0.6f, 0.8f};
        store->SecondValues = {0.9f, 0.7f, 0.5f, 0.3f};
        store->ThirdValues = {0.1f, 0.35f, 0.55f, 1.0f};
        store->VideoButton = make("VideoButton", &root);
        store->buy_button = make("Buy", &root);
        store->select_button = make("Equip", &root);
        store->selected_button = make("Equipped", &root);
        store->NECMessage = make("NotEnoughCash", &root);
        store->ConfirmBuy = make("ConfirmBuy", &root);
        store->FirstProperty = make("Bar1", &root).addComponent<engine::Slider>();
        store->SecondProperty = make("Bar2", &root).addComponent<engine::Slider>();
        store->ThirdProperty = make("Bar3", &root).addComponent<engine::Slider>();
        store->next_button = make("Next", &root);
        store->prev_button = make("Previous", &root);
        store->totalCashText = make("Cash", &root).addComponent<engine::Text>();
        auto& click = make("Click", &root).addComponent<engine::AudioSource>();
        click.clip = engine::AudioClip::create("click", 0.1f);
        click.playOnAwake = false;
        store->BtnClickSound = click;
        // Everything else begins shown, so a test can see whether the start hid a button or left
        // it alone. The two panels begin hidden, as a press has to open them.
        store->NECMessage->setActive(false);
        store->ConfirmBuy->setActive(false);
    }

    // The component starts in the first frame, so saved values, arrayIndex and cut arrays have to
    // be in place before this call.
    void start() { runFrames(1); }
    bool active(const engine::Ref<GameObject>& object) { return object->activeSelf(); }
    // The one item whose card and model are shown, or -1.
    int shownItem() {
        // Goes through all the items instead of stopping at the first, which catches a card
        // without its model and a second item left on. With arrayIndex outside the items nothing
        // is shown and -1 comes back.
        int shown = -1;
        for (std::size_t i = 0; i < store->itemSwipe.size(); ++i) {
            EXPECT_EQ(store->itemSwipe[i]->activeSelf(), store->ModelSwipe[i]->activeSelf()) << i;
            if (store->itemSwipe[i]->activeSelf()) {
                EXPECT_EQ(shown, -1) << "two items shown";
                shown = static_cast<int>(i);
            }
        }
        return shown;
    }
    int clicks() { return store->BtnClickSound->playCount(); }
    Buttons buttons() { return {active(store->buy_button), active(store->select_button), active(store->selected_button)}; }
    // Where the line first stands in the log; the log's length when absent.
    std::size_t lineIndex(const std::string& text) {
        // An absent line gives the length of the log, past the index of any real line. An order
        // check with EXPECT_LT therefore fails when the earlier line is absent, but not when only
        // the later one is, so the test using it also counts both lines.
        const auto& lines = log().lines();
        return static_cast<std::size_t>(
            std::find_if(lines.begin(), lines.end(), [&](const auto& line) { return line.text == text; }) - lines.begin());
    }
    bool anyErrorContains(const std::string& text) {
        auto errors = errorLines();
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(text) != std::string::npos; });
    }

    StoreManager* store = nullptr;
};

// With no EquipeItem saved the value reads as 0, so item 0, which the start marks as owned, also
// counts as equipped.
TEST_F(StoreManagerTest, TheFirstStartOwnsItemZeroAndShowsItEquipped) {
    Prefs::setInt("Cash", 250);
    engine::Time::setScale(0);
    start();
    EXPECT_EQ(Prefs::getInt("BuyItem_0"), 1);
    EXPECT_EQ(shownItem(), 0);
    EXPECT_EQ(buttons(), (Buttons{false, false, true}));
    EXPECT_TRUE(active(store->next_button));
    EXPECT_FALSE(active(store->prev_button));
    EXPECT_FALSE(active(store->VideoButton));
    EXPECT_FALSE(store->confirmation);
    EXPECT_EQ(engine::Time::scale(), 1.0f);
    EXPECT_EQ(store->totalCashText->text, "250");
    EXPECT_FLOAT_EQ(store->FirstProperty->value(), 0.2f);
    EXPECT_FLOAT_EQ(store->SecondProperty->value(), 0.9f);
    EXPECT_FLOAT_EQ(store->ThirdProperty->value(), 0.1f);
    EXPECT_LT(lineIndex("EquipeItem Value-->>: 0"), lineIndex("Array index:-->> 0"));
    EXPECT_EQ(log().count("EquipeItem Value-->>: 0"), 1);
    EXPECT_EQ(log().count("Array index:-->> 0"), 1);
    EXPECT_TRUE(errorLines().empty());
}

// An owned item shows the equipped marker when EquipeItem names it and the Equip button when it
// does not. Next is hidden on item 3 and Previous on item 0.
TEST_F(StoreManagerTest, TheStartShowsTheSceneChosenItemWithItsOwnershipLook) {
    const struct {
        int arrayIndex;
        std::optional<int> equipped;
        bool owned;
        Buttons expected;
        bool next, prev;
    } cases[] = {
        {0, std::nullopt, true, {false, false, true}, true, false},
        {0, 2, true, {false, true, false}, true, false},
        {2, 2, true, {false, false, true}, true, true},
        {3, 0, true, {false, true, false}, false, true},
        // Not owned: the buttons keep the state the scene gave them (all shown here).
        {2, 0, false, {true, true, true}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("arrayIndex " + std::to_string(c.arrayIndex) + (c.owned ? " owned" : " for sale"));
        app.settings().deleteAll();
        // Destruction takes effect at the end of the frame, so one frame runs before the new store
        // is built. Without it the old component would still be there beside the new one.
        engine::destroy(store->gameObject());
        runFrames(1);
        build({"0", "500", "1200", "800"});
        store->arrayIndex = c.arrayIndex;
        // A value that matches no label. If the start read a price, it would replace the 77.
        store->ItemPrice = 77;
        if (c.equipped) Prefs::setInt("EquipeItem", *c.equipped);
        if (c.owned) Prefs::setInt("BuyItem_" + std::to_string(c.arrayIndex), 1);
        start();
        EXPECT_EQ(shownItem(), c.arrayIndex);
        EXPECT_EQ(buttons(), c.expected);
        EXPECT_EQ(active(store->next_button), c.next);
        EXPECT_EQ(active(store->prev_button), c.prev);
        EXPECT_EQ(store->ItemPrice, 77);  // the start reads no price
        EXPECT_TRUE(store->ItemPrices[static_cast<std::size_t>(c.arrayIndex)]->enabled());
        EXPECT_FLOAT_EQ(store->FirstProperty->value(), store->FirstValues[static_cast<std::size_t>(c.arrayIndex)]);
    }
}

TEST_F(StoreManagerTest, BrowsingStopsAtBothEndsWithOnlyTheClickAndHidesTheButtonThere) {
    const struct {
        int from;
        std::string button;
        int to;
        bool next, prev;
        int clicks;
    } cases[] = {
        {0, "Previous", 0, true, false, 1},
        {3, "Next", 3, false, true, 1},
        {0, "Next", 1, true, true, 1},
        {3, "Previous", 2, true, true, 1},
        {2, "Next", 3, false, true, 1},
        {1, "Previous", 0, true, false, 1},
        {1, "Sideways", 1, true, true, 0},  // an unknown name only refreshes the browse buttons
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " " + c.button);
        app.settings().deleteAll();
        Prefs::setInt("Sound", 1);
        engine::destroy(store->gameObject());
        runFrames(1);
        build({"0", "500", "1200", "800"});
        store->arrayIndex = c.from;
        start();
        // The start logs this line for its own item, so the count is taken before the press. From
        // 3, Next stays at 3 and adds none; from 0, Next goes to 1 and adds one.
        const int arrayLines = log().count("Array index:-->> " + std::to_string(c.to));
        store->BtnController(c.button);
        EXPECT_EQ(store->arrayIndex, c.to);
        EXPECT_EQ(shownItem(), c.to);
        EXPECT_EQ(active(store->next_button), c.next);
        EXPECT_EQ(active(store->prev_button), c.prev);
        EXPECT_EQ(clicks(), c.clicks);
        // The bars are set (and logged) only when the item changes.
        EXPECT_EQ(log().count("Array index:-->> " + std::to_string(c.to)), arrayLines + (c.from != c.to ? 1 : 0));
    }
}

TEST_F(StoreManagerTest, BrowsingShowsAnItemForSaleWithItsPriceAndAnOwnedOneWithout) {
    start();
    // Hidden first, so that browsing to item 1, which is for sale, has to bring label and badge
    // back.
    store->ItemPrices[1]->setEnabled(false);
    store->ItemPricesImages[1]->setActive(false);
    store->BtnController("Next");
    EXPECT_EQ(store->ItemPrice, 500);
    EXPECT_TRUE(store->ItemPrices[1]->enabled());
    EXPECT_TRUE(active(store->ItemPricesImages[1]));
    EXPECT_EQ(buttons(), (Buttons{true, false, false}));
    EXPECT_FLOAT_EQ(store->FirstProperty->value(), 0.4f);
    EXPECT_FLOAT_EQ(store->SecondProperty->value(), 0.7f);
    EXPECT_FLOAT_EQ(store->ThirdProperty->value(), 0.35f);

    store->BtnController("Previous");
    EXPECT_FALSE(store->ItemPrices[0]->enabled());
    EXPECT_FALSE(active(store->ItemPricesImages[0]));
    EXPECT_EQ(buttons(), (Buttons{false, false, true}));
    EXPECT_EQ(store->ItemPrice, 500);  // an owned item leaves the last price as it was
    EXPECT_FLOAT_EQ(store->FirstProperty->value(), 0.2f);
}

// A balance equal to the price is enough: 500 leaves 0, while 499 opens the not-enough message
// instead of the confirmation. After a purchase the balance is written with a dollar sign and a
// space, otherwise as the bare number.
TEST_F(StoreManagerTest, BuyingNeedsABalanceThatCoversThePrice) {
    const struct {
        int cash;
        bool confirms;
        int cashAfterYes;
        std::string textAfterYes;
    } cases[] = {
        {500, true, 0, "$ 0"},
        {501, true, 1, "$ 1"},
        {499, false, 499, "499"},
        {0, false, 0, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("cash " + std::to_string(c.cash));
        app.settings().deleteAll();
        engine::destroy(store->gameObject());
        runFrames(1);
        build({"0", "500", "1200", "800"});
        Prefs::setInt("Cash", c.cash);
        start();
        store->BtnController("Next");
        store->BtnController("Buy");
        EXPECT_EQ(active(store->ConfirmBuy), c.confirms);
        EXPECT_EQ(active(store->NECMessage), !c.confirms);
        EXPECT_EQ(store->confirmation, c.confirms);
        EXPECT_EQ(Prefs::getInt("Cash"), c.cash);  // nothing is paid before Yes

        // Pressed in the refused cases too. There confirmation is false, so Yes pays nothing and
        // the item stays for sale.
        store->YNButton("Yes");
        EXPECT_FALSE(active(store->ConfirmBuy));
        EXPECT_EQ(Prefs::getInt("Cash"), c.cashAfterYes);
        EXPECT_EQ(store->totalCashText->text, c.textAfterYes);
        EXPECT_EQ(Prefs::getInt("BuyItem_1"), c.confirms ? 1 : 0);
        EXPECT_EQ(store->ItemPrices[1]->enabled(), !c.confirms);
        EXPECT_EQ(active(store->ItemPricesImages[1]), !c.confirms);
        EXPECT_EQ(buttons(), c.confirms ? (Buttons{false, true, false}) : (Buttons{true, false, false}));
        if (!c.confirms) {
            store->OKButton();
            EXPECT_FALSE(active(store->NECMessage));
        }
    }
}

// No closes the panel and touches neither cash nor ownership. The balance of 2000 covers item 2 at
// 1200, so Buy did open the confirmation and set the flag.
TEST_F(StoreManagerTest, NoClosesTheConfirmationAndLeavesTheItemForSale) {
    Prefs::setInt("Cash", 2000);
    start();
    store->BtnController("Next");
    store->BtnController("Next");
    store->BtnController("Buy");
    store->YNButton("No");
    EXPECT_FALSE(active(store->ConfirmBuy));
    EXPECT_TRUE(store->confirmation);  // only the next Buy sets it again
    EXPECT_EQ(Prefs::getInt("Cash"), 2000);
    EXPECT_FALSE(Prefs::hasKey("BuyItem_2"));
    EXPECT_EQ(buttons(), (Buttons{true, false, false}));
    EXPECT_TRUE(store->ItemPrices[2]->enabled());
    EXPECT_EQ(store->totalCashText->text, "2000");
}

// Equipping saves the index under two keys, EquipeItem and CurrentItem. On item 2, not owned, both
// keep the 1 from before even though the buttons change.
TEST_F(StoreManagerTest, EquipStoresTheIndexOfAnOwnedItemOnly) {
    Prefs::setInt("Cash", 600);
    start();
    store->BtnController("Next");
    store->BtnController("Buy");
    store->YNButton("Yes");
    store->BtnController("Equipe");
    EXPECT_EQ(Prefs::getInt("EquipeItem"), 1);
    EXPECT_EQ(Prefs::getInt("CurrentItem"), 1);
    EXPECT_EQ(buttons(), (Buttons{false, false, true}));

    // Coming back to it shows it equipped; item 0 is now merely owned.
    store->BtnController("Previous");
    EXPECT_EQ(buttons(), (Buttons{false, true, false}));
    store->BtnController("Next");
    EXPECT_EQ(buttons(), (Buttons{false, false, true}));

    store->BtnController("Next");  // item 2, not owned
    store->BtnController("Equipe");
    EXPECT_EQ(Prefs::getInt("EquipeItem"), 1);
    EXPECT_EQ(Prefs::getInt("CurrentItem"), 1);
    EXPECT_EQ(buttons(), (Buttons{false, false, true}));  // the look switches all the same
}

// Eight presses make a sound when Sound is 1: Next, Previous, Next, Buy, OK, No, Equipe and Back.
// Absent, 0 and 2 are silent, and the actions themselves do not depend on the setting.
TEST_F(StoreManagerTest, TheClickIsHeardOnlyWhileSoundIsOneButEveryButtonActs) {
    app.scenes().add("Store", 1, [](engine::Scene&) {});
    const struct {
        std::optional<int> sound;
        int clicks;
    } cases[] = {{std::nullopt, 0}, {0, 0}, {1, 8}, {2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sound ? "Sound " + std::to_string(*c.sound) : std::string("Sound absent"));
        app.scenes().openNow("test");
        app.settings().deleteAll();
        build({"0", "500", "1200", "800"});
        if (c.sound) Prefs::setInt("Sound", *c.sound);
        Prefs::setInt("Cash", 100);
        start();
        store->BtnController("Next");
        EXPECT_EQ(store->arrayIndex, 1);
        store->BtnController("Previous");
        EXPECT_EQ(store->arrayIndex, 0);
        store->BtnController("Next");
        store->BtnController("Buy");  // 100 < 500
        EXPECT_TRUE(active(store->NECMessage));
        store->OKButton();
        EXPECT_FALSE(active(store->NECMessage));
        store->YNButton("No");
        store->BtnController("Equipe");
        EXPECT_EQ(buttons(), (Buttons{false, false, true}));
        store->BtnController("Back");
        // Read before the next frame, since the scene change that Back asked for takes place
        // there.
        EXPECT_EQ(clicks(), c.clicks);
        runFrames(1);
        EXPECT_EQ(engine::activeScene().name(), "Store");
    }
}

// Each reward adds 1000 at once: 250, 1250, 2250. Near the top the sum is held at INT_MAX, because
// adding 1000 to ten below it would overflow an int.
TEST_F(StoreManagerTest, TheVideoRewardAddsExactlyAThousandAndShowsTheBareBalance) {
    Prefs::setInt("Cash", 250);
    start();
    store->adReward();
    EXPECT_EQ(Prefs::getInt("Cash"), 1250);
    store->adReward();
    EXPECT_EQ(Prefs::getInt("Cash"), 2250);
    EXPECT_EQ(store->totalCashText->text, "2250");
    EXPECT_FALSE(active(store->VideoButton));

    Prefs::setInt("Cash", INT_MAX - 10);
    store->adReward();
    EXPECT_EQ(Prefs::getInt("Cash"), INT_MAX);  // never wraps to a negative balance
    EXPECT_EQ(store->totalCashText->text, "2147483647");
}

// The label as a whole has to be a number that fits an int and is not negative. A readable
// beginning does not count, so 12x is not taken as 12, and 99999999999 is too large.
TEST_F(StoreManagerTest, AnUnreadablePriceLabelIsAnErrorAndThatItemCannotBeBought) {
    const std::string badLabels[] = {"$800", "800.5", "", "12x", "99999999999", "-300"};
    for (const std::string& bad : badLabels) {
        SCOPED_TRACE("label \"" + bad + "\"");
        app.settings().deleteAll();
        app.log().clear();
        engine::destroy(store->gameObject());
        runFrames(1);
        build({"0", "500", bad, "800"});
        Prefs::setInt("Cash", 10000);
        start();
        store->BtnController("Next");
        store->BtnController("Next");
        // The price of item 1 is still held, as a failed reading leaves it alone. With 10000 in
        // cash this old 500 would be covered, so the item has to be barred by something other than
        // the price.
        EXPECT_EQ(store->ItemPrice, 500);
        EXPECT_TRUE(anyErrorContains("ItemPrices[2] reads \"" + bad + "\", not a whole number"));
        EXPECT_EQ(buttons(), (Buttons{true, false, false}));

        // Buy ends without either panel, as there is no price to confirm or to fall short of.
        store->BtnController("Buy");
        EXPECT_FALSE(active(store->ConfirmBuy));
        EXPECT_FALSE(active(store->NECMessage));
        store->confirmation = true;  // even a confirmation left over from an earlier Buy buys nothing
        store->YNButton("Yes");
        EXPECT_EQ(Prefs::getInt("Cash"), 10000);
        EXPECT_FALSE(Prefs::hasKey("BuyItem_2"));

        // The next item's readable price makes it buyable again.
        store->BtnController("Next");
        EXPECT_EQ(store->ItemPrice, 800);
        store->BtnController("Buy");
        store->YNButton("Yes");
        EXPECT_EQ(Prefs::getInt("Cash"), 9200);
        EXPECT_EQ(Prefs::getInt("BuyItem_3"), 1);
    }
}

// Each case cuts one array to two entries, so items 0 and 1 work and the second Next meets the
// gap. The error names the array and the entry, and the rest of the display still moves on to item
// 2.
TEST_F(StoreManagerTest, ShortArraysAreErrorLinesAndTheRestOfTheStepStillActs) {
    const struct {
        std::string array;
        void (*cut)(StoreManager&);
    } cases[] = {
        {"ModelSwipe", [](StoreManager& s) { s.ModelSwipe.resize(2); }},
        {"ItemPrices", [](StoreManager& s) { s.ItemPrices.resize(2); }},
        {"ItemPricesImages", [](StoreManager& s) { s.ItemPricesImages.resize(2); }},
        {"FirstValues", [](StoreManager& s) { s.FirstValues.resize(2); }},
        {"SecondValues", [](StoreManager& s) { s.SecondValues.resize(2); }},
        {"ThirdValues", [](StoreManager& s) { s.ThirdValues.resize(2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.array);
        app.settings().deleteAll();
        app.log().clear();
        engine::destroy(store->gameObject());
        runFrames(1);
        build({"0", "500", "1200", "800"});
        c.cut(*store);
        start();
        store->BtnController("Next");
        store->BtnController("Next");
        EXPECT_EQ(store->arrayIndex, 2);
        EXPECT_TRUE(store->itemSwipe[2]->activeSelf());
        EXPECT_TRUE(anyErrorContains(c.array + " has no entry 2"));
        EXPECT_TRUE(active(store->buy_button));
        EXPECT_TRUE(active(store->next_button));
        EXPECT_TRUE(active(store->prev_button));
        // The bar without a value keeps item 1's.
        EXPECT_FLOAT_EQ(store->ThirdProperty->value(), c.array == "ThirdValues" ? 0.35f : 0.55f);
    }
}

// With four items, index 7 names none. As a price of 0 would pass the balance check, it is the
// index that has to stop the purchase.
TEST_F(StoreManagerTest, AnArrayIndexOutsideTheItemsShowsAndBuysNothing) {
    Prefs::setInt("Cash", 10000);
    store->arrayIndex = 7;
    start();
    EXPECT_EQ(shownItem(), -1);
    EXPECT_TRUE(anyErrorContains("arrayIndex 7 names no item of itemSwipe (4 items)"));

    store->BtnController("Buy");  // the scene's ItemPrice 0 is covered
    store->YNButton("Yes");
    EXPECT_FALSE(Prefs::hasKey("BuyItem_7"));
    EXPECT_EQ(Prefs::getInt("Cash"), 10000);
    EXPECT_FALSE(active(store->ConfirmBuy));

    // The index moves by one and is not pulled back into range: 7 becomes 6, still outside, with
    // nothing shown and an error for the missing values.
    store->BtnController("Previous");  // walks back towards the items
    EXPECT_EQ(store->arrayIndex, 6);
    EXPECT_EQ(shownItem(), -1);
    EXPECT_TRUE(anyErrorContains("FirstValues has no entry 6"));

    // The same below zero: -3 becomes -2. Both browse buttons are on, since -2 is neither the
    // first nor the last item.
    store->arrayIndex = -3;
    store->BtnController("Next");
    EXPECT_EQ(store->arrayIndex, -2);
    EXPECT_EQ(shownItem(), -1);
    EXPECT_TRUE(active(store->next_button));
    EXPECT_TRUE(active(store->prev_button));
}

// Uses an App of its own instead of the fixture's, because the scene names are given in the
// options when the App is made.
TEST(StoreManagerScenes, BackAndProceedLoadTheScenesTheConfigurationNames) {
    const struct {
        std::string button;
        std::string scene;
    } cases[] = {{"Back", "swipe main menu"}, {"Proceed", "swipe missions"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        engine::AppOptions options;
        options.configuration.set("mainMenuScene", "swipe main menu");
        options.configuration.set("levelSelectionScene", "swipe missions");
        engine::App app(std::move(options));
        app.scenes().add("swipe store", 4, [](engine::Scene&) {});
        app.scenes().add("swipe main menu", 5, [](engine::Scene&) {});
        app.scenes().add("swipe missions", 6, [](engine::Scene&) {});
        app.scenes().openNow("swipe store");
        GameObject& root = app.world().createObject("SwipeStore");
        auto& store = root.addComponent<StoreManager>();
        // These two references are enough here: BtnController refreshes the browse buttons even
        // for a name it does not know, and Back and Proceed need nothing else from the scene.
        store.next_button = app.world().createObject("Next");
        store.prev_button = app.world().createObject("Previous");
        store.BtnController(c.button);
        EXPECT_EQ(engine::activeScene().name(), "swipe store");  // at the end of the frame
        app.runFrames(1);
        EXPECT_EQ(engine::activeScene().name(), c.scene);
    }
}

}  // namespace

namespace {

// The list serves scene data as well as display, so its names and order must stay in step with the
// component. Writing the text 2 sets the int itself, and reading gives the floats in short form.
TEST_F(StoreManagerTest, TheInspectorListsEveryFieldInDeclarationOrder) {
    engine::FieldList fields;
    store->listFields(fields);
    std::vector<std::string> names;
    for (const auto& field : fields.fields()) names.push_back(field.name);
    EXPECT_EQ(names, (std::vector<std::string>{
                         "itemSwipe", "ModelSwipe", "VideoButton", "buy_button", "select_button", "selected_button",
                         "NECMessage", "ConfirmBuy", "arrayIndex", "FirstProperty", "SecondProperty", "ThirdProperty",
                         "FirstValues", "SecondValues", "ThirdValues", "ItemPrices", "ItemPricesImages", "next_button",
                         "prev_button", "totalCashText", "ItemPrice", "confirmation", "BtnClickSound"}));
    // Scene data writes through the same list.
    ASSERT_TRUE(fields.find("arrayIndex")->write("2"));
    EXPECT_EQ(store->arrayIndex, 2);
    EXPECT_EQ(fields.find("FirstValues")->read(), "[0.2, 0.4, 0.6, 0.8]");
}

}  // namespace
