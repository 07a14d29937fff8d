/*
 * Runs uCloth chains on a six-joint model and checks their particles, the joints they write and
 * the moments at which they are rebuilt. A ChainSpec becomes an editable definition, the unit
 * builds its chains from it during move(), and later moves step the particles and write the
 * joints. Particle positions are relative to the root joint, and a chain of mNum joints has mNum +
 * 1 particles, the last being a free tail. Frame time and timer come from the main system that the
 * fixture owns, so a change there affects all rigs in a test. Solver tests also call single steps
 * on a chain directly.
 */
#include "ClothFixtures.h"
#include "FwTestMain.h"
#include "ZeMemoryStream.h"
#include "ZeProperty.h"
#include "ZeTestFolder.h"
#include "cTrans.h"
#include "sPrim.h"
#include "sResource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Chain = uCloth::Chain;

/// A main system whose frame delta and timer the test sets.
class ClothMain : public FwTestMain {
public:
    // The units read the frame time from the main system when they move, so a value set here holds
    // for all following runs until it is changed.
    void setDelta(f32 frames) { mDeltaTime = frames; }
    void setTimer(u64 timer) { mTimer = timer; }
};

/// Joint 0 the root at (0, 100, 0); joints 1 to 5 a horizontal row 10 apart from (10, 100, 0).
std::vector<ChainModel::JointDesc> clothRow(const ZeVector3& root = {0, 100, 0}) {
    // Joint j stands at the root plus (10j, 0, 0). The default ChainSpec uses joints 1 to 4, so
    // particle i belongs to joint i + 1, and joint 5 is left over for a test to add.
    std::vector<ChainModel::JointDesc> joints = {{0xFF, root}};
    for (u32 j = 1; j <= 5; ++j)
        joints.push_back({u8(j - 1), {10, 0, 0}});
    return joints;
}

/// A unit on a model with a definition (the unit holds the only reference).
struct ClothRig {
    explicit ClothRig(const std::vector<ChainSpec>& specs, const ZeVector3& root = {0, 100, 0})
        : mModel(clothRow(root)) {
        mUnit.setModel(&mModel);
        // With no specs the unit is left without a definition, which the tests use to hand it one
        // later or to share one between units.
        if (!specs.empty()) {
            rClothXml* cloth = makeDefinition(specs);
            mUnit.setInfoFile(cloth);
            cloth->release();
        }
    }
    /// Each frame the model computes its pose again, then the unit moves.
    void run(u32 frames) {
        for (u32 i = 0; i < frames; ++i) {
            // The unit writes its result into the joints' world matrices, so the pose is computed
            // again from the local transforms before each move.
            mModel.updateWorldMatrix();
            mUnit.move();
        }
    }
    Chain& chain(u32 i = 0) { return *mUnit.getChain(i); }
    /// Builds the chains, then sets chain 0 up again from the model's own pose.
    Chain& setUp() {
        // The first move builds the chains but also steps them and writes joints. The pose is
        // therefore computed again and the particles are put back on it, which gives the caller a
        // chain no step has touched.
        run(1);
        mModel.updateWorldMatrix();
        Chain& first = chain();
        first.setup(&mModel, first.mpJointNo, first.mNum);
        return first;
    }
    ZeVector3 worldPos(u32 chain, u32 particle) {
        // Adds the root's position, because particles are stored relative to it.
        return this->chain(chain).mpPos[particle] + mModel.jointPos(0);
    }

    // Declared before the unit so that it outlives it on destruction.
    ClothModel mModel;
    uCloth mUnit;
};

bool samePositions(const Chain& a, const Chain& b) {
    // The extra element is the tail particle. The comparison is bit for bit, so the two chains
    // must have gone through identical arithmetic, not merely ended up close.
    return a.mNum == b.mNum && std::memcmp(a.mpPos, b.mpPos, sizeof(ZeVector3) * (a.mNum + 1)) == 0 &&
           std::memcmp(a.mpVel, b.mpVel, sizeof(ZeVector3) * (a.mNum + 1)) == 0;
}

