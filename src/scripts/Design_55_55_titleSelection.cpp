/*
 * Runs the title's selection screen: a swaying dolphin, six slot cards and a text summary of the
 * choices, plus a separate prompt to resume an unfinished game. _customEvent_selectscreen sets the
 * scene and hands over to _customEvent_selectresume, which turns _select into the dolphin's stats
 * and writes the summary. _customEvent_selectone collects the items for one slot and passes them
 * to _customEvent_selectwave, or goes back to the summary when there are none. Both pages share
 * _chestdrop: it holds drawn texts in the summary and item keys in the offer. Pages fill in at
 * random delays, and flags set after the longest one mark them ready.
 */
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "runtime/Map.h"
#include "runtime/Numbers.h"
#include "scripts/ContentIds.h"
#include "scripts/Design_55_55_title.h"
#include "scripts/Design_55_55_titleShared.h"
#include "scripts/GameRules.h"

#include <array>
#include <cmath>

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;
using namespace title;

namespace {

// name is the animation the card switches to, numbered like the indices of _select; fx and fy are
// fractions of the screen's width and height.
struct Place {
    const char* name;
    double fx;
    double fy;
};

// The slot cards around the dolphin: three stat slots above, relic, ability and wave skip below.
constexpr std::array<Place, 6> SLOT_CARDS = {{
    {"0", 0.2, 0.1},
    {"1", 0.5, 0.02},
    {"2", 0.8, 0.1},
    {"3", 0.2, 0.25},
    {"4", 0.5, 0.33},
    {"5", 0.8, 0.25},
}};

// Comma-separated fractions, paired by position. Both texts of a row need one piece per card,
// since at() gives none past the end and number() reads that as 0.
struct Layout {
    const char* xs;
    const char* ys;
};

// The offered cards' positions as fractions of the screen, for one to seven cards.
constexpr std::array<Layout, 7> CARD_LAYOUTS = {{
    {".5,.5", ".6,.6"},
    {".33,.66", ".6,.6"},
    {".25,.5,.75", ".6,.6,.6"},
    {".33,.66,.33,.66", ".6,.6,.77,.77"},
    {".25,.5,.75,.33,.66", ".6,.6,.6,.77,.77"},
    {".25,.5,.75,.25,.5,.75", ".6,.6,.6,.77,.77,.77"},
    {".25,.5,.75,.2,.4,.6,.8", ".6,.6,.6,.77,.77,.77,.77"},
}};

// Halves go up, below zero too: 2.5 gives 3 and -2.5 gives -2, where std::round would give -3.
double round(double v) {
    return std::floor(v + 0.5);
}

// The slot cards place or take away their own availability markers.
void refreshMarkers() {
    // live() returns a list of its own that holds the actors, so cards can create or recycle
    // others while this loop runs.
    for (const ActorPtr& card : live(ITEM_CARD)) {
        if (card->getAnimation() != "yes") {
            card->say("ActorEvents_131", "_customEvent_items");
        }
    }
}

// A key without an entry gives an empty text, which the summary helpers leave out.
std::string displayName(const Design_55_55_title& self, const std::string& key) {
    const Dynamic name = self._chestrewardtext ? self._chestrewardtext->get(key) : Dynamic();
    return name.isNull() ? std::string() : name.toString();
}

// A text of the summary: drawn, and listed so that whoever closes the page can remove it.
void summaryText(Design_55_55_title& self, const std::string& text, double x, double y) {
    if (text.empty()) {
        return;
    }
    drawText(text, x, y);
    if (!self._chestdrop) {
        self._chestdrop = std::make_shared<runtime::Array>();
    }
    // The list is looked up when the text is drawn, not when its delay was set, so the entry goes
    // to whichever list is current by then.
    self._chestdrop->emplace_back(text);
}

void centredSummaryText(Design_55_55_title& self, const std::string& text, double y) {
    if (!text.empty()) {
        summaryText(self, text, centerX(text), y);
    }
}

// A dolphin that is gone by the time the text is drawn reads as 0.
std::string level(const char* label, const ActorHandle& player, const char* field) {
    const ActorPtr actor = player.resolve();
    const double value = actor ? number(actor->getValue("Movement", field)) : 0;
    return label + runtime::Numbers::toText(std::floor(value));
}

// Unlike summaryText, this leaves no entry in _chestdrop: whoever removes the text has to know its
// words.
void centredText(const std::string& text, double y) {
    drawText(text, centerX(text), y);
}

// A prompt button with its word beside it, placed from where the button stands.
void promptButton(const char* action, double x, double y, const char* word, double dx) {
    // Without the button its word is not drawn either.
    const ActorPtr made = makeOnOrder(TITLE_BUTTON, x, y, 0);
    if (!made) {
        return;
    }
    made->switchAnimation(action);
    drawText(word, std::floor(made->getX(true)) + dx, std::floor(made->getY(true)) - 6);
}

} // namespace

