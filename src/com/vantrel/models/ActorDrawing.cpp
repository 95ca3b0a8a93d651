#include "com/vantrel/Config.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/graphics/BitmapAnimation.h"
#include "com/vantrel/graphics/BitmapWrapper.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/actor/ActorTweenProperties.h"
#include "com/vantrel/models/actor/Animation.h"
#include "com/vantrel/utils/Utils.h"
#include "com/vantrel/utils/motion/TweenFloat.h"
#include "com/vantrel/utils/motion/TweenFloat2.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Graphics.h"
#include "runtime/SpareLists.h"

#include <cmath>
#include <cstdint>

namespace com::vantrel::models {

using platform::display::BitmapData;
using utils::motion::EasingFunction;

namespace {

// Seconds to whole milliseconds, cut toward zero: 0.0009 s asks for 0 ms.
int milliseconds(double seconds) {
    return static_cast<int>(seconds * 1000);
}

} // namespace

// --- Property tweens: each restarts its property's one tween from the present value ---

void Actor::fadeTo(double value, double duration, const EasingFunction* easing) {
    tweenProps->alpha->tween(alpha(), value, easing, milliseconds(duration));
}

void Actor::growTo(double scaleX, double scaleY, double duration, const EasingFunction* easing) {
    tweenProps->realScaleXY->tween(realScaleX, scaleX, realScaleY, scaleY, easing, milliseconds(duration));
}

void Actor::spinTo(double angle, double duration, const EasingFunction* easing) {
    tweenProps->angle->tween(getAngleInDegrees(), angle, easing, milliseconds(duration));
}

void Actor::spinBy(double angle, double duration, const EasingFunction* easing) {
    const double from = getAngleInDegrees();
    tweenProps->angle->tween(from, from + angle, easing, milliseconds(duration));
}

void Actor::moveTo(double x, double y, double duration, const EasingFunction* easing) {
    tweenProps->xy->tween(getX(false), x, getY(false), y, easing, milliseconds(duration));
}

void Actor::moveBy(double dx, double dy, double duration, const EasingFunction* easing) {
    const double x = getX(false);
    const double y = getY(false);
    tweenProps->xy->tween(x, x + dx, y, y + dy, easing, milliseconds(duration));
}

// --- Image and drawing ---

std::shared_ptr<BitmapData> Actor::getCurrentImage() const {
    return currAnimation ? currAnimation->getCurrentImage() : nullptr;
}

void Actor::enableActorDrawing() {
    drawActor = true;
    if (currAnimation) {
        currAnimation->setVisible(true);
    }
}

void Actor::disableActorDrawing() {
    drawActor = false;
    if (currAnimation) {
        currAnimation->setVisible(false);
    }
}

void Actor::drawImage(graphics::G& g) {
    if (!currAnimation) {
        return;
    }
    const double scale = Engine::SCALE;
    double ox = 0;
    double oy = 0;
    // Only a positive angle is corrected: the display matrix against the same matrix with its origin
    // on the top-left corner.
    if (realAngle > 0) {
        transformPoint = {-cacheWidth * 0.5 * scale, -cacheHeight * 0.5 * scale};
        drawMatrix.identity();
        drawMatrix.translate(cacheWidth * 0.5 * scale, cacheHeight * 0.5 * scale);
        drawMatrix.scale(realScaleX, realScaleY);
        drawMatrix.rotate(realAngle * RAD);
        drawMatrix.translate(colX * scale, colY * scale);
        ox = transformMatrix.tx - drawMatrix.tx;
        oy = transformMatrix.ty - drawMatrix.ty;
    }
    const bool wasVisible = currAnimation->visible();
    currAnimation->setVisible(true);
    const std::shared_ptr<BitmapData>& frame = currAnimation->bitmapData();
    const bool unreadable =
        Config::disposeImages && currAnimation->model && !currAnimation->model->checkImageReadable();
    if (unreadable || !frame || !g.graphics) {
        currAnimation->setVisible(wasVisible);
        return;
    }
    const double a = realAngle * RAD;
    const int w = frame->width();
    const int h = frame->height();
    g.rect.setTo(0, 0, w, h);
    double px = g.scaleX * ox + g.x;
    double py = g.scaleY * oy + g.y;
    if (g.drawActor && (!g.actor || !g.actor->isHUD)) {
        px -= Engine::cameraX;
        py -= Engine::cameraY;
    }
    g.point.setTo(px, py);
    g.mtx.identity();
    g.mtx.rotate(a);
    g.mtx.translate(px, py);
    std::shared_ptr<BitmapData> shown = frame;
    if (g.alpha != 1) {
        g.point2.setTo(0, 0);
        g.rect2.setTo(0, 0, w, h);
        const auto mask = std::make_shared<BitmapData>(
            w, h, true, static_cast<std::uint32_t>(graphics::G::toARGB(0, static_cast<int>(g.alpha * 255))));
        shown = std::make_shared<BitmapData>(w, h, true, 0);
        shown->copyPixels(frame, g.rect2, g.point2, mask, nullptr, true);
    }
    if (a == 0) {
        g.graphics->beginBitmapFill(shown, &g.mtx);
        g.graphics->drawRect(px, py, w, h);
    } else {
        // A clear border keeps the turned edges from smearing the outermost texels outwards.
        auto padded = std::make_shared<BitmapData>(w + 2, h + 2, true, 0);
        padded->copyPixels(shown, g.rect, platform::geom::Point{1, 1});
        const int d = static_cast<int>(std::sqrt(static_cast<double>(padded->width()) * padded->width() +
                                                 static_cast<double>(padded->height()) * padded->height()));
        g.graphics->beginBitmapFill(padded, &g.mtx, false, Config::antialias);
        g.graphics->drawRect(g.x - (d - w) * 0.5, g.y - (d - h) * 0.5, d, d);
    }
    g.graphics->endFill();
    currAnimation->setVisible(wasVisible);
}

// --- Filters ---

namespace {

// Cleared filter lists, kept for their room: a flash set and cleared again and again allocates nothing.
std::vector<std::shared_ptr<platform::display::DisplayObject::FilterList>>& spareFilterLists() {
    static std::vector<std::shared_ptr<platform::display::DisplayObject::FilterList>> spare;
    return spare;
}

// Every list made for the spares, in use or waiting.
std::size_t madeFilterLists = 0;

std::shared_ptr<platform::display::DisplayObject::FilterList> newFilterList() {
    auto list = std::make_shared<platform::display::DisplayObject::FilterList>();
    // Room for a few filters joined, so this list serves a later flash over a tint as it is.
    list->reserve(4);
    return list;
}

} // namespace

void Actor::growSpareFilterLists(std::size_t count) {
    runtime::growSpares(
        spareFilterLists(), madeFilterLists, count, [](const auto&) { return true; }, newFilterList);
}

void Actor::setFilter(const platform::display::DisplayObject::FilterList& filters) {
    // Joined in place unless someone holds the list: that one stays as it was.
    if (!bitmapFilters || bitmapFilters.use_count() != 1) {
        auto& spare = spareFilterLists();
        std::shared_ptr<platform::display::DisplayObject::FilterList> joined;
        if (spare.empty()) {
            // Dry: half as many again as were made wait with the spares, so more actors flashed at once
            // than ever before take from them rather than allocate in a step.
            const std::size_t more = runtime::refillCount(spare, madeFilterLists);
            for (std::size_t i = 1; i < more; ++i) {
                spare.push_back(newFilterList());
            }
            joined = newFilterList();
        } else {
            const std::size_t needed = (bitmapFilters ? bitmapFilters->size() : 0) + filters.size();
            joined = runtime::takeSpareList(spare, needed, [](const auto& list) { return list->capacity(); });
        }
        if (bitmapFilters) {
            *joined = *bitmapFilters;
        }
        bitmapFilters = std::move(joined);
    }
    bitmapFilters->insert(bitmapFilters->end(), filters.begin(), filters.end());
    if (currAnimation) {
        currAnimation->setFilters(bitmapFilters.get());
    }
}

void Actor::clearFilters() {
    // A list someone else holds is theirs to keep as it is; only one held by nobody else is spared.
    if (bitmapFilters && bitmapFilters.use_count() == 1) {
        bitmapFilters->clear();
        spareFilterLists().push_back(std::move(bitmapFilters));
    }
    bitmapFilters = nullptr;
    if (currAnimation) {
        currAnimation->setFilters(nullptr);
    }
}

void Actor::removeAttachedImages() {
    for (const auto& image : attachedImages) {
        // The image shared the actor's anchor, which would keep the actor alive.
        if (auto* wrapper = dynamic_cast<graphics::BitmapWrapper*>(image.get())) {
            wrapper->cacheParentAnchor = utils::Utils::zero();
        }
        if (image->parent() == this) {
            removeChild(image);
        }
    }
    attachedImages.clear();
}

} // namespace com::vantrel::models
