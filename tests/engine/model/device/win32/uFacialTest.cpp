/*
 * Drives the facial unit over a four-joint model and checks the joint rotations, translations and
 * scales it produces. A pattern holds base and target values per joint and channel; an animation
 * holds the tracks that weight the targets and turn the eyes. play() loads both from memory and
 * sets them on a unit bound to the fixture's model. Each move() then poses the joints at the
 * current frame, asks the model to update its world matrices and steps the frame, so the tests
 * read the results straight from the joints.
 */
#include "uFacial.h"
#include "FacialBuilder.h"
#include "ModelTestSupport.h"
#include "ModelUnitTestSupport.h"
#include "ZePropertyTable.h"

#include <cmath>
#include <memory>

namespace {

using A = FacialAnimationDesc;
using Channel = rFacialPattern::Channel;

constexpr u8 kRoot = 0, kFace = 5, kEyeRight = 8, kEyeLeft = 9;

// `no` is the joint's number, while `parent` is an index into the joint list: the eyes pass 1, the
// place of the face joint, and not its number 5. The root passes 0xFF for having no parent.
cModelData::Joint faceJoint(u8 no, u8 parent) {
    cModelData::Joint j = {};
    j.mNo = no;
    j.mParent = parent;
    j.mSymmetry = 0xFF;
    return j;
}

/// A root, a face joint under it and two eye joints under the face.
ModelDesc faceModel() {
    ModelDesc d;
    d.mJoints = {faceJoint(kRoot, 0xFF), faceJoint(kFace, 0), faceJoint(kEyeRight, 1),
                 faceJoint(kEyeLeft, 1)};
    d.mLocal.assign(4, ZeMatrix::identity());
    d.mInverse.assign(4, ZeMatrix::identity());
    // Maps joint numbers to list places: 5 to 1, 8 to 2 and 9 to 3.
    const u8 numbers[] = {kRoot, kFace, kEyeRight, kEyeLeft};
    for (u8 j = 0; j < 4; ++j)
        d.mJointMap[numbers[j]] = j;
    d.mMaterials.push_back(modelMaterial(0x1234ABCD, 0, 2));
    d.mPrimitives.push_back(modelPrimitive(3, 0, 0, 4, 0, 3));
    d.mVertex[0].assign(4 * 32, 0x22);
    d.mIndices = {0, 1, 2, 3};
    return d;
}

/// Eye tracks 0-3 at 0, then the weight tracks from `weights` (one constant key each), over 100 frames.
A weightAnimation(std::initializer_list<f32> weights) {
    A d;
    d.mEyeJointNum[0] = kEyeRight;
    d.mEyeJointNum[1] = kEyeLeft;
    // The first four tracks belong to the eyes, so the first weight has to become track 4.
    for (u32 t = 0; t < 4; ++t)
        d.addTrack(0.0f, {A::key(0, kZeKeyStep, 0.0f)});
    for (f32 weight : weights)
        d.addTrack(0.0f, {A::key(0, kZeKeyStep, weight)});
    return d;
}

/// Face joint: a rotation and a translation with targets for weight tracks 4 and 5, a scale with a target
/// for track 4 only; root: a rotation with a target; right eye: a translation with its base only.
FacialPatternDesc facePattern() {
    // The values of an entry are its base followed by one target per weight track. For the face
    // translation the base is (1, 2, 3), track 4 leads to (4, 6, 8) and track 5 to (0, 0, 0).
    FacialPatternDesc d;
    d.addEntry(Channel::ChannelRotation, 3, kFace, {0, 0, 0, 1, 0.5f, 0, 0, 0.5f, 0, 0.25f, 0, 1});
    d.addEntry(Channel::ChannelTranslation, 1, kFace, {1, 2, 3, 4, 6, 8, 0, 0, 0});
    d.addEntry(Channel::ChannelScale, 1, kFace, {2, 2, 2, 3, 3, 3});
    d.addEntry(Channel::ChannelRotation, 3, kRoot, {0, 1, 0, 0, 1, 0, 0, 0});
    d.addEntry(Channel::ChannelTranslation, 0, kEyeRight, {0, 0, 1});
    return d;
}

template <class T>
T* loadResource(const std::string& bytes, const char* path) {
    T* resource = new T;
    // The bytes do not come through the resource system, so the path is set by hand; the unit
    // later takes its name from the animation's path. The caller owns the returned reference.
    resource->setPath(path);
    EXPECT_TRUE(loadBytes(*resource, bytes));
    return resource;
}

// Compares rotations by their effect, since a quaternion and its negative turn a vector the same
// way.
ZeVector3 turned(const ZeQuaternion& q, const ZeVector3& v) { return transformVector(v, quatToMatrix(q)); }

void expectNearVector(const ZeVector3& a, const ZeVector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

/// Counts the world updates the facial unit asks for.
class CountingModel : public uModel {
public:
    // Counts and then forwards, so the model still updates as usual.
    void updateWorldMatrix() override {
        ++mUpdates;
        uModel::updateWorldMatrix();
    }
    u32 mUpdates = 0;
};

class FacialTest : public ModelUnitTest {
protected:
    void SetUp() override {
        ModelUnitTest::SetUp();
        mpModel = std::make_unique<CountingModel>();
        mpModelResource = loadModel("chara\\face", faceModel());
        ASSERT_NE(mpModelResource, nullptr);
        mpModel->setModel(mpModelResource);
    }
    void TearDown() override {
        // The model unit goes before the test drops its reference to the resource. That pointer is
        // null if loading failed, as TearDown() runs even when SetUp() stopped early.
        mpModel.reset();
        if (mpModelResource)
            mpModelResource->release();
        ModelUnitTest::TearDown();
    }

    /// A facial unit on the model with the pattern and animation set; the test's references released.
    std::unique_ptr<uFacial> play(const FacialPatternDesc& pattern, const A& animation) {
        auto facial = std::make_unique<uFacial>();
        facial->setModel(mpModel.get());
        rFacialPattern* p = loadResource<rFacialPattern>(buildFacialPattern(pattern), "face\\pattern");
        rFacialAnimation* a = loadResource<rFacialAnimation>(buildFacialAnimation(animation), "face\\anim");
        // The pattern has to come first: an animation set while there is no pattern is not taken.
        facial->setPattern(p);
        facial->setAnimation(a);
        p->release();
        a->release();
        return facial;
    }
    // The number must exist in the model, as the pointer is dereferenced unchecked.
    uModel::Joint& joint(u8 no) { return *mpModel->getJoint(no); }

    rModel* mpModelResource = nullptr;
    std::unique_ptr<CountingModel> mpModel;
};

TEST_F(FacialTest, propertiesAndSettersFollowTheirOrderAndReferences) {
    using P = ZeProperty;
    auto facial = std::make_unique<uFacial>();
    EXPECT_EQ(uFacial::sClassRecord.getAlignment(), 32u);
    ZePropertyList list;
    facial->registerProperties(list);
    expectPropertyRows(list, basePropertyCount<cUnit>(),
                       {{"mpModel", P::TypeClassRef, 0x80},
                        {"mpPattern", kZeResourceRow, 0x80},
                        {"mpAnimation", kZeResourceRow, 0x80},
                        {"mEyeJointNumRight", P::TypeS32, 0},
                        {"mEyeJointNumLeft", P::TypeS32, 0},
                        {"mFrame", P::TypeU32, 0x80},
                        {"mSpeed", P::TypeF32, 0},
                        {"mFrameNum", P::TypeU32, 0},
                        {"mLoop", P::TypeBool, 0},
                        {"mPause", P::TypeBool, 0}});
    EXPECT_EQ(facial->mEyeJointNumRight, -1);
    EXPECT_EQ(facial->mFrameNum, 100u);
    EXPECT_TRUE(facial->mLoop);
    EXPECT_STREQ(facial->getUnitName(), "uFacial");

    A desc = weightAnimation({1.0f});
    desc.mFrameNum = 60;
    // The second key at frame 10 makes the cursor tell frames apart: 0 before frame 10, 1 from
    // there on.
    desc.mTracks[4].mKeys = {A::key(0, kZeKeyLinear, 0.0f), A::key(10, kZeKeyLinear, 1.0f)};
    rFacialAnimation* animation = loadResource<rFacialAnimation>(buildFacialAnimation(desc), "face\\smile");
    rFacialPattern* pattern =
        loadResource<rFacialPattern>(buildFacialPattern(facePattern()), "face\\pattern");
    facial->setAnimation(animation);
    EXPECT_EQ(facial->getAnimation(), nullptr) << "an animation before a pattern stays unset";
    EXPECT_EQ(animation->getRefCount(), 1);

    facial->setPattern(pattern);
    // Setting the same pattern again must not take another reference.
    facial->setPattern(pattern);
    EXPECT_EQ(pattern->getRefCount(), 2);
    // There is one slot per pattern entry; facePattern() has five, so slot 4 is the last.
    ASSERT_NE(facial->getWorkSlot(4), nullptr);
    EXPECT_EQ(facial->getWorkSlot(5), nullptr);
    // Set before the animation, so that setAnimation() itself has to seek: frame 12 lies past the
    // key at 10.
    facial->setFrame(12);
    facial->setAnimation(animation);
    EXPECT_EQ(animation->getRefCount(), 2);
    EXPECT_EQ(animation->getState() & 0x20, 0x20);
    // The animation replaces the unit's own frame count and eye joint numbers, and the last part
    // of its path becomes the unit's name.
    EXPECT_EQ(facial->mFrameNum, 60u);
    EXPECT_EQ(facial->mEyeJointNumRight, kEyeRight);
    EXPECT_EQ(facial->mEyeJointNumLeft, kEyeLeft);
    EXPECT_EQ(facial->getKeyCursor(4), 1u) << "cursors seek the current frame";
    EXPECT_STREQ(facial->getUnitName(), "smile");

    facial->setFrame(7);
    EXPECT_EQ(facial->getKeyCursor(4), 0u);
    facial->setPattern(nullptr);
    EXPECT_EQ(pattern->getRefCount(), 1);
    EXPECT_NE(facial->getWorkSlot(0), nullptr) << "a null pattern keeps the work area";
    facial->setPattern(pattern);
    facial.reset();
    EXPECT_EQ(pattern->getRefCount(), 1);
    EXPECT_EQ(animation->getRefCount(), 1);
    pattern->release();
    animation->release();
}

TEST_F(FacialTest, framesStepWrapAndCursorsMoveOneKeyAtATime) {
    A desc = weightAnimation({0.0f});
    desc.mTracks[4].mKeys = {A::key(0, kZeKeyStep, 0.0f), A::key(10, kZeKeyStep, 0.0f)};
    auto facial = play(facePattern(), desc);
    // A move poses at the current frame and steps afterwards. After ten moves the frame is 10, but
    // the cursor reaches the key at 10 only in the eleventh.
    for (u32 step = 1; step <= 11; ++step) {
        facial->move();
        EXPECT_EQ(facial->getKeyCursor(4), step < 11 ? 0u : 1u) << "frame " << facial->getFrameF();
    }
    EXPECT_EQ(mpModel->mUpdates, 11u);
    facial->setFrame(98);
    facial->move();
    EXPECT_EQ(facial->getFrameF(), 99.0f);
    EXPECT_EQ(facial->getKeyCursor(4), 1u);
    // 99 + 1 reaches the frame count of 100, so the frame wraps to 0 and the cursors start over
    // with it.
    facial->move();
    EXPECT_EQ(facial->getFrameF(), 0.0f);
    EXPECT_EQ(facial->getKeyCursor(4), 0u);

    // Without looping the frame stays at the last one, 99.
    facial->mLoop = false;
    facial->setFrame(99);
    facial->move();
    EXPECT_EQ(facial->getFrameF(), 99.0f);
    // The pause stops only the stepping in move(); setFrame() still works.
    facial->mPause = true;
    facial->setFrame(7);
    facial->setFrame(12);
    EXPECT_EQ(facial->getFrame(), 12u);
    facial->move();
    EXPECT_EQ(facial->getFrameF(), 12.0f);

    auto fraction = play(facePattern(), desc);
    // The move leaves the frame at 7.25. setFrame(12) replaces the whole part and keeps the
    // fraction, giving 12.25.
    fraction->mSpeed = 7.25f;
    fraction->move();
    fraction->setFrame(12);
    EXPECT_EQ(fraction->getFrameF(), 12.25f);
    EXPECT_EQ(fraction->getFrame(), 12u);
}

TEST_F(FacialTest, weightsMoveChannelsByTheirTargetsOnJointsWithParents) {
    // The result is the base plus weight times (target - base), component by component. At weight
    // 0.5 the translation is (1, 2, 3) + 0.5 x (3, 4, 5) = (2.5, 4, 5.5). Rotations are mixed the
    // same way and not normalised, hence (0.25, 0, 0, 0.75).
    struct Case {
        const char* mName;
        std::initializer_list<f32> mWeights;
        ZeQuaternion mFaceQuat;
        ZeVector3 mFaceTrans;
        f32 mFaceScale;
    } const cases[] = {
        {"weight 0 changes nothing", {0.0f}, {0, 0, 0, 1}, {1, 2, 3}, 2.0f},
        {"weight 1 moves by the target minus the base", {1.0f}, {0.5f, 0, 0, 0.5f}, {4, 6, 8}, 3.0f},
        {"half a weight", {0.5f}, {0.25f, 0, 0, 0.75f}, {2.5f, 4, 5.5f}, 2.5f},
        // The scale holds no target for track 5: skipped there instead of read past its data.
        {"a second track: its own targets", {0.0f, 1.0f}, {0, 0.25f, 0, 1}, {0, 0, 0}, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // The opposite sign of the root's base (0, 1, 0, 0): the unit flips the base to match the
        // joint, so y stays at -1. Having no parent, the root then gets no weighted change.
        joint(kRoot).mQuat = ZeQuaternion(0, -1, 0, 0);
        joint(kFace).mQuat = ZeQuaternion(0, 0, 0, 1);
        joint(kEyeRight).mTrans = ZeVector3(9, 9, 9);
        auto facial = play(facePattern(), weightAnimation(c.mWeights));
        facial->move();
        const uModel::Joint& face = joint(kFace);
        EXPECT_EQ(face.mQuat.x, c.mFaceQuat.x);
        EXPECT_EQ(face.mQuat.y, c.mFaceQuat.y);
        EXPECT_EQ(face.mQuat.z, c.mFaceQuat.z);
        EXPECT_EQ(face.mQuat.w, c.mFaceQuat.w);
        EXPECT_EQ(face.mTrans.x, c.mFaceTrans.x);
        EXPECT_EQ(face.mTrans.y, c.mFaceTrans.y);
        EXPECT_EQ(face.mTrans.z, c.mFaceTrans.z);
        EXPECT_EQ(face.mScale.x, c.mFaceScale);
        EXPECT_EQ(face.mScale.z, c.mFaceScale);
        EXPECT_EQ(joint(kEyeRight).mTrans.z, 1.0f) << "the eye pass resets the eye's channels to their base";
        EXPECT_EQ(joint(kRoot).mQuat.y, -1.0f) << "the root takes the base, sign-matched, but no weight";
        EXPECT_EQ(joint(kRoot).mQuat.x, 0.0f);
        // The slot keeps the unweighted base, with w at 1 even in the case where the joint ends at
        // 0.5.
        ASSERT_NE(facial->getWorkSlot(0), nullptr);
        EXPECT_EQ(facial->getWorkSlot(0)->mQuat.w, 1.0f);
    }
}

TEST_F(FacialTest, aMotionListLeavesRotationsAndScalesToTheMotion) {
    rMotionList* list = loadMotionList("motion\\face", std::vector<motion_test::EntryDesc>(1));
    ASSERT_NE(list, nullptr);
    mpModel->setMotionList(list, 0);
    list->release();
    // Stands for a pose left by the motion. It differs from the pattern's base values, so an
    // overwrite would show.
    joint(kFace).mQuat = ZeQuaternion(0, 0, 1, 0);
    joint(kFace).mScale = ZeVector3(3, 3, 3);
    auto facial = play(facePattern(), weightAnimation({0.0f}));
    facial->move();
    EXPECT_EQ(joint(kFace).mQuat.z, 1.0f);
    EXPECT_EQ(joint(kFace).mScale.x, 3.0f);
    EXPECT_EQ(joint(kFace).mTrans.y, 2.0f) << "translations are always set";
    // The work slots still receive the pattern's rotation and scale, although the joints do not.
    EXPECT_EQ(facial->getWorkSlot(0)->mQuat.w, 1.0f);
    EXPECT_EQ(facial->getWorkSlot(2)->mScale.y, 2.0f);
}

TEST_F(FacialTest, eyesTurnByTheirTracksFromTheirBaseValues) {
    A desc = weightAnimation({});
    // A quarter turn each: track 0 turns the right eye about x, taking +y to +z, and track 3 the
    // left eye about y, taking +z to +x.
    desc.mTracks[0].mKeys[0].mValue = kZeHalfPi;
    desc.mTracks[3].mKeys[0].mValue = kZeHalfPi;
    FacialPatternDesc pattern;
    pattern.addEntry(Channel::ChannelRotation, 0, kEyeRight, {0, 0, 0, 1});
    auto facial = play(pattern, desc);
    // The right eye restarts from its base value every move; the left eye has none and turns from where
    // it is.
    for (u32 move = 0; move < 3; ++move) {
        SCOPED_TRACE(move);
        // Without a base value the left eye would add a quarter turn with each move, so the test
        // resets it. If the right eye added up as well, its second move would take +y to -y.
        joint(kEyeLeft).mQuat = ZeQuaternion(0, 0, 0, 1);
        facial->move();
        expectNearVector(turned(joint(kEyeRight).mQuat, {0, 1, 0}), {0, 0, 1});
        expectNearVector(turned(joint(kEyeLeft).mQuat, {0, 0, 1}), {1, 0, 0});
    }

    // An eye joint number the model lacks skips that eye; -1 does too.
    joint(kEyeLeft).mQuat = ZeQuaternion(0, 0, 0, 1);
    facial->mEyeJointNumLeft = 77;
    facial->mEyeJointNumRight = -1;
    joint(kEyeRight).mQuat = ZeQuaternion(0, 0, 0, 1);
    facial->move();
    EXPECT_EQ(joint(kEyeLeft).mQuat.w, 1.0f);
    EXPECT_EQ(joint(kEyeRight).mQuat.w, 1.0f);
}

TEST_F(FacialTest, aModelWhoseKillWasRequestedIsDropped) {
    auto facial = play(facePattern(), weightAnimation({1.0f}));
    mpModel->setState(cUnit::StateKillRequested);
    // Cleared so that a pose would show: at weight 1 it would set x to 4.
    joint(kFace).mTrans = ZeVector3();
    facial->move();
    EXPECT_EQ(facial->getModel(), nullptr);
    EXPECT_EQ(joint(kFace).mTrans.x, 0.0f);
    EXPECT_EQ(facial->getFrameF(), 0.0f) << "without a model the frame stays";
    EXPECT_EQ(mpModel->mUpdates, 0u);
}

TEST_F(FacialTest, resourcesWhoseDataArriveAfterTheyWereSetAreTakenUpAtTheNextMove) {
    auto facial = std::make_unique<uFacial>();
    facial->setModel(mpModel.get());
    auto* pattern = new rFacialPattern;
    auto* animation = new rFacialAnimation;
    // Both resources are still empty, so the unit gets no work area, and a frame count and eye
    // numbers of 0.
    facial->setPattern(pattern);
    facial->setAnimation(animation);
    EXPECT_EQ(facial->getWorkSlot(0), nullptr);
    EXPECT_EQ(facial->mFrameNum, 0u);
    EXPECT_EQ(facial->mEyeJointNumRight, 0);
    facial->move();
    EXPECT_EQ(mpModel->mUpdates, 0u) << "no data, no pose";

    A desc = weightAnimation({1.0f});
    // A second key at frame 10, so that the cursor shows whether the late data were also searched
    // for frame 11.
    desc.mTracks[4].mKeys.push_back(A::key(10, kZeKeyStep, 1.0f));
    ASSERT_TRUE(loadBytes(*pattern, buildFacialPattern(facePattern())));
    ASSERT_TRUE(loadBytes(*animation, buildFacialAnimation(desc)));
    // The frame is set before the unit has taken up the data; the next move() has to fetch them,
    // build the work area and bring the cursors to frame 11.
    facial->setFrame(11);
    facial->move();
    EXPECT_EQ(mpModel->mUpdates, 1u);
    EXPECT_EQ(facial->mFrameNum, 100u);
    EXPECT_EQ(facial->mEyeJointNumLeft, kEyeLeft);
    EXPECT_EQ(facial->getKeyCursor(4), 1u);
    EXPECT_EQ(joint(kFace).mTrans.x, 4.0f);
    pattern->release();
    animation->release();
}

}  // namespace
