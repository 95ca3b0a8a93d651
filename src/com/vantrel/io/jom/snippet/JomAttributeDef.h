/*
 * Declares a typed view of a behaviour attribute's definition, stored as a record in a JomIO. The
 * type constant and field handles are static and shared by all views, while a view itself supplies
 * the JomIO and the address. A reader constructs a view, gives it an address and calls the
 * getters; a writer calls allocateNew first, then the setters.
 */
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

namespace com::vantrel::io::jom::snippet {

// One attribute of a behaviour definition: type, default value, names, hidden flag and ID.
class JomAttributeDef : public ::jom::core::JomObject {
public:
    // Null until initializeType runs; code with no view at hand should go through staticType,
    // which builds it.
    inline static ::jom::core::ComposedType* JOM_ATTRIBUTE_DEF = nullptr;
    // These handles give offsets from the start of a record, not absolute addresses, so one handle
    // serves all records of the type.
    inline static ::jom::core::JomField* type = nullptr;
    inline static ::jom::core::JomField* defaultValue = nullptr;
    inline static ::jom::core::JomField* description = nullptr;
    inline static ::jom::core::JomField* dropdown = nullptr;
    inline static ::jom::core::JomField* fullname = nullptr;
    inline static ::jom::core::JomField* hidden = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* name = nullptr;
    inline static ::jom::core::JomField* order = nullptr;

    explicit JomAttributeDef(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    const std::string& getType() const;
    void setType(const std::string& value);
    ::runtime::Dynamic getDefaultValue() const;
    void setDefaultValue(const ::runtime::Dynamic& value);
    const std::string& getDescription() const;
    void setDescription(const std::string& value);
    const std::string& getDropdown() const;
    void setDropdown(const std::string& value);
    const std::string& getFullname() const;
    void setFullname(const std::string& value);
    bool getHidden() const;
    void setHidden(bool value);
    int getId() const;
    void setId(int value);
    const std::string& getName() const;
    void setName(const std::string& value);
    int getOrder() const;
    void setOrder(int value);

    // May be called repeatedly: once the type exists it returns without touching the handles.
    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomAttributeDef>>
    new_JomAttributeDef_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::snippet
