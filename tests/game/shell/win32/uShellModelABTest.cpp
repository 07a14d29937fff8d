// The lobbed debris shot on the shared device: the fitted curve, the flight time, the damage that breaks
// it, the stage contact with its effect by attribute, and the ten pieces with their sound.
#include "uShellModelAB.h"
#include "ContactStriker.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "cHitParam.h"
#include "uOmRgParts.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr u32 kPieceLine = 13;  // where the spawner puts the pieces

class ShellModelABTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\sh\\shab\\shab");
        mpSe = writeSound("SH\\SH_AB13\\SH_AB13", 3);
        writeEffects({uShellModelAB::kStageHard, uShellModelAB::kStageSoft, uShellModelAB::kPieceEffect,
                      uShellModelAB::kMechHit, uShellModelAB::kUnitHit});
        ASSERT_TRUE(uShellModelAB::requestResources());
    }
    void TearDown() override {
        takeEffects(uShellModel::kMoveLine);
        takeEffects(kEffectLine);
        // The pieces outlive the shot on a line of their own, so that line is cleared too.
        takeEffects(kPieceLine);
        uShellModelAB::releaseResources();
        mpSe = nullptr;
        OmTestRig::TearDown();
    }
    uShellModelAB* lob(const ZeVector3& start, const ZeVector3& aim, f32 num = 1.0f, f32 den = 2.0f,
                       f32 speed = 50.0f) {
        // The shot has neither firing nor group unit here. Most tests keep the default ratio of 1
        // / 2 and speed 50.
        auto* shot = new uShellModelAB(start, aim, num, den, speed, nullptr, nullptr, 0);
        shot->setControlStatus(uCharacter::ControlEnemy);
        sUnit::spInstance->addUnit(uShellModel::kMoveLine, shot);
        return shot;
    }
    /// The part numbers of the pieces spawned, taken off their line.
    static std::vector<u32> takePieces() {
        std::vector<u32> parts;
        cUnit* unit = sUnit::spInstance->getLine(kPieceLine).getTop();
        while (unit) {
            // The next unit is fetched before the current one may be deleted. Only units of the
            // piece type are removed; others stay on the line.
            cUnit* next = unit->getNext();
            if (auto* piece = zeCast<uOmRgParts39>(unit)) {
                parts.push_back(piece->mPartsNo);
                sUnit::spInstance->removeUnit(unit);
                delete unit;
            }
            unit = next;
        }
        return parts;
    }
    u32 plays(s32 no) const { return playCount(mpSe, no); }
    /// The stage contact of node 0 as the hit system reports it.
    static void touchStage(uShellModelAB& shot, const ZeVector3& at, const ZeVector3& normal, u32 attr) {
        cHitTree::Node* attack = shot.mHit.getNode(0);
        // These two flags report a hit on the attack node, and mScrHitFlag says that it was the
        // stage. The normal goes in as given, so a caller can pass one that is not of unit length.
        attack->mActiveOld = true;
        attack->mResult = true;
        cAtckParam& block = *attack->getAtckParam();
        block.mScrHitFlag = true;
        block.mScrHitPos = at;
        block.mScrNormal = normal;
        block.mScrAttr = attr;
    }
    static const std::vector<u32> kParts;

    rSoundRequest* mpSe = nullptr;
};

// Ten even part numbers. The comparisons are exact, so the order in which the pieces come off the
// line matters too.
const std::vector<u32> ShellModelABTest::kParts = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20};

