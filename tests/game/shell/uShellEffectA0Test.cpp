/*
 * Checks a breath shell whose attack nodes form a chain through the live particles of its effect.
 * moveLate samples the particles, gives an active node the span between two samples and the chain
 * a fresh shared id, and leaves nodes without samples inactive. fetchForce counts down to the end
 * of the hits and lets one kind of creature re-aim the breath, while scene contacts spawn the wave
 * chain or stop the ground bursts. Tests that need known shapes replace the look by generated
 * streams, step the shell so that particles exist, and then place the particles by hand.
 */
#include "uShellEffectA0.h"

#include "CollisionTestSupport.h"
#include "EffectHitSphere.h"
#include "SbcBuilder.h"
#include "ShellTestRig.h"
#include "UnitLineSupport.h"
#include "ZeProperty.h"
#include "uGh10.h"
#include "uShellEffectAE.h"
#include "uShellEffectB9.h"

#include <cstring>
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
        // The world matrix is derived from the local one, so both are refreshed in this order
        // before a breath is hung on the target.
        mpTarget->updateLocalMatrix();
        mpTarget->updateWorldMatrix();
    }
    void TearDown() override {
        // The collision lists refer to the mesh, so they are emptied before it is destroyed. The
        // shells hang on the target, so both lines are cleared before the target goes.
        mpMain->getCollision()->clearLists();
        mpMesh.reset();
        for (u32 line : {kShellLine, kEffectLine})
            clearLine(line);
        mpTarget.reset();  // its node lives in the collision system's trees
        ShellTestRig::TearDown();
    }
    // Adds a level floor at height 0 to the collision system. The mesh is kept in mpMesh because
    // it has to outlive the list made from it.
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
    /// Replaces the look at `path` by a list of `blocks`.
    void relook(const std::string& path, const std::vector<std::string>& blocks,
                const std::vector<s32>& groups = {}) {
        // The old resource is released before the load, so that the new file is read instead of
        // the one still held, and its entry leaves mHeld so that it is not released twice. The
        // break is needed because erase invalidates the iterator.
        for (auto it = mHeld.begin(); it != mHeld.end(); ++it) {
            if (path == (*it)->getPath()) {
                mpMain->getResource()->release(*it);
                mHeld.erase(it);
                break;
            }
        }
        ASSERT_NE(load(path, blocks, groups), nullptr) << path;
    }
    /// A stream element of `count` hit spheres moving by `moveKind`, all emitted at once and none after.
    static std::string stream(u8 moveKind, u16 count) {
        BlockDesc d;
        d.mType = 8;
        d.mShapeKind = moveKind;
        std::string block = elementBlock(d);
        // Copies the value's own bytes to a byte offset, so the type passed decides how much is
        // written. Casts such as u16(1) matter, as a plain int would spill over the two bytes that
        // follow.
        const auto put = [&block](u32 at, auto value) {
            std::memcpy(block.data() + at, &value, sizeof(value));
        };
        put(ElementParam::kParticleMax, count);
        // The lower and upper bound of the burst are equal, so the number of particles is exact.
        put(ElementParam::kBurstRange, count);
        put(ElementParam::kBurstRange + 2, count);
        put(ElementParam::kPeriodRange, u16(1));
        put(ElementParam::kRepeatRange, u16(1));
        put(ElementParam::kRandomSeed, s32(0));
        put(EffectHitSphere::kStartRadius, 1.0f);
        put(EffectHitSphere::kMaxRadius, 1000.0f);
        return block;
    }
    /// A breath of `type` without a creature, its effect at `pos`.
    uShellEffectA0* loose(u8 type, const ZeVector3& pos) {
        const ZeVector3 dir(0, 0, 1);
        return fire<uShellEffectA0>(1, 0, nullptr, 0, &pos, &dir, 0u, type);
    }
    /// The live particles of element `i` of `shell`, in sampling order.
    static std::vector<uEffectEdit::Particle*> particles(uShellEffectA0& shell, u32 i = 0) {
        std::vector<uEffectEdit::Particle*> found;
        for (uEffectEdit::Particle* p = shell.getElement(i)->mpActiveTop; p; p = p->mpNext)
            found.push_back(p);
        return found;
    }
    /// Lays the particles of element 0 of `shell`: the first at `points`, the rest in a far row.
    static void lay(uShellEffectA0& shell, const std::vector<ZeVector3>& points, f32 size = 10.0f) {
        const std::vector<uEffectEdit::Particle*> live = particles(shell);
        for (size_t j = 0; j < live.size(); ++j)
            put(*live[j], j < points.size() ? points[j] : ZeVector3(5000.0f, 0.0f, 5000.0f + 100.0f * j),
                size);
    }
    /// Puts particle `p` at `pos` with radius `size` in both of its slots.
    static void put(uEffectEdit::Particle& p, const ZeVector3& pos, f32 size) {
        // Both slots get the same values, so the result does not depend on which one the shell
        // reads.
        p.mPos[0] = p.mPos[1] = pos;
        f32* radius = EffectHitSphere::radius(p);
        radius[0] = radius[1] = size;
    }

    std::unique_ptr<ShellTarget> mpTarget;
    std::unique_ptr<MeshRef> mpMesh;
};

