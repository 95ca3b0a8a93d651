/*
 * Pins down the data of the title script: its default field values, how writes by name are
 * converted, the order of its registered members, and its tables of items, achievements and
 * rewards. The constants at the top are a second copy of the expected names, compared in order
 * with what a started scene holds. The last test needs no such copy, as it follows the keys from
 * the achievement pages into the info and reward maps and from the rewards into the item names. A
 * change to a table or member in the script therefore usually needs the same change here.
 */
#include "runtime/ClassInfo.h"
#include "runtime/Map.h"
#include "runtime/Registry.h"
#include "scripts/Design_55_55_title.h"
#include "scripts/TitleHost.h"

#include <set>

namespace titletest {
namespace {

using runtime::Dynamic;

// Adds no SetUp of its own, so each test has to call startScene() before it uses title() or reads
// a scene value.
class TitleTablesTest : public TitleTest {};

// Order matters: the list is compared with the tail of the class's registered field names. A new
// field of the script goes here at the same position, with its leading underscore.
const std::vector<std::string> FIELDS = {"_action",
                                         "_On",
                                         "_title",
                                         "_chest",
                                         "_about",
                                         "_stats",
                                         "_actionboolean",
                                         "_phrase",
                                         "_creatures",
                                         "_wig",
                                         "_clam",
                                         "_star",
                                         "_manta",
                                         "_jelly",
                                         "_octo",
                                         "_puff",
                                         "_creature2",
                                         "_random",
                                         "_chestdrop",
                                         "_xy",
                                         "_yx",
                                         "_chestrewardtext",
                                         "_reloadsave",
                                         "_chestdraw",
                                         "_VrennNames",
                                         "_select",
                                         "_selectcurrent",
                                         "_selectscreen",
                                         "_selectone",
                                         "_jig",
                                         "_infotext",
                                         "_achinfo",
                                         "_achievements",
                                         "_achievementslist",
                                         "_achievementsinfo",
                                         "_achid",
                                         "_achpage",
                                         "_achrewards",
                                         "_achtotitle",
                                         "_infoblerb",
                                         "_selecton",
                                         "_blerb",
                                         "_version"};

// Listed in the order in which the class first names each method, with init and forwardMessage at
// the end. Only names in this list are looked for, so an event added to the script stays unnoticed
// until it is added here.
const std::vector<std::string> EVENTS = {"_customEvent_title",
                                         "_customEvent_selectscreen",
                                         "_customEvent_selectone",
                                         "_customEvent_selectwave",
                                         "_customEvent_selectresume",
                                         "_customEvent_achievements",
                                         "_customEvent_achievementsinfo",
                                         "_customEvent_achievementcheck",
                                         "_customEvent_info",
                                         "_customEvent_reloadsave",
                                         "_customEvent_action",
                                         "_customEvent_chest",
                                         "_customEvent_chestdrop",
                                         "_customEvent_slay",
                                         "_customEvent_creatures",
                                         "_customEvent_about",
                                         "_customEvent_stats",
                                         "init",
                                         "forwardMessage"};

// Transcribed from the design: the display names and the pages.
const std::vector<std::pair<std::string, std::string>> ITEM_NAMES = {{"doubleshot", "Double Shot"},
                                                                     {"tripleshot", "Triple Shot"},
                                                                     {"spreadshot", "Spread Shot"},
                                                                     {"piercingwave", "Piercing Wave"},
                                                                     {"bubbleshield", "Bubble Shield"},
                                                                     {"explosiveshot", "Explosive Shot"},
                                                                     {"whirlpoolblast", "Whirlpool Blast"},
                                                                     {"speed", "+1 Speed"},
                                                                     {"firerate", "+1 Fire Rate"},
                                                                     {"regen", "+1 Vrenn Regen"},
                                                                     {"buffdura", "+1 Buff Duration"},
                                                                     {"skip5", "Skip to Wave 5"},
                                                                     {"skip10", "Skip to Wave 10"},
                                                                     {"skip15", "Skip to Wave 15"},
                                                                     {"skip20", "Skip to Wave 20"},
                                                                     {"skip1", "Start On Wave 1"},
                                                                     {"magnet", "Magnet Relic"},
                                                                     {"revive", "Revive Stone"}};

// One string is one page: six achievement keys joined by commas, without spaces, because splitting
// does not trim. Both the order of the pages and the order within a page are compared.
const std::vector<std::string> PAGES = {"wave1,score1,rings1,wavetotal1,scoretotal1,ringstotal1",
                                        "flawless1,flawlesstotal1,eachpower,allstat2,double,pacifist",
                                        "killtotal1,puff1,killtotal2,wig2,clam2,star2",
                                        "manta2,jelly2,octo2,puff2,wave2,score2",
                                        "rings2,wavetotal2,scoretotal2,ringstotal2,flawless2,flawlesstotal2",
                                        "triple,octo1,piercingwave,bubbleshield,maxstat,whirlpoolblast",
                                        "bothrelic,allstat3,stat6,killtotal3,wig3,clam3",
                                        "star3,manta3,jelly3,octo3,puff3,allpower",
                                        "wave3,score3,rings3,wavetotal3,scoretotal3,ringstotal3",
                                        "flawless3,flawlesstotal3,killtotal4,wig4,clam4,star4",
                                        "manta4,jelly4,octo4,puff4,wave4,score4",
                                        "rings4,wavetotal4,scoretotal4,ringstotal4,flawless4,flawlesstotal4"};

// The key order that both _achinfo and _achrewards must show. It runs by family and then by
// number, unlike the pages, which mix families. It also holds the seven keys that stand on no
// page.
const std::vector<std::string> ACHIEVEMENT_KEYS = {
    "wave1",          "wave2",          "wave3",       "wave4",        "wavetotal1",     "wavetotal2",
    "wavetotal3",     "wavetotal4",     "score1",      "score2",       "score3",         "score4",
    "scoretotal1",    "scoretotal2",    "scoretotal3", "scoretotal4",  "rings1",         "rings2",
    "rings3",         "rings4",         "ringstotal1", "ringstotal2",  "ringstotal3",    "ringstotal4",
    "flawless1",      "flawless2",      "flawless3",   "flawless4",    "flawlesstotal1", "flawlesstotal2",
    "flawlesstotal3", "flawlesstotal4", "killtotal1",  "killtotal2",   "killtotal3",     "killtotal4",
    "wig1",           "wig2",           "wig3",        "wig4",         "clam1",          "clam2",
    "clam3",          "clam4",          "star1",       "star2",        "star3",          "star4",
    "manta1",         "manta2",         "manta3",      "manta4",       "jelly1",         "jelly2",
    "jelly3",         "jelly4",         "octo1",       "octo2",        "octo3",          "octo4",
    "puff1",          "puff2",          "puff3",       "puff4",        "allpower",       "eachpower",
    "bothrelic",      "pacifist",       "stat6",       "allstat2",     "allstat3",       "maxstat",
    "double",         "triple",         "spread",      "piercingwave", "bubbleshield",   "explosiveshot",
    "whirlpoolblast"};

// Keeps the order in which the map gives its keys; callers compare whole vectors, so a reordered
// map fails as much as a missing key.
std::vector<std::string> keysOf(const runtime::Map& map) {
    return map.keys();
}

std::vector<std::string> textsOf(const Dynamic& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.length(); ++i) {
        texts.push_back(list.at(i).toString());
    }
    return texts;
}

// Cuts at each separator and keeps empty pieces, so n separators always give n + 1 parts: "a,,b"
// becomes "a", "" and "b", and an empty text becomes one empty part. Nothing is trimmed. The part
// counts checked below rest on this.
std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    // The condition assigns to before the body or the step reads it. When find gives npos the loop
    // ends without the step, so from still marks the start of the last piece.
    for (std::size_t to; (to = text.find(separator, from)) != std::string::npos; from = to + 1) {
        parts.push_back(text.substr(from, to - from));
    }
    // Adds what follows the last separator. If the text ends with one, from equals the length and
    // substr gives an empty string instead of throwing.
    parts.push_back(text.substr(from));
    return parts;
}

