#include "uOmEvRing.h"
#include "../OmTestRig.h"
#include "uCtrlPlayer.h"
#include "uOmRgParts.h"
#include "uShellEffect00.h"
#include "uWeapon.h"

#include <cmath>

// The rings' model: 14 loose joints 10 apart along the ring's x axis, so every segment shoots along +x.
class OmEvRingTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        mpMain->setDelta(1.0f);
        writeModel("model\\om\\om8313\\om8313", 14, false);
        writeCollision("collision\\om\\om8313\\om8313", 14);
        writeModel("model\\om\\om8315\\om8315", 5, false);
        writeCollision("collision\\om\\om8315\\om8315", 5);
        mpCoreBank = writeSound("OM\\OM_8313\\OM_8313", 20);
        mpWeaponBank = writeSound("OM\\OM_8315\\OM_8315", 20);
        writeEffects({uOmEvRing::kCoreEffect[0], uOmEvRing::kCoreEffect[1], uOmEvRing::kSegmentEffect,
                      uOmEvRing::kSegmentBreakEffect, uOmEvRing::kCoreBreakEffect, 326, 327, 328, 329});
    }
    void TearDown() override {
        takeShots();
        OmTestRig::TearDown();
    }
    uOmEvRing* ring(u8 kind) {
        auto* r = place<uOmEvRing>(ZeVector3(0.0f, 500.0f, 0.0f));
        r->mKind = kind;
        frame(1);
        EXPECT_EQ(r->getState(), cUnit::StateAlive);
        return r;
    }
    /// The shots on the shell line, taken off it.
    static std::vector<uShellEffect00*> takeShots() {
        std::vector<uShellEffect00*> shots;
        while (cUnit* unit = sUnit::spInstance->getLine(17).getTop()) {
            sUnit::spInstance->removeUnit(unit);
            if (auto* shot = zeCast<uShellEffect00>(unit))
                shots.push_back(shot);
            delete unit;
        }
        return shots;
    }
    /// The effect unit of `id` on the effect line, or null.
    static const uVelderEffectEdit* findEffect(u32 id) {
        for (cUnit* unit = sUnit::spInstance->getLine(uOm::kEffectLine).getTop(); unit;
             unit = unit->getNext()) {
            const auto* edit = zeCast<uVelderEffectEdit>(unit);
            if (edit && edit->getUnitName() == effectFile(id))
                return edit;
        }
        return nullptr;
    }
    static u32 countPieces() {
        u32 count = 0;
        for (cUnit* unit = sUnit::spInstance->getLine(kSpawnLine).getTop(); unit; unit = unit->getNext())
            count += zeCast<uOmRgParts>(unit) && unit->isEnable() ? 1 : 0;
        return count;
    }

    rSoundRequest* mpCoreBank = nullptr;
    rSoundRequest* mpWeaponBank = nullptr;
};

TEST_F(OmEvRingTest, coreRingsTurnBackwardsAndWrapWhileTheWeaponRingTurnsForward) {
    const struct {
        u8 mKind;
        f32 mStart;
        f32 mAfter;
    } cases[] = {{0, 0.0f, 358.8f}, {1, 10.0f, 9.2f}, {uOmEvRing::kWeaponRing, 359.5f, 0.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mKind));
        uOmEvRing* r = ring(c.mKind);
        r->mRotY = c.mStart;
        frame(1);
        EXPECT_NEAR(r->mRotY, c.mAfter, 1e-3f);
        const f32 yaw = std::atan2(quatToMatrix(r->getQuat()).row(2).x, quatToMatrix(r->getQuat()).row(2).z);
        EXPECT_NEAR(std::remainder(yaw * 57.29578f - c.mAfter, 360.0f), 0.0f, 0.2f) << "it faces its angle";
        r->mIsMove = false;
        frame(2);
        EXPECT_NEAR(r->mRotY, c.mAfter, 1e-3f) << "a held ring stands still";
        r->kill();
    }
}

