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

// The 16-byte head of every resource record: atlas, description, ID and name.
class JomResource : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_RESOURCE = nullptr;
    inline static ::jom::core::JomField* atlasID = nullptr;
    inline static ::jom::core::JomField* description = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* name = nullptr;

    explicit JomResource(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of the view's own type and moves the view there.
    virtual void allocateNew();

    int getAtlasID() const;
    void setAtlasID(int value);
    const std::string& getDescription() const;
    void setDescription(const std::string& value);
    int getId() const;
    void setId(int value);
    const std::string& getName() const;
    void setName(const std::string& value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomResource>>
    new_JomResource_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom
