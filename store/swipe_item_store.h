#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace commando {

// The swipe item store: browse a row of items with Next and Previous, buy one after a yes/no
// confirmation with the store's own "Cash", and equip an owned one. Every button goes through
// BtnController, YNButton or OKButton with the button's name.
class StoreManager : public engine::Component {
    ENGINE_COMPONENT(StoreManager)
public:
    std::vector<engine::Ref<engine::GameObject>> itemSwipe;   // one card per item: N items
    std::vector<engine::Ref<engine::GameObject>> ModelSwipe;  // one 3D model per item
    engine::Ref<engine::GameObject> VideoButton;
    engine::Ref<engine::GameObject> buy_button;
    engine::Ref<engine::GameObject> select_button;
    engine::Ref<engine::GameObject> selected_button;
    engine::Ref<engine::GameObject> NECMessage;
    engine::Ref<engine::GameObject> ConfirmBuy;
    int arrayIndex = 0;
    engine::Ref<engine::Slider> FirstProperty;
    engine::Ref<engine::Slider> SecondProperty;
    engine::Ref<engine::Slider> ThirdProperty;
    std::vector<float> FirstValues;
    std::vector<float> SecondValues;
    std::vector<float> ThirdValues;
    std::vector<engine::Ref<engine::Text>> ItemPrices;  // each label holds its price as a whole number
    std::vector<engine::Ref<engine::GameObject>> ItemPricesImages;
    engine::Ref<engine::GameObject> next_button;
    engine::Ref<engine::GameObject> prev_button;
    engine::Ref<engine::Text> totalCashText;
    int ItemPrice = 0;
    bool confirmation = false;
    engine::Ref<engine::AudioSource> BtnClickSound;

    void listFields(engine::FieldList& fields) override;
    void onStarted() override;

    // "Next", "Previous", "Buy", "Equipe", "Back", "Proceed"; any name ends with the browse buttons.
    void BtnController(std::string name);
    // "Yes" or "No" on the purchase confirmation.
    void YNButton(std::string btnName);
    // Closes the not-enough-cash message.
    void OKButton();
    // The click, heard only while "Sound" is 1.
    void BtnSoundControl();
    // The video reward: 1000 more "Cash".
    void adReward();

private:
    int itemCount() const { return static_cast<int>(itemSwipe.size()); }
    bool owned(int item) const;
    void ownedDisplay(int item);
    void forSaleDisplay(int item);
    void selectPair();
    void setTheBars();
    void applyBars();
    void showTheItem();
    void browseButtons();
    void showCash(std::string_view prefix);
    // Whether arrayIndex names an item; otherwise an error line naming the step.
    bool itemShownExists(std::string_view step) const;

    template <class T>
    T* entry(std::vector<engine::Ref<T>>& list, int index, std::string_view listName, std::string_view step) const;
    const float* entry(const std::vector<float>& list, int index, std::string_view listName, std::string_view step) const;
    void reportMissing(std::string_view listName, int index, std::size_t size, std::string_view step) const;

    // The item whose price label could not be read while it is shown: it cannot be bought, at
    // ItemPrice or any other price. -1 when none.
    int unreadablePriceItem_ = -1;
};

}  // namespace commando
