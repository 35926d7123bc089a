/*
 * Runs a shop that shows one item at a time, with stored settings holding the balance, the owned
 * flags and the equipped item. arrayIndex is the state the rest hangs on: browsing moves it, and
 * the bars, card, model, price and buttons are then redrawn from it. Browsing to an item for sale
 * reads its label into ItemPrice, which Buy compares with the balance and Yes subtracts. A
 * purchase takes two steps, Buy setting confirmation and Yes acting on it. List lookups go through
 * entry, which logs a gap and lets the rest of the step go on.
 */
#include "store/swipe_item_store.h"

#include <optional>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/run/app.h"
#include "engine/services/stored_settings.h"
#include "engine/text/format.h"
#include "progress/stored_keys.h"

namespace commando {

using engine::Prefs;

namespace {
constexpr int videoReward = 1000;

void setActive(const engine::Ref<engine::GameObject>& object, bool active) { object->setActive(active); }
}  // namespace

void StoreManager::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, itemSwipe);
    COMMANDO_FIELD(fields, ModelSwipe);
    COMMANDO_FIELD(fields, VideoButton);
    COMMANDO_FIELD(fields, buy_button);
    COMMANDO_FIELD(fields, select_button);
    COMMANDO_FIELD(fields, selected_button);
    COMMANDO_FIELD(fields, NECMessage);
    COMMANDO_FIELD(fields, ConfirmBuy);
    COMMANDO_FIELD(fields, arrayIndex);
    COMMANDO_FIELD(fields, FirstProperty);
    COMMANDO_FIELD(fields, SecondProperty);
    COMMANDO_FIELD(fields, ThirdProperty);
    COMMANDO_FIELD(fields, FirstValues);
    COMMANDO_FIELD(fields, SecondValues);
    COMMANDO_FIELD(fields, ThirdValues);
    COMMANDO_FIELD(fields, ItemPrices);
    COMMANDO_FIELD(fields, ItemPricesImages);
    COMMANDO_FIELD(fields, next_button);
    COMMANDO_FIELD(fields, prev_button);
    COMMANDO_FIELD(fields, totalCashText);
    COMMANDO_FIELD(fields, ItemPrice);
    COMMANDO_FIELD(fields, confirmation);
    COMMANDO_FIELD(fields, BtnClickSound);
    // The operations capture this, so they must not be called once the component is gone.
    fields.addOperation<std::string>("BtnController", [this](std::string v) { BtnController(std::move(v)); });
    fields.addOperation<std::string>("YNButton", [this](std::string v) { YNButton(std::move(v)); });
    fields.addOperation("OKButton", [this] { OKButton(); });
    fields.addOperation("BtnSoundControl", [this] { BtnSoundControl(); });
    fields.addOperation("adReward", [this] { adReward(); });
}

void StoreManager::onStarted() {
    engine::logInfo("EquipeItem Value-->>: " + engine::decimal(Prefs::getInt(stored::EquipeItem)));
    setActive(VideoButton, false);
    // No purchase is pending at the start, so a Yes that comes before a successful Buy only closes
    // the question.
    confirmation = false;
    engine::Time::setScale(1);
    showCash("");
    // Item 0 is marked as owned on every start, so there is an item to equip even before the first
    // purchase.
    Prefs::setInt(stored::BuyItem(0), 1);
    engine::logInfo("Array index:-->> " + engine::decimal(arrayIndex));
    // Only the error line is wanted here. With an index outside the list no j matches below, so
    // all cards and models go off and the bars are left alone.
    itemShownExists("the start");
    // Only the item shown is switched on; its price label and badge keep the state the scene gave them.
    for (int j = 0; j < itemCount(); ++j) {
        const bool shown = j == arrayIndex;
        if (auto* card = entry(itemSwipe, j, "itemSwipe", "the start")) card->setActive(shown);
        if (auto* model = entry(ModelSwipe, j, "ModelSwipe", "the start")) model->setActive(shown);
        if (shown) applyBars();
    }
    if (owned(arrayIndex)) {
        setActive(buy_button, false);
        selectPair();
    }
    browseButtons();
}

