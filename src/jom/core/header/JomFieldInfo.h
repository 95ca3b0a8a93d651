#pragma once

#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"

#include <memory>
#include <string>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace jom::core::header {

// One field of a stored type: its name, its type's name and its offset within the record.
class JomFieldInfo : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_FIELD_INFO = nullptr;
    inline static ::jom::core::JomField* name = nullptr;
    inline static ::jom::core::JomField* type = nullptr;
    inline static ::jom::core::JomField* fieldAddress = nullptr;

    explicit JomFieldInfo(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    const std::string& getName() const;
    void setName(const std::string& value);
    const std::string& getType() const;
    void setType(const std::string& value);
    int getFieldAddress() const;
    void setFieldAddress(int value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomFieldInfo>>
    new_JomFieldInfo_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace jom::core::header
