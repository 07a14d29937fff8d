/*
 * Drives three breakable props, uOm862f, uOm8632 and uOm8635, through damage and breaking, and
 * compares the parts shown, the sounds and the effects with exact expected lists. The resources
 * are written first, then the prop is placed and two frames run, so that the checks start from a
 * unit on its line. Some tests go on by whole frames; others set mRno1 and mRno2 by hand and call
 * one mode handler, which isolates a single step. Sounds and effects gather until takeSounds or
 * takeEffects collects them, which is why those calls also appear just to empty the lists.
 */
#include "../OmTestRig.h"
#include "OmShared.h"
#include "cThink.h"
#include "uCtrlPlayer.h"
#include "uOm862f.h"

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

}  // namespace

class Om862fTest : public OmTestRig {
protected:
    /// The files of one of the three: model, collision of three push-apart nodes, its bank, its layout,
    /// its material bank and its effects.
    void writeSingle(const std::string& digits, const char* bank, const char* layout, const char* material,
                     std::initializer_list<u32> effects) {
        writeModel("model\\om\\om" + digits + "\\om" + digits, 1);
        writeCollision("collision\\om\\om" + digits + "\\om" + digits, 3);
        // The pointer is kept for the sound checks, which compare the bank itself. A further call
        // replaces it, so it belongs to the prop written last.
        mpBank = writeSound(bank, 15);
        writeBoxLayout(layout, {20.0f, 20.0f, 20.0f}, 5.0f);
        if (material)
            writeSound(material, 1);
        writeEffects(effects);
    }
    uOm862f* place862f(const ZeVector3& position) {
        writeSingle("862f", "OM\\OM_862F\\OM_862F", "tool\\Havok\\LinkCollision\\om862f",
                    "MT\\MT_KANAAMI\\MT_KANAAMI", {207});
        uOm862f* prop = place<uOm862f>(position);
        frame(2);
        EXPECT_TRUE(isOnLine(prop));
        return prop;
    }
    uOm8635* place8635(u32 size, u32 sinks) {
        writeSingle("8635", "OM\\OM_8635\\OM_8635", "tool\\Havok\\LinkCollision\\om8635_00",
                    "MT\\MT_METAL\\MT_METAL", {285, 287, 286, 288});
        uOm8635* placed = place<uOm8635>({0.0f, 1000.0f, 0.0f});
        // Both words are filled in between placing and the first frame, so the prop has them when
        // it first moves.
        placed->mUserWork[0] = size;
        placed->mUserWork[1] = sinks;
        frame(2);
        EXPECT_TRUE(isOnLine(placed));
        return placed;
    }
    /// The local player's character at `position`, with its controller.
    uCharacter* localPlayer(const ZeVector3& position) {
        return placeLocalPlayer<uOm86XX>(position, mpControl);
    }
    void TearDown() override {
        dropLocal();
        // The event word goes back to zero while the rig still stands, since a raised bit ends a
        // tank whose user word 1 is set.
        mpMain->mMissionEventFlag[7] = 0;
        OmTestRig::TearDown();
    }

    rSoundRequest* mpBank = nullptr;
};

TEST_F(Om862fTest, spawnedFromItsRecordItGetsItsBrainAndBreaksWhenItsLifeRunsOut) {
    writeSingle("862f", "OM\\OM_862F\\OM_862F", "tool\\Havok\\LinkCollision\\om862f",
                "MT\\MT_KANAAMI\\MT_KANAAMI", {207});
    uOm862f* prop = spawnFromRecord<uOm862f>({0.0f, 300.0f, 0.0f});
    ASSERT_NE(prop, nullptr);
    const cThink* brain = spawnedBrain(prop);
    ASSERT_NE(brain, nullptr);
    EXPECT_STREQ(brain->getClassInfo()->getName(), "cThinkOm862f");
    frame(2);
    EXPECT_TRUE(prop->isPartsDisp(0));
    // The two flags take the place of a landed hit: no attack is needed, and within two frames the
    // prop has entered ModeDie and swapped part 0 for part 1.
    prop->mUCharFlag0 |= uCharacter::Flag0Damaged | uCharacter::Flag0LifeOut;
    frame(2);
    EXPECT_EQ(prop->mRno1, uCharacter::ModeDie);
    EXPECT_FALSE(prop->isPartsDisp(0)) << "broken";
    EXPECT_TRUE(prop->isPartsDisp(1));
}