// The tests are not chained with else, but name never changes, so at most one branch runs. An
// unknown name makes no sound and only reaches the last line.
void StoreManager::BtnController(std::string name) {
    if (name == "Next") {
        BtnSoundControl();
        // arrayIndex has to move before the two calls below, since both read it. With 6 items a
        // press at index 4 moves to 5, and at 5 it only clicks. An empty list gives a bound of -1,
        // so index 0 stays put as well.
        if (arrayIndex < itemCount() - 1) {
            arrayIndex += 1;
            setTheBars();
            showTheItem();
        }
    }
    if (name == "Previous") {
        BtnSoundControl();
        if (arrayIndex > 0) {
            arrayIndex -= 1;
            setTheBars();
            showTheItem();
        }
    }
    if (name == "Buy") {
        BtnSoundControl();
        if (arrayIndex == unreadablePriceItem_) {
            engine::logError("StoreManager on " + this->name() + ": the price of item " + engine::decimal(arrayIndex) +
                             " could not be read, so it cannot be bought");
        } else {
            const int cash = Prefs::getInt(stored::Cash);
            // An exact match is enough: at a price of 500, a balance of 500 opens the question and
            // 499 opens the message.
            if (cash >= ItemPrice) {
                setActive(ConfirmBuy, true);
                confirmation = true;
            }
            if (cash < ItemPrice) {
                setActive(NECMessage, true);
                confirmation = false;
            }
        }
    }
    if (name == "Equipe") {
        BtnSoundControl();
        if (owned(arrayIndex)) {
            // selectPair compares this stored index with arrayIndex, so this write is what makes
            // the item show as selected when it is browsed to again.
            Prefs::setInt(stored::EquipeItem, arrayIndex);
            Prefs::setInt(stored::CurrentItem, arrayIndex);
        }
        setActive(buy_button, false);
        setActive(select_button, false);
        setActive(selected_button, true);
    }
    if (name == "Back") {
        BtnSoundControl();
        // The scene's name is looked up in the app's configuration under this key, so a different
        // target needs no change here.
        engine::loadScene(engine::App::current().configuration().get("mainMenuScene"));
    }
    if (name == "Proceed") {
        BtnSoundControl();
        // The menu scene opens on its mission selection when it finds this hand-over.
        Prefs::setInt(stored::OpenLevelSelection, 1);
        engine::loadScene(engine::App::current().configuration().get("levelSelectionScene"));
    }
    browseButtons();
}

void StoreManager::YNButton(std::string btnName) {
    BtnSoundControl();
    if (btnName == "Yes") {
        // confirmation is tested first, so a Yes with nothing pending does not log an index error.
        if (confirmation && itemShownExists("buying")) {
            if (arrayIndex == unreadablePriceItem_) {
                engine::logError("StoreManager on " + name() + ": the price of item " + engine::decimal(arrayIndex) +
                                 " could not be read, so it is not bought");
            } else {
                // A missing label or badge does not stop the purchase: entry logs it, and the
                // steps below still record and charge the item.
                if (auto* label = entry(ItemPrices, arrayIndex, "ItemPrices", "buying")) label->setEnabled(false);
                if (auto* badge = entry(ItemPricesImages, arrayIndex, "ItemPricesImages", "buying"))
                    badge->setActive(false);
                Prefs::setInt(stored::BuyItem(arrayIndex), 1);
                // Negated in 64 bits: the balance saturates instead of wrapping past the 32-bit limits.
                Prefs::addInt(stored::Cash, -static_cast<long long>(ItemPrice));
                // showCash reads the balance back from the stored settings, so the charge has to
                // come first. With 1250 in cash and a price of 500, the text becomes "$ 750".
                showCash("$ ");
                setActive(buy_button, false);
                // Buying does not equip. EquipeItem is untouched, so the new item is offered for
                // selection and not shown as selected.
                setActive(select_button, true);
                setActive(selected_button, false);
            }
        }
        setActive(ConfirmBuy, false);
    }
    if (btnName == "No") setActive(ConfirmBuy, false);
}

void StoreManager::OKButton() {
    BtnSoundControl();
    setActive(NECMessage, false);
}

void StoreManager::BtnSoundControl() {
    if (Prefs::getInt(stored::Sound) == 1) BtnClickSound->play();
}

// Buy reads the balance afresh on each press, so the reward counts at once without redrawing the
// item.
void StoreManager::adReward() {
    Prefs::addInt(stored::Cash, videoReward);
    showCash("");
}

// Ownership is one stored number per list position, and only 1 counts. The position is the item's
// identity, so reordering the lists would hand stored purchases to other items.
bool StoreManager::owned(int item) const { return Prefs::getInt(stored::BuyItem(item)) == 1; }

// item picks the label and badge, but selectPair works from arrayIndex, so the two must be equal.
// showTheItem calls this only for the item at arrayIndex.
void StoreManager::ownedDisplay(int item) {
    if (auto* label = entry(ItemPrices, item, "ItemPrices", "showing an owned item")) label->setEnabled(false);
    if (auto* badge = entry(ItemPricesImages, item, "ItemPricesImages", "showing an owned item")) badge->setActive(false);
    setActive(buy_button, false);
    selectPair();
}

