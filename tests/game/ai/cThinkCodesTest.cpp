/*
 * Checks the numbered conditions and commands through which a think reads and drives a character.
 * `holds` and `run` add a code to `kCode` and pass it with its argument to `checkCondition` or
 * `execCommand`, and the tests compare the answer or the fields written on the character, the
 * think or the main object. Character, think and game state carry over from step to step, so rows
 * restore or overwrite what they changed. Route tests need `buildRow` first, and route searches
 * share a counter that is set back to 0 before a step that must really search.
 */
#include "CharacterServicesSupport.h"
#include "PathTestSupport.h"
#include "SbcBuilder.h"
#include "cThink.h"
#include "rRouteNode.h"
#include "sBattle.h"
#include "sCamera.h"
#include "sInfoManager.h"
#include "sPathFind.h"
#include "uFreeCamera.h"
#include "uShellEffect00.h"
#include "uShellModel08.h"
#include "uWeapon.h"
#include "uWp00.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

// Adds no member and overrides nothing, so the codes run as `cThink` defines them.
class CodeThink : public cThink {
    ZE_CLASS(CodeThink, cThink)
};
ZE_CLASS_DEFINE(CodeThink, cThink, Unit)

constexpr u32 kCode = 0x60000000;
// The filter bit of the route searches. `buildRow` puts it on the nodes, and a test takes a node
// out of the search by clearing it.
constexpr u32 kRouteAttr = 0x1000000;

class ThinkCodesTest : public CharacterServicesTest {
protected:
    void SetUp() override {
        CharacterServicesTest::SetUp();
        mpThink.reset(new CodeThink);
        // The height of 50 runs through many expected numbers below. A human's aim point at 150,
        // for instance, is this 50 plus a raise of 100.
        mpChar = running({0, 50, 0});
        mpChar->mGroup = uCharacter::GroupHuman;
        mpChar->mLife = mpChar->mLifeMax = 100.0f;
    }
    void TearDown() override {
        mpThink.reset();
        CharacterServicesTest::TearDown();
    }
    // Answers 1 or 0. Codes and arguments out of range answer 0 as well, so a 0 alone does not
    // show that the code exists.
    u8 holds(u32 code, s32 argument) { return mpThink->checkCondition(mpChar, kCode + code, argument); }
    // Returns what the command answers, which is 0 for nearly all codes even when they did their
    // work. Callers check the fields instead.
    u8 run(u32 code, s32 argument) { return mpThink->execCommand(mpChar, kCode + code, argument); }
    /// A weapon on the item line (the unit manager deletes it with the test's main object) in `slot`.
    uWp00* giveWeapon(u32 slot) {
        auto* weapon = new uWp00;
        // `EXPECT` and not `ASSERT`, since gtest's fatal checks return without a value and cannot
        // be used in a function that returns one.
        EXPECT_TRUE(sUnit::spInstance->addUnit(13, weapon));
        mpChar->mpWp[slot] = weapon;
        return weapon;
    }
    /// A row of `width` path nodes 100 apart along +x from the origin, each with the route attribute.
    void buildRow(u32 width) {
        rRouteNodeXml route;
        ASSERT_TRUE(route.create());
        ASSERT_TRUE(makeGridRoute(route, width, 1));
        sPathFind* paths = sPathFind::spInstance;
        ASSERT_TRUE(paths->setPathMeshNum(1));
        ASSERT_TRUE(paths->buildPathMesh(0, &route));
        for (u32 i = 0; i < width; ++i)
            paths->getPathMesh(0)->getNode(i)->mAttribute = kRouteAttr;
        // The character searches the mesh with this number. Mesh 0 is the only one built here, and
        // a test later uses number 1 to get the case without a mesh.
        mpChar->mPathMeshNo = 0;
    }
    // Needs `buildRow` to have run. It gives the mesh's own node, so a write through it changes
    // what later searches find.
    cPathNode* node(u32 i) const { return sPathFind::spInstance->getPathMesh(0)->getNode(i); }

    std::unique_ptr<CodeThink> mpThink;  // made and deleted while the main object's heaps exist
    TestFighter* mpChar = nullptr;
};

