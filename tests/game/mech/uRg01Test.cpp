/*
 * Checks the cannon mech uRg01, the models derived from it and the eight-part uRg04: property
 * pages, motions, part damage, beam and dropped pieces. The MechTest cases mostly set fields on a
 * bare mech and call its methods directly, while the CannonRigTest cases add collision walls,
 * effect files and written models. Part tests share one path: setPartsLife fills a part,
 * damagePartHook hits it through a node number, then mIsPartsBreakReq is set by hand and
 * breakParts carries the break out. Several tests write mId on a plain uRg01, because that class
 * picks its part tables by model number as well as by derived class.
 */
#include "uRg01.h"
#include "GameAreaSupport.h"
#include "MechTestSupport.h"
#include "OmTestRig.h"
#include "SbcBuilder.h"
#include "ZeProperty.h"
#include "ZePropertyTable.h"
#include "ZeRoundTrip.h"
#include "aVelderGame.h"
#include "sNetwork.h"
#include "uOmRgParts.h"
#include "uRg04.h"
#include "uShellEffectA3.h"
#include "uWp42.h"
#include "uWp4E.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using P = ZeProperty;
using U = uCharacter;

TEST_F(MechTest, CannonMechIsMadeByIdAndPublishesItsEngineLevel) {
    std::unique_ptr<uCharacter> unit;
    uRg01* cannon = nullptr;
    ASSERT_NO_FATAL_FAILURE(makeMech(uRg01::kClassId, 0x01, unit, cannon));
    EXPECT_EQ(cannon->mpResMan, &uRg01::sResMan);
    EXPECT_FLOAT_EQ(cannon->mScrAdj.mRadius, 150.0f);
    EXPECT_FLOAT_EQ(cannon->mRideCheckRange[1], 240.0f);
    EXPECT_EQ(cannon->getWeaponJoint(1), 47);
    const RigantModelFiles files = uRg01::files();
    EXPECT_STREQ(files.mpModel, "model\\rg\\rg01\\rg01");
    EXPECT_STREQ(files.mpConstraint, "tool\\Havok\\Constraint\\rg01");
    EXPECT_STREQ(files.mpEngineWed, "EG_RG0100");
    // The size is in bytes, four for each entry: 31 entries make 124.
    EXPECT_EQ(files.mEffectSize, 31u * 4u);

    ZePropertyList list;
    cannon->registerProperties(list);
    ZePropertyList base;
    // The qualified call skips the override, so this list holds the parent's rows alone. Its count
    // is the index at which the cannon's own rows must start in the full list.
    cannon->uRigant::registerProperties(base);
    ASSERT_NO_FATAL_FAILURE(expectPropertyRows(list, base.count(),
                                               {{"Rg01", P::TypePageBegin, P::FlagNoWrite | P::FlagSection},
                                                {"Rg01 Param", P::TypePageBegin, P::FlagNoWrite},
                                                {"mAccele", P::TypeS32, 0},
                                                {"", P::TypePageEnd, P::FlagNoWrite},
                                                {"mResMan", P::TypeClass, 0},
                                                {"", P::TypePageEnd, P::FlagNoWrite}}));
    // A value the copy would not have by itself, so finding it there shows that it passed through
    // the round trip.
    cannon->mEngine.mLevel = 777;
    uRg01 copy;
    ASSERT_NO_FATAL_FAILURE(roundTrip(*cannon, copy, "Mech"));
    EXPECT_EQ(copy.mEngine.mLevel, 777);
}

