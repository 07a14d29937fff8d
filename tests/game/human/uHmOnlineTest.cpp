/*
 * Checks the fifteen online models, which share uHmOnline and differ in the data that getClassData
 * returns. The colour in mKind and a part number lead to a texture slot, and kNoSlot means the
 * model's own texture. Session rule, team and user work decide the starting energy and the appear
 * effect, while the special character mode decides whether low life has an effect. These settings
 * live in singletons that outlast a unit, so the fixture puts the rule and the mode back after
 * each test.
 */
#include "WeaponTestSupport.h"
#include "cPlayer.h"
#include "sNetRuleMediator.h"
#include "sVelderMain.h"
#include "uCtrlPlayer.h"
#include "uHm60.h"

#include <memory>
#include <string>
#include <vector>

namespace {

/// The path of the texture a part draws with, or "" for the model's own.
std::string albedo(const uHmOnline& unit, u32 part) {
    const u32 slot = unit.getAlbedoSlot(part);
    // kNoSlot is no index into the texture list, so it has to be caught before the lookup.
    return slot == uHmOnline::kNoSlot ? "" : unit.getClassData().mFiles.mppTextures[slot];
}

}  // namespace

class HmOnlineTest : public WeaponTest {
protected:
    // The resets are here and not at the end of the tests because a failed ASSERT leaves the test
    // body early, while TearDown still runs. The rule mediator may be absent and is checked first.
    void TearDown() override {
        if (sNetRuleMediator* rule = sNetRuleMediator::spInstance)
            rule->mSessionRule.gameRule = 0;
        sVelderMain::getInstance()->mSpCharMode = 0;
        WeaponTest::TearDown();
    }
    template <class T>
    T* make(u8 control = uCharacter::ControlPlayer) {
        return placeHuman(new T, control);
    }
};

TEST_F(HmOnlineTest, eachOnlineIdMakesItsClassWithTheSharedRecord) {
    const struct {
        u32 mCode;
        const char* mpName;
        s16 mJoint6, mJoint7;
    } cases[] = {
        {0x01600000, "uHm60", 20, 21}, {0x01610000, "uHm61", 20, 21}, {0x01620000, "uHm62", 20, 21},
        {0x01630000, "uHm63", 20, 21}, {0x01640000, "uHm64", 20, 21}, {0x01650000, "uHm65", 20, 21},
        {0x01660000, "uHm66", 20, 21}, {0x01670000, "uHm67", 20, 21}, {0x01680000, "uHm68", 20, 28},
        {0x01690000, "uHm69", 20, 28}, {0x016A0000, "uHm6A", 20, 21}, {0x01700000, "uHm70", 20, 21},
        {0x01710000, "uHm71", 20, 21}, {0x01720000, "uHm72", 20, 21}, {0x01730000, "uHm73", 20, 21},
    };
    for (const auto& c : cases) {
        // These units are not added to a unit line, so the unique_ptr is their owner and deletes
        // them at the end of each round.
        std::unique_ptr<uCharacter> unit(uCharacter::createByClassId(c.mCode));
        ASSERT_NE(unit, nullptr) << c.mpName;
        EXPECT_STREQ(unit->getClassInfo()->getName(), c.mpName);
        EXPECT_STREQ(unit->getClassInfo()->getParent()->getName(), "uHuman");
        // The class records name uHuman as the direct parent, so uHmOnline does not appear between
        // them. The checked cast therefore goes to uHuman, and the static_cast relies on the table
        // holding online ids only.
        auto* online = static_cast<uHmOnline*>(zeCast<uHuman>(unit.get()));
        ASSERT_NE(online, nullptr);
        EXPECT_EQ(online->mKind, 0) << c.mpName << ": colour A until its creator says";
        EXPECT_EQ(online->mLifeMax, 1000.0f);
        EXPECT_EQ(online->mEnergyMax, 9999.0f);
        EXPECT_EQ(online->mEnergy, 2000.0f) << c.mpName;
        EXPECT_EQ(online->mCharParam.mPartsLife[0], 400);
        EXPECT_EQ(online->mCharParam.mLifeNmlDecTimerMax, 10000.0f);
        EXPECT_EQ(online->getWeaponJoint(6), c.mJoint6) << c.mpName;
        EXPECT_EQ(online->getWeaponJoint(7), c.mJoint7) << c.mpName;
        EXPECT_EQ(online->getMeleeNodeA(), 10);
    }
}

