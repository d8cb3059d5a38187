/*
 * Puts the static values shared between screens and levels back to fixed starting values, so that
 * one test's leftovers don't reach the next. Most are assigned directly here, while MenuPages and
 * MediationSettings reset themselves through their own functions. A static added to one of the
 * classes assigned here needs its own line, or it keeps its value from test to test.
 */
#include "progress/SharedValues.h"

#include "ads/MediationSettings.h"
#include "cameras/VehicleCameraNew.h"
#include "enemies/EnemyRobotScript.h"
#include "frontend/LevelSelection.h"
#include "frontend/MenuPages.h"
#include "frontend/VehicleSelection.h"
#include "hud/GamePlayUIController.h"
#include "hud/GamePlayUIController2.h"
#include "level/GamePlayController.h"
#include "level/TimeController.h"
#include "vehicle/HurdleDetection.h"

namespace ts {

void resetSharedValuesForTests() {
    EnemyRobotScript::enemyDead = 0;
    // Health starts full at 100; zero would begin the next test with none left.
    HurdleDetection::health = 100;
    VehicleSelection::vehicle_no = 0;
    LevelSelection::btnMission = 0;
    LevelSelection::lvlNoS = 0;
    MenuPages::resetForTests();

    GamePlayUIController::isCarSelected = false;
    GamePlayUIController::check = 0;
    GamePlayUIController::isTime = false;
    GamePlayUIController::isStart = false;

    GamePlayUIController2::isCarSelected = false;
    GamePlayUIController2::isTime = false;
    GamePlayUIController2::isStart = false;
    // A list keeps its entries until cleared, unlike the flags around it that are simply
    // overwritten.
    GamePlayUIController2::GunListStatic.clear();

    GamePlayController::distance = 0.0f;
    GamePlayController::transformToRobo = 0;
    GamePlayController::carobotsTransported = 0;
    GamePlayController::noOfTimesTruckDestroyed = 0;
    GamePlayController::percentHealth = 0.0f;
    GamePlayController::percentStars = 0.0f;

    TimeController::timeToCompleteLevel = 0.0f;
    TimeController::isTimeOver = false;
    TimeController::isGamePaused = false;
    TimeController::counter = 1;
    TimeController::digCount = false;
    TimeController::digCount2 = false;
    TimeController::levelCompl = false;

    VehicleCameraNew::Switch = 0;

    MediationSettings::resetForTests();
}

}  // namespace ts
