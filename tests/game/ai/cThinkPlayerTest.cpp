/*
 * Drives cThinkPlayer through a small concrete subclass and checks what it does to a character,
 * its control object and the shared singletons. The fixture builds on PlayerSlotTest, which
 * supplies the pad slot, camera, control and character that the cases write to directly. A typical
 * case fills in pad, camera and character state, calls think once per simulated frame, then reads
 * back the request numbers, flags and vectors it left. State carries over between table rows
 * because they share one fixture, so the loops reset whatever a row must not inherit. Later cases
 * add collision geometry, a second player and a mission table to reach the probe and damage paths.
 */
#include "cThinkPlayer.h"
#include "PlayerThinkSupport.h"
#include "SbcBuilder.h"
#include "ZeProperty.h"
#include "aVelderGame.h"
#include "cChapterBase.h"
#include "cHitParam.h"
#include "cKeyCommand.h"
#include "cMissionBase.h"
#include "sInfoManager.h"
#include "sNetRuleMediator.h"
#include "sVelderNetwork.h"
#include "sVelderPad.h"
#include "uCtrlCamera.h"
#include "uFreeCamera.h"
#include "uIdCockpit00.h"
#include "uIdPda00.h"
#include "uNetMessage.h"
#include "uRg06.h"
#include "uRigant.h"
#include "uWp00.h"

#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// The class info of cThinkPlayer refuses to create an instance, so the fixture needs a derived
// class. It adds no behaviour, which means that whatever the cases observe comes from the base.
class PlayerThink : public cThinkPlayer {
    ZE_CLASS(PlayerThink, cThinkPlayer)
};
ZE_CLASS_DEFINE(PlayerThink, cThinkPlayer, Unit)

/// A mech whose hovering the test sets.
class HoverMech : public uRg06 {
    ZE_CLASS(HoverMech, uRg06)
public:
    HoverMech() { mGroup = GroupMech; }
    // Reports success without binding anything, so the mech can join the unit system with no model
    // or motion data behind it.
    bool bindResources() override { return true; }
    bool isHovering() const override { return mIsHover; }
    bool mIsHover = false;
};
ZE_CLASS_DEFINE(HoverMech, uRg06, Unit)

/// A network in session for the test's scope; the saved one is taken before this one registers itself.
class PlayerNetwork : private SavedNetwork, public sVelderNetwork {
public:
    // Bases are constructed in the order they are declared and destroyed in reverse, so
    // SavedNetwork has to stay first in the list. That also keeps it alive until the
    // sVelderNetwork part has been torn down.
    PlayerNetwork() { mNetFlags = NetFlagOnline; }
};

constexpr f32 kPi = 3.14159265f;

class PlayerThinkTest : public PlayerSlotTest {
protected:
    // The base goes first because the think object's constructor already acts on the control: the
    // first case finds the rotation limit off before any think has run.
    void SetUp() override {
        PlayerSlotTest::SetUp();
        mpThink = std::make_unique<PlayerThink>();
    }
    // Without the explicit reset the unique_ptr would delete the object in the fixture's own
    // destructor, which runs after TearDown and so after the base has taken its surroundings away.
    void TearDown() override {
        mpThink.reset();
        PlayerSlotTest::TearDown();
    }

    std::unique_ptr<PlayerThink> mpThink;  // made and deleted while the main object's heaps exist
};

TEST_F(PlayerThinkTest, theConstructorSwitchesTheRotationLimitOffAndTheClassIsAbstract) {
    EXPECT_FALSE(mpControl->getRotLimit());
    EXPECT_EQ(ZeClassInfo::findByName("cThinkPlayer")->create(), nullptr);
    EXPECT_EQ(cThinkPlayer::mAnalogTurnRange, 25000.0f);
}

TEST_F(PlayerThinkTest, thePropertiesAddTheReadOnlyStateThenTheWritableSpec) {
    using P = ZeProperty;
    // The order of the rows is part of the check, because each one is compared with the property
    // at the same place in the tail of the list.
    const struct {
        const char* mName;
        u16 mType;
        u16 mFlags;
    } kAdded[] = {
        {"mCamDir", P::TypeF32, P::FlagReadOnly},
        {"mPadDir", P::TypeF32, P::FlagReadOnly},
        {"mCharDir", P::TypeU8, P::FlagReadOnly},
        {"mCharDirOld", P::TypeU8, P::FlagReadOnly},
        {"mShootRange", P::TypeBool, P::FlagReadOnly},
        {"mEnergyEmptyMsg", P::TypeBool, P::FlagReadOnly},
        {"mSpec", P::TypeU32, 0},
        {"mAnalogTurnRange", P::TypeF32, 0},
    };
    ZePropertyList list;
    mpThink->registerProperties(list);
    ASSERT_GE(list.count(), u32(std::size(kAdded)));
    // Counting back from the end keeps the case independent of how many properties the base
    // classes register: with 20 in the list and 8 added, checking starts at 12. The assertion
    // before it keeps this unsigned subtraction from wrapping.
    const u32 first = list.count() - u32(std::size(kAdded));
    for (u32 i = 0; i < std::size(kAdded); ++i) {
        SCOPED_TRACE(kAdded[i].mName);
        const ZeProperty* entry = list.at(first + i);
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->getName(), kAdded[i].mName);
        EXPECT_EQ(entry->getType(), kAdded[i].mType);
        EXPECT_EQ(entry->getFlags(), kAdded[i].mFlags);
    }
}

TEST_F(PlayerThinkTest, theCameraAndTheStickGiveWorldYaws) {
    // The camera yaw is that of the eye as seen from the target, so an eye on +Z gives 0 and one
    // on +X gives pi/2. The stick's own yaw is added to it: from +X with the stick to -X, pi/2 -
    // pi/2 = 0.
    const struct {
        const char* mName;
        ZeVector3 mEye;
        ZeVector3 mStick;
        f32 mCamDir, mPadDir;
    } kCases[] = {
        {"from +Z", {0, 0, 1000}, {0, 0, 1}, 0.0f, 0.0f},
        {"from -Z", {0, 0, -1000}, {0, 0, 1}, kPi, kPi},
        {"from +X", {1000, 0, 0}, {0, 0, 1}, kPi / 2, kPi / 2},
        {"from -X", {-1000, 0, 0}, {0, 0, 1}, -kPi / 2, -kPi / 2},
        {"straight above: the unnormalised zero", {0, 1000, 0}, {0, 0, 1}, kPi / 2, kPi / 2},
        {"the stick to +X from +Z", {0, 0, 1000}, {1, 0, 0}, 0.0f, kPi / 2},
        {"the stick to -X from +X", {1000, 0, 0}, {-1, 0, 0}, kPi / 2, 0.0f},
    };
    for (const auto& row : kCases) {
        look(row.mEye, {0, 0, 0});
        stick(row.mStick, 32767);
        mpThink->think(mpChar);
        EXPECT_NEAR(mpThink->mCamDir, row.mCamDir, 1e-5f) << row.mName;
        // Only the size is compared here, because +pi and -pi are the same heading and rounding
        // may produce either.
        EXPECT_NEAR(std::fabs(mpThink->mPadDir), std::fabs(row.mPadDir), 1e-5f) << row.mName;
        // The sign is checked where it carries meaning, away from 0 and pi. This is what tells the
        // -pi/2 of the view from -X apart from the pi/2 of the view from +X.
        if (std::fabs(row.mPadDir) > 1e-3f && std::fabs(row.mPadDir) < kPi - 1e-3f) {
            EXPECT_EQ(mpThink->mPadDir > 0.0f, row.mPadDir > 0.0f) << row.mName;
        }
    }
}

