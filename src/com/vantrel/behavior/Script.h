#pragma once

#include "physics/common/math/PhVec2.h"
#include "platform/display/BlendMode.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace runtime {
class ClassInfo;
class Registry;
} // namespace runtime
namespace com::vantrel {
class Engine;
}
namespace physics::dynamics {
class PhFixture;
namespace joints {
class PhJoint;
}
} // namespace physics::dynamics
namespace com::vantrel::models {
class Actor;
class Font;
class Region;
class Sound;
class Terrain;
namespace actor {
class ActorType;
class Collision;
class CollisionPoint;
class Group;
} // namespace actor
namespace scene {
class Tile;
class TileLayer;
namespace layers {
class RegularLayer;
}
} // namespace scene
} // namespace com::vantrel::models
namespace com::vantrel::graphics {
class BitmapWrapper;
}
namespace platform::display {
class BitmapData;
}
namespace platform::filters {
class BitmapFilter;
}
namespace physics::collision::shapes {
class PhPolygonShape;
}
namespace com::vantrel::utils::motion {
class EasingFunction;
class TweenFloat;
} // namespace com::vantrel::utils::motion
// Scenes, screen, game state, web and services.
namespace platform::display {
enum class BlendMode;
}
namespace platform::filters {
class ColorMatrixFilter;
}
namespace platform::net {
class URLRequest;
}
namespace runtime {
class ClassInfo;
}
namespace com::vantrel::graphics::transitions {
class Transition;
}
namespace com::vantrel::models {
class Font;
class Scene;
namespace scene::layers {
class RegularLayer;
}
} // namespace com::vantrel::models

namespace com::vantrel::behavior {

class Behavior;
class TimedTask;

// The base of behaviours and the static scripting interface. A behaviour class derives from SceneScript or
// ActorScript, is registered by its full name, and exposes its attribute fields and messages through the
// registry, where the managers find them by name.
class Script : public runtime::Object {
public:
    using ActorPtr = std::shared_ptr<models::Actor>;

    Script();
    ~Script() override;

    // --- Hooks ---
    // A message this script has no method for, or whose method raised a text error.
    virtual void forwardMessage(std::string_view message);
    // The when-created code.
    virtual void init();
    virtual void disableThisBehavior();

    // --- Names ---
    // The field name of an attribute name ("energy" to `_energy`); the name itself when the class maps none.
    std::string_view toInternalName(std::string_view name) const;
    // The class's attribute names to field names, kept beside its registration. Not by name.
    static void setNameMap(std::string_view className,
                           std::initializer_list<std::pair<std::string_view, std::string_view>> names);
    // Writes the field by its exact name; a name that is not a field raises "Invalid field:" + name.
    void setFieldByName(std::string_view field, const runtime::Dynamic& value);
    // An actor or region for an "actor" or "region" attribute. The base writes the actor's script value
    // (Actor::asValue) through setFieldByName, so an unknown field raises "Invalid field:" + name; a class
    // that keeps the actor as a pointer overrides this.
    virtual void setActorField(std::string_view field, const std::shared_ptr<models::Actor>& actor);
    // A field read by name; null for a name the class does not have.
    runtime::Dynamic getFieldByName(std::string_view field);

    // --- Per-script state ---
    // Not owning: the behaviour owns its script.
    std::weak_ptr<Behavior> wrapper;
    // Field name to listener list; made with the first listener, since most scripts have none.
    std::shared_ptr<runtime::Map> propertyChangeListeners;
    // A callback registered under two names, with the two lists it joined. Weak, so the record keeps
    // neither the callback nor the lists alive.
    struct EqualityPair {
        std::weak_ptr<runtime::Function> callback;
        std::weak_ptr<runtime::Array> first;
        std::weak_ptr<runtime::Array> second;
    };
    std::vector<EqualityPair> equalityPairs;
    bool checkProperties = false;
    bool scriptInit = false;
    // Whether a reused actor keeps this script for its next life instead of a new one: renew() then sets
    // its own fields as a new script has them. Only a class whose listeners and tasks all sit on its own
    // actor may (the recycling drops those); the default makes a new script.
    virtual bool renew() { return false; }
    // The state above emptied for a renewed script, its listener lists kept empty for the next life.
    void resetScriptState();
    // The class name of the owning behaviour, for messages; empty for a placeholder.
    std::string wrapperClassname() const;

    // --- Scene behaviours, through the engine's scene manager ---
    static bool sceneHasBehavior(std::string_view behaviorName);
    static void enableBehaviorForScene(std::string_view behaviorName);
    static void disableBehaviorForScene(std::string_view behaviorName);
    static bool isBehaviorEnabledForScene(std::string_view behaviorName);
    static runtime::Dynamic getValueForScene(std::string_view behaviorName, std::string_view attributeName);
    static void setValueForScene(std::string_view behaviorName, std::string_view attributeName,
                                 const runtime::Dynamic& value);
    static runtime::Dynamic shoutToScene(std::string_view message, const runtime::Dynamic& args = {});
    static runtime::Dynamic sayToScene(std::string_view behaviorName, std::string_view message,
                                       const runtime::Dynamic& args = {});

