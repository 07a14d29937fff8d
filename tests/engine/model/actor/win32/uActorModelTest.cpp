/*
 * Checks what montages, the position offset and joint constraints do to actor units built on a
 * small chain of three joints. Montage files are made from descriptions, loaded as resources and
 * applied to a unit directly or through an actor's step. Joint matrices are computed in move(), so
 * a parent has to be stepped before the child that is pinned to it. Tests that load a montage hold
 * a reference of their own and release it.
 */
#include "uActorModel.h"
#include "ModelUnitTestSupport.h"
#include "MontageBuilder.h"
#include "ZePropertyTable.h"
#include "rModelMontage.h"

#include <cmath>

namespace {

/// A chain of three joints (numbers 0, 1, 2), each 5 above its parent; joint 1 turned about z.
ModelDesc chainModel() {
    ModelDesc d;
    d.mJoints = {modelJoint(0, 0xFF, 0xFF, {0, 0, 0}, 5.0f, 1.0f),
                 modelJoint(1, 0, 0xFF, {0, 5, 0}, 5.0f, 1.0f),
                 modelJoint(2, 1, 0xFF, {0, 5, 0}, 5.0f, 1.0f)};
    for (u32 j = 0; j < 3; ++j) {
        ZeMatrix local = ZeMatrix::identity();
        // Matrices act on row vectors. The rows set for joint 1 carry x to y and y to -x, so with
        // the actor at the origin joint 1 is at (0, 5, 0) and joint 2 at (-5, 5, 0), not straight
        // above it.
        if (j == 1) {
            local.m[0][0] = local.m[1][1] = 0.0f;
            local.m[0][1] = 1.0f;
            local.m[1][0] = -1.0f;
        }
        local.setRow(3, ZeVector3(0.0f, j == 0 ? 0.0f : 5.0f, 0.0f), 1.0f);
        d.mLocal.push_back(local);
        d.mInverse.push_back(ZeMatrix::identity());
        d.mJointMap[j] = u8(j);
    }
    addPaletteAndPrimitive(d, sShader::hashName("tCvMaterialStandard"));
    return d;
}

// Compares all sixteen elements, so scale and turn count as much as the translation. A difference
// equal to the tolerance still passes.
bool sameMatrix(const ZeMatrix& a, const ZeMatrix& b, f32 tolerance = 1e-4f) {
    for (u32 r = 0; r < 4; ++r) {
        for (u32 c = 0; c < 4; ++c) {
            if (std::fabs(a.m[r][c] - b.m[r][c]) > tolerance)
                return false;
        }
    }
    return true;
}

class ActorModelTest : public ModelUnitTest {
protected:
    void SetUp() override {
        ModelUnitTest::SetUp();
        mpModel = loadModel("chara\\actor", chainModel());
        ASSERT_NE(mpModel, nullptr);
    }
    void TearDown() override {
        // Null when SetUp stopped at its assertion. The units of a test are locals, so they are
        // gone before this reference is given back.
        if (mpModel)
            mpModel->release();
        ModelUnitTest::TearDown();
    }
    /// A montage file of the description, loaded; the caller owns a reference.
    rModelMontage* loadMontage(const char* name, const MontageDesc& desc) {
        // The file has to be written before the load, which finds it by the same name.
        writeFile(name, "mtg", buildMontage(desc));
        return load<rModelMontage>(name);
    }