TEST_F(ShellEffectA0Test, theTypeGivesTheChainAndHitRowsAndTypesPastTheTablesOrAMissingLookFail) {
    // Chain length and hit values vary separately: types 1 and 3 share the hit values but have 20
    // and 6 nodes.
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
    // 9 is the first type past the tables. The resource request still succeeds, and the breath
    // asks to be killed.
    for (u32 type : {9u, 255u}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(breathe(u8(type))->getState(), u32(cUnit::StateKillRequested));
        EXPECT_TRUE(uShellEffectA0::requestResources(u8(type)));
        uShellEffectA0::releaseResources(u8(type));
    }
    // A missing file shows up once nothing holds the loaded resource, so the shells go first, then
    // the held references, then the file. mHeld is cleared so that the references are not released
    // again later.
    clearLine(kShellLine);  // the shells hold their looks
    for (cResource* held : mHeld)
        mpMain->getResource()->release(held);
    mHeld.clear();
    std::filesystem::remove(mFolder.path() / "nativePC" / "effect" / "sl_GH" / "gh0a00.esl");
    EXPECT_EQ(breathe(0)->getState(), u32(cUnit::StateKillRequested)) << "no look";
}

TEST_F(ShellEffectA0Test, withoutSampledParticlesEveryNodeIsInactiveWithRadiusZero) {
    uShellEffectA0* shell = breathe(1);
    // The nodes are switched on and given a radius first, so the zeros below have to come from
    // moveLate.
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
    // Two equal breaths, one aimed by the setter and one through the property, have to end in the
    // same state. A bare write to the field would leave the direction and the parent link as they
    // were.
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
    // With mask 0 the creature holds no bit for the breath, so the countdown runs from the first
    // update: two hit frames are counted and the third update ends the attack.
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
    // Each contact takes one from the wait of 14, so 13 leave 1 and the next brings it to 0. After
    // the spawn the wait stands at 100000, far beyond the 40 contacts that follow.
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
    // Counts the bursts in the shell line. The test does not move that line, so the bursts of
    // successive probes add up.
    const auto bursts = [] { return unitsOf<uShellEffectAE>(kShellLine).size(); };
    shell->moveLate();
    ASSERT_EQ(bursts(), 2u);
    const std::vector<uShellEffectAE*> pair = unitsOf<uShellEffectAE>(kShellLine);
    EXPECT_EQ(pair[0]->mShellType, 6);
    EXPECT_NEAR(length(pair[0]->mStartPos - pair[1]->mStartPos), 2000.0f, 1e-2f) << "1000 to either side";
    EXPECT_EQ(effectUnits(kEffectLine).size(), 1u) << "the ground look";
    // A probe spawns a pair and starts a wait of 20 frames: the next 20 calls add nothing and the
    // 21st adds the second pair.
    for (u32 i = 0; i < 20; ++i)
        shell->moveLate();
    EXPECT_EQ(bursts(), 2u);
    shell->moveLate();
    EXPECT_EQ(bursts(), 4u) << "every 20 frames";
    shell->onHitGeometry(ZeVector3(0, 0, 500), ZeVector3(0, 1, 0), 0, 0);
    // 45 calls would be long enough for two more probes.
    for (u32 i = 0; i < 45; ++i)
        shell->moveLate();
    EXPECT_EQ(bursts(), 4u) << "a scene contact stops them for good";
}

