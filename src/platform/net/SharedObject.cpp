#include "platform/net/SharedObject.h"

#include "platform/net/SaveFile.h"
#include "platform/net/SaveFormat.h"
#include "platform/system/System.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <SDL.h>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace platform::net {
namespace {

// Writes saves off the frame loop, one after another in the order they were asked for; a save asked for
// while the same file's previous one still waits replaces it (only the newest can matter). Each write is
// the store's atomic one, so a kill at any moment leaves a whole save. What failed is kept for the frame
// loop's thread to tell, so the trace is only ever written from there.
class Writer {
public:
    struct Failure {
        std::string name;
        std::string path;
        std::string error;
    };

    ~Writer() {
        {
            std::unique_lock lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    void put(const std::string& name, const std::string& path, std::string text) {
        {
            std::unique_lock lock(m_mutex);
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
            if (!m_queue.empty() && m_queue.back().path == path)
                m_queue.back().text = std::move(text);
            else
                m_queue.push_back({name, path, std::move(text)});
        }
        m_wake.notify_all();
    }

    // Returns once every save asked for is on disk (or failed).
    void drain() {
        std::unique_lock lock(m_mutex);
        m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
    }

    std::vector<Failure> takeFailures() {
        std::unique_lock lock(m_mutex);
        return std::exchange(m_failures, {});
    }

private:
    struct Job {
        std::string name;
        std::string path;
        std::string text;
    };

    void run() {
        std::unique_lock lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty())
                return; // stopping, with nothing left to write
            Job job = std::move(m_queue.front());
            m_queue.pop_front();
            m_busy = true;
            lock.unlock();
            std::string error;
            const bool written = SaveFile::writeAtomically(job.path, job.text, error);
            lock.lock();
            m_busy = false;
            if (!written)
                m_failures.push_back({job.name, job.path, error});
            m_idle.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_queue;
    std::vector<Failure> m_failures;
    bool m_busy = false;
    bool m_stopping = false;
    std::thread m_thread;
};

struct Store {
    const SharedObject::Meta* meta = nullptr;
    std::optional<std::string> folderOverride;
    std::optional<std::string> prefFolder;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<SharedObject>> objects;
    bool failureTold = false;
    // While an application runs, saves are written off its frame loop.
    bool inBackground = false;
    // Last, so that it is destroyed first at exit: the saves still waiting are written before anything
    // else of the store goes.
    Writer writer;
};

Store& store() {
    static Store s;
    return s;
}

std::string metaOr(const char* key, const char* fallback) {
    if (const SharedObject::Meta* meta = store().meta) {
        auto it = meta->find(key);
        if (it != meta->end() && !it->second.empty())
            return it->second;
    }
    return fallback;
}

// A slot the game finds damaged or odd is always told: on the trace, or on standard error without one.
void tell(const std::string& line) {
    if (runtime::traceEnabled())
        runtime::trace(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/')
        path += '/';
    return path;
}

} // namespace

SharedObject::SharedObject(std::string name, std::string path)
    : m_name(std::move(name)), m_path(std::move(path)), m_data(runtime::Dynamic::newMap()) {}

std::string SharedObject::folder() {
    Store& s = store();
    if (s.folderOverride)
        return *s.folderOverride;
    if (!s.prefFolder) {
        std::string company = metaOr("company", "Vantrel");
        std::string file = metaOr("file", "Wobblefin");
        char* path = SDL_GetPrefPath(company.c_str(), file.c_str());
        if (!path) {
            runtime::trace(std::string("save: no per-user folder: ") + SDL_GetError());
            return {};
        }
        s.prefFolder = withSlash(path);
        SDL_free(path);
    }
    return *s.prefFolder;
}

void SharedObject::setFolderOverride(std::optional<std::string> folder) {
    store().folderOverride = folder ? std::optional<std::string>(withSlash(*folder)) : std::nullopt;
}

void SharedObject::setApplicationMeta(const Meta* meta) {
    store().meta = meta;
    if (!meta)
        waitForWrites();
    store().inBackground = meta != nullptr;
    // An exit in the middle of the run ends the process at once: the saves asked for go first.
    system::System::setWaitBeforeExit(meta ? std::function<void()>(&SharedObject::waitForWrites) : nullptr);
}

void SharedObject::waitForWrites() {
    store().writer.drain();
    tellWriteFailures();
}

void SharedObject::tellWriteFailures() {
    Store& s = store();
    for (const Writer::Failure& failure : s.writer.takeFailures()) {
        for (auto& [key, object] : s.objects) {
            if (object->m_path == failure.path)
                object->m_lastWriteFailed = true;
        }
        tellFailure(failure.name, failure.error + "; the previous save is kept");
    }
}

void SharedObject::forgetAll() {
    // A restart finds every save made before it on disk.
    waitForWrites();
    // A restart asks SDL for the per-user folder again: its environment may point elsewhere by then.
    store().objects.clear();
    store().prefFolder.reset();
    store().failureTold = false;
}

std::shared_ptr<SharedObject> SharedObject::getLocal(const std::string& name,
                                                     const std::optional<std::string>& localPath, bool) {
    std::string fileName = SaveFile::fileNameFor(name);
    std::string where = localPath.value_or("");
    auto key = std::make_pair(where, name);
    auto known = store().objects.find(key);
    if (known != store().objects.end())
        return known->second;
    // A local path becomes one more folder level, encoded like the names.
    std::string dir = folder();
    if (!where.empty())
        dir += SaveFile::encodeName(where) + "/";
    auto object = std::make_shared<SharedObject>(name, dir.empty() ? std::string() : dir + fileName);
    object->load();
    store().objects.emplace(key, object);
    return object;
}

void SharedObject::load() {
    if (m_path.empty())
        return;
    SaveFile::Slot slot = SaveFile::read(m_path);
    std::string problem;
    switch (slot.state) {
    case SaveFile::State::Missing:
        return;
    case SaveFile::State::Read: {
        // Empty data writes no file, so an empty one is damaged, not a fresh start.
        std::string error = "empty";
        auto map = slot.text.empty() ? nullptr : SaveFormat::decode(slot.text, error);
        if (map) {
            m_data = runtime::Dynamic(std::move(map));
            return;
        }
        problem = "damaged file '" + m_path + "' (" + error + ")";
        break;
    }
    case SaveFile::State::Unreadable:
    case SaveFile::State::Odd:
        problem = slot.error;
        break;
    }
    // A file is kept aside where its content lives (a link stays and is written through); anything else
    // is moved out of the slot itself, so the next save can go there.
    const std::string aside = slot.state == SaveFile::State::Odd ? m_path : SaveFile::target(m_path);
    std::string error;
    if (auto kept = SaveFile::keepAside(aside, error)) {
        tell("save '" + m_name + "': " + problem + ", read as empty; it is kept as '" + *kept + "'");
        return;
    }
    // Never written over: what could not be read or moved may still be the player's only save.
    m_blocked = problem + ", and it cannot be kept aside (" + error + ")";
    tell("save '" + m_name + "': " + m_blocked + "; read as empty and not saved to");
}

SharedObjectFlushStatus SharedObject::flush(int) {
    const runtime::Map* map = m_data.ifMap();
    if (!map || map->empty())
        return SharedObjectFlushStatus::FLUSHED;
    std::string text;
    try {
        text = SaveFormat::encode(*map);
    } catch (const runtime::TextError& error) {
        throw runtime::TextError("save '" + m_name + "': " + error.text());
    }
    if (m_path.empty()) {
        failed("no save folder");
        return SharedObjectFlushStatus::PENDING;
    }
    if (!m_blocked.empty()) {
        failed(m_blocked);
        return SharedObjectFlushStatus::PENDING;
    }
    Store& s = store();
    if (s.inBackground) {
        // Failures of earlier writes are told here, on the frame loop's thread.
        tellWriteFailures();
        s.writer.put(m_name, m_path, std::move(text));
        // Not known yet for this save: a slot whose last write failed is likely to fail again.
        return std::exchange(m_lastWriteFailed, false) ? SharedObjectFlushStatus::PENDING
                                                       : SharedObjectFlushStatus::FLUSHED;
    }
    std::string error;
    if (!SaveFile::writeAtomically(m_path, text, error)) {
        failed(error + "; the previous save is kept");
        return SharedObjectFlushStatus::PENDING;
    }
    return SharedObjectFlushStatus::FLUSHED;
}

void SharedObject::failed(const std::string& why) {
    tellFailure(m_name, why);
}

void SharedObject::tellFailure(const std::string& name, const std::string& why) {
    const std::string line = "save '" + name + "' not written: " + why;
    runtime::trace(line);
    // A session's progress must not go unnoticed: the first failure reaches the player's terminal
    // whatever the trace says; the rest only the trace, so a long session does not flood it.
    if (!store().failureTold) {
        store().failureTold = true;
        std::fprintf(stderr, "%s (later failed saves are not reported)\n", line.c_str());
    }
}

} // namespace platform::net