TEST_F(MechTest, EachModelsOwnPagesFollowItsParentsList) {
    using Row = ZePropertyRow;
    // Both values carry FlagNoWrite, as page rows are structure without data. FlagSection marks
    // just the outermost page of a model.
    constexpr u16 kPage = P::FlagNoWrite | P::FlagSection;
    constexpr u16 kParam = P::FlagNoWrite;
    // Builds the rows a model adds after its parent's. The inner parameter page closes before
    // mResMan, which therefore belongs to the outer page: five rows, or six with mAccele.
    const auto model = [](const char* page, const char* param, bool accele) {
        std::vector<Row> rows = {{page, P::TypePageBegin, kPage}, {param, P::TypePageBegin, kParam}};
        if (accele)
            rows.push_back({"mAccele", P::TypeS32, 0});
        rows.insert(
            rows.end(),
            {{"", P::TypePageEnd, kParam}, {"mResMan", P::TypeClass, 0}, {"", P::TypePageEnd, kParam}});
        return rows;
    };
    // The online models nest a third page inside the parameter page, so two page ends come before
    // mResMan and one after it, thirteen rows in all.
    const auto online = [](const char* page, const char* param) {
        return std::vector<Row>{{page, P::TypePageBegin, kPage},
                                {param, P::TypePageBegin, kParam},
                                {"Online", P::TypePageBegin, kParam},
                                {"mIsHeadLightEfcReq", P::TypeBool, 0},
                                {"mIsHeadLightEfc", P::TypeBool, 0},
                                {"mIsTeamLightEfcReq", P::TypeBool, 0},
                                {"mIsTeamLightEfc", P::TypeBool, 0},
                                {"mTeamLightEfcType", P::TypeS8, 0},
                                {"mTeamLightEfcChangeTimer", P::TypeF32, 0},
                                {"", P::TypePageEnd, kParam},
                                {"", P::TypePageEnd, kParam},
                                {"mResMan", P::TypeClass, 0},
                                {"", P::TypePageEnd, kParam}};
    };
    struct Case {
        const char* name;
        std::unique_ptr<uRigant> mech;
        // Registers the direct parent's rows without virtual dispatch. The parent differs by case:
        // uRg80 is measured against uRg30 and uRg84 against uRg34, not against uRg01, so a wrong
        // parent here would shift the expected start.
        void (*parent)(uRigant&, ZePropertyList&);
        std::vector<Row> rows;
        const cResMan* set;
    };
    Case cases[] = {
        {"uRg30", std::make_unique<uRg30>(),
         [](uRigant& m, ZePropertyList& l) { static_cast<uRg01&>(m).uRg01::registerProperties(l); },
         model("Rg30", "Rg30 Param", false), &uRg30::sResMan},
        {"uRg34", std::make_unique<uRg34>(),
         [](uRigant& m, ZePropertyList& l) { static_cast<uRg01&>(m).uRg01::registerProperties(l); },
         model("Rg34", "Rg34 Param", false), &uRg34::sResMan},
        {"uRg51", std::make_unique<uRg51>(),
         [](uRigant& m, ZePropertyList& l) { static_cast<uRg01&>(m).uRg01::registerProperties(l); },
         online("uRg51", "uRg51 Param"), &uRg51::sResMan},
        {"uRg80", std::make_unique<uRg80>(),
         [](uRigant& m, ZePropertyList& l) { static_cast<uRg30&>(m).uRg30::registerProperties(l); },
         online("uRg80", "uRg80 Param"), &uRg80::sResMan},
        {"uRg84", std::make_unique<uRg84>(),
         [](uRigant& m, ZePropertyList& l) { static_cast<uRg34&>(m).uRg34::registerProperties(l); },
         online("uRg84", "uRg84 Param"), &uRg84::sResMan},
        {"uRg04", std::make_unique<uRg04>(),
         [](uRigant& m, ZePropertyList& l) { m.uRigant::registerProperties(l); },
         model("Rg04", "Rg04 Param", true), &uRg04::sResMan},
        {"uRg54", std::make_unique<uRg54>(),
         [](uRigant& m, ZePropertyList& l) { static_cast<uRg04&>(m).uRg04::registerProperties(l); },
         online("uRg54", "uRg54 Param"), &uRg54::sResMan},
    };
    // The mech's full list must be the parent's rows followed by exactly the rows of the case.
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZePropertyList list;
        c.mech->registerProperties(list);
        ZePropertyList base;
        c.parent(*c.mech, base);
        ASSERT_NO_FATAL_FAILURE(expectPropertyRows(list, base.count(), c.rows));
        // The last row closes the outer page, so the one before it is the model's own mResMan.
        // Parents register a row of that name too, and this checks that the last one refers to the
        // set of the model's own class.
        EXPECT_EQ(list.at(list.count() - 2)->getObject(), c.set);
    }
    // The eight-part mech's engine level and the online option cannon's light wait survive an XML trip.
    uRg04 eight;
    eight.mEngine.mLevel = 733;
    uRg04 eightCopy;
    roundTrip(eight, eightCopy, "Mech");
    EXPECT_EQ(eightCopy.mEngine.mLevel, 733);
    uRg84 option;
    // Differs from -1, the value a new mech starts with, so a lost field would show.
    option.mOnline.mTeamLightEfcType = 3;
    option.mOnline.mTeamLightEfcChangeTimer = 1.5f;
    uRg84 optionCopy;
    roundTrip(option, optionCopy, "Mech");
    EXPECT_EQ(optionCopy.mOnline.mTeamLightEfcType, 3);
    EXPECT_FLOAT_EQ(optionCopy.mOnline.mTeamLightEfcChangeTimer, 1.5f);
}