TEST_F(PlayerThinkTest, airControlStartsAtStick12000WithTheSpeedOfEachGroupAndMech) {
    auto* mech = new HoverMech;
    ASSERT_TRUE(sUnit::spInstance->addUnit(13, mech));
    mech->mLife = mech->mLifeMax = 100.0f;
    // A pair in a row's name, such as (0, 6), is mRno1 and mRno2, filled from mMode and mAction.
    // Both count: a human in (0, 74) gets no speed, while one in (1, 74) keeps the usual 7. For
    // mech 0x00, hovering in (0, 9) raises 10 to 50, but mech 0x50 at step 2 stays at 10.
    const struct {
        const char* mName;
        uCharacter* mChar;
        u8 mGroup, mId, mMode, mAction, mStep;
        bool mHover;
        u8 mWheelMode;
        s32 mMagnitude;
        u32 mJump;
        f32 mSpeed;
    } kCases[] = {
        {"11999: none", mpChar, uCharacter::GroupHuman, 0, 0, 0, 0, false, 0, 11999, cJump::PhaseRise, 0.0f},
        {"human", mpChar, uCharacter::GroupHuman, 0, 0, 0, 0, false, 0, 12000, cJump::PhaseRise, 7.0f},
        {"human throwing in the air", mpChar, uCharacter::GroupHuman, 0, 0, 74, 0, false, 0, 12000,
         cJump::PhaseRise, 0.0f},
        {"human's air throw", mpChar, uCharacter::GroupHuman, 0, 0, 75, 0, false, 0, 12000, cJump::PhaseFall,
         0.0f},
        {"human in (1, 74)", mpChar, uCharacter::GroupHuman, 0, 1, 74, 0, false, 0, 12000, cJump::PhaseRise,
         7.0f},
        {"on the ground", mpChar, uCharacter::GroupHuman, 0, 0, 0, 0, false, 0, 12000, cJump::PhaseGround,
         0.0f},
        {"jump state 4", mpChar, uCharacter::GroupHuman, 0, 0, 0, 0, false, 0, 12000, cJump::PhaseOff, 0.0f},
        {"creature", mpChar, uCharacter::GroupCreature, 0, 0, 0, 0, false, 0, 12000, cJump::PhaseFall, 20.0f},
        {"creature in (0, 6)", mpChar, uCharacter::GroupCreature, 0, 0, 6, 0, false, 0, 12000,
         cJump::PhaseFall, 30.0f},
        {"another group", mpChar, uCharacter::GroupNone, 0, 0, 0, 0, false, 0, 12000, cJump::PhaseFall, 0.0f},
        {"mech 0x00", mech, uCharacter::GroupMech, 0x00, 0, 9, 0, false, 0, 12000, cJump::PhaseRise2, 10.0f},
        {"mech 0x00 hovering in (0, 9)", mech, uCharacter::GroupMech, 0x00, 0, 9, 1, true, 0, 12000,
         cJump::PhaseRise2, 50.0f},
        {"mech 0x50 hovering at step 2", mech, uCharacter::GroupMech, 0x50, 0, 9, 2, true, 0, 12000,
         cJump::PhaseRise2, 10.0f},
        {"mech 0x54 hovering in (0, 9)", mech, uCharacter::GroupMech, 0x54, 0, 9, 0, true, 0, 12000,
         cJump::PhaseRise, 35.0f},
        {"mech 0x30 in (0, 7)", mech, uCharacter::GroupMech, 0x30, 0, 7, 0, false, 0, 12000, cJump::PhaseRise,
         30.0f},
        {"mech 0x30", mech, uCharacter::GroupMech, 0x30, 0, 5, 0, false, 0, 12000, cJump::PhaseRise, 10.0f},
        {"mech 0x16 in its vehicle form", mech, uCharacter::GroupMech, 0x16, 0, 0, 0, false, 0, 12000,
         cJump::PhaseRise, 0.0f},
        {"mech 0x66 walking", mech, uCharacter::GroupMech, 0x66, 0, 0, 0, false, 1, 12000, cJump::PhaseRise,
         6.0f},
        {"another mech", mech, uCharacter::GroupMech, 0x07, 0, 0, 0, false, 0, 12000, cJump::PhaseRise,
         10.0f},
    };
    // Sets the direction once, along +Z, with no deflection. The rows then write only the
    // magnitude, so the expected speed shows up in z alone.
    stick({0, 0, 1}, 0);
    for (const auto& row : kCases) {
        uCharacter* c = row.mChar;
        c->mGroup = row.mGroup;
        c->mId = row.mId;
        c->mRno1 = row.mMode;
        c->mRno2 = row.mAction;
        c->mRno3 = row.mStep;
        c->mJump.mRno = row.mJump;
        mech->mIsHover = row.mHover;
        mech->mMode = row.mWheelMode;
        mpSlot->mPad.mMagnitude[0] = row.mMagnitude;
        // Starts from a non-zero vector so that the rows expecting 0 prove that think wrote the
        // zero, and did not merely leave the field untouched.
        c->mAdjVec = ZeVector3(1, 1, 1);
        mpThink->think(c);
        EXPECT_TRUE(nearVec(c->mAdjVec, ZeVector3(0, 0, row.mSpeed), 1e-4f)) << row.mName;
    }
    // Bit 15 of the first flag word and bit 23 of the status hold it off.
    mpChar->mGroup = uCharacter::GroupCreature;
    mpChar->mRno2 = 0;
    mpChar->mJump.mRno = cJump::PhaseRise;
    // The stick magnitude is still 12000 from the last row, which is enough for air control, so
    // the stick is not what keeps the vector at zero here.
    mpChar->mStatus |= 1u << 23;
    mpThink->think(mpChar);
    EXPECT_TRUE(nearVec(mpChar->mAdjVec, ZeVector3(), 0.0f));
}

TEST_F(PlayerThinkTest, aHumanTurnsInTheAirTowardTheStickByThirtyTwoUnitsAFrame) {
    mpChar->mJump.mRno = cJump::PhaseRise;
    mpChar->setAngle(ZeVector3());
    stick({1, 0, 0}, 20000);  // a quarter turn to +X
    mpThink->think(mpChar);
    // A full circle is 4096 units, so one frame turns by 32 / 4096 of it, about 0.049 radians. The
    // stick asks for 1024 units, so the turn is limited by the step and would take 32 frames to
    // complete.
    EXPECT_NEAR(mpChar->getAngle().y, 32.0f * 2.0f * kPi / 4096.0f, 1e-4f);
}

