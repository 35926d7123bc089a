/*
 * Runs the store around one index, _current, which selects the entry in the parallel lists as well
 * as the stored gun and ad-counter keys. right and left change it: browseTo swaps the model and
 * texts, then offerDisplay chooses between price, Buy, watch-ad and Select. buy and Reward act on
 * the item that is current when they run and write the outcome to the stored settings. select
 * translates the index into a weapon number for the next mission. onStarted seeds the ad counters
 * and, once the tutorial value is not 0, sets the display to item 0.
 */
#include "store/gun_store.h"

#include <algorithm>
#include <climits>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/run/app.h"
#include "engine/services/stored_settings.h"
#include "engine/text/format.h"
#include "frontend/coins_text.h"
#include "kit/ads/ad_sdk.h"
#include "kit/typewriter/typewriter_text.h"
#include "progress/stored_keys.h"
#include "services/ad_placement.h"
#include "store/gun_store_look.h"

namespace commando {

using engine::Prefs;

namespace {
// Items up to this index are stored as owned or not owned; the ones above it are stored as counts
// and can be bought repeatedly.
constexpr int lastGun = 3;
constexpr int grenade = 4;
constexpr int firstAid = 5;

// C - P without wrapping: a price below zero from the scene cannot push the balance past the limits.
int balanceAfterPaying(int coins, int price) {
    // The subtraction is done in the wider type and clamped afterwards: 100 coins and a price of
    // -2147483648 give 2147483748, which becomes 2147483647.
    const long long left = static_cast<long long>(coins) - price;
    return static_cast<int>(std::clamp<long long>(left, INT_MIN, INT_MAX));
}

// The videos an item takes when its counter is first seeded: three for a gun, one for a prop.
int videosNeeded(int item) { return item > lastGun ? 1 : 3; }
}  // namespace

void GunSelection::listFields(engine::FieldList& fields) {
    engine::addMaterialField(fields, "_defaultSkyBox", _defaultSkyBox);
    COMMANDO_FIELD(fields, itemCharacteristicImage);
    COMMANDO_FIELD(fields, grenadeCharacteristricImage);
    COMMANDO_FIELD(fields, healthCharacteristicImage);
    COMMANDO_FIELD(fields, gunsCharacteristics);
    COMMANDO_FIELD(fields, grenadeData);
    COMMANDO_FIELD(fields, topBarBlack);
    COMMANDO_FIELD(fields, healthKitData);
    COMMANDO_FIELD(fields, clickSound);
    COMMANDO_FIELD(fields, packagesPanel);
    COMMANDO_FIELD(fields, guns);
    COMMANDO_FIELD(fields, gunselectionCamera);
    COMMANDO_FIELD(fields, mainMenu);
    COMMANDO_FIELD(fields, levelSelectionPanel);
    COMMANDO_FIELD(fields, weaponOrder);
    COMMANDO_FIELD(fields, _guns);
    COMMANDO_FIELD(fields, gunNames);
    COMMANDO_FIELD(fields, gunsAndPropsDescriptions);
    COMMANDO_FIELD(fields, _pricesGUN);
    COMMANDO_FIELD(fields, _itemCharacteristics);
    COMMANDO_FIELD(fields, _leftButton);
    COMMANDO_FIELD(fields, _rightButton);
    COMMANDO_FIELD(fields, _notEnoughPanel);
    COMMANDO_FIELD(fields, _select);
    COMMANDO_FIELD(fields, _buy);
    COMMANDO_FIELD(fields, _priceButton);
    COMMANDO_FIELD(fields, _coins);
    COMMANDO_FIELD(fields, _gernadeCount);
    COMMANDO_FIELD(fields, _healthCount);
    COMMANDO_FIELD(fields, _gunNames);
    COMMANDO_FIELD(fields, _gunsAndPropsDescription);
    COMMANDO_FIELD(fields, _current);
    COMMANDO_FIELD(fields, _coinsCash);
    COMMANDO_FIELD(fields, tutorialLoading);
    COMMANDO_FIELD(fields, Ad);
    COMMANDO_FIELD(fields, Ad1);
    COMMANDO_FIELD(fields, Or);
    fields.addOperation("right", [this] { right(); });
    fields.addOperation("left", [this] { left(); });
    fields.addOperation("buy", [this] { buy(); });
    fields.addOperation("exitNotEnough", [this] { exitNotEnough(); });
    fields.addOperation("back", [this] { back(); });
    fields.addOperation("select", [this] { select(); });
    fields.addOperation("OnAd", [this] { OnAd(); });
    fields.addOperation("SniperAdLink", [this] { SniperAdLink(); });
    fields.addOperation("packagePanel", [this] { packagePanel(); });
    fields.addOperation("crossPackagesPanel", [this] { crossPackagesPanel(); });
    fields.addOperation("crossCoinsPackagesPanel", [this] { crossCoinsPackagesPanel(); });
    fields.addOperation("buttonClicked", [this] { buttonClicked(); });
    fields.addOperation("buttonClick", [this] { buttonClick(); });
    fields.addOperation("StorePanelSettings", [this] { StorePanelSettings(); });
}

// back and select switch this object off, so the look is applied again each time the store is
// enabled.
void GunSelection::onEnabled() { StorePanelSettings(); }

void GunSelection::onStarted() {
    // Guns granted from outside; a grant is never taken back.
    engine::RemoteSettings& remote = engine::App::current().remoteSettings();
    // The numbers 1 to 3 are store indices, the same ones that _current and gunNames use. A remote
    // value below 1 writes nothing.
    if (remote.getInt("Shotgun") >= 1) Prefs::setInt(stored::Gun(1), 1);
    if (remote.getInt("M4") >= 1) Prefs::setInt(stored::Gun(2), 1);
    if (remote.getInt("Sniper") >= 1) Prefs::setInt(stored::Gun(3), 1);

    // The ad counters are seeded as a group, once per device: "GunAd1" alone tells.
    if (!Prefs::hasKey(stored::GunAd(1))) {
        // These are the numbers videosNeeded returns, so a change to one belongs in the other too.
        // Item 0 gets no counter because onStarted always stores it as owned.
        Prefs::setInt(stored::GunAd(1), 3);
        Prefs::setInt(stored::GunAd(2), 3);
        Prefs::setInt(stored::GunAd(3), 3);
        Prefs::setInt(stored::GunAd(4), 1);
        Prefs::setInt(stored::GunAd(5), 1);
    }

    if (Prefs::getInt(stored::tutorial) != 0) {
        Prefs::setInt(stored::skip, 1);
        engine::logInfo("-->> OnStart Method of GunSelection is Called\n\n");
        _leftButton->setActive(false);
        _rightButton->setActive(true);
        // The index must agree with the arrows and the model set here: at item 0 there is nothing
        // to the left.
        _current = 0;
        showCount(_healthCount, stored::Health);
        showCount(_gernadeCount, stored::GernadeAmmo);
        showCoins();
        // Hiding all models first leaves only item 0 visible, whichever one the scene had switched
        // on. The name, description and characteristics are not reset here, so the scene has to
        // start with those of item 0.
        for (engine::Ref<engine::GameObject>& model : _guns) model->setActive(false);
        if (!_guns.empty()) _guns[0]->setActive(true);
        // Item 0 needs no look at its stored value, because the next line marks it as owned.
        showOwned();
        Prefs::setInt(stored::Gun(0), 1);
        hideWatchAdOffer();
    } else {
        // Before the training mission the scene's own state shows the MP5.
        topBarBlack->setActive(true);
        _priceButton->setActive(false);
        hideWatchAdOffer();
        showCoins();
        Prefs::setInt(stored::Gun(0), 1);
    }
}

void GunSelection::lateUpdate() {
    // The copy is made each frame, so code that changes the offer only has to write to Ad.
    if (Ad && Ad1) Ad1->text = Ad->text;
    // A reward or a purchase elsewhere in the scene changes the balance: the store follows it.
    if (_coins) followStoredCoins(*_coins, " ");
}

void GunSelection::right() {
    click();
    // With six models the last possible step is from 4 to 5, and at 5 a press only plays the
    // click. An empty _guns gives a limit of -1, so it returns here as well.
    if (_current >= itemCount() - 1) return;
    // _current moves only after browseTo has succeeded, so a refused step leaves the index and the
    // display on the same item.
    if (!browseTo(_current, _current + 1, "right")) return;
    if (kit::TypewriterText* typewriter = _gunsAndPropsDescription->gameObject().getComponent<kit::TypewriterText>())
        typewriter->next();
    _current += 1;
    if (_current >= 1) {
        _leftButton->setActive(true);
        _rightButton->setActive(true);
    }
    // This has to follow the block above, which has just switched both arrows on.
    if (_current == itemCount() - 1) _rightButton->setActive(false);
    offerDisplay(_current);
}

void GunSelection::left() {
    click();
    if (_current < 1) return;
    // As in right, the index changes only after the display has.
    if (!browseTo(_current, _current - 1, "left")) return;
    if (kit::TypewriterText* typewriter = _gunsAndPropsDescription->gameObject().getComponent<kit::TypewriterText>())
        typewriter->previous();
    _current -= 1;
    // Stepping from 5 to 4 of six items brings back the right arrow, which was hidden at the last
    // item.
    if (_current >= 1) {
        _leftButton->setActive(true);
        _rightButton->setActive(true);
    }
    if (_current == 0) _leftButton->setActive(false);
    offerDisplay(_current);
}

// Both items are checked before the first change, so a failed step never leaves the display half
// switched. The caller moves _current and refreshes the offer afterwards.
bool GunSelection::browseTo(int from, int to, std::string_view step) {
    if (!itemExists(from, step) || !itemExists(to, step)) return false;
    _guns[from]->setActive(false);
    _guns[to]->setActive(true);
    _itemCharacteristics[from]->setActive(false);
    _itemCharacteristics[to]->setActive(true);
    _gunNames->text = gunNames[to];
    _gunsAndPropsDescription->text = gunsAndPropsDescriptions[to];
    return true;
}

void GunSelection::buy() {
    const int item = _current;
    if (!itemExists(item, "buy")) return;
    const int price = _pricesGUN[item];
    const int coins = Prefs::getInt(stored::Coins);
    _coinsCash = coins;
    // A balance equal to the price is enough: 500 coins buy an item for 500, while 499 open the
    // panel and leave the stored values alone.
    if (coins < price) {
        _notEnoughPanel->setActive(true);
        return;
    }
    // A gun is bought once, so its price, Buy button and ad offer give way to Select.
    if (item <= lastGun) {
        _buy->setActive(false);
        _select->setActive(true);
        hideWatchAdOffer();
        _priceButton->setActive(false);
        _coinsCash = balanceAfterPaying(coins, price);
        _coins->text = engine::decimal(_coinsCash);
        engine::logInfo("Gun " + engine::decimal(item) + " bought for " + engine::decimal(price) + " coins");
        // The price is widened before it is negated, because the negative of the smallest int does
        // not fit an int.
        Prefs::addInt(stored::Coins, -static_cast<long long>(price));
        engine::logInfo("Now TotalCash is: " + engine::decimal(Prefs::getInt(stored::Coins)));
        Prefs::setInt(stored::Gun(item), 1);
        return;
    }
    // A prop keeps its price and Buy button, so another piece can be bought at once. With 1000
    // coins and a price of 300 the label shows 700.
    _coinsCash = balanceAfterPaying(coins, price);
    _coins->text = engine::decimal(_coinsCash);
    Prefs::addInt(stored::Coins, -static_cast<long long>(price));
    engine::logInfo("Now TotalCash is: " + engine::decimal(Prefs::getInt(stored::Coins)));
    if (item == grenade) {
        Prefs::addInt(stored::GernadeAmmo, 1);
        showCount(_gernadeCount, stored::GernadeAmmo);
    } else if (item == firstAid) {
        Prefs::addInt(stored::Health, 1);
        showCount(_healthCount, stored::Health);
    }
}

void GunSelection::exitNotEnough() { _notEnoughPanel->setActive(false); }

void GunSelection::back() {
    AdsScript::ShowAdmob();
    click();
    startSequence(wait());
}

// Leaves the store on screen for 0.1 seconds, then swaps it for the main menu. This object is
// switched off last, so the other changes are done whatever that does to the running sequence.
engine::Sequence GunSelection::wait() {
    co_await engine::seconds(0.1f);
    guns->setActive(false);
    gunselectionCamera->setActive(false);
    mainMenu->setActive(true);
    gameObject().setActive(false);
}

void GunSelection::select() {
    click();
    // The bound is weaponOrder and not the catalogue: with its default four entries the props at 4
    // and 5 are refused here.
    if (_current < 0 || _current >= static_cast<int>(weaponOrder.size())) {
        engine::logError("GunSelection on " + name() + ": select with _current " + engine::decimal(_current) +
                         ", outside weaponOrder (" + engine::decimal(static_cast<int>(weaponOrder.size())) +
                         " slots); nothing is selected");
        return;
    }
    engine::logInfo("Gun " + engine::decimal(_current) + " Selected ");
    // What is stored is the weapon number and not the store index: with the default list, item 2
    // stores 6 and item 3 stores 7.
    Prefs::setInt(stored::EquipeItem, weaponOrder[_current]);
    engine::logInfo("SelectedGun Player pref value: " + engine::decimal(_current));
    if (Prefs::getInt(stored::tutorial) != 0) {
        levelSelectionPanel->setActive(true);
        gameObject().setActive(false);
        gunselectionCamera->setActive(false);
    } else {
        // Before the tutorial is done the mission selection is skipped; the loading screen goes up
        // before the scene load is started.
        tutorialLoading->setActive(true);
        engine::loadSceneAsync("hut testing");
    }
}

void GunSelection::OnAd() {
    click();
    kit::AdSdk& sdk = kit::AdSdk::current();
    // The outcome belongs to this store: once it is gone the outcome is dropped.
    sdk.setRewardCallback(*this, [this](bool earned) { guard("Reward", [this, earned] { Reward(earned); }); });
    sdk.showRewardedVideo();
}

void GunSelection::Reward(bool show) {
    if (!show) return;
    const int item = _current;
    // The range is tested against the fixed item numbers and not the lists, because the code below
    // uses the index only for stored keys and counters.
    if (item < 0 || item > firstAid) {
        engine::logError("GunSelection on " + name() + ": a rewarded video ended with _current " +
                         engine::decimal(item) + ", no item of the store; nothing is given");
        return;
    }
    // A prop gives one piece per video and its ad counter is not lowered, so the offer can be used
    // again.
    if (item == firstAid) {
        Prefs::addInt(stored::Health, 1);
        showCount(_healthCount, stored::Health);
    } else if (item == grenade) {
        Prefs::addInt(stored::GernadeAmmo, 1);
        showCount(_gernadeCount, stored::GernadeAmmo);
    } else if (videosLeft(item) <= 1) {
        // The last video unlocks the gun. From a counter of 3, the first video stores 2, the
        // second stores 1, and the third arrives here; the counter itself then stays at 1.
        showOwned();
        hideWatchAdOffer();
        Prefs::setInt(stored::Gun(item), 1);
    } else {
        // The counter is stored before the label is built, since videosLeft reads it again: from 3
        // the label becomes "Watch 2 Ad".
        Prefs::setInt(stored::GunAd(item), videosLeft(item) - 1);
        Ad->text = "Watch " + engine::decimal(videosLeft(item)) + " Ad";
    }
}

void GunSelection::SniperAdLink() {
    engine::Application& application = engine::App::current().application();
    application.openAddress(application.configuration().get("sniperPromotionAddress"));
}

void GunSelection::packagePanel() {
    click();
    packagesPanel->setActive(true);
}

void GunSelection::crossPackagesPanel() {
    click();
    packagesPanel->setActive(false);
}

void GunSelection::crossCoinsPackagesPanel() {
    click();
    _notEnoughPanel->setActive(false);
}

void GunSelection::buttonClicked() { click(); }

void GunSelection::buttonClick() { click(); }

void GunSelection::StorePanelSettings() { applyGunStoreLook(_defaultSkyBox); }

void GunSelection::click() { clickSound->play(); }

void GunSelection::showCoins() {
    _coinsCash = Prefs::getInt(stored::Coins);
    _coins->text = " " + engine::decimal(_coinsCash);
}

void GunSelection::showCount(engine::Ref<engine::Text>& text, std::string_view key) {
    text->text = engine::decimal(Prefs::getInt(key));
}

int GunSelection::videosLeft(int item) const {
    // A counter that is absent (or was never seeded right) counts the item's videos from the start.
    const std::string counter = stored::GunAd(item);
    const int left = Prefs::hasKey(counter) ? Prefs::getInt(counter) : 0;
    // A stored 2 gives 2, while 0, a negative value or a missing key gives 3 for a gun and 1 for a
    // prop. The result is therefore at least 1.
    return left >= 1 ? left : videosNeeded(item);
}

// The repeated label goes with the button: neither stays once the offer is gone.
void GunSelection::hideWatchAdOffer() {
    // The button is reached through the label's parent, so moving the label in the scene changes
    // what is hidden here. Ad and Or must be set, while Ad1 may be absent.
    if (engine::GameObject* button = Ad->gameObject().parent()) button->setActive(false);
    Or->setActive(false);
    if (Ad1) Ad1->gameObject().setActive(false);
}

void GunSelection::showWatchAdOffer(int item) {
    if (engine::GameObject* button = Ad->gameObject().parent()) button->setActive(true);
    Or->setActive(true);
    if (Ad1) Ad1->gameObject().setActive(true);
    Ad->text = "Watch " + engine::decimal(videosLeft(item)) + " Ad";
}

void GunSelection::showPrice(int item) {
    _priceButton->setActive(true);
    // The text is found by its position among the children, so reordering them in the scene breaks
    // the lookup. The tag then stays visible with its text unchanged.
    engine::GameObject* label = _priceButton->child(1);
    engine::Text* price = label ? label->getComponent<engine::Text>() : nullptr;
    if (!price) {
        engine::logError("GunSelection on " + name() + ": the price tag _priceButton has no text on its child 1");
        return;
    }
    // The index is not checked here: offerDisplay runs only after browseTo has accepted the item,
    // which covers _pricesGUN too.
    price->text = engine::decimal(_pricesGUN[item]);
}

// An owned gun: Select only.
void GunSelection::showOwned() {
    _priceButton->setActive(false);
    _buy->setActive(false);
    _select->setActive(true);
}

// Sets the offer's controls for both kinds of item explicitly, because the item shown before may
// have been of the other kind.
void GunSelection::offerDisplay(int item) {
    if (item > lastGun) {
        showPrice(item);
        _buy->setActive(true);
        _select->setActive(false);
        if (item == grenade) {
            grenadeData->setActive(true);
            healthKitData->setActive(false);
            itemCharacteristicImage->sprite = grenadeCharacteristricImage;
            showWatchAdOffer(grenade);
        } else if (item == firstAid) {
            grenadeData->setActive(false);
            healthKitData->setActive(true);
            itemCharacteristicImage->sprite = healthCharacteristicImage;
            showWatchAdOffer(firstAid);
        }
        return;
    }
    // A gun counts as owned from a stored value of 1 upwards; 0 or less puts it up for sale.
    if (Prefs::getInt(stored::Gun(item)) <= 0) {
        showPrice(item);
        _select->setActive(false);
        _buy->setActive(true);
        showWatchAdOffer(item);
    } else {
        showOwned();
        hideWatchAdOffer();
    }
    // Stepping left from the grenade to the last gun would otherwise leave the grenade's data on
    // screen.
    grenadeData->setActive(false);
    healthKitData->setActive(false);
    itemCharacteristicImage->sprite = gunsCharacteristics;
}

bool GunSelection::itemExists(int item, std::string_view step) const {
    // The lists are filled separately in the scene and can differ in length, so the shortest one
    // sets the limit: with six models but five prices, item 5 is refused.
    const std::size_t shortest = std::min({_guns.size(), _itemCharacteristics.size(), gunNames.size(),
                                           gunsAndPropsDescriptions.size(), _pricesGUN.size()});
    if (item >= 0 && static_cast<std::size_t>(item) < shortest) return true;
    engine::logError("GunSelection on " + name() + ": " + std::string(step) + " needs item " + engine::decimal(item) +
                     ", but _guns, _itemCharacteristics, gunNames, gunsAndPropsDescriptions and _pricesGUN hold " +
                     engine::decimal(static_cast<int>(shortest)) + " items in common; nothing changes");
    return false;
}

}  // namespace commando