TEST_F(MechTest, CannonWalksBackwardFromMoreThanThreeQuartersOfAHalfTurn) {
    struct Case {
        // A half turn is 2048 units, and three quarters of it are 1536, or 135 degrees.
        f32 units;  // the stick's angle from the facing, 4096 a turn
        bool run;
        u16 motion;
    };
    // The two walking cases lie one unit apart around the limit: 1536.3 still gives the forward
    // motion 16, 1537.3 the backward motion 17. Running uses 20 and 21 with the same split.
    const Case cases[] = {
        {1537.3f, false, 17}, {1536.3f, false, 16}, {1537.3f, true, 21}, {100.0f, true, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        uRg01 mech;
        mech.mTargetPos = {0.0f, 0.0f, -1000.0f};  // the stick's forward is +z
        // Turns units into radians, so 1024 units are a quarter turn. An angle of zero makes the
        // move vector point along +z.
        const f32 a = c.units * 6.2831855f / 4096.0f;
        mech.mMoveVec = {std::sin(a), 0.0f, std::cos(a)};
        // Zero marks the first pass of the action, the one that picks the motion. The action then
        // moves the counter to 1, which is checked below.
        mech.mRno3 = 0;
        if (c.run)
            mech.actRun();
        else
            mech.actWalk();
        EXPECT_EQ(mech.getMotion(0).mMotionNo, c.motion);
        EXPECT_EQ(mech.mActionCategory, c.run ? 9 : 2);
        // The blend is the size of sine plus cosine. At 100 units it is about 0.153 + 0.988 =
        // 1.141, so it may exceed one; near 1536 units the two cancel and it drops almost to zero.
        EXPECT_NEAR(mech.getMotion(0).mBlend, std::fabs(std::sin(a) + std::cos(a)), 1e-5f);
        EXPECT_EQ(mech.mRno3, 1);
    }
}

TEST_F(MechTest, CannonArmourShowsThirdsAndTheOptionBodyHalves) {
    struct Case {
        u8 model;
        s32 life;
        bool intact;
        bool damaged;
        bool torn;
    };
    // With a full life of 30, the cannon is intact down to 20, damaged from 19 to 10 and torn from
    // 9. The option body has one limit, at 15: 14 is already damaged, and even 1 is not torn.
    const Case cases[] = {{0x01, 20, true, false, false}, {0x01, 19, false, true, false},
                          {0x01, 10, false, true, false}, {0x01, 9, false, false, true},
                          {0x34, 15, true, false, false}, {0x34, 14, false, true, false},
                          {0x34, 1, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.model) << " at " << c.life);
        uRg01 mech;
        mech.mId = c.model;
        mech.setPartsLife(2, 30);
        // Node 3 belongs to part 2, the armour. The hit is whatever brings 30 down to the life
        // wanted, for example 11 for a life of 19.
        EXPECT_TRUE(mech.damagePartHook(3, 30 - c.life, 0, 0));
        EXPECT_EQ(mech.isPartsDisp(53), c.intact);
        EXPECT_EQ(mech.isPartsDisp(54), c.damaged);
        EXPECT_EQ(mech.isPartsDisp(55), c.torn);
        // These bits stay on in each of the damage states; they go at the cannon's break, which
        // the second loop covers.
        EXPECT_TRUE(shows(mech, {3, 6, 7, 8}, true));
    }
    // The break: the whole armour goes, bit 66 stays; the option body keeps state 2.
    for (const u8 model : {u8(0x01), u8(0x34)}) {
        SCOPED_TRACE(int(model));
        uRg01 mech;
        mech.mId = model;
        mech.setPartsLife(2, 30);
        // The hit takes the whole life. That raises the moment flag, but the test still sets the
        // break request itself before calling breakParts.
        EXPECT_TRUE(mech.damagePartHook(3, 30, 0, 0));
        EXPECT_EQ(mech.mMomentFlag & 0x4000000u, 0x4000000u);
        mech.mIsPartsBreakReq[2] = true;
        mech.breakParts();
        const bool option = model == 0x34;
        EXPECT_EQ(mech.isPartsDisp(66), !option);
        EXPECT_EQ(mech.isPartsDisp(55), option);
        EXPECT_EQ(shows(mech, {3, 6, 7, 8}, true), option);
        // Bit 0x400 stands for part 2 in the synchro flags, and both models set it even though
        // they hide different bits.
        EXPECT_EQ(mech.mSynchroFlag & 0x400u, 0x400u);
    }
}

// The flags are worked out from mIsPartsBreakEnd when a check method is called, so each change to
// that array needs a new call before its flag is read.
TEST_F(MechTest, CannonPartsBreakFlagsAndCore) {
    uRg01 mech;
    for (u32 part : {0u, 1u})
        mech.mIsPartsBreakEnd[part] = true;
    mech.checkMovePartsBreak();
    EXPECT_FALSE(mech.mIsMovePartsBreak) << "two of the four";
    // A third broken part tips both the move and the jump flag. The durability flag ignores these
    // parts and waits for part 2.
    mech.mIsPartsBreakEnd[4] = true;
    mech.checkMovePartsBreak();
    mech.checkJumpPartsBreak();
    mech.checkDurabilityPartsBreak();
    EXPECT_TRUE(mech.mIsMovePartsBreak && mech.mIsJumpPartsBreak);
    EXPECT_FALSE(mech.mIsDurabilityPartsBreak);
    // The core behind the armour.
    mech.setPartsLife(5, 100);
    // Node 11 leads to the core, part 5. While the armour stands the hit is accepted with true,
    // yet the core keeps all of its 100.
    EXPECT_TRUE(mech.damagePartHook(11, 30, 0, 0));
    EXPECT_EQ(mech.getPartsLife(5), 100);
    mech.mIsPartsBreakEnd[2] = true;
    mech.checkDurabilityPartsBreak();
    EXPECT_TRUE(mech.mIsDurabilityPartsBreak);
    // With the armour gone the same hit answers false, and passing 2 as the third argument makes
    // it answer true. Together the two calls take 60, leaving 40.
    EXPECT_FALSE(mech.damagePartHook(11, 30, 0, 0));
    EXPECT_TRUE(mech.damagePartHook(11, 30, 2, 0));
    EXPECT_EQ(mech.getPartsLife(5), 40);
    // A leg part below half shows its damaged look.
    mech.setPartsLife(3, 10);
    // Node 4 belongs to part 3. A hit of 6 leaves 4 of 10, below the half of 5, so one group of
    // bits is swapped for the other.
    EXPECT_TRUE(mech.damagePartHook(4, 6, 0, 0));
    EXPECT_TRUE(shows(mech, {20, 41, 42, 50}, false) && shows(mech, {57, 58, 59}, true));
    EXPECT_TRUE(mech.damagePartHook(40, 6, 0, 0));  // no part of its own
}

