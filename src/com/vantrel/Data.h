#pragma once

#include "com/vantrel/utils/LazyIntMap.h"
#include "com/vantrel/utils/LazyStringMap.h"
#include "jom/io/JomDynamicHelper.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace runtime {
class Bytes;
}
namespace jom::core {
class JomObject;
class JomType;
} // namespace jom::core
namespace jom::io {
class JomListBase;
class JomReader;
} // namespace jom::io
namespace com::vantrel::io {
class AbstractReader;
namespace jom {
class JomResource;
namespace snippet {
class JomSnippetDef;
}
} // namespace jom
} // namespace com::vantrel::io
namespace com::vantrel::behavior {
class Behavior;
}
namespace com::vantrel::models {
class Resource;
namespace actor {
class ActorType;
}
} // namespace com::vantrel::models

namespace com::vantrel {

// The registry of the game's packed data. The first request opens the four data files and indexes the
// resource and behaviour-definition records by ID and name; each resource or definition is built from its
// record the first time somebody asks for it, once, and kept. It also loads and frees the graphics of
// whole atlases.
class Data {
public:
    // The first call opens the files; later calls return the same registry.
    static std::shared_ptr<Data> get();
    // Forgets the registry; the next get reads the files again.
    static void resetStatics();

    Data();
    ~Data();
    Data(const Data&) = delete;
    Data& operator=(const Data&) = delete;

    void loadAll();
    void loadReaders();
    void scanBehaviorJom();
    void scanResourceJom();

    // Loaders of the lazy maps. Each resource ID is built once: asking again, by ID or by name, gives
    // the object already built.
    std::shared_ptr<models::Resource> loadResourceFromJom(int id);
    std::shared_ptr<models::Resource> loadResourceFromJomByName(const std::string& key);
    std::shared_ptr<behavior::Behavior> loadBehaviorFromJom(int id);

    // The first reader that accepts the type reads the record; nothing is stored.
    std::shared_ptr<models::Resource> readResource(const std::string& typeName,
                                                   ::jom::core::JomObject& record);
    // Builds every resource whose record is of the type.
    void loadAllResourcesOfType(const ::jom::core::JomType* type);
    // Every actor type (built on the first call), in the resource table's order.
    std::vector<std::shared_ptr<models::actor::ActorType>> getAllActorTypes();
    // Throws, naming the resource file, when an actor type or a sprite's shape is in a collision group
    // that the physics' table (the game model's, set before) has no row for.
    void checkCollisionGroups();

    void loadAtlas(int id);
    void unloadAtlas(int id);
    // Reloads the graphics of the resources built so far whose atlas is active, sounds and actor types
    // aside.
    void reloadScaledResources();

    // The key a resource is found by name under: "Sprite_" + name for a sprite, else the name.
    static std::string nameKey(const models::Resource& resource);

    static std::shared_ptr<Data> instance;
    // The game file, whose bytes the constructor checks, and the other data files.
    static constexpr const char* gameFile = "assets/data/game.jom";
    static constexpr const char* sceneListFile = "assets/data/scenes.jom";
    static constexpr const char* resourceFile = "assets/data/resources.jom";
    static constexpr const char* behaviorFile = "assets/data/behaviors.jom";

    // Slots in asking order; a slot without its reader yet is null.
    std::vector<std::unique_ptr<io::AbstractReader>> readers;
    // Released by the game model once read.
    std::shared_ptr<::jom::io::JomReader> gameJom;
    std::shared_ptr<::jom::io::JomReader> resourceListJom;
    std::shared_ptr<::jom::io::JomReader> sceneListJom;
    std::shared_ptr<::jom::io::JomReader> behaviorListJom;
    utils::LazyIntMap<std::shared_ptr<models::Resource>> resources;
    utils::LazyStringMap<std::shared_ptr<models::Resource>> resourceMap;
    utils::LazyIntMap<std::shared_ptr<behavior::Behavior>> behaviors;
    // Resource ID to the offset of its element in the resource file's root list.
    std::unordered_map<int, int> resourceLookup;
    std::unordered_map<std::string, int> resourceNameLookup;
    // Behaviour ID to the offset of its definition record.
    std::unordered_map<int, int> behaviorLookup;
    std::shared_ptr<io::jom::snippet::JomSnippetDef> behaviorReader;
    ::jom::io::JomDynamicHelper::ObjectPool resourceReaderPool;
    bool actorTypesLoaded = false;

private:
    // The resource file's root list, rewound, or null when the root is no list of dynamic values.
    ::jom::io::JomListBase* resourceRoot();
    // Calls `visit` with the element address of each record of the type in the resource file's root list.
    void forEachResourceOfType(const ::jom::core::JomType* type, const std::function<void(int)>& visit);

    // The one header view of the scans.
    std::shared_ptr<io::jom::JomResource> m_header;
    runtime::Dynamic m_resourceRoot;
    // The game file as the constructor fetched it, until loadAll reads it.
    std::shared_ptr<runtime::Bytes> m_gameBytes;
};

} // namespace com::vantrel
