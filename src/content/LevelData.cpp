/*
 * Turns a level's TOML text into a checked LevelData, or into one error message that names the
 * source, line and key. The loaders read a file and pass its text to parseLevel(), which checks
 * it, parses it and hands the root table to parseRoot(). There, Section objects fetch values with
 * type and range checks, and the first broken rule throws a Fault that parseLevel() catches, so
 * reading stops at the first problem. The remaining functions answer questions about kinds, such
 * as default tags and sizes, which the parser also uses for keys left out.
 */
#include "content/LevelData.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>

#include "platform/core/TomlText.h"
#include "platform/files/GameFiles.h"

namespace ts {

namespace {

// One row of a kind table: the word a level file writes for the kind, and the tag its objects get
// when the file gives none.
struct KindName {
    std::string_view name;
    std::string_view tag;
};

// Indexed by SceneryKind.
constexpr std::array<KindName, 10> kSceneryKinds{{
    {"rock", ""},
    {"wreck", ""},
    {"road", "Street"},
    {"lamp", "Lights"},
    {"kelp", ""},
    {"coral", ""},
    {"digger", "digger"},
    {"traffic", "Traffic"},
    {"water", "Water"},
    {"grass", "Grass"},
}};

// Indexed by EnemyKind, from the enemy-kind table.
constexpr std::array<KindName, kEnemyKindCount> enemyKindNames() {
    // Built at compile time from kEnemyKinds, so that kindIndex() can search enemy and scenery
    // kinds through the same row type.
    std::array<KindName, kEnemyKindCount> names{};
    for (std::size_t i = 0; i < kEnemyKindCount; ++i)
        names[i] = {kEnemyKinds[i].fileName, kEnemyKinds[i].tag};
    return names;
}
constexpr std::array<KindName, kEnemyKindCount> kEnemyKindNames = enemyKindNames();

// Thrown by the checks below and caught only in parseLevel(), which puts the source name in front.
// It must not escape this file, as its type is local to it.
struct Fault {
    std::size_t line;
    std::string key;
    std::string message;
};

std::size_t lineOf(const toml::node& n) {
    return n.source().begin.line;
}

// %g drops trailing zeros, so a limit of 200.0 reads as "200" and 0.5 stays "0.5" in messages.
std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Words for what the author of a level wrote, used after "must be a number, not ...". The default
// branch is left with TOML's date, time and date-time values.
std::string typeName(const toml::node& n) {
    switch (n.type()) {
        case toml::node_type::string:
            return "text";
        case toml::node_type::integer:
            return "a whole number";
        case toml::node_type::floating_point:
            return "a number";
        case toml::node_type::boolean:
            return "true/false";
        case toml::node_type::array:
            return "a list";
        case toml::node_type::table:
            return "a table";
        default:
            return "a date or time";
    }
}

// Reads one table of the file; every fault names the key by its full path.
class Section {
public:
    // Keeps a reference to the table, so the parsed root has to outlive the Section. The line is
    // that of the table itself and is reported for keys that are missing and so have no line of
    // their own.
    Section(const toml::table& t, std::string path, std::size_t line)
        : t_(t), path_(std::move(path)), line_(line) {}

    // Gives "terrain.size" inside a table and plain "level" at the root, whose path is empty.
    std::string key(std::string_view k) const {
        return path_.empty() ? std::string(k) : path_ + "." + std::string(k);
    }
    std::size_t line() const { return line_; }
    bool has(std::string_view k) const { return t_.contains(k); }
    const toml::node* node(std::string_view k) const { return t_.get(k); }

    // Catches misspelt keys. Without it a typo in an optional key, such as "yaww", would pass
    // unnoticed and the default would be used. A new key must be added to the list at the call as
    // well as read.
    void onlyKeys(std::initializer_list<std::string_view> allowed) const {
        for (const auto& [k, v] : t_) {
            if (std::find(allowed.begin(), allowed.end(), k.str()) != allowed.end()) continue;
            std::string list;
            for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            throw Fault{lineOf(v), key(k.str()), "unknown key; the keys here are " + list};
        }
    }

    // Either returns the node or throws, so callers may use the result without a null check. The
    // example becomes part of the message as a line the author can copy.
    const toml::node& need(std::string_view k, std::string_view example) const {
        const toml::node* n = t_.get(k);
        if (!n) throw Fault{line_, key(k), "missing; add " + std::string(k) + " = " + std::string(example)};
        return *n;
    }