// The dolphin has to be made before the closing call: _customEvent_selectresume works once per
// live dolphin, and without one it neither writes the summary nor raises _selectscreen.
void Design_55_55_title::_customEvent_selectscreen() {
    _selecton = true;
    const double top = round(H() * 0.16);
    make(DOLPHIN, round(W() * 0.5 - 8), top, 0);
    for (const ActorPtr& dolphin : live(DOLPHIN)) {
        // The width is known only once the actor exists, so it is centred a second time here. On a
        // screen 160 wide, a dolphin 16 wide goes to 80 - 8 + 2 = 74.
        dolphin->moveTo(round(W() * 0.5 - dolphin->getWidth() * 0.5) + 2, top, 0,
                        com::vantrel::utils::motion::Easing::linear);
        dolphin->setXVelocity(0.33);
        _jig = true;
        // The first leg lasts half as long as the later ones. Starting from the middle, one second
        // to the right and then two seconds each way keeps the sway even about the centre.
        later(*this, 1000, [held = ActorHandle(dolphin)](Design_55_55_title& self) {
            if (const ActorPtr sway = held.resolve()) {
                sway->setXVelocity(-sway->getXVelocity());
            }
            every(self, 2000, [held](Design_55_55_title& jig) {
                const ActorPtr sway = held.resolve();
                if (!sway) {
                    return false;
                }
                // _jig is looked at only once per turn, so after it is cleared the dolphin may
                // drift on until the next run stops it.
                if (!jig._jig) {
                    sway->setXVelocity(0);
                    return false;
                }
                sway->setXVelocity(-sway->getXVelocity());
                return true;
            });
        });
    }
    for (const Place& card : SLOT_CARDS) {
        later(*this, randomDelay(0.2), [card](auto&) {
            if (const ActorPtr made = make(ITEM_CARD, round(W() * card.fx - 10), round(H() * card.fy), 0)) {
                made->moveToBottom();
                made->switchAnimation(card.name);
            }
        });
    }
    _customEvent_selectresume();
}

void Design_55_55_title::_customEvent_selectwave() {
    _xy = std::make_shared<runtime::Array>();
    _yx = std::make_shared<runtime::Array>();
    const int count = Dynamic(_chestdrop).length();
    if (count >= 1 && count <= static_cast<int>(CARD_LAYOUTS.size())) {
        // The row for n cards stands at index n - 1: three cards take ".25,.5,.75", which on a
        // screen 160 wide puts them at x 32, 72 and 112.
        const Layout& layout = CARD_LAYOUTS[static_cast<std::size_t>(count - 1)];
        _xy = textList(split(layout.xs, ',')).arrayPtr();
        _yx = textList(split(layout.ys, ',')).arrayPtr();
    }
    for (int i = 0; i < count; ++i) {
        // Each step reads _xy, _yx and _chestdrop when it runs, so the three lists must stay as
        // they are until the last card is dealt.
        later(*this, randomDelay(0.2), [i](Design_55_55_title& self) {
            const double x = std::floor(W() * number(at(self._xy, i)) - 8 + 0.5);
            const double y = std::floor(H() * number(at(self._yx, i)) + 0.5);
            if (const ActorPtr card = make(REWARD_CARD, x, y, 0)) {
                card->switchAnimation(at(self._chestdrop, i).toString());
            }
        });
    }
    // 320 ms outlasts the longest card delay of 200 ms, so the flags go up after the cards are
    // dealt.
    later(*this, 320, [](Design_55_55_title& self) {
        self._chestdraw = true;
        self._selectone = true;
    });
}

