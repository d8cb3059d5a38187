#pragma once
// Procedural models of the underwater world: the player's five cars, the robot, the animated
// transformation between them, the creatures, and the scenery of the levels. Parts that never
// move relative to each other are merged into one mesh per object; parts an animation moves are
// child objects of their own. Every builder returns its root object, placed at its parent's origin.
#include <memory>
#include <string_view>
#include <vector>

#include "content/LevelData.h"
#include "platform/core/Types.h"
#include "progress/ProgressKeys.h"  // kLevelCount, kVehicleCount

namespace ts {

class AnimatorController;
class GameObject;
class Terrain;
class World;
struct RenderSettings;

// ---------------------------------------------------------------- player vehicle

// Children of a car, by index. The root carries the body mesh and a BoxCollider; its origin is on
// the ground between the wheels and it faces +Z. Each wheel turns about its own X axis and carries
// a tyrerotate.
enum CarChild : int {
    kCarWheelFrontLeft = 0,
    kCarWheelFrontRight = 1,
    kCarWheelRearLeft = 2,
    kCarWheelRearRight = 3,
    kCarMuzzle = 4,     // shots leave along its +Z
    kCarLookPoint = 5,  // what the follow camera frames
    kCarBitePoint = 6,  // where sharks snap
    kCarHeadlight = 7,  // a spot Light shining along +Z
    kCarChildCount = 8,
};

// 0 patrol van, 1 sports car, 2 jeep, 3 truck, 4 hover car; other numbers build vehicle 0.
GameObject* buildCar(World& world, int vehicleNo, GameObject* parent = nullptr);
std::string_view carModelName(int vehicleNo);

// Children of the robot, by index. Origin at its feet, facing +Z; a CapsuleCollider on the root,
// an Animator ("Idle", "Walk", chosen by how fast the robot moves) and a ClipPlayer holding
// "FireWeaponArmLeft" (the left arm's recoil), which overrides the arm while it plays.
enum RobotChild : int {
    kRobotLookPoint = 0,
    kRobotBitePoint = 1,
    kRobotMuzzle = 2,  // the chest gun, along +Z
    kRobotBody = 3,
    kRobotLeftArm = 4,  // its child 0 is "ArmMuzzle", the arm weapon's muzzle
    kRobotRightArm = 5,
    kRobotLeftLeg = 6,
    kRobotRightLeg = 7,
    kRobotChildCount = 8,
};
inline constexpr const char* kFireArmClip = "FireWeaponArmLeft";

GameObject* buildRobot(World& world, GameObject* parent = nullptr);
GameObject* robotArmMuzzle(GameObject* robot);

// The stand-in shown while the vehicle changes form. Child 0 is the camera's look point; the rest
// are the parts that move. Its Animator plays "Forward" (car to robot, kTransformSeconds, then
// holds the robot) and "Reverse" (robot to car), which it plays whenever it becomes active. The
// bool "transformcheck" switches between them when it changes: true plays "Forward", false
// "Reverse".
inline constexpr double kTransformSeconds = 3.5;
GameObject* buildTransformationModel(World& world, int vehicleNo, GameObject* parent = nullptr);
std::shared_ptr<AnimatorController> makeTransformationAnimator();

// ---------------------------------------------------------------- creatures
// Each builds a child named "Model" under `owner` (after anything that must come first, such as
// a death effect as first child) and returns it. Their controllers pose "Model/..." below the
// Animator's object, or the parts directly when the Animator sits on the model itself. They face
// +Z, with their origin at their centre of mass.

// Parts "Tail" and "Jaw". States "Swim" (default), "AttackUp", "death".
GameObject* buildEnemySharkModel(World& world, GameObject* owner);
std::shared_ptr<AnimatorController> makeEnemySharkAnimator();

// A heavy walker about 3 units tall, origin at its hips (its feet 1.07 below), with the barrel
// of its belly cannon ending at (0, 0.35, 0.82): the owner places the muzzle. Parts "LeftArm",
// "RightArm" (shoulders at y 1.15), "LeftLeg", "RightLeg". States "walk" (default), "shoot",
// "death".
GameObject* buildEnemyRobotModel(World& world, GameObject* owner);
std::shared_ptr<AnimatorController> makeEnemyRobotAnimator();

// A deep-sea monster about two units across with a glowing lure, parts "Mouth" (the lower jaw)
// and "Tentacle0".."Tentacle5" (hanging from under it, turned about Y to face outward). Bools
// "swim", "attack", "death" (the strongest raised one wins) and the state "shoot".
GameObject* buildSeaMonsterModel(World& world, GameObject* owner);
std::shared_ptr<AnimatorController> makeSeaMonsterAnimator();

// A great white, larger than the enemy shark, parts "Tail" and "Jaw". Floats "Forward", "Turn",
// "UpDown", "Roll" bend it while it swims; triggers "Hit", "Bite", "BiteRight", "BiteLeft",
// "BiteDown", "BiteUp", "TwistBiteRight", "TwistBiteLeft" play short moves, "Death" rolls it
// over until "Rebirth".
GameObject* buildChasingSharkModel(World& world, GameObject* owner);
std::shared_ptr<AnimatorController> makeChasingSharkAnimator();

// A complete diver, tagged "ScubaDiver", with a capsule collider, an Animator kicking its fins
// ("Swim") and a stream of bubbles.
GameObject* buildScubaDiver(World& world, GameObject* parent = nullptr);

// ---------------------------------------------------------------- scenery
// Origins on the ground; the `variant` picks shape and colour details so copies differ.

// Faceted boulder with a static sphere collider.
GameObject* buildRock(World& world, GameObject* parent, float scale = 1.0f, unsigned variant = 0);
// A sunken trawler lying on its side, with static box colliders and a bubble stream.
GameObject* buildWreck(World& world, GameObject* parent, float scale = 1.0f, unsigned variant = 0);
// Tarmac with lines and kerbs, along +Z; tagged "Street" with a thin box collider on top.
GameObject* buildRoadSegment(World& world, GameObject* parent, float length = 60.0f, float width = 8.0f);
// Tagged "Lights": kinematic body (made dynamic when the player knocks it), capsule collider, and
// a point Light in its lamp head ("Arm/Lamp"; the arm turns to face the player).
GameObject* buildLampPost(World& world, GameObject* parent, float scale = 1.0f);
// A clump of swaying kelp; no collider.
GameObject* buildKelp(World& world, GameObject* parent, float scale = 1.0f, unsigned variant = 0);
// Branching and brain coral; no collider.
GameObject* buildCoral(World& world, GameObject* parent, float scale = 1.0f, unsigned variant = 0);
// An abandoned excavator, tagged "digger", with static box colliders.
GameObject* buildDigger(World& world, GameObject* parent, float scale = 1.0f);
// A parked saloon, tagged "Traffic", kinematic body and box collider.
GameObject* buildTrafficCar(World& world, GameObject* parent, float scale = 1.0f, unsigned variant = 0);
// A flooded pit, tagged "Water": a trigger box over it; its origin is the pit's floor.
GameObject* buildWaterHole(World& world, GameObject* parent, float length = 24.0f, float width = 8.0f);
// A patch of seagrass, tagged "Grass", with a thin box collider at ground level.
GameObject* buildGrassPatch(World& world, GameObject* parent, float length = 14.0f, float width = 14.0f,
                            unsigned variant = 0);
// Bubbles that rise `height` units, wobbling, and start again at the bottom (RisingBubbles).
GameObject* buildBubbles(World& world, GameObject* parent, int count = 12, float height = 12.0f,
                         unsigned seed = 1);
// Faint beams of light slanting down from the surface, spread over a disc of `radius`.
GameObject* buildLightShafts(World& world, GameObject* parent, Vec3 centre, float radius, int count = 6,
                             unsigned seed = 1);
// A shoal of small fish (FishSchool) roaming round `at` above the seabed, shy of the player.
GameObject* buildFishSchool(World& world, GameObject* parent, const Terrain& terrain, Vec3 at, int count = 14,
                            unsigned seed = 1);
// Marine snow drifting round the main camera (MarineSnow).
GameObject* buildMarineSnow(World& world, GameObject* parent, unsigned seed = 1);
// The light from the surface: a directional Light looking down and slightly forward.
GameObject* buildSurfaceLight(World& world, const LevelMood& mood, GameObject* parent = nullptr);
// Fog, ambient, the water gradient and caustics for the level's mood.
void applyUnderwaterLook(const LevelMood& mood, RenderSettings& settings);

// One level file item, built by its kind, set on the seabed at its position and yaw, tagged.
GameObject* buildScenery(World& world, const SceneryItem& item, const Terrain& terrain, GameObject* parent);

struct LevelScenery {
    GameObject* root = nullptr;      // "Scenery"
    GameObject* seabed = nullptr;    // its child 0
    std::vector<GameObject*> items;  // in file order
};
// The seabed, every scenery item, the surface light, light shafts over the start, a few shoals of
// fish and the marine snow.
LevelScenery buildLevelScenery(World& world, const LevelData& level, const Terrain& terrain,
                               GameObject* parent = nullptr);

}  // namespace ts
