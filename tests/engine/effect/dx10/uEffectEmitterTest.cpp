/*
 * Drives emitters by hand, one move() at a time, and checks the effect units they put on the unit
 * lines. A test sets public fields on an emitter, raises mEmitFlag and calls move(). It then reads
 * the result through getEffect() when control bits make the emitter track its effect, or by
 * searching the line when they do not. The order matters: fields set before the first move shape
 * the birth, while fields set after it reach the effect on a later move, if their control bit is
 * set.
 */
#include "uEffectEmitter.h"
#include "EffectDirection.h"
#include "EffectExpect.h"
#include "EffectVFRFixture.h"
#include "ZeProperty.h"
#include "uFreeCamera.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace effect_test;
using U = uEffectVFR;

namespace {

// The base SetUp has to run first, because the effect list is built with the fixture's helpers.
// All emitters of one test share mpList, so effects of several emitters gather on the same line
// unless a test changes it.
class EffectEmitterTest : public EffectVFRTest {
protected:
    void SetUp() override {
        EffectVFRTest::SetUp();
        mpList = list("emitted", {endlessEntry()});
    }
    /// An alive emitter of the list on `line`, owned by the unit manager.
    uEffectEmitter* addEmitter(u32 line = 2) {
        // The raw pointer is handed to the unit manager, so tests do not delete it unless they
        // remove the unit first. The state is forced to alive here since no manager pass runs to
        // do it.
        auto* emitter = new uEffectEmitter;
        mpUnits->addUnit(line, emitter);
        emitter->setState(cUnit::StateAlive);
        emitter->init();
        emitter->setEffectList(mpList);
        return emitter;
    }
    std::vector<uEffectVFR*> effects(u32 line = 8) const {
        std::vector<uEffectVFR*> out;
        for (cUnit* u : lineUnits(line))
            if (auto* e = zeCast<uEffectVFR>(u))
                out.push_back(e);
        return out;
    }

