// The title's information pages: the about page, the statistics page, the info blurb and the rate page,
// and the link table they open their web pages from.
#include "com/vantrel/Config.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "platform/net/URLNavigator.h"
#include "runtime/Map.h"
#include "runtime/Trace.h"
#include "scripts/ContentIds.h"
#include "scripts/Design_55_55_title.h"
#include "scripts/Design_55_55_titleShared.h"
#include "scripts/GameRules.h"

#include <algorithm>

namespace scripts {

using com::vantrel::behavior::Script;

namespace {
// Inclusive: an address of exactly 512 bytes still passes the length test.
constexpr std::size_t MAX_LINK_BYTES = 512;

// A button of a page and its place.
struct PageButton {
    const char* key;
    title::ScreenPlace place;
};

// `discord` and `kofi2` are answered by the action handler's links for any page, the other four by
// the about page's own branch.
constexpr PageButton ABOUT_FIRST[] = {
    {"twitter", {0.25, -8, 0.04, 0}}, {"instagram", {0.5, -5, 0.04, 0}}, {"facebook", {0.75, -3, 0.04, 0}},
    {"website", {0.25, -3, 0.22, 0}}, {"discord", {0.5, 11, 0.22, 0}},   {"kofi2", {0.5, -7, 0.43, 0}},
};
constexpr PageButton ABOUT_LAST[] = {
    {"gameby", {0.5, -6, 0.6, 0}}, {"quillon", {0.5, -6, 0.72, 0}}, {"back", {0.5, -6, 0.84, 0}}};

// The tip button's caption: centred, one pixel right, at H × 0.43 plus the offset.
struct Caption {
    const char* text;
    double yOffset;
};
// The texts are written a second time in `_customEvent_about`, for their removal. A caption
// changed or added here needs the same there, or it stays on screen after the page is left.
constexpr Caption ABOUT_CAPTIONS[] = {{"TIP US", -4}, {"ON KOFI", 13}};

// The info rows' buttons.
constexpr std::pair<const char*, const char*> INFO_BUTTONS[] = {
    {"rate", "rate2"}, {"kofi", "kofi"}, {"brinehold", "brinehold"}, {"beta", "discord"}};

} // namespace

// The pages need no members beyond their events.
void Design_55_55_title::definePageMembers(runtime::ClassBuilder<Design_55_55_title>& builder) {
    (void)builder;
}

// --- Links ---

bool Design_55_55_title::isSafeLinkAddress(std::string_view address) {
    // Nothing a shell or a handler could read as more than an address.
    constexpr std::string_view refused = "\"'`\\$<>|;^{}";
    // All three tests must hold: the length, the navigator's own check and the absence of refused
    // characters. One semicolon in a query is enough to refuse an otherwise accepted address.
    return address.size() <= MAX_LINK_BYTES && platform::net::URLNavigator::isAllowed(address) &&
           address.find_first_of(refused) == std::string_view::npos;
}

// Only the addresses of the configuration's "links" are opened, each checked when it is asked for.
void Design_55_55_title::openLink(const std::string& key) {
    const std::optional<std::string> address = com::vantrel::Config::link(key);
    if (!address) {
        runtime::trace("title: no address for the link " + key);
        return;
    }
    if (!isSafeLinkAddress(*address)) {
        runtime::trace("title: the link " + key + " has a refused address and opens nothing");
        return;
    }
    Script::openURLInBrowser(*address);
}

void Design_55_55_title::ratePage() {
    const std::string text = "Rate Our Game!";
    title::drawText(text, title::centerX(text), Script::getScreenHeight() * 0.45);
    // The message stands for 1750 ms before the link is opened and is removed before the title is
    // built again. Without a usable address the title still returns.
    title::later(*this, 1750, [text](Design_55_55_title& self) {
        self.openLink("rate2");
        title::removeText(text);
        self._customEvent_title();
    });
}

// --- About page ---

void Design_55_55_title::_customEvent_about() {
    for (const PageButton& button : ABOUT_FIRST) {
        title::later(*this, title::randomDelay(0.33), [button](Design_55_55_title&) {
            placeButton(button.key, title::placeX(button.place), title::placeY(button.place), PLAY_LAYER);
        });
    }
    for (const Caption& caption : ABOUT_CAPTIONS) {
        title::later(*this, title::randomDelay(0.33), [caption](Design_55_55_title&) {
            title::drawText(caption.text, title::centerX(caption.text) + 1,
                            Script::getScreenHeight() * 0.43 + caption.yOffset);
        });
    }
    // Left for `_customEvent_action`, which removes these texts on back. The member is shared with
    // the chest and info pages, so its former contents are lost.
    _chestdrop = splitText("TIP US,ON KOFI", ',');
    for (const PageButton& button : ABOUT_LAST) {
        title::later(*this, title::randomDelay(0.33), [button](Design_55_55_title&) {
            placeButton(button.key, title::placeX(button.place), title::placeY(button.place), PLAY_LAYER);
        });
    }
    title::later(*this, 500, [](Design_55_55_title& self) { self._about = true; });
}

// --- Statistics page ---

std::vector<std::string> Design_55_55_title::statsTexts() {
    // Eight texts in the order of `TEXT_Y` in `_customEvent_stats`. The action handler calls this
    // again to remove them by content.
    return {
        "Totals Stats",
        "Rings: " + statText("total", "rings"),
        "Waves: " + statText("total", "waves"),
        "Score: " + statText("total", "score"),
        "Best Stats",
        "Rings Collected: " + statText("best", "rings"),
        "Waves Cleared: " + statText("best", "waves"),
        "Top Score: " + statText("best", "score"),
    };
}

void Design_55_55_title::_customEvent_stats() {
    // Each text is built when its step runs, from the totals of that moment.
    static constexpr double TEXT_Y[][2] = {{0.1, 0},  {0.1, 7},  {0.1, 14},  {0.1, 21},
                                           {0.37, 0}, {0.37, 7}, {0.37, 14}, {0.37, 21}};
    // The bound comes from `TEXT_Y` and the index into `statsTexts` is unchecked, so both need the
    // same length. Index 5, the rings collected, is drawn at height × 0.37 + 7.
    for (std::size_t i = 0; i < std::size(TEXT_Y); ++i) {
        title::later(*this, title::randomDelay(0.33), [i](Design_55_55_title& self) {
            const std::string text = self.statsTexts()[i];
            title::drawText(text, centredInTitleFont(text),
                            Script::getScreenHeight() * TEXT_Y[i][0] + TEXT_Y[i][1]);
        });
    }
    title::later(*this, title::randomDelay(0.33), [](Design_55_55_title&) {
        // Rounding comes after the offset: a height of 180 gives 0.84 × 180 − 24 = 127.2, placed
        // at 127.
        placeButton("creatures", GameRules::roundHalfUp(Script::getScreenWidth() * 0.5 - 7),
                    GameRules::roundHalfUp(Script::getScreenHeight() * 0.84 - 24), PLAY_LAYER);
    });
    title::later(*this, title::randomDelay(0.33), [](Design_55_55_title&) {
        placeButton("achievements", GameRules::roundHalfUp(Script::getScreenWidth() * 0.5 - 7),
                    GameRules::roundHalfUp(Script::getScreenHeight() * 0.84 - 13), PLAY_LAYER);
    });
    title::later(*this, title::randomDelay(0.33), [](Design_55_55_title&) {
        placeButton("back", Script::getScreenWidth() * 0.5 - 8, Script::getScreenHeight() * 0.84, PLAY_LAYER);
    });
    title::later(*this, 500, [](Design_55_55_title& self) { self._stats = true; });
}

// --- Info blurb ---

void Design_55_55_title::_customEvent_info() {
    const std::string row = textAt(_infoblerb, 0).value_or("");
    // From here on `_action` holds the row key and no longer the pressed button.
    _action = row;
    // Rotate: the next blurb shows the next row.
    if (_infoblerb) {
        // The shown row is taken out and put back at the end: rows a, b, c become b, c, a.
        const auto first =
            std::find_if(_infoblerb->begin(), _infoblerb->end(),
                         [&row](const runtime::Dynamic& entry) { return entry.toString() == row; });
        if (first != _infoblerb->end()) {
            _infoblerb->erase(first);
        }
        _infoblerb->emplace_back(row);
    }
    const runtime::Dynamic text = _infotext ? _infotext->get(_action) : runtime::Dynamic();
    // A row without text gives an empty list, so no line is drawn and the page closes after 3500
    // ms.
    _chestdrop = text.isNull() ? std::make_shared<runtime::Array>() : splitText(text.toString(), ',');
    const std::size_t n = _chestdrop->size();

    // A row that is not in the table shows its text without a button. Row and button keys may
    // differ: `beta` places the `discord` button.
    for (const auto& [rowKey, buttonKey] : INFO_BUTTONS) {
        if (row != rowKey) {
            continue;
        }
        const double w = Script::getScreenWidth();
        const auto button =
            placeButton(buttonKey, w * 0.5 + 11, Script::getScreenHeight() * 0.65, PLAY_LAYER);
        if (button) {
            // The width can be asked for once the button exists, so it is placed first and centred
            // here: a screen 320 wide and a button 40 wide give 160 − 20 = 140.
            button->setX(w * 0.5 - button->getWidth() * 0.5, true, true);
        }
        break;
    }
    for (std::size_t i = 0; i < n; ++i) {
        title::later(*this, 120.0 * static_cast<double>(i), [i](Design_55_55_title& self) {
            // The list is read at drawing time, and a line that is no longer there is skipped.
            const auto line = textAt(self._chestdrop, i);
            if (!line) {
                return;
            }
            const double lines = static_cast<double>(self._chestdrop->size());
            // Lines are 10 pixels apart and the block is centred on height × 0.35: with three
            // lines the offsets are −15, −5 and 5.
            title::drawText(*line, title::centerX(*line),
                            Script::getScreenHeight() * 0.35 - 5 * lines + 10 * static_cast<double>(i));
        });
    }
    // n × 0.12 + 3.5 seconds, counted in whole ms.
    title::later(*this, 120.0 * static_cast<double>(n) + 3500,
                 [](Design_55_55_title& self) { self.closeInfo(); });
}

// Falls due 3500 ms plus 120 ms per line after the blurb opens, so at 3860 ms for three lines.
void Design_55_55_title::closeInfo() {
    // Every button then standing bursts, not only the blurb's own.
    for (const auto& button : title::live(TITLE_BUTTON)) {
        const title::ActorHandle held(button);
        title::later(*this, title::randomDelay(0.5), [held](Design_55_55_title&) { title::burst(held); });
    }
    if (_chestdrop) {
        for (const runtime::Dynamic& line : *_chestdrop) {
            // The text is copied into its step, as another page may fill `_chestdrop` anew before
            // the step runs.
            const std::string text = line.toString();
            title::later(*this, title::randomDelay(0.5),
                         [text](Design_55_55_title&) { title::removeText(text); });
        }
    }
    title::later(*this, 660, [](Design_55_55_title& self) {
        // Raised when the blurb was chosen on the title, this falls just before the title event is
        // sent, so the title page is built with it down.
        self._blerb = false;
        Script::sayToScene("title", "_customEvent_title");
    });
}

} // namespace scripts
