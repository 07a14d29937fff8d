/*
 * Exercises the creature base class uGharl through the concrete subclass TestGharl, mostly by
 * writing state fields straight into a fresh creature, calling one method and reading the fields
 * back. Actions are driven by mRno1 (mode), mRno2 (action) and mRno3 (step within the action). A
 * test sets the first two, marks the motion as ended or running, and calls the mode code again to
 * move the step on. Hooks that TestGharl reports are collected by name in mCalls, so their order
 * can be compared. The tint tests hand the creature a caller-owned table, which must outlive its
 * use.
 */
#include "TestGharl.h"
#include "ZeProperty.h"
#include "sNetwork.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Written to mRno1, this selects the table in which action 7 reaches onAction7A. The same action
// number under uCharacter::ModeDie reaches onAction7B instead, so an action number means nothing
// without its mode.
constexpr u8 kModeDamage = 3;

// The tolerance covers the three colours; the factor is held to 1e-5 whatever the caller passes. A
// tolerance of 0 therefore demands exact colours, which suits filled or blackened entries but not
// computed ones.
void expectTint(const uGharl::GhTint& tint, f32 red, f32 green, f32 blue, f32 factor, f32 tolerance) {
    EXPECT_NEAR(tint.mRed, red, tolerance);
    EXPECT_NEAR(tint.mGreen, green, tolerance);
    EXPECT_NEAR(tint.mBlue, blue, tolerance);
    EXPECT_NEAR(tint.mFactor, factor, 1e-5f);
}

}  // namespace

// The base has a class record, yet creating from it yields null because the class is abstract. A
// concrete creature starts with mpCharParam aimed at its own mCharParam, so a change to the member
// is seen through the pointer. The tint and vibration tables start as null until something
// supplies them.
TEST(Gharl, isAnAbstractBaseThatHoldsItsOwnParameterBlock) {
    EXPECT_EQ(uGharl::sClassRecord.create(), nullptr);
    TestGharl creature;
    EXPECT_EQ(creature.mpCharParam, &creature.mCharParam);
    EXPECT_EQ(creature.mCharMaterial, 12u);
    EXPECT_EQ(creature.mpGhLightMapScale, nullptr);
    EXPECT_EQ(creature.mpGhPadVib, nullptr);
}

// Contact words 0 and 1 give neighbouring effect numbers. Word 2 has no effect and gives -1, which
// a caller has to tell apart from a real number.
TEST(Gharl, aFootContactTakesTheEffectOfItsContactWord) {
    const TestGharl creature;
    EXPECT_EQ(creature.getEffectId(0), 0x4000033);
    EXPECT_EQ(creature.getEffectId(1), 0x4000034);
    EXPECT_EQ(creature.getEffectId(2), -1);
}

TEST(Gharl, theFootGroundEffectsTakeTheCharactersScaleUnlessTheModelGivesItsOwn) {
    const TestGharl creature;
    EXPECT_EQ(creature.getFootEffectScale(), 40.0f);
}

TEST(Gharl, theTintOfALifeRatio) {
    const struct {
        f32 mRatio;
        // Rises linearly from 0 at ratio 0.2 to 255 at ratio 1: for 0.6 that is (0.6 - 0.2) / 0.8
        // * 255 = 127.5. Below 0.2 it stays 0, so the colour is pure red.
        f32 mC;  // green and blue
        // Falls by 3 over a full life bar, as 6 - 3 * ratio: 0.1 gives 5.7, 0.6 gives 4.2 and 1.0
        // gives 3. Unlike the colours it isn't clamped above 1, so 1.5 gives 1.5.
        f32 mFactor;
    } cases[] = {
        {0.1f, 0.0f, 5.7f},                               // below the threshold: red
        {0.19999999f, 0.0f, 5.4f},                        // at the threshold
        {0.2f, 0.0f, 5.4f},                               // c under 0.001
        {0.6f, 127.5f, 4.2f},      {1.0f, 255.0f, 3.0f},  // healthy: white at factor 3
        {1.5f, 255.0f, 1.5f},                             // above 1: clamped, factor below 3
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mRatio);
        expectTint(uGharl::calcTint(c.mRatio), 255.0f, c.mC, c.mC, c.mFactor, 0.01f);
        const ZeVector3 scale = uGharl::calcTintScale(c.mRatio);
        // The scale is colour * factor / 255. Red is 255 in each row, so x comes out as the factor
        // itself, while y at ratio 0.6 is 127.5 * 4.2 / 255 = 2.1.
        EXPECT_NEAR(scale.x, c.mFactor, 1e-5f);
        EXPECT_NEAR(scale.y, c.mC * c.mFactor / 255.0f, 1e-4f);
    }
    EXPECT_LT(uGharl::calcTint(0.2f).mGreen, 0.001f * 255.0f);
}

TEST(Gharl, theTintTableMarksItsWrittenEntriesAndFadesAtDeath) {
    TestGharl creature;
    // Forty entries need more than one 32-bit mark word, so both mLightMapScaleMaterialU and
    // mLightMapScaleMaterialD come into play.
    uGharl::GhTint table[40];
    // Odd values are put in first so that the fill done by setLightMapScaleTable shows: it
    // overwrites what the caller's table held with white at factor 1.
    table[3] = {1.0f, 2.0f, 3.0f, 4.0f};
    creature.setLightMapScaleTable(table, 40);
    expectTint(table[3], 255.0f, 255.0f, 255.0f, 1.0f, 0.0f);
    EXPECT_FALSE(creature.isLightMapEntrySet(3)) << "filling marks nothing";

    creature.setPartTint(3, 0.1f);
    creature.setLightMapScale(35, 10.0f, 20.0f, 30.0f, 2.0f);
    // Index 40 equals the count and is the first one outside the table. The write has to be
    // dropped, or it would land past the end of the array.
    creature.setLightMapScale(40, 10.0f, 20.0f, 30.0f, 2.0f);  // past the count
    EXPECT_TRUE(creature.isLightMapEntrySet(3));
    EXPECT_TRUE(creature.isLightMapEntrySet(35));
    EXPECT_FALSE(creature.isLightMapEntrySet(40));
    // Entries 0 to 31 are marked in the U word and later ones in the D word, counted from 32.
    // Entry 3 sets bit 3 of U, and entry 35 sets bit 35 - 32 = 3 of D, hence the equal values.
    EXPECT_EQ(creature.mLightMapScaleMaterialU, 1u << 3);
    EXPECT_EQ(creature.mLightMapScaleMaterialD, 1u << 3);
    // A reset part gets white at factor 3, the tint of full life, and not the factor 1 that the
    // initial fill leaves.
    creature.resetPartTint(4);
    expectTint(table[4], 255.0f, 255.0f, 255.0f, 3.0f, 0.0f);

    // The drawn scale of a written part, the model's for the others.
    const ZeVector3 red = creature.getMaterialLightMapScale(3);
    // Part 3 was tinted at ratio 0.1, so its factor is 5.7 and its green is 0. Part 5 has a filled
    // table entry too, but no mark, so the model's own scale is used for it: the mark decides, not
    // the entry's content.
    EXPECT_NEAR(red.x, 255.0f * 5.7f / 255.0f, 1e-4f);
    EXPECT_NEAR(red.y, 0.0f, 1e-6f);
    const ZeVector3 plain = creature.getMaterialLightMapScale(5);
    EXPECT_EQ(plain.x, creature.getLightMapScale().x);

    // Not dying: no fade. Dying: weak entries go black, the others lose 1 of their factor; writes stop.
    EXPECT_FALSE(creature.fadeLightMap());
    // An entry this weak has no full 1 left to lose, so the fade sets its colours and factor to 0
    // instead of letting the factor go negative. Entry 3 goes from 5.7 to 4.7 in the same call.
    table[6].mFactor = 0.5f;
    creature.mStatus |= 1u << 2;
    EXPECT_TRUE(creature.isDyingOrDead());
    EXPECT_TRUE(creature.fadeLightMap());
    expectTint(table[6], 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(table[3].mFactor, 4.7f, 1e-5f);
    creature.setLightMapScale(7, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_FALSE(creature.isLightMapEntrySet(7)) << "ignored while dying";
    // Bits 2, 3 and 4 each count as dying or dead by themselves. The mask is assigned, not or-ed,
    // so an earlier bit can't make the check pass.
    for (u32 bit : {3u, 4u}) {
        creature.mStatus = 1u << bit;
        EXPECT_TRUE(creature.isDyingOrDead());
    }
    creature.mStatus = 1u << 8;
    EXPECT_FALSE(creature.isDyingOrDead());

    // Without a table nothing is written or set.
    TestGharl bare;
    // With no table the write must neither follow the null pointer nor leave a mark, since a mark
    // would later send getMaterialLightMapScale to a table that isn't there.
    bare.setLightMapScale(0, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_FALSE(bare.isLightMapEntrySet(0));
    EXPECT_EQ(bare.mLightMapScaleMaterialU, 0u);
    for (u32 material : {0u, 5u, 63u})
        EXPECT_EQ(bare.getMaterialLightMapScale(material), bare.getLightMapScale())
            << "the model's own scale";
}

TEST(Gharl, playerCreaturesTakeTheirPadTableAndThePagesPublishTheTables) {
    // Creature numbers share tables: 0xA4 gives the same values as 0xA1, and 0x05, which has no
    // row of its own kind here, gives those of 0xA0. The lookup thus returns a usable table even
    // for a number outside 0xA0 to 0xA4.
    const struct {
        u8 mId;
        u16 mFootStart;
        u16 mAttackTime;
    } cases[] = {{0xA0, 40000, 5}, {0xA1, 30000, 7}, {0xA2, 20000, 3},
                 {0xA3, 10000, 4}, {0xA4, 30000, 7}, {0x05, 40000, 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mId);
        const uGharl::GhPadVibEntry* table = uGharl::getPadVibTable(c.mId);
        EXPECT_EQ(table[uGharl::PadVibFoot].mStart, c.mFootStart);
        EXPECT_EQ(table[uGharl::PadVibAttackHit].mTime, c.mAttackTime);
    }
    EXPECT_EQ(uGharl::getPadVibTable(0xA3)[uGharl::PadVibFoot].mLevel, 1);

    TestGharl creature;
    uGharl::GhTint table[3];
    creature.setLightMapScaleTable(table, 3);
    // The pages depend on what the creature holds when registerProperties runs. The tint table is
    // published with its count of 3, while the vibration groups are left out as long as mpGhPadVib
    // is null.
    ZePropertyList bare;
    creature.registerProperties(bare);
    EXPECT_EQ(bare.find("FOOT"), nullptr) << "no pad groups without a table";
    ASSERT_NE(bare.find("mpGhLightMapScale"), nullptr);
    EXPECT_EQ(bare.find("mpGhLightMapScale")->getCount(), 3u);

    creature.mpGhPadVib = uGharl::getPadVibTable(0xA3);
    ZePropertyList list;
    creature.registerProperties(list);
    std::vector<std::string> names;
    // Collecting starts at the "Gharl" entry, so whatever is registered ahead of it doesn't affect
    // the comparison. Entries with an empty name are skipped as well.
    bool inGharl = false;
    for (u32 i = 0; i < list.count(); ++i) {
        const ZeProperty* p = list.at(i);
        if (std::string(p->getName()) == "Gharl")
            inGharl = true;
        if (inGharl && p->getName()[0] != '\0')
            names.push_back(p->getName());
    }
    // The order matters as much as the names. Six vibration groups repeat the same four field
    // names, so a field can be told apart just by the group name that precedes it.
    const std::vector<std::string> expected = {"Gharl",
                                               "Common",
                                               "mCoreDamageAcc",
                                               "GhLightMapScale",
                                               "mLightMapScaleMaterialU",
                                               "mLightMapScaleMaterialD",
                                               "mpGhLightMapScale",
                                               "mGhLightMapScaleNum",
                                               "GhPadVib",
                                               "FOOT",
                                               "level",
                                               "start",
                                               "end",
                                               "time",
                                               "JUMP LANDING",
                                               "level",
                                               "start",
                                               "end",
                                               "time",
                                               "HIGH JUMP LANDING",
                                               "level",
                                               "start",
                                               "end",
                                               "time",
                                               "STEP LANDING",
                                               "level",
                                               "start",
                                               "end",
                                               "time",
                                               "FALL LANDING",
                                               "level",
                                               "start",
                                               "end",
                                               "time",
                                               "ATTACK HIT",
                                               "level",
                                               "start",
                                               "end",
                                               "time"};
    EXPECT_EQ(names, expected);
}

TEST(Gharl, theDownTimerAndTheCollisionMaskFollowTheOnlineFlagWhenAsked) {
    TestGharl creature;
    EXPECT_EQ(creature.getLavaDamage(), -150.0f);
    creature.setDownTimer(40.0f);
    EXPECT_EQ(creature.mDownTimer, 40.0f);
    EXPECT_EQ(creature.getCollisionMask(), 0x18F400u);
    // The creature is never handed this object; constructing it is enough for the creature to find
    // it. The calls above therefore cover the case where no network object exists, and those below
    // the case where one exists but is offline. Both keep the full timer.
    sNetwork network;
    creature.setDownTimer(40.0f);
    EXPECT_EQ(creature.mDownTimer, 40.0f) << "no session";
    // Online, a requested 40 is stored as 20, and the collision mask changes as well. Setting the
    // flag alone doesn't touch a timer already stored; the halving happens inside setDownTimer.
    network.mNetFlags = sNetwork::NetFlagOnline;
    creature.setDownTimer(40.0f);
    EXPECT_EQ(creature.mDownTimer, 20.0f);
    EXPECT_EQ(creature.getCollisionMask(), 0x6000u);
    // The mask is worked out from the flag at each call, so going offline brings the first value
    // back without any reset of the creature.
    network.mNetFlags = 0;
    EXPECT_EQ(creature.getCollisionMask(), 0x18F400u);
}

// Status bit 15 refuses the camera whoever controls the creature. The mode matters just for a
// player's creature, and by equality with 1: mode 3 is allowed, so a test for a non-zero mode
// would be wrong.
TEST(Gharl, theCameraIsRefusedUnderStatusBit15AndToAPlayersCreatureInMode1) {
    const struct {
        const char* mpName;
        u32 mStatus;
        u8 mControl;
        u8 mMode;
        bool mIsAllowed;
    } cases[] = {
        {"an enemy in mode 0", 0, uCharacter::ControlEnemy, 0, true},
        {"an enemy in mode 1", 0, uCharacter::ControlEnemy, 1, true},
        {"a player's creature in mode 0", 0, uCharacter::ControlPlayer, 0, true},
        {"a player's creature in mode 1", 0, uCharacter::ControlPlayer, 1, false},
        {"a player's creature in mode 3", 0, uCharacter::ControlPlayer, 3, true},
        {"status bit 15", 1u << 15, uCharacter::ControlEnemy, 0, false},
        {"status bit 15, a player's creature", 1u << 15, uCharacter::ControlPlayer, 0, false},
    };
    for (const auto& c : cases) {
        TestGharl creature;
        creature.mStatus = c.mStatus;
        creature.mControlStatus = c.mControl;
        creature.mRno1 = c.mMode;
        EXPECT_EQ(creature.allowCameraControl(), c.mIsAllowed) << c.mpName;
    }
}

// Bit 2 or bit 3 raises the flag, and bit 4 blocks it even when one of them is set. This differs
// from isDyingOrDead, where bit 4 alone is enough to answer true.
TEST(Gharl, theDeathStateSetsSynchroBit29WhileDyingOrDeadAndNotHidden) {
    const struct {
        u32 mStatus;
        bool mIsSet;
    } cases[] = {{0, false},
                 {1u << 2, true},
                 {1u << 3, true},
                 {(1u << 2) | (1u << 3), true},
                 {1u << 4, false},
                 {(1u << 2) | (1u << 4), false},
                 {(1u << 3) | (1u << 4), false},
                 {1u << 0, false}};
    for (const auto& c : cases) {
        TestGharl creature;
        creature.mStatus = c.mStatus;
        // Starts with an unrelated bit set to show that syncDeathState adds bit 29 by or-ing and
        // leaves the other bits as they were.
        creature.mSynchroFlag = 1;
        creature.syncDeathState();
        EXPECT_EQ(creature.mSynchroFlag, c.mIsSet ? 1u | (1u << 29) : 1u) << std::hex << c.mStatus;
    }
}

TEST(Gharl, aDissolvingCreatureHoldsBit29EveryFrameUntilItsBodyHides) {
    TestGharl creature;
    creature.mStatus = uCharacter::StatusDissolving;
    for (u32 frame = 0; frame < 3; ++frame) {
        // preUpdate rebuilds the flag on each call: it is set again while the creature dissolves
        // and is gone on the first call after the body hides. Code that needs the bit must read it
        // after preUpdate in the same frame.
        creature.preUpdate();
        EXPECT_EQ(creature.mSynchroFlag, 1u << 29) << "frame " << frame;
    }
    creature.mStatus |= uCharacter::StatusBodyHidden;
    creature.preUpdate();
    EXPECT_EQ(creature.mSynchroFlag, 0u);
}

TEST(Gharl, theSetUpTakesTheUserWordsAboveOneHundredAndAPlayersPadTable) {
    const struct {
        u8 mId;
        // The limit is exclusive: 100 is ignored and 101 is taken as the value itself, with no
        // offset subtracted.
        u32 mWord0, mWord1;
        bool mTerritory, mPatrol;
    } cases[] = {
        {0x05, 100, 100, false, false},
        {0x05, 101, 250, true, true},
        {0x0D, 101, 250, false, false},  // a generator reads neither word
        {0x0E, 101, 250, true, false},   // the other reads word 1 as its count
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mId);
        TestGharl creature;
        // Saved before initRoutine, because an ignored word must leave the parameter at its
        // earlier value and not at 0.
        const s32 territory = creature.mCharParam.mTerritory, patrol = creature.mCharParam.mPatrolArea;
        creature.mId = c.mId;
        creature.mUserWork[0] = c.mWord0;
        creature.mUserWork[1] = c.mWord1;
        creature.initRoutine();
        EXPECT_EQ(creature.mCharParam.mTerritory, c.mTerritory ? s32(c.mWord0) : territory);
        EXPECT_EQ(creature.mCharParam.mPatrolArea, c.mPatrol ? s32(c.mWord1) : patrol);
        // Gravity and the starting vertical speed get the same small downward value whatever the
        // creature number. The step and fall actions later begin with this speed too.
        EXPECT_EQ(creature.mJump.mGravity, -2.15f);
        EXPECT_EQ(creature.mJump.mSpd, -2.15f);
    }

    // A3 under the player takes table 4 and vibrates; under a think it has none and never does.
    TestGharl player, enemy;
    // The number and the control status must both be in place before initRoutine, which reads them
    // to decide on the vibration table. Changing them afterwards would not by itself replace
    // mpGhPadVib.
    player.mId = enemy.mId = 0xA3;
    player.mControlStatus = uCharacter::ControlPlayer;
    enemy.mControlStatus = uCharacter::ControlEnemy;
    player.initRoutine();
    enemy.initRoutine();
    EXPECT_EQ(player.mpGhPadVib, uGharl::getPadVibTable(0xA3));
    EXPECT_EQ(player.mTurnSpeed, 128);
    EXPECT_EQ(enemy.mpGhPadVib, nullptr);
    player.requestPadVibEntry(uGharl::PadVibFoot);
    // The enemy's table pointer is null here, so a request has to be a harmless no-op. That lets
    // landing and footstep code ask for a vibration without first checking who controls the
    // creature.
    enemy.requestPadVibEntry(uGharl::PadVibFoot);
    EXPECT_EQ(player.mPadRequest.mActive, 1);
    EXPECT_EQ(player.mPadRequest.mLevel, 1);
    EXPECT_EQ(player.mPadRequest.mStart, 10000);
    EXPECT_EQ(player.mPadRequest.mEnd, 5000);
    EXPECT_EQ(player.mPadRequest.mTime, 4);
    EXPECT_EQ(enemy.mPadRequest.mActive, 0);
}

TEST(Gharl, theUpdatesFirstStepFadesClearsThePhaseBitAndHoldsLayerZero) {
    TestGharl creature;
    uGharl::GhTint table[1];
    creature.setLightMapScaleTable(table, 1);
    creature.mStatus = 1u << 16 | 1u << 26;
    // The qualified name bypasses TestGharl's override, so the base's step runs without the
    // request, work, mode and tint stages that a member's update adds.
    creature.uGharl::update();
    EXPECT_EQ(creature.mStatus, 1u << 26);
    EXPECT_TRUE(creature.getMotion(0).mAttr & 0x10);
    EXPECT_EQ(table[0].mFactor, 1.0f) << "alive: no fade";
    // Assigned with bit 3 alone, which makes the creature dead for the next call. The filled
    // factor 1 loses 1 and ends at 0, so a single update is enough to see the fade.
    creature.mStatus = 1u << 3;
    creature.uGharl::update();
    EXPECT_EQ(table[0].mFactor, 0.0f) << "dead: the fade";
}

TEST(Gharl, theHitEffectStrengthGrowsWithSizeAndWeight) {
    const struct {
        ZeVector3 mScale;
        // The strength is weight times the length of the scale vector, capped at 32767 and mapped
        // to 0..255 with the fraction dropped. Scale (1, 1, 1) and weight 100 give 173, and 173 *
        // 255 / 32767 is 1.3, so 1. Scale 2 and weight 20000 give 40000, which is capped and gives
        // 255. A negative weight gives 0 instead of wrapping around in the unsigned result.
        s16 mWeight;
        u8 mStrength;
    } cases[] = {
        {{1.0f, 1.0f, 1.0f}, 0, 0},       {{1.0f, 1.0f, 1.0f}, 100, 1},      // 173 of 32767
        {{1.0f, 0.0f, 0.0f}, 16384, 127}, {{2.0f, 0.0f, 0.0f}, 20000, 255},  // capped at 32767: full
        {{1.0f, 0.0f, 0.0f}, -50, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mWeight);
        TestGharl creature;
        creature.setScale(c.mScale);
        creature.mCharParam.mWeight = c.mWeight;
        EXPECT_EQ(creature.getHitEffectStrength(), c.mStrength);
    }
    TestGharl blockless;
    // The weight is read through mpCharParam, not from the member. With the pointer null the
    // result is 0 although the member still holds 1000.
    blockless.mCharParam.mWeight = 1000;
    blockless.mpCharParam = nullptr;
    EXPECT_EQ(blockless.getHitEffectStrength(), 0);
}

TEST(Gharl, theRandomSizeOfKOneByCreatureNumberWithoutAMainGenerator) {
    const struct {
        u8 mId;
        ZeVector3 mScale;
        // Doesn't simply repeat the scale. The halved creatures 0x09 and 0xA2 keep the radius
        // factor they would have at full size, 1.1 and 1.0, while 0x16 gets 2.2 * 1.1 = 2.42.
        f32 mRadius;  // of the adjuster's radius 1
    } cases[] = {
        {0x04, {1.1f, 1.1f, 1.1f}, 1.1f},     // a plain creature: k 1
        {0x0F, {1.0f, 1.0f, 1.0f}, 1.0f},     // the small-to-large range
        {0x09, {0.55f, 0.55f, 0.55f}, 1.1f},  // half size
        {0xA2, {0.5f, 0.5f, 0.5f}, 1.0f},     // fixed base size, half
        {0x16, {2.2f, 2.2f, 2.2f}, 2.42f},    // outside the game area
        {0xA1, {2.0f, 2.0f, 2.0f}, 2.0f},    {0x18, {0.4f, 0.4f, 0.4f}, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mId));
        TestGharl creature;
        creature.mId = c.mId;
        creature.mScrAdj.mSleep = false;
        // Starting from 1 makes the final radius equal to the factor that setRandomSize multiplied
        // in.
        creature.mScrAdj.mRadius = 1.0f;
        creature.setRandomSize();
        EXPECT_NEAR(creature.getScale().x, c.mScale.x, 1e-5f);
        EXPECT_NEAR(creature.getScale().z, c.mScale.z, 1e-5f);
        EXPECT_NEAR(creature.mScrAdj.mRadius, c.mRadius, 1e-5f);
    }
}

TEST(Gharl, aMemberIsMadeByItsIdOnTheUnitHeapAtItsOwnSize) {
    const ZeClassInfo* record = ZeClassInfo::findById(0x03FE0000);
    ASSERT_NE(record, nullptr);
    // The record must report the size of the derived class. The base's size would be too small for
    // the members that TestGharl adds.
    EXPECT_EQ(record->getObjectSize(), sizeof(TestGharl));
    // The caller owns what create returns, and the unique_ptr deletes it through the ZeObject
    // base.
    std::unique_ptr<ZeObject> made(record->create());
    ASSERT_NE(zeCast<TestGharl>(made.get()), nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(made.get()) % 16, 0u);
}

TEST(Gharl, aMembersUpdateRunsTheBaseTheRequestItsWorkTheModeThenTheTints) {
    TestGharl creature;
    uGharl::GhTint table[2];
    creature.setLightMapScaleTable(table, 2);
    // Each pair names a table entry and the life it follows. Entry 0 follows the whole body, here
    // 10 / 100 = 0.1, and entry 1 follows part 3, here 30 / 60 = 0.5.
    creature.mTints = {{0, GharlTint::kWholeBody}, {1, 3}};
    creature.mLifeMax = 100.0f;
    creature.mLife = 10.0f;
    creature.mCharParam.mPartsLife[3] = 30;
    creature.mCharParam.mPartsLifeMax[3] = 60;
    creature.mStatus = 1u << 16;
    creature.mRno1 = kModeDamage;
    creature.mRno2 = 7;
    creature.update();
    // The sequence is part of the contract: the request comes first, then the creature's own work,
    // and then the mode handler, which so acts on what the two before it have set.
    EXPECT_EQ(creature.mCalls, (std::vector<std::string>{"request", "work", "onAction7A"}));
    EXPECT_FALSE(creature.mStatus & (1u << 16)) << "the base's first step";
    const uGharl::GhTint body = uGharl::calcTint(0.1f), part = uGharl::calcTint(0.5f);
    EXPECT_EQ(table[0].mGreen, body.mGreen);
    EXPECT_EQ(table[0].mFactor, body.mFactor);
    EXPECT_EQ(table[1].mGreen, part.mGreen);
    EXPECT_EQ(table[1].mFactor, part.mFactor);

    // Dying: the fade instead of the tints.
    creature.mStatus = 1u << 2;
    // Life is refilled on purpose. If the tints still ran, entry 0 would turn to factor 3 for full
    // life; the fade instead takes 1 from the 5.7 of the previous update and leaves 4.7.
    creature.mLife = 100.0f;
    creature.update();
    EXPECT_EQ(table[0].mFactor, body.mFactor - 1.0f);
}

TEST(Gharl, aBodyWithoutMaximumLifeTintsAsSpentWhileAPartWithoutOneStaysHealthy) {
    TestGharl creature;
    uGharl::GhTint table[2];
    creature.setLightMapScaleTable(table, 2);
    creature.mTints = {{0, GharlTint::kWholeBody}, {1, 3}};
    // A maximum of 0 can't be divided by, so a fixed ratio stands in: 0 for the body, even with 50
    // life left, and 1 for a part. Parts without a life of their own therefore don't glow red.
    creature.mLifeMax = 0.0f;
    creature.mLife = 50.0f;
    creature.update();
    const uGharl::GhTint spent = uGharl::calcTint(0.0f), healthy = uGharl::calcTint(1.0f);
    EXPECT_EQ(table[0].mGreen, spent.mGreen);
    EXPECT_EQ(table[0].mFactor, spent.mFactor);
    EXPECT_EQ(table[1].mGreen, healthy.mGreen);
    EXPECT_EQ(table[1].mFactor, healthy.mFactor);
}

TEST(Gharl, theThrowsLandOnTheGroundAndGetUpOnceTheMotionAndAnyShockEnd) {
    const struct {
        const char* mName;
        u8 mAction;
        bool mIsShocked;
    } cases[] = {{"jumpSequenceA", 21, false}, {"jumpSequenceB", 22, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        TestGharl creature;
        creature.mRno1 = kModeDamage;
        creature.mRno2 = c.mAction;
        // Plays one frame by hand: it sets the motion's end state first, because the handler reads
        // it during the call, and then runs modeHandler3 directly.
        auto step = [&creature](bool isEnded) {
            creature.getMotion(0).mState = isEnded ? uModel::Motion::StateEndNear : 0;
            creature.modeHandler3();
        };
        step(false);
        EXPECT_EQ(creature.mRno3, 1);
        EXPECT_EQ(creature.mJump.mRno, cJump::PhaseRise);
        EXPECT_TRUE(creature.mStatus & uGharl::kStatusBusy);
        EXPECT_EQ((creature.mUCharFlag0 & uCharacter::Flag0Electric) != 0, c.mIsShocked);
        step(true);
        EXPECT_EQ(creature.mRno3, 2) << "the rise";
        EXPECT_TRUE(creature.mMomentFlag & (1u << 21));
        // Nothing moves the creature in this test, so the landing is written into the jump state.
        // Step 2 reacts to that phase without waiting for its motion, and goes on to step 4 in one
        // call.
        creature.mJump.mRno = cJump::PhaseGround;
        step(false);
        EXPECT_EQ(creature.mRno3, 4) << "landed";
        step(true);
        EXPECT_EQ(creature.mRno3, c.mIsShocked ? 4 : 5) << "the shock holds it down";
        // For the shocked row this releases the hold, and the next ended motion moves step 4 to 5.
        // The other row is already at 5 and stays there.
        creature.mUCharFlag0 &= ~uCharacter::Flag0Electric;
        step(true);
        EXPECT_EQ(creature.mRno3, 5);
        step(true);
        EXPECT_FALSE(creature.mStatus & uGharl::kStatusBusy);
    }
}

TEST(Gharl, theModeTablesRunTheirActionsAndNothingElse) {
    TestGharl creature;
    const struct {
        u8 mMode, mAction;
        const char* mCall;  // null: nothing
    } cases[] = {
        {kModeDamage, 7, "onAction7A"},
        {uCharacter::ModeDie, 7, "onAction7B"},
        {kModeDamage, 8, nullptr},
        {uCharacter::ModeDie, 200, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mAction));
        // One creature serves all rows, so the recorded calls and the step are cleared each time;
        // otherwise a call from an earlier row could hide a missing one.
        creature.mCalls.clear();
        creature.mRno1 = c.mMode;
        creature.mRno2 = c.mAction;
        creature.mRno3 = 0;
        // Set beforehand so that the handler's clearing of it can be seen. An action without an
        // entry, be it 8 or a number as high as 200, must call nothing and leave mRno3 at 0.
        creature.mStatus = uGharl::kStatusBusy;
        creature.runMode();
        if (c.mCall) {
            EXPECT_EQ(creature.mCalls, std::vector<std::string>{c.mCall});
            EXPECT_FALSE(creature.mStatus & uGharl::kStatusBusy);
        } else {
            EXPECT_TRUE(creature.mCalls.empty());
            EXPECT_EQ(creature.mRno3, 0);
        }
    }
}

TEST(Gharl, aJumpWaitsForItsCrouchAndLandsOnlyFromItsFourthStepWithItsVibration) {
    TestGharl creature;
    creature.mId = 0xA3;
    creature.mControlStatus = uCharacter::ControlPlayer;
    creature.initRoutine();
    creature.mRno2 = 243;
    auto step = [&creature](bool isEnded) {
        creature.getMotion(0).mState = isEnded ? uModel::Motion::StateEndNear : 0;
        creature.runMode();
    };
    // The crouch puts this speed aside and zeroes mSpd; take-off gives it back, so the run-up
    // carries into the jump.
    creature.mSpd = ZeVector3(3.0f, 0.0f, 0.0f);
    step(false);
    EXPECT_EQ(creature.mRno3, 1);
    EXPECT_TRUE(creature.mStatus & uGharl::kStatusBusy);
    EXPECT_TRUE(creature.mSpd == ZeVector3()) << "the crouch holds the speed back";
    // A ground phase is the normal state before take-off. Were it tested during the crouch, the
    // jump would land before it had left the ground.
    creature.mJump.mRno = cJump::PhaseGround;
    step(false);
    EXPECT_EQ(creature.mRno3, 1) << "the crouch waits for its motion whatever the jump state says";
    step(true);
    EXPECT_EQ(creature.mRno3, 2);
    EXPECT_EQ(creature.mJump.mRno, cJump::PhaseRise);
    EXPECT_EQ(creature.mJump.mSpd, 70.0f);
    EXPECT_TRUE(creature.mSpd == ZeVector3(3.0f, 0.0f, 0.0f));
    // The vertical speed is still 70 here, so the ground phase is ignored. Without that rule a
    // jump could end on the frame it starts.
    creature.mJump.mRno = cJump::PhaseGround;
    step(false);
    EXPECT_EQ(creature.mRno3, 2) << "no landing while rising";
    EXPECT_EQ(creature.mPadRequest.mActive, 0);
    // The sign of the vertical speed ends the rise: once it is negative, step 2 gives way to step
    // 3 even though the motion hasn't ended.
    creature.mJump.mSpd = -1.0f;
    step(false);
    EXPECT_EQ(creature.mRno3, 3);
    // The ended motion moves step 3 to 4, and step 4 is run in the same call. It finds the ground
    // phase set earlier and goes straight on to 5, where the vibration is requested.
    step(true);
    EXPECT_EQ(creature.mRno3, 5) << "the falling loop, then the landing in the same frame";
    EXPECT_TRUE(creature.mMomentFlag & (1u << 14));
    EXPECT_EQ(creature.mPadRequest.mActive, 1);
    EXPECT_EQ(creature.mPadRequest.mStart, 40000) << "table 4's jump landing";
    EXPECT_EQ(creature.mPadRequest.mTime, 8);
    step(true);
    EXPECT_FALSE(creature.mStatus & uGharl::kStatusBusy);
    // Bit 16 stays set because runMode is called by itself here; the base's update is what clears
    // it, at the start of the next frame.
    EXPECT_TRUE(creature.mStatus & (1u << 16));
}

TEST(Gharl, theHighJumpAndTheFallLandWithTheirOwnMotionsSpeedAndVibration) {
    const auto step = [](TestGharl& creature, bool isEnded) {
        creature.getMotion(0).mState = isEnded ? uModel::Motion::StateEndNear : 0;
        creature.runMode();
    };
    {
        SCOPED_TRACE("high jump");
        TestGharl creature;
        creature.mId = 0xA3;
        creature.mControlStatus = uCharacter::ControlPlayer;
        creature.initRoutine();
        creature.mRno2 = 244;
        step(creature, false);
        EXPECT_TRUE(creature.isPlaying(16));
        EXPECT_EQ(creature.mActionCategory, 11);
        step(creature, true);
        EXPECT_TRUE(creature.isPlaying(17));
        EXPECT_EQ(creature.mJump.mSpd, 105.0f);
        // The jump phase is left at the rise this time, so the action passes through motion 18
        // into the falling motion 19 and stays there without vibrating until the ground phase is
        // written.
        creature.mJump.mSpd = -1.0f;
        step(creature, false);
        EXPECT_TRUE(creature.isPlaying(18));
        step(creature, true);
        EXPECT_TRUE(creature.isPlaying(19));
        EXPECT_EQ(creature.mPadRequest.mActive, 0);
        creature.mJump.mRno = cJump::PhaseGround;
        step(creature, false);
        EXPECT_TRUE(creature.isPlaying(20));
        EXPECT_EQ(creature.mPadRequest.mActive, 1);
        EXPECT_EQ(creature.mPadRequest.mStart, 50000) << "table 4's high jump landing";
        EXPECT_EQ(creature.mPadRequest.mTime, 14);
    }
    {
        SCOPED_TRACE("fall");
        TestGharl creature;
        creature.mId = 0xA3;
        creature.mControlStatus = uCharacter::ControlPlayer;
        creature.initRoutine();
        creature.mRno2 = 245;
        // The fall has no crouch, so it enters the air on its first call with a small downward
        // speed. The sideways speed given here is cleared on landing.
        creature.mSpd = ZeVector3(5.0f, 0.0f, 0.0f);
        step(creature, false);
        EXPECT_TRUE(creature.isPlaying(14));
        EXPECT_EQ(creature.mJump.mRno, u32(cJump::PhaseRise));
        EXPECT_FLOAT_EQ(creature.mJump.mSpd, -2.15f);
        EXPECT_EQ(creature.mActionCategory, 11);
        EXPECT_TRUE(creature.mStatus & uGharl::kStatusBusy);
        // Ended motions don't advance a fall. Five in a row leave motion 14 playing, since the
        // ground phase is the sole way out.
        for (u32 frame = 0; frame < 5; ++frame)
            step(creature, true);
        EXPECT_TRUE(creature.isPlaying(14)) << "falls until it lands";
        creature.mJump.mRno = cJump::PhaseGround;
        step(creature, false);
        EXPECT_TRUE(creature.isPlaying(15));
        EXPECT_TRUE(creature.mSpd == ZeVector3());
        EXPECT_EQ(creature.mPadRequest.mStart, 55000) << "table 4's fall landing";
        EXPECT_EQ(creature.mPadRequest.mTime, 9);
        step(creature, true);
        EXPECT_FALSE(creature.mStatus & uGharl::kStatusBusy);
    }
}

TEST(Gharl, theWalkRunAndStepMotionsFollowTheMoveVector) {
    const struct {
        ZeVector3 mMove;
        // The larger of the two components picks the direction, and z wins a tie: (1, 0, -1)
        // counts as negative z. Negative z gives 0, positive z 1, negative x 2 and positive x 3.
        // For action 242 with move (-2, 0, 1) the motion is 7 + 2 = 9.
        u16 mOffset;  // from the gait's first motion
    } moves[] = {{{0.0f, 0.0f, -1.0f}, 0}, {{1.0f, 0.0f, -1.0f}, 0}, {{0.0f, 0.0f, 1.0f}, 1},
                 {{-1.0f, 0.0f, 1.0f}, 1}, {{-2.0f, 0.0f, 1.0f}, 2}, {{2.0f, 0.0f, -1.0f}, 3}};
    const struct {
        u8 mAction;
        u16 mFirst;
    } gaits[] = {{241, 3}, {242, 7}, {246, 21}};
    for (const auto& g : gaits) {
        for (const auto& m : moves) {
            SCOPED_TRACE(std::to_string(g.mAction) + " move " + std::to_string(m.mMove.x) + ", " +
                         std::to_string(m.mMove.z));
            TestGharl creature;
            creature.mMoveVec = m.mMove;
            creature.mRno2 = g.mAction;
            creature.runMode();
            EXPECT_TRUE(creature.isPlaying(u16(g.mFirst + m.mOffset)));
        }
    }
    TestGharl stepping;
    stepping.mSpd = ZeVector3(9.0f, 0.0f, 0.0f);
    stepping.mRno2 = 246;
    stepping.runMode();
    EXPECT_EQ(stepping.mJump.mRno, u32(cJump::PhaseRise));
    EXPECT_FLOAT_EQ(stepping.mJump.mSpd, -2.15f);
    EXPECT_TRUE(stepping.mSpd == ZeVector3());
    EXPECT_EQ(stepping.mActionCategory, 10);
    EXPECT_TRUE(stepping.mStatus & uGharl::kStatusBusy);
    EXPECT_TRUE(stepping.mStatus & (1u << 16));
    // Nothing writes a ground phase here, so the end of the motion alone finishes a step, unlike a
    // jump or a fall.
    stepping.getMotion(0).mState = uModel::Motion::StateEndNear;
    stepping.runMode();
    EXPECT_FALSE(stepping.mStatus & uGharl::kStatusBusy);
}

TEST(Gharl, aPlayersCreatureVibratesOnFootstepsUnlessAJumpOrFallIsRequested) {
    const struct {
        // The action sits in the high byte, and the low byte must be 0 for the request to silence
        // the footstep: 243 with low byte 0 does, while 243 with low byte 3 still vibrates.
        u16 mRequest;
        bool mIsVibrating;
    } cases[] = {{0, true}, {242u << 8, true}, {243u << 8, false}, {245u << 8, false}, {243u << 8 | 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mRequest);
        TestGharl creature;
        creature.mId = 0xA3;
        creature.mControlStatus = uCharacter::ControlPlayer;
        creature.initRoutine();
        creature.mActReqNo = c.mRequest;
        creature.onFootContact(8);
        EXPECT_EQ(creature.mPadRequest.mActive, c.mIsVibrating ? 1 : 0);
    }
}

TEST(Gharl, theGaitsTickTheirStepsAndTurnTowardTheTarget) {
    const struct {
        u8 mAction;
        // The counts come to one tick per 12, 9 and 6 frames for actions 240, 241 and 242.
        u32 mFrames, mTicks;
    } cases[] = {{240, 24, 2}, {241, 18, 2}, {242, 18, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mAction));
        TestGharl creature;
        creature.mRno2 = c.mAction;
        creature.mTurnSpeed = 64;
        creature.mTargetPos = ZeVector3(1000.0f, 0.0f, 0.0f);
        // Measured before the first frame as the reference. The check asks for a smaller angle and
        // not for 0, because a turn speed of 64 need not finish the turn in so few frames.
        const u32 before = creature.getAngleTo(creature.mTargetPos);
        for (u32 i = 0; i < c.mFrames; ++i)
            creature.runMode();
        // Compares the whole call list, so any hook other than the tick would fail the test too.
        EXPECT_EQ(creature.mCalls, std::vector<std::string>(c.mTicks, "tick"));
        EXPECT_LT(creature.getAngleTo(creature.mTargetPos), before) << "turned toward the target";
    }
}
