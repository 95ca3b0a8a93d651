#pragma once

#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"

#include <memory>
#include <string>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::snippet {

// A block of a behaviour definition; the engine does not read it.
class JomBlock : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_BLOCK = nullptr;
    inline static ::jom::core::JomField* type = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* blockID = nullptr;

    explicit JomBlock(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    const std::string& getType() const;
    void setType(const std::string& value);
    int getId() const;
    void setId(int value);
    int getBlockID() const;
    void setBlockID(int value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomBlock>>
    new_JomBlock_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::snippet
