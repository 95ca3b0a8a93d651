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

// An event of a behaviour definition; the engine does not read it.
class JomEvent : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_EVENT = nullptr;
    inline static ::jom::core::JomField* displayName = nullptr;
    inline static ::jom::core::JomField* enabled = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* name = nullptr;
    inline static ::jom::core::JomField* order = nullptr;
    inline static ::jom::core::JomField* repeats = nullptr;

    explicit JomEvent(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    const std::string& getDisplayName() const;
    void setDisplayName(const std::string& value);
    bool getEnabled() const;
    void setEnabled(bool value);
    int getId() const;
    void setId(int value);
    const std::string& getName() const;
    void setName(const std::string& value);
    int getOrder() const;
    void setOrder(int value);
    bool getRepeats() const;
    void setRepeats(bool value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomEvent>>
    new_JomEvent_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::snippet
