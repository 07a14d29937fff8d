// The anchor wire on the shared device: anchoring, the hits that knock or cut it, the owner's cut, the
// slack halves, the fade and the repeated strikes.
#include "uShellModelAA.h"
#include "CollisionTestSupport.h"
#include "GameShared.h"
#include "OmTestRig.h"
#include "SbcBuilder.h"
#include "cHitParam.h"
#include "uGh13.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// The throw aims 3000 ahead of this point, far beyond the wall at 950, so each wire meets the wall
// before its end point.
const ZeVector3 kRoot(0, 500, 0);

class ShellModelAATest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        writeModel("model\\sh\\shaa_16\\shaa_16", uShellModelAA::kVertexNum);
        mpWireSe = writeSound("SH\\SH_AA13\\SH_AA13", 2);
        writeSound("GH_COMMON\\GH_COMMON_00\\GH_COMMON_00", 20);
        writeEffects({uShellModelAA::kHitEffect});
        ASSERT_TRUE(uShellModelAA::requestResources());
        // A wall across +z at 950.
        SbcBuilder builder;
        // The same quad is added twice with its corners in opposite order, so the wall has a face
        // on either side.
        builder.addPart();
        builder.addQuad(ZeVector3(-5000, -5000, 950), ZeVector3(-5000, 5000, 950), ZeVector3(5000, 5000, 950),
                        ZeVector3(5000, -5000, 950), 0x1000);
        builder.addQuad(ZeVector3(5000, -5000, 950), ZeVector3(5000, 5000, 950), ZeVector3(-5000, 5000, 950),
                        ZeVector3(-5000, -5000, 950), 0x1000);
        // A fatal failure inside the helper returns only from the helper; the wrapper makes SetUp
        // stop as well.
        ASSERT_NO_FATAL_FAILURE(addStageMesh(builder, 2));
    }
    void TearDown() override {
        // The wires go first, then the resources they use, then the wall, and only then the rig
        // itself.
        takeEffects(uShellModel::kMoveLine);
        takeEffects(kEffectLine);
        uShellModelAA::releaseResources();
        dropStageMesh();
        mpWireSe = nullptr;
        OmTestRig::TearDown();
    }
    /// A wire thrown as the stage object throws it: from `kRoot` along +z, no owner unless given.
    uShellModelAA* fire(cUnit* owner = nullptr) {
        auto* wire = new uShellModelAA(kRoot, kRoot + ZeVector3(0, 0, 3000), owner, 0, 1);
        wire->setControlStatus(uCharacter::ControlEnemy);
        sUnit::spInstance->addUnit(uShellModel::kMoveLine, wire);
        return wire;
    }
    /// A wire anchored in the wall.
    uShellModelAA* anchored(cUnit* owner = nullptr) {
        uShellModelAA* wire = fire(owner);
        // Anchoring has to happen within 15 frames. The check after the loop is a non-fatal one
        // because a function that returns a value cannot use the fatal form.
        for (u32 n = 0; n < 15 && wire->mRno2 != uShellModelAA::ActAnchored; ++n)
            frame();
        EXPECT_EQ(wire->mRno2, uShellModelAA::ActAnchored);
        return wire;
    }
    /// A hit of `point` on the wire's receiving node at `at` along `vec`.
    static void strike(uShellModelAA& wire, s32 point, const ZeVector3& at, const ZeVector3& vec) {
        // Node 1 is the receiving node. The hit is written into its attack block and receiveHit is
        // called directly, so life, knock and cut can be checked without a frame in between.
        cHitTree::Node* body = wire.mHit.getNode(1);
        ASSERT_NE(body->mpAtckParam, nullptr);
        body->mpAtckParam->mParam.Point = point;
        body->mpAtckParam->mPos = at;
        body->mpAtckParam->mVec = vec;
        wire.receiveHit(body, nullptr, nullptr);
    }
    u32 wirePlays(s32 no) const {
        u32 count = 0;
        for (const auto& [request, number] : takeSounds())
            count += request == mpWireSe && number == no;
        return count;
    }
    rSoundRequest* mpWireSe = nullptr;
};

