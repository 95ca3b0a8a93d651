// The built content checked with the game's behaviours running on it: the title loads with nothing
// missing, the title pages' specimens live on without input, and every text the behaviours draw has a
// glyph for each of its characters in the font it is drawn in.

#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Input.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/graphics/fonts/BitmapFont.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "com/vantrel/models/Sound.h"
#include "com/vantrel/models/SoundChannel.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"
#include "scripts/Design_55_55_titleShared.h"
#include "scripts/GameHost.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using com::vantrel::behavior::Script;
using com::vantrel::graphics::G;
using runtime::Dynamic;

// Trace lines that tell of a name the content does not resolve.
const char* const MISSING[] = {
    "Could not init attribute",
    "Could not init Behavior",
    "does not exist",
    "doesn't exist",
    "Assuming top layer",
    "null or invalid type",
    "null type",
    "uninitialized sound",
    "unknown type",
    "cannot read",
    "Could not load",
    "Could not read font",
    "cannot decode",
};

const char* const CREATURES[] = {"WiggleSquid", "Clammer", "StarShooter", "Mantaray",
                                 "Jelly",       "Octopod", "Puffer"};

// The character codes of a text as the bitmap fonts read it: UTF-8, with "~x" and four hex digits naming
// one glyph.
std::vector<int> codesOf(const std::string& text) {
    std::vector<int> codes;
    for (std::size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "~x") == 0 && i + 6 <= text.size()) {
            codes.push_back(std::stoi(text.substr(i + 2, 4), nullptr, 16));
            i += 6;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        int code = length == 1 ? byte : byte & (0x3F >> (length - 1));
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        codes.push_back(code);
        i += static_cast<std::size_t>(length);
    }
    return codes;
}

class ContentWithBehavioursTest : public gametest::GameTest {
protected:
    // Steps for `ms`, noting every text drawn meanwhile with the ID of its font.
    void play(int ms) {
        for (int elapsed = 0; elapsed < ms; elapsed += 10) {
            step();
            // The behaviours draw their texts in the frame's draw, which the steps alone do not run.
            engine->draw();
            noteDrawnTexts();
        }
    }
    // Steps until the title is up, at most `ms`.
    bool reachTitle(int ms = 12000) {
        for (int elapsed = 0; elapsed < ms; elapsed += 10) {
            if (Script::asBoolean(sceneValue("title", "_title"))) {
                return true;
            }
            play(10);
        }
        return false;
    }
    void press(const std::string& key, int thenMs = 1200) {
        setSceneValue("title", "_action", key);
        Script::sayToScene("title", "_customEvent_action");
        play(thenMs);
    }
    // The drawn-text cache keys are "<text>:<font ID>:<alpha>:<scale>".
    void noteDrawnTexts() {
        for (const auto& [key, image] : G::drawnStringCache()) {
            std::size_t end = key.size();
            for (int field = 0; field < 2 && end != std::string::npos; ++field) {
                end = key.rfind(':', end - 1);
            }
            const std::size_t fontAt = end == std::string::npos ? end : key.rfind(':', end - 1);
            if (fontAt == std::string::npos) {
                continue;
            }
            drawn[key.substr(0, fontAt)].insert(std::stoi(key.substr(fontAt + 1, end - fontAt - 1)));
        }
    }
    std::vector<std::string> missingTraces() const {
        std::vector<std::string> found;
        for (const std::string& line : *traces) {
            for (const char* part : MISSING) {
                if (line.find(part) != std::string::npos) {
                    found.push_back(line);
                    break;
                }
            }
        }
        return found;
    }
    // The characters of the text without a glyph in the font with that ID (-1 is the drawing context's
    // default font), or a note that the font is missing.
    static std::vector<std::string> undrawable(const std::string& text, int fontID) {
        const auto font = Script::getFont(fontID);
        const auto* bitmap = fontID == -1 ? com::vantrel::models::Font::defaultFont.get()
                             : font       ? font->font.get()
                                          : nullptr;
        if (!bitmap) {
            return {"no font " + std::to_string(fontID)};
        }
        std::vector<std::string> faults;
        for (int code : codesOf(text)) {
            if (!bitmap->glyph(code)) {
                faults.push_back("no glyph " + std::to_string(code) + " in font " + std::to_string(fontID));
            }
        }
        return faults;
    }
    // The live title creatures with their type names.
    std::vector<std::pair<ActorPtr, std::string>> liveCreatures() const {
        std::vector<std::pair<ActorPtr, std::string>> live;
        for (const char* type : CREATURES) {
            for (const auto& actor : liveOfType(type)) {
                live.emplace_back(actor, type);
            }
        }
        return live;
    }

