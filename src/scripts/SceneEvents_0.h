#pragma once

#include "com/vantrel/behavior/SceneScript.h"
#include "runtime/Dynamic.h"
#include "scripts/EnabledFlag.h"
#include "scripts/GameRules.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace com::vantrel::models {
class Actor;
}
namespace com::vantrel::behavior {
class TimedTask;
}

namespace scripts {

// The run scene's own event sheet: the run's state and save, the scene start, music and HUD, the waves
// with their formations, the tally, the tutorial, the achievement cards and the game's short texts.
class SceneEvents_0 : public com::vantrel::behavior::SceneScript {
public:
    using ActorPtr = std::shared_ptr<com::vantrel::models::Actor>;

    explicit SceneEvents_0(runtime::Args args = {});

    static void registerClass(runtime::Registry& registry);

    void init() override;
    void forwardMessage(std::string_view message) override;

    // --- Run state and save ---
    void _customEvent_new();
    void _customEvent_save();

    // --- Music and HUD ---
    void _customEvent_UI();

    // --- Achievements ---
    void _customEvent_achievement();

    // --- Waves ---
    void _customEvent_wave();
    // Tiers 1 to 7: one formation of the tier, shouted to the scene.
    void costTier(int tier);
    // The wave's filling: cost tiers drawn until the budget is spent, or the recorded wave placed again.
    void fillBudget();
    void replayWave();
    // The tier the budget `_wavepoints` draws next.
    int drawTier();

    // --- Formations ---
    void _customEvent_clammer();
    void _customEvent_clammer2();
    void _customEvent_clammer3();
    void _customEvent_jelly();
    void _customEvent_wigsquid3();
    void _customEvent_wigsquid5();
    void _customEvent_wigsquid10();
    void _customEvent_wigsquid20();
    void _customEvent_starshooter();
    void _customEvent_mantaray();
    void _customEvent_octopod();
    void _customEvent_puffer();

    // --- Tally ---
    void _customEvent_score();

    // --- Tutorial ---
    void _customEvent_tutorialwave();
    void _customEvent_tut1();
    void _customEvent_tut2();
    void _customEvent_tut3();
    void _customEvent_tut4();

    // --- HUD texts ---
    void _customBlock_Draw(const std::string& text, double x, double y);
    // The block as a message reaches it: a text value given is kept as it is, so a line shown for the first
    // time makes no value of its own.
    void drawGiven(const runtime::Dynamic& text, double x, double y);
    void _customBlock_RemoveDraw(const std::string& text);
    double _customBlock_centerit(const std::string& text);
    // Whether the text is shown or waiting to be shown, in the set of the present pause state.
    bool _customBlock_isDrawn(const std::string& text);

    // One text the drawing listener puts on screen this frame.
    struct DrawnText {
        std::string text;
        double x = 0;
        double y = 0;
        int font = 0;
        // Drawn on the surface of the layer with ID 2 (the ring count and what follows it).
        bool onHudLayer = false;
    };
    // What the drawing listener draws in this frame, in drawing order.
    std::span<const DrawnText> textsToDraw();
    // The font resource ID of a text's style.
    int fontFor(const std::string& text);
    // The text effect's width class, "0" to "4", of a width in scene pixels.
    static std::string widthClassFor(double width);

    // --- Attributes ---
    bool _game = false;
    double _random = 0;
    bool _row2 = false;
    double _wavepoints = 0;
    double _currentwave = 1;
    double _enemies = 0;
    double _health = 5;
    double _score = 0;
    runtime::Dynamic _cost;
    double _rings = 0;
    double _sincevendor = 0;
    bool _drawincoming = false;
    runtime::Dynamic _Draw;
    runtime::Dynamic _DrawX;
    runtime::Dynamic _DrawY;
    runtime::Dynamic _PauseDraw;
    runtime::Dynamic _PauseDrawX;
    runtime::Dynamic _PauseDrawY;
    double _gamescore = 0;
    double _totalrings = 0;
    runtime::Dynamic _checklist;
    double _gamewaves = 0;
    bool _flawless = false;
    double _bonuses = 0;
    double _timer = 0;
    double _timegoal = 0;
    bool _pacifist = false;
    bool _tut1 = false;
    runtime::Dynamic _tracklist;
    bool _slur = false;
    bool _totitledebug = false;
    double _currenttrack = 0;
    runtime::Dynamic _drawgreen;
    runtime::Dynamic _drawred;
    runtime::Dynamic _drawblue;
    runtime::Dynamic _drawachieve;
    runtime::Dynamic _drawachieveblue;
    std::string _achtext1;
    double _flawlessconsec = 0;
    runtime::Dynamic _achdisplaylist;
    bool _achdisplay = false;
    double _big = 0;

