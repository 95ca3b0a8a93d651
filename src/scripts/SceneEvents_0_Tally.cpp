// The wave's bonuses and score tally, and the achievement cards.
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Map.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"
#include "scripts/SceneEvents_0.h"

#include <cmath>

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {
// Plays the end of a wave as a chain of timed steps and shows the achievement cards.
// _customEvent_score leads to bonusPhase, which gives each earned bonus a slot of this length and
// schedules tally after the last one. tally moves the wave's _score into _gamescore in small
// steps, settlement moves what is left, and closeTally checks the score achievements and starts
// the next wave unless the game is over. The steps rely on their delays: each must have finished
// counting before the next reads _score. The cards run separately, through a queue that one timer
// empties.
constexpr double SLOT_MS = 1500;

double bonusLineY() {
    return Script::getScreenHeight() * 0.4 + 24;
}

} // namespace

// The text is also the key for taking it off again: _customBlock_RemoveDraw has to be given
// exactly the same string.
void SceneEvents_0::drawCentred(const std::string& text, double y) {
    _customBlock_Draw(text, _customBlock_centerit(text), y);
}

void SceneEvents_0::_customEvent_score() {
    _bonuses = 0;
    drawCentred("SCORE", Script::getScreenHeight() * 0.4 - 12);
    later(500, [this] { bonusPhase(); });
}

void SceneEvents_0::bonusPhase() {
    // Makes textsToDraw show the running totals under way; closeTally turns it off again.
    _drawincoming = true;
    if (_flawless) {
        _bonuses += 1;
        drawCentred("Flawless Bonus", bonusLineY());
        _flawlessconsec = GameRules::nextWaveCount(_flawlessconsec);
        double flawlessTotal = 0;
        const Dynamic total = Script::getGameAttribute("total");
        // Without a map to keep it in, the lifetime count stays 0 and nothing is stored.
        if (total.ifMap()) {
            flawlessTotal = GameRules::number(total.get("flawless")) + 1;
            total.set("flawless", flawlessTotal);
        }
        static constexpr GameRules::ChainLevel IN_A_ROW[] = {
            {"flawless1", 3}, {"flawless2", 10}, {"flawless3", 20}, {"flawless4", 35}};
        static constexpr GameRules::ChainLevel TOTAL[] = {{"flawlesstotal1", 10},
                                                          {"flawlesstotal2", 100},
                                                          {"flawlesstotal3", 1000},
                                                          {"flawlesstotal4", 10000}};
        GameRules::climbChain(IN_A_ROW, _flawlessconsec);
        GameRules::climbChain(TOTAL, flawlessTotal);
        later(SLOT_MS, [this] { _customBlock_RemoveDraw("Flawless Bonus"); });
        // A fifth of the wave's score: 400 gives 80. These points are counted in within a second,
        // before the next slot opens, so a gold time bonus is then taken from 480 and not from
        // 400.
        _random = GameRules::roundHalfUp(_score * 0.2);
        GameRules::playEffect("pickup1");
        countIn(_random);
    }
    if (_timer <= _timegoal * 1.2) {
        _bonuses += 1;
        // _bonuses already includes this one, so the slot index is one less. After a flawless
        // bonus it starts at 1500 ms, otherwise at once.
        later((_bonuses - 1) * SLOT_MS, [this] { timeBonus(); });
    }
    if (_pacifist) {
        _bonuses += 1;
        later((_bonuses - 1) * SLOT_MS, [this] { pacifistBonus(); });
    }
    // Starts when the last slot closes: three bonuses put it at 4500 ms, none at 0 ms.
    later(_bonuses * SLOT_MS, [this] { tally(); });
}

void SceneEvents_0::timeBonus() {
    std::string text = "Bronze Time Bonus";
    // bonusPhase lets only times up to 1.2 times the goal through, so bronze needs no test of its
    // own. With a goal of 50, times up to 40 are gold, up to 50 silver and up to 60 bronze.
    double fraction = 0.1;
    if (_timer <= _timegoal * 0.8) {
        text = "Gold Time Bonus", fraction = 0.3;
    } else if (_timer <= _timegoal) {
        text = "Silver Time Bonus", fraction = 0.2;
    }
    drawCentred(text, bonusLineY());
    _random = GameRules::roundHalfUp(_score * fraction);
    later(SLOT_MS, [this, text] { _customBlock_RemoveDraw(text); });
    GameRules::playEffect("pickup1");
    countIn(_random);
}

void SceneEvents_0::pacifistBonus() {
    drawCentred("Pacifist Bonus", bonusLineY());
    if (GameRules::isAchievementLocked("pacifist")) {
        GameRules::unlockAchievement("pacifist");
    }
    GameRules::playEffect("pickup1");
    _random = 100;
    // A fixed 500 points, as 100 steps of 5 spaced 10 ms apart. The last lands at 990 ms, well
    // inside the slot.
    for (int i = 0; i < 100; ++i) {
        later(i * 10, [this] { _score += 5; });
    }
    later(SLOT_MS, [this] { _customBlock_RemoveDraw("Pacifist Bonus"); });
}