    // A fallback is returned without a range check. Without one, need() throws for the absent key,
    // which is why *n is never reached with a null pointer; text() and triple() rely on the same
    // step.
    double number(std::string_view k, double lo, double hi, std::optional<double> fallback = {}) const {
        const toml::node* n = t_.get(k);
        if (!n) {
            if (fallback) return *fallback;
            need(k, "<number from " + fmt(lo) + " to " + fmt(hi) + ">");
        }
        return ranged(*n, key(k), lo, hi);
    }

    long long whole(std::string_view k, long long lo, long long hi) const {
        const toml::node& n =
            need(k, "<whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ">");
        // value_exact refuses a conversion, so 3.0 is rejected here although number() would accept
        // 3.
        auto v = n.value_exact<long long>();
        if (!v) throw Fault{lineOf(n), key(k), "must be a whole number, not " + typeName(n)};
        if (*v < lo || *v > hi)
            throw Fault{lineOf(n), key(k),
                        std::to_string(*v) + " is out of range; use " + std::to_string(lo) + " to " +
                            std::to_string(hi)};
        return *v;
    }

    std::string text(std::string_view k, std::optional<std::string_view> fallback = {}) const {
        const toml::node* n = t_.get(k);
        if (!n) {
            if (fallback) return std::string(*fallback);
            need(k, "\"...\"");
        }
        auto s = n->value_exact<std::string>();
        if (!s) throw Fault{lineOf(*n), key(k), "must be text in quotes, not " + typeName(*n)};
        // An empty text that is written out is a fault even for an optional key; leaving the key
        // out is the way to get the fallback.
        if (s->empty()) throw Fault{lineOf(*n), key(k), "must not be empty"};
        return *s;
    }

    Vec3 triple(std::string_view k, double lo, double hi, std::string_view example,
                std::optional<Vec3> fallback = {}) const {
        const toml::node* n = t_.get(k);
        if (!n) {
            if (fallback) return *fallback;
            need(k, example);
        }
        return vec3(*n, key(k), lo, hi, example);
    }

    // Shared by single numbers and list elements, hence static with the full key passed in.
    static double ranged(const toml::node& n, const std::string& key, double lo, double hi) {
        auto v = n.value<double>();  // whole numbers read as numbers too
        if (!v || !(n.is_integer() || n.is_floating_point()))
            throw Fault{lineOf(n), key, "must be a number, not " + typeName(n)};
        // TOML allows nan and inf. Both comparisons are false for nan, so without the isfinite
        // test it would slip through as in range.
        if (!std::isfinite(*v) || *v < lo || *v > hi)
            throw Fault{lineOf(n), key, fmt(*v) + " is out of range; use " + fmt(lo) + " to " + fmt(hi)};
        return *v;
    }

    // Each element is checked under its own key, so a bad height in the third scenery item is
    // reported as scenery[2].position[1]. All three share one range; callers that need a tighter
    // height test y afterwards.
    static Vec3 vec3(const toml::node& n, const std::string& key, double lo, double hi,
                     std::string_view example) {
        const toml::array* a = n.as_array();
        if (!a || a->size() != 3)
            throw Fault{lineOf(n), key, "must be a list of three numbers, e.g. " + std::string(example)};
        Vec3 out;
        for (int i = 0; i < 3; ++i)
            out[i] = static_cast<float>(ranged(*a->get(i), key + "[" + std::to_string(i) + "]", lo, hi));
        return out;
    }

private:
    const toml::table& t_;
    std::string path_;
    std::size_t line_;
};

// For tables a level must have. The fallback line is used when the table is absent and there is no
// node to take a line from.
const toml::table& tableOf(const toml::table& root, std::string_view k, std::size_t fallbackLine) {
    const toml::node* n = root.get(k);
    if (!n) throw Fault{fallbackLine, std::string(k), "missing; add a [" + std::string(k) + "] table"};
    const toml::table* t = n->as_table();
    if (!t) throw Fault{lineOf(*n), std::string(k), "must be a table, written [" + std::string(k) + "]"};
    return *t;
}

// Null means the key is absent, which is allowed and gives no entries. A non-null result holds
// only tables, so the loops in parseRoot() can dereference as_table() unchecked.
const toml::array* tablesOf(const toml::table& root, std::string_view k) {
    const toml::node* n = root.get(k);
    if (!n) return nullptr;
    const toml::array* a = n->as_array();
    if (!a || !a->is_array_of_tables())
        throw Fault{lineOf(*n), std::string(k),
                    "entries must be written as [[" + std::string(k) + "]] tables"};
    return a;
}

// Returns the position in the table, which callers cast straight to the enum. The rows must
// therefore stay in enum order, or a file's kind would silently become another one.
template <std::size_t N>
std::size_t kindIndex(const std::array<KindName, N>& kinds, const Section& s, std::string_view what) {
    std::string name = s.text("kind");
    for (std::size_t i = 0; i < N; ++i)
        if (kinds[i].name == name) return i;
    // Joins the names as a sentence would: three kinds a, b and c come out as "a, b or c".
    std::string list;
    for (std::size_t i = 0; i < N; ++i)
        list += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(kinds[i].name);
    throw Fault{lineOf(*s.node("kind")), s.key("kind"),
                "unknown " + std::string(what) + " kind \"" + name + "\" (use " + list + ")"};
}

// Height above the seabed at which things may stand or swim.
constexpr double kMaxHeight = 60.0;
// Applies to scenery, which may be sunk a little into the ground; enemies and their path points
// must be at 0 or above.
constexpr double kMinHeight = -5.0;

// The seabed is centred on the origin, so the limit is half its size: with size 200, x = 100 is
// accepted and x = 120 is a fault. Axis 1, the height, is left to the callers.
void onSeabed(Vec3 p, const LevelTerrain& terrain, std::size_t line, const std::string& key) {
    const float half = terrain.size * 0.5f;
    for (int axis : {0, 2}) {
        if (std::fabs(p[axis]) > half)
            throw Fault{line, key,
                        std::string(axis == 0 ? "x" : "z") + " = " + fmt(p[axis]) +
                            " lies off the seabed; keep x and z within " + fmt(-half) + " to " + fmt(half) +
                            " (terrain.size / 2)"};
    }
}

// Reads in a fixed order because later checks use earlier results: positions need the terrain
// size, and the quota needs the level number and the finished enemy list.
LevelData parseRoot(const toml::table& root, int expectedLevel) {
    LevelData d;
    Section top(root, "", 1);
    top.onlyKeys({"level", "name", "rig", "terrain", "mood", "start", "scenery", "enemies"});
    d.level = static_cast<int>(top.whole("level", 1, kLevelCount));
    // An expected level of 0 means the caller does not mind which level the file holds; otherwise
    // a file copied under another number is refused.
    if (expectedLevel != 0 && d.level != expectedLevel)
        throw Fault{lineOf(*top.node("level")), "level",
                    "the file says " + std::to_string(d.level) + " but it is loaded as level " +
                        std::to_string(expectedLevel) + "; set level = " + std::to_string(expectedLevel)};
    d.name = top.text("name", "");
    const std::string rig = top.text("rig");
    if (rig == "follow")
        d.rig = VehicleRig::Follow;
    else if (rig == "vehicle")
        d.rig = VehicleRig::Vehicle;
    else if (rig == "gunrun")
        d.rig = VehicleRig::GunRun;
    else
        throw Fault{lineOf(*top.node("rig")), "rig",
                    "unknown rig \"" + rig + "\" (use follow, vehicle or gunrun)"};

    {
        const toml::table& t = tableOf(root, "terrain", 1);
        Section s(t, "terrain", lineOf(t));
        s.onlyKeys({"seed", "size", "amplitude", "colour"});
        d.terrain.seed = static_cast<unsigned>(s.whole("seed", 0, 0x7fffffff));
        d.terrain.size = static_cast<float>(s.number("size", 200.0, 1000.0));
        d.terrain.amplitude = static_cast<float>(s.number("amplitude", 0.0, 30.0));
        d.terrain.colour = s.triple("colour", 0.0, 1.0, "[0.76, 0.68, 0.5]");
    }
    {
        const toml::table& t = tableOf(root, "mood", 1);
        Section s(t, "mood", lineOf(t));
        s.onlyKeys({"fog_colour", "fog_density", "ambient", "light_colour", "light_intensity"});
        d.mood.fogColour = s.triple("fog_colour", 0.0, 1.0, "[0.05, 0.25, 0.35]");
        d.mood.fogDensity = static_cast<float>(s.number("fog_density", 0.0, 0.1));
        // The value already in d.mood serves as the fallback, so the defaults for optional mood
        // keys live in the struct and not here.
        d.mood.ambient = s.triple("ambient", 0.0, 1.0, "[0.25, 0.32, 0.38]", d.mood.ambient);
        d.mood.lightColour = s.triple("light_colour", 0.0, 1.0, "[0.75, 0.9, 1.0]", d.mood.lightColour);
        d.mood.lightIntensity =
            static_cast<float>(s.number("light_intensity", 0.0, 4.0, d.mood.lightIntensity));
    }
    {
        const toml::table& t = tableOf(root, "start", 1);
        Section s(t, "start", lineOf(t));
        s.onlyKeys({"position", "yaw"});
        d.start.position = s.triple("position", -500.0, 500.0, "[0, 0, 0]");
        d.start.yaw = static_cast<float>(s.number("yaw", -360.0, 360.0, 0.0));
        onSeabed(d.start.position, d.terrain, lineOf(*s.node("position")), s.key("position"));
    }

    if (const toml::array* items = tablesOf(root, "scenery")) {
        for (std::size_t i = 0; i < items->size(); ++i) {
            const toml::table& t = *items->get(i)->as_table();
            Section s(t, "scenery[" + std::to_string(i) + "]", lineOf(t));
            s.onlyKeys({"kind", "position", "yaw", "scale", "length", "width", "tag"});
            SceneryItem item;
            item.line = static_cast<int>(lineOf(t));
            // Read before the sizes and the tag, since their defaults depend on the kind.
            item.kind = static_cast<SceneryKind>(kindIndex(kSceneryKinds, s, "scenery"));
            item.position = s.triple("position", -500.0, 500.0, "[x, 0, z]");
            // triple() let every axis run from -500 to 500, so the height is narrowed here. It
            // counts from the seabed, not from a fixed level: LevelBuilder passes enemy positions
            // through onGround(), for instance.
            if (item.position.y < kMinHeight || item.position.y > kMaxHeight)
                throw Fault{lineOf(*s.node("position")), s.key("position[1]"),
                            fmt(item.position.y) + " is out of range; the height above the seabed must be " +
                                fmt(kMinHeight) + " to " + fmt(kMaxHeight)};
            onSeabed(item.position, d.terrain, lineOf(*s.node("position")), s.key("position"));
            item.yaw = static_cast<float>(s.number("yaw", -360.0, 360.0, 0.0));
            item.scale = static_cast<float>(s.number("scale", 0.1, 20.0, 1.0));
            // Taken for every kind, including those whose default is just 1.
            item.length =
                static_cast<float>(s.number("length", 1.0, 1000.0, defaultSceneryLength(item.kind)));
            item.width = static_cast<float>(s.number("width", 0.5, 200.0, defaultSceneryWidth(item.kind)));
            item.tag = s.has("tag") ? s.text("tag") : std::string(defaultSceneryTag(item.kind));
            d.scenery.push_back(std::move(item));
        }
    }

    if (const toml::array* list = tablesOf(root, "enemies")) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const toml::table& t = *list->get(i)->as_table();
            Section s(t, "enemies[" + std::to_string(i) + "]", lineOf(t));
            s.onlyKeys({"kind", "tag", "position", "path", "speed", "health", "shot_speed"});
            LevelEnemy e;
            e.line = static_cast<int>(lineOf(t));
            e.kind = static_cast<EnemyKind>(kindIndex(kEnemyKindNames, s, "enemy"));
            e.tag = s.text("tag", defaultEnemyTag(e.kind));
            e.position = s.triple("position", -500.0, 500.0, "[x, 5, z]");
            if (e.position.y < 0.0f || e.position.y > kMaxHeight)
                throw Fault{lineOf(*s.node("position")), s.key("position[1]"),
                            fmt(e.position.y) +
                                " is out of range; the height above the seabed must be 0 to " +
                                fmt(kMaxHeight)};
            onSeabed(e.position, d.terrain, lineOf(*s.node("position")), s.key("position"));
            e.speed = static_cast<float>(s.number("speed", 0.5, 30.0, 4.0));
            // Left out, health keeps the struct's initial value. The lower limit of 0.1 also
            // matters to applyLevelTuning() in LevelBuilder.cpp, which applies only values above 0
            // as the bar's starting fill.
            if (const toml::node* h = s.node("health")) {
                if (!enemyKindInfo(e.kind).killable)
                    throw Fault{lineOf(*h), s.key("health"),
                                "a " + std::string(enemyKindInfo(e.kind).fileName) +
                                    " cannot be destroyed and has no health; remove health"};
                e.health = static_cast<float>(s.number("health", 0.1, 1.0));
            }
            // Refused for kinds that do not shoot, so a setting without effect is reported rather
            // than ignored. As with health, only a value above 0 is applied to the enemy later.
            if (const toml::node* v = s.node("shot_speed")) {
                if (!enemyKindInfo(e.kind).shoots)
                    throw Fault{lineOf(*v), s.key("shot_speed"),
                                "a " + std::string(enemyKindInfo(e.kind).fileName) +
                                    " does not shoot; remove shot_speed"};
                e.shotSpeed = static_cast<float>(s.number("shot_speed", 2.0, 60.0));
            }
            if (const toml::node* p = s.node("path")) {
                if (!enemyKindInfo(e.kind).patrols)
                    throw Fault{lineOf(*p), s.key("path"),
                                "a " + std::string(enemyKindInfo(e.kind).fileName) +
                                    " hunts its prey and follows no path; remove path"};
                const toml::array* pts = p->as_array();
                if (!pts)
                    throw Fault{lineOf(*p), s.key("path"),
                                "must be a list of points, e.g. [[0, 5, 40], [20, 5, 60], [0, 5, 80]]"};
                // Counted before any point is read, so a list of the wrong length is reported as
                // such even when its points are also bad.
                if (pts->size() < 3 || pts->size() > 6)
                    throw Fault{lineOf(*p), s.key("path"),
                                "has " + std::to_string(pts->size()) + " points; a patrol needs 3 to 6"};
                for (std::size_t k = 0; k < pts->size(); ++k) {
                    const std::string key = s.key("path") + "[" + std::to_string(k) + "]";
                    Vec3 q = Section::vec3(*pts->get(k), key, -500.0, 500.0, "[x, 5, z]");
                    if (q.y < 0.0f || q.y > kMaxHeight)
                        throw Fault{lineOf(*pts->get(k)), key,
                                    "height " + fmt(q.y) + " is out of range; use 0 to " + fmt(kMaxHeight)};
                    // Points get the same limits as the enemy's own position, but each is reported
                    // under its own key and line, such as enemies[0].path[2].
                    onSeabed(q, d.terrain, lineOf(*pts->get(k)), key);
                    e.path.push_back(q);
                }
            } else if (enemyKindInfo(e.kind).patrols) {
                throw Fault{s.line(), s.key("path"),
                            "missing; add path = [[x, y, z], ...] with 3 to 6 patrol points"};
            }
            d.enemies.push_back(std::move(e));
        }
    }