    // --- Game attributes ---
    static void setGameAttribute(const std::string& name, const runtime::Dynamic& value);
    // Null for a name never set.
    static runtime::Dynamic getGameAttribute(const std::string& name);
    static void setSavable(const std::string& name, bool savable);

    // --- Collision groups ---
    // The group the shape belongs to: from the collision event in the simple collision system, else from
    // the fixture, whose -1000 stands for its body's actor's group.
    static std::shared_ptr<models::actor::Group> internalGetGroup(const ActorPtr& actor,
                                                                  const physics::dynamics::PhFixture* shape,
                                                                  const models::actor::Collision* collision);

    // --- Listener registration: each adder joins one list and, for an actor behaviour, records the pair
    // with the behaviour's own actor so that the callback leaves the list when that actor goes ---
    void addWhenCreatedListener(const ActorPtr& a, const runtime::Dynamic& func);
    void addWhenKilledListener(const ActorPtr& a, const runtime::Dynamic& func);
    // A null actor: the own actor for an actor behaviour, the scene for a scene behaviour.
    void addWhenUpdatedListener(const ActorPtr& a, const runtime::Dynamic& func);
    void addWhenDrawingListener(const ActorPtr& a, const runtime::Dynamic& func);
    void addActorPositionListener(const ActorPtr& a, const runtime::Dynamic& func);
    // Actor type ID, or group ID + 1000000.
    void addActorTypeGroupPositionListener(int key, const runtime::Dynamic& func);
    void addSwipeListener(const runtime::Dynamic& func);
    void addMultiTouchStartListener(const runtime::Dynamic& func);
    void addMultiTouchMoveListener(const runtime::Dynamic& func);
    void addMultiTouchEndListener(const runtime::Dynamic& func);
    void addKeyStateListener(const std::string& controlName, const runtime::Dynamic& func);
    void addAnyKeyPressedListener(const runtime::Dynamic& func);
    void addAnyKeyReleasedListener(const runtime::Dynamic& func);
    void addAnyGamepadPressedListener(const runtime::Dynamic& func);
    void addAnyGamepadReleasedListener(const runtime::Dynamic& func);
    void addMousePressedListener(const runtime::Dynamic& func);
    void addMouseReleasedListener(const runtime::Dynamic& func);
    void addMouseMovedListener(const runtime::Dynamic& func);
    void addMouseDraggedListener(const runtime::Dynamic& func);
    void addMouseOverActorListener(const ActorPtr& a, const runtime::Dynamic& func);
    void addCollisionListener(const ActorPtr& a, const runtime::Dynamic& func);
    void addSceneCollisionListener(int key1, int key2, const runtime::Dynamic& func);
    // Keyed by the identity of an actor type or a group.
    void addWhenTypeGroupCreatedListener(const std::shared_ptr<runtime::Object>& typeOrGroup,
                                         const runtime::Dynamic& func);
    void addWhenTypeGroupKilledListener(const std::shared_ptr<runtime::Object>& typeOrGroup,
                                        const runtime::Dynamic& func);
    // A sound resource, or anything else read as a channel number.
    void addSoundListener(const runtime::Dynamic& soundOrChannel, const runtime::Dynamic& func);
    void addFocusChangeListener(const runtime::Dynamic& func);
    void addPauseListener(const runtime::Dynamic& func);
    void addFullscreenListener(const runtime::Dynamic& func);
    void addGameScaleListener(const runtime::Dynamic& func);
    void addScreenSizeListener(const runtime::Dynamic& func);
    // A null region traces and adds nothing.
    void addActorEntersRegionListener(const std::shared_ptr<models::Region>& region,
                                      const runtime::Dynamic& func);
    void addActorExitsRegionListener(const std::shared_ptr<models::Region>& region,
                                     const runtime::Dynamic& func);
    // A record of (source, event type, callback) joins the engine's nativeListeners, source 4 for the
    // on-screen keyboard and 3 for the game-centre service. Nothing on this platform produces such
    // events: the callbacks are kept, and removed with their actor, but never called.
    void addMobileKeyboardListener(int eventType, const runtime::Dynamic& func);
    void addGameCenterListener(int eventType, const runtime::Dynamic& func);

    // --- Property-change listeners ---
    // Keys are field names (`_reflect`); an empty second key registers under one name only.
    void addPropertyChangeListener(std::string_view propertyKey, std::string_view propertyKey2,
                                   const runtime::Dynamic& func);
    // Tells the listeners of one field its new value; each gets (value, list).
    void propertyChanged(std::string_view propertyKey, const runtime::Dynamic& property);
    void clearListeners();

    // --- Statics ---
    static void resetStatics();
    // Adds the script bases to the registry; game classes extend them. Not by name.
    static void registerClasses(runtime::Registry& registry);
    // Adds the per-script fields to Script's class: the two flags read and written, the rest read only.
    // Not by name.
    static void registerFields(runtime::ClassInfo& info);