// Slots run from 0 to 7. For 0x3B the argument 8 asks for any filled slot and 9 is out of range,
// while for 0x35 already 8 is out of range. Target kinds run from 0 to 6. Out of range always
// answers 0 here and reads nothing else.
TEST_F(ThinkCodesTest, lifeWeaponAndTableConditionsCheckTheirIndices) {
    uWp00* ready = giveWeapon(2);
    ready->mId = 0x41;
    // Three bullets with a maximum of 0 keep two conditions apart: 0x36 holds for this slot and
    // 0x37 does not.
    ready->mBulletNum = 3;
    ready->mBulletMax = 0;
    uWp00* busy = giveWeapon(0);
    // Time left on the interval makes slot 0 filled but not ready, so 0x35 answers 0 for it.
    busy->mShootInterval = 4.0f;
    busy->mpParam = nullptr;  // no active record
    mpThink->mpTargetChar[cThink::TargetWp] = mpChar;
    // Mode and action get different numbers, so a condition that read the wrong byte would show:
    // 0x57 with 3 must fail and with 12 must hold.
    mpChar->mRno1 = 3;
    mpChar->mRno2 = 12;
    const struct {
        const char* mName;
        f32 mLife, mLifeMax;
        u32 mCode;
        s32 mArgument;
        u8 mHolds;
    } kCases[] = {
        {"no maximum holds only for 0", 0.0f, 0.0f, 0x31, 0, 1},
        {"no maximum, 1", 0.0f, 0.0f, 0x31, 1, 0},
        {"49.9 of 100 is 49 percent", 49.9f, 100.0f, 0x31, 49, 1},
        {"49.9 of 100 is not 50 percent", 49.9f, 100.0f, 0x31, 50, 0},
        {"life at least", 30.0f, 100.0f, 0x30, 30, 1},
        {"life below", 29.5f, 100.0f, 0x30, 30, 0},
        {"any slot filled", 100.0f, 100.0f, 0x3B, 8, 1},
        {"slot 2 filled", 100.0f, 100.0f, 0x3B, 2, 1},
        {"slot 1 empty", 100.0f, 100.0f, 0x3B, 1, 0},
        {"slot 9 is out of range", 100.0f, 100.0f, 0x3B, 9, 0},
        {"slot 2 ready", 100.0f, 100.0f, 0x35, 2, 1},
        {"slot 0 still waits", 100.0f, 100.0f, 0x35, 0, 0},
        {"slot 8 is out of range", 100.0f, 100.0f, 0x35, 8, 0},
        {"slot 2 has bullets", 100.0f, 100.0f, 0x36, 2, 1},
        {"slot 2 has no reserve", 100.0f, 100.0f, 0x37, 2, 0},
        {"slot 1 weapon id", 100.0f, 100.0f, 0x11, 0x41, 0},
        {"slot 0 without a record is of kind 0", 100.0f, 100.0f, 0x18, 0, 1},
        {"slot 0 without a record is of no other kind", 100.0f, 100.0f, 0x18, 1, 0},
        {"slot 1 empty has no kind", 100.0f, 100.0f, 0x19, 0, 0},
        {"target kind 6 set", 100.0f, 100.0f, 0x34, 6, 1},
        {"target kind 0 empty", 100.0f, 100.0f, 0x34, 0, 0},
        {"target kind 7 is out of range", 100.0f, 100.0f, 0x34, 7, 0},
        {"mode byte", 100.0f, 100.0f, 0x56, 3, 1},
        {"action byte", 100.0f, 100.0f, 0x57, 3, 0},
        {"action byte 12", 100.0f, 100.0f, 0x57, 12, 1},
        {"no ride", 100.0f, 100.0f, 0x3C, 0, 0},
        {"a condition past the table", 100.0f, 100.0f, 0x61, 0, 0},
    };
    // Life is set for each row because 0x31 compares whole percents with the fraction dropped:
    // 49.9 of 100 counts as 49 and not as 50. A maximum of 0 must not be divided by; it counts as
    // 0 percent.
    for (const auto& row : kCases) {
        mpChar->mLife = row.mLife;
        mpChar->mLifeMax = row.mLifeMax;
        EXPECT_EQ(holds(row.mCode, row.mArgument), row.mHolds) << row.mName;
    }
    // Puts the weapon of slot 2 into slot 1 as well for one check. 0x141 keeps 0x41 in its low
    // byte, which is the weapon's id.
    mpChar->mpWp[1] = ready;
    EXPECT_EQ(holds(0x11, 0x141), 1) << "the low byte of the argument";
    mpChar->mpWp[1] = nullptr;
    // Code 0x31 with 0 is the pair that holds for a character without a maximum, yet a null
    // character still answers 0.
    EXPECT_EQ(mpThink->checkCondition(nullptr, kCode + 0x31, 0), 0);
}

// A walk's first pass reads the done flag before the character takes the walk's request: the flag then
// speaks for the action the request replaces, which has finished, not for the walk.
TEST_F(ThinkCodesTest, theActionDoneConditionSpeaksOnlyForTheActionLastRequested) {
    const struct {
        const char* mName;
        bool mIsForced;
        u8 mMode;
        u8 mAction;
        u8 mHolds;
    } kRows[] = {
        {"the finished action requested again", false, 0, 115, 1},
        {"another action requested", false, 0, 120, 0},
        {"the finished action forced again", true, 0, 115, 0},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.mName);
        // Each row starts from the same place: action 115 taken and its done flag set. The request
        // that follows is then the only difference.
        mpChar->requestActionForce(0, 115);
        mpChar->applyActionRequest();
        mpChar->mUCharFlag0 |= uCharacter::Flag0ActionDone;
        ASSERT_EQ(holds(0x00, 0), 1);
        // A plain request for the same action leaves the condition true, while a forced one counts
        // as a new start and makes it false at once.
        if (row.mIsForced)
            mpChar->requestActionForce(row.mMode, row.mAction);
        else
            mpChar->requestAction(row.mMode, row.mAction);
        EXPECT_EQ(holds(0x00, 0), row.mHolds);
        // Taking the request does not clear the flag set by hand above. The condition becomes true
        // again because no request is pending any more.
        mpChar->applyActionRequest();
        EXPECT_EQ(holds(0x00, 0), 1) << "the request taken, the flag is read again";
    }
}

// Three tables check single bits of the character, the bits of its stage collision and its
// surroundings; a last loop checks the difficulty. Negative rows set a neighbouring bit, so a
// condition that tested too wide a mask would show.
TEST_F(ThinkCodesTest, flagConditionsReadTheirBits) {
    const struct {
        const char* mName;
        u32 mCode;
        s32 mArgument;
        u32 uCharacter::*mField;
        u32 mBits;
        u8 mHolds;
    } kCases[] = {
        {"action done", 0x00, 0, &uCharacter::mUCharFlag0, uCharacter::Flag0ActionDone, 1},
        {"flag 0 bit 9", 0x3D, 0, &uCharacter::mUCharFlag0, 1u << 9, 1},
        {"flag 0 bit 12", 0x40, 0, &uCharacter::mUCharFlag0, 1u << 12, 1},
        {"flag 0 bit 12 is not bit 11", 0x3F, 0, &uCharacter::mUCharFlag0, 1u << 12, 0},
        {"status bit 24", 0x32, 0, &uCharacter::mStatus, 1u << 24, 1},
        {"status bit 25", 0x33, 0, &uCharacter::mStatus, 1u << 24, 0},
        {"moment bits", 0x47, 0x30, &uCharacter::mMomentFlag, 0x20, 1},
        {"moment bits apart", 0x47, 0x30, &uCharacter::mMomentFlag, 0x40, 0},
        {"stage hits 0-3", 0x14, 0, &uCharacter::mHitFlag, 0, 0},
    };
    for (const auto& row : kCases) {
        // The word is saved and put back, since a bit left over from one row could make a later
        // row that expects 0 hold.
        const u32 kept = mpChar->*row.mField;
        mpChar->*row.mField |= row.mBits;
        EXPECT_EQ(holds(row.mCode, row.mArgument), row.mHolds) << row.mName;
        mpChar->*row.mField = kept;
    }
    const struct {
        u32 mHitFlag;
        u32 mCode;
        s32 mArgument;
        u8 mHolds;
    } kHits[] = {{0x8, 0x14, 0, 1},    {0x8, 0x15, 0, 0},     {0x2, 0x15, 0, 1}, {0x4, 0x16, 0, 1},
                 {0x6, 0x17, 0x10, 0}, {0x16, 0x22, 0x10, 1}, {0x0, 0x14, 0, 0}};
    for (const auto& row : kHits) {
        // Written to the collision result inside `mScrAdj`. 0x14 already holds for 0x8 alone,
        // while 0x15 needs 0x2: it fails for 0x8 and holds for 0x2.
        mpChar->mScrAdj.mHitFlag = row.mHitFlag;
        EXPECT_EQ(holds(row.mCode, row.mArgument), row.mHolds)
            << std::hex << row.mCode << " " << row.mHitFlag;
    }
    const struct {
        u16 mEnvironment;
        u32 mCode;
        u8 mHolds;
    } kPlaces[] = {{0x0, 0x41, 1}, {0x8, 0x41, 1}, {0x2, 0x41, 0},
                   {0x2, 0x43, 1}, {0x8, 0x45, 1}, {0x8, 0x42, 0}};
    for (const auto& row : kPlaces) {
        // One value can satisfy two codes: 0x8 holds for 0x41 as well as for 0x45, while 0x2 holds
        // for 0x43 and rules 0x41 out.
        mpChar->mEnvironment = row.mEnvironment;
        EXPECT_EQ(holds(row.mCode, 0), row.mHolds) << std::hex << row.mCode << " " << row.mEnvironment;
    }
    for (u32 level = 0; level < 4; ++level) {
        mpMain->game().mSingleWork.mDifficulty = u8(level);
        // Codes 0x52 to 0x55 stand for the levels 0 to 3, so exactly one of them holds: at level 2
        // it is 0x54.
        for (u32 code = 0x52; code <= 0x55; ++code)
            EXPECT_EQ(holds(code, 0), code - 0x52 == level ? 1 : 0) << level << " " << code;
    }
}

