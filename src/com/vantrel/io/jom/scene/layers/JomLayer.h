#pragma once

#include "jom/core/ComposedType.h"
#include "jom/core/JomObject.h"
#include "jom/io/JomListOf.h"

#include <memory>
#include <string>

namespace jom::core {
class JomField;
} // namespace jom::core

namespace com::vantrel::io::jom::scene::layers {

// The common part of a scene's layers: ID, name, order, opacity, blend mode and scroll factors.
class JomLayer : public ::jom::core::JomObject {
public:
    inline static ::jom::core::ComposedType* JOM_LAYER = nullptr;
    inline static ::jom::core::JomField* id = nullptr;
    inline static ::jom::core::JomField* name = nullptr;
    inline static ::jom::core::JomField* order = nullptr;
    inline static ::jom::core::JomField* opacity = nullptr;
    inline static ::jom::core::JomField* blendmode = nullptr;
    inline static ::jom::core::JomField* scrollFactorX = nullptr;
    inline static ::jom::core::JomField* scrollFactorY = nullptr;
    inline static ::jom::core::JomField* visible = nullptr;
    inline static ::jom::core::JomField* locked = nullptr;

    explicit JomLayer(std::shared_ptr<::jom::io::JomIO> data);

    const ::jom::core::JomType* getJomType() const override;
    // Writing side: reserves a record of the view's own type and moves the view there.
    virtual void allocateNew();

    int getId() const;
    void setId(int value);
    const std::string& getName() const;
    void setName(const std::string& value);
    int getOrder() const;
    void setOrder(int value);
    int getOpacity() const;
    void setOpacity(int value);
    const std::string& getBlendmode() const;
    void setBlendmode(const std::string& value);
    double getScrollFactorX() const;
    void setScrollFactorX(double value);
    double getScrollFactorY() const;
    void setScrollFactorY(double value);
    bool getVisible() const;
    void setVisible(bool value);
    bool getLocked() const;
    void setLocked(bool value);

    static void initializeType();
    // The type constant, built on first use.
    static ::jom::core::ComposedType* staticType();
    static std::shared_ptr<::jom::io::JomListOf<JomLayer>>
    new_JomLayer_list(std::shared_ptr<::jom::io::JomIO> data);
};

} // namespace com::vantrel::io::jom::scene::layers
