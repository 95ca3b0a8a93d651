#pragma once

#include "runtime/Dynamic.h"

#include <map>
#include <string>
#include <vector>

namespace contenttest {

// What the built data files hold, read back through the engine's JOM reader and record views into plain
// values, so that the tests compare them with the catalogue and with the sources.
struct BuiltAnimation {
    int id = 0;
    std::string name;
    int frames = 0, across = 0, down = 0, sheetWidth = 0, sheetHeight = 0;
    bool loop = false;
    std::vector<int> durations;
    int shapes = 0;
    bool sensor = false;
};
struct BuiltSnippet {
    int id = 0;
    bool enabled = false;
    std::map<int, runtime::Dynamic> values; // by attribute ID
};
struct BuiltActorType {
    int id = 0, group = 0, sprite = 0, bodyType = 0, eventSnippetID = -1;
    std::string name;
    bool ignoreGravity = false, fixedRotation = false;
    std::vector<BuiltSnippet> snippets;
};
struct BuiltSprite {
    int id = 0, defaultAnimation = 0;
    std::string name;
    std::vector<BuiltAnimation> animations;
};
struct BuiltSound {
    int id = 0;
    std::string name, type;
    bool stream = false, loop = false;
    int volume = 0, pan = 0;
};
struct BuiltBackground {
    int id = 0, numFrames = 0;
    std::string name;
    bool repeats = false;
    double yVelocity = 0;
};
struct BuiltAttributeDef {
    int id = 0;
    std::string name, fullname, type;
};
struct BuiltBehavior {
    int id = 0;
    std::string name, classname, type;
    bool isEvent = false;
    std::vector<BuiltAttributeDef> attributes;
};
struct BuiltLayer {
    int id = 0, order = 0, opacity = 0, resourceID = -1;
    std::string name, kind;
};
struct BuiltData {
    // Every resource ID → its kind's record type name.
    std::map<int, std::string> resourceKinds;
    std::map<int, BuiltActorType> actorTypes;
    std::map<int, BuiltSprite> sprites;
    std::map<int, BuiltSound> sounds;
    std::map<int, std::string> fonts;
    std::map<int, BuiltBackground> backgrounds;
    std::map<std::string, BuiltBehavior> behaviors; // by name
    std::map<int, std::string> groups;
    std::vector<std::pair<int, int>> pairs;
    std::vector<std::pair<std::string, runtime::Dynamic>> gameAttributes;
    std::vector<int> atlasMembers;
    bool atlasAllScenes = false;
    std::vector<std::pair<int, std::string>> scenes;
    // Scene 0.
    int sceneWidth = 0, sceneHeight = 0, sceneEvent = -1, sceneDepth = -1;
    double gravityX = -1, gravityY = -1;
    std::vector<BuiltLayer> layers;
    std::vector<BuiltSnippet> sceneSnippets;
    struct Instance {
        int typeID = 0, layerID = 0, x = 0, y = 0;
        bool customized = false;
    };
    std::vector<Instance> instances;

    // Reads <folder>/assets/data; a fault of the reader propagates.
    static BuiltData read(const std::string& folder);
};

} // namespace contenttest
