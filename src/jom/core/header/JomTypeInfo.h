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

// One type of a file's stored type table: its name, its parent's name, its field array and its size.
class JomTypeInfo : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_TYPE_INFO = nullptr;
    inline static ::jom::core::JomField* name = nullptr;
    inline static ::jom::core::JomField* parent = nullptr;
    inline static ::jom::core::JomField* fieldsPointer = nullptr;
    inline static ::jom::core::JomField* size = nullptr;

    explicit JomTypeInfo(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    const std::string& getName() const;
    void setName(const std::string& value);
    const std::string& getParent() const;
    void setParent(const std::string& value);
    int getFieldsPointer() const;
    void setFieldsPointer(int value);
    int getSize() const;
    void setSize(int value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomTypeInfo>>
    new_JomTypeInfo_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace jom::core::header