TEST_F(PlayerThinkTest, theSightAndTheAimFollowTheCamera) {
    mpControl->mSightPos = ZeVector3(10, 20, 30);
    mpControl->mFireTgt = ZeVector3(0, 1000, -1000);
    mpThink->think(mpChar);
    EXPECT_TRUE(mpChar->mTargetPos == mpControl->mSightPos);
    EXPECT_TRUE(mpChar->mShootTargetPos == mpControl->mFireTgt);
    EXPECT_NEAR(mpChar->mElevationAngle, std::atan2(1000.0f, 2000.0f), 1e-5f);
    EXPECT_EQ(mpControl->mFireRange, cThinkPlayer::kDefaultFireRange) << "no weapon: the default range";

    // The angles fit a view point at (0, 0, 1000). A target at (0, -500, 500) is 500 down and 500
    // away, hence -pi/4. The first target is 2000 up and 1000 away, which would be about 1.107,
    // yet pi/4 is expected: the upward pitch is capped there.
    const struct {
        ZeVector3 mTarget;
        f32 mPitch;
    } kPitches[] = {{{0, 2000, 0}, 0.7853982f},
                    {{0, -1000, 0}, -0.7853982f},
                    {{0, 0, 0}, 0.0f},
                    {{0, -500, 500}, -0.7853982f}};
    for (const auto& row : kPitches) {
        // The target is written straight to the character and getAimPitch is called without think,
        // because think would replace the target with mFireTgt.
        mpChar->mShootTargetPos = row.mTarget;
        EXPECT_NEAR(mpThink->getAimPitch(mpChar), row.mPitch, 1e-5f);
    }
}

TEST_F(PlayerThinkTest, theRightStickGoesToTheSightControlEveryFrame) {
    // The centred pair between the two deflected ones makes sure that a released stick is passed
    // on as well; otherwise the full deflection of the frame before would remain in the sight
    // control.
    for (const auto& [x, y] : {std::pair{-32768, 32767}, {0, 0}, {1200, -40}}) {
        mpSlot->mPad.mStick[1][0] = x;
        mpSlot->mPad.mStick[1][1] = y;
        mpThink->think(mpChar);
        EXPECT_EQ(mpControl->mSightCtrl.mPadX, x);
        EXPECT_EQ(mpControl->mSightCtrl.mPadY, y);
    }
}

TEST_F(PlayerThinkTest, thePdaOpensOnItsButtonUnlessBlocked) {
    uIdPda00 pda;
    mpSlot->mpPda = &pda;
    sVelderMain* main = sVelderMain::getInstance();
    // The same value serves two unrelated words here: in mStatusFlag it blocks the PDA, in the
    // pad's mTrg it is the button that opens it.
    main->mStatusFlag |= 0x80000000u;
    mpSlot->mPad.mTrg = 0x80000000u;
    mpChar->mAdjVec = ZeVector3(1, 1, 1);
    mpThink->think(mpChar);
    EXPECT_FALSE(pda.isOpen()) << "blocked by the main object";
    main->mStatusFlag &= ~0x80000000u;
    // A think that gets past the PDA check sets this field to 0, as the case without the local
    // camera shows, so a surviving 3 proves the early return.
    mpSlot->mAnchorStatus = 3;
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_TRUE(pda.isOpen());
    EXPECT_EQ(mpSlot->mAnchorStatus, 3) << "the frame ends before the directions";
}

TEST_F(PlayerThinkTest, theEnergyMessageIsPostedOncePerRisingEdge) {
    PlayerNetwork network;
    uNetMessage message;
    message.setState(cUnit::StateAlive);
    network.mpNetMessage = &message;
    network.mIsVersusMessageDisp = 1;
    // The post log is static and may hold entries from elsewhere, so it has to be emptied before
    // its count means anything.
    uNetMessage::clearPostLog();
    mpThink->mMsgPlNo = 5;
    // The five frames contain two changes from filled to empty, at the first and the fourth, so
    // two posts are expected although four frames are empty. mEnergyEmptyMsg follows the flag each
    // frame and serves as the memory of the frame before.
    const bool energyEmpty[] = {true, true, false, true, true};
    for (const bool empty : energyEmpty) {
        if (empty)
            mpChar->mUCharFlag0 |= 1u << 6;
        else
            mpChar->mUCharFlag0 &= ~(1u << 6);
        mpThink->think(mpChar);
        EXPECT_EQ(mpThink->mEnergyEmptyMsg, empty);
    }
    ASSERT_EQ(uNetMessage::getPostNum(), 2u);
    EXPECT_EQ(uNetMessage::getPost(0).mNo, 84u);
    EXPECT_EQ(uNetMessage::getPost(0).mArg[0], 5);
    // Locals are destroyed in reverse order, so the message goes before the network that points at
    // it. The pointer is cleared while both still exist.
    network.mpNetMessage = nullptr;
}

TEST_F(PlayerThinkTest, isSpecMasksTheRestrictedBitsWhileTheCharacterHasStatusBit15) {
    mpThink->setSpec(0xFFFFFFFFu);
    // The argument is matched as a whole value, not bit by bit: 0x40 and 0x1 are each masked, yet
    // 0x41 gets through. Callers that combine bits therefore get a different answer from those
    // that ask for them one at a time.
    const struct {
        u32 mBit;
        bool mMasked;
    } kCases[] = {{0x40, true},   {0x20, false},     {0x1, true},        {0xC000, true},
                  {0x100, false}, {0x2000000, true}, {0x4000000, false}, {0x41, false}};
    for (const auto& row : kCases) {
        mpChar->mStatus &= ~(1u << 15);
        EXPECT_TRUE(mpThink->isSpec(row.mBit)) << std::hex << row.mBit;
        mpChar->mStatus |= 1u << 15;
        EXPECT_EQ(mpThink->isSpec(row.mBit), !row.mMasked) << std::hex << row.mBit;
    }
    mpThink->setSpec(0);
    // Status bit 15 is still set from the last row, but 0x20 is not among the masked values, so
    // this false comes from the empty spec word.
    EXPECT_FALSE(mpThink->isSpec(0x20));
    // Toggling is an exclusive or that returns the new word: 0 with 0x30 gives 0x30, and 0x30 with
    // 0x10 leaves 0x20.
    EXPECT_EQ(mpThink->toggleSpec(0x30), 0x30u);
    EXPECT_EQ(mpThink->toggleSpec(0x10), 0x20u);
    EXPECT_EQ(mpThink->getSpec(), 0x20u);
}

