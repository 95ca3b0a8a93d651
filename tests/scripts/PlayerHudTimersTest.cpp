/*
 * Checks that the seconds left on a buff are drawn under its icon, and only when there is an icon
 * and Movement is enabled. Timers are written straight into the list and the icons made by hand,
 * so no pickup adds indicators of its own. After a step and a draw, the text cache shows whether
 * the number was drawn.
 */
#include "PlayerTestHost.h"
#include "com/vantrel/Engine.h"
#include "com/vantrel/behavior/Script.h"
#include "com/vantrel/graphics/G.h"
#include "com/vantrel/models/Actor.h"
#include "com/vantrel/models/Font.h"
#include "runtime/Map.h"

namespace playertest {
namespace {

using com::vantrel::behavior::Script;
using com::vantrel::graphics::G;

class PlayerHudTimersTest : public PlayerGame {
protected:
    void SetUp() override {
        PlayerGame::SetUp();
        startRun();
    }
};

TEST_F(PlayerHudTimersTest, ABoostsSecondsAreWrittenFaintlyUnderItsIcon) {
    makePlayer();
    movement("_bufflist").set("firerate", 12);
    const auto icon = create("BuffIcon", 66, 70, 0);
    icon->setAnimation("firerate");
    step();
    engine->draw();
    const auto font = Script::getFont(13);
    ASSERT_NE(font, nullptr);
    // Drawn once in font 13 at alpha 0.35: the text cache holds it under those three.
    EXPECT_TRUE(G::drawnStringCache().count(G::getCacheKey("12", *font, 0.35)));
    // Centres the text under the icon. The font measures in scaled pixels, so its width is divided
    // by SCALE before being halved.
    const double x = icon->getXCenter() - font->getTextWidth("12") / com::vantrel::Engine::SCALE / 2;
    const double y = icon->getY() + icon->getHeight() + 1;
    // Reads the transform left behind by the draw, so the seconds have to be the last thing that
    // moved it.
    EXPECT_NEAR(engine->g->mtx.tx, x * engine->g->scaleX, 1e-6);
    EXPECT_NEAR(engine->g->mtx.ty, y * engine->g->scaleY, 1e-6);
}

TEST_F(PlayerHudTimersTest, NothingIsWrittenWithoutAnIconOrWhileDisabled) {
    makePlayer();
    movement("_bufflist").set("speed", 7);
    step();
    engine->draw();
    const auto font = Script::getFont(13);
    EXPECT_FALSE(G::drawnStringCache().count(G::getCacheKey("7", *font, 0.35)));
    create("BuffIcon", 66, 70, 0)->setAnimation("speed");
    // The icon now exists, so the disabled behavior is what keeps the number from being drawn.
    player->disableBehavior("Movement");
    step();
    engine->draw();
    EXPECT_FALSE(G::drawnStringCache().count(G::getCacheKey("7", *font, 0.35)));
}

} // namespace
} // namespace playertest
