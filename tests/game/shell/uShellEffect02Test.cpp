/*
 * Fires beam shells and steps them by hand through start, flight and end, checking the length,
 * head, sprites and hit reactions of the bar they draw. The bar is kept as a head position and a
 * length, so a tail is found by subtracting one from the other. A hit reaches a beam in two ways:
 * hitAt writes it straight into the attack node, to be picked up by the following moveShell or
 * move3, or hitFrame lets a placed target produce it. Expected distances are a step count times
 * the speed in the type's row.
 */
#include "uShellEffect02.h"

#include "EffectDirection.h"
#include "ShellTestRig.h"

#include <algorithm>
#include <vector>

class ShellEffect02Test : public ShellTestRig {
protected:
    /// A beam of `type` from the origin along +Z.
    uShellEffect02* beam(u8 type) {
        return fire<uShellEffect02>(0, 0, ZeVector3(), ZeVector3(0.0f, 0.0f, 1000.0f), nullptr, nullptr,
                                    type);
    }
    /// Marks the beam's node as having met something at `pos` in the last post-move pass.
    static void hitAt(uShellEffect02& shot, const ZeVector3& pos, bool scene, bool laserCancel) {
        // The two flags and the record have to agree for the beam to see a hit. With both scene
        // and laserCancel false the record stands for a plain unit hit, which not every type stops
        // at.
        cHitTree::Node* node = shot.getAttackNode();
        node->mActiveOld = true;
        node->mResult = true;
        cAtckParam* record = node->getAtckParam();
        record->mPos = pos;
        record->mScrHitFlag = scene;
        record->mLaserCancelHit = laserCancel;
    }
};

TEST_F(ShellEffect02Test, theTypeChoosesSizeColourRowAndTypesPastTheTableKillThemselves) {
    const struct {
        u8 mType, mSize, mColor;
        f32 mTimer, mSpeed;
    } cases[] = {
        {0, 0, 0, 30, 500},  {4, 1, 0, 30, 300},  {8, 2, 0, 30, 300},  {13, 1, 1, 30, 300},
        {15, 2, 1, 30, 200}, {20, 0, 2, 30, 300}, {24, 2, 2, 30, 400}, {27, 0, 5, 60, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mType));
        uShellEffect02* shot = beam(c.mType);
        ASSERT_EQ(shot->getState(), u32(cUnit::StateCreated));
        EXPECT_EQ(shot->mBeamSize, c.mSize);
        EXPECT_EQ(shot->mBeamColor, c.mColor);
        EXPECT_FLOAT_EQ(shot->mMoveTimer, c.mTimer);
        EXPECT_FLOAT_EQ(uShellEffect02::getRow(c.mType).mSpeed, c.mSpeed);
        EXPECT_FLOAT_EQ(shot->mGrowTimer, 16.0f);
        EXPECT_FALSE(shot->mIsEffectOn) << "the beam draws itself";
        EXPECT_EQ(shot->getTransMode(), 3);
        EXPECT_EQ(shot->mBeamState, uShellEffect02::BeamStart);
    }
    EXPECT_EQ(uShellEffect02::getColor(5), 0xFFFD5799u);
    // Type 27 is the last one with a row, so 28 is the first to ask for its own removal.
    // Requesting resources for such a type still succeeds, and the release keeps the calls paired.
    for (u32 type : {28u, 100u, 255u}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(beam(u8(type))->getState(), u32(cUnit::StateKillRequested));
        EXPECT_TRUE(uShellEffect02::requestResources(u8(type)));
        uShellEffect02::releaseResources(u8(type));
    }
}

TEST_F(ShellEffect02Test, theBarGrowsSixteenFramesToItsLengthFliesOutItsTimeThenShrinksAndFades) {
    uShellEffect02* shot = beam(0);
    std::vector<f32> lengths, heads;
    // The limit of 100 turns a beam that fails to end into a failed size check below instead of an
    // endless loop.
    while (shot->mBeamState != uShellEffect02::BeamEnd && lengths.size() < 100) {
        ASSERT_TRUE(shot->moveShell());
        lengths.push_back(shot->mLength);
        heads.push_back(shot->getPos().z);
    }
    ASSERT_EQ(lengths.size(), 31u) << "30 flight steps, the 31st finds the time used up";
    // The length gains one speed step a frame for 16 frames: 500 after the first, 16 x 500 = 8000
    // at index 15, and no more after that. The head goes on to 30 x 500 = 15000, so from the 17th
    // frame the tail moves too.
    EXPECT_FLOAT_EQ(lengths[0], 500.0f);
    EXPECT_FLOAT_EQ(lengths[15], 8000.0f);
    EXPECT_FLOAT_EQ(lengths[29], 8000.0f) << "at most 16 x 500";
    EXPECT_FLOAT_EQ(heads[29], 15000.0f);
    // The frame that ends the flight does not move the head, so indices 29 and 30 hold the same
    // position.
    EXPECT_FLOAT_EQ(heads[30], 15000.0f);
    EXPECT_FALSE(shot->getAttackNode()->mEntry) << "out of the hit system";
    // 0.0625 x 8000 is 500, and the extra sprite makes 501.
    EXPECT_EQ(shot->getSpriteNum(), 501u) << "0.0625 x length + 1";

    f32 length = shot->mLength, fade = shot->mFade;
    u32 frames = 0;
    while (shot->moveShell() && frames < 200) {
        ++frames;
        // The length may stay the same from one frame to the next, but the fade has to drop on
        // each frame that moveShell still returns true.
        EXPECT_LE(shot->mLength, length);
        EXPECT_LT(shot->mFade, fade);
        length = shot->mLength;
        fade = shot->mFade;
    }
    EXPECT_GE(frames, 15u);
    EXPECT_LT(frames, 200u);
    EXPECT_FLOAT_EQ(shot->getPos().z, 15000.0f) << "the head stays; the bar shrinks toward it";
}

