/*
 * Draws shapes, images and text into the current Graphics object, in scene pixels that are scaled
 * and then moved by a running position x, y. Shapes are bracketed by startGraphics and
 * endGraphics, which shift that position by the camera and back; text and images subtract the
 * camera from coordinates of their own instead. Rendered texts live in a static map with a
 * parallel list of keys: drawString refills an entry's lifetime and visitStringCache runs it down.
 * The graphics pointer starts null and has to be set before drawing.
 */
#include "com/vantrel/graphics/G.h"

#include "com/vantrel/Config.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/graphics/fonts/BitmapFont.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace com::vantrel::graphics {

namespace {

void appendNumber(std::string& to, double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    to += buffer;
}

// Text "Hi" in font 3 at alpha 0.5 and SCALE 2 gives "Hi:3:0.5:2". Alpha and scale belong in the
// key because both are baked into the rendered image.
void appendCacheKey(std::string& key, std::string_view text, const models::Font& font, double alpha) {
    key.append(text);
    key += ':';
    char id[16];
    std::snprintf(id, sizeof id, "%d", font.ID);
    key += id;
    key += ':';
    appendNumber(key, alpha);
    key += ':';
    appendNumber(key, Engine::SCALE);
}

// The key of the text drawn now, built in place: a text drawn every frame looks its image up without
// allocating.
std::string& scratchKey() {
    static std::string key;
    return key;
}

int truncate(double value) {
    return static_cast<int>(std::trunc(value));
}

} // namespace

std::map<std::string, TemporaryImage>& G::drawnStringCache() {
    static std::map<std::string, TemporaryImage> cache;
    return cache;
}

std::vector<std::string>& G::drawnStringCacheKeys() {
    static std::vector<std::string> keys;
    return keys;
}

// scaleX and scaleY are copies taken here; a later change of Engine::SCALE does not reach them by
// itself.
G::G() : scaleX(Engine::SCALE), scaleY(Engine::SCALE) {
    defaultFont = std::make_shared<models::Font>(-1, 0, "", true);
    font = defaultFont;
}

// Leaves the position, the actor and blendMode as they are.
void G::resetGraphicsSettings() {
    alpha = 1;
    strokeSize = 0;
    fillColor = 0;
    strokeColor = 0;
    font = defaultFont;
}

void G::setFont(const std::shared_ptr<models::Font>& newFont) {
    if (newFont && newFont != font) {
        font = newFont;
    }
}

void G::resetFont() {
    font = defaultFont;
    if (defaultFont && defaultFont->fontScale != Engine::SCALE) {
        defaultFont->fontScale = Engine::SCALE;
    }
}

bool G::followsCamera() const {
    return drawActor && (!actor || !actor->isHUD);
}

// Changes x and y in place, so the calls with -1 and 1 must pair up, with the same actor, mode and
// camera in between. With cameraX 100, an x of 260 becomes 160 and then 260 again.
void G::applyCamera(double sign) {
    if (followsCamera()) {
        x += sign * Engine::cameraX;
        y += sign * Engine::cameraY;
    }
}

void G::startGraphics() {
    applyCamera(-1);
    if (strokeSize != 0) {
        graphics->lineStyle(strokeSize * Engine::SCALE, static_cast<std::uint32_t>(strokeColor), alpha);
    } else {
        graphics->lineStyle();
    }
}

void G::endGraphics() {
    applyCamera(1);
    graphics->lineStyle();
}

void G::translate(double dx, double dy) {
    x += dx * scaleX;
    y += dy * scaleY;
}

// A smoothly moving actor is placed by its drawn position, taken back from the centre to the
// corner: drawX 100, cacheWidth 33 and no offset give 100 - 16 = 84, or 168 at scale 2.
void G::placeOnActor(const models::Actor& target) {
    double left = target.colX;
    double top = target.colY;
    if (target.smoothMove) {
        left = target.drawX - std::floor(target.cacheWidth / 2) - target.currOffset.x;
        top = target.drawY - std::floor(target.cacheHeight / 2) - target.currOffset.y;
    }
    x = left * scaleX;
    y = top * scaleY;
}

// On the screen or on an actor the position is set afresh, so repeated calls do not add up. In
// actor mode without an actor there is no corner to start from, and the move adds to the current
// position, as translate does.
void G::moveTo(double mx, double my) {
    if (!drawActor) {
        x = mx * scaleX;
        y = my * scaleY;
        return;
    }
    if (actor) {
        placeOnActor(*actor);
    }
    x += mx * scaleX;
    y += my * scaleY;
}

void G::translateToScreen() {
    drawActor = false;
    actor = nullptr;
    x = 0;
    y = 0;
}

void G::translateToActor(models::Actor* target) {
    if (!target) {
        translateToScreen();
        return;
    }
    drawActor = true;
    actor = target;
    placeOnActor(*target);
}

