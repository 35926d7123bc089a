#pragma once

#include <string>
#include <vector>

namespace commando::autoplay {

class Bot;

// The gun store: looks through the items from the first to the last, buys the best gun the coins
// allow (better than the best one owned, and not one of short range: the coins are kept for a rifle) and a first-aid kit and a grenade when coins are left,
// then shows the best gun owned and selects it.
class StorePhase {
public:
    void step(Bot& bot);

    // What the bot saw of one item.
    struct Item {
        std::string name;
        bool forSale = false;  // its BUY button is up: a gun not owned yet, or a prop
        int price = 0;
        bool prop = false;     // bought by the piece (grenades, first-aid kits)
        float range = -1;      // the range bar's length, 0 to 1 of its track; below 0: none shown
    };
    // Shorter than this part of the range bar, a gun is no use on open battlefields: not bought.
    static constexpr float shortestRange = 0.5f;
    // The items to buy with these coins, by index, in order, and the gun to carry.
    struct Plan {
        std::vector<int> buy;
        int carry = 0;
    };
    static Plan plan(const std::vector<Item>& items, int coins);

private:
    enum class Stage { ToFirst, Survey, Act };
    // Steps to the item at index; whether it is there.
    bool goTo(Bot& bot, int index);

    Stage stage_ = Stage::ToFirst;
    std::vector<Item> items_;
    int at_ = 0;          // the item shown
    Plan plan_;
    std::size_t nextBuy_ = 0;
    int visitFrame_ = -1;  // the frame the last step ran in: a gap means a new visit
};

}  // namespace commando::autoplay
