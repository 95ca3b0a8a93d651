#pragma once

#include "com/vantrel/behavior/SceneScript.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Dynamic.h"
#include "runtime/Map.h"

#include <memory>
#include <string>
#include <vector>

namespace runtime {
class Registry;
}

namespace scripts {

// The scene behaviour "title": the title screen, its pages, the pre-run selection and the run start. One
// instance per load of the scene, so every attribute and table starts afresh each time the title comes up.
// The code is split by page over several Design_55_55_title*.cpp files.
class Design_55_55_title : public com::vantrel::behavior::SceneScript {
public:
    using ListPtr = std::shared_ptr<runtime::Array>;
    using MapPtr = std::shared_ptr<runtime::Map>;

    explicit Design_55_55_title(runtime::Args args = {});

    // Registers the class with its 43 attributes, its 17 events, `init` and `forwardMessage`, in that order.
    static void define(runtime::Registry& registry);

    // --- Attributes, in their order of declaration ---
    std::string _action;
    bool _On = false;
    bool _title = false;
    bool _chest = false;
    bool _about = false;
    bool _stats = false;
    bool _actionboolean = false;
    ListPtr _phrase;
    bool _creatures = false;
    bool _wig = false;
    bool _clam = false;
    bool _star = false;
    bool _manta = false;
    bool _jelly = false;
    bool _octo = false;
    bool _puff = false;
    bool _creature2 = false;
    double _random = 0;
    ListPtr _chestdrop;
    ListPtr _xy;
    ListPtr _yx;
    MapPtr _chestrewardtext;
    bool _reloadsave = false;
    bool _chestdraw = false;
    ListPtr _VrennNames;
    ListPtr _select;
    double _selectcurrent = 0;
    bool _selectscreen = false;
    bool _selectone = false;
    bool _jig = false;
    MapPtr _infotext;
    MapPtr _achinfo;
    bool _achievements = false;
    ListPtr _achievementslist;
    bool _achievementsinfo = false;
    std::string _achid;
    double _achpage = 0;
    MapPtr _achrewards;
    bool _achtotitle = false;
    ListPtr _infoblerb;
    bool _selecton = false;
    bool _blerb = false;
    std::string _version;

    // --- Hooks ---
    void init() override;
    // A message no event answers is dropped.
    void forwardMessage(std::string_view message) override;
    // The owned counts under the offered cards, drawn on every pass while `_chestdraw` is set.
    struct CountLabel {
        std::string text;
        double x;
        double y;
    };
    std::vector<CountLabel> countLabels() const;
    void drawCountLabels(const runtime::Dynamic& context);

    // --- Run start: the dispatcher's "play" on the title, and its answers on the prompt and the selection
    // ---
    void playFromTitle();
    void answerPrompt(const std::string& key);
    void leaveSelection(const std::string& key);

    // --- Title screen, leaving it, the selection, the prompt, the dispatcher and the run start ---
    void _customEvent_title();
    void _customEvent_selectscreen();
    void _customEvent_selectone();
    void _customEvent_selectwave();
    void _customEvent_selectresume();
    void _customEvent_reloadsave();
    void _customEvent_action();
    void _customEvent_slay();

    // --- Pages (achievements, chests, about, statistics, creatures, links, bestiary) ---
    // The registration enters these nine events itself, in the class's member order; definePageMembers
    // adds whatever further members the pages need (none is required).
    void _customEvent_achievements();
    void _customEvent_achievementsinfo();
    void _customEvent_achievementcheck();
    void _customEvent_info();
    void _customEvent_chest();
    void _customEvent_chestdrop();
    void _customEvent_creatures();
    void _customEvent_about();
    void _customEvent_stats();
    // Opens the web page of a link key: "discord", "kofi2", "kofi", "rate2", "brinehold" from any page,
    // "twitter", "instagram", "facebook", "website", "gameby", "quillon" from the about page.
    void openLink(const std::string& key);
    // The rate page, run 750 ms after "rate" on the title screen.
    void ratePage();
    // The bestiary page of the creature whose type name `_action` holds, run 500 ms after a tap on the
    // creatures page.
    void bestiary();
    // A press while a bestiary page stands: the dispatcher has cleared `_creature2`, slain the actors and
    // scheduled the creatures page; this clears the first set creature flag and removes that creature's
    // seven texts.
    void bestiaryTearDown();
    // The eight texts of the statistics page, built from the current totals as the page draws them, so that
    // the dispatcher can remove them.
    std::vector<std::string> statsTexts();
    static void definePageMembers(runtime::ClassBuilder<Design_55_55_title>& builder);

    // The done test of the achievement screens: a record that is a number above 0, true, or a text (or
    // any other value's text form) that reads as a number above 0.
    static bool isAchievementDone(const runtime::Dynamic& record);
    // The done test of the `achglobalmap` entry of the key; false when the map is missing.
    static bool isAchievementDone(const std::string& key);
    // "M/D/YYYY" in local time for a completion record in ms since 1970; none for a record that is not a
    // finite time from 1970 to the end of year 9999.
    static std::optional<std::string> completionDate(const runtime::Dynamic& record);
    // An entry of the game attribute `total` or `best` as the pages print it: a whole number without a
    // fraction. A missing entry prints 0; an unreadable or non-finite one, or a non-map attribute, prints
    // 0 with a trace, so no "NaN" reaches the screen.
    static std::string statText(const std::string& attribute, const std::string& entry);
    // Whether a link may open the address: http or https, with a host, no space, control character, quote
    // or shell character, and of bounded length.
    static bool isSafeLinkAddress(std::string_view address);
    // The bestiary's rows: each creature's specimens, texts and demonstration.
    struct Creature;

private:
    // --- Shared by the page files (beside the title's shared helpers) ---
    // A TitleButton showing its action key, on the layer with that ID or in front.
    static std::shared_ptr<com::vantrel::models::Actor> placeButton(const std::string& key, double x,
                                                                    double y, int layerID);
    static std::shared_ptr<com::vantrel::models::Actor> placeButtonInFront(const std::string& key, double x,
                                                                           double y);
    // Sets an attribute of an achievement card; a card without that attribute is traced, not fatal.
    static void setCardValue(com::vantrel::models::Actor& card, const std::string& field,
                             const runtime::Dynamic& value);
    // The x that centres the text on the screen by its width in font 13.
    static double centredInTitleFont(const std::string& text);
    // The text split at every separator as a new list; empty pieces are kept.
    static ListPtr splitText(const std::string& text, char separator);
    // The list's entry as text; none past its end or without a list.
    static std::optional<std::string> textAt(const ListPtr& list, std::size_t index);
    // The lines of `_xy`, each after a random delay of up to 0.1 s: centred, `spacing` apart about
    // H × centre, and noted in `_yx`.
    void showDetailLines(double centre, double spacing);
    // Draws the title lines held in `_xy` on an achievement card, in the done or not-done style.
    void labelCard(const com::vantrel::models::Actor& card, bool done);
    // The detail's bottom lines: the completion date or the progress.
    void achievementBottomLines();
    // The progress value shown on the detail for the achievement key; none for a key without one.
    std::optional<std::string> achievementProgress(const std::string& key);
    void placeChestCard(std::size_t index);
    void closeInfo();
    static const Creature* creatureNamed(const std::string& typeName);
    void placeSpecimen(const Creature& creature, std::size_t index);
    std::vector<std::string> bestiaryTexts(const Creature& creature);
    void hitPufferTwice();
};

} // namespace scripts