std::string G::getCacheKey(std::string_view text, const models::Font& font, double alpha) {
    std::string key;
    appendCacheKey(key, text, font, alpha);
    return key;
}

void G::drawString(std::string_view text, double px, double py) {
    if (!font) {
        resetFont();
    }
    double left = px * scaleX + x;
    double top = py * scaleY + y;
    if (followsCamera()) {
        left -= Engine::cameraX;
        top -= Engine::cameraY;
    }
    // The fill's matrix and the rectangle below share the same corner, so the image's first pixel
    // lands on the rectangle's top left.
    mtx.identity();
    mtx.translate(left, top);
    std::string& key = scratchKey();
    key.clear();
    appendCacheKey(key, text, *font, alpha);
    auto& cache = drawnStringCache();
    std::shared_ptr<platform::display::BitmapData> image;
    if (auto found = cache.find(key); found != cache.end()) {
        // Being drawn buys the entry five more visits of visitStringCache.
        found->second.lifetime = 5;
        image = found->second.img;
    } else {
        // A font whose glyphs never loaded draws nothing.
        const fonts::BitmapFont* bitmapFont = font->font.get();
        if (!bitmapFont) {
            return;
        }
        const int w = bitmapFont->getDrawnWidth(text, font->fontScale);
        const int h = truncate(bitmapFont->getFontHeight() * font->fontScale);
        // Empty results leave before an image is made and are not cached, so such a text is
        // measured again at its next drawing.
        if (w <= 0 || h <= 0) {
            return;
        }
        image = std::make_shared<platform::display::BitmapData>(w, h, true, 0);
        font->font->renderToImg(image, text, 0, alpha, 0, 0, font->fontScale, 0, false);
        cache.emplace(key, TemporaryImage{5, image});
        // visitStringCache walks only this list; an entry missing from it would never age or be
        // dropped.
        drawnStringCacheKeys().push_back(key);
    }
    graphics->beginBitmapFill(image, &mtx, false, Config::antialias);
    graphics->drawRect(left, top, image->width(), image->height());
    graphics->endFill();
}

void G::drawLine(double x1, double y1, double x2, double y2) {
    startGraphics();
    graphics->moveTo(x1 * scaleX + x, y1 * scaleY + y);
    graphics->lineTo(x2 * scaleX + x, y2 * scaleY + y);
    endGraphics();
}

void G::fillPixel(double px, double py) {
    startGraphics();
    // Removes the outline startGraphics may have set, which would enlarge the pixel. Corner and
    // size are cut to whole units: at SCALE 1.5, px 3 lands at 4 with size 1.
    graphics->lineStyle();
    graphics->beginFill(static_cast<std::uint32_t>(fillColor), alpha);
    const double size = truncate(Engine::SCALE);
    graphics->drawRect(truncate(px * Engine::SCALE) + x, truncate(py * Engine::SCALE) + y, size, size);
    graphics->endFill();
    endGraphics();
}

void G::drawRect(double px, double py, double w, double h) {
    startGraphics();
    graphics->drawRect(px * scaleX + x, py * scaleY + y, w * scaleX, h * scaleY);
    endGraphics();
}

void G::fillRect(double px, double py, double w, double h) {
    // The stroke set here stays on during the fill, so a strokeSize other than 0 gives the
    // rectangle a border as well.
    startGraphics();
    graphics->beginFill(static_cast<std::uint32_t>(fillColor), alpha);
    graphics->drawRect(px * scaleX + x, py * scaleY + y, w * scaleX, h * scaleY);
    graphics->endFill();
    endGraphics();
}

void G::drawRoundRect(double px, double py, double w, double h, double arc) {
    startGraphics();
    // The corner size is in drawing units already.
    graphics->drawRoundRect(px * scaleX + x, py * scaleY + y, w * scaleX, h * scaleY, arc, arc);
    endGraphics();
}

void G::fillRoundRect(double px, double py, double w, double h, double arc) {
    startGraphics();
    graphics->beginFill(static_cast<std::uint32_t>(fillColor), alpha);
    graphics->drawRoundRect(px * scaleX + x, py * scaleY + y, w * scaleX, h * scaleY, arc, arc);
    graphics->endFill();
    endGraphics();
}

void G::drawCircle(double px, double py, double r) {
    startGraphics();
    graphics->drawCircle(px * scaleX + x, py * scaleY + y, r * scaleX);
    endGraphics();
}

void G::fillCircle(double px, double py, double r) {
    startGraphics();
    graphics->beginFill(static_cast<std::uint32_t>(fillColor), alpha);
    graphics->drawCircle(px * scaleX + x, py * scaleY + y, r * scaleX);
    graphics->endFill();
    endGraphics();
}

