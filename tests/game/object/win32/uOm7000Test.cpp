/*
 * Follows energy blobs from the throw through landing, resting and merging to their collection or
 * fading. A blob's amount is in mUserWork[0], its lifetime in mTimer0 and its current action in
 * mRno2. Merging and collecting go through cThinkOm7000::updatePickup, which runs with the frames
 * when a blob is placed with its brain and is otherwise called by hand on a chosen blob. Most
 * checks wait with frameUntil for a state and then compare amounts, flags or the walker's
 * mAddEnergy.
 */
#include "uOm7000.h"
#include "../OmPlayer.h"
#include "../OmTestRig.h"
#include "CollisionTestSupport.h"
#include "cThinkOm7000.h"
#include "sInfoManager.h"

#include <cmath>

namespace {

// 0x63000 & 0x1000 is 0x1000, so the floor passes the mask. An attribute such as 0x4000 would give
// 0.
constexpr u32 kFloorAttr = 0x1000;  // met by the blobs' mask 0x63000
constexpr const char* kSystemSound = "SYSTEM\\SYSTEM_00\\SYSTEM_00";

}  // namespace

class uOm7000Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        SbcBuilder builder;
        builder.addPart();
        // The floor lies at height 0 and ends before x = 3000, the place the vanishing test uses
        // for having nothing underneath.
        addFloor(builder, 0, 0, 5000, 0.0f, false, kFloorAttr);
        mpMesh = std::make_unique<MeshRef>(loadMesh(builder));
        ASSERT_NE(mpMain->getCollision()->addList(mpMesh->get(), 3, false),
                  nullptr);  // the blobs query type 2
        writeModel("model\\om\\om7000\\om7000", 14);
        writeEffects({0x050000F6, 0x050000F7, 0x050000F8, 0x050000F9, 0x050000FA, 0x050000FB, 0x050000FC,
                      0x050000FD, 0x05000090, 0x05000091, 0x05000092, 0x05000086, 0x0500013C, 0x0500008B});
    }
    void TearDown() override {
        OmPlayer::clearAll();
        // Each unit is taken off the line before it is deleted; otherwise getTop would hand out
        // the same freed unit again.
        while (cUnit* unit = sUnit::spInstance->getLine(uOm::kEffectLine).getTop()) {
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
        dropStageMesh();
        OmTestRig::TearDown();
    }
    /// A blob of `amount` on the object line, with its brain when `withBrain`.
    uOm7000* blob(const ZeVector3& position, u32 amount, bool withBrain = false, s16 lifetime = 0) {
        uOm7000* b = place<uOm7000>(position, withBrain);
        b->mKind = 0;
        // The amount has to be written before setMoveSpeed. The size test reads the flight scale
        // straight after this helper, with no frame in between.
        b->mUserWork[0] = amount;
        // 0 stands for no time limit, as the blob that outlasts 700 frames shows.
        b->mTimer0 = lifetime;
        b->setMoveSpeed({});
        return b;
    }
    /// Frames until `done` holds, at most `limit`; the frames run.
    template <class F>
    u32 frameUntil(F done, u32 limit = 300) {
        u32 n = 0;
        // The condition is tested before the first frame, so 0 means that it held already. A
        // return equal to the limit means it was not seen to hold, which is why callers assert
        // that the result is below it.
        while (!done() && n < limit) {
            frame();
            ++n;
        }
        return n;
    }
    /// The file names of the effects on the objects' effect line, taken off it.
    static std::vector<std::string> takeShownFiles() {
        std::vector<std::string> files;
        // Reading empties the line, so an effect is reported once. Units that are not
        // uVelderEffectEdit are deleted too, but leave no name in the result.
        while (cUnit* unit = sUnit::spInstance->getLine(uOm::kEffectLine).getTop()) {
            if (auto* edit = zeCast<uVelderEffectEdit>(unit))
                files.push_back(edit->getUnitName());
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        }
        return files;
    }
    static bool shows(const std::vector<std::string>& files, u32 id) {
        return std::find(files.begin(), files.end(), effectFile(id)) != files.end();
    }
};