// Can be called again after each choice: stats are rebuilt from 1 instead of added to. With
// "speed" in two stat slots and "no" in the third, _speed ends at 3 and the other four stay at 1.
void Design_55_55_title::_customEvent_selectresume() {
    refreshMarkers();
    for (const ActorPtr& player : live(DOLPHIN)) {
        for (const char* stat : {"_power", "_regen", "_firerate", "_buffdura", "_speed"}) {
            player->setValue("Movement", stat, 1);
        }
        for (int i = 0; i < 3; ++i) {
            const std::string chosen = at(_select, i).toString();
            // "no" marks an empty slot; any other entry names the stat field without its
            // underscore.
            if (chosen != "no") {
                const std::string field = "_" + chosen;
                player->setValue("Movement", field, number(player->getValue("Movement", field)) + 1);
            }
        }
        // A fresh list, because the old one may still hold item keys from _customEvent_selectone,
        // which are not texts on the screen.
        _chestdrop = std::make_shared<runtime::Array>();
        // The level texts are drawn after a delay, so they hold the dolphin through a handle and
        // read its stats at that moment.
        const ActorHandle held(player);
        const double top = H() * 0.48;
        later(*this, randomDelay(0.2),
              [top](Design_55_55_title& self) { centredSummaryText(self, "Select Your Stats", top); });
        later(*this, randomDelay(0.2), [top](Design_55_55_title& self) {
            // An empty ability slot still gets a line, "Double Shot", as an empty wave skip does
            // further down; an empty relic slot gets none.
            const std::string ability = at(self._select, 4).toString();
            centredSummaryText(self, ability == "no" ? "Double Shot" : displayName(self, ability), top + 9);
        });
        later(*this, randomDelay(0.2), [top, held](Design_55_55_title& self) {
            summaryText(self, level("FIR: ", held, "_firerate"), W() * 0.5 - 26, top + 18);
        });
        later(*this, randomDelay(0.2), [top, held](Design_55_55_title& self) {
            summaryText(self, level("SPD: ", held, "_speed"), W() * 0.5 + 8, top + 18);
        });
        later(*this, randomDelay(0.2), [top, held](Design_55_55_title& self) {
            summaryText(self, level("REG: ", held, "_regen"), W() * 0.5 - 26, top + 27);
        });
        later(*this, randomDelay(0.2), [top, held](Design_55_55_title& self) {
            summaryText(self, level("BUF: ", held, "_buffdura"), W() * 0.5 + 8, top + 27);
        });
        later(*this, randomDelay(0.2), [top](Design_55_55_title& self) {
            const std::string skip = at(self._select, 5).toString();
            centredSummaryText(self, skip == "no" ? "Start on 1st Wave" : displayName(self, skip), top + 36);
        });
        later(*this, randomDelay(0.2), [top](Design_55_55_title& self) {
            const std::string relic = at(self._select, 3).toString();
            if (relic != "no") {
                centredSummaryText(self, displayName(self, relic), top + 45);
            }
        });
        later(*this, randomDelay(0.2), [](auto&) {
            if (const ActorPtr start = makeOnOrder(TITLE_BUTTON, W() * 0.8 - 8, H() * 0.86, 0)) {
                start->say("ActorEvents_102", "_customEvent_spark");
                start->switchAnimation("back");
            }
        });
        later(*this, randomDelay(0.2), [](auto&) {
            if (const ActorPtr back = makeOnOrder(TITLE_BUTTON, W() * 0.2 - 7, round(H() * 0.86), 0)) {
                back->switchAnimation("return");
            }
        });
        // Set after the 200 ms within which the summary texts appear, so that _chestdrop lists
        // them all by the time _selectscreen is up.
        later(*this, 320, [](Design_55_55_title& self) {
            self._selectcurrent = -1;
            self._selectscreen = true;
            self._chestdraw = false;
        });
    }
}

// Expects _selectcurrent to hold the index of the slot being filled, the same index that reads
// _select.
void Design_55_55_title::_customEvent_selectone() {
    refreshMarkers();
    _chestdrop = std::make_shared<runtime::Array>();
    if (const GameRules::SlotKind* category = GameRules::slotKind(_selectcurrent)) {
        centredText(category->title, H() * 0.5);
        // Kept so that the title can be removed by its words when there is nothing to offer.
        _action = category->title;
        const std::string current = at(_select, whole(_selectcurrent)).toString();
        const runtime::Map* inventory = gameMap("inventory");
        for (const char* key : category->keys) {
            const double owned = inventory ? number(inventory->get(key)) : 0;
            // The item already in the slot is offered even when the inventory counts none of it;
            // otherwise at least some of it must be owned.
            if (owned > 0 || current == key) {
                _chestdrop->emplace_back(std::string(key));
            }
        }
    }
    if (!_chestdrop->empty()) {
        _customEvent_selectwave();
        return;
    }
    centredText("No Items Available", H() * 0.5 + 20);
    // The message stays for 1100 ms and the title 120 ms longer; only then is the summary written
    // again, as it uses the same part of the screen.
    later(*this, 1100, [](Design_55_55_title& self) {
        removeText("No Items Available");
        later(self, 120, [](Design_55_55_title& back) {
            removeText(back._action);
            back._customEvent_selectresume();
        });
    });
}

// These texts are not entered in _chestdrop, so closing this page means removing each by its
// words.
void Design_55_55_title::_customEvent_reloadsave() {
    make(DOLPHIN, round(W() * 0.5 - 8), round(H() * 0.16), 0);
    later(*this, randomDelay(0.33), [](auto&) { centredText("Unfinished Game", H() * 0.4); });
    later(*this, randomDelay(0.33), [](auto&) { centredText("In Progress", H() * 0.4 + 10); });
    later(*this, randomDelay(0.33), [](auto&) { centredText("Would you like", H() * 0.55); });
    later(*this, randomDelay(0.33), [](auto&) { centredText("to continue?", H() * 0.55 + 10); });
    later(*this, randomDelay(0.33),
          [](auto&) { promptButton("back", W() * 0.8 - 8, H() * 0.8, "Resume", -5); });
    later(*this, randomDelay(0.33), [](auto&) { promptButton("deny", W() * 0.2 - 7, H() * 0.8, "New", 1); });
    // Later than the longest delay of 330 ms, so both buttons have had their turn before the page
    // counts as open.
    later(*this, 500, [](Design_55_55_title& self) { self._reloadsave = true; });
}

} // namespace scripts
