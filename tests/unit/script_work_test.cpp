// The engine's own work (EngineWork): the Lua collector waits while the outermost scope is open
// and goes on when it closes, however the scope ends, unless the game stopped it itself; the
// refusal that scripts run meanwhile get.
#include <gtest/gtest.h>

#include <stdexcept>

#include "script_test_support.hpp"

using namespace scripttest;

namespace {

// Arms a finalizer that counts its runs in the global finalized.
void armFinalizer() {
    ASSERT_TRUE(
        host()->run("finalized = finalized or 0 "
                    "local p = newproxy(true) "
                    "getmetatable(p).__gc = function() finalized = finalized + 1 end "
                    "p = nil"));
}

// Allocates enough for the collector to end several cycles, when it runs; whether the finalizer
// armed before ran meanwhile.
bool finalizerRunsWhileAllocating() {
    const std::string before = eval("finalized");
    EXPECT_TRUE(host()->run("for i = 1, 200000 do local t = {i} end"));
    return eval("finalized") != before;
}

}  // namespace

TEST(EngineWork, TheCollectorWaitsForTheOutermostScopeAndGoesOnAfterIt) {
    armFinalizer();
    {
        const EngineWork outer;
        {
            const EngineWork inner;
            EXPECT_TRUE(host()->working());
            EXPECT_FALSE(finalizerRunsWhileAllocating());
        }
        EXPECT_TRUE(host()->working());
        EXPECT_FALSE(finalizerRunsWhileAllocating());
    }
    EXPECT_FALSE(host()->working());
    EXPECT_TRUE(finalizerRunsWhileAllocating());
}

TEST(EngineWork, AScopeLeftByAnExceptionOrALuaErrorLetsTheCollectorGoOn) {
    armFinalizer();
    try {
        const EngineWork work;
        throw std::runtime_error("the work failed");
    } catch (const std::runtime_error&) {}
    EXPECT_TRUE(finalizerRunsWhileAllocating());

    // A Lua error raised inside the work unwinds through it as a C++ exception.
    armFinalizer();
    lua_State* L = host()->state;
    lua_pushcfunction(L, [](lua_State* state) -> int {
        const EngineWork work;
        return luaL_error(state, "raised inside the work");
    });
    EXPECT_NE(lua_pcall(L, 0, 0, 0), 0);
    lua_settop(L, 0);
    EXPECT_FALSE(host()->working());
    EXPECT_TRUE(finalizerRunsWhileAllocating());
}

TEST(EngineWork, TheGamesOwnStopOfTheCollectorOutlastsTheWork) {
    armFinalizer();
    ASSERT_TRUE(host()->run("collectgarbage('stop')"));
    { const EngineWork work; }
    EXPECT_FALSE(finalizerRunsWhileAllocating());
    ASSERT_TRUE(host()->run("collectgarbage('restart')"));
    EXPECT_TRUE(finalizerRunsWhileAllocating());
    // Lua's own collectgarbage answers as before.
    EXPECT_EQ(eval("type(collectgarbage('count'))"), "number");
    EXPECT_EQ(eval("collectgarbage()"), "0");
}

TEST(EngineWork, ACollectionAskedForInsideTheWorkLeavesTheCollectorWaiting) {
    armFinalizer();
    const EngineWork work;
    const std::string before = eval("finalized");
    // The game's code that the work runs may collect: the finalizers run there, under the refusals.
    ASSERT_TRUE(host()->run("collectgarbage('collect') collectgarbage('restart')"));
    EXPECT_NE(eval("finalized"), before);
    armFinalizer();
    EXPECT_FALSE(finalizerRunsWhileAllocating());
}

TEST(EngineWork, TheRefusalIsSaidOnlyWhileTheWorkIsOpen) {
    clearConsole();
    int made = 0;
    auto text = [&] {
        ++made;
        return String("object 'door' can not be removed");
    };
    EXPECT_FALSE(refusedDuringEngineWork(text));
    EXPECT_EQ(made, 0);
    const EngineWork work;
    EXPECT_TRUE(refusedDuringEngineWork(text));
    EXPECT_EQ(lastMessage(),
              "object 'door' can not be removed while the engine adds or removes an element or changes levels");
}
