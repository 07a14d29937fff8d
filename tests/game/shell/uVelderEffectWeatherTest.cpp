/*
 * Tests the weather effect blocks that surround the camera: where each one sits, how it turns with
 * the view, when it switches off and which of its particles age. Each test loads a small effect
 * list built in memory, makes a unit for one block number and drives it with fetchForce() or
 * move(). The fixture's camera and the static mission stage number are the inputs, so a test sets
 * them before the call that reads them. The game area test also needs zones in place before the
 * unit first moves.
 */
#include "uVelderEffectWeather.h"

#include "EffectUnitSupport.h"
#include "GameAreaSupport.h"

#include <cstring>
#include <fstream>

namespace {

/// An element whose emission box has x half extent `half` (and 10 in y and z).
std::string boxElement(f32 half) {
    std::string block = EffectUnitTest::element();
    const f32 box[6] = {0.0f, half, 0.0f, 10.0f, 0.0f, 10.0f};
    // Only the 24 bytes of the box are overwritten; the rest of the block stays as element() made
    // it.
    std::memcpy(block.data() + uVelderEffectWeather::kBoxOffset, box, sizeof(box));
    return block;
}

// Rotated points carry rounding error, so they are compared by distance and not with ==.
bool near3(const ZeVector3& a, const ZeVector3& b) { return length(a - b) < 1e-3f; }

}  // namespace

class VelderEffectWeatherTest : public EffectUnitTest {
protected:
    void TearDown() override {
        // The stage number is static and would otherwise carry over into the next test.
        aVelderGame::mMissionStageNo = 0;
        EffectUnitTest::TearDown();
    }
    rEffectSetDataList* weatherList() {
        // The groups pair up with the boxes in order: -30 and 40 belong to group 0, 7 to group 5.
        // The two group-0 entries differ so that a test can tell which one was used.
        return load("effect\\sl_TS\\ts__40", {boxElement(-30.0f), boxElement(7.0f), boxElement(40.0f)},
                    {0, 5, 0});
    }
};

TEST_F(VelderEffectWeatherTest, blocksSitAroundTheCameraByTheTableOfTheLastGroupZeroAndFiveExtents) {
    EXPECT_EQ(uVelderEffectWeather::halfExtentOf(*weatherList(), 0), 40.0f) << "the last group-0 entry";
    EXPECT_EQ(uVelderEffectWeather::halfExtentOf(*weatherList(), 5), 7.0f);
    EXPECT_EQ(uVelderEffectWeather::halfExtentOf(*weatherList(), 3), 0.0f) << "no entry of the group";
    // a is the group-5 extent and b the group-0 one. Block 3 thus sits at (80, 200, 40), and block
    // 5 at height 200 + 7 + 40 = 247 with block 6 at 153. Blocks 11 and 200 lie past the table and
    // get group -1.
    const f32 a = 7.0f, b = 40.0f;
    const struct {
        u32 mBlock;
        ZeVector3 mOffset;
        s32 mGroup;
    } cases[] = {
        {0, {0, 200, b}, 0},
        {1, {0, 200, 3 * b}, 1},
        {2, {0, 200, -b}, 3},
        {3, {2 * b, 200, b}, 1},
        {4, {-2 * b, 200, b}, 1},
        {5, {0, 200 + a + b, b}, 4},
        {6, {0, 200 - (a + b), b}, 5},
        {7, {2 * b, 200, 3 * b}, 2},
        {8, {-2 * b, 200, 3 * b}, 2},
        {9, {2 * b, 200, -b}, 3},
        {10, {-2 * b, 200, -b}, 3},
        {11, {}, -1},
        {200, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mBlock);
        uVelderEffectWeather unit(weatherList(), c.mBlock);
        EXPECT_EQ(unit.mWeatherType, c.mBlock);
        EXPECT_EQ(unit.getOffsetVec(), c.mOffset);
        EXPECT_EQ(unit.mGroupNo, c.mGroup);
        // Both flags are expected even for the block numbers past the table.
        EXPECT_TRUE((unit.getEditFlag() & uEffectEdit::EditScheduler) &&
                    (unit.getEditFlag() & uEffectEdit::EditTimerControl));
    }
    // Without a group-0 entry every block but 5 and 6 sits at (0, 200, 0).
    rEffectSetDataList* flat = load("effect\\sl_TS\\ts__41", {boxElement(7.0f)}, {5});
    // With b at 0 every multiple of it vanishes, and only a = 7 still moves blocks 5 and 6, to
    // heights 207 and 193.
    for (u32 block = 0; block < uVelderEffectWeather::kWeatherNum; ++block) {
        uVelderEffectWeather unit(flat, block);
        const bool stacked = block != 5 && block != 6;
        EXPECT_EQ(unit.getOffsetVec() == ZeVector3(0, 200, 0), stacked) << block;
    }
}