TEST_F(PlayerThinkTest, theStepQueriesFollowTheControlType) {
    // Recogniser 3 answers for a press of 0x2; the others never in these frames.
    static const u32 kRepeat = 6, kPress = 0;
    // The position in this null-terminated list is the recogniser's index, so the single kPress
    // entry has to stay fourth to be the one that getResult(3) reports.
    static const u32* const kTypes[] = {&kRepeat, &kRepeat, &kRepeat, &kPress, &kRepeat, nullptr};
    cKeyCommand keys(kTypes);
    auto* pad = zeCast<sVelderPad>(sPad::spInstance);
    ASSERT_NE(pad, nullptr);
    // mRight is the expected answer of isTrigger20000 and mBack that of isTrigger10000. Type 0
    // listens to the button alone and type 2 takes the gesture. Type 1 takes the gesture too, but
    // turns to the button while keyboard and mouse are in use; type 3 answers to neither.
    const struct {
        const char* mName;
        u32 mType;
        bool mPc;
        u32 mTrg;
        bool mGesture3;
        bool mRight, mBack;
    } kCases[] = {
        {"type 0: the button", 0, false, 0x20000, false, true, false},
        {"type 0: gesture 3 is no button", 0, false, 0x2, true, false, false},
        {"type 1: gesture 3", 1, false, 0x2, true, true, false},
        {"type 1: the button is ignored", 1, false, 0x20000, false, false, false},
        {"type 1 with keyboard and mouse: the button", 1, true, 0x20000 | 0x10000, false, true, true},
        {"type 2: gesture 3", 2, false, 0x2, true, true, false},
        {"type 3: nothing", 3, false, 0x20000 | 0x2, true, false, false},
    };
    mpThink->mpKeyCommand = &keys;
    for (const auto& row : kCases) {
        mpSlot->mPad.mTrg = mpSlot->mPad.mOn = 0;
        for (u32 i = 0; i < 3; ++i)
            keys.update();  // the press of the row before has run out
        setControlType(row.mType);
        pad->mIsNowPcInput = row.mPc;
        mpSlot->mPad.mTrg = row.mTrg;
        mpSlot->mPad.mOn = row.mTrg;
        // The recognisers advance only here, so the pad has to be filled in before this call and
        // the queries asked after it.
        keys.update();
        EXPECT_EQ(keys.getResult(3), row.mGesture3) << row.mName;
        EXPECT_EQ(mpThink->isTrigger20000(), row.mRight) << row.mName;
        EXPECT_EQ(mpThink->isTrigger10000(), row.mBack) << row.mName;
        EXPECT_FALSE(mpThink->isTrigger40000()) << row.mName;
    }
    // The left step never takes the keyboard's button; camera mode 2 stops all three.
    setControlType(1);
    pad->mIsNowPcInput = true;
    // Both buttons go down in the same frame, so the differing answers below come from the queries
    // themselves and not from the input.
    mpSlot->mPad.mTrg = 0x40000 | 0x20000;
    EXPECT_FALSE(mpThink->isTrigger40000());
    EXPECT_TRUE(mpThink->isTrigger20000());
    mpControl->mMode = 2;
    EXPECT_FALSE(mpThink->isTrigger20000());
    mpControl->mMode = 1;
    pad->mIsNowPcInput = false;
    // The recogniser set is a local of this case, so the think object must let go of it before it
    // is destroyed. The next check relies on the same null: a gesture query without recognisers
    // answers false.
    mpThink->mpKeyCommand = nullptr;
    EXPECT_FALSE(mpThink->isGestureA(0));
}

TEST_F(PlayerThinkTest, buttonQueriesReadThePressedWord) {
    // Captureless lambdas convert to plain function pointers, which lets one loop run queries that
    // take different arguments. Reload side 0 answers to 0x400 and side 1 to 0x800; side 2 has no
    // button, so even both together give false. A held 0x80 in mOn suppresses the 0x8000000
    // trigger.
    const struct {
        const char* mName;
        u32 mTrg, mOn;
        bool (*mQuery)(const cThinkPlayer&);
        bool mAnswer;
    } kCases[] = {
        {"trigger 1", 0x1, 0, [](const cThinkPlayer& t) { return t.isTrigger1(); }, true},
        {"trigger 1 alt", 0x1, 0, [](const cThinkPlayer& t) { return t.isTrigger1Alt(); }, true},
        {"PDA", 0x80000000u, 0, [](const cThinkPlayer& t) { return t.isPdaTrigger(); }, true},
        {"reload side 0", 0x400, 0, [](const cThinkPlayer& t) { return t.isReloadTrigger(0); }, true},
        {"reload side 1", 0x800, 0, [](const cThinkPlayer& t) { return t.isReloadTrigger(1); }, true},
        {"reload side 0 is not 0x800", 0x800, 0, [](const cThinkPlayer& t) { return t.isReloadTrigger(0); },
         false},
        {"reload side 2", 0xC00, 0, [](const cThinkPlayer& t) { return t.isReloadTrigger(2); }, false},
        {"0x8000000", 0x8000000, 0, [](const cThinkPlayer& t) { return t.isTrigger8000000(); }, true},
        {"0x8000000 with 0x80 held", 0x8000000, 0x80,
         [](const cThinkPlayer& t) { return t.isTrigger8000000(); }, false},
        {"the light", 0x80, 0, [](const cThinkPlayer& t) { return t.isLightKey(); }, true},
    };
    for (const auto& row : kCases) {
        mpSlot->mPad.mTrg = row.mTrg;
        mpSlot->mPad.mOn = row.mOn;
        EXPECT_EQ(row.mQuery(*mpThink), row.mAnswer) << row.mName;
    }
}

TEST_F(PlayerThinkTest, theQuickTurnTakesTheRightStickBeyondTheTurnRange) {
    setControlType(1);
    // The frame counts fit 3 + 5 * |angle| / pi with the fraction dropped: 0 gives 3, a quarter
    // turn 5.5 and so 5, a half turn 8. A deflection of 25000 equals mAnalogTurnRange and does not
    // turn, so the stick has to go beyond it.
    const struct {
        const char* mName;
        s32 mX, mY;
        u32 mTrg;
        bool mTurns;
        f32 mAngle;
        u32 mFrames;
    } kCases[] = {
        {"straight ahead", 0, 32767, 0x80000, true, 0.0f, 3},
        {"straight back", 0, -32767, 0x80000, true, kPi, 8},
        {"back, a little to +x: just short of 8", 100, -32767, 0x80000, true, -kPi, 7},
        {"a quarter to +x", 32767, 0, 0x80000, true, -kPi / 2, 5},
        {"within the range", 0, 25000, 0x80000, false, 0.0f, 0},
        {"without the trigger", 0, 32767, 0, false, 0.0f, 0},
    };
    for (const auto& row : kCases) {
        mpSlot->mPad.mStick[1][0] = row.mX;
        mpSlot->mPad.mStick[1][1] = row.mY;
        mpSlot->mPad.mTrg = row.mTrg;
        // No row expects 9 or 99, so a call that reported a turn without filling in its outputs
        // would fail the comparisons.
        f32 angle = 9.0f;
        u32 frames = 99;
        EXPECT_EQ(mpThink->getQuickTurn(angle, frames), row.mTurns) << row.mName;
        if (row.mTurns) {
            EXPECT_NEAR(angle, row.mAngle, 2e-3f) << row.mName;
            EXPECT_EQ(frames, row.mFrames) << row.mName;
        }
    }
    setControlType(0);
    f32 angle = 0.0f;
    u32 frames = 0;
    EXPECT_FALSE(mpThink->getQuickTurn(angle, frames)) << "control type 0";
}