    std::map<std::string, std::set<int>> drawn;
};

TEST_F(ContentWithBehavioursTest, TheTitleLoadsWithNothingMissingAndItsMusicPlaying) {
    start();
    ASSERT_TRUE(reachTitle()) << "the title is not up after 12 s";
    EXPECT_EQ(missingTraces(), std::vector<std::string>{});
    EXPECT_GE(liveOfType("TitleLogo").size(), 1u);

    // The title track, the fourth of the list, started past the intro it skips.
    const Dynamic tracks = sceneValue("SceneEvents_0", "_tracklist");
    ASSERT_EQ(tracks.length(), 5);
    // Every track the music player offers is a streamed sound of the content.
    for (int i = 0; i < tracks.length(); ++i) {
        const auto track = Script::getSoundByName(tracks.at(i).toString());
        ASSERT_NE(track, nullptr) << tracks.at(i).toString();
        EXPECT_TRUE(track->streaming) << tracks.at(i).toString();
    }
    const auto& music = engine->channels.at(0)->currentSound;
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->name, tracks.at(3).toString());
    EXPECT_GT(Script::getPositionForChannel(0), 7932);
}

TEST_F(ContentWithBehavioursTest, NoSpecimenDiesWithinThirtySecondsWithoutInput) {
    start();
    ASSERT_TRUE(reachTitle());
    press("stats");
    press("creatures");
    ASSERT_TRUE(Script::asBoolean(sceneValue("title", "_creatures")));
    // The title actors are in the enemies' group, so a contact could kill one. Only the Puffer's page
    // bursts a specimen, on purpose: it shows the double hit.
    const struct {
        const char* page;
        bool open;
        std::size_t demonstrated;
    } pages[] = {{"creatures", false, 0},  {"WiggleSquid", true, 0}, {"Clammer", true, 0},
                 {"StarShooter", true, 0}, {"Mantaray", true, 0},    {"Jelly", true, 0},
                 {"Octopod", true, 0},     {"Puffer", true, 1}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.page);
        if (page.open) {
            press(page.page, 500);
        }
        play(700);
        const auto before = liveCreatures();
        EXPECT_FALSE(before.empty());
        // Watched every step, so an actor recycled and made again still counts as dead.
        std::vector<std::string> died;
        std::vector<bool> gone(before.size(), false);
        for (int ms = 0; ms < 30000; ms += 10) {
            play(10);
            for (std::size_t i = 0; i < before.size(); ++i) {
                if (!gone[i] && (before[i].first->dead || before[i].first->recycled)) {
                    gone[i] = true;
                    died.push_back(before[i].second);
                }
            }
        }
        EXPECT_EQ(died.size(), page.demonstrated) << testing::PrintToString(died);
        if (page.open) {
            press("back");
            ASSERT_TRUE(Script::asBoolean(sceneValue("title", "_creatures")));
        }
    }
    EXPECT_EQ(missingTraces(), std::vector<std::string>{});
}

