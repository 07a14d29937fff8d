/*
 * Checks how a field unit hides its elements by their distance from the camera, and how its
 * generator applies a similar distance test before it makes a child. Elements are placed by hand
 * after one move() has built them, then fetchForce() runs the cull and the draw bits, the count of
 * hidden elements and the sleep flag are read back. Other tests cover the tint and the decoding of
 * the sound id. The stage number is a static shared by the tests, so the fixture resets it.
 */
#include "uVelderEffectField.h"

#include "EffectUnitSupport.h"
#include "aVelderGame.h"
#include "uVelderEffectGenerator.h"

#include <vector>

namespace {

// Both bits are masked together, so a hidden element must have lost the two of them and a shown
// one must still have both.
constexpr u16 kShown = uEffectEdit::StateUpdate | uEffectEdit::StateDraw;

bool sleeps(const uEffectEdit& unit) { return (unit.getEditFlag() & uEffectEdit::EditSleep) != 0; }

}  // namespace

class VelderEffectFieldTest : public EffectUnitTest {
protected:
    void TearDown() override {
        // Being static, the stage would otherwise outlast the test and could still block the
        // children of a later generator.
        aVelderGame::mMissionStageNo = 0;
        EffectUnitTest::TearDown();
    }
    std::unique_ptr<uVelderEffectField> field(f32 dist, u32 flag, u32 elements = 2) {
        const std::vector<std::string> blocks(elements, element());
        auto unit = std::make_unique<uVelderEffectField>(load("effect\\sl_TS\\ts__20", blocks), dist, flag,
                                                         nullptr, nullptr, -1, -1, -1);
        unit->move();  // builds the elements
        return unit;
    }
    /// Element `i` of `unit` at `pos`, drawn.
    static void place(uVelderEffectField& unit, u32 i, const ZeVector3& pos) {
        // Writes the element directly, so the cull sees exactly this position. The unit must have
        // built its elements first, and `i` must be below their number.
        unit.getElement(i)->mWorldPos = pos;
        unit.getElement(i)->mState |= kShown;
    }
};

