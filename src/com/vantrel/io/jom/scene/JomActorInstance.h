/*
 * Gives typed access to one placed-actor record inside a shared JomIO, with a getter and setter
 * for each plain value and a get and create pair for its list of snippets. The object is a view
 * rather than a container of values: allocateNew reserves a record and moves the view to it, after
 * which the accessors work on that record. The type constant and the field descriptors are static,
 * so all views share them.
 */
#pragma once

#include "com/vantrel/io/jom/snippet/JomSnippet.h"
#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"

#include <memory>
#include <string>

namespace jom::core {
// A forward declaration is enough because this header holds pointers to JomField and does not use
// its members.
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::scene {

// An actor placed in a scene: its type, position, angle, scale, layer, drawing order and own behaviours.
class JomActorInstance : public ::jom::core::JomObject {
public:
    // Starts null, like the descriptors below it. staticType builds the type on first use, so ask
    // there rather than reading this pointer directly.
    inline static ::jom::core::ComposedType* JOM_ACTOR_INSTANCE = nullptr;
    inline static ::jom::core::JomField* angle = nullptr;
    inline static ::jom::core::JomField* aid = nullptr;
    inline static ::jom::core::JomField* customized = nullptr;
    inline static ::jom::core::JomField* groupID = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* name = nullptr;
    inline static ::jom::core::JomField* scaleX = nullptr;
    inline static ::jom::core::JomField* scaleY = nullptr;
    inline static ::jom::core::JomField* x = nullptr;
    inline static ::jom::core::JomField* y = nullptr;
    inline static ::jom::core::JomField* z = nullptr;
    inline static ::jom::core::JomField* orderInLayer = nullptr;
    inline static ::jom::core::JomField* snippets = nullptr;

    explicit JomActorInstance(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of this type and moves the view there.
    void allocateNew();

    double getAngle() const;
    void setAngle(double value);
    // A separate field from id, with its own descriptor and accessors.
    int getAid() const;
    void setAid(int value);
    bool getCustomized() const;
    void setCustomized(bool value);
    int getGroupID() const;
    void setGroupID(int value);
    int getId() const;
    void setId(int value);
    // Returns a reference, so copy the string if it must outlast later changes to the data.
    const std::string& getName() const;
    void setName(const std::string& value);
    double getScaleX() const;
    void setScaleX(double value);
    double getScaleY() const;
    void setScaleY(double value);
    int getX() const;
    void setX(int value);
    int getY() const;
    void setY(int value);
    int getZ() const;
    void setZ(int value);
    int getOrderInLayer() const;
    void setOrderInLayer(int value);
    ::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomSnippet>& getSnippets();
    ::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomSnippet>& createSnippets(int length);
    ::jom::io::JomListBase* listNamed(std::string_view field) override;

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomActorInstance>>
    new_JomActorInstance_list(std::shared_ptr<::jom::io::JomIO> data);

private:
    ::jom::io::JomListOf<::com::vantrel::io::jom::snippet::JomSnippet> _snippets;
};

} // namespace com::vantrel::io::jom::scene