TEST_F(ShellModelAATest, anchoringDrivesTheTipPastTheContactAndTheWholeWireHurts) {
    uShellModelAA* wire = fire();
    frame();
    ASSERT_TRUE(wire->mHit.getNum() == 2);
    EXPECT_FLOAT_EQ(wire->mHit.getNode(0)->mRadius, 400.0f);
    EXPECT_FLOAT_EQ(wire->mHit.getNode(1)->mRadius, 380.0f);
    EXPECT_FLOAT_EQ(wire->mTransparency, 0.99f);
    // This throws a second wire and runs frames until that one holds. The first, thrown the same
    // way and a frame ahead, must be anchored by then, and it is the one checked.
    anchored();
    // From the contact at z 950 and y 500 the tip ends at 950 + 150 = 1100 and 500 - 50 = 450.
    EXPECT_TRUE(closeTo(wire->mTipPos, ZeVector3(0, 450, 1100), 1e-2f)) << "150 past the wall and 50 lower";
    frame();
    EXPECT_TRUE(wire->mSynchroFlag & 2) << "whole";
    ZeVector3 a, b;
    // The attack capsule runs from the root to the tip, while the receiving one leaves out the
    // vertices nearest the root.
    wire->mHit.getNode(0)->getJointPos(0, a);
    wire->mHit.getNode(0)->getJointPos(1, b);
    EXPECT_TRUE(closeTo(a, wire->vertexPos(0), 1e-2f));
    EXPECT_TRUE(closeTo(b, wire->vertexPos(uShellModelAA::kTip), 1e-2f));
    wire->mHit.getNode(1)->getJointPos(0, a);
    EXPECT_TRUE(closeTo(a, wire->vertexPos(3), 1e-2f)) << "the receiving capsule starts at vertex 3";
}

TEST_F(ShellModelAATest, theSameVictimIsStruckAgainEachTimeTheTruncatedTimerPassesAMultipleOfThirty) {
    uShellModelAA* wire = fire();
    frame();
    std::vector<s32> renewedAt;
    u32 id = wire->mHit.getNode(0)->mUniqueID;
    for (u32 n = 0; n < 70; ++n) {
        // Read before the frame, so the list holds the timer value with which each renewal went
        // in. Zero counts as a multiple of 30, and 70 frames reach 60 but not 90.
        const s32 timer = s32(wire->mTimer);
        frame();
        // A new unique ID makes the node count as a fresh attack, so a victim already struck can
        // be struck again.
        if (wire->mHit.getNode(0)->mUniqueID != id)
            renewedAt.push_back(timer);
        id = wire->mHit.getNode(0)->mUniqueID;
    }
    EXPECT_EQ(renewedAt, (std::vector<s32>{0, 30, 60}));
}

TEST_F(ShellModelAATest, aHitThatEmptiesItsLifeCutsItAndASmallerOneKnocksTheNearestVertex) {
    uShellModelAA* wire = anchored();
    frame();
    takeSounds();
    const ZeVector3 at = wire->vertexPos(5) + ZeVector3(0, 1, 0);
    // The segment number also serves as the number of the vertex that is knocked. Its position is
    // saved before the strike, since the knock moves it at once.
    const s32 s = wire->findNearestSegment(at);
    const ZeVector3 before = wire->vertexPos(s);
    // A hit of 0 points still knocks the vertex by 500 and plays the sound, but the life stays at
    // 300.
    strike(*wire, 0, at, ZeVector3(1, 0, 0));
    EXPECT_EQ(wire->mLifeSHMDLAA, 300);
    EXPECT_TRUE(closeTo(wire->vertexPos(s), before + ZeVector3(500, 0, 0), 1e-2f))
        << "knocked along the attack";
    EXPECT_EQ(wirePlays(0), 1u);
    EXPECT_FALSE(wire->mIsCut);
    strike(*wire, 300, wire->vertexPos(10), ZeVector3(1, 0, 0));
    EXPECT_EQ(wire->mLifeSHMDLAA, 0);
    EXPECT_TRUE(wire->mIsCut) << "exactly 0 cuts";
    // The strike only requests the fade; the action itself changes on a later frame.
    EXPECT_EQ(requestedAction(*wire), uShellModelAA::ActFade);
    EXPECT_EQ(wirePlays(1), 1u);
}