TEST_F(uOm7000Test, theSizeAndTheFormFollowTheAmount) {
    // Amounts 30 and 31 sit on the two sides of the change of form. In flight a blob is 0.0563
    // taller than at rest, for example 0.0905 against 0.0342, until both heights stop at 0.25. The
    // width stops at 1.2, which 1598 already reaches, and an amount of 0 still has a size.
    const struct {
        u32 mAmount;
        u8 mForm;
        f32 mX;
        f32 mRestY;
        f32 mFlightY;
    } kCases[] = {
        {30, 0, 0.0716f, 0.0342f, 0.0905f}, {31, 1, 0.07232f, 0.0343f, 0.0906f},
        {1598, 1, 1.2f, 0.191f, 0.2473f},   {0, 0, 0.05072f, 0.0313f, 0.0876f},
        {5000, 1, 1.2f, 0.25f, 0.25f},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mAmount);
        uOm7000* b = blob({0.0f, 0.0f, 0.0f}, c.mAmount);
        EXPECT_NEAR(b->getScale().x, c.mX, 1e-5f);
        EXPECT_NEAR(b->getScale().y, c.mFlightY, 1e-5f);
        // A time of 0 applies the rest scale at once. With 3, as in the test of the pushed blob,
        // the change takes three updates.
        b->setRestScale(0.0f);
        EXPECT_NEAR(b->getScale().x, c.mX, 1e-5f);
        EXPECT_NEAR(b->getScale().y, c.mRestY, 1e-5f);
        EXPECT_NEAR(b->getScale().z, c.mX, 1e-5f);
        frame();
        EXPECT_EQ(b->getSizeForm(), c.mForm);
        EXPECT_EQ(b->isPartsDisp(0), c.mForm == 0);
        EXPECT_EQ(b->isPartsDisp(1), c.mForm == 1);
        EXPECT_FALSE(b->isGrown());
        // The kill needs a frame to take effect before the next case puts its blob on the same
        // spot.
        b->kill();
        frame();
    }
}

TEST_F(uOm7000Test, aThrownBlobFliesLandsWobblesAndRests) {
    uOm7000* b = blob({0.0f, 100.0f, 0.0f}, 20);
    b->setMoveSpeed({5.0f, 20.0f, 0.0f});
    frame(2);
    EXPECT_EQ(b->mJump.mRno, u32(cJump::PhaseRise));
    const u32 flight = frameUntil([&] { return b->mRno2 == uOm7000::ActRest; });
    ASSERT_LT(flight, 300u);
    EXPECT_EQ(b->mJump.mRno, u32(cJump::PhaseGround));
    EXPECT_GT(b->getPos().x, 20.0f);
    EXPECT_NEAR(b->getPos().y, 0.0f, 1.0f);
    // Landing sets the wobble going, and it has to shrink in each of the next five frames. The
    // loop is kept that short because a strict comparison would fail once the wobble had reached
    // zero.
    EXPECT_GT(length(b->mVibSpd), 0.005f);
    f32 before = length(b->mVibSpd);
    for (u32 i = 0; i < 5; ++i) {
        frame();
        EXPECT_LT(length(b->mVibSpd), before);
        before = length(b->mVibSpd);
    }
    EXPECT_TRUE(b->mIsGetEnable);
    EXPECT_TRUE(b->mIsStickEnable);
    EXPECT_TRUE(isOnLine(b));
}

TEST_F(uOm7000Test, landingOverLavaOrOverNothingVanishesTheBlobWithoutGivingEnergy) {
    // All four materials are set to 19, so whichever the floor uses counts as lava. The second
    // position lies past the floor's edge and tests the case with no ground at all.
    const u32 kLava[4] = {19, 19, 19, 19};
    sHavok::spInstance->setStageMaterials(kLava, 4);
    for (const ZeVector3 at : {ZeVector3(0.0f, 30.0f, 0.0f), ZeVector3(3000.0f, 30.0f, 0.0f)}) {
        SCOPED_TRACE(at.x);
        // The walker stands 500 away as a witness: had the blob paid out, its 40 would show in
        // mAddEnergy.
        OmPlayer* walker = OmPlayer::place(0, {at.x + 500.0f, 0.0f, 0.0f});
        uOm7000* b = blob(at, 40);
        const u32 n = frameUntil([&] { return !isOnLine(b); });
        EXPECT_LT(n, 100u);
        EXPECT_EQ(walker->mAddEnergy, 0.0f);
        sUnit::spInstance->removeUnit(walker);
        delete walker;
    }
}