    // Done last, once all enemies are known. With a quota of 5, a level of four killable enemies
    // and one that cannot be destroyed is refused, as its goal could not be met.
    const int quota = levelQuota(d.level);
    if (d.killableEnemies() < quota) {
        std::size_t line = root.contains("enemies") ? lineOf(*root.get("enemies")) : 1;
        throw Fault{line, "enemies",
                    "level " + std::to_string(d.level) + " has " + std::to_string(d.killableEnemies()) +
                        " enemies that can be destroyed but its quota is " + std::to_string(quota) +
                        "; add [[enemies]] entries (a chaser does not count)"};
    }
    return d;
}

}  // namespace

// Counts by kind alone; an enemy's health setting plays no part.
int LevelData::killableEnemies() const {
    return static_cast<int>(std::count_if(
        enemies.begin(), enemies.end(), [](const LevelEnemy& e) { return enemyKindInfo(e.kind).killable; }));
}

int LevelData::sharkCount() const {
    return static_cast<int>(std::count_if(enemies.begin(), enemies.end(),
                                          [](const LevelEnemy& e) { return e.kind == EnemyKind::Shark; }));
}

// The enum value indexes the table directly, so only real SceneryKind values may be passed. The
// view points into static data and stays valid for the whole run.
std::string_view sceneryKindName(SceneryKind kind) {
    return kSceneryKinds[static_cast<std::size_t>(kind)].name;
}

