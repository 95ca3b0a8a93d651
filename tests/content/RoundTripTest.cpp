// The built content read back through the engine's own registry and readers, over an asset library of the
// build's manifest: actor types, sprites, animations, behaviour definitions, the game model, fonts, sounds
// and backgrounds equal what the sources say, and the catalogue's names resolve.
#include "build-content/FontGlyphs.h"
#include "build-content/PixelArt.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Attribute.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/BehaviorInstance.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/fonts/BitmapFont.h"
#include "com/vantrel/models/Font.h"
#include "com/vantrel/models/GameModel.h"
#include "com/vantrel/models/Sound.h"
#include "com/vantrel/models/actor/ActorType.h"
#include "com/vantrel/models/actor/Animation.h"
#include "com/vantrel/models/actor/Sprite.h"
#include "com/vantrel/models/background/ImageBackground.h"
#include "com/vantrel/models/collision/Hitbox.h"
#include "content/ContentTestSupport.h"
#include "physics/collision/shapes/PhCircleShape.h"
#include "physics/collision/shapes/PhPolygonShape.h"
#include "physics/dynamics/PhBody.h"
#include "physics/dynamics/PhBodyDef.h"
#include "physics/dynamics/PhFixtureDef.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Tilemap.h"
#include "platform/display/Tileset.h"
#include "platform/utils/AssetLibrary.h"
#include "platform/utils/AssetManifest.h"
#include "platform/utils/Assets.h"
#include "runtime/Trace.h"
#include "vantrel/io/DataTestSupport.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <stdexcept>

namespace {

using namespace contenttest;
using Json = nlohmann::ordered_json;
using com::vantrel::Data;
using com::vantrel::Engine;
using com::vantrel::behavior::Script;
using com::vantrel::graphics::fonts::BitmapFont;
using com::vantrel::graphics::fonts::FontSymbol;
using com::vantrel::models::Font;
using com::vantrel::models::GameModel;
using com::vantrel::models::Sound;
using com::vantrel::models::actor::ActorType;
using com::vantrel::models::actor::Animation;
using com::vantrel::models::actor::Sprite;
using com::vantrel::models::background::ImageBackground;
using com::vantrel::models::background::ScrollingBackground;
using runtime::Dynamic;

// The engine's registry over the build folder at one asset scale, with the engine statics put back after.
class BuiltRegistry {
public:
    // The order matters: earlier engine state and asset libraries are cleared first, then the
    // scale is set, and the registry is asked for last so that it loads under these settings.
    // Scale 4 gives the image base "4x".
    explicit BuiltRegistry(int scale = 1) {
        datatest::GameFiles::resetStatics();
        platform::utils::Assets::reset();
        Engine::SCALE = scale;
        Engine::IMG_BASE = std::to_string(scale) + "x";
        auto manifest = platform::utils::AssetManifest::fromFile(builtContent() + "/manifest/default.json");
        // A constructor cannot use the ASSERT macros, so a missing manifest ends the test with an
        // exception rather than a null dereference on the next step.
        if (!manifest)
            throw std::runtime_error("the build has no manifest");
        // The manifest is copied into the library, and the build folder with its trailing slash is
        // passed as the root for the manifest's paths.
        platform::utils::Assets::registerLibrary(
            "default", std::make_shared<platform::utils::AssetLibrary>(*manifest, builtContent() + "/"));
        // The sink is in place before the registry is requested, so lines traced while it loads
        // are kept too. It captures this object's address, which ties its life to the object's.
        runtime::setTraceSink([this](const std::string& line) { traced.push_back(line); });
        data = Data::get();
    }
    // The sink goes first because it writes into a member that is about to be destroyed. The
    // registry reference is then dropped before the statics and asset libraries behind it are
    // reset.
    ~BuiltRegistry() {
        runtime::setTraceSink({});
        data = nullptr;
        datatest::GameFiles::resetStatics();
        platform::utils::Assets::reset();
    }
    // The trace sink holds the address of this one object, and the destructor resets global state,
    // so a copy would clear the engine under the object it came from. Declaring these also rules
    // out moves.
    BuiltRegistry(const BuiltRegistry&) = delete;
    BuiltRegistry& operator=(const BuiltRegistry&) = delete;

    // Gives null when the record under the ID is of another type, so a caller's null check tests
    // the kind of the record as well as its presence.
    template <class T>
    std::shared_ptr<T> resource(int id) {
        return std::dynamic_pointer_cast<T>(data->resources.get(id));
    }