TEST_F(uOm7000Test, twoRestingBlobsMergeIntoTheLargerWithTheSum) {
    // The sums 30, 40 and 50 lie on both sides of the change of form: 10 + 20 stays small, the
    // other two give a large blob.
    const struct {
        u32 mA;
        u32 mB;
        bool mIsLarge;
    } kCases[] = {{10, 20, false}, {20, 20, true}, {40, 10, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mA + c.mB);
        uOm7000* a = blob({0.0f, 0.0f, 0.0f}, c.mA, true);
        uOm7000* b = blob({60.0f, 0.0f, 0.0f}, c.mB, true);
        ASSERT_LT(frameUntil([&] { return a->mRno2 == uOm7000::ActStick || b->mRno2 == uOm7000::ActStick; }),
                  300u);
        // With unequal amounts the larger blob survives. With equal ones the amounts can't tell,
        // so the blob that is gliding and marked mIsStickDie is taken as the absorbed one.
        uOm7000* survivor =
            c.mA == c.mB ? (a->mRno2 == uOm7000::ActStick && a->mIsStickDie ? b : a) : (c.mA > c.mB ? a : b);
        uOm7000* absorbed = survivor == a ? b : a;
        EXPECT_EQ(survivor->getAmount(), c.mA + c.mB);
        EXPECT_TRUE(absorbed->mIsStickDie);
        // Without lobes that reach out, the blob glides for the call's 3 frames only.
        EXPECT_EQ(absorbed->mStickTimerMax, 3.0f);
        const u32 glide = frameUntil([&] { return !isOnLine(absorbed); });
        EXPECT_EQ(glide, 6u);  // the request's frame, 3 frames of glide, the arrival and the end
        // A blob spawned large has the large mesh but is not grown: its lobe does not reach out either.
        EXPECT_EQ(survivor->mStickTimerMax, 3.0f);
        EXPECT_EQ(survivor->getAmount(), c.mA + c.mB);
        // Being grown comes from the merge. The size test spawns blobs of up to 5000 and finds
        // none of them grown, while 20 + 20 is.
        EXPECT_EQ(survivor->isGrown(), c.mIsLarge);
        EXPECT_EQ(survivor->getSizeForm(), c.mIsLarge ? 1 : 0);
        survivor->kill();
        frame();
    }
}

// The per-frame update is called by hand so that the position it compares with can be set.
TEST_F(uOm7000Test, aPushedBlobKeepsCheckingForPartnersUntilTwoFramesAfterItLastMovedAndItsScaleSettled) {
    uOm7000* b = blob({0.0f, 0.0f, 0.0f}, 20);
    // The test starts from a settled blob whose checks have already stopped, so it is the push
    // that turns them on again.
    ASSERT_LT(frameUntil([&] { return b->mRno2 == uOm7000::ActRest && !b->mIsStickCheckEnable; }), 300u);
    for (u32 i = 0; i < 5; ++i) {
        // An old position 2 units behind the present one makes the update see a blob that has just
        // moved.
        b->mOldPos = b->getPos() - ZeVector3(2.0f, 0.0f, 0.0f);
        b->update();
        EXPECT_TRUE(b->mIsStickCheckEnable) << "pushed, call " << i;
    }
    b->setRestScale(3.0f);
    // Three calls of the scale change, then two of the hold, then the checks stop.
    for (u32 i = 0; i < 6; ++i) {
        // Equal positions make the blob count as still. Calls 0 to 2 belong to the scale and 3 and
        // 4 to the hold, so call 5 is the first to find the checks off.
        b->mOldPos = b->getPos();
        b->update();
        EXPECT_EQ(b->mIsStickCheckEnable, i < 5) << "still, call " << i;
    }
}

