#pragma once

#include "com/vantrel/io/jom/snippet/JomAttribute.h"
#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::snippet {

// A behaviour attached to an owner: enabled flag, definition ID and attribute values.
class JomSnippet : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_SNIPPET = nullptr;
    inline static ::jom::core::JomField* enabled = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* properties = nullptr;

    explicit JomSnippet(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    bool getEnabled() const;
    void setEnabled(bool value);
    int getId() const;
    void setId(int value);
    ::jom::io::JomListOf<JomAttribute>& getProperties();
    ::jom::io::JomListOf<JomAttribute>& createProperties(int length);
    ::jom::io::JomListBase* listNamed(std::string_view field) override;

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomSnippet>>
    new_JomSnippet_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    ::jom::io::JomListOf<JomAttribute> _properties;
};

} // namespace com::vantrel::io::jom::snippet
