#pragma once

#include "platform/display/BlendMode.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Object.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::display {
class BitmapData;
class Graphics;
} // namespace platform::display

namespace com::vantrel::models {
class Actor;
class Font;
} // namespace com::vantrel::models

namespace com::vantrel::graphics {

// An entry of the text cache: a rendered text and the visits left before it is dropped.
struct TemporaryImage {
    int lifetime = 5;
    std::shared_ptr<platform::display::BitmapData> img;
};

// The drawing context handed to drawing listeners. Positions and sizes are scene pixels; the context
// works in drawing units (scene pixels times Engine::SCALE). Drawing for an actor that is not on the
// heads-up display follows the camera. Texts are rendered once and blitted from a cache while they are
// drawn every frame.
class G : public runtime::Object {
public:
    G();

    void resetGraphicsSettings();
    // Null keeps the current font.
    void setFont(const std::shared_ptr<models::Font>& newFont);
    void resetFont();
    void startGraphics();
    void endGraphics();
    void translate(double dx, double dy);
    void moveTo(double mx, double my);
    void translateToScreen();
    // Null acts as translateToScreen.
    void translateToActor(models::Actor* target);
    static std::string getCacheKey(std::string_view text, const models::Font& font, double alpha);
    void drawString(std::string_view text, double px, double py);
    void drawLine(double x1, double y1, double x2, double y2);
    void fillPixel(double px, double py);
    void drawRect(double px, double py, double w, double h);
    void fillRect(double px, double py, double w, double h);
    void drawRoundRect(double px, double py, double w, double h, double arc);
    void fillRoundRect(double px, double py, double w, double h, double arc);
    void drawCircle(double px, double py, double r);
    void fillCircle(double px, double py, double r);
    void beginFillPolygon();
    void beginDrawPolygon();
    void addPointToPolygon(double px, double py);
    void endDrawingPolygon();
    // Angle in radians, about the image's top-left corner.
    void drawImage(const std::shared_ptr<platform::display::BitmapData>& image, double px, double py,
                   double angle = 0);
    static int toARGB(int rgb, int a);

    // Ages the text cache by one frame; an entry not drawn for five visits is disposed.
    static void visitStringCache();
    static void resetStatics();

    std::shared_ptr<models::Font> defaultFont;
    platform::display::Graphics* graphics = nullptr;
    double x = 0;
    double y = 0;
    double scaleX;
    double scaleY;
    double alpha = 1;
    platform::display::BlendMode blendMode = platform::display::BlendMode::NORMAL;
    int strokeSize = 0;
    int fillColor = 0;
    int strokeColor = 0;
    std::shared_ptr<models::Font> font;
    platform::geom::Matrix mtx;
    platform::geom::Rectangle rect;
    platform::geom::Rectangle rect2;
    platform::geom::Point point;
    platform::geom::Point point2;
    bool drawPoly = false;
    int pointCounter = 0;
    double firstX = 0;
    double firstY = 0;
    bool drawActor = false;
    models::Actor* actor = nullptr;

    static std::map<std::string, TemporaryImage>& drawnStringCache();
    static std::vector<std::string>& drawnStringCacheKeys();

private:
    // Whether the drawing follows the camera now.
    bool followsCamera() const;
    void applyCamera(double sign);
    void placeOnActor(const models::Actor& target);
};

} // namespace com::vantrel::graphics
