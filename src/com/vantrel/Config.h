#pragma once

#include "runtime/Dynamic.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace com::vantrel {

namespace graphics {
class Scale;
}

// The configuration: typed values read once at start-up from the embedded JSON, with the keys of every
// section "config-<tag>" whose tag is a build define merged into the top level.
class Config {
public:
    using KeyList = std::vector<std::pair<std::string, std::vector<std::string>>>;

    // Reads config/game-config.json (embedded) quietly; a missing resource or bad JSON throws.
    static void load();
    // Quiet on the first load or with the flag false; otherwise compares old and new values, traces
    // each change and reacts to it (up to a full reload). Invalid JSON throws and changes nothing.
    static void loadFromString(std::string_view text, std::optional<bool> compare = std::nullopt);
    // Merges the source's keys and those of its applicable sections into the target; returns it.
    static std::shared_ptr<runtime::Map> loadMap(const runtime::Map& source,
                                                 std::shared_ptr<runtime::Map> target);
    static void setStaticFields();
    static std::shared_ptr<runtime::Map> asMap(const runtime::Map& record);

    // The build's define table: desktop, mac and macos, and none of the mobile or web tags.
    static const std::map<std::string, std::string, std::less<>>& defines();
    // Back to the state before the first load (tests).
    static void resetForTests();
    // The text under the key in the configuration's "links" map; none when it is missing or no text.
    static std::optional<std::string> link(std::string_view key);

    // The merged configuration; null before the first load.
    static std::shared_ptr<runtime::Map> data;

    static bool landscape;
    static bool autorotate;
    static int scaleMode;
    static int stageWidth;
    static int stageHeight;
    static int initSceneID;
    static int physicsMode;
    static double gameScale;
    static bool forceHiResAssets;
    static bool antialias;
    static bool pixelsnap;
    static bool startInFullScreen;
    static bool disposeImages;
    static bool releaseMode;
    static bool showConsole;
    static bool debugDraw;
    static bool disableBackButton;
    static bool useGciLogging;
    // Control name to key names, in the file's order.
    static KeyList keys;
    // The enabled asset scales; none when the key is missing or the list empty.
    static std::optional<std::vector<const graphics::Scale*>> scales;
    static std::optional<std::string> toolsetInterfaceHost;
    static runtime::Dynamic toolsetInterfacePort;
    static runtime::Dynamic buildConfig;
};

} // namespace com::vantrel