void expectNear(const ZeVector3& a, const ZeVector3& b, f32 tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

ChainSpec pinned() {
    ChainSpec spec;
    spec.mConstraints = {pin(0)};
    return spec;
}

/// One main system for the test, whose frame delta and timer it sets.
class ClothTest : public testing::Test {
protected:
    // Being a fixture member, it exists before the rigs in the test body are built and is
    // destroyed after them.
    ClothMain mMain;
};
using ClothSolver = ClothTest;
using ClothUnit = ClothTest;

TEST_F(ClothSolver, aPinnedFreeChainSagsUnderGravityAndKeepsItsShapeWithout) {
    ClothRig hanging({pinned()});
    hanging.run(400);
    const Chain& chain = hanging.chain();
    ASSERT_EQ(chain.mNum, 4u);
    // Particle 0 belongs to joint 1, which is 10 along x from the root; the root's height of 100
    // does not appear in relative positions.
    expectNear(chain.mpPos[0], ZeVector3(10, 0, 0), 1e-4f, "the pinned particle stays on its joint");
    for (u32 j = 1; j <= 4; ++j) {
        EXPECT_LT(chain.mpPos[j].y, chain.mpPos[j - 1].y) << j;
        // mpRestLength[j - 1] belongs to the segment from particle j - 1 to j. The links give a
        // little under load, hence the tolerance of 0.5.
        EXPECT_NEAR(length(chain.mpPos[j] - chain.mpPos[j - 1]), chain.mpRestLength[j - 1], 0.5f) << j;
    }
    // It comes to rest: one more frame hardly moves it.
    std::vector<ZeVector3> before(chain.mpPos, chain.mpPos + 5);
    hanging.run(1);
    for (u32 j = 0; j <= 4; ++j)
        EXPECT_LT(length(chain.mpPos[j] - before[j]), 0.05f) << j;
    // Written joints sit on their particles.
    EXPECT_NEAR(length(hanging.mModel.jointPos(3) - hanging.worldPos(0, 2)), 0.0f, 1e-3f);

    ChainSpec weightless = pinned();
    // Without gravity nothing should pull the row out of its line, so drift from the solver itself
    // would show.
    weightless.mGravity = 0.0f;
    ClothRig still({weightless});
    still.run(20);
    for (u32 j = 0; j < 4; ++j)
        expectNear(still.chain().mpPos[j], ZeVector3(10.0f * f32(j + 1), 0, 0), 1e-3f, "shape kept");
    // The last joint's particle is at 40 and the tail length is 8, so the tail sits at 48.
    expectNear(still.chain().mpPos[4], ZeVector3(48, 0, 0), 1e-3f, "the tail along the last segment");
}

TEST_F(ClothSolver, theFrameDeltaIsCappedAtFourAndZeroStopsOnlyFreeChains) {
    ChainSpec driven;
    driven.mType = 3;
    driven.mJoints = {1, 2};
    ClothRig capped({pinned(), driven});
    ClothRig four({pinned(), driven});
    ClothRig two({pinned(), driven});
    // All rigs share one main system, so each delta is set directly before the run it is meant
    // for. A delta of 10 has to give exactly the result of 4.
    mMain.setDelta(10.0f);
    capped.run(3);
    mMain.setDelta(4.0f);
    four.run(3);
    mMain.setDelta(2.0f);
    two.run(3);
    EXPECT_TRUE(samePositions(capped.chain(0), four.chain(0)));
    // A delta of 2 must differ; otherwise the equality above would also hold if the delta were
    // ignored.
    EXPECT_FALSE(samePositions(two.chain(0), four.chain(0)));

    ClothRig frozen({pinned(), driven});
    // Set before the rig's first run, so the free chain has never had a step with time in it.
    mMain.setDelta(0.0f);
    frozen.run(6);
    for (u32 j = 0; j < 4; ++j)
        expectNear(frozen.chain(0).mpPos[j], ZeVector3(10.0f * f32(j + 1), 0, 0), 1e-4f, "no time, no move");
    expectNear(frozen.chain(0).mpPos[4], ZeVector3(48, 0, 0), 1e-4f, "tail");
    // The driven particle is pulled towards its target along the drive axis (z) all the same.
    EXPECT_GT(frozen.chain(1).mpPos[1].z, 1.0f);
}

TEST_F(ClothSolver, aFreeParticleNeverExceedsSpeedEight) {
    ChainSpec heavy;
    heavy.mGravity = 1000.0f;
    heavy.mIteration = 1;
    ClothRig rig({heavy});
    rig.run(1);
    Chain& chain = rig.chain();
    for (u32 s = 0; s < 6; ++s) {
        // Sub-steps are called by hand with a gravity strong enough to pass the limit, and the
        // speeds, the tail's included, are checked after each one rather than only at the end.
        chain.stepFree(0.05f, 1000.0f);
        for (u32 j = 0; j <= chain.mNum; ++j)
            EXPECT_LE(length(chain.mpVel[j]), 8.0f + 1e-4f) << s << " " << j;
    }
    // The tail has to be at the limit itself, which shows that the cap was reached and not merely
    // never approached.
    EXPECT_NEAR(length(chain.mpVel[4]), 8.0f, 1e-4f);
}

TEST_F(ClothSolver, iterationZeroOnlyShiftsForTheWorldPositionAndUpdatesTheRoot) {
    for (bool applyWpos : {true, false}) {
        ChainSpec spec;
        // No iterations means no forces and no relaxation, so the shift is the only thing that can
        // move a particle.
        spec.mIteration = 0;
        spec.mApplyWpos = applyWpos;
        ClothRig rig({spec});
        rig.run(1);
        const std::vector<ZeVector3> start(rig.chain().mpPos, rig.chain().mpPos + 5);
        rig.mModel.setPos({5, -3, 2});
        rig.run(1);
        // With mApplyWpos the particles keep their place in the world. Particle 0 is at (10, 0, 0)
        // under a root at (0, 100, 0); after the jump it is at (5, 3, -2) under (5, 97, 2), which
        // is (10, 100, 0) both times. Without the flag the relative positions stay and the chain
        // rides along with the root.
        const ZeVector3 jump(5, -3, 2);
        for (u32 j = 0; j <= 4; ++j)
            expectNear(rig.chain().mpPos[j], applyWpos ? start[j] - jump : start[j], 1e-4f, "particle");
        expectNear(rig.chain().mRootPos, ZeVector3(5, 97, 2), 1e-4f, "root");
    }
}

TEST_F(ClothSolver, theTailParticleDependsOnTheChainTypeAndAxis) {
    const struct {
        u32 mType, mAxis;
        std::vector<u32> mJoints;
        ZeVector3 mTail;  // from the last joint
    } cases[] = {
        {0, 0, {2}, {0, -6, 0}},     // one joint: against the rest direction
        {0, 1, {2}, {-6, 0, 0}},     //
        {0, 7, {2}, {0, -6, 0}},     // axis 7 as axis 0
        {0, 0, {1, 2}, {6, 0, 0}},   // along the last segment
        {3, 0, {1, 2}, {0, 0, 6}},   // along the drive axis of the last joint
        {3, 1, {1, 2}, {6, 0, 0}},   //
        {3, 7, {1, 2}, {0, 0, 6}},   //
        {2, 0, {1, 2}, {0, -1, 0}},  // other types: 1 below
    };
    for (const auto& c : cases) {
        ChainSpec spec;
        spec.mType = c.mType;
        spec.mAxis = c.mAxis;
        spec.mJoints = c.mJoints;
        spec.mTailLength = 6.0f;
        ClothRig rig({spec});
        // Taken straight after set-up, since a step would already move the tail.
        Chain& chain = rig.setUp();
        const u32 n = chain.mNum;
        ASSERT_EQ(n, spec.mJoints.size());
        expectNear(chain.mpPos[n] - chain.mpPos[n - 1], c.mTail, 1e-5f, "tail");
        // The rest length is the full 6 even where the tail was placed only 1 below its joint;
        // later relaxation draws it out.
        EXPECT_FLOAT_EQ(chain.mpRestLength[n - 1], 6.0f) << c.mType << " " << c.mAxis;
    }
}

TEST_F(ClothSolver, aDrivenSubStepKeepsParticleOneAheadAndWithinReach) {
    // Particle 0 at the origin, the drive axis +z, rest length 10, b 8: the target is (0, 0, 10).
    const struct {
        ZeVector3 mPos, mVel;
        ZeVector3 mPosAfter;
        f32 mVelBeforePull;  // z
    } cases[] = {
        {{0, 0, -5}, {0, 0, 0}, {0, 0, 1.45f}, 0.0f},   // pushed to b / 8 ahead
        {{0, 0, 30}, {0, 0, 0}, {0, 0, 11.9f}, 0.0f},   // pulled back to 1.5 b
        {{0, 0, 10}, {0, 0, 20}, {0, 0, 11.9f}, 4.0f},  // speed capped at b, then halved
        {{0, 0, -5}, {0, 0, 2}, {0, 0, 1.45f}, 1.0f},   // halved by the push
        {{0, 0, 5}, {0, 0, 0}, {0, 0, 5.25f}, 0.0f},    // only the pull
    };
    ChainSpec spec;
    spec.mType = 3;
    spec.mJoints = {1, 2};
    ClothRig rig({spec});
    rig.run(1);
    Chain& chain = rig.chain();
    const f32 g = 2.0f;
    for (const auto& c : cases) {
        // The same chain serves all the cases, so the inputs are written in full each time and
        // nothing carries over from the case before.
        chain.mpPos[0] = ZeVector3();
        chain.mpRestLength[0] = 10.0f;
        chain.mpPos[1] = c.mPos;
        chain.mpVel[1] = c.mVel;
        // With the identity matrix the drive axis for mAxis 0 is +z, which puts the target at the
        // rest length of 10 along it.
        chain.stepDriven(8.0f, g, ZeMatrix::identity());
        expectNear(chain.mpPos[1], c.mPosAfter, 1e-4f, "position");
        // The velocity gain uses the distance left after the position was pulled, and it grows
        // with the square of that distance. For the case starting at 5, f.z is 4.75, so the gain
        // is 4.75 x 4.75 x 0.01 x 2 x 0.125 = 0.0564, and damping by 0.95 leaves 0.0536.
        const ZeVector3 f = ZeVector3(0, 0, 10) - c.mPosAfter;
        const f32 vel = (c.mVelBeforePull + f.z * length(f) * 0.01f * g * 0.125f) * 0.95f;
        EXPECT_NEAR(chain.mpVel[1].z, vel, 1e-4f) << c.mPos.z;
    }
}

TEST_F(ClothSolver, otherChainTypesOnlyRelaxAndPullTheTailToItsLength) {
    ChainSpec spec = pinned();
    spec.mType = 1;
    // The tail starts 1 below its joint, so a length of 5 at the end can only come from the
    // relaxation.
    spec.mTailLength = 5.0f;
    ClothRig rig({spec});
    rig.run(30);
    const Chain& chain = rig.chain();
    for (u32 j = 1; j <= 4; ++j)
        EXPECT_NEAR(length(chain.mpPos[j] - chain.mpPos[j - 1]), j < 4 ? 10.0f : 5.0f, 0.05f) << j;
    // This kind of step moves positions without giving any velocity, so the check is for exactly
    // zero.
    for (u32 j = 0; j <= 4; ++j)
        EXPECT_EQ(length(chain.mpVel[j]), 0.0f) << j;
    // The tail started below its joint and stays there.
    EXPECT_LT(chain.mpPos[4].y, chain.mpPos[3].y);
}

TEST_F(ClothSolver, aPinFollowsItsJointExactly) {
    ChainSpec spec;
    spec.mConstraints = {pin(0), pin(2)};
    ClothRig rig({spec});
    rig.run(5);
    // Joint 3 belongs to particle 2, the second pin. The two joints before it add 20 along x, so
    // relative to the root it goes to (30, 7, -4).
    rig.mModel.getJoints()[3].mTrans = ZeVector3(10, 7, -4);
    // One frame has to be enough: the pin places the particle on its joint at once and does not
    // ease it there.
    rig.run(1);
    rig.mModel.updateWorldMatrix();
    // The pin is applied last in the step; compare with the pose the step saw.
    const ZeVector3 expected = ZeVector3(30, 7, -4);
    expectNear(rig.chain().mpPos[2], expected, 1e-4f, "pinned particle");
    EXPECT_EQ(length(rig.chain().mpVel[2]), 0.0f);
}

TEST_F(ClothSolver, angleLimitsOfZeroFollowTheReferenceAndWideLimitsDoNothing) {
    const ZeVector3 zero(0, 0, 0), wide(180, 180, 180);
    for (u32 type : {1u, 2u}) {
        ChainSpec spec;
        spec.mGravity = 0.0f;
        // Type 1 refers to segment 2 (particles 2 and 3), type 2 to joint 0, whose row 1 is +y.
        spec.mConstraints = {{0, type, type == 1 ? 2u : 0u, zero, zero}};
        // Set up without a step having moved the particles, so segment 0 starts as the straight
        // row and only the constraint can turn it.
        ClothRig rig({spec});
        Chain& chain = rig.setUp();
        chain.mpPos[2] = ZeVector3(20, 0, 0);
        // Segments point from the higher particle to the lower one, so segment 2 now points along
        // +y. Segment 0 starts along -x and has to turn by 90 degrees to match it.
        chain.mpPos[3] = ZeVector3(20, -10, 0);
        chain.applyConstraints();
        const ZeVector3 reference = type == 1 ? ZeVector3(0, 1, 0) : ZeVector3(0, 1, 0);
        const ZeVector3 segment = chain.mpPos[0] - chain.mpPos[1];
        expectNear(normalize(segment), reference, 1e-4f, "segment along the reference");
        // The limit may turn the segment but not stretch it: the length stays at the joint spacing
        // of 10.
        EXPECT_NEAR(length(segment), 10.0f, 1e-3f);

        // Limits of 180 degrees either way allow all directions, so the same bent chain must come
        // through unchanged.
        spec.mConstraints = {{0, type, type == 1 ? 2u : 0u, -wide, wide}};
        ClothRig free({spec});
        Chain& open = free.setUp();
        open.mpPos[2] = ZeVector3(20, 0, 0);
        open.mpPos[3] = ZeVector3(20, -10, 0);
        const ZeVector3 before = open.mpPos[1];
        open.applyConstraints();
        expectNear(open.mpPos[1], before, 1e-3f, "wide limits");
    }
}

TEST_F(ClothSolver, theJointWriteKeepsAxisLengthsAndPutsTheTranslationOnTheParticle) {
    ChainSpec spec;
    spec.mGravity = 0.0f;
    for (const f32 stretch : {1.0f, 2.5f}) {
        ClothRig rig({spec});
        Chain& chain = rig.setUp();
        // Joint 2 is the one that particle 1 drives. The reference reaches into the model, so it
        // also shows what writeJoints() leaves there.
        ZeMatrix& world = rig.mModel.getJoints()[2].mWorldMat;
        ZeMatrix turned;
        turned.setRotationXYZ({0.3f, -0.2f, 0.9f});
        // A stretch of 2.5 gives axis lengths 2.5, 1 and 0.4, three different values, so a write
        // that mixed up or averaged the axes would be noticed.
        const f32 scale[3] = {stretch, 1.0f, 1.0f / stretch};
        for (u32 k = 0; k < 3; ++k) {
            // The rows are the joint's axes, so each whole row is scaled and the directions stay
            // as the rotation set them.
            for (u32 c = 0; c < 3; ++c)
                turned.m[k][c] *= scale[k];
        }
        turned.setRow(3, world.translation(), 1.0f);
        world = turned;
        chain.mpPos[1] = ZeVector3(17, 3, -2);
        chain.writeJoints();
        for (u32 k = 0; k < 3; ++k)
            EXPECT_NEAR(uModel::rowLength(world, k), scale[k], 1e-4f) << k;
        // The root's height is added to the relative position: (17, 3, -2) becomes (17, 103, -2).
        expectNear(world.translation(), ZeVector3(17, 103, -2), 1e-5f, "translation");
        // The chain keeps its own copy of the matrix it wrote, and the two have to agree to the
        // bit.
        EXPECT_EQ(std::memcmp(&chain.mpJointMatrix[1], &world, sizeof(ZeMatrix)), 0);
        // Unscaled, the joint's rest direction (-x in the bind pose) now points along the segment.
        if (stretch == 1.0f)
            expectNear(normalize(-world.row(0)), normalize(chain.mpPos[1] - chain.mpPos[2]), 1e-4f,
                       "rest dir");
    }
}

TEST_F(ClothUnit, chainsWaitForADefinitionAndFollowANewModel) {
    ClothRig rig({});
    // Copied before any move, to show that a unit without a definition leaves the joints alone.
    const ZeMatrix before = rig.mModel.getJoints()[2].mWorldMat;
    rig.run(3);
    EXPECT_EQ(rig.mUnit.getChainNum(), 0u);
    EXPECT_EQ(std::memcmp(&before, &rig.mModel.getJoints()[2].mWorldMat, sizeof(ZeMatrix)), 0);
    rClothXml* cloth = makeDefinition({pinned()});
    rig.mUnit.setInfoFile(cloth);
    cloth->release();
    rig.run(1);
    ASSERT_EQ(rig.mUnit.getChainNum(), 1u);
    EXPECT_EQ(rig.chain().mNum, 4u);

    // Another model: the chains are built again from its joints.
    ClothModel other(clothRow({0, 50, 30}));
    other.getJoints()[1].mTrans = ZeVector3(0, 0, 5);
    other.updateWorldMatrix();
    rig.mUnit.setModel(&other);
    // move() is called directly because run() would update the rig's first model, not the new one.
    rig.mUnit.move();
    expectNear(rig.chain().mpPos[0], ZeVector3(0, 0, 5), 1e-4f, "first particle on the new model");
    EXPECT_EQ(length(rig.chain().mRootPos - ZeVector3(0, 50, 30)), 0.0f);
    // `other` is destroyed before the rig, so the unit has to let go of it here. Without a model
    // the next move also drops the chains.
    rig.mUnit.setModel(nullptr);
    rig.mUnit.move();
    EXPECT_EQ(rig.mUnit.getChainNum(), 0u);
}

TEST_F(ClothUnit, resetScenePreSimulatesTheRebuiltChains) {
    for (u32 iterations : {60u, 0u}) {
        ClothRig reset({pinned()});
        reset.mUnit.mResetScene = true;
        // Two reset iterations are worth one normal frame: 60 of them plus the move itself match
        // 31 plain frames, and 0 match a single one. The flag clears itself after use.
        reset.mUnit.mResetIteration = iterations;
        reset.run(1);
        EXPECT_FALSE(reset.mUnit.mResetScene);
        ClothRig plain({pinned()});
        plain.run(iterations / 2 + 1);
        EXPECT_TRUE(samePositions(reset.chain(), plain.chain())) << iterations;
    }
}

TEST_F(ClothUnit, aChainNamingAMissingJointStaysEmptyWhileTheOthersMove) {
    ChainSpec missing;
    // Joint 1 exists, but 77 does not, and one unknown joint is enough to leave the whole chain
    // without particles. The chain keeps its index, so the good one is still number 1.
    missing.mJoints = {1, 77};
    ClothRig rig({missing, pinned()});
    rig.run(3);
    EXPECT_EQ(rig.chain(0).mNum, 0u);
    EXPECT_EQ(rig.chain(0).mpPos, nullptr);
    EXPECT_EQ(rig.chain(1).mNum, 4u);
    EXPECT_LT(rig.chain(1).mpPos[4].y, -0.1f);
}

TEST_F(ClothUnit, resetAllPutsEveryChainBackOnThePoseAtRest) {
    ClothRig rig({pinned(), pinned()});
    rig.run(10);
    // Makes sure that there is motion to lose; on a chain already at rest the comparison after the
    // reset would prove little.
    EXPECT_GT(length(rig.chain(1).mpVel[3]), 0.0f);
    rig.mUnit.reset();
    // The first move after the reset sets up from this pose and steps twice, as a fresh unit does.
    ClothRig fresh({pinned(), pinned()});
    rig.run(1);
    fresh.run(1);
    EXPECT_TRUE(samePositions(rig.chain(0), fresh.chain(0)));
    EXPECT_TRUE(samePositions(rig.chain(1), fresh.chain(1)));
}

TEST_F(ClothUnit, theChainArrayKeepsItsFirstChainsAndHasNothingBeyond) {
    ClothRig rig({pinned(), pinned(), pinned()});
    rig.run(1);
    Chain* first = rig.mUnit.getChain(0);
    Chain* second = rig.mUnit.getChain(1);
    // Shrinking drops the third chain, and an index past the end gives null. The two that stay
    // keep their addresses, so pointers to them remain usable.
    rig.mUnit.setChainNum(2);
    EXPECT_EQ(rig.mUnit.getChain(0), first);
    EXPECT_EQ(rig.mUnit.getChain(1), second);
    EXPECT_EQ(rig.mUnit.getChain(2), nullptr);
    // Growing adds empty slots and does not build chains for them, not even in later moves.
    rig.mUnit.setChainNum(4);
    EXPECT_EQ(rig.mUnit.getChain(1), second);
    EXPECT_EQ(rig.mUnit.getChain(3), nullptr);
    // Empty slots are passed over by the step and the write.
    rig.run(2);
    EXPECT_EQ(rig.mUnit.getChain(0), first);

    ZePropertyList list;
    rig.mUnit.registerProperties(list);
    ZeProperty* chains = list.find("Chain");
    ASSERT_NE(chains, nullptr);
    EXPECT_EQ(chains->getFlags(), ZeProperty::FlagArray | ZeProperty::FlagAccessor);
    // The property counts slots, so the two empty ones are included.
    EXPECT_EQ(chains->getCount(), 4u);
    EXPECT_EQ(rig.mUnit.getTransMode(), 1u);
}

TEST_F(ClothUnit, aChangedDefinitionStampRebuildsAtTheNextMove) {
    ClothRig rig({pinned()});
    rig.run(2);
    // The cast relies on the rig having made its definition as an rClothXml.
    auto* cloth = static_cast<rClothXml*>(rig.mUnit.getInfoFile());
    auto* chain = zeCast<rClothXml::Chain>(cloth->mChains.get(0));
    // Adding a joint to the list does not touch the definition's stamp, so the next run still has
    // four joints.
    chain->mIndexList.add(new rClothXml::Index(5));
    rig.run(1);
    EXPECT_EQ(rig.chain().mNum, 4u);
    // The timer has to be set first, because reset() takes its value as the new stamp. The unit
    // sees a stamp other than the one it stored, rebuilds with five joints and stores 1234.
    mMain.setTimer(1234);
    cloth->reset();
    rig.run(1);
    EXPECT_EQ(rig.chain().mNum, 5u);
    EXPECT_EQ(rig.mUnit.mInfoStamp, 1234u);
}

TEST_F(ClothUnit, aNanSkipsTheChainsStepAndRebuildsAtTheNextMove) {
    ClothRig rig({pinned(), pinned()});
    rig.run(2);
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    // Particle 2 belongs to joint 3, but joint 2 is turned towards it, so the NaN also reaches
    // joint 2's matrix when the joints are written.
    rig.chain(0).mpPos[2].y = nan;
    const std::vector<ZeVector3> other(rig.chain(1).mpPos, rig.chain(1).mpPos + 5);
    rig.run(1);
    EXPECT_TRUE(rig.mUnit.mIsRebuild);
    EXPECT_TRUE(std::isnan(rig.chain(0).mpPos[2].y));
    // A NaN is unequal to itself, so this holds only as long as the bad value has not spread to
    // the next particle.
    EXPECT_EQ(rig.chain(0).mpPos[3].y, rig.chain(0).mpPos[3].y);
    // Its joints are written all the same; the other chain stepped.
    EXPECT_TRUE(std::isnan(rig.mModel.getJoints()[2].mWorldMat.m[3][0]) ||
                std::isnan(rig.mModel.getJoints()[2].mWorldMat.m[0][0]));
    EXPECT_NE(std::memcmp(other.data(), rig.chain(1).mpPos, sizeof(ZeVector3) * 5), 0);
    // run() first computes the matrices again from the local transforms, which removes the NaN
    // written into the joints. The rebuild then starts from ordinary numbers.
    rig.run(1);
    EXPECT_FALSE(rig.mUnit.mIsRebuild);
    for (u32 j = 0; j <= 4; ++j)
        EXPECT_FALSE(std::isnan(rig.chain(0).mpPos[j].y)) << j;
}

TEST_F(ClothUnit, unitsSharingADefinitionUseTheirOwnCopiesOfItsRecords) {
    rClothXml* cloth = makeDefinition({pinned()});
    ClothRig first({});
    ClothRig second({});
    ClothRig alone({pinned()});
    first.mUnit.setInfoFile(cloth);
    second.mUnit.setInfoFile(cloth);
    // The records are copied when a unit builds its chains, so both units have to move before the
    // definition is changed.
    first.run(3);
    second.run(3);
    alone.run(3);
    // The definition changes and one unit rebuilds its records; the other keeps running on its copy.
    zeCast<rClothXml::Chain>(cloth->mChains.get(0))->mGravity = 0.0f;
    // The reset makes only the first unit read the definition again, now with gravity 0. The
    // second has to match a unit that never shared anything, with gravity still 1.
    first.mUnit.reset();
    first.run(5);
    second.run(5);
    alone.run(5);
    EXPECT_TRUE(samePositions(second.chain(), alone.chain()));
    EXPECT_NE(second.chain().mpChainInfo, cloth->getChain(0));
    EXPECT_EQ(second.chain().mpChainInfo->mGravity, 1.0f);
    // Drops the test's own reference; the units hold theirs until they are destroyed.
    cloth->release();
}

TEST_F(ClothUnit, badDefinitionEntriesAreDroppedAndOtherChainsRunAsAlone) {
    ChainSpec bad = pinned();
    const ZeVector3 zero;
    bad.mConstraints.push_back({4, 0, 0, zero, zero});    // particle index at the joint count
    bad.mConstraints.push_back({1, 1, 4, zero, zero});    // reference segment at the joint count
    bad.mConstraints.push_back({1, 2, 200, zero, zero});  // a joint the model lacks
    // Joint 0 exists, so here the particle index 250 alone is the reason to drop the entry.
    bad.mConstraints.push_back({250, 2, 0, zero, zero});
    bad.mConstraints.push_back({1, 9, 0, zero, zero});  // no such type
    ChainSpec axis7 = pinned();
    // On a free chain of several joints the tail follows the last segment, so an axis out of range
    // must not change the result.
    axis7.mAxis = 7;
    ChainSpec none;
    none.mJoints = {};
    ChainSpec missing;
    missing.mJoints = {2, 3, 99};

    // The definition goes through the compiled file.
    std::unique_ptr<rClothXml, void (*)(rClothXml*)> xml(
        makeDefinition({bad, axis7, none, missing, pinned()}), [](rClothXml* r) { r->release(); });
    ZeMemoryStream out;
    ASSERT_TRUE(xml->saveNative(out));
    auto* compiled = new rCloth;
    // tell() is the number of bytes written, so the reader gets exactly the saved definition and
    // nothing behind it.
    ZeMemoryStream in(out.getBuffer(), out.tell(), ZeMemoryStream::AccessRead);
    ASSERT_TRUE(compiled->load(in));
    ClothRig rig({});
    rig.mUnit.setInfoFile(compiled);
    compiled->release();
    ClothRig alone({pinned()});
    rig.run(4);
    alone.run(4);
    // Chains that cannot be built keep their places, so the last good one is still at index 4.
    ASSERT_EQ(rig.mUnit.getChainNum(), 5u);
    // Six constraints went in and only the pin is left. With the five bad ones gone the chain has
    // to move exactly like the plain pinned one.
    EXPECT_EQ(rig.chain(0).mpChainInfo->mConstraintNum, 1u);
    EXPECT_TRUE(samePositions(rig.chain(0), alone.chain()));
    EXPECT_TRUE(samePositions(rig.chain(1), alone.chain()));
    EXPECT_EQ(rig.chain(2).mNum, 0u);
    EXPECT_EQ(rig.chain(3).mNum, 0u);
    EXPECT_TRUE(samePositions(rig.chain(4), alone.chain()));
}

TEST_F(ClothUnit, createNewTakesAnEmptyEditableDefinitionFromTheResourceManager) {
    ClothRig rig({pinned()});
    rig.run(1);
    // Without a resource manager the unit is only left without its definition and chains.
    rig.mUnit.createInfoFile();
    EXPECT_EQ(rig.mUnit.getInfoFile(), nullptr);
    EXPECT_EQ(rig.mUnit.getChainNum(), 0u);

    ZeTestFolder folder;
    sResource manager;
    // From here on createInfoFile() finds a manager; its root is a temporary folder, so the test
    // does not depend on installed data.
    manager.setRootDirectory(folder.path().string().c_str());
    rig.mUnit.createInfoFile();
    auto* cloth = zeCast<rClothXml>(rig.mUnit.getInfoFile());
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(cloth->getRefCount(), 1) << "the unit's reference is the only one";
    EXPECT_EQ(cloth->getChainNum(), 0u);
    rig.run(1);
    EXPECT_EQ(rig.mUnit.getChainNum(), 0u);
    // The manager is destroyed before the rig, so the unit gives up its definition while the
    // manager still exists.
    rig.mUnit.setInfoFile(nullptr);
}

TEST_F(ClothUnit, drawingOpensTheUnitsBatchAndAddsNothing) {
    sPrim prim;
    cTrans trans;
    // The index chooses the batch that is read back below.
    trans.setIndex(0);
    ClothRig rig({pinned()});
    rig.run(1);
    rig.mUnit.draw(&trans);
    const sPrim::Batch& batch = prim.getBatch(0);
    EXPECT_EQ(batch.getTrans(), &trans);
    EXPECT_EQ(batch.getKeyBase() & 0xF, 6u);
    // The tag is the unit's address without its lowest six bits, cut to 32 bits, so a batch can be
    // matched to the unit that opened it.
    EXPECT_EQ(batch.getOwnerTag(), u32(reinterpret_cast<uintptr_t>(&rig.mUnit) >> 6));
    EXPECT_EQ(batch.getCount(), 0u);
}

}  // namespace
