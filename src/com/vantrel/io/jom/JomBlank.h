#pragma once

#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"

#include <memory>
#include <string>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom {

// One blank of a custom block: a name and a type.
class JomBlank : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_BLANK = nullptr;
    inline static ::jom::core::JomField* name = nullptr;
    inline static ::jom::core::JomField* type = nullptr;

    explicit JomBlank(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    const std::string& getName() const;
    void setName(const std::string& value);
    const std::string& getType() const;
    void setType(const std::string& value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomBlank>>
    new_JomBlank_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom
