/*
 * Checks the family of mech thinks, first by rules that many members share, then by tests of
 * single models. The shared tests walk a table of member ids, or use thinks whose hit category the
 * test sets, and compare damage, down and standby answers. The model tests call `checkCondition`
 * and `execCommand` directly, or run whole steps and compare the requests as text, a pair of
 * numbers for a request and `-` for none. `step()` works on the current mech and think, so a test
 * makes both, places the player and calls `fightPlayer` before it steps through a battle.
 */
#include "MechThinkSupport.h"
#include "ZeProperty.h"
#include "cPlayer.h"
#include "cThinkEmRg00.h"
#include "cThinkEmRg01.h"
#include "cThinkEmRg03.h"
#include "cThinkEmRg04.h"
#include "cThinkEmRg06.h"
#include "cThinkEmRg30.h"
#include "cThinkEmRg31.h"
#include "cThinkEmRg33.h"
#include "cThinkEmRg40.h"
#include "cThinkEmRgE0.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "uCtrlEnemy.h"
#include "uOmMovePillar.h"
#include "uRg00.h"
#include "uRg01.h"
#include "uRg03.h"
#include "uRg06.h"
#include "uRg32.h"
#include "uRg33.h"
#include "uRg40.h"
#include "uRg41.h"
#include "uRg42.h"
#include "uRgE0.h"
#include "uShellEffect.h"
#include "uShellModel.h"
#include "uWeapon.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using C = uCharacter;
using E = cThinkEnemy;
constexpr u16 kNone = cThink::kNoAction;
constexpr u32 kBattleHold = 0x8000000;  // the system flag that holds a boss battle back

struct Member {
    const char* mpName;
    // Bits 8 to 15 hold the model number: 0x1a023200 shifted right by 8 and cut to a byte is 0x32.
    // The test of the crossing shells builds its mech that way.
    u32 mId;
    const char* mpPage;  // null: no page of its own
};

// The tests that loop over the whole family take their members from here, so a new member needs a
// row, and also an entry in the id lists inside those tests wherever it differs from the rest.
// Model 13 names the page of model 03 because it derives from that class and adds no page.
const Member kMembers[] = {
    {"cThinkEmRg00", 0x1a020000, "ThinkEmRg00"}, {"cThinkEmRg01", 0x1a020100, "ThinkEmRg01"},
    {"cThinkEmRg03", 0x1a020300, "ThinkEmRg03"}, {"cThinkEmRg13", 0x1a021300, "ThinkEmRg03"},
    {"cThinkEmRg04", 0x1a020400, nullptr},       {"cThinkEmRg05", 0x1a020500, nullptr},
    {"cThinkEmRg06", 0x1a020600, nullptr},       {"cThinkEmRg16", 0x1a021600, nullptr},
    {"cThinkEmRg30", 0x1a023000, nullptr},       {"cThinkEmRg31", 0x1a023100, nullptr},
    {"cThinkEmRg32", 0x1a023200, "ThinkEmRg32"}, {"cThinkEmRg33", 0x1a023300, nullptr},
    {"cThinkEmRg34", 0x1a023400, "ThinkEmRg34"}, {"cThinkEmRg40", 0x1a024000, nullptr},
    {"cThinkEmRg41", 0x1a024100, nullptr},       {"cThinkEmRg42", 0x1a024200, "ThinkEmRg42"},
    {"cThinkEmRgE0", 0x1a02e000, nullptr},       {"cThinkEmRgE1", 0x1a02e100, nullptr},
    {"cThinkEmRgE2", 0x1a02e200, nullptr},
};

/// The category the forced thinks answer.
struct ForcedCategory {
    // -1 means no category, and the members answer it with no action.
    s16 mCategory = -1;
};

/// The think's categories forced, so that each row of a member's damage table can be read.
template <class Think>
class ForcedHit : public Think, public ForcedCategory {
public:
    // Skips the real sorting of hits. `selectDamageAction` then gets its category from the test
    // whatever the record and the flags say, so the answer shows only the member's table and the
    // state of the mech.
    s16 classifyHit(uCharacter*, const cHit::DmgInfo*) override { return mCategory; }
};

class MechFamilyTest : public MechThinkTest {};

TEST_F(MechFamilyTest, everyMemberIsMadeByItsIdWithTheMechTargetsPageAndNoDamageLock) {
    auto* mech = makeMech<PartMech<uRigant>>(0x01);
    mech->mUCharFlag0 |= C::Flag0Lava;
    for (const Member& member : kMembers) {
        SCOPED_TRACE(member.mpName);
        auto* think = makeThink(member.mId);
        ASSERT_NE(think, nullptr);
        EXPECT_STREQ(think->getClassInfo()->getName(), member.mpName);
        EXPECT_FALSE(think->isDamageLocked(mech)) << "the lava flag forces nothing";
        think->resetTargetSelect();
        // Model 42 is the exception twice over: it takes target bit 1 with priority 0 where the
        // others take 11, that is 1 + 2 + 8, with priority 3, and its page holds fields.
        const bool only = member.mId == 0x1a024200;
        EXPECT_EQ(think->mTargetBit, only ? 1 : 11);
        EXPECT_EQ(think->mTargetPrio, only ? 0 : 3);
        ZePropertyList list;
        think->registerProperties(list);
        // This member has no page of its own, so its row count serves as that of the shared part;
        // a member's page has to begin right after it.
        cThinkEmRg04 plain;
        ZePropertyList base;
        plain.registerProperties(base);
        if (!member.mpPage) {
            EXPECT_EQ(list.count(), base.count());
            continue;
        }
        ASSERT_GT(list.count(), base.count() + 1);
        const ZeProperty* page = list.at(base.count());
        EXPECT_STREQ(page->getName(), member.mpPage);
        EXPECT_EQ(page->getType(), ZeProperty::TypePageBegin);
        EXPECT_EQ(list.at(list.count() - 1)->getType(), ZeProperty::TypePageEnd);
        // A page costs two rows for its begin and end. The 9 of model 42 therefore means 7 fields.
        EXPECT_EQ(list.count(), base.count() + (only ? 9u : 2u)) << "only the model-42 page holds fields";
    }
    // Tests ask `makeThink` for the 03 or 06 class with a 13 or 16 id, which needs these two
    // derivations. E2 stands beside E1 and does not derive from it, although both give the same
    // damage answers.
    EXPECT_TRUE(cThinkEmRg13::sClassRecord.derivesFrom(&cThinkEmRg03::sClassRecord));
    EXPECT_TRUE(cThinkEmRg16::sClassRecord.derivesFrom(&cThinkEmRg06::sClassRecord));
    EXPECT_FALSE(cThinkEmRgE2::sClassRecord.derivesFrom(&cThinkEmRgE1::sClassRecord));
}

TEST_F(MechFamilyTest, noValidHitRecordGivesNoDamageNorDownReaction) {
    makeMech<PartMech<uRigant>>(0x01);
    cHit::DmgInfo* record = hit();
    // A record that is there but not marked valid has to count like no record at all.
    record->Flag = false;
    for (const Member& member : kMembers) {
        SCOPED_TRACE(member.mpName);
        auto* think = makeThink(member.mId);
        // The flag asks for a flinch, so a member that looked at the flags without testing the
        // record first would answer with an action.
        mpMech->mUCharFlag0 |= C::Flag0ShrinkOut;
        EXPECT_EQ(think->selectDamageAction(mpMech.get(), nullptr), kNone);
        EXPECT_EQ(think->selectDamageAction(mpMech.get(), record), kNone);
        EXPECT_EQ(think->selectDownAction(mpMech.get(), nullptr), kNone);
        EXPECT_EQ(think->selectDownAction(mpMech.get(), record), kNone);
    }
}

/// A member's answers by category: 2 on the ground, with `mMomentFlag` 0x8000 and hovering; 3 on the
/// ground and hovering; 8, 13, 14 and 14 with 0x8000; then 1, 5 and 12.
struct DamageCase {
    // The model as two hex digits; `forcedByName` finds the think by this text, so the two tables
    // have to spell it alike.
    const char* mpName;
    s16 mCat2[3];
    s16 mCat3[2];
    s16 mCat8;
    s16 mCat13;
    s16 mCat14[2];
    s16 mOthers[3];
};

// Answers are read as s16, so a u16 of 0xFFFF shows as -1. Reading one row: 01 answers category 2
// with 1 on the ground, 15 with the 0x8000 bit and 20 while hovering, and category 3 with 3 or,
// hovering, 20. Row 00 differs only in hovering, where it answers as on the ground.
const DamageCase kDamage[] = {
    {"00", {1, 15, 1}, {3, 3}, 8, 13, {14, 14}, {-1, -1, -1}},
    {"05", {1, 15, 1}, {3, 3}, 8, 13, {14, 14}, {-1, -1, -1}},
    {"31", {1, 15, 1}, {3, 3}, 8, 13, {14, 14}, {-1, -1, -1}},
    {"01", {1, 15, 20}, {3, 20}, 8, 13, {14, 14}, {-1, -1, -1}},
    {"04", {1, 15, 20}, {3, 20}, 8, 13, {14, 14}, {-1, -1, -1}},
    {"30", {1, 15, 20}, {3, 20}, 8, 13, {14, 14}, {-1, -1, -1}},
    {"32", {1, 15, 20}, {3, 20}, 8, 13, {14, 14}, {-1, -1, -1}},
    {"34", {1, 15, 20}, {3, 20}, 8, 13, {14, 14}, {-1, -1, -1}},
    {"03", {1, 15, 1}, {3, 3}, 8, 13, {1, 15}, {-1, -1, -1}},
    {"13", {1, 15, 1}, {3, 3}, 8, 13, {1, 15}, {-1, -1, -1}},
    {"06", {1, 15, 1}, {12, 12}, 8, 13, {14, 14}, {-1, -1, 12}},
    {"16", {1, 15, 1}, {12, 12}, 8, 13, {14, 14}, {-1, -1, 12}},
    {"40", {1, 1, 1}, {3, 3}, 8, 13, {14, 14}, {-1, -1, -1}},
    {"41", {1, 1, 1}, {3, 3}, -1, 13, {14, 14}, {-1, -1, -1}},
    {"42", {2, 2, 2}, {3, 3}, -1, -1, {-1, -1}, {-1, -1, -1}},
    {"E0", {2, 2, 2}, {3, 3}, 8, 13, {14, 14}, {1, 5, 12}},
    {"E1", {-1, -1, -1}, {-1, -1}, 8, 13, {14, 14}, {-1, 5, 12}},
    {"E2", {-1, -1, -1}, {-1, -1}, 8, 13, {14, 14}, {-1, 5, 12}},
    {"33", {-1, -1, -1}, {-1, -1}, -1, -1, {-1, -1}, {-1, -1, -1}},
};

/// The member's think with its category forced.
struct Forced {
    std::unique_ptr<cThinkEnemy> mpThink;
    // Points into the object that `mpThink` owns, so it is valid only as long as that think lives.
    ForcedCategory* mpCategory = nullptr;
};

// One object handed out through two of its bases: the think to be called, and the category that a
// test can set without knowing the template type.
template <class T>
Forced forced() {
    auto* think = new ForcedHit<T>;
    return {std::unique_ptr<cThinkEnemy>(think), think};
}

// A loop over names needs a choice at run time, while `forced` is picked by type, so the table
// pairs each name with the function made for its type. An unknown name gives an empty `Forced`
// with two null pointers.
Forced forcedByName(const std::string& name) {
    static const struct {
        const char* mpName;
        Forced (*mMake)();
    } kMakers[] = {
        {"00", forced<cThinkEmRg00>}, {"01", forced<cThinkEmRg01>}, {"03", forced<cThinkEmRg03>},
        {"13", forced<cThinkEmRg13>}, {"04", forced<cThinkEmRg04>}, {"05", forced<cThinkEmRg05>},
        {"06", forced<cThinkEmRg06>}, {"16", forced<cThinkEmRg16>}, {"30", forced<cThinkEmRg30>},
        {"31", forced<cThinkEmRg31>}, {"32", forced<cThinkEmRg32>}, {"33", forced<cThinkEmRg33>},
        {"34", forced<cThinkEmRg34>}, {"40", forced<cThinkEmRg40>}, {"41", forced<cThinkEmRg41>},
        {"42", forced<cThinkEmRg42>}, {"E0", forced<cThinkEmRgE0>}, {"E1", forced<cThinkEmRgE1>},
        {"E2", forced<cThinkEmRgE2>},
    };
    for (const auto& maker : kMakers) {
        if (name == maker.mpName)
            return maker.mMake();
    }
    return {};
}

TEST_F(MechFamilyTest, eachMemberMapsTheHitCategoriesByItsRow) {
    auto* mech = makeMech<PartMech<uRigant>>(0x01);
    const cHit::DmgInfo* record = hit();
    for (const DamageCase& row : kDamage) {
        SCOPED_TRACE(row.mpName);
        Forced think = forcedByName(row.mpName);
        ASSERT_TRUE(think.mpThink);
        // Writes all three inputs at each call, so no answer depends on what an earlier check left
        // behind. The think is kept for one row, the mech for the whole table.
        const auto answer = [&](s16 category, u32 moment, bool hovering) {
            think.mpCategory->mCategory = category;
            mech->mMomentFlag = moment;
            mech->mIsHovering = hovering;
            return s16(think.mpThink->selectDamageAction(mech, record));
        };
        EXPECT_EQ(answer(2, 0, false), row.mCat2[0]);
        EXPECT_EQ(answer(2, 0x8000, false), row.mCat2[1]);
        EXPECT_EQ(answer(2, 0, true), row.mCat2[2]);
        EXPECT_EQ(answer(3, 0, false), row.mCat3[0]);
        EXPECT_EQ(answer(3, 0, true), row.mCat3[1]);
        EXPECT_EQ(answer(8, 0, false), row.mCat8);
        EXPECT_EQ(answer(13, 0, false), row.mCat13);
        EXPECT_EQ(answer(14, 0, false), row.mCat14[0]);
        EXPECT_EQ(answer(14, 0x8000, false), row.mCat14[1]);
        EXPECT_EQ(answer(1, 0, false), row.mOthers[0]);
        EXPECT_EQ(answer(5, 0, false), row.mOthers[1]);
        EXPECT_EQ(answer(12, 0, false), row.mOthers[2]);
        EXPECT_EQ(answer(-1, 0, false), -1);
        EXPECT_EQ(mech->mMomentFlag & 0x80000, 0u) << "no part was hit";
        EXPECT_EQ(mech->mIsPartHit, 0);
    }
}

TEST_F(MechFamilyTest, thePartStepMarksTheHitAndAFinishedBreakGivesTwelve) {
    // The three columns are separate effects: the moment bit 0x80000, the byte `mIsPartHit`, and
    // the answer 12 once the break is done. 00, 01 and E0 have all three, 03 and 13 leave out the
    // bit, and a member without the step keeps its plain answer even after the break.
    const struct {
        const char* mpName;
        bool mIsBit;
        bool mIsByte;
        bool mIsStep;
    } cases[] = {
        {"00", true, true, true},    {"01", true, true, true},    {"E0", true, true, true},
        {"05", true, false, true},   {"04", true, false, true},   {"32", true, false, true},
        {"34", true, false, true},   {"31", true, false, true},   {"06", true, false, true},
        {"16", true, false, true},   {"03", false, true, true},   {"13", false, true, true},
        {"30", false, false, false}, {"40", false, false, false}, {"41", false, false, false},
        {"42", false, false, false}, {"E1", false, false, false}, {"E2", false, false, false},
        {"33", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        // Model 0x32 and not 0x31: the think of model 31 leaves out the break on a mech of model
        // 0x31, so its row would not hold there.
        auto* mech = makeMech<PartMech<uRigant>>(0x32);
        const cHit::DmgInfo* record = hit(5);
        // The hit node and the mech's part must agree for the step to run; both are 5 here, and
        // the last check moves the part to 6.
        mech->mHitPart = 5;
        mech->mIsPartHitAnswer = true;
        Forced think = forcedByName(c.mpName);
        // Category 13 suits all rows, since `kDamage` answers it with 13, or with -1 for 42 and
        // 33. The 12 of a finished break can therefore not be mistaken for the plain answer.
        think.mpCategory->mCategory = 13;
        const u16 plain = think.mpThink->selectDamageAction(mech, record);
        EXPECT_EQ((mech->mMomentFlag & 0x80000) != 0, c.mIsBit);
        EXPECT_EQ(mech->mIsPartHit, c.mIsByte ? 1 : 0);
        mech->mIsBreakDoneAnswer = true;
        EXPECT_EQ(think.mpThink->selectDamageAction(mech, record), c.mIsStep ? 12 : plain);
        // The break is still reported as done, yet the plain answer returns, so the 12 needs the
        // right part as well as the finished break.
        mech->mHitPart = 6;
        EXPECT_EQ(think.mpThink->selectDamageAction(mech, record), plain) << "another part was hit";
    }
}

TEST_F(MechFamilyTest, theModelThirtyOneNeverBreaksItsPartWhileOtherModelsDo) {
    // Both mechs get the same think, so the model number of the mech alone decides: the blow gives
    // its plain 3 on 0x31 and the break's 12 on 0x32.
    for (const u8 model : {u8(0x31), u8(0x32)}) {
        auto* mech = makeMech<PartMech<uRigant>>(model);
        mech->mIsPartHitAnswer = mech->mIsBreakDoneAnswer = true;
        auto* think = makeThink(0x1a023100);
        mech->mUCharFlag0 |= C::Flag0BlownOut;
        EXPECT_EQ(think->selectDamageAction(mech, hit()), model == 0x31 ? 3 : 12) << int(model);
    }
}

TEST_F(MechFamilyTest, modelFieldsSteerTheDrillWheelPodAndCannonChoices) {
    // The wheeled mech: a plain hit starts the hit timer and asks no reaction; a blow breaks its part
    // in the vehicle form only.
    auto* wheels = makeMech<PartMech<uRg06>>(0x06);
    auto* think06 = makeThink<cThinkEmRg06>(0x1a020600);
    wheels->mUCharFlag0 |= C::Flag0Damaged;
    EXPECT_EQ(think06->selectDamageAction(wheels, hit()), kNone);
    EXPECT_EQ(think06->mHitTimer, 10.0f);
    // Assigned, not added: the damage flag of the step above must go, as this step is about the
    // blow alone.
    wheels->mUCharFlag0 = C::Flag0BlownOut;
    EXPECT_EQ(think06->selectDamageAction(wheels, hit()), 12);
    // Mode 1 is the other form, in which the same blow no longer gives the break's 12.
    wheels->mMode = 1;
    EXPECT_EQ(think06->selectDamageAction(wheels, hit()), 1);
    // The pod mech's notice follows flinches, blows and heavy hits only.
    auto* pods = makeMech<PartMech<uRg41>>(0x41);
    auto* think41 = makeThink(0x1a024100);
    pods->mUCharFlag0 = C::Flag0Damaged;
    EXPECT_EQ(think41->selectDamageAction(pods, hit()), kNone);
    EXPECT_EQ(pods->mIsDamageNotice, 0);
    pods->mUCharFlag0 = C::Flag0ShrinkOut;
    EXPECT_EQ(think41->selectDamageAction(pods, hit()), 1);
    EXPECT_EQ(pods->mIsDamageNotice, 1);
    // A hit with bit 0x04 or 0x40 asks the cannon's seated pilot to turn.
    auto* cannon = makeMech<PartMech<uRgE0>>(0xE0);
    auto* thinkE0 = makeThink(0x1a02e000);
    cHit::DmgInfo* record = hit();
    // The order matters: 0x02 comes last, after two hits that raised the request, so the 0
    // expected for it shows that the selection writes the field anew and does not just raise it.
    for (const u64 attribute : {u64(0x40), u64(0x04), u64(0x02)}) {
        record->Attribute = attribute;
        thinkE0->selectDamageAction(cannon, record);
        EXPECT_EQ(cannon->mPilotTurnReq, attribute != 0x02 ? 1 : 0) << attribute;
    }
    // A member on a mech of another class writes nothing of that class.
    auto* plain = makeMech<PartMech<uRigant>>(0x06);
    plain->mUCharFlag0 = C::Flag0BlownOut;
    EXPECT_EQ(makeThink(0x1a020600)->selectDamageAction(plain, hit()), 12) << "read as the vehicle form";
    EXPECT_EQ(makeThink(0x1a024100)->selectDamageAction(plain, hit()), 3);
}

TEST_F(MechFamilyTest, downChoicesByFamily) {
    // The shared rule: 17 at 2 in 3 while jumping (the fixed draw 10 is not a multiple of 3), 2 for a hit
    // on a leg node of the mech's model, else 0; the fold keeps 2 where the enemy base would not.
    const struct {
        const char* mpName;
        u32 mId;
        s16 mJumping;  // jump state 1
        s16 mNoDown;   // jump state 1 with `mUCharFlag0` bit 22
        s16 mGround;   // jump state 0
        s16 mLeg;      // a leg node of the chain-saw mech, jump state 0
        s16 mMode1;    // the mech's mode 1 while jumping
    } cases[] = {
        {"00", 0x1a020000, 17, 0, 0, 2, 17}, {"01", 0x1a020100, 17, 0, 0, 2, 17},
        {"04", 0x1a020400, 17, 0, 0, 2, 17}, {"05", 0x1a020500, 17, 0, 0, 2, 17},
        {"30", 0x1a023000, 17, 0, 0, 2, 17}, {"31", 0x1a023100, 17, 0, 0, 2, 17},
        {"32", 0x1a023200, 17, 0, 0, 2, 17}, {"34", 0x1a023400, 17, 0, 0, 2, 17},
        {"03", 0x1a020300, 0, 0, 0, 0, 17},  {"13", 0x1a021300, 0, 0, 0, 0, 17},
        {"06", 0x1a020600, 0, 0, 0, 0, 17},  {"16", 0x1a021600, 0, 0, 0, 0, 17},
        {"40", 0x1a024000, 0, 0, 0, 2, 0},   {"41", 0x1a024100, 0, 0, 0, 0, 0},
        {"33", 0x1a023300, 0, 0, 0, 0, 0},   {"42", 0x1a024200, 0, 0, 0, 0, 0},
        {"E0", 0x1a02e000, 0, 0, 0, 0, 0},   {"E2", 0x1a02e200, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        auto* think = makeThink(c.mId);
        // Sets the jump state and flags, then asks for the down action of a hit on `node`. `mech`
        // is generic because the branches below pass their own mech classes; 3 is the node for the
        // checks that are not about legs.
        const auto down = [&](auto* mech, u8 jump, u32 flag0, u8 node = 3) {
            mech->mJump.mRno = jump;
            mech->mUCharFlag0 = flag0;
            return s16(think->selectDownAction(mech, hit(node)));
        };
        auto* mech = makeMech<PartMech<uRigant>>(0x01);
        EXPECT_EQ(down(mech, 1, 0), c.mJumping);
        EXPECT_EQ(down(mech, 1, 1u << 22), c.mNoDown);
        EXPECT_EQ(down(mech, 0, 0), c.mGround);
        auto* saw = makeMech<PartMech<uRg00>>(0x00);
        EXPECT_EQ(down(saw, 0, 0, 2), c.mLeg) << "leg node 2";
        EXPECT_EQ(down(saw, 0, 0, 1), c.mGround) << "node 1 is no leg";
        // These ids read the mode of a mech of their own class. On the plain mech they answer 0
        // even in the air, and 17 appears only with mode 1 on that class; bit 22 takes it away
        // again.
        if (c.mId == 0x1a020600 || c.mId == 0x1a021600) {
            auto* wheels = makeMech<PartMech<uRg06>>(0x06);
            wheels->mMode = 1;
            EXPECT_EQ(down(wheels, 1, 0), c.mMode1);
            EXPECT_EQ(down(wheels, 1, 1u << 22), 0);
        } else if (c.mId == 0x1a020300 || c.mId == 0x1a021300) {
            auto* drill = makeMech<PartMech<uRg03>>(0x03);
            drill->mMode = 1;
            EXPECT_EQ(down(drill, 1, 0), c.mMode1);
        }
    }
    // Model 40: its own leg nodes 7 to 10; a cancelled down while `mStatus` bit 0x10000000 is set gives 0,
    // a kept one its value.
    auto* legs = makeMech<PartMech<uRg40>>(0x40);
    auto* think = makeThink(0x1a024000);
    // 6 and 11 lie just outside the range of leg nodes, and 7 and 10 are its ends, so both bounds
    // are shown to be inclusive.
    for (u8 node : {6, 7, 10, 11}) {
        SCOPED_TRACE(int(node));
        EXPECT_EQ(think->selectDownAction(legs, hit(node)), node == 7 || node == 10 ? 2 : 0);
    }
    legs->mStatus |= 0x10000000;
    EXPECT_EQ(think->selectDownAction(legs, hit(7)), 0);
    // With the cancel refused the same node gives its 2 again, though the status bit is still set.
    legs->mIsCancelAnswer = false;
    EXPECT_EQ(think->selectDownAction(legs, hit(7)), 2);
}

TEST_F(MechFamilyTest, standbyKeepsTheWiredKindsAndTheStartForcesTheFirstAction) {
    // Each list names the kinds that stay in standby after one step; the others go to search in
    // that step. Model 06, for example, keeps 3 and 4 only, and model 30 keeps all six.
    const struct {
        u32 mId;
        std::vector<u8> mKept;  // kinds 0 to 5 kept in standby
    } cases[] = {
        {0x1a020000, {}},
        {0x1a020100, {1}},
        {0x1a023400, {1}},
        {0x1a020400, {1}},
        {0x1a023100, {1}},
        {0x1a020300, {1, 4, 5}},
        {0x1a021300, {1, 4, 5}},
        {0x1a020600, {3, 4}},
        {0x1a021600, {3, 4}},
        {0x1a023200, {1, 2, 3}},
        {0x1a023000, {0, 1, 2, 3, 4, 5}},
        {0x1a024200, {}},
    };
    for (const auto& c : cases) {
        for (u8 kind = 0; kind <= 5; ++kind) {
            SCOPED_TRACE(testing::Message() << std::hex << c.mId << " kind " << int(kind));
            makeMech<PartMech<uRigant>>(0x01, kind);
            auto* think = makeThink(c.mId);
            think->setMode(E::ModeStandby);
            step();
            const bool kept = std::find(c.mKept.begin(), c.mKept.end(), kind) != c.mKept.end();
            EXPECT_EQ(think->mThinkMode, kept ? E::ModeStandby : E::ModeSearch);
        }
    }
    for (const Member& member : kMembers) {
        auto* think = makeThink(member.mId);
        // `onAlive` is called directly, with no step, to read the force flag it sets: 1 for 06,
        // 16, 30 and 33.
        think->onAlive(mpMech.get());
        const u32 id = member.mId;
        const bool forced = id == 0x1a020600 || id == 0x1a021600 || id == 0x1a023000 || id == 0x1a023300;
        EXPECT_EQ(think->mIsForceAct, forced ? 1 : 0) << member.mpName;
    }
    // The start of model 33 runs its standby action although the mech is busy.
    for (const u32 id : {0x1a023300u, 0x1a020000u}) {
        // A busy mech gets no request from model 00, which shows as `-`. Model 33 gets its 0,147
        // through because its start forces the first action.
        makeMech<PartMech<uRigant>>(0x33)->mStatus |= E::kStatusBusy;
        makeThink(id);
        EXPECT_EQ(step(), id == 0x1a023300u ? "0,147" : "-") << std::hex << id;
        EXPECT_EQ(zeCast<E>(mpThink.get())->mThinkMode, E::ModeStandby);
    }
}

TEST_F(MechFamilyTest, theStandbyActionsOfTheFixedMechs) {
    for (const u32 id : {0x1a02e000u, 0x1a02e100u, 0x1a02e200u, 0x1a023300u}) {
        SCOPED_TRACE(testing::Message() << std::hex << id);
        auto* mech = makeMech<PartMech<uRigant>>(0xE0);
        // Position and aim point differ in every coordinate, so a copied x of 10 can be told from
        // an untouched 1. Of the three E models only E0 moves the aim point to the mech.
        mech->setPos(ZeVector3(10.0f, 20.0f, 30.0f));
        mech->mShootTargetPos = ZeVector3(1.0f, 1.0f, 1.0f);
        auto* think = makeThink(id);
        think->setMode(E::ModeStandby);
        think->actStandby(mech);
        EXPECT_EQ(requestOf(mech->mActReqNo), id == 0x1a023300u ? "0,147" : "0,0");
        if (id == 0x1a023300u)
            continue;
        EXPECT_EQ(mech->mTurnSpeed, 4);
        EXPECT_EQ(mech->mShootTargetPos.x, id == 0x1a02e000u ? 10.0f : 1.0f);
    }
}

TEST_F(MechFamilyTest, memberCodeZeroAndUnknownCodesByMember) {
    auto* mech = makeMech<PartMech<uRigant>>(0x05);
    for (const Member& member : kMembers) {
        SCOPED_TRACE(member.mpName);
        const u32 id = member.mId;
        auto* think = makeThink(id);
        // Code 0 of the wheeled and model-33 mechs asks for mode 0, which a mech of another class reads as 0,
        // that of model 30 for no escort left; command 0 of model 33 sets its phase, that of model 32
        // advances its patrol, that of model 30 turns the move vector and every command of model 41 ends the
        // frame.
        const bool condition = id == 0x1a020000 || id == 0x1a020100 || id == 0x1a020500 || id == 0x1a023400 ||
                               id == 0x1a02e100 || id == 0x1a02e200 || id == 0x1a020600 || id == 0x1a021600 ||
                               id == 0x1a023300 || id == 0x1a023000;
        EXPECT_EQ(think->checkCondition(mech, 0, 0), condition ? 1 : 0);
        const bool yields = id == 0x1a020000 || id == 0x1a020100 || id == 0x1a020400 || id == 0x1a023400 ||
                            id == 0x1a02e100 || id == 0x1a02e200 || id == 0x1a023300 || id == 0x1a023200 ||
                            id == 0x1a023000 || id == 0x1a024100;
        // Cleared for each member, because model 05 writes an aim point here and the z check of
        // the next member must not see it.
        mech->mTargetPos = ZeVector3();
        EXPECT_EQ(think->execCommand(mech, 0, 0), yields ? 1 : 0);
        EXPECT_EQ(mech->mTargetPos.z, id == 0x1a020500 ? 1000.0f : 0.0f) << "model 05 aims 1000 ahead";
        // Codes that no member knows. They return 0 from model 41 too, although its own commands
        // return 1, so an unknown command does not end the frame.
        for (const u32 code : {0x3FFFFFFFu, 77u}) {
            EXPECT_EQ(think->checkCondition(mech, code, -1), 0) << code;
            EXPECT_EQ(think->execCommand(mech, code, -1), 0) << code;
        }
        // Asked with no mech at all: this code has to answer 0 without reading the null character.
        EXPECT_EQ(think->checkCondition(nullptr, 0x60000026, 0), 0);
    }
}

TEST_F(MechFamilyTest, modelsFourAndThirtyTwoTurnAcrossTheFirstShellInRange) {
    // A model shell 1000 ahead flying towards -x, right of the mech or mirrored to its left; an effect
    // shell whose capsule flies towards -z.
    const struct {
        ZeVector3 mAt, mFrom;
    } crossing[] = {{{300.0f, 0.0f, 1000.0f}, {400.0f, 0.0f, 1000.0f}},
                    {{-300.0f, 0.0f, 1000.0f}, {-200.0f, 0.0f, 1000.0f}}};
    for (const u32 id : {0x1a020400u, 0x1a023200u}) {
        SCOPED_TRACE(id);
        auto* mech = makeMech<PartMech<uRigant>>(u8(id >> 8));
        auto* think = makeThink(id);
        EXPECT_EQ(think->checkCondition(mech, 0, 5000), 0) << "no shell";
        auto* model = new uShellModel;
        model->setState(cUnit::StateAlive);
        // A shell fired by the enemy side is no threat. The same shell counts once it is under a
        // player's control, as the checks further down show.
        model->mControlStatus = C::ControlEnemy;
        ASSERT_TRUE(sUnit::spInstance->addUnit(uShellModel::kMoveLine, model));
        model->setPos(crossing[0].mAt);
        model->mOldPos = crossing[0].mFrom;
        EXPECT_EQ(think->checkCondition(mech, 0, 5000), 0) << "an enemy's shell";
        model->mControlStatus = C::ControlPlayer;
        // 300 to the side and 1000 ahead make a distance of about 1044, just beyond the 1000
        // allowed by the argument.
        EXPECT_EQ(think->checkCondition(mech, 0, 1000), 0) << "out of range";
        f32 sides[2];
        for (u32 i = 0; i < 2; ++i) {
            model->setPos(crossing[i].mAt);
            model->mOldPos = crossing[i].mFrom;
            // Emptied so that the vector checked below comes from this call and not from the round
            // before.
            mech->mMoveVec = ZeVector3();
            EXPECT_EQ(think->checkCondition(mech, 0, 5000), 1) << i;
            EXPECT_NEAR(mech->mMoveVec.x, 0.0f, 1e-3f) << "across the path";
            EXPECT_NEAR(std::fabs(mech->mMoveVec.z), 1.0f, 1e-3f);
            sides[i] = mech->mMoveVec.z;
        }
        EXPECT_EQ(sides[0], -sides[1]) << "a shell on the other side turns the mech the other way";
        // Ended before the second shell is added, because the condition takes the first shell in
        // range and would otherwise still find this one.
        model->setState(cUnit::StateKillRequested);
        EXPECT_EQ(think->checkCondition(mech, 0, 5000), 0) << "a shell that is going";

        auto* effect = new uShellEffect;
        effect->setState(cUnit::StateAlive);
        ASSERT_TRUE(sUnit::spInstance->addUnit(uShellModel::kMoveLine, effect));
        ASSERT_TRUE(effect->setupHit(ZeVector3(500.0f, 0.0f, 1200.0f), nullptr, 0, nullptr, nullptr));
        effect->setPos(ZeVector3(500.0f, 0.0f, 1000.0f));
        // The shell goes from z 1200 to z 1000 while x stays at 500, so its flight is along -z and
        // the turn has to be along x.
        effect->mHit.getNode(0)->setPoint(1, ZeVector3(500.0f, 0.0f, 1000.0f));
        mech->mMoveVec = ZeVector3();
        EXPECT_EQ(think->checkCondition(mech, 0, 5000), 1);
        EXPECT_NEAR(std::fabs(mech->mMoveVec.x), 1.0f, 1e-3f) << "across the capsule's flight";
        EXPECT_NEAR(mech->mMoveVec.z, 0.0f, 1e-3f);
        effect->mHit.mSleep = true;
        EXPECT_EQ(think->checkCondition(mech, 0, 5000), 0) << "a shell whose hits are asleep";
        effect->setState(cUnit::StateKillRequested);
    }
}

TEST_F(MechFamilyTest, modelZeroWalksAheadClosesInBacksOffAndFires) {
    makeMech<PartMech<uRigant>>(0x00);
    makeThink(0x1a020000);
    zeCast<E>(mpThink.get())->setMode(E::ModeSearch);
    mpMech->mCharParam.mViewRange = 0;  // sees nothing: the search goes on
    EXPECT_EQ(steps(3), "0,1 0,1 0,1");
    // -1 in z is the forward direction: the same value belongs to closing in from 9000 below, and
    // +1 to backing off at 500.
    EXPECT_NEAR(mpMech->mMoveVec.z, -1.0f, 1e-6f);
    mpMech->mCharParam.mViewRange = -1;
    const struct {
        f32 mDist;
        const char* mpRequests;
        f32 mMoveZ;
    } bands[] = {{9000.0f, "0,2 0,2", -1.0f}, {500.0f, "0,1 0,1", 1.0f}};
    for (const auto& band : bands) {
        SCOPED_TRACE(band.mDist);
        makeThink(0x1a020000);
        mpPlayer->setPos(ZeVector3(0.0f, 0.0f, band.mDist));
        fightPlayer();
        EXPECT_EQ(steps(2), band.mpRequests);
        EXPECT_NEAR(mpMech->mMoveVec.z, band.mMoveZ, 1e-6f);
    }
    // In reach and faced: the volley of 30 frames, 60 frames of waiting, then the stand; and again.
    makeThink(0x1a020000);
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 3000.0f));
    fightPlayer();
    // One stand, 30 + 60 idle steps and two requests to stand make the 93 steps asked for; the
    // last one already belongs to the next round.
    std::string expected = "0,0";
    for (u32 i = 0; i < 90; ++i)
        expected += " -";
    expected += " 0,0 0,0";
    EXPECT_EQ(steps(93), expected);
}

