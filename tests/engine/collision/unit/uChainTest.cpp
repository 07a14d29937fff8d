/*
 * Builds small chain definitions and models in memory, steps a uChain on them and checks its joint
 * work, its collision work and the world matrices it writes back. Most tests take one path: the
 * model's world matrices are computed, uChain::move() simulates on them, and the result lands in
 * the same matrices. That is why a frame has to start by computing the pose again. Other tests
 * call calcForce(), collide() or the collision pose methods directly, so that one stage can be
 * checked with exact numbers. The global generator gZeRandom feeds the simulation, so tests that
 * compare two runs seed it before each one.
 */
#include "ChainFixtures.h"
#include "ZeFullHeap.h"
#include "ZeGeometry.h"
#include "ZeProperty.h"
#include "ZeRandom.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#if ZE_DX10
namespace {

/// Joints 0-4 in a horizontal row 10 apart from (0, 100, 0).
std::vector<ChainModel::JointDesc> chainRow(u32 count = 5) {
    // A joint is given by its parent's index and its offset from that parent; the root has 0xFF as
    // parent. The offsets add up, so joint 3 stands at (30, 100, 0).
    std::vector<ChainModel::JointDesc> joints = {{0xFF, {0, 100, 0}}};
    for (u32 j = 1; j < count; ++j)
        joints.push_back({u8(j - 1), {10, 0, 0}});
    return joints;
}

/// A chain over joints 0 to n - 1 of `row`: joint 0 fixed, each linked to its neighbours.
ChainDesc rowChain(u32 count = 5) {
    // The lower neighbour is listed first. For five joints, joint 0 lists {1}, joint 2 lists {1,
    // 3} and joint 4 lists {3}. Tests that read per-link arrays such as mLinkType depend on this
    // order of the list.
    ChainDesc chain;
    for (u32 j = 0; j < count; ++j) {
        JointDesc joint;
        joint.mJointNo = j;
        joint.mIsFixed = j == 0;
        if (j > 0)
            joint.mLinks.push_back(u8(j - 1));
        if (j + 1 < count)
            joint.mLinks.push_back(u8(j + 1));
        chain.mJoints.push_back(joint);
    }
    return chain;
}

void setDeltaTime(cUnit& unit, f32 frames) {
    // The frame time is reached by its property name. The result of find() is used without a
    // check, so the unit has to register a property called exactly "mDeltaTime".
    ZePropertyList list;
    unit.registerProperties(list);
    list.find("mDeltaTime")->setF32(frames);
}

/// A unit with its model and definition; releases its own reference of the definition.
struct ChainRig {
    explicit ChainRig(const std::vector<ChainDesc>& chains, u32 jointCount = 5)
        : mModel(chainRow(jointCount)) {
        // The model is assigned before setChain(), which then sets the joints up at once; in the
        // other order set-up would wait for the next move(). After the release the unit holds the
        // one remaining reference.
        rChain* chain = loadResource<rChain>(chainFile(chains));
        mUnit.mpChainModel = &mModel;
        mUnit.setChain(chain);
        chain->release();
    }
    void run(u32 frames) {
        for (u32 i = 0; i < frames; ++i) {
            // move() overwrites the joints' world matrices, so the animated pose is computed again
            // first. Without this the next step would take its own last output for the animation.
            mModel.updateWorldMatrix();
            mUnit.move();
        }
    }
    // Declared before the unit, so it is destroyed after it: the unit's pointer to the model stays
    // valid through the unit's destructor.
    ChainModel mModel;
    uChain mUnit;
};

bool isFiniteMatrix(const ZeMatrix& m) {
    for (const auto& r : m.m) {
        for (f32 v : r) {
            // Rejects NaN as well as both infinities, in any element of the matrix.
            if (!std::isfinite(v))
                return false;
        }
    }
    return true;
}

}  // namespace

