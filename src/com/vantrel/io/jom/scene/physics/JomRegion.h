#pragma once

#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"
#include "runtime/Dynamic.h"

#include <memory>
#include <string>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::scene::physics {

// A region of a scene: colour, ID, name, shape (a circle or a region polygon) and position.
class JomRegion : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_REGION = nullptr;
    inline static ::jom::core::JomField* color = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* name = nullptr;
    inline static ::jom::core::JomField* shape = nullptr;
    inline static ::jom::core::JomField* x = nullptr;
    inline static ::jom::core::JomField* y = nullptr;

    explicit JomRegion(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of the view's own type and moves the view there.
    virtual void allocateNew();

    int getColor() const;
    void setColor(int value);
    int getId() const;
    void setId(int value);
    const std::string& getName() const;
    void setName(const std::string& value);
    ::runtime::Dynamic getShape() const;
    void setShape(const ::runtime::Dynamic& value);
    int getX() const;
    void setX(int value);
    int getY() const;
    void setY(int value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomRegion>>
    new_JomRegion_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::scene::physics
