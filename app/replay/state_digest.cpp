/*
 * Boils the game's state down to one 32-bit number that a recording and its replay can compare
 * frame by frame. StateDigest::of hashes each active object by itself, then mixes those hashes
 * into a total with the scene's name, the clock and the game's counters. Changing what is mixed,
 * or its order, makes existing recordings disagree with their replay.
 */
#include "app/replay/state_digest.h"

#include <bit>
#include <cstdio>
#include <string_view>

#include "engine/core/field_list.h"
#include "engine/core/scene.h"
#include "engine/run/app.h"
#include "gameplay/game_manager.h"

namespace commando::replay {

namespace {

// The fields that hold a unit's hit points or a weapon's rounds, wherever a component has them.
constexpr std::string_view countedFields[] = {"hitPoints", "health", "ammo"};

// 32-bit FNV-1a: xor a byte in, then multiply, wrapping modulo 2^32. The order of the bytes
// counts, so the same values in another order normally give another hash.
class Hash {
public:
    std::uint32_t value = 2166136261u;
    void bytes(std::string_view text) {
        for (char c : text) value = (value ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    // Lowest byte first by shifts, so the result does not hang on the machine's byte order.
    void word(std::uint32_t w) {
        for (int i = 0; i < 4; ++i) value = (value ^ ((w >> (8 * i)) & 0xffu)) * 16777619u;
    }
    // Hashes the exact bits: the least rounding difference counts, and 0.0 and -0.0 differ.
    void real(float f) { word(std::bit_cast<std::uint32_t>(f)); }
};

std::uint32_t objectDigest(engine::GameObject& object) {
    Hash h;
    h.bytes(object.name());
    const engine::Vector3 p = object.transform().position();
    const engine::Quaternion r = object.transform().rotation();
    for (float f : {p.x, p.y, p.z, r.x, r.y, r.z, r.w}) h.real(f);
    for (const auto& component : object.components()) {
        for (std::string_view name : countedFields) {
            engine::FieldList fields(name);
            component->listFields(fields);
            const engine::Field* field = fields.find(name);
            // A component that lacks the field, or gives no way to read it, adds nothing to the
            // hash.
            if (!field || field->kind != engine::FieldKind::Leaf || !field->get) continue;
            engine::Value value = field->get();
            if (value.kind() == engine::Value::Kind::Float) h.real(value.asFloat());
            else if (value.kind() == engine::Value::Kind::Integer) h.word(static_cast<std::uint32_t>(value.asInt()));
        }
    }
    return h.value;
}

}  // namespace

StateDigest StateDigest::of(engine::App& app) {
    StateDigest digest;
    Hash total;
    total.bytes(app.scenes().active().name());
    // Both halves of the double go in, so no bit of the time is dropped.
    const auto gameTime = std::bit_cast<std::uint64_t>(app.clock().gameTime);
    total.word(static_cast<std::uint32_t>(gameTime)), total.word(static_cast<std::uint32_t>(gameTime >> 32));
    total.real(app.clock().scale);
    total.word(static_cast<std::uint32_t>(gameManager::deathCount));
    total.word(static_cast<std::uint32_t>(gameManager::headSots));
    total.word(static_cast<std::uint32_t>(gameManager::totalEnemy));
    total.word(static_cast<std::uint32_t>(app.settings().getInt("Coins")));
    for (const auto& object : app.world().objects()) {
        if (!object->activeInHierarchy()) continue;
        digest.objects.push_back({object->name(), objectDigest(*object)});
        total.word(digest.objects.back().digest);
    }
    digest.total = total.value;
    return digest;
}

std::vector<std::uint32_t> StateDigest::objectDigests() const {
    std::vector<std::uint32_t> digests;
    digests.reserve(objects.size());
    for (const Object& object : objects) digests.push_back(object.digest);
    return digests;
}

std::string hexDigest(std::uint32_t digest) {
    // Room for 0x, eight digits and the null: 255 becomes 0x000000ff.
    char text[11];
    std::snprintf(text, sizeof text, "0x%08x", digest);
    return text;
}

}  // namespace commando::replay