TEST_F(TitleTablesTest, TheSceneMakesTheTitleByClassNameWithEveryDefault) {
    startScene();
    const scripts::Design_55_55_title& t = title();
    EXPECT_EQ(t.classInfo()->name(), "scripts.Design_55_55_title");
    EXPECT_TRUE(t.classInfo()->isA("com.vantrel.behavior.SceneScript"));
    EXPECT_TRUE(t._action.empty());
    EXPECT_TRUE(t._achid.empty());
    EXPECT_TRUE(t._version.empty());
    // The flags are copied into one list to share a single check, so a failure does not say which
    // field was set.
    for (bool flag : {t._On,           t._title,
                      t._chest,        t._about,
                      t._stats,        t._actionboolean,
                      t._creatures,    t._wig,
                      t._clam,         t._star,
                      t._manta,        t._jelly,
                      t._octo,         t._puff,
                      t._creature2,    t._reloadsave,
                      t._chestdraw,    t._selectscreen,
                      t._selectone,    t._jig,
                      t._achievements, t._achievementsinfo,
                      t._achtotitle,   t._selecton,
                      t._blerb}) {
        EXPECT_FALSE(flag);
    }
    EXPECT_EQ(t._random, 0);
    EXPECT_EQ(t._selectcurrent, 0);
    EXPECT_EQ(t._achpage, 0);
    // The lists filled during play start as null, not as empty lists, so code that reads them
    // early has to allow for null, as chestdrop() in the selection tests does.
    EXPECT_EQ(t._phrase, nullptr);
    EXPECT_EQ(t._chestdrop, nullptr);
    EXPECT_EQ(t._xy, nullptr);
    EXPECT_EQ(t._yx, nullptr);
    EXPECT_TRUE(sceneValue("title", "_chestdrop").isNull());
    EXPECT_EQ(textsOf(Dynamic(t._select)), std::vector<std::string>(6, "no"));
    EXPECT_EQ(textsOf(Dynamic(t._infoblerb)), (std::vector<std::string>{"rate", "kofi", "brinehold"}));
    EXPECT_EQ(
        textsOf(Dynamic(t._VrennNames)),
        (std::vector<std::string>{"Vrenn Wave", "Double Shot", "Triple Shot", "Spread Shot", "Piercing Wave",
                                  "Bubble Shield", "Explosive Shot", "Whirlpool Blast"}));
    EXPECT_EQ(keysOf(*t._infotext), (std::vector<std::string>{"beta", "brinehold", "kofi", "rate"}));
    EXPECT_EQ(t._infotext->get("rate").toString(), "Enjoying,Wobblefin?,Don't forget to,rate our game!");
    // Commas separate the lines of an info text, including the one after Enjoying, so this text
    // makes four lines.
    EXPECT_EQ(splitAt(t._infotext->get("rate").toString(), ',').size(), 4u);
}