TEST_F(uOm7000Test, aFadingBlobNoLongerMergesButCanStillBeCollected) {
    OmPlayer* walker = OmPlayer::place(0, {0.0f, 0.0f, 4000.0f});
    uOm7000* fading = blob({0.0f, 0.0f, 0.0f}, 20, false, 2);
    // The lifetime is 2 frames, and a value of 15 in mFTimer00 marks the frame on which the fade
    // begins.
    ASSERT_LT(frameUntil([&] { return fading->mFTimer00 == 15.0f; }), 300u);
    ASSERT_FALSE(fading->mIsStickEnable);
    ASSERT_TRUE(fading->mIsGetEnable);
    // At 40 apart the two are closer than the 60 from which blobs merge in the tests above, so
    // distance can't be what prevents the merge.
    uOm7000* other = blob({40.0f, 0.0f, 0.0f}, 20);
    frame();
    // Neither blob has a brain, and this one has run a single frame. Its flags are set by hand so
    // that the fading blob is the one to refuse.
    other->mIsStickEnable = other->mIsStickCheckEnable = true;
    cThinkOm7000 brain;
    brain.updatePickup(*other);
    EXPECT_EQ(other->getAmount(), 20u);
    EXPECT_EQ(fading->getAmount(), 20u);
    EXPECT_TRUE(other->mIsStickEnable) << "no merge started";

    // The walker was kept 4000 away until now, so that the first updatePickup could not collect
    // anything.
    walker->setPos(fading->getPos());
    brain.updatePickup(*fading);
    EXPECT_EQ(walker->mAddEnergy, 20.0f);
}

TEST_F(uOm7000Test, theFirstOfTwoEqualBlobsTakesTheSumAndTheOtherGlidesInWithNothingToCollect) {
    uOm7000* a = blob({0.0f, 0.0f, 0.0f}, 20, true);
    uOm7000* b = blob({60.0f, 0.0f, 0.0f}, 20, true);
    OmPlayer* walker = OmPlayer::place(0, {0.0f, 0.0f, 4000.0f});
    ASSERT_LT(frameUntil([&] { return a->mRno2 == uOm7000::ActStick; }), 300u);
    EXPECT_EQ(a->getAmount(), 40u) << "the first one processed takes the sum";
    EXPECT_FALSE(a->mIsStickDie);
    EXPECT_EQ(b->getAmount(), 0u) << "and the other nothing";
    EXPECT_TRUE(b->mIsStickDie);
    // Both blobs are in reach, so an absorbed blob that kept its 20 would bring the total to 60
    // instead of 40.
    walker->setPos(b->getPos());  // within reach of both while the second glides in
    ASSERT_LT(frameUntil([&] { return !isOnLine(a) && !isOnLine(b); }), 300u);
    EXPECT_EQ(walker->mAddEnergy, 40.0f) << "the energy is collected once";
}

TEST_F(uOm7000Test, aPlayerFallingIntoTheAbyssCollectsNothing) {
    OmPlayer* walker = OmPlayer::place(0, {0.0f, 0.0f, 0.0f});
    walker->mStatus |= uCharacter::StatusAbyss;
    uOm7000* b = blob({20.0f, 0.0f, 0.0f}, 150, true);
    // The walker stands 20 away for 60 frames, so it is the abyss bit and not the distance that
    // holds the blob back. Clearing the bit alone then lets the same blob be collected.
    frame(60);
    EXPECT_TRUE(isOnLine(b));
    EXPECT_EQ(walker->mAddEnergy, 0.0f);
    walker->mStatus &= ~uCharacter::StatusAbyss;
    ASSERT_LT(frameUntil([&] { return !isOnLine(b); }), 300u);
    EXPECT_EQ(walker->mAddEnergy, 150.0f);
}

