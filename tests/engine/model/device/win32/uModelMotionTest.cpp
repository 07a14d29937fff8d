/*
 * Tests how a unit plays motions on its joints: the clock, layer blending, cross-fades, root
 * motion and mirroring, then the world matrices and bounds that follow from the pose. A first
 * group works on bare joints and units without motion data, to check the matrix rules in
 * isolation. The rest share one model and one motion list, built in memory by the helpers at the
 * top, and most of them set a motion on a layer, call move() and read back the layer, the joints
 * or the unit. Expected values come from the constants given to those helpers, so a change to the
 * shared model or list affects many tests at once.
 */
#include "FwTestMain.h"
#include "ModelUnitTestSupport.h"
#include "ZeCubic.h"
#include "rFurTable.h"
#include "sUnit.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <random>

namespace {

using motion_file::EntryDesc;
using motion_file::TrackDesc;

// The translation goes into row 3, so points are row vectors and a child's matrix is multiplied by
// its parent's on the right.
ZeMatrix placed(const ZeQuaternion& q, const ZeVector3& t) {
    ZeMatrix m = quatToMatrix(q);
    m.setRow(3, t, 1.0f);
    return m;
}

bool vectorsClose(const ZeVector3& a, const ZeVector3& b, f32 tolerance = 1e-4f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
           std::fabs(a.z - b.z) <= tolerance;
}

// Compares bits, so q and -q differ although they are the same rotation, and so do 0 and -0. It
// suits results that must be exact.
bool sameQuat(const ZeQuaternion& a, const ZeQuaternion& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

testing::AssertionResult matrixNear(const ZeMatrix& a, const ZeMatrix& b, f32 tolerance = 1e-4f) {
    for (u32 r = 0; r < 4; ++r) {
        for (u32 c = 0; c < 4; ++c) {
            if (std::fabs(a.m[r][c] - b.m[r][c]) > tolerance)
                return testing::AssertionFailure()
                       << "element " << r << "," << c << ": " << a.m[r][c] << " vs " << b.m[r][c];
        }
    }
    return testing::AssertionSuccess();
}

/// Per-frame vector samples (kind 1).
TrackDesc vectorTrack(u8 usage, u8 jointNo, const std::vector<ZeVector3>& values, const ZeVector3& end,
                      f32 weight = 1.0f) {
    TrackDesc t;
    t.mKind = 1;
    t.mUsage = usage;
    t.mJointNo = jointNo;
    t.mWeight = weight;
    t.mKeys = motion_file::samples(values);
    t.mEnd = {end.x, end.y, end.z, 0.0f};
    return t;
}

/// A constant vector (kind 2).
TrackDesc constVector(u8 usage, u8 jointNo, const ZeVector3& value, f32 weight = 1.0f, u8 jointType = 2) {
    TrackDesc t = vectorTrack(usage, jointNo, {value}, value, weight);
    t.mKind = 2;
    t.mJointType = jointType;
    return t;
}

/// A constant rotation (kind 4) of a unit quaternion with w ≥ 0.
TrackDesc constRotation(u8 usage, u8 jointNo, const ZeQuaternion& q, f32 weight = 1.0f, u8 jointType = 2) {
    TrackDesc t;
    t.mKind = 4;
    t.mUsage = usage;
    t.mJointNo = jointNo;
    t.mJointType = jointType;
    t.mWeight = weight;
    // The key holds just x, y and z and so cannot carry the sign of w, which is why the input
    // needs w ≥ 0. All four components go into the end value.
    t.mKeys = motion_file::samples({ZeVector3(q.x, q.y, q.z)});
    t.mEnd = {q.x, q.y, q.z, q.w};
    return t;
}

const ZeQuaternion kBindTurn = axisAngle({0, 1, 0}, kZeHalfPi);

/// Six joints numbered 0 to 5: 0 at the root, 1 and 2 a mirrored pair under 0 (1 turned a quarter about Y in
/// its bind pose), then 3, 4, 5 in a chain under 1.
ModelDesc chainModel() {
    ModelDesc d;
    // The first three arguments are the joint's number, parent and mirror partner, 0xFF standing
    // for none. The last is the radius, which the bounds test repeats in its own table and has to
    // match.
    d.mJoints = {
        modelJoint(0, 0xFF, 0xFF, {0, 1, 0}, 1.0f, 1.0f), modelJoint(1, 0, 2, {1, 2, 0}, 1.0f, 0.5f),
        modelJoint(2, 0, 1, {-1, 2, 0}, 1.0f, 0.5f),      modelJoint(3, 1, 0xFF, {0, 3, 0}, 1.0f, 0.25f),
        modelJoint(4, 3, 0xFF, {0, 3, 0}, 1.0f, 0.25f),   modelJoint(5, 4, 0xFF, {0, 3, 0}, 1.0f, 0.25f)};
    for (const cModelData::Joint& j : d.mJoints) {
        const ZeVector3 offset(j.mOffset[0], j.mOffset[1], j.mOffset[2]);
        d.mLocal.push_back(placed(j.mNo == 1 ? kBindTurn : ZeQuaternion::identity(), offset));
        d.mInverse.push_back(ZeMatrix::identity());
        // Number and index are the same here, so tests can use a joint's number directly as an
        // index into getJoints().
        d.mJointMap[j.mNo] = j.mNo;
    }
    addPaletteAndPrimitive(d, kTechnique);
    return d;
}

/// One material and primitive, no joints, a sphere and box off the origin.
ModelDesc rigidBoundedModel() {
    ModelDesc d;
    d.mMaterials.push_back(modelMaterial(kTechnique, 0, 2));
    d.mPrimitives.push_back(modelPrimitive(3, 0, 0, 4, 0, 3));
    d.mVertex[0].assign(4 * 32, 0x22);
    d.mIndices = {0, 1, 2, 3};
    d.mVertexNum = 4;
    const f32 sphere[4] = {1, 2, 3, 4};
    std::memcpy(d.mSphere, sphere, sizeof(sphere));
    const f32 lo[3] = {-1, 0, -2}, hi[3] = {1, 4, 2};
    std::memcpy(d.mBoxMin, lo, sizeof(lo));
    std::memcpy(d.mBoxMax, hi, sizeof(hi));
    return d;
}

// A loop frame of -1 makes the motion stop at its end; 0 or more is the frame where it continues.
EntryDesc entry(u32 frameNum, s32 loopFrame, std::vector<TrackDesc> tracks = {}) {
    EntryDesc e;
    e.mFrameNum = frameNum;
    e.mLoopFrame = loopFrame;
    e.mBaseTrans = {0, 0, 0};
    e.mTracks = std::move(tracks);
    return e;
}

const ZeQuaternion kPoseTurn = axisAngle({0, 1, 0}, 0.5f);
const ZeQuaternion kRootTurn = axisAngle({0, 1, 0}, 0.3f);
const ZeQuaternion kLayerTurn = axisAngle({1, 0, 0}, kZeHalfPi);

// The values index the list built by motions(), so a new motion needs an entry here and a longer
// list there. They work unchanged as motion numbers because makeUnit() attaches the list at slot
// 0; a list at slot 1 starts at 0x100.
enum MotionNo : u32 {
    MotWalk,          // looping at 10 of 40, the root 1 forward per frame
    MotPose,          // joints 1 and 2 and the root held
    MotLayer,         // joint 1 turned, moved and scaled, weight 1
    MotLayerZero,     // the same with weight 0
    MotSequence,      // spans 1, 2, 4 of lengths 5, 5, 10
    MotOneFrame,      // one frame, looping
    MotLoopAtEnd,     // loop frame = frame count
    MotNoFrames,      // frame count 0
    MotMissingJoint,  // a track on joint 99, one on joint 1
    MotAbsent,        // an empty slot
    MotTracks,        // per-frame tracks on every joint
};

std::vector<EntryDesc> motions() {
    std::vector<EntryDesc> list(11);
    std::vector<ZeVector3> walk;
    for (u32 f = 0; f < 40; ++f)
        walk.push_back({0, 0, f32(f)});
    // The samples run from z 0 to 39 and the track ends at 10, the value at loop frame 10. The
    // base translation of 30 is the distance covered by one loop, 40 - 10, so 10 + 30 = 40 follows
    // 39 and the walk has no jump.
    list[MotWalk] = entry(40, 10, {vectorTrack(rMotion::UsageRootTranslation, 0, walk, {0, 0, 10})});
    list[MotWalk].mBaseTrans = {0, 0, 30};
    list[MotPose] = entry(20, -1,
                          {constRotation(rMotion::UsageRotation, 1, kLayerTurn),
                           constVector(rMotion::UsageTranslation, 1, {0, 4, 0}),
                           constVector(rMotion::UsageTranslation, 2, {1, 2, 3}),
                           constRotation(rMotion::UsageRotation, 2, kPoseTurn),
                           constVector(rMotion::UsageRootTranslation, 0, {4, 0, 0}),
                           constRotation(rMotion::UsageRootRotation, 0, kRootTurn)});
    // Both motions carry the same values and differ in track weight alone, so any difference in
    // the result comes from the weight.
    for (u32 i : {u32(MotLayer), u32(MotLayerZero)}) {
        const f32 w = i == MotLayer ? 1.0f : 0.0f;
        list[i] = entry(20, -1,
                        {constRotation(rMotion::UsageRotation, 1, ZeQuaternion::identity(), w),
                         constVector(rMotion::UsageTranslation, 1, {0, 8, 0}, w),
                         constVector(rMotion::UsageScale, 1, {3, 3, 3}, w)});
    }
    list[MotSequence] = entry(20, -1);
    // The lengths add up to the 20 frames: bit 0x1 covers frames 0 to 4, 0x2 covers 5 to 9 and 0x4
    // covers 10 to 19.
    list[MotSequence].mSequence[0].mEntries = {{0x1, 5}, {0x2, 5}, {0x4, 10}};
    list[MotOneFrame] = entry(1, 0);
    list[MotLoopAtEnd] = entry(10, 10);
    list[MotNoFrames] = entry(0, 0);
    // The first and last tracks name joint 99, which the chain model lacks; the one between them
    // must still play.
    list[MotMissingJoint] = entry(20, -1,
                                  {constVector(rMotion::UsageTranslation, 99, {9, 9, 9}),
                                   constVector(rMotion::UsageTranslation, 1, {0, 5, 0}),
                                   constVector(rMotion::UsageRootTranslation, 99, {0, 0, 2})});
    list[MotAbsent].mIsPresent = false;
    std::vector<TrackDesc> tracks;
    for (u8 j = 0; j < 6; ++j) {
        std::vector<ZeVector3> rotations, translations;
        for (u32 f = 0; f < 16; ++f) {
            // The largest angle is 0.1 * (15 + 5) = 2 radians, so w = cos(1) is still positive and
            // can be left out of the samples.
            const ZeQuaternion q = axisAngle(normalize(ZeVector3(1.0f, f32(j), 0.5f)), 0.1f * f32(f + j));
            rotations.push_back({q.x, q.y, q.z});
            translations.push_back({f32(j), 0.25f * f32(f), 1.0f});
        }
        TrackDesc rotation = vectorTrack(rMotion::UsageRotation, j, rotations, {0, 0, 0});
        // vectorTrack() marks the track as kind 1, but these samples are rotations, so kind and
        // end value are replaced.
        rotation.mKind = 3;
        rotation.mEnd = {0, 0, 0, 1};
        tracks.push_back(rotation);
        tracks.push_back(vectorTrack(rMotion::UsageTranslation, j, translations, {f32(j), 4, 1}));
    }
    tracks.push_back(vectorTrack(rMotion::UsageRootTranslation, 0, std::vector<ZeVector3>(16, {0, 0, 0.5f}),
                                 {0, 0, 0.5f}));
    list[MotTracks] = entry(16, 0, tracks);
    return list;
}

/// A unit with joints of its own and no model, for the joint pass alone.
class BareUnit : public uModel {
public:
    explicit BareUnit(u32 jointNum) {
        // zeAlloc() returns raw memory, so each joint has to be constructed in place before the
        // unit uses it.
        mpJoint = static_cast<Joint*>(zeAlloc(ZeHeapSlot::Unit, sizeof(Joint) * jointNum, 32));
        for (u32 j = 0; j < jointNum; ++j)
            new (&mpJoint[j]) Joint();
        mJointNum = jointNum;
    }
};

/// Records what its joint and the next joint hold when it is called.
class ProbeConstraint : public uModel::Constraint {
public:
    // Takes copies, because both matrices may change after the call. It reads joint 1, so the unit
    // needs at least two joints.
    void apply(uModel::Joint& joint, uModel& model) override {
        mOwn = joint.mWorldMat;
        mNext = model.getJoints()[1].mWorldMat;
        mpJoint = &joint;
    }
    ZeMatrix mOwn, mNext;
    const uModel::Joint* mpJoint = nullptr;
};

ZeMatrix scaling(f32 s) {
    ZeMatrix m = ZeMatrix::identity();
    for (u32 i = 0; i < 3; ++i)
        m.m[i][i] = s;
    return m;
}

}  // namespace

TEST(ModelUnitJoint, setMatrixTakesTheTraceBranchesAndRoundTrips) {
    uModel::Joint joint;
    joint.setMatrix(placed(ZeQuaternion::identity(), {1, 2, 3}));
    EXPECT_TRUE(sameQuat(joint.mQuat, ZeQuaternion(0, 0, 0, 1)));
    EXPECT_EQ(joint.mTrans, ZeVector3(1, 2, 3));
    // 180 degrees about Y: trace -1, the largest diagonal element is m11.
    ZeMatrix half = ZeMatrix::identity();
    half.m[0][0] = -1.0f;
    half.m[2][2] = -1.0f;
    // Here the usual formula, which divides by a root of trace + 1, would divide by zero, so this
    // input needs the branch for the largest diagonal element.
    joint.setMatrix(half);
    EXPECT_TRUE(sameQuat(joint.mQuat, ZeQuaternion(0, 1, 0, 0)));

    // A fixed seed gives the same quaternions on each run, so a failing index can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<f32> unit(-1.0f, 1.0f);
    for (u32 i = 0; i < 50; ++i) {
        const ZeQuaternion q =
            normalize(ZeQuaternion(unit(random), unit(random), unit(random), unit(random)));
        const ZeVector3 t(unit(random) * 10, unit(random) * 10, unit(random) * 10);
        joint.setQuat(ZeVector4(q.x, q.y, q.z, q.w));
        joint.mTrans = t;
        ZeMatrix m;
        joint.getMatrix(m);
        uModel::Joint back;
        back.setMatrix(m);
        // The rebuilt quaternion may come back as -q, so rotations are compared here and not
        // components. The translation is merely copied and must match exactly.
        EXPECT_TRUE(sameRotation(back.mQuat, q)) << i;
        EXPECT_EQ(back.mTrans, t);
    }
}

TEST(ModelUnitWorld, cullFlagsClassifyTheWorldMatrixAndKeepTheLevel) {
    struct Case {
        const char* what;
        ZeQuaternion quat;
        ZeVector3 scale;
        u32 flags;
    };
    // 0x200 stands for a rotation and 0x100 for a scale other than 1; a single scaled axis, as in
    // the last case, is enough.
    const Case cases[] = {
        {"identity", ZeQuaternion::identity(), {1, 1, 1}, 0},
        {"pure rotation", axisAngle({0, 0, 1}, 0.4f), {1, 1, 1}, 0x200},
        {"uniform scale 2", ZeQuaternion::identity(), {2, 2, 2}, 0x100},
        {"both", axisAngle({1, 0, 0}, 1.0f), {1, 3, 1}, 0x300},
    };
    for (const Case& c : cases) {
        uModel unit;
        // Both flags are set beforehand along with level 1, so the update has to clear stale flags
        // as well as set new ones, and must keep the low bits.
        unit.getRenderInfo().mVFCullLevel = 0x301;
        unit.setQuat(c.quat);
        unit.setScale(c.scale);
        unit.setPos({4, 5, 6});
        const ZeVector4 sphere = unit.getBoundingSphereVector();
        unit.getRenderInfo().mMotionBlurWait = 7;
        unit.updateLocalMatrix();
        unit.updateWorldMatrix();
        EXPECT_EQ(unit.getRenderInfo().mVFCullLevel, 0x01 | c.flags) << c.what;
        EXPECT_EQ(unit.getRenderInfo().mMotionBlurWait, 2u) << c.what;
        // The previous matrix receives what the world matrix held before the update, which is
        // identity for a new unit.
        EXPECT_TRUE(matrixNear(unit.getPrevWorldMatrix(), ZeMatrix::identity())) << c.what;
        EXPECT_EQ(unit.getWorldMatrix(-1)->translation(), ZeVector3(4, 5, 6)) << c.what;
        // A unit without a model has nothing to compute bounds from, so its sphere must keep its
        // old bits.
        EXPECT_EQ(std::memcmp(&sphere, &unit.getBoundingSphereVector(), sizeof(sphere)), 0) << c.what;
    }
}

TEST(ModelUnitWorld, scaleModeCarriesJointScalesAlongTheChildsAxes) {
    for (bool scaleMode : {false, true}) {
        BareUnit unit(2);
        uModel::Joint* joints = unit.getJoints();
        joints[0].mScale = {2, 2, 2};
        joints[1].mParent = 0;
        joints[1].mTrans = {0, 10, 0};
        // Scale mode belongs to the whole unit: one active layer with this attribute turns it on,
        // here layer 2.
        unit.getMotion(2).mAttr = scaleMode ? uModel::Motion::AttrScale : 0;
        unit.updateLocalMatrix();
        unit.updateWorldMatrix();
        const f32 s = scaleMode ? 2.0f : 1.0f;
        EXPECT_TRUE(matrixNear(joints[0].mWorldMat, scaling(s))) << scaleMode;
        // The parent's scale of 2 stretches the child's offset from 10 to 20. Outside scale mode
        // joint scales are ignored and it stays at 10.
        EXPECT_TRUE(vectorsClose(joints[1].mWorldMat.translation(), {0, 10 * s, 0})) << scaleMode;
        EXPECT_FLOAT_EQ(length(joints[1].mWorldMat.row(1)), s) << scaleMode;
        EXPECT_EQ(unit.getRenderInfo().mVFCullLevel & 0x100, scaleMode ? 0x100u : 0u);
    }
    // A layer at or above the blend count does not switch scale mode on.
    BareUnit idle(1);
    idle.getJoints()[0].mScale = {2, 2, 2};
    // With a blend count of 1 just layer 0 is active, so the attribute on layer 2 has no effect.
    idle.setBlendNum(1);
    idle.getMotion(2).mAttr = uModel::Motion::AttrScale;
    idle.updateWorldMatrix();
    EXPECT_TRUE(matrixNear(idle.getJoints()[0].mWorldMat, ZeMatrix::identity()));
}

TEST(ModelUnitWorld, rootJointsFollowTheUnitsScaleInBothModes) {
    for (bool scaleMode : {false, true}) {
        BareUnit unit(1);
        unit.getJoints()[0].mTrans = {0, 1, 0};
        unit.setScale({3, 3, 3});
        unit.setPos({1, 0, 0});
        unit.getMotion(0).mAttr = scaleMode ? uModel::Motion::AttrScale : 0;
        unit.updateLocalMatrix();
        unit.updateWorldMatrix();
        const ZeMatrix& world = unit.getJoints()[0].mWorldMat;
        // The unit's scale stretches the joint's offset from 1 to 3, and its position then adds x
        // 1.
        EXPECT_TRUE(vectorsClose(world.translation(), {1, 3, 0})) << scaleMode;
        EXPECT_FLOAT_EQ(length(world.row(0)), 3.0f) << scaleMode;
    }
}

TEST(ModelUnitWorld, inScaleModeARootJointTakesTheUnitsAxisLengthsAlongItsOwnAxes) {
    BareUnit unit(1);
    uModel::Joint& root = unit.getJoints()[0];
    root.mQuat = axisAngle({1, 0, 0}, kZeHalfPi);  // its y axis onto the unit's z
    unit.setScale({1, 1, 2});
    unit.getMotion(0).mAttr = uModel::Motion::AttrScale;
    unit.updateLocalMatrix();
    unit.updateWorldMatrix();
    // Multiplying by the unit's matrix would stretch this row to 2, because it points along the
    // unit's z. In scale mode the 2 belongs to the joint's own z axis instead, so row 1 keeps
    // length 1 and row 2 gets length 2.
    EXPECT_TRUE(vectorsClose(root.mWorldMat.row(1), {0, 0, 1}));
    EXPECT_TRUE(vectorsClose(root.mWorldMat.row(2), {0, -2, 0}));
}

TEST(ModelUnitWorld, constraintsRunRightAfterTheirJoint) {
    BareUnit unit(2);
    uModel::Joint* joints = unit.getJoints();
    joints[1].mParent = 0;
    joints[1].mTrans = {0, 5, 0};
    joints[0].mTrans = {1, 0, 0};
    ProbeConstraint probe;
    joints[0].mpConstraint = &probe;
    unit.updateWorldMatrix();
    // The probe is destroyed before the unit, since it was declared later, so the joint must not
    // keep a pointer to it.
    joints[0].mpConstraint = nullptr;
    EXPECT_EQ(probe.mpJoint, &joints[0]);
    EXPECT_EQ(probe.mOwn.translation(), ZeVector3(1, 0, 0));
    // A constraint that reads a later joint therefore sees that joint's matrix from before this
    // update.
    EXPECT_TRUE(matrixNear(probe.mNext, ZeMatrix::identity())) << "the next joint is not updated yet";
    EXPECT_EQ(joints[1].mWorldMat.translation(), ZeVector3(1, 5, 0));
}

TEST(ModelUnitMotion, mirroringNegatesXAndTheYAndZAngles) {
    ZeVector3 t(1, 2, 3);
    ZeQuaternion q = axisAngle(normalize(ZeVector3(0.3f, 1.0f, 0.2f)), 0.8f);
    const ZeQuaternion source = q;
    uModel::mirrorTransform(&t, &q);
    EXPECT_EQ(t, ZeVector3(-1, 2, 3));
    // A mirror across the YZ plane turns (x, y, z, w) into (x, -y, -z, w).
    EXPECT_TRUE(sameRotation(q, ZeQuaternion(source.x, -source.y, -source.z, source.w)));
    // Either pointer may be null; this call passes if it returns.
    uModel::mirrorTransform(nullptr, nullptr);
}

class ModelMotionTest : public ModelUnitTest {
protected:
    void SetUp() override {
        // The base set-up runs first and its tear-down last, because the model and list are loaded
        // and released in between.
        ModelUnitTest::SetUp();
        mpModel = loadModel("model\\chain", chainModel());
        mpList = loadMotionList("motion\\chain", motions());
        ASSERT_NE(mpModel, nullptr);
        ASSERT_NE(mpList, nullptr);
    }
    void TearDown() override {
        // An ASSERT in SetUp() can leave either pointer null, and TearDown() still runs then.
        if (mpList)
            mpList->release();
        if (mpModel)
            mpModel->release();
        ModelUnitTest::TearDown();
    }
    // The list goes into slot 0, which makes the MotionNo values valid motion numbers. Units made
    // here end with the test body, before TearDown() releases the model and list.
    std::unique_ptr<uModel> makeUnit() {
        auto unit = std::make_unique<uModel>();
        unit->setModel(mpModel);
        unit->setMotionList(mpList, 0);
        return unit;
    }
    static void moveTimes(uModel& unit, u32 times) {
        for (u32 i = 0; i < times; ++i)
            unit.move();
    }

