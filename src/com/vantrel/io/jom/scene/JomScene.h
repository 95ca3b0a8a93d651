/*
 * Declares the view of a scene's root record, from which the nested records for actors, regions,
 * terrain and snippets are reached through lists. Static descriptors describe the layout once for
 * all scenes, while each object adds an inherited address and eight list views. Reading aims the
 * object at a record, calls the plain getters and takes each list by its get method; writing calls
 * allocateNew, then the setters, and a create method for each list needed. Because the list views
 * are members, a returned list reference is valid only as long as the scene object.
 */
#pragma once

#include "com/vantrel/io/jom/scene/JomActorInstance.h"
#include "com/vantrel/io/jom/scene/physics/JomRegion.h"
#include "com/vantrel/io/jom/scene/physics/JomTerrainRegion.h"
#include "com/vantrel/io/jom/shape/JomWireframe.h"
#include "com/vantrel/io/jom/snippet/JomSnippet.h"
#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomDynamicList.h"
#include "jom/io/JomIntList.h"
#include "jom/io/JomListOf.h"

#include <memory>
#include <string>

namespace jom::core {
// Pointers are all this header needs; the source file includes the full class to call getAddress.
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::scene {

// A scene file's root: sizes, gravity, layers, placed actors, regions, terrain, joints, behaviours and
// atlases.
class JomScene : public ::jom::core::JomObject {
public:
    // Null until initializeType has run, and also the flag by which that method knows it has.
    // Being inline static, it is one variable for the whole program however many sources include
    // this header.
    inline static ::jom::core::ComposedType* JOM_SCENE = nullptr;
    // A descriptor tells where a value sits in a record, not what the value is. The depth pointer
    // is therefore the same for every scene, while getDepth() depends on the record the view is
    // at.
    inline static ::jom::core::JomField* retainAtlases = nullptr;
    inline static ::jom::core::JomField* depth = nullptr;
    inline static ::jom::core::JomField* description = nullptr;
    inline static ::jom::core::JomField* eventSnippetID = nullptr;
    inline static ::jom::core::JomField* extendedHeight = nullptr;
    inline static ::jom::core::JomField* extendedWidth = nullptr;
    inline static ::jom::core::JomField* extendedX = nullptr;
    inline static ::jom::core::JomField* extendedY = nullptr;
    inline static ::jom::core::JomField* format = nullptr;
    inline static ::jom::core::JomField* gravityX = nullptr;
    inline static ::jom::core::JomField* gravityY = nullptr;
    inline static ::jom::core::JomField* height = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* name = nullptr;
    inline static ::jom::core::JomField* revision = nullptr;
    inline static ::jom::core::JomField* savecount = nullptr;
    inline static ::jom::core::JomField* tileDepth = nullptr;
    inline static ::jom::core::JomField* tileHeight = nullptr;
    inline static ::jom::core::JomField* tileWidth = nullptr;
    // Describes a string stored in the record; it has no link to JOM_SCENE or to what getJomType
    // returns.
    inline static ::jom::core::JomField* type = nullptr;
    inline static ::jom::core::JomField* width = nullptr;
    // From here on the fields are lists, whose slot in the record holds the address of the list.
    inline static ::jom::core::JomField* actorInstances = nullptr;
    inline static ::jom::core::JomField* atlasMembers = nullptr;
    inline static ::jom::core::JomField* layers = nullptr;
    inline static ::jom::core::JomField* joints = nullptr;
    inline static ::jom::core::JomField* regions = nullptr;
    inline static ::jom::core::JomField* snippets = nullptr;
    inline static ::jom::core::JomField* terrain = nullptr;
    inline static ::jom::core::JomField* terrainRegions = nullptr;

    // Being explicit, it keeps a JomIO pointer from turning into a scene by implicit conversion.
    // It sets no address itself, so the object must be aimed at a record before its accessors are
    // used.
    explicit JomScene(std::shared_ptr<::jom::io::JomIO> data);

    // Gives the same constant as staticType, but through a virtual call, so code that holds just a
    // JomObject can ask for it.
    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    // Plain getters are const because they leave the object unchanged; the list getters further
    // down are not, since they move a member view.
    bool getRetainAtlases() const;
    void setRetainAtlases(bool value);
    int getDepth() const;
    void setDepth(int value);
    const std::string& getDescription() const;
    void setDescription(const std::string& value);
    int getEventSnippetID() const;
    void setEventSnippetID(int value);
    int getExtendedHeight() const;
    void setExtendedHeight(int value);
    int getExtendedWidth() const;
    void setExtendedWidth(int value);
    int getExtendedX() const;
    void setExtendedX(int value);
    int getExtendedY() const;
    void setExtendedY(int value);
    const std::string& getFormat() const;
    void setFormat(const std::string& value);
    double getGravityX() const;
    void setGravityX(double value);
    double getGravityY() const;
    void setGravityY(double value);
    int getHeight() const;
    void setHeight(int value);
    int getId() const;
    void setId(int value);
    const std::string& getName() const;
    void setName(const std::string& value);
    const std::string& getRevision() const;
    void setRevision(const std::string& value);
    int getSavecount() const;
    void setSavecount(int value);
    int getTileDepth() const;
    void setTileDepth(int value);
    int getTileHeight() const;
    void setTileHeight(int value);
    int getTileWidth() const;
    void setTileWidth(int value);
    const std::string& getType() const;
    void setType(const std::string& value);
    int getWidth() const;
    void setWidth(int value);
    ::jom::io::JomListOf<JomActorInstance>& getActorInstances();
    ::jom::io::JomListOf<JomActorInstance>& createActorInstances(int length);
    ::jom::io::JomIntList& getAtlasMembers();
    ::jom::io::JomIntList& createAtlasMembers(int length);
    ::jom::io::JomDynamicList& getLayers();
    ::jom::io::JomDynamicList& createLayers(int length);
    ::jom::io::JomDynamicList& getJoints();
    ::jom::io::JomDynamicList& createJoints(int length);
    ::jom::io::JomListOf<::com::vantrel::io::jom::scene::physics::JomRegion>& getRegions();
    ::jom::io::JomListOf<::com::vantrel::io::jom::scene::physics::JomRegion>& createRegions(int length);
    ::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomSnippet>& getSnippets();
    ::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomSnippet>& createSnippets(int length);
    ::jom::io::JomListOf<::com::vantrel::io::jom::shape::JomWireframe>& getTerrain();
    ::jom::io::JomListOf<::com::vantrel::io::jom::shape::JomWireframe>& createTerrain(int length);
    ::jom::io::JomListOf<::com::vantrel::io::jom::scene::physics::JomTerrainRegion>& getTerrainRegions();
    ::jom::io::JomListOf<::com::vantrel::io::jom::scene::physics::JomTerrainRegion>&
    createTerrainRegions(int length);
    ::jom::io::JomListBase* listNamed(std::string_view field) override;

    // Static, so the type can be set up before a scene exists. Repeated calls return at once.
    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    // The caller shares ownership of this list, whereas the list views inside a scene belong to
    // that scene.
    static std::shared_ptr<::jom::io::JomListOf<JomScene>>
    new_JomScene_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    ::jom::io::JomListOf<JomActorInstance> _actorInstances;
    ::jom::io::JomIntList _atlasMembers;
    ::jom::io::JomDynamicList _layers;
    ::jom::io::JomDynamicList _joints;
    ::jom::io::JomListOf<::com::vantrel::io::jom::scene::physics::JomRegion> _regions;
    ::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomSnippet> _snippets;
    ::jom::io::JomListOf<::com::vantrel::io::jom::shape::JomWireframe> _terrain;
    ::jom::io::JomListOf<::com::vantrel::io::jom::scene::physics::JomTerrainRegion> _terrainRegions;
};

} // namespace com::vantrel::io::jom::scene
