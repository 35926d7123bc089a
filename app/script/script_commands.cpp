/*
 * Carries out the commands of a script against a running game. findScriptCommand looks a name up
 * in one table, and the function found there checks the form of its words, then acts through the
 * run's App, its inspector or the kit. A line that cannot be carried out ends in run.stop, whose
 * Step is returned; a check that does not hold goes to run.fail and the script continues with
 * Step::Next. The argument helpers return nothing on bad input and put the stop into the step
 * passed to them, so their callers return that step at once.
 */
#include "app/script/script_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/script/look_expectations.h"
#include "app/script/player_hold.h"
#include "app/script/player_walk.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/time.h"
#include "engine/input/key.h"
#include "engine/physics/collider.h"
#include "engine/text/format.h"
#include "engine/ui/immediate_gui.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_query.h"
#include "kit/ads/ad_sdk.h"
#include "kit/play_games/play_games_sdk.h"
#include "kit/shooter/enemy_character.h"
#include "kit/shooter/enemy_registry.h"
#include "kit/shooter/enemy_spawner.h"
#include "kit/shooter/hit_location.h"
#include "kit/shooter/player_health.h"
#include "kit/shooter/player_rig.h"

namespace commando {

using engine::Inspector;
using engine::InspectorPath;
using engine::Value;
using Args = std::vector<Word>;

namespace {

// Script seconds become frames at this rate, so `wait 2` runs 120 frames however long they really
// take.
constexpr float framesPerSecond = 60.0f;
// The limit of `until` when no S is given, and the cap on the frames `steps` may run: 30 s are
// 1800 frames.
constexpr float defaultUntilSeconds = 30.0f;
// Times and counts beyond this are surely mistakes (and would overflow a frame count).
constexpr float largestNumber = 1e6f;

// ---- Reading the arguments --------------------------------------------------------------------

std::optional<InspectorPath> pathArgument(ScriptRun& run, const Word& word, Step& step) {
    // A quoted word is refused unparsed, so reason stays empty and the message shows the word with
    // its quotes. On success step is left as it was, which callers rely on when they return it at
    // the end.
    std::string reason;
    std::optional<InspectorPath> path = word.quoted ? std::nullopt : engine::parsePath(word.text, &reason);
    const std::string written = word.quoted ? "\"" + word.text + "\"" : word.text;
    if (!path) step = run.stop("'" + written + "' is not a path" + (reason.empty() ? "" : ": " + reason));
    return path;
}

// Parses the word without reading any {PATH} in it. run.evaluate does that later, so `until` can
// parse once and evaluate in each frame.
std::optional<ScriptValue> valueArgument(ScriptRun& run, const Word& word, Step& step) {
    std::string reason;
    std::optional<ScriptValue> value = parseValue(word, &reason);
    if (!value) step = run.stop(reason);
    return value;
}

// A literal number (no paths), for counts and times.
std::optional<float> numberArgument(ScriptRun& run, const Word& word, std::string_view what, Step& step) {
    std::string reason;
    std::optional<ScriptValue> value = word.quoted ? std::nullopt : parseValue(word, &reason);
    // The range is tested as a negated "from 0 to the largest", because a NaN makes both
    // comparisons false and is refused that way too. Both ends are allowed. The kind is tested
    // before asFloat is asked.
    if (!value || value->hasPaths() ||
        (value->literal.kind() != Value::Kind::Integer && value->literal.kind() != Value::Kind::Float) ||
        !(value->literal.asFloat() >= 0 && value->literal.asFloat() <= largestNumber)) {
        step = run.stop(std::string(what) + " is a number from 0 to 1000000, not '" + word.text + "'");
        return std::nullopt;
    }
    return value->literal.asFloat();
}

std::optional<int> wholeArgument(ScriptRun& run, const Word& word, std::string_view what, Step& step) {
    std::optional<float> n = numberArgument(run, word, what, step);
    if (!n) return std::nullopt;
    // 3.5 stops the script, while a float without a fraction passes. The cast below cannot
    // overflow an int, since numberArgument lets through at most 1000000.
    if (*n != std::floor(*n)) {
        step = run.stop(std::string(what) + " is a whole number, not '" + word.text + "'");
        return std::nullopt;
    }
    return static_cast<int>(*n);
}

// The object a path reaches (a component's object, or a referenced object).
engine::GameObject* objectArgument(ScriptRun& run, const Word& word, Step& step) {
    std::optional<InspectorPath> path = pathArgument(run, word, step);
    if (!path) return nullptr;
    // Two failures are told apart: a path that does not resolve passes on the inspector's reason,
    // and one that resolves to something without an object gets a message of its own.
    Inspector::Result reached = run.inspector().reach(*path);
    if (!reached.ok() || !reached.object) {
        step = run.stop(reached.ok() ? path->text() + " is not an object" : reached.reason);
        return nullptr;
    }
    return reached.object;
}

// Three literal numbers (any sign), for a position.
std::optional<engine::Vector3> vectorArguments(ScriptRun& run, const Word* words, Step& step) {
    // Reads words[0] to words[2], so the caller must know that three words are there;
    // positionWords sees to that. Unlike numberArgument it allows negative numbers, down to
    // -1000000.
    float xyz[3];
    for (int i = 0; i < 3; ++i) {
        std::optional<ScriptValue> value = words[i].quoted ? std::nullopt : parseValue(words[i], nullptr);
        if (!value || value->hasPaths() ||
            (value->literal.kind() != Value::Kind::Integer && value->literal.kind() != Value::Kind::Float) ||
            !(std::fabs(value->literal.asFloat()) <= largestNumber)) {
            step = run.stop("a position is three numbers or a {PATH} to one, not '" + words[i].text + "'");
            return std::nullopt;
        }
        xyz[i] = value->literal.asFloat();
    }
    return engine::Vector3{xyz[0], xyz[1], xyz[2]};
}

// Whether a word is a lone {PATH} (a position read through the inspector, say).
bool isPathWord(const Word& word) {
    // Looks at the two ends alone and wants something between them, so "{}" does not count.
    // Whether the inside reads as a position is for positionAt to find out.
    return !word.quoted && word.text.size() > 2 && word.text.front() == '{' && word.text.back() == '}';
}

// Asks without stopping the script, because it is used to tell the forms of a position apart,
// where a no is not yet an error. The size of the number is not looked at here.
bool isNumberWord(const Word& word) {
    std::optional<ScriptValue> value = word.quoted ? std::nullopt : parseValue(word, nullptr);
    return value && !value->hasPaths() &&
           (value->literal.kind() == Value::Kind::Integer || value->literal.kind() == Value::Kind::Float);
}

// What a {PATH} word reads now, as a position.
std::optional<engine::Vector3> positionAt(ScriptRun& run, const Word& word, Step& step) {
    std::optional<ScriptValue> value = valueArgument(run, word, step);
    if (!value) return std::nullopt;
    // Evaluated on each call, so the position is the one held at this moment. A reading that is
    // not a vector stops the script and shows what was found.
    ScriptRun::Reading got = run.evaluate(*value);
    if (!got.ok()) {
        step = run.stop(got.reason);
        return std::nullopt;
    }
    if (got.value.kind() != Value::Kind::Vector) {
        step = run.stop(word.text + " is not a position: " + ScriptRun::shown(got));
        return std::nullopt;
    }
    return got.value.asVector3();
}

// How many words a position takes from words[at]: one {PATH} word, that word and `+ X Y Z` (an
// offset from it), or three numbers; 0 when they are none of these.
std::size_t positionWords(const Args& words, std::size_t at) {
    // Of three numbers just the first is tested here: `1 x 3` counts as 3, and vectorArguments
    // then stops with a message that names x. For a path, `{P} + 1 2 3` counts 5, but `{P} + 1`
    // counts 1, and the two words left over make the caller refuse the line. The size tests come
    // first so that words[at + 1] exists when it is read.
    if (at >= words.size()) return 0;
    if (!isPathWord(words[at])) return words.size() >= at + 3 && isNumberWord(words[at]) ? 3 : 0;
    const bool offset = words.size() >= at + 5 && !words[at + 1].quoted && words[at + 1].text == "+";
    return offset ? 5 : 1;
}

// The position that positionWords found at words[at], read now.
std::optional<engine::Vector3> positionFrom(ScriptRun& run, const Args& words, std::size_t at, std::size_t count, Step& step) {
    // count must be what positionWords gave for the same place. With 5 the offset starts two words
    // on, past the path and the `+`.
    if (count == 3) return vectorArguments(run, &words[at], step);
    std::optional<engine::Vector3> base = positionAt(run, words[at], step);
    if (!base || count == 1) return base;
    std::optional<engine::Vector3> offset = vectorArguments(run, &words[at + 2], step);
    if (!offset) return std::nullopt;
    return *base + *offset;
}

// A position where a command takes X Y Z: three numbers from words[at], or a {PATH} word there
// ({SavingHostage.transform.position}), maybe followed by `+ X Y Z`. Nothing when the words left
// are not exactly one of these.
std::optional<engine::Vector3> positionArguments(ScriptRun& run, const Args& words, std::size_t at, Step& step) {
    // When the words fit no form, step is left alone, so a caller that gets nothing while step is
    // still Step::Next prints its own usage line. When reading failed, step already holds the
    // stop.
    const std::size_t count = positionWords(words, at);
    if (count == 0 || words.size() != at + count) return std::nullopt;
    return positionFrom(run, words, at, count, step);
}

Step usage(ScriptRun& run, std::string_view form) { return run.stop("usage: " + std::string(form)); }

// Rounds to the nearest frame: 0.5 s gives 30, 0.01 s gives 1 (from 0.6) and 0.005 s gives 0 (from
// 0.3). The longest time numberArgument allows makes 60 million frames, which fits an int.
int framesFor(float seconds) { return static_cast<int>(std::lround(seconds * framesPerSecond)); }

// ---- Frames and scenes ------------------------------------------------------------------------

Step start(ScriptRun& run, const Args& args) {
    if (!args.empty()) return usage(run, "start");
    // Opens scene 0 at once and runs one frame, so the next command meets a scene that has already
    // had a frame.
    run.app().scenes().openNow(0);
    run.app().frame();
    return Step::Next;
}

Step load(ScriptRun& run, const Args& args) {
    if (args.size() != 1 || !args[0].quoted) return usage(run, "load \"SCENE\"");
    // Asked before loading, so that a misspelt name stops the script with a message that quotes
    // it.
    if (!run.app().scenes().has(args[0].text)) return run.stop("no scene \"" + args[0].text + "\"");
    run.app().scenes().load(args[0].text);
    run.app().frame();
    return Step::Next;
}

Step frames(ScriptRun& run, const Args& args) {
    if (args.size() != 1) return usage(run, "frames N");
    Step step = Step::Next;
    // With a bad N no frame runs and step carries the stop; otherwise step is still Step::Next.
    if (std::optional<int> n = wholeArgument(run, args[0], "N", step)) run.app().runFrames(*n);
    return step;
}

Step wait(ScriptRun& run, const Args& args) {
    if (args.size() != 1) return usage(run, "wait S");
    Step step = Step::Next;
    if (std::optional<float> s = numberArgument(run, args[0], "S", step)) run.app().runFrames(framesFor(*s));
    return step;
}

Step steps(ScriptRun& run, const Args& args) {
    if (args.size() != 1) return usage(run, "steps N");
    Step step = Step::Next;
    std::optional<int> n = wholeArgument(run, args[0], "N", step);
    if (!n) return step;
    engine::App& app = run.app();
    // The target is an absolute count: after 100 steps, `steps 5` runs frames until the count is
    // at least 105. A frame need not bring exactly one step, so frames are run until the count is
    // there, and the cap ends the loop when the physics stands still.
    const int target = app.physicsStepCount() + *n;
    for (int frame = 0; app.physicsStepCount() < target && frame < framesFor(defaultUntilSeconds); ++frame) app.frame();
    // Too few steps is a failed check, not a stop. The number reported is how many were made: with
    // 5 wanted from 100 and the count at 103, 5 - (105 - 103) = 3.
    if (app.physicsStepCount() < target)
        run.fail(std::to_string(*n) + " physics steps within 30 s",
                 std::to_string(*n - (target - app.physicsStepCount())));
    return Step::Next;
}

Step until(ScriptRun& run, const Args& args) {
    if (args.size() < 2 || args.size() > 3) return usage(run, "until PATH VALUE [S] or until scene \"NAME\" [S]");
    Step step = Step::Next;
    float seconds = defaultUntilSeconds;
    if (args.size() == 3) {
        std::optional<float> s = numberArgument(run, args[2], "S", step);
        if (!s) return step;
        seconds = *s;
    }
    engine::App& app = run.app();
    const int limit = framesFor(seconds);
    const std::string limitText = " within " + engine::Value(seconds).text() + " s";
    // A bare scene is the keyword of the second form. Anything else, a quoted word included, goes
    // on to be parsed as a path.
    if (args[0].text == "scene" && !args[0].quoted) {
        if (!args[1].quoted) return usage(run, "until scene \"NAME\" [S]");
        // The check comes before the frame, so a scene that is already active passes without
        // running one. A limit of 0 makes this a single look at the present state.
        for (int frame = 0;; ++frame) {
            if (app.scenes().active().name() == args[1].text) return run.pass(), Step::Next;
            if (frame >= limit) break;
            app.frame();
        }
        run.fail("scene \"" + args[1].text + "\"" + limitText, "\"" + app.scenes().active().name() + "\"");
        return Step::Next;
    }
    std::optional<InspectorPath> path = pathArgument(run, args[0], step);
    if (!path) return step;
    std::optional<ScriptValue> wanted = valueArgument(run, args[1], step);
    if (!wanted) return step;
    ScriptRun::Reading got;
    for (int frame = 0;; ++frame) {
        got = run.read(*path);
        // An invalid path will not come right by waiting, so it stops the script at once. Other
        // readings that are not ok count as "not yet" and the loop goes on.
        if (got.status == Inspector::Status::Invalid) return run.stop(got.reason);
        // The wanted value is evaluated again in each round, so a {PATH} in it is compared as it
        // stands in the same frame as the value read.
        ScriptRun::Reading expected = run.evaluate(*wanted);
        if (expected.status == Inspector::Status::Invalid) return run.stop(expected.reason);
        if (got.ok() && expected.ok() && ScriptRun::matches(got.value, expected.value)) return run.pass(), Step::Next;
        if (frame >= limit) break;
        app.frame();
        // The frame may have made or destroyed objects, so the inspector drops the targets it
        // remembers and the path is looked up afresh in the next round.
        run.inspector().forgetTargets();
    }
    run.fail(path->text() + " " + wanted->written + limitText, ScriptRun::shown(got));
    return Step::Next;
}

// ---- Acting on the game -----------------------------------------------------------------------

Step call(ScriptRun& run, const Args& args) {
    if (args.empty() || args.size() > 2) return usage(run, "call TARGET.operation [ARG]");
    Step step = Step::Next;
    std::optional<InspectorPath> path = pathArgument(run, args[0], step);
    if (!path) return step;
    // Stays an empty Value when no ARG is written, and is passed on like that.
    Value argument;
    if (args.size() == 2) {
        std::optional<ScriptValue> value = valueArgument(run, args[1], step);
        if (!value) return step;
        ScriptRun::Reading evaluated = run.evaluate(*value);
        if (!evaluated.ok()) return run.stop(evaluated.reason);
        argument = evaluated.value;
    }
    Inspector::Result called = run.inspector().call(*path, argument);
    return called.ok() ? Step::Next : run.stop(called.reason);
}

// The button, toggle or slider an argument names; none (and step says why) when it names none.
engine::Selectable* selectableArgument(ScriptRun& run, const Word& target, Step& step) {
    std::optional<InspectorPath> path = pathArgument(run, target, step);
    if (!path) return nullptr;
    Inspector::Result reached = run.inspector().reach(*path);
    if (!reached.ok()) return step = run.stop(reached.reason), nullptr;
    // The path may lead to the control itself or to its object. The component reached is tried
    // first, then a search among the object's components; when neither gives a Selectable the
    // script stops.
    auto* selectable = dynamic_cast<engine::Selectable*>(reached.component);
    if (!selectable && reached.object) selectable = reached.object->getComponent<engine::Selectable>();
    if (!selectable) step = run.stop(path->text() + " is not a button");
    return selectable;
}

// press TARGET: the button is clicked at once, as by the pointer's release over it.
Step press(ScriptRun& run, const Args& args) {
    if (args.size() != 1) return usage(run, "press TARGET.field");
    Step step = Step::Next;
    engine::Selectable* selectable = selectableArgument(run, args[0], step);
    if (!selectable) return step;
    // A player cannot click what is hidden or switched off.
    if (!selectable->interactive()) return Step::Next;
    // The click goes to a point, the middle of the button's rectangle, and the pointer is moved
    // there first so that the pointer and the click agree. A button that is not interactive was
    // passed over above without an error.
    const engine::Vector2 centre = selectable->rect.centre();
    run.app().input().movePointer(centre);
    engine::clickAt(centre);
    return Step::Next;
}

// click TARGET: a player's click with the mouse: the pointer moves onto the button and the left
// mouse button goes down there for a frame (what the game reads as its "Fire" too), then is let go
// over it, which clicks it; the release is seen in the next frame.
Step click(ScriptRun& run, const Args& args) {
    if (args.size() != 1) return usage(run, "click TARGET.field");
    Step step = Step::Next;
    engine::Selectable* found = selectableArgument(run, args[0], step);
    if (!found) return step;
    // A Ref and not the bare pointer, because the frame run below may destroy the button; the Ref
    // then tests false. The centre is taken before that frame, so the click lands where the button
    // was when the mouse went down.
    engine::Ref<engine::Selectable> selectable(*found);
    const engine::Vector2 centre = found->rect.centre();
    engine::Input& input = run.app().input();
    input.movePointer(centre);
    input.pressMouse(0);
    run.app().frame();
    // Released whether or not the button is still there, so that the mouse does not stay down for
    // the commands that follow.
    input.releaseMouse(0);
    if (selectable && selectable->interactive()) engine::clickAt(centre);
    return Step::Next;
}

Step set(ScriptRun& run, const Args& args) {
    if (args.size() != 2) return usage(run, "set PATH VALUE");
    Step step = Step::Next;
    std::optional<InspectorPath> path = pathArgument(run, args[0], step);
    if (!path) return step;
    std::optional<ScriptValue> value = valueArgument(run, args[1], step);
    if (!value) return step;
    // A {PATH} in VALUE is read once, before the write. The field gets the value held now and does
    // not follow the path afterwards.
    ScriptRun::Reading evaluated = run.evaluate(*value);
    if (!evaluated.ok()) return run.stop(evaluated.reason);
    Inspector::Result written = run.inspector().write(*path, evaluated.value);
    return written.ok() ? Step::Next : run.stop(written.reason);
}

// move TARGET X Y Z (or {PATH} [+ X Y Z]): the object is put at that world position at once (a body
// keeps its velocity).
Step move(ScriptRun& run, const Args& args) {
    const std::string_view form = "move TARGET X Y Z or move TARGET {PATH} [+ X Y Z]";
    if (args.size() < 2) return usage(run, form);
    Step step = Step::Next;
    engine::GameObject* object = objectArgument(run, args[0], step);
    if (!object) return step;
    std::optional<engine::Vector3> at = positionArguments(run, args, 1, step);
    if (!at) return step == Step::Next ? usage(run, form) : step;
    object->transform().setPosition(*at);
    return Step::Next;
}

// walk TARGET [S], walk {PATH} [+ X Y Z] [S] or walk X Y Z [S]: the player walks there through the
// touch controls (look area and move stick), straight, within S seconds (60 by default); a pass
// when it stands within 1 m of it (level) or against the target object itself, else a failed check
// naming where it stopped and why (cover in the way, the time, the player's death).
Step walk(ScriptRun& run, const Args& args) {
    const std::string_view form = "walk TARGET [S], walk {PATH} [+ X Y Z] [S] or walk X Y Z [S]";
    // Six words are the longest form: a path, `+`, three numbers and S.
    if (args.empty() || args.size() > 6) return usage(run, form);
    Step step = Step::Next;
    std::function<std::optional<engine::Vector3>()> target;
    engine::Ref<engine::GameObject> targetObject;
    // How many words the destination takes: 3 for numbers, 1 or 5 for a {PATH}, and 0 when the
    // first word is to be read as the path of an object.
    std::size_t used = positionWords(args, 0);
    std::string named;
    // With used at 0 the max still takes the first word, so an object's path gets into the failure
    // message as well.
    for (std::size_t i = 0; i < std::max<std::size_t>(used, 1); ++i) named += (i ? " " : "") + args[i].text;
    if (used == 3) {
        std::optional<engine::Vector3> point = vectorArguments(run, &args[0], step);
        if (!point) return step;
        target = [point] { return point; };
        named = Value(*point).text();
    } else if (used > 0) {
        // Read again each frame: what it follows may move.
        if (!positionFrom(run, args, 0, used, step)) return step;
        // positionFrom above has tried the whole position once, so a path that is no position
        // stops the script with its reason. Met first inside the walk, it would just read as "the
        // target is gone".
        std::optional<ScriptValue> value = valueArgument(run, args[0], step);
        if (!value) return step;
        // The dereference relies on positionFrom having read these same three words just before
        // and returned on a bad one.
        const engine::Vector3 offset = used == 5 ? *vectorArguments(run, &args[2], step) : engine::Vector3{};
        // {X.transform.position}: standing against X itself is being there.
        if (used == 1 && value->lonePath) {
            // {X.transform.position} loses its last two steps, which leaves the path of X. If that
            // reaches an object, being stopped by it counts as arrival; if not, the walk still
            // goes by the position alone. With an offset the goal is not X itself, so this is left
            // out.
            InspectorPath of = *value->pieces.front().path;
            if (of.steps.size() >= 2 && of.steps.back().name == "position" && of.steps[of.steps.size() - 2].name == "transform") {
                of.steps.resize(of.steps.size() - 2);
                if (Inspector::Result reached = run.inspector().reach(of); reached.ok() && reached.object)
                    targetObject = *reached.object;
            }
        }
        // walkPlayer calls this once a frame, and each frame may change what the path leads to,
        // hence the targets are forgotten before each reading. value and offset are copied in,
        // while run is held by reference and outlasts the walk. An empty answer ends the walk.
        target = [&run, value = *value, offset]() -> std::optional<engine::Vector3> {
            run.inspector().forgetTargets();
            ScriptRun::Reading got = run.evaluate(value);
            if (!got.ok() || got.value.kind() != Value::Kind::Vector) return std::nullopt;
            return got.value.asVector3() + offset;
        };
    } else {
        // An object's path takes one word, and from here on it is counted like the other forms, so
        // that the test for a trailing S fits it too.
        used = 1;
        engine::GameObject* object = objectArgument(run, args[0], step);
        if (!object) return step;
        targetObject = *object;
        // The closure holds a Ref, so an object destroyed during the walk gives an empty answer
        // and not a dangling pointer.
        target = [targetObject]() -> std::optional<engine::Vector3> {
            if (const engine::GameObject* o = targetObject.get()) return o->transform().position();
            return std::nullopt;
        };
    }
    // One word may follow the destination, the time: `walk 1 2 3 20` has used at 3 and takes its
    // 20 seconds from args[3].
    if (args.size() > used + 1) return usage(run, form);
    float seconds = 60;
    if (args.size() == used + 1) {
        std::optional<float> s = numberArgument(run, args[used], "S", step);
        if (!s) return step;
        seconds = *s;
    }
    const WalkOutcome outcome = walkPlayer(run.app(), target, seconds, targetObject);
    // Frames have run since the targets were last looked up, so the next command must not meet the
    // remembered ones.
    run.inspector().forgetTargets();
    if (outcome.arrived) return run.pass(), Step::Next;
    // Rounds for the message alone, so 3.14159 is shown as 3.1; the decision on arrival was made
    // with the full numbers.
    auto tenths = [](float v) { return std::round(v * 10) / 10; };
    const engine::Vector3 at = outcome.stoppedAt;
    run.fail("walk to " + named + " within " + Value(seconds).text() + " s",
             "stopped at " + Value(engine::Vector3{tenths(at.x), tenths(at.y), tenths(at.z)}).text() + ", " +
                 engine::shortestFloat(tenths(outcome.metresShort)) + " m short, " + outcome.why);
    return Step::Next;
}

// pointer X Y: the pointer moves to that canvas point (1280 x 720, origin top-left) at the next
// frame; the move is that frame's "Mouse X" and "Mouse Y".
Step pointer(ScriptRun& run, const Args& args) {
    if (args.size() != 2) return usage(run, "pointer X Y");
    Step step = Step::Next;
    // numberArgument keeps both coordinates at 0 or more. X is read first, so its message is the
    // one given when both are bad.
    std::optional<float> x = numberArgument(run, args[0], "X", step);
    if (!x) return step;
    std::optional<float> y = numberArgument(run, args[1], "Y", step);
    if (!y) return step;
    run.app().input().movePointer({*x, *y});
    return Step::Next;
}

// drag X Y: the on-screen slider of the last GUI pass under that canvas point takes the value there.
Step drag(ScriptRun& run, const Args& args) {
    if (args.size() != 2) return usage(run, "drag X Y");
    Step step = Step::Next;
    std::optional<float> x = numberArgument(run, args[0], "X", step);
    if (!x) return step;
    std::optional<float> y = numberArgument(run, args[1], "Y", step);
    if (!y) return step;
    // dragSliderTo tells whether a slider lay under the point. If none did, the script stops, as
    // later checks would rest on a value that was not set.
    if (!engine::ImmediateGui::current().dragSliderTo({*x, *y}))
        return run.stop("no on-screen slider at " + args[0].text + " " + args[1].text);
    return Step::Next;
}

Step pref(ScriptRun& run, const Args& args) {
    // KEY is taken as written in each form, quoted or not. INT has to be a literal integer, and a
    // {PATH} there gets the usage line.
    engine::StoredSettings& settings = run.app().settings();
    const std::string_view form = "pref set KEY INT, pref text KEY \"TEXT\" or pref delete KEY";
    if (args.size() == 3 && args[0].text == "set") {
        std::optional<ScriptValue> value = parseValue(args[2], nullptr);
        if (!value || value->hasPaths() || value->literal.kind() != Value::Kind::Integer) return usage(run, form);
        settings.setInt(args[1].text, value->literal.asInt());
        return Step::Next;
    }
    if (args.size() == 3 && args[0].text == "text" && args[2].quoted) {
        settings.setString(args[1].text, args[2].text);
        return Step::Next;
    }
    if (args.size() == 2 && args[0].text == "delete") {
        settings.deleteKey(args[1].text);
        return Step::Next;
    }
    return usage(run, form);
}

// Lets scripts write short names: "7" is looked up as "Alpha7" and "w" as "W", by the distance of
// the letter from 'a'. Longer names and single capitals go to keyFromName unchanged.
std::optional<engine::Key> keyNamed(std::string_view name) {
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') return engine::keyFromName("Alpha" + std::string(name));
    if (name.size() == 1 && name[0] >= 'a' && name[0] <= 'z') return engine::keyFromName(std::string(1, static_cast<char>(name[0] - 'a' + 'A')));
    return engine::keyFromName(name);
}

Step key(ScriptRun& run, const Args& args) {
    if (args.size() != 2 || (args[0].text != "down" && args[0].text != "up" && args[0].text != "tap"))
        return usage(run, "key down K, key up K or key tap K");
    engine::Input& input = run.app().input();
    const std::string& action = args[0].text;
    const std::string& name = args[1].text;
    // Handled before the key names, since it is a mouse button. For tap both conditions below
    // hold, so the press comes first and the release straight after it.
    if (name == "Fire") {
        // The left mouse button; tap: down in the next frame, up in the one after.
        if (action != "up") input.pressMouse(0);
        if (action != "down") input.releaseMouse(0);
        return Step::Next;
    }
    // Jump is turned into the space bar here and does not go through keyNamed.
    std::optional<engine::Key> k = name == "Jump" ? std::optional<engine::Key>(engine::Key::Space) : keyNamed(name);
    if (!k) return run.stop("no key " + name);
    if (action == "down") input.press(*k);
    else if (action == "up") input.release(*k);
    else input.tap(*k);
    return Step::Next;
}

Step network(ScriptRun& run, const Args& args) {
    if (args.size() != 1 || (args[0].text != "on" && args[0].text != "off")) return usage(run, "network on or network off");
    run.app().application().setInternetReachable(args[0].text == "on");
    return Step::Next;
}

Step ad(ScriptRun& run, const Args& args) {
    using Outcome = kit::VideoOutcome;
    static constexpr std::array<std::pair<std::string_view, Outcome>, 3> outcomes{
        {{"earned", Outcome::Earned}, {"closed", Outcome::ClosedEarly}, {"none", Outcome::NoVideo}}};
    if (args.size() == 1)
        for (auto [name, outcome] : outcomes)
            if (args[0].text == name) {
                // Settles how the next video ends; no video is shown by this command itself.
                kit::AdSdk::current().setNextVideoOutcome(outcome);
                return Step::Next;
            }
    return usage(run, "ad earned, ad closed or ad none");
}

// clock +H / clock -H: the device clock moves by whole hours (a day is 24).
Step clock(ScriptRun& run, const Args& args) {
    // With any other number of words text is empty, so neither sign test holds and args[0] is not
    // touched; that matters when there are no words at all. The sign is cut off before parsing:
    // "+24" gives 24, while "-3" gives 3, which is negated when the clock is moved.
    const std::string& text = args.size() == 1 ? args[0].text : std::string();
    std::optional<int> hours = (text.starts_with('+') || text.starts_with('-')) && !args[0].quoted
                                   ? engine::parseInt(std::string_view(text).substr(1))
                                   : std::nullopt;
    if (!hours || *hours > 1'000'000) return usage(run, "clock +H or clock -H (whole hours)");
    run.app().deviceClock().move(text[0] == '-' ? -*hours : *hours);
    return Step::Next;
}

// signin ok / signin fail: how the next sign-in to the play-games services ends.
Step signin(ScriptRun& run, const Args& args) {
    if (args.size() != 1 || (args[0].text != "ok" && args[0].text != "fail")) return usage(run, "signin ok or signin fail");
    kit::PlayGamesSdk::current().setNextSignInResult(args[0].text == "ok");
    return Step::Next;
}

Step remote(ScriptRun& run, const Args& args) {
    // parseValue gets no reason string here: whatever is wrong with INT, the answer is the usage
    // line. A {PATH} is refused as well.
    std::optional<ScriptValue> value = args.size() == 2 ? parseValue(args[1], nullptr) : std::nullopt;
    if (!value || value->hasPaths() || value->literal.kind() != Value::Kind::Integer) return usage(run, "remote KEY INT");
    run.app().remoteSettings().set(args[0].text, value->literal.asInt());
    return Step::Next;
}

// ---- The player and the enemies ----------------------------------------------------------------

// The first collider of the object (or its children) that is, or is not, a trigger volume.
engine::Collider* colliderOf(engine::GameObject& object, bool trigger) {
    // Searches level by level: children are appended while the index moves on, so a collider on
    // the object itself wins over one on a child, and that over one on a grandchild. Switched-off
    // colliders are passed over. An index is used because push_back may move the list in memory.
    std::vector<engine::GameObject*> open{&object};
    for (std::size_t i = 0; i < open.size(); ++i) {
        for (engine::Collider* c : open[i]->getComponents<engine::Collider>())
            if (c->isTrigger == trigger && c->enabled()) return c;
        for (engine::GameObject* child : open[i]->children()) open.push_back(child);
    }
    return nullptr;
}

Step playerEnter(ScriptRun& run, kit::PlayerRig& rig, const Word& target) {
    Step step = Step::Next;
    std::optional<InspectorPath> path = pathArgument(run, target, step);
    if (!path) return step;
    Inspector::Result reached = run.inspector().reach(*path);
    if (!reached.ok()) return run.stop(reached.reason);
    // The zone is looked for among trigger volumes and the player's own collider below among the
    // others. A zone that is not active is refused here, because place() would take the hold off
    // again at once.
    engine::Collider* zone = reached.object ? colliderOf(*reached.object, true) : nullptr;
    if (!zone || !zone->gameObject().activeInHierarchy()) return run.stop(path->text() + " has no active trigger volume");
    engine::Collider* own = colliderOf(rig.gameObject(), false);
    if (!own) return run.stop("the player has no collider");
    // A hold that is still on is reused, so going from zone A into zone B keeps the place from
    // before A, and `player leave` returns there. One that is switched off is waiting to be
    // destroyed at the end of the frame, so a new hold is added and remembers the present place.
    PlayerHold* hold = rig.getComponent<PlayerHold>();
    if (!hold || !hold->enabled()) {
        hold = &rig.gameObject().addComponent<PlayerHold>();
        hold->returnTo = rig.transform().position();
    }
    hold->zone = *zone;
    hold->playerCollider = *own;
    // Both colliders must be set before this call, since place() removes a hold that lacks one.
    // Calling it here moves the player now and not at the next physics step.
    hold->place();
    return Step::Next;
}

Step player(ScriptRun& run, const Args& args) {
    const std::string_view form = "player enter TARGET, player leave, player hp VALUE or player damage AMOUNT";
    // A quoted first word gives an empty action, which matches none of the forms and so ends in
    // the usage line.
    const std::string& action = args.empty() || args[0].quoted ? std::string() : args[0].text;
    const bool leave = action == "leave" && args.size() == 1;
    if (!leave && (args.size() != 2 || (action != "enter" && action != "hp" && action != "damage"))) return usage(run, form);
    kit::PlayerRig* rig = run.app().world().findObjectOfType<kit::PlayerRig>();
    if (!rig) return run.stop("no player in the scene");
    if (action == "enter") return playerEnter(run, *rig, args[1]);
    // Goes through all the holds, because an old one may still be waiting to be destroyed beside a
    // new one; release passes over those switched off. Without any hold, `player leave` does
    // nothing and is no error.
    if (leave) {
        // Back where the player stood before entering; the zone sees the player go at the next step.
        for (PlayerHold* hold : rig->gameObject().getComponents<PlayerHold>()) hold->release();
        return Step::Next;
    }
    kit::PlayerHealth* health = rig->health.get();
    if (!health) return run.stop("the player has no PlayerHealth");
    Step step = Step::Next;
    std::optional<float> amount = numberArgument(run, args[1], action == "hp" ? "VALUE" : "AMOUNT", step);
    if (!amount) return step;
    // hp sets the points outright, while damage hands the amount to PlayerHealth as a hit would.
    if (action == "hp") health->setHitPoints(*amount);
    else health->damage(*amount);
    return Step::Next;
}

// kill [head] [N] or kill [head] all: N enemies (1 by default), or every living one on the roll.
Step kill(ScriptRun& run, const Args& args) {
    // The word head moves the count one place on, so the sizes below are compared with 2 or 1.
    // `kill head` has one word where a count would need two, so n stays 1.
    const bool head = !args.empty() && !args[0].quoted && args[0].text == "head";
    if (args.size() > (head ? 2u : 1u)) return usage(run, "kill [head] [N] or kill [head] all");
    int n = 1;
    // The size is tested first, so args.back() is not asked of an empty list.
    const bool all = args.size() == (head ? 2u : 1u) && !args.back().quoted && args.back().text == "all";
    kit::EnemyRegistry* registry = run.app().world().findObjectOfType<kit::EnemyRegistry>();
    if (all) {
        if (!registry) return run.stop("no enemy registry in the scene");
        // Counts those alive at this moment. When none is, n is 0, the loop below does not run and
        // the command succeeds.
        const std::vector<kit::EnemyCharacter*> standing = registry->characters();
        n = static_cast<int>(std::count_if(standing.begin(), standing.end(), [](kit::EnemyCharacter* e) { return !e->dead(); }));
    } else if (args.size() == (head ? 2u : 1u)) {
        Step step = Step::Next;
        std::optional<int> count = wholeArgument(run, args.back(), "N", step);
        if (!count) return step;
        n = *count;
    }
    if (!registry) return run.stop("no enemy registry in the scene");
    // A first test against the length of the roll, made before any enemy dies. The dead can still
    // be on the roll, so the loop looks for a living one each time and stops the script when it
    // finds none; those killed by then stay dead.
    if (registry->characterCount() < n)
        return run.stop("kill " + std::to_string(n) + ": only " + std::to_string(registry->characterCount()) + " active enemies");
    // One at a time from the roll as it is after the last death: a death may change who is on it.
    for (int killed = 0; killed < n; ++killed) {
        std::vector<kit::EnemyCharacter*> roll = registry->characters();
        auto alive = std::find_if(roll.begin(), roll.end(), [](kit::EnemyCharacter* e) { return !e->dead(); });
        if (alive == roll.end()) return run.stop("kill " + std::to_string(n) + ": only " + std::to_string(killed) + " enemies died");
        kit::killEnemy(**alive, head);
    }
    return Step::Next;
}

// spawn N: N enemies in all, from the scene's spawners in turn.
Step spawn(ScriptRun& run, const Args& args) {
    if (args.size() > 1) return usage(run, "spawn [N]");
    int n = 1;
    if (args.size() == 1) {
        Step step = Step::Next;
        std::optional<int> count = wholeArgument(run, args[0], "N", step);
        if (!count) return step;
        n = *count;
    }
    // Refs, so that a spawner destroyed while others spawn tests false below and is passed over.
    std::vector<engine::Ref<kit::EnemySpawner>> spawners;
    for (kit::EnemySpawner* s : run.app().world().findObjectsOfType<kit::EnemySpawner>()) spawners.emplace_back(*s);
    if (spawners.empty()) return run.stop("no enemy spawner in the scene");
    int came = 0;
    // Goes round the spawners, one enemy from each: with 3 spawners and 5 wanted, the first round
    // brings 3 and the second 2. A round that brings none ends the loop, so it also ends when the
    // spawners give no more.
    for (bool progress = true; came < n && progress;) {
        progress = false;
        for (engine::Ref<kit::EnemySpawner>& s : spawners)
            if (came < n && s && s->spawn(1) == 1) ++came, progress = true;
    }
    if (came < n) return run.stop("spawn " + std::to_string(n) + ": only " + std::to_string(came) + " enemies came");
    return Step::Next;
}

// ---- Checking ---------------------------------------------------------------------------------

// Compares a number the game holds with the one expected; counts and reports.
void expectNumber(ScriptRun& run, std::string_view what, const ScriptValue& wanted, float actual) {
    // A wanted value that cannot be read counts as a failed check here and does not stop the
    // script.
    ScriptRun::Reading expected = run.evaluate(wanted);
    if (expected.ok() && ScriptRun::matches(Value(actual), expected.value)) return run.pass();
    run.fail(std::string(what) + " " + wanted.written, Value(actual).text());
}

Step expectPref(ScriptRun& run, const Args& args) {
    if (args.size() != 3) return usage(run, "expect pref KEY VALUE or expect pref KEY absent");
    const std::string& key = args[1].text;
    const engine::StoredValue* stored = run.app().settings().find(key);
    // The text for the failure message: a bare number, a text in quotes, or absent, so that the
    // integer 5 and the text "5" can be told apart.
    std::string got = "absent";
    if (stored) got = std::holds_alternative<int>(*stored) ? std::to_string(std::get<int>(*stored))
                                                          : "\"" + std::get<std::string>(*stored) + "\"";
    // The bare word absent asks that there be no such key. In quotes it is a text like any other
    // and is compared below.
    if (args[2].text == "absent" && !args[2].quoted) {
        if (!stored) run.pass();
        else run.fail("pref " + key + " absent", got);
        return Step::Next;
    }
    Step step = Step::Next;
    std::optional<ScriptValue> wanted = valueArgument(run, args[2], step);
    if (!wanted) return step;
    ScriptRun::Reading expected = run.evaluate(*wanted);
    if (expected.status == Inspector::Status::Invalid) return run.stop(expected.reason);
    // Stays false when the key is not stored or the wanted value has no reading now, and both of
    // these are failed checks. An invalid path has already stopped the script above.
    bool same = false;
    if (stored && expected.ok()) {
        Value actual = std::holds_alternative<int>(*stored) ? Value(std::get<int>(*stored)) : Value(std::get<std::string>(*stored));
        // An integer setting matches an integer; a text setting a text.
        same = (actual.kind() == Value::Kind::Text) == (expected.value.kind() == Value::Kind::Text) &&
               ScriptRun::matches(actual, expected.value);
    }
    if (same) run.pass();
    else run.fail("pref " + key + " " + wanted->written, got);
    return Step::Next;
}

Step expectLog(ScriptRun& run, const Args& args, bool wanted) {
    if (args.size() != 2 || !args[1].quoted) return usage(run, wanted ? "expect log \"TEXT\"" : "expect nolog \"TEXT\"");
    const auto& lines = run.app().log().lines();
    // An expected line is looked for after the last one found, so lines of one frame are checked in order.
    std::size_t i = run.logMark;
    while (i < lines.size() && lines[i].text.find(args[1].text) == std::string::npos) ++i;
    const bool seen = i < lines.size();
    // `expect nolog` searches from the same mark but leaves it where it is. A wanted line found at
    // index 7 moves the mark to 8; one not found moves it to the end, so later checks look just at
    // lines logged from now on.
    if (wanted) run.logMark = seen ? i + 1 : lines.size();
    if (seen == wanted) run.pass();
    else run.fail(std::string(wanted ? "a log line with" : "no log line with") + " \"" + args[1].text + "\"",
                  seen ? "one" : "none");
    return Step::Next;
}

Step expectAd(ScriptRun& run, const Args& args) {
    if (args.size() < 2 || args.size() > 3) return usage(run, "expect ad KIND [N]");
    const std::string& kind = args[1].text;
    const kit::AdSdk& sdk = kit::AdSdk::current();
    int count = 0;
    // The first three kinds are counted by the text of the requests the SDK was given. Any other
    // word is tried as the name of an entry point.
    if (kind == "rewarded") count = sdk.requestsStartingWith("show rewarded video");
    else if (kind == "interstitial") count = sdk.requestsStartingWith("show interstitial");
    else if (kind == "load") count = sdk.requestCount("load ad");
    else {
        // The name of an entry point of the ad facade.
        const engine::ComponentRegistry::Entry* facade = run.registry().find("AdsScript");
        // The facade lists its class fields into a FieldList made for this name. A name that is no
        // operation stops the script; counted as 0 calls, a misspelt one would make `expect ad
        // NAME 0` pass.
        engine::FieldList entryPoints(kind);
        if (facade && facade->classFields) facade->classFields(entryPoints);
        if (!entryPoints.findOperation(kind)) return run.stop("no ad kind " + kind);
        count = sdk.entryPointCount(kind);
    }
    Step step = Step::Next;
    // Left empty when no N is written, and then one request or more is enough. With N the count
    // must be equal, so `expect ad rewarded 0` checks that none was made.
    std::optional<int> exactly;
    if (args.size() == 3) {
        exactly = wholeArgument(run, args[2], "N", step);
        if (!exactly) return step;
    }
    if (exactly ? count == *exactly : count > 0) run.pass();
    else run.fail("ad " + kind + " " + (exactly ? std::to_string(*exactly) : "at least once"), std::to_string(count));
    return Step::Next;
}

// expect position TARGET X Y Z (or {PATH} [+ X Y Z]): the object's world position, each coordinate
// within 1e-4.
Step expectPosition(ScriptRun& run, const Args& args) {
    const std::string_view form = "expect position TARGET X Y Z or expect position TARGET {PATH} [+ X Y Z]";
    if (args.size() < 3) return usage(run, form);
    Step step = Step::Next;
    engine::GameObject* object = objectArgument(run, args[1], step);
    if (!object) return step;
    std::optional<engine::Vector3> wanted = positionArguments(run, args, 2, step);
    if (!wanted) return step == Step::Next ? usage(run, form) : step;
    // Compared as one vector Value, so the tolerance is the one ScriptRun::matches applies.
    const Value actual(object->transform().position());
    if (ScriptRun::matches(actual, Value(*wanted))) run.pass();
    else run.fail("position of " + args[1].text + " " + Value(*wanted).text(), actual.text());
    return Step::Next;
}

// expect file "NAME": a file of that name, not empty, in the working folder.
Step expectFile(ScriptRun& run, const Args& args) {
    if (args.size() != 2 || !args[1].quoted) return usage(run, "expect file \"NAME\"");
    // With an error code file_size does not throw, so a missing file becomes a failed check,
    // reported as "none".
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(args[1].text, error);
    if (!error && size > 0) run.pass();
    else run.fail("a file \"" + args[1].text + "\"", error ? "none" : "an empty one");
    return Step::Next;
}

// expect PATH between LO HI: a number from LO to HI, both included.
Step expectBetween(ScriptRun& run, const Args& args) {
    // expect has made sure of four words: the path, between, LO and HI.
    Step step = Step::Next;
    std::optional<InspectorPath> path = pathArgument(run, args[0], step);
    if (!path) return step;
    std::optional<ScriptValue> low = valueArgument(run, args[2], step);
    if (!low) return step;
    std::optional<ScriptValue> high = valueArgument(run, args[3], step);
    if (!high) return step;
    ScriptRun::Reading got = run.read(*path);
    if (got.status == Inspector::Status::Invalid) return run.stop(got.reason);
    // The bounds have to be readable, or the script stops. The value itself may be missing, and
    // that is a failed check.
    ScriptRun::Reading from = run.evaluate(*low), to = run.evaluate(*high);
    if (!from.ok()) return run.stop(from.reason);
    if (!to.ok()) return run.stop(to.reason);
    // A count the game gives as text ("characterCount") is a number too.
    auto number = [](const Value& v) -> std::optional<float> {
        // Numbers are taken as they are, and a text like "12" is parsed to 12. Any other value
        // gives nothing, which stops the script for a bound and fails the check for the value.
        if (v.kind() == Value::Kind::Integer || v.kind() == Value::Kind::Float) return v.asFloat();
        if (v.kind() == Value::Kind::Text)
            if (std::optional<Value> parsed = Value::parse(Value::Kind::Float, v.asString())) return parsed->asFloat();
        return std::nullopt;
    };
    std::optional<float> lo = number(from.value), hi = number(to.value);
    if (!lo || !hi) return run.stop("between takes two numbers");
    const float least = *lo, most = *hi;
    const std::optional<float> value = got.ok() ? number(got.value) : std::nullopt;
    // Without a value, least - 1 is tested in its place and falls below the range: for 2 to 5 that
    // is 1, and the check fails. When LO is above HI no number passes.
    if (value.value_or(least - 1) >= least && value.value_or(most + 1) <= most) run.pass();
    else run.fail(path->text() + " between " + low->written + " and " + high->written, ScriptRun::shown(got));
    return Step::Next;
}

Step expectField(ScriptRun& run, const Args& args) {
    if (args.size() != 2) return usage(run, "expect PATH VALUE");
    Step step = Step::Next;
    std::optional<InspectorPath> path = pathArgument(run, args[0], step);
    if (!path) return step;
    std::optional<ScriptValue> wanted = valueArgument(run, args[1], step);
    if (!wanted) return step;
    ScriptRun::Reading got = run.read(*path);
    // The same rules as in `until`, without the waiting: an invalid path stops the script, while
    // any other reading that is not ok fails the check. The reason a wanted value could not be
    // read is added to the message.
    if (got.status == Inspector::Status::Invalid) return run.stop(got.reason);
    ScriptRun::Reading expected = run.evaluate(*wanted);
    if (expected.status == Inspector::Status::Invalid) return run.stop(expected.reason);
    if (got.ok() && expected.ok() && ScriptRun::matches(got.value, expected.value)) run.pass();
    else run.fail(path->text() + " " + wanted->written + (expected.ok() ? "" : " (" + expected.reason + ")"),
                  ScriptRun::shown(got));
    return Step::Next;
}

Step expect(ScriptRun& run, const Args& args) {
    if (args.empty()) return usage(run, "expect PATH VALUE");
    // A quoted first word is no keyword. It leaves what empty, matches none of the names below and
    // ends in expectField, where it is refused as a path, or in expectBetween, which refuses it
    // likewise.
    const std::string& what = args[0].quoted ? std::string() : args[0].text;
    if (what == "pref") return expectPref(run, args);
    if (what == "log" || what == "nolog") return expectLog(run, args, what == "log");
    if (what == "ad") return expectAd(run, args);
    if (what == "position") return expectPosition(run, args);
    if (what == "file") return expectFile(run, args);
    if (what == "look") return expectLook(run, args);
    if (what == "material") return expectMaterial(run, args);
    if (what == "quit") {
        if (args.size() != 2 || (args[1].text != "true" && args[1].text != "false")) return usage(run, "expect quit true or expect quit false");
        const bool asked = run.app().application().quitRequested();
        if (asked == (args[1].text == "true")) run.pass();
        else run.fail("quit " + args[1].text, asked ? "true" : "false");
        return Step::Next;
    }
    // Here the second word decides, as the first is a path. A path spelt like one of the keywords
    // tested above does not get this far.
    if (args.size() == 4 && !args[1].quoted && args[1].text == "between") return expectBetween(run, args);
    if (what == "scene") {
        if (args.size() != 2 || !args[1].quoted) return usage(run, "expect scene \"NAME\"");
        const std::string& name = run.app().scenes().active().name();
        if (name == args[1].text) run.pass();
        else run.fail("scene \"" + args[1].text + "\"", "\"" + name + "\"");
        return Step::Next;
    }
    if (what == "timescale" || what == "volume") {
        if (args.size() != 2) return usage(run, "expect " + what + " X");
        Step step = Step::Next;
        std::optional<ScriptValue> wanted = valueArgument(run, args[1], step);
        if (!wanted) return step;
        // Both numbers belong to the engine as a whole and not to an object, so they are read here
        // directly and not through the inspector.
        expectNumber(run, what, *wanted, what == "timescale" ? engine::Time::scale() : engine::AudioListener::volume());
        return Step::Next;
    }
    if (what == "opened") {
        if (args.size() != 2 || !args[1].quoted) return usage(run, "expect opened \"ADDRESS\"");
        // Looks through the whole list of opened addresses, so neither their order nor how long
        // ago one was opened matters. A failure reports just how many there were.
        const auto& opened = run.app().application().openedAddresses();
        if (std::find(opened.begin(), opened.end(), args[1].text) != opened.end()) run.pass();
        else run.fail("\"" + args[1].text + "\" opened", std::to_string(opened.size()) + " other addresses");
        return Step::Next;
    }
    return expectField(run, args);
}

Step dump(ScriptRun& run, const Args& args) {
    if (!args.empty()) return usage(run, "dump");
    // Each setting keeps its type in the JSON, integer or text. This json type sorts its keys, so
    // the output does not depend on the order in which the settings are stored.
    nlohmann::json settings = nlohmann::json::object();
    for (const auto& [key, value] : run.app().settings().entries()) {
        if (std::holds_alternative<int>(value)) settings[key] = std::get<int>(value);
        else settings[key] = std::get<std::string>(value);
    }
    const engine::Scene& scene = run.app().scenes().active();
    nlohmann::json state = {{"scene", {{"name", scene.name()}, {"buildIndex", scene.buildIndex()}}}, {"settings", settings}};
    // Text that is not valid UTF-8 would make dump throw; with the replace handler the bad bytes
    // are written as the replacement character.
    run.out() << state.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return Step::Next;
}

// Every command.
constexpr std::array commands{
    ScriptCommand{"start", start, {}},
    ScriptCommand{"load", load, {}},
    ScriptCommand{"frames", frames, {}},
    ScriptCommand{"wait", wait, {}},
    ScriptCommand{"until", until, {}},
    ScriptCommand{"steps", steps, {}},
    ScriptCommand{"call", call, {}},
    ScriptCommand{"press", press, {}},
    ScriptCommand{"click", click, {}},
    ScriptCommand{"set", set, {}},
    ScriptCommand{"move", move, {}},
    ScriptCommand{"walk", walk, {}},
    ScriptCommand{"pointer", pointer, {}},
    ScriptCommand{"drag", drag, {}},
    ScriptCommand{"pref", pref, {}},
    ScriptCommand{"key", key, {}},
    ScriptCommand{"network", network, {}},
    ScriptCommand{"ad", ad, {}},
    ScriptCommand{"remote", remote, {}},
    ScriptCommand{"clock", clock, {}},
    ScriptCommand{"signin", signin, {}},
    ScriptCommand{"player", player, {}},
    ScriptCommand{"kill", kill, {}},
    ScriptCommand{"spawn", spawn, {}},
    ScriptCommand{"expect", expect, {}},
    ScriptCommand{"dump", dump, {}},
};

}  // namespace

// Names are compared exactly, capitals included. The pointer leads into the constant table, so it
// stays valid for the whole run, and it is null for an unknown name, which the caller has to test.
const ScriptCommand* findScriptCommand(std::string_view name) {
    for (const ScriptCommand& command : commands)
        if (command.name == name) return &command;
    return nullptr;
}

}  // namespace commando