    // A joint held without owning it: it reads as none once the world has destroyed or freed the joint, so
    // a destroyed body or a scene change leaves no dangling joint behind.
    class JointRef {
    public:
        JointRef(physics::dynamics::joints::PhJoint* joint = nullptr);
        physics::dynamics::joints::PhJoint* get() const { return m_life.expired() ? nullptr : m_joint; }
        operator physics::dynamics::joints::PhJoint*() const { return get(); }

    private:
        physics::dynamics::joints::PhJoint* m_joint = nullptr;
        std::weak_ptr<const int> m_life;
    };

    static Engine* engine;
    static std::shared_ptr<models::Actor> lastCreatedActor;
    // Nothing makes joints or terrain regions through the interface, so these two stay empty unless a
    // script writes them.
    static JointRef lastCreatedJoint;
    static std::shared_ptr<models::Region> lastCreatedRegion;
    static std::shared_ptr<models::Terrain> lastCreatedTerrainRegion;
    // Scene pixels: the mouse at the last press and release.
    static double mpx;
    static double mpy;
    static double mrx;
    static double mry;
    static bool imageApiAutoscale;

    // --- Sounds: channels 0 to 31; a number outside does nothing and reads 0 ---
    static constexpr int CHANNELS = 32;
    static void mute() {}
    static void unmute() {}
    // Null unless the resource is a sound.
    static std::shared_ptr<models::Sound> getSound(int soundID);
    static std::shared_ptr<models::Sound> getSoundByName(const std::string& soundName);
    // On the first free channel, at volume 1 and panning 0.
    static void playSound(const std::shared_ptr<models::Sound>& clip);
    static void loopSound(const std::shared_ptr<models::Sound>& clip);
    // Replaces what the channel plays; volume 1 and panning 0 afterwards.
    static void playSoundOnChannel(const std::shared_ptr<models::Sound>& clip, int channelNum);
    static void loopSoundOnChannel(const std::shared_ptr<models::Sound>& clip, int channelNum);
    static void stopSoundOnChannel(int channelNum);
    static void pauseSoundOnChannel(int channelNum);
    static void resumeSoundOnChannel(int channelNum);
    static void setPositionForChannel(int channelNum, int position);
    // Milliseconds.
    static double getPositionForChannel(int channelNum);
    static double getSoundLengthForChannel(int channelNum);
    static double getSoundLength(const std::shared_ptr<models::Sound>& clip);
    static void setVolumeForChannel(double volume, int channelNum);
    static void setPanningForChannel(double pan, int channelNum);
    static void stopAllSounds();
    static void setVolumeForAllSounds(double volume);
    static void fadeInSoundOnChannel(int channelNum, double time);
    static void fadeOutSoundOnChannel(int channelNum, double time);
    // The target in percent.
    static void fadeSoundOnChannel(int channelNum, double time, double volume);
    static void fadeInForAllSounds(double time);
    static void fadeOutForAllSounds(double time);
    static void fadeForAllSounds(double time, double volume);

    // === Timed tasks, attribute tweens, value helpers, groups and regions, saving ===

    // --- Timed tasks: delays and periods in milliseconds, truncated to whole ones ---
    // A one-shot task added to the engine's list; `toExecute` gets the task when it fires. A task bound
    // to an actor waits while the actor is paused and is dropped once it is no longer alive.
    static std::shared_ptr<TimedTask> runLater(double delay, runtime::Dynamic toExecute,
                                               std::shared_ptr<models::Actor> actor = nullptr);
    // The same, firing every period until the task is done or stops repeating.
    static std::shared_ptr<TimedTask> runPeriodically(double interval, runtime::Dynamic toExecute,
                                                      std::shared_ptr<models::Actor> actor = nullptr);
    // A task calling `step` with the owner while the owner lives, in place of a function value. Not by name.
    static std::shared_ptr<TimedTask> runStepLater(double delay, bool repeats,
                                                   std::weak_ptr<runtime::Object> owner,
                                                   void (*step)(runtime::Object&),
                                                   std::shared_ptr<models::Actor> actor = nullptr);
    static int getStepSize();

    // --- Attribute tweens, on this script's own fields (read and written by name, unmapped) ---
    // Scripts are objects of the registry's classes; the tweens reach their fields through it.
    // Over `duration` seconds; a field never has two tweens: a second call restarts from the present
    // value. Throws the text error "Invalid field:" + name for a name that is not a field.
    void tweenNumber(std::string_view fieldName, double target, double duration = 1,
                     const utils::motion::EasingFunction* easing = nullptr);
    // The field keeps its last value; the tween is kept for the next tweenNumber of the field.
    void abortTweenNumber(std::string_view fieldName);
    void pauseTweens();
    void unpauseTweens();
    // Field name to its one tween, made on its first tweenNumber.
    std::map<std::string, std::shared_ptr<utils::motion::TweenFloat>, std::less<>> attributeTweens;

