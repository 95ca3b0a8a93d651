/*
 * Declares the view of a custom block record, with its texts and its list of blanks. An instance
 * is tied to one JomIO and looks at one record at a time; moving it changes what the getters
 * return. The static type and fields serve the instances together and are filled in by
 * initializeType.
 */
#pragma once

#include "com/vantrel/io/jom/JomBlank.h"
#include "com/vantrel/io/jom/JomResource.h"
#include "jom/core/ComposedType.h"
#include "jom/io/JomListOf.h"

#include <memory>
#include <string>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom {

// A custom block resource; the engine indexes it but builds nothing from it.
class JomCustomBlock : public JomResource {
public:
    // Set by the first constructor or staticType call; before that, this and the field pointers
    // below are null.
    inline static ::jom::core::ComposedType* JOM_CUSTOM_BLOCK = nullptr;
    inline static ::jom::core::JomField* blocktag = nullptr;
    inline static ::jom::core::JomField* blocktype = nullptr;
    inline static ::jom::core::JomField* code = nullptr;
    inline static ::jom::core::JomField* global = nullptr;
    inline static ::jom::core::JomField* gui = nullptr;
    inline static ::jom::core::JomField* message = nullptr;
    inline static ::jom::core::JomField* returnType = nullptr;
    inline static ::jom::core::JomField* snippetID = nullptr;
    // Refers to the place of the list's address in the record; getBlanks follows it to the
    // JomBlank records.
    inline static ::jom::core::JomField* blanks = nullptr;

    explicit JomCustomBlock(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // To write a new block, call this first, then the setters and createBlanks, which write into
    // the record it reserves.
    void allocateNew() override;

    const std::string& getBlocktag() const;
    void setBlocktag(const std::string& value);
    const std::string& getBlocktype() const;
    void setBlocktype(const std::string& value);
    const std::string& getCode() const;
    void setCode(const std::string& value);
    bool getGlobal() const;
    void setGlobal(bool value);
    const std::string& getGui() const;
    void setGui(const std::string& value);
    const std::string& getMessage() const;
    void setMessage(const std::string& value);
    const std::string& getReturnType() const;
    void setReturnType(const std::string& value);
    int getSnippetID() const;
    void setSnippetID(int value);
    ::jom::io::JomListOf<JomBlank>& getBlanks();
    ::jom::io::JomListOf<JomBlank>& createBlanks(int length);
    ::jom::io::JomListBase* listNamed(std::string_view field) override;

    // Prepares the JomResource type as well, on which this one builds.
    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    // The result still has to be given an address or a length before its elements can be used.
    static std::shared_ptr<::jom::io::JomListOf<JomCustomBlock>>
    new_JomCustomBlock_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    ::jom::io::JomListOf<JomBlank> _blanks;
};

} // namespace com::vantrel::io::jom