TEST_F(HmOnlineTest, aFoxTeamPlayerUnderRuleThreeStartsWithMoreEnergy) {
    auto* character = make<uHm60>();
    cPlayer* slot = cPlayer::activate(0);
    ASSERT_NE(slot, nullptr);
    auto* controller = new uCtrlPlayer;
    controller->mpChar = character;
    sUnit::spInstance->addUnit(cPlayer::kCtrlLine, controller);
    slot->mpCtrlPl = controller;
    sNetRuleMediator* rule = sNetRuleMediator::spInstance;
    ASSERT_NE(rule, nullptr);
    // The extra 1000 needs all three conditions: rule 3, a team equal to foxTeam, and a player
    // slot whose controller holds this character. Each later row breaks one of them.
    const struct {
        s32 mRule;
        s32 mTeam;
        bool mIsPlayer;
        f32 mEnergy;
    } cases[] = {{3, 0, true, 3000.0f}, {3, 1, true, 2000.0f}, {0, 0, true, 2000.0f}, {3, 0, false, 2000.0f}};
    for (const auto& c : cases) {
        rule->mSessionRule.gameRule = c.mRule;
        cPersonalRule personal;
        personal.teamKind = c.mTeam;
        rule->setPersonalRule(personal, 0);
        rule->mSessionRule.foxTeam = 0;
        controller->mpChar = c.mIsPlayer ? character : nullptr;
        // The same character is built again in each round. The drop from 3000 to 2000 after the
        // first row shows that the energy is set anew and not added to.
        cHmResources::construct(*character, cHmResources::kRecordJ, cHmResources::kJoints2021,
                                cHmResources::EnergyOnline);
        EXPECT_EQ(character->mEnergy, c.mEnergy) << "rule " << c.mRule << " team " << c.mTeam;
    }
    rule->setPersonalRule(cPersonalRule{}, 0);
    slot->mpCtrlPl = nullptr;
}

TEST_F(HmOnlineTest, theColourVariantPicksTheTexturesOfItsSets) {
    uHm60 hm60;
    uHm64 hm64;
    uHm65 hm65;
    uHm66 hm66;
    uHm67 hm67;
    uHm70 hm70;
    uHm72 hm72;
    // Kinds 0 to 3 mostly pick the endings A to D, but part 1 of uHm65 ends in B at kind 3.
    // Several parts can share a texture, as 1 and 4 of uHm72 do. A kind of 5, a part outside the
    // sets, or a model without sets such as uHm66 gives the empty path.
    const struct {
        uHmOnline* mpUnit;
        u8 mKind;
        u32 mPart;
        const char* mpPath;
    } cases[] = {
        {&hm60, 2, 2, "model\\hm\\hm60\\hm60-00_BM_C"},
        {&hm60, 2, 3, ""},
        {&hm60, 5, 2, ""},
        {&hm65, 3, 0, "model\\hm\\hm65\\hm65-00_BM_D"},
        {&hm65, 3, 1, "model\\hm\\hm65\\hm65-01_BM_B"},
        {&hm72, 1, 1, "model\\hm\\hm72\\hm72_BM-01_B"},
        {&hm72, 1, 4, "model\\hm\\hm72\\hm72_BM-01_B"},
        {&hm72, 1, 2, "model\\hm\\hm72\\hm72_BM-02_B"},
        {&hm72, 1, 5, "model\\hm\\hm72\\hm72_BM-02_B"},
        {&hm72, 1, 0, ""},
        {&hm72, 1, 3, ""},
        {&hm70, 0, 2, "model\\hm\\hm70\\hm70_BM-02_A"},
        {&hm70, 3, 7, "model\\hm\\hm70\\hm70_BM-01_D"},
        {&hm70, 1, 9, "model\\hm\\hm70\\hm70_BM-00_B"},
        {&hm70, 1, 10, ""},
        {&hm64, 0, 3, "model\\hm\\hm64\\hm64-00_BM_A"},
        {&hm66, 0, 0, ""},
        {&hm66, 0, 255, ""},
        {&hm67, 2, 255, "model\\hm\\hmff\\hm06-01_BM"},
        {&hm67, 2, 0, ""},
    };
    for (const auto& c : cases) {
        c.mpUnit->mKind = c.mKind;
        EXPECT_EQ(albedo(*c.mpUnit, c.mPart), c.mpPath)
            << c.mpUnit->getClassInfo()->getName() << " kind " << u32(c.mKind) << " part " << c.mPart;
    }
    hm64.mKind = 0;
    EXPECT_STREQ(hm64.getClassData().mFiles.mppTextures[hm64.getNormalSlot(3)],
                 "model\\hm\\hm64\\hm64-00_NM_A");
    // The normal map has a colour version at kind 0, while kind 2 falls back to the file without a
    // letter.
    hm64.mKind = 2;
    EXPECT_STREQ(hm64.getClassData().mFiles.mppTextures[hm64.getNormalSlot(3)],
                 "model\\hm\\hm64\\hm64-00_NM");
    EXPECT_EQ(hm64.getNormalSlot(2), uHmOnline::kNoSlot);
    EXPECT_EQ(hm60.getNormalSlot(2), uHmOnline::kNoSlot);
}