TEST_F(PlayerThinkTest, theStartersSetTheKindStepAndFirstRequest) {
    using Starter = bool (cThinkPlayer::*)(uCharacter*);
    // startAction16Late shares kind 16 with startAction16 but enters at step 2 and requests (0,
    // 15), skipping the (0, 14) that opens the normal start.
    const struct {
        Starter mStart;
        u8 mKind, mStep;
        u16 mRequest;
    } kCases[] = {
        {&cThinkPlayer::startAction9, 9, 0, request(1, 1)},
        {&cThinkPlayer::startAction10, 10, 0, request(0, 74)},
        {&cThinkPlayer::startAction15, 15, 0, request(1, 10)},
        {&cThinkPlayer::startAction16, 16, 0, request(0, 14)},
        {&cThinkPlayer::startAction16Late, 16, 2, request(0, 15)},
        {&cThinkPlayer::startAction18, 18, 0, request(0, 37)},
        {&cThinkPlayer::startAction22, 22, 0, request(0, 5)},
        {&cThinkPlayer::startAction30, 30, 0, request(1, 6)},
        {&cThinkPlayer::startAction31, 31, 0, request(1, 3)},
    };
    for (const auto& row : kCases) {
        // Cleared for each row, since a flag left by the starter before would hide one that fails
        // to raise it.
        mpThink->mActReqFlag = 0;
        EXPECT_TRUE((mpThink.get()->*row.mStart)(mpChar));
        EXPECT_EQ(mpThink->mActFlag, 1);
        EXPECT_EQ(mpThink->mActKind, row.mKind);
        EXPECT_EQ(mpThink->getRno(0), row.mStep);
        EXPECT_EQ(mpChar->mActReqNo, row.mRequest) << int(row.mKind);
        EXPECT_EQ(mpThink->mActReqFlag, 1);
        // A null character is refused, and every starter has to check for it before using the
        // pointer.
        EXPECT_FALSE((mpThink.get()->*row.mStart)(nullptr));
    }
}

TEST_F(PlayerThinkTest, aMechActionRequestsItsFollowUpOnlyFromTheExpectedMotion) {
    mpChar->mGroup = uCharacter::GroupMech;
    // An action of this sort ends in one frame whether or not the motion matches. When it does
    // not, as with 25 in (1, 3), think still returns true, but no request and no shot bits are
    // written.
    const struct {
        const char* mName;
        u8 mKind;
        u8 mMode, mAction;
        u16 mFollow;
        u8 mShots;
    } kCases[] = {
        {"25 still in (1, 2)", 25, 1, 2, request(1, 9), 1u << 5},
        {"25 no longer in (1, 2)", 25, 1, 3, 0xFFFF, 0},
        {"30 with two shots", 30, 1, 6, request(1, 13), (1u << 3) | (1u << 2)},
        {"22 without shots", 22, 0, 5, request(0, 6), 0},
    };
    for (const auto& row : kCases) {
        mpThink->mActFlag = 1;
        mpThink->mActKind = row.mKind;
        mpThink->setRnoWord(0);
        mpChar->mRno1 = row.mMode;
        mpChar->mRno2 = row.mAction;
        // 0xFFFF marks an untouched request, so the row whose motion has moved on can show that
        // nothing was asked for.
        mpChar->mActReqNo = 0xFFFF;
        mpChar->mShotReq = 0;
        EXPECT_TRUE(mpThink->think(mpChar)) << row.mName;
        EXPECT_EQ(mpChar->mActReqNo, row.mFollow) << row.mName;
        EXPECT_EQ(mpChar->mShotReq, row.mShots) << row.mName;
        EXPECT_EQ(mpThink->mActFlag, 0) << row.mName;
    }
    mpThink->mActFlag = 1;
    mpThink->mActKind = 25;
    // Status bit 8 makes the mech busy. The action is neither advanced nor dropped: mActFlag stays
    // 1 so that a later frame can carry on, and think returns false in the meantime.
    mpChar->mStatus |= 1u << 8;
    EXPECT_FALSE(mpThink->think(mpChar)) << "a busy mech holds nothing";
    EXPECT_EQ(mpThink->mActFlag, 1);
}

TEST_F(PlayerThinkTest, theActionObjectIsPublishedIntoTheHintsByItsFlags) {
    TestFighter* object = running({0, 0, 100});
    mpThink->mpActionObject = object;
    // Bits 8 and 12 fill the first hint, 9 and 10 the second, 15 the third. One word can fill
    // several: 0x8101 has bits 15, 8 and 0, so the first and third are set and bit 0 adds nothing.
    const struct {
        u16 mFlags;
        bool mRide, mPick, mUse;
    } kCases[] = {{1u << 12, true, false, false}, {1u << 8, true, false, false},
                  {1u << 9, false, true, false},  {1u << 10, false, true, false},
                  {1u << 15, false, false, true}, {0x8101, true, false, true},
                  {0, false, false, false}};
    for (const auto& row : kCases) {
        mpThink->mActObjFlag = row.mFlags;
        // The character is the same for every row, so a hint whose bits are missing has to be
        // written back to null, or the object of an earlier row would still be there.
        mpThink->publishActionObject(mpChar);
        EXPECT_EQ(mpChar->mpActHint[0], row.mRide ? object : nullptr) << std::hex << row.mFlags;
        EXPECT_EQ(mpChar->mpActHint[1], row.mPick ? object : nullptr) << std::hex << row.mFlags;
        EXPECT_EQ(mpChar->mpActHint[2], row.mUse ? object : nullptr) << std::hex << row.mFlags;
    }
}

TEST_F(PlayerThinkTest, theFoxTeamIsOnlyKnownUnderRule3) {
    sNetRuleMediator* rules = sNetRuleMediator::spInstance;
    ASSERT_NE(rules, nullptr);
    cPersonalRule rule;
    // Player 4 counts as a member because this kind equals the session's foxTeam of 2. Player 5
    // has been given no such rule, and with gameRule at 2 even player 4 is turned down.
    rule.teamKind = 2;
    rules->setPersonalRule(rule, 4);
    rules->mSessionRule.foxTeam = 2;
    rules->mSessionRule.gameRule = 3;
    EXPECT_TRUE(mpThink->isFoxTeam(4));
    EXPECT_FALSE(mpThink->isFoxTeam(5));
    rules->mSessionRule.gameRule = 2;
    EXPECT_FALSE(mpThink->isFoxTeam(4));
    // The session rule belongs to the singleton and not to this case, so it is put back to 0
    // before leaving.
    rules->mSessionRule.gameRule = 0;
    rules->mSessionRule.foxTeam = 0;
}

