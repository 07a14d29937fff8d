#include "uShellEffectA0.h"

#include "CollisionTestSupport.h"
#include "SbcBuilder.h"
#include "ShellTestRig.h"
#include "ZeProperty.h"
#include "uShellEffectAE.h"
#include "uShellEffectB9.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class ShellEffectA0Test : public ShellTestRig {
protected:
    void SetUp() override {
        ShellTestRig::SetUp();
        // Looks without chain elements: no particle is ever sampled.
        for (const char* list : {"effect\\sl_GH\\gh0a00", "effect\\sl_GH\\gh0a24", "effect\\sl_GH\\gh0a06",
                                 "effect\\sl_GH\\gh0a26", "effect\\sl_GH\\gh0225"})
            ASSERT_NE(load(list, {element()}), nullptr) << list;
        ASSERT_NE(load("effect\\sl_GH\\gh1010", {element(), element()}, {0, 1}), nullptr);
        mpTarget = std::make_unique<ShellTarget>();
        ASSERT_TRUE(mpTarget->place(ZeVector3(0, 500, 0), 50.0f));
        mpTarget->updateLocalMatrix();
        mpTarget->updateWorldMatrix();
    }
    void TearDown() override {
        mpMain->getCollision()->clearLists();
        mpMesh.reset();
        for (u32 line : {kShellLine, kEffectLine})
            clearLine(line);
        mpTarget.reset();  // its node lives in the collision system's trees
        ShellTestRig::TearDown();
    }
    void floor() {
        SbcBuilder builder;
        builder.addPart();
        addFloor(builder, 0.0f, 0.0f, 20000.0f, 0.0f, false, 0x1000);
        mpMesh = std::make_unique<MeshRef>(loadMesh(builder));
        ASSERT_NE(mpMain->getCollision()->addList(mpMesh->get(), 3, false), nullptr);
    }
    /// A breath of `type` on the target as its creature fires it, with synchro mask `mask`.
    uShellEffectA0* breathe(u8 type, u32 mask = 1) {
        const ZeVector3 offset, dir(0, 0, 1);
        return fire<uShellEffectA0>(3, 0, mpTarget.get(), 0, &offset, &dir, mask, type);
    }
    template <class T>
    static std::vector<T*> unitsOf(u32 line) {
        std::vector<T*> found;
        for (cUnit* u = sUnit::spInstance->getLine(line).getTop(); u; u = u->getNext()) {
            if (auto* unit = zeCast<T>(u))
                found.push_back(unit);
        }
        return found;
    }

    std::unique_ptr<ShellTarget> mpTarget;
    std::unique_ptr<MeshRef> mpMesh;
};

TEST_F(ShellEffectA0Test, theTypeGivesTheChainAndHitRowsAndTypesPastTheTablesOrAMissingLookFail) {
    const struct {
        u8 mType;
        u32 mNodes;
        s32 mPoint;
        u64 mAttribute;
    } cases[] = {{0, 6, 800, 0x200000000001ull},
                 {1, 20, 300, 0x200000000101ull},
                 {3, 6, 300, 0x200000000101ull},
                 {5, 20, 1000, 0x90000000},
                 {6, 20, 1500, 0},
                 {8, 20, 200, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mType));
        uShellEffectA0* shell = breathe(c.mType);
        ASSERT_EQ(shell->getState(), u32(cUnit::StateCreated));
        ASSERT_EQ(shell->mHit.getNum(), c.mNodes);
        const u32 id = shell->mHit.getNode(0)->mUniqueID;
        for (u32 i = 0; i < c.mNodes; ++i) {
            const cHitTree::Node* node = shell->mHit.getNode(i);
            EXPECT_FALSE(node->mEntry);
            EXPECT_EQ(node->mRadius, 0.0f);
            EXPECT_EQ(node->mUniqueID, id) << "one id for the chain";
            EXPECT_EQ(node->mGroup, reinterpret_cast<uintptr_t>(mpTarget.get()))
                << "the creature is never struck";
            EXPECT_EQ(node->getAtckParam()->mParam.Point, c.mPoint);
            EXPECT_EQ(node->mAttr, c.mAttribute);
        }
        EXPECT_EQ(shell->mStartPos, mpTarget->getPos());
        EXPECT_EQ(shell->getTargetPos(), mpTarget->getPos());
        EXPECT_EQ(shell->mSpawnWait, 14.0f);
        EXPECT_EQ(shell->mSoundLevel, 0u);
    }
    for (u32 type : {9u, 255u}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(breathe(u8(type))->getState(), u32(cUnit::StateKillRequested));
        EXPECT_TRUE(uShellEffectA0::requestResources(u8(type)));
        uShellEffectA0::releaseResources(u8(type));
    }
    clearLine(kShellLine);  // the shells hold their looks
    for (cResource* held : mHeld)
        mpMain->getResource()->release(held);
    mHeld.clear();
    std::filesystem::remove(mFolder.path() / "nativePC" / "effect" / "sl_GH" / "gh0a00.esl");
    EXPECT_EQ(breathe(0)->getState(), u32(cUnit::StateKillRequested)) << "no look";
}

