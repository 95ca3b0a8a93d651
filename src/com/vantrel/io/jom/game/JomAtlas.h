#pragma once

#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomIntList.h"
#include "jom/io/JomListOf.h"

#include <memory>
#include <string>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::game {

// An atlas: a group of resources whose graphics load and unload together.
class JomAtlas : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_ATLAS = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* name = nullptr;
    inline static ::jom::core::JomField* members = nullptr;
    inline static ::jom::core::JomField* allScenes = nullptr;

    explicit JomAtlas(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    int getId() const;
    void setId(int value);
    const std::string& getName() const;
    void setName(const std::string& value);
    ::jom::io::JomIntList& getMembers();
    ::jom::io::JomIntList& createMembers(int length);
    bool getAllScenes() const;
    void setAllScenes(bool value);
    ::jom::io::JomListBase* listNamed(std::string_view field) override;

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomAtlas>>
    new_JomAtlas_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    ::jom::io::JomIntList _members;
};

} // namespace com::vantrel::io::jom::game
