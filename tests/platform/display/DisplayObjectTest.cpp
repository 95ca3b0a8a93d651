/*
 * Checks how display objects turn their properties into a matrix and back, and how their bounds
 * come out in their own space and in those of their ancestors. Each test builds its own small
 * tree, sets properties and reads the results directly, with no stage or renderer. A class with a
 * fixed content rectangle is used where bounds matter, since a plain display object has no
 * content. Values are compared exactly where both sides follow the same arithmetic, and with a
 * tolerance where they pass through rotations or several transforms.
 */
#include "platform/display/DisplayObject.h"

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Graphics.h"
#include "platform/display/Sprite.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

using namespace platform::display;
using platform::geom::Matrix;
using platform::geom::Rectangle;

namespace {

constexpr double pi = 3.141592653589793;

// Content of a fixed local rectangle, with strokes reaching one unit further.
class Box : public DisplayObject {
public:
    explicit Box(Rectangle rect) : m_rect(rect) {}
    // The margin applies on all four sides, so a 10 x 20 rectangle grows to 12 x 22 and its corner
    // moves by (-1, -1).
    std::optional<Rectangle> contentBounds(bool withStrokes) const override {
        if (!withStrokes) {
            return m_rect;
        }
        return Rectangle{m_rect.x - 1, m_rect.y - 1, m_rect.width + 2, m_rect.height + 2};
    }

private:
    Rectangle m_rect;
};

void expectRect(const Rectangle& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.width, w, 1e-9);
    EXPECT_NEAR(r.height, h, 1e-9);
}

} // namespace

