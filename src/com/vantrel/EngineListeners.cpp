// Listener dispatch, focus and finished sounds, and the engine's small services to the scripts.
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/BehaviorManager.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Groups.h"
#include "com/vantrel/models/Sound.h"
#include "com/vantrel/models/SoundChannel.h"
#include "com/vantrel/models/actor/Group.h"
#include "physics/dynamics/PhWorld.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <array>
#include <vector>

namespace com::vantrel {

using runtime::Dynamic;
using runtime::Function;

namespace {

bool holds(const Dynamic& entry, const Function* fn) {
    return entry.ifFunction() == fn;
}

// The nearest index of fn, searching back from `from`, then forward; -1 when it is gone.
std::ptrdiff_t nearestIndexOf(const runtime::Array& list, const Function* fn, std::size_t from) {
    if (!fn || list.empty()) {
        return -1;
    }
    const std::size_t start = std::min(from, list.size() - 1);
    for (std::size_t j = start + 1; j-- > 0;) {
        if (holds(list[j], fn)) {
            return static_cast<std::ptrdiff_t>(j);
        }
    }
    for (std::size_t j = start + 1; j < list.size(); ++j) {
        if (holds(list[j], fn)) {
            return static_cast<std::ptrdiff_t>(j);
        }
    }
    return -1;
}

// Where the dispatch goes on after fn, called at index i, returned and the list no longer holds it there:
// at index i when another callback was written into fn's slot (the one behind fn, or the list's end, still
// right behind it), as that one took fn's place; else at the callback that stood behind fn; when fn was the
// last and now stands at or ahead of index i, behind it; when the one behind fn is gone, behind the one
// that stood before fn; when both are gone, behind fn where it now stands, unless fn went to the end past
// callbacks that stood behind it; else at the same index. Following the callbacks rather than the index
// keeps a removal before i from skipping the callback behind fn, and fn moving itself to the end from ending
// the walk. Callbacks put in before fn's place are not told; a callback already told that the walk finds
// again ahead of it is passed over.
std::size_t nextIndex(const runtime::Array& list, std::size_t i, const Function* fn, const Function* before,
                      const Function* after) {
    if (i < list.size() &&
        (after ? i + 1 < list.size() && holds(list[i + 1], after) : i + 1 == list.size())) {
        return i;
    }
    if (const std::ptrdiff_t next = nearestIndexOf(list, after, i); next >= 0) {
        return static_cast<std::size_t>(next);
    }
    const std::ptrdiff_t at = nearestIndexOf(list, fn, i);
    if (!after && at >= static_cast<std::ptrdiff_t>(i)) {
        return static_cast<std::size_t>(at) + 1;
    }
    if (const std::ptrdiff_t anchor = i > 0 ? nearestIndexOf(list, before, i - 1) : -1; anchor >= 0) {
        return static_cast<std::size_t>(anchor) + 1;
    }
    if (at >= 0 && (!after || static_cast<std::size_t>(at) + 1 < list.size())) {
        return static_cast<std::size_t>(at) + 1;
    }
    return std::min(i, list.size());
}

// Callbacks the walk has told that stand ahead of it after a change of the list (a callback that moved
// itself or the one before it to the end): each is passed over once when the walk reaches it. Empty, and so
// free, while no callback moves a told one on.
class Passed {
public:
    void note(const Function* fn) { m_fns.push_back(fn); }
    // Whether fn is one of them; it is then forgotten.
    bool take(const Function* fn) {
        const auto at = std::find(m_fns.begin(), m_fns.end(), fn);
        if (at == m_fns.end()) {
            return false;
        }
        m_fns.erase(at);
        return true;
    }

private:
    std::vector<const Function*> m_fns;
};

void traceFailure(const char* method, const std::string& text) {
    runtime::trace(std::string("Engine.") + method + ": " + text);
}

// Calls fn; false when it threw a text error, which is traced. Any other error propagates.
inline bool callTraced(const Function& fn, const runtime::Args& args, const char* method) {
    try {
        fn.call(args);
    } catch (const runtime::TextError& error) {
        if (error.text().empty()) {
            throw;
        }
        traceFailure(method, error.text());
        return false;
    }
    return true;
}

// Where the walk goes on after fn, called at index i, returned and the list no longer holds it there, with
// before and after the callbacks that stood around it; previous becomes the callback right before that
// place. fn, and the callback before it, when they now stand at or ahead of that place, are noted to be
// passed over there.
std::size_t goOn(const runtime::Array& list, std::size_t i, const Function* fn, const Function* before,
                 const Function* after, const Function*& previous, Passed& passed) {
    const std::size_t size = list.size();
    const std::size_t next = nextIndex(list, i, fn, before, after);
    for (const Function* told : {fn, before}) {
        if (const std::ptrdiff_t at = nearestIndexOf(list, told, next);
            told && at >= 0 && static_cast<std::size_t>(at) >= next) {
            passed.note(told);
        }
    }
    previous = next > 0 && next <= size ? list[next - 1].ifFunction() : nullptr;
    return next;
}

template <class... A>
void invoke(const char* method, const Dynamic& list, const A&... a) {
    std::array<Dynamic, sizeof...(A) + 1> values{a...};
    Engine::dispatch(list, values.data(), sizeof...(A), method);
}

} // namespace

// One walk for every list, of one callback or many: the callbacks are told in the list's order, also when
// they change the list. The length is read again after every call, so callbacks added behind the walk are
// told too; a callback that still stands where it was called moves the walk on by one, and after any other
// change goOn finds the way on (see nextIndex).
void Engine::dispatch(const Dynamic& list, Dynamic* values, std::size_t count, const char* method) {
    const runtime::Array* callbacks = list.ifArray();
    if (!callbacks) {
        return;
    }
    // Held in the last slot for the walk: a callback may replace the list where the caller keeps it. A
    // caller that keeps it in that slot saves a copy (with keepNumber, 9 % of BM_ActorsPass).
    if (&values[count] != &list) {
        values[count] = list;
    }
    const runtime::Args args(values, count + 1);
    Passed passed;
    // The callback called last, while it stands right before index i.
    const Function* previous = nullptr;
    std::size_t i = 0;
    std::size_t size = callbacks->size();
    while (i < size) {
        const Dynamic& entry = (*callbacks)[i];
        const Function* fn = entry.ifFunction();
        if (!fn) {
            // An empty entry fails like a callback that throws a text.
            traceFailure(method, "Null Function Pointer");
            previous = nullptr;
            ++i;
            size = callbacks->size();
            continue;
        }
        if (passed.take(fn)) {
            previous = fn;
            ++i;
            continue;
        }
        // An identity only, to find the way on if the callback changes the list.
        const Function* after = i + 1 < size ? (*callbacks)[i + 1].ifFunction() : nullptr;
        // The callback may take itself out of the list. One from Function::make keeps itself alive while
        // it runs; any other is held here.
        const std::shared_ptr<Function> held = fn->outlivesCalls() ? nullptr : entry.functionPtr();
        const bool told = callTraced(*fn, args, method);
        size = callbacks->size();
        if (!told) {
            previous = nullptr;
            ++i;
        } else if (i < size && holds((*callbacks)[i], fn)) {
            // Most calls leave the list alone: checked here, with the length read once a call, a lone
            // callback costs what a walk of its own did (BM_ActorsPass).
            previous = fn;
            ++i;
        } else {
            i = goOn(*callbacks, i, fn, previous, after, previous, passed);
        }
    }
}

void Engine::dispatchNested(const Dynamic& value, const Dynamic& list, const char* method) {
    invoke(method, list, value);
}

void Engine::invokeListeners(const Dynamic& list) {
    invoke("invokeListeners", list);
}

void Engine::invokeListeners2(const Dynamic& list, const Dynamic& a) {
    invoke("invokeListeners2", list, a);
}

void Engine::invokeListeners3(const Dynamic& list, const Dynamic& a, const Dynamic& b) {
    invoke("invokeListeners3", list, a, b);
}

void Engine::invokeListeners4(const Dynamic& list, const Dynamic& a, const Dynamic& b, const Dynamic& c) {
    invoke("invokeListeners4", list, a, b, c);
}

void Engine::invokeListeners5(const Dynamic& list, const Dynamic& a, const Dynamic& b, const Dynamic& c,
                              const Dynamic& d) {
    invoke("invokeListeners5", list, a, b, c, d);
}

void Engine::invokeListeners6(const Dynamic& list, const Dynamic& a, const Dynamic& b, const Dynamic& c,
                              const Dynamic& d, const Dynamic& e) {
    invoke("invokeListeners6", list, a, b, c, d, e);
}

void Engine::onFocus() {
    if (!inFocus) {
        inFocus = true;
        focusChanged(false);
    }
}

void Engine::onFocusLost() {
    if (inFocus) {
        inFocus = false;
        focusChanged(true);
    }
}

void Engine::focusChanged(bool lost) {
    if (!whenFocusChangedListeners.isNull()) {
        invokeListeners2(whenFocusChangedListeners, lost);
    }
}

void Engine::soundFinished(int channelNum) {
    if (channelNum < 0 || channelNum >= static_cast<int>(channels.size())) {
        return;
    }
    models::SoundChannel& channel = *channels[static_cast<std::size_t>(channelNum)];
    Dynamic soundList;
    if (soundListeners) {
        auto found = soundListeners->find(channel.currentSound);
        if (found != soundListeners->end()) {
            soundList = found->second;
        }
    }
    // Freed before anyone hears of it, so a listener that plays again keeps its new playback.
    channel.currentClip = nullptr;
    if (!soundList.isNull()) {
        invokeListeners(soundList);
    }
    if (channelListeners) {
        auto found = channelListeners->find(channelNum);
        if (found != channelListeners->end()) {
            invokeListeners(found->second);
        }
    }
}

// --- Scene messages, groups and units ---

Dynamic Engine::getValue(std::string_view behaviorName, std::string_view attributeName) const {
    return behaviors ? behaviors->getAttribute(behaviorName, attributeName) : Dynamic();
}

void Engine::setValue(std::string_view behaviorName, std::string_view attributeName, const Dynamic& value) {
    if (behaviors) {
        behaviors->setAttribute(behaviorName, attributeName, value);
    }
}

Dynamic Engine::say(std::string_view behaviorName, std::string_view message, const Dynamic& args) {
    return behaviors ? behaviors->call2(behaviorName, message, args) : Dynamic();
}

Dynamic Engine::shout(std::string_view message, const Dynamic& args) {
    return behaviors ? behaviors->call(message, args) : Dynamic();
}

std::shared_ptr<models::actor::Group> Engine::getGroup(int id, const models::Actor* actor) const {
    if (id == models::groups::INHERIT && actor) {
        id = actor->getGroupID();
    }
    auto found = groups.find(id);
    return found == groups.end() ? nullptr : found->second;
}

std::shared_ptr<models::actor::Group> Engine::getGroupByName(std::string_view name) const {
    auto found = reverseGroups.find(name);
    return found == reverseGroups.end() ? getGroup(models::groups::ACTORS) : found->second;
}

void Engine::enableGlobalSleeping() {
    if (world) {
        world->m_allowSleep = true;
    }
}

void Engine::disableGlobalSleeping() {
    if (world) {
        world->m_allowSleep = false;
    }
}

} // namespace com::vantrel
