/*
 * Opens the packed data files, indexes their records and builds resources and behaviours from them
 * on demand. get stores one registry, whose constructor fetches the game file and whose loadAll
 * opens the readers and then scans the behaviour and resource files into offset tables. The lazy
 * maps call back into the load functions, which look up an offset, put a view on the record and
 * hand it to a matching reader. Views and list cursors are shared and moved in place, so each use
 * sets their position before it reads.
 */
#include "com/vantrel/Data.h"

#include "com/vantrel/io/AbstractReader.h"
#include "com/vantrel/io/ActorTypeReader.h"
#include "com/vantrel/io/BackgroundReader.h"
#include "com/vantrel/io/BehaviorReader.h"
#include "com/vantrel/io/FontReader.h"
#include "com/vantrel/io/SoundReader.h"
#include "com/vantrel/io/SpriteReader.h"
#include "com/vantrel/io/TilesetReader.h"
#include "com/vantrel/io/jom/JomResource.h"
#include "com/vantrel/io/jom/Typedefs.h"
#include "com/vantrel/io/jom/actortype/JomActorType.h"
#include "com/vantrel/io/jom/actortype/JomAnimShape.h"
#include "com/vantrel/io/jom/actortype/JomAnimation.h"
#include "com/vantrel/io/jom/actortype/JomSprite.h"
#include "com/vantrel/io/jom/snippet/JomSnippetDef.h"
#include "com/vantrel/models/Atlas.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/Groups.h"
#include "com/vantrel/models/Sound.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Sprite.h"
#include "jom/core/JomType.h"
#include "jom/core/JomTypes.h"
#include "jom/io/JomDynamicList.h"
#include "jom/io/JomList.h"
#include "jom/io/JomReader.h"
#include "physics/dynamics/PhContactFilter.h"
#include "platform/utils/Assets.h"
#include "runtime/Bytes.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace com::vantrel {

using models::Resource;

// Null before the first get, after resetStatics and after a failed load.
std::shared_ptr<Data> Data::instance;

namespace {

// A reader of the engine's schema over one data file (its bytes, when already fetched); a missing file
// stops the loading.
std::shared_ptr<::jom::io::JomReader> openFile(const std::string& path, bool decodeAllStrings,
                                               std::shared_ptr<runtime::Bytes> bytes = nullptr) {
    auto reader = std::make_shared<::jom::io::JomReader>(io::jom::Typedefs::get(), false, decodeAllStrings);
    if (!bytes)
        bytes = platform::utils::Assets::getBytes(path);
    if (!bytes)
        throw runtime::TextError("Data - Could not load " + path + ".");
    runtime::readingFile(path, [&] { reader->readData(std::move(bytes)); });
    return reader;
}

} // namespace

std::shared_ptr<Data> Data::get() {
    if (instance)
        return instance;
    // The local pointer keeps the registry alive through loadAll even if the static is reset
    // meanwhile. If the constructor throws, the static has not been set yet.
    auto data = std::make_shared<Data>();
    // Stored before loading, so that a request made while loading gets the registry being loaded.
    instance = data;
    try {
        data->loadAll();
    } catch (...) {
        // A registry that failed to load is not kept: the next request tries the files again.
        instance = nullptr;
        throw;
    }
    return data;
}

// Holders of the old shared pointer keep a working registry; it goes when the last of them lets
// go.
void Data::resetStatics() {
    instance = nullptr;
}

// The loaders given to the lazy maps capture the bare this pointer, which stays right because a
// Data cannot be copied or moved. The game file is fetched here so that a missing one fails before
// another file is opened.
Data::Data()
    : resources(nullptr, [this](const int& id) { return loadResourceFromJom(id); }),
      resourceMap(nullptr, [this](const std::string& key) { return loadResourceFromJomByName(key); }),
      behaviors(nullptr, [this](const int& id) { return loadBehaviorFromJom(id); }) {
    m_gameBytes = platform::utils::Assets::getBytes(gameFile);
    if (!m_gameBytes)
        throw runtime::TextError("Data - Could not load game. Check your logs for a possible cause.");
}

// Defined here, where AbstractReader is a complete type, because destroying the unique_ptr
// elements of readers needs its definition.
Data::~Data() = default;