    rModel* mpModel = nullptr;
    rMotionList* mpList = nullptr;
};

TEST_F(ModelMotionTest, clockFollowsFramesLoopsEndsAndSequenceSpans) {
    struct Case {
        const char* what;
        u32 motion;
        f32 start, speed;
        u32 attr;
        u32 updates;
        f32 frame;
        u16 state;  // bits 0x0001 and 0x0004
        u32 sequence;
    };
    // The first update already advances the frame: 39 + 1.5 = 40.5 passes 40 and continues at
    // 10.5. Bit 0x1 appears on the last frame and 0x4 when a step runs past an end or wraps; a
    // later step without a wrap clears 0x4. The sequence bits match the stretch from the frame
    // reached to one step further: at frame 4 with speed 3 that is 4 to 7, which touches spans 0x1
    // and 0x2, while 5 to 8 stays in 0x2.
    const Case cases[] = {
        {"start past the end", MotSequence, 25, 0, 0, 0, 19, 0, 4},
        {"negative start", MotSequence, -3, 0, 0, 0, 0, 0, 1},
        {"loop past 40 continues at 10", MotWalk, 39, 1.5f, 0, 1, 10.5f, 0x4, 0},
        {"loop two updates", MotWalk, 38, 1, 0, 3, 11, 0, 0},
        {"no loop stops at F - 1", MotSequence, 17, 1, 0, 3, 19, 0x5, 4},
        {"no loop one before the end", MotSequence, 17, 1, 0, 2, 19, 0x1, 4},
        {"backwards stops at 0", MotSequence, 1, -1, 0, 2, 0, 0x5, 1},
        {"one frame sets 0x0001", MotOneFrame, 0, 0.25f, 0, 2, 0.5f, 0x1, 0},
        {"forward across a span end", MotSequence, 1, 3, 0, 1, 4, 0, 0x3},
        {"forward inside a span", MotSequence, 2, 3, 0, 1, 5, 0, 0x2},
        {"backward across a span end", MotSequence, 8, -3, 0, 1, 5, 0, 0x3},
        {"backward inside a span", MotSequence, 12, -3, 0, 1, 9, 0, 0x2},
        {"hold", MotSequence, 7, 1, uModel::Motion::AttrHold, 3, 7, 0, 2},
    };
    for (const Case& c : cases) {
        auto unit = makeUnit();
        // Cases with no updates show that setMotion() itself limits the start frame to the range 0
        // to 19.
        EXPECT_TRUE(unit->setMotion(0, c.motion, 0, c.start, c.speed, c.attr)) << c.what;
        moveTimes(*unit, c.updates);
        const uModel::Motion& layer = unit->getMotion(0);
        EXPECT_FLOAT_EQ(layer.mFrame, c.frame) << c.what;
        EXPECT_EQ(layer.mState & 0x5, c.state) << c.what;
        EXPECT_EQ(layer.mSequence[0], c.sequence) << c.what;
    }
}

TEST_F(ModelMotionTest, crossFadesCountDownInUnitTime) {
    auto unit = makeUnit();
    uModel::Motion& base = unit->getMotion(0);
    unit->setMotion(0, MotPose, 10, 0, 1, 0);
    EXPECT_EQ(base.mInterCount, 0.0f) << "layer 0 from no motion does not fade";
    unit->move();
    EXPECT_EQ(base.mInterWeight, 0.0f);

    // A curve other than the default shows that the fade uses the layer's own curve.
    base.mInterCurve = {0.2f, 0.8f};
    unit->setMotion(0, MotSequence, 10, 0, 2, uModel::Motion::AttrHold);
    EXPECT_EQ(base.mInterWeight, 1.0f);
    moveTimes(*unit, 3);
    // The count falls by 1 per update whatever the motion's speed: 10 - 3 = 7 at speed 2. The
    // weight is the curve's value at the remaining share, 7 / 10.
    EXPECT_FLOAT_EQ(base.mInterCount, 7.0f);
    EXPECT_FLOAT_EQ(base.mInterWeight, evalEaseCurve({0.2f, 0.8f}, 0.7f));
    EXPECT_EQ(base.mFrame, 0.0f) << "held while the fade runs";

    // Stopping layer 1: the weight falls from 1 to 0 over ten updates; the cursors keep their weights.
    unit->setMotion(1, MotLayer, 0, 0, 1, 0);
    unit->move();
    // 0xFFFF means no motion, so the layer keeps its last pose while it fades out.
    unit->setMotion(1, 0xFFFF, 10, 0, 1, 0);
    const uModel::Motion& layer = unit->getMotion(1);
    f32 last = layer.mInterWeight;
    EXPECT_EQ(last, 1.0f);
    for (u32 i = 0; i < 10; ++i) {
        unit->move();
        EXPECT_LT(layer.mInterWeight, last) << i;
        last = layer.mInterWeight;
    }
    EXPECT_EQ(last, 0.0f);
    // The fade acts through the layer's weight alone, and the track weights in the cursors are
    // left at 1.
    EXPECT_EQ(layer.mpWork[1].mTransCursor.mWeight, 1.0f);
    EXPECT_EQ(layer.mState & 0x5, 0x5);
}

TEST_F(ModelMotionTest, aLoopingWalkMovesOneStepPerUpdateAcrossTheLoop) {
    for (f32 speed : {1.0f, 0.5f}) {
        auto unit = makeUnit();
        unit->setMotion(0, MotWalk, 0, 36, speed, 0);
        // The first update sets the reference position; the differences are measured from the
        // second one on.
        unit->move();
        f32 z = unit->getPos().z;
        for (u32 i = 0; i < 12; ++i) {
            unit->move();
            EXPECT_NEAR(unit->getPos().z - z, speed, 1e-4f) << speed << " update " << i;
            z = unit->getPos().z;
        }
        // Without a wrap the frame would be past 40. At speed 1 thirteen updates lead from 36 to
        // 49, which wraps to 19, so the equal steps above did cross the loop.
        EXPECT_LT(unit->getMotion(0).mFrame, 30.0f) << "the frame wrapped";
    }
}

TEST_F(ModelMotionTest, bindingMarksTheChainMembersOfEachType) {
    struct Case {
        u8 type;
        u8 members[3];  // the types of joints 2, 3, 4 after the bind
        u32 weighted;   // members whose cursors take the chain weight
    };
    // Members are the joints that follow the typed one by index, not its children: joint 2 belongs
    // to joint 1's chain although its parent is joint 0. The last number counts how many of them
    // take the chain weight, while types 1 and 35 mark none.
    const Case cases[] = {
        {3, {2, 19, 2}, 3},  {4, {2, 19, 2}, 3},  {7, {2, 19, 0}, 2},  {10, {2, 19, 0}, 2},
        {29, {2, 19, 0}, 2}, {34, {2, 19, 0}, 2}, {5, {2, 20, 0}, 2},  {22, {2, 20, 0}, 2},
        {11, {2, 2, 19}, 3}, {14, {2, 2, 19}, 3}, {15, {2, 2, 20}, 3}, {16, {2, 2, 20}, 3},
        {1, {0, 0, 0}, 0},   {35, {0, 0, 0}, 0},
    };
    std::vector<EntryDesc> list;
    for (const Case& c : cases) {
        // The translation track comes first, so its weight is the chain's.
        list.push_back(entry(10, -1,
                             {constVector(rMotion::UsageTranslation, 1, {0, 2, 0}, 0.7f),
                              constRotation(rMotion::UsageRotation, 1, kPoseTurn, 1.0f, c.type)}));
    }
    list.push_back(entry(10, -1, {constRotation(rMotion::UsageRotation, 1, kPoseTurn, 0.9f, 2)}));
    rMotionList* chains = loadMotionList("motion\\chains", list);
    ASSERT_NE(chains, nullptr);
    // The loop runs one step past the table, to the extra motion with joint type 2 that was added
    // after the cases.
    for (u32 i = 0; i <= std::size(cases); ++i) {
        uModel unit;
        unit.setModel(mpModel);
        unit.setMotionList(chains, 1);
        unit.getJoints()[1].mTrans = {7, 7, 7};
        // The list sits in slot 1, so its motions are numbered from 0x100.
        unit.setMotion(0, 0x100 + i, 0, 0, 1, 0);
        unit.move();
        const uModel::JointWork* work = unit.getMotion(0).mpWork;
        const uModel::Joint* joints = unit.getJoints();
        if (i == std::size(cases)) {
            EXPECT_EQ(joints[1].mType, 0) << "joint type 2 keeps the joint's type";
            EXPECT_EQ(work[1].mRotCursor.mWeight, 0.9f);
            continue;
        }
        const Case& c = cases[i];
        EXPECT_EQ(joints[1].mType, c.type);
        // The rotation track has weight 1, but in a chain the weight of the joint's first track,
        // 0.7, replaces it.
        EXPECT_EQ(work[1].mRotCursor.mWeight, c.weighted ? 0.7f : 1.0f) << int(c.type);
        for (u32 m = 0; m < 3; ++m) {
            EXPECT_EQ(joints[2 + m].mType, c.members[m]) << int(c.type) << " member " << m;
            // Members have no tracks of their own, so a weight other than 0 can come from the
            // chain alone.
            const f32 w = m < c.weighted ? 0.7f : 0.0f;
            EXPECT_EQ(work[2 + m].mRotCursor.mWeight, w) << int(c.type) << " member " << m;
            EXPECT_EQ(work[2 + m].mTransCursor.mWeight, w) << int(c.type) << " member " << m;
        }
        EXPECT_EQ(joints[5].mType, 0);
    }
    chains->release();
}

TEST_F(ModelMotionTest, layersBlendByTrackWeightTimesLayerWeight) {
    struct Case {
        const char* what;
        u32 layerMotion;
        f32 blend;
        ZeVector3 trans, scale;
        ZeQuaternion quat;
    };
    // Halfway between the turn and identity (0, 0, 0, 1): both are halved and added, then
    // normalized.
    const ZeQuaternion half = normalize(ZeQuaternion(kLayerTurn.x * 0.5f, 0, 0, kLayerTurn.w * 0.5f + 0.5f));
    // The effective weight is track weight times layer blend. At 0.5 the height is 4 + (8 - 4) *
    // 0.5 = 6, and the scale goes halfway from 1 to 3, as the pose below has no scale track. A
    // track weight of 0 leaves the lower layer's pose even at full blend.
    const Case cases[] = {
        {"weight 0 tracks", MotLayerZero, 1.0f, {0, 4, 0}, {1, 1, 1}, kLayerTurn},
        {"blend 0.5", MotLayer, 0.5f, {0, 6, 0}, {2, 2, 2}, half},
        {"blend 1", MotLayer, 1.0f, {0, 8, 0}, {3, 3, 3}, ZeQuaternion::identity()},
    };
    for (const Case& c : cases) {
        auto unit = makeUnit();
        unit->setMotion(0, MotPose, 0, 0, 1, 0);
        unit->setMotion(1, c.layerMotion, 0, 0, 1, 0);
        unit->getMotion(1).mBlend = c.blend;
        unit->move();
        const uModel::Joint& joint = unit->getJoints()[1];
        EXPECT_TRUE(vectorsClose(joint.mTrans, c.trans)) << c.what;
        EXPECT_TRUE(vectorsClose(joint.mScale, c.scale)) << c.what;
        EXPECT_TRUE(sameRotation(joint.mQuat, c.quat)) << c.what;
        // Joints without tracks take the bind rotation and their offset.
        EXPECT_TRUE(vectorsClose(unit->getJoints()[3].mTrans, {0, 3, 0})) << c.what;
    }
}

TEST_F(ModelMotionTest, rootMotionMovesAndTurnsTheUnitByLayerZerosAttributes) {
    using M = uModel::Motion;
    struct Case {
        const char* what;
        u32 motion;
        u32 attr;
        ZeVector3 pos;
        ZeQuaternion quat;
    };
    const ZeQuaternion start = axisAngle({0, 0, 1}, 0.25f);
    // An absolute root replaces the unit's position, so (5, 5, 5) is lost, even to (0, 0, 0)
    // without a motion. In the last case the root moves the unit by its change per update, and a
    // held root changes nothing.
    const Case cases[] = {
        // Without 0x0080 the absolute root rotation turns the unit on every update.
        {"absolute root", MotPose, M::AttrAbsoluteRoot, {4, 0, 0}, kRootTurn * kRootTurn * start},
        {"absolute root without a motion", 0xFFFF, M::AttrAbsoluteRoot, {0, 0, 0}, start},
        {"set rotation", MotPose, M::AttrAbsoluteRoot | M::AttrSetRotation, {4, 0, 0}, kRootTurn},
        {"mirrored",
         MotPose,
         M::AttrAbsoluteRoot | M::AttrSetRotation | M::AttrMirror,
         {-4, 0, 0},
         ZeQuaternion(kRootTurn.x, -kRootTurn.y, -kRootTurn.z, kRootTurn.w)},
        {"delta from the start pose", MotPose, 0, {5, 5, 5}, start},
    };
    for (const Case& c : cases) {
        auto unit = makeUnit();
        unit->setPos({5, 5, 5});
        unit->setQuat(start);
        unit->setMotion(0, c.motion, 0, 0, 1, c.attr);
        // Two updates tell a rotation that is set from one that is applied again each time.
        unit->move();
        unit->move();
        EXPECT_TRUE(vectorsClose(unit->getPos(), c.pos)) << c.what;
        EXPECT_TRUE(sameRotation(unit->getQuat(), c.quat)) << c.what;
    }
}

TEST_F(ModelMotionTest, mirroredLayersPlayThePartnersTracks) {
    auto unit = makeUnit();
    unit->setMotion(0, MotPose, 0, 0, 1, uModel::Motion::AttrMirror);
    unit->move();
    const uModel::Joint* joints = unit->getJoints();
    // Joint 1 plays joint 2's tracks mirrored, and joint 2 joint 1's.
    EXPECT_TRUE(vectorsClose(joints[1].mTrans, {-1, 2, 3}));
    EXPECT_TRUE(
        sameRotation(joints[1].mQuat, ZeQuaternion(kPoseTurn.x, -kPoseTurn.y, -kPoseTurn.z, kPoseTurn.w)));
    EXPECT_TRUE(vectorsClose(joints[2].mTrans, {0, 4, 0}));
    // This turn is about x, which mirroring keeps, so joint 1's rotation arrives unchanged.
    EXPECT_TRUE(sameRotation(joints[2].mQuat, kLayerTurn));
}

TEST_F(ModelMotionTest, withoutLayersOrWithRootOnlyTheJointsStay) {
    auto unit = makeUnit();
    unit->setMotion(0, MotPose, 0, 0, 1, uModel::Motion::AttrRootOnly | uModel::Motion::AttrAbsoluteRoot);
    unit->move();
    const ZeQuaternion bindQuat = unit->getJoints()[1].mQuat;
    EXPECT_TRUE(sameRotation(bindQuat, kBindTurn)) << "the joints keep their attach pose";
    EXPECT_TRUE(vectorsClose(unit->getPos(), {4, 0, 0})) << "the root still moves the unit";

    auto still = makeUnit();
    // With no blended layers the motion is set but moves neither the root nor the joints.
    still->setBlendNum(0);
    still->setMotion(0, MotPose, 0, 0, 1, 0);
    // The update still normalizes the unit's rotation, so a length of 2 must come back as 1.
    still->setQuat(ZeQuaternion(0, 0, 0, 2));
    still->setPos({1, 2, 3});
    still->move();
    EXPECT_EQ(still->getPos(), ZeVector3(1, 2, 3));
    EXPECT_TRUE(sameQuat(still->getQuat(), ZeQuaternion(0, 0, 0, 1)));
    EXPECT_TRUE(vectorsClose(still->getJoints()[1].mTrans, {1, 2, 0}));
}

TEST_F(ModelMotionTest, setMotionRefusesMissingMotionsAndLayersPastEight) {
    auto unit = makeUnit();
    // Layers run from 0 to 7, so 8 is the first number refused.
    EXPECT_FALSE(unit->setMotion(8, MotPose, 0, 0, 1, 0));
    // An empty slot in the list, a list slot with nothing attached, and an entry past the end of
    // the list.
    for (u32 number : {u32(MotAbsent), 0x0300u, 0x00FEu}) {
        // A valid motion first moves joint 1 to y 8, so the return to the rest pose below is a
        // real change.
        unit->setMotion(0, MotLayer, 0, 0, 1, 0);
        unit->move();
        ASSERT_TRUE(vectorsClose(unit->getJoints()[1].mTrans, {0, 8, 0}));
        EXPECT_FALSE(unit->setMotion(0, number, 0, 5, 1, uModel::Motion::AttrScale)) << number;
        const uModel::Motion& layer = unit->getMotion(0);
        // A refused motion still replaces the old one: its number is stored, but the attribute and
        // start frame are not taken and the length becomes 0.
        EXPECT_EQ(layer.mMotionNo, number);
        EXPECT_EQ(layer.mAttr & uModel::Motion::AttrScale, 0);
        EXPECT_EQ(layer.mFrame, 0.0f);
        EXPECT_EQ(layer.mFrameMax, 0.0f);
        moveTimes(*unit, 2);
        // The rest pose: bind rotations, offsets, unit scale.
        const uModel::Joint& joint = unit->getJoints()[1];
        EXPECT_TRUE(sameRotation(joint.mQuat, kBindTurn)) << number;
        EXPECT_TRUE(vectorsClose(joint.mTrans, {1, 2, 0})) << number;
        EXPECT_TRUE(vectorsClose(joint.mScale, {1, 1, 1})) << number;
    }
}

TEST_F(ModelMotionTest, motionsAValidFileCanStillCarryPlaySafely) {
    auto unit = makeUnit();
    // Tracks on a joint the model lacks are skipped; the rest still plays.
    unit->setMotion(0, MotMissingJoint, 0, 0, 1, uModel::Motion::AttrAbsoluteRoot);
    unit->move();
    EXPECT_TRUE(vectorsClose(unit->getJoints()[1].mTrans, {0, 5, 0}));
    EXPECT_TRUE(vectorsClose(unit->getPos(), {0, 0, 2})) << "root tracks apply whatever their joint";

    // A loop frame equal to the frame count plays once and stops.
    unit->setMotion(0, MotLoopAtEnd, 0, 0, 1, 0);
    moveTimes(*unit, 30);
    EXPECT_EQ(unit->getMotion(0).mFrame, 9.0f);
    EXPECT_EQ(unit->getMotion(0).mState & 0x5, 0x5);
    // Written directly into the layer, past the handling in setMotion(), so the clock itself has
    // to cope with a loop frame beyond the end.
    unit->getMotion(0).mAttr = 0;
    unit->getMotion(0).mLoopFrame = 40.0f;
    moveTimes(*unit, 3);
    EXPECT_EQ(unit->getMotion(0).mFrame, 9.0f) << "a loop frame written past the end does not wrap";

    // No frames: the frame never goes below 0.
    unit->setMotion(0, MotNoFrames, 0, 3, -2, 0);
    for (u32 i = 0; i < 4; ++i) {
        unit->move();
        EXPECT_GE(unit->getMotion(0).mFrame, 0.0f) << i;
    }
}

TEST_F(ModelMotionTest, boundsFollowTheJointsOrTheModel) {
    // A rigid model under a rotated, scaled and moved unit.
    rModel* rigid = loadModel("model\\rigid", rigidBoundedModel());
    ASSERT_NE(rigid, nullptr);
    {
        uModel unit;
        unit.setModel(rigid);
        unit.setQuat(axisAngle({0, 0, 1}, kZeHalfPi));
        unit.setScale({2, 1, 1});
        unit.setPos({10, 0, 0});
        unit.updateLocalMatrix();
        unit.updateWorldMatrix();
        // (x, y, z) -> (10 - y, 2x, z).
        const ZeVector4& sphere = unit.getBoundingSphereVector();
        EXPECT_TRUE(vectorsClose({sphere.x, sphere.y, sphere.z}, {8, 2, 3}));
        // The radius grows by the largest axis scale, 4 * 2 = 8, even though just one axis is
        // scaled.
        EXPECT_FLOAT_EQ(sphere.w, 8.0f);
        // The model's y range 0 to 4 becomes x 10 - 4 to 10 - 0, and its x range -1 to 1 becomes y
        // -2 to 2.
        EXPECT_TRUE(vectorsClose(unit.getBoundingBoxMin(), {6, -2, -2}));
        EXPECT_TRUE(vectorsClose(unit.getBoundingBoxMax(), {10, 2, 2}));
    }
    rigid->release();

    // Jointed: joints at their attach pose under the unit; 0x100 scales the radii and drops the parent term.
    for (f32 scale : {1.0f, 2.0f}) {
        uModel unit;
        unit.setModel(mpModel);
        unit.setScale({scale, scale, scale});
        unit.updateLocalMatrix();
        unit.updateWorldMatrix();
        ZeVector3 lo(1e30f, 1e30f, 1e30f), hi(-1e30f, -1e30f, -1e30f);
        const f32 radii[] = {1.0f, 0.5f, 0.5f, 0.25f, 0.25f, 0.25f};
        for (u32 j = 0; j < 6; ++j) {
            const uModel::Joint& joint = unit.getJoints()[j];
            const f32 r = radii[j] * scale;
            const ZeVector3 rv(r, r, r);
            lo = minimum(lo, joint.mWorldMat.translation() - rv);
            hi = maximum(hi, joint.mWorldMat.translation() + rv);
            // At scale 1 a joint's radius also widens the box around its parent's position, so the
            // box covers both ends of the segment.
            if (scale == 1.0f && joint.mParent != 0xFF) {
                const ZeVector3 p = unit.getJoints()[joint.mParent].mWorldMat.translation();
                lo = minimum(lo, p - rv);
                hi = maximum(hi, p + rv);
            }
        }
        EXPECT_TRUE(vectorsClose(unit.getBoundingBoxMin(), lo)) << scale;
        EXPECT_TRUE(vectorsClose(unit.getBoundingBoxMax(), hi)) << scale;
        EXPECT_TRUE(vectorsClose(unit.getJoints()[5].mWorldMat.translation(), ZeVector3(1, 12, 0) * scale))
            << scale;
    }
    // Golden values of the unscaled case: joints at y 1, 3, 3, 6, 9, 12 and x 0, 1, -1, 1, 1, 1.
    uModel unit;
    unit.setModel(mpModel);
    unit.updateWorldMatrix();
    // The lowest x is joint 2 at -1 less its radius 0.5. The lowest y and z come from joint 0 at
    // (0, 1, 0) with radius 1, and the highest y from joint 5, 12 + 0.25.
    EXPECT_TRUE(vectorsClose(unit.getBoundingBoxMin(), {-1.5f, 0, -1}));
    EXPECT_TRUE(vectorsClose(unit.getBoundingBoxMax(), {1.5f, 12.25f, 1}));
    const ZeVector4& sphere = unit.getBoundingSphereVector();
    EXPECT_TRUE(vectorsClose({sphere.x, sphere.y, sphere.z}, {0, 6.125f, 0}));
    // The centre is the middle of the box. Joint 5 at (1, 12, 0) reaches furthest from it: 1
    // across, 12 - 6.125 = 5.875 up, plus its radius 0.25.
    EXPECT_NEAR(sphere.w, std::sqrt(1.0f + 5.875f * 5.875f) + 0.25f, 1e-4f);
}

TEST_F(ModelMotionTest, furTablesHidePartsUnderFurQuality) {
    auto* furTable = zeCast<rFurTable>(mpShader->getFurTable());
    ASSERT_NE(furTable, nullptr);
    auto* entry = new rFurTable::FurTable();
    // The model was loaded as "model\\chain", so the match goes by the name without its folder and
    // ignores case.
    entry->mModelName.set("CHAIN");
    entry->setHidePart(true, 3);
    furTable->getTables().add(entry);
    for (u32 quality : {1u, 0u}) {
        for (bool before : {false, true}) {
            uModel unit;
            unit.setModel(mpModel);
            unit.setPartsDisp(3, before);
            unit.setPartsDisp(4, before);
            mpShader->setFurQuality(quality);
            unit.updateWorldMatrix();
            // The table decides part 3 in both directions: it is hidden at quality 1 and shown at
            // quality 0, even if the caller had hidden it before.
            EXPECT_EQ(unit.isPartsDisp(3), quality != 1) << quality << before;
            EXPECT_EQ(unit.isPartsDisp(4), before) << "parts not named are not touched";
        }
    }
    mpShader->setFurQuality(0);
}

TEST_F(ModelMotionTest, streamOutBoundsOfHiddenPartsStayEmpty) {
    class ActiveUnit : public uModel {
    public:
        void activate() { mRenderInfo.mSOActive = 1; }
    };
    ActiveUnit unit;
    unit.setModel(mpModel);
    unit.setPartsAll(false);
    unit.activate();
    unit.updateBounds();
    // The largest finite float. With no visible part to widen it, the box keeps its inverted
    // start, minimum above maximum, so code that reads such bounds has to expect this.
    const ZeVector3 largest(3.4028235e38f, 3.4028235e38f, 3.4028235e38f);
    EXPECT_EQ(unit.getBoundingBoxMin(), largest);
    EXPECT_EQ(unit.getBoundingBoxMax(), -largest);
}

TEST_F(ModelMotionTest, jointWorldPositionsByNumber) {
    auto unit = makeUnit();
    unit->setPos({0, 0, 5});
    unit->move();
    ZeVector3 pos(9, 9, 9);
    unit->getJointWorldPos(pos, 5);
    // The offsets up the chain add up to y 1 + 2 + 3 + 3 + 3 = 12, and the unit's position adds z
    // 5. Joint 1's turn about y does not change offsets along y.
    EXPECT_TRUE(vectorsClose(pos, {1, 12, 5}));
    // An unknown number writes zero and does not leave the previous position in the output.
    unit->getJointWorldPos(pos, 77);
    EXPECT_EQ(pos, ZeVector3(0, 0, 0));
}

TEST_F(ModelMotionTest, parallelLinesGiveTheSerialResultBitForBit) {
    FwTestMain main;
    main.setFrameThreads(4);
    auto run = [&](bool parallel) {
        sUnit units;
        std::vector<uModel*> made;
        for (u32 i = 0; i < 64; ++i) {
            auto* unit = new uModel();
            unit->setModel(mpModel);
            unit->setMotionList(mpList, 0);
            // Start frames and speeds vary from unit to unit, so a unit computed with another's
            // state would give different matrices.
            unit->setMotion(0, MotTracks, 0, f32(i % 16), 0.5f + 0.125f * f32(i % 5), 0);
            // Odd units get a looping walk and even ones a weighted layer. The fade of 4 updates
            // ends within the 6 frames run, so both fading and settled poses are covered.
            unit->setMotion(1, i % 2 ? MotWalk : MotLayer, 4, 0, 1, 0);
            units.addUnit(3, unit);
            made.push_back(unit);
        }
        units.getLine(3).setParallel(parallel);
        for (u32 frame = 0; frame < 6; ++frame)
            units.move();
        // The matrices are copied before cleanup(), after which the unit pointers must no longer
        // be used.
        std::vector<ZeMatrix> matrices;
        for (const uModel* unit : made) {
            for (u32 j = 0; j < unit->getJointNum(); ++j)
                matrices.push_back(unit->getJoints()[j].mWorldMat);
        }
        units.cleanup();
        return matrices;
    };
    const std::vector<ZeMatrix> parallel = run(true);
    const std::vector<ZeMatrix> serial = run(false);
    // Equal sizes are required first, because the comparison below reads as many bytes from both
    // arrays.
    ASSERT_EQ(parallel.size(), serial.size());
    // No tolerance here: the number of threads must not change a single bit of the result.
    EXPECT_EQ(std::memcmp(parallel.data(), serial.data(), serial.size() * sizeof(ZeMatrix)), 0);
}

TEST_F(ModelMotionTest, waistFollowsTheGroundSlopeAtItsSpeed) {
    struct Case {
        const char* what;
        f32 normalY, factor, offset, speed;
        std::vector<f32> steps;  // mWaistAdjust after each update
    };
    // The default curve at 0.5 gives 0.5; at 2 (a normal pointing down) 2 - 8 + 8 = 2.
    const Case cases[] = {
        {"defaults stay at 0", 0.5f, 0, 0, 2, {0, 0}},
        {"steps toward the target", 0.5f, 10, 0, 2, {2, 4, 5, 5}},
        {"down toward a lower target", 1.0f, 10, 3, 2, {-2, -3, -3}},
        {"a slope above 1 goes to the curve unchanged", -1.0f, 1, 0, 100, {2}},
    };
    for (const Case& c : cases) {
        auto unit = makeUnit();
        unit->mBasePlane = ZeVector4(0, c.normalY, 0, 0);
        unit->mWaistAdjustFactor = c.factor;
        unit->mWaistOffset = c.offset;
        unit->mWaistAdjustSpeed = c.speed;
        for (f32 expected : c.steps) {
            // The adjustment is subtracted from the joint's current height, so the height is reset
            // each time to keep the steps from adding up. A negative adjustment raises the joint.
            unit->getJoints()[0].mTrans = {0, 1, 0};
            unit->updateLocalMatrix();
            EXPECT_NEAR(unit->mWaistAdjust, expected, 1e-4f) << c.what;
            EXPECT_NEAR(unit->getJoints()[0].mTrans.y, 1.0f - expected, 1e-4f)
                << c.what << ": joint 0 lowered";
        }
    }
}

TEST_F(ModelMotionTest, rotationInverseCancelsTheParentsRotationByItsWeight) {
    const ZeQuaternion parent = axisAngle({0, 0, 1}, 0.6f), own = axisAngle({1, 0, 0}, 0.4f);
    struct Case {
        const char* what;
        u32 joint;
        ZeQuaternion parentQuat;
        f32 weight;
        ZeQuaternion result;
    };
    // A parent of zero length has no inverse, so the joint's rotation must come through unchanged,
    // as it does without a parent.
    const Case cases[] = {
        {"weight 1", 3, parent, 1.0f, axisAngle({0, 0, 1}, -0.6f) * own},
        {"weight 0", 3, parent, 0.0f, own},
        {"a parent of zero length", 3, ZeQuaternion(0, 0, 0, 0), 1.0f, own},
        {"no parent", 0, parent, 1.0f, own},
    };
    for (const Case& c : cases) {
        auto unit = makeUnit();
        uModel::Joint* joints = unit->getJoints();
        joints[c.joint].mAttr = uModel::Joint::AttrRotInverse;
        joints[c.joint].mQuat = own;
        // Joint 3's parent is joint 1. For joint 0, which has no parent, this turn must have no
        // influence.
        joints[joints[3].mParent].mQuat = c.parentQuat;
        unit->mRotInverseWeight = c.weight;
        unit->updateLocalMatrix();
        EXPECT_TRUE(sameRotation(joints[c.joint].mQuat, c.result)) << c.what;
    }
}

TEST_F(ModelMotionTest, crossFadesBlendFromTheCapturedPose) {
    // Layer 0 replaces a held pose (joint 1 at y 4) with one at y 8 over four updates of the default curve.
    auto unit = makeUnit();
    unit->setMotion(0, MotPose, 0, 0, 1, 0);
    unit->move();
    ASSERT_TRUE(vectorsClose(unit->getJoints()[1].mTrans, {0, 4, 0}));
    unit->setMotion(0, MotLayer, 4, 0, 1, 0);
    std::vector<f32> heights;
    for (u32 i = 0; i < 5; ++i) {
        unit->move();
        heights.push_back(unit->getJoints()[1].mTrans.y);
    }
    // The clock runs before the fade: the weights are 0.75^3, 0.5^3, 0.25^3, then 0.
    const f32 expected[] = {8.0f - 4.0f * 0.421875f, 8.0f - 4.0f * 0.125f, 8.0f - 4.0f * 0.015625f, 8.0f,
                            8.0f};
    for (u32 i = 0; i < 5; ++i)
        EXPECT_NEAR(heights[i], expected[i], 1e-4f) << i;

    // A later layer's weight weakens the earlier layer's fade; a layer not fading leaves it alone.
    for (bool layerFades : {true, false}) {
        auto both = makeUnit();
        both->setMotion(0, MotPose, 0, 0, 1, 0);
        both->move();
        both->setMotion(0, MotLayer, 4, 0, 1, 0);
        // Layer 1 had no motion before but still fades in, unlike layer 0, which starts at once
        // when it had none.
        both->setMotion(1, MotLayer, layerFades ? 4.0f : 0.0f, 0, 1, 0);
        both->getMotion(1).mBlend = 0.5f;
        both->move();
        // Both layers capture y 4 and play y 8. Fading, layer 1 takes half of layer 0's weight and adds its
        // own half; not fading, layer 0 fades alone at its full weight.
        const f32 a = 0.5f * 0.421875f, first = 8.0f - 4.0f * a;
        // With both fading, a is 0.2109 and the height 7.1563 after layer 0; layer 1 then pulls it
        // to about 6.4905. With layer 0 fading alone it is 6.3125.
        const f32 y = layerFades ? first + (4.0f - first) * a : 8.0f - 4.0f * 0.421875f;
        EXPECT_NEAR(both->getJoints()[1].mTrans.y, y, 1e-4f) << layerFades;
    }
}
