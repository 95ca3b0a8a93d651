#pragma once

#include "platform/display/DisplayObject.h"

#include <memory>
#include <string_view>
#include <vector>

namespace platform::display {

// A display object with children, drawn in index order above its own content (0 is the bottom).
// Indices are clamped and unknown children ignored, so no call here fails on a bad argument.
// A removal leaves an empty slot that is closed before the list is next read by index or walked, so a
// busy container losing several children in a row shifts the rest only once.
class DisplayObjectContainer : public DisplayObject {
public:
    using ChildList = std::vector<std::shared_ptr<DisplayObject>>;

    DisplayObjectContainer();
    ~DisplayObjectContainer() override;

    // Adds on top. A child leaves its old parent first; adding a present child moves it to the top.
    // Returns the child (null for null). Adding an ancestor or the stage throws a text error.
    std::shared_ptr<DisplayObject> addChild(const std::shared_ptr<DisplayObject>& child);
    // index clamped to 0..numChildren (after the child left its old place).
    std::shared_ptr<DisplayObject> addChildAt(const std::shared_ptr<DisplayObject>& child, int index);
    // A non-child or out-of-range index does nothing and returns null.
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child) {
        return removeChild(child.get());
    }
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    void removeChildren();

    int numChildren() const { return static_cast<int>(m_children.size() - m_holes); }
    // Null out of range.
    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    // -1 for a non-child.
    int getChildIndex(const DisplayObject* child) const;
    int getChildIndex(const std::shared_ptr<DisplayObject>& child) const {
        return getChildIndex(child.get());
    }
    // index clamped; a non-child is ignored.
    void setChildIndex(const std::shared_ptr<DisplayObject>& child, int index);
    // Both must be children, else nothing happens.
    void swapChildren(const std::shared_ptr<DisplayObject>& child1,
                      const std::shared_ptr<DisplayObject>& child2);
    // True for this container itself and every descendant.
    bool contains(const DisplayObject* child) const;
    bool contains(const std::shared_ptr<DisplayObject>& child) const { return contains(child.get()); }

    // The children in index order, for the renderer. Taken afresh after anything that may remove a child.
    const ChildList& children() const {
        closeHoles();
        return m_children;
    }

    // Stored only.
    bool mouseChildren() const { return m_mouseChildren; }
    void setMouseChildren(bool value) { m_mouseChildren = value; }

protected:
    void accumulateChildBounds(const geom::Matrix& toTarget, bool withStrokes,
                               std::optional<geom::Rectangle>& bounds) const override;
    void syncChildrenStage() override;

private:
    // The child's slot in the list as it stands, holes included.
    int indexOf(const DisplayObject* child) const;
    // Takes the child out of its slot, leaving a hole unless it was the last.
    std::shared_ptr<DisplayObject> takeOut(std::size_t slot);
    // Shifts the children over the holes, keeping their order. Const: readers close them before reading.
    void closeHoles() const;

    mutable ChildList m_children;
    // Empty slots in m_children, and the lowest of them.
    mutable std::size_t m_holes = 0;
    mutable std::size_t m_firstHole = 0;
    bool m_mouseChildren = true;
};

} // namespace platform::display
