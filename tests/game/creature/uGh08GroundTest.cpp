// The model-08 creature over a real floor: the flapping flight's sounds and the downdraft's dust and wind.
#include "GharlRig.h"
#include "SbcBuilder.h"
#include "sSoundN.h"
#include "uGh08.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

using Plays = std::vector<std::pair<const cResource*, s32>>;

constexpr const char* kOwnBank = "GH\\GH_0800\\GH_0800";
// The last of the 40 hit nodes; creature() sizes the tree from this number.
constexpr u32 kWindNode = 39;
// A bit of mSynchroFlag, raised while the wind band is active.
constexpr u32 kWindBand = 1u << 4;
constexpr u32 kWindEffect = 0x400010A;

/// A floor of 8000 square at y = 0, the creature's own bank and a creature with 40 hit nodes on it.
class Gh08GroundTest : public GharlResourceTest {
protected:
    void SetUp() override {
        GharlResourceTest::SetUp();
        SbcBuilder b;
        b.addPart();
        b.addQuad({-4000.0f, 0.0f, -4000.0f}, {-4000.0f, 0.0f, 4000.0f}, {4000.0f, 0.0f, 4000.0f},
                  {4000.0f, 0.0f, -4000.0f}, 0x400);
        // The helper's own assertions only leave the helper, so the macro is needed to stop the
        // set-up as well.
        ASSERT_NO_FATAL_FAILURE(addStageMesh(b, 3));
        // The bank has to exist before setSe() can load it, and its 60 requests cover the numbers
        // 34 and 50 to 52 used below.
        mpOwn = writeSound(kOwnBank, 60);
        ASSERT_TRUE(mSet.create(0) && mSet.setSe(kOwnBank, 0));
    }
    void TearDown() override {
        dropStageMesh();
        mSet.release();
        GharlResourceTest::TearDown();
    }
    // The creature is not placed in the running game, so no frame updates it; tests call its steps
    // themselves. Callers own it, and its destruction is part of what is tested.
    std::unique_ptr<uGh08> creature(const ZeVector3& at) {
        auto unit = std::make_unique<uGh08>();
        unit->setState(cUnit::StateAlive);
        unit->mGroup = uCharacter::GroupCreature;
        unit->mpResMan = &mSet;
        unit->setPos(at);
        // With the old position equal to the new one the creature has no speed from being placed.
        unit->mOldPos = at;
        unit->uCoord::updateLocalMatrix();
        unit->uCoord::updateWorldMatrix();  // the unit's own matrix, no joints
        // EXPECT is used because an ASSERT cannot leave a function that returns a value.
        EXPECT_TRUE(unit->mHit.init(unit.get(), kWindNode + 1, true));
        for (u32 i = 0; i <= kWindNode; ++i)
            EXPECT_NE(unit->mHit.addNode(cHitTree::Node::TypeContact, 0), nullptr);
        return unit;
    }
    /// The requests of the creature's own bank whose voices play, without stopping them.
    Plays ownVoices() const {
        sVelderSound& sound = *sVelderSound::spInstance;
        // Starts and stops requested since the last look reach the voices in this step, so it
        // comes before the voices are read.
        sound.move();
        Plays plays;
        const sSoundN& voices = *sound.getSoundN();
        for (u32 v = 0; v < voices.getSeVoiceNum(); ++v) {
            const sSoundN::Voice& voice = voices.getSeVoice(v);
            if (voice.isAlive() && voice.mpRequest == mpOwn)
                plays.push_back({voice.mpRequest, voice.mRequestNo});
        }
        // Which voice a request lands on does not matter, so the list is sorted before it is
        // compared.
        std::sort(plays.begin(), plays.end());
        return plays;
    }
    /// One frame of the downdraft in flapping flight, the frame's requests raised afresh.
    static void downdraftFrame(uGh08& unit) {
        // The old flag has to take the last frame's bits before they are cleared; the other order
        // would lose them.
        unit.mSynchroOldFlag = unit.mSynchroFlag;
        unit.mSynchroFlag = 0;
        unit.mMomentFlag = uGh08::kMomentFlapping;
        unit.updateDowndraft();
    }
    const rSoundRequest* mpOwn = nullptr;
    cResMan mSet;
};

TEST_F(Gh08GroundTest, theProbesFindOnlyTheStagesListsAndNotTheOthers) {
    TestGharl target;
    target.setPos(ZeVector3(0.0f, 800.0f, 0.0f));
    const uGh08::Fly fly;
    const struct {
        u32 mType;
        bool mIsFound;
    } cases[] = {{1, true}, {3, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mType);
        // SetUp() has added the mesh as type 3, so the lists are emptied to leave one type per
        // case.
        mpMain->getCollision()->clearLists();
        ASSERT_NE(mpMain->getCollision()->addList(mpMesh->get(), c.mType, false), nullptr);
        ZeVector3 ground;
        EXPECT_EQ(uGh08::probeGround(ZeVector3(0.0f, 800.0f, 0.0f), ground), c.mIsFound);
        // With ground at 0 the point is 0 + 750. Without it the target's own height counts: 800 +
        // 750 = 1550.
        EXPECT_EQ(fly.getHomingPoint(&target).y, c.mIsFound ? 750.0f : 1550.0f)
            << "750 above the ground found";
    }
}