std::string_view enemyKindName(EnemyKind kind) {
    return enemyKindInfo(kind).fileName;
}

std::string_view defaultSceneryTag(SceneryKind kind) {
    return kSceneryKinds[static_cast<std::size_t>(kind)].tag;
}

std::string_view defaultEnemyTag(EnemyKind kind) {
    return enemyKindInfo(kind).tag;
}

// Lengths for kinds laid out as a strip or patch; 1 is a neutral value for the others. It must
// stay within the 1 to 1000 the parser accepts, because fallbacks skip the range check.
float defaultSceneryLength(SceneryKind kind) {
    switch (kind) {
        case SceneryKind::Road:
            return 60.0f;
        case SceneryKind::Water:
            return 24.0f;
        case SceneryKind::Grass:
            return 14.0f;
        default:
            return 1.0f;
    }
}

float defaultSceneryWidth(SceneryKind kind) {
    switch (kind) {
        case SceneryKind::Road:
            return 8.0f;
        case SceneryKind::Water:
            return 8.0f;
        case SceneryKind::Grass:
            return 14.0f;
        default:
            return 1.0f;
    }
}

// Grows linearly with scale, so a rock at scale 2 gives 7.2. Kinds not listed give 0, and length
// and width are not considered, even for roads.
float sceneryBlockRadius(const SceneryItem& item) {
    switch (item.kind) {
        case SceneryKind::Rock:
            return 3.6f * item.scale;
        case SceneryKind::Wreck:
            return 9.5f * item.scale;
        case SceneryKind::Lamp:
            return 0.4f * item.scale;
        case SceneryKind::Digger:
            return 4.5f * item.scale;
        case SceneryKind::TrafficCar:
            return 2.6f * item.scale;
        default:
            return 0.0f;
    }
}