TEST(Chain, aHangingChainComesToRestStraightBelowItsRoot) {
    // Seeded before the rig is built, so that any number drawn during set-up is also the same in
    // the second run below.
    gZeRandom.seed(1234);
    ChainRig rig({rowChain()});
    // The row starts horizontal, so the chain first has to swing down and lose its speed; 600
    // frames leave it time to settle before the limits below are checked.
    rig.run(600);
    const uChain::JointWork* work = rig.mUnit.getJointWork(0);
    ASSERT_EQ(rig.mUnit.getJointNum(0), 5u);
    const ZeVector3 root = rig.mModel.jointPos(0);
    for (u32 j = 1; j < 5; ++j) {
        EXPECT_LT(length(work[j].mVelocity), 0.01f) << j;
        EXPECT_NEAR(work[j].mPos.x, root.x, 0.5f) << j;
        EXPECT_NEAR(work[j].mPos.z, root.z, 0.5f) << j;
        // For j = 1 this compares with joint 0, the fixed root, so the whole chain has to descend
        // without a fold.
        EXPECT_LT(work[j].mPos.y, work[j - 1].mPos.y) << j;
        // The write-back puts each joint on its simulated position.
        const ZeVector3 written = rig.mModel.getJoints()[j].mWorldMat.translation();
        EXPECT_NEAR(length(written - work[j].mPos), 0.0f, 1e-3f) << j;
    }

    // The same seed gives the same joints, bit for bit.
    gZeRandom.seed(1234);
    ChainRig again({rowChain()});
    again.run(600);
    // Comparing whole matrices covers the written rotations too, not only the positions, and
    // includes the fixed root.
    for (u32 j = 0; j < 5; ++j)
        EXPECT_EQ(std::memcmp(&again.mModel.getJoints()[j].mWorldMat, &rig.mModel.getJoints()[j].mWorldMat,
                              sizeof(ZeMatrix)),
                  0)
            << j;
}

TEST(Chain, stepEdgeCases) {
    // An all-fixed chain follows the animation and writes nothing.
    ChainDesc fixed = rowChain();
    for (JointDesc& joint : fixed.mJoints)
        joint.mIsFixed = true;
    ChainRig still({fixed});
    // The model moves by 5 along x, so animated joint 3 goes from 30 to 35. Both the work position
    // and the model's matrix have to show it.
    still.mModel.setPos({5, 0, 0});
    still.run(3);
    EXPECT_NEAR(still.mUnit.getJointWork(0)[3].mPos.x, 35.0f, 1e-4f);
    EXPECT_NEAR(still.mModel.jointPos(3).x, 35.0f, 1e-4f);

    // mSolve 0: positions stay, the velocity is damped, the joints are written from the positions.
    ChainRig idle({rowChain()});
    idle.mUnit.mSolve = 0;
    // Cleared so that the velocity check can expect one exact value: 1 becomes 0.9 after a single
    // step.
    idle.mUnit.mRandomDumpingFlag = false;
    // A first frame at the unmoved position gets the start-up carry out of the way; with the model
    // at the origin it amounts to nothing.
    idle.run(1);
    idle.mUnit.getJointWork(0)[2].mVelocity = {1, 0, 0};
    // The animation drops joint 2 to y = 50 while its simulated position stays at 100. Finding 100
    // in the model afterwards therefore proves that the joint was written.
    idle.mModel.setPos({0, -50, 0});
    idle.run(1);
    EXPECT_EQ(idle.mUnit.getJointWork(0)[2].mPos, ZeVector3(20, 100, 0));
    EXPECT_FLOAT_EQ(idle.mUnit.getJointWork(0)[2].mVelocity.x, 0.9f);
    EXPECT_NEAR(idle.mModel.jointPos(2).y, 100.0f, 1e-4f) << "written back over the moved animation";

    // A frame time of 6 steps like 4.
    gZeRandom.seed(7);
    ChainRig four({rowChain()});
    setDeltaTime(four.mUnit, 4.0f);
    four.run(5);
    // Seeded again so that both rigs draw the same numbers. Any difference left would come from
    // the frame time alone, and the comparison is exact.
    gZeRandom.seed(7);
    ChainRig six({rowChain()});
    setDeltaTime(six.mUnit, 6.0f);
    six.run(5);
    for (u32 j = 0; j < 5; ++j)
        EXPECT_EQ(four.mUnit.getJointWork(0)[j].mPos, six.mUnit.getJointWork(0)[j].mPos) << j;
}

