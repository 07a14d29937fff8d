/*
 * Exercises the controller units that drive a character: how they are created, how they bind a
 * think, and how each frame, a death, a boarding or a network session changes them. A test usually
 * takes a fighter from character(), hands it to controller(), which creates, binds and registers
 * the controller, and then advances the unit manager with frame() or its separate passes. The test
 * thinks are found by an id built from the fighter's unit code, so that code must be set before
 * the bind. Thinks count their calls, and the tests read the counts along with the public fields
 * of controller and fighter. Singletons such as the unit manager, the network and the mission
 * flags are shared between tests, so several tests put values back or detach objects by hand.
 */
#include "FighterTestSupport.h"
#include "ZeProperty.h"
#include "aVelderGame.h"
#include "cCharParam.h"
#include "cPlayerControls.h"
#include "cThink.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "uCtrlCamera.h"
#include "uCtrlEnemy.h"
#include "uCtrlNpc.h"
#include "uCtrlOm.h"
#include "uCtrlPlayer.h"
#include "uRigant.h"

#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>

namespace {

// The test fighter's unit code bytes that the think ids carry.
constexpr u8 kGroup = uCharacter::GroupHuman;
constexpr u8 kId = 0xF0;
constexpr u8 kType = 0x00;
// Packs family, group, id and type into one byte each, from the top down. The human test fighter
// driven by a local player (family 0x18, group 1, id 0xF0, type 0) gives 0x1801F000, the value
// bindThink must compute to find TestThinkPlayer.
constexpr u32 thinkId(u32 family) { return family << 24 | u32(kGroup) << 16 | u32(kId) << 8 | kType; }

/// Records what the controller asks of it and requests the action it is given.
class TestThink : public cThink {
    ZE_CLASS(TestThink, cThink)
public:
    void onStart(uCharacter*) override { ++mStarts; }
    bool think(uCharacter* character) override {
        ++mThinks;
        mRequestSeen = character->mRno2;
        // Requests are off by default, so a test can let the think run and count without changing
        // the fighter's action.
        if (mIsRequesting)
            character->requestAction(0, mAction);
        return true;
    }
    void lateUpdate(uCharacter*) override { ++mLates; }
    void onEnd(uCharacter*) override { ++sEnds; }

    u32 mStarts = 0;
    u32 mThinks = 0;
    u32 mLates = 0;
    u8 mRequestSeen = 0;
    bool mIsRequesting = false;
    u8 mAction = 3;
    // Static because the think is deleted when its controller ends, so a count kept in the object
    // could not be read afterwards. SetUp zeroes it for each test.
    static inline u32 sEnds = 0;
};

// Declares a think with no behaviour of its own and registers it under an id. The distinct classes
// let a test tell from the class record which family was bound, while the counters stay in
// TestThink.
#define HV_TEST_THINK(Name, Id)                                                                              \
    class Name : public TestThink {                                                                          \
        ZE_CLASS(Name, TestThink)                                                                            \
    };                                                                                                       \
    ZE_CLASS_DEFINE_EX(Name, TestThink, Unit, Id, 0)

// The base is registered without an id: the id lookup has to land on one of the derived classes
// below, and zeCast to TestThink still works for them.
ZE_CLASS_DEFINE(TestThink, cThink, Unit)

HV_TEST_THINK(TestThinkPlayer, thinkId(uControl::FamilyPlayer))
HV_TEST_THINK(TestThinkPuppet, thinkId(uControl::FamilyPuppet))
HV_TEST_THINK(TestThinkNpc, thinkId(uControl::FamilyNpc))
HV_TEST_THINK(TestThinkEnemy, thinkId(uControl::FamilyEnemy))
HV_TEST_THINK(TestThinkOm, thinkId(uControl::FamilyObject))
// The thinks of the same fighter as a mech.
constexpr u32 kMechBits = u32(uCharacter::GroupMech ^ kGroup) << 16;
// XOR with kMechBits swaps the group byte and leaves the rest: human ^ (mech ^ human) is mech.
// Boarding binds the think again for the mech's unit code, so without these classes the controller
// would have no think after rideOn.
HV_TEST_THINK(TestThinkPlayerMech, thinkId(uControl::FamilyPlayer) ^ kMechBits)
HV_TEST_THINK(TestThinkNpcMech, thinkId(uControl::FamilyNpc) ^ kMechBits)
HV_TEST_THINK(TestThinkEnemyMech, thinkId(uControl::FamilyEnemy) ^ kMechBits)

class TestNetwork : public sVelderNetwork {
public:
    // Build this before the controllers that should count as online. A controller remembers the
    // state at its own construction, which isOnlineAtConstruction returns, so a network made later
    // does not turn an earlier controller into an online one.
    TestNetwork() : mpSaved(sNetwork::spInstance) {
        mNetFlags = NetFlagOnline;
        mLastId = 0;
    }
    ~TestNetwork() override { sNetwork::spInstance = mpSaved; }

private:
    sNetwork* mpSaved;
};

// Fixture that supplies a fighter whose unit code matches the registered thinks and a controller
// already bound to it. Tests that need a sub character, a boss mark or a mech class at bind time
// build the controller by hand instead, because controller() binds before it returns.
class ControlTest : public CharacterTest {
protected:
    static constexpr u32 kCtrlLine = uControl::LinePlayerCtrl;

    void SetUp() override {
        CharacterTest::SetUp();
        TestThink::sEnds = 0;
    }

