#pragma once

// The title's pages on the real engine and content, with every other part of the game left out: the run
// scene's text blocks and the achievement card are recording stand-ins that keep their contracts (a text
// is listed 120 ms after it is drawn, and a removal also cancels a text still pending).

#include "scripts/Design_55_55_title.h"
#include "scripts/GameHost.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace titlepages {

// One call of the run scene's `_customBlock_Draw`.
struct DrawnText {
    std::string text;
    double x = 0;
    double y = 0;
    int step = 0;
};

class TitlePagesTest : public gametest::GameTest {
protected:
    using ActorPtr = gametest::GameTest::ActorPtr;

    void SetUp() override;
    void TearDown() override;

    // Starts the game with the title and the stand-ins only, besides the classes kept; `configure` runs
    // before the engine starts. A kept achievement card replaces its stand-in.
    void startTitle(const std::function<void()>& configure = {});
    std::vector<std::string> keptClasses;

    scripts::Design_55_55_title& title();
    // Says the event to "title", as the other behaviours do.
    void say(const std::string& event);
    // A press: the key in `_action`, then the dispatcher.
    void press(const std::string& key);

    runtime::Dynamic game(const std::string& name) const;
    void setGame(const std::string& name, const runtime::Dynamic& value);
    // A new list or map of texts and numbers.
    static runtime::Dynamic list(std::initializer_list<runtime::Dynamic> items);
    static runtime::Dynamic map(std::initializer_list<std::pair<std::string, runtime::Dynamic>> entries);
    static std::vector<std::string> texts(const runtime::Dynamic& list);

    // Every Draw call since the start, in order.
    const std::vector<DrawnText>& drawn() const;
    // The last Draw call of the text.
    std::optional<DrawnText> drawnText(const std::string& text) const;
    // The texts drawn and neither removed nor cancelled: listed or still pending.
    std::vector<std::string> onScreen() const;
    // The texts the run scene lists in `_Draw`, without its placeholder.
    std::vector<std::string> listed() const;
    // The texts removed, in order.
    const std::vector<std::string>& removed() const;
    // The run scene's style list, without its first number entry.
    std::vector<std::string> styleList(const std::string& field) const;

    // The live actors of the type, with their animations.
    std::vector<std::string> animationsOf(const std::string& typeName) const;
    // The web addresses opened since the start.
    std::vector<std::string> opened() const;
    // The traces containing the part.
    std::vector<std::string> tracesWith(const std::string& part) const;

    // Whether a place is the one asked for: the engine makes a new actor on whole pixels, so the place may
    // also be the whole part of the one asked for, but never rounded up or otherwise moved.
    static ::testing::AssertionResult standsAt(std::pair<double, double> actual,
                                               std::pair<double, double> asked);
    static std::pair<double, double> placeOf(const ActorPtr& actor);

    std::string saveFolder;
};

} // namespace titlepages