    // --- Value helpers: the runtime's one equality and conversions ---
    static bool sameAs(const runtime::Dynamic& a, const runtime::Dynamic& b);
    static bool sameAsAny(const runtime::Dynamic& value, const runtime::Dynamic& a,
                          const runtime::Dynamic& b);
    // True for true, a number equal to 1 and the text "true".
    static bool asBoolean(const runtime::Dynamic& value);
    // Texts sort by character codes, a prefix before the longer text. A negative direction asks whether
    // `a` sorts before `b`, any other whether it sorts after.
    static bool strCompare(std::string_view a, std::string_view b, int direction = 0);
    static bool strCompareBefore(std::string_view a, std::string_view b);
    static bool strCompareAfter(std::string_view a, std::string_view b);
    // A number as it is, a flag as 1 or 0, a text parsed (NaN when it is no number), none as 0.
    static double asNumber(const runtime::Dynamic& value);
    static bool isPrimitive(const runtime::Dynamic& value);
    // Every flag and number; a text when not empty; anything else when not none.
    static bool hasValue(const runtime::Dynamic& value);
    // false, 0 or the empty text for a flag, a number or a text; none otherwise.
    static runtime::Dynamic getDefaultValue(const runtime::Dynamic& value);

    // --- Groups and regions ---
    // An unknown name gives the group with ID 3.
    static std::shared_ptr<models::actor::Group> getGroupByName(std::string_view groupName);
    static std::shared_ptr<models::Region> getRegion(int regionID);
    // In the order of the engine's region table.
    static std::vector<std::shared_ptr<models::Region>> getAllRegions();
    // False, with the trace "Region does not exist.", for a region the engine does not hold.
    static bool isInRegion(const std::shared_ptr<models::Actor>& actor,
                           const std::shared_ptr<models::Region>& region);
    static std::shared_ptr<models::Region> getLastCreatedRegion() { return lastCreatedRegion; }
    // Taken out of the engine's table and destroyed.
    static void removeRegion(int regionID);
    // Scene pixels, from the top-left corner; each new region is also lastCreatedRegion.
    static std::shared_ptr<models::Region> createBoxRegion(double x, double y, double width, double height);
    static std::shared_ptr<models::Region> createCircularRegion(double x, double y, double radius);
    // A new list in the order of the region's set; an ID without an actor gives a null entry.
    static std::vector<std::shared_ptr<models::Actor>>
    getActorsInRegion(const std::shared_ptr<models::Region>& region);

    // --- Saving: one store per slot name, values crossing as deep copies ---
    // Utils::FlushCallback's type.
    using SaveCallback = std::function<void(bool success)>;
    // Every game attribute not marked unsavable; the callback hears once, before this returns, whether
    // the store was written.
    static void saveGame(const std::string& fileName, const SaveCallback& onComplete = {});
    // Every stored field becomes the game attribute of its name; the callback always hears true.
    static void loadGame(const std::string& fileName, const SaveCallback& onComplete = {});
    static void saveData(const std::string& fileName, std::string_view tag, const runtime::Dynamic& value,
                         const SaveCallback& onComplete = {});
    // None when the tag was never stored.
    static runtime::Dynamic loadData(const std::string& fileName, std::string_view tag,
                                     const SaveCallback& onComplete = {});
    // Whether the tag is stored and not none.
    static bool checkData(const std::string& fileName, std::string_view tag);

    // === End of timed tasks, tweens, values, groups and regions, saving ===
    // === Backgrounds, images and tiles ===
    using Image = std::shared_ptr<platform::display::BitmapData>;
    using ImageDisplay = std::shared_ptr<graphics::BitmapWrapper>;
    using LayerPtr = std::shared_ptr<models::scene::layers::RegularLayer>;
    using Easing = const utils::motion::EasingFunction*;

    // --- Backgrounds: colours as 0xRRGGBB, ColorBackground::TRANSPARENT for none ---
    static void setColorBackground(int color, int color2 = -2);
    // Null: every background layer.
    static void setScrollSpeedForBackground(const LayerPtr& layer, double xSpeed, double ySpeed);
    static void setScrollFactorForLayer(const LayerPtr& layer, double scrollFactorX, double scrollFactorY);
    static void changeBackground(const LayerPtr& layer, const std::string& backgroundName);
    static void changeBackgroundImage(const LayerPtr& layer, const Image& image);
    static void addBackground(const std::string& backgroundName, const std::string& layerName, int order);
    static void addBackgroundFromImage(const Image& image, bool tiled, const std::string& layerName,
                                       int order);
    static void addTileLayer(const std::string& layerName, int order);