TEST_F(ThinkCodesTest, targetConditionsMeasureTheThinksTarget) {
    EXPECT_EQ(holds(0x1B, 0), 0) << "no target";
    EXPECT_EQ(holds(0x1C, 1000), 0);
    // The offset from the character is (300, 40, 400). That gives a ground distance of 500, a
    // height of 40 and a full distance of about 501.6, and the rows test just above and just below
    // these. Being equal is not enough: 500 is not below 500.
    TestFighter* target = running({300, 90, 400});
    mpThink->mpTarget = target;
    const struct {
        const char* mName;
        u32 mCode;
        s32 mArgument;
        u8 mHolds;
    } kCases[] = {
        {"alive", 0x1B, 0, 1},
        {"distance 501.6 below 502", 0x1C, 502, 1},
        {"distance 501.6 not below 501", 0x1C, 501, 0},
        {"height 40 below 41", 0x1D, 41, 1},
        {"height 40 not below 40", 0x1D, 40, 0},
        {"ground distance 500 not below 500", 0x1E, 500, 0},
        {"ground distance 500 below 501", 0x1E, 501, 1},
        {"to the right", 0x2C, 0, 1},
        {"not to the left", 0x2D, 0, 0},
        {"within 600 of the spawn", 0x60, 600, 1},
        {"not within 40 of the spawn", 0x60, 40, 0},
    };
    // Puts the spawn 500 away from the character, between the 40 and the 600 that the last two
    // rows ask about.
    mpChar->mInitPos = ZeVector3(0, 50, 500);
    for (const auto& row : kCases)
        EXPECT_EQ(holds(row.mCode, row.mArgument), row.mHolds) << row.mName;
    // The angle is cut to a whole number. Unlike the distances, an argument equal to it still
    // holds, and one less fails.
    const s32 gap = s32(mpChar->getAngleTo(target->getPos()));
    EXPECT_EQ(holds(0x1F, gap), 1);
    EXPECT_EQ(holds(0x1F, gap - 1), 0);

    // The elevation to `mTargetPos`: 45 degrees is 512; a point straight above has no horizontal part.
    mpChar->mTargetPos = ZeVector3(100, 150, 0);
    EXPECT_EQ(holds(0x20, 513), 1);
    EXPECT_EQ(holds(0x20, 500), 0);
    mpChar->mTargetPos = ZeVector3(0, 500, 0);
    // Even 4096, a full turn and so larger than any elevation, does not make the condition hold
    // for a point straight above.
    EXPECT_EQ(holds(0x20, 4096), 0);

    // The ranges read the parameter block; without one they answer false.
    EXPECT_EQ(holds(0x27, 1000), 0);
    EXPECT_EQ(holds(0x2E, 0), 0);
    // The target pointer stays set; the flag alone makes the target count as dead.
    target->mUCharFlag0 |= uCharacter::Flag0LifeOut;
    EXPECT_EQ(holds(0x1B, 0), 0) << "dead";
}

TEST_F(ThinkCodesTest, probesTestTheGroundAtAPackedAngleAndDistanceAndAlongTheMoveVector) {
    addPhysicsFloor(19, 254, 7, 0);  // +x lava, +z water, -x other
    // The distance goes into the high 16 bits and the angle, in units of 4096 to a turn, into the
    // low 16. The mask matters for a left turn: -1024 becomes 0xFC00, so 500 and -1024 pack to
    // 0x01F4FC00. Unmasked, the sign bits would overwrite the distance.
    const auto packed = [](u32 distance, s32 angle) { return s32(distance << 16 | (u32(angle) & 0xFFFF)); };
    const struct {
        const char* mName;
        u32 mCode;
        s32 mArgument;
        u8 mHolds;
    } kCases[] = {
        {"a quarter turn right, 500 away: 19", 0x06, packed(500, 1024), 1},
        {"the same probe is not 254", 0x07, packed(500, 1024), 0},
        {"straight ahead: 254", 0x07, packed(500, 0), 1},
        {"a quarter turn left: neither", 0x09, packed(500, -1024), 0},
        {"ground under the probe: no drop", 0x08, packed(500, 0), 0},
        {"off the floor: a drop", 0x08, packed(5000, 0), 1},
        {"nothing between 700 above and the probe", 0x0A, packed(500, 0), 0},
    };
    // The character faces +z here, so a positive angle turns the probe towards +x and a negative
    // one towards -x.
    for (const auto& row : kCases)
        EXPECT_EQ(holds(row.mCode, row.mArgument), row.mHolds) << row.mName;

    // The facing turns the probes: facing +x, straight ahead is the lava.
    mpChar->setYawDegrees(90.0f);
    EXPECT_EQ(holds(0x06, packed(500, 0)), 1);
    // Back to 0, so that the character's frame and the world axes agree for the move vectors
    // below.
    mpChar->setYawDegrees(0.0f);

    // The move vector in the character's frame, ahead or behind.
    mpChar->mMoveVec = ZeVector3(0, 0, 2);
    EXPECT_EQ(holds(0x0C, 500), 1) << "ahead: water";
    EXPECT_EQ(holds(0x0B, 500), 0);
    EXPECT_EQ(holds(0x0E, 500), 0) << "behind: the other";
    EXPECT_EQ(holds(0x0D, 500), 0);
    EXPECT_EQ(holds(0x0D, 5000), 1) << "behind, off the floor";
    // The step back from a move to -x leads to +x. 0x0E answered 0 for the move along +z, so the
    // probe follows the vector and not the facing.
    mpChar->mMoveVec = ZeVector3(-1, 0, 0);
    EXPECT_EQ(holds(0x0E, 500), 1) << "behind a move to -x: lava";

    // Below the floor, the ray from 700 above meets it.
    mpChar->setPos({0, -100, 0});
    EXPECT_EQ(holds(0x0A, packed(500, 0)), 1);
    EXPECT_EQ(holds(0x0F, 500), 1);
}