// The files are opened before the scans that read them, and the readers exist before a record can
// be asked for. Moving m_gameBytes leaves it null, so a second call fetches the game file again
// through openFile.
void Data::loadAll() {
    // The bytes the constructor checked: the game file is fetched once.
    gameJom = openFile(gameFile, true, std::move(m_gameBytes));
    sceneListJom = openFile(sceneListFile, true);
    resourceListJom = openFile(resourceFile, false);
    behaviorListJom = openFile(behaviorFile, false);
    // Objects built from earlier file contents are dropped, or the lazy maps would go on handing
    // them out beside the new offsets.
    behaviors.map->clear();
    resources.map->clear();
    resourceMap.map->clear();
    loadReaders();
    runtime::readingFile(behaviorFile, [this] { scanBehaviorJom(); });
    runtime::readingFile(resourceFile, [this] { scanResourceJom(); });
}

// readResource asks the readers in this order and stops at the first that accepts, so an earlier
// reader wins when two accept the same type.
void Data::loadReaders() {
    // Background, sound, tile set, actor type, sprite, font.
    readers.clear();
    readers.emplace_back(std::make_unique<io::BackgroundReader>());
    readers.emplace_back(std::make_unique<io::SoundReader>());
    readers.emplace_back(std::make_unique<io::TilesetReader>());
    readers.emplace_back(std::make_unique<io::ActorTypeReader>());
    readers.emplace_back(std::make_unique<io::SpriteReader>());
    readers.emplace_back(std::make_unique<io::FontReader>());
}

// Indexes the definitions without building them. When the root is not a list of snippet
// definitions, the lookup stays empty and behaviorReader null, and loadBehaviorFromJom then
// returns null for any ID.
void Data::scanBehaviorJom() {
    behaviorLookup.clear();
    behaviorReader = nullptr;
    runtime::Dynamic root = behaviorListJom->getRoot();
    auto* list = dynamic_cast<::jom::io::JomList*>(root.ifObject());
    if (!list || !dynamic_cast<io::jom::snippet::JomSnippetDef*>(&list->element()))
        return;
    // The static cast rests on the dynamic_cast just above. This is the list's own element view,
    // so getNextObject in the loop moves it to the next record.
    behaviorReader = std::static_pointer_cast<io::jom::snippet::JomSnippetDef>(list->obj);
    const int count = list->length();
    for (int i = 0; i < count; ++i) {
        list->getNextObject();
        // Reads ID and address from the record the view is on now, so it must follow
        // getNextObject. For a repeated ID the last record wins.
        behaviorLookup[behaviorReader->getId()] = behaviorReader->getAddress();
    }
}

::jom::io::JomListBase* Data::resourceRoot() {
    // The view is kept while its element cursor is walked by hand.
    m_resourceRoot = resourceListJom->getRoot();
    return dynamic_cast<::jom::io::JomDynamicList*>(m_resourceRoot.ifObject());
}

// Walks the root list by hand, since an element holds a type code at its start and the offset of
// its record 4 bytes on. With a first element at 100 and an elementSize of 8, the elements lie at
// 100, 108 and 116, and the record offsets are read from 104, 112 and 120.
void Data::scanResourceJom() {
    resourceLookup.clear();
    resourceNameLookup.clear();
    resourceReaderPool = ::jom::io::JomDynamicHelper::createObjectPool();
    m_header = std::make_shared<io::jom::JomResource>(resourceListJom->self());
    ::jom::io::JomListBase* list = resourceRoot();
    if (!list)
        return;
    const auto* spriteType = io::jom::actortype::JomSprite::staticType();
    const int count = list->length();
    for (int i = 0; i < count; ++i) {
        const int element = list->elementAddress;
        list->elementAddress += list->elementSize;
        m_header->setAddress(resourceListJom->readInt(element + 4));
        const int id = m_header->getId();
        // Stores the element's address, not the record's, because loadResourceFromJom also needs
        // the type code in front of the record offset.
        resourceLookup[id] = element;
        const bool isSprite = resourceListJom->readTypecode(element) == spriteType;
        // The prefix lets a sprite share its name with another resource: "Hero" and "Sprite_Hero"
        // are separate keys. nameKey must follow the same rule.
        resourceNameLookup[isSprite ? "Sprite_" + m_header->getName() : m_header->getName()] = id;
    }
}