TEST_F(VelderEffectWeatherTest, theBlockTurnsWithTheCamerasHorizontalViewAndKeepsItWithoutACamera) {
    uVelderEffectWeather unit(weatherList(), 0);
    // Only the horizontal part of the view counts: from (10, 50, 0) to (20, -100, 0) the drop of
    // 150 is ignored and +x remains. The half turn needs its own case because opposite directions
    // don't define a rotation axis.
    const struct {
        const char* mpWhat;
        ZeVector3 mEye, mTarget;
        ZeVector3 mForward;
    } cases[] = {
        {"along +z", {0, 50, 0}, {0, 0, 10}, {0, 0, 1}},
        {"along +x, looking down", {10, 50, 0}, {20, -100, 0}, {1, 0, 0}},
        {"straight back along -z: the half turn", {0, 0, 0}, {0, 5, -10}, {0, 0, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        camera(c.mEye, c.mTarget);
        unit.fetchForce();
        EXPECT_EQ(unit.mCenterPos, c.mEye);
        const ZeMatrix& m = unit.getBlockMatrix();
        // Subtracting the eye removes the matrix's translation, which leaves the turned +z axis.
        EXPECT_TRUE(near3(transformPoint({0, 0, 1}, m) - c.mEye, c.mForward));
        EXPECT_TRUE(near3(unit.getPos(), transformPoint(unit.getOffsetVec(), m)));
        EXPECT_EQ(unit.getParentMatrix(), &m);
    }
    // A copy of the half turn left by the last case, since the next fetchForce() could change the
    // member.
    const ZeQuaternion turned = unit.mQuat;
    EXPECT_EQ(turned.y, 1.0f);
    // With no camera the centre falls back to the origin, while the rotation must stay as it was.
    sCamera::spInstance->setCamera(0, nullptr);
    unit.fetchForce();
    EXPECT_EQ(unit.mCenterPos, ZeVector3(0, 0, 0));
    EXPECT_EQ(unit.mQuat.y, turned.y);
    EXPECT_EQ(unit.mQuat.w, turned.w);
    sCamera::spInstance->setCamera(0, mpCamera);
}

TEST_F(VelderEffectWeatherTest, outsideTheGameAreaFinishingAndDormantBlocksRestart) {
    camera({0, 0, 0}, {0, 0, 10});
    uVelderEffectWeather unit(weatherList(), 0);
    // The status is forced by hand, so each restart is tested without first playing the block to
    // its end.
    for (u32 status :
         {u32(uVelderEffectWeather::StatusFinishing), u32(uVelderEffectWeather::StatusDormant)}) {
        unit.mWeatherStatus = status;
        unit.fetchForce();
        EXPECT_EQ(unit.mWeatherStatus, u32(uVelderEffectWeather::StatusOn)) << status;
    }
}

TEST_F(VelderEffectWeatherTest,
       inTheGameAreaABoxWithoutWeatherUnderOneCornerOrAStageChangeSwitchTheBlockOff) {
    // The unit reports this as stage 0x101, so the stage sits above the low eight bits.
    aVelderGame::mMissionStageNo = 0x101 << 8;
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    aVelderGame::mMissionStageNo = 0x101 << 8;
    // Weather everywhere but x 825..900.
    Zone weather = zone(0, 1600, 0, 1600, sSceneBox::SettingGenerator);
    weather.mWeatherTypeGenerator = 1;
    weather.mPriority = 2;
    // This zone overlaps the weather zone and sets no weather type; the cases below expect it to
    // win between x 825 and 900.
    Zone dry = zone(825, 900, 0, 1600, sSceneBox::SettingGenerator);
    setZones({dry, weather});
    uVelderEffectWeather unit(weatherList(), 0);
    camera({600, 0, 800}, {600, 0, 900});
    // The first move records the stage, and the elements must exist before the corners of a box
    // can be tested.
    unit.move();
    EXPECT_EQ(unit.mStageNo, 0x101);
    ASSERT_GT(unit.getElementNum(), 0u);
    // The block's centre lies 40 ahead of the camera, its first element's box 30 to either side.
    const struct {
        const char* mpWhat;
        f32 mX;
        u32 mStatus;
    } cases[] = {
        {"weather under every corner", 600, uVelderEffectWeather::StatusOn},
        {"no weather under the right corners only", 800, uVelderEffectWeather::StatusFinishing},
        {"weather again", 600, uVelderEffectWeather::StatusOn},
        {"no weather at the block itself", 850, uVelderEffectWeather::StatusFinishing},
    };
    // At camera x 800 the box spans 770 to 830, so only its right side reaches the dry zone at
    // 825, and that is enough to finish the block. At 600 it spans 570 to 630 and the block comes
    // back on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        camera({c.mX, 0, 800}, {c.mX, 0, 900});
        unit.fetchForce();
        EXPECT_EQ(unit.mWeatherStatus, c.mStatus);
    }
    aVelderGame::mMissionStageNo = 0x102 << 8;
    unit.fetchForce();
    EXPECT_EQ(unit.mWeatherStatus, u32(uVelderEffectWeather::StatusEnded));
    EXPECT_FALSE(unit.getEditFlag() & uEffectEdit::EditScheduler);
    // Stage and camera are both good again, so only the ended status can keep the block off.
    // Finishing, in contrast, was undone above.
    aVelderGame::mMissionStageNo = 0x101 << 8;
    camera({600, 0, 800}, {600, 0, 900});
    unit.fetchForce();
    EXPECT_EQ(unit.mWeatherStatus, u32(uVelderEffectWeather::StatusEnded)) << "for good";
}

TEST_F(VelderEffectWeatherTest, onlySpriteParticlesAgeAndParticlesOfOtherTypesStayAsTheyWereBorn) {
    const struct {
        u8 mType;
        bool mAges;
    } cases[] = {{0, true}, {2, false}, {4, false}};
    // Sprites play a pattern animation of one cell.
    AnimationDesc cells;
    cells.mPatterns.push_back({});
    cells.mSeqTable = {0};
    cells.mFrames = {31u << 16};
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // list that names it is loaded.
    std::ofstream(mFolder.path() / "nativePC" / "cell.efa", std::ios::binary) << buildAnimation(cells);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mType));
        std::string block = element(c.mType);
        // Five bytes, to include the terminating zero of the name.
        std::memcpy(block.data() + 192, "cell", 5);
        // Each type gets its own path, ts__42, ts__44 and ts__46, so no case meets a list loaded
        // by another.
        rEffectSetDataList* list = load("effect\\sl_TS\\ts__4" + std::to_string(2 + c.mType), {block}, {0});
        uVelderEffectWeather unit(list, 0);
        ASSERT_TRUE(unit.isReady()) << std::hex << unit.getEditFlag();
        for (u32 frame = 0; frame < 4; ++frame)
            unit.move();
        ASSERT_EQ(unit.getElementNum(), 1u);
        const uEffectEdit::Element& element = *unit.getElement(0);
        ASSERT_NE(element.mpActiveTop, nullptr) << "emitted";
        u32 oldest = 0, live = 0;
        // The oldest age shows whether any particle aged at all, and the walk also counts the list
        // to check it against mParticleNum.
        for (const uEffectEdit::Particle* p = element.mpActiveTop; p; p = p->mpNext) {
            oldest = std::max(oldest, p->mWork);
            ++live;
        }
        EXPECT_EQ(oldest > 0, c.mAges);
        EXPECT_EQ(element.mParticleNum, live) << "every live particle counts";
    }
}
