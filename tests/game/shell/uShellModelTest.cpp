// The model shell base: construction values, the property page, the attack record and the hit scan that
// hands each frame's first contact to one hook.
#include "uShellModel.h"
#include "ShellTestRig.h"
#include "ZeProperty.h"
#include "cHitParam.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Compares exactly, with no tolerance, because the scan only copies or negates the vectors checked
// here. A component of 0 that comes back as -0 still counts as equal.
bool sameVec(const ZeVector3& a, const ZeVector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

// Records instead of reacting: each hook appends its own tag to mCalls and keeps its arguments, so
// a test can check which hook ran, in what order, and with what. A later call overwrites the
// values of an earlier one, while the tags pile up until a test clears them.
class ScanShell : public uShellModel {
    ZE_CLASS(ScanShell, uShellModel)
public:
    ScanShell() = default;

    void onHitCharacter(const ZeVector3& pos, const ZeVector3& reversed, cUnit* unit, u8 material) override {
        mCalls.push_back("unit");
        mPos = pos;
        mDir = reversed;
        mpUnit = unit;
        mMaterial = material;
    }
    void onHitGeometry(const ZeVector3& pos, const ZeVector3& normal, u32 attr, u8 material) override {
        mCalls.push_back("stage");
        mPos = pos;
        mDir = normal;
        mAttr = attr;
        mMaterial = material;
    }
    void onNoContact() override { mCalls.push_back("none"); }

    std::vector<std::string> mCalls;
    ZeVector3 mPos;
    ZeVector3 mDir;
    // Starts as a non-null marker, so a null unit handed over by the hook can be told from a hook
    // that never ran. It is only compared and must not be dereferenced.
    cUnit* mpUnit = reinterpret_cast<cUnit*>(1);
    u32 mAttr = 0;
    u8 mMaterial = 0;
};
ZE_CLASS_DEFINE(ScanShell, uShellModel, Unit)

/// Counts the routines a member runs; its set-up can fail and its binding can answer false.
class LifeShell : public uShellModel {
    ZE_CLASS(LifeShell, uShellModel)
public:
    LifeShell() = default;
    // The two flags choose the way the shell fails: setupFails requests the kill inside the
    // constructor, before the unit is on any line, while binds becomes the later answer of
    // bindResources. The counter belongs to the caller and has to outlive the shell.
    LifeShell(bool setupFails, bool binds, u32* modes) : mIsBinding(binds), mpModes(modes) {
        setUnitCode(0x7F, 0);
        if (setupFails)
            kill();
    }
    bool bindResources() override { return mIsBinding; }
    // Moves on to the update routine right after the base set-up, so the shell can reach its mode
    // in the few frames the test gives it.
    void initRoutine() override {
        uShellModel::initRoutine();
        mRno0 = RoutineUpdate;
    }
    void runMode() override { runShellMode(); }
    // Counts only when a counter was given; the shell built for the unit code check passes null.
    void modeAction() override {
        if (mpModes)
            ++*mpModes;
    }

    bool mIsBinding = true;
    u32* mpModes = nullptr;
};
ZE_CLASS_DEFINE(LifeShell, uShellModel, Unit)

class ShellModelTest : public ShellTestRig {
protected:
    void SetUp() override {
        ShellTestRig::SetUp();
        mpShell = std::make_unique<ScanShell>();
    }
    void TearDown() override {
        mpShell.reset();  // its nodes live in the collision system's trees
        ShellTestRig::TearDown();
    }

    /// A running shell with `count` capsule attack nodes and a damage node after them.
    ScanShell& shell(u32 count) {
        // Set up front because the scan stays silent in the set-up and dying routines. A test that
        // wants another routine overwrites this value after the call.
        mpShell->mRno0 = uCharacter::RoutineUpdate;
        // One node more than count leaves room for the damage node. As that one is added last, the
        // attack nodes keep the indices 0 to count - 1 that contact() takes.
        EXPECT_TRUE(mpShell->mHit.init(mpShell.get(), count + 1, false));
        for (u32 i = 0; i < count; ++i)
            EXPECT_NE(mpShell->mHit.addNode(cHitTree::Node::TypeContact, cHitTree::Node::ShapeCapsule),
                      nullptr);
        EXPECT_NE(mpShell->mHit.addNode(cHitTree::Node::TypeDamage, cHitTree::Node::ShapeSphere), nullptr);
        return *mpShell;
    }
    /// Node `index` in contact this frame, with the block it met the target in.
    cAtckParam& contact(u32 index) {
        cHitTree::Node* node = mpShell->mHit.getNode(index);
        // Marks the node as active and as having a result by hand, so no real collision pass is
        // needed. The returned reference is the node's own block, which the test then fills in;
        // the index must be that of an attack node.
        node->mActiveOld = true;
        node->mResult = true;
        return *node->getAtckParam();
    }

    std::unique_ptr<ScanShell> mpShell;
};

TEST_F(ShellModelTest, theBaseStartsWithoutOwnerOrRecordNeverCulledAndOffTheRadar) {
    const ScanShell fresh;
    EXPECT_EQ(fresh.mpHitParent, nullptr);
    EXPECT_EQ(fresh.mControlStatus, uCharacter::ControlNone);
    EXPECT_EQ(fresh.mpAtkParamList, nullptr);
    EXPECT_TRUE(fresh.mUCharFlag0 & uCharacter::Flag0NoCull);
    EXPECT_FALSE(fresh.mUCharFlag0 & uCharacter::Flag0Radar);
    EXPECT_EQ(fresh.mShellType, 0);
    EXPECT_EQ(fresh.mSoundLevel, 0u);
    EXPECT_TRUE(sameVec(fresh.mStartPos, ZeVector3()));
    EXPECT_TRUE(uShellModel::sClassRecord.isAbstract());
    EXPECT_STREQ(uShellModel::sClassRecord.getParent()->getName(), "uCharacter");

    // Code 0x7F lands in bits 16 to 23 of the unit code; the 0x05 above it is not passed by this
    // class.
    LifeShell coded(false, true, nullptr);
    EXPECT_EQ(coded.getUnitCode(), 0x057F0000u);
}

TEST_F(ShellModelTest, thePageShellModelFollowsTheCharactersListWithTheBaseFieldsInOrder) {
    ZePropertyList list;
    mpShell->registerProperties(list);
    std::vector<std::string> names;
    for (u32 i = 0; i < list.count(); ++i)
        names.push_back(list.at(i)->getName());
    const auto page = std::find(names.begin(), names.end(), "ShellModel");
    ASSERT_NE(page, names.end());
    // The group's title opens the run and an entry with an empty name ends it, so four fields make
    // six names.
    const std::vector<std::string> expected = {"ShellModel", "mShellType", "mSoundLevel",
                                               "mStartPos",  "mHit",       ""};
    ASSERT_EQ(names.end() - page, std::ptrdiff_t(expected.size())) << "the page closes the list";
    EXPECT_EQ(std::vector<std::string>(page, names.end()), expected);
}

TEST_F(ShellModelTest, theAttackRecordIsCopiedIntoAnAttackNodeWithItsAttribute) {
    ScanShell& s = shell(1);
    cHitParamRecord record;
    record.Point = 650;
    // Bit 43 is set on purpose: an attribute cut to 32 bits anywhere on its way would arrive as
    // 0x23 and fail the check below.
    record.Attribute = 0x80000000023ull;
    s.applyAttackParam(s.mHit.getNode(0));
    EXPECT_EQ(s.mHit.getNode(0)->getAtckParam()->mParam.Point, 0) << "no record, nothing copied";
    s.setAttackParam(&record);
    // A null node has to be ignored, even though a record is set by now.
    s.applyAttackParam(nullptr);
    s.applyAttackParam(s.mHit.getNode(0));
    EXPECT_EQ(s.mHit.getNode(0)->getAtckParam()->mParam.Point, 650);
    EXPECT_EQ(s.mHit.getNode(0)->mAttr, 0x80000000023ull);
    s.setStartPos({1.0f, 2.0f, 3.0f});
    EXPECT_TRUE(sameVec(s.mStartPos, ZeVector3(1.0f, 2.0f, 3.0f)));
}

TEST_F(ShellModelTest, onlyARunningShellReportsAndOnlyTheFirstContactReachesAHook) {
    struct Case {
        const char* name;
        u8 routine;
        std::vector<u32> contacts;
        std::vector<std::string> calls;
    };
    // One hook call is expected for each attack node up to and including the first contact. With
    // nodes 1 and 2 in contact, node 0 gives "none", node 1 gives "unit" and the scan stops before
    // node 2. Without a contact there are three "none" for four nodes, so the damage node is
    // passed over in silence.
    const Case cases[] = {
        {"set-up routine", uCharacter::RoutineInit, {0}, {}},
        {"dying routine", uCharacter::RoutineDie, {0}, {}},
        {"no contact", uCharacter::RoutineUpdate, {}, {"none", "none", "none"}},
        {"first node", uCharacter::RoutineUpdate, {0, 1}, {"unit"}},
        {"two in contact", uCharacter::RoutineUpdate, {1, 2}, {"none", "unit"}},
        {"last node", uCharacter::RoutineUpdate, {2}, {"none", "none", "unit"}},
    };
    for (const Case& c : cases) {
        // The same shell serves all cases, so its nodes and recorded calls are dropped before
        // shell() sets the tree up again.
        mpShell->mHit.clear();
        mpShell->mCalls.clear();
        ScanShell& s = shell(3);
        // Each contact's x is its node index, which lets the position check below tell which node
        // was reported.
        for (u32 index : c.contacts)
            contact(index).mPos = ZeVector3(f32(index), 0.0f, 0.0f);
        // Comes after shell(), which has just set the update routine.
        s.mRno0 = c.routine;
        s.scanHits();
        EXPECT_EQ(s.mCalls, c.calls) << c.name;
        if (!c.contacts.empty() && !c.calls.empty()) {
            EXPECT_EQ(s.mPos.x, f32(c.contacts[0])) << c.name << ": the lower-numbered node is reported";
        }
    }
}

TEST_F(ShellModelTest, aContactWithoutItsBlockIsSkippedWithoutAnyHook) {
    ScanShell& s = shell(2);
    contact(0);
    contact(1).mPos = ZeVector3(5.0f, 0.0f, 0.0f);
    cHitTree::Node* bare = s.mHit.getNode(0);
    cHitParam* block = bare->mpAtckParam;
    // Takes the block away for the length of the scan only; it is put back afterwards so the node
    // is whole again when the tree is torn down.
    bare->mpAtckParam = nullptr;
    s.scanHits();
    bare->mpAtckParam = block;
    EXPECT_EQ(s.mCalls, std::vector<std::string>{"unit"});
    EXPECT_EQ(s.mPos.x, 5.0f);

    s.mCalls.clear();
    // Now node 1 has no result and node 0 has a result without a block. Only node 1 calls a hook,
    // so a missing block is not treated as a missing contact.
    s.mHit.getNode(1)->mResult = false;
    bare->mpAtckParam = nullptr;
    s.scanHits();
    bare->mpAtckParam = block;
    EXPECT_EQ(s.mCalls, std::vector<std::string>{"none"}) << "only the node without a result";
}

TEST_F(ShellModelTest, aStageContactReachesOnlyTheGeometryHookWithTheMaterialsLowByte) {
    ScanShell& s = shell(1);
    cAtckParam& block = contact(0);
    block.mPos = ZeVector3(1.0f, 2.0f, 3.0f);
    // This flag sends the contact to the geometry hook. The damage node pointer plays no part in
    // that choice.
    block.mScrHitFlag = true;
    block.mScrNormal = ZeVector3(0.0f, 1.0f, 0.0f);
    block.mScrAttr = 0x63000;
    // Wider than the hook's u8 argument: 0x1234 arrives as 0x34. The object material of 7 is set
    // beside it to show that it is not the one reported for a stage contact.
    block.mScrMaterial = 0x1234;
    block.mObjMaterial = 7;
    s.scanHits();
    EXPECT_EQ(s.mCalls, std::vector<std::string>{"stage"});
    EXPECT_TRUE(sameVec(s.mPos, ZeVector3(1.0f, 2.0f, 3.0f)));
    EXPECT_TRUE(sameVec(s.mDir, ZeVector3(0.0f, 1.0f, 0.0f)));
    EXPECT_EQ(s.mAttr, 0x63000u);
    EXPECT_EQ(s.mMaterial, 0x34);
}

TEST_F(ShellModelTest, aUnitContactGivesTheNegatedDirectionAndTheDamageNodesUnitOrNull) {
    ScanShell& s = shell(1);
    ShellTarget target;
    ASSERT_TRUE(target.place({0.0f, 0.0f, 0.0f}, 50.0f));
    cAtckParam& block = contact(0);
    block.mVec = ZeVector3(0.6f, 0.0f, 0.8f);
    // The object material is cut the same way, 0x2A05 to 0x05.
    block.mObjMaterial = 0x2A05;
    block.mpDmgNode = target.mHit.getNode(0);
    s.scanHits();
    EXPECT_EQ(s.mCalls, std::vector<std::string>{"unit"});
    EXPECT_EQ(s.mpUnit, &target);
    EXPECT_TRUE(sameVec(s.mDir, ZeVector3(-0.6f, 0.0f, -0.8f)));
    EXPECT_EQ(s.mMaterial, 0x05);

    block.mpDmgNode->mpUnit = nullptr;
    s.scanHits();
    EXPECT_EQ(s.mpUnit, nullptr) << "the damage node's owner is gone";
    block.mpDmgNode = nullptr;
    // The scan before left null here, so a non-null value is put back first. Otherwise the last
    // check would pass even if the hook were not called.
    s.mpUnit = &target;
    s.scanHits();
    EXPECT_EQ(s.mpUnit, nullptr) << "no damage node";
}

TEST_F(ShellModelTest, theCollisionPassEndsWithTheScan) {
    ScanShell& s = shell(1);
    contact(0).mScrHitFlag = true;
    // Goes through the whole collision pass instead of calling scanHits() directly; the contact
    // marked by hand must still be there when the scan runs.
    s.updateCollision();
    EXPECT_EQ(s.mCalls, std::vector<std::string>{"stage"});
}

TEST_F(ShellModelTest, aShellWhoseSetUpFailedOrWhoseBindingFailsDiesWithoutRunningItsRoutine) {
    struct Case {
        const char* name;
        bool setupFails;
        bool binds;
        bool runs;
    };
    const Case cases[] = {
        {"set-up failed", true, true, false},
        {"binding failed", false, false, false},
        {"sound shell", false, true, true},
    };
    for (const Case& c : cases) {
        // A fresh counter for each case. The unit holds its address, which is why the line is
        // cleared before the iteration ends.
        u32 modes = 0;
        auto* unit = new LifeShell(c.setupFails, c.binds, &modes);
        ASSERT_TRUE(sUnit::spInstance->addUnit(kShellLine, unit));
        for (u32 frame = 0; frame < 4; ++frame)
            sUnit::spInstance->moveLine(kShellLine);
        // Asks the line and not the unit pointer, because a shell that died may no longer exist
        // after the four frames.
        const bool gone = sUnit::spInstance->getLine(kShellLine).getTop() == nullptr;
        EXPECT_EQ(gone, c.setupFails || !c.binds) << c.name;
        EXPECT_EQ(modes > 0, c.runs) << c.name;
        clearLine(kShellLine);
    }
}

}  // namespace