// Runs each code from 0 to 0x2F once for its answer alone, then checks the fields of chosen
// commands with exact values. The order of the later steps matters, since several of them add to
// what an earlier one left.
TEST_F(ThinkCodesTest, commandsWriteTheCharacterAndOnlyTheEndingOnesAnswer) {
    const std::vector<u32> ending = {0x23, 0x24, 0x28, 0x29};
    for (u32 code = 0; code <= 0x2F; ++code) {
        const bool ends = std::find(ending.begin(), ending.end(), code) != ending.end();
        EXPECT_EQ(run(code, 9), ends ? 1 : 0) << std::hex << code;
        // Commands leave actions and posted entries behind, so both are cleared before the next
        // code runs.
        mpThink->resetAction();
        mpThink->mItemPost.clearEntries();
        // With a null character even the four ending codes answer 0.
        EXPECT_EQ(mpThink->execCommand(nullptr, kCode + code, 0), 0) << std::hex << code;
    }
    // The loop above has run each command once with argument 9 and left its marks. The words
    // compared below have to start from 0.
    mpChar->mStatus = 0;
    mpChar->mChargeReq = mpChar->mShotReq = mpChar->mReloadReq = 0;
    sVelderMain* main = sVelderMain::getInstance();
    for (u32& word : main->mMissionEventFlag)
        word = 0;
    main->mSystemFlag = 0;

    // 0x00 adds the bits of its argument and 0x01 takes them away: 0x30 without 0x10 leaves 0x20.
    run(0x00, 0x30);
    run(0x01, 0x10);
    EXPECT_EQ(mpChar->mStatus, 0x20u);
    // The argument is a bit number and not a mask. 1 shifted by 8 is 0x100, which the byte cannot
    // hold, while 2 gives 4.
    run(0x20, 8);
    EXPECT_EQ(mpChar->mChargeReq, 0) << "bit 8 falls outside the byte";
    run(0x20, 2);
    EXPECT_EQ(mpChar->mChargeReq, 4);
    // Given a value first, so the 0 below shows that the reload command resets the variant as
    // well.
    mpChar->mChargeVariant = 5;
    run(0x26, 0x21);
    EXPECT_EQ(mpChar->mReloadReq, 2);
    EXPECT_EQ(mpChar->mChargeVariant, 0);
    // Only the low 16 bits reach the field, so the leading 1 of 0x12345 is lost.
    run(0x06, 0x12345);
    EXPECT_EQ(mpChar->mTurnSpeed, 0x2345);

    // Flags: the argument counts from bit 31 down.
    run(0x2A, 0);
    EXPECT_EQ(main->mMissionEventFlag[3], 0x80000000u);
    run(0x2A, 31);
    EXPECT_EQ(main->mMissionEventFlag[3], 0x80000001u);
    // An argument of 32 or more goes on into the next word. For this command 0 starts at word 4,
    // so 33 lands in word 5, one below its top bit: 0x40000000.
    run(0x2B, 33);
    EXPECT_EQ(main->mMissionEventFlag[5], 0x40000000u);
    run(0x2C, 4);
    EXPECT_EQ(main->mMissionEventFlag[6], 0x08000000u);
    // Arguments 30 and 29 set bits 1 and 2, which makes 6. 0x2E with 30 then clears bit 1 and
    // leaves 4.
    run(0x2D, 30);
    run(0x2D, 29);
    run(0x2E, 30);
    EXPECT_EQ(main->mSystemFlag, 4u);

    // Shots: 0x21 only for a ready weapon of the slot in the low byte; the high byte is the shot number.
    uWp00* weapon = giveWeapon(1);
    // Time left on the interval makes the weapon not ready, so the first 0x0301 must leave no
    // request. Once it is 0, the same argument sets bit 1 for slot 1 and shot number 3.
    weapon->mShootInterval = 2.0f;
    run(0x21, 0x0301);
    EXPECT_EQ(mpChar->mShotReq, 0);
    weapon->mShootInterval = 0.0f;
    run(0x21, 0x0301);
    EXPECT_EQ(mpChar->mShotReq, 2);
    EXPECT_EQ(mpChar->mShotReqNo, 3);
    run(0x21, 0x0309);
    EXPECT_EQ(mpChar->mShotReq, 2) << "slot 9 does not exist";
    mpChar->mShotHold = 1;
    // Slot 5 holds no weapon, yet its bit is added: 2 together with 0x20 gives 0x22. This command
    // does not ask for a ready weapon as 0x21 does.
    run(0x22, 0x0005);
    EXPECT_EQ(mpChar->mShotReq, 0x22);
    EXPECT_EQ(mpChar->mShotReqNo, 0);
    EXPECT_EQ(mpChar->mShotHold, 0) << "a shot request clears the shot-hold byte";
}