TEST_F(PlayerThinkTest, withoutTheLocalCameraTheThinkDoesNothingMore) {
    mpControl->mpCam = nullptr;
    // The return value is false with and without the camera, so this field tells the two apart: it
    // keeps its 2 when think leaves early and becomes 0 when think runs on.
    mpSlot->mAnchorStatus = 2;
    EXPECT_FALSE(mpThink->think(mpChar));
    EXPECT_EQ(mpSlot->mAnchorStatus, 2);
    EXPECT_FALSE(mpThink->think(nullptr));
    mpControl->mpCam = mpCamera.get();
    EXPECT_FALSE(mpThink->think(mpChar));
    EXPECT_EQ(mpSlot->mAnchorStatus, 0);
}

TEST_F(PlayerThinkTest, aDigKeepsItsMashCountAtTwentyAndEndsTwentyStepsAfterTheLastPress) {
    TestFighter* box = running({0, 0, 100});
    box->mItemDigCnt = 3;
    mpChar->mpTarget = box;
    mpThink->mActObjFlag = 1u << 14;
    mpThink->mActFlag = 1;
    mpThink->mActKind = cThink::ActDig;
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_EQ(mpChar->mActReqNo, request(2, 22));
    // One press more than the limit: the count would reach 21 but has to stop at 20.
    for (u32 i = 0; i < 21; ++i) {
        mpSlot->mPad.mTrg = 0x1;
        EXPECT_TRUE(mpThink->think(mpChar));
    }
    EXPECT_EQ(mpChar->mMashCount, 20.0f);
    // The last press set the timer to 20 and its frame took the first step off it.
    mpSlot->mPad.mTrg = 0;
    // The timer stands at 19 here. These 18 idle frames bring it to 1 and each repeats the digging
    // request; the think after the loop takes it to 0, which asks for the closing motion and
    // clears the mash count.
    for (u32 i = 1; i < 19; ++i) {
        // Wiped before each frame so that the expected request has to be written anew, not merely
        // remain from the frame before.
        mpChar->mActReqNo = 0;
        EXPECT_TRUE(mpThink->think(mpChar));
        EXPECT_EQ(mpChar->mActReqNo, request(2, 22)) << "idle step " << i;
    }
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_EQ(mpChar->mActReqNo, request(2, 23));
    EXPECT_EQ(mpChar->mMashCount, 0.0f);
    EXPECT_FALSE(mpThink->think(mpChar)) << "the closing step ends the action";
    EXPECT_EQ(mpThink->mActFlag, 0);

    // A dig count of 0 closes at once.
    box->mItemDigCnt = 0;
    mpThink->mActFlag = 1;
    mpThink->mActKind = cThink::ActDig;
    // The step word starts at 1, not at the 0 of a newly started action, so the dig is already
    // under way when the zero count is met.
    mpThink->setRnoWord(1);
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_EQ(mpChar->mActReqNo, request(2, 23));
}

TEST_F(PlayerThinkTest, theHumanShotAndMotionKindsRequestTheirFollowUps) {
    // mHolds is what think returns and mEnded whether the action flag has been cleared. Being busy
    // delays the action: nothing is requested and it stays active. Leaving the expected motion
    // cancels it: 13 in (1, 15) ends with no request and returns false, so the frame is not held.
    const struct {
        const char* mName;
        u8 mKind;
        u8 mMode, mAction;  // the character's motion
        bool mBusy;
        bool mHolds;
        u16 mRequest;
        u8 mShots;
        bool mEnded;
    } kCases[] = {
        {"11", 11, 0, 0, false, true, request(1, 4), 1, true},
        {"12 without a weapon", 12, 0, 0, false, true, request(1, 9), 1, true},
        {"12 while busy", 12, 0, 0, true, true, 0xFFFF, 0, false},
        {"13 in (1, 16)", 13, 1, 16, false, true, request(1, 17), 0, true},
        {"13 in (1, 16), busy", 13, 1, 16, true, true, 0xFFFF, 0, false},
        {"13 left its motion", 13, 1, 15, false, false, 0xFFFF, 0, true},
        {"14 in (1, 18)", 14, 1, 18, false, true, request(1, 19), 0, true},
        {"9", 9, 0, 0, false, true, request(1, 2), 0, true},
    };
    for (const auto& row : kCases) {
        mpThink->mActFlag = 1;
        mpThink->mActKind = row.mKind;
        mpThink->setRnoWord(0);
        mpThink->mSubWork = 0;
        mpChar->mRno1 = row.mMode;
        mpChar->mRno2 = row.mAction;
        mpChar->mActReqNo = 0xFFFF;
        mpChar->mShotReq = 0;
        if (row.mBusy)
            mpChar->mStatus |= 1u << 8;
        else
            mpChar->mStatus &= ~(1u << 8);
        EXPECT_EQ(mpThink->think(mpChar), row.mHolds) << row.mName;
        EXPECT_EQ(mpChar->mActReqNo, row.mRequest) << row.mName;
        EXPECT_EQ(mpChar->mShotReq, row.mShots) << row.mName;
        EXPECT_EQ(mpThink->mActFlag == 0, row.mEnded) << row.mName;
        // Kinds 9, 11 and 12 leave 2 in mSubWork once they have made their request. It was zeroed
        // above, so the value belongs to this row; for 13 and 14 it is not checked.
        if (row.mRequest != 0xFFFF && row.mKind <= 12) {
            EXPECT_EQ(mpThink->mSubWork, 2u) << row.mName;
        }
    }
}

TEST_F(PlayerThinkTest, theHoldWaitsForItsButtonAndTheFallbackOffersIt) {
    ASSERT_TRUE(mpThink->startAction16(mpChar));
    // With the button down, the first think asks for (0, 15), the second reaches step 2, and
    // further frames stay there. Letting go asks for (0, 16) and ends the action.
    mpSlot->mPad.mOn = 0x8;
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_EQ(mpChar->mActReqNo, request(0, 15));
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_EQ(mpThink->getRno(0), 2) << "held: the hold phase";
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_EQ(mpThink->mActFlag, 1);
    mpSlot->mPad.mOn = 0;
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_EQ(mpChar->mActReqNo, request(0, 16));
    EXPECT_EQ(mpThink->mActFlag, 0);

    // Holding without an action: the late hold while the button is down, else the release.
    mpChar->mStatus |= 1u << 14;
    // The fallback that resumes the hold needs a weapon in the first slot as well as status bit
    // 14. The last part of this case takes the weapon away and gets the release request with the
    // bit still set.
    uWp00* weapon = new uWp00;
    ASSERT_TRUE(sUnit::spInstance->addUnit(13, weapon));
    weapon->setState(cUnit::StateAlive);
    mpChar->mpWp[0] = weapon;
    mpSlot->mPad.mOn = 0x8;
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_EQ(mpThink->mActKind, 16);
    EXPECT_EQ(mpThink->getRno(0), 2);
    // Drops the hold that the fallback has just started; otherwise the next think would continue
    // that action and not reach the fallback's own release path.
    mpThink->resetAction();
    mpSlot->mPad.mOn = 0;
    mpChar->mActReqNo = 0xFFFF;
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_EQ(mpChar->mActReqNo, request(0, 16));
    EXPECT_EQ(mpThink->mActFlag, 0);

    // Without a weapon the hold ends; in the air it is dropped.
    mpChar->mpWp[0] = nullptr;
    mpChar->mActReqNo = 0xFFFF;
    EXPECT_TRUE(mpThink->think(mpChar));
    EXPECT_EQ(mpChar->mActReqNo, request(0, 16));
    // In the air there is no release request to wait for: think returns false and clears status
    // bit 14, so landing does not resume the hold.
    mpChar->mJump.mRno = cJump::PhaseFall;
    EXPECT_FALSE(mpThink->think(mpChar));
    EXPECT_FALSE(mpChar->mStatus & (1u << 14));
}

