// The quay's props over the program's data folder: spawned from the quay's object set as its stage spawns
// them, standing on the quay's physics world and its collision.
#include "../OmPlayer.h"
#include "../OmTestRig.h"
#include "cHitParam.h"
#include "cHitTree.h"
#include "cObjSetControl.h"
#include "rCollision.h"
#include "rObjSet.h"
#include "uOm7000.h"
#include "uOm8603.h"
#include "uOm860c.h"
#include "uOm860f.h"
#include "uOm864a.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

constexpr f32 kQuayPaving = -20650.0f;

}  // namespace

class QuayPropsTest : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        sResource* resources = mpMain->getResource();
        resources->setRootDirectory(HV_DATA_FOLDER);
        sDvdQueue::spInstance->mArchiveAllMode =
            true;  // effect lists from their archives, as the program reads them
        // The quay's physics world in place of the rig's floor, and its collision.
        sHavok::spInstance->destroyWorld();
        std::ifstream file(std::string("Z:") + HV_DATA_FOLDER + "/nativePC/havokdata/havs104.hkx",
                           std::ios::binary);
        mPhysics.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        ASSERT_TRUE(sHavok::spInstance->loadPhysicsData(mPhysics.data(), u32(mPhysics.size())));
        cResource* collision = resources->getResource(&rCollision::sClassRecord, "scr\\stage1\\s104\\s104",
                                                      sResource::RequestLoad);
        ASSERT_NE(collision, nullptr);
        mHeld.push_back(collision);
        ASSERT_NE(mpMain->getCollision()->addList(static_cast<rCollision*>(collision), 3, false), nullptr);
        cResource* set =
            resources->getResource(&rObjSet::sClassRecord, "tool\\mission10\\s100", sResource::RequestLoad);
        ASSERT_NE(set, nullptr);
        mHeld.push_back(set);
        mpSet = static_cast<rObjSet*>(set);

        ASSERT_NO_FATAL_FAILURE(makeStriker(mpStriker, mpAttack));
    }
    void TearDown() override {
        OmPlayer::clearAll();
        takeEffects(uOm::kEffectLine);
        mpStriker.reset();
        mpMain->getCollision()->clearLists();
        OmTestRig::TearDown();
    }

    /// The set's stage objects spawned as the stage spawns group 0; then two frames.
    void spawnTheQuaysObjects() {
        ASSERT_TRUE(spawnGroup(mpSet->getTable(cObjSetRecord::FamilyObject), mpSet->getOmSetNum(), 0));
        frame(2);
    }
    /// The first unit of class `T` on any line; null without one.
    template <class T>
    static T* find() {
        for (u32 line = 0; line < 32; ++line) {
            for (cUnit* u = sUnit::spInstance->getLine(line).getTop(); u; u = u->getNext()) {
                if (T* unit = zeCast<T>(u))
                    return unit;
            }
        }
        return nullptr;
    }
    template <class T>
    static std::vector<T*> findAll() {
        std::vector<T*> units;
        for (u32 line = 0; line < 32; ++line) {
            for (cUnit* u = sUnit::spInstance->getLine(line).getTop(); u; u = u->getNext()) {
                if (T* unit = zeCast<T>(u); unit && unit->isEnable())
                    units.push_back(unit);
            }
        }
        return units;
    }
    static bool isGone(const cUnit* unit) {
        for (u32 line = 0; line < 32; ++line) {
            for (const cUnit* u = sUnit::spInstance->getLine(line).getTop(); u; u = u->getNext()) {
                if (u == unit)
                    return false;
            }
        }
        return true;
    }
    /// A bullet of the player's machine gun (its kind and points) landing on `prop`'s hit node 0, then
    /// `frames` frames.
    void shoot(uCharacter& prop, u32 frames = 8) {
        cHitParam& param = *mpAttack->mpAtckParam;
        param.mParam.DestructionLevel = 0x100;
        param.mParam.Point = 190;
        // It lands on the prop's side facing the street's start, 60 up.
        const ZeVector3 point = prop.getPos() + ZeVector3(0.0f, 60.0f, -20.0f);
        param.mPos = point;
        cHitTree::Node* node = prop.mHit.getNode(0);
        node->getDmgParam()->mPos = point;
        prop.receiveHit(node, mpAttack, mpStriker.get());
        frame(frames);
    }

    std::vector<u8> mPhysics;  // the world reads it in place
    rObjSet* mpSet = nullptr;
    std::unique_ptr<uOm86XX> mpStriker;
    cHitTree::Node* mpAttack = nullptr;
};