TEST_F(ShellEffectA0Test, withoutSampledParticlesEveryNodeIsInactiveWithRadiusZero) {
    uShellEffectA0* shell = breathe(1);
    for (u32 i = 0; i < shell->mHit.getNum(); ++i) {
        shell->mHit.getNode(i)->mEntry = true;
        shell->mHit.getNode(i)->mRadius = 30.0f;
    }
    const u32 before = shell->mHit.getNode(0)->mUniqueID;
    EXPECT_TRUE(shell->moveLate());
    for (u32 i = 0; i < shell->mHit.getNum(); ++i) {
        EXPECT_FALSE(shell->mHit.getNode(i)->mEntry) << i;
        EXPECT_EQ(shell->mHit.getNode(i)->mRadius, 0.0f) << i;
    }
    EXPECT_EQ(shell->mHit.getNode(0)->mUniqueID, before) << "an inactive node keeps its id";
}

TEST_F(ShellEffectA0Test, writingTheTargetThroughThePropertiesAimsAsSetTargetPosDoes) {
    uShellEffectA0* direct = breathe(4);
    uShellEffectA0* listed = breathe(4);
    direct->setTargetPos(ZeVector3(0, 0, 3000));
    ZePropertyList list;
    listed->registerProperties(list);
    ZeProperty* target = list.find("mTargetPos");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->getFlags() & 0x80u, 0x80u);
    const ZeVector3 point(0, 0, 3000);
    target->setVector4(ZeVector4(point.x, point.y, point.z, 0.0f));
    for (uShellEffectA0* shell : {direct, listed}) {
        EXPECT_TRUE(shell->mIsAimed);
        EXPECT_EQ(shell->getTargetPos(), point);
        EXPECT_EQ(shell->getParentMatrix(), nullptr);
    }
    EXPECT_EQ(direct->getDir(), listed->getDir());
    EXPECT_EQ(direct->getDirectionVec(), listed->getDirectionVec());
    EXPECT_NEAR(length(direct->getDir() - normalize(point - mpTarget->getPos())), 0.0f, 1e-5f);
}

TEST_F(ShellEffectA0Test, theHitsEndOnTheThirdUpdateAfterTheMaskFallsWithTwoHitFrames) {
    uShellEffectA0* shell = breathe(4, 0);
    ASSERT_EQ(shell->getChainRow().mHitFrames, 2u);
    shell->fetchForce();
    shell->fetchForce();
    EXPECT_FALSE(shell->isAttackEnd());
    shell->fetchForce();
    EXPECT_TRUE(shell->isAttackEnd());
    shell->mHit.getNode(0)->mEntry = true;
    shell->moveLate();
    EXPECT_FALSE(shell->mHit.getNode(0)->mEntry) << "switched off for good";

    uShellEffectA0* held = breathe(8, 0);
    for (u32 i = 0; i < 30; ++i)
        held->fetchForce();
    EXPECT_FALSE(held->isAttackEnd()) << "30 frames for the other types";
    held->fetchForce();
    EXPECT_TRUE(held->isAttackEnd());
}

TEST_F(ShellEffectA0Test, theWaveBreathSpawnsItsChainAfterFourteenStepsOfSceneContactAndNotAgain) {
    floor();
    uShellEffectA0* shell = breathe(8);
    for (u32 i = 0; i < 13; ++i)
        shell->onHitGeometry(ZeVector3(0, 0, 500), ZeVector3(0, 1, 0), 0, 0);
    EXPECT_TRUE(unitsOf<uShellEffectB9>(kShellLine).empty());
    EXPECT_TRUE(shell->mIsBurstStop);
    shell->onHitGeometry(ZeVector3(0, 0, 500), ZeVector3(0, 1, 0), 0, 0);
    ASSERT_EQ(unitsOf<uShellEffectB9>(kShellLine).size(), 1u);
    EXPECT_EQ(unitsOf<uShellEffectB9>(kShellLine)[0]->mControlStatus, 3);
    EXPECT_EQ(shell->mSpawnWait, 100000.0f);
    for (u32 i = 0; i < 40; ++i)
        shell->onHitGeometry(ZeVector3(0, 0, 500), ZeVector3(0, 1, 0), 0, 0);
    EXPECT_EQ(unitsOf<uShellEffectB9>(kShellLine).size(), 1u);
}

TEST_F(ShellEffectA0Test, anAimedGroundBreathProbesAtOnceThenEveryTwentyFramesUntilTheFirstSceneContact) {
    floor();
    uShellEffectA0* shell = breathe(6);
    shell->moveLate();
    EXPECT_TRUE(unitsOf<uShellEffectAE>(kShellLine).empty()) << "not before it is aimed";
    shell->setTargetPos(ZeVector3(0, 0, 3000));
    const auto bursts = [] { return unitsOf<uShellEffectAE>(kShellLine).size(); };
    shell->moveLate();
    ASSERT_EQ(bursts(), 2u);
    const std::vector<uShellEffectAE*> pair = unitsOf<uShellEffectAE>(kShellLine);
    EXPECT_EQ(pair[0]->mShellType, 6);
    EXPECT_NEAR(length(pair[0]->mStartPos - pair[1]->mStartPos), 2000.0f, 1e-2f) << "1000 to either side";
    EXPECT_EQ(effectUnits(kEffectLine).size(), 1u) << "the ground look";
    for (u32 i = 0; i < 20; ++i)
        shell->moveLate();
    EXPECT_EQ(bursts(), 2u);
    shell->moveLate();
    EXPECT_EQ(bursts(), 4u) << "every 20 frames";
    shell->onHitGeometry(ZeVector3(0, 0, 500), ZeVector3(0, 1, 0), 0, 0);
    for (u32 i = 0; i < 45; ++i)
        shell->moveLate();
    EXPECT_EQ(bursts(), 4u) << "a scene contact stops them for good";
}