TEST_F(ThinkCodesTest, moveAndAimCommandsSetTheirVectors) {
    // The vectors come out of rotations, so they are compared within a small distance and not for
    // equality.
    const auto near = [](const ZeVector3& a, const ZeVector3& b) { return length(a - b) < 0.01f; };
    run(0x02, 1024);
    EXPECT_TRUE(near(mpChar->mMoveVec, {-1, 0, 0}));
    // Turns the vector the command before it left, (-1, 0, 0), so the two steps have to stay in
    // this order.
    run(0x05, 1024);
    EXPECT_TRUE(near(mpChar->mMoveVec, {0, 0, 1})) << "a quarter turn about the up axis";
    // A fresh vector along +z, which is also the facing. The speed that follows is -6 along z, so
    // it runs against both.
    mpChar->mMoveVec = ZeVector3(0, 0, 1);
    run(0x07, 6);
    EXPECT_TRUE(near(mpChar->mSpd, {0, 0, -6}));

    // The forward aim point: 5000 along the facing, turned by the argument, raised by the family.
    const struct {
        u8 mGroup, mId;
        s32 mAngle;
        ZeVector3 mPoint;
    } kAims[] = {
        {uCharacter::GroupHuman, 0, 0, {0, 150, 5000}},   {uCharacter::GroupHuman, 0, 1024, {5000, 150, 0}},
        {uCharacter::GroupMech, 19, 0, {0, 250, 5000}},   {uCharacter::GroupMech, 22, 0, {0, 150, 5000}},
        {uCharacter::GroupMech, 51, 0, {0, 450, 5000}},   {uCharacter::GroupMech, 7, 0, {0, 200, 5000}},
        {uCharacter::GroupCreature, 0, 0, {0, 50, 5000}},
    };
    // The raise is added to the character's own height of 50 and depends on its own group and, for
    // mechs, its id: 200 for id 19, 100 for 22, 400 for 51 and 150 for 7. A creature gets none.
    // 0x0B and 0x0D must reach the same point but write different fields.
    for (const auto& row : kAims) {
        mpChar->mGroup = row.mGroup;
        mpChar->mId = row.mId;
        run(0x0B, row.mAngle);
        EXPECT_TRUE(near(mpChar->mTargetPos, row.mPoint)) << int(row.mGroup) << " " << int(row.mId);
        run(0x0D, row.mAngle);
        EXPECT_TRUE(near(mpChar->mShootTargetPos, row.mPoint));
    }

    // Goal and target points.
    mpChar->mInitPos = ZeVector3(1, 2, 3);
    mpChar->mAlertPos = ZeVector3(4, 5, 6);
    run(0x12, 0);
    EXPECT_TRUE(mpChar->mGoalPos == mpChar->mInitPos);
    run(0x15, 0);
    EXPECT_TRUE(mpChar->mGoalPos == mpChar->mAlertPos);
    run(0x0A, 0);
    EXPECT_TRUE(mpChar->mTargetPos == mpChar->mInitPos);
    run(0x09, 0);
    EXPECT_TRUE(mpChar->mTargetPos == mpChar->mAlertPos);
    run(0x0E, 0);
    EXPECT_TRUE(mpChar->mGoalPos == mpChar->mAlertPos);
}

// The move vector toward the target point or the route point is the world's horizontal direction to it,
// whichever way the character faces; a point straight above gives (0, 0, -1).
TEST_F(ThinkCodesTest, moveVectorTowardAPointIsItsHorizontalDirection) {
    const auto near = [](const ZeVector3& a, const ZeVector3& b) { return length(a - b) < 0.01f; };
    const struct {
        f32 mYaw;
        ZeVector3 mOffset;
        ZeVector3 mMoveVec;
    } kCases[] = {
        {0.0f, {1000, 300, 0}, {1, 0, 0}},    {90.0f, {1000, 0, 0}, {1, 0, 0}},
        {90.0f, {0, -200, -500}, {0, 0, -1}}, {200.0f, {-300, 0, 300}, {-0.7071f, 0, 0.7071f}},
        {270.0f, {0, 0, 800}, {0, 0, 1}},     {135.0f, {0, 900, 0}, {0, 0, -1}},
    };
    for (const auto& row : kCases) {
        SCOPED_TRACE(row.mYaw);
        mpChar->setYawDegrees(row.mYaw);
        mpChar->mTargetPos = mpChar->getPos() + row.mOffset;
        // The route point lies on the opposite side from the target point, so the two commands
        // must give opposite vectors and a mix-up of the fields cannot pass.
        mpChar->mGoalPos = mpChar->getPos() - row.mOffset;
        run(0x03, 0);
        EXPECT_TRUE(near(mpChar->mMoveVec, row.mMoveVec)) << "toward the target point";
        run(0x04, 0);
        // With no horizontal part, both points give the fixed (0, 0, -1), which must not be
        // negated. Otherwise the expected vector is turned round: (-0.7071, 0, 0.7071) becomes
        // (0.7071, 0, -0.7071).
        const ZeVector3 away = row.mOffset.x == 0.0f && row.mOffset.z == 0.0f ? row.mMoveVec : -row.mMoveVec;
        EXPECT_TRUE(near(mpChar->mMoveVec, away)) << "toward the route point";
    }
}

// The low byte of the argument picks the entry and the high byte carries extra bits. Those bits
// are added to the present ones, so 0x10 and 2 make 0x12, but a high byte of 0 clears them all. A
// selection that fails changes neither target nor bits.
TEST_F(ThinkCodesTest, targetSelectionTakesASetEntryAndItsExtraBits) {
    TestFighter* other = running({0, 50, 800});
    mpThink->mTargetBitEx = 0x10;
    run(0x25, 0x0201);
    EXPECT_EQ(mpThink->mpTarget, nullptr) << "entry 1 is empty";
    EXPECT_EQ(mpThink->mTargetBitEx, 0x10);
    mpThink->mpTargetChar[cThink::TargetNp] = other;
    run(0x25, 0x0207);
    EXPECT_EQ(mpThink->mpTarget, nullptr) << "kind 7 is out of range";
    run(0x25, 0x0201);
    EXPECT_EQ(mpThink->mpTarget, other);
    // The character gets the target and its position too, so a selection also moves its aim point.
    EXPECT_EQ(mpChar->mpTarget, other);
    EXPECT_TRUE(mpChar->mTargetPos == other->getPos());
    EXPECT_EQ(mpThink->mTargetBitEx, 0x12);
    run(0x25, 0x0001);
    EXPECT_EQ(mpThink->mTargetBitEx, 0) << "a zero high byte clears the bits";
}

