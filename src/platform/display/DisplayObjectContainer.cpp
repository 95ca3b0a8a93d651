#include "platform/display/DisplayObjectContainer.h"

#include "platform/display/Stage.h"
#include "runtime/Error.h"

#include <algorithm>
#include <deque>

namespace platform::display {

namespace {

int clampIndex(int index, int size) {
    return std::clamp(index, 0, size);
}

// A copy of a child list for a walk that handlers may change, in a buffer kept per nesting depth, so
// moving objects on and off the stage allocates nothing once warm. Emptied at the end: the copies must not
// keep the children alive.
class ChildListSnapshot {
public:
    explicit ChildListSnapshot(const DisplayObjectContainer::ChildList& children) {
        if (buffers().size() <= depth()) {
            buffers().emplace_back();
        }
        m_list = &buffers()[depth()];
        ++depth();
        m_list->assign(children.begin(), children.end());
    }
    ~ChildListSnapshot() {
        m_list->clear();
        --depth();
    }
    ChildListSnapshot(const ChildListSnapshot&) = delete;
    ChildListSnapshot& operator=(const ChildListSnapshot&) = delete;

    const DisplayObjectContainer::ChildList& children() const { return *m_list; }

private:
    // A deque: a deeper walk adding a buffer leaves the shallower ones in place.
    static std::deque<DisplayObjectContainer::ChildList>& buffers() {
        static std::deque<DisplayObjectContainer::ChildList> lists;
        return lists;
    }
    static std::size_t& depth() {
        static std::size_t level = 0;
        return level;
    }

