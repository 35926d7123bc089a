/*
 * Reads values out of a running app, compares them with expected ones and reports the outcome. A
 * single path is read from the configuration or through the inspector, and a scenario value is
 * built up from such reads, so a path that cannot be read surfaces as a Reading with its status
 * and reason. Reports use the line number last set, so setLine must come before the command of
 * that line runs.
 */
#include "app/script/script_run.h"

#include <algorithm>
#include <cmath>

#include "engine/services/configuration.h"

namespace commando {

using engine::Inspector;
using engine::Value;

namespace {

constexpr float tolerance = 1e-4f;

// The equality test covers equal infinities, whose difference is NaN and would fail the tolerance.
bool near(float a, float b) { return std::fabs(a - b) <= tolerance || a == b; }

bool isNumber(const Value& v) { return v.kind() == Value::Kind::Integer || v.kind() == Value::Kind::Float; }

}  // namespace

// The app, registry, stream and tally are held by reference and must outlive the run. Since the
// inspector keeps the targets it finds, whoever runs commands must call forgetTargets when
// components may have changed.
ScriptRun::ScriptRun(engine::App& app, const engine::ComponentRegistry& registry, std::string fileName,
                     std::ostream& out, ScriptTally& tally)
    : app_(app), registry_(registry), inspector_(app.world(), &registry), fileName_(std::move(fileName)), out_(out),
      tally_(tally) {
    inspector_.keepTargets(true);
}

void ScriptRun::fail(std::string_view what, std::string_view got) {
    ++tally_.failed;
    out_ << fileName_ << ":" << line_ << ": expected " << what << ", got " << got << "\n";
}

// Leaves the tally alone: a line that cannot run is not a failed check, and shows in the exit
// status through EndFile instead.
Step ScriptRun::stop(std::string_view reason) {
    out_ << fileName_ << ":" << line_ << ": " << reason << "\n";
    return Step::EndFile;
}

ScriptRun::Reading ScriptRun::read(const engine::InspectorPath& path) const {
    Reading reading;
    // Only the plain form is taken as configuration; with an object name or another ordinal the
    // path goes to the inspector.
    if (path.className == "config" && !path.objectName && path.ordinal == 1) {
        std::vector<std::string_view> names = engine::Configuration::names();
        if (path.steps.size() != 1 || path.steps[0].isIndex() ||
            std::find(names.begin(), names.end(), path.steps[0].name) == names.end()) {
            reading.status = Inspector::Status::Invalid;
            reading.reason = "no configuration value " + path.text().substr(7);
            return reading;
        }
        reading.value = app_.configuration().get(path.steps[0].name);
        return reading;
    }
    Inspector::Result result = inspector_.read(path);
    reading.status = result.status;
    reading.value = std::move(result.value);
    reading.reason = std::move(result.reason);
    return reading;
}

ScriptRun::Reading ScriptRun::evaluate(const ScriptValue& value) const {
    if (!value.hasPaths()) return Reading{Inspector::Status::Found, value.literal, {}};
    // Returned as read, without going through text, so an integer stays an integer for matches.
    if (value.lonePath) return read(*value.pieces.front().path);
    std::string text;
    for (const ScriptValue::Piece& piece : value.pieces) {
        text += piece.literal;
        if (!piece.path) continue;
        Reading part = read(*piece.path);
        // The first path that cannot be read decides the whole result; the text gathered so far is
        // dropped.
        if (!part.ok()) return part;
        text += part.value.text();
    }
    return Reading{Inspector::Status::Found, Value(std::move(text)), {}};
}

// The expected value's kind picks the rule, so the two arguments are not interchangeable.
bool ScriptRun::matches(const Value& actual, const Value& expected) {
    using Kind = Value::Kind;
    switch (expected.kind()) {
        case Kind::Bool:
            if (actual.kind() == Kind::Bool) return actual == expected;
            return actual.kind() == Kind::Text && actual.asString() == expected.text();
        case Kind::Integer:
        case Kind::Float:
            if (isNumber(actual)) {
                // Two integers are compared exactly: as floats, 16777216 and 16777217 would be
                // equal.
                if (actual.kind() == Kind::Integer && expected.kind() == Kind::Integer) return actual == expected;
                return near(actual.asFloat(), expected.asFloat());
            }
            // A text that parses as a float is compared by its number, not by its spelling.
            if (actual.kind() == Kind::Text)
                if (auto parsed = Value::parse(Kind::Float, actual.asString())) return near(parsed->asFloat(), expected.asFloat());
            return false;
        case Kind::Text: {
            if (actual.kind() == Kind::Text) return actual == expected;
            // The expected text is read as the actual value's kind; one that does not fit is a
            // mismatch, not an error.
            std::optional<Value> parsed = Value::parse(actual.kind(), expected.asString());
            if (!parsed) return false;
            if (actual.kind() == Kind::Vector) {
                engine::Vector3 a = actual.asVector3(), e = parsed->asVector3();
                return near(a.x, e.x) && near(a.y, e.y) && near(a.z, e.z);
            }
            if (actual.kind() == Kind::Colour) {
                engine::Color a = actual.asColor(), e = parsed->asColor();
                return near(a.r, e.r) && near(a.g, e.g) && near(a.b, e.b) && near(a.a, e.a);
            }
            // Goes through the rules again with the parsed value, so a float written as text gets
            // the tolerance too.
            return matches(actual, *parsed);
        }
        case Kind::Vector:
        // As a text it lands in the case above, which parses it back and compares member by
        // member.
        case Kind::Colour: return matches(actual, Value(expected.text()));
        case Kind::None: return actual.empty();
    }
    return false;
}

std::string ScriptRun::shown(const Reading& reading) {
    if (!reading.ok()) return "nothing (" + reading.reason + ")";
    // The quotes tell the text "5" from the number 5 in a report.
    if (reading.value.kind() == Value::Kind::Text) return "\"" + reading.value.asString() + "\"";
    return reading.value.text();
}

}  // namespace commando