// Must give the same key as scanResourceJom, or a resource built by ID would be stored in
// resourceMap under a name the lookup does not know.
std::string Data::nameKey(const Resource& resource) {
    return dynamic_cast<const models::actor::Sprite*>(&resource) ? "Sprite_" + resource.name : resource.name;
}

std::shared_ptr<Resource> Data::loadResourceFromJom(int id) {
    // One object per resource: a resource asked for again, by ID or by name, is the one built before.
    auto built = resources.map->find(id);
    // A null entry counts as not built, so the record is looked up again.
    if (built != resources.map->end() && built->second)
        return built->second;
    auto found = resourceLookup.find(id);
    if (found == resourceLookup.end()) {
        runtime::trace("Error: resource with id " + std::to_string(id) + " doesn't exist.");
        return nullptr;
    }
    auto resource = runtime::readingFile(resourceFile, [&]() -> std::shared_ptr<Resource> {
        runtime::Dynamic value = ::jom::io::JomDynamicHelper::readDynamicUsingPool(
            resourceListJom->self(), found->second, resourceReaderPool);
        auto* record = dynamic_cast<::jom::core::JomObject*>(value.ifObject());
        // The record's type name picks the reader. A value that is no object, or a type no reader
        // accepts, gives null.
        return record ? readResource(record->getJomType()->getName(), *record) : nullptr;
    });
    // Stored under both ID and name, so the two lazy maps share one object. A failed build stores
    // nothing here.
    if (resource) {
        (*resources.map)[resource->ID] = resource;
        (*resourceMap.map)[nameKey(*resource)] = resource;
    }
    return resource;
}

// Turns the name into an ID and takes the same path as a request by ID, which is what keeps both
// routes on one object.
std::shared_ptr<Resource> Data::loadResourceFromJomByName(const std::string& key) {
    auto found = resourceNameLookup.find(key);
    if (found == resourceNameLookup.end()) {
        runtime::trace("Resource with name " + key + " doesn't exist.");
        return nullptr;
    }
    return loadResourceFromJom(found->second);
}

// Moves the one shared definition view to the record and reads from there, so the address must be
// set right before the read. Nothing is stored here; keeping the result is left to the lazy map.
std::shared_ptr<behavior::Behavior> Data::loadBehaviorFromJom(int id) {
    auto found = behaviorLookup.find(id);
    if (found == behaviorLookup.end() || !behaviorReader)
        return nullptr;
    return runtime::readingFile(behaviorFile, [&] {
        behaviorReader->setAddress(found->second);
        return io::BehaviorReader::readBehavior(*behaviorReader);
    });
}

std::shared_ptr<Resource> Data::readResource(const std::string& typeName, ::jom::core::JomObject& record) {
    for (const auto& reader : readers) {
        if (reader && reader->accepts(typeName))
            return reader->read(record);
    }
    return nullptr;
}

// Rewinds the root list and steps its cursor past each element before calling visit. The visitor
// must not start another walk of this list, because resourceRoot would replace or rewind the view
// this loop is using.
void Data::forEachResourceOfType(const ::jom::core::JomType* type, const std::function<void(int)>& visit) {
    ::jom::io::JomListBase* list = resourceRoot();
    if (!list)
        return;
    const int count = list->length();
    for (int i = 0; i < count; ++i) {
        const int element = list->elementAddress;
        list->elementAddress += list->elementSize;
        if (resourceListJom->readTypecode(element) == type)
            visit(element);
    }
}

// Goes through the ID, so a resource built earlier is kept and not built twice.
void Data::loadAllResourcesOfType(const ::jom::core::JomType* type) {
    forEachResourceOfType(type, [this](int element) {
        m_header->setAddress(resourceListJom->readInt(element + 4));
        loadResourceFromJom(m_header->getId());
    });
}

std::vector<std::shared_ptr<models::actor::ActorType>> Data::getAllActorTypes() {
    if (!actorTypesLoaded) {
        loadAllResourcesOfType(io::jom::actortype::JomActorType::staticType());
        // Set after the load, so a load that throws is tried again on the next call.
        actorTypesLoaded = true;
    }
    std::vector<std::shared_ptr<models::actor::ActorType>> result;
    // Filters the table of built resources; the cast gives null for empty entries and for other
    // kinds, and both are left out.
    for (const auto& [id, resource] : *resources.map) {
        if (auto actorType = std::dynamic_pointer_cast<models::actor::ActorType>(resource))
            result.push_back(std::move(actorType));
    }
    return result;
}

