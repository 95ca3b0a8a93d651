/*
 * Turns the JSON sources for behaviours, actor types, the game and scenes into the records that
 * the data files are made of. loadBehaviors fills the behaviour table that snippets looks
 * attributes up in, so it has to run before actors and scenes are built. buildActors claims the
 * names and IDs that scenes resolve and adds to atlasMembers, which buildGame writes out as the
 * atlas. Faults are filed in diagnostics and the work goes on with the next entry, so that one run
 * can report many of them.
 */
#include "build-content/BuilderImpl.h"
#include "jomwrite/ScnWriter.h"

#include <algorithm>

namespace content {

// Keeps each behaviour in two forms: the table entry in behaviors, used to check attached
// behaviours, and the full record in behaviorRecords, used for output.
void ContentBuilder::Impl::loadBehaviors() {
    auto json = loadJson(source("data/behaviors.json"));
    if (!json)
        return;
    const Json& list = field(json->root(), "behaviors", Json::array());
    std::set<int> ids;
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string pointer = "/behaviors/" + std::to_string(i);
        const Json& entry = list[i];
        if (!entry.is_object() || !field(entry, "name", Json()).is_string() ||
            !field(entry, "id", Json()).is_number_integer()) {
            diagnostics.error(json->at(pointer), "a behaviour needs an 'id' and a 'name'");
            continue;
        }
        Dynamic fields = toDynamic(entry);
        BehaviorDef def{entry["id"].get<int>(), field(entry, "attachedEvent", false), {}};
        std::string name = entry["name"].get<std::string>();
        // A repeated ID or name is filed, but the entry is still read to its end, so that its
        // other faults show up in the same run.
        if (!ids.insert(def.id).second)
            diagnostics.error(json->at(pointer + "/id"),
                              "the behaviour ID " + std::to_string(def.id) + " is used twice");
        if (behaviors.count(name))
            diagnostics.error(json->at(pointer + "/name"), "the behaviour name '" + name + "' is used twice");
        // Attribute IDs count from 0 in the order written, unless one is given.
        Dynamic attributes = Dynamic::newArray();
        const Json& attrs = field(entry, "attributes", Json::array());
        for (std::size_t a = 0; a < attrs.size(); ++a) {
            Dynamic attr = toDynamic(attrs[a]);
            if (!attr.isMap() || !field(attrs[a], "name", Json()).is_string() ||
                !field(attrs[a], "type", Json()).is_string()) {
                diagnostics.error(json->at(pointer + "/attributes/" + std::to_string(a)),
                                  "an attribute needs a 'name' and a 'type'");
                continue;
            }
            // The position counts skipped attributes too: if the second of three is malformed, the
            // third still gets ID 2, not 1.
            int id = field(attrs[a], "id", static_cast<int>(a));
            attr.set("id", id);
            if (!attrs[a].contains("fullname"))
                attr.set("fullname", attrs[a]["name"].get<std::string>());
            if (!attrs[a].contains("order"))
                attr.set("order", static_cast<int>(a));
            // From here to the end of the loop body this variable hides the field() helper, so
            // calls to the helper have to stand above it.
            std::string field = attrs[a]["name"].get<std::string>();
            // emplace keeps the first definition of a repeated name, so later lookups see that
            // one's ID and type.
            if (!def.attributes.emplace(field, AttributeDef{id, attrs[a]["type"].get<std::string>()}).second)
                diagnostics.error(json->at(pointer + "/attributes/" + std::to_string(a)),
                                  "the attribute '" + field + "' is defined twice");
            attributes.push(attr);
        }
        fields.set("attributes", attributes);
        if (checkRecord("JomSnippetDef", fields, *json, pointer))
            behaviorRecords.push(fields);
        // Entered even when the record failed its check, so that references to this behaviour are
        // not reported as well. With a repeated name the later definition replaces the earlier
        // one.
        behaviors[name] = std::move(def);
    }
}

