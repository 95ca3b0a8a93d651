/*
 * Declares a leaf display object that owns a Graphics and hands it out through contentGraphics().
 */
#pragma once

#include "platform/display/DisplayObject.h"

#include <memory>

namespace platform::display {

class Graphics;

// Vector graphics without children.
class Shape : public DisplayObject {
public:
    Shape();
    // Defined in the .cpp, where Graphics is complete: unique_ptr cannot delete an incomplete
    // type.
    ~Shape() override;

    Graphics& graphics() { return *m_graphics; }
    const Graphics& graphics() const { return *m_graphics; }

    std::optional<geom::Rectangle> contentBounds(bool withStrokes) const override;
    Graphics* contentGraphics() override { return m_graphics.get(); }

private:
    std::unique_ptr<Graphics> m_graphics;
};

} // namespace platform::display
