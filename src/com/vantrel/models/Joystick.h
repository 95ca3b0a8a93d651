#pragma once

#include "platform/display/Sprite.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform::display {
class Bitmap;
}
namespace runtime {
class Registry;
}

namespace com::vantrel::models {

// An on-screen joystick worked by a finger or the mouse: an outer ring and a knob that follows the
// pointer within its travel. Callers poll its distance (0 to 1), direction (degrees) and pressed state by
// id. Positions given in scene units are multiplied by the asset scale; the images live on the root.
class Joystick : public platform::display::Sprite {
public:
    Joystick();

    // Image space: the root's units.
    platform::geom::Point center;
    double outerRadius = 0;
    double innerRadius = 0;
    // Pointer space, offset by the view offsets; only for a show-where-pressed joystick.
    std::optional<platform::geom::Rectangle> joystickBounds;
    // -1 when free; the mouse is touch 0.
    int joystickTouchID = -1;
    int id = 0;
    double joystickDistance = 0;
    double joystickDirection = 0;
    double joystickDefaultDirection = 0;
    int joystickType = 0;
    bool hideWhenReleased = false;
    std::shared_ptr<platform::display::Bitmap> outerImage;
    std::shared_ptr<platform::display::Bitmap> innerImage;
    double outerAlphaWhenReleased = 1.0;
    double outerAlphaWhenPressed = 1.0;
    double innerAlphaWhenReleased = 1.0;
    double innerAlphaWhenPressed = 1.0;
    bool isPressed = false;

    // Null until the first start; a missing table counts as empty.
    static std::unique_ptr<std::map<int, std::shared_ptr<Joystick>>> joystickMap;
    static int fixedCenter;
    static int showWherePressed;
    static int viewOffsetX;
    static int viewOffsetY;
    static bool initialized;

    static void resetStatics();
    static void addJoystick(int id, double x, double y, int kind = 0, double regionX = 0, double regionY = 0,
                            double regionWidth = 0, double regionHeight = 0, bool hideWhenReleased = false);
    static void removeJoystick(int id);
    static void setJoystickImage(int id, bool outer, const std::string& imageName);
    static void setJoystickCenter(int id, double x, double y);
    static double getJoystickCenter(int id, bool xWanted = true);
    static void setJoystickRadius(int id, double radius, bool outer = true);
    // True gives the inner radius, unlike setJoystickRadius.
    static double getJoystickRadius(int id, bool innerWanted = true);
    static double getJoystickDisDir(int id, bool distanceWanted = true);
    static bool isJoystickPressed(int id);
    static void setDefaultDirection(int id, double direction);
    static void alwaysHideRJ(int id);
    static void setTouchRegionForRJ(int id, double x = 0, double y = 0, double width = 0, double height = 0);
    // 1 x, 2 y, 3 width, any other the height, in setTouchRegionForRJ's units.
    static double getTouchRegionPropertyForRJ(int id, int property);
    static void setJoystickAlpha(int id, bool outer = true, double alpha = 1.0, bool released = true);
    // The image file for a name at the current asset scale.
    static std::string imagePath(const std::string& imageName);

    void start();
    void stop();
    // Stage pixels; other code may feed touches directly.
    void onBegin(double x, double y, int touchID);
    void onMove(double x, double y, int touchID);
    void onEnd(int touchID);

    static void registerClass(runtime::Registry& registry);

private:
    static Joystick* find(int id);
    void place(platform::display::Bitmap* image, double x, double y) const;
    void placeBoth();
    void setImagesVisible(bool visible) const;
    // Direction and distance of a pointer at q (root units), the knob placed accordingly.
    void follow(double qx, double qy);

    bool m_touchListeners = false;
    platform::events::ListenerPtr m_begin;
    platform::events::ListenerPtr m_move;
    platform::events::ListenerPtr m_end;
};

} // namespace com::vantrel::models
