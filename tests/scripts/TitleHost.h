#pragma once

// The title's tests: the real engine and content with the title behaviour, every other behaviour of the
// game left out, and small recording stand-ins where the title's rows need a neighbour: the run scene's
// text blocks (a text is listed 120 ms after it is drawn), the player's stat attributes, the reward card's
// `_id` and the particle's own recycling.

#include "runtime/Dynamic.h"
#include "scripts/GameHost.h"

#include <memory>
#include <string>
#include <vector>

namespace scripts {
class Design_55_55_title;
}

namespace titletest {

struct Shown {
    std::string text;
    double x;
    double y;
    int ms;
};

struct Snapshot {
    std::string type;
    std::string animation;
    double x;
    double y;
    int layer;
};

class TitleTest : public gametest::GameTest {
protected:
    void SetUp() override;
    // Starts the engine on the scene, and clears what its start logged.
    void startScene();
    scripts::Design_55_55_title& title();
    // Milliseconds of engine time since start.
    int now() const { return steps * 10; }

    runtime::Dynamic game(const std::string& name) const;
    void setGame(const std::string& name, const runtime::Dynamic& value);
    // A press: the key written to `_action` and the dispatcher said to, as the buttons do.
    void press(const std::string& key);
    // Every text drawn and removed through the run scene's blocks, with the engine time of the call.
    const std::vector<Shown>& drawn() const;
    const std::vector<Shown>& removed() const;
    std::vector<std::string> drawnTexts() const;
    // The texts the run scene lists now.
    std::vector<std::string> listed() const;
    // Live actors of the named types.
    std::vector<Snapshot> snapshot(const std::vector<std::string>& types) const;
    std::size_t count(const std::string& type) const { return liveOfType(type).size(); }
    // The message log entries containing the part, without their step.
    std::vector<std::string> said(std::string_view part) const;

public:
    static runtime::Dynamic list(std::initializer_list<runtime::Dynamic> items);
    static runtime::Dynamic map(std::initializer_list<std::pair<std::string, runtime::Dynamic>> entries);
};

} // namespace titletest