    // Public because the tests look records up directly, by ID in resources and by name in
    // resourceMap.
    std::shared_ptr<Data> data;
    // Lines traced since construction, in order. Tests compare this with an empty list, so any
    // message from a reader fails them and is printed in the failure.
    std::vector<std::string> traced;
};

// --- What the sources say ---

struct SourceAnimation {
    // The field order of this struct is relied on by the positional initialisation in
    // sourceAnimations, so a new field belongs at the end or must be added there too.
    std::string name;
    // Sizes and origin are in pixels of one frame at 1x. The picture checks multiply them by the
    // scale; the record checks use them as they are.
    int frames = 0, width = 0, height = 0, originX = 0, originY = 0;
    bool loop = false;
    // One entry per frame in milliseconds, as the source has them. The rounding of the reader is
    // applied at the comparison, by asRead.
    std::vector<int> durations;
    // A shape's position in this list is the ID it is looked up by in the animation that was read.
    std::vector<content::ArtShape> shapes;
    std::vector<content::Image> pictures; // empty for a stand-in
};

// What one actor type should read back as. The same entry serves the type's record and its
// sprite's, since both are generated from one file.
struct SourceActor {
    Json fields; // the type's file over the shared defaults
    // In declared order, which gives each animation its ID: the first is 0 and is the sprite's
    // default.
    std::vector<SourceAnimation> animations;
};

// The path is relative to the source folder. Malformed JSON throws, which ends the calling test.
Json sourceJson(const std::string& relative) {
    return Json::parse(readText(contentSources + "/" + relative));
}

// The declared shape when the art gives none: a box inset 1 px (none for frames under 4 px), a centred
// circle, or the box given.
content::ArtShape declaredShape(const Json& declared, int w, int h) {
    content::ArtShape shape;
    // An animation that names no shape is treated as "box", which ends in the last branch.
    Json kind = declared.value("shape", Json("box"));
    // Both sides must reach 4 for the inset to apply: a 16x16 frame gives a box at 1,1 of 14x14,
    // while a 3x8 frame keeps its full 3x8.
    int inset = w >= 4 && h >= 4 ? 1 : 0;
    if (kind.is_object()) {
        // An explicit box is [x, y, width, height] in frame pixels and is taken as given, without
        // the inset.
        const Json& box = kind["box"];
        shape.x = box[0], shape.y = box[1], shape.w = box[2], shape.h = box[3];
    } else if (kind == "circle") {
        shape.kind = content::ArtShape::Kind::Circle;
        // The shorter side sets the radius. A 20x12 frame gives 12 / 2 - 1 = 5, placed at x = 10 -
        // 5 = 5 and y = 6 - 5 = 1; x and y are the corner of the circle's bounding square, not its
        // centre.
        shape.r = std::min(w, h) / 2.0 - inset;
        shape.x = w / 2.0 - shape.r, shape.y = h / 2.0 - shape.r;
    } else {
        shape.x = shape.y = inset;
        shape.w = w - 2 * inset, shape.h = h - 2 * inset;
    }
    return shape;
}

// Stamped pictures, as the tool finds them: art/stamps/<name>.txt, else another sprite's source.
content::StampLookup stampSources() {
    // Each stamp source is parsed once and kept for the whole run. The lookup hands out pointers
    // into these sheets, which stay valid because map nodes do not move and nothing is erased.
    static std::map<std::string, content::ArtSheet> sheets;
    return [](const std::string& sprite, const std::string& animation, int frame,
              std::string& fault) -> const content::Image* {
        auto found = sheets.find(sprite);
        if (found == sheets.end()) {
            std::string path = contentSources + "/art/stamps/" + sprite + ".txt";
            // The dedicated stamp file wins when both exist, so a sprite's own art is read just as
            // the fallback.
            if (!fs::exists(path))
                path = contentSources + "/art/sprites/" + sprite + ".txt";
            // Problems in a stamp's source are not reported from here. The caller learns of
            // trouble through the fault text when the wanted frame cannot be found.
            content::Diagnostics scratch;
            // The stamp source is parsed without a lookup of its own, so this lookup does not call
            // itself.
            found = sheets.emplace(sprite, content::parseArt(path, readText(path), palette(), scratch)).first;
        }
        // The name must match and the frame number must be in range; a negative one is refused
        // before the cast to an unsigned index could turn it into a huge number.
        for (const content::ArtAnimation& art : found->second.animations)
            if (art.name == animation && frame >= 0 && frame < static_cast<int>(art.frames.size()))
                return &art.frames[static_cast<std::size_t>(frame)];
        // The null result goes together with this text, which names the frame that was asked for,
        // such as "no frame 3 of Sprite.Walk".
        fault = "no frame " + std::to_string(frame) + " of " + sprite + "." + animation;
        return nullptr;
    };
}

// Takes the fields after merging with the defaults. The art file decides when there is one;
// otherwise the animations are built from the declarations alone, with no pictures.
std::vector<SourceAnimation> sourceAnimations(const Json& actor) {
    std::vector<SourceAnimation> out;
    const Json& declared = actor["animations"];
    std::string artPath = contentSources + "/art/sprites/" + actor["name"].get<std::string>() + ".txt";
    if (fs::exists(artPath)) {
        content::Diagnostics diagnostics;
        content::ArtSheet sheet =
            content::parseArt(artPath, readText(artPath), palette(), diagnostics, stampSources());
        // EXPECT is used because ASSERT returns without a value and does not compile in a function
        // that returns one.
        EXPECT_FALSE(diagnostics.failed()) << artPath;
        for (std::size_t i = 0; i < sheet.animations.size(); ++i) {
            const content::ArtAnimation& art = sheet.animations[i];
            // Values follow the field order of SourceAnimation. Without an origin of its own the
            // art gets the frame's middle by integer division, so a width of 15 gives 7.
            SourceAnimation a{art.name,
                              static_cast<int>(art.frames.size()),
                              art.width,
                              art.height,
                              art.hasOrigin ? art.originX : art.width / 2,
                              art.hasOrigin ? art.originY : art.height / 2,
                              art.loop,
                              art.durations,
                              art.shapes,
                              art.frames};
            // Shapes in the art take priority. Otherwise the declaration at the same position
            // supplies one; an animation beyond the end of the declared list is left without
            // shapes.
            if (a.shapes.empty() && i < declared.size())
                a.shapes.push_back(declaredShape(declared[i], a.width, a.height));
            out.push_back(std::move(a));
        }
        return out;
    }
    // No art file exists for this actor, so size, frame count and timing come from the JSON and
    // pictures stays empty, which limits expectFrames to checking sizes.
    for (const Json& d : declared) {
        SourceAnimation a;
        a.name = d["name"], a.width = d["size"][0], a.height = d["size"][1];
        a.frames = d.value("frames", 1), a.loop = d.value("loop", false);
        a.originX = a.width / 2, a.originY = a.height / 2;
        // A single number applies to each frame, a list gives one per frame, and 100 is used when
        // nothing is declared. Three frames with 80 become 80, 80, 80; a list must have at least
        // as many entries as there are frames.
        Json durations = d.value("durations", Json(100));
        for (int f = 0; f < a.frames; ++f)
            a.durations.push_back(durations.is_array() ? durations[f].get<int>() : durations.get<int>());
        a.shapes.push_back(declaredShape(d, a.width, a.height));
        out.push_back(std::move(a));
    }
    return out;
}

// Built on the first call and shared afterwards, so an EXPECT that fails while parsing art is
// reported in the test that happens to call this first.
const std::vector<SourceActor>& sourceActors() {
    static const std::vector<SourceActor> actors = [] {
        std::vector<SourceActor> out;
        Json defaults = sourceJson("data/resources/actor-defaults.json");
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(contentSources + "/data/resources/actors"))
            files.push_back(entry.path().string());
        // Directory iteration has no specified order. Sorting the paths keeps the order of checks
        // and of failure messages the same on each machine.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            SourceActor actor{defaults, {}};
            Json own = Json::parse(readText(file));
            // The merge is shallow: a key in the actor's own file replaces the default's whole
            // value, including a nested object or list, and keys it leaves out keep the default.
            for (auto& [key, value] : own.items())
                actor.fields[key] = value;
            // This has to follow the merge, since the name and the animations are read from the
            // merged fields.
            actor.animations = sourceAnimations(actor.fields);
            out.push_back(std::move(actor));
        }
        return out;
    }();
    return actors;
}

// Behaviour name → its definition in the behaviour file.
const std::map<std::string, Json>& sourceBehaviors() {
    // Keyed and iterated by name, not in file order. A repeated name would overwrite the earlier
    // definition and shorten the map, which the comparison with the catalogue's count would show.
    static const std::map<std::string, Json> behaviors = [] {
        std::map<std::string, Json> out;
        Json file = sourceJson("data/behaviors.json");
        for (const Json& b : file["behaviors"])
            out[b["name"]] = b;
        return out;
    }();
    return behaviors;
}