TEST(Chain, forcesKeepTheLooseRangeAndTheRestDirection) {
    // Joints 1 and 2 side by side at the same depth, linked to each other.
    ChainModel model({{0xFF, {0, 100, 0}}, {0, {-10, 0, 0}}, {0, {10, 0, 0}}});
    // Each entry holds the joint number, the fixed flag and the links. Joints 1 and 2 both hang
    // from joint 0 and list each other as their second link.
    ChainDesc pair;
    pair.mJoints = {{0, true, {1, 2}}, {1, false, {0, 2}}, {2, false, {0, 1}}};
    rChain* chain = loadResource<rChain>(chainFile({pair}));
    uChain unit;
    unit.mpChainModel = &model;
    unit.setChain(chain);
    chain->release();
    uChain::JointWork* work = unit.getJointWork(0);
    // mLinkType follows the order of the link list: joint 1 lists {0, 2}, so entry 1 is the link
    // to joint 2 and entry 0 the one to its parent.
    ASSERT_EQ(work[1].mLinkType[1], u32(uChain::LinkSibling));
    ASSERT_EQ(work[1].mLinkType[0], u32(uChain::LinkParent));
    // Stretch the sibling link to 1.15 of its 20: inside the band of 0.2, no spring force along x beyond the
    // parent's.
    const f32 parentForce = [&] {
        // This is the baseline with the sibling link at its rest length of 20. Joint 1 is not
        // moved until the last part of the test, so its parent link adds the same force in the
        // calls that follow.
        unit.calcForce(0);
        return work[1].mForce.x;
    }();
    // Joint 1 is at x = -10, so the link is now 23 long. The stretch of 3 is less than the slack
    // of 0.2 x 20 = 4.
    work[2].mPos.x = -10.0f + 23.0f;
    work[2].mPos.y = 100.0f;
    unit.calcForce(0);
    EXPECT_FLOAT_EQ(work[1].mForce.x, parentForce);
    // Past the band only the excess counts: 1.3 x 20 = 26, excess 2 beyond the slack of 4.
    work[2].mPos.x = -10.0f + 26.0f;
    // The force rises by 10 per unit of excess, so an excess of 2 gives 20. It is positive because
    // joint 2 lies on the +x side and pulls joint 1 towards itself.
    unit.calcForce(0);
    EXPECT_NEAR(work[1].mForce.x - parentForce, 2.0f * 10.0f, 1e-3f);

    // A joint on its parent's position keeps its rest direction: the spring pulls along it.
    work[2].mPos = work[1].mPos = work[0].mPos;
    work[1].mVelocity = work[2].mVelocity = ZeVector3();
    unit.calcForce(0);
    EXPECT_TRUE(std::isfinite(work[1].mForce.x));
    EXPECT_LT(work[1].mForce.x, 0.0f) << "pulled back out along -x, its rest direction to the parent's side";
}

TEST(Chain, oneFrameDrawsThreePlusOneNumbersPerJoint) {
    gZeRandom.seed(99);
    ChainRig rig({rowChain()});
    rig.mUnit.mExforceFlag = true;
    rig.mUnit.mRandomExforce = {1, 1, 1};
    rig.mModel.updateWorldMatrix();
    // Copied after set-up and just before the move, so that only the numbers drawn by move()
    // itself are counted.
    ZeRandom expected = gZeRandom;
    rig.mUnit.move();
    // Five joints at four numbers each make 20 draws, the fixed root included. One draw more or
    // less in move() would leave the two generators at different places, and the next numbers
    // would differ.
    for (u32 i = 0; i < 5 * 4; ++i)
        expected.next();
    EXPECT_EQ(gZeRandom.next(), expected.next());
}

