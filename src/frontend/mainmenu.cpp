/*
 * Keeps a cash label in step with the saved total and answers the menu's buttons. Each button
 * handler plays the click before it acts. Quitting takes two steps: OnBtnExitApp shows the panel,
 * then OnBtnYes ends the application or OnBtnNo hides the panel again.
 */
#include "frontend/mainmenu.h"

#include <string>

#include "frontend/MenuPages.h"
#include "level/SceneSteps.h"
#include "platform/application/Application.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"

namespace ts {

void mainmenu::onUpdate() {
    if (Input::getKeyUp(Key::Escape)) {
        Log::info("ecs");
        Log::info("ecs");
    }
    // Read afresh each frame, so a change to the saved total shows without any notice; a total
    // never saved counts as 0.
    const int cash = Settings::getInt(kTotalCash, 0);
    if (Text* t = coinText.get()) t->text = std::to_string(cash);
    Log::info("TotalCash   " + std::to_string(cash));
}

void mainmenu::click() {
    playOnce(gameObject().getComponent<AudioSource>(), btnPressed);
}

void mainmenu::OnBtnPlay() {
    click();
    loadScene("Level_Selection");
}

void mainmenu::OnBtnExitApp() {
    click();
    if (GameObject* p = exitPanel.get()) p->setActive(true);
}

void mainmenu::OnBtnYes() {
    click();
    Application::quit();
}

void mainmenu::OnBtnNo() {
    click();
    if (GameObject* p = exitPanel.get()) p->setActive(false);
}

// Beyond the click, more apps shows the maker's games and feedback this game's store page.
void mainmenu::OnBtnMoreApps() {
    click();
    // The first request for the pages may read their file; later ones use the stored result.
    Application::openUrl(MenuPages::current().moreGames);
}

void mainmenu::OnBtnFeedBack() {
    click();
    Application::openUrl(MenuPages::current().rateUs);
}

}  // namespace ts