    rModel* mpModel = nullptr;
};

/// Rules: part 3 by selector 1, part 4 by selector 2 (value 35: bit 3), part 3 again by selector 3 (the
/// last rule of part 3), a rule with selector 0 on part 5, part 512 and selector 16 on part 6.
MontageDesc dressMontage() {
    MontageDesc d;
    // A selector counts an entry's values from 1, and the value's low five bits choose the mask
    // bit. For part 4 in entry 0, selector 2 reads 35, 35 & 31 = 3, and mask 0x8 has bit 3 set, so
    // the part shows. In entry 1 it reads 2, and bit 2 is clear, so the part hides.
    d.mRules = {{3, 1, 0x2}, {4, 2, 0x8}, {3, 3, 0x1}, {5, 0, 0}, {512, 1, 0xFFFFFFFF}, {6, 16, 0}};
    d.mEntries = {montageEntry(0.5f, {1, 35, 0}), montageEntry(2.0f, {0, 2, 1})};
    return d;
}

TEST_F(ActorModelTest, montageEntriesSetTheScaleAndTheRuledParts) {
    rModelMontage* montage = loadMontage("chara\\dress", dressMontage());
    ASSERT_NE(montage, nullptr);
    EXPECT_STREQ(montage->getExtension(), "mtg");
    EXPECT_EQ(montage->getAttr(), 0x10u);
    EXPECT_EQ(montage->getEntryNum(), 2u);
    struct Case {
        const char* what;
        u32 entry;
        ZeVector3 scale;
        bool part3, part4;
    };
    const Case cases[] = {
        {"entry 0: part 3 by its last rule (value 0, bit 0), part 4 by value 35",
         0,
         {0.5f, 0.5f, 0.5f},
         true,
         true},
        {"entry 1: value 1 misses bit 0, value 2 misses bit 3", 1, {2.0f, 2.0f, 2.0f}, false, false},
        {"an entry past the table changes nothing", 2, {3.0f, 3.0f, 3.0f}, false, true},
    };
    for (const Case& c : cases) {
        uModel unit;
        // The starting state is chosen so that changes show: scale 3 occurs in no entry, part 3
        // starts hidden for entry 0 to show, and part 4 starts shown for entry 1 to hide.
        unit.setScale({3.0f, 3.0f, 3.0f});
        unit.setPartsAll(false);
        unit.setPartsDisp(4, true);
        unit.setPartsDisp(5, true);
        // The entry number is not checked by the caller; one past the table must leave both scale
        // and parts as they were.
        montage->apply(unit, c.entry);
        EXPECT_EQ(unit.getScale(), c.scale) << c.what;
        EXPECT_EQ(unit.isPartsDisp(3), c.part3) << c.what;
        EXPECT_EQ(unit.isPartsDisp(4), c.part4) << c.what;
        EXPECT_TRUE(unit.isPartsDisp(5)) << c.what << ": a rule with selector 0 is skipped";
        EXPECT_FALSE(unit.isPartsDisp(6)) << c.what << ": selector 16 is skipped";
        EXPECT_FALSE(unit.isPartsDisp(0)) << c.what << ": parts without rules keep their bits";
    }
    montage->release();

    rModelMontage* empty = loadMontage("chara\\empty", MontageDesc());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getEntryNum(), 0u);
    uModel unit;
    // Without entries even number 0 is past the table, so the scale keeps its default of 1.
    empty->apply(unit, 0);
    EXPECT_EQ(unit.getScale(), ZeVector3(1.0f, 1.0f, 1.0f));
    empty->release();
}

TEST_F(ActorModelTest, theRecordsAndPropertiesFollowTheModelUnits) {
    using P = ZeProperty;
    EXPECT_EQ(uActorModel::sClassRecord.getParent(), &uModel::sClassRecord);
    EXPECT_EQ(uActorModel::sClassRecord.getSlot(), ZeHeapSlot::Unit);
    EXPECT_EQ(uActorModel::Constraint::sClassRecord.getParent(), &ZeObject::sClassRecord);
    EXPECT_EQ(uActorModel::Constraint::sClassRecord.getSlot(), ZeHeapSlot::Default);
    EXPECT_EQ(rModelMontage::sClassRecord.getParent(), &cResource::sClassRecord);
    EXPECT_EQ(rModelMontage::sClassRecord.getSlot(), ZeHeapSlot::Resource);
    uActorModel actor;
    ZePropertyList list;
    actor.registerProperties(list);
    expectPropertyRows(list, basePropertyCount<uModel>(),
                       {{"mOffsetPos", P::TypeVector3, 0},
                        {"Montage", P::TypeGroup, 6},
                        {"mpMontage", kZeResourceRow, 0},
                        {"mMontageNo", P::TypeU32, 0},
                        {"Constraint", P::TypeGroup, 6},
                        {"mConstraint", P::TypeClass, P::FlagArray}});
    ZePropertyList constraint;
    actor.getConstraint(0).registerProperties(constraint);
    // mJntNo is set through an accessor because a new number also changes which joint is hooked;
    // mParentJntNo is a plain field.
    expectPropertyRows(constraint, basePropertyCount<ZeObject>(),
                       {{"mParentJntNo", P::TypeU32, 0}, {"mJntNo", P::TypeU32, P::FlagAccessor}});
    for (u32 layer = 0; layer < uModel::kMotionMax; ++layer)
        EXPECT_EQ(actor.getMotion(layer).mAttr, 0x30u) << layer;
    EXPECT_EQ(actor.getConstraint(63).mpOwner, &actor);
    // 255 is the joint number that hooks nothing, so an untouched constraint leaves the joints as
    // computed.
    EXPECT_EQ(actor.getConstraint(63).mJntNo, 255u);
    EXPECT_EQ(actor.getConstraint(63).mParentJntNo, 255u);
}