// The camera shift made here lasts until endDrawingPolygon, so other drawing calls must not come
// between. The fill itself begins only with the first point.
void G::beginFillPolygon() {
    drawPoly = false;
    startGraphics();
    graphics->moveTo(x, y);
    pointCounter = 0;
}

void G::beginDrawPolygon() {
    drawPoly = true;
    startGraphics();
    graphics->moveTo(x, y);
    pointCounter = 0;
}

void G::addPointToPolygon(double px, double py) {
    const double sx = px * scaleX;
    const double sy = py * scaleY;
    if (pointCounter == 0) {
        // Kept without x and y, which are added again when endDrawingPolygon draws the closing
        // line back to this point.
        firstX = sx;
        firstY = sy;
        graphics->moveTo(x + sx, y + sy);
        if (!drawPoly) {
            graphics->beginFill(static_cast<std::uint32_t>(fillColor), alpha);
        }
    }
    ++pointCounter;
    graphics->lineTo(x + sx, y + sy);
}

void G::endDrawingPolygon() {
    if (pointCounter >= 2) {
        graphics->lineTo(x + firstX, y + firstY);
        if (!drawPoly) {
            graphics->endFill();
        }
    }
    // Runs whatever the number of points, since it undoes the camera shift of the begin call.
    endGraphics();
}

void G::drawImage(const std::shared_ptr<platform::display::BitmapData>& image, double px, double py,
                  double angle) {
    if (!image) {
        return;
    }
    point.x = px * scaleX + x;
    point.y = py * scaleY + y;
    if (followsCamera()) {
        point.x -= Engine::cameraX;
        point.y -= Engine::cameraY;
    }
    mtx.identity();
    // Rotating before translating turns the image about its own corner; the other order would
    // swing its position around the origin.
    mtx.rotate(angle);
    mtx.translate(point.x, point.y);
    rect.setTo(0, 0, image->width(), image->height());
    std::shared_ptr<platform::display::BitmapData> shown = image;
    if (alpha != 1) {
        rect2.setTo(0, 0, image->width(), image->height());
        point2.setTo(0, 0);
        // The mask is one even opacity: alpha 0.5 gives truncate(127.5) = 127, so 0x7F000000. The
        // fading goes into a copy because the caller's image is shared.
        const auto mask = std::make_shared<platform::display::BitmapData>(
            image->width(), image->height(), true, static_cast<std::uint32_t>(truncate(alpha * 255)) << 24);
        auto copy = std::make_shared<platform::display::BitmapData>(image->width(), image->height(), true, 0);
        copy->copyPixels(image, rect2, point2, mask, &point2, true);
        shown = copy;
    }
    if (angle == 0) {
        graphics->beginBitmapFill(shown, &mtx);
        graphics->drawRect(point.x, point.y, shown->width(), shown->height());
        graphics->endFill();
        return;
    }
    // A clear border keeps the turned edges from smearing the outermost texels outwards.
    auto bordered =
        std::make_shared<platform::display::BitmapData>(shown->width() + 2, shown->height() + 2, true, 0);
    // A 10 by 6 image becomes 12 by 8, with its pixels starting at (1, 1) and one clear texel on
    // every side.
    bordered->copyPixels(shown, shown->rect(), platform::geom::Point{1, 1});
    graphics->beginBitmapFill(bordered, &mtx, false, Config::antialias);
    // The bounding box of the turned, bordered image, so that the whole image shows at its point.
    const platform::geom::Rectangle box = mtx.transformRect(bordered->rect());
    graphics->drawRect(box.x, box.y, box.width, box.height);
    graphics->endFill();
}

int G::toARGB(int rgb, int a) {
    // Unsigned arithmetic avoids signed overflow: 0x112233 with 255 gives 0xFF112233, a negative
    // int. The top byte of rgb must be 0, or it adds into the alpha.
    return static_cast<int>(static_cast<std::uint32_t>(rgb) + (static_cast<std::uint32_t>(a) << 24));
}

void G::visitStringCache() {
    auto& cache = drawnStringCache();
    auto& keys = drawnStringCacheKeys();
    // Going backwards makes removal by swapping cheap and correct: with keys A, B, C, dropping A
    // moves C into its slot, and C has already been aged in this visit.
    for (int i = static_cast<int>(keys.size()) - 1; i >= 0; --i) {
        const auto found = cache.find(keys[std::size_t(i)]);
        if (found == cache.end()) {
            continue;
        }
        if (--found->second.lifetime > 0) {
            continue;
        }
        if (found->second.img) {
            found->second.img->dispose();
        }
        cache.erase(found);
        if (std::size_t(i) + 1 != keys.size()) {
            keys[std::size_t(i)] = std::move(keys.back());
        }
        keys.pop_back();
    }
}

void G::resetStatics() {
    // Nothing fills the font cache; the text cache is kept.
}

} // namespace com::vantrel::graphics