TEST_F(ShellModelAATest, theSegmentNearestARootHitIsZeroAndNearestATipHitFourteen) {
    const struct {
        const char* mName;
        s32 mVertex;
        s32 mSegment;
    } cases[] = {{"the root", 0, 0}, {"the tip", uShellModelAA::kTip, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mName);
        uShellModelAA* wire = anchored();
        frame();
        const ZeVector3 at = wire->vertexPos(c.mVertex);
        EXPECT_EQ(wire->findNearestSegment(at), c.mSegment);
        // 300 points empty the life in one hit, so the wire is cut at the segment just found. Of
        // the parts 0 to 14 that one alone disappears.
        strike(*wire, 300, at, ZeVector3(0, 0, 1));
        EXPECT_FALSE(wire->isPartsDisp(u32(c.mSegment)));
        for (u32 part = 0; part < 15; ++part) {
            if (part != u32(c.mSegment)) {
                EXPECT_TRUE(wire->isPartsDisp(part)) << part;
            }
        }
        // Clears the cut wire off the line so that the second case starts on its own.
        takeEffects(uShellModel::kMoveLine);
    }
}

TEST_F(ShellModelAATest, afterACutItNeitherHurtsNorCanBeHitAndTheHalvesSag) {
    uShellModelAA* wire = anchored();
    frame(30);
    wire->cutWire(7);
    frame();
    EXPECT_FALSE(wire->mHit.getNode(0)->mEntry);
    EXPECT_FALSE(wire->mHit.getNode(1)->mEntry);
    EXPECT_FALSE(wire->mSynchroFlag & 2) << "clear after a cut";
    EXPECT_FLOAT_EQ(wire->mCloth.mGravity, -0.3f);
    EXPECT_TRUE(wire->mCloth.mIsScrAdj);
    EXPECT_FLOAT_EQ(wire->mCloth.mScrRadius, 20.0f);
    // Vertices 7 and 8 lie on either side of the cut, so a drop at both shows that each half hangs
    // loose.
    const f32 loose = wire->vertexPos(7).y, other = wire->vertexPos(8).y;
    frame(20);
    EXPECT_LT(wire->vertexPos(7).y, loose - 1.0f);
    EXPECT_LT(wire->vertexPos(8).y, other - 1.0f);
}

TEST_F(ShellModelAATest, theOwnersCommandCutsSegmentEightAndTheEndingFadesAfterFifteenFrames) {
    uGh13 owner;
    uShellModelAA* wire = anchored(&owner);
    frame();
    EXPECT_FALSE(wire->mIsCut) << "bit 1 clear";
    // The wire reads its owner's command during its own update, so the cut shows only after the
    // next frame.
    owner.mAnchorCmd = uShellModelAA::kCutCommand;
    frame();
    EXPECT_TRUE(wire->mIsCut);
    EXPECT_FALSE(wire->isPartsDisp(8));
    EXPECT_EQ(requestedAction(*wire), uShellModelAA::ActFade);
    std::vector<f32> fade;
    u32 frames = 0;
    while (wire->getState() == cUnit::StateAlive && frames < 100) {
        frame();
        ++frames;
        fade.push_back(wire->mTransparency);
    }
    ASSERT_GE(fade.size(), 70u);
    // The first 15 frames hold the full 0.99. Frames 15 and 16 are left unchecked, as the fade
    // sets in there.
    for (u32 n = 0; n < 15; ++n)
        EXPECT_FLOAT_EQ(fade[n], 0.99f) << n;
    // Stops before the value reaches 0, because the last step is cut short there. At 1/60 a frame,
    // 0.99 takes 60 frames, which with the 15 held ones gives 75 and a few more for the change of
    // action.
    for (u32 n = 17; n + 1 < fade.size() && fade[n + 1] > 0.0f; ++n)
        EXPECT_NEAR(fade[n] - fade[n + 1], 1.0f / 60.0f, 1e-4f) << n;
    EXPECT_GE(frames, 76u);
    EXPECT_LE(frames, 79u);
    EXPECT_NE(wire->getState(), cUnit::StateAlive);
}

}  // namespace