TEST_F(PlayerThinkTest, padExtremesAndOutOfRangeSettingsNeitherCrashNorWriteOutside) {
    static const u32 kPress = 0;
    static const u32* const kTypes[] = {&kPress, nullptr};
    cKeyCommand keys(kTypes);
    mpThink->mpKeyCommand = &keys;
    mpThink->setSpec(0xFFFFFFFFu);
    // Each row combines an extreme or centred stick with settings that may lie far outside any
    // table, such as control type 99 and camera type 0xFFFFFFFF. The checks ask for bounded,
    // finite results, not for particular values.
    const struct {
        u32 mCtrlType;
        u32 mCamType;
        s32 mStick;
    } kCases[] = {{0, 0, -32768}, {3, 7, 32767}, {99, 0xFFFFFFFFu, -32768}, {2, 3, 0}};
    for (const auto& row : kCases) {
        setControlType(row.mCtrlType);
        sInfoManager::spInstance->mConfig.mTmpData.mCamType = row.mCamType;
        sInfoManager::spInstance->mConfig.mTmpData.mIsCamReverse = 0xFF;
        for (u32 axis = 0; axis < 2; ++axis) {
            mpSlot->mPad.mStick[0][axis] = mpSlot->mPad.mStick[1][axis] = row.mStick;
        }
        stick(ZeVector3(1, 0, 0), row.mStick);
        mpSlot->mPad.mOn = mpSlot->mPad.mTrg = 0xFFFFFFFFu;
        keys.update();
        mpChar->mJump.mRno = cJump::PhaseRise;
        mpThink->think(mpChar);
        f32 angle = 0.0f;
        u32 frames = 0;
        mpThink->getQuickTurn(angle, frames);
        // The bound holds in both outcomes: a turn reports at most 8 frames, and without one the
        // count may remain at the 0 it started from.
        EXPECT_LE(frames, 8u);
        // The recogniser list has a single entry, so all three indices lie past its end and have
        // to be refused before any lookup.
        for (const u32 index : {3u, 99u, 0xFFFFFFFFu}) {
            EXPECT_FALSE(mpThink->isGestureA(index));
            EXPECT_FALSE(mpThink->isGestureB(index));
            EXPECT_FALSE(mpThink->isGestureC(index));
        }
        EXPECT_FALSE(mpThink->isReloadTrigger(9));
        EXPECT_FALSE(mpThink->isFoxTeam(0xFFFFFFFFu));
        EXPECT_TRUE(std::isfinite(mpThink->mCamDir) && std::isfinite(mpThink->mPadDir));
        EXPECT_TRUE(std::isfinite(mpChar->mAdjVec.x) && std::isfinite(mpChar->mAdjVec.z));
    }
    // None of these player numbers may start a fall view on the control, so both of its flags have
    // to stay clear.
    for (const s32 plNo : {-1, 16, 0x7FFFFFFF})
        cThinkPlayer::startFallView(plNo);
    EXPECT_FALSE(mpControl->mIsAbyss || mpControl->mIsLava);
    mpThink->mpKeyCommand = nullptr;
    mpSlot->mPad.mOn = mpSlot->mPad.mTrg = 0;
}

TEST_F(PlayerThinkTest, theReachProbeMeetsFloorsAndTurnsOffSteepFaces) {
    // True means the way is free. This runs before any geometry has been added, so there is
    // nothing for the probe to meet.
    EXPECT_TRUE(mpThink->probeReach(mpChar, 800.0f)) << "nothing below";
    SbcBuilder builder;
    builder.addPart();
    // A ledge at -400 reaching to x = -100, and a steep face falling from x = 200 toward +x.
    builder.addQuad({-2000, -400, -500}, {-2000, -400, 500}, {-100, -400, 500}, {-100, -400, -500}, 0x400);
    builder.addQuad({200, -100, -500}, {200, -100, 500}, {250, -600, 500}, {250, -600, -500}, 0x400);
    addStage(builder);
    // The ledge lies 400 below the character, and a reach of exactly 400 still counts as free. At
    // x = 210 the steep face is 200 below, well within 800, but it drops 500 over a width of 50,
    // so the probe slides off and the answer stays true.
    const struct {
        const char* mName;
        ZeVector3 mPos;
        f32 mReach;
        bool mFree;
    } kCases[] = {
        {"over the ledge", {-300, 0, 0}, 800.0f, false},
        {"over the ledge, too short", {-300, 0, 0}, 400.0f, true},
        {"past the ledge", {0, 0, 0}, 800.0f, true},
        {"over the steep face: slides off it", {210, 0, 0}, 800.0f, true},
    };
    for (const auto& row : kCases) {
        mpChar->setPos(row.mPos);
        EXPECT_EQ(mpThink->probeReach(mpChar, row.mReach), row.mFree) << row.mName;
    }
    // Null gives the opposite answer to empty space, so a missing character is never reported as
    // having a free way.
    EXPECT_FALSE(mpThink->probeReach(nullptr, 800.0f));
}

/// A mission whose network-object table holds what the test puts in it.
class TableMission : public cMissionBase {
public:
    // An index past the end gives null, which is how the row naming entry 9 presents an attack
    // that the mission cannot resolve. The table only borrows its pointers and deletes none of
    // them.
    void* getNetObject(u16 index) const override {
        return index < mObjects.size() ? mObjects[index] : nullptr;
    }
    std::vector<void*> mObjects;
};