// An attribute's ID is its explicit "id", else its position in the list. For a, b with id 7, and
// c, the IDs are 0, 7 and 2. An unknown field gives -1.
int attributeIDOf(const Json& behavior, const std::string& field) {
    const Json& attributes = behavior["attributes"];
    for (std::size_t i = 0; i < attributes.size(); ++i)
        if (attributes[i]["name"] == field)
            return attributes[i].value("id", static_cast<int>(i));
    return -1;
}

// The value as the readers give it: integers stay integers, numbers with a point ({"float": n}) are
// floats, lists are arrays and maps are maps, in the source's order.
::testing::AssertionResult sameValue(const Dynamic& read, const Json& source) {
    // Builds the failure text with both values and the kind that was read. It is a lambda so the
    // strings are made just when a comparison fails.
    auto differ = [&] {
        return ::testing::AssertionFailure()
               << "read " << read.toString() << " (" << Dynamic::kindName(read.kind()) << "), the source has "
               << source.dump();
    };
    if (source.is_boolean())
        return read.isBool() && read.asBool() == source.get<bool>() ? ::testing::AssertionSuccess()
                                                                    : differ();
    // Integers are tested before numbers in general, because the JSON library also counts an
    // integer as a number. A source 5 must read as an int; a float 5.0 does not match it.
    if (source.is_number_integer())
        return read.isInt() && read.asInt() == source.get<int>() ? ::testing::AssertionSuccess() : differ();
    if (source.is_number())
        return read.isFloat() && read.asFloat() == source.get<double>() ? ::testing::AssertionSuccess()
                                                                        : differ();
    if (source.is_string())
        return read.isString() && read.toString() == source.get<std::string>() ? ::testing::AssertionSuccess()
                                                                               : differ();
    // This must come before the general object case. The source {"float": 3} expects the float
    // 3.0, and an object whose single key is "float" is therefore not compared as a map.
    if (source.is_object() && source.size() == 1 && source.contains("float"))
        return read.isFloat() && read.asFloat() == source["float"].get<double>()
                   ? ::testing::AssertionSuccess()
                   : differ();
    if (source.is_array()) {
        // The length is compared first, so the loop can index both lists. Elements are compared
        // recursively, so nested lists and maps follow the same rules.
        const runtime::Array* items = read.ifArray();
        if (!items || items->size() != source.size())
            return differ();
        for (std::size_t i = 0; i < source.size(); ++i)
            if (auto same = sameValue((*items)[i], source[i]); !same)
                return same << " at [" << i << "]";
        return ::testing::AssertionSuccess();
    }
    if (source.is_object()) {
        // With equal sizes established, one iterator can walk beside the source's entries without
        // running past the end.
        const runtime::Map* map = read.ifMap();
        if (!map || map->size() != static_cast<int>(source.size()))
            return differ();
        auto entry = map->begin();
        for (auto& [key, value] : source.items()) {
            // Keys are compared position by position, so the same entries in another order count
            // as a difference. This needs the ordered JSON type, since the default one sorts its
            // keys.
            if (entry->key != key)
                return differ() << ": '" << entry->key << "' where the source has '" << key << "'";
            if (auto same = sameValue(entry->value, value); !same)
                return same << " at '" << key << "'";
            ++entry;
        }
        return ::testing::AssertionSuccess();
    }
    // What is left is a JSON null, which must read back as null.
    return read.isNull() ? ::testing::AssertionSuccess() : differ();
}

// Frame durations are read rounded down to a multiple of 10 ms.
std::vector<int> asRead(const std::vector<int>& durations) {
    std::vector<int> out;
    // Rounded down, not to the nearest: 125 becomes 120, 99 becomes 90, and 5 becomes 0.
    for (int d : durations)
        out.push_back(static_cast<int>(std::floor(d / 10.0)) * 10);
    return out;
}

std::vector<std::pair<double, double>>
sortedVertices(const physics::collision::shapes::PhPolygonShape& polygon) {
    // Sorting by x and then y lets two polygons be compared without regard to the starting vertex
    // or the winding direction, either of which may differ from the source.
    std::vector<std::pair<double, double>> out;
    for (int i = 0; i < polygon.getVertexCount(); ++i)
        out.emplace_back(polygon.getVertices()[i].x, polygon.getVertices()[i].y);
    std::sort(out.begin(), out.end());
    return out;
}

// The physics shape of an animation: pixels of the frame from its centre (half sizes in whole pixels for
// polygons) in units of 10 pixels, a sensor of the type's group, density 0.1 and no friction or bounce;
// a 4-point polygon also gives the simple-collision box.
void expectShape(const Animation& animation, int shapeID, const content::ArtShape& shape, int group) {
    SCOPED_TRACE("shape " + std::to_string(shapeID));
    auto def = animation.physicsShapes.get(shapeID);
    // An ASSERT that fails here leaves this helper alone; the caller goes on with its next shape.
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->isSensor, shape.sensor);
    EXPECT_EQ(def->groupID, group);
    EXPECT_FLOAT_EQ(def->density, 0.1f); // stored as a 4-byte float
    EXPECT_EQ(def->friction, 0);
    EXPECT_EQ(def->restitution, 0);
    const int w = animation.frameWidth, h = animation.frameHeight;
    using Kind = content::ArtShape::Kind;
    if (shape.kind == Kind::Circle) {
        auto* circle = dynamic_cast<const physics::collision::shapes::PhCircleShape*>(def->shape);
        ASSERT_NE(circle, nullptr);
        EXPECT_DOUBLE_EQ(circle->getRadius(), shape.r / 10);
        // The circle's centre is measured from the exact half size, unlike a polygon's points
        // below. With radius 5 at 5,1 in a 20x12 frame the expected radius is 0.5 and the centre
        // is (5 + 5 - 10) / 10 = 0 and (1 + 5 - 6) / 10 = 0.
        EXPECT_NEAR(circle->getLocalPosition().x, (shape.x + shape.r - w / 2.0) / 10, 1e-9);
        EXPECT_NEAR(circle->getLocalPosition().y, (shape.y + shape.r - h / 2.0) / 10, 1e-9);
        // A circle must not leave a box for simple collisions, and the remaining checks apply to
        // polygons.
        EXPECT_EQ(animation.simpleShapes.get(shapeID), nullptr);
        return;
    }
    std::vector<std::pair<double, double>> points = shape.points;
    // A box is compared as a polygon of its four corners. The top left corner comes first, which
    // the position check of the simple box relies on.
    if (shape.kind == Kind::Box)
        points = {{shape.x, shape.y},
                  {shape.x + shape.w, shape.y},
                  {shape.x + shape.w, shape.y + shape.h},
                  {shape.x, shape.y + shape.h}};
    auto* polygon = dynamic_cast<const physics::collision::shapes::PhPolygonShape*>(def->shape);
    ASSERT_NE(polygon, nullptr);
    std::vector<std::pair<double, double>> expected;
    // w and h are ints, so the half is a whole number: in a frame 15 wide, x = 1 gives (1 - 7) /
    // 10 = -0.6, where the exact half would give -0.65.
    for (auto [x, y] : points)
        expected.emplace_back((x - w / 2) / 10, (y - h / 2) / 10);
    std::sort(expected.begin(), expected.end());
    auto read = sortedVertices(*polygon);
    // Equal counts are required before the loop indexes both lists.
    ASSERT_EQ(read.size(), expected.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_NEAR(read[i].first, expected[i].first, 1e-9);
        EXPECT_NEAR(read[i].second, expected[i].second, 1e-9);
    }
    auto box = animation.simpleShapes.get(shapeID);
    // The simple box exists just for four points, so a triangle or a pentagon must have none.
    if (points.size() != 4) {
        EXPECT_EQ(box, nullptr);
        return;
    }
    ASSERT_NE(box, nullptr);
    // The initializer-list form of minmax returns values, not references, so these bindings
    // outlive the temporary list.
    auto [minX, maxX] = std::minmax({points[0].first, points[1].first, points[2].first, points[3].first});
    auto [minY, maxY] = std::minmax({points[0].second, points[1].second, points[2].second, points[3].second});
    // Sizes and positions are cut to whole pixels, so a width of 12.5 is expected as 12.
    EXPECT_EQ(box->width(), static_cast<int>(maxX - minX));
    EXPECT_EQ(box->height(), static_cast<int>(maxY - minY));
    // The position is the polygon's first point, not its minimum. The two agree for a box, but a
    // four-point polygon starting at another corner is expected at that corner.
    EXPECT_EQ(box->x(), static_cast<int>(points[0].first));
    EXPECT_EQ(box->y(), static_cast<int>(points[0].second));
    EXPECT_EQ(box->solid, !shape.sensor);
    EXPECT_EQ(box->groupID, group);
}