void SceneEvents_0::countIn(double points) {
    double steps = points;
    double each = 1;
    if (points > 100) {
        // More than 100 points are counted in fives to limit the number of timers. The step count
        // is rounded, so 144 points become 29 steps and add 145.
        _random = GameRules::roundHalfUp(points / 5);
        steps = _random;
        each = 5;
    }
    for (int i = 0; i < steps; ++i) {
        // Spreads the steps over one second whatever their number; with no points the loop does
        // not run, so there is no division by zero.
        later(i * 1000 / steps, [this, each] { _score += each; });
    }
}

void SceneEvents_0::tally() {
    GameRules::playEffect("scoretally");
    const double S = _score;
    double steps = std::trunc(S);
    double each = 1;
    if (S > 100) {
        // Rounded down so that the steps never take more than there is: 523 gives 104 steps, which
        // move 520 and leave 3 for settlement.
        _random = std::floor(S / 5);
        steps = _random;
        each = 5;
    }
    const double spread = S > 100 ? steps : S;
    for (int i = 0; i < steps; ++i) {
        later(i * 1500 / spread, [this, each] {
            _score -= each;
            _gamescore += each;
        });
    }
    // The last step falls before 1500 ms, so settlement sees a score from which every step has
    // been taken.
    later(1600, [this] { settlement(); });
}

void SceneEvents_0::settlement() {
    // Picks up the remainder of the steps of five, or the fraction of a small score.
    if (_score > 0) {
        _gamescore += _score;
        _score = 0;
    }
    later(250, [this] { closeTally(); });
}

void SceneEvents_0::closeTally() {
    static constexpr GameRules::ChainLevel SCORES[] = {
        {"score1", 500}, {"score2", 2000}, {"score3", 8000}, {"score4", 25000}};
    GameRules::climbChain(SCORES, _gamescore);
    _drawincoming = false;
    _customBlock_RemoveDraw("SCORE");
    // The display is cleared above in either case; only the reset and the next wave are skipped
    // when the game is over.
    if (Script::asBoolean(Script::getValueForScene("gameover", "_gameover"))) {
        return;
    }
    _score = 0;
    _customEvent_wave();
}

// --- Achievement cards ---

void SceneEvents_0::_customEvent_achievement() {
    const std::string key = _achtext1;
    if (_achdisplaylist.ifArray()) {
        _achdisplaylist.push(key);
    }
    const Dynamic rewards = Script::getGameAttribute("rewards");
    if (rewards.ifArray()) {
        rewards.push(key);
    }
    // The key is queued before this test, so a card already on show only delays it: the running
    // timer picks it up at a later tick.
    if (_achdisplay) {
        return;
    }
    _achdisplay = true;
    showCard(key);
    every(2000, [this] {
        // The entry at index 0 is never taken as a card, so a length of 1 means nothing is
        // waiting. If B is queued while A shows, the next tick finds two entries and shows B, and
        // the one after finds one and stops.
        if (_achdisplaylist.length() <= 1) {
            _achdisplay = false;
            return false;
        }
        _achtext1 = _achdisplaylist.at(1).toString();
        showCard(_achtext1);
        return true;
    });
}

void SceneEvents_0::showCard(const std::string& key) {
    const auto type = Script::getActorType(ACHIEVEMENT_CARD);
    Script::ActorPtr card;
    if (type && Script::engine) {
        const double x = Script::getScreenWidth() * 0.5 - 38;
        const double y = GameRules::roundHalfUp(Script::getScreenHeight() * 0.07);
        card = Script::createRecycledActorOnLayer(type, x, y, Script::engine->getLayerById(HUD_LAYER));
    }
    // The key's entry in the queue: a text equals the key when its text does, another value as a text
    // value compares with it. The entry's own value then names the card, without a value made for the key.
    runtime::Array* queue = _achdisplaylist.ifArray();
    auto entry = queue ? queue->begin() : runtime::Array::iterator();
    for (; queue && entry != queue->end(); ++entry) {
        const std::string* text = entry->ifString();
        if (text ? *text == key : entry->ifObject() && *entry == Dynamic(key)) {
            break;
        }
    }
    const bool listed = queue && entry != queue->end();
    if (card) {
        card->setValue("ActorEvents_167", "_id", listed && entry->ifString() ? *entry : Dynamic(key));
    }
    // Erased only after its value has been handed to the card, since erasing invalidates the
    // iterator. It goes even when no card could be made; otherwise the timer would meet the same
    // entry at every tick.
    if (listed) {
        queue->erase(entry);
    }
    if (card) {
        card->setAnimation("1");
    }
    GameRules::playEffect("pickup1");
}

} // namespace scripts
