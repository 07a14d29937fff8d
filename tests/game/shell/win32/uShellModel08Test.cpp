// The thrown bombs of the family: the plasma grenade, the heavy bomb and the plasma field bomb, their glows,
// detonations, blasts, effects and registration.
#include "BombTestRig.h"
#include "CollisionTestSupport.h"
#include "GameMath.h"
#include "SbcBuilder.h"
#include "sHavok.h"
#include "sItemManager.h"
#include "sSoundNVoice.h"

#include <algorithm>

namespace {

using ThrownBombTest = BombTestRig;

// A unit quaternion stores half the angle. For a quarter turn, z and w both come out as sin(pi/4),
// about 0.707.
ZeQuaternion turnAboutZ(f32 angle) {
    return ZeQuaternion(0.0f, 0.0f, std::sin(angle / 2), std::cos(angle / 2));
}

// Types 3 to 5 take their glow ids from uShellModel08 and type 23 from uShellModel19, but the
// timing rule is the same. In mSynchroFlag, bit 2 stands for the normal glow, bit 4 for the
// warning glow and, in the next test, bit 8 for the field.
TEST_F(ThrownBombTest, theWarningGlowFollowsTheNormalGlowInTheLast60FramesOfTheFuse) {
    const struct {
        u8 mType;
        u32 mGlow;
        u32 mWarning;
    } cases[] = {{3, uShellModel08::kGlow, uShellModel08::kWarningGlow},
                 {4, uShellModel08::kGlow, uShellModel08::kWarningGlow},
                 {5, uShellModel08::kGlow, uShellModel08::kWarningGlow},
                 {23, uShellModel19::kGlow, uShellModel19::kSecondGlow}};
    for (const auto& c : cases) {
        SCOPED_TRACE(u32(c.mType));
        uShellModel01* bomb = launch(c.mType);
        frame();
        ASSERT_EQ(bomb->mRno0, uCharacter::RoutineUpdate);
        ASSERT_NE(bomb->mpHavokBody, nullptr) << "thrown as a body";
        // Each effectsOnLine call reports just what has appeared since the previous one. That is
        // why the loop below can wait for a non-empty list and why the final check can prove that
        // the warning is not requested again.
        const std::vector<std::string> start = effectsOnLine();
        EXPECT_NE(std::find(start.begin(), start.end(), effectFile(c.mGlow)), start.end());
        // The fuse is read from the bomb because the frame above may already have counted it down
        // by up to one. The expected number of updates is worked out from this value, not from
        // getFuse.
        const f32 fuse = bomb->mMoveTimer;
        EXPECT_LE(fuse, uShellModel01::getFuse(c.mType));
        EXPECT_GE(fuse, uShellModel01::getFuse(c.mType) - 1.0f);
        u32 updates = 0;
        std::vector<std::string> warned;
        while (warned.empty() && updates < 100) {
            // Clearing the flags first means that bit 2 found afterwards was set by this very
            // update, not left over from an earlier one.
            bomb->mSynchroFlag = 0;
            bomb->update();
            ++updates;
            warned = effectsOnLine();
            if (warned.empty()) {
                EXPECT_TRUE(bomb->mSynchroFlag & 2) << "the normal glow stays";
            }
        }
        EXPECT_EQ(warned, std::vector<std::string>{effectFile(c.mWarning)});
        // With 100 frames left on the timer the warning would come on update 40. A fuse of 60 or
        // less gives it on the first update, hence the lower limit of 1.
        EXPECT_EQ(updates, u32(std::max(1.0f, fuse - 60.0f)));
        EXPECT_TRUE(bomb->mSynchroFlag & 4);
        bomb->update();
        EXPECT_TRUE(effectsOnLine().empty()) << "requested once";
    }
}

// The cause picks the radius, 650 for the fuse and 800 for a hit, whatever the type. The type and
// the cause together pick the field effect.
TEST_F(ThrownBombTest, aHitDetonatesIntoTheWideBlastAndItsFieldTheFuseIntoTheNarrowOne) {
    const struct {
        u8 mType;
        bool mIsHit;
        f32 mRadius;
        u32 mField;
    } cases[] = {{3, false, 650.0f, 0x06000067},
                 {5, true, 800.0f, 0x06000068},
                 {23, false, 650.0f, 0x060000EC},
                 {23, true, 800.0f, 0x060000ED}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mType) + (c.mIsHit ? " hit" : " fuse"));
        uShellModel01* bomb = running(c.mType);
        // Takes the glow off the list, so that what is read after the detonation belongs to the
        // explosion.
        effectsOnLine();
        // Both nodes are null here, so the detonation has to come about without a hit node to read
        // from.
        if (c.mIsHit)
            bomb->receiveHit(nullptr, nullptr, &mThrower);
        else
            bomb->mMoveTimer = 0.0f;
        // These two frames count towards the life of the field: 2 + 88 = 90 frames during which
        // the bomb must still be alive, and 3 more by which it must have ended.
        frame(2);
        ASSERT_TRUE(bomb->isExploding());
        const auto made = blasts();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(made[0]->getRadius(), c.mRadius);
        // Type 23 marks its blast as a chain for both causes; types 3 and 5 do not.
        EXPECT_EQ(made[0]->mIsChain, c.mType == 23 ? 1 : 0);
        const std::vector<std::string> spawned = effectsOnLine();
        EXPECT_NE(std::find(spawned.begin(), spawned.end(), effectFile(c.mField)), spawned.end());
        EXPECT_EQ(bomb->mpHavokBody, nullptr) << "the body leaves the world";
        // The bomb outlives its own detonation to keep the field going through bit 8. Meanwhile
        // its model is hidden by the cleared AttrTrans while isDrawEnable stays true, and neither
        // hit node is entered, so it can't be struck again.
        for (u32 i = 0; i < 88; ++i) {
            frame();
            ASSERT_EQ(bomb->getState(), cUnit::StateAlive) << i;
            EXPECT_FALSE(bomb->getAttr() & cUnit::AttrTrans) << "the draw flag";
            EXPECT_TRUE(bomb->isDrawEnable());
            EXPECT_FALSE(bomb->mHit.getNode(0)->mEntry);
            EXPECT_FALSE(bomb->mHit.getNode(1)->mEntry);
            EXPECT_TRUE(bomb->mSynchroFlag & 8) << "the field stays";
        }
        frame(3);
        EXPECT_NE(bomb->getState(), cUnit::StateAlive) << "ended after the field's 90 frames";
        takeEffects(uShellModel::kMoveLine);
    }
}