TEST_F(MechFamilyTest, theMountsPutTheirRiderOffOrStand) {
    makeMech<PartMech<uRigant>>(0xE1);
    auto* think = makeThink(0x1a02e100);
    fightPlayer();
    EXPECT_EQ(steps(2), "0,0 0,0");
    // Without a rider the mount stood on both steps; with one set, the next step chooses to put it
    // off.
    think->mpRide = mpPlayer;
    step();
    EXPECT_EQ(think->mActKind, cThink::ActDismount);
}

TEST_F(MechFamilyTest, modelFiveIdlesInSearchOnlyForKindsZeroAndOne) {
    for (u8 kind = 0; kind <= 2; ++kind) {
        makeMech<PartMech<uRigant>>(0x05, kind);
        auto* think = makeThink(0x1a020500);
        think->setMode(E::ModeSearch);
        mpMech->mCharParam.mViewRange = 0;
        const std::string requests = steps(3);
        EXPECT_EQ(requests, kind <= 1 ? "0,0 - -" : "- - -") << int(kind);
    }
}

TEST_F(MechFamilyTest, aGunnerWhoseTargetIsBeyondItsReachOnlyApproaches) {
    for (const u32 id : {0x1a020100u, 0x1a023400u}) {
        SCOPED_TRACE(testing::Message() << std::hex << id);
        makeMech<PartMech<uRigant>>(0x01);
        makeThink(id);
        mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 9000.0f));
        fightPlayer();
        // A long run, so that the approach repeats and a shot in a later round is caught as well.
        // The test never clears `mShotReq`, so a request that stays set also shows on the steps
        // after it.
        for (u32 i = 0; i < 400; ++i) {
            const std::string request = step();
            EXPECT_TRUE(request == "0,120" || request == "0,0" || request == "-") << i << ": " << request;
            EXPECT_EQ(mpMech->mShotReq, 0) << i;
        }
    }
}

/// The gunner's interrupt tests answered by the test: lava under the move and a shot coming in.
template <class Think>
class ProbedGunner : public Think {
public:
    // Answers two codes from the test's own fields and passes all others on to the real think, so
    // the scripts run unchanged and only these two dangers are staged.
    u8 checkCondition(uCharacter* character, u32 code, s32 argument) override {
        if (code == 0x6000000B)
            return mIsLavaUnder;
        if (code == 0x4000000E)
            return mIsShotComing;
        return Think::checkCondition(character, code, argument);
    }
    bool mIsLavaUnder = false;
    bool mIsShotComing = false;
};

// The battle interrupt dodges lava under its move (0,8) and then, in the same turn, meets a shot coming in
// with the evasion (0,3) (at full life and the fixed random number).
TEST_F(MechFamilyTest, aGunnersInterruptDodgesTheLavaAndThenEvadesTheShot) {
    const struct {
        bool mIsLava;
        bool mIsShot;
        const char* mpFirst;
        const char* mpThen;  // the next request after it; null: not checked
    } kCases[] = {{true, true, "0,8", "0,3"}, {false, true, "0,3", nullptr}, {true, false, "0,8", nullptr}};
    for (const auto& row : kCases) {
        SCOPED_TRACE(std::to_string(row.mIsLava) + " " + std::to_string(row.mIsShot));
        makeMech<PartMech<uRigant>>(0x01);
        // Made by hand and given to `mpThink`, since an id would only produce the plain class. The
        // fixture's pointer takes ownership; the raw one stays for setting the two fields.
        auto* think = new ProbedGunner<cThinkEmRg01>;
        mpThink.reset(think);
        think->mIsLavaUnder = row.mIsLava;
        think->mIsShotComing = row.mIsShot;
        mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 9000.0f));
        fightPlayer();
        // All requests are collected first and searched afterwards, because approach requests may
        // come before the dodge and the exact step of the dodge is not part of the test.
        std::vector<std::string> requests;
        for (u32 i = 0; i < 120; ++i)
            requests.push_back(step());
        const auto first = std::find_if(requests.begin(), requests.end(),
                                        [](const std::string& r) { return r == "0,8" || r == "0,3"; });
        // Asserted, as the lines below read `*first` and go on from `first + 1`, which the end
        // iterator does not allow.
        ASSERT_NE(first, requests.end());
        EXPECT_EQ(*first, row.mpFirst);
        const auto then =
            std::find_if(first + 1, requests.end(), [](const std::string& r) { return r != "-"; });
        if (row.mpThen) {
            EXPECT_TRUE(then != requests.end() && *then == row.mpThen);
        }
    }
}

/// A hand weapon whose record gives its kind byte (2: a charge weapon).
struct HandWeapon {
    // The weapon keeps a pointer to `mParam` of this same object, so a copy would still refer to
    // the first object's record. Tests put the weapon into a mech's slot by address and empty the
    // slot before the object goes out of scope.
    explicit HandWeapon(u32 kind) {
        mParam.Wep_Id = kind;
        mWeapon.mpParam = &mParam;
    }
    cWeaponParam mParam{};
    uWeapon mWeapon;
};

TEST_F(MechFamilyTest, modelFiveFiresFromItsStanceAndHoldsItUntilTheChargeIsOut) {
    makeMech<PartMech<uRigant>>(0x05, 0);
    HandWeapon plain(0);
    HandWeapon charged(2);
    mpMech->mpWp[0] = &plain.mWeapon;
    mpMech->mpWp[1] = &charged.mWeapon;
    makeThink(0x1a020500);
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 1500.0f));
    fightPlayer();
    std::string requests;
    std::string shots;
    for (u32 frame = 1; frame <= 48; ++frame) {
        // Cleared each frame, so the digit added below shows the shots of this frame alone. Slot 0
        // is worth 1 and slot 1 is worth 2, so a 3 means both, and the value fits one character.
        mpMech->mShotReq = 0;
        requests += step() + ' ';
        shots += char('0' + mpMech->mShotReq);
        // The charge is asked for once, as 2 for slot 1. It is taken down here so that a second
        // request in the other 47 frames would be seen after the loop.
        if (frame == 1) {
            EXPECT_EQ(mpMech->mChargeReq, 2) << "slot 1 is charged once, at the stance";
            mpMech->mChargeReq = 0;
        }
    }
    // The stance, 45 idle frames, the stand and one more idle frame make 48. In the shot text that
    // is a 0, then 44 frames with slot 0 only, one with both slots, and two with none.
    std::string expected = "1,0 ";
    for (u32 i = 0; i < 45; ++i)
        expected += "- ";
    expected += "0,0 - ";
    EXPECT_EQ(requests, expected);
    EXPECT_EQ(shots, "0" + std::string(44, '1') + "3" + "00") << "the charge goes out after its 45 steps";
    EXPECT_EQ(mpMech->mChargeReq, 0);
    // Behind the mech: it waits to face its target and fires nothing.
    makeThink(0x1a020500);
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, -1500.0f));
    fightPlayer();
    mpMech->mShotReq = 0;
    EXPECT_EQ(steps(3), "0,0 - -");
    steps(60);
    EXPECT_EQ(mpMech->mShotReq, 0);
    EXPECT_EQ(mpMech->mChargeReq, 0);
    mpMech->mpWp[0] = mpMech->mpWp[1] = nullptr;
}

TEST_F(MechFamilyTest, modelFiveFightsOnlyWithKindsZeroAndOne) {
    for (u8 kind = 0; kind <= 3; ++kind) {
        makeMech<PartMech<uRigant>>(0x05, kind);
        makeThink(0x1a020500);
        mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 1500.0f));
        fightPlayer();
        EXPECT_EQ(step(), kind <= 1 ? "1,0" : "-") << int(kind);
    }
}

TEST_F(MechFamilyTest, modelFourKindThreeFiresBurstsOnceFacing) {
    makeMech<PartMech<uRigant>>(0x04, 3);
    HandWeapon left(0);
    HandWeapon right(0);
    mpMech->mpWp[0] = &left.mWeapon;
    mpMech->mpWp[1] = &right.mWeapon;
    makeThink(0x1a020400);
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 1500.0f));
    fightPlayer();
    // Middle band, in front: a burst of 30 + 10 % 6 rounds, a wait of 3 steps, and again.
    std::string expected;
    for (u32 i = 0; i < 34; ++i)
        expected += "1,1 ";
    expected += "- - - 1,1";
    EXPECT_EQ(steps(38), expected);
    EXPECT_EQ(mpMech->mShotReq, 3);
    // Behind: it turns and fires nothing.
    makeThink(0x1a020400);
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, -1500.0f));
    fightPlayer();
    // The mech is the one that just fired, so its 3 has to go before the 0 below can mean
    // anything.
    mpMech->mShotReq = 0;
    EXPECT_EQ(steps(4), "0,0 0,0 0,0 0,0");
    EXPECT_EQ(mpMech->mShotReq, 0);
    mpMech->mpWp[0] = mpMech->mpWp[1] = nullptr;
}

TEST_F(MechFamilyTest, modelFourProbesWithoutGroundAndApproachesAFarTarget) {
    auto* mech = makeMech<PartMech<uRigant>>(0x04);
    auto* think = makeThink(0x1a020400);
    const ZeVector3 before = mech->mMoveVec;
    // Two numbers in one argument, 5000 in the upper 16 bits and 1000 in the lower. When the
    // condition fails, the move vector must stay as it was.
    EXPECT_EQ(think->checkCondition(mech, 1, 5000 << 16 | 1000), 0) << "no shot to dodge";
    EXPECT_EQ(mech->mMoveVec.x, before.x);
    EXPECT_EQ(think->checkCondition(mech, 2, 800), 1) << "nothing below is no ground";
    EXPECT_EQ(think->checkCondition(mech, 3, 800), 0);
    EXPECT_EQ(think->checkCondition(mech, 4, 800), 1);
    EXPECT_EQ(think->checkCondition(mech, 5, 0), 0);
    EXPECT_EQ(think->checkCondition(mech, 6, 0), 0);
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 9000.0f));
    fightPlayer();
    const std::string requests = steps(12);
    // The first request is the approach, and no request beginning with `1,` follows; 1,1 is what
    // this model's bursts use.
    EXPECT_EQ(requests.substr(0, 6), "0,122 ") << requests;
    EXPECT_EQ(requests.find("1,"), std::string::npos) << requests;
}

TEST_F(MechFamilyTest, theWheeledMechsCodesAndStartScripts) {
    for (const u8 model : {u8(0x06), u8(0x16), u8(0x56)}) {
        SCOPED_TRACE(int(model));
        auto* wheels = makeMech<PartMech<uRg06>>(model);
        auto* think = makeThink<cThinkEmRg06>(model == 0x16 ? 0x1a021600 : 0x1a020600);
        EXPECT_EQ(think->checkCondition(wheels, 6, 0), model != 0x16);
        EXPECT_EQ(think->checkCondition(wheels, 5, 1), 1) << "blocked without a target";
        EXPECT_EQ(think->execCommand(wheels, 0, 1), 0);
        EXPECT_EQ(wheels->mDestination.z, 0.0f) << "no destination without a target";
        EXPECT_EQ(think->checkCondition(wheels, 0, 0), 1);
        wheels->mMode = 1;
        EXPECT_EQ(think->checkCondition(wheels, 0, 0), 0);
        EXPECT_EQ(think->checkCondition(wheels, 1, 0), 1);
        EXPECT_EQ(think->checkCondition(wheels, 4, 0), 0);
        think->mHitTimer = 10.0f;
        EXPECT_EQ(think->checkCondition(wheels, 4, 0), 1);
        mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 3000.0f));
        fightPlayer();
        // With the player at z 3000, type 1 lands 1000 beyond it and type 7 1000 before it, while
        // types 0 and 3 lie at negative z, away from the player.
        const struct {
            s32 mType;
            f32 mZ;
        } ends[] = {{0, -3000.0f}, {1, 4000.0f}, {3, -2000.0f}, {7, 2000.0f}};
        for (const auto& end : ends) {
            think->execCommand(wheels, 0, end.mType);
            EXPECT_NEAR(wheels->mDestination.z, end.mZ, 0.5f) << end.mType;
        }
        EXPECT_EQ(think->checkCondition(wheels, 5, 1), 0) << "nothing in the way on an empty stage";
        mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 9000.0f));
        EXPECT_EQ(step(), "0,2") << "beyond its reach it drives ahead";
        // The timer was set to 10 above and loses 1 in the single step run since then.
        EXPECT_EQ(think->mHitTimer, 9.0f);
    }
    for (const u8 mode : {u8(0), u8(1)}) {
        auto* wheels = makeMech<PartMech<uRg06>>(0x06, 4);
        wheels->mMode = mode;
        auto* think = makeThink(0x1a020600);
        think->setMode(E::ModeStandby);
        EXPECT_EQ(steps(4), mode ? "0,96 0,0 0,3 -" : "0,0 0,3 0,97 -");
        EXPECT_EQ(think->mThinkMode, E::ModeBattle);
    }
}

TEST_F(MechFamilyTest, modelThirtyOneCountsSoldiersAimsAroundAndClosesIn) {
    auto* mech = makeMech<PartMech<uRigant>>(0x31);
    auto* think = makeThink(0x1a023100);
    EXPECT_EQ(think->checkCondition(mech, 2, 0), 1) << "no soldier at all";
    TestFighter* soldier = running(ZeVector3(0.0f, 0.0f, -5000.0f));
    soldier->mGroup = C::GroupHuman;
    soldier->mId = 0x43;
    // The fighter is put under a controller on the control line to be counted. The argument is the
    // number still allowed: one soldier fails 0 and passes 1, and model 0x42 is not counted at
    // all.
    auto* control = new uCtrlEnemy;
    control->mpChar = soldier;
    sUnit::spInstance->addUnit(cPlayer::kCtrlLine, control);
    EXPECT_EQ(think->checkCondition(mech, 2, 0), 0);
    EXPECT_EQ(think->checkCondition(mech, 2, 1), 1);
    soldier->mId = 0x42;
    EXPECT_EQ(think->checkCondition(mech, 2, 0), 1) << "another model";
    control->mpChar = nullptr;
    EXPECT_EQ(think->checkCondition(mech, 3, 300 << 16), 0) << "nothing in the way on an empty stage";
    mech->mTargetPos = ZeVector3(0.0f, 80.0f, 3000.0f);
    // 1024 is a quarter turn: the point swings from +z to +x around the mech. Its distance is
    // 2950, 50 less than the 3000 of the target, and the height of 80 is kept.
    EXPECT_EQ(think->execCommand(mech, 3, 1024), 0);
    EXPECT_NEAR(mech->mShootTargetPos.x, 2950.0f, 0.5f);
    EXPECT_NEAR(mech->mShootTargetPos.y, 80.0f, 1e-3f);
    EXPECT_NEAR(mech->mShootTargetPos.z, 0.0f, 0.5f);
    // Both pointers are set so that the command can be seen to drop both, the current target and
    // the remembered player.
    think->mpTargetChar[cThink::TargetPl] = think->mpTarget = mpPlayer;
    think->execCommand(mech, 0, 0);
    EXPECT_EQ(think->mpTarget, nullptr);
    EXPECT_EQ(think->mpTargetChar[cThink::TargetPl], nullptr);
    think->execCommand(mech, 2, 1);
    EXPECT_TRUE(mech->isTrans());
    think->execCommand(mech, 2, 0);
    EXPECT_FALSE(mech->isTrans());
    // Unarmed, it runs at its target for 60 steps; armed and beyond 2600, it runs 90 steps at a time.
    fightPlayer();
    std::string unarmed;
    for (u32 i = 0; i < 60; ++i)
        unarmed += "0,2 ";
    EXPECT_EQ(steps(61), unarmed + "0,0");
    HandWeapon gun(0);
    mech->mpWp[0] = &gun.mWeapon;
    // A new think for the armed run, so that its script starts from the beginning and not in the
    // middle of the unarmed one.
    makeThink(0x1a023100);
    fightPlayer();
    std::string expected = "0,2";
    for (u32 i = 0; i < 90; ++i)
        expected += " -";
    EXPECT_EQ(steps(92), expected + " 0,2");
    mech->mpWp[0] = nullptr;
}

