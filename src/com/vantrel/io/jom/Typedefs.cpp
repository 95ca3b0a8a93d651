/*
 * Builds the engine's schema by collecting the record types in one list, where a type's position
 * is its type code. Constructing a Typedefs runs the inherited build(), which gets the types from
 * addTypes; get() does this once and then hands out the same object. The type objects themselves
 * are static members of the record classes, so they outlive and are shared between schemas. Within
 * addTypes, a type is built first and appended second.
 */
#include "com/vantrel/io/jom/Typedefs.h"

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
#include "jom/core/ComposedType.h"

namespace com::vantrel::io::jom {

// build() is called here and not left to the base constructor because virtual calls made during
// base construction would not reach this class's addTypes.
Typedefs::Typedefs() {
    build();
}

Typedefs& Typedefs::get() {
    // The schema is made on demand rather than at program start, and the static pointer keeps it
    // alive afterwards, so callers may hold on to the returned reference but do not own it.
    if (!instance)
        instance = std::make_unique<Typedefs>();
    return *instance;
}

// The order of the appends is binding: it fixes the type codes of the format.
void Typedefs::addTypes() {
    // The static pointer is null until initializeType() has run, and push_back copies its value at
    // that moment. Swapping the two steps would store a null that the later build could not
    // repair. If the type is already built, because a view was constructed earlier or another
    // schema exists, the call does nothing and the append still takes place.
    JomResource::initializeType();
    // The list already holds the nine common entries, codes 0 to 8, so this one lands at position
    // 9.
    m_types.push_back(JomResource::JOM_RESOURCE);
    // A type missing from this list would not just lose its own code: dropping this one would move
    // JomCustomBlock from 11 to 10 and lower all later codes by one.
    JomBackground::initializeType();
    m_types.push_back(JomBackground::JOM_BACKGROUND);
    JomCustomBlock::initializeType();
    m_types.push_back(JomCustomBlock::JOM_CUSTOM_BLOCK);
    JomBlank::initializeType();
    m_types.push_back(JomBlank::JOM_BLANK);
    JomFont::initializeType();
    // Code 13: four resource-related entries precede it at 9 to 12. Its initializeType() asks for
    // the parent type again, which is already built and returns at once.
    m_types.push_back(JomFont::JOM_FONT);
    JomMusic::initializeType();
    m_types.push_back(JomMusic::JOM_MUSIC);
    ::com::vantrel::io::jom::actortype::JomActorType::initializeType();
    // Code 15. Its snippets field is declared as a plain LIST without an element type, so this
    // type can be built long before JomSnippet, which follows at 50.
    m_types.push_back(::com::vantrel::io::jom::actortype::JomActorType::JOM_ACTOR_TYPE);
    ::com::vantrel::io::jom::actortype::JomSprite::initializeType();
    m_types.push_back(::com::vantrel::io::jom::actortype::JomSprite::JOM_SPRITE);
    ::com::vantrel::io::jom::actortype::JomAnimation::initializeType();
    m_types.push_back(::com::vantrel::io::jom::actortype::JomAnimation::JOM_ANIMATION);
    ::com::vantrel::io::jom::actortype::JomAnimShape::initializeType();
    m_types.push_back(::com::vantrel::io::jom::actortype::JomAnimShape::JOM_ANIM_SHAPE);
    ::com::vantrel::io::jom::game::JomGame::initializeType();
    // Code 19, the first of the game group. The autotile types belong to a nested namespace of the
    // same group but stand at the very end, so the namespace does not tell where a code lies.
    m_types.push_back(::com::vantrel::io::jom::game::JomGame::JOM_GAME);
    ::com::vantrel::io::jom::game::JomAtlas::initializeType();
    m_types.push_back(::com::vantrel::io::jom::game::JomAtlas::JOM_ATLAS);
    ::com::vantrel::io::jom::game::JomCollisionShape::initializeType();
    m_types.push_back(::com::vantrel::io::jom::game::JomCollisionShape::JOM_COLLISION_SHAPE);
    ::com::vantrel::io::jom::game::JomCollisionGroup::initializeType();
    m_types.push_back(::com::vantrel::io::jom::game::JomCollisionGroup::JOM_COLLISION_GROUP);
    ::com::vantrel::io::jom::game::JomCollisionPair::initializeType();
    m_types.push_back(::com::vantrel::io::jom::game::JomCollisionPair::JOM_COLLISION_PAIR);
    ::com::vantrel::io::jom::scene::JomSceneHeader::initializeType();
    // Code 24. The scene types take 24 to 28, with the header ahead of JomScene itself at 27.
    m_types.push_back(::com::vantrel::io::jom::scene::JomSceneHeader::JOM_SCENE_HEADER);
    ::com::vantrel::io::jom::scene::JomTileset::initializeType();
    m_types.push_back(::com::vantrel::io::jom::scene::JomTileset::JOM_TILESET);
    ::com::vantrel::io::jom::scene::JomTile::initializeType();
    m_types.push_back(::com::vantrel::io::jom::scene::JomTile::JOM_TILE);
    ::com::vantrel::io::jom::scene::JomScene::initializeType();
    m_types.push_back(::com::vantrel::io::jom::scene::JomScene::JOM_SCENE);
    ::com::vantrel::io::jom::scene::JomActorInstance::initializeType();
    m_types.push_back(::com::vantrel::io::jom::scene::JomActorInstance::JOM_ACTOR_INSTANCE);
    ::com::vantrel::io::jom::scene::layers::JomColorBackground::initializeType();
    // Code 29. The two plain backgrounds come before JomLayer at 31, while the image background
    // follows the interactive layer at 33; sorting this group by name would renumber it.
    m_types.push_back(::com::vantrel::io::jom::scene::layers::JomColorBackground::JOM_COLOR_BACKGROUND);
    ::com::vantrel::io::jom::scene::layers::JomGradientBackground::initializeType();
    m_types.push_back(::com::vantrel::io::jom::scene::layers::JomGradientBackground::JOM_GRADIENT_BACKGROUND);
    ::com::vantrel::io::jom::scene::layers::JomLayer::initializeType();
    m_types.push_back(::com::vantrel::io::jom::scene::layers::JomLayer::JOM_LAYER);
    ::com::vantrel::io::jom::scene::layers::JomInteractiveLayer::initializeType();
    m_types.push_back(::com::vantrel::io::jom::scene::layers::JomInteractiveLayer::JOM_INTERACTIVE_LAYER);
    ::com::vantrel::io::jom::scene::layers::JomImageBackground::initializeType();
    m_types.push_back(::com::vantrel::io::jom::scene::layers::JomImageBackground::JOM_IMAGE_BACKGROUND);
    ::com::vantrel::io::jom::scene::physics::JomJoint::initializeType();
    // Code 34. JomJoint precedes the three specific joints, which take 35 to 37.
    m_types.push_back(::com::vantrel::io::jom::scene::physics::JomJoint::JOM_JOINT);
    ::com::vantrel::io::jom::scene::physics::JomStickJoint::initializeType();
    m_types.push_back(::com::vantrel::io::jom::scene::physics::JomStickJoint::JOM_STICK_JOINT);
    ::com::vantrel::io::jom::scene::physics::JomHingeJoint::initializeType();
    m_types.push_back(::com::vantrel::io::jom::scene::physics::JomHingeJoint::JOM_HINGE_JOINT);
    ::com::vantrel::io::jom::scene::physics::JomSlidingJoint::initializeType();
    m_types.push_back(::com::vantrel::io::jom::scene::physics::JomSlidingJoint::JOM_SLIDING_JOINT);
    ::com::vantrel::io::jom::scene::physics::JomRegion::initializeType();
    // Code 38, with the terrain region next at 39, closing the physics group.
    m_types.push_back(::com::vantrel::io::jom::scene::physics::JomRegion::JOM_REGION);
    ::com::vantrel::io::jom::scene::physics::JomTerrainRegion::initializeType();
    m_types.push_back(::com::vantrel::io::jom::scene::physics::JomTerrainRegion::JOM_TERRAIN_REGION);
    ::com::vantrel::io::jom::shape::JomPoint::initializeType();
    // Code 40. The shape types run from here to JomWireframe at 45.
    m_types.push_back(::com::vantrel::io::jom::shape::JomPoint::JOM_POINT);
    ::com::vantrel::io::jom::shape::JomShape::initializeType();
    m_types.push_back(::com::vantrel::io::jom::shape::JomShape::JOM_SHAPE);
    ::com::vantrel::io::jom::shape::JomCircle::initializeType();
    m_types.push_back(::com::vantrel::io::jom::shape::JomCircle::JOM_CIRCLE);
    ::com::vantrel::io::jom::shape::JomPolygon::initializeType();
    m_types.push_back(::com::vantrel::io::jom::shape::JomPolygon::JOM_POLYGON);
    ::com::vantrel::io::jom::shape::JomPolyRegion::initializeType();
    m_types.push_back(::com::vantrel::io::jom::shape::JomPolyRegion::JOM_POLY_REGION);
    ::com::vantrel::io::jom::shape::JomWireframe::initializeType();
    m_types.push_back(::com::vantrel::io::jom::shape::JomWireframe::JOM_WIREFRAME);
    ::com::vantrel::io::jom::snippet::JomSnippetDef::initializeType();
    // Code 46. In the snippet group the two definition types come first, ahead of blocks, events
    // and the snippets themselves.
    m_types.push_back(::com::vantrel::io::jom::snippet::JomSnippetDef::JOM_SNIPPET_DEF);
    ::com::vantrel::io::jom::snippet::JomAttributeDef::initializeType();
    m_types.push_back(::com::vantrel::io::jom::snippet::JomAttributeDef::JOM_ATTRIBUTE_DEF);
    ::com::vantrel::io::jom::snippet::JomBlock::initializeType();
    m_types.push_back(::com::vantrel::io::jom::snippet::JomBlock::JOM_BLOCK);
    ::com::vantrel::io::jom::snippet::JomEvent::initializeType();
    m_types.push_back(::com::vantrel::io::jom::snippet::JomEvent::JOM_EVENT);
    ::com::vantrel::io::jom::snippet::JomSnippet::initializeType();
    // Code 50, the element type of the list that JomActorType::getSnippets() returns.
    m_types.push_back(::com::vantrel::io::jom::snippet::JomSnippet::JOM_SNIPPET);
    ::com::vantrel::io::jom::snippet::JomAttribute::initializeType();
    m_types.push_back(::com::vantrel::io::jom::snippet::JomAttribute::JOM_ATTRIBUTE);
    ::com::vantrel::io::jom::snippet::JomMapElement::initializeType();
    m_types.push_back(::com::vantrel::io::jom::snippet::JomMapElement::JOM_MAP_ELEMENT);
    ::com::vantrel::io::jom::game::autotile::JomAutotileFormat::initializeType();
    // Code 53, after the snippet group has ended with JomMapElement at 52.
    m_types.push_back(::com::vantrel::io::jom::game::autotile::JomAutotileFormat::JOM_AUTOTILE_FORMAT);
    ::com::vantrel::io::jom::game::autotile::JomCorners::initializeType();
    // Code 54, the last one: 46 appended types after the nine common entries. A type added below
    // this line would get 55 and leave the existing codes alone, whereas one inserted higher up
    // would shift everything after it.
    m_types.push_back(::com::vantrel::io::jom::game::autotile::JomCorners::JOM_CORNERS);
}

} // namespace com::vantrel::io::jom