TEST_F(TitleTablesTest, AWriteByNameConvertsToTheAttributesType) {
    startScene();
    struct Row {
        const char* field;
        Dynamic value;
        Dynamic stored;
    };
    // Number fields take the leading number of a text: "2.5px" gives 2.5, "abc" gives 0. The flag
    // rows fit a conversion by way of a whole number: 0.5 drops to 0 and is false, "12" is true,
    // and the word "true" has no digits, so it is false as well. Text fields store the written
    // form of the value.
    const std::vector<Row> rows = {
        {"_selectcurrent", "3", 3.0},
        {"_selectcurrent", "abc", 0.0},
        {"_selectcurrent", "2.5px", 2.5},
        {"_selectcurrent", true, 1.0},
        {"_achpage", 7, 7.0},
        {"_title", true, true},
        {"_title", "0", false},
        {"_title", "true", false},
        {"_title", "12", true},
        {"_title", 0.5, false},
        {"_title", 2, true},
        {"_action", 5, "5"},
        {"_achid", true, "true"},
    };
    for (const Row& row : rows) {
        setSceneValue("title", row.field, row.value);
        const Dynamic stored = sceneValue("title", row.field);
        EXPECT_TRUE(stored == row.stored)
            << row.field << " <- " << row.value.toString() << " gave " << stored.toString();
        // The kind is compared as well as the value, so that a 7 written to _achpage has to come
        // back as the same kind as 7.0 and not merely as an equal number.
        EXPECT_EQ(stored.kind(), row.stored.kind()) << row.field << " <- " << row.value.toString();
    }
    // A value of the wrong container type is not ignored: the write goes through as null and the
    // map that was there is lost to the field.
    setSceneValue("title", "_achinfo", list({1, 2}));
    EXPECT_TRUE(sceneValue("title", "_achinfo").isNull()) << "a list is no map";
    setSceneValue("title", "_select", map({{"a", 1}}));
    EXPECT_TRUE(sceneValue("title", "_select").isNull()) << "a map is no list";
    // The script holds the caller's list itself, so a later change through either reference is
    // seen by both.
    const Dynamic slots = list({"speed", "no"});
    setSceneValue("title", "_select", slots);
    EXPECT_TRUE(sceneValue("title", "_select") == slots) << "a list is kept as the same object";
}