TEST_F(MechFamilyTest, modelThirtyThreeCodesAndThePlayersUnchangedLife) {
    auto* drill = makeMech<PartMech<uRg33>>(0x33);
    auto* think = makeThink<cThinkEmRg33>(0x1a023300);
    EXPECT_EQ(think->checkCondition(drill, 1, 1), 1) << "the phase starts at 1";
    EXPECT_EQ(think->checkCondition(drill, 27, 0), 0);
    EXPECT_EQ(think->checkCondition(drill, 4, 0), 1) << "no kind-3 ally";
    // A negative angle answers to side 1 and not to side 0; 2 is no side and fails.
    think->mSideAngle = -0.5f;
    EXPECT_EQ(think->checkCondition(drill, 21, 1), 1);
    EXPECT_EQ(think->checkCondition(drill, 21, 0), 0);
    EXPECT_EQ(think->checkCondition(drill, 21, 2), 0);
    // Commands by their yield column; 15 and 29 outside their arguments change nothing.
    const struct {
        u32 mCode;
        s32 mArgument;
        u8 mYields;
    } commands[] = {{0, 3, 1},  {1, 0, 1},  {3, 0, 1},  {4, 2, 1},  {5, 4, 1},   {6, 0, 1},  {7, 2, 0},
                    {8, 0, 1},  {9, 0, 1},  {10, 0, 1}, {11, 0, 1}, {12, 0, 1},  {13, 0, 1}, {14, 0, 1},
                    {15, 2, 0}, {16, 0, 0}, {17, 0, 0}, {18, 0, 0}, {22, 50, 0}, {27, 9, 0}, {29, 5, 0}};
    for (const auto& c : commands) {
        const ZeVector3 goal = drill->mGoalPos;
        EXPECT_EQ(think->execCommand(drill, c.mCode, c.mArgument), c.mYields) << c.mCode;
        if (c.mCode == 15 || c.mCode == 29 || c.mCode == 16) {
            EXPECT_EQ(drill->mGoalPos.z, goal.z) << c.mCode << " no node, no goal";
        }
    }
    EXPECT_EQ(think->mPhase, 3);
    EXPECT_EQ(think->mFlagP3, 1);
    EXPECT_EQ(think->mHoldTimer, 3) << "set to 4, one frame step off";
    EXPECT_EQ(think->mAttackCount, 0) << "one at full life from the draw of 10, then one taken off";
    EXPECT_EQ(think->mFlagP1, 1);
    EXPECT_EQ(think->mUnchangedTime, 9.0f);
    EXPECT_EQ(think->execCommand(drill, 15, 0), 0);
    EXPECT_EQ(drill->mGoalPos.z, 3000.0f) << "toward the player";
    EXPECT_NEAR(drill->mSpd.z, 110.0f, 1e-3f);
    // The decay: the factor set, then multiplied at every test.
    EXPECT_EQ(think->execCommand(drill, 28, 50), 0);
    EXPECT_FLOAT_EQ(drill->mMoveSpeedRate, 0.5f);
    // Asking changes the answer: each test multiplies the rate by 0.5 before comparing it, so
    // 0.03125 on the fourth try ends the loop with three counted. The limit of 10 stops the loop
    // if the condition never holds.
    u32 tests = 0;
    while (!think->checkCondition(drill, 25, 0) && tests < 10)
        ++tests;
    EXPECT_EQ(tests, 3u) << "0.25, 0.125, 0.0625, then below 0.05";
    think->actBattle(drill);
    EXPECT_EQ(drill->mMoveSpeedRate, 1.0f) << "reset outside the run";
    // The player's unchanged life: it grows while the life stays, and restarts when it moves.
    think->mUnchangedTime = 0.0f;
    think->actBattle(drill);
    EXPECT_EQ(think->mUnchangedTime, 1.0f);
    mpPlayer->mLife = 90.0f;
    think->actBattle(drill);
    EXPECT_EQ(think->mUnchangedTime, 0.0f);
    think->actBattle(drill);
    EXPECT_EQ(think->mUnchangedTime, 1.0f);
    // On a mech of another class the model words stay untouched and their conditions fail.
    auto* plain = makeMech<PartMech<uRigant>>(0x33);
    EXPECT_EQ(think->checkCondition(plain, 24, 0), 0);
    EXPECT_EQ(think->checkCondition(plain, 25, 0), 0);
    EXPECT_EQ(think->execCommand(plain, 26, 5), 0);
    EXPECT_EQ(think->selectDamageAction(plain, hit()), kNone);
}

TEST_F(MechFamilyTest, modelThirtyThreeWithoutALocalPlayerReadsItsLifeAsZero) {
    auto* drill = makeMech<PartMech<uRg33>>(0x33);
    auto* think = makeThink<cThinkEmRg33>(0x1a023300);
    // 100 is noted as the last life and then the players are removed. The first call reads 0, a
    // change, so the time restarts; the next two read 0 again and count up to 2.
    think->mLastPlayerLife = 100;
    cPlayer::resetAll();
    think->actBattle(drill);
    EXPECT_EQ(think->mLastPlayerLife, 0);
    EXPECT_EQ(think->mUnchangedTime, 0.0f);
    think->actBattle(drill);
    think->actBattle(drill);
    EXPECT_EQ(think->mUnchangedTime, 2.0f);
}

TEST_F(MechFamilyTest, modelThirtyThreeDrivesFirstThenDashesOutAndTheInterruptOpensTheSecondStage) {
    // The mech is built standing; the drive starts from the caterpillar form.
    makeMech<PartMech<uRg33>>(0x33)->mMode = uRg03::kModeCaterpillar;
    auto* think = makeThink<cThinkEmRg33>(0x1a023300);
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 2000.0f));
    fightPlayer();
    // The first stage: the drive and its 60 frame steps; pattern 1 within 4000 (its command yields);
    // the dash out, and backing away so far from the arena's point. Only then, in the main script's
    // plain wait, does the interrupt run: without a kind-3 ally it marks the second stage.
    std::string expected = "0,114";
    // The parts add up to the 125 steps asked for: the drive, 61 idle steps, 3 requests and 60
    // idle steps.
    for (u32 i = 0; i < 61; ++i)
        expected += " -";
    expected += " 0,146 1,0 0,145";
    for (u32 i = 0; i < 60; ++i)
        expected += " -";
    EXPECT_EQ(steps(125), expected);
    EXPECT_EQ(think->mFlagP1, 0);
    EXPECT_EQ(think->mPattern, 1);
    // The interrupt asks for no action, so this step looks idle and `mFlagP1` is the only sign
    // checked here that it ran.
    EXPECT_EQ(step(), "-");
    EXPECT_EQ(think->mFlagP1, 1);
}

TEST_F(MechFamilyTest, modelThirtyTwoOfKindFiveWalksOnEachTimeItReachesItsPatrolPoint) {
    auto* mech = makeMech<PartMech<uRg32>>(0x32, 5);
    mech->mPatrolKind = 5;
    auto* think = makeThink<cThinkEmRg32>(0x1a023200);
    think->setMode(E::ModeSearch);
    mech->mCharParam.mViewRange = 0;
    // Runs the think on the mech directly instead of through `step()`. A request is noticed by
    // `mActReqNo` changing, so one equal to the value still standing there would show as `-`.
    const auto walk = [&](u32 count) {
        std::string joined;
        for (u32 i = 0; i < count; ++i) {
            const u16 before = mech->mActReqNo;
            think->think(mech);
            joined += mech->mActReqNo != before ? requestOf(mech->mActReqNo) + ' ' : "- ";
            mech->applyActionRequest();
            mech->dispatchAction();
        }
        return joined;
    };
    const auto idle = [](u32 count) {
        std::string joined;
        for (u32 i = 0; i < count; ++i)
            joined += "- ";
        return joined;
    };
    EXPECT_EQ(walk(30), "0,144 " + idle(29)) << "far from its first point it keeps walking";
    EXPECT_EQ(mech->mPatrolCnt, 0);
    // At the point: a pause of 15 + 10 frames, the advance, and the walk to the next point, where the mech
    // is not yet.
    mech->setPos(mech->mPatrolPos);
    // One idle step, the stand, 26 idle steps, the walk and 11 idle steps make the 40 asked for.
    EXPECT_EQ(walk(40), "- 0,0 " + idle(26) + "0,144 " + idle(11));
    EXPECT_EQ(mech->mPatrolCnt, 1);
    EXPECT_EQ(mech->mPatrolPos.x, -18335.0f);
    EXPECT_EQ(mech->mPatrolPos.z, 146446.0f);
    walk(60);
    EXPECT_EQ(mech->mPatrolCnt, 1) << "the arrival at the first point counts once";
}

TEST_F(MechFamilyTest, modelThirtyTwoAdvancesItsPatrolAndAlertsOnlyOnce) {
    auto* mech = makeMech<PartMech<uRg32>>(0x32);
    auto* think = makeThink<cThinkEmRg32>(0x1a023200);
    EXPECT_EQ(think->execCommand(mech, 0, 0), 1);
    EXPECT_EQ(mech->mPatrolCnt, 0) << "no patrol kind";
    // Route 1 holds four points before its end marker.
    mech->mPatrolKind = 1;
    // Three advances lead to point 3, the last of the four. The fourth reaches the marker at 4,
    // where condition 10 holds, and a fifth stays there, so the count does not run past the route.
    for (s32 i = 0; i < 3; ++i)
        think->execCommand(mech, 0, 0);
    EXPECT_EQ(mech->mPatrolCnt, 3);
    EXPECT_EQ(think->checkCondition(mech, 10, 0), 0);
    think->execCommand(mech, 0, 0);
    EXPECT_EQ(think->checkCondition(mech, 10, 0), 1);
    think->execCommand(mech, 0, 0);
    EXPECT_EQ(mech->mPatrolCnt, 4) << "the end marker is kept";
    // The alert values are taken once; later changes of the block stay.
    EXPECT_EQ(think->execCommand(mech, 1, 0), 1);
    const cCharParam& block = mech->mCharParam;
    EXPECT_EQ(block.mViewRange, 6000);
    EXPECT_EQ(block.mViewAngle, 1024);
    EXPECT_EQ(block.mDetectionRange, 4000);
    EXPECT_EQ(block.mHearingRange, 5000);
    // The second alert command must leave this value alone; writing 6000 again would show that it
    // had taken effect twice.
    mech->mCharParam.mViewRange = 7;
    think->execCommand(mech, 1, 0);
    EXPECT_EQ(block.mViewRange, 7);
    // The kind, jump and target tests.
    mech->mKind = 5;
    EXPECT_EQ(think->checkCondition(mech, 7, 0x305), 1);
    EXPECT_EQ(think->checkCondition(mech, 5, 0), 0);
    mech->mJump.mRno = 4;
    EXPECT_EQ(think->checkCondition(mech, 5, 0), 1);
    EXPECT_EQ(think->checkCondition(mech, 6, 0), 1) << "no target is not below";
    EXPECT_EQ(think->checkCondition(mech, 2, 5000 << 16 | 1000), 0) << "no shot";
    // On a mech of another class the model's codes answer false and change nothing.
    auto* plain = makeMech<PartMech<uRigant>>(0x32);
    for (u32 code = 0; code <= 10; ++code)
        think->checkCondition(plain, code, -1);
    EXPECT_EQ(think->execCommand(plain, 0, 0), 1);
    EXPECT_EQ(think->execCommand(plain, 1, 0), 1);
    EXPECT_EQ(plain->mCharParam.mViewRange, -1);
}

