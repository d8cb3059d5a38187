/*
 * Fills a currency label once and answers the start menu's buttons, each of which plays the click
 * before it acts. Escape and no() work on the same exit panel, and yes() quits.
 */
#include "frontend/mm_handler.h"

#include "frontend/MenuPages.h"
#include "level/SceneSteps.h"
#include "platform/application/Application.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/settings/Settings.h"
#include "platform/ui/NumberFormat.h"
#include "progress/ProgressKeys.h"

namespace ts {

void mm_handler::onStart() {
    // Set once at the start, so a later change to XP does not reach this label by itself.
    if (Text* t = XPText.get()) t->text = "   " + formatN0(Settings::getInt(kXP, 0));
}

void mm_handler::onUpdate() {
    // Escape only opens the panel; pressing it again does not close it.
    if (Input::getKeyDown(Key::Escape))
        if (GameObject* e = exit.get()) e->setActive(true);
}

void mm_handler::click() {
    playOnce(gameObject().getComponent<AudioSource>(), btnPressed);
}

void mm_handler::play() {
    click();
    // The `load` object is turned on before the scene change is requested.
    if (GameObject* l = load.get()) l->setActive(true);
    loadScene("Vehicle");
}

void mm_handler::moreGame() {
    click();
    Application::openUrl(MenuPages::current().moreGames);
}

void mm_handler::privacy() {
    click();
    Application::openUrl(MenuPages::current().privacy);
}

void mm_handler::Rateus() {
    click();
    Application::openUrl(MenuPages::current().rateUs);
}

void mm_handler::yes() {
    click();
    Application::quit();
}

void mm_handler::no() {
    click();
    if (GameObject* e = exit.get()) e->setActive(false);
}

}  // namespace ts