// The blob must lie above the collector's feet less 80 (430 for mech model 7) and below its head, both
// ends left out.
TEST_F(uOm7000Test, theCollectorsHeightBandLeavesOutItsEnds) {
    OmPlayer* walker = OmPlayer::place(0, {0.0f, 0.0f, 0.0f});
    // The upper end follows from the size set below: a height of 100 plus twice the radius of 40
    // gives 180, so 179 is collected and 180 is not. The last row shows that another mech keeps
    // the limit of 80, as -100 is already too low for it.
    const struct {
        u8 mGroup;
        u8 mId;
        f32 mHeight;  // of the blob over the collector
        bool mIsCollected;
    } kCases[] = {
        {uCharacter::GroupHuman, 0x01, -80.0f, false}, {uCharacter::GroupHuman, 0x01, -79.0f, true},
        {uCharacter::GroupHuman, 0x01, 180.0f, false}, {uCharacter::GroupHuman, 0x01, 179.0f, true},
        {uCharacter::GroupMech, 0x07, -430.0f, false}, {uCharacter::GroupMech, 0x07, -429.0f, true},
        {uCharacter::GroupMech, 0x02, -100.0f, false},
    };
    cThinkOm7000 brain;
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << u32(c.mGroup) << " " << u32(c.mId) << " " << c.mHeight);
        // The blob starts far from the walker and is moved to the tested height after its first
        // frame.
        uOm7000* b = blob({3000.0f, 0.0f, 0.0f}, 20);
        frame();
        walker->mGroup = c.mGroup;
        walker->mId = c.mId;
        walker->mAddEnergy = 0.0f;
        walker->setPos({0.0f, 0.0f, 0.0f});
        walker->mScrAdj.mRadius = 40.0f;
        walker->mScrAdj.mHeight = 100.0f;
        b->setPos({0.0f, c.mHeight, 0.0f});
        // With merging off and collecting on, updatePickup depends on the height alone. Both flags
        // are set by hand because the blob is not given time to come to rest.
        b->mIsStickEnable = false;
        b->mIsGetEnable = true;
        brain.updatePickup(*b);
        EXPECT_EQ(walker->mAddEnergy, c.mIsCollected ? 20.0f : 0.0f);
        b->kill();
        frame();
    }
}

TEST_F(uOm7000Test, thePlayerCollectsTheBlobWithItsSoundAndTheCollectEffectFollowsTheCollector) {
    writeSound(kSystemSound, 12);
    OmPlayer* walker = OmPlayer::place(0, {0.0f, 0.0f, 0.0f});
    // The energy goes to two places, the walker's own mAddEnergy and the running total of the
    // game, so the total is compared with its value before.
    const f32 before = sInfoManager::spInstance->mGame.mSingleWork.mEnergy;
    uOm7000* b = blob({20.0f, 0.0f, 0.0f}, 150, true);
    takeSounds();
    ASSERT_LT(frameUntil([&] { return !isOnLine(b); }), 300u);
    EXPECT_EQ(walker->mAddEnergy, 150.0f);
    EXPECT_EQ(sInfoManager::spInstance->mGame.mSingleWork.mEnergy, before + 150.0f);
    EXPECT_EQ(walker->mPreSteps, 1u);  // the collect's bit 3 of mUCharFlag1
    EXPECT_EQ(walker->mGetItemId, 0);

    // The amount picks the sound, 150 the larger one and 100 the other, while the collector's
    // group and id pick the effect. An amount of 0 gives neither.
    const struct {
        u32 mAmount;
        u8 mGroup;
        u8 mId;
        s32 mSound;  // -1: none
        u32 mEffect;
    } kCases[] = {
        {150, uCharacter::GroupHuman, 0x01, 10, 0x05000086},
        {100, uCharacter::GroupHuman, 0x01, 11, 0x05000086},
        {100, uCharacter::GroupMech, 0x13, 11, 0x0500013C},
        {100, uCharacter::GroupMech, 0x53, 11, 0x0500013C},
        {100, uCharacter::GroupMech, 0x02, 11, 0x0500008B},
        {0, uCharacter::GroupHuman, 0x01, -1, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.mAmount << " " << u32(c.mGroup) << " " << u32(c.mId));
        walker->mGroup = c.mGroup;
        walker->mId = c.mId;
        walker->mAddEnergy = 0.0f;
        uOm7000* direct = blob({3000.0f, 0.0f, 0.0f}, c.mAmount);
        frame();
        // Effects and sounds of the blob's first frame are dropped here, so what is read
        // afterwards comes from the collect call.
        takeShownFiles();
        takeSounds();
        // collect is called directly, so the blob's distance of 3000 and its flags play no part.
        direct->collect(walker);
        EXPECT_EQ(walker->mAddEnergy, f32(c.mAmount));
        const auto sounds = takeSounds();
        if (c.mSound < 0) {
            EXPECT_TRUE(sounds.empty());
        } else {
            ASSERT_EQ(sounds.size(), 1u);
            EXPECT_EQ(sounds[0].second, c.mSound);
        }
        ASSERT_LT(frameUntil([&] { return !isOnLine(direct); }), 30u);
        const std::vector<std::string> shown = takeShownFiles();
        if (c.mEffect) {
            EXPECT_TRUE(shows(shown, c.mEffect));
        } else {
            EXPECT_TRUE(shown.empty());
        }
    }
}

