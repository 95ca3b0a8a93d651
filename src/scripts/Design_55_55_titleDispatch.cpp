/*
 * Turns a button press on the title's pages into the next page. `_customEvent_action` reads the
 * pressed key from `_action` and finds the standing page by the flag that page raised; as a rule
 * the branch lowers the flag, clears the page and opens the next one after a delay. The pages
 * shown raise their flags in later steps, so a newly opened one takes no part in the same press.
 * The helpers decide whether a chest opens, from the time of the last one and the rewards still
 * waiting.
 */
#include "com/vantrel/models/Actor.h"
#include "platform/system/System.h"
#include "runtime/Map.h"
#include "scripts/ContentIds.h"
#include "scripts/Design_55_55_title.h"
#include "scripts/Design_55_55_titleShared.h"

#include <array>
#include <string_view>

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;
using namespace title;

namespace {

// A press that opens one of these still goes on to the branch of the standing page. The two link
// lists share no key, or the about page would open the same link twice.
constexpr std::array<std::string_view, 5> ANY_PAGE_LINKS = {"discord", "kofi2", "kofi", "rate2", "brinehold"};
constexpr std::array<std::string_view, 6> ABOUT_LINKS = {"twitter", "instagram", "facebook",
                                                         "website", "gameby",    "quillon"};

template <std::size_t N>
bool among(const std::array<std::string_view, N>& keys, const std::string& key) {
    for (std::string_view candidate : keys) {
        if (candidate == key) {
            return true;
        }
    }
    return false;
}

int rewardsWaiting() {
    // A missing list counts as 0. The number includes entry 0, which is not paid out, so 2 means
    // one reward waiting.
    const runtime::Array* rewards = gameList("rewards");
    return rewards ? static_cast<int>(rewards->size()) : 0;
}

// A daily chest opens while "rewards" holds fewer than two entries: it stamps the time, so that the next
// one waits its 18 hours. Stamping only on exactly one entry let an empty or missing list open a chest
// on every return to the chest page.
void stampDailyChest(double now) {
    if (rewardsWaiting() < 2) {
        Script::setGameAttribute("lastchest", now);
    }
}

// 500 ms after "back" on the chest page: another chest while one is due or rewards wait, else the title.
void nextChest() {
    const double now = platform::system::System::wallClockMs();
    const double last = number(Script::getGameAttribute("lastchest"));
    const bool due = now - last > CHEST_INTERVAL_MS && flag(Script::getGameAttribute("tutorial"));
    if (!due && rewardsWaiting() < 2) {
        openPage("_customEvent_title");
        return;
    }
    // With rewards waiting nothing is stamped, so a daily chest that is due as well stays due and
    // can follow once they are paid out.
    stampDailyChest(now);
    if (const ActorPtr chest = make(DAILY_CHEST, W() * 0.5 - 13, H() * 0.65, 0)) {
        chest->shout("_customEvent_things");
    }
    openPage("_customEvent_chest");
}

} // namespace

