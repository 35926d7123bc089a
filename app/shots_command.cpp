#include "app/shots_command.h"

#include <CLI/CLI.hpp>

#include <memory>
#include <sstream>
#include <string>

#include "app/script/script_run.h"
#include "app/script/script_runner.h"
#include "app/window/window_session.h"
#include "scenes/build_scenes.h"
#include "scenes/component_index.h"

namespace commando {

namespace {

// One picture: the scenario lines that bring the game to the screen, then the name it is saved as.
// The lines run in order over one app run on a throw-away store, as `commando script` runs them.
struct Shot {
    const char* name;
    const char* lines;
};

// Mission selection numbers 0 to 7: the scene and the mission's number within it.
constexpr const char* missionStart[] = {
    "pref set LevelNumber 0\nload \"hut testing\"\n",    "pref set LevelNumber 1\nload \"hut testing\"\n",
    "pref set LevelNumber 2\nload \"hut testing\"\n",    "pref set LevelNumber 3\nload \"hut testing\"\n",
    "pref set LevelNumber 4\nload \"hut testing\"\n",    "pref set LevelNumber 0\nload \"desert testing\"\n",
    "pref set LevelNumber 1\nload \"desert testing\"\n", "pref set LevelNumber 2\nload \"desert testing\"\n",
};

// Past the opening flyover and the briefing, into play: through the buttons' operations, since a
// pointer moved onto them would turn the player's view as play begins.
constexpr const char* intoPlay = "frames 1\ncall gameManager.skipCutscene\nframes 1\ncall gameManager.okGotItInstructions\nwait 1\n";

const Shot fixedShots[] = {
    // A player back after the training, on a first day: the daily reward is there to claim.
    {"start-up", "pref set tutorial 1\nstart\nframes 2\n"},
    {"daily-reward", "until MyGooglePlayServices.dailyRewardCanvas.active true 10\nframes 30\n"},
    {"main-menu", "press Button@\"Daily Close Window\"\nframes 60\n"},
    {"gun-store", "pref set \"Level Completed\" 7\npress Button@\"Play Button\"\nframes 30\n"},
};

// The lines of the whole book, in the order the pictures are taken.
std::vector<std::pair<std::string, std::string>> book() {
    std::vector<std::pair<std::string, std::string>> shots;
    for (const Shot& shot : fixedShots) shots.emplace_back(shot.name, shot.lines);
    // The selection opens on the last mission unlocked and steps back through the others.
    shots.emplace_back("mission-card-8", "press Button@\"Select Button\"\nframes 10\n");
    for (int card = 7; card >= 1; --card)
        shots.emplace_back("mission-card-" + std::to_string(card), "press Button@\"Backward Button\"\nframes 10\n");
    // No rating request over the complete panel.
    shots.emplace_back("", "pref set skip 1\npref set EquipeItem 4\npref set rateUs 1\n");
    // Each mission's opening flyover, a second and a half in.
    for (int mission = 0; mission < 8; ++mission)
        shots.emplace_back("mission-" + std::to_string(mission + 1) + "-start", std::string(missionStart[mission]) + "frames 90\n");
    // A fight: on the train, its guards ahead, the player hit and firing back (flash, tracers, impacts).
    shots.emplace_back("fight", std::string(missionStart[6]) + intoPlay + "player damage 30\nkey down Fire\nframes 12\n");
    // The hostage's time runs out: the mission is failed.
    shots.emplace_back("mission-failed", std::string("key up Fire\n") + missionStart[0] + intoPlay + "until Image@\"Level Failed Panel\".active true 160\nframes 30\n");
    // The night missions in play: the jungle's and the watch tower's.
    shots.emplace_back("night-mission", std::string(missionStart[1]) + intoPlay);
    shots.emplace_back("night-watch-tower", std::string(missionStart[7]) + intoPlay);
    // The train won at the fifth kill, the gate's first soldiers among them: the complete panel.
    shots.emplace_back("mission-complete", std::string(missionStart[6]) + intoPlay +
                                               "set PlayerHealth.maxHitPoints 1000000\nplayer hp 1000000\n"
                                               "kill 2\nplayer enter TrainMission\n"
                                               "until EnemySpawner@\"Gate Spawner\".spawned 2 41\n"
                                               "kill 3\nuntil Image@\"Level Complete Panel\".active true 5\nframes 30\n");
    return shots;
}

int takeShots(const std::filesystem::path& folder, const CommandContext& context) {
    std::string whyNot;
    auto session = window::WindowSession::open(1280, 720, false, whyNot);
    if (!session) {
        context.err << "commando shots: no window can be opened (" << whyNot << "): no pictures are taken\n";
        return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        context.err << "commando shots: " << folder.string() << ": " << error.message() << "\n";
        return 1;
    }
    // A throw-away store: the book never touches the player's progress.
    engine::AppOptions options;
    options.configuration = context.options.appOptions(context.err).configuration;
    engine::App app(std::move(options));
    addBuildScenes(app.scenes(), app.configuration());
    std::ostringstream report;  // the runner's lines, told only when a step cannot run
    ScriptTally tally;
    ScriptRun run(app, componentIndex(), "shots", report, tally);
    int number = 0;
    for (const auto& [name, lines] : book()) {
        std::istringstream text(lines);
        if (!runScriptLines(run, text) || tally.failed > 0) {
            context.err << "commando shots: the game did not reach " << (name.empty() ? "the next screen" : name) << ":\n"
                        << report.str();
            return 1;
        }
        if (name.empty()) continue;
        ++number;
        const std::string prefix = (number < 10 ? "0" : "") + std::to_string(number) + "-";
        const std::filesystem::path file = folder / (prefix + name + ".png");
        // Drawn without the window's input: the pointer over the window would turn the player's view.
        session->draw(app, 1.0f / 60.0f);
        session->present();
        session->draw(app, 0);
        if (std::string problem = session->capture(file); !problem.empty()) {
            context.err << "commando shots: " << problem << "\n";
            return 1;
        }
        context.out << file.string() << "\n";
    }
    return 0;
}

}  // namespace

void addShotsCommand(CLI::App& commando, CommandRun& chosen) {
    CLI::App* shots = commando.add_subcommand(
        "shots", "draw every screen of the game in a window and save each as a PNG file in DIR (needs a display)");
    auto folder = std::make_shared<std::string>();
    shots->add_option("DIR", *folder, "the folder the pictures are written to (made when missing)")->required();
    shots->footer(
        "The pictures, in order: the start-up, the daily reward, the main menu, the gun store, the eight\n"
        "mission cards, each mission's opening flyover, a fight, the failed panel, the two night\n"
        "missions in play and the complete panel. The game runs on a throw-away store.");
    shots->callback([&chosen, folder] {
        chosen = [folder](const CommandContext& context) { return takeShots(*folder, context); };
    });
}

}  // namespace commando