// The offset has two parts: 10 straight up in the world and 20 along the bomb's own up axis.
// Upright they add up to (0, 30, 0). After a quarter turn the second part becomes (-20, 0, 0),
// which gives (-20, 10, 0); turning the other way mirrors x.
TEST_F(ThrownBombTest, theBlastCentreTurnsWithTheBomb) {
    const f32 kQuarter = 1.5707964f;
    const struct {
        u8 mType;
        f32 mAngle;
        ZeVector3 mOffset;
    } cases[] = {{3, 0.0f, {0, 30, 0}}, {3, kQuarter, {-20, 10, 0}}, {23, -kQuarter, {20, 10, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mAngle);
        uShellModel01* bomb = running(c.mType);
        bomb->setPos(ZeVector3(100, 300, 0));
        bomb->setQuat(turnAboutZ(c.mAngle));
        // Called directly, with no frame in between, so the bomb can't move or turn away from the
        // pose just set.
        bomb->spawnBlast(0);
        const auto made = blasts();
        ASSERT_EQ(made.size(), 1u);
        EXPECT_TRUE(closeTo(made[0]->getPos(), ZeVector3(100, 300, 0) + c.mOffset, 1e-2f));
        takeEffects(uShellModel::kMoveLine);
    }
}

// Both conditions have to hold: play is online and the bomb is not a copy of another player's
// throw. Types 4 and 23 are both tried, as they belong to different classes.
TEST_F(ThrownBombTest, onlyAThrowOfTheLocalPlayerInOnlinePlayRegistersAnItem) {
    const struct {
        const char* mName;
        bool mIsOnline;
        bool mIsCopy;
        u32 mRegistered;
    } cases[] = {{"offline", false, false, 0}, {"online", true, false, 1}, {"online puppet", true, true, 0}};
    for (u8 type : {4, 23}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.mName) + " " + std::to_string(type));
            // The mode must be set before the launch, because the register count is read straight
            // after it.
            setOnline(c.mIsOnline);
            // Compared as a difference, since the manager lives on through the loop and may still
            // count the items of earlier cases.
            const u32 before = sItemManager::spInstance->getRegisterNum();
            launch(type, ZeVector3(0, 500, 0), ZeVector3(0, 500, 800), c.mIsCopy);
            EXPECT_EQ(sItemManager::spInstance->getRegisterNum() - before, c.mRegistered);
        }
    }
}

