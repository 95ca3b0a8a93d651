/*
 * Lets scripts change backgrounds and layers, make and edit bitmaps, show them on actors, layers
 * or the HUD, tween them, and turn them into text and back. Many image methods take scene pixels
 * and convert them to image pixels through one helper when autoscaling is on. Shown images are
 * tracked twice, as a child of their container and in its attachedImages list, so attaching begins
 * by removing the image from its old place. The text form is width, height and Base64 pixel bytes,
 * separated by semicolons.
 */
#include "com/vantrel/Config.h"
#include "com/vantrel/Data.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/Universal.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/BitmapWrapper.h"
#include "com/vantrel/graphics/fonts/BitmapFont.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "com/vantrel/models/Scene.h"
#include "com/vantrel/models/background/ColorBackground.h"
#include "com/vantrel/models/background/GradientBackground.h"
#include "com/vantrel/models/background/ImageBackground.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/models/scene/TileLayer.h"
#include "com/vantrel/models/scene/layers/BackgroundLayer.h"
#include "com/vantrel/utils/detail/Truncate.h"
#include "com/vantrel/utils/motion/Easing.h"
#include "com/vantrel/utils/motion/Linear.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "com/vantrel/utils/motion/TweenFloat2.h"
#include "platform/bytes/ByteArray.h"
#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "platform/display/Shape.h"
#include "platform/display/Stage.h"
#include "platform/net/Loader.h"
#include "platform/utils/Assets.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>

namespace com::vantrel::behavior {

using models::background::ColorBackground;
using models::scene::Layer;
using models::scene::layers::BackgroundLayer;
using platform::display::BitmapData;
using platform::display::BlendMode;
using platform::geom::Matrix;
using platform::geom::Point;
using platform::geom::Rectangle;
using utils::detail::truncToInt;

// A character's position is its 6-bit value, for writing and for reading, so reordering this
// string would make texts saved earlier decode to other bytes.
const std::string Script::BASE_64_ENCODINGS =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
const std::string Script::BASE_64_PADDING = "=";

namespace {

// Full alpha in the top byte. Script colors are combined with it because a plain RGB value would
// otherwise be written as fully transparent.
constexpr std::uint32_t OPAQUE = 0xff000000u;

// Scene pixels to image pixels while autoscaling.
int scaled(int value) {
    // Cuts the fraction off, so a small size can become 0: a width of 1 at a SCALE of 0.5 gives 0.
    return Script::imageApiAutoscale ? truncToInt(value * Engine::SCALE) : value;
}

Rectangle area(int x, int y, int width, int height) {
    // The casts are required, as brace initialization rejects int to double as a narrowing
    // conversion.
    return {double(x), double(y), double(width), double(height)};
}

std::shared_ptr<BitmapData> onePixel() {
    return std::make_shared<BitmapData>(1, 1);
}

// Uses the engine without a test; callers must have checked that there is one.
void addLayer(const std::shared_ptr<models::scene::layers::RegularLayer>& layer, int order) {
    Engine::engine->insertLayer(layer, order);
}

// Flips by scaling with -1 and then moving the result back into view. At width 10, x becomes 10 -
// x, so the column from 0 to 1 lands on 9 to 10. The flipped picture is built in a copy, since
// drawing an image onto itself could read pixels already overwritten, and is then copied back so
// that holders of this bitmap see the change.
void mirror(const std::shared_ptr<BitmapData>& image, double scaleX, double scaleY) {
    if (!image) {
        return;
    }
    auto copy = std::make_shared<BitmapData>(image->width(), image->height(), true, 0);
    Matrix matrix;
    matrix.scale(scaleX, scaleY);
    matrix.translate(scaleX < 0 ? image->width() : 0, scaleY < 0 ? image->height() : 0);
    copy->draw(image, &matrix);
    image->copyPixels(copy, copy->rect(), Point{0, 0});
}

// The width (or height) of the part of a mask of size `mask`, placed at `at`, that lies on `whole`.
int maskSpan(int at, int whole, int mask) {
    if (at < 0) {
        return at > whole - mask ? whole : mask + at;
    }
    return at > whole - mask ? whole - at : mask;
}

void setParentPlace(const Script::ImageDisplay& img, int x, int y) {
    img->set_imgX(x);
    img->set_imgY(y);
    img->set_smoothing(Config::antialias);
}

template <class Run>
void withIndex(const Script::ImageDisplay& img, Run run) {
    if (!img || !img->parent()) {
        return;
    }
    run(*img->parent(), img->parent()->getChildIndex(img.get()));
}

// Tweens are timed in whole milliseconds: 1.5 seconds becomes 1500, and anything under a
// millisecond becomes 0.
int durationOf(double seconds) {
    return truncToInt(seconds * 1000);
}

const utils::motion::EasingFunction* easingOr(Script::Easing easing) {
    return easing ? easing : utils::motion::Easing::linear;
}

// The leading integer of a text, as a script's number reading takes it; 0 when there is none.
long long leadingInteger(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size() && (text[start] == ' ' || text[start] == '\t')) {
        ++start;
    }
    long long value = 0;
    const char* first = text.data() + start;
    if (start < text.size() && text[start] == '+') {
        ++first;
    }
    const auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
    // A number too long for the type becomes a huge value with its sign kept instead of 0, so a
    // size check still sees it as too large.
    if (error == std::errc::result_out_of_range) {
        return first < text.data() + text.size() && *first == '-' ? -(1LL << 40) : (1LL << 40);
    }
    (void)end;
    return error == std::errc{} ? value : 0;
}

} // namespace

