/*
 * Declares the view through which a background record is read and written. A view is moved to a
 * stored record by its address, or to a new one by allocateNew, and the getters and setters then
 * work on that record. Several views can share one JomIO, and the type description is common to
 * them.
 */
#pragma once

#include "com/vantrel/io/jom/JomResource.h"
#include "jom/core/ComposedType.h"
#include "jom/io/JomIntList.h"
#include "jom/io/JomListOf.h"

#include <memory>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom {

// A background resource: its frames' durations, tiling, parallax factors and scroll velocities.
class JomBackground : public JomResource {
public:
    // Null until initializeType has run, as are the fields below; the accessors dereference them
    // without a check.
    inline static ::jom::core::ComposedType* JOM_BACKGROUND = nullptr;
    inline static ::jom::core::JomField* readableImages = nullptr;
    // Its value in the record is the address of the durations list, not the durations themselves.
    inline static ::jom::core::JomField* durations = nullptr;
    inline static ::jom::core::JomField* height = nullptr;
    inline static ::jom::core::JomField* numFrames = nullptr;
    inline static ::jom::core::JomField* repeats = nullptr;
    inline static ::jom::core::JomField* resized = nullptr;
    inline static ::jom::core::JomField* width = nullptr;
    inline static ::jom::core::JomField* xParallaxFactor = nullptr;
    inline static ::jom::core::JomField* xVelocity = nullptr;
    inline static ::jom::core::JomField* yParallaxFactor = nullptr;
    inline static ::jom::core::JomField* yVelocity = nullptr;

    // Also builds the type on first use, but leaves the choice of a record to setAddress or
    // allocateNew.
    explicit JomBackground(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    void allocateNew() override;

    bool getReadableImages() const;
    void setReadableImages(bool value);
    ::jom::io::JomIntList& getDurations();
    ::jom::io::JomIntList& createDurations(int length);
    int getHeight() const;
    void setHeight(int value);
    int getNumFrames() const;
    void setNumFrames(int value);
    bool getRepeats() const;
    void setRepeats(bool value);
    bool getResized() const;
    void setResized(bool value);
    int getWidth() const;
    void setWidth(int value);
    double getXParallaxFactor() const;
    void setXParallaxFactor(double value);
    double getXVelocity() const;
    void setXVelocity(double value);
    double getYParallaxFactor() const;
    void setYParallaxFactor(double value);
    double getYVelocity() const;
    void setYVelocity(double value);
    ::jom::io::JomListBase* listNamed(std::string_view field) override;

    // May be called any number of times; after the first call it returns at once.
    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomBackground>>
    new_JomBackground_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    ::jom::io::JomIntList _durations;
};

} // namespace com::vantrel::io::jom