TEST_F(MechTest, BeamRequestsAddTheirIntervalAndTheBeamEndsAtItsRange) {
    uRg01 mech;
    EXPECT_TRUE(mech.canFireBeam());
    mech.requestBeam();
    // Each request adds 120 to the interval rather than restarting it, so two of them give 240.
    mech.requestBeam();
    EXPECT_FLOAT_EQ(mech.mBeamInterval, 240.0f);
    EXPECT_TRUE(mech.hasSubAction1());
    EXPECT_FALSE(mech.canFireBeam());
    // The timer falls by one a call. After 239 calls 1 is left and the beam is still held back;
    // the next call frees it.
    for (u32 i = 0; i < 239; ++i)
        mech.updateModelTimer1();
    EXPECT_FALSE(mech.canFireBeam());
    mech.updateModelTimer1();
    EXPECT_TRUE(mech.canFireBeam());
    mech.clearSubAction1();
    EXPECT_FALSE(mech.hasSubAction1());

    // The target lies at 3000, twice the beam's reach, so the end must be cut at 1500 from the
    // origin.
    mech.mTargetPos = {0.0f, 0.0f, 3000.0f};
    mech.runSubAction1();  // over open ground, from the origin without a model
    // The end travels to the peers in the vector beside the target position, which stays the target.
    EXPECT_NEAR(mech.mShootTargetDir.z, 1500.0f, 1e-3f);
    EXPECT_NEAR(mech.mShootTargetDir.x, 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(mech.mShootTargetPos.z, 0.0f);
    EXPECT_EQ(mech.mShotReq2 & 0x80, 0x80);
    cUnit* shellUnit = sUnit::spInstance->getLine(17).getTop();
    ASSERT_NE(shellUnit, nullptr);
    auto* shell = zeCast<uShellEffectA3>(shellUnit);
    ASSERT_NE(shell, nullptr);
    EXPECT_NEAR(shell->getPos().z, 1700.0f, 1e-3f) << "200 beyond the end";
    // The unit must leave its line before it is deleted, or the list would keep a pointer to freed
    // memory.
    sUnit::spInstance->removeUnit(shellUnit);
    delete shellUnit;
}

TEST_F(MechTest, CannonAnswersAndFlinches) {
    uRg01 mech;
    EXPECT_EQ(mech.getPartsNum(), 6u);
    EXPECT_EQ(mech.getCockpitJoint(), 67);
    EXPECT_EQ(mech.getRunMotion(), 16);
    EXPECT_FLOAT_EQ(mech.getFootEffectScale(), 100.0f);
    u16 motion = 0;
    ZeVector3 offset;
    mech.getBoardingMotion(motion, offset, 0x8000);
    // The third argument picks the side: 0x8000 gives 2129 and 0 gives 2131. Ride wait type 2
    // replaces the first of these with 2132.
    EXPECT_EQ(motion, 2129);
    mech.getBoardingMotion(motion, offset, 0);
    EXPECT_EQ(motion, 2131);
    EXPECT_FLOAT_EQ(offset.x, 75.36f);
    mech.mRideWaitType = 2;
    mech.getBoardingMotion(motion, offset, 0x8000);
    EXPECT_EQ(motion, 2132);
    EXPECT_EQ(mech.getStandUpMotion(), 127);
    struct Flinch {
        f32 angle;
        u16 first;
        u16 second;
        f32 weight;
    };
    // A direction is shown by two blended motions, the weight being the share of the second. At
    // 180 degrees motion 143 stands alone, with 142 at weight 0; at 135 degrees both count half.
    // The negative angle of -45 degrees uses the other pair, 138 and 139, again at half.
    for (const Flinch& f : {Flinch{-0.7853982f, 138, 139, 0.5f}, Flinch{2.3561945f, 143, 142, 0.5f},
                            Flinch{3.1415927f, 143, 142, 0.0f}}) {
        SCOPED_TRACE(f.angle);
        EXPECT_TRUE(mech.startDirectionalFlinch(f.angle));
        EXPECT_EQ(mech.getMotion(0).mMotionNo, f.first);
        EXPECT_EQ(mech.getMotion(1).mMotionNo, f.second);
        EXPECT_NEAR(mech.getMotion(1).mBlend, f.weight, 1e-5f);
    }
}

TEST_F(MechTest, CannonFamilyClassesByIdWithTheirParentsAndFiles) {
    struct Case {
        u32 id;
        const ZeClassInfo* parent;
        u8 model;
        RigantModelFiles files;
        // Counted in entries, while the file record holds bytes, so the check multiplies by four.
        u32 effects;
        f32 deathDelay;
        f32 deathWait;
    };
    // The model number is also the third and fourth hex digit of the class id: 0x02510000 is model
    // 0x51. The online models 0x80 and 0x84 derive from 0x30 and 0x34, but 0x51 derives directly
    // from the cannon.
    const Case cases[] = {{0x02300000, &uRg01::sClassRecord, 0x30, uRg30::files(), 21, 60.0f, 75.0f},
                          {0x02340000, &uRg01::sClassRecord, 0x34, uRg34::files(), 26, 45.0f, 30.0f},
                          {0x02510000, &uRg01::sClassRecord, 0x51, uRg51::files(), 39, 45.0f, 30.0f},
                          {0x02800000, &uRg30::sClassRecord, 0x80, uRg80::files(), 30, 45.0f, 30.0f},
                          {0x02840000, &uRg34::sClassRecord, 0x84, uRg84::files(), 33, 45.0f, 30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.model));
        std::unique_ptr<uCharacter> unit;
        uRg01* mech = nullptr;
        ASSERT_NO_FATAL_FAILURE(makeMech(c.id, c.model, unit, mech));
        EXPECT_TRUE(ZeClassInfo::isKindOf(unit.get(), c.parent));
        EXPECT_EQ(c.files.mEffectSize, c.effects * 4u);
        // The whole family shares the cannon's archive and hit data, although models and motions
        // can come from other folders.
        EXPECT_STREQ(c.files.mpArchive, "rg01");
        EXPECT_STREQ(c.files.mpHit, "collision\\rg\\rg01\\rg01");
        EXPECT_FLOAT_EQ(mech->getDeathDelay(), c.deathDelay);
        EXPECT_FLOAT_EQ(mech->getDeathWait(), c.deathWait);
        const bool option = c.model == 0x34 || c.model == 0x84;
        // The second sound file exists just for the option cannons, 0x34 and its online form 0x84.
        EXPECT_EQ(c.files.mpSound[1] != nullptr, option);
        char page[16];
        // The two offline models name their page without the leading u, the online ones with it:
        // Rg30 but uRg80. The name must match the registered row letter for letter.
        std::snprintf(page, sizeof(page), c.model == 0x30 || c.model == 0x34 ? "Rg%02X" : "uRg%02X", c.model);
        EXPECT_TRUE(hasEntry(*mech, page)) << page;
    }
    EXPECT_STREQ(uRg80::files().mpModel, "model\\rg\\rg80\\rg80");
    EXPECT_STREQ(uRg84::files().mpMotion, "motion\\rg\\rg34\\rg34_mot");
    uRg84 online;
    EXPECT_EQ(online.getSplashEffectId8(), 0x050001B5u);
    EXPECT_EQ(online.mOnline.mTeamLightEfcType, -1);
}