// --- Backgrounds ---

void Script::setColorBackground(int color, int color2) {
    Engine* owner = Engine::engine;
    if (!owner || !owner->colorLayer) {
        return;
    }
    // Cleared before anything else, so a transparent first color leaves the layer empty and the
    // old fill cannot show through.
    owner->colorLayer->graphics().clear();
    if (color == ColorBackground::TRANSPARENT) {
        return;
    }
    // A transparent second color means there is no gradient, and the first color fills the layer
    // alone.
    if (color2 == ColorBackground::TRANSPARENT) {
        owner->setColorBackground(std::make_shared<ColorBackground>(color));
    } else {
        owner->setColorBackground(std::make_shared<models::background::GradientBackground>(color, color2));
    }
}

// A null layer means every background layer of the engine. A layer that is given but is not a
// background is left alone, and does not fall back to the others.
void Script::setScrollSpeedForBackground(const LayerPtr& layer, double xSpeed, double ySpeed) {
    if (layer) {
        if (auto* background = dynamic_cast<BackgroundLayer*>(layer.get())) {
            background->setScrollSpeed(xSpeed, ySpeed);
        }
        return;
    }
    if (!Engine::engine) {
        return;
    }
    for (const auto& each : Engine::engine->backgroundLayers) {
        if (auto* background = dynamic_cast<BackgroundLayer*>(each.get())) {
            background->setScrollSpeed(xSpeed, ySpeed);
        }
    }
}

void Script::setScrollFactorForLayer(const LayerPtr& layer, double scrollFactorX, double scrollFactorY) {
    if (auto* background = dynamic_cast<BackgroundLayer*>(layer.get())) {
        background->setScrollFactor(scrollFactorX, scrollFactorY);
    } else if (auto* actorLayer = dynamic_cast<Layer*>(layer.get())) {
        actorLayer->scrollFactorX = scrollFactorX;
        actorLayer->scrollFactorY = scrollFactorY;
    }
}

namespace {

std::shared_ptr<models::background::ImageBackground> imageBackgroundNamed(const std::string& name) {
    // Gives null when the name belongs to a resource of another kind, which makes the callers do
    // nothing.
    return std::dynamic_pointer_cast<models::background::ImageBackground>(Data::get()->resourceMap.get(name));
}

} // namespace

void Script::changeBackground(const LayerPtr& layer, const std::string& backgroundName) {
    auto* background = dynamic_cast<BackgroundLayer*>(layer.get());
    if (!background) {
        return;
    }
    if (auto resource = imageBackgroundNamed(backgroundName)) {
        background->reload(resource->ID);
    }
}

void Script::changeBackgroundImage(const LayerPtr& layer, const Image& image) {
    if (auto* background = dynamic_cast<BackgroundLayer*>(layer.get()); background && image) {
        background->setImage(image);
    }
}

void Script::addBackground(const std::string& backgroundName, const std::string& layerName, int order) {
    auto resource = Engine::engine ? imageBackgroundNamed(backgroundName) : nullptr;
    if (!resource) {
        return;
    }
    auto layer = std::make_shared<BackgroundLayer>(Engine::engine->getNextLayerID(), layerName, order, 0, 0,
                                                   1, BlendMode::NORMAL, resource->ID, false);
    // Loading comes before insertion, so the engine receives a layer that already has its picture.
    layer->load();
    addLayer(layer, order);
}

