/*
 * Declares a typed view of a font record. The static pointers describe the record's layout and are
 * shared by all fonts, while the inherited address selects the one record a view works on.
 * Pointing a view at another record therefore changes what its getters return without touching the
 * layout.
 */
#pragma once

#include "com/vantrel/io/jom/JomResource.h"
#include "jom/core/ComposedType.h"
#include "jom/io/JomListOf.h"

#include <memory>
#include <string>

namespace jom::core {
// A forward declaration is enough here because only pointers are held; the source file includes
// the full class to call getAddress().
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom {

// A font resource; its glyphs come from the bitmap font file named after its ID.
class JomFont : public JomResource {
public:
    // Doubles as the flag that the type is built: initializeType() returns at once when it is not
    // null.
    inline static ::jom::core::ComposedType* JOM_FONT = nullptr;
    inline static ::jom::core::JomField* alphabet = nullptr;
    inline static ::jom::core::JomField* readableImages = nullptr;
    inline static ::jom::core::JomField* height = nullptr;
    inline static ::jom::core::JomField* offsets = nullptr;
    inline static ::jom::core::JomField* prerendered = nullptr;
    inline static ::jom::core::JomField* rowHeight = nullptr;

    explicit JomFont(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    void allocateNew() override;

    const std::string& getAlphabet() const;
    void setAlphabet(const std::string& value);
    bool getReadableImages() const;
    void setReadableImages(bool value);
    int getHeight() const;
    void setHeight(int value);
    const std::string& getOffsets() const;
    void setOffsets(const std::string& value);
    bool getPrerendered() const;
    void setPrerendered(bool value);
    int getRowHeight() const;
    void setRowHeight(int value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomFont>>
    new_JomFont_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom
