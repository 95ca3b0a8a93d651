#pragma once

#include "runtime/Dynamic.h"
#include "runtime/IntHashTable.h"

#include <memory>
#include <string>

namespace com::vantrel {

namespace models {
class Actor;
}

// Stand-in: only the engine statics and fields that the data registry and the models read.
class Engine {
public:
    // The asset scale: image pixels per scene pixel (1, 1.5, 2, 3 or 4).
    static inline double SCALE = 1;
    // The asset scale's folder under "assets/graphics/" ("1x" ... "4x").
    static inline std::string IMG_BASE;
    // Physics is off for the whole engine (the simple physics mode).
    static inline bool NO_PHYSICS = false;
    // Scene pixels per physics unit.
    static inline double physicsScale = 10;
    // The one engine object, or null.
    static inline Engine* engine = nullptr;

    // A length in scene pixels in physics units.
    static double toPhysicalUnits(double value);

    // The scene's live actors by ID.
    runtime::IntHashTable<std::shared_ptr<models::Actor>> allActors;

    // --- Game attributes ---
    // The current value of every game attribute, by name; values are shared with the game model.
    runtime::Map gameAttributes;
    // An attribute whose flag is false stays out of the save slot.
    runtime::Map savableAttributes;

    // Any name may be set, also one the game file does not define.
    void setGameAttribute(const std::string& name, runtime::Dynamic value);
    // Null for a name never set.
    runtime::Dynamic getGameAttribute(const std::string& name) const;
    // Puts the game file's starting values back; other names keep their values.
    void restoreGameAttributes();
};

} // namespace com::vantrel
