// The game's short on-screen texts, and what the scene's drawing listener draws.
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "runtime/Trace.h"
#include "scripts/ContentIds.h"
#include "scripts/GameRules.h"
#include "scripts/SceneEvents_0.h"

#include <algorithm>

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {
// Keeps the on-screen texts in parallel lists of text, x and y, with one set for play and another
// for the pause. A text's coordinates are listed at once but the text itself only after its
// appearing effect, so the x and y lists run ahead by the number of waiting entries. Removal and
// recycling must keep that difference exact. On each drawing event drawTexts takes the finished
// set from textsToDraw, which adds the scores and ring count during play. Index 0 of a text list
// is never drawn or removed.
constexpr double LISTING_DELAY_MS = 120;

// The index of the first entry equal to the text; -1 when none is.
int indexOf(const Dynamic& list, const Dynamic& text) {
    const runtime::Array* entries = list.ifArray();
    if (!entries) {
        return -1;
    }
    const auto found = std::find(entries->begin(), entries->end(), text);
    return found == entries->end() ? -1 : static_cast<int>(found - entries->begin());
}

// indexOf for a text, without making a value of it: the entries that equal it as a value would.
int indexOfText(const Dynamic& list, std::string_view text) {
    const runtime::Array* entries = list.ifArray();
    if (!entries) {
        return -1;
    }
    for (std::size_t i = 0; i < entries->size(); ++i) {
        const Dynamic& entry = (*entries)[i];
        if (const std::string* own = entry.ifString()) {
            if (*own == text) {
                return static_cast<int>(i);
            }
        } else if (entry.ifObject() && entry.ifObject()->toString() == text) {
            // Entries that are neither text nor object are never matched, so a number in the list
            // does not equal its written form.
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool paused() {
    return Script::engine && Script::engine->isPaused();
}

double numberAt(const Dynamic& list, int index) {
    // A missing coordinate reads as 0, so a short x or y list moves a text to the edge instead of
    // failing.
    return index >= 0 && index < list.length() ? GameRules::number(list.at(index)) : 0;
}

} // namespace

// Does nothing for a value that is not an array or an index outside it, so callers can pass a
// computed index without checking it.
void SceneEvents_0::eraseAt(const Dynamic& list, int index) {
    runtime::Array* entries = list.ifArray();
    if (entries && index >= 0 && index < static_cast<int>(entries->size())) {
        entries->erase(entries->begin() + index);
    }
}

double SceneEvents_0::textWidth(const std::string& text, int fontID) const {
    const auto font = Script::getFont(fontID);
    // Divides by the engine's scale because positions are in unscaled units; a missing font counts
    // as width 0.
    return font ? font->getTextWidth(text) / com::vantrel::Engine::SCALE : 0;
}

std::string SceneEvents_0::widthClassFor(double w) {
    // Each limit belongs to the class above it: 12.9 gives "0", 13 gives "1" and 35 gives "4". The
    // result is the start of an animation name for textEffect.
    return w < 13 ? "0" : w < 22 ? "1" : w < 26 ? "2" : w < 35 ? "3" : "4";
}

std::string SceneEvents_0::widthClass(const std::string& text) const {
    return widthClassFor(textWidth(text, AQUA_FONT));
}

double SceneEvents_0::_customBlock_centerit(const std::string& text) {
    // Measured with FOAM_FONT, the default of fontFor. On a screen 160 wide, a text 40 wide starts
    // at 60.
    return Script::getScreenWidth() * 0.5 - textWidth(text, FOAM_FONT) * 0.5;
}

int SceneEvents_0::fontFor(const std::string& text) {
    // The lists are tried in this order, so a text found in several takes the font of the first
    // match.
    if (indexOfText(_drawachieve, text) >= 0) {
        return ACHIEVED_FONT;
    }
    if (indexOfText(_drawachieveblue, text) >= 0) {
        return LOCKED_FONT;
    }
    if (indexOfText(_drawgreen, text) >= 0 || indexOfText(_drawblue, text) >= 0) {
        return AQUA_FONT;
    }
    if (indexOfText(_drawred, text) >= 0) {
        return CORAL_FONT;
    }
    // The words are kept in `_checklist`; a text drawn frame after frame is split once.
    if (!checklistMade.ifArray() || _checklist.ifArray() != checklistMade.ifArray() || checklistOf != text) {
        _checklist = GameRules::splitList(text, ' ');
        checklistMade = _checklist;
        checklistOf = text;
    }
    // Without a space, find returns npos and substr yields the whole text. "WAVE 3" and "WAVE"
    // match, "WAVES" does not.
    return std::string_view(text).substr(0, text.find(' ')) == "WAVE" ? AQUA_FONT : FOAM_FONT;
}

SceneEvents_0::ActorPtr SceneEvents_0::textEffect(double x, double y, const std::string& text, bool appear) {
    const auto type = Script::getActorType(TEXT_ACTOR);
    if (!type || !Script::engine) {
        return nullptr;
    }
    Script::createRecycledActorOnLayer(type, x, y + 3, Script::engine->getLayerById(PLAY_LAYER));
    // Must directly follow the creation above, since any other actor made in between would be
    // returned instead.
    ActorPtr effect = Script::getLastCreatedActor();
    if (!effect) {
        return nullptr;
    }
    // The same width class serves both ways: a class "2" text appears with "2in" and leaves with
    // "2".
    effect->setAnimation(widthClass(text) + (appear ? "in" : ""));
    effect->setXCenter(x + textWidth(text, AQUA_FONT) * 0.5);
    return effect;
}

void SceneEvents_0::_customBlock_Draw(const std::string& text, double x, double y) {
    showText(text, GameRules::textValue(text), x, y);
}

void SceneEvents_0::drawGiven(const Dynamic& text, double x, double y) {
    // A value that already is a text is handed on as it is, so the list receives that very value.
    // Anything else is converted first, because the waiting entries are later read as strings
    // without a check.
    if (const std::string* given = text.ifString()) {
        showText(*given, text, x, y);
        return;
    }
    _customBlock_Draw(text.as<std::string>(), x, y);
}

void SceneEvents_0::showText(const std::string& text, const Dynamic& value, double x, double y) {
    const bool whilePaused = paused();
    const ActorPtr effect = textEffect(x, y, text, true);
    if (whilePaused) {
        // The effect lists the text itself when its 120 ms are up.
        if (!effect) {
            runtime::trace("no text effect for \"" + text + "\": not shown");
            return;
        }
        effect->setValue("ActorEvents_36", "_text", text);
        // Listed before the text, so until the effect adds it to _PauseDraw the entry in
        // pausePending accounts for the difference in length.
        _PauseDrawX.push(x);
        _PauseDrawY.push(y);
        pausePending.push_back(Pending{0, value, effect});
        std::weak_ptr<runtime::Object> self = weak_from_this();
        // If the effect is killed before it has listed its text, nothing else would remove these
        // coordinates. The weak references keep the listener from holding the scene or the effect
        // alive.
        addWhenKilledListener(effect,
                              Dynamic::newFunction([this, self, gone = std::weak_ptr(effect)](runtime::Args) {
                                  if (self.lock()) {
                                      pauseEffectGone(gone.lock());
                                  }
                                  return Dynamic();
                              }));
        return;
    }
    _DrawY.push(y);
    _DrawX.push(x);
    // Numbered in the order of drawing. All listings wait equally long, so the one that fires as
    // number n belongs to the entry with that id.
    pending.push_back(Pending{nextPendingID++, value, {}});
    Script::runStepLater(LISTING_DELAY_MS, false, weak_from_this(), [](runtime::Object& self) {
        auto& scene = static_cast<SceneEvents_0&>(self);
        // The counter advances even when the entry has been removed. If 1 of the ids 0, 1 and 2 is
        // gone, the second call finds nothing and the third still lists 2.
        scene.listPending(scene.listingsDone++);
    });
}

void SceneEvents_0::listPending(long id) {
    const auto found =
        std::find_if(pending.begin(), pending.end(), [id](const Pending& p) { return p.id == id; });
    if (found == pending.end()) {
        return;
    }
    _Draw.push(found->text);
    pending.erase(found);
}

void SceneEvents_0::pauseEffectGone(const ActorPtr& actor) {
    const auto found = std::find_if(pausePending.begin(), pausePending.end(),
                                    [&actor](const Pending& p) { return p.actor.lock() == actor; });
    // The null test matters because an expired entry also locks to null and would match a null
    // actor.
    if (!actor || found == pausePending.end()) {
        return;
    }
    // How many texts were listed before this effect ended, worked out while its entry still
    // counts. With four x values and two waiting entries it is 2, and the second waiting entry has
    // its coordinates at index 3.
    const int listed = _PauseDrawX.length() - static_cast<int>(pausePending.size());
    const int position = static_cast<int>(found - pausePending.begin());
    pausePending.erase(found);
    // A longer text list means the effect did add its text, so the coordinates stay with it.
    if (_PauseDraw.length() > listed) {
        return;
    }
    // Recycled before it listed its text: its x and y go too, so the lists stay aligned.
    eraseAt(_PauseDrawX, listed + position);
    eraseAt(_PauseDrawY, listed + position);
}

void SceneEvents_0::_customBlock_RemoveDraw(const std::string& text) {
    const bool whilePaused = paused();
    const Dynamic& texts = whilePaused ? _PauseDraw : _Draw;
    const Dynamic& xs = whilePaused ? _PauseDrawX : _DrawX;
    const Dynamic& ys = whilePaused ? _PauseDrawY : _DrawY;
    const int i = indexOfText(texts, text);
    if (i > 0) {
        // Plays the leaving effect from the listed coordinates, so it has to run before they are
        // erased.
        textEffect(numberAt(xs, i), numberAt(ys, i), text, false);
        eraseAt(xs, i);
        eraseAt(ys, i);
        eraseAt(texts, i);
        return;
    }
    // A text drawn less than 120 ms ago is taken away before it shows.
    std::vector<Pending>& waiting = whilePaused ? pausePending : pending;
    const auto found = std::find_if(waiting.begin(), waiting.end(),
                                    [&text](const Pending& p) { return *p.text.ifString() == text; });
    if (found == waiting.end()) {
        return;
    }
    // Waiting entries own the tail of the coordinate lists: with five x values and two waiting,
    // the second has index 4.
    const int at = xs.length() - static_cast<int>(waiting.size()) + static_cast<int>(found - waiting.begin());
    const ActorPtr appearing = found->actor.lock();
    // Removed before the effect is recycled below. Its killed listener then finds no entry in
    // pauseEffectGone and does not erase a second pair of coordinates.
    waiting.erase(found);
    textEffect(numberAt(xs, at), numberAt(ys, at), text, false);
    eraseAt(xs, at);
    eraseAt(ys, at);
    if (appearing && !appearing->recycled && !appearing->dead) {
        Script::recycleActor(appearing);
    }
}

bool SceneEvents_0::_customBlock_isDrawn(const std::string& text) {
    const bool whilePaused = paused();
    const Dynamic& texts = whilePaused ? _PauseDraw : _Draw;
    const std::vector<Pending>& waiting = whilePaused ? pausePending : pending;
    // Counts a text as drawn from the moment it is asked for, including the time before it is
    // listed.
    return indexOfText(texts, text) > 0 ||
           std::any_of(waiting.begin(), waiting.end(),
                       [&text](const Pending& p) { return *p.text.ifString() == text; });
}

// Hands out entries from earlier frames again, so their strings keep their storage. An entry still
// holds its old values, so the caller has to set every field; the reference is good only until the
// next call.
SceneEvents_0::DrawnText& SceneEvents_0::nextDrawn() {
    if (drawnCount == drawn.size()) {
        drawn.emplace_back();
    }
    return drawn[drawnCount++];
}

std::span<const SceneEvents_0::DrawnText> SceneEvents_0::textsToDraw() {
    drawnCount = 0;
    const auto add = [this](const std::string& text, double x, double y, int font, bool onHud) {
        DrawnText& d = nextDrawn();
        d.text.assign(text);
        d.x = x;
        d.y = y;
        d.font = font;
        d.onHudLayer = onHud;
    };
    // Built at the moment of return, because adding entries can move the storage. The span is
    // valid until the next call of textsToDraw.
    const auto texts = [this] { return std::span<const DrawnText>(drawn.data(), drawnCount); };
    if (_totitledebug) {
        return texts();
    }
    const double H = Script::getScreenHeight();
    const bool whilePaused = paused();
    bool onHud = false;
    if (!whilePaused) {
        if (_drawincoming) {
            const std::string run = Dynamic(_gamescore).toString();
            const std::string wave = Dynamic(_score).toString();
            add(run, _customBlock_centerit(run), H * 0.4, FOAM_FONT, false);
            add(wave, _customBlock_centerit(wave), H * 0.4 + 12, AQUA_FONT, false);
        }
        for (const ActorPtr& counter : liveOfType(RING_COUNTER)) {
            // The layer stays pointed at for what follows.
            onHud = true;
            add("X " + Dynamic(_rings).toString(), counter->getX() + 9, counter->getY() + 1, GOLD_FONT, true);
        }
    }
    // onHud is captured by value, so this has to stay below the loop that may set it.
    const auto walk = [this, onHud](const Dynamic& texts, const Dynamic& xs, const Dynamic& ys, bool styled) {
        const runtime::Array* entries = texts.ifArray();
        if (!entries || entries->size() < 2) {
            return;
        }
        for (const Dynamic& entry : *entries) {
            // Coordinates come from the first equal text, so in a list x, A, B, A both A entries
            // are drawn at index 1. An entry equal to the one at index 0 is skipped.
            const int first = indexOf(texts, entry);
            if (first <= 0) {
                continue;
            }
            DrawnText& d = nextDrawn();
            if (const std::string* own = entry.ifString()) {
                d.text.assign(*own);
            } else {
                d.text = entry.toString();
            }
            d.x = numberAt(xs, first);
            d.y = numberAt(ys, first);
            d.font = styled ? fontFor(d.text) : FOAM_FONT;
            d.onHudLayer = onHud;
        }
    };
    if (whilePaused) {
        walk(_PauseDraw, _PauseDrawX, _PauseDrawY, false);
    } else {
        walk(_Draw, _DrawX, _DrawY, true);
    }
    return texts();
}

void SceneEvents_0::drawTexts(const Dynamic& g) {
    const auto context = g.objectAs<com::vantrel::graphics::G>();
    if (!context || !Script::engine) {
        return;
    }
    bool layerSet = false;
    for (const DrawnText& text : textsToDraw()) {
        // The layer is set once and stays for the rest of the pass. That fits the order of the
        // list, where every text after a ring counter is marked for the HUD layer too.
        if (text.onHudLayer && !layerSet) {
            Script::setDrawingLayer(Script::engine->getLayerById(HUD_LAYER));
            layerSet = true;
        }
        // If the font is missing, the text is drawn with whichever font the context had before.
        if (const auto font = Script::getFont(text.font)) {
            context->setFont(font);
        }
        context->drawString(text.text, text.x, text.y);
    }
}

} // namespace scripts
