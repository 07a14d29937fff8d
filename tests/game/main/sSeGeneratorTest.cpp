/*
 * Drives the sound generator with hand-made layouts of zones, occluder walls and sound sources,
 * and checks what it does to the sound system as a character walks through them. A typical test
 * builds items, passes them to start(), moves the listener with stand(), and reads the sound
 * system, the live voices or the items' own flags. The generator writes its running state into the
 * layout's items and puts their flags back in cleanup(), so the tests look at the same items
 * before and after that call. The remaining tests cover the geometry and facing helpers and the
 * linked list of sound data, which need no fixture.
 */
#include "sSeGenerator.h"
#include "GameAreaSupport.h"
#include "LayoutFill.h"
#include "VelderSoundFixture.h"
#include "ZoneOutline.h"
#include "aVelderGame.h"
#include "cPlayer.h"
#include "rReverb.h"
#include "rSoundRequest.h"
#include "rSoundSeg.h"
#include "rSoundStreamRequest.h"
#include "sAreaManager.h"
#include "sResource.h"
#include "sSoundNVoice.h"
#include "uCtrlPlayer.h"

#include <cmath>

namespace {

using Item = rSoundSeg::LayoutInfo;
using Voice = sSoundN::Voice;

constexpr u32 kLive = sSeGenerator::CheckEnabled | sSeGenerator::CheckArmed;

/// A prism over x0..x1, z0..z1 (corners in outline order) from `floor` up by `height`.
Item itemPrism(f32 x0, f32 x1, f32 z0, f32 z1, f32 floor, f32 height, u32 check = kLive) {
    Item item;
    item.mShape = 1;
    item.mSetPos[0] = ZeVector3(x0, floor, z0);
    item.mSetPos[1] = ZeVector3(x0, floor, z1);
    item.mSetPos[2] = ZeVector3(x1, floor, z1);
    item.mSetPos[3] = ZeVector3(x1, floor, z0);
    // The centre is kept apart from the corners: code that later moves the corners leaves mSetPosC
    // where it was. Its height is the floor, not the middle of the prism.
    item.mSetPosC = ZeVector3((x0 + x1) * 0.5f, floor, (z0 + z1) * 0.5f);
    item.mPosY = floor;
    item.mHeight = height;
    item.mCheck = check;
    return item;
}

/// An occluder wall of `shutout` percent.
Item wall(f32 x0, f32 x1, f32 z0, f32 z1, f32 floor, f32 height, u32 shutout) {
    Item item = itemPrism(x0, x1, z0, z1, floor, height, sSeGenerator::CheckOccluder);
    item.mShutoutVolume = shutout;
    return item;
}

// Items name their sounds and streams by this 64-bit key, made from the resource's class and path,
// instead of holding a pointer.
u64 keyOf(const cResource* resource) {
    return sResource::makeKey(resource->getClassInfo(), resource->getPath());
}

}  // namespace

