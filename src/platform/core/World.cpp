/*
 * Runs the life of a scene graph: objects are built or cloned, brought to life, walked once per
 * frame, then taken down in stages. Creation, spawning and activation all end in goLive, which
 * puts a behaviour into the per-frame lists and the start queue; goDormant takes it out again.
 * Destroying only marks, notifies and unlinks, and the memory stays in the graveyard lists until
 * freeGraveyard, so raw pointers held further up the call stack outlast a destroy made by a
 * handler. As handlers can change nearly everything mid-loop, loops here use indices, fixed counts
 * or lists moved into locals. Sequences are coroutines owned by their entries and resumed between
 * the update and late walks.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cstdlib>

#include "platform/log/Check.h"
#include "platform/log/Log.h"

namespace ts {

namespace {
std::vector<World*>& liveWorlds() {
    // Built on first use, so a World constructed during static initialisation still finds the list
    // ready. The order is creation order, which the destructor relies on to pick the newest
    // survivor.
    static std::vector<World*> worlds;
    return worlds;
}
// Slack in seconds for time comparisons: sums of binary fractions can land just under the intended
// value, which would otherwise delay a step or a wake-up by a whole frame.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

World* World::current_ = nullptr;

World::World() {
    liveWorlds().push_back(this);
    current_ = this;
}

World::~World() {
    teardownScene();
    // Cleared before the owned host is freed so that physics_ does not dangle; a host passed
    // through setPhysics is merely forgotten, since the world does not own it.
    physics_ = nullptr;
    ownedPhysics_.reset();  // after the scene: its components release their bodies first
    auto& all = liveWorlds();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // With worlds A, B and C created in that order, destroying the current C makes B current.
    // Destroying a world that is not current changes nothing for the others.
    if (current_ == this) current_ = all.empty() ? nullptr : all.back();
}

void World::noCurrentWorld() {
    TS_CHECK_OR_ABORT(current_, "no World exists: create one before running scripts");
    std::abort();  // not reached: the check stops the process
}
void World::makeCurrent() {
    current_ = this;
}

// ---------------------------------------------------------------- scenes

void World::registerScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder; a scene already loaded under that name is not
    // touched.
    scenes_[std::move(name)] = std::move(builder);
}

bool World::hasScene(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

std::vector<std::string> World::sceneNames() const {
    std::vector<std::string> out;
    for (auto& [name, _] : scenes_) out.push_back(name);
    return out;
}

void World::loadScene(std::string_view name) {
    if (!hasScene(name)) {
        Log::error("no scene named \"" + std::string(name) + "\" is registered; the load is ignored");
        return;
    }
    // One slot only, so the last valid request before the next frame wins.
    pendingScene_ = std::string(name);
}

void World::reloadScene() {
    // Does nothing until a first scene has been loaded, and otherwise replaces a load that is
    // already pending.
    if (!sceneName_.empty()) pendingScene_ = sceneName_;
}

void World::applySceneLoad() {
    if (pendingScene_.empty()) return;
    // The request is taken out before teardown, so a loadScene made by an onDestroy handler or by
    // the builder itself is kept and applied on the following frame.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    teardownScene();
    // Set after teardown: handlers that run while the old scene goes still read its name.
    sceneName_ = name;
    ++sceneLoads_;
    auto it = scenes_.find(name);
    if (it == scenes_.end()) return;
    // Holds every new object back until the builder has returned. The scope closes at the end of
    // this function, so onStart for the new scene still runs in this same frame.
    BuildScope scope(*this);
    it->second(*this);
}

void World::teardownScene() {
    // Sequences end while their owners still exist, because destroying a coroutine frame runs the
    // destructors of its locals.
    for (auto& e : sequences_) cancelEntry(*e);
    sequences_.clear();
    endOfFrame_.clear();
    delayed_.clear();
    // Copy the root list: onDestroy handlers may spawn or reparent while the scene goes.
    while (!roots_.empty()) destroy(roots_.back().get());
    while (!templates_.empty()) {
        GameObject* t = templates_.back().get();
        markDestroyed(*t);
        graveyard_.push_back(std::move(templates_.back()));
        templates_.pop_back();
    }
    // The handlers that ran during destruction may have started sequences, so the list is emptied
    // a second time before memory is freed.
    for (auto& e : sequences_) cancelEntry(*e);
    sequences_.clear();
    freeGraveyard();
    // Going dormant leaves null slots behind rather than shortening the lists; with the scene gone
    // the slots are dropped outright.
    for (auto& l : lists_) {
        l.items.clear();
        l.stretches.clear();
    }
    startQueue_.clear();
    tags_.clear();
    builtWhileBuilding_.clear();
    // Physics and the systems are told last, when the scene's objects have already been freed, so
    // they must not reach for them here.
    if (physics_) physics_->sceneUnloaded();
    for (auto* s : systems_) s->sceneUnloaded(*this);
}

// ---------------------------------------------------------------- objects

GameObject* World::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    if (parent) {
        raw->linkParent(parent);
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    // Outside a scope nothing needs to be done: a new object has no components yet, and each one
    // added later goes live through componentAttached.
    if (building()) builtWhileBuilding_.emplace_back(raw);
    return raw;
}

GameObject* World::createTemplate(std::string name) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    obj->template_ = true;
    GameObject* raw = obj.get();
    // Kept apart from roots_, so lookups that walk the scene do not meet it, and not queued for
    // the end of a build scope.
    templates_.push_back(std::move(obj));
    return raw;
}

void World::endBuild() {
    // Only the outermost scope acts. With depth 2 the inner close leaves 1 and returns; the outer
    // close reaches 0 and brings the objects to life.
    if (--buildDepth_ > 0) return;
    // Moved to a local because onCreate may open and close a scope of its own, which runs this
    // function again on a fresh list. An object listed twice does no harm, as goLive skips what is
    // already created and live.
    auto built = std::move(builtWhileBuilding_);
    builtWhileBuilding_.clear();
    for (auto& ref : built) {
        GameObject* o = ref.get();
        if (!o || !o->activeInHierarchy()) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            // Checked before each component, since the previous one's onCreate or onEnable may
            // have deactivated or destroyed the object.
            if (!o->activeInHierarchy()) break;
            goLive(*o->components_[i]);
        }
    }
}

void World::adoptRoot(std::unique_ptr<GameObject> obj) {
    obj->linkParent(nullptr);
    if (obj->template_) {
        templates_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
}

// Hands ownership to the caller and keeps the order of the remaining entries. Returns null when
// the object is in neither list, for example because it has a parent.
std::unique_ptr<GameObject> World::releaseRoot(GameObject* obj) {
    for (auto* list : {&roots_, &templates_}) {
        auto it = std::find_if(list->begin(), list->end(), [&](auto& r) { return r.get() == obj; });
        if (it != list->end()) {
            auto out = std::move(*it);
            list->erase(it);
            return out;
        }
    }
    return nullptr;
}

namespace {
// Copies a single object without children, components, tag or active flag; spawn walks the tree
// and fills those in. The template flag is not carried over either, so copies of a template are
// ordinary scene objects.
std::unique_ptr<GameObject> cloneTree(World& world, const GameObject& src, CloneContext& ctx) {
    auto copy = std::make_unique<GameObject>(world, src.name());
    ctx.map[&src] = copy.get();
    copy->setLayer(src.layer());
    copy->transform().setLocalPosition(src.transform().localPosition());
    copy->transform().setLocalRotation(src.transform().localRotation());
    copy->transform().setLocalScale(src.transform().localScale());
    return copy;
}
}  // namespace

GameObject* World::spawn(const GameObject& original, GameObject* parent) {
    if (original.destroyed()) return nullptr;
    CloneContext ctx;
    CloneContext*& slot = CloneContext::current();
    // The previous context is put back once references are remapped, so a spawn nested inside
    // another's copying does not displace the outer one.
    CloneContext* outer = slot;
    slot = &ctx;

    // Copy objects first, then components, so references between them can be pointed at copies.
    struct Pair {
        const GameObject* src;
        GameObject* dst;
    };
    std::vector<Pair> order;
    std::unique_ptr<GameObject> root = cloneTree(*this, original, ctx);
    order.push_back({&original, root.get()});
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Taken by value, since the push_back below can reallocate the vector. The list doubles as
        // the work queue: it grows as children are found, parents always ahead of their children.
        auto [src, dst] = order[i];
        dst->activeSelf_ = src->activeSelf_;
        for (auto& ch : src->children_) {
            auto c = cloneTree(*this, *ch, ctx);
            c->linkParent(dst);
            order.push_back({ch.get(), c.get()});
            dst->children_.push_back(std::move(c));
        }
    }
    for (auto [src, dst] : order) {
        for (auto& c : src->components_) {
            auto cc = c->clone();
            ctx.map[c.get()] = cc.get();
            // Owner and transform are set directly instead of through the attach path, so no
            // component goes live while the tree is half copied.
            cc->owner_ = dst;
            cc->transform_ = &dst->transform();
            dst->components_.push_back(std::move(cc));
        }
    }
    // Must wait until every object and component is in the map; a component may refer to one that
    // is copied after it.
    ctx.remapAll();
    slot = outer;

    GameObject* raw = root.get();
    for (auto [src, dst] : order)
        if (!src->tag_.empty()) {
            dst->tag_ = src->tag_;
            // The tag was written straight into the field, so the index has to be updated by hand
            // here.
            tags_[dst->tag_].push_back(dst);
        }
    if (parent) {
        raw->linkParent(parent);
        parent->children_.push_back(std::move(root));
    } else {
        roots_.push_back(std::move(root));
    }
    if (building()) {
        for (auto [src, dst] : order) builtWhileBuilding_.emplace_back(dst);
    } else if (raw->activeInHierarchy()) {
        bringToLife(*raw);
    }
    return raw;
}

GameObject* World::spawn(const GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    // Place before anything comes to life, so onCreate sees the final pose.
    GameObject* obj = nullptr;
    {
        BuildScope scope(*this);
        obj = spawn(original, parent);
        if (obj) obj->transform().setPositionAndRotation(position, rotation);
    }
    return obj;
}

void World::bringToLife(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    // Indexed with the size read afresh, so components added by an onCreate are reached too.
    // Parents come to life before their children.
    for (std::size_t i = 0; i < root.components_.size(); ++i) {
        if (!root.activeInHierarchy()) return;
        goLive(*root.components_[i]);
    }
    for (std::size_t i = 0; i < root.children_.size(); ++i) {
        GameObject* ch = root.children_[i].get();
        if (ch->activeSelf_) bringToLife(*ch);
    }
}

// May be called repeatedly: onCreate runs once per component, even a disabled one, while onEnable
// runs at each change from dormant to live.
void World::goLive(Component& c) {
    if (!c.owner_ || c.owner_->destroyed_) return;
    if (!c.created_) {
        c.created_ = true;
        c.onCreate();
    }
    // Everything is tested again because onCreate may have disabled the component, or deactivated
    // or destroyed its object.
    if (!c.enabled_ || c.live_ || !c.owner_->activeInHierarchy() || !c.alive()) return;
    c.live_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        listAdd(kUpdate, *b);
        listAdd(kLate, *b);
        listAdd(kPhysics, *b);
        // pendingStart_ keeps a behaviour that is toggled several times before its start from
        // being queued twice.
        if (!b->started_ && !b->pendingStart_) {
            b->pendingStart_ = true;
            startQueue_.emplace_back(b);
        }
    }
    c.onEnable();
}

void World::goDormant(Component& c) {
    if (!c.live_) return;
    // Cleared before onDisable, so a handler that leads back here finds nothing left to do.
    c.live_ = false;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        listRemove(kUpdate, *b);
        listRemove(kLate, *b);
        listRemove(kPhysics, *b);
    }
    c.onDisable();
}

void World::componentAttached(Component& c) {
    GameObject& o = *c.owner_;
    if (o.isTemplate()) return;
    if (building()) {
        builtWhileBuilding_.emplace_back(&o);
        return;
    }
    if (o.activeInHierarchy()) goLive(c);
}

void World::componentEnabledChanged(Component& c) {
    // A component without onCreate yet is left alone; whatever brings its object to life later
    // reads the enabled flag then.
    if (!c.owner_ || !c.created_ || !c.owner_->activeInHierarchy()) return;
    if (c.enabled_) {
        goLive(c);
    } else {
        goDormant(c);
    }
}

void World::objectActivationChanged(GameObject& obj, bool wasActive) {
    bool now = obj.activeInHierarchy();
    if (now == wasActive || obj.isTemplate()) return;
    if (now && building()) {
        builtWhileBuilding_.emplace_back(&obj);
        return;
    }
    if (now) {
        // Children that were built while inactive come to life with their parent.
        std::vector<GameObject*> stack{&obj};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy()) continue;
            for (std::size_t i = 0; i < o->components_.size(); ++i) goLive(*o->components_[i]);
            // Pushed in reverse so that they pop in scene order. Subtrees that are switched off
            // themselves stay dormant even though their parent is now active.
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
                if ((*it)->activeSelf_) stack.push_back(it->get());
        }
    } else {
        std::vector<GameObject*> stack{&obj};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            // All sequences on the object stop before any onDisable runs, so no handler sees a
            // sibling's sequence still pending.
            for (auto& c : o->components_) {
                if (auto* b = dynamic_cast<Behaviour*>(c.get())) stopSequences(*b);
            }
            for (std::size_t i = 0; i < o->components_.size(); ++i) goDormant(*o->components_[i]);
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
                if ((*it)->activeSelf_) stack.push_back(it->get());
        }
    }
}

void World::tagChanged(GameObject& obj, const std::string& oldTag) {
    if (!oldTag.empty()) {
        auto it = tags_.find(oldTag);
        if (it != tags_.end()) std::erase(it->second, &obj);
    }
    if (!obj.tag_.empty() && !obj.destroyed_) tags_[obj.tag_].push_back(&obj);
}

void World::markDestroyed(GameObject& obj) {
    std::vector<GameObject*> all;
    std::vector<GameObject*> stack{&obj};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        all.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
    // The whole subtree is flagged before any handler runs, which keeps goLive from reviving parts
    // of it and makes a nested destroy of a child return at once.
    for (GameObject* o : all) o->destroyed_ = true;
    for (GameObject* o : all) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (auto* b = dynamic_cast<Behaviour*>(&c)) stopSequences(*b);
            goDormant(c);
        }
    }
    // A separate pass, so each onDestroy runs when the entire subtree is dormant but its objects
    // have not yet ended their life. Components that never had onCreate get no onDestroy.
    for (GameObject* o : all) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.created_) c.onDestroy();
            c.endLife();
        }
        if (!o->tag_.empty()) {
            auto it = tags_.find(o->tag_);
            if (it != tags_.end()) std::erase(it->second, o);
        }
    }
    for (GameObject* o : all) o->endLife();
}

void World::destroy(GameObject* obj) {
    if (!obj || obj->destroyed_) return;
    // Handlers run while the object is still linked, so they can see its parent and siblings; its
    // place is looked up only afterwards, as they may have changed the list.
    markDestroyed(*obj);
    std::unique_ptr<GameObject> owned;
    if (GameObject* p = obj->parent_) {
        auto& sib = p->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [&](auto& c) { return c.get() == obj; });
        if (it != sib.end()) {
            owned = std::move(*it);
            sib.erase(it);
        }
    } else {
        owned = releaseRoot(obj);
    }
    if (owned) graveyard_.push_back(std::move(owned));
}

void World::destroy(GameObject* obj, double delaySeconds) {
    if (!obj || obj->destroyed_) return;
    // Measured in game time, so a time scale of zero holds it back. At game time 10.0 a delay of
    // 0.5 falls due at 10.5; a negative delay counts as zero and is due at the next end of frame.
    delayed_.emplace_back(Ref<GameObject>(obj), gameTime_ + std::max(0.0, delaySeconds));
}

void World::destroyAtEndOfFrame(GameObject* obj) {
    if (obj && !obj->destroyed_) endOfFrame_.emplace_back(obj);
}

void World::destroyComponent(Component* c) {
    if (!c || !c->owner_) return;
    GameObject& o = *c->owner_;
    if (auto* b = dynamic_cast<Behaviour*>(c)) stopSequences(*b);
    goDormant(*c);
    if (c->created_) c->onDestroy();
    c->endLife();
    auto it = std::find_if(o.components_.begin(), o.components_.end(), [&](auto& p) { return p.get() == c; });
    if (it != o.components_.end()) {
        // Kept until the graveyard is freed, so a component can destroy itself from its own method
        // and still return through it.
        componentGraveyard_.push_back(std::move(*it));
        o.components_.erase(it);
    }
}

GameObject* World::findWithTag(std::string_view tag) const {
    auto it = tags_.find(std::string(tag));
    if (it == tags_.end()) return nullptr;
    // Objects are held in the order they got the tag, so the earliest active one wins, not the
    // first in scene order.
    for (GameObject* o : it->second)
        if (o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = tags_.find(std::string(tag));
    if (it == tags_.end()) return out;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy()) out.push_back(o);
    return out;
}

GameObject* World::findByName(std::string_view name) const {
    GameObject* found = nullptr;
    forEachObject(
        [&](GameObject& o) {
            // The walk cannot stop early; testing found first keeps the first match in scene
            // order, at the cost of visiting the whole active scene.
            if (!found && o.name() == name && o.activeInHierarchy()) found = &o;
        },
        false);
    return found;
}

void World::forEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    std::vector<GameObject*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // Skips the object together with everything beneath it, as its children are never pushed.
        if (!includeInactive && !o->activeSelf_) continue;
        fn(*o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(it->get());
    }
}

// ---------------------------------------------------------------- walks

void World::listAdd(Hook hook, Behaviour& b) {
    // Indexed by Hook, so the order must match that enum.
    static constexpr unsigned bits[3] = {kUpdateHook, kLateUpdateHook, kPhysicsStepHook};
    // A behaviour enters just the lists whose hooks it declares, and at most once each: a slot of
    // 0 or more means it is already in.
    if (!(b.frameHooks_ & bits[hook]) || b.listSlot_[hook] >= 0) return;
    auto& list = lists_[hook];
    b.listSlot_[hook] = static_cast<int>(list.items.size());
    list.items.push_back(&b);
    list.extend(list.items.size() - 1, b.hookRuns_[hook]);
}

void World::listRemove(Hook hook, Behaviour& b) {
    int slot = b.listSlot_[hook];
    if (slot < 0) return;
    auto& list = lists_[hook];
    // The slot is nulled rather than erased, so a walk in progress keeps its indices. A behaviour
    // that is removed and added again goes to the end.
    if (slot < static_cast<int>(list.items.size()) && list.items[slot] == &b) list.items[slot] = nullptr;
    b.listSlot_[hook] = -1;
    list.dirty = true;
}

void World::compact(Hook hook) {
    auto& list = lists_[hook];
    // Never during a walk, since moving items would make it skip or repeat some. The list stays
    // dirty and is packed before the next walk.
    if (!list.dirty || list.walking) return;
    list.stretches.clear();
    std::size_t out = 0;
    for (Behaviour* b : list.items) {
        if (!b) continue;
        b->listSlot_[hook] = static_cast<int>(out);
        // Safe to write while reading, because out never passes the item being read. Items A,
        // null, B become A, B, with B's slot going from 2 to 1.
        list.items[out] = b;
        list.extend(out++, b->hookRuns_[hook]);
    }
    list.items.resize(out);
    list.dirty = false;
}

World::WalkSizes World::walkSizes() const {
    auto live = [](const HookList& l) {
        return static_cast<std::size_t>(
            std::count_if(l.items.begin(), l.items.end(), [](Behaviour* b) { return b; }));
    };
    return {live(lists_[kUpdate]), live(lists_[kLate]), live(lists_[kPhysics])};
}

// Behaviours that go live during the walk join the end of the list and wait for the next frame.
void World::walk(Hook hook) {
    compact(hook);
    auto& list = lists_[hook];
    list.walking = true;
    // Fixed at the start: later additions lie at n or beyond. The last stretch may grow to cover
    // them, which is why its end is cut to n below.
    const std::size_t n = list.items.size();
    for (std::size_t i = 0; i < list.stretches.size(); ++i) {
        // Copied, because a hook that makes something live can reallocate the stretches.
        const HookList::Stretch s = list.stretches[i];
        if (s.begin >= n) break;
        if (s.end - s.begin > 1) {
            s.run(list.items, s.begin, std::min(s.end, n));
            continue;
        }
        // A stretch of one is cheaper through the virtual hook than through its run.
        Behaviour* b = list.items[s.begin];
        // Null means removed since the last packing; not started means it went live after this
        // frame's starts.
        if (!b || !b->started_) continue;
        if (hook == kUpdate)
            b->onUpdate();
        else if (hook == kLate)
            b->onLateUpdate();
        else
            b->onPhysicsStep();
    }
    list.walking = false;
}

void World::runStarts() {
    // Behaviours made live by an onStart join a new queue and start next frame.
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
        Behaviour* b = ref.get();
        if (!b) continue;
        b->pendingStart_ = false;
        if (b->started_) continue;
        if (!b->live_) continue;  // queued again when it next goes live
        b->started_ = true;
        b->onStart();
    }
}

void World::runPhysics() {
    physicsAccum_ += frameTime_;
    int steps = 0;
    // A frame of 0.05 s from an empty accumulator runs two steps and leaves 0.01 for the next.
    while (physicsAccum_ + kTimeEpsilon >= kPhysicsStep) {
        // At normal speed the frame cap allows about 17 steps, so this limit needs a raised time
        // scale: at 2, a capped frame brings about 0.667 s, of which 20 steps use 0.4 and the rest
        // is dropped.
        if (steps == kMaxStepsPerFrame) {
            physicsAccum_ = 0.0;  // a slow frame drops its backlog instead of spiralling
            break;
        }
        physicsAccum_ -= kPhysicsStep;
        ++steps;
        inPhysics_ = true;
        stepTime_ = static_cast<float>(kPhysicsStep);
        walk(kPhysics);
        if (physics_) physics_->simulate(kPhysicsStep);
        // Contact handlers run outside the step: they read the frame's own time step, not the
        // fixed one.
        inPhysics_ = false;
        stepTime_ = static_cast<float>(frameTime_);
        if (physics_) physics_->dispatchContacts();
        ++physicsSteps_;
    }
    // The epsilon can let a step start on slightly too little time, leaving a tiny negative
    // remainder.
    if (physicsAccum_ < 0.0) physicsAccum_ = 0.0;
}

void World::addSystem(FrameSystem* system) {
    // Systems are not owned, so they must be removed before they die. They are called in the order
    // added.
    if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void World::removeSystem(FrameSystem* system) {
    std::erase(systems_, system);
}

void World::setTimeScale(float s) {
    // Negative values and NaN both become zero, which stops game time.
    timeScale_ = s > 0.0f ? s : 0.0f;
}

void World::runFrame(double realDt) {
    // Written as a negated test so that NaN is caught along with negative values.
    if (!(realDt >= 0.0)) realDt = 0.0;
    realTime_ += realDt;
    // Real time above advances by the full amount, while game time is limited: a 2 s stall adds 2
    // s to one and a third of a second to the other at normal speed.
    unscaledFrameTime_ = std::min(realDt, kMaxFrameTime);
    frameTime_ = unscaledFrameTime_ * timeScale_;
    gameTime_ += frameTime_;
    stepTime_ = static_cast<float>(frameTime_);
    ++frameCount_;

    applySceneLoad();
    runStarts();
    runPhysics();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->beforeUpdate(*this);
    walk(kUpdate);
    resumeSequences();
    walk(kLate);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->afterLateUpdate(*this);
    endOfFrame();
    freeGraveyard();
}

void World::endOfFrame() {
    // Requests made by handlers during these destroys go into the emptied list and wait for the
    // next frame.
    auto now = std::move(endOfFrame_);
    endOfFrame_.clear();
    for (auto& ref : now) destroy(ref.get());
    if (!delayed_.empty()) {
        // Collected first, because destroy runs handlers that may add to delayed_ while it is
        // being filtered. The pointers stay valid even if one destroy takes another with it, as
        // memory is freed later.
        std::vector<GameObject*> due;
        std::erase_if(delayed_, [&](auto& d) {
            if (!d.first) return true;
            if (gameTime_ + kTimeEpsilon >= d.second) {
                due.push_back(d.first.get());
                return true;
            }
            return false;
        });
        for (GameObject* o : due) destroy(o);
    }
}

void World::freeGraveyard() {
    // Freeing may run destructors that destroy more; loop until settled.
    while (!graveyard_.empty() || !componentGraveyard_.empty()) {
        // The locals free their contents at the end of each pass, after the member lists are empty
        // and ready to take new entries.
        auto objs = std::move(graveyard_);
        graveyard_.clear();
        auto comps = std::move(componentGraveyard_);
        componentGraveyard_.clear();
    }
}

// ---------------------------------------------------------------- sequences

void World::startSequence(Behaviour& owner, Sequence seq) {
    // Ownership of the coroutine passes to this function, so a refused sequence must be destroyed
    // here.
    Sequence::Handle h = seq.release();
    if (!h) return;
    if (!owner.owner() || !owner.gameObject().activeInHierarchy() || !owner.alive()) {
        h.destroy();
        Log::error("a sequence cannot start on an inactive object: " +
                   (owner.owner() ? owner.gameObject().path() : std::string("(detached)")));
        return;
    }
    auto entry = std::make_unique<SequenceEntry>();
    entry->world = this;
    entry->handle = h;
    entry->owner = &owner;
    entry->ownerLife = owner.life_;
    SequenceEntry* e = entry.get();
    h.promise().entry = e;
    sequences_.push_back(std::move(entry));

    SequenceEntry* outer = runningEntry_;
    runningEntry_ = e;
    e->running = true;
    // Runs at once up to the first wait, inside the caller's own call. The entry is on the heap,
    // so e stays valid if this starts further sequences and the list reallocates.
    h.resume();
    e->running = false;
    runningEntry_ = outer;
    if (h.done() || e->cancelled) cancelEntry(*e);
}

void World::suspendCurrent(Sequence::Handle h, const WaitSpec& wait) {
    SequenceEntry* e = h.promise().entry;
    if (!e) return;
    e->wait = wait;
    // Timed waits compare against this, so even a wait of zero seconds lasts until a later frame.
    e->suspendedFrame = frameCount_;
    switch (wait.kind) {
        case WaitSpec::Kind::GameTime:
            e->wakeAt = gameTime_ + wait.seconds;
            break;
        case WaitSpec::Kind::GameTimeAt:
            e->wakeAt = wait.seconds;
            break;
        case WaitSpec::Kind::RealTime:
            e->wakeAt = realTime_ + wait.seconds;
            break;
        case WaitSpec::Kind::NextFrame:
            // A sequence that suspends in onUpdate of frame 7 wakes in frame 8, although frame 7's
            // resume pass is still to come.
            e->wakeFrame = frameCount_ + 1;
            break;
    }
}

void World::cancelEntry(SequenceEntry& e) {
    if (e.finished) return;
    // A coroutine cannot be destroyed from within its own body. If it destroys its own object, it
    // is only flagged here, and the code that resumed it ends it once control returns.
    if (e.running) {
        e.cancelled = true;  // ends when it next suspends
        return;
    }
    // Marked finished and detached from the handle first, since destructors inside the coroutine
    // frame may lead back here.
    e.finished = true;
    e.cancelled = true;
    if (e.handle) {
        Sequence::Handle h = e.handle;
        e.handle = {};
        h.destroy();
    }
}

void World::stopSequences(const Behaviour& owner) {
    for (std::size_t i = 0; i < sequences_.size(); ++i) {
        SequenceEntry& e = *sequences_[i];
        // The entry itself stays in the list until the end of resumeSequences, so indices in a
        // pass under way remain valid.
        if (e.owner == &owner) cancelEntry(e);
    }
}

std::size_t World::sequenceCount() const {
    std::size_t n = 0;
    for (auto& e : sequences_)
        if (!e->finished) ++n;
    return n;
}

void World::resumeSequences() {
    resuming_ = true;
    // Sequences started by a resumed one lie past n; they have already run to their first wait and
    // are looked at next frame.
    const std::size_t n = sequences_.size();
    for (std::size_t i = 0; i < n; ++i) {
        SequenceEntry* e = sequences_[i].get();
        if (e->finished || e->running) continue;
        // The owner pointer may dangle by now, so its life token is tested instead.
        if (e->ownerLife.expired()) {
            cancelEntry(*e);
            continue;
        }
        bool due = false;
        switch (e->wait.kind) {
            case WaitSpec::Kind::GameTime:
            case WaitSpec::Kind::GameTimeAt:
                due = frameCount_ > e->suspendedFrame && gameTime_ + kTimeEpsilon >= e->wakeAt;
                break;
            case WaitSpec::Kind::RealTime:
                due = frameCount_ > e->suspendedFrame && realTime_ + kTimeEpsilon >= e->wakeAt;
                break;
            case WaitSpec::Kind::NextFrame:
                due = frameCount_ >= e->wakeFrame;
                break;
        }
        if (!due) continue;
        SequenceEntry* outer = runningEntry_;
        runningEntry_ = e;
        e->running = true;
        e->handle.resume();
        e->running = false;
        runningEntry_ = outer;
        if (e->handle.done() || e->cancelled) {
            e->cancelled = false;
            cancelEntry(*e);
        }
    }
    resuming_ = false;
    // The one place in the frame loop where finished entries leave the list, once no index into it
    // is in use.
    std::erase_if(sequences_, [](auto& e) { return e->finished; });
}

}  // namespace ts