TEST(Chain, setUpRestartAndReplacing) {
    ChainModel model(chainRow());
    rChain* chain = loadResource<rChain>(chainFile({rowChain()}));
    uChain unit;
    // No model is assigned yet, so the unit only takes its reference: one for the test and one for
    // the unit make 2.
    unit.setChain(chain);
    EXPECT_EQ(chain->getRefCount(), 2);
    EXPECT_EQ(unit.getJointNum(0), 0u) << "no model yet";
    // Assigning the field does nothing by itself; the unit notices the model during move().
    unit.mpChainModel = &model;
    unit.move();
    ASSERT_EQ(unit.getJointNum(0), 5u) << "set up at the next move";
    EXPECT_EQ(unit.mpPrevModel, &model);

    // The first move after creation carries free joints by the model's whole position.
    uChain carried;
    carried.mTransApplyWorld = false;
    // With no solver iterations, no force moves the joints, so a change in z comes from the carry
    // alone.
    carried.mSolve = 0;
    carried.mpChainModel = &model;
    carried.setChain(chain);
    EXPECT_EQ(carried.getJointNum(0), 5u) << "set up at once";
    model.setPos({0, 0, 30});
    model.updateWorldMatrix();
    carried.move();
    EXPECT_NEAR(carried.getJointWork(0)[3].mPos.z, 60.0f, 1e-4f) << "set up on the pose at 30, carried by 30";
    // The model moves by 35 - 30 = 5 this time, which takes joint 3 from 60 to 65.
    model.setPos({0, 0, 35});
    model.updateWorldMatrix();
    carried.move();
    EXPECT_NEAR(carried.getJointWork(0)[3].mPos.z, 65.0f, 1e-4f) << "then by each frame's movement";

    // Restart puts the joints back on the animated pose with zero velocity.
    unit.getJointWork(0)[4].mPos = {1, 2, 3};
    unit.getJointWork(0)[4].mVelocity = {1, 2, 3};
    ZePropertyList list;
    unit.registerProperties(list);
    list.find("Restart")->callEvent();
    // The expected value is the model's matrix as it stands. No updateWorldMatrix() comes between
    // carried.move() and the restart, so both sides refer to the same pose.
    EXPECT_EQ(unit.getJointWork(0)[4].mPos, model.jointPos(4));
    EXPECT_EQ(unit.getJointWork(0)[4].mVelocity, ZeVector3());

    // Replacing the definition releases the old one once and resizes the arrays.
    ChainDesc shorter = rowChain(3);
    rChain* other = loadResource<rChain>(chainFile({shorter, rowChain(4)}));
    unit.setChain(other);
    other->release();
    // The count was 3, held by the test, `unit` and `carried`. Replacing takes off one, clearing
    // `carried` takes off another, and the test's own release() then drops the last.
    EXPECT_EQ(chain->getRefCount(), 2) << "the other unit keeps its reference";
    EXPECT_EQ(unit.getChainInfoNum(), 2u);
    EXPECT_EQ(unit.getJointNum(0), 3u);
    EXPECT_EQ(unit.getJointNum(1), 4u);
    carried.setChain(nullptr);
    EXPECT_EQ(chain->getRefCount(), 1);
    chain->release();

    // Restart without a model does nothing.
    uChain lone;
    lone.restart();
    EXPECT_EQ(lone.getChainInfoNum(), 0u);
}

