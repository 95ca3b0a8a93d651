#pragma once

#include "platform/display/BlendMode.h"
#include "platform/events/EventDispatcher.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Rectangle.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::filters {
class BitmapFilter;
}

namespace platform::display {

class DisplayObjectContainer;
class Graphics;
class LoaderInfo;
class Renderer;
class Stage;

// A node of the display tree: a local transform, alpha, visibility and blend mode, and the content that
// subclasses supply (vector graphics, a bitmap, tiles). Containers own their children; `parent` and
// `stage` are non-owning back-links.
class DisplayObject : public events::EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    using FilterList = std::vector<std::shared_ptr<filters::BitmapFilter>>;

    DisplayObject();
    ~DisplayObject() override;

    // --- Transform ---
    double x() const { return m_matrix.tx; }
    void setX(double value) { m_matrix.tx = value; }
    double y() const { return m_matrix.ty; }
    void setY(double value) { m_matrix.ty = value; }
    double scaleX() const { return m_scaleX; }
    void setScaleX(double value);
    double scaleY() const { return m_scaleY; }
    void setScaleY(double value);
    // Degrees, clockwise.
    double rotation() const { return m_rotation; }
    void setRotation(double degrees);

    // `transform.matrix`: a copy of the local matrix. Setting it replaces the matrix exactly; scaleX,
    // scaleY and rotation are then read back from it.
    geom::Matrix transformMatrix() const { return localMatrix(); }
    void setTransformMatrix(const geom::Matrix& matrix);
    // The local matrix without a copy, rebuilt from the properties when they changed.
    const geom::Matrix& localMatrix() const;
    // Local space to stage space, scroll rectangles of the ancestors included.
    geom::Matrix concatenatedMatrix() const;

    // --- Appearance ---
    // Clamped to 0..1.
    double alpha() const { return m_alpha; }
    void setAlpha(double value);
    bool visible() const { return m_visible; }
    void setVisible(bool value) { m_visible = value; }
    BlendMode blendMode() const { return m_blendMode; }
    void setBlendMode(BlendMode mode) { m_blendMode = mode; }
    // Get and set copy the list; the filters are shared.
    FilterList filters() const { return m_filters; }
    void setFilters(const FilterList& list) { m_filters = list; }
    const FilterList& filterList() const { return m_filters; }
    // Clips to the rectangle in local space and shifts the content by (-x, -y).
    const std::optional<geom::Rectangle>& scrollRect() const { return m_scrollRect; }
    void setScrollRect(const std::optional<geom::Rectangle>& rect) { m_scrollRect = rect; }
    // Stored only: they never change pixels or input.
    bool cacheAsBitmap() const { return m_cacheAsBitmap; }
    void setCacheAsBitmap(bool value) { m_cacheAsBitmap = value; }
    bool mouseEnabled() const { return m_mouseEnabled; }
    void setMouseEnabled(bool value) { m_mouseEnabled = value; }

    const std::string& name() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }

    // --- Tree ---
    DisplayObjectContainer* parent() const { return m_parent; }
    // Null while off the display list.
    Stage* stage() const { return m_stage; }
    // The loader information of the nearest ancestor that has one (Lib.current's).
    std::shared_ptr<LoaderInfo> loaderInfo() const;
    void setLoaderInfo(std::shared_ptr<LoaderInfo> info) { m_loaderInfo = std::move(info); }

    // --- Size and bounds ---
    // Content bounds with strokes, in the parent's space; 0 when there is no content.
    // Virtual: a tile map's size is its clip, not its scaled content.
    virtual double width() const;
    virtual double height() const;
    // The base width() and height() from one walk of the bounds.
    geom::Point size() const;
    // Scales so that the width (height) becomes the value; nothing happens while the content is 0 wide.
    // Not virtual, so a subclass may give the name a meaning of its own (a label's wrap width) without
    // hiding a virtual; subclasses change what it does through applyWidth and applyHeight.
    void setWidth(double value) { applyWidth(value); }
    void setHeight(double value) { applyHeight(value); }
    // Bounds of this object and its descendants in targetSpace's coordinates (null: this object's own).
    // getRect leaves strokes out, getBounds includes them.
    geom::Rectangle getRect(const DisplayObject* targetSpace) const;
    geom::Rectangle getBounds(const DisplayObject* targetSpace) const;

    // --- Content hooks for the renderer and for bounds ---
    // This object's own content in local space, children excluded; nullopt when it has none.
    virtual std::optional<geom::Rectangle> contentBounds(bool withStrokes) const;
    // The vector graphics drawn below the children, if the object has any.
    virtual Graphics* contentGraphics() { return nullptr; }
    // Draws content that is not vector graphics (bitmaps, tiles); called after contentGraphics.
    virtual void renderContent(Renderer& renderer);

protected:
    // What setWidth and setHeight do: a tile map resizes its clip instead of scaling.
    virtual void applyWidth(double value);
    virtual void applyHeight(double value);
    // Bounds of the subtree under `toTarget` (local space to target space), merged into `bounds`.
    void accumulateBounds(const geom::Matrix& toTarget, bool withStrokes,
                          std::optional<geom::Rectangle>& bounds) const;
    // Containers add their children's bounds; `toTarget` maps this object's content space.
    virtual void accumulateChildBounds(const geom::Matrix& toTarget, bool withStrokes,
                                       std::optional<geom::Rectangle>& bounds) const;
    // Containers bring their children in line after this object's own event.
    virtual void syncChildrenStage();

private:
    friend class DisplayObjectContainer;
    friend class Stage;

    geom::Rectangle boundsIn(const DisplayObject* targetSpace, bool withStrokes) const;
    std::optional<geom::Rectangle> localBounds(bool withStrokes) const;
    void deriveFromMatrix();
    // Takes the parent's stage, dispatching "removedFromStage" / "addedToStage" on the change: this
    // object first, then its descendants in order.
    void syncStage();

    mutable geom::Matrix m_matrix;
    mutable bool m_matrixDirty = false;
    double m_scaleX = 1;
    double m_scaleY = 1;
    double m_rotation = 0;

    double m_alpha = 1;
    bool m_visible = true;
    BlendMode m_blendMode = BlendMode::NORMAL;
    FilterList m_filters;
    std::optional<geom::Rectangle> m_scrollRect;
    bool m_cacheAsBitmap = false;
    bool m_mouseEnabled = true;
    std::string m_name;

    DisplayObjectContainer* m_parent = nullptr;
    // Where the parent last saw this child in its list; checked before it is believed.
    mutable std::size_t m_slot = 0;
    Stage* m_stage = nullptr;
    std::shared_ptr<LoaderInfo> m_loaderInfo;
};

} // namespace platform::display
