// The game in the browser page: the window front end on a canvas, started by the page (shell.js)
// once the data folder is read back from IndexedDB.
//   commando_web [--data-dir DIR] [--width PX] [--height PX]
// Without --data-dir the stored settings live in memory only (storage refused, or the game is open in
// another tab).
#include <SDL2/SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/autoplay/screen_reader.h"
#include "app/window/play_window.h"
#include "engine/core/field_paths.h"
#include "engine/run/app.h"
#include "engine/ui/image.h"
#include "kit/touch_controls/touch_controls.h"
#include "progress/stored_keys.h"

// What the page's test asks of the running game, between frames (the browser test drives the page
// with touches only, and reads here where it got):
//   scene          the active scene's name
//   buttons        the buttons a player can press now, a line each: caption, tab, canvas x, tab, y
//   shows TEXT     1 when some shown text reads TEXT, else 0
//   controls       1 when the touch controls are up (the player is in play)
//   targets        the targets still standing, tab, 1 when the cross-hair is on one; then, for the
//                  nearest, the turn to it (degrees right, tab, down) and the look area's degrees
//                  per canvas pixel
//   eyes           the player's eyes "x y z", tab, the view's right "x y z" (empty outside a mission)
//   control NAME   a touch control's rectangle on the canvas, "x y width height" ("Move Stick",
//                  "Look Area" or a button such as "Fire"; empty while the touch controls are down)
//   read PATH      a value through an inspector path, as a scenario reads it ("?" and the reason
//                  when it cannot be read)
//   coins, completed, tutorial   the stored balance, missions completed, the training's flag
extern "C" EMSCRIPTEN_KEEPALIVE const char* commando_probe(const char* request) {
    static std::string answer;
    const std::string text = request;
    const std::string word = text.substr(0, text.find(' '));
    const std::string rest = text.size() > word.size() ? text.substr(word.size() + 1) : "";
    answer.clear();
    try {
        engine::App& app = engine::App::current();
        const commando::autoplay::ScreenReader screen(app);
        if (word == "scene") answer = app.scenes().active().name();
        if (word == "coins") answer = std::to_string(app.settings().getInt(commando::stored::Coins));
        if (word == "completed") answer = std::to_string(app.settings().getInt(commando::stored::Level_Completed));
        if (word == "tutorial") answer = std::to_string(app.settings().getInt(commando::stored::tutorial));
        if (word == "buttons")
            for (const commando::autoplay::SeenButton& button : screen.buttons())
                answer += button.label + "\t" + std::to_string(button.middle.x) + "\t" + std::to_string(button.middle.y) + "\n";
        if (word == "shows") answer = screen.showsText(rest) ? "1" : "0";
        if (word == "controls") answer = screen.touchControlsShown() ? "1" : "0";
        if (word == "targets") {
            const std::vector<commando::autoplay::SeenTarget> targets = screen.targets();
            answer = std::to_string(targets.size()) + "\t" + (screen.underCrossHair() ? "1" : "0");
            if (!targets.empty())
                if (std::optional<engine::Vector2> turn = screen.turnTo(targets.front().body))
                    answer += "\t" + std::to_string(turn->x) + "\t" + std::to_string(turn->y) + "\t" +
                              std::to_string(screen.lookDegreesPerPixel());
        }
        if (word == "eyes") {
            const std::optional<engine::Vector3> at = screen.eyes(), right = screen.viewRight();
            if (at && right)
                answer = std::to_string(at->x) + " " + std::to_string(at->y) + " " + std::to_string(at->z) + "\t" +
                         std::to_string(right->x) + " " + std::to_string(right->y) + " " + std::to_string(right->z);
        }
        if (word == "control" && screen.touchControlsShown()) {
            const kit::TouchControls* controls = app.world().findObjectOfType<kit::TouchControls>();
            if (const engine::Image* widget = controls ? controls->control(rest) : nullptr)
                answer = std::to_string(widget->rect.x) + " " + std::to_string(widget->rect.y) + " " +
                         std::to_string(widget->rect.width) + " " + std::to_string(widget->rect.height);
        }
        if (word == "read") {
            std::string why;
            auto path = engine::parsePath(rest, &why);
            if (!path) return (answer = "?" + why).c_str();
            engine::Inspector::Result got = engine::Inspector(app.world()).read(*path);
            answer = got.ok() ? got.value.text() : "?" + got.reason;
        }
    } catch (const std::exception& e) {
        answer = std::string("?") + e.what();
    }
    return answer.c_str();
}

int main(int argc, char** argv) {
    commando::WindowOptions options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i], value = argv[i + 1];
        if (name == "--data-dir") options.dataDirectory = value;
        if (name == "--width") options.width = std::atoi(value.c_str());
        if (name == "--height") options.height = std::atoi(value.c_str());
    }
    // The emscripten video driver, by name: the window opens no desktop display here.
    setenv("SDL_VIDEODRIVER", "emscripten", 1);
    // Every finger is a touch of its own; none is also the mouse, and the mouse is no finger.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
    const int status = commando::runWindow(options);
    EM_ASM({ if (Module.gameEnded) Module.gameEnded($0); }, status);
    return status;
}