TEST(Chain, faultyChainsStayAnimatedWhileTheOthersSimulate) {
    ChainDesc missingJoint = rowChain(3);
    // The model has joints 0 to 4, so number 40 does not exist in it.
    missingJoint.mJoints[2].mJointNo = 40;
    ChainDesc strayLink = rowChain(3);
    // Links are joint numbers. Joint 4 exists in the model, but this chain holds only joints 0 to
    // 2, so the link leads out of the chain.
    strayLink.mJoints[1].mLinks.push_back(4);
    ChainDesc massless = rowChain(3);
    massless.mJoints[1].mMass = 0.0f;
    ChainDesc negative = rowChain(3);
    negative.mJoints[2].mMass = -1.0f;
    std::string file = chainFile({missingJoint, strayLink, massless, negative, rowChain()});
    // A sixth chain whose records start past the block, and a seventh with more joints than the block holds.
    const u32 headers[2] = {1u | (0x3FFFFu << 8), 200u | (4u << 8)};
    // The first 16 bytes are the file header, which is written anew below because the chain count
    // and the block size change.
    std::string data = file.substr(16);
    std::string extra(8, '\0');
    std::memcpy(extra.data(), headers, 8);
    // The offsets of the first five chains' records move by the two new header words.
    std::vector<u32> words(5);
    std::memcpy(words.data(), data.data(), 20);
    for (u32& word : words)
        word += 8u << 8;
    std::memcpy(data.data(), words.data(), 20);
    // The five original header words fill 20 bytes. The new ones go directly behind them, in front
    // of the joint records.
    data = data.substr(0, 20) + extra + data.substr(20);
    const u32 header[4] = {rChain::kMagic, 0, 7, u32(data.size())};
    file = std::string(reinterpret_cast<const char*>(header), 16) + data;

    ChainModel model(chainRow());
    rChain* chain = loadResource<rChain>(file);
    uChain unit;
    unit.mpChainModel = &model;
    unit.setChain(chain);
    chain->release();
    // Faulty chains still count and keep their index, so the good one is found at 4 with its five
    // joints while the others have none.
    ASSERT_EQ(unit.getChainInfoNum(), 7u);
    for (u32 c = 0; c < 7; ++c)
        EXPECT_EQ(unit.getJointNum(c), c == 4 ? 5u : 0u) << "chain " << c;
    for (u32 frame = 0; frame < 30; ++frame) {
        model.updateWorldMatrix();
        unit.move();
        for (u32 j = 0; j < 5; ++j)
            ASSERT_TRUE(isFiniteMatrix(model.getJoints()[j].mWorldMat));
    }
    // Joint 4 starts at y = 100, so falling below 99 shows that the faulty chains did not stop
    // this one.
    EXPECT_LT(model.jointPos(4).y, 99.0f) << "the good chain swings";
}

TEST(Chain, deferredChainsAreWrittenInTheLastChainsPass) {
    struct Case {
        u32 mFirst;
        u32 mSecond;
        bool mIsFirstWritten;
    };
    // Only the first chain's joint 2 is looked at. It is written when the second chain carries the
    // flag, and not when the first one does.
    const Case cases[] = {{0, uChain::ChainDeferred, true}, {uChain::ChainDeferred, 0, false}};
    for (const Case& c : cases) {
        // Two chains over joints 0-2 and 0, 3, 4 of a row with a branch at joint 0.
        ChainModel model(
            {{0xFF, {0, 100, 0}}, {0, {10, 0, 0}}, {1, {10, 0, 0}}, {0, {-10, 0, 0}}, {3, {-10, 0, 0}}});
        ChainDesc first = rowChain(3);
        first.mFlags = c.mFirst;
        ChainDesc second;
        second.mFlags = c.mSecond;
        second.mJoints = {{0, true, {3}}, {3, false, {0, 4}}, {4, false, {3}}};
        rChain* chain = loadResource<rChain>(chainFile({first, second}));
        uChain unit;
        unit.mpChainModel = &model;
        unit.setChain(chain);
        chain->release();
        // Without solver iterations the position set by hand below survives the move and can be
        // recognised in the model.
        unit.mSolve = 0;
        unit.move();
        // The animated joint 2 is at (20, 100, 0), so a joint left unwritten stays 20 away from
        // this position, far beyond the tolerance.
        unit.getJointWork(0)[2].mPos = {20, 80, 0};
        unit.move();
        EXPECT_EQ(length(model.jointPos(2) - ZeVector3(20, 80, 0)) < 1e-3f, c.mIsFirstWritten) << c.mFirst;
    }
}

TEST(Chain, aFullMotionBlendGivesTheAnimatedRotationsAtRestLength) {
    ChainRig rig({rowChain()});
    rig.mUnit.mMotionBlendRatio = 1.0f;
    rig.run(20);
    for (u32 j = 1; j < 5; ++j) {
        const ZeMatrix& parent = rig.mModel.getJoints()[j - 1].mWorldMat;
        EXPECT_NEAR(parent.m[0][0], 1.0f, 1e-4f) << "animated rotation of joint " << j - 1;
        // The joint has to sit 10 straight below its parent, the length of its offset (10, 0, 0),
        // although the parent's matrix is not turned.
        const ZeVector3 placed = rig.mModel.jointPos(j) - parent.translation();
        EXPECT_NEAR(placed.y, -10.0f, 1e-3f) << j;
        EXPECT_NEAR(placed.x, 0.0f, 1e-3f) << j;
    }
}
#endif