void Script::addBackgroundFromImage(const Image& image, bool tiled, const std::string& layerName, int order) {
    if (!image || !Engine::engine) {
        return;
    }
    // The picture comes from the caller, so -1 takes the place of a resource ID and loadFromImg
    // replaces the usual load.
    auto layer = std::make_shared<BackgroundLayer>(Engine::engine->getNextLayerID(), layerName, order, 0, 0,
                                                   1, BlendMode::NORMAL, -1, false);
    layer->loadFromImg(image, tiled);
    addLayer(layer, order);
}

void Script::addTileLayer(const std::string& layerName, int order) {
    Engine* owner = Engine::engine;
    if (!owner || !owner->scene) {
        return;
    }
    const models::Scene& scene = *owner->scene;
    const int id = owner->getNextLayerID();
    // Whole tiles only: a scene 650 wide with tiles of 32 gets 20 columns. A tile size of 0 gives
    // 0 columns or rows instead of a division by zero.
    const int cols = scene.tileWidth > 0 ? scene.sceneWidth / scene.tileWidth : 0;
    const int rows = scene.tileHeight > 0 ? scene.sceneHeight / scene.tileHeight : 0;
    auto tiles = std::make_shared<models::scene::TileLayer>(id, owner->scene.get(), cols, rows);
    tiles->setName(layerName);
    // The tile layer and the layer wrapped around it share one ID, so getNextLayerID is called
    // just once.
    addLayer(std::make_shared<Layer>(id, layerName, order, 1, 1, 1, BlendMode::NORMAL, tiles), order);
}

// --- Making and reading images ---

Script::Image Script::newImage(int width, int height) {
    return std::make_shared<BitmapData>(scaled(width), scaled(height), true, 0);
}

Script::Image Script::captureScreenshot() {
    platform::display::Stage* stage = Engine::stage;
    if (!stage) {
        return nullptr;
    }
    auto image = std::make_shared<BitmapData>(stage->stageWidth(), stage->stageHeight());
    // The draw call needs shared ownership of what it draws. A stage not held by a shared_ptr
    // yields null here, and the engine's root is drawn instead; if that fails too, the new bitmap
    // is returned with nothing drawn on it.
    std::shared_ptr<platform::display::DisplayObject> whole = stage->weak_from_this().lock();
    if (!whole && Engine::engine && Engine::engine->root) {
        whole = Engine::engine->root->weak_from_this().lock();
    }
    if (whole) {
        image->draw(whole, nullptr, nullptr, BlendMode::NORMAL, nullptr, Config::antialias);
    }
    return image;
}

Script::Image Script::getImageForActor(const std::shared_ptr<models::Actor>& actor) {
    return actor ? actor->getCurrentImage() : nullptr;
}

Script::Image Script::getExternalImage(const std::string& fileName) {
    // The asset library serves only manifest entries, so no name reaches outside the asset folder.
    return platform::utils::Assets::getBitmapData("assets/data/" + fileName, false);
}

void Script::loadImageFromURL(const std::string& url, const runtime::Dynamic& onComplete) {
    (void)onComplete;
    platform::net::Loader loader;
    loader.load(platform::net::URLRequest(url));
}

Script::Image Script::getSubImage(const Image& image, int x, int y, int width, int height) {
    x = scaled(x);
    y = scaled(y);
    width = scaled(width);
    height = scaled(height);
    // Checked after scaling, in image pixels. Only the top left corner must lie inside the image;
    // an area reaching past the right or bottom edge is accepted and the result keeps the
    // requested size. A refused request gives a 1 x 1 image, not null.
    if (!image || width <= 0 || height <= 0 || x < 0 || y < 0 || x >= image->width() ||
        y >= image->height()) {
        return onePixel();
    }
    auto part = std::make_shared<BitmapData>(width, height);
    part->copyPixels(image, area(x, y, width, height), Point{0, 0});
    return part;
}

