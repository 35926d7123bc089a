#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace kit {

class EnemyCharacter;

// The scene's enemy roll: the characters alive and active, in the order they joined. A death
// leaves the roll and is then told to the game through ShooterEvents::enemyDied.
class EnemyRegistry : public engine::Component {
    ENGINE_COMPONENT(EnemyRegistry)
public:
    void listFields(engine::FieldList& fields) override;

    void add(EnemyCharacter& enemy);
    void remove(EnemyCharacter& enemy);
    // Called by a character as it dies.
    void died(EnemyCharacter& enemy);
    // A player's shot at place: every character on the roll within its hearing takes notice.
    void shotHeard(engine::Vector3 place);

    // The characters on the roll now.
    int characterCount() const;
    std::vector<EnemyCharacter*> characters() const;
    int deaths() const { return deaths_; }

private:
    std::vector<engine::Ref<EnemyCharacter>> characters_;
    int deaths_ = 0;
};

}  // namespace kit