TEST_F(QuayPropsTest, everyPropOfTheQuaysSetStandsOnItsFilesAndTheBallRestsOnThePavingOnItsBody) {
    const u32 before = bodyNum();
    spawnTheQuaysObjects();
    uOm8603* ball = find<uOm8603>();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(bodyNum(), before + 1) << "the ball's sphere";
    for (const uCharacter* prop :
         std::initializer_list<const uCharacter*>{ball, find<uOm860c>(), find<uOm864c>(), find<uOm860f>()}) {
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->getState(), cUnit::StateAlive) << prop->getClassInfo()->getName();
        EXPECT_NEAR(prop->getPos().y, kQuayPaving, 20.0f) << prop->getClassInfo()->getName();
    }
    EXPECT_NE(spawnedBrain(find<uOm860c>()), nullptr);
    // Dropped from a finger above the paving, the ball lands and stays there.
    frame(120);
    EXPECT_NEAR(ball->getPos().y, kQuayPaving + 10.0f, 3.0f);
}

TEST_F(QuayPropsTest, bulletsBreakTheWallIntoNineteenFallingBodiesAndTheFirstShattersTheGlass) {
    spawnTheQuaysObjects();
    uOm860c* wall = find<uOm860c>();
    uOm864c* glass = find<uOm864c>();
    ASSERT_NE(wall, nullptr);
    ASSERT_NE(glass, nullptr);
    ZeVector3 intact[20];
    for (u32 i = 1; i <= 19; ++i)
        intact[i] = wall->getJoint(i)->mWorldMat.translation();
    const u32 before = bodyNum();
    u32 shots = 0;
    while (!(wall->mStatus & uCharacter::StatusDeathAction) && shots < 20) {
        shoot(*wall);
        ++shots;
    }
    EXPECT_GT(shots, 1u) << "the wall outlasts one bullet";
    ASSERT_TRUE(wall->mStatus & uCharacter::StatusDeathAction) << "broken after " << shots << " bullets";
    EXPECT_EQ(bodyNum(), before + 19);
    EXPECT_FALSE(wall->isPartsDisp(19)) << "the whole wall swapped for its pieces";
    // Pushed from the hit, the pieces fly apart and come to rest on the paving or on one another.
    frame(90);
    u32 moved = 0;
    for (u32 i = 1; i <= 19; ++i) {
        const ZeVector3 now = wall->getJoint(i)->mWorldMat.translation();
        EXPECT_GT(now.y, kQuayPaving - 5.0f) << "piece " << i;
        EXPECT_LT(now.y, kQuayPaving + 200.0f) << "piece " << i;
        EXPECT_LT(length(now - intact[i]), 600.0f) << "piece " << i << " within a few metres";
        moved += length(now - intact[i]) > 20.0f;
    }
    EXPECT_GE(moved, 5u);
    frame(120);
    EXPECT_TRUE(isGone(wall)) << "faded and ended";

    shoot(*glass, 2);
    EXPECT_FALSE(glass->isPartsDisp(0));
    EXPECT_FALSE(glass->isPartsDisp(1));
    frame(120);
    EXPECT_TRUE(isGone(glass));
}

TEST_F(QuayPropsTest, theContainerShotScattersEnergyThatThePlayerWalkingOverItTakes) {
    spawnTheQuaysObjects();
    uOm860f* container = find<uOm860f>();
    ASSERT_NE(container, nullptr);
    const ZeVector3 at = container->getPos();
    OmPlayer* soldier = OmPlayer::place(0, at + ZeVector3(0.0f, 0.0f, -1000.0f));
    ASSERT_NE(soldier, nullptr);
    shoot(*container, 2);
    for (u32 i = 0; i < 30 && !isGone(container); ++i)
        frame();
    ASSERT_TRUE(isGone(container)) << "vanished";
    const std::vector<uOm7000*> blobs = findAll<uOm7000>();
    ASSERT_FALSE(blobs.empty()) << "the container's energy scattered";
    u32 amount = 0;
    for (const uOm7000* blob : blobs)
        amount += blob->getAmount();
    EXPECT_GT(amount, 30u);
    EXPECT_LE(amount, 40u);
    // The blobs land on the paving; the soldier walks over each in turn and takes it.
    const auto isFlying = [] {
        const std::vector<uOm7000*> flying = findAll<uOm7000>();
        return std::any_of(flying.begin(), flying.end(),
                           [](const uOm7000* blob) { return blob->mRno2 == uOm7000::ActFly; });
    };
    for (u32 i = 0; i < 600 && isFlying(); ++i)
        frame();
    ASSERT_FALSE(isFlying()) << "landed";
    for (u32 walks = 0; walks < blobs.size(); ++walks) {
        uOm7000* blob = find<uOm7000>();
        if (!blob)
            break;
        EXPECT_NEAR(blob->getPos().y, kQuayPaving, 30.0f);
        soldier->setPos(blob->getPos());
        for (u32 i = 0; i < 120 && !isGone(blob); ++i)
            frame();
        EXPECT_TRUE(isGone(blob));
    }
    EXPECT_EQ(find<uOm7000>(), nullptr) << "every blob taken";
    EXPECT_EQ(soldier->mAddEnergy, f32(amount));
}