// Attached behaviours: [{"id": name, "properties": {field: value}}] as snippet records.
Dynamic ContentBuilder::Impl::snippets(const Json& list, const JsonSource& json, const std::string& pointer) {
    // Gives one record for each well-formed entry. The pointer is the list's place in the source
    // and is extended step by step, so a fault can name the exact value, such as
    // /snippets/0/properties/speed.
    Dynamic out = Dynamic::newArray();
    if (!list.is_array()) {
        diagnostics.error(json.at(pointer), "'snippets' is a list of attached behaviours");
        return out;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string at = pointer + "/" + std::to_string(i);
        const Json& entry = list[i];
        if (!entry.is_object() || !entry.contains("id")) {
            diagnostics.error(json.at(at),
                              "an attached behaviour is {\"id\": its name, \"properties\": {...}}");
            continue;
        }
        int id = resolveBehavior(entry["id"], json, at + "/id");
        Dynamic properties = Dynamic::newArray();
        // The table is keyed by name, but the reference has been resolved to an ID, so the entry
        // is found by a search through the values.
        auto def =
            std::find_if(behaviors.begin(), behaviors.end(), [&](auto& b) { return b.second.id == id; });
        // A named copy, because items() only refers to the object it walks and the object must
        // outlive the loop.
        const Json givenProperties = field(entry, "properties", Json::object());
        for (auto& [field, value] : givenProperties.items()) {
            std::string where = at + "/properties/" + field;
            // Without a known behaviour there are no attributes to check the values against, so
            // the properties are left out altogether.
            if (def == behaviors.end())
                break;
            auto attr = def->second.attributes.find(field);
            if (attr == def->second.attributes.end()) {
                diagnostics.error(json.at(where),
                                  "the behaviour '" + def->first + "' has no attribute '" + field + "'");
                continue;
            }
            if (def->second.isEvent) {
                diagnostics.error(json.at(where), "the event sheet '" + def->first +
                                                      "' takes no values: its attributes are hidden");
                continue;
            }
            const std::string& type = attr->second.type;
            // Tested before the general type check, which would refuse null as well but with a
            // message that does not tell the consequence.
            if ((type == "list" || type == "map") && value.is_null()) {
                diagnostics.error(json.at(where),
                                  "the " + type + " attribute '" + field +
                                      "' has no value: a started behaviour empties a list or map that its "
                                      "instance carries without a value, losing the behaviour's own table; "
                                      "leave the attribute out");
                continue;
            }
            // A number may also be written as an object with a "float" key. A type not named here
            // accepts any value. For example, "3" in quotes fits a text attribute but not a number
            // one.
            bool kindFits = type == "list"   ? value.is_array()
                            : type == "map"  ? value.is_object()
                            : type == "text" ? value.is_string()
                            : type == "number"
                                ? value.is_number() || (value.is_object() && value.contains("float"))
                            : type == "boolean" || type == "bool" ? value.is_boolean()
                                                                  : true;
            if (!kindFits) {
                diagnostics.error(json.at(where), "the attribute '" + field + "' is of type " + type +
                                                      "; the value " + value.dump() + " does not fit");
                continue;
            }
            Dynamic property = Dynamic::newMap();
            // Properties are stored by attribute ID, so renumbering an attribute changes the
            // records of everything the behaviour is attached to.
            property.set("id", attr->second.id);
            property.set("type", type);
            property.set("value", toDynamic(value));
            properties.push(property);
        }
        Dynamic snippet = Dynamic::newMap();
        snippet.set("enabled", field(entry, "enabled", true));
        snippet.set("id", id);
        snippet.set("properties", properties);
        // The behaviour stays attached even when some of its values were refused; those are just
        // absent from its properties.
        out.push(snippet);
    }
    return out;
}