TEST_F(ShellModelABTest, theCurvePassesTheRaisedMidpointByTheRatioAndAZeroCountsAsOne) {
    const f32 l = 2000.0f;
    // The midpoint is raised by the ratio times half the distance. With 2000 between start and
    // aim, 1 / 2 gives 500, -0.1 / 1 gives -100, and 1 / 0, taken as 1 / 1, gives 1000.
    const struct {
        const char* mName;
        f32 mNum;
        f32 mDen;
        f32 mMidHeight;
    } cases[] = {{"1 / 2", 1.0f, 2.0f, l / 4.0f},
                 {"-0.1 / 1", -0.1f, 1.0f, -l / 20.0f},
                 {"0 / 2 as 1 / 2", 0.0f, 2.0f, l / 4.0f},
                 {"1 / 0 as 1 / 1", 1.0f, 0.0f, l / 2.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        const ZeVector3 start(100, 500, 0);
        uShellModelAB* shot = lob(start, start + ZeVector3(0, 0, l), c.mNum, c.mDen);
        EXPECT_NEAR(shot->getArcHeight(start + ZeVector3(0, 0, l / 2.0f)), 500.0f + c.mMidHeight, 0.05f);
        EXPECT_NEAR(shot->getArcHeight(start + ZeVector3(0, 0, l)), 500.0f, 0.05f) << "through the aim";
        EXPECT_NEAR(shot->getArcHeight(start), 500.0f, 1e-3f);
        takeEffects(uShellModel::kMoveLine);
    }
    uShellModelAB* back = lob(ZeVector3(0, 0, 0), ZeVector3(-1000, 300, 0));
    // The point asked about has y 0 and the answer is 300, so only its horizontal place counts.
    EXPECT_NEAR(back->getArcHeight(ZeVector3(-1000, 0, 0)), 300.0f, 0.05f) << "along -X, measured along x";
    // A target almost straight above leaves no horizontal run to fit a curve over. It is moved to
    // z 10 and up by 1, so 800 becomes 801.
    uShellModelAB* above = lob(ZeVector3(0, 0, 0), ZeVector3(0.5f, 800, 0));
    EXPECT_NEAR(above->mTargetPos.z, 10.0f, 1e-4f) << "a target within 1.0 is moved";
    EXPECT_NEAR(above->mTargetPos.y, 801.0f, 1e-4f);
}

TEST_F(ShellModelABTest, atSpeedFiftyItCoversAtMostSixThousandThenBreaksApartSilently) {
    // The aim lies far beyond the reach, and a ratio of 1 / 200 raises the midpoint by just 50, so
    // the path is nearly straight and z shows the distance covered.
    uShellModelAB* shot = lob(ZeVector3(0, 500, 0), ZeVector3(0, 500, 20000), 1.0f, 200.0f);
    EXPECT_EQ(shot->mAcceleration, 0.0f);
    frame();
    takeSounds();
    // 6000 at 50 a frame takes 120 frames, so the limit of 200 leaves room to spare.
    framesUntil([&] { return shot->mRno0 != uCharacter::RoutineUpdate; }, 200);
    EXPECT_LE(shot->getPos().z, 6000.0f + 1e-2f);
    EXPECT_GE(shot->getPos().z, 5900.0f);
    EXPECT_EQ(takePieces(), kParts);
    EXPECT_EQ(plays(2), 0u) << "silently";
    EXPECT_TRUE(takeEffects(kEffectLine).empty());
}

TEST_F(ShellModelABTest, thirtyPointsOfDamageBreakItTheNextFrame) {
    uShellModelAB* shot = lob(ZeVector3(0, 500, 0), ZeVector3(0, 500, 5000));
    frame(2);
    ContactStriker striker;
    // Damage adds up over hits: 29 is one short, and the single point after it brings the sum to
    // exactly 30, which is enough. The break is only requested here and carried out by the next
    // frame.
    shot->receiveHit(shot->mHit.getNode(1), striker.arm(29), &striker);
    EXPECT_NE(requestedAction(*shot), uShellModelAB::ActBreakSilent);
    shot->receiveHit(shot->mHit.getNode(1), striker.arm(1), &striker);
    EXPECT_EQ(requestedAction(*shot), uShellModelAB::ActBreakSilent);
    takeSounds();
    frame();
    EXPECT_NE(shot->mRno0, uCharacter::RoutineUpdate);
    EXPECT_EQ(takePieces(), kParts);
    EXPECT_EQ(plays(2), 0u);
}

TEST_F(ShellModelABTest, aStageContactStopsItOffTheSurfaceAndThePiecesAndSoundFollowTheNextFrame) {
    const struct {
        const char* mName;
        u32 mAttr;
        std::vector<std::string> mEffects;
    } cases[] = {{"bit 2", 0x5, {effectFile(uShellModelAB::kStageHard)}},
                 {"bit 1", 0x2, {effectFile(uShellModelAB::kStageSoft)}},
                 {"none of bits 0-2", 0x1000, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uShellModelAB* shot = lob(ZeVector3(0, 500, 0), ZeVector3(0, 500, 5000));
        frame(2);
        takeEffects(kEffectLine);
        takeSounds();
        // The normal has length 2 on purpose. The shot ends at 100 + 50 = 150, where an offset
        // along the raw normal would give 200.
        touchStage(*shot, ZeVector3(0, 100, 200), ZeVector3(0, 2, 0), c.mAttr);
        // Only the shot's own update runs here, which separates the stop and the effect from the
        // pieces and sound of the following frame.
        shot->update();
        EXPECT_NEAR(shot->getPos().y, 150.0f, 1e-3f) << "50 off the surface";
        EXPECT_EQ(length(shot->mSpd), 0.0f);
        EXPECT_EQ(takeEffects(kEffectLine), c.mEffects);
        EXPECT_TRUE(takePieces().empty());
        frame();
        EXPECT_EQ(takePieces(), kParts);
        EXPECT_EQ(plays(2), 1u);
        takeEffects(uShellModel::kMoveLine);
    }
}

TEST_F(ShellModelABTest, aUnitContactBreaksItAtOnceWithTheOthersImpact) {
    uShellModelAB* shot = lob(ZeVector3(0, 500, 0), ZeVector3(0, 500, 5000));
    frame(2);
    takeEffects(kEffectLine);
    takeSounds();
    ContactStriker victim;
    // Called directly with no frame after it: the effect, the pieces and the sound must all come
    // from this one call, unlike the stage contact, which waits a frame.
    shot->onAttackContact(shot->mHit.getNode(0), nullptr, &victim);
    EXPECT_NE(shot->mRno0, uCharacter::RoutineUpdate);
    EXPECT_EQ(takeEffects(kEffectLine), std::vector<std::string>{effectFile(uShellModelAB::kUnitHit)});
    EXPECT_EQ(takePieces(), kParts);
    EXPECT_EQ(plays(2), 1u);
}

}  // namespace
