/*
 * Finds layers by ID, name or place, moves actors between them, and inserts, removes and reorders
 * the layers themselves. The child order of master is the source of truth: refreshLayers reads it
 * to rebuild layersToDraw, the order stored in each layer, and the bottom, middle and top layers.
 * Methods here that change the stack must therefore end with refreshLayers. The methods that send
 * an actor back or forward only choose a target and leave the change to moveActorToLayer.
 * Background layers take places in the stack but hold no actors, so those choices pass over them.
 */
#include "com/vantrel/Engine.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/scene/Layer.h"
#include "com/vantrel/models/scene/layers/BackgroundLayer.h"
#include "com/vantrel/models/scene/layers/RegularLayer.h"
#include "physics/dynamics/PhBody.h"
#include "runtime/Trace.h"

#include <algorithm>
#include <charconv>

namespace com::vantrel {

using models::scene::Layer;
using models::scene::layers::BackgroundLayer;
using models::scene::layers::RegularLayer;

namespace {

void traceAssumingTop(const std::string& message) {
    runtime::trace(message);
    runtime::trace("Assuming top layer");
}

} // namespace

// An ID of -1 means no layer and gives null without a trace, even when assumeTop is set. For
// another unknown ID the fallback is topLayer, which is itself null while there is no actor layer.
std::shared_ptr<RegularLayer> Engine::getLayerById(int layerID, bool assumeTop) {
    if (layerID == -1) {
        return nullptr;
    }
    if (auto found = layers.get(layerID)) {
        return found;
    }
    if (!assumeTop) {
        return nullptr;
    }
    traceAssumingTop("Layer ID \"" + std::to_string(layerID) + "\" does not exist");
    return topLayer;
}

std::shared_ptr<RegularLayer> Engine::getLayerByName(const std::string& name, bool assumeTop) {
    auto found = layersByName.find(name);
    if (found != layersByName.end()) {
        return found->second;
    }
    if (!assumeTop) {
        return nullptr;
    }
    traceAssumingTop("Layer name \"" + name + "\" does not exist");
    return topLayer;
}

// Kind 0 reads the reference as an ID; any other kind reads it as a name.
std::shared_ptr<RegularLayer> Engine::getLayer(int kind, const std::string& reference) {
    if (kind != 0) {
        return getLayerByName(reference);
    }
    // A text that is no integer reads as 0.
    int layerID = 0;
    // Parsing stops at the first character that does not fit, and a failure leaves the 0 in place:
    // "12abc" gives 12, while " 7" with its leading space gives 0.
    std::from_chars(reference.data(), reference.data() + reference.size(), layerID);
    return getLayerById(layerID);
}

// These identifiers count from the front, 0 being the top, whereas a layer's own order grows
// towards the top.
std::shared_ptr<Layer> Engine::getLayerByOrder(int order) {
    switch (order) {
    case 2:
        return bottomLayer;
    case 1:
        return middleLayer;
    case 0:
        return topLayer;
    default:
        traceAssumingTop("Layer order identifier \"" + std::to_string(order) +
                         "\" is not FRONT, MIDDLE, or BACK.");
        return topLayer;
    }
}

// The -1 for a missing layer fits getLayerById, which answers it with null.
int Engine::getTopLayer() const {
    return topLayer ? topLayer->ID : -1;
}

int Engine::getBottomLayer() const {
    return bottomLayer ? bottomLayer->ID : -1;
}

int Engine::getMiddleLayer() const {
    return middleLayer ? middleLayer->ID : -1;
}

// Heads-up actors stay where they are; the same holds for the other three methods that shift an
// actor in the stack.
void Engine::sendToBack(const ActorPtr& actor) {
    if (actor && !actor->isHUD && bottomLayer) {
        moveActorToLayer(actor, *bottomLayer);
    }
}

void Engine::bringToFront(const ActorPtr& actor) {
    if (actor && !actor->isHUD && topLayer) {
        moveActorToLayer(actor, *topLayer);
    }
}

namespace {

// The first actor layer found stepping from the order, or null at the end of the stack.
Layer* stepToActorLayer(const std::map<int, std::shared_ptr<RegularLayer>>& layersToDraw, int order,
                        int step) {
    // Starts next to the given order and skips background layers, which fail the cast. With
    // backgrounds at 0 and 2 and actor layers at 1 and 3, stepping down from 3 gives 1, and
    // stepping down from 1 gives null.
    for (order += step;; order += step) {
        auto found = layersToDraw.find(order);
        if (found == layersToDraw.end()) {
            return nullptr;
        }
        if (auto* layer = dynamic_cast<Layer*>(found->second.get())) {
            return layer;
        }
    }
}

} // namespace

void Engine::sendBackward(const ActorPtr& actor) {
    if (!actor || actor->isHUD || !actor->layer) {
        return;
    }
    if (Layer* layer = stepToActorLayer(layersToDraw, actor->layer->order, -1)) {
        moveActorToLayer(actor, *layer);
    }
}

void Engine::bringForward(const ActorPtr& actor) {
    if (!actor || actor->isHUD || !actor->layer) {
        return;
    }
    if (Layer* layer = stepToActorLayer(layersToDraw, actor->layer->order, 1)) {
        moveActorToLayer(actor, *layer);
    }
}

void Engine::moveActorToLayer(const ActorPtr& actor, Layer& layer) {
    if (!actor || actor->layer == &layer) {
        return;
    }
    Layer* old = actor->layer;
    if (!old || old->scrollFactorX != layer.scrollFactorX || old->scrollFactorY != layer.scrollFactorY) {
        // Other scroll factors place the actor differently on screen, so refreshActors has to
        // rebuild its drawing matrix.
        actor->updateMatrix = true;
    }
    // The heads-up layer keeps the layer left behind, and its actors simulate off screen too.
    if (&layer == hudLayer.get()) {
        if (actor->physicsMode == 0 && actor->body) {
            actor->body->setAlwaysActive(true);
        }
        actor->isHUD = true;
        actor->cachedLayer = old;
    }
    if (old) {
        if (old == hudLayer.get()) {
            if (actor->physicsMode == 0 && actor->body) {
                // Leaving the heads-up layer puts back the actor's own setting, which entering it
                // had overridden.
                actor->body->setAlwaysActive(actor->alwaysSimulate);
            }
            actor->isHUD = false;
            actor->cachedLayer = nullptr;
        }
        old->actorContainer->removeChild(actor);
        actor->layer = nullptr;
    }
    layer.actorContainer->addChild(actor);
    // A plain pointer: the layer must outlive its stay in the actor.
    actor->layer = &layer;
}

// A layer that cannot hold actors counts as 0.
int Engine::getNumberOfActorsWithinLayer(const RegularLayer& layer) const {
    const auto* actorLayer = dynamic_cast<const Layer*>(&layer);
    return actorLayer ? actorLayer->actorContainer->numChildren() : 0;
}

int Engine::getNumberOfLayers() const {
    return master ? master->numChildren() : 0;
}

int Engine::getOrderOfLayer(const RegularLayer& layer) const {
    return layer.order;
}

void Engine::moveLayerToOrder(const std::shared_ptr<RegularLayer>& layer, int order) {
    if (!layer || !master) {
        return;
    }
    // The upper bound is applied first, so an empty master gives 0 and not -1. With four children,
    // 9 becomes 3 and -2 becomes 0.
    order = std::max(std::min(order, master->numChildren() - 1), 0);
    if (order == layer->order) {
        return;
    }
    master->addChildAt(layer, order);
    refreshLayers();
}

// One above the highest key, so gaps are not filled: IDs 0 and 4 give 5, and no layers give 0.
int Engine::getNextLayerID() const {
    int highest = -1;
    for (auto item : layers) {
        highest = std::max(highest, item.key);
    }
    return highest + 1;
}

// The index goes to master as given, without the clamping of moveLayerToOrder. A layer with an ID
// or name already in use replaces the earlier one in that table.
void Engine::insertLayer(const std::shared_ptr<RegularLayer>& layer, int index) {
    if (!layer || !master) {
        return;
    }
    master->addChildAt(layer, index);
    if (std::dynamic_pointer_cast<BackgroundLayer>(layer)) {
        backgroundLayers.push_back(layer);
    } else if (auto actorLayer = std::dynamic_pointer_cast<Layer>(layer)) {
        interactiveLayers.push_back(actorLayer);
    }
    layers.set(layer->ID, layer);
    layersByName[layer->layerName] = layer;
    refreshLayers();
}

void Engine::removeLayer(const std::shared_ptr<RegularLayer>& layer) {
    if (!layer || !master) {
        return;
    }
    master->removeChild(layer);
    if (std::dynamic_pointer_cast<BackgroundLayer>(layer)) {
        auto found = std::find(backgroundLayers.begin(), backgroundLayers.end(), layer);
        if (found != backgroundLayers.end()) {
            backgroundLayers.erase(found);
        }
    } else {
        auto found = std::find(interactiveLayers.begin(), interactiveLayers.end(), layer);
        if (found != interactiveLayers.end()) {
            interactiveLayers.erase(found);
        }
    }
    layers.remove(layer->ID);
    layersByName.erase(layer->layerName);
    // Comes last because the middle layer is worked out from the size of interactiveLayers, which
    // must already be without the removed layer.
    refreshLayers();
}

void Engine::refreshLayers() {
    // Entries above the new top would name layers no longer in the stack.
    layersToDraw.clear();
    if (!master) {
        return;
    }
    // Counted among actor layers only, from the bottom: five layers give index 2, four also give
    // 2, and a single one gives 0, making it bottom, middle and top at once.
    const int middle = static_cast<int>(interactiveLayers.size() * 0.5);
    bool middleFound = false;
    int count = 0;
    for (int i = 0; i < master->numChildren(); ++i) {
        auto layer = std::dynamic_pointer_cast<RegularLayer>(master->getChildAt(i));
        if (!layer) {
            continue;
        }
        // The order is the index in master, with backgrounds included, while count below advances
        // for actor layers only.
        layer->order = i;
        layersToDraw[i] = layer;
        if (auto actorLayer = std::dynamic_pointer_cast<Layer>(layer)) {
            if (count == 0) {
                bottomLayer = actorLayer;
            }
            if (count == middle && !middleFound) {
                middleLayer = actorLayer;
                middleFound = true;
            }
            // Overwritten at each actor layer, so the last one, nearest the front, remains.
            topLayer = actorLayer;
            ++count;
        }
    }
}

void Engine::setScrollFactor(int layerID, double x, std::optional<double> y) {
    if (auto layer = getLayerById(layerID)) {
        setLayerScrollFactor(*layer, x, y);
    }
}

// Without a y, both directions use x: 0.5 alone sets both factors to 0.5.
void Engine::setLayerScrollFactor(RegularLayer& layer, double x, std::optional<double> y) {
    layer.scrollFactorX = x;
    layer.scrollFactorY = y.value_or(x);
}

} // namespace com::vantrel
