#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "app/script/script_parser.h"
#include "engine/run/app.h"
#include "engine/core/component_registry.h"
#include "engine/core/field_paths.h"

namespace commando {

// Whether the file goes on after a command.
enum class Step { Next, EndFile };

// The counts over all files of a `commando script` run.
struct ScriptTally {
    int passed = 0;
    int failed = 0;
};

// One scenario file being run against its own app run: what commands reach and how they report.
class ScriptRun {
public:
    ScriptRun(engine::App& app, const engine::ComponentRegistry& registry, std::string fileName, std::ostream& out,
              ScriptTally& tally);

    engine::App& app() { return app_; }
    const engine::Inspector& inspector() const { return inspector_; }
    const engine::ComponentRegistry& registry() const { return registry_; }
    std::ostream& out() { return out_; }
    void setLine(int line) { line_ = line; }

    // A passed expect or until.
    void pass() { ++tally_.passed; }
    // A failed one: "FILE:LINE: expected WHAT, got GOT"; the file goes on.
    void fail(std::string_view what, std::string_view got);
    // A line that cannot run: "FILE:LINE: REASON"; the file ends.
    Step stop(std::string_view reason);

    // What a path or a value reads now. Missing: it leads nowhere now (the reason says why);
    // Invalid: it never can.
    struct Reading {
        engine::Inspector::Status status = engine::Inspector::Status::Found;
        engine::Value value;
        std::string reason;
        bool ok() const { return status == engine::Inspector::Status::Found; }
    };
    // A path, or `config.NAME` for a configuration value.
    Reading read(const engine::InspectorPath& path) const;
    // A value with its paths put in.
    Reading evaluate(const ScriptValue& value) const;
    // Numbers within 1e-4, bools, texts; vectors and colours against their text form, member by member.
    static bool matches(const engine::Value& actual, const engine::Value& expected);
    // How a reading shows after "got".
    static std::string shown(const Reading& reading);

    // The log lines from here on count for the next `expect log`: those after the line it found last.
    std::size_t logMark = 0;

private:
    engine::App& app_;
    const engine::ComponentRegistry& registry_;
    engine::Inspector inspector_;
    std::string fileName_;
    std::ostream& out_;
    ScriptTally& tally_;
    int line_ = 0;
};

}  // namespace commando