// Each kind owns a run of four ids, and the test accepts whichever of them is chosen. It runs once
// close to height 0 and once far above it, and neither place may pick an id from the other kind's
// run.
TEST_F(ThrownBombTest, theHeavyBombsEffectsKeepToTheIdsOfTheirKind) {
    const struct {
        u8 mKind;
        u32 mFirst;
        u32 mLast;
    } cases[] = {{0, 0x0400017D, 0x04000180}, {1, 0x03000050, 0x03000053}};
    for (const auto& c : cases) {
        for (const ZeVector3& at : {ZeVector3(0, 40, 0), ZeVector3(500, 900, 500)}) {
            SCOPED_TRACE(std::to_string(c.mKind) + " at " + std::to_string(at.y));
            uShellModel01* bomb = running(22);
            effectsOnLine();
            bomb->setPos(at);
            // A made-up leftover from an earlier contact. It must read 0 afterwards, which shows
            // that spawnExplosionEffects replaces the attribute with the result of its own probe.
            bomb->mScrHitAttr = 0x5;
            bomb->spawnExplosionEffects(c.mKind);
            EXPECT_EQ(bomb->mScrHitAttr, 0u) << "probed at the explosion, not at the last contact";
            const std::vector<std::string> spawned = effectsOnLine();
            // Without this check an empty list would skip the loop below and pass unnoticed.
            ASSERT_FALSE(spawned.empty());
            for (const std::string& file : spawned) {
                bool known = false;
                // Spawned effects are known by file name, so each id of the run is turned into its
                // name for the comparison.
                for (u32 id = c.mFirst; id <= c.mLast; ++id)
                    known = known || file == effectFile(id);
                EXPECT_TRUE(known) << file;
            }
        }
    }
}