Script::Image Script::resizeImage(const Image& image, double xScale, double yScale, bool smoothing) {
    if (!image) {
        return nullptr;
    }
    // The factors apply to the bitmap's real pixels, without autoscaling, and fractions are
    // dropped: 5 pixels at 0.5 become 2.
    auto resized = std::make_shared<BitmapData>(truncToInt(image->width() * xScale),
                                                truncToInt(image->height() * yScale), true, 0);
    Matrix matrix;
    matrix.scale(xScale, yScale);
    resized->draw(image, &matrix, nullptr, BlendMode::NORMAL, nullptr, smoothing);
    return resized;
}

// A missing image gives 0, which a caller cannot tell apart from a black pixel.
int Script::imageGetPixel(const Image& image, int x, int y) {
    return image ? static_cast<int>(image->getPixel(scaled(x), scaled(y))) : 0;
}

// --- Drawing into images ---

void Script::drawImageOnImage(const Image& source, const Image& dest, int x, int y,
                              std::optional<BlendMode> blendMode) {
    if (!source || !dest) {
        return;
    }
    x = scaled(x);
    y = scaled(y);
    // An explicit NORMAL takes the direct pixel copy, whose last argument blends by alpha so that
    // transparent source pixels do not erase the target. An empty blendMode does not equal NORMAL,
    // so it goes through draw below, with NORMAL as its mode.
    if (blendMode == BlendMode::NORMAL) {
        dest->copyPixels(source, source->rect(), Point{double(x), double(y)}, nullptr, nullptr, true);
        return;
    }
    Matrix matrix;
    matrix.translate(x, y);
    dest->draw(source, &matrix, nullptr, blendMode.value_or(BlendMode::NORMAL), nullptr, false);
}

void Script::drawTextOnImage(const Image& image, const std::string& text, int x, int y,
                             const std::shared_ptr<models::Font>& font) {
    if (!image || !font || !font->font) {
        return;
    }
    font->font->renderToImg(image, text, 0, 1, scaled(x), scaled(y), font->fontScale, 0, false);
}

void Script::clearImage(const Image& image) {
    if (image) {
        // Zero is transparent as well as black, so on a bitmap with alpha this erases the picture.
        image->fillRect(image->rect(), 0);
    }
}

void Script::clearImagePartially(const Image& image, int x, int y, int width, int height) {
    if (image) {
        image->fillRect(area(scaled(x), scaled(y), scaled(width), scaled(height)), 0);
    }
}

void Script::fillImage(const Image& image, int color) {
    if (image) {
        image->fillRect(image->rect(), static_cast<std::uint32_t>(color) | OPAQUE);
    }
}

void Script::filterImage(const Image& image, const std::shared_ptr<platform::filters::BitmapFilter>& filter) {
    if (image && filter) {
        image->applyFilter(image, image->rect(), Point{0, 0}, filter);
    }
}

void Script::imageSetPixel(const Image& image, int x, int y, int color) {
    if (!image) {
        return;
    }
    const std::uint32_t argb = static_cast<std::uint32_t>(color) | OPAQUE;
    if (!imageApiAutoscale || Engine::SCALE == 1) {
        image->setPixel32(x, y, argb);
        return;
    }
    // The width is the difference of two truncated edges, so neighboring pixels meet without gap
    // or overlap. At a SCALE of 1.5, x = 0 covers 0 to 1 and x = 1 covers 1 to 3; scaling the
    // width by itself would give 1 each time and leave column 2 unpainted.
    const int left = truncToInt(x * Engine::SCALE);
    const int top = truncToInt(y * Engine::SCALE);
    const int right = truncToInt((x + 1) * Engine::SCALE);
    const int bottom = truncToInt((y + 1) * Engine::SCALE);
    image->fillRect(area(left, top, right - left, bottom - top), argb);
}

void Script::imageSwapColor(const Image& image, int oldColor, int newColor) {
    if (image) {
        // The full mask compares alpha along with color, so only fully opaque pixels of the old
        // color are replaced. Half transparent ones keep their color.
        image->threshold(image, image->rect(), Point{0, 0},
                         "==", static_cast<std::uint32_t>(oldColor) | OPAQUE,
                         static_cast<std::uint32_t>(newColor) | OPAQUE, 0xffffffffu, true);
    }
}

void Script::flipImageHorizontal(const Image& image) {
    mirror(image, -1, 1);
}

void Script::flipImageVertical(const Image& image) {
    mirror(image, 1, -1);
}

