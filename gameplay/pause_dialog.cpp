/*
 * Carries out the pause dialog's buttons and the Escape key by changing three things together:
 * dialog box 0, the global time scale and the isPause flag. Sounds are started only while the
 * stored Sound choice is 1. Escape goes first to gameManager if its own pause panel is open, then
 * to this class's Resume or Pause, so one key serves both pause screens. Retry and Menu put the
 * time scale back to 1 before they load a scene, because they can be chosen while the game is
 * frozen.
 */
#include "gameplay/pause_dialog.h"

#include "progress/stored_keys.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/stored_settings.h"
#include "gameplay/game_manager.h"

namespace commando {

using engine::Prefs;

namespace {
// Turns a missing object or source into an exception that names the place, so callers can use the
// result without a null check.
engine::AudioSource& audioOf(engine::GameObject* object, const char* what) {
    if (!object) throw engine::MissingReference(std::string("no object ") + what);
    engine::AudioSource* source = object->getComponent<engine::AudioSource>();
    if (!source) throw engine::MissingReference(std::string("no audio source on ") + what);
    return *source;
}
}  // namespace

void gameplayUIController::listFields(engine::FieldList& fields) {
    COMMANDO_FIELD(fields, dialogManager);
    engine::addClipField(fields, "btnClickSound", btnClickSound);
    fields.addReadOnly("isPause", [this] { return std::string(isPause ? "true" : "false"); });
    COMMANDO_FIELD(fields, loading);
    fields.addOperation("Pause", [this] { Pause(); });
    fields.addOperation("Resume", [this] { Resume(); });
    fields.addOperation("Retry", [this] { Retry(); });
    fields.addOperation("Menu", [this] { Menu(); });
    fields.addOperation("Next", [this] { Next(); });
    fields.addOperation("buttonClick", [this] { buttonClick(); });
}

void gameplayUIController::onStarted() { isPause = false; }

void gameplayUIController::update() {
    // The back key toggles the pause: in play it opens the pause dialog and freezes the game; with
    // the pause dialog or the pause button's panel open it resumes.
    if (!engine::Input::getKeyDown(engine::Key::Escape)) return;
    // Without a tagged controller or its gameManager, game stays null, and isPause and the time
    // scale alone decide below.
    engine::GameObject* controller = engine::findWithTag("levelManager");
    gameManager* game = controller ? controller->getComponent<gameManager>() : nullptr;
    if (game && game->_pause && game->_pause->activeSelf()) return game->Resume();
    if (isPause) return Resume();
    // Over the end-of-mission panels, the briefing or a cut-scene there is nothing to pause.
    const bool inPlay = game ? game->_controlsCanvas && game->_controlsCanvas->activeInHierarchy() : true;
    // A time scale of 0 that neither pause screen accounts for makes Escape do nothing.
    if (inPlay && engine::Time::scale() > 0) Pause();
}

void gameplayUIController::buttonClick() {
    engine::AudioSource& click = audioOf(&gameObject(), "the controller");
    if (Prefs::getInt(stored::Sound) == 1) click.play();
    else click.stop();
}

void gameplayUIController::Pause() {
    // The click needs an audio source on this very object; without one it throws before the dialog
    // is opened.
    buttonClick();
    dialogManager->LoadDialogBox(0);
    audioOf(engine::findWithTag("BGS"), "tagged BGS").stop();
    engine::AudioSource& pauseMusic = audioOf(engine::World::current().find("PauseMenu"), "PauseMenu");
    if (Prefs::getInt(stored::Sound) == 1) pauseMusic.play();
    else if (Prefs::getInt(stored::Sound) == 0) pauseMusic.stop();
    engine::Time::setScale(0);
    isPause = true;
    engine::logInfo("ads");
}

void gameplayUIController::Resume() {
    buttonClick();
    engine::Time::setScale(1);
    dialogManager->UnLoadDialogBox(0);
    isPause = false;
    // The lookup sits behind the sound check, so a muted resume does not need the BGS object at
    // all.
    if (Prefs::getInt(stored::Sound) == 1) audioOf(engine::findWithTag("BGS"), "tagged BGS").play();
}

void gameplayUIController::Retry() {
    buttonClick();
    engine::Time::setScale(1);
    engine::loadScene(2);
}

void gameplayUIController::Menu() {
    buttonClick();
    engine::Time::setScale(1);
    engine::loadScene(0);
}

void gameplayUIController::Next() {
    buttonClick();
    // Moves the stored level on by one and shows the loading object; no scene is loaded from here.
    Prefs::addInt(stored::Level_Number, 1);
    loading->setActive(true);
}

}  // namespace commando
