#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/utils/Utils.h"
#include "platform/net/SharedObject.h"

#include <string>
#include <vector>

namespace com::vantrel::behavior {

using platform::net::SharedObject;
using runtime::Dynamic;
using utils::Utils;

namespace {

// The application defines no "localSavePath", so every slot lives in the store's default place. The
// platform hands back the same object for a name all through the process.
std::shared_ptr<SharedObject> openSlot(const std::string& fileName) {
    return SharedObject::getLocal(fileName, std::nullopt, true);
}

// Only the flag false keeps an attribute out; no mark, or any other, saves it.
bool isSavable(const runtime::Map* marks, std::string_view name) {
    if (!marks) {
        return true;
    }
    const Dynamic mark = marks->get(name);
    return !(mark.isBool() && !mark.asBool());
}

} // namespace

void Script::saveGame(const std::string& fileName, const SaveCallback& onComplete) {
    const std::shared_ptr<SharedObject> slot = openSlot(fileName);
    if (engine && engine->gameAttributes) {
        const runtime::Map* marks = engine->savableAttributes.get();
        for (const runtime::Map::Entry& entry : *engine->gameAttributes) {
            if (isSavable(marks, entry.key)) {
                Utils::saveToSharedObject(*slot, entry.key, entry.value);
            }
        }
    }
    Utils::flushSharedObject(*slot, onComplete);
}

void Script::loadGame(const std::string& fileName, const SaveCallback& onComplete) {
    const std::shared_ptr<SharedObject> slot = openSlot(fileName);
    if (engine && engine->gameAttributes) {
        if (const runtime::Map* data = slot->data().ifMap()) {
            // The names first: setting an attribute must not disturb the walk over the store.
            std::vector<std::string> names;
            names.reserve(static_cast<std::size_t>(data->size()));
            for (const runtime::Map::Entry& entry : *data) {
                names.push_back(entry.key);
            }
            for (const std::string& name : names) {
                engine->gameAttributes->set(name, Utils::loadFromSharedObject(*slot, name));
            }
        }
    }
    if (onComplete) {
        onComplete(true);
    }
}

void Script::saveData(const std::string& fileName, std::string_view tag, const Dynamic& value,
                      const SaveCallback& onComplete) {
    const std::shared_ptr<SharedObject> slot = openSlot(fileName);
    Utils::saveToSharedObject(*slot, tag, value);
    Utils::flushSharedObject(*slot, onComplete);
}

Dynamic Script::loadData(const std::string& fileName, std::string_view tag, const SaveCallback& onComplete) {
    const std::shared_ptr<SharedObject> slot = openSlot(fileName);
    Dynamic value = Utils::loadFromSharedObject(*slot, tag);
    if (onComplete) {
        onComplete(true);
    }
    return value;
}

bool Script::checkData(const std::string& fileName, std::string_view tag) {
    return !openSlot(fileName)->data().get(tag).isNull();
}

} // namespace com::vantrel::behavior