// Makes two records from each actor file, the actor type and its sprite, in two passes over the
// same loaded sources. The first pass claims names and IDs, the second resolves references and
// builds the records.
void ContentBuilder::Impl::buildActors() {
    auto defaults = loadJson(source("data/resources/actor-defaults.json"));
    std::vector<std::unique_ptr<JsonSource>> sources;
    for (const auto& path : filesIn(source("data/resources/actors"), ".json"))
        if (auto json = loadJson(path))
            sources.push_back(std::move(json));
    // Names and IDs first, so that any record can name any other.
    for (const auto& json : sources) {
        const Json& root = json->root();
        if (!root.is_object() || !root.contains("id") || !root["id"].is_number_integer() ||
            !root.contains("name") || !root["name"].is_string()) {
            diagnostics.error(json->at(""), "an actor type needs an integer 'id' and a text 'name'");
            continue;
        }
        int id = root["id"].get<int>();
        std::string name = root["name"].get<std::string>();
        std::string stem = fs::path(json->file()).stem().string();
        // The actor type "Ball" has to be in Ball.json; a mismatch is filed, but its names and IDs
        // are claimed all the same.
        if (stem != name)
            diagnostics.error(json->at("/name"), "the actor type '" + name + "' is kept in " + json->file() +
                                                     "; its file is named after it");
        claimID(id, "actor type '" + name + "'", json->at("/id"));
        // The sprite's ID is derived from the actor's: actor type 7 owns sprite 1007. Claiming
        // both here brings a clash with another resource to light before any record is built.
        claimID(1000 + id, "sprite '" + name + "'", json->at("/id"));
        claimName("actor type", name, id, json->at("/name"));
        claimName("sprite", name, 1000 + id, json->at("/name"));
    }
    for (const auto& json : sources) {
        const Json& root = json->root();
        // The first pass has already filed this fault, so the file is passed over in silence.
        if (!root.is_object() || !root.contains("id") || !root["id"].is_number_integer())
            continue;
        // The actor's own keys are laid over the defaults one by one at the top level. A nested
        // object or list therefore replaces the default whole and is not merged with it.
        Json fields = defaults ? defaults->root() : Json::object();
        for (auto& [key, value] : root.items())
            fields[key] = value;
        int id = root["id"].get<int>();
        std::string name = field(root, "name", "");
        int group = field(root, "groupID", 0);
        Json declared = field(root, "animations", Json::array());
        // Animations belong to the sprite record, which gets them from declared further down.
        fields.erase("animations");
        Dynamic record = Dynamic::newMap();
        for (auto& [key, value] : fields.items()) {
            // These three hold references that need resolving and are set below from the actor's
            // own file, so a default given for one of them has no effect.
            if (key == "snippets" || key == "eventSnippetID" || key == "sprite")
                continue;
            record.set(key, toDynamic(value));
        }
        record.set("atlasID", 0);
        // An actor may borrow another sprite by name; otherwise it points at the one derived from
        // its own ID. That sprite record is built in either case.
        record.set("sprite", root.contains("sprite") ? resolve("sprite", root["sprite"], *json, "/sprite")
                                                     : Dynamic(1000 + id));
        // -1 means that no event sheet is attached; scenes use the same value.
        record.set("eventSnippetID", root.contains("eventSnippetID")
                                         ? resolveBehavior(root["eventSnippetID"], *json, "/eventSnippetID")
                                         : -1);
        record.set("snippets", snippets(field(root, "snippets", Json::array()), *json, "/snippets"));
        if (declared.empty())
            diagnostics.error(json->at(""), "the actor type '" + name + "' declares no animations");
        for (std::size_t i = 0; i < declared.size(); ++i) {
            const Json& a = declared[i];
            std::string pointer = "/animations/" + std::to_string(i);
            if (!a.is_object() || !a.contains("name") || !a.contains("size") || !a["size"].is_array() ||
                a["size"].size() != 2 || !a["size"][0].is_number_integer() ||
                !a["size"][1].is_number_integer()) {
                diagnostics.error(json->at(pointer),
                                  "an animation needs a 'name' and a 'size' [width, height]");
                // One malformed animation empties the whole list and ends the loop, so
                // spriteRecord never gets entries that were not checked. Only the first such fault
                // of an actor is reported.
                declared = Json::array();
                break;
            }
            const Json& d = field(a, "durations", Json(100));
            // A list of durations needs one entry for each frame: "frames": 3 with [100, 100] is a
            // fault. A missing frame count reads as 1, and a single number is not compared.
            if (d.is_array() && static_cast<int>(d.size()) != field(a, "frames", 1)) {
                diagnostics.error(json->at(pointer + "/durations"),
                                  "the durations do not match the frame count");
                declared = Json::array();
                break;
            }
        }
        Dynamic withType = record;
        withType.set("$type", "JomActorType");
        record.set("$type", "JomActorType");
        // Other records get their $type after the check. This one carries it already, so the check
        // is given a copy without it.
        Dynamic check = Dynamic::newMap();
        for (const auto& entry : *record.ifMap())
            if (entry.key != "$type")
                check.set(entry.key, entry.value);
        if (!checkRecord("JomActorType", check, *json, ""))
            continue;
        // Actor and sprite go in together, each with its ID in atlasMembers. An actor whose record
        // fails the check adds neither, and so its sprite is missing too.
        resourceRecords.push(record);
        atlasMembers.push_back(id);
        Dynamic sprite = spriteRecord(1000 + id, name, group, declared, *json);
        resourceRecords.push(sprite);
        atlasMembers.push_back(1000 + id);
    }
}

