#pragma once

#include "platform/display/DisplayObjectContainer.h"

#include <memory>

namespace platform::display {

class Graphics;

// A container with its own vector graphics, drawn below the children.
class Sprite : public DisplayObjectContainer {
public:
    Sprite();
    ~Sprite() override;

    Graphics& graphics() { return *m_graphics; }
    const Graphics& graphics() const { return *m_graphics; }

    std::optional<geom::Rectangle> contentBounds(bool withStrokes) const override;
    Graphics* contentGraphics() override { return m_graphics.get(); }

    // Stored only: there is no hit testing.
    bool buttonMode() const { return m_buttonMode; }
    void setButtonMode(bool value) { m_buttonMode = value; }

private:
    std::unique_ptr<Graphics> m_graphics;
    bool m_buttonMode = false;
};

} // namespace platform::display
