/*
 * Checks that midi.registerCallback appends Lua functions to the global midiCallbacks table and
 * that orvoMidi.init and perFrame call none of them. Each test calls registerShellTables first, so
 * the table it reads starts empty.
 */
#include <gtest/gtest.h>

#include "shell_tables.hpp"

namespace {

TEST(Midi, RegisteredCallbacksFillSlotsInOrderAndAreNeverCalled) {
    registerShellTables();
    ASSERT_TRUE(
        script()->run("midiCallbacks = {} midiCalls = 0 "
                      "local f = function() midiCalls = midiCalls + 1 end midiF = f "
                      "midi.registerCallback(f) midi.registerCallback(f) midi.registerCallback(f)"));
    EXPECT_EQ(luaText("#midiCallbacks"), "3");
    // Lua arrays count from 1, and the same function registered three times keeps three slots.
    for (int i = 1; i <= 3; i++) EXPECT_EQ(luaText("midiCallbacks[" + std::to_string(i) + "] == midiF"), "true") << i;
    EXPECT_TRUE(orvoMidi.init());
    orvoMidi.perFrame();
    EXPECT_EQ(luaText("midiCalls"), "0");
}

TEST(Midi, StartsWithAnEmptyCallbackTable) {
    // A fresh registration, as start-up makes it.
    registerShellTables();
    ASSERT_TRUE(orvoMidi.scriptInit());
    EXPECT_EQ(luaText("type(midiCallbacks)"), "table");
    EXPECT_EQ(luaText("#midiCallbacks"), "0");
    EXPECT_EQ(luaText("type(midi.registerCallback)"), "function");
}

}  // namespace
