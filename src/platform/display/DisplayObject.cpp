/*
 * Turns position, scale and rotation into matrices, measures content through them, and tracks
 * which stage an object is on. Setters only store values and mark the matrix stale; localMatrix()
 * rebuilds it on the next read, and the bounds and stage-space code read it from there. Bounds are
 * gathered by one walk that carries a matrix down the tree and merges each object's content box
 * into a shared optional, where an unset value means no content. Stage membership follows the
 * parent link: syncStage() compares the object's stage with its parent's, so the parent link must
 * be updated before it is called.
 */
#include "platform/display/DisplayObject.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/LoaderInfo.h"
#include "platform/display/Stage.h"

#include <algorithm>
#include <cmath>

namespace platform::display {

namespace {

constexpr double pi = 3.141592653589793;

// Moves the content so that the scroll rectangle's top-left corner lands on the local origin.
geom::Matrix scrollShift(const geom::Rectangle& rect) {
    geom::Matrix shift;
    shift.translate(-rect.x, -rect.y);
    return shift;
}

void merge(std::optional<geom::Rectangle>& bounds, const geom::Rectangle& rect) {
    if (!bounds) {
        bounds = rect;
        return;
    }
    // All four edges are taken before the assignment, because it overwrites the rectangle they are
    // read from. Merging {0, 0, 10, 10} with {5, 5, 10, 10} gives {0, 0, 15, 15}.
    const double left = std::min(bounds->x, rect.x);
    const double top = std::min(bounds->y, rect.y);
    const double right = std::max(bounds->right(), rect.right());
    const double bottom = std::max(bounds->bottom(), rect.bottom());
    *bounds = {left, top, right - left, bottom - top};
}

} // namespace

DisplayObject::DisplayObject() = default;

DisplayObject::~DisplayObject() = default;

void DisplayObject::setScaleX(double value) {
    m_scaleX = value;
    m_matrixDirty = true;
}

void DisplayObject::setScaleY(double value) {
    m_scaleY = value;
    m_matrixDirty = true;
}

void DisplayObject::setRotation(double degrees) {
    m_rotation = degrees;
    m_matrixDirty = true;
}

// Rebuilds a, b, c and d alone; tx and ty are written directly by setX and setY and stay valid
// while the flag is set. Both axes share one rotation, so a skew given to setTransformMatrix lasts
// only until the next scale or rotation setter.
const geom::Matrix& DisplayObject::localMatrix() const {
    if (m_matrixDirty) {
        const double r = m_rotation * (pi / 180);
        const double co = std::cos(r);
        const double si = std::sin(r);
        m_matrix.a = m_scaleX * co;
        m_matrix.b = m_scaleX * si;
        m_matrix.c = -m_scaleY * si;
        m_matrix.d = m_scaleY * co;
        m_matrixDirty = false;
    }
    return m_matrix;
}

void DisplayObject::setTransformMatrix(const geom::Matrix& matrix) {
    m_matrix = matrix;
    m_matrixDirty = false;
    deriveFromMatrix();
}

// The actor sets only the matrix and reads rotation back, so the properties follow the matrix.
void DisplayObject::deriveFromMatrix() {
    const geom::Matrix& m = m_matrix;
    m_scaleX = std::sqrt(m.a * m.a + m.b * m.b);
    m_scaleY = std::sqrt(m.c * m.c + m.d * m.d);
    // A negative determinant means a mirrored matrix, and the flip is always booked on scaleY.
    // With a = -1 and d = 1 this yields scaleX 1, scaleY -1 and rotation 180, which rebuilds the
    // same matrix.
    if (m.a * m.d - m.b * m.c < 0) {
        m_scaleY = -m_scaleY;
    }
    m_rotation = std::atan2(m.b, m.a) * (180 / pi);
}

geom::Matrix DisplayObject::concatenatedMatrix() const {
    geom::Matrix result = localMatrix();
    for (const DisplayObject* p = m_parent; p; p = p->m_parent) {
        // An ancestor's scroll shift acts on its content, so it goes in before that ancestor's own
        // matrix. This object's own scroll rectangle is left out here; accumulateBounds applies
        // it.
        if (p->m_scrollRect) {
            result.translate(-p->m_scrollRect->x, -p->m_scrollRect->y);
        }
        result.concat(p->localMatrix());
    }
    return result;
}

void DisplayObject::setAlpha(double value) {
    // Written as a negated test so that NaN also ends up as 0.
    if (!(value > 0)) {
        m_alpha = 0;
    } else {
        m_alpha = value > 1 ? 1 : value;
    }
}

std::shared_ptr<LoaderInfo> DisplayObject::loaderInfo() const {
    // The search starts at this object, so its own entry wins over an ancestor's.
    for (const DisplayObject* o = this; o; o = o->m_parent) {
        if (o->m_loaderInfo) {
            return o->m_loaderInfo;
        }
    }
    return nullptr;
}

// --- Bounds ---

std::optional<geom::Rectangle> DisplayObject::contentBounds(bool /*withStrokes*/) const {
    return std::nullopt;
}

void DisplayObject::renderContent(Renderer& /*renderer*/) {}

void DisplayObject::accumulateChildBounds(const geom::Matrix& /*toTarget*/, bool /*withStrokes*/,
                                          std::optional<geom::Rectangle>& /*bounds*/) const {}

void DisplayObject::accumulateBounds(const geom::Matrix& toTarget, bool withStrokes,
                                     std::optional<geom::Rectangle>& bounds) const {
    if (m_scrollRect) {
        // Only the visible window of the content counts: shift it, clip it, then map the rest.
        std::optional<geom::Rectangle> inner;
        // With a scroll rectangle of {10, 0, 50, 50}, content {0, 0, 100, 100} shifts to {-10, 0,
        // 100, 100} and is clipped to {0, 0, 50, 50}. Clipping has to happen before toTarget,
        // since the window is axis-aligned only in local space.
        const geom::Matrix shift = scrollShift(*m_scrollRect);
        if (auto own = contentBounds(withStrokes)) {
            merge(inner, shift.transformRect(*own));
        }
        accumulateChildBounds(shift, withStrokes, inner);
        if (inner) {
            const geom::Rectangle window{0, 0, m_scrollRect->width, m_scrollRect->height};
            const geom::Rectangle clipped = inner->intersection(window);
            if (!clipped.isEmpty()) {
                merge(bounds, toTarget.transformRect(clipped));
            }
        }
        return;
    }
    if (auto own = contentBounds(withStrokes)) {
        merge(bounds, toTarget.transformRect(*own));
    }
    accumulateChildBounds(toTarget, withStrokes, bounds);
}

std::optional<geom::Rectangle> DisplayObject::localBounds(bool withStrokes) const {
    std::optional<geom::Rectangle> bounds;
    accumulateBounds(geom::Matrix{}, withStrokes, bounds);
    return bounds;
}

geom::Rectangle DisplayObject::boundsIn(const DisplayObject* targetSpace, bool withStrokes) const {
    geom::Matrix toTarget;
    if (targetSpace && targetSpace != this) {
        // Goes up to the root of the tree and back down into the target, so the result is
        // meaningful only when both objects share a root.
        toTarget = concatenatedMatrix();
        geom::Matrix fromStage = targetSpace->concatenatedMatrix();
        fromStage.invert();
        toTarget.concat(fromStage);
    }
    std::optional<geom::Rectangle> bounds;
    accumulateBounds(toTarget, withStrokes, bounds);
    return bounds.value_or(geom::Rectangle{});
}

geom::Rectangle DisplayObject::getRect(const DisplayObject* targetSpace) const {
    return boundsIn(targetSpace, false);
}

geom::Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    return boundsIn(targetSpace, true);
}