// A picture read at a scale shows the art's pixels, each repeated scale x scale; a picture larger than the
// art (a repeating background tiled to the screen) repeats it.
void expectPicture(const platform::display::BitmapData& picture, const content::Image& art, int scale) {
    // The loops run over the picture's own size, so a picture that is too small would pass here.
    // Callers check the size themselves.
    const int w = art.width * scale, h = art.height * scale;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            // The remainder is taken first and then divided: at scale 4 with art 8 wide, w is 32
            // and x = 37 gives 5 / 4 = art column 1.
            std::uint32_t rgba = art.at(x % w / scale, y % h / scale);
            // Art pixels keep alpha in the low byte, the bitmap in the high byte: 0x112233FF
            // becomes 0xFF112233.
            std::uint32_t argb = (rgba >> 8) | (rgba << 24);
            // A pixel with zero alpha must read as plain 0 whatever colour the art holds. ASSERT
            // stops at the first wrong pixel instead of reporting thousands.
            ASSERT_EQ(picture.getPixel32(x, y), (rgba & 0xFF) ? argb : 0u) << "at " << x << "," << y;
        }
}

// The frames sliced from the built sheet at the registry's scale; drawn frames also show the art's pixels.
void expectFrames(const Animation& animation, const SourceAnimation& source) {
    // The scale comes from the engine static that the live BuiltRegistry set, so this helper must
    // run while that registry exists.
    const int scale = static_cast<int>(Engine::SCALE);
    EXPECT_TRUE(animation.graphicsLoaded);
    ASSERT_EQ(animation.frames.size(), static_cast<std::size_t>(source.frames));
    for (int f = 0; f < source.frames; ++f) {
        const auto& frame = animation.frames[static_cast<std::size_t>(f)];
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->width(), source.width * scale) << "frame " << f;
        ASSERT_EQ(frame->height(), source.height * scale) << "frame " << f;
        if (source.pictures.empty())
            continue;
        SCOPED_TRACE("frame " + std::to_string(f));
        expectPicture(*frame, source.pictures[static_cast<std::size_t>(f)], scale);
    }
}

void expectActorType(BuiltRegistry& registry, const SourceActor& source) {
    const Json& s = source.fields;
    // at() throws for a missing key, so a field must come from the actor's file or from the shared
    // defaults.
    const int id = s.at("id");
    auto type = registry.resource<ActorType>(id);
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->ID, id);
    EXPECT_EQ(type->name, s.at("name"));
    EXPECT_EQ(type->atlasID, 0);
    EXPECT_EQ(type->groupID, s.at("groupID"));
    // A sprite's ID is its actor type's plus 1000, so type 12 has sprite 1012. expectSprite and
    // the catalogue test use the same rule.
    EXPECT_EQ(type->spriteID, 1000 + id);
    EXPECT_EQ(type->physicsMode, s.at("physicsMode"));
    EXPECT_EQ(type->autoScale, s.at("autoScale"));
    EXPECT_EQ(type->pausable, s.at("pausable"));
    // The type's flag is also true for a body type other than 2, while the body definition below
    // keeps the source's flag unchanged. With body type 0 and false in the source, the type reads
    // true and the body false.
    EXPECT_EQ(type->ignoreGravity, s.at("ignoreGravity").get<bool>() || s.at("bodyType") != 2);
    const auto& body = *type->bodyDef;
    EXPECT_EQ(body.type, s.at("bodyType").get<int>());
    EXPECT_EQ(body.fixedRotation, s.at("fixedRotation"));
    EXPECT_EQ(body.ignoreGravity, s.at("ignoreGravity"));
    EXPECT_EQ(body.bullet, s.at("continuous"));
    EXPECT_EQ(body.linearDamping, s.at("linearDamping"));
    EXPECT_EQ(body.angularDamping, s.at("angularDamping"));
    EXPECT_EQ(body.friction, s.at("friction"));
    EXPECT_EQ(body.bounciness, s.at("restitution"));
    EXPECT_EQ(body.mass, s.at("mass"));
    EXPECT_EQ(body.aMass, s.at("inertia"));

    // The attached behaviours in order with the values the source gives, then the type's event sheet.
    const auto& behaviors = sourceBehaviors();
    std::vector<std::string> keys;
    // Pairs of a behaviour's numeric ID and its given properties. The sources refer to behaviours
    // by name, so each name is translated through sourceBehaviors; an unknown name throws.
    std::vector<std::pair<int, Json>> expected;
    for (const Json& snippet : s.value("snippets", Json::array())) {
        const Json& def = behaviors.at(snippet["id"].get<std::string>());
        expected.emplace_back(def["id"], snippet.value("properties", Json::object()));
    }
    // The event sheet is optional. It must come last and carries no property values.
    if (s.contains("eventSnippetID"))
        expected.emplace_back(behaviors.at(s.at("eventSnippetID").get<std::string>())["id"], Json::object());
    ASSERT_NE(type->behaviorValues, nullptr);
    // The sizes must agree before the iterator is advanced beside the expected list, or it could
    // run past the end.
    ASSERT_EQ(type->behaviorValues->size(), static_cast<int>(expected.size()));
    auto entry = type->behaviorValues->begin();
    for (const auto& [behaviorID, properties] : expected) {
        SCOPED_TRACE("behaviour " + std::to_string(behaviorID));
        // Values are keyed by the behaviour's ID written as decimal text, not by its name.
        EXPECT_EQ(entry->key, std::to_string(behaviorID));
        auto instance = entry->value.objectAs<com::vantrel::behavior::BehaviorInstance>();
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->behaviorID, behaviorID);
        if (properties.empty()) {
            // A behaviour without properties may read back with no map or with an empty one; both
            // are accepted.
            EXPECT_TRUE(!instance->values || instance->values->empty());
        } else {
            ASSERT_NE(instance->values, nullptr);
            EXPECT_EQ(instance->values->size(), static_cast<int>(properties.size()));
            const Json* def = nullptr;
            // The table is keyed by name, so the definition is found by scanning for its ID. One
            // is found, because the ID was taken from this same table above.
            for (const auto& [name, b] : behaviors)
                if (b["id"] == behaviorID)
                    def = &b;
            // The source names its properties by field, while the values read are stored under
            // attribute IDs, so each field is translated first. sameValue then checks kind and
            // value, and the size check above rules out extra entries.
            for (auto& [field, value] : properties.items())
                EXPECT_TRUE(
                    sameValue(instance->values->get(std::to_string(attributeIDOf(*def, field))), value))
                    << field;
        }
        ++entry;
    }
}