TEST_F(Gh08GroundTest, theGroundNoiseSoundsEveryNinthFrameOnlyOverGroundWithin4500) {
    // The first frame takes the timer from 0 to -1 and adding 9 leaves 8, so the second sound
    // follows after 8 frames and later ones after 9.
    const std::vector<u32> everyNinth{0, 8, 17, 26};  // the timer starts at 0
    const struct {
        f32 mHeight;
        bool mIsHeard;
    } cases[] = {{3000.0f, true}, {4400.0f, true}, {4600.0f, false}};
    for (const auto& c : cases) {
        auto unit = creature(ZeVector3(0.0f, c.mHeight, 0.0f));
        // With both flags set there is no start of flapping, so requests 50 to 52 stay out of this
        // test.
        unit->mMomentFlag = unit->mMomentOldFlag = uGh08::kMomentFlapping;  // no rising edge
        takeSounds();
        std::vector<u32> frames;
        for (u32 f = 0; f < 27; ++f) {
            unit->afterJointUpdate();
            for (const auto& play : takeSounds()) {
                if (play == std::make_pair(static_cast<const cResource*>(mpOwn), s32(34)))
                    frames.push_back(f);
            }
        }
        EXPECT_EQ(frames, c.mIsHeard ? everyNinth : std::vector<u32>{}) << c.mHeight;
    }
}

TEST_F(Gh08GroundTest, theFlightSoundsStartWhenTheFlappingStartsAndStopWhenItStops) {
    auto unit = creature(ZeVector3(0.0f, 6000.0f, 0.0f));  // no ground noise
    takeSounds();
    // The old flag is still 0, so this frame counts as the start of the flapping.
    unit->mMomentFlag = uGh08::kMomentFlapping;
    unit->afterJointUpdate();
    const Plays flight{{mpOwn, 50}, {mpOwn, 51}, {mpOwn, 52}};
    EXPECT_EQ(ownVoices(), flight);
    // afterJointUpdate() does not carry the flag over itself here; the test does, which makes the
    // next call see flapping in both frames.
    unit->mMomentOldFlag = uGh08::kMomentFlapping;
    unit->afterJointUpdate();
    EXPECT_EQ(ownVoices(), flight) << "flapping on: nothing new and nothing stopped";
    unit->mMomentFlag = 0;
    unit->afterJointUpdate();
    EXPECT_EQ(ownVoices(), Plays{}) << "the falling edge stops all three";
}

TEST_F(Gh08GroundTest, aCreatureDeletedWhileFlappingStopsItsFlightSounds) {
    auto unit = creature(ZeVector3(0.0f, 6000.0f, 0.0f));  // no ground noise
    unit->mMomentFlag = uGh08::kMomentFlapping;
    unit->afterJointUpdate();
    ASSERT_EQ(ownVoices(), (Plays{{mpOwn, 50}, {mpOwn, 51}, {mpOwn, 52}}));
    // The destructor has to stop the voices, since no later frame of this creature can see the
    // flapping end.
    unit.reset();
    EXPECT_EQ(ownVoices(), Plays{});
}

TEST_F(Gh08GroundTest, theBandStrikesWithANewIdEveryFrameAndRaisesDustEveryThirdFrame) {
    // The dust effect needs its file, or no dust could be counted.
    writeEffects({kWindEffect});
    auto unit = creature(ZeVector3(0.0f, 2000.0f, 0.0f));
    unit->mFly.mRno = uGh08::Fly::StateMove;
    takeEffects();
    std::vector<u32> ids;
    std::vector<u32> dust;
    for (u32 f = 0; f < 9; ++f) {
        SCOPED_TRACE(f);
        downdraftFrame(*unit);
        cHitTree::Node* wind = unit->mHit.getNode(kWindNode);
        ASSERT_TRUE(wind->mEntry);
        // Each frame's id must differ from all earlier ones, not just from the last.
        EXPECT_EQ(std::count(ids.begin(), ids.end(), wind->mUniqueID), 0);
        ids.push_back(wind->mUniqueID);
        EXPECT_NEAR(wind->mY0, 0.0f, 1.0f) << "the band lies on the ground";
        if (!takeEffects().empty())
            dust.push_back(f);
    }
    // The timer goes from 0 to -1 and adding 3 leaves 2, so the first gap is 2 frames and the
    // following ones are 3.
    EXPECT_EQ(dust, (std::vector<u32>{0, 2, 5, 8})) << "every third frame once the timer starting at 0 runs";

    // One end of the band beyond the floor's edge: the band no longer strikes.
    unit->mGroundWindPos = ZeVector3(5000.0f, 2000.0f, 0.0f);
    // This is frame 9, between the dust frames 8 and 11, so the loss of the strike does not wait
    // for the next dust. The floor ends at 4000 and the band's end lies at 5000.
    downdraftFrame(*unit);
    EXPECT_FALSE(unit->mHit.getNode(kWindNode)->mEntry);

    // The creature itself beyond the edge: the band is dropped on the next dust frame.
    auto away = creature(ZeVector3(6000.0f, 2000.0f, 0.0f));
    away->mFly.mRno = uGh08::Fly::StateMove;
    // At 0.5 a single frame takes the timer below 0, so the very first call is a dust frame.
    away->mGroundWindTimer = 0.5f;
    downdraftFrame(*away);
    EXPECT_EQ(away->mSynchroFlag & kWindBand, 0u);
    EXPECT_FALSE(away->mHit.getNode(kWindNode)->mEntry);
    EXPECT_TRUE(takeEffects().empty());
}

}  // namespace