void Design_55_55_title::_customEvent_action() {
    const std::string key = _action;

    if (_achievementsinfo) {
        _customEvent_slay();
        _achievementsinfo = false;
        removeTextsLater(*this, Dynamic(_yx), 0.2);
        if (key == "back") {
            later(*this, 330, [](Design_55_55_title& self) {
                // `_achtotitle` is raised when the page is reached from a chest. It is lowered
                // after use, so that a later visit from the achievements goes back there.
                if (self._achtotitle) {
                    openPage("_customEvent_title");
                    self._achtotitle = false;
                } else {
                    openPage("_customEvent_achievements");
                }
            });
        }
    }

    if (_achievements) {
        _customEvent_slay();
        _achievements = false;
        if (key == "return") {
            // Twelve pages, 0 to 11, form a ring: returning from 0 gives −1 and so 11, advancing
            // from 11 gives 12 and so 0.
            _achpage = _achpage - 1 < 0 ? 11 : _achpage - 1;
            later(*this, 330, [](auto&) { openPage("_customEvent_achievements"); });
        } else if (key == "advance") {
            _achpage = _achpage + 1 > 11 ? 0 : _achpage + 1;
            later(*this, 330, [](auto&) { openPage("_customEvent_achievements"); });
        } else if (key == "achinfo") {
            later(*this, 330, [](auto&) { openPage("_customEvent_achievementsinfo"); });
        } else if (key == "back") {
            later(*this, 500, [](auto&) { openPage("_customEvent_stats"); });
        }
    }

    if (among(ANY_PAGE_LINKS, key)) {
        openLink(key);
    }

    if (_title) {
        _customEvent_slay();
        _title = false;
        if (key == "play") {
            playFromTitle();
        } else if (key == "infoblerb") {
            _blerb = true;
            later(*this, 500, [](auto&) { openPage("_customEvent_info"); });
        } else if (key == "stats") {
            later(*this, 500, [](auto&) { openPage("_customEvent_stats"); });
        } else if (key == "about") {
            later(*this, 500, [](auto&) { openPage("_customEvent_about"); });
        } else if (key == "rate") {
            later(*this, 750, [](Design_55_55_title& self) { self.ratePage(); });
        } else if (key == "chest") {
            // Stamped before the page opens, because the chest itself erases a reward after 250
            // ms, which would change the count.
            stampDailyChest(platform::system::System::wallClockMs());
            Script::setGameAttribute("chest", false);
            openPage("_customEvent_chest");
        }
    } else if (_chest) {
        _customEvent_slay();
        _chest = false;
        // An achievement chest does not draw this heading, so the drawn texts are searched before
        // it is removed.
        const Dynamic shown = Script::getValueForScene("SceneEvents_0", "_Draw");
        for (int i = 0; i < shown.length(); ++i) {
            if (shown.at(i) == Dynamic("DAILY REWARDS")) {
                removeText("DAILY REWARDS");
                break;
            }
        }
        if (key == "back") {
            later(*this, 500, [](auto&) { nextChest(); });
        } else if (key == "goach") {
            later(*this, 500, [](Design_55_55_title& self) {
                self._achtotitle = true;
                openPage("_customEvent_achievementsinfo");
            });
        }
    } else if (_about) {
        // Unlike the branches around it, this page stays open when a link is pressed; it closes on
        // back alone.
        if (key == "back") {
            _customEvent_slay();
            // `_chestdrop` holds the page's two captions here, stored by `_customEvent_about`.
            const Dynamic texts(_chestdrop);
            for (int i = 0; i < texts.length(); ++i) {
                removeText(texts.at(i).toString());
            }
            _about = false;
            later(*this, 500, [](auto&) { openPage("_customEvent_title"); });
        } else if (among(ABOUT_LINKS, key)) {
            openLink(key);
        }
    } else if (_stats) {
        _customEvent_slay();
        _stats = false;
        // Texts are removed by content, so this rebuilt list has to match the drawn one; the
        // totals must not change while the page stands.
        for (const std::string& text : statsTexts()) {
            later(*this, randomDelay(0.33), [text](auto&) { removeText(text); });
        }
        if (key == "back") {
            later(*this, 500, [](auto&) { openPage("_customEvent_title"); });
        } else if (key == "creatures") {
            later(*this, 500, [](auto&) { openPage("_customEvent_creatures"); });
        } else if (key == "achievements") {
            later(*this, 500, [](auto&) { openPage("_customEvent_achievements"); });
        }
    } else if (_creatures) {
        later(*this, randomDelay(0.33), [](auto&) { removeText("Creatures"); });
        _customEvent_slay();
        _creatures = false;
        if (key == "back") {
            later(*this, 500, [](auto&) { openPage("_customEvent_stats"); });
        } else {
            // `bestiary` takes the creature from `_action`, not from `key`, so the member must
            // still hold this press 500 ms later.
            later(*this, 500, [](Design_55_55_title& self) { self.bestiary(); });
        }
    }

    // Whatever the key, a press here leads back to the creatures page. `_creature2` goes up in a
    // later step, so the press that opens a creature does not also close it.
    if (_creature2) {
        _creature2 = false;
        _customEvent_slay();
        later(*this, 500, [](auto&) { openPage("_customEvent_creatures"); });
        bestiaryTearDown();
    }

    if (_reloadsave) {
        answerPrompt(key);
    }

    if (_selectscreen) {
        leaveSelection(key);
    }
}

} // namespace scripts
