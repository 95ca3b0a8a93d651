#pragma once

#include "runtime/Object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::display {
class BitmapData;
class DisplayObject;
class Graphics;
} // namespace platform::display
namespace com::vantrel::utils::motion {
class TweenObject;
}

namespace com::vantrel::graphics::transitions {

// The colour of a transition given none: opaque black, as 0xAARRGGBB.
constexpr int opaqueBlack = static_cast<int>(0xFF000000u);

// A scene transition: the engine starts it, updates it every step and draws it every frame while it is
// active, and cleans it up when it is done. A plain one shows nothing; each kind overrides the four
// operations and shows itself only through objects on the engine's transition layer.
class Transition : public runtime::Object {
public:
    static const std::string IN;
    static const std::string OUT;
    static const std::string THROUGH;

    // Seconds. A transition of exactly no length is active and complete at once.
    explicit Transition(double duration);
    ~Transition() override;

    bool isActive() const { return active; }
    bool isComplete() const { return complete; }
    double getDuration() const { return duration; }
    // Clears `complete` only, so the transition can play again.
    void reset() { complete = false; }
    // Marks the end; the completion of the tween that drives a kind.
    void stop() { complete = true; }
    void deactivate() { active = false; }

    virtual void start() {}
    virtual void cleanup() {}
    // Once per fixed step while played; elapsed in ms.
    virtual void update(double elapsed) { (void)elapsed; }
    // Once per frame while played.
    virtual void draw() {}

    // Seconds.
    double duration;
    // "in" or "out" for the kinds that take one; empty for the others.
    std::string direction;
    // Set by a kind's start, cleared by deactivate.
    bool active;
    // Set by stop, cleared by reset.
    bool complete;

protected:
    // --- Shared by the kinds ---
    // The screen in the units of the engine's layers: scene pixels times Engine::SCALE.
    static double screenWidth();
    static double screenHeight();
    // A screen-sized bitmap (each side truncated), with the platform's defaults: every pixel opaque white.
    static std::shared_ptr<platform::display::BitmapData> newScreenBitmap();
    // Draws the engine's colour layer and then its scene layers into the image, over what it holds.
    static void drawScene(platform::display::BitmapData& image);
    // An opaque rectangle at (0, 0) in the colour's low 24 bits.
    static void fillRect(platform::display::Graphics& g, int color, double width, double height);
    static void addToLayer(const std::shared_ptr<platform::display::DisplayObject>& object);
    // Takes the object off the transition layer and forgets it.
    template <class T>
    static void removeFromLayer(std::shared_ptr<T>& object) {
        if (object) {
            removeChild(object);
            object.reset();
        }
    }
    // Stores the direction; anything but "in" and "out" is traced and leaves the transition complete.
    bool takeDirection(const std::string& value);
    // Makes stop the tween's completion; the tween must then be started over tweenDuration() ms with the
    // linear easing. A tween still running when this transition goes is cancelled, so it never calls back.
    void driveBy(std::shared_ptr<utils::motion::TweenObject> tween);
    // duration in ms, truncated toward zero; under 1 ms the tween finishes inside its start.
    int tweenDuration() const;

private:
    static void removeChild(const std::shared_ptr<platform::display::DisplayObject>& object);

    std::shared_ptr<utils::motion::TweenObject> m_driver;
};

} // namespace com::vantrel::graphics::transitions
