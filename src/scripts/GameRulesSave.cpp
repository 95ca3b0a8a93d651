// The repair of a loaded save.
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/GameModel.h"
#include "runtime/DeepCopy.h"
#include "runtime/Trace.h"
#include "scripts/GameRules.h"
#include "scripts/SceneEvents_0.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <set>
#include <vector>

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {

constexpr int HIGHEST_KEY_CODE = 511;

// The starting value of a game attribute, copied, so that a repair never shares the defaults' objects.
Dynamic defaultOf(const std::string& name) {
    const auto model = com::vantrel::models::GameModel::get();
    return model ? runtime::deepCopy(model->gameAttributes.get(name)) : Dynamic();
}

void repairKind(const std::string& name, bool wantMap) {
    const Dynamic value = Script::getGameAttribute(name);
    if (wantMap ? value.isMap() : value.isArray()) {
        return;
    }
    Dynamic fresh = defaultOf(name);
    if (wantMap ? !fresh.isMap() : !fresh.isArray()) {
        fresh = wantMap ? Dynamic::newMap() : Dynamic::newArray();
    }
    runtime::trace("Game attribute " + name + " is no " + (wantMap ? "map" : "list") +
                   ": reset to its default");
    Script::setGameAttribute(name, fresh);
}

// The shapes of the settings: a flag, a whole number from 0 to a highest value (the sliders, the track,
// the control scheme), or the side of the on-screen arrows.
enum class Shape { Flag, Level, Side };
struct Setting {
    const char* name;
    Shape shape;
    int highest;
};
constexpr std::array<Setting, 12> SETTINGS{{
    {"musicvol", Shape::Level, 10},
    {"effectvol", Shape::Level, 10},
    {"tiltsens", Shape::Level, 10},
    {"track", Shape::Level, 4},
    {"control", Shape::Level, 2},
    {"arrowloc", Shape::Side, 0},
    {"mute", Shape::Flag, 0},
    {"vibrate", Shape::Flag, 0},
    {"fullscreen", Shape::Flag, 0},
    {"Custom", Shape::Flag, 0},
    {"tutorial", Shape::Flag, 0},
    {"chest", Shape::Flag, 0},
}};

// What the setting should be, or empty when the value has that shape.
std::string settingFault(const Setting& setting, const Dynamic& value) {
    switch (setting.shape) {
    case Shape::Flag:
        return value.isBool() ? std::string() : "no flag";
    case Shape::Level: {
        const double n = value.isNumber() ? value.asFloat() : -1;
        const bool fits = std::isfinite(n) && std::trunc(n) == n && n >= 0 && n <= setting.highest;
        return fits ? std::string() : "no whole number from 0 to " + std::to_string(setting.highest);
    }
    case Shape::Side: {
        const std::string* side = value.ifString();
        return side && (*side == "l" || *side == "m" || *side == "r") ? std::string() : "no side l, m or r";
    }
    }
    return {};
}

void repairSettings() {
    for (const Setting& setting : SETTINGS) {
        const Dynamic value = Script::getGameAttribute(setting.name);
        const std::string fault = settingFault(setting, value);
        if (fault.empty()) {
            continue;
        }
        const Dynamic fresh = defaultOf(setting.name);
        if (!settingFault(setting, fresh).empty()) {
            continue;
        }
        runtime::trace("Game attribute " + std::string(setting.name) + " is " + fault + " (" +
                       value.toString() + "): reset to its default " + fresh.toString());
        Script::setGameAttribute(setting.name, fresh);
    }
}

// Bindings the run scene could not apply would stay in the file for good: they are dropped here.
void repairBindings() {
    const Dynamic saved = Script::getGameAttribute("Controls");
    if (!saved.isArray()) {
        runtime::trace("saved key bindings not applied: Controls is no list; reset to its default");
        Dynamic fresh = defaultOf("Controls");
        Script::setGameAttribute("Controls", fresh.isArray() ? fresh : Dynamic::newArray());
        return;
    }
    Dynamic valid = Dynamic::newArray();
    for (int i = 0; i < saved.length(); ++i) {
        const Dynamic entry = saved.at(i);
        if (const std::string fault = GameRules::bindingFault(entry); !fault.empty()) {
            runtime::trace("saved key bindings not applied in full: skipped '" + entry.toString() + "' (" +
                           fault + "); dropped from the save");
        } else {
            valid.push(entry);
        }
    }
    if (valid.length() != saved.length()) {
        Script::setGameAttribute("Controls", valid);
    }
}

// What a saved run's key may hold. A whole number from lowest to highest, a number from lowest to highest,
// the recorded wave's text or the unlocked powers; outside, the value `_customEvent_new` gives.
enum class RunShape { Whole, Amount, Enemies, Powers };
struct RunKey {
    const char* key;
    RunShape shape;
    double lowest;
    double highest;
    Dynamic fresh() const {
        return shape == RunShape::Enemies ? Dynamic(std::string("no")) : Dynamic(static_cast<int>(reset));
    }
    double reset;
};
// The highest values stand far above any run's (the shop stops offering a stat at 6, the HUD draws at
// most 1,000 hearts), so only an edited or broken save is refused. A run plays on at any wave: the fill's
// 1,000 draws cap what a wave places (past about wave 1,900 its budget is left unspent), and the record's
// bound stops growing there too. So the wave's limit is the time a run takes: a wave lasts at least 2.25 s
// (its banner, its spawn, the wait after its last enemy, the score), and 10 million of them are over 260
// days of play without a pause. The keys that count waves (the run's, since the shop, flawless in a row)
// share it. The counters stop there in play, so every save the game writes is one it reads back.
constexpr double MOST_COUNTED = 1e12;
constexpr double MOST_WAVES = GameRules::MOST_WAVES;
constexpr std::array<RunKey, 17> RUN_KEYS{{
    {"wave", RunShape::Whole, 0, MOST_WAVES, 1},
    {"score", RunShape::Amount, 0, MOST_COUNTED, 0},
    {"rings", RunShape::Amount, 0, MOST_COUNTED, 0},
    {"health", RunShape::Whole, 0, 1000, 5},
    {"regen", RunShape::Whole, 0, 100, 1},
    {"buffdura", RunShape::Whole, 0, 100, 1},
    {"speed", RunShape::Whole, 0, 100, 1},
    {"firerate", RunShape::Whole, 0, 100, 1},
    {"power", RunShape::Whole, 1, 7, 1},
    {"magnet", RunShape::Whole, 0, 1, 0},
    {"revive", RunShape::Whole, 0, 1, 0},
    {"unlockedpowers", RunShape::Powers, 1, 7, 1},
    {"sincevendor", RunShape::Whole, 0, MOST_WAVES, 0},
    {"gamewaves", RunShape::Whole, 0, MOST_WAVES, 0},
    {"flawlessconsec", RunShape::Whole, 0, MOST_WAVES, 0},
    {"totalrings", RunShape::Amount, 0, MOST_COUNTED, 0},
    {"enemies", RunShape::Enemies, 0, 0, 0},
}};
// The grid hands out each of its six spawn points once a wave.
constexpr int SPAWN_POINTS = 6;
// The most powers a run can list, each at most once, with "new" for none.
constexpr int MOST_LISTED_POWERS = 8;

// Cost, spawn point, enemies counted, whether it waits for more than one counted enemy, and load. The load
// of a kind off the grid is what a formation of it costs a frame in play, in thousands of instructions,
// measured where the kind is dear and the larger figure taken: wave 1,000 resumed and played by the scripted
// player for 400 frames from its spawn (callgrind), in a crowd of its own as large as its count's bound
// ever allows (six squid rows and 181 of the kind, against the rows alone: BM_ResumedWaveCrowdFrame: 391,
// 410, 216 and 133 thousand) and as one more in about its fill's mix (six squid rows and 57 of each kind,
// against the mix with 30 more: BM_ResumedWaveKindFrame; 347, 426, 405 and 112 thousand). The harness's
// steps (BM_GameWave1000CrowdStep, BM_GameWave1000KindStep) cost each kind less, at 1.54 steps a frame. The
// six spawn points bound the formations on them: no load.
constexpr std::array<GameRules::FormationRule, 12> FORMATIONS{{{"wigsquid3", 1, true, 2, false, 0},
                                                               {"wigsquid5", 2, true, 3, false, 0},
                                                               {"wigsquid10", 4, true, 5, false, 0},
                                                               {"wigsquid20", 6, true, 7, false, 0},
                                                               {"clammer", 3, true, 1, false, 0},
                                                               {"clammer2", 5, true, 2, false, 0},
                                                               {"clammer3", 6, true, 3, false, 0},
                                                               {"jelly", 6, true, 1, false, 0},
                                                               {"puffer", 2, false, 0, true, 391},
                                                               {"starshooter", 5, false, 1, true, 426},
                                                               {"mantaray", 4, false, 1, false, 405},
                                                               {"octopod", 6, false, 1, false, 133}}};

// A record is bounded three times. A bound on its load as a whole alone lets it spend the whole load on its
// costliest kind, where the fill draws the kinds alike; a bound on each kind's count alone lets every kind
// stand at its most at once; a bound on the four counts together (JointSpread below) lets no two kinds
// stand far above the fill's at once, where the fill's shared draws give one kind fewer when another has
// more. All come from what the fill itself places, by one reasoning: once the spawn points are taken, the
// fill places the four kinds off the grid equally often, so over a budget b a sum of weights w of its
// formations (their loads, or 1 for one kind and 0 for the others) is a sum over renewals, of mean b m / c
// and variance b v / c (m and c the kinds' mean weight and cost, v the mean square of w - cost m / c). Its
// draws cap it too: each draws one of the large budget's tiers and one of its names, so 1,000 draws weigh
// at most what 1,000 such draws do, whatever the budget. Each bound is the lesser of the two, SPREAD
// standard deviations above each mean, and one formation more for the last, which may go past the budget.
// Drawn 20 million times at each of twelve waves from 1 to 100,000 (BM_FillAgainstTheRecordBound), the
// fill's own waves never passed any: the heaviest load came to 0.96 of its bound (wave 3,000), the most of
// one kind to 0.95 of its own (36 Puffers at wave 200), the four counts together to 0.94 of theirs (wave
// 200; 0.91 at wave 100,000). The costliest record all three let through, searched in play
// (bench/scripts/record-corners: every order of every subset of the kinds grown as far as the rule lets,
// then formations moved between kinds while the cost rose, each resumed with draw and judged by its
// instructions a frame), took 1.38 times the instructions a frame of fresh waves of the same number at
// wave 1,000 (114 Puffers, 61 StarShooters, 57 Mantarays and 34 Octopods after six squid rows), 1.26 times
// at wave 2,000 (179, 114, 98 and 98) and 1.35 times at waves 10,000 and 100,000 (148, 147, 140 and 112).
constexpr double SPREAD = 7;

// The kinds off the grid, in the table's order.
constexpr std::size_t KINDS = 4;
using PerKind = std::array<double, KINDS>;

// What the fill places off the grid, by kind: where in the table each stands, what it costs, and how often
// a draw of a large budget places it (each of its tiers alike, then each of the tier's names alike).
struct FillModel {
    std::array<std::size_t, KINDS> index{};
    PerKind cost{};
    PerKind chance{};

    // The kind of a formation off the grid, or KINDS for one on a spawn point.
    std::size_t kindOf(std::size_t formation) const {
        return static_cast<std::size_t>(std::find(index.begin(), index.end(), formation) - index.begin());
    }
};

const FillModel& fillModel() {
    static const FillModel model = [] {
        FillModel m;
        std::size_t k = 0;
        for (std::size_t f = 0; f < FORMATIONS.size(); ++f) {
            if (!FORMATIONS[f].onSpawnPoint) {
                m.index[k] = f;
                m.cost[k] = FORMATIONS[f].cost;
                ++k;
            }
        }
        const auto& tiers = SceneEvents_0::costTiers();
        const int tierCount = SceneEvents_0::LAST_LARGE_TIER - SceneEvents_0::FIRST_LARGE_TIER + 1;
        for (int tier = SceneEvents_0::FIRST_LARGE_TIER; tier <= SceneEvents_0::LAST_LARGE_TIER; ++tier) {
            const auto& names = tiers[static_cast<std::size_t>(tier - 1)];
            for (const char* name : names) {
                const auto drawn = static_cast<std::size_t>(GameRules::formation(name) - FORMATIONS.data());
                if (const std::size_t kind = m.kindOf(drawn); kind < KINDS) {
                    m.chance[kind] += 1.0 / (tierCount * static_cast<double>(names.size()));
                }
            }
        }
        return m;
    }();
    return model;
}

struct Spread {
    double perPoint = 0;
    double variancePerPoint = 0;
    double perDraw = 0;
    double variancePerDraw = 0;
    double heaviest = 0;

    double most(double wave) const {
        const double budget = std::max(wave + 5, 0.0);
        const double draws = SceneEvents_0::MAX_BUDGET_DRAWS;
        const double overBudget = perPoint * budget + SPREAD * std::sqrt(variancePerPoint * budget);
        const double overDraws = perDraw * draws + SPREAD * std::sqrt(variancePerDraw * draws);
        return std::min(overBudget, overDraws) + heaviest;
    }
};

// The spread of what the fill places, each formation off the grid weighing weight[kind].
Spread spreadOf(const PerKind& weight) {
    const FillModel& model = fillModel();
    double total = 0, cost = 0, square = 0;
    Spread spread;
    for (std::size_t k = 0; k < KINDS; ++k) {
        total += weight[k];
        cost += model.cost[k];
        spread.heaviest = std::max(spread.heaviest, weight[k]);
        spread.perDraw += model.chance[k] * weight[k];
        square += model.chance[k] * weight[k] * weight[k];
    }
    spread.perPoint = total / cost;
    for (std::size_t k = 0; k < KINDS; ++k) {
        const double off = weight[k] - model.cost[k] * spread.perPoint;
        spread.variancePerPoint += off * off / cost;
    }
    spread.variancePerDraw = square - spread.perDraw * spread.perDraw;
    return spread;
}

const Spread& loadSpread() {
    static const Spread spread = [] {
        PerKind loads{};
        for (std::size_t k = 0; k < KINDS; ++k) {
            loads[k] = FORMATIONS[fillModel().index[k]].load;
        }
        return spreadOf(loads);
    }();
    return spread;
}

// The count's spread of each kind off the grid.
const std::array<Spread, KINDS>& countSpreads() {
    static const auto spreads = [] {
        std::array<Spread, KINDS> each{};
        for (std::size_t k = 0; k < KINDS; ++k) {
            PerKind one{};
            one[k] = 1;
            each[k] = spreadOf(one);
        }
        return each;
    }();
    return spreads;
}

// The four counts together, against the draws they share: the fill places a wave's kinds from one run of
// draws, so where one kind has more, the others have fewer. Over n draws the counts have the means n p and
// the covariance n (diag(p) - p p^T) (p each kind's chance a draw), whose inverse is
// (diag(1 / p) + 1 1^T / (1 - sum p)) / n. Only a count above its mean and one formation more counts: the
// distance then only grows as formations are added, and a wave with few formations is no outlier. As for
// each kind's count, the budget and the 1,000 draws bound it apart. The fill's counts never exceed those of
// its 1,000 draws. Over a budget b they have the means b m (m the counts a point) and spread as the
// renewals of the formations do, with the covariance b V; that of as many draws as place b m, scaled by the
// most that b V exceeds it in any direction, stands for it.
class JointSpread {
public:
    explicit JointSpread(double wave)
        : m_overBudget{std::max(wave + 5, 0.0) * drawsAPoint(), budgetScale()},
          m_overDraws{static_cast<double>(SceneEvents_0::MAX_BUDGET_DRAWS), 1} {}

    // The counts' distance above the fill's, squared, in its standard deviations: the farther of the two.
    double squared(const std::array<int, KINDS>& counts) const {
        return std::max(m_overBudget.squared(counts), m_overDraws.squared(counts));
    }

private:
    struct Draws {
        double draws;
        double scale;
        double squared(const std::array<int, KINDS>& counts) const {
            PerKind excess{};
            for (std::size_t k = 0; k < KINDS; ++k) {
                excess[k] = std::max(counts[k] - draws * countSpreads()[k].perDraw - 1, 0.0);
            }
            return quadratic(excess, draws * scale);
        }
    };
    Draws m_overBudget;
    Draws m_overDraws;

    // C^-1 x for C the covariance of n draws' counts.
    static PerKind throughDraws(const PerKind& x, double n) {
        double sum = 0, chances = 0;
        for (std::size_t k = 0; k < KINDS; ++k) {
            sum += x[k];
            chances += countSpreads()[k].perDraw;
        }
        PerKind y{};
        for (std::size_t k = 0; k < KINDS; ++k) {
            y[k] = n > 0 ? (x[k] / countSpreads()[k].perDraw + sum / (1 - chances)) / n : 0;
        }
        return y;
    }

    static double quadratic(const PerKind& x, double n) {
        const PerKind y = throughDraws(x, n);
        return std::inner_product(x.begin(), x.end(), y.begin(), 0.0);
    }

    // The draws that place a point's counts.
    static double drawsAPoint() {
        double perPoint = 0, perDraw = 0;
        for (const Spread& count : countSpreads()) {
            perPoint += count.perPoint;
            perDraw += count.perDraw;
        }
        return perPoint / perDraw;
    }

    // The most x^T V x / x^T C x over directions x, C the covariance of a point's draws: the largest
    // eigenvalue of C^-1 V, by power iteration. V sums (e_k - cost_k m)(e_k - cost_k m)^T / cost over the
    // kinds, cost their costs' sum.
    static double budgetScale() {
        static const double scale = [] {
            const FillModel& model = fillModel();
            const double cost = std::accumulate(model.cost.begin(), model.cost.end(), 0.0);
            const auto renewals = [&](const PerKind& x) {
                PerKind vx{};
                for (std::size_t k = 0; k < KINDS; ++k) {
                    double along = 0; // (e_k - cost_k m) . x
                    for (std::size_t i = 0; i < KINDS; ++i) {
                        along += ((i == k) - model.cost[k] * countSpreads()[i].perPoint) * x[i];
                    }
                    for (std::size_t i = 0; i < KINDS; ++i) {
                        vx[i] += ((i == k) - model.cost[k] * countSpreads()[i].perPoint) * along / cost;
                    }
                }
                return vx;
            };
            PerKind x{};
            x.fill(1);
            double most = 0;
            for (int round = 0; round < 200; ++round) {
                const PerKind next = throughDraws(renewals(x), drawsAPoint());
                double length = 0;
                for (const double n : next) {
                    length = std::max(length, std::abs(n));
                }
                const auto largest = static_cast<std::size_t>(
                    std::max_element(x.begin(), x.end(),
                                     [](double a, double b) { return std::abs(a) < std::abs(b); }) -
                    x.begin());
                most = next[largest] / x[largest];
                for (std::size_t k = 0; k < KINDS; ++k) {
                    x[k] = next[k] / length;
                }
            }
            return std::max(most, 1.0);
        }();
        return scale;
    }
};

bool wholeIn(double n, double lowest, double highest) {
    return std::isfinite(n) && std::trunc(n) == n && n >= lowest && n <= highest;
}

bool wholeTextIn(std::string_view text, double lowest, double highest) {
    if (text.empty() || text.size() > 3 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    return wholeIn(std::stoi(std::string(text)), lowest, highest);
}

// Calls `each` with the pieces of the text between commas, while it returns true; false when it stopped.
template <typename Each>
bool eachPiece(std::string_view text, Each each) {
    while (true) {
        const std::size_t comma = text.find(',');
        if (!each(text.substr(0, comma))) {
            return false;
        }
        if (comma == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(comma + 1);
    }
}

std::string runValueFault(const RunKey& rule, const Dynamic& value, double wave) {
    switch (rule.shape) {
    case RunShape::Whole:
        return value.isNumber() && wholeIn(value.asFloat(), rule.lowest, rule.highest)
                   ? std::string()
                   : "no whole number from " + Dynamic(rule.lowest).toString() + " to " +
                         Dynamic(rule.highest).toString();
    case RunShape::Amount: {
        const double n = value.isNumber() ? value.asFloat() : -1;
        return std::isfinite(n) && n >= rule.lowest && n <= rule.highest ? std::string()
                                                                         : "no amount from 0 to 10^12";
    }
    case RunShape::Enemies: {
        const std::string* text = value.ifString();
        if (!text) {
            return "no text";
        }
        if (*text == "no") {
            return {};
        }
        return GameRules::recordableWave(*text, wave)
                   ? std::string()
                   : "no list of formations that wave " + Dynamic(wave).toString() + "'s fill places";
    }
    case RunShape::Powers: {
        if (value.isNumber()) {
            return wholeIn(value.asFloat(), rule.lowest, rule.highest) ? std::string()
                                                                       : "no power from 1 to 7";
        }
        const std::string* text = value.ifString();
        int count = 0;
        const bool known = text && eachPiece(*text, [&count, &rule](std::string_view power) {
                               return ++count <= MOST_LISTED_POWERS &&
                                      (power == "new" || wholeTextIn(power, rule.lowest, rule.highest));
                           });
        return known ? std::string() : "no list of powers from 1 to 7";
    }
    }
    return {};
}

// The saved run is replayed and resumed as it stands: every key is checked, and unknown ones are dropped.
void repairRun() {
    runtime::Map* run = Script::getGameAttribute("gamestate").ifMap();
    if (!run) {
        return;
    }
    // The recorded wave is checked last, against the wave as repaired (a missing one reads 0).
    std::vector<std::string> keys = run->keys();
    std::stable_partition(keys.begin(), keys.end(), [](const std::string& key) { return key != "enemies"; });
    for (const std::string& key : keys) {
        const auto rule =
            std::find_if(RUN_KEYS.begin(), RUN_KEYS.end(), [&key](const RunKey& r) { return key == r.key; });
        const Dynamic value = run->get(key);
        const Dynamic wave = run->get("wave");
        if (rule == RUN_KEYS.end()) {
            runtime::trace("Saved run key '" + key + "' is unknown: dropped");
            run->remove(key);
        } else if (const std::string fault =
                       runValueFault(*rule, value, wave.isNumber() ? wave.asFloat() : 0);
                   !fault.empty()) {
            const Dynamic fresh = rule->fresh();
            runtime::trace("Saved run " + key + " is " + fault + " (" + value.toString().substr(0, 80) +
                           "): reset to " + fresh.toString());
            run->set(key, fresh);
        }
    }
}

// The inventory holds counts of the known items only.
constexpr double MOST_OWNED = 1e9;
void repairInventory() {
    runtime::Map* inventory = Script::getGameAttribute("inventory").ifMap();
    if (!inventory) {
        return;
    }
    for (const std::string& key : inventory->keys()) {
        const Dynamic value = inventory->get(key);
        if (!GameRules::isItem(key)) {
            runtime::trace("Inventory item '" + key + "' is unknown: dropped");
            inventory->remove(key);
        } else if (!value.isNumber() || !wholeIn(value.asFloat(), 0, MOST_OWNED)) {
            runtime::trace("Inventory item " + key + " is no count from 0 to 10^9 (" +
                           value.toString().substr(0, 80) + "): reset to 0");
            inventory->set(key, 0);
        }
    }
}

// A reward waits for each achievement unlocked, and an achievement unlocks once: after the placeholder
// at entry 0 the list holds achievement keys, each at most once, 79 at the most.
void repairRewards() {
    const Dynamic rewards = Script::getGameAttribute("rewards");
    if (!rewards.isArray()) {
        runtime::trace("Game attribute rewards is no list: reset to its placeholder");
        Script::setGameAttribute("rewards", Dynamic::newArray({-1}));
        return;
    }
    if (rewards.ifArray()->empty()) {
        // Entry 0 is never a reward: without it one waiting reward would count as none.
        runtime::trace("Game attribute rewards is empty: its placeholder is put back");
        rewards.push(-1);
        return;
    }
    const Dynamic achievements = defaultOf("achglobalmap");
    std::set<std::string, std::less<>> waiting;
    Dynamic kept = Dynamic::newArray({rewards.at(0)});
    std::string first;
    for (int i = 1; i < rewards.length(); ++i) {
        const Dynamic entry = rewards.at(i);
        const std::string* key = entry.ifString();
        const bool earned =
            key && (!achievements.ifMap() || achievements.ifMap()->find(*key)) && waiting.insert(*key).second;
        if (earned) {
            kept.push(entry);
        } else if (first.empty()) {
            first = entry.toString().substr(0, 80);
        }
    }
    if (const int dropped = rewards.length() - kept.length(); dropped > 0) {
        runtime::trace("Game attribute rewards holds " + std::to_string(dropped) +
                       " entries that are no achievement's reward or wait already (the first '" + first +
                       "'): dropped");
        Script::setGameAttribute("rewards", kept);
    }
}

} // namespace

bool GameRules::isItem(std::string_view key) {
    for (double slot = 0; slot <= 5; ++slot) {
        const SlotKind* kind = slotKind(slot);
        if (std::any_of(kind->keys.begin(), kind->keys.end(), [key](const char* k) { return key == k; })) {
            return true;
        }
    }
    return false;
}

bool GameRules::isFormation(std::string_view name) {
    return formation(name) != nullptr;
}

const GameRules::FormationRule* GameRules::formation(std::string_view name) {
    const auto found = std::find_if(FORMATIONS.begin(), FORMATIONS.end(),
                                    [name](const FormationRule& rule) { return rule.name == name; });
    return found == FORMATIONS.end() ? nullptr : &*found;
}

// The fill draws a formation while the budget (the wave's number + 5) is above 0, and each one placed
// charges its cost; at most six stand on spawn points; a Puffer or a StarShooter is placed only once more
// than one counted enemy stands. Each rule looks only at the formations before, so a part of a record
// from its start passes whenever the record does.
bool GameRules::recordableWave(std::string_view formations, double wave) {
    const double budget = wave + 5;
    if (!(budget > 0)) {
        return false;
    }
    const double mostLoad = mostRecordLoad(wave);
    const JointSpread joint(wave);
    PerKind mostOfKind{};
    for (std::size_t k = 0; k < KINDS; ++k) {
        mostOfKind[k] = countSpreads()[k].most(wave);
    }
    std::array<int, KINDS> placed{};
    double load = 0;
    double charged = 0;
    int onPoints = 0;
    int counted = 0;
    return eachPiece(formations, [&](std::string_view name) {
        const FormationRule* rule = formation(name);
        if (!rule || charged >= budget || (rule->needsCounted && counted <= 1)) {
            return false;
        }
        onPoints += rule->onSpawnPoint;
        counted += rule->counted;
        charged += rule->cost;
        load += rule->load;
        if (rule->onSpawnPoint) {
            return onPoints <= SPAWN_POINTS;
        }
        const std::size_t kind = fillModel().kindOf(static_cast<std::size_t>(rule - FORMATIONS.data()));
        return load <= mostLoad && ++placed[kind] <= mostOfKind[kind] &&
               joint.squared(placed) <= SPREAD * SPREAD;
    });
}

double GameRules::recordSpreadOfBound(std::string_view formations, double wave) {
    std::array<int, KINDS> counts{};
    eachPiece(formations, [&counts](std::string_view name) {
        if (const FormationRule* rule = formation(name)) {
            if (const std::size_t kind =
                    fillModel().kindOf(static_cast<std::size_t>(rule - FORMATIONS.data()));
                kind < KINDS) {
                ++counts[kind];
            }
        }
        return true;
    });
    return std::sqrt(JointSpread(wave).squared(counts)) / SPREAD;
}

double GameRules::mostRecordLoad(double wave) {
    return loadSpread().most(wave);
}

double GameRules::mostRecordCount(std::string_view name, double wave) {
    const FormationRule* rule = formation(name);
    if (!rule) {
        return 0;
    }
    if (rule->onSpawnPoint) {
        return SPAWN_POINTS;
    }
    return countSpreads()[fillModel().kindOf(static_cast<std::size_t>(rule - FORMATIONS.data()))].most(wave);
}

void GameRules::repairSavedAttributes() {
    for (const char* name : {"inventory", "gamestate", "total", "best", "achglobalmap"}) {
        repairKind(name, true);
    }
    repairRun();
    repairInventory();
    repairRewards();
    const Dynamic last = Script::getGameAttribute("lastchest");
    if (!last.isNumber() || !std::isfinite(last.asFloat())) {
        runtime::trace("Game attribute lastchest is no time: reset to 0");
        Script::setGameAttribute("lastchest", 0);
    }
    repairSettings();
    repairBindings();
}

std::string GameRules::bindingFault(const Dynamic& entry) {
    if (!entry.isString()) {
        return "no text";
    }
    const std::string_view text = *entry.ifString();
    const std::size_t semicolon = text.find(';');
    if (semicolon == std::string_view::npos) {
        return "no ';'";
    }
    if (!com::vantrel::Input::control(text.substr(0, semicolon))) {
        return "unknown control";
    }
    std::string_view codes = text.substr(semicolon + 1);
    if (codes.empty()) {
        return "no key";
    }
    while (true) {
        const std::size_t comma = codes.find(',');
        const std::string_view code = codes.substr(0, comma);
        const bool digits =
            !code.empty() && code.size() <= 3 &&
            std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits || std::stoi(std::string(code)) > HIGHEST_KEY_CODE) {
            return "bad key code";
        }
        if (comma == std::string_view::npos) {
            return {};
        }
        codes.remove_prefix(comma + 1);
    }
}

} // namespace scripts
