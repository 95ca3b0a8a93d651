/*
 * Replaces the program's global operator new and delete, so that each call of this operator new
 * bumps one atomic counter, which allocationCount reads. While tracing is on, operator new also
 * passes the size to record, which tallies the caller's stack in a fixed hash table.
 * traceAllocations empties that table when it switches tracing on, and prints it when it switches
 * tracing off. The counter is never reset, so a caller reads it before and after the work and
 * subtracts.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <new>

namespace {

std::atomic<std::size_t> g_allocations{0};

// The call stacks of traced allocations, counted in a fixed table: recording must not allocate itself.
constexpr int DEPTH = 40;
// A power of two, so record can wrap a probe with the mask SLOTS - 1: after slot 16383 comes slot
// 0.
constexpr std::size_t SLOTS = 1 << 14;

struct Stack {
    void* frames[DEPTH];
    int depth;
    std::size_t count;
    std::size_t bytes;
};

Stack* g_stacks = nullptr;
bool g_tracing = false;
// Set while this thread records or prints, so an operator new reached from inside returns from
// record at once instead of recursing.
thread_local bool t_recording = false;

void record(std::size_t size) {
    if (!g_tracing || t_recording) {
        return;
    }
    t_recording = true;
    void* frames[DEPTH];
    const int depth = backtrace(frames, DEPTH);
    std::size_t hash = 1469598103934665603ull;
    for (int i = 0; i < depth; ++i) {
        hash = (hash ^ reinterpret_cast<std::size_t>(frames[i])) * 1099511628211ull;
    }
    for (std::size_t n = 0; n < SLOTS; ++n) {
        Stack& stack = g_stacks[(hash + n) & (SLOTS - 1)];
        // A count of zero marks a free slot, claimed here; a taken slot matches only if depth and
        // frames both agree.
        if (stack.count == 0) {
            std::memcpy(stack.frames, frames, sizeof(void*) * static_cast<std::size_t>(depth));
            stack.depth = depth;
        } else if (stack.depth != depth ||
                   std::memcmp(stack.frames, frames, sizeof(void*) * static_cast<std::size_t>(depth)) != 0) {
            continue;
        }
        ++stack.count;
        stack.bytes += size;
        break;
    }
    t_recording = false;
}

} // namespace

namespace bench {

std::size_t allocationCount() {
    return g_allocations.load(std::memory_order_relaxed);
}

void traceAllocations(bool on, const char* name) {
    if (!std::getenv("BENCH_ALLOCATION_STACKS")) {
        return;
    }
    if (on) {
        if (!g_stacks) {
            g_stacks = static_cast<Stack*>(std::calloc(SLOTS, sizeof(Stack)));
        }
        std::memset(g_stacks, 0, SLOTS * sizeof(Stack));
        g_tracing = true;
        return;
    }
    g_tracing = false;
    t_recording = true;
    std::fprintf(stderr, "=== allocation stacks %s\n", name ? name : "");
    // Most frequent first; each stack is cleared once printed.
    for (;;) {
        Stack* most = nullptr;
        for (std::size_t i = 0; i < SLOTS; ++i) {
            if (g_stacks[i].count && (!most || g_stacks[i].count > most->count)) {
                most = &g_stacks[i];
            }
        }
        if (!most) {
            break;
        }
        std::fprintf(stderr, "--- %zu allocations, %zu bytes\n", most->count, most->bytes);
        backtrace_symbols_fd(most->frames, most->depth, 2);
        most->count = 0;
    }
    t_recording = false;
}

} // namespace bench

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    record(size);
    // malloc(0) may return null, which would read as a failure here, so an empty request asks for
    // one byte.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
