/*
 * Checks ground marks from placement to their end. A test writes a one-element set with its own
 * timing, and mark() then builds the unit and calls init(), which drops the corners onto the
 * collision mesh or asks for the unit's end. After that, step() runs the appear, stay and vanish
 * states directly, while move() also takes account of the character that may hold the mark. The
 * fixture owns the collision mesh and empties the collision lists before it lets the mesh go.
 */
#include "uVelderEffectMark.h"

#include "CollisionTestSupport.h"
#include "EffectUnitSupport.h"
#include "sVelderCollision.h"
#include "uFighter.h"

#include <cmath>
#include <memory>

namespace {

/// The timing and sizes of a test mark element.
struct MarkDesc {
    f32 mHalfWidth = 10.0f;
    f32 mHalfHeight = 20.0f;
    u16 mAppear = 2;
    u16 mStay = 3;
    u16 mVanish = 4;
    // The number of moves a held mark may stay, where 0 means no limit.
    u16 mHoldValue = 0;
    u8 mIsHold = 0;
    u8 mType = 2;
    u8 mSubType = uVelderEffectMark::kSubType;
};

template <class T>
void markPut(std::string& bytes, u32 at, T value) {
    // Copies bytes because an offset in the string need not be aligned for T. The value overwrites
    // what is there and the string does not grow, so at + sizeof(T) must lie within it.
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

/// A type-2 mark element with a fixed seed and colour 0xFF204080 and the timing extension.
std::string markBlock(const MarkDesc& m) {
    BlockDesc d;
    d.mType = m.mType;
    // Reserves room for the timing. The offset below is worked out from the same description, so a
    // change to `d` after the block is built would put the timing in the wrong place.
    d.mSizeE = sizeof(uVelderEffectMark::Timing);
    d.mBytes = {{ElementParam::kParticleMax, 1}, {uVelderEffectMark::kSubTypeOffset, m.mSubType}};
    std::string block = elementBlock(d);
    markPut<s32>(block, ElementParam::kRandomSeed, 7);
    // Both words of the pair hold the same colour, so the result is 0xFF204080 whichever one is
    // used.
    markPut<u32>(block, ElementParam::kColorPair, 0xFF204080u);
    markPut<u32>(block, ElementParam::kColorPair + 4, 0xFF204080u);
    markPut<f32>(block, 288, m.mHalfWidth);
    markPut<f32>(block, 296, m.mHalfHeight);
    markPut<f32>(block, 184, 1.0f);
    const uVelderEffectMark::Timing timing = {{m.mAppear, 0}, {m.mStay, 0}, {m.mVanish, 0},
                                              m.mHoldValue,   m.mIsHold,    0};
    markPut(block, blockLayout(d).mE, timing);
    return block;
}

}  // namespace

class VelderEffectMarkTest : public EffectUnitTest {
protected:
    void TearDown() override {
        // The lists were made from the mesh, so they are emptied before it is released. stage()
        // keeps the same order when it replaces a mesh.
        mpMain->getCollision()->clearLists();
        mpMesh.reset();
        EffectUnitTest::TearDown();
    }
    void stage(const SbcBuilder& builder) {
        mpMain->getCollision()->clearLists();
        mpMesh = std::make_unique<MeshRef>(loadMesh(builder));
        EXPECT_NE(mpMain->getCollision()->addList(mpMesh->get(), 2, false), nullptr);
    }
    /// A mark of no character at `pos` over the element of `desc`, placed.
    std::unique_ptr<uVelderEffectMark> mark(const MarkDesc& desc, const ZeVector3& pos) {
        write(uVelderEffectMark::kLocalSetPath, {markBlock(desc)});
        // With no character the mark uses the local set written just above, so the set has to be
        // written first.
        auto unit = std::make_unique<uVelderEffectMark>(nullptr, 0, &pos, 0, -1);
        unit->init();
        return unit;
    }
    static bool ended(const cUnit& unit) { return unit.getState() == cUnit::StateKillRequested; }

