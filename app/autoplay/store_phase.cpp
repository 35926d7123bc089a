#include "app/autoplay/store_phase.h"

#include "app/autoplay/bot.h"
#include "engine/run/app.h"

namespace commando::autoplay {

namespace {

bool isProp(const std::string& name) {
    return name.find("GRENADE") != std::string::npos || name.find("AID") != std::string::npos;
}

}  // namespace

StorePhase::Plan StorePhase::plan(const std::vector<Item>& items, int coins) {
    Plan plan;
    // The store lists its guns from the plainest to the best: the best owned is the last not for sale.
    int bestOwned = -1;
    for (int i = 0; i < static_cast<int>(items.size()); ++i)
        if (!items[i].prop && !items[i].forSale) bestOwned = i;
    int bestBuy = -1;
    for (int i = bestOwned + 1; i < static_cast<int>(items.size()); ++i)
        if (!items[i].prop && items[i].forSale && items[i].price <= coins && !(items[i].range >= 0 && items[i].range < shortestRange))
            bestBuy = i;
    if (bestBuy >= 0) {
        plan.buy.push_back(bestBuy);
        coins -= items[bestBuy].price;
    }
    plan.carry = bestBuy >= 0 ? bestBuy : std::max(bestOwned, 0);
    // Then one of each prop while the coins last, first-aid kits first: they keep the bot alive.
    for (const char* kind : {"AID", "GRENADE"}) {
        for (int i = 0; i < static_cast<int>(items.size()); ++i) {
            const Item& item = items[i];
            if (item.prop && item.forSale && item.name.find(kind) != std::string::npos && item.price <= coins) {
                plan.buy.push_back(i);
                coins -= item.price;
                break;
            }
        }
    }
    return plan;
}

bool StorePhase::goTo(Bot& bot, int index) {
    if (at_ == index) return true;
    if (bot.tapFirst({index > at_ ? ">" : "<"})) {
        at_ += index > at_ ? 1 : -1;
    } else {
        at_ = index;  // no further that way: the list is shorter than seen
    }
    return false;
}

void StorePhase::step(Bot& bot) {
    const int frame = bot.app.clock().frame;
    // A new visit (the store shown again): look through the items afresh.
    if (visitFrame_ < 0 || frame - visitFrame_ > 30) {
        stage_ = Stage::ToFirst;
        items_.clear();
        nextBuy_ = 0;
    }
    bot.progressed();
    switch (stage_) {
        case Stage::ToFirst:
            if (bot.tapFirst({"<"})) break;
            at_ = 0;
            stage_ = Stage::Survey;
            [[fallthrough]];
        case Stage::Survey: {
            Item item;
            item.name = bot.screen.textOf("Gun Name").value_or("");
            item.forSale = bot.screen.button("BUY").has_value();
            item.price = numberIn(bot.screen.textOf("Price Text").value_or("")).value_or(0);
            item.prop = isProp(item.name);
            item.range = bot.screen.shownBar("Range").value_or(-1);
            items_.push_back(item);
            if (bot.tapFirst({">"})) {
                ++at_;
                break;
            }
            const int coins = numberIn(bot.screen.textOf("Store Coins").value_or("")).value_or(0);
            plan_ = plan(items_, coins);
            stage_ = Stage::Act;
            break;
        }
        case Stage::Act:
            if (nextBuy_ < plan_.buy.size()) {
                if (!goTo(bot, plan_.buy[nextBuy_])) break;
                bot.tapFirst({"BUY"});
                ++nextBuy_;
                break;
            }
            if (!goTo(bot, plan_.carry)) break;
            bot.tapFirst({"SELECT"});
            break;
    }
    visitFrame_ = bot.app.clock().frame;
}

}  // namespace commando::autoplay