    DisplayObjectContainer::ChildList* m_list;
};

} // namespace

DisplayObjectContainer::DisplayObjectContainer() = default;

// Children may outlive their container (a script still holds them): they become parentless.
DisplayObjectContainer::~DisplayObjectContainer() {
    closeHoles();
    for (const auto& child : m_children) {
        child->m_parent = nullptr;
        child->m_stage = nullptr;
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChild(const std::shared_ptr<DisplayObject>& child) {
    if (!child) {
        return nullptr;
    }
    const int top = child->m_parent == this ? numChildren() - 1 : numChildren();
    return addChildAt(child, top);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::addChildAt(const std::shared_ptr<DisplayObject>& child,
                                                                  int index) {
    if (!child) {
        return nullptr;
    }
    // Only a stage is its own stage; tested without a cast, as actors' pictures are added every step.
    if (child->m_stage && static_cast<const DisplayObject*>(child->m_stage) == child.get()) {
        throw runtime::TextError("addChildAt: the stage cannot be a child");
    }
    // The child is this container or one of its ancestors.
    for (const DisplayObject* o = this; o; o = o->m_parent) {
        if (o == child.get()) {
            throw runtime::TextError(
                "addChildAt: a display object cannot be added to itself or to a descendant");
        }
    }
    if (child->m_parent == this) {
        setChildIndex(child, index);
        return child;
    }
    if (child->m_parent) {
        child->m_parent->removeChild(child);
    }
    // A removal handler may have re-parented the child; it then stays where it went.
    if (child->m_parent) {
        return child;
    }
    const int at = clampIndex(index, numChildren());
    if (at < numChildren()) {
        closeHoles();
        m_children.insert(m_children.begin() + at, child);
        child->m_slot = static_cast<std::size_t>(at);
    } else {
        // On top: behind the holes is as good, unless the list would have to grow past them.
        if (m_holes > 0 && m_children.size() == m_children.capacity()) {
            closeHoles();
        }
        child->m_slot = m_children.size();
        m_children.push_back(child);
    }
    child->m_parent = this;
    child->syncStage();
    return child;
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child) {
    const int slot = indexOf(child);
    if (slot < 0) {
        return nullptr;
    }
    return takeOut(static_cast<std::size_t>(slot));
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    closeHoles();
    return takeOut(static_cast<std::size_t>(index));
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::takeOut(std::size_t slot) {
    // Moved out of its slot: the list's count goes to the caller without a change.
    std::shared_ptr<DisplayObject> child = std::move(m_children[slot]);
    child->m_parent = nullptr;
    if (slot + 1 == m_children.size()) {
        m_children.pop_back();
    } else {
        m_firstHole = m_holes == 0 ? slot : std::min(m_firstHole, slot);
        ++m_holes;
    }
    child->syncStage();
    return child;
}

void DisplayObjectContainer::closeHoles() const {
    if (m_holes == 0) {
        return;
    }
    // Each child moved learns its new slot.
    std::size_t to = m_firstHole;
    for (std::size_t from = m_firstHole; from < m_children.size(); ++from) {
        if (m_children[from]) {
            m_children[from]->m_slot = to;
            m_children[to++] = std::move(m_children[from]);
        }
    }
    m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(to), m_children.end());
    m_holes = 0;
}

void DisplayObjectContainer::removeChildren() {
    while (numChildren() > 0) {
        removeChildAt(numChildren() - 1);
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) {
        return nullptr;
    }
    closeHoles();
    return m_children[index];
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(std::string_view name) const {
    for (const auto& child : children()) {
        if (child->name() == name) {
            return child;
        }
    }
    return nullptr;
}

int DisplayObjectContainer::indexOf(const DisplayObject* child) const {
    if (!child || child->m_parent != this) {
        return -1;
    }
    if (child->m_slot < m_children.size() && m_children[child->m_slot].get() == child) {
        return static_cast<int>(child->m_slot);
    }
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        if (m_children[i].get() == child) {
            child->m_slot = i;
            return static_cast<int>(i);
        }
    }
    return -1;
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    closeHoles();
    return indexOf(child);
}

void DisplayObjectContainer::setChildIndex(const std::shared_ptr<DisplayObject>& child, int index) {
    closeHoles();
    const int from = indexOf(child.get());
    if (from < 0) {
        return;
    }
    const int to = std::clamp(index, 0, numChildren() - 1);
    if (from == to) {
        return;
    }
    std::shared_ptr<DisplayObject> moved = m_children[from];
    m_children.erase(m_children.begin() + from);
    m_children.insert(m_children.begin() + to, std::move(moved));
}

void DisplayObjectContainer::swapChildren(const std::shared_ptr<DisplayObject>& child1,
                                          const std::shared_ptr<DisplayObject>& child2) {
    closeHoles();
    const int i = indexOf(child1.get());
    const int j = indexOf(child2.get());
    if (i < 0 || j < 0) {
        return;
    }
    std::swap(m_children[i], m_children[j]);
}

bool DisplayObjectContainer::contains(const DisplayObject* child) const {
    for (const DisplayObject* o = child; o; o = o->m_parent) {
        if (o == this) {
            return true;
        }
    }
    return false;
}

void DisplayObjectContainer::accumulateChildBounds(const geom::Matrix& toTarget, bool withStrokes,
                                                   std::optional<geom::Rectangle>& bounds) const {
    for (const auto& child : children()) {
        geom::Matrix childToTarget = child->localMatrix();
        childToTarget.concat(toTarget);
        child->accumulateBounds(childToTarget, withStrokes, bounds);
    }
}

void DisplayObjectContainer::syncChildrenStage() {
    // Handlers may change the list while it is walked; a child that left meanwhile was settled by its
    // removal, one added meanwhile by its addition.
    const ChildList& list = children();
    // A lone child (an actor's picture) needs no copy of the list, only a hold on itself.
    if (list.size() <= 1) {
        if (!list.empty()) {
            const std::shared_ptr<DisplayObject> child = list.front();
            if (child->m_parent == this) {
                child->syncStage();
            }
        }
        return;
    }
    ChildListSnapshot snapshot(list);
    for (const auto& child : snapshot.children()) {
        if (child->m_parent == this) {
            child->syncStage();
        }
    }
}

} // namespace platform::display