// Builds game.jom from the game file and the atlas membership gathered so far. Any step that adds
// to atlasMembers must have run by now, or its resources are left out of the atlas.
void ContentBuilder::Impl::buildGame() {
    auto json = loadJson(source("data/game.json"));
    if (!json)
        return;
    const Json& root = json->root();
    Dynamic fields = Dynamic::newMap();
    fields.set("groups", toDynamic(field(root, "groups", Json::array())));
    fields.set("cgroups", toDynamic(field(root, "cgroups", Json::array())));
    Dynamic attributes = Dynamic::newArray();
    const Json gameAttributes = field(root, "gameAttributes", Json::object());
    // The source writes game attributes as one object; the record wants a list of key and value
    // pairs, so {"lives": 3} becomes one element with key "lives" and value 3.
    for (auto& [key, value] : gameAttributes.items()) {
        Dynamic element = Dynamic::newMap();
        element.set("key", key);
        element.set("value", toDynamic(value));
        attributes.push(element);
    }
    fields.set("gameAttributes", attributes);
    // One atlas for every scene holds every resource, so each loads as soon as it is made.
    Dynamic members = Dynamic::newArray();
    // Sorted so that the written list does not depend on the order in which the resources were
    // added.
    std::sort(atlasMembers.begin(), atlasMembers.end());
    for (int id : atlasMembers)
        members.push(id);
    Dynamic atlas = Dynamic::newMap();
    atlas.set("id", 0);
    atlas.set("name", "Default");
    atlas.set("members", members);
    atlas.set("allScenes", true);
    Dynamic atlases = Dynamic::newArray();
    atlases.push(atlas);
    fields.set("atlases", atlases);
    // The record is put together from known keys, so checkRecord would never see a misspelt one;
    // it has to be caught here in the source itself.
    for (auto& [key, value] : root.items())
        if (key != "groups" && key != "cgroups" && key != "gameAttributes")
            diagnostics.error(json->at("/" + key), "unknown field '" + key + "' of the game file");
    std::set<int> groups;
    for (std::size_t i = 0; i < field(root, "groups", Json::array()).size(); ++i)
        groups.insert(field(root["groups"][i], "id", -100));
    // Both sides of a collision pair must name a declared group. With groups 0 and 1, a "group1"
    // of 9 in the third pair is filed at /cgroups/2/group1.
    for (std::size_t i = 0; i < field(root, "cgroups", Json::array()).size(); ++i)
        for (const char* side : {"group1", "group2"})
            if (!groups.count(field(root["cgroups"][i], side, -100)))
                diagnostics.error(json->at("/cgroups/" + std::to_string(i) + "/" + side),
                                  "no collision group with this ID");
    if (!checkRecord("JomGame", fields, *json, ""))
        return;
    fields.set("$type", "JomGame");
    writeData("game.jom", fields);
}