TEST_F(HmOnlineTest, anyColourValueStaysWithinTheTextures) {
    std::vector<std::unique_ptr<uCharacter>> units;
    // The range holds twenty ids, and the five from 0x016B0000 to 0x016F0000 make no unit. The
    // null check skips them, and the count of 15 afterwards shows that no other id was lost.
    for (u32 code = 0x01600000; code <= 0x01730000; code += 0x10000) {
        if (auto* unit = uCharacter::createByClassId(code))
            units.emplace_back(unit);
    }
    ASSERT_EQ(units.size(), 15u);
    for (auto& unit : units) {
        auto* online = static_cast<uHmOnline*>(zeCast<uHuman>(unit.get()));
        const u32 textures = online->getClassData().mFiles.mTextureNum;
        // The counter is a u32 because a u8 would wrap from 255 to 0 and the loop would not end.
        for (u32 kind = 0; kind < 256; ++kind) {
            online->mKind = u8(kind);
            for (u32 part : {0u, 1u, 2u, 3u, 7u, 11u, 15u, 16u, 254u, 255u, 0xFFFFFFFFu}) {
                const u32 slot = online->getAlbedoSlot(part);
                // Beyond kind 3 there is no albedo slot at all. For the other kinds a slot must
                // lie inside the texture list, even for part numbers as large as 0xFFFFFFFF.
                if (kind > 3) {
                    EXPECT_EQ(slot, uHmOnline::kNoSlot);
                } else if (slot != uHmOnline::kNoSlot) {
                    EXPECT_LT(slot, textures) << online->getClassInfo()->getName();
                }
                const u32 normal = online->getNormalSlot(part);
                if (normal != uHmOnline::kNoSlot) {
                    EXPECT_LT(normal, textures);
                }
            }
        }
    }
}

TEST_F(HmOnlineTest, theAppearEffectFollowsTheTeamColourUnlessTheRuleSaysOtherwise) {
    uHm60 hm60;
    uHm66 hm66;
    sNetRuleMediator* rule = sNetRuleMediator::spInstance;
    ASSERT_NE(rule, nullptr);
    // Under rules 0 and 3 the effect is 0x06000090 plus the colour, so colour 2 gives 0x06000092.
    // Colours outside the range, such as 7, and rules 1 and 10 give 0x060000CB instead.
    const struct {
        s32 mRule;
        u32 mColour;
        u32 mEffect;
    } cases[] = {{0, 0, 0x06000090}, {0, 2, 0x06000092},          {0, 3, 0x06000093},
                 {0, 7, 0x060000CB}, {0, 0xFFFFFFFF, 0x060000CB}, {1, 0, 0x060000CB},
                 {1, 3, 0x060000CB}, {10, 1, 0x060000CB},         {3, 1, 0x06000091}};
    for (const auto& c : cases) {
        rule->mSessionRule.gameRule = c.mRule;
        hm60.mUserWork[0] = c.mColour;
        EXPECT_EQ(hm60.getAppearEffect(), c.mEffect) << "rule " << c.mRule << " colour " << c.mColour;
        hm66.mUserWork[0] = c.mColour;
        EXPECT_EQ(hm66.getAppearEffect(), 0u) << "no appear effect";
    }
    rule->mSessionRule.gameRule = 0;
    hm60.mUserWork[0] = 1;
    // The hook sets bit 0 of mSynchroFlag only for a unit that has an appear effect, so uHm66 with
    // its effect 0 leaves the bit clear.
    hm60.onAppearHook();
    EXPECT_NE(hm60.mSynchroFlag & 1u, 0u);
    hm66.onAppearHook();
    EXPECT_EQ(hm66.mSynchroFlag & 1u, 0u);
}

TEST_F(HmOnlineTest, theLowLifeDropHappensOncePerObject) {
    sVelderMain::getInstance()->mSpCharMode = 3;
    auto* special = make<uHm69>();
    special->setPartsDisp(0, true);
    special->mLife = 500.0f;
    special->update();
    EXPECT_EQ(special->mIsLowLife, 0);
    special->mLife = 150.0f;
    special->update();
    EXPECT_EQ(special->mIsLowLife, 1);
    EXPECT_FALSE(special->isPartsDisp(0));
    // Life goes back up and part 0 is shown again by hand, so a second drop to 100 would hide it
    // once more if the effect could repeat.
    special->mLife = 1000.0f;
    special->update();
    special->setPartsDisp(0, true);
    special->mLife = 100.0f;
    special->update();
    EXPECT_TRUE(special->isPartsDisp(0)) << "the second drop does nothing";

    sVelderMain::getInstance()->mSpCharMode = 0;
    auto* plain = make<uHm69>();
    plain->mLife = 10.0f;
    plain->update();
    EXPECT_EQ(plain->mIsLowLife, 0) << "only the special character of mode 3";
}

TEST_F(HmOnlineTest, theOneShotMotionsPlayOnceAndFreeTheCharacter) {
    const struct {
        u32 mCode;
        u8 mAction;
        u32 mMotion;
    } cases[] = {
        {0x01700000, 17, 2256}, {0x01600000, 18, 2283}, {0x01690000, 17, 211}, {0x01660000, 20, 120}};
    for (const auto& c : cases) {
        auto* unit = static_cast<uHmOnline*>(zeCast<uHuman>(uCharacter::createByClassId(c.mCode)));
        ASSERT_NE(unit, nullptr);
        unit->mGroup = uCharacter::GroupHuman;
        unit->setState(cUnit::StateAlive);
        sUnit::spInstance->addUnit(kLine, unit);
        unit->mRno1 = uHuman::ModeUse;
        unit->mRno2 = c.mAction;
        unit->mRno3 = 0;
        // A speed other than zero is given first, so that the zero speed after the call proves
        // that the handler stopped the character.
        unit->mSpd = ZeVector3(1.0f, 0.0f, 0.0f);
        unit->modeHandler2();
        EXPECT_NE(unit->mStatus & uHuman::kStatusBusy, 0u);
        EXPECT_EQ(unit->mSpd, ZeVector3());
        // The one-shot list starts at action 17, so action 18 reads entry 1 and action 20 entry 3.
        EXPECT_EQ(unit->getClassData().mOneShot[c.mAction - 17], c.mMotion);
        unit->modeHandler2();  // the motion is not in the lists: it has ended
        EXPECT_EQ(unit->mStatus & uHuman::kStatusBusy, 0u) << std::hex << c.mCode;
    }
}