    rEffectList* mpList = nullptr;
};

TEST_F(EffectEmitterTest, oneShotTriggersFireIndependentEffects) {
    uEffectEmitter* emitter = addEmitter();
    // The control flag is left at its initial value, so the trigger is one-shot: a move makes an
    // effect, clears mEmitFlag and keeps no pointer to it.
    emitter->mPos = {1, 2, 3};
    emitter->mPlaySpeed = 0.5f;
    emitter->mKillNo = 4;
    emitter->mEmitFlag = true;
    emitter->move();
    EXPECT_FALSE(emitter->mEmitFlag);
    EXPECT_EQ(emitter->getEffect(), nullptr) << "none is tracked";
    emitter->move();
    EXPECT_EQ(effects().size(), 1u) << "a cleared trigger fires nothing";
    emitter->mEmitFlag = true;
    emitter->move();
    const std::vector<uEffectVFR*> made = effects();
    ASSERT_EQ(made.size(), 2u);
    for (uEffectVFR* e : made) {
        EXPECT_EQ(e->getEffectList(), mpList);
        EXPECT_EQ(e->getPos(), ZeVector3(1, 2, 3));
        EXPECT_EQ(e->getDeltaTimeCoef(), 0.5f);
        EXPECT_EQ(e->getKillNo(), 4u);
        EXPECT_TRUE(e->isEventMode());
        EXPECT_EQ(e->getGeneratorNum(), 1u);
    }
    EXPECT_NE(made[0], made[1]);
}

TEST_F(EffectEmitterTest, controlledEmittersTrackDriveAndEndTheirEffect) {
    // The rows differ only in mEndType, which decides what happens to the effect when the trigger
    // is released: 0 finishes its generators, 1 requests its kill, 2 and 3 leave it running. In
    // all four rows the emitter lets go of its pointer.
    const struct {
        const char* mName;
        u8 mEndType;
        bool mIsFinished, mIsKilled;
    } cases[] = {{"finish", 0, true, false},
                 {"kill", 1, false, true},
                 {"hold off", 2, false, false},
                 {"forget", 3, false, false}};
    for (const auto& c : cases) {
        uEffectEmitter* emitter = addEmitter();
        emitter->mControlFlag = uEffectEmitter::ControlEndOnRelease | uEffectEmitter::ControlFollow;
        emitter->mEndType = c.mEndType;
        emitter->mEmitFlag = true;
        emitter->move();
        uEffectVFR* effect = emitter->getEffect();
        ASSERT_NE(effect, nullptr) << c.mName;
        // The new effect is made alive by hand, so the later kill check sees a change made by the
        // release and not a leftover birth state.
        effect->setState(cUnit::StateAlive);
        emitter->move();
        EXPECT_EQ(emitter->getEffect(), effect) << "kept while the trigger is held";
        emitter->mEmitFlag = false;
        emitter->move();
        EXPECT_EQ(emitter->getEffect(), nullptr) << c.mName;
        // Comparing two booleans checks both directions: the finish row must not be killed, and
        // the kill row must not be finished.
        EXPECT_EQ(effect->getGenerator(0)->getEmitState() == U::EmitFinished, c.mIsFinished) << c.mName;
        EXPECT_EQ(effect->getState() == cUnit::StateKillRequested, c.mIsKilled) << c.mName;
    }

    // Without ControlEndOnRelease the effect ends from its own side. The emitter has to notice the
    // kill on its next move and drop the pointer before the unit goes away.
    uEffectEmitter* emitter = addEmitter();
    emitter->mControlFlag = uEffectEmitter::ControlFollow;
    emitter->mEmitFlag = true;
    emitter->move();
    uEffectVFR* effect = emitter->getEffect();
    ASSERT_NE(effect, nullptr);
    effect->kill();
    emitter->move();
    EXPECT_EQ(emitter->getEffect(), nullptr);
    EXPECT_FALSE(emitter->mEmitFlag) << "an effect that ends by itself clears the trigger";
}

TEST_F(EffectEmitterTest, controlBitsChooseWhatIsForwarded) {
    uEffectEmitter* followOnly = addEmitter();
    followOnly->mControlFlag = uEffectEmitter::ControlFollow;
    followOnly->mEmitFlag = true;
    followOnly->move();
    uEffectVFR* effect = followOnly->getEffect();
    ASSERT_NE(effect, nullptr);
    // These change after the birth, so only the second move can carry them over. The speed stays
    // at 1 because its bit is not in the mask, although the emitter now holds 3.
    followOnly->mPos = {4, 5, 6};
    followOnly->mPlaySpeed = 3.0f;
    followOnly->mQuat = effectEulerToQuat({0, 0.5f, 0}, 4);
    followOnly->move();
    EXPECT_EQ(effect->getPos(), ZeVector3(4, 5, 6)) << "followed";
    EXPECT_EQ(effect->getQuat().y, followOnly->mQuat.y);
    EXPECT_EQ(effect->getDeltaTimeCoef(), 1.0f) << "not forwarded";

    uEffectEmitter* forwarding = addEmitter();
    // The mask leaves out 0x1 and 0x10. The position therefore stays at the origin below, even
    // though mPos becomes (9, 9, 9).
    forwarding->mControlFlag = 0x2 | 0x4 | 0x8 | 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x400 | 0x800;
    forwarding->mTimerControlMode = true;
    forwarding->mEmitFlag = true;
    forwarding->move();
    effect = forwarding->getEffect();
    ASSERT_NE(effect, nullptr);
    forwarding->mChainResetFlag = true;
    forwarding->mEffectTrans = false;
    forwarding->mEffectTransMode = 6;
    forwarding->mChildLoopFrame = 7;
    forwarding->mChildLifeFrame = 8;
    forwarding->mChildWaitFrame = 9;
    forwarding->mPlaySpeed = 2.0f;
    forwarding->mTimer = 33;
    forwarding->mParticleScale = 1.5f;
    forwarding->mParticle3DScale = {1, 2, 3};
    forwarding->mGeneratorScale = {3, 3, 3};
    forwarding->mPos = {9, 9, 9};
    forwarding->move();
    EXPECT_TRUE(effect->isChainResetFlag());
    EXPECT_FALSE(forwarding->mChainResetFlag) << "consumed";
    EXPECT_FALSE(effect->getAttr() & cUnit::AttrTrans);
    EXPECT_EQ(effect->getTransMode(), 6u);
    EXPECT_EQ(effect->getChildLoopFrame(), 7u);
    EXPECT_EQ(effect->getChildLifeFrame(), 8u);
    EXPECT_EQ(effect->getChildWaitFrame(), 9u);
    EXPECT_EQ(effect->getDeltaTimeCoef(), 2.0f);
    EXPECT_EQ(effect->getTimer(), 33u);
    EXPECT_EQ(effect->getParticleScale(), 1.5f);
    EXPECT_EQ(effect->getParticle3DScale(), ZeVector3(1, 2, 3));
    EXPECT_EQ(effect->getScale(), ZeVector3(3, 3, 3));
    EXPECT_EQ(effect->getPos(), ZeVector3()) << "no follow bit";

    for (u32 control : {0u, 0x1u}) {
        uEffectEmitter* keeping = addEmitter();
        keeping->mControlFlag = control;
        keeping->mEmitFlag = true;
        keeping->move();
        keeping->mChainResetFlag = true;
        // With control 0 the trigger is lowered so that the second move fires no further effect;
        // with 0x1 it stays held and the tracked effect lives on. Neither path may consume the
        // chain reset.
        keeping->mEmitFlag = control != 0;
        keeping->move();
        EXPECT_TRUE(keeping->mChainResetFlag) << "kept without bit 0x2, control " << control;
    }
}

TEST_F(EffectEmitterTest, effectsMoveOnALaterLineThanTheirEmitter) {
    // The result is the larger of the requested line and the emitter's line plus one, capped at
    // 31. Emitter 5 asking for 2 gets 6, asking for 20 gets 20; emitter 31 asking for 8 would need
    // 32 and gets 31.
    const struct {
        u32 mEmitterLine, mRequested, mLine;
    } cases[] = {{31, 8, 31}, {5, 2, 6}, {5, 20, 20}, {2, 8, 8}};
    for (const auto& c : cases) {
        uEffectEmitter* emitter = addEmitter(c.mEmitterLine);
        emitter->setEffectMoveLine(c.mRequested);
        EXPECT_EQ(emitter->getEffectMoveLine(), c.mLine) << c.mEmitterLine << " " << c.mRequested;
    }
    uEffectEmitter loose;
    loose.setEffectMoveLine(8);
    EXPECT_EQ(loose.getEffectMoveLine(), 31u) << "on no line";
    uEffectEmitter* emitter = addEmitter(31);
    emitter->mEmitFlag = true;
    emitter->move();
    EXPECT_EQ(effects(31).size(), 1u);
}

TEST_F(EffectEmitterTest, parentsPlaceTheEffectByTheConstraintType) {
    auto* parent = new uCoord;
    mpUnits->addUnit(1, parent);
    parent->setState(cUnit::StateAlive);
    // A quarter turn and a shift of 10 make the parent's matrix differ from a plain translation,
    // so an offset that skips the rotation or is added twice shows up. The local matrix must be
    // rebuilt before the world matrix that depends on it.
    parent->setQuat(effectEulerToQuat({0, kZeHalfPi, 0}, 4));
    parent->setPos({10, 0, 0});
    parent->updateLocalMatrix();
    parent->updateWorldMatrix();
    const ZeMatrix& world = parent->getOwnWorldMatrix();
    const ZeVector3 ofs = {0, 0, 2};
    for (u8 type : {0, 1, 2}) {
        uEffectEmitter* emitter = addEmitter();
        emitter->mpParent = parent;
        emitter->mParentConstType = type;
        emitter->mOfs = ofs;
        emitter->mControlFlag = uEffectEmitter::ControlFollow;
        emitter->mEmitFlag = true;
        emitter->move();
        uEffectVFR* effect = emitter->getEffect();
        ASSERT_NE(effect, nullptr) << int(type);
        // Type 0 attaches the effect to the parent; types 1 and 2 leave it without one, yet
        // getPos() must give the same world point.
        EXPECT_EQ(effect->getParent(), type == 0 ? parent : nullptr) << int(type);
        expectNear(effect->getPos(), transformPoint(ofs, world), "the offset once, through the parent",
                   1e-5f);
        emitter->move();
        expectNear(effect->getPos(), transformPoint(ofs, world), "no jump when following", 1e-5f);
    }
    parent->kill();
    uEffectEmitter* orphan = addEmitter();
    orphan->mpParent = parent;
    orphan->move();
    EXPECT_EQ(orphan->mpParent, nullptr) << "a dead parent is dropped";
}

TEST_F(EffectEmitterTest, camerasGiveTheEffectTheirPositionAndViewDirection) {
    uFreeCamera camera;
    camera.mCameraPos = {0, 10, 0};
    camera.mTargetPos = {0, 0, 0};
    uEffectEmitter* emitter = addEmitter();
    emitter->mpCamera = &camera;
    emitter->mCameraConstType = 1;
    ZeMatrix expected = ZeMatrix::identity();
    expected.setRow(3, {0, 10, 0}, 1.0f);
    // The camera at (0, 10, 0) looks at the origin, so the horizontal part of its view direction
    // has no length. Type 1 must then fall back to no rotation instead of normalizing a zero
    // vector.
    const ZeMatrix down = emitter->getCameraMatrix();
    for (u32 r = 0; r < 4; ++r)
        for (u32 c = 0; c < 4; ++c)
            EXPECT_NEAR(down.m[r][c], expected.m[r][c], 1e-6f) << "straight down: no rotation";
    emitter->mCameraConstType = 2;
    expectNear(transformVector({0, 0, 1}, emitter->getCameraMatrix()), {0, -1, 0}, "full view direction",
               1e-5f);
    // The view direction is now (5, -10, 0). Dropping y leaves (5, 0, 0), which normalizes to (1,
    // 0, 0).
    camera.mTargetPos = {5, 0, 0};
    emitter->mCameraConstType = 1;
    expectNear(transformVector({0, 0, 1}, emitter->getCameraMatrix()), {1, 0, 0}, "horizontal view direction",
               1e-5f);
    emitter->mEmitFlag = true;
    emitter->move();
    ASSERT_EQ(effects().size(), 1u);
    expectNear(effects()[0]->getPos(), {0, 10, 0}, "at the camera", 1e-5f);
}

TEST_F(EffectEmitterTest, anglesListsAndItsDestructor) {
    uEffectEmitter* emitter = addEmitter();
    emitter->mOrder = 2;
    emitter->setAngle({0.2f, 0.3f, 0.4f});
    const ZeVector3 angles = emitter->getAngle();
    expectNear(angles, {0.2f, 0.3f, 0.4f}, "angles round trip", 1e-5f);
    ZePropertyList props;
    emitter->registerProperties(props);
    EXPECT_EQ(props.find("mAngle")->getFlags(), ZeProperty::FlagAccessor);
    props.find("mLoopFrame")->setU32(5);
    EXPECT_EQ(emitter->mLoopFrame, 5u);
    EXPECT_EQ(props.find("Group")->getCount(), 32u);

    const s32 refs = refCount(rEffectList::sClassRecord, "emitted");
    emitter->setEffectList(mpList);
    EXPECT_EQ(refCount(rEffectList::sClassRecord, "emitted"), refs) << "the same list keeps its count";
    emitter->mControlFlag = uEffectEmitter::ControlFollow;
    emitter->mEmitFlag = true;
    emitter->move();
    uEffectVFR* effect = emitter->getEffect();
    ASSERT_NE(effect, nullptr);
    // Taken while the effect exists, so the drop of exactly one below belongs to the emitter
    // alone; the finishing effect does not give up a reference at that moment.
    const s32 withEffect = refCount(rEffectList::sClassRecord, "emitted");
    emitter->setEffectList(nullptr);
    EXPECT_EQ(emitter->getEffect(), nullptr) << "a new list ends the tracked effect";
    EXPECT_EQ(effect->getGenerator(0)->getEmitState(), u32(U::EmitFinished));
    EXPECT_EQ(refCount(rEffectList::sClassRecord, "emitted"), withEffect - 1) << "the emitter's reference";
    emitter->setEffectList(mpList);
    emitter->mEmitFlag = true;
    emitter->move();
    effect = emitter->getEffect();
    ASSERT_NE(effect, nullptr);
    // The unit leaves the manager before the delete; otherwise the manager would keep a pointer to
    // freed memory. The effect stays on its own line, so its state can still be read.
    mpUnits->removeUnit(emitter);
    delete emitter;
    EXPECT_EQ(effect->getState(), u32(cUnit::StateKillRequested)) << "killed with its emitter";
}

}  // namespace