    // Draws of the budget loop after which a wave's filling gives up.
    static constexpr int MAX_BUDGET_DRAWS = 1000;
    // A budget of at least this many points draws each of the last placing tiers alike.
    static constexpr int LARGE_BUDGET = 9;
    static constexpr int FIRST_LARGE_TIER = 4;
    static constexpr int LAST_LARGE_TIER = 6;
    // The formations each cost tier draws from, tier 1 first; the last tier places nothing.
    static const std::vector<std::vector<const char*>>& costTiers();

private:
    void showText(const std::string& text, const runtime::Dynamic& value, double x, double y);
    // Asked by the listeners heard every step.
    EnabledFlag m_enabled;
    bool enabled() const { return m_enabled(*this); }
    // Scene tasks that do nothing once the behaviour is gone; `every`'s body tells whether to go on.
    void later(double ms, std::function<void()> body);
    void every(double ms, std::function<bool()> body);
    // Saves, then runs `then` once the save file is written, while the behaviour lives.
    void saveThen(std::function<void()> then);
    // The live actors of a type: neither dead nor recycled.
    static GameRules::LiveList liveOfType(int typeID) { return GameRules::LiveList(typeID); }

    // --- Scene start ---
    void settingsStep();
    void applySavedShapes();
    void startTitleMusic();
    void assaultRun();

    // --- Enemy count and wave end ---
    void enemyCreated(const ActorPtr& actor);
    void enemyKilled(const ActorPtr& actor);
    void waveEnd();
    void trackEnded();

    // --- Waves ---
    void waveAfterSave();
    void waveSpawn();
    void secondRowCheck();

    // --- Formations: `shape` places the actors on the point (fx, fy) ---
    struct Formation {
        const char* name;
        int typeID;
        double cost;
        double timeGoal;
    };
    bool onGridPoint(const Formation& formation, bool chargeWithoutPoint,
                     const std::function<void(double fx, double fy)>& place);
    void charge(const Formation& formation);
    void place(int typeID, double x, double y);
    void squids(const Formation& formation, int count, int dy);
    // Offsets from the grid point's scene position, one actor each; `roundY` rounds each y half up.
    struct Offset {
        double dx;
        double dy;
    };
    void atGridPoint(const Formation& formation, std::initializer_list<Offset> offsets, bool roundY);
    // A formation of one actor off the grid: placed, charged and recorded.
    void placeSingle(const Formation& formation, double x, double y);
    bool enoughEnemies() const;

    // --- Tally ---
    void bonusPhase();
    void timeBonus();
    void pacifistBonus();
    void countIn(double points);
    void tally();
    void settlement();
    void closeTally();
    void drawCentred(const std::string& text, double y);

    // --- Achievement cards ---
    void showCard(const std::string& key);

    // --- Tutorial ---
    // Each tells whether its repeating task goes on.
    bool tutorialGuard();
    bool tutorialEndCheck();
    void drawLines(const std::vector<std::string>& lines);
    void removeLines(const std::vector<std::string>& lines);
    void pointAt(int typeID, double dx, double dy, const std::string& animation);
    void recyclePointers();

    // --- HUD texts ---
    void drawTexts(const runtime::Dynamic& g);
    double textWidth(const std::string& text, int fontID) const;
    std::string widthClass(const std::string& text) const;
    ActorPtr textEffect(double x, double y, const std::string& text, bool appear);
    void listPending(long id);
    void pauseEffectGone(const ActorPtr& actor);
    void eraseAt(const runtime::Dynamic& list, int index);

    // The run each counted enemy was counted in; enemies of an earlier run are not counted down.
    std::map<const com::vantrel::models::Actor*, int> countedIn;
    int run = 0;

    // Texts drawn whose append is still to come, in call order: their x and y follow the listed ones.
    struct Pending {
        long id;
        runtime::Dynamic text;
        // The pause set's effect actor, which appends the text itself.
        std::weak_ptr<com::vantrel::models::Actor> actor;
    };
    std::vector<Pending> pending;
    std::vector<Pending> pausePending;
    long nextPendingID = 0;
    // The listing steps that came: they all wait as long, so they come in the order of the draws, and the
    // n-th lists the n-th entry made for `pending` if it is still there.
    long listingsDone = 0;

    // The texts of this frame are the first `drawnCount`; the entries after them keep their room, so a
    // frame that draws the same texts as the last allocates nothing.
    std::vector<DrawnText> drawn;
    std::size_t drawnCount = 0;
    DrawnText& nextDrawn();
    // The text fontFor last split into `_checklist`, and that split (held, so that no later list can
    // take its place in memory and pass for it).
    std::string checklistOf;
    runtime::Dynamic checklistMade;
};

} // namespace scripts