    // Group, id and type form the lower three bytes of the think id, so they must be in place
    // before bindThink. A test that wants another think changes one of them between this call and
    // controller().
    TestFighter* character(u8 group = kGroup) {
        TestFighter* fighter = running();
        fighter->mGroup = group;
        fighter->mId = kId;
        fighter->mType = kType;
        fighter->mLife = 100.0f;
        return fighter;
    }
    template <class T>
    T* controller(uCharacter* driven, s32 plNo = 0) {
        // The cast is unchecked and relies on typeOf<T>() naming the type that create() maps to T.
        // CreateFindsTheControllerClassByTypeAndRefusesOthers checks that mapping.
        auto* made = static_cast<T*>(uControl::create(typeOf<T>()));
        if constexpr (std::is_same_v<T, uCtrlPlayer>)
            made->mPlNo = plNo;
        // The character and, for a player, the number must be set before the bind: the character
        // gives the unit code, and the number decides online between the player and the puppet
        // family.
        made->mpChar = driven;
        made->bindThink();
        // The controller joins the unit manager only once it is bound. EXPECT is used because the
        // fatal ASSERT form returns without a value and cannot stand in a function that returns a
        // pointer.
        EXPECT_TRUE(sUnit::spInstance->addUnit(kCtrlLine, made));
        return made;
    }
    template <class T>
    static u32 typeOf() {
        // The last branch takes whatever is not named above it, so a new controller class needs
        // its own branch or it would be created as a camera.
        if constexpr (std::is_same_v<T, uCtrlPlayer>)
            return uControl::TypePlayer;
        else if constexpr (std::is_same_v<T, uCtrlNpc>)
            return uControl::TypeNpc;
        else if constexpr (std::is_same_v<T, uCtrlEnemy>)
            return uControl::TypeEnemy;
        else if constexpr (std::is_same_v<T, uCtrlOm>)
            return uControl::TypeObject;
        else
            return uControl::TypeCamera;
    }
    static TestThink* thinkOf(const uControl* made) { return zeCast<TestThink>(made->mpThink); }
};

// Type 0x100 is expected to give a player controller just as 0x00 does, so that higher bit does
// not take part in the choice. 0x30 and 0x01 match no type and give null, which the row compares
// as a null class record and delete accepts.
TEST_F(ControlTest, CreateFindsTheControllerClassByTypeAndRefusesOthers) {
    const struct {
        u32 mType;
        const ZeClassInfo* mpClass;
    } cases[] = {{0x00, &uCtrlPlayer::sClassRecord},
                 {0x04, &uCtrlNpc::sClassRecord},
                 {0x08, &uCtrlEnemy::sClassRecord},
                 {0x10, &uCtrlCamera::sClassRecord},
                 {0x20, &uCtrlOm::sClassRecord},
                 {0x100, &uCtrlPlayer::sClassRecord},
                 {0x30, nullptr},
                 {0x01, nullptr}};
    for (const auto& row : cases) {
        uControl* made = uControl::create(row.mType);
        EXPECT_EQ(made ? made->getClassInfo() : nullptr, row.mpClass) << row.mType;
        delete made;
    }
    EXPECT_EQ(ZeClassInfo::findById(0x10000000), &uCtrlPlayer::sClassRecord);
    EXPECT_TRUE(uControl::sClassRecord.isAbstract());
}

TEST_F(ControlTest, PlayerNumberAndCast) {
    auto* player = static_cast<uCtrlPlayer*>(uControl::create(uControl::TypePlayer));
    player->mPlNo = 3;
    EXPECT_EQ(player->getPlayerNo(), 3);
    uControl* npc = uControl::create(uControl::TypeNpc);
    EXPECT_EQ(npc->getPlayerNo(), -1);

    // The four routine bytes are packed with the first in the lowest byte, so 0x04030201 holds 1,
    // 2, 3 and 4. That lets the checks below show which single byte setCast replaces.
    npc->setRno(0x04030201);
    npc->setCast(16, 0x2A);
    EXPECT_EQ(npc->mCastNo, 0x2A);
    EXPECT_EQ(npc->mThinkID, 0x1180002Au);
    // Kind 16 also writes the cast number into the second routine byte: 02 becomes 2A and the
    // other three bytes keep their values.
    EXPECT_EQ(npc->getRno(), 0x04032A01u);
    npc->setCast(0x10010, 0x07);  // only the low 16 bits are the kind
    EXPECT_EQ(npc->getRno(), 0x04030701u);
    // Kind 15 still builds the think id from the cast number but leaves the routine alone, so the
    // second byte stays 07 from the call before and does not become 09.
    npc->setCast(15, 0x09);
    EXPECT_EQ(npc->mThinkID, 0x11800009u);
    EXPECT_EQ(npc->getRno(), 0x04030701u);
    delete player;
    delete npc;
}

TEST_F(ControlTest, TheNetworksViewOfAUnitFindsControllersAndThePlayerControlsFindPlayerControllers) {
    TestFighter* driven = character();
    uControl* player = controller<uCtrlPlayer>(driven, 2);
    uControl* npc = controller<uCtrlNpc>(driven);
    // Both controllers share one fighter, so the rows differ in the class of the unit alone. The
    // character and the null unit must come out as no controller instead of being cast blindly.
    const struct {
        const char* mpName;
        cUnit* mpUnit;
        uControl* mpControl;  // the unit as a controller
        bool mIsPlayer;
    } cases[] = {{"a player controller", player, player, true},
                 {"an npc controller", npc, npc, false},
                 {"a character", driven, nullptr, false},
                 {"no unit", nullptr, nullptr, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        EXPECT_EQ(cNetCharacterControl::asControl(c.mpUnit), c.mpControl);
        // For a unit that is no controller, the view taken from the unit must equal the view taken
        // from a null controller. For a real one, both routes must reach the same view.
        EXPECT_EQ(cNetCharacterControl::of(c.mpUnit), cNetCharacterControl::of(c.mpControl));
        EXPECT_EQ(cNetCharacterControl::getUnit(c.mpControl), c.mpControl ? c.mpUnit : nullptr);
        EXPECT_EQ(cPlayerControls::asPlayer(c.mpUnit) != nullptr, c.mIsPlayer);
    }
    EXPECT_EQ(cNetCharacterControl::of(player)->getPlayerNo(), 2);
    EXPECT_EQ(cNetCharacterControl::of(npc)->getPlayerNo(), -1);
    EXPECT_EQ(cNetCharacterControl::of(npc)->mpChar, driven);
}

// Walks through what the controller kind, the online state and the player number decide together.
// Player number 1 gives a puppet in the online row, while number 0 stays a local player both
// offline and online. The camera row gets family 0xFF and no think.
TEST_F(ControlTest, BindThinkByControllerKind) {
    const struct {
        const char* mpName;
        u32 mType;
        bool mIsOnline;
        s32 mPlNo;
        u32 mFamily;
        u8 mStatus;
        const ZeClassInfo* mpThink;
        bool mIsPuppet;
    } cases[] = {
        {"local", uControl::TypePlayer, false, 0, 0x18, 1, &TestThinkPlayer::sClassRecord, false},
        {"local online", uControl::TypePlayer, true, 0, 0x18, 1, &TestThinkPlayer::sClassRecord, false},
        {"remote online", uControl::TypePlayer, true, 1, 0x1D, 1, &TestThinkPuppet::sClassRecord, true},
        {"npc", uControl::TypeNpc, false, 0, 0x19, 2, &TestThinkNpc::sClassRecord, false},
        {"enemy", uControl::TypeEnemy, false, 0, 0x1A, 3, &TestThinkEnemy::sClassRecord, false},
        {"object", uControl::TypeObject, false, 0, 0x1B, 5, &TestThinkOm::sClassRecord, false},
        {"camera", uControl::TypeCamera, false, 0, 0xFF, 7, nullptr, false},
    };
    for (const auto& row : cases) {
        // Made before the controller so that its constructor sees the online state, and destroyed
        // at the end of the row, after the controller has been deleted.
        std::unique_ptr<TestNetwork> network(row.mIsOnline ? new TestNetwork : nullptr);
        TestFighter* fighter = character();
        // A start value that no binding kind writes, so the camera row can show that its bind
        // leaves the control status as it was.
        fighter->mControlStatus = 7;
        uControl* made = uControl::create(row.mType);
        if (auto* player = zeCast<uCtrlPlayer>(made))
            player->mPlNo = row.mPlNo;
        made->mpChar = fighter;
        made->bindThink();
        EXPECT_EQ(made->mThinkID, thinkId(row.mFamily)) << row.mpName;
        EXPECT_EQ(made->mpThink ? made->mpThink->getClassInfo() : nullptr, row.mpThink) << row.mpName;
        EXPECT_EQ(fighter->mControlStatus, row.mStatus) << row.mpName;
        EXPECT_EQ((fighter->mStatus & uCharacter::StatusControlled) != 0, row.mFamily != 0xFF) << row.mpName;
        EXPECT_EQ(fighter->isPuppet(), row.mIsPuppet) << row.mpName;
        EXPECT_EQ(made->isOnlineAtConstruction(), row.mIsOnline) << row.mpName;

        // Binding again deletes the think, clearing the puppet bit first; without a think the bit stays.
        fighter->mUCharFlag0 |= uCharacter::Flag0Puppet;
        made->bindThink();
        EXPECT_EQ(fighter->isPuppet(), row.mpThink ? row.mIsPuppet : true) << row.mpName;
        made->mpChar = nullptr;
        delete made;
        fighter->kill();
    }
}

// The first half shows that a missing think class is no failure of the bind: the id is still
// stored and the character still gets its control status, but mpThink stays null, so code that
// uses the think has to allow for that. The second half covers the pilot and the boss mark.
TEST_F(ControlTest, BindThinkWithoutARegisteredThinkBossAndPilot) {
    TestFighter* fighter = character();
    fighter->mId = 0x05;  // no think class has this id
    auto* npc = controller<uCtrlNpc>(fighter);
    EXPECT_EQ(npc->mThinkID, 0x19010500u);
    EXPECT_EQ(npc->mpThink, nullptr);
    EXPECT_EQ(fighter->mControlStatus, uCharacter::ControlNpc);

    auto* mech = new uRigant;
    mech->mGroup = uCharacter::GroupMech;
    ASSERT_TRUE(sUnit::spInstance->addUnit(kLine, mech));
    TestFighter* pilot = character();
    auto* enemy = static_cast<uCtrlEnemy*>(uControl::create(uControl::TypeEnemy));
    enemy->mIsBoss = true;
    // The mech is the character and the human is the sub character. Both must be set before
    // bindThink, which seats the pilot, marks the two as aboard and puts the boss bit on the main
    // character alone.
    enemy->mpChar = mech;
    enemy->mpSubChar = pilot;
    enemy->bindThink();
    EXPECT_EQ(mech->mpPilot, pilot);
    EXPECT_TRUE(mech->mStatus & uCharacter::StatusAboard);
    EXPECT_TRUE(pilot->mStatus & uCharacter::StatusAboard);
    EXPECT_TRUE(mech->mStatus & uCharacter::StatusBoss);
    EXPECT_FALSE(pilot->mStatus & uCharacter::StatusBoss);
    enemy->mpChar = enemy->mpSubChar = nullptr;
    delete enemy;

    // A human sub character of a human is no pilot.
    TestFighter* other = character();
    auto* second = static_cast<uCtrlEnemy*>(uControl::create(uControl::TypeEnemy));
    second->mpChar = other;
    second->mpSubChar = pilot;
    // Clears the aboard bit left by the bind above, as the pilot is used again here. Without this
    // the next check would see the old bit.
    pilot->mStatus = 0;
    second->bindThink();
    EXPECT_FALSE(pilot->mStatus & uCharacter::StatusAboard);
    ASSERT_NE(second->mpThink, nullptr);
    EXPECT_EQ(second->mpThink->mpPilot, nullptr);
    second->mpChar = second->mpSubChar = nullptr;
    delete second;
}

// Pins the order inside a frame. The controller's first frame starts the think without asking it
// to decide, and from the second frame on the decision reaches the fighter before the fighter's
// own update.
TEST_F(ControlTest, TheThinkDecidesBeforeTheCharacterMovesEachFrame) {
    TestFighter* fighter = character();
    auto* player = controller<uCtrlPlayer>(fighter);
    TestThink* think = thinkOf(player);
    ASSERT_NE(think, nullptr);

    frame();  // the start step
    EXPECT_EQ(think->mStarts, 1u);
    EXPECT_EQ(think->mThinks, 0u);
    EXPECT_EQ(player->getStep(), uControl::StepRun);
    EXPECT_EQ(fighter->mpTinyRandom, nullptr);

    think->mIsRequesting = true;
    fighter->mCalls.clear();
    frame();
    EXPECT_EQ(think->mThinks, 1u);
    // Two late updates against one think: the late pass ran in the start frame as well, although
    // think() did not.
    EXPECT_EQ(think->mLates, 2u);
    EXPECT_EQ(fighter->mRno1, 0);
    EXPECT_EQ(fighter->mRno2, 3);  // applied in the frame the think asked
    // The fighter borrows the controller's own random generator once the controller is running;
    // after the start frame the pointer was still null. It must not outlive the controller, and
    // getOff resets it on the mech that is left behind.
    EXPECT_EQ(fighter->mpTinyRandom, &player->mTinyRandom);

    // The wait timer holds the think for its frames.
    think->mIsRequesting = false;
    // With a timer of 2 the next two frames pass without a decision and the third one thinks
    // again, which takes the count from 1 to 2.
    fighter->mSetWaitTimer = 2.0f;
    frame();
    frame();
    EXPECT_EQ(think->mThinks, 1u);
    frame();
    EXPECT_EQ(think->mThinks, 2u);
}

// Runs the passes of one frame separately to show which pass clears what. The slot requests, flag
// bit 25 and stale locks go in move(), while mShotReq2 must survive it and is cleared in move3().
TEST_F(ControlTest, TheRunningFrameClearsTheSlotRequestsAndStaleLocks) {
    TestFighter* fighter = character();
    TestFighter* target = character();
    auto* npc = controller<uCtrlNpc>(fighter);
    frame();
    fighter->mShotReq = 0xFF;
    fighter->mChargeReq = 0xFF;
    fighter->mReloadReq = 0xFF;
    fighter->mShotReq2 = 0x41;
    fighter->mUCharFlag0 |= 1u << 25;
    fighter->mpMultiLockTarget[2][1] = target;
    fighter->mMultiLockJntNo[2][1] = 4;
    // Turning this flag off is what makes the lock stale. The target is still alive, yet its slot
    // must be emptied and the matching joint number set to -1.
    target->setTrans(false);
    sUnit::spInstance->move();
    EXPECT_EQ(fighter->mShotReq, 0);
    EXPECT_EQ(fighter->mChargeReq, 0);
    EXPECT_EQ(fighter->mReloadReq, 0);
    EXPECT_FALSE(fighter->mUCharFlag0 & (1u << 25));
    EXPECT_EQ(fighter->mpMultiLockTarget[2][1], nullptr);
    EXPECT_EQ(fighter->mMultiLockJntNo[2][1], -1);
    EXPECT_EQ(fighter->mShotReq2, 0x41);  // the late pass clears it
    sUnit::spInstance->move3();
    EXPECT_EQ(fighter->mShotReq2, 0);
    (void)npc;
}

/// A lock target that answers the lock queries it is given.
class LockTarget : public TestFighter {
public:
    // Gives the chosen answer for one kind and 1, lockable, for any other. If the code under test
    // asked with the wrong kind, the rows that expect a refusal would keep their target and fail.
    u8 getLockableByte(u32 kind) const override { return kind == mKind ? mLockable : 1; }
    u8 getLockState() const override { return mState; }
    u32 mKind = 0;
    u8 mLockable = 1;
    u8 mState = 0;
};

// A target is kept when it is alive or just created, has both display flags on, answers exactly 1
// as lockable and is not in lock state 5. Lockable 2 is refused, so the answer is not a plain true
// or false, and lock state 4 is still accepted.
TEST_F(ControlTest, RefreshMultiLockTargetsKeepsOnlyLockableDrawnTargets) {
    TestFighter* owner = character();
    const struct {
        const char* mpName;
        u32 mUnitState;
        bool mIsTrans;
        bool mIsDrawEnable;
        u8 mLockable;
        u8 mLockState;
        bool mIsKept;
    } cases[] = {
        {"alive", cUnit::StateAlive, true, true, 1, 0, true},
        {"created", cUnit::StateCreated, true, true, 1, 0, true},
        {"kill requested", cUnit::StateKillRequested, true, true, 1, 0, false},
        {"not trans", cUnit::StateAlive, false, true, 1, 0, false},
        {"not drawn", cUnit::StateAlive, true, false, 1, 0, false},
        {"not lockable", cUnit::StateAlive, true, true, 0, 0, false},
        {"lockable 2", cUnit::StateAlive, true, true, 2, 0, false},
        {"lock state 5", cUnit::StateAlive, true, true, 1, 5, false},
        {"lock state 4", cUnit::StateAlive, true, true, 1, 4, true},
    };
    for (const auto& row : cases) {
        // The target lives on the stack, so both slots that point to it are emptied before the row
        // ends. Otherwise the owner would hold a pointer to a destroyed object in the next row.
        LockTarget target;
        target.mKind = 3;
        target.setState(row.mUnitState);
        target.setTrans(row.mIsTrans);
        target.setDrawEnable(row.mIsDrawEnable);
        target.mLockable = row.mLockable;
        target.mState = row.mLockState;
        owner->mpMultiLockTarget[3][2] = &target;
        owner->mMultiLockJntNo[3][2] = 9;
        owner->mpMultiLockTarget[4][2] = &target;  // another group keeps it: the kind is the group
        // The call returns the group's own slot array, not a copy, so the checks after it read the
        // same storage through the owner.
        EXPECT_EQ(owner->refreshMultiLockTargets(3), owner->mpMultiLockTarget[3]);
        EXPECT_EQ(owner->mpMultiLockTarget[3][2] != nullptr, row.mIsKept) << row.mpName;
        EXPECT_EQ(owner->mMultiLockJntNo[3][2], row.mIsKept ? 9 : -1) << row.mpName;
        EXPECT_EQ(owner->mpMultiLockTarget[4][2], &target) << row.mpName;
        owner->mpMultiLockTarget[3][2] = owner->mpMultiLockTarget[4][2] = nullptr;
        target.setState(cUnit::StateNone);
    }
    // Group 8 is refused with null instead of an address past the groups.
    EXPECT_EQ(owner->refreshMultiLockTargets(8), nullptr);
}

/// A fighter with four breakable parts, or none.
class BreakingFighter : public TestFighter {
public:
    bool hasBreakableParts() const override { return mIsBreakable; }
    // Valid part numbers are 0 to 3. Part 2 is therefore inside the range, and part 5 lies past
    // the count and must raise nothing.
    u32 getPartsNum() const override { return 4; }
    bool mIsBreakable = true;
};

// A part marked broken must become one break request. The rows also check that the part count and
// hasBreakableParts() hold the request back.
TEST_F(ControlTest, TheRunningFrameTurnsNewlyBrokenPartsIntoBreakRequestsOffline) {
    const struct {
        const char* mName;
        bool mIsBreakable;
        u32 mPart;
        bool mIsRequested;
    } cases[] = {
        {"a breakable part", true, 2, true},
        {"a part past the count", true, 5, false},
        {"a character without breakable parts", false, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto* fighter = new BreakingFighter;
        fighter->mUCharFlag0 |= uCharacter::Flag0NoCull;
        ASSERT_TRUE(sUnit::spInstance->addUnit(kLine, fighter));
        frame();
        // This fighter is not made by character(), so the test puts it into its update routine and
        // gives it the unit code and life by hand before the controller binds.
        fighter->mRno0 = uCharacter::RoutineUpdate;
        fighter->mGroup = kGroup;
        fighter->mId = kId;
        fighter->mType = kType;
        fighter->mLife = 100.0f;
        fighter->mIsBreakable = c.mIsBreakable;
        // The parameters live on the stack for one row, and the fighter points to them until the
        // last line of the row sets the pointer back to null.
        cCharParam param;
        fighter->mpCharParam = &param;
        controller<uCtrlEnemy>(fighter);
        frame();  // the controller's start step
        fighter->setPartsBreak(c.mPart, true);
        frame();
        EXPECT_EQ(fighter->mIsPartsBreakReq[c.mPart], c.mIsRequested);
        EXPECT_EQ(fighter->mIsPartsBreakEnd[c.mPart], c.mIsRequested);
        // Only the request is taken back; mIsPartsBreakEnd stays set. The part still counts as
        // broken, so the next frame must tell from the end flag that the request was already
        // raised.
        fighter->mIsPartsBreakReq[c.mPart] = false;  // as the part's break consumes it
        frame();
        EXPECT_FALSE(fighter->mIsPartsBreakReq[c.mPart]) << "raised once";
        fighter->mpCharParam = nullptr;
    }
}

// Death takes two moves. The first one notices the handled death and switches to the end step
// while controller and think still exist; the second calls onEnd, deletes the think, lets go of
// the character and kills both units.
TEST_F(ControlTest, AnOfflineDeathEndsTheControllerOnTheNextMove) {
    TestFighter* fighter = character();
    auto* enemy = controller<uCtrlEnemy>(fighter);
    frame();
    frame();
    fighter->mStatus |= uCharacter::StatusDeathHandled;
    sUnit::spInstance->move();
    EXPECT_EQ(enemy->getStep(), uControl::StepEnd);
    EXPECT_EQ(enemy->getState(), cUnit::StateAlive);
    EXPECT_EQ(TestThink::sEnds, 0u);
    // Finishes the frame with its late pass before the next move, keeping the order a normal frame
    // has.
    sUnit::spInstance->move3();

    sUnit::spInstance->move();
    EXPECT_EQ(TestThink::sEnds, 1u);
    EXPECT_EQ(enemy->mpThink, nullptr);
    EXPECT_EQ(enemy->mpChar, nullptr);
    EXPECT_NE(fighter->getState(), cUnit::StateAlive);
    EXPECT_NE(enemy->getState(), cUnit::StateAlive);
}

// An enemy's end enters no death routine of its own: it marks the death handled, and its controller ends
// it with its think.
TEST_F(ControlTest, AnEnemysEndIsCarriedOutByItsController) {
    TestFighter* fighter = character();
    auto* enemy = controller<uCtrlEnemy>(fighter);
    frame();
    frame();
    // The control status selects how end() behaves. With the enemy status it must leave the
    // fighter out of the die routine and only mark the death as handled, which the controller
    // picks up in the frames that follow.
    fighter->mControlStatus = uCharacter::ControlEnemy;
    fighter->end();
    EXPECT_NE(fighter->mRno0, uCharacter::RoutineDie);
    EXPECT_TRUE(fighter->mStatus & uCharacter::StatusDeathHandled);
    frame();
    frame();
    EXPECT_EQ(TestThink::sEnds, 1u);
    EXPECT_NE(fighter->getState(), cUnit::StateAlive);
    EXPECT_NE(enemy->getState(), cUnit::StateAlive);
}

// Being online changes the end for the player kind alone. After the same two frames the npc is
// gone, while the player's controller has entered the end step but stays alive and keeps its
// character.
TEST_F(ControlTest, OnlineTheNpcEndsNormallyAndThePlayerWaits) {
    TestNetwork network;
    TestFighter* npcChar = character();
    TestFighter* playerChar = character();
    auto* npc = controller<uCtrlNpc>(npcChar);
    auto* player = controller<uCtrlPlayer>(playerChar);
    frame();
    npcChar->mStatus |= uCharacter::StatusDeathHandled;
    playerChar->mStatus |= uCharacter::StatusDeathHandled;
    frame();
    frame();
    EXPECT_NE(npc->getState(), cUnit::StateAlive);
    EXPECT_EQ(player->getState(), cUnit::StateAlive);
    EXPECT_EQ(player->getStep(), uControl::StepEnd);
    EXPECT_EQ(player->mpChar, playerChar);
}

TEST_F(ControlTest, AControllerWithoutItsCharacterOrPilotKillsItself) {
    TestFighter* fighter = character();
    auto* npc = controller<uCtrlNpc>(fighter);
    frame();
    // The fighter dies without its controller being told, so the controller has to drop the
    // pointer and end by itself instead of driving a unit that is gone.
    fighter->kill();
    frame();
    frame();
    EXPECT_EQ(npc->mpChar, nullptr);
    EXPECT_NE(npc->getState(), cUnit::StateAlive);

    TestFighter* mech = character(uCharacter::GroupMech);
    // The mech claims to be aboard, but the controller has no sub character. That mismatch alone
    // ends the controller within one frame, although the mech itself is alive.
    mech->mStatus |= uCharacter::StatusAboard;
    auto* enemy = controller<uCtrlEnemy>(mech);
    frame();
    EXPECT_NE(enemy->getState(), cUnit::StateAlive);
}

/// A fighter whose deletion hook the test sets.
class DeleteHookFighter : public TestFighter {
public:
    bool isDeleteHooked() const override { return mIsHooked; }
    bool mIsHooked = false;
};

// The main character counts as deleted on either its request or its hook. The sub character counts
// on its request alone: in the last row its hook is on and the flag must stay 0.
TEST_F(ControlTest, TheDeletedFlagsFollowTheRequestsAndTheCharactersHook) {
    const struct {
        bool mIsRequest;
        bool mIsHook;
        bool mIsSubRequest;
        bool mIsSubHook;
        u8 mDeleted;
        u8 mSubDeleted;
    } cases[] = {
        {false, false, false, false, 0, 0}, {true, false, false, false, 1, 0},
        {false, true, false, false, 1, 0},  {false, false, true, false, 0, 1},
        {false, false, false, true, 0, 0},
    };
    for (const auto& c : cases) {
        auto* fighter = new DeleteHookFighter;
        auto* pilot = new DeleteHookFighter;
        for (TestFighter* made : {static_cast<TestFighter*>(fighter), static_cast<TestFighter*>(pilot)}) {
            made->mUCharFlag0 |= uCharacter::Flag0NoCull;
            ASSERT_TRUE(sUnit::spInstance->addUnit(kLine, made));
        }
        frame();
        auto* npc = controller<uCtrlNpc>(fighter);
        npc->mpSubChar = pilot;
        frame();
        fighter->mIsDeleteUnitReq = c.mIsRequest;
        fighter->mIsHooked = c.mIsHook;
        pilot->mIsDeleteUnitReq = c.mIsSubRequest;
        pilot->mIsHooked = c.mIsSubHook;
        // Moves the controller directly and not through the unit manager, so the flags are read
        // before the fighters move again with the request set.
        npc->move();
        EXPECT_EQ(npc->mIsCharDeleted, c.mDeleted) << c.mIsRequest << c.mIsHook;
        EXPECT_EQ(npc->mIsSubCharDeleted, c.mSubDeleted) << c.mIsSubRequest << c.mIsSubHook;
        npc->kill();
        frame();
    }
}

// A remote player starts with mIsReady at 0, while an npc starts with 1. Until it is raised the
// think is not asked and the fighter is frozen and hidden; in the next frame both flags are lifted
// and the think runs.
TEST_F(ControlTest, ARemotePlayerWaitsFrozenAndHiddenForItsFirstMessage) {
    TestNetwork network;
    TestFighter* fighter = character();
    auto* remote = controller<uCtrlPlayer>(fighter, 2);
    frame();
    EXPECT_EQ(remote->mIsReady, 0);
    frame();
    EXPECT_EQ(thinkOf(remote)->mThinks, 0u);
    EXPECT_TRUE(fighter->mUCharFlag1 & uCharacter::Flag1Frozen);
    EXPECT_TRUE(fighter->mUCharFlag1 & uCharacter::Flag1NoDraw);
    remote->mIsReady = 1;
    frame();
    EXPECT_EQ(thinkOf(remote)->mThinks, 1u);
    EXPECT_FALSE(fighter->mUCharFlag1 & (uCharacter::Flag1Frozen | uCharacter::Flag1NoDraw));
}

// The stage number sits above the low byte of the stage word. 0x222 and 0x224 qualify without
// conditions, while 0x223 needs bit 0x800000 in event flag word 5 and bit 20 of the stage word
// clear. With that bit, 0x22300 becomes 0x122300 and no longer qualifies.
TEST_F(ControlTest, EnergyOutKillsAPlayersHumanOnlyOnTheEnergyDeathStages) {
    const struct {
        u32 mStageWord;
        u32 mEventFlag5;
        bool mIsDeath;
    } cases[] = {
        {0x222u << 8, 0, true},
        {0x224u << 8, 0, true},
        {0x223u << 8, 0x800000, true},
        {0x223u << 8, 0, false},
        {(0x223u << 8) | (1u << 20), 0x800000, false},
        {0x225u << 8, 0x800000, false},
    };
    for (const auto& row : cases) {
        aVelderGame::mMissionStageNo = row.mStageWord;
        sVelderMain::getInstance()->mMissionEventFlag[5] = row.mEventFlag5;
        TestFighter* fighter = character();
        auto* player = controller<uCtrlPlayer>(fighter);
        fighter->mUCharFlag0 |= uCharacter::Flag0EnergyEmpty;
        EXPECT_EQ(player->isEnergyDeathStage(), row.mIsDeath) << std::hex << row.mStageWord;
        player->checkEnergyOut();
        EXPECT_EQ(fighter->mLife == 0.0f, row.mIsDeath) << std::hex << row.mStageWord;

        // Another controller's character never dies of it.
        fighter->mControlStatus = uCharacter::ControlEnemy;
        EXPECT_FALSE(player->isEnergyDeathStage());
        // Detaches the fighter and takes the controller out of the manager before deleting it, so
        // the manager keeps no pointer to it when the next row runs frames.
        player->mpChar = nullptr;
        sUnit::spInstance->removeUnit(player);
        delete player;
        fighter->kill();
    }
    sVelderMain::getInstance()->mMissionEventFlag[5] = 0;
}

// Follows energy, control, move lines and think from the pilot to the mech and back. It runs for
// an npc and a player because the line of the driven character differs: 12 for the npc and 7 for
// the player.
TEST_F(ControlTest, BoardingAndLeavingMoveTheEnergyLinesAndThink) {
    for (const bool isPlayer : {false, true}) {
        TestFighter* pilot = character();
        TestFighter* mech = character(uCharacter::GroupMech);
        pilot->mEnergy = 40.0f;
        pilot->mAddEnergy = 5.0f;
        mech->mItemStatus.mItemIndex = 3;
        uControl* made = isPlayer ? static_cast<uControl*>(controller<uCtrlPlayer>(pilot))
                                  : static_cast<uControl*>(controller<uCtrlNpc>(pilot));
        const u32 charLine = isPlayer ? 7 : 12;
        frame();
        mech->mShotReq = 0x3;
        pilot->mChargeReq = 0x1;

        // rideOn() expects the caller to have swapped the roles already: the mech is the character
        // and the pilot the sub character. getOff() needs no such preparation and swaps them back
        // itself.
        made->mpSubChar = pilot;
        made->mpChar = mech;
        made->rideOn();
        EXPECT_EQ(mech->mEnergy, 40.0f);
        EXPECT_EQ(mech->mAddEnergy, 5.0f);
        EXPECT_EQ(pilot->mEnergy, 0.0f);
        EXPECT_EQ(pilot->mAddEnergy, 0.0f);
        EXPECT_EQ(mech->mControlStatus, pilot->mControlStatus);
        EXPECT_TRUE(mech->mStatus & uCharacter::StatusControlled);
        EXPECT_EQ(mech->mShotReq, 0);
        // Requests are cleared on both sides, so a shot or charge asked for just before boarding
        // is not carried out afterwards by either fighter.
        EXPECT_EQ(pilot->mChargeReq, 0);
        EXPECT_EQ(made->mRidedRgGITK, mech->getUnitCode());
        // The mech's item index, 3 from the setup above, is remembered as the last ride. Before
        // any boarding the field holds -1.
        EXPECT_EQ(made->mLastRideRG, 3);
        EXPECT_EQ(mech->getMoveLine(), charLine);
        EXPECT_EQ(pilot->getMoveLine(), u32(uControl::LinePilot));
        ASSERT_NE(made->mpThink, nullptr);
        EXPECT_EQ(made->mpThink->mpPilot, pilot);
        EXPECT_EQ(made->mpThink->mpRide, pilot);

        // Stands for energy used while aboard. The pilot must get back the mech's current 30 and
        // not the 40 it brought along.
        mech->mEnergy = 30.0f;
        made->getOff();
        EXPECT_EQ(made->mpChar, pilot);
        EXPECT_EQ(made->mpSubChar, nullptr);
        EXPECT_EQ(pilot->mEnergy, 30.0f);
        EXPECT_EQ(mech->mEnergy, 0.0f);
        EXPECT_EQ(mech->mControlStatus, 0);
        EXPECT_FALSE(mech->mStatus & uCharacter::StatusControlled);
        EXPECT_EQ(mech->mpTinyRandom, nullptr);
        EXPECT_EQ(pilot->getMoveLine(), charLine);
        EXPECT_EQ(mech->getMoveLine(), u32(uControl::LineFreeMech));
        ASSERT_NE(made->mpThink, nullptr);
        EXPECT_EQ(made->mpThink->mpPilot, nullptr);
        EXPECT_EQ(made->mpThink->mpRide, nullptr);
    }
}

/// A think that asks to board on its next frame.
class TestThinkRide : public TestThink {
    ZE_CLASS(TestThinkRide, TestThink)
public:
    // Raises the boarding status and then runs the usual counting think. The request is raised
    // again on each call, so these tests step it just once.
    bool think(uCharacter* character) override {
        mStatus |= StatusRideOn;
        return TestThink::think(character);
    }
};
// Type 0x20 makes the id 0x1801F020. A human test fighter whose mType is set to 0x20 before the
// bind therefore gets this think from a local player controller.
ZE_CLASS_DEFINE_EX(TestThinkRide, TestThink, Unit, thinkId(uControl::FamilyPlayer) | 0x20, 0)

TEST_F(ControlTest, OfflineBoardingSetsTheMechsEventBitByItsId) {
    const struct {
        u8 mId;
        u32 mMoment;
        u32 mBit;
    } cases[] = {
        {0x00, 1u << 16, 0x4000000}, {0x51, 1u << 16, 0x10000000},
        {0x13, 1u << 16, 0x2000000}, {0x81, 1u << 16, 0x20000000},
        {0x66, 1u << 16, 0x8000000}, {0x08, 1u << 16, 0x800000},
        {0x02, 1u << 16, 0},         {0x00, 0, 0},
        {0x07, 0, 0x1000000},
    };
    sVelderMain* main = sVelderMain::getInstance();
    for (const auto& row : cases) {
        // Cleared for each row because the bits would otherwise add up, and the exact comparison
        // below would see those of earlier rows.
        main->mGlobalEventFlag[1] = 0;
        TestFighter* pilot = character();
        pilot->mType = 0x20;  // the riding think
        TestFighter* mech = character(uCharacter::GroupMech);
        mech->mId = row.mId;
        mech->mMomentFlag = row.mMoment;
        auto* player = controller<uCtrlPlayer>(pilot);
        ASSERT_NE(zeCast<TestThinkRide>(player->mpThink), nullptr);
        // Skips the start step, so the direct call to thinkStep() reaches the think at once. The
        // roles are swapped after the bind, so the riding think chosen for the pilot is the one
        // that asks to board the mech.
        player->setStep(uControl::StepRun);
        player->mpSubChar = pilot;
        player->mpChar = mech;
        player->thinkStep();
        EXPECT_EQ(pilot->getMoveLine(), u32(uControl::LinePilot)) << int(row.mId);
        EXPECT_EQ(main->mGlobalEventFlag[1], row.mBit) << int(row.mId);
        player->mpChar = player->mpSubChar = nullptr;
        sUnit::spInstance->removeUnit(player);
        delete player;
    }
    main->mGlobalEventFlag[1] = 0;
}

TEST_F(ControlTest, AHumanWhoBoardedTheThinksRideBecomesThePilotOfTheMechItsControllerNowHas) {
    TestFighter* pilot = character();
    pilot->mType = 0x20;  // the riding think
    pilot->mEnergy = 40.0f;
    TestFighter* mech = character(uCharacter::GroupMech);
    auto* player = controller<uCtrlPlayer>(pilot);
    ASSERT_NE(zeCast<TestThinkRide>(player->mpThink), nullptr);
    player->setStep(uControl::StepRun);
    // The think's boarding leaves the human the character and the mech its ride.
    player->mpThink->mpRide = mech;
    // Here the controller still has the human as its character, and the mech is known only as the
    // think's ride. The step has to move the mech into mpChar and the human into mpSubChar before
    // the energy and lines can change hands as in rideOn().
    player->thinkStep();
    EXPECT_EQ(player->mpChar, mech);
    EXPECT_EQ(player->mpSubChar, pilot);
    EXPECT_EQ(mech->mEnergy, 40.0f);
    EXPECT_EQ(mech->mControlStatus, pilot->mControlStatus);
    EXPECT_EQ(pilot->getMoveLine(), u32(uControl::LinePilot));
    EXPECT_EQ(mech->getMoveLine(), 7u);
    player->mpChar = player->mpSubChar = nullptr;
    sUnit::spInstance->removeUnit(player);
    delete player;
}

TEST_F(ControlTest, EjectingThrowsThePilotOutAtTheMech) {
    TestFighter* pilot = character();
    TestFighter* mech = character(uCharacter::GroupMech);
    auto* enemy = controller<uCtrlEnemy>(pilot);
    frame();
    enemy->mpSubChar = pilot;
    enemy->mpChar = mech;
    enemy->rideOn();
    // Attaches the pilot to joint 3 of the mech, so the checks can show that ejecting also breaks
    // the link and resets the joint number to -1.
    pilot->setParent(mech, 3);
    mech->setPos({10.0f, 2.0f, -4.0f});
    mech->setQuat(ZeQuaternion(0.3f, 0.4f, 0.2f, 0.8f));
    enemy->ejectPilot();
    EXPECT_EQ(enemy->mpChar, pilot);
    EXPECT_EQ(pilot->getParent(), nullptr);
    EXPECT_EQ(pilot->getParentNo(), -1);
    EXPECT_TRUE(nearVec(pilot->getPos(), {10.0f, 2.0f, -4.0f}, 0.0f));
    const ZeQuaternion& turn = pilot->getQuat();
    EXPECT_EQ(turn.x, 0.0f);
    // Only the turn about the upright axis carries over: x and z are zeroed, y and w are copied as
    // they are. The result (0, 0.4, 0, 0.8) is not scaled back to unit length.
    EXPECT_EQ(turn.y, 0.4f);
    EXPECT_EQ(turn.z, 0.0f);
    EXPECT_EQ(turn.w, 0.8f);
    EXPECT_EQ(pilot->getMoveLine(), 12u);
    EXPECT_EQ(mech->getMoveLine(), u32(uControl::LineFreeMech));

    // A human character has no pilot to eject.
    enemy->ejectPilot();
    EXPECT_EQ(enemy->mpChar, pilot);
}

}  // namespace

namespace {

TEST_F(ControlTest, TheHitIdRingRemembersTheLast16384IdsOnlineOnly) {
    TestFighter* offlineChar = character();
    auto* offline = controller<uCtrlPlayer>(offlineChar);
    frame();
    // Without a session the id is not stored, so adding and then asking for the same id answers
    // false and does not fail.
    offline->addHitId(7);
    EXPECT_FALSE(offline->hasHitId(7));

    TestNetwork network;
    TestFighter* fighter = character();
    auto* local = controller<uCtrlPlayer>(fighter, 0);
    frame();
    ASSERT_NE(local->mpHitId, nullptr);
    local->addHitId(0xA0000001);  // will be 16,384 writes old
    local->addHitId(0xA0000002);  // will be 16,383 writes old
    // The loop adds 16,382 ids, which with the two before it fills the 16,384 slots exactly. The
    // 0xC0000000 write after it is number 16,385 and overwrites the oldest slot, so 0xA0000001 is
    // lost and 0xA0000002 is the oldest one left.
    for (u32 i = 2; i < uCtrlPlayer::kHitIdNum; ++i)
        local->addHitId(0xB0000000 + i);
    local->addHitId(0xC0000000);
    EXPECT_TRUE(local->hasHitId(0xA0000002));
    EXPECT_FALSE(local->hasHitId(0xA0000001));
    EXPECT_TRUE(local->hasHitId(0xC0000000));
    EXPECT_FALSE(local->hasHitId(0xD0000000));

    // Another machine's player keeps no ring.
    TestFighter* other = character();
    auto* remote = controller<uCtrlPlayer>(other, 1);
    frame();
    EXPECT_EQ(remote->mpHitId, nullptr);
}

TEST_F(ControlTest, LeavingTheSessionEndsOnlyAPuppetOrMissingCharacter) {
    TestNetwork network;
    TestFighter* localChar = character();
    auto* local = controller<uCtrlPlayer>(localChar, 0);
    TestFighter* remoteChar = character();
    auto* remote = controller<uCtrlPlayer>(remoteChar, 1);
    // Takes both controllers through the start step, so the local one can be seen to stay in the
    // run step and the remote one to leave it.
    frame();
    local->stopForLeftPlayer();
    EXPECT_EQ(local->mIsSessionLeft, 0);
    EXPECT_EQ(local->getStep(), uControl::StepRun);
    // The remote player's fighter is a puppet, so nothing else would drive it once its machine has
    // gone. The call records the departure and moves the controller to its end step.
    remote->stopForLeftPlayer();
    EXPECT_EQ(remote->mIsSessionLeft, 1);
    EXPECT_EQ(remote->getStep(), uControl::StepEnd);
}

}  // namespace

namespace {

TEST_F(ControlTest, PropertiesFollowTheUnitPageWithTheControlPage) {
    auto* npc = static_cast<uCtrlNpc*>(uControl::create(uControl::TypeNpc));
    ZePropertyList list;
    npc->registerProperties(list);
    u32 control = 0;
    // The bounds test comes first, so a missing group ends the loop at count() instead of reading
    // past the list. The ASSERT below then stops the test before the index is used.
    while (control < list.count() && std::string(list.at(control)->getName()) != "Control")
        ++control;
    ASSERT_LT(control, list.count());
    EXPECT_NE(list.find("mRno"), nullptr);  // the unit page comes first
    const struct {
        const char* mpName;
        u16 mType;
        u16 mFlags;
    } entries[] = {
        {"Control", ZeProperty::TypeGroup, ZeProperty::FlagNoWrite | ZeProperty::FlagSection},
        {"mCastNo", ZeProperty::TypeU8, 0},
        {"mTimer0", ZeProperty::TypeS16, 0},
        {"mThinkID", ZeProperty::TypeU32, 0},
        {"mIsBoss", ZeProperty::TypeBool, 0},
        {"mReEquipRno", ZeProperty::TypeU32, 0},
        {"mTinyRandom", ZeProperty::TypeClass, 0},
        {"mRidedRgGITK", ZeProperty::TypeU32, 0},
        {"mIsRebornWaiting", ZeProperty::TypeBool, 0},
        {"mLastSendFrame", ZeProperty::TypeU32, 0},
        {"mLastActionTimeStamp", ZeProperty::TypeU32, 0},
        {"mLastSendPos", ZeProperty::TypeVector3, 0},
        {"mLastRideRG", ZeProperty::TypeS8, 0},
        {"mRideOffReason", ZeProperty::TypeU32, 0},
        {"mIsDieReceived", ZeProperty::TypeBool, 0},
        {"mpChar", ZeProperty::TypeClassRef, ZeProperty::FlagReference},
        {"mpSubChar", ZeProperty::TypeClassRef, ZeProperty::FlagReference},
        {"mpCam", ZeProperty::TypeClassRef, ZeProperty::FlagReference},
        {"", ZeProperty::TypeGroupEnd, ZeProperty::FlagNoWrite},
        {"mpThink", ZeProperty::TypeClassRef, ZeProperty::FlagSection},
    };
    // From the group's start to the end of the list the table must match in number and in order,
    // so adding, removing or moving a control property means changing the table too. mpThink comes
    // after the group end and so lies outside the group.
    ASSERT_EQ(list.count(), control + std::size(entries));
    for (u32 i = 0; i < std::size(entries); ++i) {
        const ZeProperty* entry = list.at(control + i);
        EXPECT_STREQ(entry->getName(), entries[i].mpName);
        EXPECT_EQ(entry->getType(), entries[i].mType) << entries[i].mpName;
        EXPECT_EQ(entry->getFlags(), entries[i].mFlags) << entries[i].mpName;
    }
    // These are the values an unbound controller starts with: no last ride, ready to run and an
    // empty first message slot.
    EXPECT_EQ(npc->mLastRideRG, -1);
    EXPECT_EQ(npc->mIsReady, 1);
    EXPECT_EQ(npc->mpMessage[0], nullptr);
    delete npc;
}

}  // namespace

namespace {

// The drop needs a handled death together with flag bits 16 and 23; any one of the three missing
// keeps the weapons. Slots 0 and 7 lie on either side of slot 6, which shows that slot 6 is
// skipped and does not end the walk.
TEST_F(ControlTest, ADeadEnemyWithTheDropBitsReleasesEveryWeaponButSlot6) {
    const struct {
        const char* mpName;
        u32 mFlag0;
        bool mIsDead;
        bool mIsDropped;
    } cases[] = {
        {"dead with both bits", (1u << 16) | (1u << 23), true, true},
        {"dead with bit 16", 1u << 16, true, false},
        {"dead with bit 23", 1u << 23, true, false},
        {"alive with both bits", (1u << 16) | (1u << 23), false, false},
    };
    for (const auto& row : cases) {
        TestFighter* fighter = character();
        auto* enemy = controller<uCtrlEnemy>(fighter);
        TestFighter weapons[3];
        fighter->mpWp[0] = &weapons[0];
        fighter->mpWp[6] = &weapons[1];
        fighter->mpWp[7] = &weapons[2];
        fighter->mUCharFlag0 |= row.mFlag0;
        if (row.mIsDead)
            fighter->mStatus |= uCharacter::StatusDeathHandled;
        enemy->checkCharacterState(false);
        EXPECT_EQ(fighter->mpWp[0] == nullptr, row.mIsDropped) << row.mpName;
        EXPECT_EQ(fighter->mpWp[7] == nullptr, row.mIsDropped) << row.mpName;
        EXPECT_EQ(fighter->mpWp[6], &weapons[1]) << row.mpName;
        // The weapons are stack objects that end with this row, while the fighter is only asked to
        // die here. The loop takes the slots by reference so that the fighter's own pointers are
        // emptied.
        for (uCharacter*& held : fighter->mpWp)
            held = nullptr;
        enemy->mpChar = nullptr;
        sUnit::spInstance->removeUnit(enemy);
        delete enemy;
        fighter->kill();
    }
}

// One call to checkCharacterState() must release the mech as an item, return it to a usable state,
// put the pilot back as the character and kill it. The reason 4 records this way of leaving.
TEST_F(ControlTest, AMechDestroyedWithItsPilotEjectsADeadPilotWithReason4) {
    auto* mech = new uRigant;
    mech->mGroup = uCharacter::GroupMech;
    mech->mId = kId;
    mech->mType = kType;
    mech->mUCharFlag0 |= uCharacter::Flag0Abyss;
    ASSERT_TRUE(sUnit::spInstance->addUnit(kLine, mech));
    TestFighter* pilot = character();
    pilot->mUCharFlag0 |= uCharacter::Flag0Lava;  // the mech's bits replace the pilot's
    auto* enemy = static_cast<uCtrlEnemy*>(uControl::create(uControl::TypeEnemy));
    enemy->mpChar = mech;
    enemy->mpSubChar = pilot;
    // The pilot must be the sub character by now, because the bind gives it to the think. The
    // mech's id and type were set above so that the mech's enemy think is found.
    enemy->bindThink();
    ASSERT_TRUE(sUnit::spInstance->addUnit(kCtrlLine, enemy));
    ASSERT_NE(enemy->mpThink, nullptr);
    ASSERT_EQ(enemy->mpThink->mpPilot, pilot);
    mech->mStatus |= uCharacter::StatusDeathHandled | uCharacter::StatusMechDied;
    mech->mIsDestroyedWithPilot = 1;
    sItemManager& items = *sItemManager::spInstance;
    // The mech has to be known to the item manager before the release is requested. The request
    // count is read after this, so it is also the index of the new request.
    ASSERT_EQ(items.registerItem(mech, -1, -1), sItemManager::RegisterStored);
    const u32 requests = items.getRequestNum();

    enemy->checkCharacterState(false);
    ASSERT_EQ(items.getRequestNum(), requests + 1);
    const sItemManager::Request& release = items.getRequest(requests);
    EXPECT_EQ(release.mCode, sItemManager::CodeRelease);
    EXPECT_EQ(release.mpItem, mech);
    EXPECT_EQ(release.mpControl, enemy);
    EXPECT_EQ(release.mpChar, pilot) << "released with the pilot";
    EXPECT_EQ(mech->mIsDestroyedWithPilot, 0);
    // The mech is freed and not destroyed: its death marks are cleared and it goes to the line of
    // free mechs.
    EXPECT_FALSE(mech->mStatus & (uCharacter::StatusDeathHandled | uCharacter::StatusMechDied));
    EXPECT_EQ(mech->mActReqNo, 10);  // mode 10, action 0
    EXPECT_EQ(enemy->mpChar, pilot);
    EXPECT_EQ(enemy->mRideOffReason, 4u);
    EXPECT_EQ(pilot->mLife, 0.0f);
    EXPECT_EQ(pilot->mRno1, uCharacter::ModeDie);
    EXPECT_TRUE(pilot->mUCharFlag0 & uCharacter::Flag0Abyss);
    EXPECT_FALSE(pilot->mUCharFlag0 & uCharacter::Flag0Lava);
    EXPECT_EQ(mech->getMoveLine(), u32(uControl::LineFreeMech));

    // The byte is taken once.
    enemy->mRideOffReason = 0;
    // The second call finds mIsDestroyedWithPilot already 0, so the reason stays at the 0 written
    // just above even though the controller now has a dead pilot.
    enemy->checkCharacterState(false);
    EXPECT_EQ(enemy->mRideOffReason, 0u);
    EXPECT_TRUE(items.unregisterItem(mech));
}

TEST_F(ControlTest, ABossControllersEndCountsABossDefeat) {
    for (const bool isBoss : {false, true}) {
        TestFighter* fighter = character();
        auto* enemy = controller<uCtrlEnemy>(fighter);
        enemy->mIsBoss = isBoss;
        // The count lives in a shared manager and grows across rows, so the row compares with the
        // value from before and expects 1 more for the boss and no change for the other.
        const u32 before = sInfoManager::spInstance->mBossDefeatNum;
        frame();
        fighter->mStatus |= uCharacter::StatusDeathHandled;
        frame();                    // step 2
        sUnit::spInstance->move();  // the end step
        EXPECT_EQ(sInfoManager::spInstance->mBossDefeatNum, before + (isBoss ? 1 : 0)) << isBoss;
        EXPECT_NE(enemy->getState(), cUnit::StateAlive) << isBoss;
        sUnit::spInstance->move3();
    }
}

}  // namespace
