/*
 * Copies the built data files into plain maps and vectors in BuiltData, section by section. A
 * section opens its file, checks the type of the root record and then walks its lists. The lists
 * are read forward without an index, so a loop takes one element per pass and may not skip or
 * repeat a read. The sections fill separate fields and share nothing else, and a fault in one of
 * them ends the whole read with an exception.
 */
#include "content/BuiltData.h"

#include "com/vantrel/io/jom/JomBackground.h"
#include "com/vantrel/io/jom/JomFont.h"
#include "com/vantrel/io/jom/JomMusic.h"
#include "com/vantrel/io/jom/Typedefs.h"
#include "com/vantrel/io/jom/actortype/JomActorType.h"
#include "com/vantrel/io/jom/actortype/JomAnimShape.h"
#include "com/vantrel/io/jom/actortype/JomAnimation.h"
#include "com/vantrel/io/jom/actortype/JomSprite.h"
#include "com/vantrel/io/jom/game/JomAtlas.h"
#include "com/vantrel/io/jom/game/JomCollisionGroup.h"
#include "com/vantrel/io/jom/game/JomCollisionPair.h"
#include "com/vantrel/io/jom/game/JomGame.h"
#include "com/vantrel/io/jom/scene/JomActorInstance.h"
#include "com/vantrel/io/jom/scene/JomScene.h"
#include "com/vantrel/io/jom/scene/JomSceneHeader.h"
#include "com/vantrel/io/jom/scene/layers/JomImageBackground.h"
#include "com/vantrel/io/jom/scene/layers/JomInteractiveLayer.h"
#include "com/vantrel/io/jom/snippet/JomAttribute.h"
#include "com/vantrel/io/jom/snippet/JomAttributeDef.h"
#include "com/vantrel/io/jom/snippet/JomMapElement.h"
#include "com/vantrel/io/jom/snippet/JomSnippet.h"
#include "com/vantrel/io/jom/snippet/JomSnippetDef.h"
#include "jom/io/JomDynamicList.h"
#include "jom/io/JomIntList.h"
#include "jom/io/JomReader.h"
#include "runtime/Bytes.h"

#include <stdexcept>