TEST_F(TitleTablesTest, DisplayAndFieldNamesReachOneFieldAndTheMembersKeepTheirOrder) {
    startScene();
    EXPECT_TRUE(sceneValue("title", "achinfo") == sceneValue("title", "_achinfo"));
    // Rules out that the two names agree only because both reads gave null.
    EXPECT_TRUE(sceneValue("title", "achinfo").isMap());
    const runtime::ClassInfo* cls = runtime::Registry::global().find("scripts.Design_55_55_title");
    ASSERT_NE(cls, nullptr);
    std::vector<std::string> own = cls->fieldNames();
    // Drops all but the last FIELDS.size() names. This relies on the class listing its own fields
    // after the inherited ones, and on there being at least that many names.
    own.erase(own.begin(), own.end() - static_cast<long>(FIELDS.size()));
    EXPECT_EQ(own, FIELDS);
    std::vector<std::string> methods = cls->methodNames();
    std::vector<std::string> events;
    // Keeps the first occurrence of each known event and passes over other methods. A name may be
    // listed more than once, so without the second search a repeat would break the comparison with
    // EVENTS.
    for (const std::string& name : methods) {
        if (std::find(EVENTS.begin(), EVENTS.end(), name) != EVENTS.end() &&
            std::find(events.begin(), events.end(), name) == events.end()) {
            events.push_back(name);
        }
    }
    EXPECT_EQ(events, EVENTS);
}

