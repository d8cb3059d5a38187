#include "ads/AdsClickInGameScript.h"

#include "platform/application/Application.h"

namespace ts {

void AdsClickInGameScript::OpenGameOnClick() {
    // A card without a page (its configuration failed to load) does nothing.
    if (ClickAds.empty()) return;
    Application::openUrl(ClickAds);
}

}  // namespace ts
