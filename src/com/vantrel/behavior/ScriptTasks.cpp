#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/behavior/TimedTask.h"
#include "com/vantrel/models/Actor.h"

#include <memory>
#include <new>
#include <vector>

namespace com::vantrel::behavior {

namespace {

// Tasks are made and dropped at a steady rate while the game runs: their blocks (the task with its
// reference count) go back to a free list of this thread and are handed out again, so a warm game makes
// no allocation for a task. Only single blocks are kept, up to a bound; the rest go back to the heap.
// For BM_GameBusiestWaveStep's warm steps allocating nothing: with make_shared they make 11.7 allocations a
// step (BM_EnemyWaveStep 2); in instructions the list saves only 0.4 % of the row (callgrind).
class TaskBlocks {
public:
    ~TaskBlocks() {
        for (void* block : m_free) {
            ::operator delete(block);
        }
        // A task dropped later in the thread's exit (a static engine's list) goes straight to the heap.
        gone = true;
    }
    void* take(std::size_t size) {
        if (size != m_size || m_free.empty()) {
            return ::operator new(size);
        }
        void* block = m_free.back();
        m_free.pop_back();
        return block;
    }
    void give(void* block, std::size_t size) {
        if (m_size == 0) {
            m_size = size;
            m_free.reserve(LIMIT);
        }
        if (size != m_size || m_free.size() >= LIMIT) {
            ::operator delete(block);
            return;
        }
        m_free.push_back(block);
    }
    static TaskBlocks* ofThisThread() {
        if (gone) {
            return nullptr;
        }
        thread_local TaskBlocks blocks;
        return &blocks;
    }

private:
    static thread_local bool gone;
    static constexpr std::size_t LIMIT = 4096;
    std::size_t m_size = 0;
    std::vector<void*> m_free;
};

thread_local bool TaskBlocks::gone = false;

template <class T>
struct TaskAllocator {
    using value_type = T;
    TaskAllocator() = default;
    template <class U>
    TaskAllocator(const TaskAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        TaskBlocks* blocks = n == 1 ? TaskBlocks::ofThisThread() : nullptr;
        return static_cast<T*>(blocks ? blocks->take(sizeof(T)) : ::operator new(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        TaskBlocks* blocks = n == 1 ? TaskBlocks::ofThisThread() : nullptr;
        if (blocks) {
            blocks->give(p, sizeof(T));
        } else {
            ::operator delete(p);
        }
    }
    template <class U>
    bool operator==(const TaskAllocator<U>&) const noexcept {
        return true;
    }
};

std::shared_ptr<TimedTask> addTask(double delay, runtime::Dynamic toExecute, bool repeats,
                                   std::shared_ptr<models::Actor> actor) {
    auto task = std::allocate_shared<TimedTask>(TaskAllocator<TimedTask>(), std::move(toExecute),
                                                TimedTask::toMilliseconds(delay), repeats, std::move(actor));
    // Without an engine there is no list to count it down; the caller still gets its task.
    if (Script::engine) {
        Script::engine->addTask(task);
    }
    return task;
}

} // namespace

std::shared_ptr<TimedTask> Script::runLater(double delay, runtime::Dynamic toExecute,
                                            std::shared_ptr<models::Actor> actor) {
    return addTask(delay, std::move(toExecute), false, std::move(actor));
}

std::shared_ptr<TimedTask> Script::runPeriodically(double interval, runtime::Dynamic toExecute,
                                                   std::shared_ptr<models::Actor> actor) {
    return addTask(interval, std::move(toExecute), true, std::move(actor));
}

std::shared_ptr<TimedTask> Script::runStepLater(double delay, bool repeats,
                                                std::weak_ptr<runtime::Object> owner,
                                                void (*step)(runtime::Object&),
                                                std::shared_ptr<models::Actor> actor) {
    std::shared_ptr<TimedTask> task = addTask(delay, runtime::Dynamic(), repeats, std::move(actor));
    task->step = step;
    task->owner = std::move(owner);
    return task;
}

int Script::getStepSize() {
    return Engine::STEP_SIZE;
}

} // namespace com::vantrel::behavior