TEST_F(ActorModelTest, theOffsetMovesTheMatricesAndTheMontageDressesTheActor) {
    rModelMontage* montage = loadMontage("chara\\dress", dressMontage());
    ASSERT_NE(montage, nullptr);
    uActorModel actor;
    actor.setModel(mpModel);
    actor.getMotion(0).mAttr = 0;  // the root moves by its motion, as a started motion sets it
    actor.setPos({1.0f, 2.0f, 3.0f});
    // The offset is added for the matrices only: y = 2 + 100 = 102 there, while getPos() keeps 2.
    actor.mOffsetPos = {0.0f, 100.0f, 0.0f};
    actor.setMontage(montage);
    // Hidden by hand, so that only the montage can have shown it again after the step.
    actor.setPartsDisp(3, false);
    actor.move();
    EXPECT_EQ(actor.getPos(), ZeVector3(1.0f, 2.0f, 3.0f)) << "the logical position stays";
    EXPECT_EQ(actor.getWorldMatrix(-1)->translation(), ZeVector3(1.0f, 102.0f, 3.0f));
    EXPECT_EQ(actor.getJoint(0)->mWorldMat.translation(), ZeVector3(1.0f, 102.0f, 3.0f));
    EXPECT_TRUE(actor.isPartsDisp(3)) << "the parts show in the same frame";
    // The joints still have length 1 here, so within a step the new scale comes too late for the
    // matrices. A change of that order would make the scale show one frame earlier.
    EXPECT_NEAR(uModel::rowLength(actor.getJoint(0)->mWorldMat, 0), 1.0f, 1e-5f)
        << "the scale comes with the next step";
    actor.move();
    // Entry 0 of the montage has scale 0.5, which is now the length of the root's first row.
    EXPECT_NEAR(uModel::rowLength(actor.getJoint(0)->mWorldMat, 0), 0.5f, 1e-5f);
    // The test gives up its own reference, so the count of 1 must be the actor's. After
    // setMontage(nullptr) the pointer may no longer be used; the count is looked up by name.
    montage->release();
    EXPECT_EQ(refCount<rModelMontage>("chara\\dress"), 1) << "the actor holds one reference";
    actor.setMontage(nullptr);
    EXPECT_EQ(refCount<rModelMontage>("chara\\dress"), 0);
}

TEST_F(ActorModelTest, constraintsPinJointsToTheParentsJoints) {
    uActorModel parent;
    parent.setModel(mpModel);
    parent.setPos({10.0f, 0.0f, 0.0f});
    // Position and scale differ from the child's, so a pinned joint cannot match by chance.
    parent.setScale({2.0f, 2.0f, 2.0f});
    parent.move();
    // An actor without parent or constraints gives the joint matrices as the chain alone computes
    // them.
    uActorModel free;
    free.setModel(mpModel);
    free.move();

    struct Case {
        const char* what;
        bool hasParent;
        std::vector<std::pair<u32, u32>> constraints;  // (parent joint, joint) set in this order
        s32 retarget;                                  // then constraint 0 takes this joint number; -1 none
        s32 followed;                                  // parent joint that joint 1 follows; -1 none
    };
    const Case cases[] = {
        {"pinned", true, {{2, 1}}, -1, 2},
        {"two on one joint: the last set", true, {{0, 1}, {2, 1}}, -1, 2},
        {"the first moved away keeps the second", true, {{2, 1}, {0, 1}}, 255, 0},
        {"255 hooks nothing", true, {{2, 255}}, -1, -1},
        {"no parent unit", false, {{2, 1}}, -1, -1},
    };
    for (const Case& c : cases) {
        uActorModel child;
        child.setModel(mpModel);
        if (c.hasParent)
            child.setParent(&parent);
        // The order matters: when two constraints name the same joint, the one set last is
        // followed.
        for (u32 i = 0; i < c.constraints.size(); ++i) {
            child.getConstraint(i).mParentJntNo = c.constraints[i].first;
            child.getConstraint(i).setJntNo(c.constraints[i].second);
        }
        // 255 is a real argument here, so "none" is written as -1.
        if (c.retarget >= 0)
            child.getConstraint(0).setJntNo(u32(c.retarget));
        child.move();
        const ZeMatrix& joint1 = child.getJoint(1)->mWorldMat;
        if (c.followed < 0) {
            // An unpinned child still moves with its parent as a whole: its own joint matrix comes
            // first, then the parent's unit matrix, in row vector order.
            const ZeMatrix expected = c.hasParent ? free.getJoint(1)->mWorldMat * *parent.getWorldMatrix(-1)
                                                  : free.getJoint(1)->mWorldMat;
            EXPECT_TRUE(sameMatrix(joint1, expected)) << c.what << ": as computed";
            // The checks below index the parent's joints by the followed number, which is -1 in
            // these cases.
            continue;
        }
        const ZeMatrix& pin = parent.getJoint(u32(c.followed))->mWorldMat;
        EXPECT_TRUE(sameMatrix(joint1, pin)) << c.what;
        // Joint 2 follows: its local matrix over the pinned joint.
        const ZeMatrix below = mpModel->getLocalMatrices()[2] * pin;
        // Joint 2 has no constraint, so it is right only if joint 1 was pinned before the chain
        // went on below it.
        EXPECT_TRUE(sameMatrix(child.getJoint(2)->mWorldMat, below)) << c.what << ": the joint below";
    }
}

}  // namespace