TEST_F(MechFamilyTest, modelThirtyTwoKindThreeLeavesItsPatrolForGoodOnceEitherFlagIsSet) {
    for (const u8 kind : {u8(3), u8(4)}) {
        SCOPED_TRACE(int(kind));
        auto* mech = makeMech<PartMech<uRg32>>(0x32, kind);
        auto* think = makeThink(0x1a023200);
        fightPlayer();
        // The patrol battle: stand until the target is in front, then a wait of 2 + 10 % 3 steps.
        EXPECT_EQ(steps(3), "0,0 0,0 -");
        mech->mJump.mRno = 2;  // the patrol interrupt sees the jump in the plain wait
        EXPECT_EQ(step(), "-");
        EXPECT_EQ(think->mThinkScriptInt.mFree[7], 1.0f);
        // The jump is over again, so the answers that follow come from the 1 kept in `mFree[7]`
        // and not from the jump itself.
        mech->mJump.mRno = 1;
        // Kind 4 patrols on into its volley; kind 3 has left its patrol for the general battle's first wait.
        EXPECT_EQ(steps(2), kind == 4 ? "- 0,0" : "0,0 -");
    }
    // In search the patrol's frame wait lets the interrupt see the jump as well; kind 4 has no interrupt.
    for (const u8 kind : {u8(3), u8(4)}) {
        SCOPED_TRACE(int(kind));
        auto* mech = makeMech<PartMech<uRg32>>(0x32, kind);
        mech->mCharParam.mViewRange = 0;
        auto* think = makeThink<cThinkEmRg32>(0x1a023200);
        think->setMode(E::ModeSearch);
        EXPECT_EQ(steps(2), "0,0 -");
        mech->mJump.mRno = 2;
        EXPECT_EQ(steps(3), kind == 4 ? "0,0 - 0,0" : "0,0 - 0,114") << "kind 3 walks to its patrol point";
        // In search kind 4 leaves the value at 0. In battle both kinds set it, but only kind 3
        // leaves its patrol for it.
        EXPECT_EQ(think->mThinkScriptInt.mFree[7], kind == 4 ? 0.0f : 1.0f);
    }
}

TEST_F(MechFamilyTest, modelThirtyWaitsHiddenUntilItsTimeRunsOutOrItsEscortsFall) {
    std::vector<uCtrlEnemy*> controls;
    for (const f32 x : {-4000.0f, 4000.0f}) {
        TestFighter* escort = running(ZeVector3(x, 0.0f, 0.0f));
        escort->mGroup = C::GroupMech;
        escort->mId = 0x31;
        auto* control = new uCtrlEnemy;
        control->mpChar = escort;
        sUnit::spInstance->addUnit(cPlayer::kCtrlLine, control);
        controls.push_back(control);
    }
    /// The step on which the mech first stands after its start, or 0 within `limit` steps.
    const auto appearsAfter = [&](u32 limit, u32 dropAt) {
        // Counting from 1 lets a `dropAt` of 0 mean no drop. The escort is taken away before the
        // step, so the mech can appear in that very step.
        for (u32 i = 1; i <= limit; ++i) {
            if (i == dropAt)
                controls[0]->mpChar = nullptr;
            if (step() == "0,0")
                return i;
        }
        return 0u;
    };
    for (const u32 dropAt : {0u, 10u}) {
        SCOPED_TRACE(dropAt);
        // Both controllers now lead the same escort. When `controls[0]` is emptied at step 10, the
        // other one still has it, and that already ends the wait.
        controls[0]->mpChar = controls[1]->mpChar;
        auto* mech = makeMech<PartMech<uRg30>>(0x30);
        auto* think = makeThink(0x1a023000);
        think->setMode(E::ModeStandby);
        EXPECT_EQ(steps(2), "0,0 -") << "hidden, then the count of 3600 starts";
        EXPECT_FALSE(mech->isTrans()) << "not drawn";
        EXPECT_EQ(appearsAfter(4000, dropAt), dropAt ? dropAt : 3600u);
        EXPECT_EQ(think->mThinkMode, E::ModeStandby);
    }
    // Then it fires at the second point, shows up there and fights.
    mpMech->mShotReq = 0;
    std::string rest = steps(53);
    EXPECT_EQ(rest.substr(rest.size() - 6), "0,24 -");
    EXPECT_EQ(zeCast<E>(mpThink.get())->mThinkMode, E::ModeBattle);
    EXPECT_EQ(mpMech->getPos(), ZeVector3(-16497.0f, -7000.0f, 96273.0f));
    EXPECT_TRUE(mpMech->isTrans());
    EXPECT_EQ(mpMech->mShotReq & 0x80, 0x80);
    // The controllers were handed to `sUnit`, so their pointers to the fighters are taken out
    // before the test ends.
    for (uCtrlEnemy* control : controls)
        control->mpChar = nullptr;
}

TEST_F(MechFamilyTest, modelFortyBandsItsLatchAndItsScripts) {
    auto* mech = makeMech<PartMech<uRg40>>(0x40);
    auto* think = makeThink<cThinkEmRg40>(0x1a024000);
    const struct {
        f32 mX;
        s32 mBand;  // 9: on a bound, in none
    } bands[] = {{-60000.0f, 0}, {-55254.0f, 9}, {-50000.0f, 1}, {-45000.0f, 2},
                 {-40000.0f, 3}, {-38000.0f, 4}, {-35526.0f, 9}, {-30000.0f, 5}};
    // The bounds belong to no band: at exactly -55254 or -35526 every number from -1 to 6 fails.
    // -1 and 6 lie outside the six bands and fail everywhere.
    for (const auto& b : bands) {
        mech->mTargetPos.x = b.mX;
        for (s32 band = -1; band <= 6; ++band)
            EXPECT_EQ(think->checkCondition(mech, 0, band), band == b.mBand) << b.mX << ' ' << band;
    }
    // The latch closes below 60 % and stays closed.
    EXPECT_EQ(think->checkCondition(mech, 5, 0), 0);
    mech->mLife = 59.0f;
    EXPECT_EQ(think->checkCondition(mech, 5, 0), 1);
    mech->mLife = 100.0f;
    EXPECT_EQ(think->checkCondition(mech, 5, 0), 1);
    // Opened by hand, since a life back at 100 does not do it.
    mech->mIsLowLife = 0;
    EXPECT_EQ(think->execCommand(mech, 0, 3), 0);
    EXPECT_EQ(think->checkCondition(mech, 1, 3), 1);
    think->execCommand(mech, 2, 0);
    EXPECT_EQ(think->checkCondition(mech, 4, 0), 1);
    think->execCommand(mech, 3, 0);
    EXPECT_EQ(think->checkCondition(mech, 4, 0), 0);
    EXPECT_EQ(think->checkCondition(mech, 6, 0), 0) << "no target";
    // Near its target: the close-in is skipped beyond 500, then the volley of 30 rounds, the stance
    // shot, shot 6, the back step and the side move with its volley; then the stand of 15.
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 800.0f));
    fightPlayer();
    EXPECT_EQ(think->checkCondition(mech, 6, 0), 1) << "the target ahead";
    std::string volley;
    for (u32 i = 0; i < 30; ++i)
        volley += " -";
    EXPECT_EQ(steps(66), "0,0" + volley + " 1,0 1,1 0,3 0,1" + volley + " 0,0");
    // With `mUserWork[1]` set it turns around in either mode.
    for (const u8 mode : {E::ModeSearch, E::ModeBattle}) {
        makeThink(0x1a024000);
        fightPlayer();
        zeCast<E>(mpThink.get())->mThinkMode = mode;
        mech->mUserWork[1] = 1;
        // Emptied, so that the bits 0x04 and 0x08 checked below come from these six steps.
        mech->mShotReq = 0;
        EXPECT_EQ(steps(6), "0,11 0,11 1,2 1,3 0,0 -") << int(mode);
        EXPECT_EQ(mech->mShotReq & 0x0C, 0x0C);
    }
}

TEST_F(MechFamilyTest, modelFortyOneReactsToAGuardBreakOfItsArmFirstThenOfItsBody) {
    auto* pods = makeMech<PartMech<uRg41>>(0x41);
    auto* think = makeThink<cThinkEmRg41>(0x1a024100);
    // For the arm only the value 1 counts, and it wins over the body: 1 and 1 give 3,16, but 2 and
    // 1 give 3,17.
    const struct {
        u8 mArm;
        u8 mBody;
        const char* mpRequest;
    } cases[] = {{0, 0, "-"}, {1, 0, "3,16"}, {1, 1, "3,16"}, {0, 1, "3,17"}, {2, 1, "3,17"}};
    for (const auto& c : cases) {
        pods->mIsGuardBreakArm = c.mArm;
        pods->mIsGuardBreakBody = c.mBody;
        pods->mActReqNo = C::kNoAction;
        pods->mUCharFlag0 &= ~C::Flag0ForceRequest;
        think->startReactionB(pods);
        EXPECT_EQ(requestOf(pods->mActReqNo), c.mpRequest) << int(c.mArm) << ' ' << int(c.mBody);
        // The force flag has to go up together with a request and stay down without one; the first
        // character of the expected text tells which.
        EXPECT_EQ((pods->mUCharFlag0 & C::Flag0ForceRequest) != 0, c.mpRequest[0] != '-');
    }
    // A mech of another class has no guard to break.
    auto* plain = makeMech<PartMech<uRigant>>(0x41);
    plain->mActReqNo = C::kNoAction;
    think->startReactionB(plain);
    EXPECT_EQ(plain->mActReqNo, C::kNoAction);
}

TEST_F(MechFamilyTest, modelFortyOneTakesAGuardBreakAsItsReactionAtTheNextStepAndLowersIt) {
    auto* pods = makeMech<PartMech<uRg41>>(0x41);
    makeThink<cThinkEmRg41>(0x1a024100);
    const struct {
        u8 mArm;
        u8 mBody;
        const char* mpRequest;
    } cases[] = {{1, 0, "3,16"}, {0, 1, "3,17"}};
    for (const auto& c : cases) {
        pods->mUCharFlag0 &= ~C::Flag0ForceRequest;
        pods->mIsGuardBreakArm = c.mArm;
        pods->mIsGuardBreakBody = c.mBody;
        EXPECT_EQ(step(), c.mpRequest) << int(c.mArm);
        // The step uses the break up, so the same break does not ask for its reaction a second
        // time.
        EXPECT_FALSE(pods->isGuardBreakReq()) << int(c.mArm);
    }
}

TEST_F(MechFamilyTest, modelFortyOnesFewEscortsCountsTheLiveEscortCreaturesOfEveryLineOutsideDemos) {
    auto* mech = makeMech<PartMech<uRg41>>(0x41);
    auto* think = makeThink<cThinkEmRg41>(0x1a024100);
    constexpr u32 kFewEscorts = 12;
    // The argument is a bound the count must stay below: with no creature 1 passes, with two of
    // them 2 fails and 3 passes.
    EXPECT_EQ(think->checkCondition(mech, kFewEscorts, 1), 1) << "none yet";
    const auto escort = [](u32 line) {
        auto* unit = new uCharacter;
        unit->mGroup = C::GroupCreature;
        unit->mId = 0x12;
        EXPECT_TRUE(sUnit::spInstance->addUnit(line, unit));
        unit->setState(cUnit::StateAlive);
        return unit;
    };
    // A summoned one on the controlled line and one placed without a controller on the plain line.
    uCharacter* summoned = escort(12);
    uCharacter* placed = escort(13);
    EXPECT_EQ(think->checkCondition(mech, kFewEscorts, 2), 0);
    EXPECT_EQ(think->checkCondition(mech, kFewEscorts, 3), 1);
    placed->mDemoMode = true;
    EXPECT_EQ(think->checkCondition(mech, kFewEscorts, 2), 1) << "a demo creature is left out";
    summoned->setState(cUnit::StateKillRequested);
    EXPECT_EQ(think->checkCondition(mech, kFewEscorts, 1), 1) << "a dying one is left out";
    // With the other creature dying, this one alone is counted again: 1 is not below 1.
    placed->mDemoMode = false;
    EXPECT_EQ(think->checkCondition(mech, kFewEscorts, 1), 0);
}