void expectSprite(BuiltRegistry& registry, const SourceActor& source) {
    // The same offset of 1000 that the actor type's spriteID is checked against.
    const int id = 1000 + source.fields["id"].get<int>();
    auto sprite = registry.resource<Sprite>(id);
    ASSERT_NE(sprite, nullptr);
    // The sprite's record carries the actor's plain name, without a prefix.
    EXPECT_EQ(sprite->name, source.fields["name"]);
    EXPECT_EQ(sprite->atlasID, 0);
    EXPECT_FALSE(sprite->readableImages);
    // The default animation is the first declared.
    EXPECT_EQ(sprite->defaultAnimation, 0);
    ASSERT_EQ(sprite->animations.size(), static_cast<int>(source.animations.size()));
    // The sprite takes its size from its first animation, at 1x whatever the registry's scale. An
    // actor therefore needs at least one animation in its source.
    EXPECT_EQ(sprite->get_width(), source.animations[0].width);
    EXPECT_EQ(sprite->get_height(), source.animations[0].height);
    for (std::size_t i = 0; i < source.animations.size(); ++i) {
        const SourceAnimation& s = source.animations[i];
        SCOPED_TRACE("animation " + s.name);
        auto animation = sprite->animations.get(static_cast<int>(i));
        ASSERT_NE(animation, nullptr);
        EXPECT_EQ(animation->animID, static_cast<int>(i));
        EXPECT_EQ(animation->animName, s.name);
        // The back pointer must lead to this very sprite object.
        EXPECT_EQ(animation->parent, sprite.get());
        EXPECT_EQ(animation->frameCount, s.frames);
        EXPECT_EQ(animation->frameWidth, s.width);
        EXPECT_EQ(animation->frameHeight, s.height);
        // The frames lie side by side in one row, and the record keeps 1x sizes at both scales:
        // four frames of 16x16 read as an image 64x16, four across and one down. Only the bitmaps
        // checked by expectFrames grow with the scale.
        EXPECT_EQ(animation->imgWidth, s.width * s.frames);
        EXPECT_EQ(animation->imgHeight, s.height);
        EXPECT_EQ(animation->framesAcross, s.frames);
        EXPECT_EQ(animation->framesDown, 1);
        EXPECT_EQ(animation->looping, s.loop);
        EXPECT_FALSE(animation->sync);
        EXPECT_EQ(animation->originX, s.originX);
        EXPECT_EQ(animation->originY, s.originY);
        EXPECT_EQ(animation->durations, asRead(s.durations));
        // With the counts equal, checking IDs 0 to n - 1 below covers the whole set of shapes.
        ASSERT_EQ(animation->physicsShapes.size(), static_cast<int>(s.shapes.size()));
        // The group belongs to the actor type's source, since the animation's source does not hold
        // one.
        for (std::size_t k = 0; k < s.shapes.size(); ++k)
            expectShape(*animation, static_cast<int>(k), s.shapes[k], source.fields["groupID"]);
        expectFrames(*animation, s);
    }
}

TEST(ContentRoundTrip, RecordsReadBackThroughTheResourceReaders) {
    // A fixed count makes a lost or extra source file fail here; the loop below would otherwise
    // just check fewer or more types.
    ASSERT_EQ(sourceActors().size(), 58u);
    for (int scale : {1, 4}) {
        SCOPED_TRACE(std::to_string(scale) + "x");
        // Built inside the loop, so each scale starts from reset engine state and is torn down
        // before the next one.
        BuiltRegistry registry(scale);
        for (const SourceActor& source : sourceActors()) {
            SCOPED_TRACE(source.fields["name"].get<std::string>());
            expectActorType(registry, source);
            expectSprite(registry, source);
        }
        // The loop finds records by known IDs. This count also catches actor types in the build
        // that have no source.
        EXPECT_EQ(registry.data->getAllActorTypes().size(), 58u);
        EXPECT_EQ(registry.traced, std::vector<std::string>{});
    }
}

TEST(ContentRoundTrip, CatalogueEntriesResolveByIDWithTheirExactNames) {
    BuiltRegistry registry;
    for (const Json& row : catalogue()["actorTypes"]) {
        const int id = row["id"];
        const std::string name = row["name"];
        SCOPED_TRACE(name);
        // The lookup is untyped so that the very same pointer can be compared with the one found
        // by name.
        auto byID = registry.data->resources.get(id);
        ASSERT_NE(std::dynamic_pointer_cast<ActorType>(byID), nullptr);
        EXPECT_EQ(byID->name, name);
        EXPECT_EQ(registry.data->resourceMap.get(name), byID);
        // An actor type and its sprite share one name, so the name map holds the sprite under the
        // prefix "Sprite_" and leaves the plain name to the type.
        auto sprite = registry.data->resourceMap.get("Sprite_" + name);
        ASSERT_NE(std::dynamic_pointer_cast<Sprite>(sprite), nullptr);
        EXPECT_EQ(sprite, registry.data->resources.get(1000 + id));
        EXPECT_EQ(sprite->name, name);
    }
    EXPECT_EQ(registry.traced, std::vector<std::string>{});
}