TEST_F(ShellEffectA0Test, theChainRunsThroughTheSampledParticlesAsThickAsTheParticlesAtItsEnds) {
    // Type 0 has 6 nodes: 7 samples, every second particle.
    const struct {
        // Node i needs samples i and i + 1, which are particles 2i and 2i + 2. Three particles
        // give two samples and one node, 12 give six samples and five nodes, 13 fill all six
        // nodes, and 20 change nothing more. One or two particles give a single sample and so no
        // node.
        u16 mParticles;
        u32 mActive;
    } cases[] = {{1, 0}, {2, 0}, {3, 1}, {12, 5}, {13, 6}, {20, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mParticles);
        relook("effect\\sl_GH\\gh0a00", {stream(1, c.mParticles)});
        uShellEffectA0* shell = loose(0, ZeVector3(0, 0, -3000));
        step(*shell);
        const std::vector<uEffectEdit::Particle*> live = particles(*shell);
        ASSERT_EQ(live.size(), c.mParticles);
        for (u32 j = 0; j < live.size(); ++j)
            put(*live[j], ZeVector3(0.0f, 0.0f, 100.0f * f32(j)), f32(j + 1));
        const u32 before = shell->mHit.getNode(0)->mUniqueID;
        shell->moveLate();
        for (u32 i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            const cHitTree::Node* node = shell->mHit.getNode(i);
            const bool active = i < c.mActive;
            EXPECT_EQ(node->mEntry, active);
            // Particle j has size j + 1, so node i joins sizes 2i + 1 and 2i + 3: node 0 gets (1 +
            // 3) / 2 = 2 and node 5 gets (11 + 13) / 2 = 12.
            EXPECT_EQ(node->mRadius, active ? f32(2 * i + 2) : 0.0f) << "the mean of the samples' sizes";
            if (!active)
                continue;
            EXPECT_EQ(ZeVector3(node->mX0, node->mY0, node->mZ0), ZeVector3(0.0f, 0.0f, 200.0f * f32(i)));
            EXPECT_EQ(ZeVector3(node->mX1, node->mY1, node->mZ1), ZeVector3(0.0f, 0.0f, 200.0f * f32(i + 1)));
            EXPECT_NE(node->mUniqueID, before) << "a fresh id every frame";
            EXPECT_EQ(node->mUniqueID, shell->mHit.getNode(0)->mUniqueID);
        }
        clearLine(kShellLine);
    }
}

TEST_F(ShellEffectA0Test, aVictimInTheStreamIsStruckOnEveryFrame) {
    relook("effect\\sl_GH\\gh0a00", {stream(1, 3)});
    uShellEffectA0* shell = loose(0, ZeVector3(3000, 500, 0));
    step(*shell);
    // The samples lie on either side of the target, the particle between them far off.
    lay(*shell, {ZeVector3(0, 500, -200), ZeVector3(0, 5000, 0), ZeVector3(0, 500, 200)});
    // The chain draws a new id each frame, so the same target counts another hit in each pass.
    for (u32 frame = 1; frame <= 4; ++frame) {
        hitFrame(*shell, {mpTarget.get()});
        EXPECT_EQ(mpTarget->mHits, frame);
    }
}

TEST_F(ShellEffectA0Test, particlesOfTheFlyingAndFallingMovesDieInTheBodyStruckInThePreviousPass) {
    const struct {
        u8 mMove;
        bool mDies;
    } cases[] = {{1, true}, {2, true}, {3, true}, {4, true}, {0, false}};
    // Element 0 is the chain that does the striking. Elements 1 to 5 hold one particle each, one
    // per case, which is why case e - 1 belongs to element e.
    std::vector<std::string> blocks = {stream(1, 3)};
    for (const auto& c : cases)
        blocks.push_back(stream(c.mMove, 1));
    relook("effect\\sl_GH\\gh0a00", blocks);
    uShellEffectA0* shell = loose(0, ZeVector3(3000, 500, 0));
    step(*shell);
    ASSERT_EQ(shell->getElementNum(), 6u);
    lay(*shell, {ZeVector3(0, 500, -200), ZeVector3(0, 5000, 0), ZeVector3(0, 500, 200)});
    for (u32 e = 1; e < 6; ++e)
        put(*particles(*shell, e).at(0), ZeVector3(3000, 500, 100.0f * f32(e)), 10.0f);
    // This pass makes the contact. Particles are tested against the body struck in the pass
    // before, so they are moved into it for the second pass: (0, 520, 0) is 20 from the centre of
    // a body of radius 50.
    hitFrame(*shell, {mpTarget.get()});
    ASSERT_EQ(mpTarget->mHits, 1u);
    for (u32 e = 1; e < 6; ++e)
        EXPECT_EQ(particles(*shell, e).size(), 1u) << "no contact in the pass before";
    for (u32 e = 1; e < 6; ++e)
        put(*particles(*shell, e)[0], ZeVector3(0, 520, 0), 10.0f);
    hitFrame(*shell, {mpTarget.get()});
    for (u32 e = 1; e < 6; ++e) {
        const auto& c = cases[e - 1];
        SCOPED_TRACE(int(c.mMove));
        EXPECT_EQ(particles(*shell, e).empty(), c.mDies);
    }
    // Element 0 also uses move 1, but its particles lie 200 or more from the centre and so
    // survive.
    EXPECT_EQ(particles(*shell).size(), 3u) << "outside the body";
}

