// Tests of the test rig, not of the game: run only by the rig's own check (test_game_main_rig), which
// expects the first to fail with its message and the program to run the second and end with its summary.
#include "VelderTestMain.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(DISABLED_GameTestRig, aFailureInsideAMainObjectTestFailsThatTestAlone) {
    auto main = std::make_unique<VelderTestMain>();
    SCOPED_TRACE("a trace opened while the main object lives");
    EXPECT_EQ(std::string("a failure made on purpose"), std::string("inside a main-object test"));
    ADD_FAILURE() << "a second failure of the same test, with a message longer than any small string";
}

TEST(DISABLED_GameTestRig, theTestAfterItRunsWithAMainObjectOfItsOwn) {
    auto main = std::make_unique<VelderTestMain>();
    SCOPED_TRACE("a trace after the first main object's heaps are gone");
    EXPECT_NE(sVelderMain::getInstance(), nullptr);
}
