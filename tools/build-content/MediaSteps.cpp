#include "build-content/BuilderImpl.h"
#include "build-content/FontGlyphs.h"
#include "build-content/OggEncoder.h"
#include "build-content/Synth.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <sstream>
#include <thread>

namespace content {

// Stamps come from art/stamps/<name>.txt, else from another sprite's source. A stamped picture's source
// joins the stamping sprite's key, so editing an icon rebuilds every sheet that shows it.
StampLookup ContentBuilder::Impl::stampLookup(Hasher& key) {
    // The lookup holds a reference to the key, so it must not outlive the caller's Hasher.
    // spriteRecord hands it to parseArt and reads the key after the parse, when the stamps that
    // were resolved have joined it.
    return [this, &key](const std::string& sprite, const std::string& animation, int frame,
                        std::string& fault) -> const Image* {
        // A source is read and parsed once and then served from stampSources together with its
        // text. The frame pointer handed back refers into that entry, so the entry must stay in
        // place while the pointer is in use.
        auto found = stampSources.find(sprite);
        if (found == stampSources.end()) {
            std::string path = source("art/stamps/" + sprite + ".txt");
            bool own = fs::exists(path);
            // A file under art/stamps wins over a sprite of the same name; 'own' remembers which
            // was found, as it decides where parse faults go.
            if (!own)
                path = source("art/sprites/" + sprite + ".txt");
            if (!fs::exists(path)) {
                fault = "no art source is named '" + sprite + "'";
                return nullptr;
            }
            std::string text = loadText(path);
            // A sprite's own faults are filed when it is built; a stamp source's only here.
            Diagnostics scratch;
            ArtSheet sheet = parseArt(relativeName(path), text, palette, own ? diagnostics : scratch);
            found = stampSources.emplace(sprite, std::make_pair(text, std::move(sheet))).first;
        }
        // The text is added on each call, cached or not: a second sprite that shows the same stamp
        // has a key of its own and needs the text there too.
        key.add(found->second.first);
        for (const ArtAnimation& anim : found->second.second.animations) {
            if (anim.name != animation)
                continue;
            // With 3 frames, 0 to 2 are valid; 3 or -1 ends in the fault text.
            if (frame >= 0 && frame < static_cast<int>(anim.frames.size()))
                return &anim.frames[frame];
            fault = "'" + sprite + "." + animation + "' has " + std::to_string(anim.frames.size()) +
                    " frames, so no frame " + std::to_string(frame);
            return nullptr;
        }
        fault = "'" + sprite + "' has no animation '" + animation + "'";
        return nullptr;
    };
}

// The sprite of an actor type: its animations from the art source when there is one, else a marked
// stand-in of the declared sizes; its PNGs at every scale.
Dynamic ContentBuilder::Impl::spriteRecord(int spriteID, const std::string& name, int groupID,
                                           const Json& declared, const JsonSource& json) {
    std::string artPath = source("art/sprites/" + name + ".txt");
    bool hasArt = fs::exists(artPath);
    ArtSheet sheet;
    // With art, the key takes the art text and its stamps but not the declaration, as the pictures
    // are drawn from the art; the declaration is compared afresh below in each run. Without art,
    // the declaration gives the frames their sizes and number, so it goes in instead.
    Hasher key;
    key.add(toolVersion).add(paletteText);
    for (int factor : factors)
        key.add(std::to_string(factor));
    if (hasArt) {
        std::string text = loadText(artPath);
        key.add(text);
        sheet = parseArt(relativeName(artPath), text, palette, diagnostics, stampLookup(key));
    } else {
        key.add(declared.dump());
        standIns["sprite"].push_back(name);
        // The group picks a palette entry from '0' to '7': 3 gives '3', while 9 is clamped to '7'
        // and -1 to '0'.
        char groupChar = static_cast<char>('0' + std::clamp(groupID, 0, 7));
        for (std::size_t i = 0; i < declared.size(); ++i) {
            const Json& a = declared[i];
            ArtAnimation anim;
            anim.name = field(a, "name", "");
            anim.width = a["size"][0].get<int>();
            anim.height = a["size"][1].get<int>();
            int frames = field(a, "frames", 1);
            for (int f = 0; f < frames; ++f)
                anim.frames.push_back(standInFrame(anim.width, anim.height, f, palette.colour(groupChar),
                                                   palette.colour('k'), palette.colour('w')));
            // Durations are one number for all frames or an array with one per frame, and an array
            // entry that is not an integer counts as 100. The array needs at least as many entries
            // as there are frames, because at() throws past its end.
            const Json& d = field(a, "durations", Json(100));
            for (int f = 0; f < frames; ++f)
                anim.durations.push_back(d.is_array() && d.at(f).is_number_integer() ? d.at(f).get<int>()
                                         : d.is_number_integer()                     ? d.get<int>()
                                                                                     : 100);
            anim.loop = field(a, "loop", false);
            sheet.animations.push_back(std::move(anim));
        }
    }
    // The art must show what the data declares: the same animations, frame counts and sizes.
    if (hasArt && declared.size() != sheet.animations.size())
        diagnostics.error(json.at("/animations"),
                          "the art of '" + name + "' has " + std::to_string(sheet.animations.size()) +
                              " animations; " + std::to_string(declared.size()) + " are declared");
    // A fresh job has taken over its cached outputs inside upToDate, so it gets neither a new key
    // nor a put below. A stale one starts with its key, and each put then appends an output.
    std::string job = "sprite " + name;
    bool fresh = store.upToDate(job, key.hex());
    if (!fresh)
        store.setKey(job, key.hex());

    Dynamic animations = Dynamic::newArray();
    for (std::size_t i = 0; i < sheet.animations.size(); ++i) {
        const ArtAnimation& anim = sheet.animations[i];
        // The art may hold more animations than are declared. The extra ones have no partner to
        // compare with, and the differing count was reported above.
        const Json* declaredAnim = i < declared.size() ? &declared[i] : nullptr;
        std::string pointer = "/animations/" + std::to_string(i);
        if (hasArt && declaredAnim) {
            int frames = declaredAnim->value("frames", 1);
            // Partners are found by position, not by name, so two swapped blocks in the art are
            // both reported. The error points into the art, not at the declaration.
            if (declaredAnim->value("name", "") != anim.name ||
                frames != static_cast<int>(anim.frames.size()) || (*declaredAnim)["size"][0] != anim.width ||
                (*declaredAnim)["size"][1] != anim.height)
                diagnostics.error(anim.where,
                                  "the animation '" + anim.name + "' (" + std::to_string(anim.frames.size()) +
                                      " frames of " + std::to_string(anim.width) + " x " +
                                      std::to_string(anim.height) + ") differs from the declared '" +
                                      declaredAnim->value("name", "") + "' (" + std::to_string(frames) +
                                      " frames of " + (*declaredAnim)["size"].dump() + ")");
        }
        // The shape: the art's, else the declared kind ("box" inset 1 px, or "circle"), a sensor.
        std::vector<ArtShape> shapes = anim.shapes;
        if (shapes.empty()) {
            Json declaredShape = declaredAnim ? declaredAnim->value("shape", Json("box")) : Json("box");
            std::string kind = declaredShape.is_string() ? declaredShape.get<std::string>() : "";
            // Below 4 px either way the inset is dropped, so that a tiny sprite keeps a shape: a 2
            // x 2 box with an inset of 1 would be 0 wide.
            int inset = anim.width >= 4 && anim.height >= 4 ? 1 : 0;
            ArtShape shape;
            // An object whose "box" does not hold four values leaves 'kind' empty and falls to the
            // error branch. A default shape is still added after that error, so the rest of the
            // record can be built and further faults found.
            if (declaredShape.is_object() && declaredShape.contains("box") &&
                declaredShape["box"].size() == 4) {
                const Json& box = declaredShape["box"];
                shape.x = box[0].get<double>(), shape.y = box[1].get<double>();
                shape.w = box[2].get<double>(), shape.h = box[3].get<double>();
            } else if (kind != "box" && kind != "circle") {
                diagnostics.error(json.at(pointer + "/shape"),
                                  "a shape is \"box\", \"circle\" or {\"box\": [x, y, w, h]}");
            } else if (kind == "circle") {
                shape.kind = ArtShape::Kind::Circle;
                // x and y are the corner of the circle's bounding square, not its centre. For 16 x
                // 12 px the inset is 1, so r = 6 - 1 = 5, x = 8 - 5 = 3 and y = 6 - 5 = 1.
                shape.r = std::min(anim.width, anim.height) / 2.0 - inset;
                shape.x = anim.width / 2.0 - shape.r;
                shape.y = anim.height / 2.0 - shape.r;
            } else {
                // The inset is taken off both sides: 16 x 12 px gives a box at (1, 1) of 14 x 10.
                shape.x = shape.y = inset;
                shape.w = anim.width - 2 * inset;
                shape.h = anim.height - 2 * inset;
            }
            shapes.push_back(shape);
        }
        Dynamic shapeRecords = Dynamic::newArray();
        for (std::size_t s = 0; s < shapes.size(); ++s) {
            const ArtShape& shape = shapes[s];
            Dynamic geometry = Dynamic::newMap();
            auto point = [](double x, double y) {
                Dynamic p = Dynamic::newMap();
                p.set("x", x);
                p.set("y", y);
                return p;
            };
            if (shape.kind == ArtShape::Kind::Circle) {
                geometry.set("$type", "JomCircle");
                geometry.set("position", point(shape.x, shape.y));
                geometry.set("radius", shape.r);
            } else {
                geometry.set("$type", "JomPolygon");
                Dynamic points = Dynamic::newArray();
                // A box is written as its four corners, taken in turn round the edge, so the
                // records need just two kinds of geometry, circle and polygon.
                if (shape.kind == ArtShape::Kind::Box) {
                    points.push(point(shape.x, shape.y));
                    points.push(point(shape.x + shape.w, shape.y));
                    points.push(point(shape.x + shape.w, shape.y + shape.h));
                    points.push(point(shape.x, shape.y + shape.h));
                } else {
                    for (auto [x, y] : shape.points)
                        points.push(point(x, y));
                }
                geometry.set("points", points);
            }
            Dynamic record = Dynamic::newMap();
            record.set("shape", geometry);
            record.set("density", 0.1);
            record.set("friction", 0.0);
            record.set("restitution", 0.0);
            record.set("groupID", groupID);
            record.set("id", static_cast<int>(s));
            record.set("name", "");
            record.set("sensor", shape.sensor);
            shapeRecords.push(record);
        }
        Dynamic durations = Dynamic::newArray();
        for (int d : anim.durations)
            durations.push(d);
        int frames = static_cast<int>(anim.frames.size());
        Dynamic record = Dynamic::newMap();
        // The frames lie side by side in one row, so 'width' is that of the whole strip: 3 frames
        // of 16 x 12 give across 3, width 48 and height 12. No scale factor enters these numbers.
        record.set("across", frames);
        record.set("down", 1);
        record.set("durations", durations);
        record.set("width", anim.width * frames);
        record.set("height", anim.height);
        record.set("id", static_cast<int>(i));
        record.set("loop", anim.loop);
        record.set("name", anim.name);
        record.set("numFrames", frames);
        // Without an origin in the art, the middle of one frame is used, not the middle of the
        // strip.
        record.set("originX", anim.hasOrigin ? anim.originX : anim.width / 2);
        record.set("originY", anim.hasOrigin ? anim.originY : anim.height / 2);
        record.set("sync", false);
        record.set("version", 1);
        record.set("shapes", shapeRecords);
        animations.push(record);

        // The number after the sprite's id is the animation's position, so reordering animations
        // changes which file holds which. The preload entry is added for fresh jobs too and names
        // IMG_BASE, while the files go to one folder per scale.
        std::string file = "sprite-" + std::to_string(spriteID) + "-" + std::to_string(i) + ".png";
        preload.push_back("assets/graphics/IMG_BASE/" + file);
        if (!fresh && !anim.frames.empty()) {
            Image strip = Image::across(anim.frames);
            // factors and options.scales run in parallel: entry s of one belongs to entry s of the
            // other.
            for (std::size_t s = 0; s < factors.size(); ++s)
                store.put(job, "assets/graphics/" + options.scales[s] + "/" + file,
                          encodePng(factors[s] == 1 ? strip : strip.scaled(factors[s])));
        }
    }
    Dynamic sprite = Dynamic::newMap();
    sprite.set("$type", "JomSprite");
    sprite.set("atlasID", 0);
    sprite.set("id", spriteID);
    sprite.set("name", name);
    sprite.set("defaultAnimation", 0);
    sprite.set("readableImages", false);
    // The size is that of animation 0, which is also the default animation; with no animations it
    // is left unset.
    if (!sheet.animations.empty()) {
        sprite.set("width", sheet.animations[0].width);
        sprite.set("height", sheet.animations[0].height);
    }
    sprite.set("animations", animations);
    return sprite;
}

// Makes a record for each background and a picture for each of its frames. The entry's fields are
// copied first and then overwritten with what the frames hold, so count, durations and size follow
// the pictures. An entry that fails its check is skipped before it reaches the records, the atlas
// or the store.
void ContentBuilder::Impl::buildBackgrounds() {
    auto json = loadJson(source("data/resources/backgrounds.json"));
    if (!json)
        return;
    const Json& list = field(json->root(), "backgrounds", Json::array());
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string pointer = "/backgrounds/" + std::to_string(i);
        const Json& entry = list[i];
        std::string name = field(entry, "name", "");
        int id = field(entry, "id", -1);
        claimID(id, "background '" + name + "'", json->at(pointer + "/id"));
        claimName("background", name, id, json->at(pointer + "/name"));
        std::string artPath = source("art/backgrounds/" + name + ".txt");
        std::vector<Image> frames;
        std::vector<int> durations;
        Hasher key;
        // The whole entry is in the key, so a new id, size or frame count redraws the pictures
        // even when the art is unchanged.
        key.add(toolVersion).add(paletteText).add(entry.dump());
        for (int factor : factors)
            key.add(std::to_string(factor));
        if (fs::exists(artPath)) {
            std::string text = loadText(artPath);
            key.add(text);
            ArtSheet sheet = parseArt(relativeName(artPath), text, palette, diagnostics);
            // Any other number of blocks leaves the frames empty: the record then says 0 frames
            // and no picture is written.
            if (sheet.animations.size() != 1)
                diagnostics.error({relativeName(artPath), 0, 0}, "a background has one animation block");
            else
                frames = sheet.animations[0].frames, durations = sheet.animations[0].durations;
        } else {
            standIns["background"].push_back(name);
            int count = field(entry, "numFrames", 1);
            for (int f = 0; f < count; ++f)
                frames.push_back(standInFrame(field(entry, "width", 80), field(entry, "height", 140), f,
                                              palette.colour('b'), palette.colour('k'), palette.colour('w')));
            const Json& d = field(entry, "durations", Json::array());
            for (const Json& ms : d)
                durations.push_back(ms.is_number_integer() ? ms.get<int>() : 0);
            // The durations must match from two frames up. A single frame needs none, and the
            // record below gets an empty list for it.
            if (count > 1 && static_cast<int>(durations.size()) != count)
                diagnostics.error(json->at(pointer + "/durations"), "the durations do not match 'numFrames'");
        }
        Dynamic record = toDynamic(entry);
        record.set("atlasID", 0);
        record.set("numFrames", static_cast<int>(frames.size()));
        Dynamic ds = Dynamic::newArray();
        if (frames.size() > 1)
            for (int ms : durations)
                ds.push(ms);
        record.set("durations", ds);
        if (!frames.empty()) {
            record.set("width", frames[0].width);
            record.set("height", frames[0].height);
        }
        if (!checkRecord("JomBackground", record, *json, pointer))
            continue;
        record.set("$type", "JomBackground");
        resourceRecords.push(record);
        atlasMembers.push_back(id);
        std::string job = "background " + name;
        bool fresh = store.upToDate(job, key.hex());
        if (!fresh)
            store.setKey(job, key.hex());
        // Unlike a sprite's strip, each frame is a file of its own: background 7 with two frames
        // gives background-7-0.png and background-7-1.png. The preload entry comes before the
        // fresh test, so a cached background is still listed.
        for (std::size_t f = 0; f < frames.size(); ++f) {
            std::string file = "background-" + std::to_string(id) + "-" + std::to_string(f) + ".png";
            preload.push_back("assets/graphics/IMG_BASE/" + file);
            if (fresh)
                continue;
            for (std::size_t s = 0; s < factors.size(); ++s)
                store.put(job, "assets/graphics/" + options.scales[s] + "/" + file,
                          encodePng(factors[s] == 1 ? frames[f] : frames[f].scaled(factors[s])));
        }
    }
}