TEST_F(MechTest, EnemyCannonOnTheSpecialStageTunesOnlyItsFirstWeapon) {
    for (const bool special : {true, false}) {
        SCOPED_TRACE(special ? "stage 0x123" : "another stage");
        // The stage number sits above the low byte, so 0x123 is stored as 0x12300. Stage 0x124
        // acts as the neighbour that must change nothing.
        aVelderGame::mMissionStageNo = (special ? 0x123u : 0x124u) << 8;
        Unbound<uRg30> mech;
        mech.mControlStatus = U::ControlEnemy;
        std::unique_ptr<uCharacter> first(uCharacter::createByClassId(0x04420000));
        std::unique_ptr<uCharacter> second(uCharacter::createByClassId(0x044E0000));
        auto* laser = zeCast<uWeapon>(first.get());
        auto* other = zeCast<uWeapon>(second.get());
        ASSERT_NE(laser, nullptr);
        ASSERT_NE(other, nullptr);
        // Remembered before init, because the tuning shows as a switch of the weapon's table
        // pointer.
        const cWeaponParam* ownTable = laser->mpParamTable;
        // The laser goes in slot 1 and the other weapon in slot 3, so the test can tell a change
        // to the first weapon from one to all of them.
        mech.mpWp[1] = laser;
        mech.mpWp[3] = other;
        mech.init();
        EXPECT_EQ(laser->mpParamTable != ownTable, special);
        EXPECT_EQ(other->mpParamTable, uWp4E::kParam) << "only the first";
        EXPECT_EQ((mech.mUCharFlag0 & (1u << 30)) != 0, special);
        // On the special stage init also switches the jump off, and raises flag bit 30.
        EXPECT_EQ(mech.mJump.mRno == cJump::PhaseOff, special);
        if (special) {
            EXPECT_EQ(mech.mCharParam.mDetectionRange, 50000);
        }
        // The weapons belong to the two unique_ptrs, which are declared after the mech and so
        // destroyed before it. Emptying the slots keeps the mech from holding pointers to deleted
        // weapons when its own destructor runs.
        mech.mpWp[1] = mech.mpWp[3] = nullptr;
    }
}

TEST_F(MechTest, EnemyCannonRaisesItsReactionBitForNinetyFrames) {
    uRg30 mech;
    mech.mRno0 = U::RoutineUpdate;
    mech.mRno1 = 3;
    mech.mRno2 = 0;
    mech.mRno3 = 0;
    // Run from its first step, this handler loads the reaction timer with 90.
    mech.modeHandler3();
    EXPECT_FLOAT_EQ(mech.mHitReactionTimer, 90.0f);
    // Leaves mode 3, so the countdown below has to go on in another mode and the handler cannot
    // load the timer again.
    mech.mRno1 = 9;
    u32 raised = 0;
    for (u32 i = 0; i < 100; ++i) {
        // Cleared before each frame, since a raised bit would otherwise stay and be counted again.
        // Of 100 frames, 90 raise it, and the timer then rests at zero instead of going negative.
        mech.mMomentFlag &= ~uRg30::kMomentReaction;
        mech.runMode();
        raised += (mech.mMomentFlag & uRg30::kMomentReaction) ? 1u : 0u;
    }
    EXPECT_EQ(raised, 90u);
    EXPECT_FLOAT_EQ(mech.mHitReactionTimer, 0.0f);
    // The collision mask depends on the shared network state, not on the mech, so the flags are
    // put back to zero for the offline check.
    sNetwork::spInstance->mNetFlags = u32(sNetwork::NetFlagOnline);
    EXPECT_EQ(mech.getCollisionMask(), 0x106000u);
    sNetwork::spInstance->mNetFlags = 0;
    EXPECT_EQ(mech.getCollisionMask(), 0x18B400u);
}

TEST_F(MechTest, OptionBodyArmourIsDamagedBelowHalfAndRemovedAtItsBreak) {
    uRg34 mech;
    // A new mech already shows the intact set. Bit 55 belongs to it here, while on the plain
    // cannon the same bit shows torn armour, so bit numbers have no meaning across models.
    EXPECT_TRUE(shows(mech, {2, 7, 55, 59}, true) && shows(mech, {47, 48, 62, 66}, false));
    mech.setPartsLife(2, 30);
    // The hits add up: 15 leaves exactly half and changes nothing, 1 more leaves 14 and swaps the
    // sets, and 13 more leaves 1 with the same look.
    EXPECT_TRUE(mech.damagePartHook(3, 15, 0, 0));
    EXPECT_TRUE(shows(mech, {2, 7, 55, 59}, true)) << "at half";
    EXPECT_TRUE(mech.damagePartHook(3, 1, 0, 0));
    EXPECT_TRUE(shows(mech, {2, 7, 55, 59}, false) && shows(mech, {47, 48, 62, 66}, true));
    EXPECT_TRUE(mech.damagePartHook(3, 13, 0, 0));
    EXPECT_TRUE(shows(mech, {47, 48, 62, 66}, true)) << "never the cannon's states by damage";
    // Five points against a life of 1, so the hit is larger than what is left. The break
    // afterwards hides both sets.
    EXPECT_TRUE(mech.damagePartHook(3, 5, 0, 0));
    mech.mIsPartsBreakReq[2] = true;
    mech.breakParts();
    EXPECT_TRUE(shows(mech, {2, 7, 55, 59, 47, 48, 62, 66}, false));
    // The side parts keep their fixed bits through their states.
    mech.setPartsLife(1, 10);
    // Node 2 belongs to part 1, and 6 of its 10 points bring it below half.
    EXPECT_TRUE(mech.damagePartHook(2, 6, 0, 0));
    EXPECT_TRUE(shows(mech, {17, 19, 49, 52}, true) && shows(mech, {27, 43}, false));
    EXPECT_EQ(mech.getRideWaitMotion(), 195);
    EXPECT_EQ(mech.getShockEffectId(), 257u);
}

}  // namespace