TEST_F(OmEvRingTest, aVolleyComesFromTheTenFiringSegmentsUnlessThePlayerAimsAlongIt) {
    uOmEvRing* r = ring(0);
    r->mRotY = 90.0f;
    frame(1);
    takeShots();
    EXPECT_TRUE(r->canShoot());
    r->mIsWepShotReq = true;
    frame(1);
    std::vector<uShellEffect00*> shots = takeShots();
    EXPECT_EQ(shots.size(), 10u) << "joints 3-12; the segment at joint 13 never fires";
    EXPECT_FALSE(r->mIsWepShotReq);
    EXPECT_FALSE(r->canShoot()) << "30 frames to wait";
    r->mShootInterval = 0.0f;

    // A player who aims along the volley is spared; one who aims against it is shot at.
    cPlayer* slot = cPlayer::getLocal() ? cPlayer::getLocal() : cPlayer::activate(0);
    ASSERT_NE(slot, nullptr);
    uCharacter player;
    player.setState(cUnit::StateAlive);
    uCtrlPlayer control;
    control.mpChar = &player;
    control.setState(cUnit::StateAlive);
    uCtrlPlayer* held = slot->mpCtrlPl;
    slot->mpCtrlPl = &control;
    ZeVector3 along;
    r->getJointWorldPos(along, 5);
    along = normalize(along - r->getPos());
    for (const f32 side : {1.0f, -1.0f}) {
        player.mShootTargetPos = player.getPos() + along * (1000.0f * side);
        r->fireShells();
        EXPECT_EQ(takeShots().size(), side > 0.0f ? 0u : 10u) << side;
    }
    slot->mpCtrlPl = held;

    r->setPartsBreak(5, true);
    r->setPartsBreak(12, true);
    r->fireShells();
    EXPECT_EQ(takeShots().size(), 9u) << "a broken segment is silent; part 12 never fired";
}

TEST_F(OmEvRingTest, theWeaponRingFiresOnlyReloadedGunsAndStandsStillNinetyFrames) {
    uOmEvRing* r = ring(uOmEvRing::kWeaponRing);
    uWeapon* guns[2];
    for (u32 i = 0; i < 2; ++i) {
        guns[i] = zeCast<uWeapon>(uCharacter::createByClassId(0x04490000));
        ASSERT_NE(guns[i], nullptr);
        guns[i]->setState(cUnit::StateAlive);
        sUnit::spInstance->addUnit(kSpawnLine, guns[i]);
        r->mpWp[i] = guns[i];
    }
    guns[0]->mReloadTimer = 10.0f;
    r->mIsWepShotReq = true;
    r->update();
    EXPECT_EQ(guns[0]->mShotReq & 1, 0) << "still reloading";
    EXPECT_EQ(guns[1]->mShotReq & 1, 1);
    ZeVector3 joint;
    r->getJointWorldPos(joint, 2);
    EXPECT_TRUE(nearVec(guns[1]->mTargetPos, joint + normalize(joint - r->getPos()) * 15000.0f, 0.5f));
    EXPECT_FLOAT_EQ(r->mWepRingStopTimer, 90.0f);
    const f32 held = r->mRotY;
    for (u32 i = 0; i < 89; ++i)
        r->update();
    EXPECT_FLOAT_EQ(r->mRotY, held);
    EXPECT_FALSE(r->mIsRotSe);
    r->update();
    r->update();
    EXPECT_GT(r->mRotY, held);
    EXPECT_TRUE(r->mIsRotSe);
    EXPECT_FALSE(r->giveWeapon(true, guns[0])) << "no fixed beam on this ring";

    // With every gun reloading none fires, but the ring still stands still for its 90 frames.
    for (uWeapon* gun : guns) {
        gun->mReloadTimer = 10.0f;
        gun->mShotReq = 0;
    }
    r->mWepRingStopTimer = 0.0f;
    r->mIsWepShotReq = true;
    r->update();
    EXPECT_EQ(guns[0]->mShotReq & 1, 0);
    EXPECT_EQ(guns[1]->mShotReq & 1, 0);
    EXPECT_FLOAT_EQ(r->mWepRingStopTimer, 90.0f);
    r->mpWp[0] = r->mpWp[1] = nullptr;
}