#if ZE_DX10
namespace {

/// Joint 0 fixed at (0, 100, 0), joint 1 free at (10, 100, 0), radius 1, in the given collision mode.
struct CollisionRig {
    // Both joints get the same mode bits. The model serves as chain model and collision model
    // alike, so shapes can ride the joints they are tested against.
    CollisionRig(u32 modeBits, const std::vector<ShapeDesc>& shapes) : mModel(chainRow(2)) {
        ChainDesc chain = rowChain(2);
        for (JointDesc& joint : chain.mJoints)
            joint.mModeBits = modeBits;
        rChain* definition = loadResource<rChain>(chainFile({chain}));
        rChainCol* collision = loadResource<rChainCol>(collisionFile(shapes));
        mUnit.mpChainModel = &mModel;
        mUnit.mpColModel = &mModel;
        mUnit.setChain(definition);
        mUnit.setCollision(collision);
        definition->release();
        collision->release();
    }
    // Looked up at each call rather than stored, because setChain() can replace the array, as one
    // of the tests below does.
    uChain::JointWork& joint(u32 j) { return mUnit.getJointWork(0)[j]; }
    ChainModel mModel;
    uChain mUnit;
};

}  // namespace

TEST(ChainCollision, aSphereOverALinkPushesTheJointOrCorrectsBothForces) {
    // The sphere's centre is 1.5 above the link. The radii add up to 2, so the overlap is 0.5 and
    // the push goes straight down: y goes from 100 to 99.5 and the velocity becomes -0.5.
    const ShapeDesc sphere{uChain::ShapeSphere, {5, 101.5f, 0}, {}, 1.0f};
    CollisionRig push(uChain::JointCapsuleMode, {sphere});
    ASSERT_TRUE(push.mUnit.isCollisionEnable());
    push.mUnit.collide(0);
    EXPECT_NEAR(push.joint(1).mPos.y, 99.5f, 1e-4f);
    EXPECT_NEAR(push.joint(1).mVelocity.y, -0.5f, 1e-4f);
    EXPECT_EQ(push.joint(0).mPos, ZeVector3(0, 100, 0)) << "fixed joints are not tested";

    CollisionRig correct(uChain::JointCapsuleMode, {sphere});
    // With the flag off, contact changes forces and leaves positions alone. The upward 2 on joint
    // 1 is replaced by -0.5. That change of -2.5 is also added to joint 0, although it is fixed.
    correct.mUnit.mForceRevise = false;
    correct.joint(1).mForce = {0, 2, 0};
    correct.mUnit.collide(0);
    EXPECT_EQ(correct.joint(1).mPos, ZeVector3(10, 100, 0));
    EXPECT_NEAR(correct.joint(1).mForce.y, -0.5f, 1e-4f) << "the normal part replaced by the overlap";
    EXPECT_NEAR(correct.joint(0).mForce.y, -0.5f - 2.0f, 1e-4f) << "and the linked joint gets the change";

    // A link listed only by the joint with the lower number is never tested.
    CollisionRig oneWay(uChain::JointCapsuleMode, {sphere});
    ChainDesc chain = rowChain(2);
    // Joint 1, the higher number, no longer lists the link. Joint 0 is made free and still lists
    // it, so it could be moved if its own entry were enough for a test.
    chain.mJoints[1].mLinks.clear();
    chain.mJoints[1].mModeBits = chain.mJoints[0].mModeBits = uChain::JointCapsuleMode;
    chain.mJoints[0].mIsFixed = false;
    rChain* definition = loadResource<rChain>(chainFile({chain}));
    oneWay.mUnit.setChain(definition);
    definition->release();
    oneWay.mUnit.collide(0);
    EXPECT_EQ(oneWay.joint(0).mPos, ZeVector3(0, 100, 0));
}