TEST(ContentRoundTrip, BehaviourDefinitionsReadBackWithTheirAttributes) {
    BuiltRegistry registry;
    // Comparing with the catalogue's count keeps the loop from passing over a shortened list.
    ASSERT_EQ(sourceBehaviors().size(), catalogue()["behaviorCount"].get<std::size_t>());
    for (const auto& [name, source] : sourceBehaviors()) {
        SCOPED_TRACE(name);
        auto behavior = registry.data->behaviors.get(source["id"].get<int>());
        ASSERT_NE(behavior, nullptr);
        EXPECT_EQ(behavior->ID, source["id"]);
        EXPECT_EQ(behavior->name, name);
        EXPECT_EQ(behavior->classname, source["classname"]);
        EXPECT_EQ(behavior->type, source["type"]);
        const bool isEvent = source.value("attachedEvent", false);
        EXPECT_EQ(behavior->isEvent, isEvent);
        const Json& attributes = source["attributes"];
        ASSERT_NE(behavior->attributes, nullptr);
        ASSERT_EQ(behavior->attributes->size(), static_cast<int>(attributes.size()));
        for (std::size_t i = 0; i < attributes.size(); ++i) {
            const Json& a = attributes[i];
            // The same rule as in attributeIDOf: an explicit "id" wins, otherwise the position
            // counts.
            const int attributeID = a.value("id", static_cast<int>(i));
            auto attribute = behavior->attributes->get(std::to_string(attributeID))
                                 .objectAs<com::vantrel::behavior::Attribute>();
            ASSERT_NE(attribute, nullptr) << a["name"];
            EXPECT_EQ(attribute->ID, attributeID);
            EXPECT_EQ(attribute->fieldName, a["name"]);
            // The full name is optional in the source and falls back to the field name.
            EXPECT_EQ(attribute->fullName, a.value("fullname", a["name"].get<std::string>()));
            EXPECT_EQ(attribute->type, a["type"]);
            // An event sheet's attributes are hidden.
            EXPECT_EQ(attribute->hidden, isEvent || a.value("hidden", false)) << a["name"];
        }
    }
}

TEST(ContentRoundTrip, TheGameModelHoldsTheGameFilesGroupsPairsAndAttributes) {
    BuiltRegistry registry;
    Json game = sourceJson("data/game.json");
    // Taken after the registry exists, so the model is the one belonging to the built content.
    auto model = GameModel::get();
    // The game's groups in file order, then the built-in ones.
    ASSERT_EQ(model->groups.size(), game["groups"].size() + 5);
    for (std::size_t i = 0; i < game["groups"].size(); ++i) {
        EXPECT_EQ(model->groups[i].ID, game["groups"][i]["id"]);
        EXPECT_EQ(model->groups[i].name, game["groups"][i]["name"]);
    }
    // Each listed pair is stored in both directions, so the lookup below does not depend on which
    // group is named first. A pair of equal numbers is stored once.
    std::set<std::pair<int, int>> pairs;
    ASSERT_EQ(model->collisionGroups.size(), game["cgroups"].size());
    for (std::size_t i = 0; i < game["cgroups"].size(); ++i) {
        const int a = game["cgroups"][i]["group1"], b = game["cgroups"][i]["group2"];
        EXPECT_EQ(model->collisionGroups[i].group1, a);
        EXPECT_EQ(model->collisionGroups[i].group2, b);
        pairs.insert({a, b});
        pairs.insert({b, a});
    }
    // Exactly the listed pairs collide, each both ways.
    for (const Json& g1 : game["groups"])
        for (const Json& g2 : game["groups"]) {
            // The two loops visit each ordered pair, a group with itself included: three groups
            // give nine checks. A group meets its own kind just when the file lists that pair.
            const int a = g1["id"], b = g2["id"];
            EXPECT_EQ(GameModel::collides(a, b), pairs.count({a, b}) > 0) << a << "-" << b;
        }
    const Json& attributes = game["gameAttributes"];
    // The count is asserted first because the iterator below advances once per source entry. The
    // walk also fixes the order of the attributes.
    ASSERT_EQ(model->gameAttributes.size(), static_cast<int>(attributes.size()));
    auto entry = model->gameAttributes.begin();
    for (auto& [name, value] : attributes.items()) {
        EXPECT_EQ(entry->key, name);
        EXPECT_TRUE(sameValue(entry->value, value)) << name;
        ++entry;
    }
    EXPECT_EQ(registry.traced, std::vector<std::string>{});
}

// The glyph set the tool renders every font from.
const content::GlyphSet& sourceGlyphs() {
    // Parsed on first use and shared by the fonts at both scales; the metrics are in 1x pixels.
    static const content::GlyphSet set = [] {
        content::Diagnostics diagnostics;
        auto parsed =
            content::parseGlyphs("glyphs.txt", readText(contentSources + "/fonts/glyphs.txt"), diagnostics);
        EXPECT_FALSE(diagnostics.failed());
        return parsed;
    }();
    return set;
}

// A font at one scale: every glyph of the set with its metrics times the scale, and each glyph's
// rectangle in the font's image.
std::map<int, platform::geom::Rectangle> expectFont(BuiltRegistry& registry, const Json& source, int scale) {
    // Filled with the glyphs that have a tile, by character code. The function returns a value, so
    // it cannot use ASSERT: it reports with EXPECT and returns early with what it has so far.
    std::map<int, platform::geom::Rectangle> rects;
    const int id = source["id"];
    auto font = registry.resource<Font>(id);
    EXPECT_NE(font, nullptr);
    if (!font)
        return rects;
    EXPECT_EQ(font->ID, id);
    EXPECT_EQ(font->name, source["name"]);
    EXPECT_EQ(font->atlasID, 0);
    EXPECT_FALSE(font->isDefault);
    EXPECT_TRUE(font->graphicsLoaded);
    // The larger scale is already in the font's image and metrics, so the font's own factor stays
    // 1 at 4x as well.
    EXPECT_EQ(font->fontScale, 1);
    EXPECT_NE(font->font, nullptr);
    if (!font->font)
        return rects;
    const BitmapFont& bitmap = *font->font;
    const content::GlyphSet& set = sourceGlyphs();
    EXPECT_EQ(bitmap.lineHeight, set.lineHeight * scale);
    EXPECT_EQ(bitmap.baseline, set.base * scale);
    EXPECT_EQ(bitmap.xSpacing, set.spacing * scale);
    EXPECT_EQ(bitmap.numLetters(), static_cast<int>(set.glyphs.size()));
    for (const content::Glyph& g : set.glyphs) {
        SCOPED_TRACE("glyph " + std::to_string(g.code));
        const FontSymbol* symbol = bitmap.glyph(static_cast<int>(g.code));
        EXPECT_NE(symbol, nullptr);
        if (!symbol)
            continue;
        EXPECT_EQ(symbol->xadvance, g.advance * scale);
        EXPECT_EQ(symbol->yoffset, g.yoffset * scale);
        // A space advances the text but has no tile, so it gets no rectangle and is left out of
        // the result.
        if (g.code == ' ') {
            EXPECT_EQ(symbol->tileID, -1);
            continue;
        }
        auto rect = bitmap.getTileset()->getRect(symbol->tileID);
        EXPECT_TRUE(rect.has_value());
        if (!rect)
            continue;
        EXPECT_EQ(rect->width, g.width() * scale);
        // A glyph is as tall as its number of pixel rows, so 7 rows at 4x make a rectangle 28
        // high.
        EXPECT_EQ(rect->height, static_cast<double>(g.rows.size()) * scale);
        rects[static_cast<int>(g.code)] = *rect;
    }
    return rects;
}