TEST(ZoneOutline, pointsInsideIncludeEdgesFloorAndCeiling) {
    const Item square = itemPrism(0.0f, 100.0f, 0.0f, 100.0f, 10.0f, 50.0f);
    struct Case {
        ZeVector3 mPoint;
        bool mInside;
    };
    // With the floor at 10 and a height of 50 the ceiling is at 60, so y = 10 and y = 60 are
    // inside while 9.9 and 60.1 are outside.
    const Case cases[] = {
        {{50, 30, 50}, true},     {{0, 30, 50}, true},       {{100, 30, 100}, true},
        {{50, 10, 50}, true},     {{50, 60, 50}, true},      {{50, 9.9f, 50}, false},
        {{50, 60.1f, 50}, false}, {{100.1f, 30, 50}, false}, {{50, 30, -0.1f}, false},
        {{-1, 30, -1}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isInZonePrism(square.mSetPos, square.mPosY, square.mHeight, c.mPoint), c.mInside)
            << c.mPoint.x << " " << c.mPoint.y << " " << c.mPoint.z;
    // All four corners at one point: only that point is inside.
    const Item point = itemPrism(5.0f, 5.0f, 5.0f, 5.0f, 0.0f, 10.0f);
    EXPECT_TRUE(isInZoneOutline(point.mSetPos, ZeVector3(5, 0, 5)));
}

TEST(SeGeneratorFacing, aRangeOf90PassesWithin45DegreesOfTheTarget) {
    constexpr f32 kDegree = 3.1415927f / 180.0f;
    struct Case {
        f32 mYaw, mTarget, mRange;
        bool mPass;
    };
    // The yaw is passed in radians, the target and range in degrees, and half the range counts to
    // each side. For target 30 and range 90, yaw 74 is 44 away and passes while 76 is 46 away and
    // fails. The difference wraps: 10 against 350 is 20 apart, and -170 against 180 is 10 apart. A
    // range of 0 fails even when the yaw is exactly on target.
    const Case cases[] = {{30, 30, 90, true},    {74, 30, 90, true},    {-14, 30, 90, true},
                          {76, 30, 90, false},   {-16, 30, 90, false},  {10, 350, 90, true},
                          {300, 350, 90, false}, {-170, 180, 90, true}, {90, 0, 360, true},
                          {0, 0, 0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(sSeGenerator::isFacing(c.mYaw * kDegree, c.mTarget, c.mRange), c.mPass)
            << c.mYaw << " " << c.mTarget << " " << c.mRange;
}

// Gives player slot 0 a character whose position places the listener, and keeps the layout under
// test reachable after the generator has let go of it. The mission stage is reset on both sides of
// a test because some stages change the items.
class SeGeneratorTest : public VelderSoundTest {
protected:
    void SetUp() override {
        VelderSoundTest::SetUp();
        mpGenerator = mpSound->getGenerator();
        ASSERT_NE(mpGenerator, nullptr);
        sAreaManager::getInstance()->move();  // the first move makes the player slots
        cPlayer::resetAll();
        cPlayer* slot = cPlayer::activate(0);
        slot->createControllers(0);
        slot->mpCtrlPl->mpChar = mpCharacter = character(1, true);
        aVelderGame::mMissionStageNo = 0;
    }
    void TearDown() override {
        // The generator goes first, while the layout still exists, because its cleanup writes the
        // saved flags back into the items. The slot's pointer to the character is cleared before
        // the base class takes its own objects down.
        mpGenerator->cleanup();
        if (mpLayout)
            mpLayout->release();
        cPlayer::getSlot(0)->mpCtrlPl->mpChar = nullptr;
        aVelderGame::mMissionStageNo = 0;
        VelderSoundTest::TearDown();
    }
    /// Hands the generator a layout of `items`; the test keeps a reference of its own.
    void start(std::vector<Item> items) {
        mpLayout = new rSoundSeg;
        fillLayout(*mpLayout, items);
        // This extra reference keeps the items readable after the generator's cleanup, which is
        // when several tests check that the flags were restored.
        mpLayout->addRef();
        ASSERT_EQ(mpGenerator->setLayout(mpLayout), mpLayout);
    }
    /// The character's feet at `position` (the listener stands 50 higher), then one frame.
    void stand(const ZeVector3& position) {
        mpCharacter->setPos(position);
        frames(1);
    }
    Item& item(u32 index) { return *mpLayout->getInfo(index); }

    sSeGenerator* mpGenerator = nullptr;
    uCharacter* mpCharacter = nullptr;
    rSoundSeg* mpLayout = nullptr;
};

TEST_F(SeGeneratorTest, curveActionsRunEveryFrameInsideAndOneShotsOnce) {
    Item curve = itemPrism(0, 100, 0, 100, 0, 200);
    curve.mSuccess = sSeGenerator::SuccessReverbCurve;
    // The number in an item is not the curve id that ends up selected: reverb number 3 gives id
    // 17, and LFE number 1 below gives id 0.
    curve.mReverbCurvFileNo = 3;
    Item once = itemPrism(1000, 1100, 0, 100, 0, 200, kLive | sSeGenerator::CheckOneShot);
    once.mSuccess = sSeGenerator::SuccessLfeCurve;
    once.mLfeCurvFileNo = 1;
    start({curve, once});

    stand({50, 0, 50});
    EXPECT_EQ(mpSound->getCurveId(1), 17);
    // Another curve is selected while the listener is still inside. The next frame sets 17 again
    // and remembers 5 as the curve to restore, so leaving the zone yields 5.
    mpSound->selectCurveSet(-1, 5, -1);
    stand({50, 0, 50});
    EXPECT_EQ(mpSound->getCurveId(1), 17) << "again while inside";
    EXPECT_EQ(item(0).mReverbCurvFileOld, 5);
    stand({500, 0, 50});
    EXPECT_EQ(mpSound->getCurveId(1), 5) << "leaving restores";
    EXPECT_EQ(item(0).mReverbCurvFileOld, -1);

    mpSound->selectCurveSet(-1, -1, 4);
    stand({1050, 0, 50});
    EXPECT_EQ(mpSound->getCurveId(2), 0);
    EXPECT_EQ(item(1).mCheck & sSeGenerator::CheckEnabled, 0u);
    mpSound->selectCurveSet(-1, -1, 6);
    // The listener leaves and comes back. An item that had merely lost CheckArmed would be armed
    // again by this; a one-shot has lost CheckEnabled, so curve 6 stays until cleanup() puts the
    // flags back.
    stand({500, 0, 50});
    stand({1050, 0, 50});
    EXPECT_EQ(mpSound->getCurveId(2), 6) << "disabled until the clean-up";
    mpGenerator->cleanup();
    EXPECT_EQ(item(1).mCheck, kLive | sSeGenerator::CheckOneShot);
}

TEST_F(SeGeneratorTest, soundsFireOncePerEntryAndCleanupStopsThem) {
    rSoundRequest* request = writeRequest("GEN\\AMB", {{0}, {1}, {2}});
    Item zone = itemPrism(0, 100, 0, 100, 0, 200, kLive | sSeGenerator::CheckOnce);
    zone.mSuccess = sSeGenerator::SuccessSe;
    zone.mSeRequestSndFileId = keyOf(request);
    zone.mSeRequestNo = 2;
    start({zone});

    stand({50, 0, 50});
    // The second frame inside must not start another voice: the first one cleared CheckArmed, and
    // that flag returns when the listener is outside.
    stand({50, 0, 50});
    std::vector<const Voice*> voices = liveVoices();
    ASSERT_EQ(voices.size(), 1u) << "once per entry";
    EXPECT_EQ(voices[0]->mRequestNo, 2);
    // The owner is the address of the item inside the layout, not of a copy.
    EXPECT_EQ(voices[0]->mpOwner, &item(0));
    EXPECT_FLOAT_EQ(voices[0]->mPosition.y, 50.0f) << "at the listener";
    EXPECT_EQ(item(0).mCheck & sSeGenerator::CheckArmed, 0u);
    stand({500, 0, 50});
    EXPECT_NE(item(0).mCheck & sSeGenerator::CheckArmed, 0u) << "re-armed outside";

    mpGenerator->cleanup();
    frames(1);
    EXPECT_TRUE(liveVoices().empty());
    EXPECT_EQ(item(0).mCheck, kLive | sSeGenerator::CheckOnce);
    EXPECT_EQ(mpGenerator->getLayout(), nullptr);
}

TEST_F(SeGeneratorTest, leavingAReverbZoneRestoresOnlyWhatAnotherPresetHeld) {
    cResource* set =
        sResource::spInstance->createFromEntry(&rReverb::sClassRecord, "SoundN\\rev\\REVS_0001", 0, 2);
    // Three presets make index 2, which the zone selects below, the last valid one.
    ASSERT_TRUE(static_cast<rReverb*>(set)->resizePresets(3));
    rReverb* loaded = nullptr;
    ASSERT_TRUE(mpSound->loadReverb("REVS_0001", &loaded, 0));
    loaded->release();
    Item zone = itemPrism(0, 100, 0, 100, 0, 200, kLive | sSeGenerator::CheckOnce);
    zone.mSuccess = sSeGenerator::SuccessReverb;
    zone.mReverbIndexNo = 2;
    start({zone});
    // Leaving does not go back to the preset that was active before. Entered over preset 0, the
    // zone's preset 2 stays on after leaving; entered over preset 1, leaving selects 0.
    for (const auto& [before, after] : {std::pair{0, 2}, {1, 0}}) {
        mpSound->selectReverb(before);
        stand({50, 0, 50});
        EXPECT_EQ(mpSound->getReverbIndex(), 2);
        stand({500, 0, 50});
        EXPECT_EQ(mpSound->getReverbIndex(), after) << "entered over preset " << before;
    }
    mpGenerator->cleanup();
    set->release();
}

TEST_F(SeGeneratorTest, occludersAttenuateByTheirShutoutAndTheLoneLastCountsTwice) {
    start({wall(100, 110, -5000, 5000, -5000, 10000, 50), wall(200, 210, -5000, 5000, -5000, 10000, 50),
           wall(300, 310, -5000, 5000, -5000, 10000, 50)});
    frames(1);
    // Occluders are taken in pairs, so three walls need two pairs and the third has no partner.
    // The triangle count of 8 does not follow the number of walls: the stage test below expects 8
    // for a single wall too.
    EXPECT_EQ(mpGenerator->getPairNum(), 2u);
    EXPECT_EQ(mpGenerator->getTriangleNum(), 8u);
    const ZeVector3 ear = mpGenerator->getEarPosition();
    // The factors below hold only with the ear in front of the first wall. At x = 250 two walls
    // lie between, 0.5 * 0.5 = 0.25. At x = 400 the third is added and counted twice, 0.25 * 0.5 *
    // 0.5 = 0.0625. At x = 50 nothing is in the way.
    ASSERT_LT(ear.x, 100.0f);
    EXPECT_FLOAT_EQ(mpGenerator->getOcclusion(ZeVector3(250, ear.y, ear.z)), 0.25f);
    EXPECT_FLOAT_EQ(mpGenerator->getOcclusion(ZeVector3(400, ear.y, ear.z)), 0.0625f);
    EXPECT_FLOAT_EQ(mpGenerator->getOcclusion(ZeVector3(50, ear.y, ear.z)), 1.0f);
    // A voice behind the lone third wall only: that wall counts twice.
    mpGenerator->cleanup();
    start({wall(-310, -300, -5000, 5000, -5000, 10000, 50), wall(-210, -200, -5000, 5000, -5000, 10000, 50),
           wall(100, 110, -5000, 5000, -5000, 10000, 50)});
    frames(1);
    // Both sides give 0.25 for different reasons: towards +400 the lone third wall is applied
    // twice, and towards -400 the two paired walls are applied once each.
    EXPECT_FLOAT_EQ(mpGenerator->getOcclusion(ZeVector3(400, ear.y, ear.z)), 0.25f);
    EXPECT_FLOAT_EQ(mpGenerator->getOcclusion(ZeVector3(-400, ear.y, ear.z)), 0.25f);
    const sSeGenerator::Occluder* third = mpGenerator->getOccluder(2);
    EXPECT_EQ(third->mMin, ZeVector3(100, -5000, -5000));
    // The top is the floor plus the height: -5000 + 10000 = 5000.
    EXPECT_EQ(third->mMax, ZeVector3(110, 5000, 5000));
}

TEST_F(SeGeneratorTest, positionedVoicesTakeTheOcclusionWithTheWaterScales) {
    rSoundRequest* request = writeRequest("GEN\\OCC", {{1}, {2}});
    frames(1);
    const ZeVector3 ear = mpSound->getListenerPosition(3);
    // A wall between the ear and voice 1, a slab between it and voice 2, each at 50.
    start({wall(ear.x + 100, ear.x + 150, ear.z - 500, ear.z + 500, ear.y - 1000, 2000, 50),
           wall(ear.x - 500, ear.x + 50, ear.z - 500, ear.z + 500, ear.y - 60, 20, 50)});
    // The line to voice 1 climbs from the ear and crosses the wall at x + 100 to x + 150, away
    // from the slab below. Voice 2 is straight down and passes the slab at 60 to 40 below the ear,
    // never reaching the wall. So each voice meets one occluder and gets 0.5.
    mpSound->playSeAt(request, 1, nullptr, ear + ZeVector3(300, 100, 0), nullptr, 0);
    mpSound->playSeAt(request, 2, nullptr, ear + ZeVector3(0, -100, 0), nullptr, 0);
    frames(2);
    for (const Voice* voice : liveVoices())
        EXPECT_FLOAT_EQ(voice->mVolumeScale, 0.5f) << voice->mRequestNo;
    // The listener under water: the dry voice at 0.2 of that, the wet one as it was.
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    // The surface is 50 above the ear. Voice 1, 100 above the ear, is out of the water and drops
    // to 0.5 * 0.2 = 0.1; voice 2, 100 below, is in the water with the listener and keeps 0.5.
    setStageWater(true, ear.y + 50.0f);
    mpSound->refreshListener();
    ASSERT_TRUE(mpSound->isListenerUnderWater());
    frames(2);
    for (const Voice* voice : liveVoices())
        EXPECT_FLOAT_EQ(voice->mVolumeScale, voice->mRequestNo == 1 ? 0.1f : 0.5f) << voice->mRequestNo;
    setStageWater(false);
}

TEST_F(SeGeneratorTest, sourcesSharingANumberPlayOneVoiceFromTheNearerRegion) {
    rSoundRequest* request = writeRequest("GEN\\RIVER", {{0}, {1}});
    Item near =
        itemPrism(100, 200, 0, 100, 0, 100, sSeGenerator::CheckEnabled | sSeGenerator::CheckGenerator);
    near.mSeRequestSndFileId = keyOf(request);
    near.mSeRequestNo = 1;
    near.mGeneratorNo = 1;
    // Shifting the corners by 1000 gives a second region from x = -900 to -800 with the same
    // generator number, so both compete for one voice.
    Item far = near;
    for (ZeVector3& corner : far.mSetPos)
        corner.x -= 1000;
    Item stray = near;
    stray.mGeneratorNo = 3;  // past the items: skipped
    start({near, far, stray});

    // The listener is at (0, 50, 50). The near region's closest point is (100, 50, 50), 100 away,
    // while the other region is 800 away.
    stand({0, 0, 50});
    const sSeGenerator::State* state = mpGenerator->getState(1);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->mStarted, 1);
    EXPECT_FLOAT_EQ(state->mDistance, 100.0f);
    EXPECT_EQ(state->mPoint, ZeVector3(100, 50, 50));
    std::vector<const Voice*> voices = liveVoices();
    ASSERT_EQ(voices.size(), 1u);
    // The voice belongs to the shared state's point and not to an item, so it can pass from one
    // region to the other without being restarted.
    EXPECT_EQ(voices[0]->mpOwner, &state->mPoint);

    // The listener is at height 200, above the ceiling at 100, so the point's height is held at
    // 100. Although x = -810 lies within -900 to -800, the point is taken on the outline, at x =
    // -800.
    stand({-810, 150, 50});
    EXPECT_EQ(state->mPoint, ZeVector3(-800, 100, 50)) << "the other region, at its ceiling";
    // The voice gets one more frame before its position is compared with the new point.
    frames(1);
    EXPECT_EQ(liveVoices().size(), 1u);
    EXPECT_FLOAT_EQ(liveVoices()[0]->mPosition.x, -800.0f);
    mpGenerator->cleanup();
    frames(1);
    EXPECT_TRUE(liveVoices().empty());
}

TEST_F(SeGeneratorTest, aStreamItemOnChannelMinusOneFlipsTheChannel) {
    writeBgm(0x40);
    rSoundStreamRequest* stream = nullptr;
    ASSERT_TRUE(mpSound->loadBgm("BGM00040", &stream));
    Item zone = itemPrism(0, 100, 0, 100, 0, 200, kLive | sSeGenerator::CheckFollow);
    zone.mSuccess = sSeGenerator::SuccessStream;
    zone.mStreamFileId = keyOf(stream);
    // Two 16-bit values share this word: 100 in the low half and 20 in the high half, 20 * 65536 +
    // 100 = 1310820.
    zone.mTemp[0] = 100 | 20 << 16;
    zone.mTemp[1] = 2;
    zone.mTemp[2] = 0;
    // With -1 the stream goes to the channel that is not current: channel 0 is current before the
    // zone is entered, so it lands on 1.
    zone.mTemp[3] = -1;
    start({zone});
    EXPECT_EQ(mpSound->getChannelIndex(), 0);
    stand({50, 0, 50});
    EXPECT_EQ(mpSound->getChannelIndex(), 1);
    const sVelderSound::Channel& channel = mpSound->getChannel(1);
    EXPECT_EQ(channel.mpStream, stream);
    // The channel keeps a pointer to the centre stored in the item, so the layout has to outlive
    // the channel's use of it.
    EXPECT_EQ(channel.mpPosition, &item(0).mSetPosC);
    EXPECT_NE(channel.mFlags & sVelderSound::ChannelFading, 0u) << "the volume curve";
    // The item has no CheckOnce flag, yet it is disarmed after firing.
    EXPECT_EQ(item(0).mCheck & sSeGenerator::CheckArmed, 0u) << "streams fire once";
    mpGenerator->cleanup();
    mpSound->releaseAllBgm();
    stream->release();
}

TEST_F(SeGeneratorTest, stageCorrectionsAndBadLayoutsStayInsideTheItems) {
    // The stage number sits above the low 8 bits of the mission word, so stage 0x111 is stored as
    // 0x11100.
    aVelderGame::mMissionStageNo = 0x111 << 8;
    start({itemPrism(0, 1, 0, 1, 0, 1), wall(5, 5, 5, 5, 5, 0, 50)});
    // The stage's correction overwrites the 1 by 1 prism given to start(), which is why these
    // values have nothing in common with the input.
    EXPECT_EQ(item(0).mSetPosC, ZeVector3(873.5566f, 2107.5232f, -32286.4961f));
    EXPECT_EQ(item(0).mSetPos[3], ZeVector3(-958.6783f, 1407.5232f, -30988.8730f));
    EXPECT_FLOAT_EQ(item(0).mHeight, 1400.0f);
    const ZeVector3 ear = mpGenerator->getEarPosition();
    EXPECT_FLOAT_EQ(mpGenerator->getOcclusion(ear - ZeVector3(1000, 0, 0)), 1.0f) << "a flat occluder";
    mpGenerator->cleanup();
    // The reference to this layout is dropped before start() stores the next one in mpLayout.
    cResource::replaceRef(mpLayout);

    // Corrections for items a layout does not have, and a disabled occluder on stage 0x402.
    for (u32 stage : {0x132u, 0x204u, 0x502u, 0x151u, 0x922u}) {
        aVelderGame::mMissionStageNo = stage << 8;
        // A layout of two items, so a correction aimed at a higher index has no item to write to
        // and must leave the list alone.
        start({itemPrism(0, 1, 0, 1, 0, 1), wall(0, 10, 0, 10, 0, 10, 50)});
        stand({0, 0, 0});
        EXPECT_EQ(mpGenerator->getTriangleNum(), stage == 0x922 ? 12u : 8u) << stage;
        mpGenerator->cleanup();
        EXPECT_EQ(item(0).mCheck, kLive) << stage;
        cResource::replaceRef(mpLayout);
    }
    std::vector<Item> items(31, itemPrism(0, 1, 0, 1, 0, 1));
    // Index 30 is the last of 31 items and the single occluder. Stage 0x402 clears its flags, so
    // no occluder and no pair is built, and cleanup() gives the flag back.
    items[30] = wall(0, 10, 0, 10, 0, 10, 50);
    aVelderGame::mMissionStageNo = 0x402 << 8;
    start(items);
    EXPECT_EQ(item(30).mCheck, 0u);
    EXPECT_EQ(mpGenerator->getOccluderNum(), 0u);
    EXPECT_EQ(mpGenerator->getPairNum(), 0u);
    mpGenerator->cleanup();
    EXPECT_EQ(item(30).mCheck, u32(sSeGenerator::CheckOccluder));
}

namespace {

/// A sound data list with nodes linked by hand.
class TestSoundData : public sSoundData {
public:
    // Appends at the tail. In an empty list mpLast is null, so the new node also becomes the
    // first. The count is raised by hand because the links bypass the list's own methods, and
    // remove() is expected to lower it.
    void push(u32 key) {
        auto* node = new SoundDataList();
        node->mKey = key;
        node->mpPrev = mpLast;
        (mpLast ? mpLast->mpNext : mpFirst) = node;
        mpLast = node;
        ++mNum;
    }
};

}  // namespace

TEST(SoundData, nodesAreRemovedByKeyAndCleared) {
    TestSoundData data;
    for (u32 key : {1u, 2u, 3u, 2u})
        data.push(key);
    // The key 2 is present twice and one call takes out the first match: 1, 2, 3, 2 becomes 1, 3,
    // 2. Removing 1 then moves the head to 3, and the later remove(2) leaves 3 as both first and
    // last.
    EXPECT_TRUE(data.remove(2));
    EXPECT_EQ(data.getNum(), 3u);
    EXPECT_EQ(data.getFirst()->mpNext->mKey, 3u);
    EXPECT_TRUE(data.remove(1));
    EXPECT_EQ(data.getFirst()->mKey, 3u);
    EXPECT_EQ(data.getFirst()->mpPrev, nullptr);
    EXPECT_FALSE(data.remove(7));
    EXPECT_TRUE(data.remove(2));
    EXPECT_EQ(data.getLast(), data.getFirst());
    // Appending after removals shows that the tail pointer was kept up to date, and gives clear()
    // more than one node to take away.
    data.push(5);
    data.clear();
    EXPECT_EQ(data.getFirst(), nullptr);
    EXPECT_EQ(data.getLast(), nullptr);
    EXPECT_EQ(data.getNum(), 0u);
}