TEST_F(PlayerThinkTest, aPuppetsDamageRequestIsAppliedOncePerIdWithItsAttackerAndTheCockpitMark) {
    ASSERT_TRUE(mpChar->mHit.init(mpChar, 2, true));
    // The requests name node 1, so this first node exists to give the next one that index.
    mpChar->mHit.addNode(cHitTree::Node::TypeDamage, 0);
    cHitTree::Node* node = mpChar->mHit.addNode(cHitTree::Node::TypeDamage, 0);
    ASSERT_NE(node, nullptr);
    // The attacks the requests name: entries 0 and 1 of the running mission's network objects.
    cHitParamRecord records[2];
    // The first attack takes 30 points, so a life of 100 drops to 70. The second exceeds any life
    // used below, and the result has to stop at 0 and not go negative.
    records[0].Point = 30;
    records[1].Point = 2000;
    auto* game = new aVelderGame(0x00230100);
    sAreaManager::getInstance()->mpArea = game;
    game->mpChapter = new cChapterBase;
    auto* mission = new TableMission;
    mission->mObjects = {&records[0], &records[1]};
    game->mpChapter->mpMission = mission;
    // The attacker: the character of player slot 1, whose controller is not the local one.
    cPlayer* other = cPlayer::activate(1);
    ASSERT_NE(other, nullptr);
    TestFighter* shooter = running({0, 0, 500});
    auto* otherControl = new uCtrlPlayer;
    otherControl->mpChar = shooter;
    sUnit::spInstance->addUnit(cPlayer::kCtrlLine, otherControl);
    other->mpCtrlPl = otherControl;
    uIdCockpit00 cockpit(mpSlot);
    mpSlot->mpCockpit = &cockpit;
    uCtrlPlayer* control = mpSlot->mpCtrlPl;
    control->mpHitId = static_cast<u32*>(zeAlloc(ZeHeapSlot::Unit, uCtrlPlayer::kHitIdNum * sizeof(u32), 32));
    ASSERT_NE(control->mpHitId, nullptr);
    // The ids used below start at 7, so a zeroed history matches none of them and the first
    // request counts as new.
    for (u32 i = 0; i < uCtrlPlayer::kHitIdNum; ++i)
        control->mpHitId[i] = 0;
    frame();  // the controllers come alive
    ASSERT_EQ(cPlayer::getLocal(), mpSlot);
    // Life runs on through the rows marked -1: 1000, 970, 940, 910. An unusable slot (255, 5 or
    // 40) still costs life but names no attacker. A missing node stops everything, while an
    // unknown attack costs nothing yet still sets the mark and the attacker. Id 11 returns in the
    // last row after five others, so the history must remember more than the latest id.
    const struct {
        const char* mName;
        u32 mId;
        u8 mSlot;
        u32 mNode;
        u32 mEntry;
        bool mFromPuppet, mInvincible, mBlocked;
        f32 mLife;  // before; -1 keeps the life the row before left
        f32 mLifeAfter;
        bool mKilled, mMark;
        uCharacter* mAttacker;
    } kCases[] = {
        {"a new id", 7, 1, 1, 0, true, false, false, 100.0f, 70.0f, false, true, shooter},
        {"the same id again", 7, 1, 1, 0, true, false, false, -1.0f, 70.0f, false, false, nullptr},
        {"no request this frame", 8, 1, 1, 0, false, false, false, -1.0f, 70.0f, false, false, nullptr},
        {"invincible", 9, 1, 1, 0, true, true, false, -1.0f, 70.0f, false, false, nullptr},
        {"the block byte", 10, 1, 1, 0, true, false, true, -1.0f, 70.0f, false, false, nullptr},
        {"from no player", 11, 255, 1, 0, true, false, false, 1000.0f, 970.0f, false, true, nullptr},
        {"an empty slot", 12, 5, 1, 0, true, false, false, -1.0f, 940.0f, false, true, nullptr},
        {"a slot out of range", 13, 40, 1, 0, true, false, false, -1.0f, 910.0f, false, true, nullptr},
        {"a node the character lacks", 14, 1, 0xFFFFFFFFu, 0, true, false, false, -1.0f, 910.0f, false, false,
         nullptr},
        {"an attack the mission does not know", 15, 1, 1, 9, true, false, false, -1.0f, 910.0f, false, true,
         shooter},
        {"the killing hit", 16, 1, 1, 1, true, false, false, -1.0f, 0.0f, true, true, shooter},
        {"an id that was recorded earlier", 11, 1, 1, 0, true, false, false, 100.0f, 100.0f, false, false,
         nullptr},
    };
    for (const auto& row : kCases) {
        if (row.mLife >= 0.0f)
            mpChar->mLife = mpChar->mLifeMax = row.mLife;
        // Only life is meant to carry over. The kill flag, damage record and cockpit mark are
        // cleared so that whatever is found afterwards was produced by this row's own request.
        mpChar->mMomentFlag = 0;
        mpChar->mUCharFlag0 &= ~uCharacter::Flag0Damaged;
        mpChar->mMutekiTimer = row.mInvincible ? 10.0f : 0.0f;
        mpChar->mRemoteDamageBlock = row.mBlocked ? 1 : 0;
        mpChar->mHit.mpDmgInfo->Flag = false;
        mpChar->mHit.mpDmgInfo->mpAttacker = nullptr;
        cockpit.mIsHitMarkReq = 0;
        cockpit.mDamageVec = {};
        mpThink->mIsDmgReqFromPuppet = row.mFromPuppet;
        // The request is filled in completely even when the row sets no request flag, so
        // mIsDmgReqFromPuppet alone has to keep it from being applied.
        cThink::DamageRequest& request = mpThink->mDamageReq;
        request.mVector = {0.0f, 0.0f, -4.0f};
        request.mWord0 = row.mEntry;
        request.mWord1 = row.mId;
        request.mByte0 = row.mSlot;
        request.mByte1 = 7;
        request.mHitNo = row.mNode;
        mpThink->handleReactions(mpChar);
        EXPECT_EQ(mpChar->mLife, row.mLifeAfter) << row.mName;
        EXPECT_EQ((mpChar->mMomentFlag & uCharacter::MomentKilled) != 0, row.mKilled) << row.mName;
        EXPECT_EQ(cockpit.mIsHitMarkReq, row.mMark ? 1 : 0) << row.mName;
        if (row.mMark) {
            // The same 500 is expected in the rows that have no attacker, so the mark does not
            // depend on the shooter's position. It points against the request's vector: -4 along z
            // gives a positive z.
            EXPECT_EQ(cockpit.mDamageVec.z, 500.0f) << row.mName << ": toward the attacker";
            EXPECT_EQ(cockpit.mIsHeavyHit, 0) << row.mName;
            EXPECT_EQ(mpChar->mHit.mpDmgInfo->mpAttacker, row.mAttacker) << row.mName;
            EXPECT_EQ(mpChar->mHit.mpDmgInfo->NodeNo, 1) << row.mName;
        }
    }
    // The cockpit is a local object, so the slot must stop pointing at it before this case
    // returns.
    mpSlot->mpCockpit = nullptr;
    other->mpCtrlPl = nullptr;
    // Detached before the delete, so the chapter is not left holding a mission that no longer
    // exists.
    game->mpChapter->mpMission = nullptr;
    delete mission;
}

}  // namespace