// Writes two files for each scene and, at the end, one list of scene headers. Within a scene the
// layers come before the actor instances, because an instance names the layer it stands on.
void ContentBuilder::Impl::buildScenes() {
    Dynamic headers = Dynamic::newArray();
    for (const auto& path : filesIn(source("data/scenes"), ".json")) {
        auto json = loadJson(path);
        if (!json)
            continue;
        const Json& root = json->root();
        // A missing ID reads as -1, which the file name test below then reports for any ordinary
        // scene file.
        int id = field(root, "id", -1);
        if (fs::path(path).stem().string() != "scene-" + std::to_string(id))
            diagnostics.error(json->at("/id"), "scene " + std::to_string(id) + " is kept in scene-" +
                                                   std::to_string(id) + ".json");
        Dynamic fields = Dynamic::newMap();
        // These four keys are resolved or rebuilt below; all others are copied as they are and
        // left to checkRecord to judge.
        for (auto& [key, value] : root.items())
            if (key != "layers" && key != "actorInstances" && key != "snippets" && key != "eventSnippetID")
                fields.set(key, toDynamic(value));
        fields.set("eventSnippetID", root.contains("eventSnippetID")
                                         ? resolveBehavior(root["eventSnippetID"], *json, "/eventSnippetID")
                                         : -1);
        fields.set("snippets", snippets(field(root, "snippets", Json::array()), *json, "/snippets"));
        // Both belong to one scene, so two scenes may reuse layer names and IDs. The map serves
        // instances that give a layer by name, the set those that give its ID.
        std::map<std::string, int> layerIDs;
        std::set<int> layerSet;
        Dynamic layers = Dynamic::newArray();
        const Json& layerList = field(root, "layers", Json::array());
        for (std::size_t i = 0; i < layerList.size(); ++i) {
            std::string pointer = "/layers/" + std::to_string(i);
            const Json& layer = layerList[i];
            Dynamic record = Dynamic::newMap();
            for (auto& [key, value] : layer.items())
                if (key != "$type" && key != "resourceID")
                    record.set(key, toDynamic(value));
            std::string type = field(layer, "$type", "");
            if (layer.contains("resourceID"))
                record.set("resourceID",
                           resolve("background", layer["resourceID"], *json, pointer + "/resourceID"));
            // Such a layer is dropped before its name and ID are noted, so an instance placed on
            // it is reported too.
            if (type != "JomInteractiveLayer" && type != "JomImageBackground" &&
                type != "JomColorBackground" && type != "JomGradientBackground") {
                diagnostics.error(json->at(pointer),
                                  "a layer's \"$type\" is JomInteractiveLayer, JomImageBackground, "
                                  "JomColorBackground or JomGradientBackground");
                continue;
            }
            // Noted before the record check, so that a layer with a faulty field does not bring a
            // second fault for each instance on it.
            if (layer.contains("id")) {
                if (!layerSet.insert(field(layer, "id", 0)).second)
                    diagnostics.error(json->at(pointer + "/id"), "the layer ID is used twice");
                if (!layerIDs.emplace(field(layer, "name", ""), field(layer, "id", 0)).second)
                    diagnostics.error(json->at(pointer + "/name"), "the layer name is used twice");
            }
            if (!checkRecord(type, record, *json, pointer))
                continue;
            record.set("$type", type);
            layers.push(record);
        }
        fields.set("layers", layers);
        Dynamic instances = Dynamic::newArray();
        const Json& instanceList = field(root, "actorInstances", Json::array());
        for (std::size_t i = 0; i < instanceList.size(); ++i) {
            std::string pointer = "/actorInstances/" + std::to_string(i);
            const Json& instance = instanceList[i];
            Dynamic record = Dynamic::newMap();
            for (auto& [key, value] : instance.items())
                if (key != "id" && key != "z" && key != "snippets")
                    record.set(key, toDynamic(value));
            record.set("id", resolve("actor type", field(instance, "id", Json()), *json, pointer + "/id"));
            const Json& z = field(instance, "z", Json());
            // With a layer "Main" of ID 2, both "Main" and 2 end up as 2 in the record. Any value
            // other than a known name or ID is a fault.
            if (z.is_string()) {
                auto found = layerIDs.find(z.get<std::string>());
                if (found == layerIDs.end())
                    diagnostics.error(json->at(pointer + "/z"),
                                      "no layer named '" + z.get<std::string>() + "'");
                record.set("z", found == layerIDs.end() ? -1 : found->second);
            } else if (z.is_number_integer() && layerSet.count(z.get<int>())) {
                record.set("z", z.get<int>());
            } else {
                diagnostics.error(json->at(pointer + "/z"), "'z' names a layer of the scene");
            }
            if (instance.contains("snippets")) {
                record.set("snippets", snippets(instance["snippets"], *json, pointer + "/snippets"));
                // Marks an instance that brings its own list of behaviours, even when that list is
                // empty.
                record.set("customized", true);
            }
            if (checkRecord("JomActorInstance", record, *json, pointer))
                instances.push(record);
        }
        fields.set("actorInstances", instances);
        // No layer of ours has tiles, so the raw tile file has no blocks.
        fields.set("depth", 0);
        // A scene that fails here gets neither data file nor tile file, and no header in the list
        // below.
        if (!checkRecord("JomScene", fields, *json, ""))
            continue;
        fields.set("$type", "JomScene");
        writeData("scene-" + std::to_string(id) + ".jom", fields);
        store.put("data", "assets/data/scene-" + std::to_string(id) + ".scn", jomwrite::ScnWriter::write({}));
        // The header repeats just these four fields, so scenes can be listed without reading their
        // full data.
        Dynamic header = Dynamic::newMap();
        header.set("id", id);
        header.set("name", field(root, "name", ""));
        header.set("description", field(root, "description", ""));
        header.set("format", field(root, "format", ""));
        headers.push(header);
    }
    // The list is written even when there are no scenes, with no items in it.
    Dynamic list = Dynamic::newMap();
    list.set("$listOf", "JomSceneHeader");
    list.set("items", headers);
    writeData("scenes.jom", list);
}

} // namespace content