// Nodes are judged by their distance to the reference, compared with the character's own. Mode 0
// takes the nearest of those nearer, mode 1 the farthest of those farther, and mode 2 wants nodes
// on the side away from the reference. With the character at 0 and the reference at 100, nodes 2
// to 4 lie past the reference, so mode 2 finds none.
TEST_F(ThinkCodesTest, routeSearchesPickNodesByModeAndReachability) {
    buildRow(5);  // nodes at x = 0, 100, ... 400, the character on node 0
    mpMain->game().mSingleWork.mRouteSearchCnt = 0;
    const struct {
        const char* mName;
        ZeVector3 mCharPos;
        ZeVector3 mReference;
        u32 mMode;
        bool mFound;
        u32 mNode;
    } kCases[] = {
        {"mode 0: the nearest of the nearer nodes", {0, 0, 0}, {1000, 50, 0}, 0, true, 4},
        {"mode 0: a reference nearer than every node", {0, 0, 0}, {-10, 50, 0}, 0, false, 0},
        {"mode 1: the farthest of the farther nodes", {200, 0, 0}, {300, 50, 0}, 1, true, 0},
        {"mode 1: no node farther", {0, 0, 0}, {1000, 50, 0}, 1, false, 0},
        {"mode 2: the farthest of the nodes on the far side", {200, 0, 0}, {300, 50, 0}, 2, true, 0},
        {"mode 2: nodes past the reference are off", {0, 0, 0}, {100, 50, 0}, 2, false, 0},
        {"mode 3 does not exist", {0, 0, 0}, {1000, 50, 0}, 3, false, 0},
    };
    for (const auto& row : kCases) {
        // A frame allows two searches. Without the reset, the third row would get the answer of a
        // spent allowance and not a search.
        mpMain->game().mSingleWork.mRouteSearchCnt = 0;
        mpChar->setPos(row.mCharPos);
        // No node lies here, so a matching goal must have been written by this row's search.
        mpChar->mGoalPos = ZeVector3(-1, -1, -1);
        EXPECT_EQ(mpThink->searchRoutePoint(mpChar, kRouteAttr, row.mReference, row.mMode, false), row.mFound)
            << row.mName;
        if (row.mFound) {
            EXPECT_TRUE(mpChar->mGoalPos == node(row.mNode)->mPos) << row.mName;
        }
    }

    // The filter keeps only nodes with all its bits.
    mpChar->setPos({0, 0, 0});
    // Without the bit, node 4 drops out although it is the nearest to the reference, and node 3
    // takes its place.
    node(4)->mAttribute = 0;
    mpMain->game().mSingleWork.mRouteSearchCnt = 0;
    EXPECT_TRUE(mpThink->searchRoutePoint(mpChar, kRouteAttr, {1000, 50, 0}, 0, false));
    EXPECT_TRUE(mpChar->mGoalPos == node(3)->mPos);

    // A node the route follower cannot enter is passed over; by route table too.
    node(3)->mPointAttr = 0;
    // Node 4 is still filtered out and node 3 is now closed to the follower, which leaves node 2.
    mpMain->game().mSingleWork.mRouteSearchCnt = 0;
    EXPECT_TRUE(mpThink->searchRoutePoint(mpChar, kRouteAttr, {1000, 50, 0}, 0, false));
    EXPECT_TRUE(mpChar->mGoalPos == node(2)->mPos) << "by the route follower";
    rLinkDataXml table;
    // The table has to be made while node 3 is closed. The node is opened again afterwards, so the
    // answer of node 2 can come from the table alone.
    ASSERT_TRUE(makeRouteTable(*sPathFind::spInstance->getPathMesh(0), table));
    ASSERT_TRUE(sPathFind::spInstance->allocRouteTables(1));
    ASSERT_TRUE(sPathFind::spInstance->copyRouteTable(0, &table));
    node(3)->mPointAttr = cPathPoint::PointAttrEnter;  // the table still says no
    sVelderMain::getInstance()->mIsUseLinkData = true;
    mpMain->game().mSingleWork.mRouteSearchCnt = 0;
    EXPECT_TRUE(mpThink->searchRoutePoint(mpChar, kRouteAttr, {1000, 50, 0}, 0, false));
    EXPECT_TRUE(mpChar->mGoalPos == node(2)->mPos) << "by the route table";
    // The switch sits on the main object, and the searches that follow are meant to run without
    // the table again.
    sVelderMain::getInstance()->mIsUseLinkData = false;

    // Both searches of the frame used: a random neighbour of the start node, and false.
    mpChar->setPos({200, 0, 0});
    // A count of 2 means the allowance is spent. The start node is node 2, and since the neighbour
    // is chosen at random, both 1 and 3 are accepted. The goal moves although the answer is false.
    mpMain->game().mSingleWork.mRouteSearchCnt = 2;
    EXPECT_FALSE(mpThink->searchRoutePoint(mpChar, kRouteAttr, {1000, 50, 0}, 0, false));
    EXPECT_TRUE(mpChar->mGoalPos == node(1)->mPos || mpChar->mGoalPos == node(3)->mPos);
    mpChar->setPos({5000, 0, 5000});
    mpMain->game().mSingleWork.mRouteSearchCnt = 0;
    EXPECT_FALSE(mpThink->searchRoutePoint(mpChar, kRouteAttr, {1000, 50, 0}, 0, false)) << "no start node";
    // One mesh was built, so number 1 leads to none.
    mpChar->mPathMeshNo = 1;
    EXPECT_FALSE(mpThink->searchRoutePoint(mpChar, kRouteAttr, {1000, 50, 0}, 0, false)) << "no mesh";
}

TEST_F(ThinkCodesTest, hiddenSearchesKeepNodesBehindAWallFromTheReference) {
    buildRow(5);
    // A wall across x = 250 hides nodes 3 and 4 from a reference at the origin side.
    SbcBuilder builder;
    builder.addPart();
    builder.addQuad({250, -100, -500}, {250, 500, -500}, {250, 500, 500}, {250, -100, 500}, 0x400);
    addStage(builder);
    // The character stands on node 2, 1200 from the reference along x. Nodes 0 and 1 are nearer
    // and in the open; nodes 3 and 4 are farther and behind the wall.
    mpChar->setPos({200, 0, 0});
    mpChar->mTargetPos = ZeVector3(-1000, 50, 0);
    const struct {
        u32 mCode;
        bool mIsCondition;
        bool mFound;
        u32 mNode;
    } kCases[] = {
        {0x4F, true, true, 4},    // mode 1, everything farther: the farthest
        {0x51, true, true, 4},    // mode 1 hidden: node 4 lies behind the wall
        {0x1C, false, false, 4},  // the command of 0x4F answers 0 and moves the point
        {0x50, true, false, 0},   // mode 0 hidden: the nearer nodes are all in the open
        {0x4E, true, true, 0},
    };
    for (const auto& row : kCases) {
        mpMain->game().mSingleWork.mRouteSearchCnt = 0;
        mpChar->mGoalPos = ZeVector3(-1, -1, -1);
        const u8 answer = row.mIsCondition ? holds(row.mCode, 0) : run(row.mCode, 0);
        EXPECT_EQ(answer, row.mFound ? 1 : 0) << std::hex << row.mCode;
        // A command answers 0 even when its search succeeds, so its goal is checked whatever the
        // answer was.
        if (row.mFound || !row.mIsCondition) {
            EXPECT_TRUE(mpChar->mGoalPos == node(row.mNode)->mPos) << std::hex << row.mCode;
        }
    }
    // Mode 0 toward a reference behind the wall: only the hidden nearer nodes count.
    mpChar->mTargetPos = ZeVector3(1000, 50, 0);
    mpChar->setPos({0, 0, 0});
    mpMain->game().mSingleWork.mRouteSearchCnt = 0;
    EXPECT_EQ(holds(0x50, 0), 1);
    EXPECT_TRUE(mpChar->mGoalPos == node(2)->mPos) << "the nearest node the wall hides";
    // Without a local player the player searches are not made.
    EXPECT_EQ(holds(0x48, 0), 0);
    EXPECT_EQ(holds(0x4A, 0), 0) << "no shot record";
}