    std::unique_ptr<MeshRef> mpMesh;
};

TEST_F(VelderEffectMarkTest, theCornersDropOntoTheGroundAndUnevenGroundLeavesNoMark) {
    // Only the height difference between corners is limited, not the drop from the joint: a flat
    // floor 30 below is fine. With a tolerance of 14, a step of 13 passes and one of 15 fails. A
    // corner without floor stays at the joint's height, so 5 over a floor at 0 passes and 30 does
    // not.
    const struct {
        const char* mpWhat;
        f32 mLeft, mRight;  // floor heights under x < 0 and x > 0; NAN: no floor
        f32 mJointY;
        bool mMade;
        f32 mCornerY[4];  // corners (w, h), (-w, h), (w, -h), (-w, -h)
    } cases[] = {
        {"flat floor below the joint", 0.0f, 0.0f, 30.0f, true, {0, 0, 0, 0}},
        {"a step of 13 under the right corners", 0.0f, -13.0f, 0.0f, true, {-13, 0, -13, 0}},
        {"a drop of 15 under the right corners", 0.0f, -15.0f, 0.0f, false, {}},
        {"nothing under the right corners", 0.0f, NAN, 5.0f, true, {5, 0, 5, 0}},
        {"nothing under the right corners, too high", 0.0f, NAN, 30.0f, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        SbcBuilder builder;
        builder.addPart();
        addFloor(builder, -500.0f, 0.0f, 499.0f, c.mLeft, false, 0x1000);
        // NAN is unequal to everything, itself included, so it has to be tested with isnan.
        if (!std::isnan(c.mRight))
            addFloor(builder, 500.0f, 0.0f, 499.0f, c.mRight, false, 0x1000);
        stage(builder);
        auto unit = mark({}, {0.0f, c.mJointY, 0.0f});
        ASSERT_EQ(!ended(*unit), c.mMade) << "tolerance 0.7 x 20 = 14";
        if (!c.mMade)
            continue;
        f32 sum = 0.0f;
        for (u32 i = 0; i < 4; ++i) {
            EXPECT_NEAR(unit->mQuad[i].mPos.y, c.mCornerY[i], 1e-3f) << i;
            sum += c.mCornerY[i];
        }
        EXPECT_FLOAT_EQ(unit->mQuad[0].mPos.x, 10.0f);
        EXPECT_FLOAT_EQ(unit->mQuad[0].mPos.z, 20.0f);
        // For the step of 13 this is (-13 + 0 - 13 + 0) / 4 = -6.5.
        EXPECT_NEAR(unit->getPos().y, sum / 4.0f, 1e-3f) << "the middle of the corners";
        EXPECT_EQ(unit->mBaseColor, 0xFF204080u);
        EXPECT_EQ(unit->mQuad[0].mWord, 256) << "size 1 x 256";
    }
}

TEST_F(VelderEffectMarkTest, marksWithoutAGroundElementOrOfAMechEndInInit) {
    const struct {
        const char* mpWhat;
        MarkDesc mDesc;
    } cases[] = {{"type 0", {.mType = 0}}, {"sub-type 2", {.mSubType = 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        EXPECT_TRUE(ended(*mark(c.mDesc, {})));
    }
    // Replaces the set with sub-type 2 left by the loop with a valid one, so that only the
    // character can be the reason for the end.
    write(uVelderEffectMark::kLocalSetPath, {markBlock({})});
    uFighter mech;
    const ZeVector3 pos;
    uVelderEffectMark unit(&mech, 0, &pos, 0, -1);
    unit.init();
    EXPECT_TRUE(ended(unit)) << "a character that is no human has no set";
}

TEST_F(VelderEffectMarkTest, theMarkAppearsStaysAndVanishesByItsTimingAndTheAlphaFollows) {
    // For 2, 3, 4 the alpha rises by halves, 127 and 255, stays at 255 for three steps, then falls
    // by quarters, 191, 127 and 63, with fractions cut off. The ninth step ends the mark instead
    // of drawing alpha 0. Appear counts up from 0, while stay and vanish count down from their
    // length. States of length 0 are skipped, but vanish lasts at least 1.
    const struct {
        const char* mpWhat;
        MarkDesc mDesc;
        u8 mStartState;
        f32 mStartTimer;
        std::vector<u32> mAlpha;  // the colour buffer's alpha after each step until the end
    } cases[] = {
        {"2, 3, 4",
         {.mAppear = 2, .mStay = 3, .mVanish = 4},
         uVelderEffectMark::MarkAppear,
         0.0f,
         {127, 255, 255, 255, 255, 191, 127, 63}},
        {"no appear",
         {.mAppear = 0, .mStay = 2, .mVanish = 2},
         uVelderEffectMark::MarkStay,
         2.0f,
         {255, 255, 127}},
        {"only a vanish",
         {.mAppear = 0, .mStay = 0, .mVanish = 3},
         uVelderEffectMark::MarkVanish,
         3.0f,
         {170, 85}},
        {"all 0: ends at the first step",
         {.mAppear = 0, .mStay = 0, .mVanish = 0},
         uVelderEffectMark::MarkVanish,
         1.0f,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        auto unit = mark(c.mDesc, {});
        ASSERT_FALSE(ended(*unit));
        EXPECT_EQ(unit->mMarkState, c.mStartState);
        EXPECT_EQ(unit->mStateTimer, c.mStartTimer);
        for (size_t i = 0; i < c.mAlpha.size(); ++i) {
            ASSERT_TRUE(unit->step(1.0f)) << i;
            // The index is read after the step, so this is the colour buffer the step left
            // current.
            EXPECT_EQ(unit->mColor[unit->mBufferIndex] >> 24, c.mAlpha[i]) << i;
            EXPECT_EQ(unit->mColor[unit->mBufferIndex] & 0xFFFFFF, 0x204080u);
        }
        EXPECT_FALSE(unit->step(1.0f));
        EXPECT_EQ(unit->mMarkState, uVelderEffectMark::MarkEnd);
    }
}

TEST_F(VelderEffectMarkTest, aCharacterStandingStillHoldsTheMarkUntilItMovesOrTheHoldLimitRunsOut) {
    for (const u16 limit : {u16(0), u16(5)}) {
        SCOPED_TRACE(limit);
        // Declared before the mark, so it outlives the mark that points to it.
        uFighter owner;
        owner.mRno0 = uCharacter::RoutineUpdate;
        owner.mRno1 = uCharacter::ModeAction;
        owner.mActNo = 0;
        auto unit = mark({.mAppear = 0, .mStay = 1, .mVanish = 1, .mHoldValue = limit, .mIsHold = 1}, {});
        // The fighter is attached only after init(), because a mark built with it as its character
        // would have ended there.
        unit->setModel(&owner);
        for (u32 frame = 0; frame < 20; ++frame) {
            unit->move();
            ASSERT_FALSE(ended(*unit)) << frame;
            // The fifth move, at frame 4, uses up a limit of 5. Without the hold, a stay of 1
            // would have run out long before frame 20.
            if (limit && frame + 1 == limit) {
                EXPECT_EQ(unit->mMarkState, uVelderEffectMark::MarkVanish) << "the hold limit ran out";
                break;
            }
            ASSERT_EQ(unit->mMarkState, uVelderEffectMark::MarkStay) << frame;
            EXPECT_EQ(unit->mIsHold, 1);
        }
        if (limit == 0) {
            // One move is enough to drop the hold, let go of the character and start vanishing.
            owner.mActNo = 0x0100;  // an action: the character moves
            unit->move();
            EXPECT_EQ(unit->mIsHold, 0);
            EXPECT_EQ(unit->getModel(), nullptr);
            EXPECT_EQ(unit->mMarkState, uVelderEffectMark::MarkVanish);
        }
        // The frame limit keeps the loop finite if the mark fails to end.
        for (u32 frame = 0; frame < 3 && !ended(*unit); ++frame)
            unit->move();
        EXPECT_TRUE(ended(*unit));
    }
}