namespace contenttest {

using namespace com::vantrel::io::jom;

namespace {

// Gives a reader that already holds the file's bytes, so a caller can go straight to its root.
std::shared_ptr<jom::io::JomReader> open(const std::string& path) {
    auto bytes = runtime::Bytes::fromFile(path);
    // A file that gives no bytes is refused here with its path, before a reader is made for it.
    if (!bytes)
        throw std::runtime_error("cannot read " + path);
    auto reader = std::make_shared<jom::io::JomReader>(Typedefs::get(), false, true);
    reader->readData(bytes);
    return reader;
}

template <class View>
std::shared_ptr<View> rootAs(jom::io::JomReader& reader) {
    // The conversion is checked: a root of another record type gives a null view, which becomes an
    // exception instead of a null dereference in the caller.
    auto view = reader.getRoot().objectAs<View>();
    if (!view)
        throw std::runtime_error("the root is not of the expected type");
    return view;
}

// Serves actor types and the scene alike. The result keeps the order of the list, and an empty
// list gives an empty vector.
std::vector<BuiltSnippet> readSnippets(jom::io::JomListOf<snippet::JomSnippet>& list) {
    std::vector<BuiltSnippet> out;
    for (int i = 0, n = list.length(); i < n; ++i) {
        auto& s = list.getNextObject();
        BuiltSnippet snippet{s.getId(), s.getEnabled(), {}};
        auto& properties = s.getProperties();
        for (int p = 0, m = properties.length(); p < m; ++p) {
            auto& attribute = properties.getNextObject();
            // Keyed by attribute ID, so the order of the properties is lost and, if an ID came
            // twice in one snippet, the later value would stand.
            snippet.values[attribute.getId()] = attribute.getValue();
        }
        out.push_back(std::move(snippet));
    }
    return out;
}

// The resource list mixes kinds of record, so its root is read as a dynamic list and each element
// is asked in turn which view it fits.
void readResources(BuiltData& data, const std::string& folder) {
    auto reader = open(folder + "/resources.jom");
    auto root = rootAs<jom::io::JomDynamicList>(*reader);
    for (int i = 0, n = root->length(); i < n; ++i) {
        runtime::Dynamic value = root->readObject();
        auto resource = value.objectAs<JomResource>();
        if (!resource)
            throw std::runtime_error("a resource element is not a resource record");
        int id = resource->getId();
        // Recorded before the kinds are told apart, so a resource that fits none of the branches
        // below still shows up here under its type name.
        data.resourceKinds[id] = resource->getJomType()->getName();
        // The first view that fits wins and the rest are not tried. An element that fits none is
        // passed over without a fault.
        if (auto type = value.objectAs<actortype::JomActorType>()) {
            BuiltActorType t;
            t.id = id, t.name = type->getName(), t.group = type->getGroupID(), t.sprite = type->getSprite();
            t.bodyType = type->getBodyType(), t.eventSnippetID = type->getEventSnippetID();
            t.ignoreGravity = type->getIgnoreGravity(), t.fixedRotation = type->getFixedRotation();
            t.snippets = readSnippets(type->getSnippets());
            data.actorTypes[id] = std::move(t);
        } else if (auto sprite = value.objectAs<actortype::JomSprite>()) {
            // The animation list starts empty and is filled below, in the order of the sprite
            // record.
            BuiltSprite s{id, sprite->getDefaultAnimation(), sprite->getName(), {}};
            auto& animations = sprite->getAnimations();
            for (int a = 0, m = animations.length(); a < m; ++a) {
                auto& anim = animations.getNextObject();
                BuiltAnimation b;
                b.id = anim.getId(), b.name = anim.getName(), b.frames = anim.getNumFrames();
                b.across = anim.getAcross(), b.down = anim.getDown();
                b.sheetWidth = anim.getWidth(), b.sheetHeight = anim.getHeight(), b.loop = anim.getLoop();
                auto& durations = anim.getDurations();
                // The number of durations comes from their own list, not from the frame count, so
                // a test can compare the two.
                for (int d = 0, k = durations.length(); d < k; ++d)
                    b.durations.push_back(durations.readInt());
                auto& shapes = anim.getShapes();
                b.shapes = shapes.length();
                // Only the first shape's sensor flag is kept, and it is read only when there is
                // one. Three shapes flagged true, false, false give shapes = 3 and sensor = true;
                // no shapes leave sensor false.
                if (b.shapes > 0)
                    b.sensor = shapes.getNextObject().getSensor();
                s.animations.push_back(std::move(b));
            }
            data.sprites[id] = std::move(s);
        } else if (auto sound = value.objectAs<JomMusic>()) {
            // Filled by position, so the order must follow the fields of BuiltSound. Stream and
            // loop are both bool, and volume and pan both int, so swapping either pair would still
            // compile.
            data.sounds[id] = {id,
                               sound->getName(),
                               sound->getType(),
                               sound->getStream(),
                               sound->getLoop(),
                               sound->getVolume(),
                               sound->getPan()};
        } else if (auto font = value.objectAs<JomFont>()) {
            data.fonts[id] = font->getName();
        } else if (auto background = value.objectAs<JomBackground>()) {
            data.backgrounds[id] = {id, background->getNumFrames(), background->getName(),
                                    background->getRepeats(), background->getYVelocity()};
        }
    }
}

void readBehaviors(BuiltData& data, const std::string& folder) {
    auto reader = open(folder + "/behaviors.jom");
    auto root = rootAs<jom::io::JomList>(*reader);
    for (int i = 0, n = root->length(); i < n; ++i) {
        // This cast is not checked, unlike the views of the resources: it relies on the list
        // holding nothing but snippet definitions.
        auto& def = static_cast<snippet::JomSnippetDef&>(root->getNextObject());
        // Positional as well: the attached-event flag lands in isEvent, and the attributes start
        // empty.
        BuiltBehavior b{def.getId(),   def.getName(),          def.getClassname(),
                        def.getType(), def.getAttachedEvent(), {}};
        auto& attributes = def.getAttributes();
        for (int a = 0, m = attributes.length(); a < m; ++a) {
            auto& attr = attributes.getNextObject();
            b.attributes.push_back({attr.getId(), attr.getName(), attr.getFullname(), attr.getType()});
        }
        // std::move only casts, so b.name is still whole when the map looks up its key; the
        // contents move in the assignment that follows. A second definition of the same name would
        // replace the first.
        data.behaviors[b.name] = std::move(b);
    }
}

// Takes four lists from the one game record. The casts in the first three loops and the atlas loop
// rest on each list holding a single record type.
void readGame(BuiltData& data, const std::string& folder) {
    auto reader = open(folder + "/game.jom");
    auto game = rootAs<game::JomGame>(*reader);
    auto& groups = game->getGroups();
    for (int i = 0, n = groups.length(); i < n; ++i) {
        auto& g = static_cast<game::JomCollisionGroup&>(groups.getNextObject());
        data.groups[g.getId()] = g.getName();
    }
    auto& pairs = game->getCgroups();
    for (int i = 0, n = pairs.length(); i < n; ++i) {
        auto& p = static_cast<game::JomCollisionPair&>(pairs.getNextObject());
        // Pairs stay in file order and as they were stored: (1, 2) and (2, 1) would be two
        // different entries.
        data.pairs.emplace_back(p.getGroup1(), p.getGroup2());
    }
    auto& attributes = game->getGameAttributes();
    for (int i = 0, n = attributes.length(); i < n; ++i) {
        auto& e = static_cast<snippet::JomMapElement&>(attributes.getNextObject());
        // A vector and not a map, so the order and any repeated key remain visible to a test.
        data.gameAttributes.emplace_back(e.getKey(), e.getValue());
    }
    auto& atlases = game->getAtlases();
    for (int i = 0, n = atlases.length(); i < n; ++i) {
        auto& atlas = static_cast<game::JomAtlas&>(atlases.getNextObject());
        // Members of all atlases run together into one list, while this flag is set anew for each
        // atlas. Atlases with members 3 and 7, 9 give 3, 7, 9 and the flag of the second.
        data.atlasAllScenes = atlas.getAllScenes();
        auto& members = atlas.getMembers();
        for (int m = 0, k = members.length(); m < k; ++m)
            data.atlasMembers.push_back(members.readInt());
    }
}

// Lists the ID and name of every scene in the headers, but reads the contents of scene 0 alone.
void readScenes(BuiltData& data, const std::string& folder) {
    auto list = open(folder + "/scenes.jom");
    auto headers = rootAs<jom::io::JomList>(*list);
    for (int i = 0, n = headers->length(); i < n; ++i) {
        auto& h = static_cast<scene::JomSceneHeader&>(headers->getNextObject());
        data.scenes.emplace_back(h.getId(), h.getName());
    }
    // The name is fixed and not taken from the headers, so this file must exist whatever they
    // list.
    auto reader = open(folder + "/scene-0.jom");
    auto scene = rootAs<scene::JomScene>(*reader);
    data.sceneWidth = scene->getWidth(), data.sceneHeight = scene->getHeight();
    data.sceneEvent = scene->getEventSnippetID(), data.sceneDepth = scene->getDepth();
    data.gravityX = scene->getGravityX(), data.gravityY = scene->getGravityY();
    data.sceneSnippets = readSnippets(scene->getSnippets());
    auto& layers = scene->getLayers();
    for (int i = 0, n = layers.length(); i < n; ++i) {
        runtime::Dynamic value = layers.readObject();
        BuiltLayer layer;
        // Only an image layer sets resourceID; other layers keep the default of -1.
        if (auto image = value.objectAs<scene::layers::JomImageBackground>()) {
            layer.kind = "image";
            layer.resourceID = image->getResourceID();
        } else if (value.objectAs<scene::layers::JomInteractiveLayer>()) {
            layer.kind = "interactive";
        }
        // The fields common to layers are read through the base view, whichever branch was taken.
        // A layer of neither kind is still recorded, with an empty kind, but a record that is no
        // layer is a fault.
        auto base = value.objectAs<scene::layers::JomLayer>();
        if (!base)
            throw std::runtime_error("a layer element is not a layer record");
        layer.id = base->getId(), layer.name = base->getName(), layer.order = base->getOrder();
        layer.opacity = base->getOpacity();
        data.layers.push_back(layer);
    }
    auto& instances = scene->getActorInstances();
    for (int i = 0, n = instances.length(); i < n; ++i) {
        auto& a = instances.getNextObject();
        // By position, the record's getId fills typeID and its getZ fills layerID.
        data.instances.push_back({a.getId(), a.getZ(), a.getX(), a.getY(), a.getCustomized()});
    }
}

} // namespace

// The four calls write different fields, so their order does not affect the result. If one throws,
// the caller gets no half-filled data.
BuiltData BuiltData::read(const std::string& folder) {
    BuiltData data;
    std::string dataFolder = folder + "/assets/data";
    readResources(data, dataFolder);
    readBehaviors(data, dataFolder);
    readGame(data, dataFolder);
    readScenes(data, dataFolder);
    return data;
}

} // namespace contenttest