// On failure returns nullopt and, if error is not null, sets it to a text like "level03.toml:12:
// enemies[0].speed: 45 is out of range; use 0.5 to 30". On success error is left untouched, so
// test the result and not the string.
std::optional<LevelData> parseLevel(std::string_view text, std::string_view sourceName, std::string* error,
                                    int expectedLevel) {
    auto fail = [&](std::size_t line, const std::string& message) -> std::optional<LevelData> {
        if (error) *error = std::string(sourceName) + ":" + std::to_string(line) + ": " + message;
        return std::nullopt;
    };
    // Runs on the raw text before the TOML parser sees it, and its fault is reported in the same
    // form.
    if (auto fault = checkTomlText(text)) return fail(fault->line, fault->message);
    try {
        toml::table root = toml::parse(text, sourceName);
        // The result owns copies of its values, so nothing in it refers to root, which is
        // destroyed on return.
        return parseRoot(root, expectedLevel);
    } catch (const toml::parse_error& e) {
        return fail(e.source().begin.line, "syntax error: " + std::string(e.description()) +
                                               " (check the quotes, brackets and commas)");
    } catch (const Fault& f) {
        return fail(f.line, f.key + ": " + f.message);
    }
}

// Passes 0 as the expected level, so a file may hold any level from 1 to kLevelCount whatever its
// name.
std::optional<LevelData> loadLevelFile(const std::string& path, std::string* error) {
    return loadLevelFile(path, path, error, 0);
}