void Script::clearImageUsingMask(const Image& dest, const Image& mask, int x, int y) {
    if (!dest || !mask) {
        return;
    }
    x = scaled(x);
    y = scaled(y);
    const int width = maskSpan(x, dest->width(), mask->width());
    const int height = maskSpan(y, dest->height(), mask->height());
    if (width <= 0 || height <= 0) {
        return;
    }
    // With a negative x or y the mask begins partly outside the target, so its first -x columns or
    // -y rows are skipped. At x = -3 the mask is read from column 3 and the target from column 0.
    const Rectangle maskArea = area(x < 0 ? -x : 0, y < 0 ? -y : 0, width, height);
    const Rectangle destArea = area(std::max(x, 0), std::max(y, 0), width, height);
    const auto maskBytes = mask->getPixels(maskArea);
    std::vector<std::uint8_t> bytes = dest->getPixels(destArea)->vector();
    const std::vector<std::uint8_t>& alphas = maskBytes->vector();
    // Both areas are clipped alike; the shorter list bounds the walk.
    const std::size_t count = std::min(bytes.size(), alphas.size());
    // Pixels are four bytes with alpha first, so steps of 4 touch only alpha. Using 256 and a
    // shift avoids a division: under a mask alpha of 255 an alpha of 255 becomes 0, under 128 it
    // becomes 127, and under 0 it stays 255.
    for (std::size_t i = 0; i + 3 < count; i += 4) {
        bytes[i] = static_cast<std::uint8_t>(((256 - alphas[i]) * bytes[i]) >> 8);
    }
    platform::bytes::ByteArray written(std::move(bytes));
    dest->setPixels(destArea, written);
}

void Script::retainImageUsingMask(const Image& dest, const Image& mask, int x, int y) {
    if (dest && mask) {
        constexpr int alpha = 8;
        // Overwrites the target's alpha with the mask's instead of multiplying the two. Target
        // pixels outside the mask's rectangle keep the alpha they had.
        dest->copyChannel(mask, mask->rect(), Point{double(scaled(x)), double(scaled(y))}, alpha, alpha);
    }
}

// --- Showing images ---

void Script::attachImageToActor(const ImageDisplay& img, const std::shared_ptr<models::Actor>& actor, int x,
                                int y, int pos) {
    if (!img || !actor) {
        return;
    }
    // Must come first: it takes the image out of the old holder's attachedImages, which would
    // otherwise still list an image it no longer shows.
    removeImage(img);
    actor->addChild(img);
    // A pos of 2 puts the image behind the actor's other children; other values leave it in front.
    if (pos == 2) {
        actor->setChildIndex(img, 0);
    }
    // Shares the actor's anchor, which follows its animation.
    img->cacheParentAnchor = std::shared_ptr<Point>(actor, &actor->cacheAnchor);
    setParentPlace(img, x, y);
    actor->attachedImages.push_back(img);
}

void Script::attachImageToHUD(const ImageDisplay& img, int x, int y) {
    Engine* owner = Engine::engine;
    if (!img || !owner || !owner->hudLayer) {
        return;
    }
    removeImage(img);
    owner->hudLayer->addChild(img);
    owner->hudLayer->attachedImages.push_back(img);
    setParentPlace(img, x, y);
}

void Script::attachImageToLayer(const ImageDisplay& img, const LayerPtr& layer, int x, int y, int pos) {
    auto* target = dynamic_cast<Layer*>(layer.get());
    if (!img || !target) {
        return;
    }
    removeImage(img);
    if (pos == 2) {
        target->addChildAt(img, 0);
    } else {
        target->addChild(img);
    }
    auto& list = target->attachedImages;
    if (std::find(list.begin(), list.end(), img) == list.end()) {
        list.push_back(img);
    }
    setParentPlace(img, x, y);
}

void Script::removeImage(const ImageDisplay& img) {
    if (!img || !img->parent()) {
        return;
    }
    platform::display::DisplayObjectContainer* parent = img->parent();
    std::vector<std::shared_ptr<platform::display::DisplayObject>>* list = nullptr;
    // The attachedImages list belongs to the concrete holder, so the parent's type decides which
    // one to search. For a parent of another type there is no list to update and the image only
    // leaves the display.
    if (auto* actor = dynamic_cast<models::Actor*>(parent)) {
        list = &actor->attachedImages;
    } else if (auto* layer = dynamic_cast<Layer*>(parent)) {
        list = &layer->attachedImages;
    }
    if (list) {
        if (auto found = std::find(list->begin(), list->end(), img); found != list->end()) {
            list->erase(found);
        }
    }
    parent->removeChild(img);
}