// Reads the records directly and ends with an exception at the first group without a row. Actor
// types are walked first, so a shape that inherits its group needs no test of its own in the
// second walk.
void Data::checkCollisionGroups() {
    using physics::dynamics::PhContactFilter;
    const auto refuse = [](const std::string& what, int group) {
        throw runtime::TextError(what + " has collision group " + std::to_string(group) +
                                 ", which the game's group table (" + gameFile + ") has no row for");
    };
    // Views of the check's own, and no resource built: a sprite built now would join the shared
    // animation clocks early, and the engine's views keep their cursors.
    auto pool = ::jom::io::JomDynamicHelper::createObjectPool();
    const auto recordAt = [&](int element) {
        return ::jom::io::JomDynamicHelper::readDynamicUsingPool(resourceListJom->self(), element, pool);
    };
    runtime::readingFile(resourceFile, [&] {
        forEachResourceOfType(io::jom::actortype::JomActorType::staticType(), [&](int element) {
            const runtime::Dynamic value = recordAt(element);
            const auto* type = dynamic_cast<io::jom::actortype::JomActorType*>(value.ifObject());
            if (type && !PhContactFilter::hasRow(type->getGroupID()))
                refuse("actor type '" + type->getName() + "'", type->getGroupID());
        });
        forEachResourceOfType(io::jom::actortype::JomSprite::staticType(), [&](int element) {
            const runtime::Dynamic value = recordAt(element);
            auto* sprite = dynamic_cast<io::jom::actortype::JomSprite*>(value.ifObject());
            if (!sprite)
                return;
            auto& animations = sprite->getAnimations();
            const int count = animations.length();
            for (int i = 0; i < count; ++i) {
                // getNextObject advances the cursor of its list, so it is called once per step,
                // with the length read beforehand. The shapes are fetched again for each animation
                // for the same reason.
                auto& animation = animations.getNextObject();
                auto& shapes = animation.getShapes();
                const int shapeCount = shapes.length();
                for (int j = 0; j < shapeCount; ++j) {
                    const auto& shape = shapes.getNextObject();
                    // A shape of the body's group takes the actor type's, checked above.
                    const int group = shape.getGroupID();
                    if (group != models::groups::INHERIT && !PhContactFilter::hasRow(group))
                        refuse("sprite '" + sprite->getName() + "', animation '" + animation.getName() +
                                   "', shape " + std::to_string(shape.getId()),
                               group);
                }
            }
        });
    });
}

// An unknown atlas or one already active is left alone, so a repeated call does not load graphics
// twice.
void Data::loadAtlas(int id) {
    runtime::trace("Load Atlas: " + std::to_string(id));
    const auto& atlases = models::GameModel::get()->atlases;
    auto found = atlases.find(id);
    if (found == atlases.end() || found->second->active)
        return;
    models::Atlas& atlas = *found->second;
    // Marked before the loop, so a member that resources.get builds on the way finds its atlas
    // already active.
    atlas.active = true;
    for (int member : atlas.members) {
        if (auto resource = resources.get(member))
            resource->loadGraphics();
    }
}

// The counterpart of loadAtlas: it acts just on an active atlas, and clears the flag before the
// members free their graphics. The resource objects stay in the registry.
void Data::unloadAtlas(int id) {
    runtime::trace("Unload Atlas: " + std::to_string(id));
    const auto& atlases = models::GameModel::get()->atlases;
    auto found = atlases.find(id);
    if (found == atlases.end() || !found->second->active)
        return;
    models::Atlas& atlas = *found->second;
    atlas.active = false;
    for (int member : atlas.members) {
        if (auto resource = resources.get(member))
            resource->unloadGraphics();
    }
}

void Data::reloadScaledResources() {
    // A snapshot: a reload builds nothing, but it must not walk a table that could change under it.
    for (const auto& resource : resources.iterator()) {
        if (!resource || dynamic_cast<models::Sound*>(resource.get()) ||
            dynamic_cast<models::actor::ActorType*>(resource.get()))
            continue;
        // An inactive atlas is passed over; its members get their graphics from loadAtlas when it
        // is next loaded.
        if (resource->isAtlasActive())
            resource->reloadGraphics(-1);
    }
}

} // namespace com::vantrel