std::optional<LevelData> loadLevelFile(const std::string& path, std::string_view displayName,
                                       std::string* error, int expectedLevel) {
    std::string text, why;
    if (!GameFiles::readFile(path, text, why)) {
        if (error) *error = std::string(displayName) + ": cannot be read; check that the file exists";
        return std::nullopt;
    }
    return parseLevel(text, displayName, error, expectedLevel);
}

// Pads to two digits: level 3 gives "level03.toml".
std::string levelFileName(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.toml", level);
    return name;
}

std::optional<LevelData> loadLevel(int level, std::string* error, const std::string& dataDir) {
    // Checked before a file name is formed, so a bad number gives the valid range instead of a
    // complaint about an unreadable file.
    if (level < 1 || level > kLevelCount) {
        if (error)
            *error = "level " + std::to_string(level) + " does not exist; levels are 1 to " +
                     std::to_string(kLevelCount);
        return std::nullopt;
    }
    const std::string file = levelFileName(level);
    // An empty dataDir selects the game's own data path; a given one must contain a "levels"
    // folder.
    const std::string path =
        dataDir.empty() ? GameFiles::dataPath("levels/" + file) : dataDir + "/levels/" + file;
    return loadLevelFile(path, path, error, level);
}

// All or nothing: the first level that fails ends the loop and its message is the one left in
// error. On success level n is at index n - 1.
std::optional<std::vector<LevelData>> loadAllLevels(std::string* error, const std::string& dataDir) {
    std::vector<LevelData> out;
    for (int n = 1; n <= kLevelCount; ++n) {
        auto d = loadLevel(n, error, dataDir);
        if (!d) return std::nullopt;
        out.push_back(std::move(*d));
    }
    return out;
}

}  // namespace ts