TEST_F(uOm7000Test, theLifetimeFadesTheBlobAndTheSizedEffectsFollowTheirThresholds) {
    // The fade effect changes between 50 and 51 and between 100 and 101, and both sides are
    // tested. The glow is only sampled, at one amount for each of its steps above 101.
    const struct {
        u32 mAmount;
        u32 mFade;
        u32 mGlow;
    } kCases[] = {
        {50, 0x05000090, 0x050000F6},  {51, 0x05000091, 0x050000F6},  {100, 0x05000091, 0x050000F6},
        {101, 0x05000092, 0x050000F6}, {300, 0x05000092, 0x050000F7}, {500, 0x05000092, 0x050000F8},
        {800, 0x05000092, 0x050000F9},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.mAmount);
        uOm7000* b = blob({0.0f, 0.0f, 0.0f}, c.mAmount, false, 600);
        ASSERT_LT(frameUntil([&] { return b->mRno2 == uOm7000::ActRest; }), 300u);
        // Each poll empties the effect line, so the fade effect looked for later can't be confused
        // with the glow found here.
        const u32 toRest = frameUntil([&] { return shows(takeShownFiles(), c.mGlow); }, 20);
        EXPECT_LT(toRest, 20u);
        const u32 toFade = frameUntil([&] { return b->mFTimer00 == 15.0f; }, 700);
        // Up to 19 frames may have gone by while waiting for the glow, so of the 600 at least
        // about 580 are left to count.
        EXPECT_GE(toFade, 580u);
        EXPECT_LE(toFade, 601u);
        EXPECT_TRUE(shows(takeShownFiles(), c.mFade));
        EXPECT_FALSE(b->mIsStickEnable);
        // The blob stops being drawn 6 frames into the fade, but stays on the line a little
        // longer; 5 more frames take it off.
        EXPECT_EQ(frameUntil([&] { return !(b->getAttr() & cUnit::AttrTrans); }, 20), 6u);
        frame(5);
        EXPECT_FALSE(isOnLine(b));
    }

    uOm7000* forever = blob({0.0f, 0.0f, 0.0f}, 20, false, 0);
    frame(700);
    EXPECT_TRUE(isOnLine(forever));
}

TEST_F(uOm7000Test, aSpecialBlobLivesOnlyWhileTheMainObjectKeepsSpecialPickups) {
    sVelderMain* main = sVelderMain::getInstance();
    main->mSystemFlag |= 0x1000000;
    uOm7000* b = blob({0.0f, 100.0f, 0.0f}, 20);
    // The kind replaces the 0 written by the helper and has to be set before the first frame, as
    // the main object's flag has been.
    b->mKind = uOm7000::kSpecialKind;
    frame(30);
    EXPECT_TRUE(isOnLine(b));
    EXPECT_TRUE(b->isSpecial());
    main->mSystemFlag &= ~0x1000000u;
    EXPECT_LT(frameUntil([&] { return !isOnLine(b); }, 20), 20u);
}
