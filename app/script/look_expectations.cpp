/*
 * Checks the scene's look and the material assets for the script's `expect look` and `expect
 * material`. Each function picks the actual value, and both hand it to compare, which evaluates
 * the expected word and counts a pass or a fail. A line that cannot be understood stops the run
 * instead.
 */
#include "app/script/look_expectations.h"

#include <string>

#include "engine/render/material.h"
#include "engine/render/render_settings.h"
#include "engine/scene_file/render_settings_block.h"

namespace commando {

using engine::Value;

namespace {

// What the scene's look holds under that key; nothing when there is no such key.
std::optional<Value> lookValue(const std::string& key) {
    const engine::RenderSettings& look = engine::RenderSettings::current();
    // Not a key of the written block, so it is answered first; without a skybox the rotation is 0.
    if (key == "skyRotation") return Value(look.skybox ? look.skybox->getFloat("_Rotation") : 0.0f);
    const nlohmann::ordered_json block = engine::writeRenderSettings(look);
    auto found = block.find(key);
    if (found == block.end()) return std::nullopt;
    if (found->is_boolean()) return Value(found->get<bool>());
    if (found->is_number()) return Value(found->get<float>());
    if (found->is_string()) return Value(found->get<std::string>());
    // Arrays and objects are compared as their compact JSON text, so an array reads like [1,2]
    // without spaces.
    return Value(found->dump());
}

// Compares one value of the game with the word expected; counts and reports.
Step compare(ScriptRun& run, const std::string& what, const Word& word, const Value& actual) {
    std::string reason;
    std::optional<ScriptValue> wanted = parseValue(word, &reason);
    if (!wanted) return run.stop(reason);
    ScriptRun::Reading expected = run.evaluate(*wanted);
    if (!expected.ok()) return run.stop(expected.reason);
    if (ScriptRun::matches(actual, expected.value)) run.pass();
    else run.fail(what + " " + wanted->written, actual.text());
    // A mismatch also ends in Step::Next; any other result means the word could not be parsed or
    // evaluated.
    return Step::Next;
}

}  // namespace

Step expectLook(ScriptRun& run, const std::vector<Word>& args) {
    if (args.size() != 3) return run.stop("usage: expect look KEY VALUE");
    const std::string& key = args[1].text;
    std::optional<Value> actual = lookValue(key);
    if (!actual) return run.stop("the look has no key " + key);
    return compare(run, "look " + key, args[2], *actual);
}

Step expectMaterial(ScriptRun& run, const std::vector<Word>& args) {
    if ((args.size() != 4 && args.size() != 5) || !args[1].quoted)
        return run.stop("usage: expect material \"NAME\" PROPERTY X [Y]");
    // The asset as every field naming it holds it.
    const std::shared_ptr<engine::Material> material = engine::Material::named(args[1].text);
    const std::string& property = args[2].text;
    const std::string what = "material \"" + args[1].text + "\" " + property;
    if (args.size() == 4) return compare(run, what, args[3], Value(material->getFloat(property)));
    const engine::Vector2 offset = material->textureOffset(property);
    // A wrong x is just a failed check, so y is still compared and one line can report two
    // failures.
    if (compare(run, what + " x", args[3], Value(offset.x)) != Step::Next) return Step::EndFile;
    return compare(run, what + " y", args[4], Value(offset.y));
}

}  // namespace commando
