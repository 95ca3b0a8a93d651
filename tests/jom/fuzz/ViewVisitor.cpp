// Every getter of every record view, generated from the schema's field tables, for the fuzzer.
#include "fuzz/ViewVisitor.h"

#include "com/vantrel/io/jom/JomBackground.h"
#include "com/vantrel/io/jom/JomBlank.h"
#include "com/vantrel/io/jom/JomCustomBlock.h"
#include "com/vantrel/io/jom/JomFont.h"
#include "com/vantrel/io/jom/JomMusic.h"
#include "com/vantrel/io/jom/JomResource.h"
#include "com/vantrel/io/jom/actortype/JomActorType.h"
#include "com/vantrel/io/jom/actortype/JomAnimShape.h"
#include "com/vantrel/io/jom/actortype/JomAnimation.h"
#include "com/vantrel/io/jom/actortype/JomSprite.h"
#include "com/vantrel/io/jom/game/JomAtlas.h"
#include "com/vantrel/io/jom/game/JomCollisionGroup.h"
#include "com/vantrel/io/jom/game/JomCollisionPair.h"
#include "com/vantrel/io/jom/game/JomCollisionShape.h"
#include "com/vantrel/io/jom/game/JomGame.h"
#include "com/vantrel/io/jom/game/autotile/JomAutotileFormat.h"
#include "com/vantrel/io/jom/game/autotile/JomCorners.h"
#include "com/vantrel/io/jom/scene/JomActorInstance.h"
#include "com/vantrel/io/jom/scene/JomScene.h"
#include "com/vantrel/io/jom/scene/JomSceneHeader.h"
#include "com/vantrel/io/jom/scene/JomTile.h"
#include "com/vantrel/io/jom/scene/JomTileset.h"
#include "com/vantrel/io/jom/scene/layers/JomColorBackground.h"
#include "com/vantrel/io/jom/scene/layers/JomGradientBackground.h"
#include "com/vantrel/io/jom/scene/layers/JomImageBackground.h"
#include "com/vantrel/io/jom/scene/layers/JomInteractiveLayer.h"
#include "com/vantrel/io/jom/scene/layers/JomLayer.h"
#include "com/vantrel/io/jom/scene/physics/JomHingeJoint.h"
#include "com/vantrel/io/jom/scene/physics/JomJoint.h"
#include "com/vantrel/io/jom/scene/physics/JomRegion.h"
#include "com/vantrel/io/jom/scene/physics/JomSlidingJoint.h"
#include "com/vantrel/io/jom/scene/physics/JomStickJoint.h"
#include "com/vantrel/io/jom/scene/physics/JomTerrainRegion.h"
#include "com/vantrel/io/jom/shape/JomCircle.h"
#include "com/vantrel/io/jom/shape/JomPoint.h"
#include "com/vantrel/io/jom/shape/JomPolyRegion.h"
#include "com/vantrel/io/jom/shape/JomPolygon.h"
#include "com/vantrel/io/jom/shape/JomShape.h"
#include "com/vantrel/io/jom/shape/JomWireframe.h"
#include "com/vantrel/io/jom/snippet/JomAttribute.h"
#include "com/vantrel/io/jom/snippet/JomAttributeDef.h"
#include "com/vantrel/io/jom/snippet/JomBlock.h"
#include "com/vantrel/io/jom/snippet/JomEvent.h"
#include "com/vantrel/io/jom/snippet/JomMapElement.h"
#include "com/vantrel/io/jom/snippet/JomSnippet.h"
#include "com/vantrel/io/jom/snippet/JomSnippetDef.h"
#include "jom/io/JomDynamicList.h"
#include "jom/io/JomIntList.h"
#include "jom/io/header/JomFieldInfo.h"
#include "jom/io/header/JomHeader.h"
#include "jom/io/header/JomTypeInfo.h"

