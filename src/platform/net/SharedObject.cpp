#include "platform/net/SharedObject.h"

#include "platform/net/SaveFile.h"
#include "platform/net/SaveFormat.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <SDL.h>
#include <map>
#include <utility>

namespace platform::net {
namespace {

struct Store {
    const SharedObject::Meta* meta = nullptr;
    std::optional<std::string> folderOverride;
    std::optional<std::string> prefFolder;
    std::map<std::pair<std::string, std::string>, std::shared_ptr<SharedObject>> objects;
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
    std::string error;
    auto text = SaveFile::read(m_path, error);
    if (!text) {
        if (!error.empty())
            runtime::trace("save '" + m_name + "': " + error + ", read as empty");
        return;
    }
    if (text->empty())
        return;
    auto map = SaveFormat::decode(*text, error);
    if (!map) {
        runtime::trace("save '" + m_name + "': damaged file '" + m_path + "' (" + error + "), read as empty");
        SaveFile::keepDamagedCopy(m_path);
        return;
    }
    m_data = runtime::Dynamic(std::move(map));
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
        runtime::trace("save '" + m_name + "': no save folder, not written");
        return SharedObjectFlushStatus::PENDING;
    }
    std::string error;
    if (!SaveFile::writeAtomically(m_path, text, error)) {
        runtime::trace("save '" + m_name + "': " + error + "; the previous save is kept");
        return SharedObjectFlushStatus::PENDING;
    }
    return SharedObjectFlushStatus::FLUSHED;
}

} // namespace platform::net
