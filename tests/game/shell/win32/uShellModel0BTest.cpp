// The crawling mine: its lob, bounces and landings, the deploy and the crawl, what sets it off, the
// explosion by ground, and its texture variant.
#include "BombTestRig.h"
#include "CollisionTestSupport.h"
#include "GameAreaSupport.h"
#include "GameMath.h"
#include "SbcBuilder.h"
#include "ZeShapes.h"
#include "sHavok.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sVelderMain.h"
#include "uShellEffectAE.h"

#include <algorithm>
#include <cmath>

namespace {

class ShellModel0BTest : public BombTestRig {
protected:
    void TearDown() override {
        // The benchmark flag and the stage water are undone here rather than in the tests that set
        // them, so that a failed assertion cannot skip it, and before the rig itself is taken
        // down.
        if (sVelderMain* main = sVelderMain::getInstance())
            main->mSystemFlag &= ~u32(sVelderMain::SystemBenchmark);
        setStageWater(false);
        BombTestRig::TearDown();
    }
    /// A mine thrown from `start` toward `target`, past its first frame.
    uShellModel0B* mine(const ZeVector3& start = ZeVector3(0, 500, 0),
                        const ZeVector3& target = ZeVector3(0, 500, 800)) {
        auto* bomb = zeCast<uShellModel0B>(
            uShellModel01::create(start, target, &mThrower, &mThrower, uShellModel0B::kMineType, 3, false));
        frame();
        EXPECT_EQ(bomb->mRno0, uCharacter::RoutineUpdate);
        return bomb;
    }
    /// Node 0 of `bomb` as the collision pass leaves it after touching the stage.
    static cAtckParam& touchStage(uShellModel0B& bomb, u32 attr, s32 material, const ZeVector3& point,
                                  const ZeVector3& normal = ZeVector3(0, 1, 0)) {
        // The tests call modeAction right after this instead of frame(), so no collision pass
        // comes between and the values written here are the ones the mine reads. Attribute and
        // material are separate inputs: together they decide between bounce, deploy and explosion.
        cHitTree::Node* node = bomb.mHit.getNode(0);
        node->mActiveOld = true;
        node->mResult = true;
        cAtckParam& block = *node->getAtckParam();
        block.mScrHitFlag = true;
        block.mScrAttr = attr;
        block.mScrMaterial = material;
        block.mScrHitPos = point;
        block.mScrNormal = normal;
        return block;
    }
    static void leaveStage(uShellModel0B& bomb) { bomb.mHit.getNode(0)->getAtckParam()->mScrHitFlag = false; }
    /// A mine that has finished its deploy and crawls.
    uShellModel0B* crawling() {
        uShellModel0B* bomb = mine();
        // A null unit makes this the landing on the stage, which starts the deploy. The loop stops
        // after 30 frames so that a deploy that never ends fails the check below instead of
        // hanging the run.
        bomb->applyBombUpdate(ZeVector3(0, 100, 0), ZeQuaternion(), nullptr, 0);
        for (u32 i = 0; i < 30 && bomb->mRno2 != uShellModel0B::ActCrawl; ++i)
            frame();
        EXPECT_EQ(bomb->mRno2, uShellModel0B::ActCrawl);
        return bomb;
    }
};

/// A character of the given unit group and status for the trigger rules.
class Toucher : public uCharacter {
public:
    Toucher(u8 group, u32 status) {
        mGroup = group;
        mStatus = status;
        setState(cUnit::StateAlive);
    }
};

TEST_F(ShellModel0BTest, theCrawlSpeedFollowsTheHorizontalPartOfTheThrow) {
    // 60 degrees in radians. The crawl speed is 4 times the horizontal share of the throw
    // direction: 4 * cos 60 = 2, and a throw straight up leaves 0.
    const f32 kSixty = 1.0471976f;
    const struct {
        const char* mName;
        ZeVector3 mTarget;
        f32 mSpeed;
    } cases[] = {{"flat", {0, 0, 100}, 4.0f},
                 {"60 degrees up", {0, 100 * std::sin(kSixty), 100 * std::cos(kSixty)}, 2.0f},
                 {"straight up", {0, 100, 0}, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        auto* bomb = zeCast<uShellModel0B>(
            uShellModel01::create(ZeVector3(), c.mTarget, &mThrower, &mThrower, 15, 3, false));
        ASSERT_NE(bomb, nullptr);
        EXPECT_NEAR(bomb->mCrawlSpeed, c.mSpeed, 1e-4f);
        EXPECT_EQ(bomb->mMoveTimer, uShellModel0B::kFlightFuse);
        EXPECT_EQ(bomb->mSpeed, 80.0f);
    }
}

TEST_F(ShellModel0BTest, aBouncyLandingReflectsHalfTheVelocityAndTheSoundWaitsForTenQuietFrames) {
    uShellModel0B* bomb = mine();
    ASSERT_EQ(bomb->mRno2, uShellModel0B::ActFly);
    takeSounds();
    // Against the upward normal (0, -20, 10) turns into (0, 20, 10), and half of that is the (0,
    // 10, 5) checked below.
    bomb->mFlySpd = ZeVector3(0, -20, 10);
    bomb->mFTimer0 = 5.0f;  // still in the straight part: no gravity step
    // Attribute 0x4 carries neither ground bit 0x1 nor 0x2, so the mine bounces; with one of those
    // and the same material 7 it would deploy.
    touchStage(*bomb, 0x4, 7, ZeVector3(0, 50, 0));
    bomb->modeAction();
    EXPECT_TRUE(closeTo(bomb->mFlySpd, ZeVector3(0, 10, 5))) << "reflected and halved";
    EXPECT_NE(requestedAction(*bomb), uShellModel0B::ActDeploy);
    EXPECT_NEAR(bomb->getPos().y, 50.0f + bomb->mHit.getNode(0)->mRadius * 1.05f, 1e-3f);
    const auto first = takeSounds();
    EXPECT_EQ(
        std::count(first.begin(), first.end(), std::make_pair<const cResource*, s32>(mpMineBounceSe, 2)), 1);
    EXPECT_EQ(bomb->mBounceSeTimer, 10.0f);
    // Three frames are still left and the stage touch is still in place, so the second step
    // bounces in silence yet sets the timer back to 10. Bounces closer than ten frames apart thus
    // keep the sound off until there is a long enough gap.
    bomb->mBounceSeTimer = 3.0f;
    bomb->modeAction();
    const auto second = takeSounds();
    EXPECT_EQ(
        std::count(second.begin(), second.end(), std::make_pair<const cResource*, s32>(mpMineBounceSe, 2)), 0)
        << "too soon";
    EXPECT_EQ(bomb->mBounceSeTimer, 10.0f) << "re-armed by every bounce";
}

TEST_F(ShellModel0BTest, theSplashOfAFlightIntoTheWaterStaysWhereItCrossedTheSurface) {
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    setStageWater(true, 300.0f);
    uShellModel0B* bomb = mine();
    effectsOnLine();
    // The step goes from 340 to 260 and passes the surface at 300, so the splash belongs at (200,
    // 300, 100).
    bomb->setPos(ZeVector3(200, 340, 100));
    bomb->mFlySpd = ZeVector3(0, -80, 0);
    bomb->mFTimer0 = 5.0f;  // the straight part: the step goes 80 straight down
    bomb->modeAction();
    uVelderEffectEdit* splash = nullptr;
    for (uVelderEffectEdit* edit : unitsOf<uVelderEffectEdit>(uShellModel01::kEffectLine)) {
        if (edit->getUnitName() == effectFile(0x0400012A))
            splash = edit;
    }
    ASSERT_NE(splash, nullptr);
    // The position is worked out again before it is read: a splash tied to the mine would follow
    // it here and no longer be at height 300.
    ASSERT_TRUE(splash->updatePosition());
    EXPECT_TRUE(closeTo(splash->getPos(), ZeVector3(200, 300, 100))) << "in the world, not on the mine";
}

TEST_F(ShellModel0BTest, aLandingSettlesOnSolidGroundAndExplodesOnWater) {
    // Rows one and three share the ground bit 0x1 and differ in material, so material 19 alone
    // turns a deploy into an explosion.
    const struct {
        const char* mName;
        u32 mAttr;
        s32 mMaterial;
        u8 mAction;
    } cases[] = {{"ground bit 0", 0x1, 7, uShellModel0B::ActDeploy},
                 {"ground bit 1", 0x2, 7, uShellModel0B::ActDeploy},
                 {"water", 0x1, 19, uShellModel01::ActExplode}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uShellModel0B* bomb = mine();
        const u32 id = bomb->mHit.getNode(0)->mUniqueID;
        touchStage(*bomb, c.mAttr, c.mMaterial, ZeVector3(5, 20, 5));
        bomb->modeAction();
        EXPECT_EQ(requestedAction(*bomb), c.mAction);
        EXPECT_TRUE(closeTo(bomb->getPos(), ZeVector3(5, 20, 5)));
        EXPECT_EQ(bomb->mSpeed, 0.0f);
        EXPECT_NE(bomb->mHit.getNode(0)->mUniqueID, id);
        EXPECT_NEAR(bomb->getAngle().x, 0.0f, 1e-4f) << "upright";
        leaveStage(*bomb);
    }
}

TEST_F(ShellModel0BTest, onWaterTheFirstKindMakesTheWaterBurstTheSecondABlastAndAGroundEffect) {
    cResource* layout = mpMain->getResource()->getResource(&rHavokLinkCollisionLayout::sClassRecord,
                                                           "tool\\Havok\\LinkCollision\\ShMod01_Heavy",
                                                           sResource::RequestLoad);
    ASSERT_NE(layout, nullptr);
    cPhysicsBody* pool =
        sHavok::spInstance->createShapeBody(19, static_cast<rHavokLinkCollisionLayout*>(layout), 0.0f,
                                            ZeVector3(1000, 0, 1000), ZeVector3(), 2, -1, -1, -1, -1);
    ASSERT_NE(pool, nullptr);
    // The two kinds exclude each other: kind 0 leaves one burst and no blast, kind 1 one blast and
    // no burst, and the ground effect comes with the blast.
    const struct {
        u8 mKind;
        bool mIsBurst;
        bool mHasGroundEffect;
    } cases[] = {{0, true, false}, {1, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(u32(c.mKind));
        uShellModel0B* bomb = mine();
        effectsOnLine();
        bomb->setPos(ZeVector3(1000, 30, 1000));
        bomb->spawnExplosionEffects(c.mKind);
        u32 bursts = 0;
        for (cUnit* u = sUnit::spInstance->getLine(uShellModel::kMoveLine).getTop(); u; u = u->getNext())
            bursts += zeCast<uShellEffectAE>(u) ? 1 : 0;
        EXPECT_EQ(bursts, c.mIsBurst ? 1u : 0u);
        EXPECT_EQ(blasts().size(), c.mIsBurst ? 0u : 1u);
        const std::vector<std::string> spawned = effectsOnLine();
        const bool ground =
            std::find(spawned.begin(), spawned.end(), effectFile(0x040000E4)) != spawned.end();
        EXPECT_EQ(ground, c.mHasGroundEffect);
        for (u32 i = 0; i < 3; ++i)
            EXPECT_FALSE(bomb->mHit.getNode(i)->mEntry) << i;
        // Empties the line, or the second case would count what the first one spawned.
        takeEffects(uShellModel::kMoveLine);
    }
    sHavok::spInstance->removeBody(&pool);
}

TEST_F(ShellModel0BTest, onTopOfABoxNodeItSettlesFromTheSideItGlancesOff) {
    // Settling takes both a box shape and a contact from above. The sphere row breaks the first
    // condition and the side row the second, and both then glance off.
    const struct {
        const char* mName;
        s32 mShape;
        ZeVector3 mOffset;  // of the contact from the node's centre
        bool mSettles;
    } cases[] = {{"on top of a box", cHitTree::Node::ShapeAabb, {0, 30, 0}, true},
                 {"on top of a sphere", cHitTree::Node::ShapeSphere, {0, 30, 0}, false},
                 {"side of a box", cHitTree::Node::ShapeObb, {0, 0, -30}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        Victim prop;
        cHitTree::Node* body = prop.place(ZeVector3(0, 100, 100));
        ASSERT_NE(body, nullptr);
        // An object is not a trigger unit, so the contact leads to settling or glancing and not to
        // an explosion.
        prop.mGroup = uCharacter::GroupObject;
        ZeVector3 toOrigin;
        // toOrigin runs from the node's centre to (0, 0, 0), so its negative is the centre itself,
        // and adding the offset puts the contact above or beside it.
        getNodeDirTo(toOrigin, body, ZeVector3());
        const ZeVector3 contact = -toOrigin + c.mOffset;
        uShellModel0B* bomb = mine();
        cHitTree::Node* attack = bomb->mHit.getNode(0);
        attack->getAtckParam()->mPos = contact;
        bomb->mFlySpd = ZeVector3(0, 0, 20);
        body->mShape = c.mShape;  // the rule reads the shape number; the direction comes from the sphere
        bomb->onAttackContact(attack, body, &prop);
        body->mShape = cHitTree::Node::ShapeSphere;
        EXPECT_EQ(bomb->mpTarget, &prop);
        EXPECT_EQ(requestedAction(*bomb) == uShellModel0B::ActDeploy, c.mSettles);
        if (!c.mSettles) {
            ZeVector3 expected;
            // The glance passes 0.3 to reflectVector with the unit direction from the node's
            // centre to the contact, so it keeps less speed than the bounce off the stage, which
            // keeps half.
            reflectVector(expected, ZeVector3(0, 0, 20), normalize(c.mOffset), 0.3f);
            EXPECT_TRUE(closeTo(bomb->mFlySpd, expected));
        }
        takeEffects(uShellModel::kMoveLine);
    }
}

TEST_F(ShellModel0BTest, theDeployHoldsTheFuseAndTheCrawlAlwaysEndsBeforeItsOwnFuse) {
    uShellModel0B* bomb = mine();
    // One frame of fuse is left when the mine lands. If the deploy did not hold the countdown, the
    // mine would blow up inside the loop below.
    bomb->mMoveTimer = 1.0f;
    bomb->applyBombUpdate(ZeVector3(0, 100, 0), ZeQuaternion(), nullptr, 0);
    u32 frames = 0;
    while (bomb->mRno2 != uShellModel0B::ActCrawl && frames < 40) {
        frame();
        ++frames;
        ASSERT_FALSE(bomb->isExploding()) << frames;
    }
    ASSERT_EQ(bomb->mRno2, uShellModel0B::ActCrawl);
    EXPECT_TRUE(bomb->isArmed());
    frame();
    EXPECT_NEAR(bomb->mMoveTimer, uShellModel0B::kCrawlFuse - 1.0f, 1.0f) << "a fresh fuse";
    EXPECT_EQ(bomb->mHit.getNode(2)->mRadius, 1.0f) << "the thin sensor";
    // The crawl ends by its own count: 300 + 10 frames, with 5 to spare in the bound. More than
    // 600 still left on the timer proves that the fuse did not end it.
    frames = framesUntil([&] { return bomb->isExploding(); }, 400);
    EXPECT_TRUE(bomb->isExploding());
    EXPECT_LE(frames, 315u) << "300 frames of crawl and 10 of wait";
    EXPECT_GT(bomb->mMoveTimer, 600.0f);
    frame(12);
    EXPECT_NE(bomb->getState(), cUnit::StateAlive);
}

TEST_F(ShellModel0BTest, humansCreaturesAndMannedMechsSetItOffPropsAndEmptyMechsDoNot) {
    const struct {
        const char* mName;
        u8 mGroup;
        u32 mStatus;
        bool mTriggers;
    } cases[] = {{"human", uCharacter::GroupHuman, 0, true},
                 {"creature", uCharacter::GroupCreature, 0, true},
                 {"manned mech", uCharacter::GroupMech, uCharacter::StatusAboard, true},
                 {"empty mech", uCharacter::GroupMech, 0, false},
                 {"prop", uCharacter::GroupObject, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        Toucher unit(c.mGroup, c.mStatus);
        EXPECT_EQ(uShellModel0B::isTriggerUnit(&unit), c.mTriggers);
        uShellModel0B* bomb = mine();
        bomb->onHitCharacter(ZeVector3(), ZeVector3(), &unit, 0);
        EXPECT_EQ(requestedAction(*bomb) == uShellModel01::ActExplodeStrong, c.mTriggers) << "its attack";
        // A second mine is used because the first may already have an explosion requested, which
        // would hide a failure of the push.
        uShellModel0B* other = mine();
        other->filterDamage(nullptr, nullptr, &unit, 1.0f);
        EXPECT_EQ(requestedAction(*other) == uShellModel01::ActExplodeStrong, c.mTriggers) << "a push";
        takeEffects(uShellModel::kMoveLine);
    }
    EXPECT_FALSE(uShellModel0B::isTriggerUnit(nullptr));
}

TEST_F(ShellModel0BTest, attacksSetItOffByPointAttackerAndNearnessToTheStage) {
    SbcBuilder builder;
    builder.addPart();
    addFloor(builder, 0.0f, 0.0f, 500.0f, 0.0f, false, 0x1000);
    MeshRef mesh = loadMesh(builder);
    ASSERT_NE(mpMain->getCollision()->addList(mesh.get(), 2, false), nullptr);
    // Point 0 still counts when it comes from weapon 0. 0x21000000 is two bits, 0x20000000 and
    // 0x1000000, and one row sets each: with the mine 300 above the floor the attack is ignored,
    // at 10 it works.
    const struct {
        const char* mName;
        s32 mPoint;
        u8 mAttackerGroup;
        u8 mAttackerId;
        u64 mAttribute;
        f32 mHeight;
        bool mExplodes;
    } cases[] = {{"a damaging attack", 100, uCharacter::GroupHuman, 0, 0, 300, true},
                 {"Point 0", 0, uCharacter::GroupHuman, 0, 0, 300, false},
                 {"Point 0 of weapon 0", 0, uCharacter::GroupWeapon, 0, 0, 300, true},
                 {"Point 0 of another weapon", 0, uCharacter::GroupWeapon, 3, 0, 300, false},
                 {"0x21000000 far from the stage", 100, uCharacter::GroupHuman, 0, 0x1000000, 300, false},
                 {"0x21000000 near the stage", 100, uCharacter::GroupHuman, 0, 0x20000000, 10, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        Victim attacker;
        attacker.mGroup = c.mAttackerGroup;
        attacker.mId = c.mAttackerId;
        ASSERT_TRUE(attacker.mHit.init(&attacker, 1, true));
        cHitTree::Node* strike =
            attacker.mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeSphere);
        ASSERT_NE(strike, nullptr);
        cHitParamRecord record;
        record.Point = c.mPoint;
        record.DestructionLevel = 4;
        strike->setAtckParam(&record);
        uShellModel0B* bomb = mine();
        bomb->setPos(ZeVector3(0, c.mHeight, 0));
        cHitTree::Node* own = bomb->mHit.getNode(1);
        // The attribute belongs to the mine's own node 1, the one being hit, and not to the
        // attacker's node.
        own->mpAtckParam->mParam.Attribute = c.mAttribute;
        bomb->receiveHit(own, strike, &attacker);
        EXPECT_EQ(requestedAction(*bomb) == uShellModel01::ActExplodeStrong, c.mExplodes);
        takeEffects(uShellModel::kMoveLine);
    }
    // The lists were handed a plain pointer to the mesh, so they are emptied while the local
    // reference still holds it.
    mpMain->getCollision()->clearLists();
}

TEST_F(ShellModel0BTest, underFixedRandomEveryTurnLasts10FramesAwayAndOnlineItCrawlsStraight) {
    // The plane normal (0.6, 0.8, 0) has length 1 and leans along x, so a push along the whole
    // normal can be told from one with only its vertical part.
    const auto touchGround = [](uShellModel0B& bomb) {
        bomb.mScrAdj.mHitFlag = 1;
        bomb.mScrAdj.mFloorMaterial = 7;
        bomb.mScrAdj.mHitPlane = ZeVector4(0.6f, 0.8f, 0.0f, 0.0f);
    };
    sVelderMain::getInstance()->mSystemFlag |= sVelderMain::SystemBenchmark;
    uShellModel0B* bomb = crawling();
    bomb->mTurnStep = 0;
    touchGround(*bomb);
    bomb->modeAction();
    EXPECT_EQ(bomb->mTurnStep, 1);
    EXPECT_EQ(bomb->mTimer0, 10) << "a fixed draw gives the shortest turn";
    EXPECT_EQ(bomb->mIsTurnToPlayer, 0) << "away from the player";
    EXPECT_TRUE(closeTo(bomb->mGroundPush, ZeVector3(0.6f, 0.8f, 0.0f) * 0.04f)) << "the fixed push";
    // The call above only starts the turn with 10 on the timer. The next ten calls use it up, and
    // the one after them goes back to step 0.
    for (u32 i = 0; i < 10; ++i) {
        bomb->modeAction();
        EXPECT_EQ(bomb->mTurnStep, 1) << i;
    }
    bomb->modeAction();
    EXPECT_EQ(bomb->mTurnStep, 0) << "the turn ends after 10 frames";
    takeEffects(uShellModel::kMoveLine);

    setOnline(true);
    uShellModel0B* straight = crawling();
    straight->mTurnStep = 0;
    touchGround(*straight);
    straight->modeAction();
    EXPECT_EQ(straight->mTurnStep, 0) << "no wander online";
    // Offline the push was (0.024, 0.032, 0); online the x part is gone and 0.032 upward stays.
    EXPECT_TRUE(closeTo(straight->mGroundPush, ZeVector3(0.0f, 0.8f * 0.04f, 0.0f)))
        << "only the vertical push";
}

TEST_F(ShellModel0BTest, at30FramesASecondATurnLasts10To59FramesAndGoesTowardThePlayer6TimesIn60) {
    uShellModel0B* bomb = crawling();
    // The rate changes only after the deploy is over, and is put back to 60 at the end because the
    // setting belongs to mpMain and not to the mine.
    mpMain->setFps(30.0f);
    ZeRandom& random = mpMain->getRandom();
    random.seed(77);
    u32 toward = 0;
    for (u32 n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        bomb->mTurnStep = 0;
        // A copy of the generator gives the same numbers without moving the original on, so the
        // test can foresee what modeAction will draw. The order counts: length first, direction
        // second.
        ZeRandom draws = random;
        bomb->modeAction();
        ASSERT_EQ(bomb->mTurnStep, 1);
        // A remainder below 10 is raised to 10 and the others stand: 3 gives 10 frames, 47 gives
        // 47, and 59 is the longest.
        EXPECT_EQ(bomb->mTimer0, s16(std::max(draws.next() % 60u, 10u)));
        // Remainders 0 to 5 mean toward the player, 6 of 60 or one in ten, so about 30 of the 300
        // turns; the bounds at the end are much wider than that.
        const bool isToward = draws.next() % 60u < 6u;
        EXPECT_EQ(bomb->mIsTurnToPlayer, isToward ? 1 : 0);
        toward += isToward ? 1 : 0;
    }
    EXPECT_GT(toward, 0u) << "the draws cover both ways";
    EXPECT_LT(toward, 150u);
    mpMain->setFps(60.0f);
}

TEST_F(ShellModel0BTest, theTextureVariantIsZeroOfflineAndTheOwnerPlusTheHostsNumberOnline) {
    const struct {
        const char* mName;
        bool mIsOnline;
        u8 mOwner;
        u32 mHostRandom;
        u8 mVariant;
    } cases[] = {{"offline", false, 3, 0x102, 0},
                 {"online", true, 3, 0x102, 1},
                 {"online low byte", true, 0, 0x1FF, 3}};
    ASSERT_NE(sNetRuleMediator::spInstance, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        setOnline(c.mIsOnline);
        sNetRuleMediator::spInstance->mSessionRule.hostRandom = c.mHostRandom;
        auto* bomb = zeCast<uShellModel0B>(uShellModel01::create(ZeVector3(0, 500, 0), ZeVector3(0, 500, 800),
                                                                 &mThrower, &mThrower, 15, 3, false));
        // The owner is written after creation and before the first frame, and the variant still
        // follows it, so the choice is made in that frame and not in the constructor.
        bomb->mItemStatus.mOwner = c.mOwner;
        frame();
        EXPECT_EQ(bomb->mTexNo, c.mVariant);
        for (u32 i = 0; i < uShellModel0B::kVariantNum; ++i)
            EXPECT_NE(bomb->mpVariantTex[i], nullptr) << i;
    }
    sNetRuleMediator::spInstance->mSessionRule.hostRandom = 0;
}

TEST_F(ShellModel0BTest, badInputFromTheOnlineLayerIsIgnoredSafely) {
    uShellModel0B* bomb = mine();
    Toucher unit(uCharacter::GroupHuman, 0);
    // With a unit given, the update would mean riding on it; the mine must drop the call whole, so
    // the position (7, 8, 9) is not taken over either.
    bomb->applyBombUpdate(ZeVector3(7, 8, 9), ZeQuaternion(), &unit, 200);
    EXPECT_FALSE(closeTo(bomb->getPos(), ZeVector3(7, 8, 9))) << "it never rides on a unit";
    bomb->onAttackContact(nullptr, nullptr, nullptr);
    bomb->receiveHit(nullptr, nullptr, nullptr);
    bomb->detonate(bomb->getPos(), 4);
    frame();
    ASSERT_TRUE(bomb->isExploding());
    // The same call with a null unit lands a flying mine, as crawling() uses it; once the
    // explosion runs it must change nothing.
    bomb->applyBombUpdate(ZeVector3(1, 2, 3), ZeQuaternion(), nullptr, 0);
    EXPECT_TRUE(bomb->isExploding()) << "an exploding mine ignores a landing";
    frame(12);
    EXPECT_NE(bomb->getState(), cUnit::StateAlive);
}

}  // namespace
