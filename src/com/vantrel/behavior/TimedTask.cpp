#include "com/vantrel/behavior/TimedTask.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Actor.h"
#include "runtime/Numbers.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>

namespace com::vantrel::behavior {

namespace {

constexpr double intMin = std::numeric_limits<int>::min();
constexpr double intMax = std::numeric_limits<int>::max();

// The timer's sums, held within 32 bits: a negative interval of a repeating task keeps lowering it. Every
// task takes one each step: the overflow flag decides it without a wide sum and two comparisons.
int saturatedSum(int a, int b) noexcept {
    int sum;
    if (__builtin_add_overflow(a, b, &sum)) [[unlikely]] {
        return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    }
    return sum;
}

// The tasks bound to each actor: their number and the exclusive or of their addresses, which with one task
// left is that task. Open addressing over a power-of-two table at most half full, linear probing, a removal
// shifting the entries behind it back. It only grows, so a warm game allocates nothing for it. The engine
// and its tasks live on one thread.
class BoundTasks {
public:
    void add(const models::Actor* actor, const TimedTask* task) {
        if (2 * (m_used + 1) > m_slots.size()) {
            grow();
        }
        Entry& entry = m_slots[find(actor)];
        if (!entry.actor) {
            entry.actor = actor;
            ++m_used;
        }
        ++entry.count;
        entry.mix ^= reinterpret_cast<std::uintptr_t>(task);
    }
    void remove(const models::Actor* actor, const TimedTask* task) noexcept {
        const std::size_t at = find(actor);
        Entry& entry = m_slots[at];
        entry.mix ^= reinterpret_cast<std::uintptr_t>(task);
        if (--entry.count == 0) {
            erase(at);
        }
    }
    TimedTask::Bound of(const models::Actor* actor) const noexcept {
        if (m_slots.empty()) {
            return {0, nullptr};
        }
        const Entry& entry = m_slots[find(actor)];
        return {entry.count, entry.count == 1 ? reinterpret_cast<TimedTask*>(entry.mix) : nullptr};
    }
    // Never destroyed: a task may end in the program's exit, after every static.
    static BoundTasks& table() {
        static BoundTasks* const tasks = new BoundTasks;
        return *tasks;
    }

private:
    struct Entry {
        const models::Actor* actor = nullptr;
        std::size_t count = 0;
        std::uintptr_t mix = 0;
    };
    static constexpr std::size_t FIRST_SIZE = 1024;

    std::size_t home(const models::Actor* actor) const noexcept {
        const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(actor);
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    // The actor's entry, or the empty one where it would go.
    std::size_t find(const models::Actor* actor) const noexcept {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t at = home(actor);
        while (m_slots[at].actor && m_slots[at].actor != actor) {
            at = (at + 1) & mask;
        }
        return at;
    }
    void erase(std::size_t hole) noexcept {
        const std::size_t mask = m_slots.size() - 1;
        for (std::size_t at = (hole + 1) & mask; m_slots[at].actor; at = (at + 1) & mask) {
            // An entry may fill the hole when the hole lies on its way from its home.
            if (((at - home(m_slots[at].actor)) & mask) >= ((at - hole) & mask)) {
                m_slots[hole] = m_slots[at];
                hole = at;
            }
        }
        m_slots[hole] = Entry{};
        --m_used;
    }
    void grow() {
        std::vector<Entry> old(m_slots.empty() ? FIRST_SIZE : 2 * m_slots.size());
        old.swap(m_slots);
        m_shift = 64 - static_cast<unsigned>(std::countr_zero(m_slots.size()));
        for (const Entry& entry : old) {
            if (entry.actor) {
                m_slots[find(entry.actor)] = entry;
            }
        }
    }

    std::vector<Entry> m_slots;
    std::size_t m_used = 0;
    unsigned m_shift = 64;
};

} // namespace

TimedTask::TimedTask(runtime::Dynamic toExecute, int interval, bool repeats,
                     std::shared_ptr<models::Actor> actor)
    : toExecute(std::move(toExecute)), interval(interval), repeats(repeats), actor(std::move(actor)),
      timer(interval) {
    if (this->actor) {
        BoundTasks::table().add(this->actor.get(), this);
    }
}

TimedTask::~TimedTask() {
    if (actor) {
        BoundTasks::table().remove(actor.get(), this);
    }
}

TimedTask::Bound TimedTask::boundTo(const models::Actor& actor) noexcept {
    return BoundTasks::table().of(&actor);
}

int TimedTask::toMilliseconds(double delay) noexcept {
    // NaN passes the clamp unchanged and becomes 0.
    return runtime::Numbers::toInt(std::clamp(delay, intMin, intMax));
}

void TimedTask::update(int elapsed) {
    // Held for the call: the callback may drop the task's last other reference.
    const runtime::Dynamic self(std::static_pointer_cast<TimedTask>(weak_from_this().lock()));
    update(elapsed, self);
}

bool TimedTask::countDown(int elapsed) noexcept {
    if (actor) {
        if (!actor->isAlive()) {
            return false;
        }
        if (actor->paused) {
            return true;
        }
    } else if (Engine::paused) {
        return true;
    }
    const int left = saturatedSum(timer, -elapsed);
    if (left <= 0) {
        return false;
    }
    timer = left;
    return true;
}

const std::shared_ptr<TimedTask>* TimedTask::countDownRun(const std::shared_ptr<TimedTask>* first,
                                                          const std::shared_ptr<TimedTask>* last,
                                                          int elapsed) noexcept {
    for (; first != last; ++first) {
        TimedTask* const task = first->get();
        if (!task || task->done || !task->countDown(elapsed)) {
            break;
        }
    }
    return first;
}

void TimedTask::update(int elapsed, const runtime::Dynamic& self) {
    if (countDown(elapsed)) {
        return;
    }
    if (actor && !actor->isAlive()) {
        done = true;
        return;
    }
    // Due: countDown left the timer as it was.
    timer = saturatedSum(timer, -elapsed);
    if (step) {
        if (const std::shared_ptr<runtime::Object> held = owner.lock()) {
            step(*held);
        }
    } else if (const runtime::Function* fn = toExecute.ifFunction()) {
        const runtime::Args args(&self, 1);
        if (fn->outlivesCalls()) {
            fn->call(args);
        } else {
            // Held for the call: the callback may replace its own function.
            const runtime::Dynamic heldFn = toExecute;
            fn->call(args);
        }
    }
    // A callback that ended the task itself is obeyed, repeating or not.
    done = done || !repeats;
    if (!done) {
        timer = saturatedSum(timer, interval);
    }
}

} // namespace com::vantrel::behavior