TEST_F(MechFamilyTest, modelFortyOnesWeaponAndReadinessChecksFollowTheMechsTimersAndBattleGate) {
    auto* mech = makeMech<PartMech<uRg41>>(0x41);
    auto* think = makeThink<cThinkEmRg41>(0x1a024100);
    constexpr u32 kWeaponFree = 1;
    constexpr u32 kMechReady = 15;
    const struct {
        s32 mType;
        // A pointer to member, so one loop can set a different timer of the mech per row. Type 5
        // has two rows, because either of its timers holds the weapon back.
        f32 uRg41::*mpTimer;
    } kWeapons[] = {{2, &uRg41::mGranadeInterval},
                    {3, &uRg41::mMissileInterval},
                    {4, &uRg41::mMineInterval},
                    {5, &uRg41::mValcanInterval},
                    {5, &uRg41::mValcanRestTimer}};
    for (const auto& weapon : kWeapons) {
        SCOPED_TRACE(weapon.mType);
        EXPECT_EQ(think->checkCondition(mech, kWeaponFree, weapon.mType), 1);
        mech->*weapon.mpTimer = 30.0f;
        EXPECT_EQ(think->checkCondition(mech, kWeaponFree, weapon.mType), 0) << "still reloading";
        // Back to 0 before the next row, so each timer is shown to block alone.
        mech->*weapon.mpTimer = 0.0f;
    }
    mech->mSetValcanNum = 4;
    EXPECT_EQ(think->checkCondition(mech, kWeaponFree, 5), 0) << "a burst is running";
    for (const s32 type : {0, 1, 6, 7})
        EXPECT_EQ(think->checkCondition(mech, kWeaponFree, type), 0) << type;
    EXPECT_EQ(think->checkCondition(mech, kMechReady, 0), 1);
    sVelderMain::getInstance()->mSystemFlag |= kBattleHold;
    EXPECT_EQ(think->checkCondition(mech, kMechReady, 0), 0) << "the battle is held back";
    // The flag sits on the shared main object, so it is taken down again once the check is done.
    sVelderMain::getInstance()->mSystemFlag &= ~kBattleHold;
}

TEST_F(MechFamilyTest, everyMemberCodeTakesWildArgumentsOnItsModelAndOnAnyMech) {
    const struct {
        u32 mId;
        // These counts bound the loops below. A member that gains a code needs a higher count, or
        // the new code is not tried.
        u32 mConditions;  // member codes below these counts
        u32 mCommands;
    } members[] = {{0x1a023000, 7, 16},  {0x1a023200, 11, 2}, {0x1a023300, 28, 30}, {0x1a024000, 7, 4},
                   {0x1a024100, 16, 16}, {0x1a020600, 7, 1},  {0x1a023100, 4, 4},   {0x1a024200, 36, 15}};
    // The answers are not compared; the point is that every call returns, whatever the argument.
    // -1 and the two ends of s32 are far outside any index, while 2 and 16 are small numbers that
    // a short table may or may not hold.
    const auto run = [&](u32 id, u32 conditions, u32 commands) {
        auto* think = makeThink(id);
        fightPlayer();
        for (const s32 argument : {-1, 2, 16, 0x7FFFFFFF, s32(0x80000000)}) {
            for (u32 code = 0; code < conditions; ++code)
                think->checkCondition(mpMech.get(), code, argument);
            for (u32 code = 0; code < commands; ++code)
                think->execCommand(mpMech.get(), code, argument);
        }
    };
    for (const auto& m : members) {
        SCOPED_TRACE(m.mId);
        switch (m.mId) {
        case 0x1a023000:
            makeMech<PartMech<uRg30>>(0x30);
            break;
        case 0x1a023200:
            makeMech<PartMech<uRg32>>(0x32);
            break;
        case 0x1a023300:
            makeMech<PartMech<uRg33>>(0x33);
            break;
        case 0x1a024000:
            makeMech<PartMech<uRg40>>(0x40);
            break;
        case 0x1a020600:
            makeMech<PartMech<uRg06>>(0x06);
            break;
        case 0x1a024200:
            makeMech<PartMech<uRg42>>(0x42);
            break;
        default:
            makeMech<PartMech<uRigant>>(0x41);
            break;
        }
        run(m.mId, m.mConditions, m.mCommands);
        // The same codes again on a mech whose class is not the member's own, so code that reads
        // model fields has to check the class first.
        makeMech<PartMech<uRigant>>(0x01);
        run(m.mId, m.mConditions, m.mCommands);
    }
}

TEST_F(MechFamilyTest, modelThirtyTwoApproachesATargetBeyondItsReachWithTheGeneralBattle) {
    auto* mech = makeMech<PartMech<uRg32>>(0x32);
    makeThink(0x1a023200);
    mpPlayer->setPos(ZeVector3(0.0f, 0.0f, 9000.0f));
    fightPlayer();
    EXPECT_EQ(steps(4), "0,122 - 0,122 -");
    EXPECT_EQ(mech->mTurnSpeed, 16) << "at full life";
}

TEST_F(MechFamilyTest, modelFortyTwosInterruptNeverHoldsControl) {
    auto* mech = makeMech<PartMech<uRg42>>(0x42);
    // Low on its stage: after the frame in which the interrupt sets the hope mode, the far routine's rise
    // (or, with the limit break, the limit-break attack's).
    std::string rise = "- 0,4";
    for (u32 i = 0; i < 20; ++i)
        rise += " -";
    rise += " 0,5 -";
    for (const bool limit : {false, true}) {
        SCOPED_TRACE(limit);
        auto* think = makeThink<cThinkEmRg42>(0x1a024200);
        fightPlayer();
        think->mIsLimitBreak = limit;
        mech->mHopeMode = 2;
        std::string trace;
        for (u32 i = 0; i < 24; ++i) {
            if (i)
                trace += ' ';
            trace += step();
            // Checked after every step and not only at the end, because a stop that lasts one
            // frame need not show in the requests.
            EXPECT_FALSE(think->mThinkScript.mIsInterruptStop) << i;
        }
        EXPECT_EQ(trace, rise);
        EXPECT_EQ(mech->mHopeMode, 0) << "drawn at 10, or set back for the limit break";
        // Both rounds give the same requests, so this field is what tells the limit-break attack
        // from the plain rise.
        EXPECT_EQ(think->mIsReversalReq, limit);
    }
}

TEST_F(MechFamilyTest, modelFortyTwosLifeTestsHoldOnlyOnTheFourDifficulties) {
    auto* mech = makeMech<PartMech<uRg42>>(0x42);
    auto* think = makeThink<cThinkEmRg42>(0x1a024200);
    mech->mLife = 1.0f;
    // A reference to the shared game data, so the old value is kept and written back at the end. A
    // failed expectation does not leave the test, so that line is still reached.
    u8& difficulty = sInfoManager::spInstance->mGame.mSingleWork.mDifficulty;
    const u8 kept = difficulty;
    // The life of 1 passes the four tests on levels 0 and 3. Levels 4 and 9 lie past the last
    // known one, and there the tests fail although the life is just as low.
    for (const u8 level : {u8(0), u8(3), u8(4), u8(9)}) {
        difficulty = level;
        for (const u32 code : {25u, 26u, 31u, 33u})
            EXPECT_EQ(think->checkCondition(mech, code, 0), level < 4) << int(level) << ' ' << code;
    }
    difficulty = kept;
}

TEST_F(MechFamilyTest,
       modelFortyOnesPillarWaitsEndWhenThePillarsReportOrOnceTheWaitTimerPassesOneHundredTwenty) {
    auto* mech = makeMech<PartMech<uRg41>>(0x41);
    auto* think = makeThink<cThinkEmRg41>(0x1a024100);
    // Pillars that never move by themselves here: what they report is set by hand.
    std::vector<std::unique_ptr<uOmMovePillar>> pillars;
    // The loop variable is a reference to the mech's own slot, so the assignment fills it. The
    // vector owns the pillars, the mech only points to them.
    for (uOmMovePillar*& slot : mech->mpOMP) {
        pillars.push_back(std::make_unique<uOmMovePillar>());
        pillars.back()->setState(cUnit::StateAlive);
        slot = pillars.back().get();
    }
    const auto report = [&](bool retreated, bool arrived) {
        for (const auto& pillar : pillars) {
            pillar->mIsRetreated = retreated;
            pillar->mIsArrived = arrived;
        }
    };
    // Every member command ends the frame; command 2 keeps the formation number at 7 or below.
    for (u32 code = 0; code < 16; ++code)
        EXPECT_EQ(think->execCommand(mech, code, 9), 1) << code;
    // The argument was 9 for every code; command 2 cut it to 7, and each pillar has the same
    // number along with its move and retreat requests.
    EXPECT_EQ(mech->mOMPFormationNo, 7);
    for (const auto& pillar : pillars) {
        EXPECT_EQ(pillar->mFormationNo, 7);
        EXPECT_TRUE(pillar->mIsMoveReq);
        EXPECT_TRUE(pillar->mIsRetreatReq);
    }
    // Condition 5 follows the retreat report and condition 6 the arrival, so they answer 0 and 1
    // here.
    report(false, true);
    EXPECT_EQ(think->checkCondition(mech, 5, 0), 0);
    EXPECT_EQ(think->checkCondition(mech, 6, 0), 1);
    // Not ready (the system holds the battle back): it stands and starts over.
    makeThink(0x1a024100);
    fightPlayer();
    sVelderMain::getInstance()->mSystemFlag |= kBattleHold;
    EXPECT_EQ(steps(3), "0,0 0,0 0,0");
    sVelderMain::getInstance()->mSystemFlag &= ~kBattleHold;
    // Ready, with pillars that never report: the opening's formation 0 still ends, each of its two waits
    // once the timer passes 120; with pillars that have taken their places it ends before that.
    for (const bool reporting : {false, true}) {
        SCOPED_TRACE(reporting);
        report(reporting, reporting);
        mech->mWaitTimer = 0.0f;
        mech->mOMPFormationNo = 5;
        // 5 everywhere, so that the zeros expected after the run prove that formation 0 was really
        // set.
        mech->mFormationNo = mech->mFormationNoNow = 5;
        makeThink(0x1a024100);
        fightPlayer();
        // Far more steps than two waits of about 121 need, so that the opening can end.
        steps(1200);
        EXPECT_EQ(mech->mFormationNoNow, 0);
        EXPECT_EQ(mech->mOMPFormationNo, 0);
        // Without reports the timer ends at 121, the first whole count above 120. With reporting
        // pillars the wait is over almost at once.
        if (reporting)
            EXPECT_LT(mech->mWaitTimer, 2.0f);
        else
            EXPECT_EQ(mech->mWaitTimer, 121.0f);
    }
}

}  // namespace