// The block on buying is raised first and lifted only by a readable price. A label of "500" sets
// ItemPrice to 500 and the marker to -1, and "0" is accepted too. "-50" or a missing label leaves
// the marker on this item, and Buy then logs an error and opens nothing.
void StoreManager::forSaleDisplay(int item) {
    // Until its label gives a price, the item cannot be bought: ItemPrice still holds another item's.
    unreadablePriceItem_ = item;
    if (auto* label = entry(ItemPrices, item, "ItemPrices", "showing an item for sale")) {
        // A price is a whole number of 0 or more; a negative one would pay the buyer.
        if (std::optional<int> price = engine::parseInt(label->text); price && *price >= 0) {
            ItemPrice = *price;
            unreadablePriceItem_ = -1;
        } else {
            engine::logError("StoreManager on " + name() + ": the price label ItemPrices[" + engine::decimal(item) +
                             "] reads \"" + label->text + "\", not a whole number of 0 or more; ItemPrice stays " +
                             engine::decimal(ItemPrice) + " and the item cannot be bought");
        }
        // This runs for an unreadable price too, so the item still appears with its label, badge
        // and buy button.
        label->setEnabled(true);
    }
    if (auto* badge = entry(ItemPricesImages, item, "ItemPricesImages", "showing an item for sale")) badge->setActive(true);
    setActive(buy_button, true);
    setActive(select_button, false);
    setActive(selected_button, false);
}

// Switches on exactly one of the two buttons. It does not check ownership itself; both callers do
// so before they get here.
void StoreManager::selectPair() {
    const bool equipped = Prefs::getInt(stored::EquipeItem) == arrayIndex;
    setActive(select_button, !equipped);
    setActive(selected_button, equipped);
}

// Used when browsing. onStarted calls applyBars directly, as it has already logged the index.
void StoreManager::setTheBars() {
    engine::logInfo("Array index:-->> " + engine::decimal(arrayIndex));
    applyBars();
}

// Each list is looked up on its own, so one that is too short logs an error and leaves its slider
// at the previous value while the other sliders still move.
void StoreManager::applyBars() {
    if (const float* value = entry(FirstValues, arrayIndex, "FirstValues", "setting the bars"))
        FirstProperty->setValue(*value);
    if (const float* value = entry(SecondValues, arrayIndex, "SecondValues", "setting the bars"))
        SecondProperty->setValue(*value);
    if (const float* value = entry(ThirdValues, arrayIndex, "ThirdValues", "setting the bars"))
        ThirdProperty->setValue(*value);
}

// Goes over the whole row and sets each card and model on or off, so it need not know which item
// was shown before.
void StoreManager::showTheItem() {
    itemShownExists("showing the item");
    for (int j = 0; j < itemCount(); ++j) {
        auto* card = entry(itemSwipe, j, "itemSwipe", "showing the item");
        auto* model = entry(ModelSwipe, j, "ModelSwipe", "showing the item");
        const bool shown = j == arrayIndex;
        if (card) card->setActive(shown);
        if (model) model->setActive(shown);
        // The other items' labels and badges keep their state; each is brought up to date when its
        // own item is shown.
        if (!shown) continue;
        if (owned(j))
            ownedDisplay(j);
        else
            forSaleDisplay(j);
    }
}

// Has to run after arrayIndex changes, which is why BtnController ends with it. With a single item
// both comparisons are 0 against 0, and both buttons go off.
void StoreManager::browseButtons() {
    setActive(next_button, arrayIndex != itemCount() - 1);
    setActive(prev_button, arrayIndex != 0);
}

void StoreManager::showCash(std::string_view prefix) {
    totalCashText->text = std::string(prefix) + engine::decimal(Prefs::getInt(stored::Cash));
}

bool StoreManager::itemShownExists(std::string_view step) const {
    if (arrayIndex >= 0 && arrayIndex < itemCount()) return true;
    engine::logError("StoreManager on " + name() + ": arrayIndex " + engine::decimal(arrayIndex) +
                     " names no item of itemSwipe (" + engine::decimal(itemCount()) + " items) at " +
                     std::string(step) + "; no item is shown or bought");
    return false;
}

// Null stands for two cases, an index outside the list and a slot whose reference is empty. Each
// gets its own error line here, so callers test the pointer and need not log.
template <class T>
T* StoreManager::entry(std::vector<engine::Ref<T>>& list, int index, std::string_view listName,
                       std::string_view step) const {
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) {
        if (T* found = list[static_cast<std::size_t>(index)].get()) return found;
        engine::logError(where() + "." + std::string(listName) + "[" + engine::decimal(index) +
                         "] is empty at " + std::string(step) + "; that part is skipped");
        return nullptr;
    }
    reportMissing(listName, index, list.size(), step);
    return nullptr;
}

// Returns a pointer so that a stored 0 stays distinct from a missing entry. It points into the
// list itself and is valid only until the list is resized.
const float* StoreManager::entry(const std::vector<float>& list, int index, std::string_view listName,
                                 std::string_view step) const {
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) return &list[static_cast<std::size_t>(index)];
    reportMissing(listName, index, list.size(), step);
    return nullptr;
}

// Takes the size instead of the list, so one body serves every element type. Index 4 in a list of
// 3 is reported as "has no entry 4 (3 entries)".
void StoreManager::reportMissing(std::string_view listName, int index, std::size_t size, std::string_view step) const {
    engine::logError(where() + "." + std::string(listName) + " has no entry " +
                     engine::decimal(index) + " (" + std::to_string(size) + " entries) at " + std::string(step) +
                     "; that part is skipped");
}

}  // namespace commando