// The picture frames of a background as the tool draws them: its art, else none (a stand-in).
std::vector<content::Image> backgroundArt(const std::string& name, std::vector<int>& durations) {
    const std::string path = contentSources + "/art/backgrounds/" + name + ".txt";
    // The early return leaves the caller's durations as they were, so the values from the JSON
    // stay in force.
    if (!fs::exists(path))
        return {};
    content::Diagnostics diagnostics;
    content::ArtSheet sheet = content::parseArt(path, readText(path), palette(), diagnostics);
    EXPECT_FALSE(diagnostics.failed()) << path;
    // A sheet must hold exactly one animation to count as a background's art; otherwise the caller
    // falls back to the JSON's frame count.
    if (sheet.animations.size() != 1)
        return {};
    // With art present its own timing replaces the durations passed in.
    durations = sheet.animations[0].durations;
    return sheet.animations[0].frames;
}

void expectBackground(BuiltRegistry& registry, const Json& source, int scale) {
    const int id = source["id"];
    auto background = registry.resource<ImageBackground>(id);
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->ID, id);
    EXPECT_EQ(background->name, source["name"]);
    EXPECT_EQ(background->atlasID, 0);
    // Speeds and parallax factors are stored as 4-byte floats.
    EXPECT_FLOAT_EQ(background->parallaxX, source["xParallaxFactor"].get<double>());
    EXPECT_FLOAT_EQ(background->parallaxY, source["yParallaxFactor"].get<double>());
    EXPECT_EQ(background->repeats, source["repeats"].get<bool>());
    // A background that drifts by itself scrolls at the source's speeds.
    const double xVelocity = source["xVelocity"], yVelocity = source["yVelocity"];
    auto* scrolling = dynamic_cast<ScrollingBackground*>(background.get());
    // Speed on either axis is enough to make the record a scrolling background, and one without
    // speed must not be of that class.
    EXPECT_EQ(scrolling != nullptr, xVelocity != 0 || yVelocity != 0);
    if (scrolling) {
        EXPECT_FLOAT_EQ(scrolling->xVelocity, xVelocity);
        EXPECT_FLOAT_EQ(scrolling->yVelocity, yVelocity);
    }
    // Filled from the JSON first, because backgroundArt overwrites the list just when it finds
    // art. Swapping the two steps would lose the art's timing.
    std::vector<int> durations = source["durations"].get<std::vector<int>>();
    std::vector<content::Image> art = backgroundArt(source["name"], durations);
    const std::size_t frames = art.empty() ? source["numFrames"].get<std::size_t>() : art.size();
    // Durations are kept as stored, unrounded; a single picture has none.
    EXPECT_EQ(background->durations, frames > 1 ? durations : std::vector<int>{});
    EXPECT_TRUE(background->graphicsLoaded);
    ASSERT_EQ(background->frames.size(), frames);
    // img must be the same bitmap as the first frame, not an equal copy.
    EXPECT_EQ(background->img, background->frames.front());
    for (std::size_t f = 0; f < frames; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const auto& picture = background->frames[f];
        ASSERT_NE(picture, nullptr);
        const int w = source["width"].get<int>() * scale, h = source["height"].get<int>() * scale;
        // A repeating background may be tiled to a larger picture, so its size is a lower bound;
        // another must match exactly. The source's sizes are at 1x.
        if (background->repeats) {
            EXPECT_GE(picture->width(), w);
            EXPECT_GE(picture->height(), h);
        } else {
            EXPECT_EQ(picture->width(), w);
            EXPECT_EQ(picture->height(), h);
        }
        if (!art.empty())
            expectPicture(*picture, art[f], scale);
    }
}

void expectSound(BuiltRegistry& registry, const Json& source) {
    const int id = source["id"];
    auto sound = registry.resource<Sound>(id);
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->ID, id);
    EXPECT_EQ(sound->name, source["name"]);
    EXPECT_EQ(sound->atlasID, 0);
    EXPECT_EQ(sound->streaming, source["stream"].get<bool>());
    EXPECT_EQ(sound->looping, source["loop"].get<bool>());
    EXPECT_EQ(sound->panning, source["pan"].get<double>());
    EXPECT_EQ(sound->volume, source["volume"].get<double>());
    EXPECT_EQ(sound->ext, "ogg");
    // Music streams from assets/music when first played; an effect is loaded whole from assets/sfx.
    const std::string file =
        (sound->streaming ? "/assets/music/sound-" : "/assets/sfx/sound-") + std::to_string(id) + ".ogg";
    EXPECT_TRUE(fs::exists(builtContent() + file)) << file;
    if (sound->streaming) {
        EXPECT_EQ(sound->src, nullptr);
        EXPECT_NE(sound->getStreamingSource(), nullptr);
    } else {
        EXPECT_NE(sound->src, nullptr);
    }
}