TEST(ChainCollision, sphereModeMeetsSphereObstaclesOnlyThroughTheSweep) {
    // The centres are 0.5 apart and the radii add up to 2, a deep overlap, yet with no movement on
    // either side the sweep finds no contact.
    CollisionRig resting(0, {{uChain::ShapeSphere, {10.5f, 100, 0}, {}, 1.0f}});
    resting.mUnit.collide(0);
    EXPECT_EQ(resting.joint(1).mPos, ZeVector3(10, 100, 0)) << "a resting joint inside a resting sphere";

    CollisionRig moving(0, {{uChain::ShapeSphere, {14.5f, 100, 0}, {}, 1.0f}});
    // The joint would travel from 10 to 14. It touches the sphere at 14.5 when the centres are 2
    // apart, at x = 12.5, so 2.5 of the travel of 4 is used.
    moving.joint(1).mVelocity = {4, 0, 0};
    moving.mUnit.collide(0);
    EXPECT_NEAR(moving.joint(1).mPos.x, 12.5f, 1e-3f) << "moved by its travel up to the touch";

    // Boxes and capsules take the plain overlap; planes and unknown kinds never touch.
    struct Case {
        ShapeDesc mShape;
        bool mIsHit;
    };
    // The box and the capsule both reach down to y = 100.5, while the joint reaches up to 101, so
    // they overlap it by 0.5 and push it down. The other two are placed right at the joint, where
    // any test for them would find contact.
    const Case cases[] = {
        {{uChain::ShapeBox, {10, 101.5f, 0}, {2, 2, 2}}, true},
        {{uChain::ShapeCapsule, {5, 101.5f, 0}, {15, 101.5f, 0}, 1.0f}, true},
        {{uChain::ShapePlane, {10, 100, 0}, {0, 1, 0}}, false},
        {{7, {10, 100, 0}, {0, 1, 0}, 5.0f}, false},
    };
    for (const Case& c : cases) {
        CollisionRig rig(0, {c.mShape});
        rig.mUnit.collide(0);
        EXPECT_EQ(rig.joint(1).mPos.y < 99.999f, c.mIsHit) << c.mShape.mKind;
        // Having a geometry object and being hit are separate: kinds up to 3 get one, kind 7 gets
        // none.
        EXPECT_EQ(rig.mUnit.getCollisionWork(0)->mpGeom != nullptr, c.mShape.mKind <= 3);
    }
}

TEST(ChainCollision, withoutRoomForItsShapesTheChainMeetsNothing) {
    CollisionRig rig(0, {{uChain::ShapeSphere, {10.5f, 100, 0}, {}, 1.0f},
                         {uChain::ShapeCapsule, {5, 101.5f, 0}, {15, 101.5f, 0}, 1.0f},
                         {uChain::ShapeBox, {10, 101.5f, 0}, {2, 2, 2}},
                         {uChain::ShapePlane, {10, 100, 0}, {0, 1, 0}}});
    {
        // The geometry heap is full only within this block, so setting the shapes up again fails
        // for all four. collide() then has to pass over entries without geometry, though the box
        // and capsule would otherwise push the joint.
        ZeFullHeap full(ZeHeapSlot::Geom);
        rig.mUnit.setupCollision();
    }
    for (u32 i = 0; i < 4; ++i)
        EXPECT_EQ(rig.mUnit.getCollisionWork(i)->mpGeom, nullptr) << i;
    rig.mUnit.collide(0);
    EXPECT_EQ(rig.joint(1).mPos, ZeVector3(10, 100, 0));
}