TEST_F(ThinkCodesTest, routeToThePlayerRestartsARouteWalk) {
    EXPECT_EQ(holds(0x58, 0), 0) << "no local player";
    TestFighter* player = makePlayer(0, {300, 0, 40});
    mpChar->mRno1 = 0;
    mpChar->mRno2 = 113;
    // A step in the middle of the walk. For action 113 the condition puts it back to 0 so that the
    // walk starts over towards the new goal; for action 116 the goal is accepted and the step
    // stays 4.
    mpChar->mRno3 = 4;
    EXPECT_EQ(holds(0x58, 0), 1);
    EXPECT_TRUE(mpChar->mGoalPos == player->getPos());
    EXPECT_EQ(mpChar->mRno3, 0);
    mpChar->mRno2 = 116;
    mpChar->mRno3 = 4;
    EXPECT_EQ(holds(0x58, 0), 1);
    EXPECT_EQ(mpChar->mRno3, 4) << "action 116 is no route walk";
    player->mGroup = uCharacter::GroupMech;
    EXPECT_EQ(holds(0x5A, uCharacter::GroupMech), 1);
    // Moved off the player first, as the condition above had already put the goal there and the
    // command would have nothing to show.
    mpChar->mGoalPos = ZeVector3();
    run(0x0F, 0);
    EXPECT_TRUE(mpChar->mGoalPos == player->getPos());
    mpChar->mpTarget = player;
    EXPECT_EQ(holds(0x5B, 0), 1);
    EXPECT_EQ(holds(0x5C, 0), 0);
}

// The patrol point is looked for in order: ground under the spawn, then a neighbour of the path
// node there, and last the character's own position. The test adds the parts in the reverse order,
// so each step shows the choice that wins so far.
TEST_F(ThinkCodesTest, patrolAndNodeRoutePoints) {
    // Nothing under the spawn: the character stays where it is.
    mpChar->mInitPos = ZeVector3(200, 0, 0);
    mpChar->mGoalPos = ZeVector3(-1, -1, -1);
    run(0x18, 0);
    EXPECT_TRUE(mpChar->mGoalPos == mpChar->getPos());

    // The path node under the spawn: a random neighbour of it while the character is within the area.
    buildRow(5);
    mpChar->setPos(node(2)->mPos);
    run(0x18, 0);
    EXPECT_TRUE(mpChar->mGoalPos == node(1)->mPos || mpChar->mGoalPos == node(3)->mPos);
    // The spawn and its node are unchanged. The 300 the character has moved along z is what rules
    // the neighbours out.
    mpChar->setPos({200, 50, 300});
    run(0x18, 0);
    EXPECT_TRUE(mpChar->mGoalPos == mpChar->getPos()) << "the node lies farther than the patrol area";

    // Ground under the spawn comes first.
    SbcBuilder builder;
    builder.addPart();
    builder.addQuad({-1000, 0, -1000}, {-1000, 0, 1000}, {1000, 0, 1000}, {1000, 0, -1000}, 0x400);
    addStage(builder);
    // The spawn floats 80 above the new floor, and the goal must come down to height 0, so the
    // point is the ground hit and not the spawn itself.
    mpChar->mInitPos = ZeVector3(200, 80, 0);
    run(0x18, 0);
    EXPECT_LT(length(mpChar->mGoalPos - ZeVector3(200, 0, 0)), 0.5f);

    // The node a filter value finds under the character.
    mpChar->setPos(node(3)->mPos);
    // Node 3 lies at x = 300, so a goal still at the origin shows that the command wrote nothing.
    mpChar->mGoalPos = ZeVector3();
    run(0x19, 0x2);
    EXPECT_TRUE(mpChar->mGoalPos == ZeVector3()) << "no node has the bit";
    run(0x19, s32(kRouteAttr));
    EXPECT_TRUE(mpChar->mGoalPos == node(3)->mPos);
    mpChar->mGoalPos = ZeVector3();
    run(0x1A, 0);
    EXPECT_TRUE(mpChar->mGoalPos == node(3)->mPos);
    EXPECT_EQ(holds(0x01, s32(kRouteAttr)), 1);
    EXPECT_EQ(holds(0x01, 0x2), 0);
}

// The point lies 0.15 of the way back from the target: 1000 along z becomes 850. Without a target
// on the character the height stays 50; with one, its group and id add a raise.
TEST_F(ThinkCodesTest, theScatteredAimPointLiesBeforeTheTargetRaisedByItsFamily) {
    TestFighter* target = running({0, 50, 1000});
    target->mGroup = uCharacter::GroupHuman;
    mpChar->mTargetPos = target->getPos();
    run(0x0C, 0);
    EXPECT_LT(length(mpChar->mShootTargetPos - ZeVector3(0, 50, 850)), 0.5f) << "0.15 of the way back";
    mpChar->mpTarget = target;
    run(0x0C, 0);
    EXPECT_LT(length(mpChar->mShootTargetPos - ZeVector3(0, 150, 850)), 0.5f) << "a human target";
    target->mGroup = uCharacter::GroupMech;
    // These raises belong to the target and are not those of the forward aim point. Mech 19 gives
    // 200 in both, but mech 7 gives 0 here and 150 there.
    for (const auto& [id, raise] : {std::pair{u8(19), 200.0f}, {u8(22), 100.0f}, {u8(7), 0.0f}}) {
        target->mId = id;
        run(0x0C, 0);
        EXPECT_LT(length(mpChar->mShootTargetPos - ZeVector3(0, 50 + raise, 850)), 0.5f) << int(id);
    }
    // With a scatter of 100 the test measures how far the point lies from the unscattered one,
    // since its direction is not fixed.
    run(0x0C, 100);
    EXPECT_NEAR(length(mpChar->mShootTargetPos - ZeVector3(0, 50, 850)), 100.0f, 0.5f)
        << "scattered by 100, not raised from 100 on";
}

