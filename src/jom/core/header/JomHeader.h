#pragma once

#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"
#include "runtime/Dynamic.h"

#include <memory>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace jom::core::header {

// The 24-byte head of every file: format version, schema hash, the two table pointers and the root value.
class JomHeader : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_HEADER = nullptr;
    inline static ::jom::core::JomField* version = nullptr;
    inline static ::jom::core::JomField* typeTableHash = nullptr;
    inline static ::jom::core::JomField* typeTablePointer = nullptr;
    inline static ::jom::core::JomField* stringTablePointer = nullptr;
    inline static ::jom::core::JomField* root = nullptr;

    explicit JomHeader(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    int getVersion() const;
    void setVersion(int value);
    int getTypeTableHash() const;
    void setTypeTableHash(int value);
    int getTypeTablePointer() const;
    void setTypeTablePointer(int value);
    int getStringTablePointer() const;
    void setStringTablePointer(int value);
    ::runtime::Dynamic getRoot() const;
    void setRoot(const ::runtime::Dynamic& value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomHeader>>
    new_JomHeader_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace jom::core::header