double DisplayObject::width() const {
    return size().x;
}

double DisplayObject::height() const {
    return size().y;
}

geom::Point DisplayObject::size() const {
    std::optional<geom::Rectangle> bounds;
    // Measuring through the local matrix gives the size in the parent's space: content 100 wide at
    // scaleX 2 reports 200.
    accumulateBounds(localMatrix(), true, bounds);
    return bounds ? geom::Point{bounds->width, bounds->height} : geom::Point{0, 0};
}

// Divides by the unscaled width, so the current scale plays no part: content 100 wide set to 50
// gets scaleX 0.5 whatever it was before. The zero check avoids a division by zero.
void DisplayObject::applyWidth(double value) {
    const auto bounds = localBounds(true);
    if (bounds && bounds->width != 0) {
        setScaleX(value / bounds->width);
    }
}

void DisplayObject::applyHeight(double value) {
    const auto bounds = localBounds(true);
    if (bounds && bounds->height != 0) {
        setScaleY(value / bounds->height);
    }
}

// --- Stage membership ---

void DisplayObject::syncStage() {
    Stage* wanted = m_parent ? m_parent->m_stage : nullptr;
    // Also ends nested and repeated calls: once the stage matches the parent's, no event is sent
    // again.
    if (m_stage == wanted) {
        return;
    }
    if (m_stage) {
        // The object still knows its stage while it hears that it leaves it. No listener, no event: the
        // actors' pools move objects on and off the stage every step.
        if (hasEventListener(events::Event::REMOVED_FROM_STAGE)) {
            events::Event removed(events::Event::REMOVED_FROM_STAGE);
            dispatchEvent(removed);
        }
        // A handler may have put the object back on the same stage: then it never left.
        wanted = m_parent ? m_parent->m_stage : nullptr;
        if (m_stage == wanted) {
            return;
        }
        // Cleared before the children are synced, because each child takes its stage from this
        // field.
        m_stage = nullptr;
        syncChildrenStage();
    }
    // Read again, since handlers of the descendants may have moved this object meanwhile. If one
    // already put it on a stage, the nested call set m_stage and the test below skips a second
    // event.
    wanted = m_parent ? m_parent->m_stage : nullptr;
    if (wanted && !m_stage) {
        // Set before the event, so that listeners can already reach the stage.
        m_stage = wanted;
        if (hasEventListener(events::Event::ADDED_TO_STAGE)) {
            events::Event added(events::Event::ADDED_TO_STAGE);
            dispatchEvent(added);
        }
        // A handler may have taken the object off again; that removal already settled the children.
        if (m_stage != wanted) {
            return;
        }
        syncChildrenStage();
    }
}

// Nothing to pass on without children; containers override this to sync theirs.
void DisplayObject::syncChildrenStage() {}

} // namespace platform::display