TEST_F(TitleTablesTest, TheTablesAreAsDesigned) {
    startScene();
    const scripts::Design_55_55_title& t = title();
    std::vector<std::pair<std::string, std::string>> names;
    // Pairs are collected in the map's own order, so a display name moved to another place fails
    // like a changed one.
    for (const runtime::Map::Entry& entry : *t._chestrewardtext) {
        names.emplace_back(entry.key, entry.value.toString());
    }
    EXPECT_EQ(names, ITEM_NAMES);
    EXPECT_EQ(textsOf(Dynamic(t._achievementslist)), PAGES);
    EXPECT_EQ(keysOf(*t._achinfo), ACHIEVEMENT_KEYS);
    EXPECT_EQ(keysOf(*t._achrewards), ACHIEVEMENT_KEYS);
    // A few whole rows, the odd ones among them.
    EXPECT_EQ(t._achinfo->get("wave1").toString(),
              "Just Under,the Surface\\Adventure into the,seas by reaching,Wave 5\\Your Top Wave");
    EXPECT_EQ(t._achinfo->get("rings1").toString(),
              "Buy Something, Nice\\Capture 10 sparkling,rings in a run\\Your Top Rings");
    EXPECT_EQ(t._achinfo->get("manta1").toString(),
              "Manta Power\\Discover a unique,energy within,10 MantaRays\\You`ve Slain");
    EXPECT_EQ(t._achinfo->get("whirlpoolblast").toString(),
              "Double Dunked\\Whirl a StarShooter,with it~x2019s own Star,Shot twice\\no");
    // A reward may be repeated; each repeat is an entry of its own, here five.
    EXPECT_EQ(t._achrewards->get("stat6").toString(), "rl1,rl1,rl1,rl1,rl1");
    EXPECT_EQ(t._achrewards->get("wave4").toString(), "rl3,skip20,skip20,skip20");
    EXPECT_EQ(t._achrewards->get("allpower").toString(),
              "tripleshot,spreadshot,piercingwave,bubbleshield,explosiveshot,whirlpoolblast,revive");
    // A comma inside a title splits it too, and the space after it stays at the head of the second
    // piece.
    EXPECT_EQ(splitAt("Buy Something, Nice", ','), (std::vector<std::string>{"Buy Something", " Nice"}));
}

TEST_F(TitleTablesTest, EveryAchievementHasThreePartsAPlaceAtMostOnceAndKnownRewards) {
    startScene();
    const scripts::Design_55_55_title& t = title();
    EXPECT_EQ(t._achinfo->size(), 79);
    for (const runtime::Map::Entry& entry : *t._achinfo) {
        // Three parts mean exactly two backslashes in the value; one more or one less in any row
        // is reported with its key.
        EXPECT_EQ(splitAt(entry.value.toString(), '\\').size(), 3u) << entry.key;
    }
    std::set<std::string> placed;
    for (const std::string& page : textsOf(Dynamic(t._achievementslist))) {
        const auto keys = splitAt(page, ',');
        EXPECT_EQ(keys.size(), 6u) << page;
        for (const std::string& key : keys) {
            // insert() gives false in second when the key is already in the set, which catches a
            // repeat within a page as well as across pages.
            EXPECT_TRUE(placed.insert(key).second) << key << " stands on two places";
            EXPECT_TRUE(t._achinfo->exists(key)) << key;
            EXPECT_TRUE(t._achrewards->exists(key)) << key;
        }
    }
    // Twelve pages of six keys make 72 places; with 79 achievements, the seven named below are
    // left over.
    EXPECT_EQ(placed.size(), 72u);
    for (const char* unplaced : {"wig1", "clam1", "star1", "manta1", "jelly1", "spread", "explosiveshot"}) {
        EXPECT_FALSE(placed.count(unplaced)) << unplaced;
    }
    // A reward is either one of these four codes or a key of the item names. The codes have to be
    // listed here, or a reward such as rl1 would have to be found among the items.
    const std::set<std::string> tiers = {"rl1", "rl2", "rl3", "rl4"};
    for (const runtime::Map::Entry& entry : *t._achrewards) {
        for (const std::string& reward : splitAt(entry.value.toString(), ',')) {
            EXPECT_TRUE(tiers.count(reward) || t._chestrewardtext->exists(reward))
                << entry.key << ": " << reward;
        }
    }
    EXPECT_EQ(t._chestrewardtext->get("regen").toString(), "+1 Vrenn Regen");
    // An unknown key reads as null, so a missing item name differs from an empty one.
    EXPECT_TRUE(t._chestrewardtext->get("heart").isNull());
}

} // namespace
} // namespace titletest
