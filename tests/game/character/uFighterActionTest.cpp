/*
 * Checks which routines a fighter runs for a given mode and action number. ActionFighter replaces
 * the action routines with ones that log their own name, and routineOf states independently which
 * name an action byte should give. The first test calls the dispatcher directly for each byte
 * value, while the other two add the fighter to the unit system, request a mode and let a frame
 * run it. In those two, the fighter first passes one frame and is then put in its update routine
 * by hand, since the requests are meant to be handled there.
 */
#include "FighterTestSupport.h"

#include <string>
#include <vector>

namespace {

/// A fighter that records the routines the dispatcher calls.
class ActionFighter : public uFighter {
public:
    // The overrides log and do not call the base class, so a dispatched action leaves no trace on
    // the fighter except its name in mCalls.
    void act0() override { mCalls.push_back("act0"); }
    void act1() override { mCalls.push_back("act1"); }
    void act2() override { mCalls.push_back("act2"); }
    void act3() override { mCalls.push_back("act3"); }
    void act4() override { mCalls.push_back("act4"); }
    void act5() override { mCalls.push_back("act5"); }
    void act6() override { mCalls.push_back("act6"); }
    void act7() override { mCalls.push_back("act7"); }
    void act8() override { mCalls.push_back("act8"); }
    void act9() override { mCalls.push_back("act9"); }
    void act10() override { mCalls.push_back("act10"); }
    void act11() override { mCalls.push_back("act11"); }
    void act12() override { mCalls.push_back("act12"); }
    void act13() override { mCalls.push_back("act13"); }
    void act17() override { mCalls.push_back("act17"); }
    void act18() override { mCalls.push_back("act18"); }
    void act19() override { mCalls.push_back("act19"); }
    void act20() override { mCalls.push_back("act20"); }
    void act22() override { mCalls.push_back("act22"); }
    void act23() override { mCalls.push_back("act23"); }
    void act24() override { mCalls.push_back("act24"); }
    void act25() override { mCalls.push_back("act25"); }
    void act26() override { mCalls.push_back("act26"); }
    void act27() override { mCalls.push_back("act27"); }
    void act32() override { mCalls.push_back("act32"); }
    void act33() override { mCalls.push_back("act33"); }
    void act34() override { mCalls.push_back("act34"); }
    void act35() override { mCalls.push_back("act35"); }
    void act36() override { mCalls.push_back("act36"); }
    void act37() override { mCalls.push_back("act37"); }
    void act64() override { mCalls.push_back("act64"); }
    void act65() override { mCalls.push_back("act65"); }
    void act66() override { mCalls.push_back("act66"); }
    void act67() override { mCalls.push_back("act67"); }
    void act68() override { mCalls.push_back("act68"); }
    void act69() override { mCalls.push_back("act69"); }
    void act96() override { mCalls.push_back("act96"); }
    void act97() override { mCalls.push_back("act97"); }
    void act98() override { mCalls.push_back("act98"); }
    void act128() override { mCalls.push_back("act128"); }
    void act129() override { mCalls.push_back("act129"); }
    void act130() override { mCalls.push_back("act130"); }
    void act131() override { mCalls.push_back("act131"); }
    void act132() override { mCalls.push_back("act132"); }
    void act133() override { mCalls.push_back("act133"); }
    void act134() override { mCalls.push_back("act134"); }
    void act240() override { mCalls.push_back("act240"); }
    void act241() override { mCalls.push_back("act241"); }
    void act242() override { mCalls.push_back("act242"); }
    void act243() override { mCalls.push_back("act243"); }
    void act244() override { mCalls.push_back("act244"); }
    void act245() override { mCalls.push_back("act245"); }
    void act246() override { mCalls.push_back("act246"); }
    void actRouteMove() override { mCalls.push_back("actRouteMove"); }
    void afterAction() override { mCalls.push_back("afterAction"); }
    void demoStop() override { mCalls.push_back("demoStop"); }
    void demoTurn() override { mCalls.push_back("demoTurn"); }
    void demoPlayMotion() override { mCalls.push_back("demoPlayMotion"); }
    void demoAction5() override { mCalls.push_back("demoAction5"); }
    void demoAction6() override { mCalls.push_back("demoAction6"); }

    // Names in call order, so a comparison checks the order as well as the set. Nothing here
    // empties it by itself: a test clears it before each dispatch or frame it wants to see alone.
    std::vector<std::string> mCalls;
};

/// The routine of action `a` as the dispatch table gives it; empty for none.
std::string routineOf(u32 a) {
    const auto in = [a](u32 first, u32 last) { return a >= first && a <= last; };
    // The twelve route actions share one routine, so this range is answered before the numbered
    // names are built; 115 gives "actRouteMove", not "act115".
    if (in(112, 123))
        return "actRouteMove";
    // The gaps between the ranges matter as much as the ranges: 13 gives "act13", 14 to 16 fall
    // through to the empty string, and 17 gives "act17" again.
    if (in(0, 13) || in(17, 20) || in(22, 27) || in(32, 37) || in(64, 69) || in(96, 98) || in(128, 134) ||
        in(240, 246))
        return "act" + std::to_string(a);
    return "";
}

}  // namespace