TEST(ChainCollision, attachedShapesFollowTheirJointsAndLoseAKilledModel) {
    CollisionRig rig(0, {{uChain::ShapeBox, {0, 0, 0}, {2, 2, 2}, 0.0f, 1, 1},
                         {uChain::ShapeCapsule, {0, 0, 0}, {0, 10, 0}, 1.0f, 1, 1}});
    ChainModel& model = rig.mModel;
    // Turn joint 1 by 90 degrees about z: the box keeps its axes, the capsule turns over the iterations.
    const f32 s = std::sqrt(0.5f);
    // A quaternion (0, 0, sin 45, cos 45) turns by 90 degrees about z. The world matrices have to
    // be computed before updateCollisionPose() reads them.
    model.getJoints()[1].mQuat = {0, 0, s, s};
    model.updateWorldMatrix();
    rig.mUnit.mSolve = 2;
    // The new pose is captured once and then spread over the iterations: with mSolve at 2 each
    // advance covers a share of 0.5, so the y axis leans 45 degrees after one call and 90 after
    // two.
    rig.mUnit.updateCollisionPose(0.5f);
    rig.mUnit.advanceCollisionPose();
    const uChain::CollisionWork& capsule = *rig.mUnit.getCollisionWork(1);
    EXPECT_NEAR(capsule.mRate, 0.5f, 1e-6f);
    const ZeVector3 halfway = transformVector({0, 1, 0}, capsule.mMatrix);
    EXPECT_NEAR(halfway.x, -std::sin(0.7853982f), 1e-4f) << "45 degrees after the first of two iterations";
    rig.mUnit.advanceCollisionPose();
    EXPECT_NEAR(transformVector({0, 1, 0}, capsule.mMatrix).x, -1.0f, 1e-4f);
    // The cast relies on shape 0 being the box. Its size of 2 gives a minimum of -1 about its own
    // centre, the same after the turn.
    const ZeGeomAABB& box = *static_cast<const ZeGeomAABB*>(rig.mUnit.getCollisionWork(0)->mpGeom);
    EXPECT_EQ(box.mAABB.min, ZeVector3(-1, -1, -1)) << "the box is only ever moved";

    // Both pointers name this model, so one move has to clear both. The moves after it then run
    // without any model.
    model.setState(cUnit::StateDying);
    rig.mUnit.move();
    EXPECT_EQ(rig.mUnit.mpColModel, nullptr);
    EXPECT_EQ(rig.mUnit.mpChainModel, nullptr);
    rig.mUnit.setCollision(nullptr);
    rig.mUnit.move();
    EXPECT_FALSE(rig.mUnit.isCollisionEnable());
}
TEST(ChainCollision, aSphereObstacleMovingIntoARestingJointTouchesBeforeTheyOverlap) {
    // The obstacle rides joint 0 of its own model from x = 20 to x = 13 in one capture; the joint rests at
    // x = 10 with radius 1, so they first touch when the obstacle reaches x = 12.
    CollisionRig rig(0, {{uChain::ShapeSphere, {0, 0, 0}, {}, 1.0f, 1, 0}});
    ChainModel body({{0xFF, {20, 100, 0}}});
    rig.mUnit.mpColModel = &body;
    rig.mUnit.updateCollisionPose(1.0f);
    body.setPos({-7, 0, 0});
    body.updateWorldMatrix();
    // The movement is the difference between two captures: the first put the obstacle at 20, this
    // one at 13, which gives -7.
    rig.mUnit.updateCollisionPose(1.0f);
    rig.mUnit.advanceCollisionPose();
    EXPECT_EQ(rig.mUnit.getCollisionWork(0)->mTransMove, ZeVector3(-7, 0, 0));
    rig.mUnit.mForceRevise = false;
    rig.joint(1).mForce = {-5, 1, 0};
    rig.mUnit.collide(0);
    // At first touch there is no overlap, so the -5 along the contact normal becomes 0, while the
    // 1 across it stays.
    EXPECT_NEAR(rig.joint(1).mForce.x, 0.0f, 1e-4f) << "the normal part of the force is replaced";
    EXPECT_NEAR(rig.joint(1).mForce.y, 1.0f, 1e-4f);

    // Standing still at x = 13 the obstacle does not reach the joint.
    rig.mUnit.updateCollisionPose(1.0f);
    rig.mUnit.advanceCollisionPose();
    rig.joint(1).mForce = {-5, 1, 0};
    rig.mUnit.collide(0);
    EXPECT_EQ(rig.joint(1).mForce.x, -5.0f);
}
#endif