void Script::setXForImage(const ImageDisplay& img, double value) {
    if (img) {
        img->set_imgX(value);
    }
}

void Script::setYForImage(const ImageDisplay& img, double value) {
    if (img) {
        img->set_imgY(value);
    }
}

void Script::setOriginForImage(const ImageDisplay& img, double x, double y) {
    if (img) {
        img->setOrigin(x, y);
    }
}

// Index 0 is the back. An order outside the existing children is ignored, not clamped, so the
// image stays where it is.
void Script::setOrderForImage(const ImageDisplay& img, int order) {
    withIndex(img, [&](platform::display::DisplayObjectContainer& parent, int) {
        if (order >= 0 && order < parent.numChildren()) {
            parent.setChildIndex(img, order);
        }
    });
}

int Script::getOrderForImage(const ImageDisplay& img) {
    // Stays -1 when the image is null or has no parent, as the callback is then not run.
    int order = -1;
    withIndex(img, [&](platform::display::DisplayObjectContainer&, int index) { order = index; });
    return order;
}

void Script::bringImageBack(const ImageDisplay& img) {
    withIndex(img, [&](platform::display::DisplayObjectContainer& parent, int index) {
        if (index > 0) {
            parent.setChildIndex(img, index - 1);
        }
    });
}

void Script::bringImageForward(const ImageDisplay& img) {
    withIndex(img, [&](platform::display::DisplayObjectContainer& parent, int index) {
        if (index + 1 < parent.numChildren()) {
            parent.setChildIndex(img, index + 1);
        }
    });
}

void Script::bringImageToBack(const ImageDisplay& img) {
    withIndex(img,
              [&](platform::display::DisplayObjectContainer& parent, int) { parent.setChildIndex(img, 0); });
}

// The last valid index is one less than the child count, because the image itself is among the
// children counted.
void Script::bringImagetoFront(const ImageDisplay& img) {
    withIndex(img, [&](platform::display::DisplayObjectContainer& parent, int) {
        parent.setChildIndex(img, parent.numChildren() - 1);
    });
}

void Script::setFilterForImage(const ImageDisplay& img,
                               const std::shared_ptr<platform::filters::BitmapFilter>& filter) {
    if (img && img->img) {
        // This is a copy, so the new filter takes effect only once the list is handed back through
        // setFilters. Filters already there are kept and run before the new one.
        auto list = img->img->filters();
        list.push_back(filter);
        img->img->setFilters(list);
    }
}

void Script::clearFiltersForImage(const ImageDisplay& img) {
    if (img && img->img) {
        img->img->setFilters({});
    }
}

// --- Image tweens ---

void Script::fadeImageTo(const ImageDisplay& img, double value, double duration, Easing easing) {
    if (img) {
        // Starts from the current alpha, so a fade begun in the middle of another continues from
        // the value reached without a jump.
        img->get_tweenProps().alpha->tween(img->alpha(), value, easingOr(easing), durationOf(duration));
    }
}

void Script::growImageTo(const ImageDisplay& img, double scaleX, double scaleY, double duration,
                         Easing easing) {
    if (img) {
        // Each axis passes its start and then its target, x before y, and both run in one tween so
        // they end together.
        img->get_tweenProps().scaleXY->tween(img->scaleX(), scaleX, img->scaleY(), scaleY, easingOr(easing),
                                             durationOf(duration));
    }
}

void Script::spinImageTo(const ImageDisplay& img, double angle, double duration, Easing easing) {
    if (img) {
        img->get_tweenProps().angle->tween(img->rotation(), angle, easingOr(easing), durationOf(duration));
    }
}

void Script::spinImageBy(const ImageDisplay& img, double angle, double duration, Easing easing) {
    if (img) {
        // The target is fixed now from the present rotation: at 30, turning by 90 aims for 120. A
        // call made during a running spin adds to the angle reached so far, not to the earlier
        // target.
        spinImageTo(img, img->rotation() + angle, duration, easing);
    }
}

void Script::moveImageTo(const ImageDisplay& img, double x, double y, double duration, Easing easing) {
    if (img) {
        img->get_tweenProps().xy->tween(img->imgX, x, img->imgY, y, easingOr(easing), durationOf(duration));
    }
}

