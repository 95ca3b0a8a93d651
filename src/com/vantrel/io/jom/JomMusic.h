/*
 * Declares a typed view of a sound record, with one static field descriptor per stored value and
 * instance accessors that use them. The descriptors become valid together in initializeType(), so
 * code that uses them without a JomMusic object must call that or staticType() first.
 */
#pragma once

#include "com/vantrel/io/jom/JomResource.h"
#include "jom/core/ComposedType.h"
#include "jom/io/JomListOf.h"

#include <memory>
#include <string>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom {

// A sound resource, music or effect: looping, pan, streaming, file type and volume.
class JomMusic : public JomResource {
public:
    inline static ::jom::core::ComposedType* JOM_MUSIC = nullptr;
    inline static ::jom::core::JomField* loop = nullptr;
    inline static ::jom::core::JomField* pan = nullptr;
    inline static ::jom::core::JomField* stream = nullptr;
    inline static ::jom::core::JomField* type = nullptr;
    inline static ::jom::core::JomField* volume = nullptr;

    explicit JomMusic(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Overrides the parent's version so that a call through a JomResource pointer still reserves a
    // full sound record, not just the resource head.
    void allocateNew() override;

    bool getLoop() const;
    void setLoop(bool value);
    int getPan() const;
    void setPan(int value);
    bool getStream() const;
    void setStream(bool value);
    const std::string& getType() const;
    void setType(const std::string& value);
    int getVolume() const;
    void setVolume(int value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomMusic>>
    new_JomMusic_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom
