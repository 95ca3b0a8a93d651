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

// One attribute value of an attached behaviour: attribute ID, declared type and value.
class JomAttribute : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_ATTRIBUTE = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* type = nullptr;
    inline static ::jom::core::JomField* value = nullptr;

    explicit JomAttribute(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    int getId() const;
    void setId(int value);
    const std::string& getType() const;
    void setType(const std::string& value);
    ::runtime::Dynamic getValue() const;
    void setValue(const ::runtime::Dynamic& value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomAttribute>>
    new_JomAttribute_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::snippet
