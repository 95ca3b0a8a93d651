#pragma once

#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"

#include <memory>
#include <string>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::scene {

// One entry of the scene list: a scene's ID and name.
class JomSceneHeader : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_SCENE_HEADER = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* name = nullptr;
    inline static ::jom::core::JomField* description = nullptr;
    inline static ::jom::core::JomField* format = nullptr;

    explicit JomSceneHeader(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    int getId() const;
    void setId(int value);
    const std::string& getName() const;
    void setName(const std::string& value);
    const std::string& getDescription() const;
    void setDescription(const std::string& value);
    const std::string& getFormat() const;
    void setFormat(const std::string& value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomSceneHeader>>
    new_JomSceneHeader_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::scene