TEST_F(OmEvRingTest, aBrokenCoreOrSegmentThrowsItsPiecesAndHidesItsPart) {
    writeModel("model\\om\\om8310\\om8310");
    writeModel("model\\om\\om831C\\om831C");
    uOmEvRing* r = ring(0);
    EXPECT_FLOAT_EQ(r->mHit.getNode(2)->mRadius, 450.0f) << "a core";
    EXPECT_FLOAT_EQ(r->mHit.getNode(13)->mRadius, 300.0f) << "a segment";
    takeEffects(uOm::kEffectLine);
    const struct {
        u32 mNode;
        u32 mPieces;
        u32 mHiddenPart;
        std::vector<std::string> mEffects;
    } cases[] = {
        // 327 and 329 are generators, which the line's effect names leave out.
        {1, 20, 30, {effectFile(220), effectFile(326)}},
        {2, 20, 32, {effectFile(220), effectFile(328)}},
        {7, 9, 48, {effectFile(219)}},
    };
    sAreaManager::getInstance()->mGameMode = 3;  // the chain keeps the score
    mpMain->game().mChain = {};
    u32 pieces = 0;
    u32 score = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mNode);
        frame(1);  // one part breaks a frame
        takeEffects(uOm::kEffectLine);
        r->mIsPlayerHit = c.mNode != 2;  // core 1 falls to another's hit
        EXPECT_FALSE(r->damagePartHook(c.mNode, 100, 0, 0)) << "a part that survives";
        EXPECT_EQ(countPieces(), pieces);
        EXPECT_FALSE(r->damagePartHook(c.mNode, 5000, 0, 0));
        pieces += c.mPieces;
        EXPECT_EQ(countPieces(), pieces);
        EXPECT_FALSE(r->mHit.getNode(c.mNode)->mEntry);
        EXPECT_FALSE(r->isPartsDisp(c.mHiddenPart));
        if (c.mNode <= uOmEvRing::kCoreNum) {
            const uVelderEffectEdit* burst = findEffect(uOmEvRing::kCoreBreakEffect);
            ASSERT_NE(burst, nullptr);
            EXPECT_EQ(burst->mJntNo, 0) << "on the ring, not the core's joint";
            EXPECT_EQ(burst->mSynchroFlag, c.mNode) << "following the core's number";
        }
        EXPECT_EQ(takeEffects(uOm::kEffectLine), c.mEffects);
        const u32 gained = mpMain->game().mChain.mTotal - score;
        score = mpMain->game().mChain.mTotal;
        if (c.mNode == 1)
            EXPECT_EQ(gained, 1000u) << "the chain's first award";
        else
            EXPECT_EQ(gained > 0, c.mNode != 2) << "only the player's breaks score";
        EXPECT_FALSE(r->damagePartHook(c.mNode, 5000, 0, 0)) << "broken once only";
        EXPECT_EQ(countPieces(), pieces);
    }
    frame(1);
    EXPECT_FALSE(r->mIsCore[0]);
    EXPECT_FALSE(r->mIsCore[1]);
    EXPECT_EQ(r->mSynchroFlag & 0x1800u, 0u) << "no core glow left";
    EXPECT_EQ(r->mSynchroFlag & (1u << 4), 0u) << "segment part 6 is gone";
    EXPECT_NE(r->mSynchroFlag & (1u << 3), 0u);

    sAreaManager::getInstance()->mGameMode = 0;
    uOmEvRing* weapons = ring(uOmEvRing::kWeaponRing);
    EXPECT_FALSE(weapons->damagePartHook(1, 5000, 0, 0));
    EXPECT_FALSE(weapons->isPartsBreak(0)) << "the weapon ring takes no part damage";
}

TEST_F(OmEvRingTest, aRingOfAnotherKindFailsItsFirstFrame) {
    auto* r = place<uOmEvRing>(ZeVector3());
    r->mKind = 3;
    frame(2);
    EXPECT_NE(r->getState(), cUnit::StateAlive);
}

TEST_F(OmEvRingTest, aRingDeletedWhileItsLoopPlaysStopsIt) {
    const struct {
        u8 mKind;
        s32 mLoop;  // the core ring's hum, the weapon ring's turning sound
    } cases[] = {{0, 12}, {uOmEvRing::kWeaponRing, 16}};
    sVelderSound* sound = sVelderSound::spInstance;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mKind));
        rSoundRequest* bank = c.mKind == uOmEvRing::kWeaponRing ? mpWeaponBank : mpCoreBank;
        uOmEvRing* r = ring(c.mKind);
        frame(1);
        sound->move();
        ASSERT_EQ(sound->countSe(bank, c.mLoop, r, 0), 1);
        sUnit::spInstance->removeUnit(r);
        delete r;
        sound->move();
        EXPECT_EQ(sound->countSe(bank, c.mLoop, r, 0), 0);
    }
}
