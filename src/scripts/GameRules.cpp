#include "scripts/GameRules.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/Collision.h"
#include "platform/filters/ColorMatrixFilter.h"
#include "platform/system/System.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "scripts/ContentIds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <typeinfo>

namespace scripts {

using com::vantrel::behavior::Script;

double GameRules::number(const runtime::Dynamic& value) {
    const double n = Script::asNumber(value);
    return std::isnan(n) ? 0.0 : n;
}

double GameRules::roundHalfUp(double x) {
    return std::floor(x + 0.5);
}

runtime::Dynamic GameRules::splitList(std::string_view text, char separator) {
    runtime::Dynamic list = runtime::Dynamic::newArray();
    std::size_t from = 0;
    while (true) {
        const std::size_t to = text.find(separator, from);
        const std::size_t length = to == std::string_view::npos ? std::string_view::npos : to - from;
        list.push(std::string(text.substr(from, length)));
        if (to == std::string_view::npos) {
            return list;
        }
        from = to + 1;
    }
}

const platform::display::DisplayObject::FilterList& GameRules::brightnessFilter(double percent) {
    // A map keeps each list where it is while later values join it.
    static std::map<double, platform::display::DisplayObject::FilterList> made;
    auto found = made.find(percent);
    if (found == made.end()) {
        found = made.emplace(percent,
                             platform::display::DisplayObject::FilterList{
                                 com::vantrel::behavior::Script::createBrightnessFilter(percent)})
                    .first;
    }
    return found->second;
}

void GameRules::playEffect(std::string_view name) {
    // One argument list per effect, made on its first use: a sound for every shot allocates nothing.
    static std::map<std::string, runtime::Dynamic, std::less<>> lists;
    auto found = lists.find(name);
    if (found == lists.end()) {
        runtime::Dynamic args = runtime::Dynamic::newArray();
        args.push(std::string(name));
        found = lists.emplace(std::string(name), std::move(args)).first;
    }
    Script::sayToScene("soundblocks", "_customBlock_effect", found->second);
}

runtime::Dynamic GameRules::textValue(std::string_view text) {
    // Bounded, for texts that carry numbers; past the bound it starts again from nothing.
    constexpr std::size_t MAX_TEXTS = 512;
    static std::map<std::string, runtime::Dynamic, std::less<>> made;
    auto found = made.find(text);
    if (found == made.end()) {
        if (made.size() >= MAX_TEXTS) {
            made.clear();
        }
        found = made.emplace(std::string(text), runtime::Dynamic(text)).first;
    }
    return found->second;
}

runtime::Dynamic GameRules::say(std::string_view behavior, std::string_view message,
                                std::initializer_list<runtime::Dynamic> args) {
    static std::vector<std::shared_ptr<runtime::Array>> lists;
    std::shared_ptr<runtime::Array> list;
    // A list a receiver kept from an earlier call is not refilled under it.
    for (const auto& kept : lists) {
        if (kept.use_count() == 1) {
            list = kept;
            break;
        }
    }
    if (!list) {
        list = std::make_shared<runtime::Array>();
        lists.push_back(list);
    }
    list->assign(args.begin(), args.end());
    runtime::Dynamic answer = Script::sayToScene(behavior, message, runtime::Dynamic(list));
    // Emptied now, so that it holds no value past the call; a list the receiver kept stays as it was given.
    if (list.use_count() == 2) {
        list->clear();
    }
    return answer;
}

bool GameRules::isAchievementLocked(std::string_view key) {
    static const std::string table = "achglobalmap";
    const runtime::Dynamic map = Script::getGameAttribute(table);
    // A key the table does not have names no achievement.
    const runtime::Dynamic* entry = map.ifMap() ? map.ifMap()->find(key) : nullptr;
    return entry && number(*entry) == 0;
}

bool GameRules::unlockAchievement(const std::string& key) {
    const runtime::Dynamic map = Script::getGameAttribute("achglobalmap");
    if (!map.ifMap()) {
        runtime::trace("achglobalmap is no map: " + key + " stays locked");
        return false;
    }
    if (!isAchievementLocked(key)) {
        return false;
    }
    map.ifMap()->set(key, platform::system::System::wallClockMs());
    Script::setValueForScene("SceneEvents_0", "_achtext1", key);
    Script::sayToScene("SceneEvents_0", "_customEvent_achievement");
    return true;
}

void GameRules::particleBurst(int count, double x, double y) {
    com::vantrel::Engine* engine = Script::engine;
    const auto type = Script::getActorType(PARTICLE);
    if (!engine || !type) {
        return;
    }
    const auto layer = engine->getLayerById(PLAY_LAYER);
    for (int i = 0; i < count; ++i) {
        Script::createRecycledActorOnLayer(type, x, y, layer);
    }
}

std::vector<std::shared_ptr<com::vantrel::models::Actor>> GameRules::liveOfType(int typeID) {
    std::vector<std::shared_ptr<com::vantrel::models::Actor>> live;
    const auto type = Script::getActorType(typeID);
    if (!type || !Script::engine) {
        return live;
    }
    for (const auto& actor : Script::getActorsOfType(type)) {
        if (actor && !actor->dead && !actor->recycled) {
            live.push_back(actor);
        }
    }
    return live;
}

namespace {

std::vector<std::vector<GameRules::LiveList::ActorPtr>>& spareLists() {
    static std::vector<std::vector<GameRules::LiveList::ActorPtr>> spare;
    return spare;
}

} // namespace

void GameRules::LiveList::growSpares(std::size_t count, std::size_t room) {
    auto& spare = spareLists();
    spare.reserve(count);
    while (spare.size() < count) {
        spare.emplace_back();
    }
    for (auto& list : spare) {
        list.reserve(room);
    }
}

GameRules::LiveList::LiveList(int typeID) {
    auto& spare = spareLists();
    if (!spare.empty()) {
        m_live = std::move(spare.back());
        spare.pop_back();
    }
    const auto type = Script::getActorType(typeID);
    if (!type || !Script::engine) {
        return;
    }
    const auto& actors = Script::getActorsOfType(type);
    // Room for every actor of the type at once, and for the longest list lent so far: a lent list grows once
    // to the largest pool's size, not step by step as more of them live or as it serves another type.
    static std::size_t longest = 0;
    longest = std::max(longest, actors.size());
    m_live.reserve(longest);
    for (const auto& actor : actors) {
        if (actor && !actor->dead && !actor->recycled) {
            m_live.push_back(actor);
        }
    }
}

GameRules::LiveList::~LiveList() {
    m_live.clear();
    spareLists().push_back(std::move(m_live));
}

namespace {

int taskRuns = 0;

} // namespace

GameRules::TaskRun::TaskRun() {
    ++taskRuns;
}

GameRules::TaskRun::~TaskRun() {
    --taskRuns;
}

double GameRules::chainedDelay(double ms) {
    return taskRuns > 0 ? std::trunc(ms) + com::vantrel::Engine::STEP_SIZE : ms;
}

int GameRules::heartIcons(double health) {
    return health > 0 ? static_cast<int>(std::min(std::trunc(health), double{MAX_HEART_ICONS})) : 0;
}

bool GameRules::inGroup(const com::vantrel::models::Actor& actor, int groupID) {
    com::vantrel::Engine* engine = Script::engine;
    // Each ID has a group object of its own, so the IDs tell it without fetching the objects; the group is
    // looked at where the engine keeps it, not copied out.
    if (!engine || actor.getGroupID() != groupID) {
        return false;
    }
    const auto found = engine->groups.find(groupID);
    return found != engine->groups.end() && found->second;
}

void GameRules::compassBurst(const com::vantrel::models::Actor& from, int typeID, double speed) {
    struct Point {
        const char* animation;
        int x;
        int y;
    };
    static constexpr Point POINTS[] = {{"w", -1, 0}, {"nw", -1, -1}, {"n", 0, -1}, {"ne", 1, -1},
                                       {"e", 1, 0},  {"se", 1, 1},   {"s", 0, 1},  {"sw", -1, 1}};
    com::vantrel::Engine* engine = Script::engine;
    const auto type = Script::getActorType(typeID);
    if (!engine || !type) {
        return;
    }
    const double cx = from.getXCenter();
    const double cy = from.getYCenter();
    const double halfW = from.getWidth() / 2;
    const double halfH = from.getHeight() / 2;
    const auto layer = engine->getLayerById(PLAY_LAYER);
    for (const Point& point : POINTS) {
        const auto made = Script::createRecycledActorOnLayer(type, cx + point.x * halfW - 2,
                                                             cy + point.y * halfH - 2, layer);
        if (!made) {
            continue;
        }
        made->setAnimation(point.animation);
        if (point.x != 0) {
            made->setXVelocity(point.x * speed);
        }
        if (point.y != 0) {
            made->setYVelocity(point.y * speed);
        }
    }
}

com::vantrel::models::Actor* GameRules::otherParty(runtime::Args args) {
    using com::vantrel::models::actor::Collision;
    runtime::Object* object = args.empty() ? nullptr : args[0].ifObject();
    if (!object) {
        return nullptr;
    }
    // The listeners of every touching pair run this each step: the event's own type is told by its type
    // alone, with no cast search and no count changes, as the arguments hold the event for the call.
    const Collision* event = typeid(*object) == typeid(Collision) ? static_cast<const Collision*>(object)
                                                                  : dynamic_cast<const Collision*>(object);
    return event ? event->otherActor : nullptr;
}

com::vantrel::models::Actor* GameRules::collidedWith(runtime::Args args, int groupID) {
    com::vantrel::models::Actor* other = otherParty(args);
    return other && inGroup(*other, groupID) ? other : nullptr;
}

void GameRules::climbChain(std::span<const ChainLevel> levels, double value) {
    for (const ChainLevel& level : levels) {
        if (isAchievementLocked(level.key)) {
            if (value >= level.threshold) {
                unlockAchievement(level.key);
            }
            return;
        }
    }
}

const GameRules::SlotKind* GameRules::slotKind(double slot) {
    static const SlotKind stats{"Stat Increase", {"regen", "firerate", "buffdura", "speed"}};
    static const SlotKind relics{"Relic", {"magnet", "revive"}};
    static const SlotKind abilities{"Vrenn Ability",
                                    {"doubleshot", "tripleshot", "spreadshot", "piercingwave", "bubbleshield",
                                     "explosiveshot", "whirlpoolblast"}};
    static const SlotKind skips{"Wave Skip", {"skip5", "skip10", "skip15", "skip20"}};
    if (slot <= 2) {
        return &stats;
    }
    if (slot == 3) {
        return &relics;
    }
    if (slot == 4) {
        return &abilities;
    }
    if (slot == 5) {
        return &skips;
    }
    return nullptr;
}

} // namespace scripts
