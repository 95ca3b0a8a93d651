#include "platform/net/SharedObject.h"

#include "platform/net/SaveFile.h"
#include "platform/net/SaveFormat.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <SDL.h>
#include <cstdio>
#include <map>
#include <utility>

namespace platform::net {
namespace {

struct Store {
    const SharedObject::Meta* meta = nullptr;
    std::optional<std::string> folderOverride;
    std::optional<std::string> prefFolder;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<SharedObject>> objects;
    bool failureTold = false;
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
}

void SharedObject::forgetAll() {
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
        if (slot.text.empty())
            return;
        std::string error;
        auto map = SaveFormat::decode(slot.text, error);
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
    std::string error;
    if (!SaveFile::writeAtomically(m_path, text, error)) {
        failed(error + "; the previous save is kept");
        return SharedObjectFlushStatus::PENDING;
    }
    return SharedObjectFlushStatus::FLUSHED;
}

void SharedObject::failed(const std::string& why) {
    const std::string line = "save '" + m_name + "' not written: " + why;
    runtime::trace(line);
    // A session's progress must not go unnoticed: the first failure reaches the player's terminal
    // whatever the trace says; the rest only the trace, so a long session does not flood it.
    if (!store().failureTold) {
        store().failureTold = true;
        std::fprintf(stderr, "%s (later failed saves are not reported)\n", line.c_str());
    }
}

} // namespace platform::net