TEST(FighterDispatch, everyActionByteRunsItsTablesRoutineThenTheAfterAction) {
    ActionFighter fighter;
    // The counter is wider than the byte it feeds; a u8 counter would wrap from 255 to 0 and the
    // loop would not end.
    for (u32 a = 0; a < 256; ++a) {
        fighter.mCalls.clear();
        fighter.mRno2 = u8(a);
        fighter.dispatchAction();
        const std::string routine = routineOf(a);
        std::vector<std::string> expected;
        // An action without a routine must still reach the after-action, so for 14 the expected
        // list is just "afterAction", and for 17 it is "act17" followed by "afterAction".
        if (!routine.empty())
            expected.push_back(routine);
        expected.push_back("afterAction");
        EXPECT_EQ(fighter.mCalls, expected) << "action " << a;
    }
}

TEST_F(CharacterTest, theModeHandlersOfTheFighter) {
    auto* fighter = new ActionFighter;
    fighter->mUCharFlag0 |= uCharacter::Flag0NoCull;
    ASSERT_TRUE(sUnit::spInstance->addUnit(kLine, fighter));
    frame();
    fighter->mRno0 = uCharacter::RoutineUpdate;

    // Mode 0 dispatches; mode 9 runs only the after-action.
    fighter->mCalls.clear();
    // The first argument is the mode and the second the action. The request is only carried out by
    // the frame that follows, so the log is read after it.
    fighter->requestAction(0, 17);
    frame();
    EXPECT_EQ(fighter->mCalls, (std::vector<std::string>{"act17", "afterAction"}));
    fighter->mCalls.clear();
    // The action number stays 17 on purpose: act17 missing from the log then shows that the mode,
    // not the number, keeps the dispatcher from running.
    fighter->requestAction(9, 17);
    frame();
    EXPECT_EQ(fighter->mCalls, (std::vector<std::string>{"afterAction"}));

    // Mode 7 runs the demo actions by their numbers, 1 and 2 the route walk.
    const struct {
        u8 mAction;
        const char* mpRoutine;
    } demo[] = {{0, "demoStop"},       {1, "actRouteMove"}, {2, "actRouteMove"}, {3, "demoTurn"},
                {4, "demoPlayMotion"}, {5, "demoAction5"},  {6, "demoAction6"},  {7, nullptr}};
    for (const auto& d : demo) {
        fighter->mCalls.clear();
        fighter->requestRealTimeDemo(d.mAction, {0.0f, 0.0f, 100.0f});
        frame();
        // A null routine name stands for an empty log, as for demo action 7. The exact comparison
        // also shows that no demo action is followed by afterAction, unlike modes 0 and 9.
        const std::vector<std::string> expected =
            d.mpRoutine ? std::vector<std::string>{d.mpRoutine} : std::vector<std::string>{};
        EXPECT_EQ(fighter->mCalls, expected) << int(d.mAction);
    }
}

TEST_F(CharacterTest, modeElevenHidesAndSleepsTheMembersThenWakesThem) {
    // Both groups go to sleep alike but wake differently, so each gets a fighter of its own.
    for (const u8 group : {uCharacter::GroupHuman, uCharacter::GroupWeapon}) {
        auto* fighter = new ActionFighter;
        fighter->mUCharFlag0 |= uCharacter::Flag0NoCull;
        ASSERT_TRUE(sUnit::spInstance->addUnit(kLine, fighter));
        frame();
        fighter->mRno0 = uCharacter::RoutineUpdate;
        fighter->mGroup = group;
        fighter->requestAction(11, 0);
        frame();
        // Action 0 hides the fighter and moves mRno2 on to 1 within the same frame, which is the
        // waiting step the next frame must not leave.
        EXPECT_EQ(fighter->mRno2, 1) << int(group);
        EXPECT_FALSE(fighter->getAttr() & cUnit::AttrTrans) << int(group);
        EXPECT_TRUE(fighter->mHit.mSleep && fighter->mObjAdj.mSleep && fighter->mScrAdj.mSleep) << int(group);
        frame();
        EXPECT_EQ(fighter->mRno2, 1) << int(group) << ": hidden until woken";
        // Action 2 is the wake request. It brings back drawing and the hit member for both groups.
        fighter->requestAction(11, 2);
        frame();
        EXPECT_TRUE(fighter->getAttr() & cUnit::AttrTrans) << int(group);
        EXPECT_FALSE(fighter->mHit.mSleep) << int(group);
        // A weapon keeps its object and screen adjusters asleep after waking, while a human gets
        // them back; the expected sleep flag is therefore the group test itself.
        const bool weapon = group == uCharacter::GroupWeapon;
        EXPECT_EQ(fighter->mObjAdj.mSleep, weapon) << int(group);
        EXPECT_EQ(fighter->mScrAdj.mSleep, weapon) << int(group);
        // Waking also returns the fighter to mode 0, action 0, step 0, so it does not stay in mode
        // 11.
        EXPECT_EQ(fighter->mRno1, 0) << int(group);
        EXPECT_EQ(fighter->mRno2, 0) << int(group);
        EXPECT_EQ(fighter->mRno3, 0) << int(group);
        fighter->kill();
        frame();
    }
}