TEST(DisplayObjectTransform, PropertiesBuildTheMatrixExactly) {
    struct Case {
        double x, y, scaleX, scaleY, rotation;
    };
    const Case cases[] = {
        {0, 0, 1, 1, 0}, {3.5, -2, 2, 0.5, 0}, {10, 20, 1.3, 0.7, 33}, {0, 0, -1, 1, 0}, {1, 1, 2, -3, -120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        DisplayObject o;
        o.setX(c.x);
        o.setY(c.y);
        o.setScaleX(c.scaleX);
        o.setScaleY(c.scaleY);
        o.setRotation(c.rotation);
        // The factor pi / 180 is formed before the multiplication. The exact comparisons below
        // hold only while both sides round in the same way.
        const double r = c.rotation * (pi / 180);
        const Matrix m = o.transformMatrix();
        EXPECT_EQ(m.a, c.scaleX * std::cos(r));
        EXPECT_EQ(m.b, c.scaleX * std::sin(r));
        EXPECT_EQ(m.c, -c.scaleY * std::sin(r));
        EXPECT_EQ(m.d, c.scaleY * std::cos(r));
        EXPECT_EQ(m.tx, c.x);
        EXPECT_EQ(m.ty, c.y);
    }
}

TEST(DisplayObjectTransform, SettingTheMatrixDerivesTheProperties) {
    DisplayObject o;
    Matrix m;
    m.scale(2, 3);
    m.rotate(pi / 6);
    m.translate(5, 7);
    o.setTransformMatrix(m);
    // The matrix is kept exactly as given, not rebuilt from the derived properties.
    EXPECT_EQ(o.transformMatrix(), m);
    EXPECT_EQ(o.x(), m.tx);
    EXPECT_EQ(o.y(), m.ty);
    // A scale is the length of a transformed axis: with a = 2 cos 30 = 1.732 and b = 2 sin 30 = 1,
    // the root of 3 + 1 gives 2.
    EXPECT_EQ(o.scaleX(), std::sqrt(m.a * m.a + m.b * m.b));
    EXPECT_EQ(o.scaleY(), std::sqrt(m.c * m.c + m.d * m.d));
    EXPECT_EQ(o.rotation(), std::atan2(m.b, m.a) * (180 / pi));
    EXPECT_NEAR(o.rotation(), 30, 1e-12);

    // A flip: the determinant is negative, so scaleY takes the sign.
    o.setTransformMatrix(Matrix{-1, 0, 0, 1, 0, 0});
    // The x axis maps to (-1, 0), which has length 1 and an angle of atan2(0, -1) = 180 degrees.
    // Rebuilding from these values agrees: d = -1 * cos 180 = 1.
    EXPECT_EQ(o.scaleX(), 1);
    EXPECT_EQ(o.scaleY(), -1);
    EXPECT_EQ(o.rotation(), 180);

    // A later property change rebuilds from the properties.
    o.setTransformMatrix(m);
    o.setScaleX(1);
    const double r = o.rotation() * (pi / 180);
    EXPECT_EQ(o.transformMatrix().a, 1 * std::cos(r));
    EXPECT_EQ(o.transformMatrix().d, o.scaleY() * std::cos(r));
}

TEST(DisplayObjectAppearance, AlphaIsClampedAndDefaultsHold) {
    DisplayObject o;
    EXPECT_EQ(o.alpha(), 1);
    EXPECT_TRUE(o.visible());
    EXPECT_EQ(o.name(), "");
    EXPECT_EQ(o.blendMode(), BlendMode::NORMAL);
    // The numeric value is pinned too, so reordering the enumeration fails here.
    EXPECT_EQ(static_cast<int>(o.blendMode()), 10);
    EXPECT_EQ(o.parent(), nullptr);
    EXPECT_EQ(o.stage(), nullptr);
    o.setAlpha(1.5);
    EXPECT_EQ(o.alpha(), 1);
    o.setAlpha(-0.2);
    EXPECT_EQ(o.alpha(), 0);
    // NaN compares false with both limits, so a clamp made of plain comparisons could let it
    // through.
    o.setAlpha(std::nan(""));
    EXPECT_EQ(o.alpha(), 0);
    o.setAlpha(0.25);
    EXPECT_EQ(o.alpha(), 0.25);
}

TEST(DisplayObjectBounds, WidthHeightAndTheirSetters) {
    Box box({0, 0, 10, 20});
    EXPECT_EQ(box.width(), 12); // strokes included
    EXPECT_EQ(box.height(), 22);
    // The new scale comes from the unscaled width, strokes included: 24 / 12 = 2.
    box.setWidth(24);
    EXPECT_EQ(box.scaleX(), 2);
    EXPECT_EQ(box.width(), 24);
    // After a quarter turn the extents swap: the height of 22 becomes the width, and the scaled
    // width of 24 becomes the height.
    box.setRotation(90);
    EXPECT_NEAR(box.width(), 22, 1e-9);
    EXPECT_NEAR(box.height(), 24, 1e-9);

    DisplayObject empty;
    empty.setWidth(50); // no content: nothing changes
    EXPECT_EQ(empty.scaleX(), 1);
    EXPECT_EQ(empty.width(), 0);
}

TEST(DisplayObjectBounds, RectAndBoundsInOtherSpaces) {
    auto root = std::make_shared<DisplayObjectContainer>();
    auto holder = std::make_shared<DisplayObjectContainer>();
    auto box = std::make_shared<Box>(Rectangle{1, 2, 10, 20});
    root->addChild(holder);
    holder->addChild(box);
    holder->setX(100);
    holder->setScaleY(2);
    box->setX(5);

    expectRect(box->getRect(box.get()), 1, 2, 10, 20);
    expectRect(box->getRect(nullptr), 1, 2, 10, 20);
    expectRect(box->getBounds(box.get()), 0, 1, 12, 22);
    // Bounds pass through one transform per level: x = 1 + 5 = 6 in the holder, then 6 + 100 = 106
    // in the root, while the holder's scaleY doubles y and height to 4 and 40.
    expectRect(box->getRect(holder.get()), 6, 2, 10, 20);
    expectRect(box->getRect(root.get()), 106, 4, 10, 40);
    expectRect(holder->getRect(root.get()), 106, 4, 10, 40);
    // Back from the root's space into the box's.
    expectRect(root->getRect(box.get()), 1, 2, 10, 20);
}

TEST(DisplayObjectBounds, ScrollRectClipsAndShifts) {
    auto holder = std::make_shared<DisplayObjectContainer>();
    auto box = std::make_shared<Box>(Rectangle{0, 0, 100, 100});
    holder->addChild(box);
    holder->setScrollRect(Rectangle{30, 40, 20, 10});
    expectRect(holder->getRect(nullptr), 0, 0, 20, 10);
    // The scroll rectangle moves the holder's origin, so the child lies at 0 - 30 and 0 - 40. The
    // child's own rectangle is not clipped; only the holder's is.
    expectRect(box->getRect(holder.get()), -30, -40, 100, 100);
}

TEST(DisplayObjectBounds, SpriteGraphicsSupplyTheContent) {
    Sprite sprite;
    EXPECT_EQ(sprite.width(), 0);
    sprite.graphics().beginFill(0xFF0000);
    sprite.graphics().drawRect(2, 3, 40, 50);
    sprite.graphics().endFill();
    expectRect(sprite.getRect(&sprite), 2, 3, 40, 50);
    sprite.setScaleX(0.5);
    EXPECT_EQ(sprite.width(), 20);
    EXPECT_EQ(sprite.height(), 50);
}