TEST_F(VelderEffectFieldTest, elementsBeyondTheDistanceFromViewportZerosCameraSwitchOffAndAllOffSleeps) {
    camera({0, 0, 0}, {0, 0, -1});
    // With flag 1 the height is ignored: (0, -5000, 99) counts as 99 and stays within 100. With
    // flag 0 the point (0, 5000, 0) counts as 5000 and is hidden.
    const struct {
        const char* mpWhat;
        f32 mDist;
        u32 mFlag;
        ZeVector3 mPos[2];
        bool mShown[2];
        u32 mNum;
        bool mSleeps;
    } cases[] = {
        {"one near, one far", 100.0f, 0, {{0, 0, 50}, {0, 0, 150}}, {true, false}, 1, false},
        {"both far", 100.0f, 0, {{0, 0, 150}, {150, 0, 0}}, {false, false}, 2, true},
        {"straight above, measured flat", 100.0f, 1, {{0, 5000, 0}, {0, -5000, 99}}, {true, true}, 0, false},
        {"straight above, measured whole", 100.0f, 0, {{0, 5000, 0}, {0, 0, 10}}, {false, true}, 1, false},
        {"distance 0 never culls", 0.0f, 0, {{0, 0, 1e6f}, {1e6f, 0, 0}}, {true, true}, 7, false},
        {"a negative distance neither", -1.0f, 0, {{0, 0, 1e6f}, {1e6f, 0, 0}}, {true, true}, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        auto unit = field(c.mDist, c.mFlag);
        ASSERT_EQ(unit->getElementNum(), 2u);
        // Two elements can't give a count of 7, so a 7 left afterwards shows that the cull did not
        // run, while a 0 shows that it ran and hid nothing.
        unit->mCullingNum = 7;
        for (u32 i = 0; i < 2; ++i)
            place(*unit, i, c.mPos[i]);
        unit->fetchForce();
        for (u32 i = 0; i < 2; ++i)
            EXPECT_EQ(unit->getElement(i)->mState & kShown, c.mShown[i] ? kShown : 0) << i;
        EXPECT_EQ(unit->mCullingNum, c.mNum);
        EXPECT_EQ(sleeps(*unit), c.mSleeps);
    }

    // Back in range wakes the unit; a unit without elements sleeps at its first cull.
    auto unit = field(100.0f, 0);
    place(*unit, 0, {0, 0, 500});
    place(*unit, 1, {0, 0, 500});
    unit->fetchForce();
    EXPECT_TRUE(sleeps(*unit));
    // Element 0 stays at 500, so one element in range is enough to wake the unit.
    place(*unit, 1, {0, 0, 5});
    unit->fetchForce();
    EXPECT_FALSE(sleeps(*unit));
    // The empty unit sleeps with a count of 0, so a sleeping unit need not have hidden anything.
    uVelderEffectField empty;
    empty.fetchForce();
    EXPECT_TRUE(sleeps(empty));
    EXPECT_EQ(empty.mCullingNum, 0u);
}

TEST_F(VelderEffectFieldTest, aFieldKeepsTheGreyTintOfTheGameUnit) {
    auto unit = field(100.0f, 0);
    ASSERT_TRUE(unit->isReady());
    EXPECT_EQ(std::vector<u8>(unit->mLightColor, unit->mLightColor + 3), (std::vector<u8>{128, 128, 128}));
    EXPECT_EQ(unit->mLightIntensity, 1.0f);
    EXPECT_EQ(unit->mLightRate, 1.0f);
    EXPECT_EQ(unit->mIsLight, 0);
    EXPECT_EQ(unit->mPartsNo, uVelderEffectEdit::kNoParts);
    // The top byte is kept and the rest is replaced by grey 128, which is 0x80. Black also turns
    // to 0x808080, which multiplying by the tint could not do.
    u32 colors[2] = {0x11223344u, 0xFF000000u};
    EXPECT_TRUE(unit->colorHook(uVelderEffectEdit::LightTint, colors, 2, 0.0f, ZeVector3()));
    EXPECT_EQ(colors[0], 0x11808080u);
    EXPECT_EQ(colors[1], 0xFF808080u);
}

TEST_F(VelderEffectFieldTest, noCameraNoCulling) {
    auto unit = field(100.0f, 0);
    place(*unit, 0, {0, 0, 1e6f});
    // No camera was set up, so the element at 1e6 keeps its bits despite the distance of 100. A
    // cull that ran would have replaced the 3 by a count of at most 2.
    unit->mCullingNum = 3;
    unit->fetchForce();
    EXPECT_EQ(unit->getElement(0)->mState & kShown, kShown);
    EXPECT_EQ(unit->mCullingNum, 3u);
}

TEST_F(VelderEffectFieldTest, theSoundIdDecidesWhetherTheSoundFollowsTheUnit) {
    rEffectSetDataList* list = load("effect\\sl_TS\\ts__21", {element()});
    // The number is the low byte: 0x20000105 gives 5 and 0x3FFFFF07 gives 7. The top digits 1 to 3
    // follow. 0xF contains the bits of 3 as well but does not follow, so testing those two bits
    // alone would be wrong. An id that does not follow leaves -1 and an empty name in the unit.
    const struct {
        u32 mId;
        s32 mNo;
    } cases[] = {{0x10000005, 5},  {0x20000105, 5},  {0x3FFFFF07, 7},
                 {0x40000005, -1}, {0x00000005, -1}, {0xF0000005, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mId);
        uVelderEffectField unit(list, "EF\\EF_STEAM\\EF_STEAM", c.mId, 3000.0f, 0, nullptr, nullptr, -1, -1,
                                -1);
        EXPECT_EQ(unit.mSoundNo, c.mNo);
        EXPECT_STREQ(unit.mpSoundName, c.mNo < 0 ? "" : "EF\\EF_STEAM\\EF_STEAM");
        EXPECT_EQ(unit.mCullingDist, 3000.0f);
    }
}

TEST_F(VelderEffectFieldTest, theGeneratorSpawnsByDistanceAndWeatherUnlessItsHeaderAsksForEveryChild) {
    camera({0, 0, 0}, {0, 0, -1});
    rEffectSetDataList* near = load("effect\\sl_TS\\ts__22", {element()}, {}, true);
    rEffectSetDataList* all = load("effect\\sl_TS\\ts__23", {element()}, {}, true,
                                   {{uVelderEffectFieldGenerator::kSpawnAllOffset, 1}});
    EXPECT_EQ(uVelderEffectFieldGenerator::getSpawnAllValue(*near), 0u);
    EXPECT_EQ(uVelderEffectFieldGenerator::getSpawnAllValue(*all), 1u);
    // A generator that tests the distance itself gives its children distance 0, which switches
    // their own culling off. One that makes every child skips the distance and stage tests and
    // passes on its 100, so those children cull themselves.
    const struct {
        const char* mpWhat;
        rEffectSetDataList* mpList;
        u32 mStage;
        ZeVector3 mPos;
        bool mMade;
        f32 mChildDist;
    } cases[] = {
        {"near", near, 0x101, {0, 0, 50}, true, 0.0f},
        {"far", near, 0x101, {0, 0, 150}, false, 0.0f},
        {"far, measured flat", near, 0x101, {0, 500, 50}, true, 0.0f},
        {"stage 0x204 without generator weather", near, 0x204, {0, 0, 50}, false, 0.0f},
        {"every child, far", all, 0x101, {0, 0, 5000}, true, 100.0f},
        {"every child on stage 0x204", all, 0x204, {0, 0, 50}, true, 100.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        // The stage number sits above the low byte, so 0x204 is stored as 0x20400. It is set
        // before the generator is built, so the constructor and createChild() both see it.
        aVelderGame::mMissionStageNo = c.mStage << 8;
        uVelderEffectFieldGenerator generator(c.mpList, 100.0f, 1, nullptr, nullptr, -1, -1, nullptr, 0);
        ASSERT_TRUE(generator.isReady());
        // The seed's top bit is dropped on the way to the child, so 0x80000003 becomes root number
        // 3.
        std::unique_ptr<uEffectEdit> child(generator.createChild(c.mPos, nullptr, nullptr, 0x80000003u));
        ASSERT_EQ(child != nullptr, c.mMade);
        if (!child)
            continue;
        auto* unit = zeCast<uVelderEffectField>(child.get());
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->mCullingDist, c.mChildDist);
        EXPECT_EQ(unit->mCullingFlag, 1u);
        EXPECT_EQ(unit->mRootNo, 3);
        EXPECT_EQ(unit->getPos(), c.mPos);
    }
    // The horizontal flag only in the first generator; a plain distance counts the height too.
    aVelderGame::mMissionStageNo = 0x101 << 8;
    // With flag 0 the same point is about 502 away, the root of 500 x 500 + 50 x 50, and lies
    // beyond 100.
    uVelderEffectFieldGenerator whole(near, 100.0f, 0, nullptr, nullptr, -1, -1, nullptr, 0);
    EXPECT_EQ(whole.createChild({0, 500, 50}, nullptr, nullptr, 1), nullptr);
}
