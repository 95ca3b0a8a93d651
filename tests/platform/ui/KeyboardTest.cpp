/*
 * Compares Keyboard's lookup with the shared key table, and expects an empty result, not a default
 * code, for the keys listed as outside it.
 */
#include "platform/ui/Keyboard.h"

#include "platform/ui/KeyCodeTable.h"

#include <gtest/gtest.h>

using platform::ui::Keyboard;

TEST(KeyboardTest, MapsEveryKeyOfTheTable) {
    for (const KeyCodeCase& c : keyCodeTable()) {
        SCOPED_TRACE(SDL_GetKeyName(c.key));
        EXPECT_EQ(Keyboard::keyCodeOf(c.key), c.code);
    }
}

TEST(KeyboardTest, KeysOutsideTheTableHaveNoCode) {
    for (SDL_Keycode key : keysOutsideTable) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Keyboard::keyCodeOf(key), std::nullopt);
    }
}