// The upward speed is 3 in each case, and the horizontal part of the attack, scaled to length 3,
// is added to it. (3, 0, 4) has length 5, so x becomes 3 / 5 * 3 = 1.8 and z becomes 4 / 5 * 3 =
// 2.4. The first two cases have no horizontal part, so there is no direction to scale and the mesh
// goes straight up.
TEST_F(Om862fTest, theWireMeshIsThrownUpAndOutAlongTheHorizontalAttack) {
    const struct {
        const char* mpName;
        ZeVector3 mDirection;
        ZeVector3 mVelocity;
    } cases[] = {
        {"no attack direction", {}, {0.0f, 3.0f, 0.0f}},
        {"an attack straight up", {0.0f, 5.0f, 0.0f}, {0.0f, 3.0f, 0.0f}},
        {"an attack along x and z", {3.0f, 0.0f, 4.0f}, {1.8f, 3.0f, 2.4f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        uOm862f* prop = place862f({0.0f, 300.0f, 0.0f});
        prop->mHit.mpDmgInfo->DmgVec = c.mDirection;
        prop->requestAction(4, 0);
        // A single update is run instead of a frame, so the velocity is read as the break set it,
        // before falling can change it by more than the tolerance.
        prop->update();
        ASSERT_NE(prop->mpHavokBody, nullptr);
        ZeVector3 velocity;
        sHavok::spInstance->getLinearVelocity(velocity, prop->mpHavokBody);
        EXPECT_LT(length(velocity - c.mVelocity), 1e-3f);
        EXPECT_FALSE(prop->isPartsDisp(0));
        EXPECT_TRUE(prop->isPartsDisp(1));
        EXPECT_EQ(takeSounds(), (Plays{{mpBank, 12}}));
        prop->kill();
        frame(2);
    }
}

TEST_F(Om862fTest, theSmallPropSwapsToItsDamagedMeshOnceBelowHalfLife) {
    writeSingle("8632", "OM\\OM_8632\\OM_8632", "tool\\Havok\\LinkCollision\\om8632", nullptr, {295});
    uOm8632* prop = place<uOm8632>({});
    frame(2);
    ASSERT_TRUE(isOnLine(prop));
    EXPECT_EQ(prop->mLifeMax, 10.0f);
    takeSounds();
    const struct {
        f32 mLife;
        bool mIsDamaged;
        Plays mPlays;
    } hits[] = {{6.0f, false, {}}, {4.0f, true, {{mpBank, 12}}}, {2.0f, true, {}}};
    // Half of the full life of 10 is 5. At 6 the intact part stays, at 4 the parts swap with one
    // sound, and at 2 the prop is already swapped, so the sound must not come again.
    for (const auto& h : hits) {
        SCOPED_TRACE(h.mLife);
        prop->mLife = h.mLife;
        // Back to step 0, so that the handler treats each pass as a new hit rather than carrying
        // on with the last one.
        prop->mRno2 = 0;
        prop->modeHandler3();
        EXPECT_EQ(prop->isPartsDisp(1), h.mIsDamaged);
        EXPECT_EQ(prop->isPartsDisp(0), !h.mIsDamaged);
        EXPECT_EQ(takeSounds(), h.mPlays);
    }
    // Contacts of fewer than 7 points are silent.
    sHavok::ContactRecord contact;
    contact.mHitCount = 6;
    prop->onPhysicsContact(&contact, 0);
    EXPECT_TRUE(takeSounds().empty());
    contact.mHitCount = 7;
    prop->onPhysicsContact(&contact, 0);
    EXPECT_EQ(takeSounds(), (Plays{{mpBank, 14}}));
}

TEST_F(Om862fTest, theTankSinksAtMost199FramesWhileThePlayerIsFarAndEndsOnTheMissionEvent) {
    uCharacter* player = localPlayer({-50000.0f, 0.0f, 0.0f});
    uOm8635* prop = place8635(0, 1);
    // More frames than the sinking lasts, so the cap shows: 199 frames at 5 units each give 995,
    // where 250 would give 1250.
    frame(250);
    EXPECT_NEAR(1000.0f - prop->getPos().y, 995.0f, 0.01f);

    player->setPos({-48000.0f, 0.0f, 0.0f});
    uOm8635* still = place8635(0, 1);
    frame(10);
    EXPECT_EQ(still->getPos().y, 1000.0f) << "the player is near";
    // This tank differs from the one above just in user word 1. It gets the same far player and
    // the same event bit, so its staying put can be laid to that word alone.
    uOm8635* plain = place8635(0, 0);
    player->setPos({-50000.0f, 0.0f, 0.0f});
    mpMain->mMissionEventFlag[7] = 0x80000000u;
    frame(6);
    EXPECT_FALSE(isOnLine(still)) << "ended on the mission event";
    EXPECT_TRUE(isOnLine(plain)) << "without user word 1 it neither sinks nor ends";
    EXPECT_EQ(plain->getPos().y, 1000.0f);
}

// Size 3 uses effects 285 and 286, size 1 uses 287 and 288. Both run through the same steps, so a
// mix-up of the two pairs shows in either pass.
TEST_F(Om862fTest, theTankOfSize3SwapsAtHalfLifeWithEffect285OnceAndBreaksWith286) {
    for (const u32 size : {3u, 1u}) {
        SCOPED_TRACE(size);
        uOm8635* prop = place8635(size, 0);
        takeEffects();
        takeSounds();
        const std::vector<std::string> none;
        prop->mLife = 100.0f;  // below half of 300
        // The life stays at 100 for both hits. The second finds the damaged part already shown and
        // must give no effect.
        for (u32 hit = 0; hit < 2; ++hit) {
            prop->mRno2 = 0;
            prop->modeHandler3();
            EXPECT_EQ(takeEffects(),
                      hit == 0 ? std::vector<std::string>{effectFile(size == 3 ? 285 : 287)} : none);
        }
        EXPECT_TRUE(prop->isPartsDisp(1));
        prop->mRno2 = 0;
        prop->mRno1 = uCharacter::ModeDie;
        prop->modeHandler4();
        EXPECT_EQ(takeEffects(), std::vector<std::string>{effectFile(size == 3 ? 286 : 288)});
        EXPECT_TRUE(prop->isPartsDisp(2));
        prop->kill();
        frame(2);
    }
}

// A case that expects nothing fails a single condition, and its neighbour passes with that value
// changed. The form doubles as the number of steps needed: form 15 is refused after 14 and
// accepted after 15, form 5 after 4 and 5. Kinds 1 and 2 have effects of their own, while 7 shows
// the one for other kinds.
TEST_F(Om862fTest, contactImpactEffectsNeedTheirStepsABreakTimeAndASpeedAndGoByKind) {
    uOm862f* prop = place862f({});
    writeEffects({0x40000B7, 0x40000B8, 0x40000B9});
    const struct {
        const char* mpName;
        s32 mForm;
        s32 mSteps;
        f32 mTimer;
        f32 mSpeed;
        u32 mKind;
        u32 mId;  // 0: nothing
    } cases[] = {
        {"form 15 after 14 steps", 15, 14, 100.0f, 10.0f, 1, 0},
        {"form 15 after 15 steps, kind 1", 15, 15, 100.0f, 10.0f, 1, 0x40000B8},
        {"form 5 after 4 steps", 5, 4, 100.0f, 10.0f, 2, 0},
        {"form 5 after 5 steps, kind 2", 5, 5, 100.0f, 10.0f, 2, 0x40000B7},
        {"19 frames of the break left", 5, 5, 19.0f, 10.0f, 2, 0},
        {"a speed of 3", 5, 5, 100.0f, 3.0f, 2, 0},
        {"another kind", 5, 5, 100.0f, 10.0f, 7, 0x40000B9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        takeEffects(uOm::kEffectLine);
        sHavok::ContactRecord contact;
        contact.mStepsSinceReport = c.mSteps;
        contact.mLinearVelocityA = ZeVector3(c.mSpeed, 0.0f, 0.0f);
        contact.mContactKind = c.mKind;
        contact.mMeshFlags = 1;
        // The prop is never broken here; the timer is set by hand because contactImpactEffect
        // reads the time left from it.
        prop->mFTimer0 = c.mTimer;
        OmShared::contactImpactEffect(*prop, &contact, c.mForm);
        EXPECT_EQ(takeEffects(uOm::kEffectLine),
                  c.mId ? std::vector<std::string>{effectFile(c.mId)} : std::vector<std::string>{});
    }
}