namespace jomfuzz {

namespace {

// These declarations have to stand before step(). A template finds functions of an unnamed
// namespace only when they are declared ahead of its own definition; argument-dependent lookup
// does not reach them afterwards. A view left out here fails to compile in step() or, if a base of
// it has an overload, is quietly visited as that base: without the JomCircle line a circle would
// go to the JomShape overload and its radius would not be read.
void visitView(::jom::io::header::JomHeader& view, Walk& walk);
void visitView(::jom::io::header::JomTypeInfo& view, Walk& walk);
void visitView(::jom::io::header::JomFieldInfo& view, Walk& walk);
void visitView(::com::vantrel::io::jom::JomResource& view, Walk& walk);
void visitView(::com::vantrel::io::jom::JomBackground& view, Walk& walk);
void visitView(::com::vantrel::io::jom::JomCustomBlock& view, Walk& walk);
void visitView(::com::vantrel::io::jom::JomBlank& view, Walk& walk);
void visitView(::com::vantrel::io::jom::JomFont& view, Walk& walk);
void visitView(::com::vantrel::io::jom::JomMusic& view, Walk& walk);
void visitView(::com::vantrel::io::jom::actortype::JomActorType& view, Walk& walk);
void visitView(::com::vantrel::io::jom::actortype::JomSprite& view, Walk& walk);
void visitView(::com::vantrel::io::jom::actortype::JomAnimation& view, Walk& walk);
void visitView(::com::vantrel::io::jom::actortype::JomAnimShape& view, Walk& walk);
void visitView(::com::vantrel::io::jom::game::JomGame& view, Walk& walk);
void visitView(::com::vantrel::io::jom::game::JomAtlas& view, Walk& walk);
void visitView(::com::vantrel::io::jom::game::JomCollisionShape& view, Walk& walk);
void visitView(::com::vantrel::io::jom::game::JomCollisionGroup& view, Walk& walk);
void visitView(::com::vantrel::io::jom::game::JomCollisionPair& view, Walk& walk);
void visitView(::com::vantrel::io::jom::scene::JomSceneHeader& view, Walk& walk);
void visitView(::com::vantrel::io::jom::scene::JomTileset& view, Walk& walk);
void visitView(::com::vantrel::io::jom::scene::JomTile& view, Walk& walk);
void visitView(::com::vantrel::io::jom::scene::JomScene& view, Walk& walk);
void visitView(::com::vantrel::io::jom::scene::JomActorInstance& view, Walk& walk);
void visitView(::com::vantrel::io::jom::scene::layers::JomColorBackground& view, Walk& walk);
void visitView(::com::vantrel::io::jom::scene::layers::JomGradientBackground& view, Walk& walk);
void visitView(::com::vantrel::io::jom::scene::layers::JomLayer& view, Walk& walk);
void visitView(::com::vantrel::io::jom::scene::layers::JomInteractiveLayer& view, Walk& walk);
void visitView(::com::vantrel::io::jom::scene::layers::JomImageBackground& view, Walk& walk);
void visitView(::com::vantrel::io::jom::scene::physics::JomJoint& view, Walk& walk);
void visitView(::com::vantrel::io::jom::scene::physics::JomStickJoint& view, Walk& walk);
void visitView(::com::vantrel::io::jom::scene::physics::JomHingeJoint& view, Walk& walk);
void visitView(::com::vantrel::io::jom::scene::physics::JomSlidingJoint& view, Walk& walk);
void visitView(::com::vantrel::io::jom::scene::physics::JomRegion& view, Walk& walk);
void visitView(::com::vantrel::io::jom::scene::physics::JomTerrainRegion& view, Walk& walk);
void visitView(::com::vantrel::io::jom::shape::JomPoint& view, Walk& walk);
void visitView(::com::vantrel::io::jom::shape::JomShape& view, Walk& walk);
void visitView(::com::vantrel::io::jom::shape::JomCircle& view, Walk& walk);
void visitView(::com::vantrel::io::jom::shape::JomPolygon& view, Walk& walk);
void visitView(::com::vantrel::io::jom::shape::JomPolyRegion& view, Walk& walk);
void visitView(::com::vantrel::io::jom::shape::JomWireframe& view, Walk& walk);
void visitView(::com::vantrel::io::jom::snippet::JomSnippetDef& view, Walk& walk);
void visitView(::com::vantrel::io::jom::snippet::JomAttributeDef& view, Walk& walk);
void visitView(::com::vantrel::io::jom::snippet::JomBlock& view, Walk& walk);
void visitView(::com::vantrel::io::jom::snippet::JomEvent& view, Walk& walk);
void visitView(::com::vantrel::io::jom::snippet::JomSnippet& view, Walk& walk);
void visitView(::com::vantrel::io::jom::snippet::JomAttribute& view, Walk& walk);
void visitView(::com::vantrel::io::jom::snippet::JomMapElement& view, Walk& walk);
void visitView(::com::vantrel::io::jom::game::autotile::JomAutotileFormat& view, Walk& walk);
void visitView(::com::vantrel::io::jom::game::autotile::JomCorners& view, Walk& walk);

// The way into a record from another record, from a list or from visitRecord. The overload is
// picked at compile time from the static type View, so the caller must already hold the most
// derived type; through a base reference just the base fields would be read.
template <class View>
void step(View& view, Walk& walk) {
    // Asked before any getter of the record runs. A refusal leaves the record unread and the
    // caller goes on with its next field. This also ends the visit when changed bytes make records
    // lead to one another in a ring.
    if (walk.take())
        visitView(view, walk);
}

void visitView(::jom::io::header::JomHeader& view, Walk& walk) {
    walk.use(view.getVersion());
    walk.use(view.getTypeTableHash());
    walk.use(view.getTypeTablePointer());
    walk.use(view.getStringTablePointer());
    // The root comes last, after the plain header fields. Its type is known only at run time, so
    // it goes to walk.value() and not to an overload chosen here. A header view laid over
    // arbitrary bytes therefore leads on to whatever root those bytes give.
    walk.value(view.getRoot());
}

void visitView(::jom::io::header::JomTypeInfo& view, Walk& walk) {
    // For a text the getter does the reading, and size() turns the result into a number that
    // walk.use() can take. The text fields of the other records are handled the same way.
    walk.use(view.getName().size());
    walk.use(view.getParent().size());
    // Used as a plain number and not followed, so the field records of a type are not reached from
    // here.
    walk.use(view.getFieldsPointer());
    walk.use(view.getSize());
}

void visitView(::jom::io::header::JomFieldInfo& view, Walk& walk) {
    walk.use(view.getName().size());
    walk.use(view.getType().size());
    walk.use(view.getFieldAddress());
}

// The common part of the seven resource views, which call this before they read their own fields.
// Nothing here catches a refusal, so a name or description that cannot be read also ends the visit
// of the derived record before its own fields are touched.
void visitView(::com::vantrel::io::jom::JomResource& view, Walk& walk) {
    walk.use(view.getAtlasID());
    walk.use(view.getDescription().size());
    walk.use(view.getId());
    walk.use(view.getName().size());
}

void visitView(::com::vantrel::io::jom::JomBackground& view, Walk& walk) {
    // The cast selects the base overload; without it the call would pick this same function again
    // and recurse without end. The base is called directly and not through step(), so a record
    // together with its base part costs one take() and not two.
    visitView(static_cast<::com::vantrel::io::jom::JomResource&>(view), walk);
    walk.use(view.getReadableImages());
    // The elements are plain integers with no record type to dispatch on, so the list is handed
    // over whole.
    walk.ints(view.getDurations());
    walk.use(view.getHeight());
    walk.use(view.getNumFrames());
    walk.use(view.getRepeats());
    walk.use(view.getResized());
    walk.use(view.getWidth());
    walk.use(view.getXParallaxFactor());
    walk.use(view.getXVelocity());
    walk.use(view.getYParallaxFactor());
    walk.use(view.getYVelocity());
}

void visitView(::com::vantrel::io::jom::JomCustomBlock& view, Walk& walk) {
    visitView(static_cast<::com::vantrel::io::jom::JomResource&>(view), walk);
    walk.use(view.getBlocktag().size());
    walk.use(view.getBlocktype().size());
    walk.use(view.getCode().size());
    walk.use(view.getGlobal());
    walk.use(view.getGui().size());
    walk.use(view.getMessage().size());
    walk.use(view.getReturnType().size());
    // An ID stays a number: the record it belongs to is not looked up. The visit follows what is
    // nested in a record, not what the record refers to by ID.
    walk.use(view.getSnippetID());
    {
        auto& list = view.getBlanks();
        // Guards against a broken length: zero or less gives no round, and a huge one ends when
        // take() refuses. The counter is no index; the list keeps its own position, so
        // getNextObject() must be called exactly once a round. Each element asks take() twice,
        // here and in step(), so three blanks make six calls. The fetch comes before the second
        // call, so an element can be fetched and still be left unvisited. The other typed list
        // loops follow the same pattern.
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
}

void visitView(::com::vantrel::io::jom::JomBlank& view, Walk& walk) {
    walk.use(view.getName().size());
    walk.use(view.getType().size());
}

// A font has no nested records, so take() is not asked in here. Once step() has let the font in,
// its fields are read to the end unless a getter throws.
void visitView(::com::vantrel::io::jom::JomFont& view, Walk& walk) {
    visitView(static_cast<::com::vantrel::io::jom::JomResource&>(view), walk);
    walk.use(view.getAlphabet().size());
    walk.use(view.getReadableImages());
    walk.use(view.getHeight());
    walk.use(view.getOffsets().size());
    walk.use(view.getPrerendered());
    walk.use(view.getRowHeight());
}

void visitView(::com::vantrel::io::jom::JomMusic& view, Walk& walk) {
    visitView(static_cast<::com::vantrel::io::jom::JomResource&>(view), walk);
    // No field decides about another: pan, type and volume are read whatever loop and stream say,
    // so odd combinations are covered too.
    walk.use(view.getLoop());
    walk.use(view.getPan());
    walk.use(view.getStream());
    walk.use(view.getType().size());
    walk.use(view.getVolume());
}

void visitView(::com::vantrel::io::jom::actortype::JomActorType& view, Walk& walk) {
    visitView(static_cast<::com::vantrel::io::jom::JomResource&>(view), walk);
    walk.use(view.getAngularDamping());
    walk.use(view.getAutoScale());
    walk.use(view.getBodyType());
    walk.use(view.getContinuous());
    walk.use(view.getEventSnippetID());
    walk.use(view.getFixedRotation());
    walk.use(view.getFriction());
    walk.use(view.getGroupID());
    walk.use(view.getIgnoreGravity());
    walk.use(view.getInertia());
    walk.use(view.getLinearDamping());
    walk.use(view.getMass());
    walk.use(view.getPausable());
    walk.use(view.getPhysicsMode());
    walk.use(view.getRestitution());
    walk.use(view.getSprite());
    walk.use(view.getIsStatic());
    {
        // The snippets come after the actor type's own fields, so these are read even when take()
        // refuses the first snippet. A snippet brings its own nested list, and what that uses is
        // missing for the snippets after it.
        auto& list = view.getSnippets();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
}

void visitView(::com::vantrel::io::jom::actortype::JomSprite& view, Walk& walk) {
    visitView(static_cast<::com::vantrel::io::jom::JomResource&>(view), walk);
    walk.use(view.getDefaultAnimation());
    walk.use(view.getReadableImages());
    walk.use(view.getHeight());
    walk.use(view.getWidth());
    {
        // The animations are visited inside this loop with everything nested in them, one after
        // the other. A sprite whose first animation has a very long shape list may leave its later
        // animations unvisited.
        auto& list = view.getAnimations();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
}

void visitView(::com::vantrel::io::jom::actortype::JomAnimation& view, Walk& walk) {
    walk.use(view.getAcross());
    walk.use(view.getDown());
    walk.ints(view.getDurations());
    walk.use(view.getHeight());
    walk.use(view.getId());
    walk.use(view.getLoop());
    walk.use(view.getName().size());
    // The frame count is not compared with the number of durations read above. A file in which the
    // two disagree is walked like any other.
    walk.use(view.getNumFrames());
    walk.use(view.getOriginX());
    walk.use(view.getOriginY());
    walk.use(view.getSync());
    walk.use(view.getVersion());
    walk.use(view.getWidth());
    {
        // An animation that comes in through step() with three shapes asks take() 1 + 3 * 2 = 7
        // times, not counting what the shapes use for their own nested values.
        auto& list = view.getShapes();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
}

void visitView(::com::vantrel::io::jom::actortype::JomAnimShape& view, Walk& walk) {
    // A shape can be a circle, a polygon or another kind, so its type has to be found at run time.
    // It is read first: if the reader refuses something inside it, the density and the fields
    // after it are not read for this record.
    walk.value(view.getShape());
    walk.use(view.getDensity());
    walk.use(view.getFriction());
    walk.use(view.getGroupID());
    walk.use(view.getId());
    walk.use(view.getName().size());
    walk.use(view.getRestitution());
    walk.use(view.getSensor());
}

// The game record is read here as six lists with no plain fields. They draw on the same walk in
// this order, so a later list gets just what the earlier ones leave. If a damaged length makes the
// first list use up the walk, the other five getters still run, but their loops end before the
// first element.
void visitView(::com::vantrel::io::jom::game::JomGame& view, Walk& walk) {
    {
        auto& list = view.getShapes();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
    {
        auto& list = view.getAtlases();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
    {
        auto& list = view.getAutotileFormats();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
    {
        auto& list = view.getGroups();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
    {
        auto& list = view.getCgroups();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
    {
        auto& list = view.getGameAttributes();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
}

void visitView(::com::vantrel::io::jom::game::JomAtlas& view, Walk& walk) {
    walk.use(view.getId());
    walk.use(view.getName().size());
    // The members are integers, so the walk reads the numbers themselves and does not go on to the
    // resources of the atlas.
    walk.ints(view.getMembers());
    walk.use(view.getAllScenes());
}

void visitView(::com::vantrel::io::jom::game::JomCollisionShape& view, Walk& walk) {
    walk.use(view.getId());
    {
        // With four points this loop and its step() calls ask take() eight times. The shape's ID
        // has been read by then, so a refusal here costs points only.
        auto& list = view.getPoints();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
}

void visitView(::com::vantrel::io::jom::game::JomCollisionGroup& view, Walk& walk) {
    walk.use(view.getId());
    walk.use(view.getName().size());
}

void visitView(::com::vantrel::io::jom::game::JomCollisionPair& view, Walk& walk) {
    walk.use(view.getGroup1());
    walk.use(view.getGroup2());
}

// Four plain fields and nothing nested: a scene header does not lead on to the scene, whose view
// has a visitor of its own.
void visitView(::com::vantrel::io::jom::scene::JomSceneHeader& view, Walk& walk) {
    walk.use(view.getId());
    walk.use(view.getName().size());
    walk.use(view.getDescription().size());
    walk.use(view.getFormat().size());
}

void visitView(::com::vantrel::io::jom::scene::JomTileset& view, Walk& walk) {
    visitView(static_cast<::com::vantrel::io::jom::JomResource&>(view), walk);
    walk.use(view.getAcross());
    walk.use(view.getDown());
    walk.use(view.getReadableImages());
    walk.use(view.getTileWidth());
    walk.use(view.getTileHeight());
    {
        // The rounds follow the stored length of the list, not across times down. A tileset of 4
        // by 4 that stores three tiles gives three rounds, not sixteen.
        auto& list = view.getTiles();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
}

void visitView(::com::vantrel::io::jom::scene::JomTile& view, Walk& walk) {
    walk.use(view.getCollision());
    walk.use(view.getMetadata().size());
    walk.ints(view.getDurations());
    walk.use(view.getFrames());
    walk.use(view.getId());
    walk.use(view.getOrder());
    walk.use(view.getAutotile());
    // The merge list is read whatever getAutotile() gave, so a tile without an autotile still has
    // this list tested.
    walk.ints(view.getAutotileMerge());
}

// The plain fields all come before the first list. They are read even when little of the walk is
// left, and the lists then share what remains in the order below.
void visitView(::com::vantrel::io::jom::scene::JomScene& view, Walk& walk) {
    walk.use(view.getRetainAtlases());
    walk.use(view.getDepth());
    walk.use(view.getDescription().size());
    walk.use(view.getEventSnippetID());
    walk.use(view.getExtendedHeight());
    walk.use(view.getExtendedWidth());
    walk.use(view.getExtendedX());
    walk.use(view.getExtendedY());
    walk.use(view.getFormat().size());
    walk.use(view.getGravityX());
    walk.use(view.getGravityY());
    walk.use(view.getHeight());
    walk.use(view.getId());
    walk.use(view.getName().size());
    walk.use(view.getRevision().size());
    walk.use(view.getSavecount());
    walk.use(view.getTileDepth());
    walk.use(view.getTileHeight());
    walk.use(view.getTileWidth());
    walk.use(view.getType().size());
    walk.use(view.getWidth());
    {
        // The first list of the scene and thus the first to use the walk. Actor instances hold
        // lists of their own, so many of them can leave nothing for the layers, joints and regions
        // further down.
        auto& list = view.getActorInstances();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
    walk.ints(view.getAtlasMembers());
    // Layers and joints come in several record types, such as stick, hinge and sliding joints, so
    // no single overload fits their elements. Both lists go to the walk whole, where a typed loop
    // would read base fields at best.
    walk.values(view.getLayers());
    walk.values(view.getJoints());
    {
        auto& list = view.getRegions();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
    {
        auto& list = view.getSnippets();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
    {
        // Terrain and terrain regions are two lists with separate lengths and positions. If one is
        // empty, the other is still walked.
        auto& list = view.getTerrain();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
    {
        auto& list = view.getTerrainRegions();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
}

void visitView(::com::vantrel::io::jom::scene::JomActorInstance& view, Walk& walk) {
    walk.use(view.getAngle());
    walk.use(view.getAid());
    walk.use(view.getCustomized());
    walk.use(view.getGroupID());
    walk.use(view.getId());
    walk.use(view.getName().size());
    walk.use(view.getScaleX());
    walk.use(view.getScaleY());
    walk.use(view.getX());
    walk.use(view.getY());
    walk.use(view.getZ());
    walk.use(view.getOrderInLayer());
    {
        // An instance reads its snippets whether or not getCustomized() is set; the flag does not
        // gate the list.
        auto& list = view.getSnippets();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
}

// Unlike the image background below, this visitor calls no JomLayer overload, so no layer fields
// are read through it. The same holds for the gradient background.
void visitView(::com::vantrel::io::jom::scene::layers::JomColorBackground& view, Walk& walk) {
    walk.use(view.getColor());
}

void visitView(::com::vantrel::io::jom::scene::layers::JomGradientBackground& view, Walk& walk) {
    walk.use(view.getColor1());
    walk.use(view.getColor2());
}

// Serves two purposes: it is the base part of the interactive layer and the image background,
// which call it directly, and it is the whole visit for an object that visitRecord finds to be a
// plain layer.
void visitView(::com::vantrel::io::jom::scene::layers::JomLayer& view, Walk& walk) {
    walk.use(view.getId());
    walk.use(view.getName().size());
    walk.use(view.getOrder());
    walk.use(view.getOpacity());
    walk.use(view.getBlendmode().size());
    walk.use(view.getScrollFactorX());
    walk.use(view.getScrollFactorY());
    walk.use(view.getVisible());
    walk.use(view.getLocked());
}

void visitView(::com::vantrel::io::jom::scene::layers::JomInteractiveLayer& view, Walk& walk) {
    visitView(static_cast<::com::vantrel::io::jom::scene::layers::JomLayer&>(view), walk);
    walk.use(view.getColor());
}

void visitView(::com::vantrel::io::jom::scene::layers::JomImageBackground& view, Walk& walk) {
    visitView(static_cast<::com::vantrel::io::jom::scene::layers::JomLayer&>(view), walk);
    walk.use(view.getResourceID());
    walk.use(view.getCustomScroll());
}

// The base part of the three joint kinds. The two actors are read as plain values, and the actor
// instances are not visited from here.
void visitView(::com::vantrel::io::jom::scene::physics::JomJoint& view, Walk& walk) {
    walk.use(view.getId());
    walk.use(view.getName().size());
    walk.use(view.getActor1());
    walk.use(view.getActor2());
    walk.use(view.getCollide());
}

void visitView(::com::vantrel::io::jom::scene::physics::JomStickJoint& view, Walk& walk) {
    visitView(static_cast<::com::vantrel::io::jom::scene::physics::JomJoint&>(view), walk);
    walk.use(view.getDamping());
    walk.use(view.getFrequency());
}

void visitView(::com::vantrel::io::jom::scene::physics::JomHingeJoint& view, Walk& walk) {
    visitView(static_cast<::com::vantrel::io::jom::scene::physics::JomJoint&>(view), walk);
    // The limit and motor values are no conditions here. The bounds, torque and speed are read
    // even when both are off, so damaged bytes in fields that a joint does not use are reached as
    // well. The sliding joint does the same.
    walk.use(view.getLimit());
    walk.use(view.getMotor());
    walk.use(view.getLower());
    walk.use(view.getUpper());
    walk.use(view.getTorque());
    walk.use(view.getSpeed());
}

void visitView(::com::vantrel::io::jom::scene::physics::JomSlidingJoint& view, Walk& walk) {
    visitView(static_cast<::com::vantrel::io::jom::scene::physics::JomJoint&>(view), walk);
    walk.use(view.getLimit());
    walk.use(view.getMotor());
    walk.use(view.getLower());
    walk.use(view.getUpper());
    walk.use(view.getForce());
    walk.use(view.getSpeed());
    walk.use(view.getX());
    walk.use(view.getY());
}

void visitView(::com::vantrel::io::jom::scene::physics::JomRegion& view, Walk& walk) {
    walk.use(view.getColor());
    walk.use(view.getId());
    walk.use(view.getName().size());
    // The shape stands in the middle of the fields. If take() refuses within it, X and Y are still
    // read; if the reader throws within it, they are skipped along with the rest of the record.
    walk.value(view.getShape());
    walk.use(view.getX());
    walk.use(view.getY());
}

void visitView(::com::vantrel::io::jom::scene::physics::JomTerrainRegion& view, Walk& walk) {
    // The region part includes the shape, so the whole shape is walked before the group ID is
    // read.
    visitView(static_cast<::com::vantrel::io::jom::scene::physics::JomRegion&>(view), walk);
    walk.use(view.getGroupID());
}

void visitView(::com::vantrel::io::jom::shape::JomPoint& view, Walk& walk) {
    walk.use(view.getX());
    walk.use(view.getY());
}

// Reads nothing, but is needed: the circle and the polygon call it as their base part, and step()
// needs an overload for a bare shape. Such a shape costs one take(). The casts to void keep the
// unused parameters from raising warnings.
void visitView(::com::vantrel::io::jom::shape::JomShape& view, Walk& walk) {
    (void)view;
    (void)walk;
}

void visitView(::com::vantrel::io::jom::shape::JomCircle& view, Walk& walk) {
    visitView(static_cast<::com::vantrel::io::jom::shape::JomShape&>(view), walk);
    // The position is a record of its own and so goes through step(): a circle asks take() twice
    // in all. If the second call is refused, the radius below is read all the same.
    step(view.getPosition(), walk);
    walk.use(view.getRadius());
}

void visitView(::com::vantrel::io::jom::shape::JomPolygon& view, Walk& walk) {
    visitView(static_cast<::com::vantrel::io::jom::shape::JomShape&>(view), walk);
    {
        // This loop also serves the poly region and the wireframe, which reach it through their
        // base call. Changing it changes the visit of all three.
        auto& list = view.getPoints();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
}

void visitView(::com::vantrel::io::jom::shape::JomPolyRegion& view, Walk& walk) {
    // The base calls form a chain from poly region to polygon to shape, and none of them asks
    // take(). A region with four points that comes in through step() therefore makes 1 + 4 * 2 = 9
    // calls.
    visitView(static_cast<::com::vantrel::io::jom::shape::JomPolygon&>(view), walk);
    walk.use(view.getWidth());
    walk.use(view.getHeight());
}

void visitView(::com::vantrel::io::jom::shape::JomWireframe& view, Walk& walk) {
    visitView(static_cast<::com::vantrel::io::jom::shape::JomPolygon&>(view), walk);
    // The position comes after the points of the polygon part. A point list long enough to use up
    // the walk leaves it unvisited, though its getter still runs. With four points the wireframe
    // makes 1 + 8 + 1 = 10 calls.
    step(view.getPosition(), walk);
}

void visitView(::com::vantrel::io::jom::snippet::JomSnippetDef& view, Walk& walk) {
    walk.use(view.getAttachedEvent());
    walk.use(view.getActorID());
    walk.use(view.getClassname().size());
    walk.use(view.getDescription().size());
    walk.use(view.getDesign());
    walk.use(view.getDrawOrder());
    walk.use(view.getId());
    walk.use(view.getName().size());
    walk.use(view.getPackageName().size());
    walk.use(view.getSceneID());
    walk.use(view.getType().size());
    {
        // Attributes, blocks and events follow in this order, each with its own length check. A
        // refusal by take() ends one loop after the other, while an exception from a getter leaves
        // the whole definition at once.
        auto& list = view.getAttributes();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
    {
        auto& list = view.getBlocks();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
    {
        auto& list = view.getEvents();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
}

void visitView(::com::vantrel::io::jom::snippet::JomAttributeDef& view, Walk& walk) {
    walk.use(view.getType().size());
    // The default value can be of any type, and the type text read above is not used to interpret
    // it. The value's own type is found in walk.value(), so a file in which the two disagree is
    // walked as well.
    walk.value(view.getDefaultValue());
    walk.use(view.getDescription().size());
    walk.use(view.getDropdown().size());
    walk.use(view.getFullname().size());
    walk.use(view.getHidden());
    walk.use(view.getId());
    walk.use(view.getName().size());
    walk.use(view.getOrder());
}

// A block is read as a flat record: both of its IDs stay numbers, and no other block is reached
// through them.
void visitView(::com::vantrel::io::jom::snippet::JomBlock& view, Walk& walk) {
    walk.use(view.getType().size());
    walk.use(view.getId());
    walk.use(view.getBlockID());
}

void visitView(::com::vantrel::io::jom::snippet::JomEvent& view, Walk& walk) {
    walk.use(view.getDisplayName().size());
    walk.use(view.getEnabled());
    walk.use(view.getId());
    walk.use(view.getName().size());
    walk.use(view.getOrder());
    walk.use(view.getRepeats());
}

void visitView(::com::vantrel::io::jom::snippet::JomSnippet& view, Walk& walk) {
    walk.use(view.getEnabled());
    walk.use(view.getId());
    {
        // A snippet that comes in through step() with three properties asks take() 1 + 3 * 2 = 7
        // times before anything nested in the property values is counted.
        auto& list = view.getProperties();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
}

void visitView(::com::vantrel::io::jom::snippet::JomAttribute& view, Walk& walk) {
    walk.use(view.getId());
    walk.use(view.getType().size());
    // The value may itself hold records with further values, so the visit can go deeper here than
    // the types in this function show. How deep depends on the data alone.
    walk.value(view.getValue());
}

void visitView(::com::vantrel::io::jom::snippet::JomMapElement& view, Walk& walk) {
    walk.use(view.getKey().size());
    // The key is a text and is used by its size, while the value is followed whatever its type. If
    // the value is a container again, its contents come on top of this element and draw on the
    // same walk.
    walk.value(view.getValue());
}

void visitView(::com::vantrel::io::jom::game::autotile::JomAutotileFormat& view, Walk& walk) {
    walk.use(view.getId());
    walk.use(view.getName().size());
    walk.use(view.getAcross());
    walk.use(view.getDown());
    {
        // The number of corner records comes from the list and is not checked against across and
        // down.
        auto& list = view.getCorners();
        for (int i = 0; i < list.length() && walk.take(); ++i)
            step(list.getNextObject(), walk);
    }
    // Stands after the corner loop but not under its condition, so the flags are handed over even
    // when take() has ended the corners early.
    walk.ints(view.getFlags());
}

// Four nested records behind fixed getters, so there is no length to guard. Through step() the
// record makes 1 + 4 = 5 calls to take(). If the walk runs out after the top two, the bottom
// getters still run, but the points they return are not visited.
void visitView(::com::vantrel::io::jom::game::autotile::JomCorners& view, Walk& walk) {
    step(view.getTopLeft(), walk);
    step(view.getTopRight(), walk);
    step(view.getBottomLeft(), walk);
    step(view.getBottomRight(), walk);
}

} // namespace

// Turns the run-time type of an object into the static type that step() needs. The first cast that
// succeeds wins and returns, so a derived view must be tested before its base: a dynamic_cast to
// the base succeeds for the derived object too, and its own fields would then be left out. A new
// view needs its test here, placed above those of its bases, as well as a declaration and a
// visitor.
void visitRecord(::jom::core::JomObject& object, Walk& walk) {
    // Poly region and wireframe are polygons as well, so both are tested ahead of the polygon test
    // further down, which would drop the width and height or the position.
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::shape::JomPolyRegion*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::shape::JomWireframe*>(&object))
        return step(*view, walk);
    // From here to the tileset come the seven views that extend JomResource. They may stand in any
    // order among themselves, but all of them must stay above the JomResource test.
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::JomBackground*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::JomCustomBlock*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::JomFont*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::JomMusic*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::actortype::JomActorType*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::actortype::JomSprite*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::scene::JomTileset*>(&object))
        return step(*view, walk);
    // Both layer kinds are tested before plain JomLayer, which would leave out the color or the
    // resource ID and custom scroll.
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::scene::layers::JomInteractiveLayer*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::scene::layers::JomImageBackground*>(&object))
        return step(*view, walk);
    // The three joint kinds go before JomJoint. A stick joint fails the eleven casts above and
    // matches here, so its damping and frequency are read along with the joint part.
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::scene::physics::JomStickJoint*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::scene::physics::JomHingeJoint*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::scene::physics::JomSlidingJoint*>(&object))
        return step(*view, walk);
    // Must precede the JomRegion test, or the group ID of a terrain region would not be read.
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::scene::physics::JomTerrainRegion*>(&object))
        return step(*view, walk);
    // Must precede the JomShape test, whose visitor reads nothing: a circle caught there would
    // count as visited without a single field being read.
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::shape::JomCircle*>(&object))
        return step(*view, walk);
    // Left for polygons that are neither poly regions nor wireframes. It still has to come before
    // JomShape, or the points would be missed.
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::shape::JomPolygon*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::jom::io::header::JomHeader*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::jom::io::header::JomTypeInfo*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::jom::io::header::JomFieldInfo*>(&object))
        return step(*view, walk);
    // Matches a resource that is none of the seven kinds above; just the four common fields are
    // read.
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::JomResource*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::JomBlank*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::actortype::JomAnimation*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::actortype::JomAnimShape*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::game::JomGame*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::game::JomAtlas*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::game::JomCollisionShape*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::game::JomCollisionGroup*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::game::JomCollisionPair*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::scene::JomSceneHeader*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::scene::JomTile*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::scene::JomScene*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::scene::JomActorInstance*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::scene::layers::JomColorBackground*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::scene::layers::JomGradientBackground*>(&object))
        return step(*view, walk);
    // Reached by a layer that is neither interactive nor an image background.
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::scene::layers::JomLayer*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::scene::physics::JomJoint*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::scene::physics::JomRegion*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::shape::JomPoint*>(&object))
        return step(*view, walk);
    // The last of the shape tests, for a shape that matched no circle or polygon view. It uses one
    // take() and reads no field.
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::shape::JomShape*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::snippet::JomSnippetDef*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::snippet::JomAttributeDef*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::snippet::JomBlock*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::snippet::JomEvent*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::snippet::JomSnippet*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::snippet::JomAttribute*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::snippet::JomMapElement*>(&object))
        return step(*view, walk);
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::game::autotile::JomAutotileFormat*>(&object))
        return step(*view, walk);
    // The last test. An object that matches none of the types falls out of the function without a
    // take() and without an error, so a view missing from this chain goes unnoticed at run time.
    if (auto* view = dynamic_cast<::com::vantrel::io::jom::game::autotile::JomCorners*>(&object))
        return step(*view, walk);
}

} // namespace jomfuzz