// The effect is 200 away and the model 300, and a range equal to the distance still counts. The
// effect has to be dying in the rows for the model, or the nearer effect would answer for it.
TEST_F(ThinkCodesTest, shellNearnessCountsAliveProjectilesOfBothFormsUpToTheRange) {
    EXPECT_EQ(holds(0x13, 100000), 0) << "no projectile";
    auto* model = new uShellModel08;
    ASSERT_TRUE(sUnit::spInstance->addUnit(17, model));
    model->setState(cUnit::StateAlive);
    model->setPos({0, 50, 300});
    auto* effect = new uShellEffect00;
    ASSERT_TRUE(sUnit::spInstance->addUnit(17, effect));
    effect->setState(cUnit::StateAlive);
    effect->setPos({0, 50, -200});
    const struct {
        const char* mName;
        bool mEffectAlive;
        bool mModelAlive;
        s32 mRange;
        u8 mHolds;
    } kCases[] = {
        {"the effect exactly at the range", true, true, 200, 1},
        {"just short of the effect", true, true, 199, 0},
        {"the model exactly at the range", false, true, 300, 1},
        {"just short of the model", false, true, 299, 0},
        {"a dying model is passed over", false, false, 300, 0},
    };
    for (const auto& row : kCases) {
        effect->setState(row.mEffectAlive ? cUnit::StateAlive : cUnit::StateDying);
        model->setState(row.mModelAlive ? cUnit::StateAlive : cUnit::StateDying);
        EXPECT_EQ(holds(0x13, row.mRange), row.mHolds) << row.mName;
    }
    effect->setState(cUnit::StateAlive);
    model->setState(cUnit::StateAlive);
}

TEST_F(ThinkCodesTest, targetVisibilityTestsASphereInItsPlayersViewport) {
    // Stands at the same place as the player, so the one thing that sets this target apart is that
    // no player controls it.
    TestFighter* stranger = running({0, 50, 0});
    TestFighter* player = makePlayer(0, {0, 50, 0});
    uFreeCamera camera;
    camera.mCameraPos = ZeVector3(0, 50, 1000);
    camera.mTargetPos = ZeVector3(0, 50, 2000);  // looking away from both characters
    camera.mNearPlane = 1.0f;
    camera.mFarPlane = 10000.0f;
    camera.mFov = 90.0f;
    sCamera::spInstance->setCamera(0, &camera);
    // Run after the camera is set, and again after its target changes, so the condition sees the
    // new view.
    sCamera::spInstance->move();
    const struct {
        const char* mName;
        uCharacter* mTarget;
        s32 mRadius;
        u8 mHolds;
    } kCases[] = {
        {"no target", nullptr, 2000, 0},
        {"not a player's character", stranger, 2000, 0},
        {"0 is a radius of 100, short of the near plane", player, 0, 0},
        {"short of the near plane", player, 998, 0},
        {"reaching past the near plane", player, 1010, 1},
    };
    // The near plane lies at z = 1001 and the target at z = 0 behind the camera. A radius of 998
    // ends short of the plane, and 1010 reaches past it. Radius 0 is taken as 100, which is also
    // too short.
    for (const auto& row : kCases) {
        mpThink->mpTarget = row.mTarget;
        EXPECT_EQ(holds(0x21, row.mRadius), row.mHolds) << row.mName;
    }
    camera.mTargetPos = ZeVector3(0, 50, 0);
    sCamera::spInstance->move();
    mpThink->mpTarget = player;
    EXPECT_EQ(holds(0x21, 0), 1) << "in front of the camera";
    mpThink->mpTarget = nullptr;
    // The camera is a local object, so the manager has to let go of it before the test returns.
    sCamera::spInstance->setCamera(0, nullptr);
}

TEST_F(ThinkCodesTest, shotRouteSearchesStartFromTheNearestOtherShot) {
    buildRow(5);
    mpChar->setPos({200, 0, 0});
    mpChar->mGoalPos = ZeVector3(-1, -1, -1);
    sBattle::Shot own;
    // The character's own shot lies 50 away along x, nearer than the one added later at 300. It
    // would win if owners were not compared.
    own.mpOwner = mpChar;
    own.mKind = 2;
    own.mLife = 100.0f;
    own.mPosition = ZeVector3(150, 50, 0);
    ASSERT_TRUE(sBattle::spInstance->addShot(own, false));
    // Starts as a copy and differs in kind and owner. Being of kind 1 is what keeps it from
    // serving as a reference, since it has no owner to exclude.
    sBattle::Shot other = own;
    other.mKind = 1;
    other.mpOwner = nullptr;
    ASSERT_TRUE(sBattle::spInstance->addShot(other, false));
    EXPECT_EQ(holds(0x4A, 0), 0) << "the character's own shot and a shot of kind 1 are no reference";
    EXPECT_TRUE(mpChar->mGoalPos == ZeVector3(-1, -1, -1));
    other.mKind = 2;
    other.mPosition = ZeVector3(300, 50, 0);
    ASSERT_TRUE(sBattle::spInstance->addShot(other, false));
    mpMain->game().mSingleWork.mRouteSearchCnt = 0;
    // Seen from the shot at 300, the far side of the character at 200 holds nodes 0 and 1, and
    // mode 2 takes the farther one. The goal moves although the command answers 0.
    EXPECT_EQ(run(0x13, 0), 0) << "the command answers 0";
    EXPECT_TRUE(mpChar->mGoalPos == node(0)->mPos) << "mode 2 from the shot at x = 300";
    mpChar->mGoalPos = ZeVector3(-1, -1, -1);
    mpMain->game().mSingleWork.mRouteSearchCnt = 0;
    EXPECT_EQ(holds(0x4A, 0), 1);
    EXPECT_TRUE(mpChar->mGoalPos == node(0)->mPos);
    // Cleared so the shot's position must be written by the command. The goal keeps node 0, which
    // shows that 0x08 touches the aim point alone.
    mpChar->mTargetPos = ZeVector3();
    run(0x08, 0);
    EXPECT_TRUE(mpChar->mTargetPos == other.mPosition) << "the aim point, not the wander goal";
    EXPECT_TRUE(mpChar->mGoalPos == node(0)->mPos);
}

}  // namespace