    // --- Images: while imageApiAutoscale, coordinates and sizes are scene pixels ---
    static Image newImage(int width, int height);
    static Image captureScreenshot();
    static Image getImageForActor(const std::shared_ptr<models::Actor>& actor);
    // "assets/data/" + the name, uncached; null when the manifests have no such image.
    static Image getExternalImage(const std::string& fileName);
    // The loaders never complete in this build, so the callback is never called.
    static void loadImageFromURL(const std::string& url, const runtime::Dynamic& onComplete);
    // 1 x 1 for a null image or an area that starts outside it or is empty.
    static Image getSubImage(const Image& image, int x, int y, int width, int height);
    static Image resizeImage(const Image& image, double xScale = 1, double yScale = 1, bool smoothing = true);
    static int imageGetPixel(const Image& image, int x, int y);
    // No mode draws; the normal mode copies with alpha merging.
    static void drawImageOnImage(const Image& source, const Image& dest, int x, int y,
                                 std::optional<platform::display::BlendMode> blendMode = std::nullopt);
    static void drawTextOnImage(const Image& image, const std::string& text, int x, int y,
                                const std::shared_ptr<models::Font>& font);
    static void clearImage(const Image& image);
    static void clearImagePartially(const Image& image, int x, int y, int width, int height);
    // Opaque whatever the colour's alpha.
    static void fillImage(const Image& image, int color);
    static void filterImage(const Image& image,
                            const std::shared_ptr<platform::filters::BitmapFilter>& filter);
    static void imageSetPixel(const Image& image, int x, int y, int color);
    // Only opaque pixels of exactly the old colour change.
    static void imageSwapColor(const Image& image, int oldColor, int newColor);
    static void flipImageHorizontal(const Image& image);
    static void flipImageVertical(const Image& image);
    static void clearImageUsingMask(const Image& dest, const Image& mask, int x, int y);
    static void retainImageUsingMask(const Image& dest, const Image& mask, int x, int y);

    // --- Shown images: one place at a time; position 2 puts the image behind ---
    static void attachImageToActor(const ImageDisplay& img, const std::shared_ptr<models::Actor>& actor,
                                   int x, int y, int pos = 1);
    static void attachImageToHUD(const ImageDisplay& img, int x, int y);
    static void attachImageToLayer(const ImageDisplay& img, const LayerPtr& layer, int x, int y, int pos = 1);
    static void removeImage(const ImageDisplay& img);
    static void setXForImage(const ImageDisplay& img, double value);
    static void setYForImage(const ImageDisplay& img, double value);
    static void setOriginForImage(const ImageDisplay& img, double x, double y);
    static void setOrderForImage(const ImageDisplay& img, int order);
    // -1 without a parent.
    static int getOrderForImage(const ImageDisplay& img);
    static void bringImageBack(const ImageDisplay& img);
    static void bringImageForward(const ImageDisplay& img);
    static void bringImageToBack(const ImageDisplay& img);
    static void bringImagetoFront(const ImageDisplay& img);
    static void setFilterForImage(const ImageDisplay& img,
                                  const std::shared_ptr<platform::filters::BitmapFilter>& filter);
    static void clearFiltersForImage(const ImageDisplay& img);
    // Seconds; a null easing is the linear one. A second tween of a property restarts it from where it is.
    static void fadeImageTo(const ImageDisplay& img, double value, double duration = 1,
                            Easing easing = nullptr);
    static void growImageTo(const ImageDisplay& img, double scaleX = 1, double scaleY = 1,
                            double duration = 1, Easing easing = nullptr);
    static void spinImageTo(const ImageDisplay& img, double angle, double duration = 1,
                            Easing easing = nullptr);
    static void spinImageBy(const ImageDisplay& img, double angle, double duration = 1,
                            Easing easing = nullptr);
    static void moveImageTo(const ImageDisplay& img, double x, double y, double duration = 1,
                            Easing easing = nullptr);
    static void moveImageBy(const ImageDisplay& img, double x, double y, double duration = 1,
                            Easing easing = nullptr);

    // --- Text forms: "width;height;" + the Base64 of the ARGB bytes ---
    static const std::string BASE_64_ENCODINGS;
    static const std::string BASE_64_PADDING;
    static std::string imageToText(const Image& image);
    // A short byte list or a zero side gives 1 x 1 with a trace; a bad character raises a text error.
    static Image imageFromText(const std::string& text);
    static std::string toBase64(std::span<const std::uint8_t> bytes);
    // Raises runtime::TextError for a character outside the alphabet.
    static std::vector<std::uint8_t> fromBase64(std::string_view text);