TEST_F(ContentWithBehavioursTest, EveryTextTheBehavioursDrawHasItsGlyphs) {
    start([] { com::vantrel::Input::loadInputConfig(); });
    ASSERT_TRUE(reachTitle());
    // Through the title's pages as a player would go.
    press("stats");
    press("creatures");
    for (const char* creature : CREATURES) {
        press(creature);
        press("back");
    }
    press("back");
    press("achievements");
    for (int page = 0; page < 12; ++page) {
        press("advance", 600);
    }
    // An achievement card names itself before it presses.
    setSceneValue("title", "_achid", "wave1");
    press("achinfo");
    press("back");
    press("back");
    press("back");
    ASSERT_TRUE(reachTitle(3000));
    press("about");
    press("back");
    ASSERT_TRUE(reachTitle(3000));
    press("infoblerb", 3000);
    ASSERT_TRUE(reachTitle(12000));
    // The menu over the title, the selection, then the shop and the game over of a run.
    Script::sayToScene("menu", "_customEvent_menu");
    play(1000);
    Script::sayToScene("menu", "_customEvent_totitle");
    play(1000);
    ASSERT_TRUE(reachTitle(12000));
    press("play", 3000);
    setSceneValue("SceneEvents_0", "_game", true);
    setSceneValue("SceneEvents_0", "_gamescore", 1300);
    Script::shoutToScene("_customEvent_vendor");
    play(5000);
    Script::shoutToScene("_customEvent_gameover");
    play(8000);
    EXPECT_GT(drawn.size(), 100u) << "the pages drew their texts";

    std::set<int> fonts;
    const auto width = [](const std::string& text, int fontID) {
        const auto font = Script::getFont(fontID);
        return font && font->font ? font->font->getTextWidth(text) : -1;
    };
    for (const auto& [text, ids] : drawn) {
        fonts.insert(ids.begin(), ids.end());
        for (int fontID : ids) {
            EXPECT_EQ(undrawable(text, fontID), std::vector<std::string>{}) << "\"" << text << "\"";
        }
        // Texts are measured in 13 and drawn in 94 or 126.
        EXPECT_EQ(width(text, 94), width(text, 13)) << "\"" << text << "\"";
        EXPECT_EQ(width(text, 126), width(text, 13)) << "\"" << text << "\"";
    }

    // The behaviours' own tables, whatever page shows them, in each font the texts were drawn in.
    std::vector<std::string> tables;
    const auto gather = [&tables](const Dynamic& value, const auto& self) -> void {
        if (value.isString()) {
            tables.push_back(value.toString());
        } else if (const runtime::Array* items = value.ifArray()) {
            for (const Dynamic& item : *items) {
                self(item, self);
            }
        } else if (const runtime::Map* entries = value.ifMap()) {
            for (const auto& entry : *entries) {
                self(entry.value, self);
            }
        }
    };
    for (const auto& [behaviour, field] :
         std::initializer_list<std::pair<const char*, const char*>>{{"SceneEvents_0", "_drawgreen"},
                                                                    {"SceneEvents_0", "_drawred"},
                                                                    {"SceneEvents_0", "_drawblue"},
                                                                    {"SceneEvents_0", "_tracklist"},
                                                                    {"title", "_chestrewardtext"},
                                                                    {"title", "_infotext"},
                                                                    {"title", "_achinfo"},
                                                                    {"title", "_VrennNames"},
                                                                    {"menu", "_VrennNames"}}) {
        SCOPED_TRACE(field);
        const Dynamic table = sceneValue(behaviour, field);
        EXPECT_TRUE(table.isArray() || table.isMap());
        gather(table, gather);
    }
    for (const auto& row : scripts::title::achievementRows()) {
        tables.insert(tables.end(), {row.title, row.description, row.label, row.rewards});
    }
    for (const auto& row : scripts::title::itemNames()) {
        tables.push_back(row.text);
    }
    for (const auto& row : scripts::title::infoRows()) {
        tables.push_back(row.text);
    }
    for (const char* name : scripts::title::powerNames()) {
        tables.push_back(name);
    }
    for (const char* text : scripts::title::infoRotation()) {
        tables.push_back(text);
    }
    EXPECT_GT(tables.size(), 300u);
    for (const std::string& text : tables) {
        for (int fontID : fonts) {
            EXPECT_EQ(undrawable(text, fontID), std::vector<std::string>{}) << "\"" << text << "\"";
        }
    }
    EXPECT_EQ(missingTraces(), std::vector<std::string>{});
}

// Now that every part of the game has landed, each behaviour of the content names a registered class.
TEST_F(ContentWithBehavioursTest, EveryBehaviourOfTheContentHasItsClass) {
    start();
    const std::shared_ptr<com::vantrel::Data> data = com::vantrel::Data::instance;
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->behaviorLookup.size(), 75u);
    for (const auto& [id, offset] : data->behaviorLookup) {
        const auto definition = data->behaviors.get(id);
        ASSERT_NE(definition, nullptr) << id;
        EXPECT_NE(runtime::Registry::global().find(definition->classname), nullptr) << definition->classname;
    }
}

} // namespace
