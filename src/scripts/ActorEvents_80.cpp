#include "scripts/ActorEvents_80.h"

#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Behavior.h"
#include "com/vantrel/models/Actor.h"

#include <array>

namespace scripts {

using com::vantrel::behavior::Script;
using runtime::Dynamic;

namespace {

constexpr int SHRAPNEL = 86;
constexpr int PLAY_LAYER = 0;

// One piece per compass point: its place on the shot's box (in half sizes from the centre) and its
// velocity; 0 leaves an axis unset.
struct Piece {
    const char* animation;
    int side;
    int level;
};
constexpr std::array<Piece, 8> PIECES = {{{"w", -1, 0},
                                          {"nw", -1, -1},
                                          {"n", 0, -1},
                                          {"ne", 1, -1},
                                          {"e", 1, 0},
                                          {"se", 1, 1},
                                          {"s", 0, 1},
                                          {"sw", -1, 1}}};
constexpr double PIECE_SPEED = 7;

} // namespace

void ActorEvents_80::init() {
    addWhenKilledListener(actor, Dynamic::newFunction([this](runtime::Args) -> Dynamic {
                              const auto behavior = wrapper.lock();
                              const auto type = Script::getActorType(SHRAPNEL);
                              if (!behavior || !behavior->enabled || !actor->isOnScreen() || !type ||
                                  !Script::engine) {
                                  return {};
                              }
                              const double cx = actor->getXCenter();
                              const double cy = actor->getYCenter();
                              const double w = actor->getWidth();
                              const double h = actor->getHeight();
                              const auto layer = Script::engine->getLayerById(PLAY_LAYER);
                              for (const Piece& piece : PIECES) {
                                  Script::createRecycledActorOnLayer(type, cx + piece.side * w / 2 - 2,
                                                                     cy + piece.level * h / 2 - 2, layer);
                                  const auto made = Script::getLastCreatedActor();
                                  made->setAnimation(piece.animation);
                                  if (piece.side != 0) {
                                      made->setXVelocity(piece.side * PIECE_SPEED);
                                  }
                                  if (piece.level != 0) {
                                      made->setYVelocity(piece.level * PIECE_SPEED);
                                  }
                              }
                              return {};
                          }));
}

} // namespace scripts
