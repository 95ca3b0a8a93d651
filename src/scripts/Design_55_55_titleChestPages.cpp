// The title's chests: the daily chest and the achievement reward chests, and the drop that lays their
// items out as cards and adds them to the inventory.
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/ElasticOut.h"
#include "runtime/Numbers.h"
#include "runtime/Trace.h"
#include "scripts/ContentIds.h"
#include "scripts/Design_55_55_title.h"
#include "scripts/Design_55_55_titleShared.h"
#include "scripts/GameRules.h"

#include <cmath>

namespace scripts {

using com::vantrel::behavior::Script;

namespace {
// A pool entry is drawn with equal chance. The general pool holds these four stat increases again
// among its 14 entries, so a general draw gives a stat 4 times in 14.
constexpr const char* STAT_POOL = "speed,regen,buffdura,firerate";
constexpr const char* GENERAL_POOL =
    "speed,regen,buffdura,firerate,tripleshot,spreadshot,piercingwave,bubbleshield,"
    "explosiveshot,whirlpoolblast,skip5,skip10,skip15,skip20";
constexpr const char* RELIC_POOL = "magnet,revive";

// What a pool token of a reward list draws, in order.
struct TokenDraws {
    const char* token;
    int stats;
    int general;
    int relics;
};

// The counts add up to the cards a token yields, for example 3 + 1 + 1 = 5 for `rl4`.
constexpr TokenDraws TOKENS[] = {{"rl1", 1, 0, 0}, {"rl2", 1, 1, 0}, {"rl3", 2, 1, 0}, {"rl4", 3, 1, 1}};

// The entry must equal the token exactly. Null means an ordinary item key, which
// `_customEvent_chest` puts into the drop as it stands.
const TokenDraws* tokenOf(const std::string& entry) {
    for (const TokenDraws& token : TOKENS) {
        if (entry == token.token) {
            return &token;
        }
    }
    return nullptr;
}

// The card layout by number of cards: x as fractions of the width, y of the height.
struct Layout {
    const char* xs;
    const char* ys;
};

// The index is the number of cards, 0 to 7. Spare list entries are not read: three cards take .25,
// .5 and .75 at .38, and the rest of the x list is ignored.
constexpr Layout LAYOUTS[] = {
    {".25,.5,.75,.25,.5,.75", ".28,.28,.28,.43,.43,.43"}, // none, and eight or more
    {".5,.5", ".38,.38,.38"},
    {".33,.66", ".38,.38,.38"},
    {".25,.5,.75,.25,.5,.75", ".38,.38,.38"},
    {".33,.66,.33,.66", ".28,.28,.43,.43"},
    {".25,.5,.75,.33,.66", ".28,.28,.28,.43,.43,.43"},
    {".25,.5,.75,.25,.5,.75", ".28,.28,.28,.43,.43,.43"},
    {".2,.4,.6,.8,.25,.5,.75", ".28,.28,.28,.28,.43,.43,.43"},
};

// An entry of a layout list as a fraction; 0 past the list's end.
double fractionAt(const Design_55_55_title::ListPtr& list, std::size_t index) {
    return list && index < list->size() ? GameRules::number((*list)[index]) : 0.0;
}

} // namespace

// Fills `_chestdrop` at once and leaves the rest to timed steps whose order matters: cards and
// inventory at 50 ms, the heading or the paid-out reward at 250 ms, the save at 330 ms. Saving
// earlier would store the state from before the new items were counted.
void Design_55_55_title::_customEvent_chest() {
    _chestdrop = std::make_shared<runtime::Array>();
    const runtime::Dynamic rewards = Script::getGameAttribute("rewards");
    if (!rewards.ifArray()) {
        runtime::trace("title: rewards is no list (" + rewards.toString() + "); the chest is a daily one");
    }
    // Draws from a pool written as one text, each entry stored in `_chestdrop` as it is drawn.
    const auto draw = [this](const char* pool, int count) {
        const ListPtr entries = splitText(pool, ',');
        for (int i = 0; i < count; ++i) {
            // Both ends of the range can come up, hence size minus one. Draws are independent, so
            // the same item may appear twice in one chest.
            _random = Script::randomInt(0, static_cast<int>(entries->size()) - 1);
            _chestdrop->push_back((*entries)[static_cast<std::size_t>(_random)]);
        }
    };

    // The reward paid is the entry at index 1. Index 0 is skipped, so a list with a single entry
    // still gives a daily chest.
    if (rewards.length() > 1) {
        const std::string key = rewards.at(1).toString();
        title::later(*this, 250, [key](Design_55_55_title&) {
            const auto card =
                title::make(ACHIEVEMENT_CARD, Script::getScreenWidth() * 0.5 - 38,
                            GameRules::roundHalfUp(Script::getScreenHeight() * 0.04), PLAY_LAYER);
            const runtime::Dynamic waiting = Script::getGameAttribute("rewards");
            if (card) {
                setCardValue(*card, "_id", waiting.length() > 1 ? waiting.at(1).toString() : key);
                setCardValue(*card, "_rew", true);
                card->switchAnimation("1");
            }
            // Exactly one waiting reward is paid out per chest.
            if (runtime::Array* list = waiting.ifArray(); list && list->size() > 1) {
                // The erase does not depend on the card, so a card that could not be made still
                // uses up its reward.
                list->erase(list->begin() + 1);
            }
        });
        const runtime::Dynamic rewardList = _achrewards ? _achrewards->get(key) : runtime::Dynamic();
        if (rewardList.isNull()) {
            runtime::trace("title: no rewards listed for " + key + "; its chest holds nothing");
        }
        const ListPtr entries = splitText(rewardList.isNull() ? "" : rewardList.toString(), ',');
        // The item keys first, in their order; then each token's draws, token after token.
        for (const runtime::Dynamic& entry : *entries) {
            // Blank entries are dropped, or they would become cards without an item. Example:
            // `magnet,rl2,skip5` stores magnet and skip5 in this pass, then one stat and one
            // general draw in the next, four cards in all.
            if (!entry.toString().empty() && !tokenOf(entry.toString())) {
                _chestdrop->push_back(entry);
            }
        }
        for (const runtime::Dynamic& entry : *entries) {
            if (const TokenDraws* token = tokenOf(entry.toString())) {
                draw(STAT_POOL, token->stats);
                draw(GENERAL_POOL, token->general);
                draw(RELIC_POOL, token->relics);
            }
        }
    } else {
        const auto roll = [this](int high) {
            _random = Script::randomInt(1, high);
            return static_cast<int>(_random);
        };
        const auto countOfTwo = [this, &roll]() {
            _random = roll(100) > 79 ? 2 : 1;
            return static_cast<int>(_random);
        };
        _chestdrop->emplace_back(roll(100) >= 50 ? "magnet" : "revive");
        // The count is rolled once, in the loop's initialiser; in the condition it would be rolled
        // anew on every pass.
        for (int skips = countOfTwo(), i = 0; i < skips; ++i) {
            const int r = roll(100);
            _chestdrop->emplace_back(r >= 90 ? "skip20" : r >= 70 ? "skip15" : r >= 40 ? "skip10" : "skip5");
        }
        for (int abilities = countOfTwo(), i = 0; i < abilities; ++i) {
            const int r = roll(25);
            // The bounds are tested from the top down, so out of 25 rolls spreadshot has 4,
            // explosiveshot 3, bubbleshield 4, whirlpoolblast 4, tripleshot 5 and piercingwave 5.
            _chestdrop->emplace_back(r >= 22   ? "spreadshot"
                                     : r >= 19 ? "explosiveshot"
                                     : r >= 15 ? "bubbleshield"
                                     : r >= 11 ? "whirlpoolblast"
                                     : r >= 6  ? "tripleshot"
                                               : "piercingwave");
        }
        // At most six items: the fewer the items so far, the more stat increases fit.
        const int r = roll(100);
        const std::size_t held = _chestdrop->size();
        // One relic, one or two skips and one or two abilities make `held` 3 to 5. Three stats
        // need 3 held and two need at most 4, so the sum stops at six: 3 + 3, 4 + 2 or 5 + 1. A
        // roll of 90 with 4 held fails the first test and gives two.
        _random = r >= 80 && held < 4 ? 3 : r >= 50 && held <= 4 ? 2 : 1;
        for (int stats = static_cast<int>(_random), i = 0; i < stats; ++i) {
            const int s = roll(40);
            _chestdrop->emplace_back(s >= 30   ? "regen"
                                     : s >= 20 ? "buffdura"
                                     : s >= 10 ? "firerate"
                                               : "speed");
        }
        title::later(*this, 250, [](Design_55_55_title&) {
            const std::string heading = "DAILY REWARDS";
            title::drawText(heading, title::centerX(heading), Script::getScreenHeight() * 0.1);
        });
    }

    title::later(*this, 50, [](Design_55_55_title& self) { self._customEvent_chestdrop(); });
    title::later(*this, 330, [](Design_55_55_title& self) {
        std::weak_ptr<runtime::Object> weakSelf = self.weak_from_this();
        // Whatever the save reports, the page gets its back button.
        Script::saveGame("mySave", [weakSelf](bool) {
            const auto live = weakSelf.lock();
            if (!live) {
                return;
            }
            placeButton("back", Script::getScreenWidth() * 0.5 - 8,
                        GameRules::roundHalfUp(Script::getScreenHeight() * 0.84), PLAY_LAYER);
            // Up to this point `_customEvent_action` does not treat the chest page as standing, so
            // it cannot be left before the save has answered.
            static_cast<Design_55_55_title&>(*live)._chest = true;
        });
    });
}

void Design_55_55_title::_customEvent_chestdrop() {
    const std::size_t n = _chestdrop ? _chestdrop->size() : 0;
    const Layout& layout = LAYOUTS[n < std::size(LAYOUTS) ? n : 0];
    // Kept in members because the cards read them in later steps. The achievement info page uses
    // `_yx` for its texts instead.
    _xy = splitText(layout.xs, ',');
    _yx = splitText(layout.ys, ',');
    for (std::size_t i = 0; i < n; ++i) {
        // The step carries the index, not the key, so `_chestdrop` has to stay unchanged until the
        // last card is placed.
        title::later(*this, title::randomDelay(0.25),
                     [i](Design_55_55_title& self) { self.placeChestCard(i); });
    }
    // The inventory is raised at once, before the first card flies.
    const runtime::Dynamic inventory = Script::getGameAttribute("inventory");
    if (n > 0 && !inventory.ifMap()) {
        runtime::trace("title: inventory is no map (" + inventory.toString() + "); the drop adds nothing");
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        // An item dropped twice goes up by two, as each pass reads the count the former one
        // stored.
        const std::string key = (*_chestdrop)[i].toString();
        const double count = GameRules::number(inventory.get(key)) + 1;
        // Counts stay whole numbers in the save while they fit one.
        inventory.set(key, std::abs(count) < 2147483647.0 && count == std::trunc(count)
                               ? runtime::Dynamic(static_cast<int>(count))
                               : runtime::Dynamic(count));
    }
}

void Design_55_55_title::placeChestCard(std::size_t index) {
    const double w = Script::getScreenWidth();
    const double h = Script::getScreenHeight();
    const auto card = title::make(REWARD_CARD, w * 0.5 - 8, h * 0.51, PLAY_LAYER);
    if (!card) {
        return;
    }
    card->moveToBottom();
    card->shout("_customEvent_spark");
    // Start and end subtract the same 8 pixels. On a width of 320 the second of two cards goes to
    // 0.66 × 320 − 8 = 203.2.
    card->moveTo(fractionAt(_xy, index) * w - 8, fractionAt(_yx, index) * h, 0.75,
                 com::vantrel::utils::motion::Easing::elasticOut);
    if (const auto key = textAt(_chestdrop, index)) {
        card->switchAnimation(*key);
    }
}

} // namespace scripts