TEST_F(ShellEffectA0Test, theForwardProbeOfTheFirstNodeStopsTheGroundBurstsOfTypesFourAndSix) {
    floor();
    relook("effect\\sl_GH\\gh1010", {stream(1, 3), stream(1, 3)}, {0, 1});
    // Node 0 points down from 200 to its head; the probe reaches 30 past the head.
    const struct {
        // The floor is at 0. From a head at 10 the probe ends at -20 and meets it; from 40 it ends
        // at 10 and does not. Types 5 and 7 keep their bursts even with the head at 10.
        u8 mType;
        f32 mHead;
        bool mStops;
    } cases[] = {{4, 10.0f, true}, {6, 10.0f, true}, {5, 10.0f, false}, {7, 10.0f, false}, {4, 40.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.mType) << " head " << c.mHead);
        uShellEffectA0* shell = loose(c.mType, ZeVector3(3000, 500, 0));
        // The first step emits the particles, and the second builds the chain from the places
        // given in between.
        step(*shell);
        lay(*shell, {ZeVector3(0, c.mHead, 0), ZeVector3(0, 5000, 0), ZeVector3(0, 200, 0)});
        step(*shell);
        ASSERT_TRUE(shell->mHit.getNode(0)->mEntry);
        EXPECT_EQ(shell->mIsBurstStop, c.mStops);
        clearLine(kShellLine);
    }
}

TEST_F(ShellEffectA0Test, theGroundCreaturesBreathTurnsToItsMovingTargetAndProbesForGroundAtItsHeight) {
    floor();
    // With the floor at 0, a creature at height 0 has ground within 20 units and one pair is
    // spawned, while at 1000 nothing is found.
    const struct {
        f32 mHeight;
        size_t mBursts;
    } cases[] = {{0.0f, 2}, {1000.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mHeight);
        uGh10 creature;
        creature.setState(cUnit::StateAlive);
        creature.setPos(ZeVector3(0, c.mHeight, 0));
        creature.updateLocalMatrix();
        creature.updateWorldMatrix();
        // The breath is fired with mask 1, so the creature has to hold that bit or the countdown
        // to the end of the hits would run.
        creature.mSynchroFlag |= 1;
        const ZeVector3 offset(0, -340, 362), dir(0, 0, 1);
        auto* shell = fire<uShellEffectA0>(3, 0, &creature, 50, &offset, &dir, 1u, u8(6));
        creature.mBreathTgtPos = ZeVector3(0, c.mHeight, 3000);
        shell->setTargetPos(creature.mBreathTgtPos);
        // The creature's own target moves after the breath was aimed; fetchForce has to pick up
        // the new point and turn the direction with it.
        creature.mBreathTgtPos = ZeVector3(3000, c.mHeight, 0);
        shell->fetchForce();
        EXPECT_EQ(shell->getTargetPos(), creature.mBreathTgtPos) << "turned at the update";
        EXPECT_NEAR(length(shell->getDir() - normalize(creature.mBreathTgtPos - shell->getPos())), 0.0f,
                    1e-5f);
        shell->moveLate();
        EXPECT_EQ(unitsOf<uShellEffectAE>(kShellLine).size(), c.mBursts)
            << "ground within 20 of the creature";
        // The breath and what it spawned go before the creature, which is local to this pass of
        // the loop.
        clearLine(kShellLine);
        clearLine(kEffectLine);
    }
    // Another parent's breath keeps the point it was aimed at.
    mpTarget->mSynchroFlag |= 1;
    // The target holds the mask bit as well, so the point is kept because of the kind of parent
    // and not because the attack has run out.
    uShellEffectA0* other = breathe(6);
    other->setTargetPos(ZeVector3(0, 0, 3000));
    other->fetchForce();
    EXPECT_EQ(other->getTargetPos(), ZeVector3(0, 0, 3000));
}
