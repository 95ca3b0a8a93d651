#include "com/vantrel/utils/motion/TweenManager.h"

#include "com/vantrel/utils/motion/TweenObject.h"
#include "com/vantrel/utils/motion/TweenTimer.h"

#include <cstdint>
#include <stdexcept>

namespace com::vantrel::utils::motion {

namespace {

struct State {
    TweenManager::TweenList activeObjects;
    TweenManager::TweenList finishedObjects;
    // The number of the current or latest pass.
    std::uint64_t pass = 0;
};

State& state() {
    static State s;
    return s;
}

// The tween's position in the active list, trying the hint first; -1 when it is not there.
std::ptrdiff_t positionOf(const TweenObject& tween, std::size_t hint) {
    const TweenManager::TweenList& list = state().activeObjects;
    if (hint < list.size() && list[hint].get() == &tween) {
        return static_cast<std::ptrdiff_t>(hint);
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &tween) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

// Fills the freed position with the last entry, so a removal costs the same anywhere.
std::shared_ptr<TweenObject> removeAt(std::size_t position) {
    TweenManager::TweenList& list = state().activeObjects;
    std::shared_ptr<TweenObject> removed = std::move(list[position]);
    if (position + 1 != list.size()) {
        list[position] = std::move(list.back());
    }
    list.pop_back();
    return removed;
}

} // namespace

const TweenManager::TweenList& TweenManager::activeObjects() {
    return state().activeObjects;
}

const TweenManager::TweenList& TweenManager::finishedObjects() {
    return state().finishedObjects;
}

void TweenManager::resetStatics() {
    State& s = state();
    for (const std::shared_ptr<TweenObject>& tween : s.activeObjects) {
        tween->m_listed = false;
    }
    TweenList().swap(s.activeObjects);
    TweenList().swap(s.finishedObjects);
}

void TweenManager::markActive(TweenObject& tween) {
    if (tween.m_listed) {
        return;
    }
    std::shared_ptr<TweenObject> owner = tween.weak_from_this().lock();
    if (!owner) {
        throw std::logic_error("TweenManager: a tween must be owned by a std::shared_ptr to run");
    }
    state().activeObjects.push_back(std::move(owner));
    tween.m_listed = true;
    tween.m_pass = state().pass;
}

void TweenManager::cancel(TweenObject& tween) {
    const std::ptrdiff_t position = positionOf(tween, 0);
    if (position < 0) {
        return;
    }
    tween.m_active = false;
    tween.m_paused = false;
    tween.m_updated = false;
    tween.m_finished = false;
    tween.m_listed = false;
    // Kept until this returns: the list may have been the tween's last owner.
    const std::shared_ptr<TweenObject> removed = removeAt(static_cast<std::size_t>(position));
}

void TweenManager::finish(TweenObject& tween) {
    const std::ptrdiff_t position = positionOf(tween, 0);
    if (position < 0 || tween.m_paused) {
        return;
    }
    const std::shared_ptr<TweenObject> held = state().activeObjects[static_cast<std::size_t>(position)];
    tween.update(tween.m_duration - tween.m_time);
    // A callback may have cancelled or restarted the tween, or moved it in the list.
    if (tween.m_listed && tween.m_finished) {
        const std::ptrdiff_t now = positionOf(tween, static_cast<std::size_t>(position));
        tween.m_listed = false;
        state().finishedObjects.push_back(removeAt(static_cast<std::size_t>(now)));
    }
}

void TweenManager::update(int elapsed) {
    State& s = state();
    for (auto it = s.finishedObjects.rbegin(); it != s.finishedObjects.rend(); ++it) {
        (*it)->m_updated = false;
    }
    s.finishedObjects.clear();
    // Room for every active tween to finish in this pass, taken when the active list reached a new length
    // rather than in a later pass where more of them finish at once than ever before.
    if (s.finishedObjects.capacity() < s.activeObjects.capacity()) {
        s.finishedObjects.reserve(s.activeObjects.capacity());
    }

    // Callbacks may reorder the list: tweens they list wait for the next pass, a tween moved into a
    // position still to be visited is not advanced twice, and a shortened list is never read past its end.
    const std::uint64_t pass = ++s.pass;
    for (std::size_t i = s.activeObjects.size(); i-- > 0;) {
        if (i >= s.activeObjects.size() || s.activeObjects[i]->m_pass == pass) {
            continue;
        }
        const std::shared_ptr<TweenObject> tween = s.activeObjects[i];
        tween->m_pass = pass;
        tween->update(elapsed);
        if (tween->m_finished && tween->m_listed) {
            const std::ptrdiff_t position = positionOf(*tween, i);
            tween->m_listed = false;
            s.finishedObjects.push_back(removeAt(static_cast<std::size_t>(position)));
        }
    }
}

std::shared_ptr<TweenTimer> TweenManager::timer(int duration) {
    auto timer = std::make_shared<TweenTimer>();
    timer->tween(duration);
    return timer;
}

} // namespace com::vantrel::utils::motion