    // --- Tiles: cells by (row, column) from 0; only scene layers have tiles ---
    static std::shared_ptr<models::scene::TileLayer> getTileLayerAt(const LayerPtr& layer);
    static int getTilesetIDByName(const std::string& tilesetName);
    // Null for a layer without tiles or a cell outside the grid.
    static std::shared_ptr<models::scene::Tile> getTileAt(int row, int col, const LayerPtr& layer);
    static bool tileExistsAt(int row, int col, const LayerPtr& layer);
    static int getTileIDAt(int row, int col, const LayerPtr& layer);
    static int getTileColIDAt(int row, int col, const LayerPtr& layer);
    static std::string getTileDataAt(int row, int col, const LayerPtr& layer);
    static int getTilesetIDAt(int row, int col, const LayerPtr& layer);
    // Null: any scene layer.
    static bool tileCollisionAt(int row, int col, const LayerPtr& layer = nullptr);
    // Axis 0 counts columns, any other rows.
    static int getTilePosition(int axis, double value);
    // With its collision: a dynamic tile with rigid bodies, a solid grid cell in the simple mode.
    static void setTileAt(int row, int col, const LayerPtr& layer, int tilesetID, int tileID);
    // Removes only collision that setTileAt made, besides the grid cell in the simple mode.
    static void removeTileAt(int row, int col, const LayerPtr& layer);
    static std::shared_ptr<models::scene::Tile>
    getTileForCollision(const std::shared_ptr<models::actor::Collision>& event,
                        const std::shared_ptr<models::actor::CollisionPoint>& point);
    static std::string getTileDataForCollision(const std::shared_ptr<models::actor::Collision>& event,
                                               const std::shared_ptr<models::actor::CollisionPoint>& point);
    // -1 when neither party is a tile.
    static int getTilePositionForCollision(int axis, const std::shared_ptr<models::actor::Collision>& event,
                                           const std::shared_ptr<models::actor::CollisionPoint>& point);
    // Pixels; stored in the engine's dynamicTiles under "ID-x-y-layerID".
    static std::shared_ptr<models::Actor>
    createDynamicTile(const std::shared_ptr<physics::collision::shapes::PhPolygonShape>& shape, double x,
                      double y, int layerID, double width, double height);

    // === End of backgrounds, images and tiles ===

    // === Scenes, screen, camera and input, shake and filters, game state, web, services ===

    // --- Scenes: the current scene's fields; 0 and "" without a scene ---
    static std::shared_ptr<models::Scene> getScene();
    static int getCurrentScene();
    static std::string getCurrentSceneName();
    // The first scene of the game model with exactly that name; 0 when none has it.
    static int getIDForScene(const std::string& sceneName);
    static int getSceneWidth();
    static int getSceneHeight();
    static int getTileWidth();
    static int getTileHeight();
    // Either transition may be null; a request while a change is under way is dropped by the engine.
    using TransitionPtr = std::shared_ptr<graphics::transitions::Transition>;
    static void switchScene(int sceneID, TransitionPtr leave = nullptr, TransitionPtr enter = nullptr);
    static void reloadCurrentScene(TransitionPtr leave = nullptr, TransitionPtr enter = nullptr);

    // --- Transition factories: seconds; a colour of none is opaque black; nothing starts here ---
    using Color = std::optional<int>;
    static TransitionPtr createPixelizeOut(double duration, double unused = 0);
    static TransitionPtr createPixelizeIn(double duration, double unused = 0);
    static TransitionPtr createBubblesOut(double duration, Color color = std::nullopt);
    static TransitionPtr createBubblesIn(double duration, Color color = std::nullopt);
    static TransitionPtr createBlindsOut(double duration, Color color = std::nullopt);
    static TransitionPtr createBlindsIn(double duration, Color color = std::nullopt);
    static TransitionPtr createRectangleOut(double duration, Color color = std::nullopt);
    static TransitionPtr createRectangleIn(double duration, Color color = std::nullopt);
    static TransitionPtr createCircleOut(double duration, Color color = std::nullopt);
    static TransitionPtr createCircleIn(double duration, Color color = std::nullopt);
    static TransitionPtr createFadeOut(double duration, Color color = std::nullopt);
    static TransitionPtr createFadeIn(double duration, Color color = std::nullopt);
    // On the engine's master and colour layers; an unknown direction is traced and returned anyway.
    static TransitionPtr createSlideTransition(double duration, const std::string& direction);
    static TransitionPtr createSlideUpTransition(double duration);
    static TransitionPtr createSlideDownTransition(double duration);
    static TransitionPtr createSlideLeftTransition(double duration);
    static TransitionPtr createSlideRightTransition(double duration);
    // From an image of the whole display taken now.
    static TransitionPtr createCrossfadeTransition(double duration);

    // --- Layers; a null layer does nothing and reads 0 ---
    static void setBlendModeForLayer(const LayerPtr& layer, platform::display::BlendMode mode);
    static void showTileLayer(const LayerPtr& layer);
    static void hideTileLayer(const LayerPtr& layer);
    // Seconds; the layer's one alpha tween restarts from the present alpha.
    static void fadeTileLayerTo(const LayerPtr& layer, double value, double duration,
                                const utils::motion::EasingFunction* easing = nullptr);
    // 0 to 100.
    static double getTileLayerOpacity(const LayerPtr& layer);
    // Only an actor layer can be drawn on; anything else is ignored.
    static void setDrawingLayer(const LayerPtr& layer);
    static void setDrawingLayerToActorLayer(const std::shared_ptr<models::Actor>& actor);
    static void setDrawingLayerToSceneLayer();

