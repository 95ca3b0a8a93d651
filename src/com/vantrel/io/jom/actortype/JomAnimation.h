/*
 * Declares the view of an animation record together with its frame durations and collision shapes.
 * The plain fields are read through to the data on each call, while the two lists are reached
 * through private member views that the accessors return by reference. Those references live only
 * as long as the JomAnimation does and are reused from call to call. When writing, call
 * allocateNew, then the setters and create methods in any order.
 */
#pragma once

#include "com/vantrel/io/jom/actortype/JomAnimShape.h"
#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomIntList.h"
#include "jom/io/JomListOf.h"

#include <memory>
#include <string>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::actortype {

// One animation of a sprite: a strip of frames, their durations, looping, origin and collision shapes.
class JomAnimation : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_ANIMATION = nullptr;
    inline static ::jom::core::JomField* across = nullptr;
    inline static ::jom::core::JomField* down = nullptr;
    // Handle of a field that holds the address of an int list; shapes below works the same way for
    // a list of JomAnimShape records.
    inline static ::jom::core::JomField* durations = nullptr;
    inline static ::jom::core::JomField* height = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* loop = nullptr;
    inline static ::jom::core::JomField* name = nullptr;
    inline static ::jom::core::JomField* numFrames = nullptr;
    inline static ::jom::core::JomField* originX = nullptr;
    inline static ::jom::core::JomField* originY = nullptr;
    inline static ::jom::core::JomField* sync = nullptr;
    inline static ::jom::core::JomField* version = nullptr;
    inline static ::jom::core::JomField* width = nullptr;
    inline static ::jom::core::JomField* shapes = nullptr;

    explicit JomAnimation(std::shared_ptr<::jom::io::JomIO> data);

    // Returns the shared type pointer, so two animation views give the same address and can be
    // compared by it.
    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    // The getters are const because they only read the data; getDurations and getShapes are not,
    // since they move a member view.
    int getAcross() const;
    void setAcross(int value);
    int getDown() const;
    void setDown(int value);
    ::jom::io::JomIntList& getDurations();
    ::jom::io::JomIntList& createDurations(int length);
    int getHeight() const;
    void setHeight(int value);
    int getId() const;
    void setId(int value);
    bool getLoop() const;
    void setLoop(bool value);
    const std::string& getName() const;
    void setName(const std::string& value);
    int getNumFrames() const;
    void setNumFrames(int value);
    int getOriginX() const;
    void setOriginX(int value);
    int getOriginY() const;
    void setOriginY(int value);
    bool getSync() const;
    void setSync(bool value);
    int getVersion() const;
    void setVersion(int value);
    int getWidth() const;
    void setWidth(int value);
    ::jom::io::JomListOf<JomAnimShape>& getShapes();
    ::jom::io::JomListOf<JomAnimShape>& createShapes(int length);
    ::jom::io::JomListBase* listNamed(std::string_view field) override;

    // May be called repeatedly; only the first call creates the type and its handles.
    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    // Static, so a list can be made before any single animation view exists.
    static std::shared_ptr<::jom::io::JomListOf<JomAnimation>>
    new_JomAnimation_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    ::jom::io::JomIntList _durations;
    ::jom::io::JomListOf<JomAnimShape> _shapes;
};

} // namespace com::vantrel::io::jom::actortype
