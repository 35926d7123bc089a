#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/ref.h"

namespace kit {

class EnemyCharacter;

// What the shooter kit tells the game: the game subscribes, the kit never includes the game. One set
// per app run; a subscription belongs to its owner and is dropped once the owner is gone.
class ShooterEvents {
public:
    using EnemyCall = std::function<void(EnemyCharacter&)>;

    // An enemy of a registry died (after the registry let it go).
    void onEnemyDied(const engine::Object& owner, EnemyCall call);
    // A hit on the head killed an enemy.
    void onHeadShotKill(const engine::Object& owner, EnemyCall call);
    // A shot is hitting an enemy that is alive (told before its damage, which may kill it).
    void onEnemyHit(const engine::Object& owner, EnemyCall call);

    void enemyDied(EnemyCharacter& enemy) { raise(enemyDied_, enemy); }
    void headShotKill(EnemyCharacter& enemy) { raise(headShotKill_, enemy); }
    void enemyHit(EnemyCharacter& enemy) { raise(enemyHit_, enemy); }

    // The running app's events.
    static ShooterEvents& current();

private:
    struct Subscription {
        std::shared_ptr<const engine::Lifetime> owner;
        EnemyCall call;
    };
    // Calls the subscriptions made before this call began whose owner is still there.
    static void raise(std::vector<Subscription>& list, EnemyCharacter& enemy);

    std::vector<Subscription> enemyDied_;
    std::vector<Subscription> headShotKill_;
    std::vector<Subscription> enemyHit_;
};

}  // namespace kit