    // --- Screen and camera, in scene pixels ---
    static double getScreenX();
    static double getScreenY();
    static double getScreenXCenter();
    static double getScreenYCenter();
    static std::shared_ptr<models::Actor> getCamera();

    // --- Input: an undefined control reads false ---
    static bool isCtrlDown();
    static bool isShiftDown();
    static void simulateKeyPress(const std::string& controlName);
    static void simulateKeyRelease(const std::string& controlName);
    static bool isKeyDown(const std::string& controlName);
    static bool isKeyPressed(const std::string& controlName);
    static bool isKeyReleased(const std::string& controlName);
    static bool isMouseDown();
    static bool isMousePressed();
    static bool isMouseReleased();
    // On the screen, not truncated.
    static double getMouseX();
    static double getMouseY();
    // In the scene.
    static double getMouseWorldX();
    static double getMouseWorldY();
    static double getMousePressedX();
    static double getMousePressedY();
    static double getMouseReleasedX();
    static double getMouseReleasedY();
    static void showCursor();
    static void hideCursor();
    // "" for control characters (below 32 and 127 to 159).
    static std::string charFromCharCode(int code);

    // --- Screen shake and layer order ---
    static void startShakingScreen(double intensity = 0.05, double duration = 0.5);
    static void stopShakingScreen();
    static int getTopLayer();
    static int getMiddleLayer();
    static int getBottomLayer();

    // --- Handheld devices: nothing on this platform ---
    static void showAlert(const std::string&, const std::string&) {}
    static void vibrate(double = 0.5) {}
    static void showKeyboard() {}
    static void hideKeyboard() {}
    static void setKeyboardText(const std::string&) {}
    static void setIconBadgeNumber(int) {}

    // --- Debug drawing, the game's address, quitting ---
    static void enableDebugDrawing();
    static void disableDebugDrawing();
    static std::string gameURL() { return {}; }
    static void exitGame();

    // --- Colour filters: a new filter on every call ---
    using FilterPtr = std::shared_ptr<platform::filters::ColorMatrixFilter>;
    static FilterPtr createGrayscaleFilter();
    static FilterPtr createSepiaFilter();
    static FilterPtr createNegativeFilter();
    // Only the colour's low 24 bits count.
    static FilterPtr createTintFilter(int color, double amount = 1);
    static FilterPtr createHueFilter(double degrees);
    static FilterPtr createSaturationFilter(double percent);
    static FilterPtr createBrightnessFilter(double percent);

    // --- Game state and screen size ---
    // None unless the resource is a font.
    static std::shared_ptr<models::Font> getFont(int fontID);
    static void pause();
    static void unpause();
    static void toggleFullScreen();
    // Only the engine's paused flag: no actor is paused and no listener told.
    static void pauseAll();
    static void unpauseAll();
    static int getScreenWidth();
    static int getScreenHeight();
    // Device pixels.
    static int getStageWidth();
    static int getStageHeight();
    static void setOffscreenTolerance(int top, int left, int bottom, int right);
    static bool isTransitioning();
    // Stored only: nothing reads it.
    static void setTimeScale(double scale);

    // --- Random numbers, from the engine's one source: either order of the bounds ---
    // [0, 1), 32 bits.
    static double randomFloat();
    // [lo, hi); lo when equal.
    static double randomFloatBetween(double low, double high);
    // lo to hi, both included.
    static int randomInt(int low, int high);
    // Scripted results for tests, taken in call order by the three calls above: a value returned as it
    // is (randomInt truncates it and keeps it within the bounds). None left: the engine's source again.
    // Not by name.
    static std::function<std::optional<double>()> scriptedRandom;

    // --- Web; only http and https addresses open ---
    static void openURLInBrowser(const std::string& url);
    // A handler of none traces the response. A text error on the way traces "Cannot open URL.".
    static void visitURL(const std::string& url, runtime::Dynamic handler = {});
    // The data, when given, as name=value pairs joined by "&"; the loader is closed after 500 ms.
    static void postToURL(const std::string& url, std::optional<std::string> data = std::nullopt,
                          runtime::Dynamic handler = {});
    // The request visitURL (no data) or postToURL sends. Not by name.
    static platform::net::URLRequest makeURLRequest(const std::string& url, const char* method,
                                                    const std::optional<std::string>& data);
    static void defaultURLHandler(const runtime::Dynamic& event);
    // Every non-ASCII character as "~x" and at least four upper-case hex digits; the input unchanged
    // when it is no UTF-8.
    static std::string convertToPseudoUnicode(const std::string& text);
    // Opens the configured link "microblog" at /home with the status; with none, traced and nothing opens.
    static void simpleTweet(const std::string& message, const std::string& url);

    // --- Online services: none on this platform; fixed answers ---
    static void newgroundsSetMedalPosition(int, int) {}
    static void newgroundsUnlockMedal(const std::string&) {}
    static void newgroundsSubmitScore(const std::string&, double) {}
    static void newgroundsShowScore(const std::string&) {}
    static void newgroundsHelper(const runtime::Dynamic&) {}
    static void kongregateInitAPI() {}
    static void kongregateSubmitStat(const std::string&, double) {}
    static bool kongregateIsGuest() { return true; }
    static std::string kongregateGetUsername() { return "Guest"; }
    static int kongregateGetUserID() { return 0; }
    static void initGooglePlayGames() {}
    static void stopGooglePlayGames() {}
    static bool getGPGConnectionInfo(int) { return false; }
    static void showGPGAchievements() {}
    static void showGPGLeaderboards() {}
    static void showGPGLeaderboard(const std::string&) {}
    static void showGPGQuests() {}
    static void unlockGPGAchievement(const std::string&) {}
    static void incrementGPGAchievement(const std::string&, int) {}
    static void submitGPGScore(const std::string&, int) {}
    static void updateGPGEvent(const std::string&, int) {}
    // A new list on every call.
    static runtime::Dynamic getCompletedGPGQuests() { return runtime::Dynamic::newArray(); }
    static void gameCenterInitialize() {}
    static bool gameCenterIsAuthenticated() { return false; }
    static std::string gameCenterGetPlayerName() { return "None"; }
    static std::string gameCenterGetPlayerID() { return "None"; }
    static void gameCenterShowLeaderboard(const std::string&) {}
    static void gameCenterShowAchievements() {}
    static void gameCenterSubmitScore(double, const std::string&) {}
    static void gameCenterSubmitAchievement(const std::string&, double) {}
    static void gameCenterResetAchievements() {}
    static void gameCenterShowBanner(const std::string&, const std::string&) {}

    // --- Atlases: requests the next scene load carries out ---
    static void loadAtlas(int atlasID);
    static void unloadAtlas(int atlasID);
    // Whether the atlas exists and its graphics are loaded.
    static bool atlasIsLoaded(int atlasID);

    // --- Access by name: adds every static operation and value to Script's class, save those whose
    // comment says "Not by name" (C++ helpers) ---
    static void registerStatics(runtime::ClassInfo& info);

    // === End of scenes, screen, game state, web, services ===

    // === Actors and physics ===
    // --- Creation and recycling: positions in scene pixels; each creation is also lastCreatedActor ---
    // Layer order 0 front, 1 middle, 2 back; a pooled actor is reused first, and paused while the game is.
    static ActorPtr createRecycledActor(const std::shared_ptr<models::actor::ActorType>& type, double x,
                                        double y, int layerOrder);
    static ActorPtr createRecycledActorOnLayer(const std::shared_ptr<models::actor::ActorType>& type,
                                               double x, double y, const LayerPtr& layer);
    // Always a new actor.
    static ActorPtr createActor(const std::shared_ptr<models::actor::ActorType>& type, double x, double y,
                                int layerID);
    static void recycleActor(const ActorPtr& actor);
    // Made after the next scene's own actors; not a last creation.
    static void createActorInNextScene(const std::shared_ptr<models::actor::ActorType>& type, double x,
                                       double y, int layerID);
    static ActorPtr getLastCreatedActor() { return lastCreatedActor; }

    // --- Lookups: null for an unknown ID or name, or a resource of another kind ---
    static std::shared_ptr<models::actor::ActorType> getActorType(int actorTypeID);
    static std::shared_ptr<models::actor::ActorType> getActorTypeByName(const std::string& typeName);
    static std::vector<std::shared_ptr<models::actor::ActorType>> getAllActorTypes();
    // The engine's own list, live and pooled actors alike: callers skip dead and recycled ones.
    static const std::vector<ActorPtr>&
    getActorsOfType(const std::shared_ptr<models::actor::ActorType>& type);
    static ActorPtr getActor(int actorID);
    static std::shared_ptr<models::actor::Group> getActorGroup(int groupID);

    // --- Physics values ---
    static void setGravity(double x, double y);
    // The world's own vector, or dummyVec filled from the engine's values without a world.
    static physics::common::math::PhVec2& getGravity();
    static void enableContinuousCollisions();
    static double toPhysicalUnits(double value);
    static double toPixelUnits(double value);
    static void makeActorNotPassThroughTerrain(const ActorPtr& actor);
    // Continuous handling goes off with the last actor that asked for it.
    static void makeActorPassThroughTerrain(const ActorPtr& actor);
    static physics::common::math::PhVec2 dummyVec;
    // Scratch values of the image operations.
    static platform::geom::Rectangle dummyRect;
    static platform::geom::Point dummyPoint;
    // === End of actors and physics ===

protected:
    // Joins a list and records the pair with the own actor, if any.
    void addListener(const runtime::Dynamic& list, const runtime::Dynamic& func);
    void addToEngineList(runtime::Dynamic Engine::*list, const runtime::Dynamic& func);
    // Records (list, func) with the own actor; nothing for a scene behaviour.
    virtual void registerWithOwner(const runtime::Dynamic& list, const runtime::Dynamic& func);
    // The own actor of an actor behaviour, else null.
    virtual models::Actor* ownActor() const;
};

} // namespace com::vantrel::behavior