namespace {

/// The cannon mechs over the shared device.
class CannonRigTest : public OmTestRig {
protected:
    static constexpr u32 kShellLine = 17;

    // The leftover shells and the stage water are cleared first, while the rig they live in still
    // stands; the base class takes it down last.
    void TearDown() override {
        takeEffects(kShellLine);
        setStageWater(false);
        OmTestRig::TearDown();
    }
};

TEST_F(CannonRigTest, BeamStopsOneFiftyOffAWallAlongItsNormal) {
    SbcBuilder builder;
    builder.addPart();
    const ZeVector3 a(-1000.0f, -1000.0f, 10.0f), b(1000.0f, -1000.0f, 10.0f), c(1000.0f, 1000.0f, 10.0f),
        d(-1000.0f, 1000.0f, 10.0f);
    // The order a, d, c, b sets the facing: the edges a to d (+y) and a to c (+x, +y) have a cross
    // product along -z, towards the mech at the origin.
    builder.addQuad(a, d, c, b, 0x400);  // facing the mech
    StaticWorld world(builder);
    ASSERT_NE(world.mSystem.addList(world.mMesh.get(), 2, true), nullptr) << "the beam's list";
    uRg01 mech;
    mech.mTargetPos = {0.0f, 0.0f, 3000.0f};
    mech.runSubAction1();
    // The offset follows the wall's normal and not the beam: 10 - 150 = -140, which here lies
    // behind the beam's own start.
    EXPECT_NEAR(mech.mShootTargetDir.z, -140.0f, 1e-2f) << "10 away, then 150 along the normal";
    EXPECT_NEAR(mech.mShootTargetDir.x, 0.0f, 1e-3f);
    EXPECT_NEAR(mech.mShootTargetDir.y, 0.0f, 1e-3f);
}

TEST_F(CannonRigTest, DeepUnderWaterEachModelRequestsOneBeamEffect) {
    writeEffects({0x05000093, 0x050001A6});
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    // Effects are compared by file name, so the ids are turned into names once, up front.
    const std::string plain = effectFile(0x05000093);
    const std::string deep = effectFile(0x050001A6);
    struct Case {
        const char* name;
        // A factory instead of a finished mech, so that each mech is built after the water of its
        // case is set. The lambdas for derived classes spell out their return type, because a
        // plain function pointer needs an exact match.
        std::unique_ptr<uRg01> (*make)();
        bool water;
        std::vector<std::string> effects;
    };
    const Case cases[] = {
        {"cannon on dry ground", [] { return std::make_unique<uRg01>(); }, false, {plain}},
        {"cannon deep down", [] { return std::make_unique<uRg01>(); }, true, {deep}},
        {"online cannon deep down",
         []() -> std::unique_ptr<uRg01> { return std::make_unique<uRg51>(); },
         true,
         {deep}},
        {"tuned cannon deep down",
         []() -> std::unique_ptr<uRg01> { return std::make_unique<uRg30>(); },
         true,
         {plain}},
        {"online tuned cannon deep down",
         []() -> std::unique_ptr<uRg01> { return std::make_unique<uRg80>(); },
         true,
         {plain}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setStageWater(c.water, 500.0f);
        std::unique_ptr<uRg01> mech = c.make();
        mech->mTargetPos = {0.0f, 0.0f, 3000.0f};
        mech->runSubAction1();
        // Comparing the whole list also proves the count: one effect, with neither a second one
        // nor both kinds at once. uRg30 and uRg80 keep the plain effect even in deep water.
        EXPECT_EQ(takeEffects(18), c.effects);
        takeEffects(kShellLine);
    }
}

TEST_F(CannonRigTest, BrokenPartsDropTheirModelsPiecesAtTheirJoints) {
    constexpr const char* kModel = "model\\rg\\rg01\\test";
    // As every joint has its own height, the height of a piece tells which joint it was dropped
    // at.
    writeModel(kModel, 70);  // each joint 10 above the one before
    using Pieces = std::vector<std::pair<u8, u8>>;
    // Thirteen pieces, 0 to 12. The leg list is the same with piece 20 added at the end, and the
    // comparison is sensitive to order.
    Pieces arm;
    for (u8 i = 0; i <= 12; ++i)
        arm.emplace_back(i, 0);
    Pieces leg = arm;
    leg.emplace_back(20, 0);
    struct Case {
        u8 model;
        u32 part;
        Pieces pieces;
        f32 height;  // of the part's joint
        u32 link;
    };
    const Case cases[] = {
        {0x01, 0, arm, 590.0f, 0x1000},
        {0x34, 0, {{3, 0}, {7, 1}}, 590.0f, 0x1000},
        {0x30, 2, {{13, 2}}, 230.0f, 0x400},
        {0x84, 2, {{0, 1}, {1, 0}, {8, 1}, {9, 1}, {10, 1}, {11, 1}, {12, 1}}, 230.0f, 0x400},
        {0x51, 3, leg, 620.0f, 0x4000},
        {0x34, 4, {{4, 1}}, 610.0f, 0x2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.model) << " part " << c.part);
        uRg01 mech;
        mech.mId = c.model;
        ASSERT_TRUE(mech.loadModel(kModel));
        mech.setPos({0.0f, 0.0f, 0.0f});
        // Local matrices come before world matrices, which build on them. Without this step the
        // joints would have no valid heights to drop the pieces at.
        mech.updateLocalMatrix();
        mech.updateWorldMatrix();
        // Starts from zero so that the final check sees exactly the one bit belonging to the
        // broken part.
        mech.mSynchroFlag = 0;
        mech.mIsPartsBreakReq[c.part] = true;
        mech.breakParts();
        EXPECT_FALSE(mech.mIsPartsBreakReq[c.part]);
        std::vector<f32> heights;
        EXPECT_EQ(takePieces(&heights), c.pieces);
        for (f32 height : heights)
            EXPECT_NEAR(height, c.height, 1e-3f);
        EXPECT_EQ(mech.mSynchroFlag, c.link);
    }
}

TEST_F(CannonRigTest, ShortModelsAndOutOfRangeInputStayInsideTheMech) {
    constexpr const char* kShort = "model\\rg\\rgfe\\short";
    writeModel(kShort, 10);  // none of the joints 20, 22, 28, 46-50 or 55
    struct Case {
        const char* name;
        uRigant* (*make)();
    };
    // These factories hand over raw pointers, so the test has to remove and delete each mech
    // itself at the end of the loop.
    const Case cases[] = {{"cannon", []() -> uRigant* { return new Unbound<uRg01>; }},
                          {"option cannon", []() -> uRigant* { return new Unbound<uRg34>; }},
                          {"eight-part", []() -> uRigant* { return new Unbound<uRg04>; }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uRigant* mech = c.make();
        ASSERT_TRUE(mech->loadModel(kShort));
        mech->mUCharFlag0 |= U::Flag0NoCull;
        ASSERT_TRUE(sUnit::spInstance->addUnit(kObjectLine, mech));
        frame();  // the start: chains and mounts on joints the model lacks
        ASSERT_EQ(mech->getState(), cUnit::StateAlive);
        mech->mStatus |= uRigant::kStatusPiloted;
        mech->mControlStatus = U::ControlPlayer;
        // Category 2 is the one actWalk sets, so the piloted frames run as a walking mech.
        mech->mActionCategory = 2;
        mech->mTargetPos = {0.0f, 1000.0f, 1000.0f};
        frame(3);  // the engine on a missing joint, the aim without its joint
        // True for the two cannons, as uRg34 derives from uRg01. The eight-part mech derives from
        // uRigant directly and skips the beam.
        if (auto* cannon = zeCast<uRg01>(mech)) {
            cannon->runSubAction1();
            EXPECT_NEAR(cannon->mShootFirePos[7].x, 0.0f, 1e-6f) << "the beam starts at the origin";
            takeEffects(17);
        }
        for (u32 part = 0; part < U::kPartsNum; ++part)
            mech->mIsPartsBreakReq[part] = true;
        mech->breakParts();
        // Requests are set for every slot, but breakParts handles those below getPartsNum. The
        // higher ones must still be set afterwards, which shows that they were not touched.
        for (u32 part = 0; part < U::kPartsNum; ++part)
            EXPECT_EQ(mech->mIsPartsBreakReq[part], part >= mech->getPartsNum()) << part;
        // The nodes range from small to far beyond any table. Each must answer true, and none may
        // index outside the part data.
        for (const u32 node : {0u, 12u, 18u, 40u, 255u, 100000u})
            EXPECT_TRUE(mech->damagePartHook(node, 100, 1, 0)) << node;
        mech->setPartGroup(7, false);
        u32 pieces = 0;
        // Walks all 32 lines, since a piece could have landed on any of them.
        for (u32 line = 0; line < 32; ++line) {
            for (cUnit* unit = sUnit::spInstance->getLine(line).getTop(); unit; unit = unit->getNext())
                pieces += zeCast<uOmRgParts>(unit) ? 1u : 0u;
        }
        EXPECT_EQ(pieces, 0u) << "no joint to drop a piece at";
        // One more frame after the breaks and hits, to see that the mech still updates and stays
        // alive.
        frame();
        EXPECT_EQ(mech->getState(), cUnit::StateAlive);
        sUnit::spInstance->removeUnit(mech);
        delete mech;
    }
}

}  // namespace
