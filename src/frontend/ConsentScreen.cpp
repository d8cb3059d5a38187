/*
 * A stored answer and a fresh tap both reach the mediation settings and the ad service before the
 * start menu is loaded. `answered_` records that this has been done.
 */
#include "frontend/ConsentScreen.h"

#include "ads/MediationSettings.h"
#include "frontend/MenuPages.h"
#include "platform/adservice/AdService.h"
#include "platform/application/Application.h"
#include "platform/core/World.h"
#include "platform/settings/Settings.h"
#include "progress/ProgressKeys.h"

namespace ts {

void ConsentScreen::onStart() {
    if (Settings::getInt(kTermsShown, 0) == 0) {
        if (GameObject* p = termsPanel.get()) p->setActive(true);
        return;
    }
    MediationSettings::userConsent = Settings::getInt(kUserConsent, 0) != 0;
    AdService::instance().setUserConsent(MediationSettings::userConsent);
    // Raised here too, so a late call to `Agree` or `Decline` cannot overwrite the stored answer.
    answered_ = true;
    loadScene("Start_menu");
}

void ConsentScreen::Agree() {
    answer(true);
}

void ConsentScreen::Decline() {
    answer(false);
}

void ConsentScreen::OpenPrivacy() {
    Application::openUrl(MenuPages::current().privacy);
}

void ConsentScreen::answer(bool agreed) {
    if (answered_) return;  // one answer; a second tap before the menu loads changes nothing
    answered_ = true;
    // The next start tests this key first and reads the stored consent only when it is not 0.
    Settings::setInt(kTermsShown, 1);
    Settings::setInt(kUserConsent, agreed ? 1 : 0);
    MediationSettings::userConsent = agreed;
    AdService::instance().setUserConsent(agreed);
    loadScene("Start_menu");
}

}  // namespace ts