TEST_F(ShellEffect02Test, theSceneAndLaserCancelStopTheBarAtTheHitWithItsTailKeptButUnitsDoNot) {
    const struct {
        const char* mpWhat;
        u8 mType;
        bool mScene, mLaserCancel, mStops;
    } cases[] = {
        {"scene", 0, true, false, true},
        {"laser cancel", 9, false, true, true},
        {"a unit", 0, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        uShellEffect02* shot = beam(c.mType);
        // Four steps are fewer than the 16 growth frames, so the tail is still at the origin and
        // the length equals the head distance. For type 0 both are 4 x 500 = 2000.
        for (u32 i = 0; i < 4; ++i)
            ASSERT_TRUE(shot->moveShell());
        const f32 speed = uShellEffect02::getRow(c.mType).mSpeed;
        const f32 head = 4 * speed;
        ASSERT_FLOAT_EQ(shot->getPos().z, head);
        hitAt(*shot, ZeVector3(0, 0, head - 100.0f), c.mScene, c.mLaserCancel);
        // This step reads the faked hit. Type 0 stopped by the scene ends with its head at 1900
        // and a length of 1900: pulling the head back without shortening the bar by the same 100
        // would push the tail behind the muzzle.
        ASSERT_TRUE(shot->moveShell());
        if (c.mStops) {
            EXPECT_EQ(shot->mBeamState, uShellEffect02::BeamEnd);
            EXPECT_FLOAT_EQ(shot->getPos().z, head - 100.0f) << "the head on the hit point";
            EXPECT_FLOAT_EQ(shot->getPos().z - shot->mLength, 0.0f) << "the tail kept";
            EXPECT_FALSE(shot->getAttackNode()->mEntry);
        } else {
            EXPECT_EQ(shot->mBeamState, uShellEffect02::BeamFlight);
            // The fifth step is taken as usual, so for type 0 the head and the length both reach
            // 2500.
            EXPECT_FLOAT_EQ(shot->getPos().z, head + speed) << "flies on through";
            EXPECT_FLOAT_EQ(shot->mLength, head + speed);
            EXPECT_TRUE(shot->getAttackNode()->mEntry);
        }
    }
}

TEST_F(ShellEffect02Test, type27PlaysNoStartEffectAndAnyHitStopsIt) {
    writeEffects({0x0200000A, 0x02000079, 0x03000008, 0x03000049});
    for (const u8 type : {u8(0), u8(27)}) {
        SCOPED_TRACE(int(type));
        uShellEffect02* shot = beam(type);
        ASSERT_TRUE(shot->moveShell());
        // Taking the list here also empties it, so the start effect of type 0 is not counted among
        // the impacts below.
        const std::vector<std::string> started = takeEffects();
        EXPECT_EQ(started.size(), type == 27 ? 0u : 1u);
        ASSERT_TRUE(shot->moveShell());
        hitAt(*shot, ZeVector3(0, 0, 100), false, false);  // a unit, no damage node
        // The hit is dispatched in the post-move pass, without another moveShell. Type 0 plays its
        // impact and flies on, while type 27 plays its own impact and ends at once.
        shot->move3();
        EXPECT_EQ(shot->mBeamState, type == 27 ? uShellEffect02::BeamEnd : uShellEffect02::BeamFlight);
        const std::vector<std::string> impacts = takeEffects();
        ASSERT_EQ(impacts.size(), 1u) << "the impact of the dispatched hit";
        EXPECT_EQ(impacts[0], effectFile(type == 27 ? 0x03000049 : 0x03000008));
    }
}

TEST_F(ShellEffect02Test, theSpriteBarHasDensityTimesLengthPlusOneSpritesFromTheHeadBack) {
    // The density depends on the type: 160 x 0.0625 + 1 = 11 for type 0, 4800 / 24 + 1 = 201 for
    // type 6 and 200 / 20 + 1 = 11 for type 3. A bar of length 0 still has one sprite, at the
    // head.
    const struct {
        u8 mType;
        f32 mLength;
        u32 mSprites;
    } cases[] = {{0, 0, 1}, {0, 160, 11}, {0, 8000, 501}, {6, 4800, 201}, {3, 200, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mLength);
        uShellEffect02* shot = beam(c.mType);
        shot->setPos(ZeVector3(0, 0, 10000));
        shot->mLength = c.mLength;
        std::vector<ZeVector3> at;
        shot->forEachSprite([&](const ZeVector3& p) { at.push_back(p); });
        ASSERT_EQ(at.size(), c.mSprites);
        EXPECT_FLOAT_EQ(at.front().z, 10000.0f);
        // The spacing is the length divided by the sprite count, not by the count less one. With
        // length 160 and 11 sprites the last one is 160 x 10 / 11 = 145.45 behind the head, at
        // about 9854.55.
        EXPECT_NEAR(at.back().z, 10000.0f - c.mLength * f32(c.mSprites - 1) / f32(c.mSprites), 1e-2f)
            << "one step short of the tail";
    }
    uShellEffect02* shot = beam(0);
    // Unlimited, this length would ask for over 62 million sprites; the count has to stop at
    // kSpriteMax.
    shot->mLength = 1e9f;
    EXPECT_EQ(shot->getSpriteNum(), uShellEffect02::kSpriteMax);
}

TEST_F(ShellEffect02Test, theSpriteKeyBlendsAdditivelyWithTheNoFogAndNoReductionFlagsOfTheUnit) {
    uShellEffect02* shot = beam(0);
    EXPECT_EQ(shot->getSpriteKey(), effectPackKey(0, 4, 1, 0, 0, 0x1000)) << "no fog from the set-up";
    shot->setNoReductionMode(true);
    EXPECT_EQ(shot->getSpriteKey(), effectPackKey(0, 4, 1, 0, 0, 0x1002));
    shot->setNoFogMode(false);
    EXPECT_EQ(shot->getSpriteKey(), effectPackKey(0, 4, 1, 0, 0, 0x2));
    // Without this check the comparisons above would also pass if effectPackKey dropped its last
    // argument.
    EXPECT_NE(effectPackKey(0, 4, 1, 0, 0, 0x2), effectPackKey(0, 4, 1, 0, 0, 0))
        << "the flag reaches the key";
}

namespace {

/// A target that lets lasers pass: bit 0x4000000 of its hit-flag word.
class LaserFreeTarget : public ShellTarget {
public:
    u32 getHitFlagWord() const override { return 0x4000000; }
};

}  // namespace

TEST_F(ShellEffect02Test, aRealTargetThatLetsLasersPassIsDamagedOnceAndOthersStopTheBarOnThem) {
    const f32 speed = uShellEffect02::getRow(0).mSpeed;
    for (const bool laserFree : {true, false}) {
        SCOPED_TRACE(laserFree);
        LaserFreeTarget free;
        ShellTarget plain;
        ShellTarget& target = laserFree ? free : plain;
        // The near surface is at 1200 - 100 = 1100, which is where a beam that stops must put its
        // head.
        ASSERT_TRUE(target.place(ZeVector3(0, 0, 1200), 100.0f));
        uShellEffect02* shot = beam(0);
        u32 frames = 0;
        while (shot->mBeamState != uShellEffect02::BeamEnd && frames < 12) {
            hitFrame(*shot, {&target});
            ++frames;
        }
        // The bar goes on overlapping a target it passes through for many frames, so the count
        // shows that the overlap does not damage it again.
        EXPECT_EQ(target.mHits, 1u) << "one hit for the whole pass";
        EXPECT_EQ(target.mpAttacker, shot);
        EXPECT_GT(target.mDamage, 0);
        if (laserFree) {
            EXPECT_EQ(frames, 12u) << "never stopped by the unit";
            EXPECT_EQ(shot->mBeamState, uShellEffect02::BeamFlight);
            // 12 x 500 = 6000. Twelve frames are still within the 16 of growth, so the length is
            // 6000 as well and the tail has not left the muzzle.
            EXPECT_FLOAT_EQ(shot->getPos().z, 12 * speed);
            EXPECT_FLOAT_EQ(shot->mLength, 12 * speed) << "its length kept";
        } else {
            EXPECT_EQ(shot->mBeamState, uShellEffect02::BeamEnd) << "a laser-cancel hit";
            EXPECT_NEAR(shot->getPos().z, 1100.0f, 1e-2f) << "the head on the unit's surface";
            EXPECT_NEAR(shot->mLength, 1100.0f, 1e-2f) << "the tail kept at the muzzle";
        }
        // Both targets are locals of this pass, so the beam is cleared and the hit released while
        // the target still exists.
        clearLine(kShellLine);
        target.mHit.release();
    }
}