void Script::moveImageBy(const ImageDisplay& img, double x, double y, double duration, Easing easing) {
    if (img) {
        // Adds to imgX and imgY, the same values moveImageTo starts from, so the distance is
        // measured from where the image is now.
        moveImageTo(img, img->imgX + x, img->imgY + y, duration, easing);
    }
}

// --- Text forms ---

std::string Script::imageToText(const Image& image) {
    if (!image) {
        return "";
    }
    const auto bytes = image->getPixels(image->rect());
    // The sizes are the bitmap's real pixels, without autoscaling, so imageFromText can rebuild it
    // whatever the scale is then.
    return std::to_string(image->width()) + ";" + std::to_string(image->height()) + ";" +
           toBase64(bytes->vector());
}

Script::Image Script::imageFromText(const std::string& text) {
    std::array<std::string_view, 3> parts{};
    std::string_view rest = text;
    // Parts that are absent stay empty and read as size 0, and anything after a third semicolon is
    // ignored.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t cut = rest.find(';');
        parts[i] = rest.substr(0, cut);
        if (cut == std::string_view::npos) {
            rest = {};
            break;
        }
        rest.remove_prefix(cut + 1);
    }
    const long long width = leadingInteger(parts[0]);
    const long long height = leadingInteger(parts[1]);
    // Decoded before the sizes are checked, so an invalid character throws even when the sizes
    // would have been refused.
    std::vector<std::uint8_t> bytes = fromBase64(parts[2]);
    // Sizes beyond what the bytes hold are refused before anything is made, so a text cannot ask for a
    // huge image.
    const bool positive = width > 0 && height > 0;
    if (width == 0 || height == 0 ||
        (positive && static_cast<long long>(bytes.size()) / 4 / width < height)) {
        runtime::trace("Image text holds no " + std::to_string(width) + " x " + std::to_string(height) +
                       " image; made 1 x 1.");
        return onePixel();
    }
    auto image = std::make_shared<BitmapData>(static_cast<int>(std::clamp(width, -1LL, 1LL << 30)),
                                              static_cast<int>(std::clamp(height, -1LL, 1LL << 30)), true, 0);
    platform::bytes::ByteArray buffer(std::move(bytes));
    image->setPixels(image->rect(), buffer);
    return image;
}

std::string Script::toBase64(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::uint32_t bits = 0;
    int held = 0;
    for (const std::uint8_t byte : bytes) {
        bits = (bits << 8) | byte;
        held += 8;
        // Up to 4 bits wait from the last byte, so a new one brings at most 12 and yields one or
        // two characters. Bits already written stay in the higher part and are masked off.
        while (held >= 6) {
            held -= 6;
            text += BASE_64_ENCODINGS[(bits >> held) & 63];
        }
    }
    // Leftover bits are padded with zeros on the right to fill a last character. The single byte
    // 77 gives T for its upper six bits, then its last two, 01, become 16, which is Q; with
    // padding the text is TQ==.
    if (held > 0) {
        text += BASE_64_ENCODINGS[(bits << (6 - held)) & 63];
    }
    if (text.size() % 4 == 2) {
        text += BASE_64_PADDING + BASE_64_PADDING;
    } else if (text.size() % 4 == 3) {
        text += BASE_64_PADDING;
    }
    return text;
}

std::vector<std::uint8_t> Script::fromBase64(std::string_view text) {
    // At most two padding characters are removed. One found anywhere else is not in the alphabet
    // and throws, as does a space or line break.
    if (text.size() >= 2 && text[text.size() - 2] == '=') {
        text.remove_suffix(2);
    } else if (!text.empty() && text.back() == '=') {
        text.remove_suffix(1);
    }
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size() * 6 / 8);
    std::uint32_t bits = 0;
    int held = 0;
    for (const char c : text) {
        const std::size_t value = BASE_64_ENCODINGS.find(c);
        if (value == std::string::npos) {
            throw runtime::TextError("Invalid Base64 character: " + std::string(1, c));
        }
        bits = (bits << 6) | static_cast<std::uint32_t>(value);
        held += 6;
        // Bits left over at the end are fewer than 8 and are dropped as padding: TQ holds 12 bits,
        // which give the byte 77 and 4 unused bits. The cast keeps just the lowest 8 bits, so
        // older ones need no clearing.
        if (held >= 8) {
            held -= 8;
            bytes.push_back(static_cast<std::uint8_t>(bits >> held));
        }
    }
    return bytes;
}

} // namespace com::vantrel::behavior
