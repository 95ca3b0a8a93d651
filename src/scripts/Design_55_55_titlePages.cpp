// The title's achievement screens: the pages of six cards, one achievement's detail and the check that
// flattens the pages; and what the page files share beyond the title's own helpers.
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/models/Actor.h"
#include "platform/system/System.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Trace.h"
#include "scripts/ContentIds.h"
#include "scripts/Design_55_55_title.h"
#include "scripts/Design_55_55_titleShared.h"
#include "scripts/GameRules.h"

#include <cmath>

namespace scripts {

using com::vantrel::behavior::Script;
using com::vantrel::models::Actor;

namespace {
// Cards carry their achievement key in this behavior's "_id": setCardValue writes it and the label
// step of the pages reads it back, so both must use the same name.
constexpr const char* CARD_BEHAVIOR = "ActorEvents_167";
// The last millisecond of year 9999: later records have no calendar date.
constexpr double LATEST_DATE_MS = 253402300799999.0;

// A record read as a number: a number as it is, a flag as 1 or 0, anything else by its text form (NaN when
// that is no number, which passes no test).
double recordReading(const runtime::Dynamic& record) {
    if (record.isNumber() || record.isBool()) {
        return record.asFloat();
    }
    return runtime::Numbers::parseFloat(record.toString());
}

// An achievement key with its statistic: the key's stem followed by one level digit 1 to 4.
struct ProgressRow {
    // Compared whole, never as a prefix, so "wave" and "wavetotal" stay apart and the order of the
    // rows is free.
    const char* stem;
    // The game attribute holding a map of statistics; entry is the key looked up inside it, as
    // statText does.
    const char* attribute;
    const char* entry;
};

constexpr ProgressRow PROGRESS[] = {
    {"killtotal", "total", "kills"},
    {"wig", "total", "WiggleSquid"},
    {"clam", "total", "Clammer"},
    {"star", "total", "StarShooter"},
    {"manta", "total", "Mantaray"},
    {"jelly", "total", "Jelly"},
    {"octo", "total", "Octopod"},
    {"puff", "total", "Puffer"},
    {"wave", "best", "waves"},
    {"wavetotal", "total", "waves"},
    {"score", "best", "score"},
    {"scoretotal", "total", "score"},
    {"rings", "best", "rings"},
    {"ringstotal", "total", "rings"},
    {"flawlesstotal", "total", "flawless"},
};

// Takes the last character as the level and matches the rest: "wave3" gives the stem "wave" and so
// best/waves, while "wave5" or "wave" gives null. The pointer returned is into the constant table
// and stays valid.
const ProgressRow* progressRowOf(const std::string& key) {
    // A stem and a digit need two characters; this also keeps back() off an empty string.
    if (key.size() < 2) {
        return nullptr;
    }
    const char level = key.back();
    if (level < '1' || level > '4') {
        return nullptr;
    }
    const std::string_view stem(key.data(), key.size() - 1);
    for (const ProgressRow& row : PROGRESS) {
        if (stem == row.stem) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

// --- Shared by the page files ---

bool Design_55_55_title::isAchievementDone(const runtime::Dynamic& record) {
    // Text that is no number reads as NaN, and NaN > 0 is false, so such a record counts as not
    // done.
    return record.isBool() ? record.asBool() : recordReading(record) > 0;
}

bool Design_55_55_title::isAchievementDone(const std::string& key) {
    return isAchievementDone(Script::getGameAttribute("achglobalmap").get(key));
}

std::optional<std::string> Design_55_55_title::completionDate(const runtime::Dynamic& record) {
    const double ms = recordReading(record);
    // Checked before any conversion: no NaN or infinity may reach a time_t.
    if (!std::isfinite(ms) || ms < 0 || ms > LATEST_DATE_MS) {
        return std::nullopt;
    }
    const platform::system::LocalDate date = platform::system::System::localDate(ms);
    // The month counts from 0, hence the + 1: month 0, day 5 of 2024 reads "1/5/2024".
    return std::to_string(date.month + 1) + "/" + std::to_string(date.day) + "/" + std::to_string(date.year);
}

// The result can always be shown: a missing entry gives "0" silently, while an attribute that is
// no map or a value that is no finite number gives "0" with a trace.
std::string Design_55_55_title::statText(const std::string& attribute, const std::string& entry) {
    const runtime::Dynamic map = Script::getGameAttribute(attribute);
    if (!map.ifMap()) {
        runtime::trace("title: the game attribute " + attribute + " is no map; " + entry + " shows 0");
        return "0";
    }
    const runtime::Dynamic value = map.get(entry);
    if (value.isNull()) {
        return "0";
    }
    const double number = recordReading(value);
    if (!std::isfinite(number)) {
        runtime::trace("title: " + attribute + " " + entry + " is no count (" + value.toString() +
                       "); shows 0");
        return "0";
    }
    return runtime::Numbers::toText(number);
}

std::shared_ptr<Actor> Design_55_55_title::placeButton(const std::string& key, double x, double y,
                                                       int layerID) {
    const auto button = title::make(TITLE_BUTTON, x, y, layerID);
    if (button) {
        button->switchAnimation(key);
    }
    return button;
}

std::shared_ptr<Actor> Design_55_55_title::placeButtonInFront(const std::string& key, double x, double y) {
    const auto button = title::makeOnOrder(TITLE_BUTTON, x, y, 0);
    if (button) {
        button->switchAnimation(key);
    }
    return button;
}

// A card that refuses the field is traced and left as it is, so the rest of the page still gets
// built; only a TextError is caught here.
void Design_55_55_title::setCardValue(Actor& card, const std::string& field, const runtime::Dynamic& value) {
    try {
        card.setValue(CARD_BEHAVIOR, field, value);
    } catch (const runtime::TextError& error) {
        runtime::trace("title: an achievement card takes no " + field + ": " + error.text());
    }
}

// Gives the left edge, not the middle: on a width of 160 a text 40 wide starts at 80 - 20 = 60.
double Design_55_55_title::centredInTitleFont(const std::string& text) {
    return title::W() * 0.5 - title::font13Width(text) * 0.5;
}

Design_55_55_title::ListPtr Design_55_55_title::splitText(const std::string& text, char separator) {
    return title::textList(title::split(text, separator)).arrayPtr();
}

// Delayed steps look up their text through this, because the shared lists may have been replaced
// by a shorter one since the step was scheduled.
std::optional<std::string> Design_55_55_title::textAt(const ListPtr& list, std::size_t index) {
    if (!list || index >= list->size()) {
        return std::nullopt;
    }
    return (*list)[index].toString();
}

// Draws whatever _xy holds, so the caller must fill it for this card first. Lines are 7 apart and
// the block moves up 3 for each line: two lines sit at -6 and +1 from the card's centre, three at
// -9, -2 and +5.
void Design_55_55_title::labelCard(const Actor& card, bool done) {
    const runtime::Dynamic style =
        Script::getValueForScene("SceneEvents_0", done ? "_drawachieve" : "_drawachieveblue");
    const std::size_t n = _xy ? _xy->size() : 0;
    for (std::size_t j = 0; j < n; ++j) {
        const std::string line = (*_xy)[j].toString();
        const double x = card.getX(true) + 49 - title::font13Width(line) * 0.5;
        const double y = card.getYCenter() - 3.0 * static_cast<double>(n) + 7.0 * static_cast<double>(j);
        title::drawText(line, x, y);
        if (style.ifArray()) {
            style.push(line);
        }
    }
}

// --- Achievement check ---

void Design_55_55_title::_customEvent_achievementcheck() {
    // Filled apart and assigned at the end, so _achievementslist is never seen half built.
    auto list = std::make_shared<runtime::Array>();
    const runtime::Dynamic map = Script::getGameAttribute("achglobalmap");
    if (const runtime::Map* records = map.ifMap()) {
        // Achieved first (a time, far above 1), then the ones still at 0; fractions and negatives in neither.
        for (const runtime::Map::Entry& entry : *records) {
            // A flag of true, the number 1 or a time in ms passes, and so does a time kept as
            // text. The second pass takes only real numbers and flags, so a text "0" ends up in
            // neither group.
            if ((entry.value.isBool() && entry.value.asBool()) ||
                (!entry.value.isBool() && recordReading(entry.value) >= 1)) {
                list->emplace_back(entry.key);
            }
        }
        for (const runtime::Map::Entry& entry : *records) {
            if ((entry.value.isNumber() && entry.value.asFloat() == 0) ||
                (entry.value.isBool() && !entry.value.asBool())) {
                list->emplace_back(entry.key);
            }
        }
    } else {
        runtime::trace("title: achglobalmap is no map; the achievement list is left empty");
    }
    // _customEvent_achievements reads each entry as a comma-separated page; a key without a comma
    // therefore becomes a page with one card.
    _achievementslist = list;
}

// --- Achievements pages ---

void Design_55_55_title::_customEvent_achievements() {
    _chestdrop = std::make_shared<runtime::Array>();
    _xy = std::make_shared<runtime::Array>();
    _yx = std::make_shared<runtime::Array>();
    const double pages = _achievementslist ? static_cast<double>(_achievementslist->size()) : 0.0;
    // Checked before the cast: a page number from outside may be anything.
    const bool onAPage = std::isfinite(_achpage) && _achpage >= 0 && _achpage < pages;
    // The cast drops a fraction, so page 1.5 shows page 1.
    const auto keys = onAPage ? textAt(_achievementslist, static_cast<std::size_t>(_achpage)) : std::nullopt;
    if (keys) {
        _chestdrop = splitText(*keys, ',');
    } else {
        // Only the buttons: nothing reads past the pages.
        runtime::trace("title: no achievements page " + runtime::Numbers::toText(_achpage));
    }

    // Each step fetches its key from _chestdrop when it runs, within about 100 ms. The step at 200
    // ms reuses _chestdrop for the info texts, so the cards must be placed before it.
    for (std::size_t i = 0; i < _chestdrop->size(); ++i) {
        title::later(*this, title::randomDelay(0.1), [i](Design_55_55_title& self) {
            const double x = GameRules::roundHalfUp(title::W() * 0.5 - 38);
            // Rows are 20 apart: with a height of 160 the first card is at 12 and the sixth at
            // 112.
            const double y = GameRules::roundHalfUp(20.0 * static_cast<double>(i) + title::H() * 0.5 - 68);
            const auto card = title::make(ACHIEVEMENT_CARD, x, y, PLAY_LAYER);
            const auto key = textAt(self._chestdrop, i);
            if (!card || !key) {
                return;
            }
            setCardValue(*card, "_id", *key);
            // A pooled card comes back in its default, not-done look.
            if (isAchievementDone(*key)) {
                card->switchAnimation("1");
            }
        });
    }
    struct Button {
        const char* key;
        double offset;
        double fraction;
    };
    // Positions are a fraction of the width plus the offset: at a width of 100 the buttons stand
    // at 13, 43 and 73.
    static constexpr Button BUTTONS[] = {{"return", -7, 0.2}, {"back", -7, 0.5}, {"advance", -7, 0.8}};
    for (const Button& button : BUTTONS) {
        title::later(*this, title::randomDelay(0.2), [button](Design_55_55_title&) {
            placeButtonInFront(button.key, title::W() * button.fraction + button.offset,
                               GameRules::roundHalfUp(title::H() * 0.88));
        });
    }
    title::later(*this, 200, [](Design_55_55_title& self) {
        for (const auto& card : title::live(ACHIEVEMENT_CARD)) {
            const std::string key = card->getValue(CARD_BEHAVIOR, "_id").toString();
            // An info text has parts divided by backslashes: the card's label, the description and
            // the progress label, each with its lines divided by commas. Without _achinfo the word
            // "null" becomes the label.
            self._chestdrop = splitText(self._achinfo ? self._achinfo->get(key).toString() : "null", '\\');
            self._xy = splitText(textAt(self._chestdrop, 0).value_or(""), ',');
            self.labelCard(*card, isAchievementDone(key));
        }
    });
    // Raised last, once the cards, the buttons and the labels have had their time.
    title::later(*this, 330, [](Design_55_55_title& self) { self._achievements = true; });
}

// --- Achievement detail ---

void Design_55_55_title::showDetailLines(double centre, double spacing) {
    // The delayed steps read _xy and its size when they run, up to about 100 ms later, so _xy must
    // not be replaced until then. _yx must already exist; it collects the lines in the order they
    // appear, which the random delays decide.
    for (std::size_t i = 0; i < _xy->size(); ++i) {
        title::later(*this, title::randomDelay(0.1), [i, centre, spacing](Design_55_55_title& page) {
            const auto text = textAt(page._xy, i);
            if (!text) {
                return;
            }
            // With a height of 100, a centre of 0.42 and a spacing of 8, two lines are drawn at 42
            // - 6 = 36 and at 44.
            const double n = static_cast<double>(page._xy->size());
            title::drawText(*text, title::centerX(*text),
                            title::H() * centre - 3 * n + spacing * static_cast<double>(i));
            page._yx->emplace_back(*text);
        });
    }
}

void Design_55_55_title::_customEvent_achievementsinfo() {
    _yx = std::make_shared<runtime::Array>();
    // Kept for the whole build-up: the label, the description and the bottom lines are taken from
    // it in later steps.
    _chestdrop = splitText(_achinfo ? _achinfo->get(_achid).toString() : "null", '\\');

    title::later(*this, title::randomDelay(0.2), [](Design_55_55_title&) {
        placeButtonInFront("back", GameRules::roundHalfUp(title::W() * 0.5 - 7),
                           GameRules::roundHalfUp(title::H() * 0.88));
    });
    title::later(*this, title::randomDelay(0.1), [](Design_55_55_title& self) {
        const auto card = title::makeOnOrder(ACHIEVEMENT_CARD, GameRules::roundHalfUp(title::W() * 0.5 - 38),
                                             GameRules::roundHalfUp(title::H() * 0.1), 0);
        if (!card) {
            return;
        }
        setCardValue(*card, "_id", self._achid);
        if (isAchievementDone(self._achid)) {
            card->switchAnimation("1");
        }
    });
    // Starts at 110 ms at the earliest, after the card's step of at most 100 ms, so that there is
    // a card to label.
    title::later(*this, title::randomDelay(0.11, 0.2), [](Design_55_55_title& self) {
        const bool done = isAchievementDone(self._achid);
        for (const auto& card : title::live(ACHIEVEMENT_CARD)) {
            self._xy = splitText(textAt(self._chestdrop, 0).value_or(""), ',');
            self.labelCard(*card, done);
        }
        // An achievement without a description part (an unknown key) has no description lines.
        const auto description = textAt(self._chestdrop, 1);
        self._xy = description ? splitText(*description, ',') : std::make_shared<runtime::Array>();
        self.showDetailLines(0.42, 8);
        // The wait of 110 ms outlasts the description's delays of up to 100 ms;
        // achievementBottomLines replaces _xy, and any line still pending would take its text from
        // the new list.
        title::later(self, 110, [](Design_55_55_title& page) { page.achievementBottomLines(); });
    });
    // The slowest path ends at about 410 ms: 200 for the description step, 110 for the wait and
    // 100 for the bottom lines.
    title::later(*this, 500, [](Design_55_55_title& self) { self._achievementsinfo = true; });
}

void Design_55_55_title::achievementBottomLines() {
    _xy = std::make_shared<runtime::Array>();
    // Taken as a copy before achievementProgress, which may replace _chestdrop.
    const auto label = textAt(_chestdrop, 2);
    if (isAchievementDone(_achid)) {
        _xy->emplace_back("You Completed On");
        const runtime::Dynamic record = Script::getGameAttribute("achglobalmap").get(_achid);
        if (const auto date = completionDate(record)) {
            _xy->emplace_back(*date);
        } else {
            runtime::trace("title: the record of " + _achid + " (" + record.toString() + ") is no date");
        }
    } else if (label && *label != "no") {
        // A label of "no" or a missing third part leaves _xy empty, and showDetailLines then
        // schedules nothing.
        _xy = splitText(*label, ',');
        if (const auto value = achievementProgress(_achid)) {
            _xy->emplace_back(*value);
        }
    }
    showDetailLines(0.68, 9);
}

std::optional<std::string> Design_55_55_title::achievementProgress(const std::string& key) {
    if (key == "eachpower") {
        // The split list counts the starting Double Shot, so an empty text shows 1.
        const runtime::Dynamic total = Script::getGameAttribute("total");
        if (!total.ifMap()) {
            runtime::trace("title: the game attribute total is no map; powers shows 1");
        }
        // The count is the number of pieces, so a text with one comma gives 2. This overwrites the
        // parts of the info text, which the detail screen has finished reading by now.
        _chestdrop = splitText(total.get("powers").isNull() ? "" : total.get("powers").toString(), ',');
        return std::to_string(_chestdrop->size());
    }
    if (const ProgressRow* row = progressRowOf(key)) {
        return statText(row->attribute, row->entry);
    }
    // For other keys the label stands without a value line.
    return std::nullopt;
}

} // namespace scripts