TEST(ContentRoundTrip, FontsSoundsAndBackgroundsReadBackThroughTheirReaders) {
    Json fonts = sourceJson("data/resources/fonts.json")["fonts"];
    Json sounds = sourceJson("data/resources/sounds.json")["sounds"];
    Json backgrounds = sourceJson("data/resources/backgrounds.json")["backgrounds"];
    // These three maps keep the 1x results, by font ID, for the comparison at 4x. They live
    // outside the loop because the 1x registry is gone by then, and they need 1 to come before 4
    // in the list of scales.
    std::map<int, std::map<int, platform::geom::Rectangle>> rectsAt1x;
    std::map<int, std::map<std::string, int>> widthsAt1x;
    // Shared pointers keep the 1x bitmaps alive after their registry is destroyed.
    std::map<int, std::shared_ptr<platform::display::BitmapData>> imagesAt1x;
    for (int scale : {1, 4}) {
        SCOPED_TRACE(std::to_string(scale) + "x");
        BuiltRegistry registry(scale);
        for (const Json& source : fonts) {
            if (!source.contains("id"))
                continue; // the default font has no record
            const int id = source["id"];
            SCOPED_TRACE(source["name"].get<std::string>());
            auto rects = expectFont(registry, source, scale);
            auto font = registry.resource<Font>(id);
            // expectFont has already reported a missing font, so this just avoids the null
            // dereference below.
            if (!font || !font->font)
                continue;
            std::map<std::string, int> widths;
            for (const std::string& text : fixedTexts())
                widths[text] = font->getTextWidth(text);
            if (scale == 1) {
                rectsAt1x[id] = rects;
                widthsAt1x[id] = widths;
                imagesAt1x[id] = font->font->getTileset()->bitmapData();
                continue;
            }
            // At 4x every glyph's rectangle is its 1x one times 4, its pixels each 1x pixel repeated 4 x 4,
            // and every text measures 4 times as wide.
            ASSERT_EQ(rects.size(), rectsAt1x[id].size());
            const auto& atlas1x = imagesAt1x[id];
            const auto& atlas4x = font->font->getTileset()->bitmapData();
            for (const auto& [code, one] : rectsAt1x[id]) {
                SCOPED_TRACE("glyph " + std::to_string(code));
                const platform::geom::Rectangle& four = rects[code];
                EXPECT_EQ(four.x, one.x * 4);
                EXPECT_EQ(four.y, one.y * 4);
                EXPECT_EQ(four.width, one.width * 4);
                EXPECT_EQ(four.height, one.height * 4);
                // Integer division maps each block of four pixels to one: x from 0 to 3 reads
                // column 0 of the 1x glyph, 4 to 7 reads column 1. Both sides are offset by their
                // own rectangle's corner.
                for (int y = 0; y < static_cast<int>(four.height); ++y)
                    for (int x = 0; x < static_cast<int>(four.width); ++x)
                        ASSERT_EQ(
                            atlas4x->getPixel32(static_cast<int>(four.x) + x, static_cast<int>(four.y) + y),
                            atlas1x->getPixel32(static_cast<int>(one.x) + x / 4,
                                                static_cast<int>(one.y) + y / 4))
                            << x << "," << y;
            }
            for (const auto& [text, width] : widths)
                EXPECT_EQ(width, 4 * widthsAt1x[id][text]) << text;
        }
        for (const Json& source : sounds) {
            SCOPED_TRACE(source["name"].get<std::string>());
            expectSound(registry, source);
        }
        for (const Json& source : backgrounds) {
            SCOPED_TRACE(source["name"].get<std::string>());
            expectBackground(registry, source, scale);
        }
        EXPECT_EQ(registry.traced, std::vector<std::string>{});
    }
}

TEST(ContentRoundTrip, SoundsResolveByNameAndFontsByID) {
    BuiltRegistry registry;
    // A catalogue row for a sound is a list of ID, name and streaming flag, in that order.
    for (const Json& row : catalogue()["sounds"]) {
        const int id = row[0];
        const std::string name = row[1];
        SCOPED_TRACE(name);
        auto sound = Script::getSoundByName(name);
        ASSERT_NE(sound, nullptr);
        // The lookup by name must give the same object as the one by ID.
        EXPECT_EQ(sound, registry.data->resources.get(id));
        EXPECT_EQ(sound->streaming, row[2].get<bool>());
    }
    // The five tracks are the streamed music, in track order.
    Json tracks = catalogue()["trackNames"];
    ASSERT_EQ(tracks.size(), 5u);
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        auto track = Script::getSoundByName(tracks[i]);
        ASSERT_NE(track, nullptr) << tracks[i];
        // Track IDs run on from 300 in list order, so the fifth track is 304.
        EXPECT_EQ(track->ID, 300 + static_cast<int>(i));
        EXPECT_TRUE(track->streaming);
    }
    // A name of another kind is no sound.
    EXPECT_EQ(Script::getSoundByName(catalogue()["actorTypes"][0]["name"]), nullptr);
    for (int id : catalogue()["fonts"]) {
        auto font = registry.resource<Font>(id);
        ASSERT_NE(font, nullptr) << id;
        EXPECT_NE(font->font, nullptr) << id;
        EXPECT_EQ(registry.data->resourceMap.get(font->name), font) << id;
    }
    EXPECT_EQ(registry.traced, std::vector<std::string>{});
}

TEST(ContentRoundTrip, EveryFixedTextIsDrawableInEveryFont) {
    BuiltRegistry registry;
    // Text widths measured in font 13, for comparison with fonts 94 and 126. The catalogue must
    // list 13 before those two, since a text not yet measured would be found as 0.
    std::map<std::string, int> widthIn13;
    for (int id : catalogue()["fonts"]) {
        SCOPED_TRACE("font " + std::to_string(id));
        auto font = registry.resource<Font>(id);
        ASSERT_TRUE(font && font->font);
        BitmapFont& bitmap = *font->font;
        for (const std::string& text : fixedTexts()) {
            SCOPED_TRACE(text);
            int visible = 0;
            // The text is turned into character codes first, so an escape such as "~x2019" counts
            // as one code. A space must have a glyph too, though it is not counted as visible.
            for (int code : Fnt::codes(text)) {
                EXPECT_NE(bitmap.glyph(code), nullptr) << "no glyph " << code;
                visible += code != ' ';
            }
            // Drawing gives one tile per visible glyph: none is missing and an escape draws as one.
            platform::display::Tilemap tilemap(400, 20, bitmap.getTileset(), false);
            bitmap.render(tilemap, text, 1, 0, 0, 1);
            // Fewer tiles would mean a character was skipped, more would mean an escape was drawn
            // letter by letter.
            EXPECT_EQ(tilemap.numTiles(), visible);
            // The texts measure alike in the fonts the behaviours centre them by.
            if (id == 13) {
                widthIn13[text] = bitmap.getTextWidth(text);
            } else if (id == 94 || id == 126) {
                EXPECT_EQ(bitmap.getTextWidth(text), widthIn13[text]);
            }
        }
        // "~x2019" is the one glyph U+2019, with a spacing after each of the six characters but the last.
        const FontSymbol* quote = bitmap.glyph(0x2019);
        // The symbol is read on the next line, so a font without this glyph stops the test here.
        ASSERT_NE(quote, nullptr);
        // The width counts the raw characters of the escape for spacing but just one advance: with
        // an advance of 3 and a spacing of 1 it is 3 + 5 = 8.
        EXPECT_EQ(bitmap.getTextWidth("~x2019"), quote->xadvance + 5 * bitmap.xSpacing);
        platform::display::Tilemap tilemap(40, 20, bitmap.getTileset(), false);
        bitmap.render(tilemap, "~x2019", 1, 0, 0, 1);
        EXPECT_EQ(tilemap.numTiles(), 1);
    }
    EXPECT_EQ(registry.traced, std::vector<std::string>{});
}

} // namespace
