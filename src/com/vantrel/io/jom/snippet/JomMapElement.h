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

// One entry of a map: a text key and a value of any kind.
class JomMapElement : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_MAP_ELEMENT = nullptr;
    inline static ::jom::core::JomField* key = nullptr;
    inline static ::jom::core::JomField* value = nullptr;

    explicit JomMapElement(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    const std::string& getKey() const;
    void setKey(const std::string& value);
    ::runtime::Dynamic getValue() const;
    void setValue(const ::runtime::Dynamic& value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomMapElement>>
    new_JomMapElement_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::snippet