// Draws the declared fonts from one glyph set, read once before the loop. The default font takes a
// shorter path: it claims no id or name and gets no record, atlas or preload entry, just its two
// files.
void ContentBuilder::Impl::buildFonts() {
    auto json = loadJson(source("data/resources/fonts.json"));
    if (!json)
        return;
    std::string glyphPath = source("fonts/glyphs.txt");
    GlyphSet glyphs;
    std::string glyphText;
    bool standIn = !fs::exists(glyphPath);
    if (standIn) {
        // Built-in glyphs add no text of their own to the key, so a change to them reaches the
        // cache through toolVersion.
        glyphs = builtInGlyphs();
    } else {
        glyphText = loadText(glyphPath);
        glyphs = parseGlyphs(relativeName(glyphPath), glyphText, diagnostics);
    }
    const Json& list = field(json->root(), "fonts", Json::array());
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string pointer = "/fonts/" + std::to_string(i);
        const Json& entry = list[i];
        std::string name = field(entry, "name", "");
        bool isDefault = field(entry, "default", false);
        int id = field(entry, "id", -1);
        std::uint32_t fill = colourOf(field(entry, "fill", "")),
                      outline = colourOf(field(entry, "outline", ""));
        // A colour of 0 is taken as missing. The error does not leave the loop, so faults in later
        // fonts show up in the same run.
        if (fill == 0 || outline == 0)
            diagnostics.error(json->at(pointer), "a font needs a 'fill' and an 'outline' colour #RRGGBBAA");
        if (standIn)
            standIns["font"].push_back(name);
        Hasher key;
        key.add(toolVersion).add(glyphText).add(entry.dump());
        for (int factor : factors)
            key.add(std::to_string(factor));
        std::string job = "font " + name;
        bool fresh = store.upToDate(job, key.hex());
        if (!fresh)
            store.setKey(job, key.hex());
        if (isDefault) {
            // The default font is drawn at the asset scale, so it is written once, at 1x.
            if (!fresh) {
                FontFiles files = renderFont(glyphs, name, "default-font.png", fill, outline, 1);
                store.put(job, "assets/graphics/default-font.png", encodePng(files.image));
                store.put(job, "assets/graphics/default-font.fnt", toBytes(files.description));
            }
            continue;
        }
        claimID(id, "font '" + name + "'", json->at(pointer + "/id"));
        claimName("font", name, id, json->at(pointer + "/name"));
        Dynamic record = Dynamic::newMap();
        record.set("atlasID", 0);
        record.set("id", id);
        record.set("name", name);
        // Both heights come straight from the glyph set, without a scale factor.
        record.set("height", glyphs.lineHeight);
        record.set("rowHeight", glyphs.lineHeight);
        if (!checkRecord("JomFont", record, *json, pointer))
            continue;
        record.set("$type", "JomFont");
        resourceRecords.push(record);
        atlasMembers.push_back(id);
        std::string base = "font-" + std::to_string(id);
        preload.push_back("assets/graphics/IMG_BASE/" + base + ".fnt");
        preload.push_back("assets/graphics/IMG_BASE/" + base + ".png");
        if (fresh)
            continue;
        // Each scale is rendered by itself instead of enlarging the 1x picture, because a
        // description has to fit the picture stored beside it; renderFont returns the two
        // together.
        for (std::size_t s = 0; s < factors.size(); ++s) {
            FontFiles files = renderFont(glyphs, name, base + ".png", fill, outline, factors[s]);
            store.put(job, "assets/graphics/" + options.scales[s] + "/" + base + ".png",
                      encodePng(files.image));
            store.put(job, "assets/graphics/" + options.scales[s] + "/" + base + ".fnt",
                      toBytes(files.description));
        }
    }
}

// Works in three stages: check the entries and make tasks, render and encode the stale tasks in
// parallel, then store the results and list the lengths. The split keeps loading, claiming and
// reporting on one thread.
void ContentBuilder::Impl::buildSounds() {
    auto json = loadJson(source("data/resources/sounds.json"));
    if (!json)
        return;
    struct Task {
        std::string name, job, key, path, recipe;
        int id = 0;
        bool music = false;
        double standInLength = 0;
        std::unique_ptr<JsonSource> source;
        // The encoded bytes, the seconds and the fault are the task's result: a worker fills them,
        // and they are read after the pool has been joined. A null fault means success.
        Bytes ogg;
        double seconds = 0;
        std::unique_ptr<SourceError> fault;
    };
    std::vector<Task> tasks;
    const Json& list = field(json->root(), "sounds", Json::array());
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string pointer = "/sounds/" + std::to_string(i);
        const Json& entry = list[i];
        Task task;
        task.name = field(entry, "name", "");
        task.id = field(entry, "id", -1);
        task.music = field(entry, "stream", false);
        task.standInLength = field(entry, "length", 1.0);
        claimID(task.id, "sound '" + task.name + "'", json->at(pointer + "/id"));
        claimName("sound", task.name, task.id, json->at(pointer + "/name"));
        Dynamic record = toDynamic(entry);
        record.ifMap()->remove("length");
        record.set("atlasID", 0);
        if (!entry.contains("type"))
            record.set("type", "ogg");
        if (!entry.contains("volume"))
            record.set("volume", 100);
        if (!checkRecord("JomMusic", record, *json, pointer))
            continue;
        record.set("$type", "JomMusic");
        resourceRecords.push(record);
        atlasMembers.push_back(task.id);
        std::string recipe = source((task.music ? "music/" : "sounds/") + task.name + ".json");
        task.path = std::string(task.music ? "assets/music/" : "assets/sfx/") + "sound-" +
                    std::to_string(task.id) + ".ogg";
        // Sounds marked 'stream' are left out of the preload list.
        if (!task.music)
            preload.push_back(task.path);
        Hasher key;
        // The id is in the key because it seeds the synthesis, sets the stream's serial number and
        // is part of the file name. The kind is there because music and effects go through
        // different renderers.
        key.add(toolVersion).add(std::to_string(task.id)).add(task.music ? "music" : "effect");
        if (fs::exists(recipe)) {
            task.source = loadJson(recipe);
            if (!task.source)
                continue;
            // The parsed recipe is hashed, not its text, so a change of spacing alone does not
            // render the sound again.
            key.add(task.source->root().dump());
        } else {
            standIns[task.music ? "music" : "sound"].push_back(task.name);
            key.add("stand-in").add(std::to_string(task.standInLength));
        }
        task.job = "sound " + task.name;
        task.key = key.hex();
        tasks.push_back(std::move(task));
    }
    // Synthesis and encoding are the slow part: they run in parallel, each task writing only its own slot.
    std::vector<Task*> pending;
    for (auto& task : tasks)
        if (!store.upToDate(task.job, task.key))
            pending.push_back(&task);
    // The counter gives each index to one worker. A worker fetches its next task when it has
    // finished the last, so long and short sounds even out.
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < pending.size();) {
            Task& task = *pending[i];
            try {
                // Unsigned arithmetic wraps modulo 2^32, so an id gives the same seed in each run:
                // id 1 gives 2654435761 and id 2 gives 1013904226.
                auto seed = static_cast<std::uint32_t>(task.id) * 2654435761u;
                Audio audio = task.source ? (task.music ? renderMusic(*task.source, seed)
                                                        : renderEffect(*task.source, seed))
                                          : (task.music ? standInMusic(task.id, task.standInLength)
                                                        : standInEffect(task.id, task.standInLength));
                task.seconds = audio.seconds();
                task.ogg = encodeOgg(audio, 0x5000 + task.id);
            } catch (const SourceError& fault) {
                // The fault is kept in the task instead of being filed here, as the diagnostics
                // would otherwise be reached from several threads at once.
                task.fault = std::make_unique<SourceError>(fault);
            }
        }
    };
    // hardware_concurrency may return 0, hence the lower bound of 1.
    int threads = options.jobs > 0 ? options.jobs : std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works too: with 8 threads allowed and 3
    // tasks pending, the pool gets 2. With nothing pending no thread starts, and work() returns at
    // once.
    for (int t = 1; t < std::min<int>(threads, static_cast<int>(pending.size())); ++t)
        pool.emplace_back(work);
    work();
    for (auto& thread : pool)
        thread.join();
    // Results are taken in the order of the declarations, whichever thread finished first, so
    // errors come out in a steady order. A failed task gets no key and so cannot pass for fresh
    // later.
    for (Task* task : pending) {
        if (task->fault) {
            diagnostics.error(*task->fault);
            continue;
        }
        store.setKey(task->job, task->key);
        store.put(task->job, task->path, std::move(task->ogg));
        // The length is kept with the job, so a later run can report it without decoding the file.
        store.setInfo(task->job, std::to_string(task->seconds));
    }
    // Fresh tasks are listed as well, with the length from their cached job. A failed one has no
    // info and shows 0, since stod would throw on an empty string.
    for (const auto& task : tasks) {
        std::ostringstream line;
        line.precision(3);
        line << std::fixed << task.name << " (" << task.id
             << "): " << std::stod(store.info(task.job).empty() ? "0" : store.info(task.job)) << " s";
        soundLengths.push_back(line.str());
    }
}

} // namespace content