// Material 19 takes away the effect alone: the sound still plays at the surface found below, and
// the vibration is still requested.
TEST_F(ThrownBombTest, theHeavyBombSoundsAtTheGroundBelowOrAtItselfAndOverMaterial19ShowsNoEffect) {
    // One layout serves the bodies of all the cases. It is released at the end, after the last
    // body has been removed.
    cResource* layout = mpMain->getResource()->getResource(&rHavokLinkCollisionLayout::sClassRecord,
                                                           "tool\\Havok\\LinkCollision\\ShMod01_Heavy",
                                                           sResource::RequestLoad);
    ASSERT_NE(layout, nullptr);
    const struct {
        const char* mName;
        s32 mMaterial;  // of the body below; -1 for none
        f32 mSoundHeight;
        bool mHasEffect;
    } cases[] = {
        {"ground below", 7, 4.0f, true},
        {"nothing within 50 below", -1, 30.0f, true},
        {"material 19 above the water", 19, 4.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        // A box whose top lies at 4, under the bomb at 30.
        cPhysicsBody* ground = c.mMaterial < 0
                                   ? nullptr
                                   : sHavok::spInstance->createShapeBody(
                                         c.mMaterial, static_cast<rHavokLinkCollisionLayout*>(layout), 0.0f,
                                         ZeVector3(3000, 0, 3000), ZeVector3(), 2, -1, -1, -1, -1);
        // Stops if the body could not be made; otherwise the case would quietly turn into the one
        // with nothing below.
        ASSERT_EQ(ground != nullptr, c.mMaterial >= 0);
        uShellModel01* bomb = running(22);
        effectsOnLine();
        // Sounds and the vibration flag are cleared after the bomb has started, so what is found
        // later comes from the explosion.
        takeSounds();
        bomb->mPadRequestAt.mActive = 0;
        bomb->setPos(ZeVector3(3000, 30, 3000));
        bomb->spawnExplosionEffects(0);
        EXPECT_EQ(!effectsOnLine().empty(), c.mHasEffect);
        EXPECT_TRUE(bomb->mPadRequestAt.mActive) << "the vibration";
        // The position is read from the voices and not from the request, so the sound manager has
        // to move once before the search.
        sVelderSound::spInstance->move();
        const rSoundRequest* explosion = bomb->mpResMan->getSound(0);
        ASSERT_NE(explosion, nullptr);
        const sSoundN& voices = *sVelderSound::spInstance->getSoundN();
        u32 found = 0;
        for (u32 v = 0; v < voices.getSeVoiceNum(); ++v) {
            const sSoundN::Voice& voice = voices.getSeVoice(v);
            // Slots that are not alive are passed over whatever they hold, as are other sounds and
            // other requests of the same resource.
            if (!voice.isAlive() || voice.mpRequest != explosion || voice.mRequestNo != 0)
                continue;
            ++found;
            EXPECT_NEAR(voice.mPosition.x, 3000.0f, 0.5f);
            EXPECT_NEAR(voice.mPosition.y, c.mSoundHeight, 0.5f);
            EXPECT_NEAR(voice.mPosition.z, 3000.0f, 0.5f);
        }
        // The position checks sit inside the loop and would not run at all if no voice matched, so
        // the count has to be checked as well.
        EXPECT_EQ(found, 1u) << "the explosion sound";
        takeSounds();
        takeEffects(uShellModel::kMoveLine);
        // The second case expects nothing below. The body of the first, if left in the world,
        // would put its sound at 4 instead of 30.
        if (ground)
            sHavok::spInstance->removeBody(&ground);
    }
    layout->release();
}

// Two different worlds are probed. The stage mesh decides whether the bomb is near the stage, and
// the Havok body decides whether there is ground below. A mesh floor alone, 30 under the bomb, is
// not ground, so the second case shows no effect.
TEST_F(ThrownBombTest, theFieldBombsExplosionEffectFollowsTheStageNearItAndTheGroundBelow) {
    cResource* layout = mpMain->getResource()->getResource(&rHavokLinkCollisionLayout::sClassRecord,
                                                           "tool\\Havok\\LinkCollision\\ShMod01_Heavy",
                                                           sResource::RequestLoad);
    ASSERT_NE(layout, nullptr);
    const struct {
        const char* mName;
        bool mIsStageNear;
        s32 mMaterial;  // of the body below; -1 for none
        std::vector<u32> mEffects;
    } cases[] = {
        {"in the open", false, -1, {0x04000182}},
        {"by the stage without ground below", true, -1, {}},
        {"by the stage over ground", true, 7, {0x04000181}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        if (c.mIsStageNear) {
            SbcBuilder builder;
            builder.addPart();
            addFloor(builder, 3000.0f, 3000.0f, 500.0f, 0.0f, false, 0x1000);
            // A fatal failure inside a helper returns from that helper alone; the macro makes it
            // end the test too.
            ASSERT_NO_FATAL_FAILURE(addStageMesh(builder, 2));
        }
        cPhysicsBody* ground = c.mMaterial < 0
                                   ? nullptr
                                   : sHavok::spInstance->createShapeBody(
                                         c.mMaterial, static_cast<rHavokLinkCollisionLayout*>(layout), 0.0f,
                                         ZeVector3(3000, 0, 3000), ZeVector3(), 2, -1, -1, -1, -1);
        uShellModel01* bomb = running(23);
        effectsOnLine();
        takeSounds();
        bomb->setPos(ZeVector3(3000, 30, 3000));
        bomb->spawnExplosionEffects(0);
        // The attribute left by the probe tells whether the stage was found, so the branch taken
        // is checked along with its effect.
        EXPECT_EQ(bomb->mScrHitAttr != 0, c.mIsStageNear);
        std::vector<std::string> files;
        for (u32 id : c.mEffects)
            files.push_back(effectFile(id));
        // Whole lists are compared, so an extra effect fails as well, and the empty list demands
        // that none appears.
        EXPECT_EQ(effectsOnLine(), files);
        const auto sounds = takeSounds();
        // The explosion sound is due exactly once in each case, even where no effect is shown.
        EXPECT_EQ(std::count(sounds.begin(), sounds.end(),
                             std::make_pair<const cResource*, s32>(bomb->mpResMan->getSound(0), 0)),
                  1)
            << "the explosion sound";
        takeEffects(uShellModel::kMoveLine);
        if (ground)
            sHavok::spInstance->removeBody(&ground);
        // Runs in the open case too, where no mesh was added.
        dropStageMesh();
    }
    layout->release();
}

// Type 22 has its own class, uShellModel18, yet must still get a Havok body. Of its first two
// model parts, part 1 has to stay hidden.
TEST_F(ThrownBombTest, theHeavyBombKeepsTheFamilysBodyAndShowsOnlyItsFirstPart) {
    uShellModel01* bomb = running(22);
    EXPECT_EQ(bomb->getClassInfo(), &uShellModel18::sClassRecord);
    ASSERT_NE(bomb->mpHavokBody, nullptr);
    EXPECT_EQ(bomb->mCharMaterial, 40u);
    EXPECT_EQ(bomb->mHit.getNode(0)->mRadius, 9.0f);
    EXPECT_TRUE(bomb->isPartsDisp(0));
    EXPECT_FALSE(bomb->isPartsDisp(1));
    EXPECT_NE(bomb->mpResMan->getSound(1), nullptr) << "the landing sound";
}

// A class appends its page after whatever its bases register, so just the last five entries are
// compared and the list may grow in front of them.
TEST_F(ThrownBombTest, theMembersPagesFollowTheFamilysList) {
    const struct {
        const char* mName;
        uShellModel01* mpBomb;
    } cases[] = {{"ShellModel08", new uShellModel08},
                 {"ShellModel18", new uShellModel18},
                 {"ShellModel19", new uShellModel19}};
    for (const auto& c : cases) {
        ZePropertyList list;
        c.mpBomb->registerProperties(list);
        std::vector<std::string> names;
        std::vector<u16> types, flags;
        for (u32 i = 0; i < list.count(); ++i) {
            names.push_back(list.at(i)->getName());
            types.push_back(list.at(i)->getType());
            flags.push_back(list.at(i)->getFlags());
        }
        // Guards the end() - 5 arithmetic below, which would be undefined on a shorter list.
        ASSERT_GE(names.size(), 5u);
        const std::vector<std::string> tail(names.end() - 5, names.end());
        // The group closes right after the page has begun, so mResMan lies inside the page but
        // outside the group. The closing entries have empty names.
        EXPECT_EQ(tail,
                  (std::vector<std::string>{c.mName, std::string(c.mName) + " Param", "", "mResMan", ""}));
        using P = ZeProperty;
        EXPECT_EQ(std::vector<u16>(types.end() - 5, types.end()),
                  (std::vector<u16>{P::TypeGroup, P::TypePageBegin, P::TypeGroupEnd, P::TypeClass,
                                    P::TypePageEnd}));
        EXPECT_EQ(std::vector<u16>(flags.end() - 5, flags.end()),
                  (std::vector<u16>{P::kGroupFlags, P::FlagNoWrite, P::FlagNoWrite, 0, P::FlagNoWrite}));
        // A bomb made without arguments has no direction to normalise. The comparison would also
        // fail on a NaN, which equals nothing.
        EXPECT_EQ(c.mpBomb->mDir.z, 0.0f) << "set up at the origin";
        delete c.mpBomb;
    }
}

}  // namespace
