/*
 * Steps actor units with effect emitters and checks what they ask of the effect system. A test
 * sets emitter fields, calls move() on the actor, then reads the emitter, the arguments logged by
 * TestEffects and the unit it made. The fixture gives the emitter known numbers, so positions,
 * directions and loop frames can be worked out by hand. An actor built while no effect system
 * exists has no emitters, so the fixture makes the system first.
 */
#include "ModelUnitTestSupport.h"
#include "SetDataBuilder.h"
#include "ZePropertyTable.h"
#include "rEffectSetDataList.h"
#include "sEffect.h"
#include "sUnit.h"
#include "uActorModel.h"
#include "uEffectEdit.h"
#include "uEffectGenerator.h"

#include <vector>

using namespace effect_file;

namespace {

/// Effect units that count their finish calls.
class TestEdit : public uEffectEdit {
public:
    // Counts in place of the base behaviour and leaves the unit's state alone, so a finish can be
    // told apart from a kill.
    void finish() override { ++mFinishNum; }
    u32 mFinishNum = 0;
};

// A generator is a uEffectEdit as well, so units of both kinds fit the one mpUnit pointer of a
// Creation.
class TestGenerator : public uEffectGenerator {
public:
    void finish() override { ++mFinishNum; }
    u32 mFinishNum = 0;
};

/// What a create call was given.
struct Creation {
    bool mIsGenerator;
    rEffectSetDataList* mpList;
    // Copies, not the pointers handed to the call, so they can be read after the caller's vectors
    // are gone.
    ZeVector3 mPos, mDir;
    uCoord* mpModel;
    u32 mJointNo, mSynchro;
    // The generator call takes no root number; its records hold 0 in mRootNo.
    s32 mGroupNo, mMaterialNo, mRootNo;
    // Null when the call was told to fail. The record is kept all the same, so failed attempts
    // count in mCreated.size().
    uEffectEdit* mpUnit;
};

/// An effect system whose create calls make test units (or fail on request) and record their arguments.
class TestEffects : public sEffect {
public:
    uEffectEdit* createEdit(rEffectSetDataList* list, const ZeVector3* pos, const ZeVector3* dir,
                            uCoord* model, u32 jointNo, u32 synchroFlag, s32 groupNo, s32 materialNo,
                            s32 rootNo) override {
        uEffectEdit* unit = mIsFailing ? nullptr : new TestEdit;
        // Position and direction are dereferenced here, so a caller must pass both.
        mCreated.push_back(
            {false, list, *pos, *dir, model, jointNo, synchroFlag, groupNo, materialNo, rootNo, unit});
        return unit;
    }
    uEffectGenerator* createGenerator(rEffectSetDataList* list, const ZeVector3* pos, const ZeVector3* dir,
                                      uCoord* model, u32 jointNo, u32 synchroFlag, s32 groupNo,
                                      s32 materialNo) override {
        uEffectGenerator* unit = mIsFailing ? nullptr : new TestGenerator;
        mCreated.push_back(
            {true, list, *pos, *dir, model, jointNo, synchroFlag, groupNo, materialNo, 0, unit});
        return unit;
    }

    // Another create call may move the records as the vector grows, so a reference into it is good
    // only until the next step that creates something.
    std::vector<Creation> mCreated;
    bool mIsFailing = false;
};

// Reads a vector through the effect's registered properties, found by name, since a test has no
// direct access to the field. An unknown name gives -1 in all four components, which none of the
// tests expects.
ZeVector4 effectVector(uEffectEdit& effect, const char* name) {
    ZePropertyList list;
    effect.registerProperties(list);
    const ZeProperty* property = list.find(name);
    return property ? property->getVector4() : ZeVector4(-1.0f, -1.0f, -1.0f, -1.0f);
}

// The integer counterpart; a missing property gives -1, the same as a stored -1 would.
s32 effectNumber(uEffectEdit& effect, const char* name) {
    ZePropertyList list;
    effect.registerProperties(list);
    const ZeProperty* property = list.find(name);
    return property ? property->getInteger() : -1;
}

class EmitterTest : public ModelUnitTest {
protected:
    void SetUp() override {
        ModelUnitTest::SetUp();
        mpModel = loadModel("chara\\emitter", jointZeroAndFiveModel());
        // A fatal failure here leaves SetUp early with the later pointers still null. TearDown
        // runs even then, which is why it checks the two resources before releasing them.
        ASSERT_NE(mpModel, nullptr);
        writeFile("effect\\spark", "esl", buildSetDataList(ListDesc()));
        mpList = load<rEffectSetDataList>("effect\\spark");
        ASSERT_NE(mpList, nullptr);
        mpUnits = new sUnit();
        mpEffects = new TestEffects();
    }
    void TearDown() override {
        // The actor goes first, while the unit and effect systems and the fixture's references to
        // the list and model still exist.
        delete mpActor;
        delete mpUnits;
        delete mpEffects;
        if (mpList)
            mpList->release();
        if (mpModel)
            mpModel->release();
        ModelUnitTest::TearDown();
    }
    /// An actor at (0, 0, 5) turned a quarter about y, with emitter 0 on joint 5 at (1, 0, 0) from it.
    uActorModel::EffectEmitter& makeEmitter(u32 control) {
        // Overwrites mpActor, so a test that calls this more than once deletes the previous actor
        // first. The returned reference points into the actor and ends with it.
        mpActor = new uActorModel();
        mpActor->setModel(mpModel);
        mpActor->getMotion(0).mAttr = 0;
        mpActor->setPos({0.0f, 0.0f, 5.0f});
        // Sine and cosine of 45 degrees give a turn of 90 degrees about y: x goes to -z and z goes
        // to x.
        mpActor->setQuat(ZeQuaternion(0.0f, 0.70710677f, 0.0f, 0.70710677f));
        uActorModel::EffectEmitter& emitter = *mpActor->getEmitter(0);
        emitter.setSetDataList(mpList);
        emitter.mControlFlag = control;
        // 0x105 & 0xFF = 5; the set bit above the low byte shows whether it is cut off before the
        // number reaches the effect.
        emitter.mJointNo = 0x105;  // the low byte is the joint number
        emitter.mJointOfs = {1.0f, 0.0f, 0.0f};
        // Length 2, so a normalised direction can be told from one passed on as it is.
        emitter.mDir = {0.0f, 0.0f, 2.0f};
        // The numbers from here on all differ from each other, so two swapped fields show up in
        // the record or the unit.
        emitter.mGroupNo = 3;
        emitter.mMaterialNo = 4;
        emitter.mLoopFrame = 7;
        emitter.mGenLoopFrame = 9;
        emitter.mMoveLine = 12;
        return emitter;
    }

    rModel* mpModel = nullptr;
    rEffectSetDataList* mpList = nullptr;
    sUnit* mpUnits = nullptr;
    TestEffects* mpEffects = nullptr;
    uActorModel* mpActor = nullptr;
};

// Compares by component with an absolute tolerance, as the quarter turn leaves rounding errors
// that an exact comparison would reject.
bool isNear(const ZeVector3& a, const ZeVector3& b) {
    return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

TEST_F(EmitterTest, actorsHaveTheEffectSystemsEmittersWithTheirDefaults) {
    uActorModel actor;
    ASSERT_EQ(actor.getEmitterNum(), 8u);
    // Valid indices are 0 to 7; the first one past them gives null instead of a reference outside
    // the table.
    EXPECT_EQ(actor.getEmitter(8), nullptr);
    const uActorModel::EffectEmitter& emitter = *actor.getEmitter(7);
    // The address itself must divide by 32, matching the alignment the class record reports below.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&emitter) % 32, 0u);
    EXPECT_EQ(emitter.mMoveLine, 8u);
    EXPECT_EQ(emitter.mDir, ZeVector3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(emitter.mGroupNo, -1);
    EXPECT_EQ(emitter.mLoopFrame, 1u);
    EXPECT_EQ(emitter.mAxisLength, 50.0f);
    EXPECT_EQ(uActorModel::EffectEmitter::sClassRecord.getSlot(), ZeHeapSlot::Unit);
    EXPECT_EQ(uActorModel::EffectEmitter::sClassRecord.getAlignment(), 32u);
    using P = ZeProperty;
    ZePropertyList list;
    actor.registerProperties(list);
    const ZeProperty* group = list.find("EffectEmitter");
    ASSERT_NE(group, nullptr);
    const ZeProperty* emitters = list.find("mEffectEmitter");
    ASSERT_NE(emitters, nullptr);
    EXPECT_EQ(emitters->getType(), P::TypeClassRef);
    EXPECT_EQ(emitters->getCount(), 8u);
    ZePropertyList fields;
    actor.getEmitter(0)->registerProperties(fields);
    // The table lists just the emitter's own rows; the number of rows inherited from ZeObject is
    // passed along separately.
    expectPropertyRows(fields, basePropertyCount<ZeObject>(),
                       {{"mEmitFlag", P::TypeBool, 0},
                        {"mpSetDataList", kZeResourceRow, P::FlagAccessor},
                        {"mGeneratorMode", P::TypeBool, 0},
                        {"mMoveLine", P::TypeU32, 0},
                        {"mControlFlag", P::TypeU32, 0},
                        {"mPosType", P::TypeU32, 0},
                        {"mDirType", P::TypeU32, 0},
                        {"mEndType", P::TypeU32, 0},
                        {"mJointNo", P::TypeU32, 0},
                        {"mJointOfs", P::TypeVector3, 0},
                        {"mDir", P::TypeVector3, 0},
                        {"mGroupNo", P::TypeS32, 0},
                        {"mMaterialNo", P::TypeS32, 0},
                        {"mLoopFrame", P::TypeU32, 0},
                        {"mGenLoopFrame", P::TypeU32, 0},
                        {"mShowAxis", P::TypeBool, 0},
                        {"mAxisLength", P::TypeF32, 0}});

    delete mpEffects;
    // Cleared so that TearDown does not delete the system twice. The first actor is still alive at
    // this point and is destroyed later without an effect system.
    mpEffects = nullptr;
    uActorModel alone;
    EXPECT_EQ(alone.getEmitterNum(), 0u);
    EXPECT_EQ(alone.getEmitter(0), nullptr);
    ZePropertyList without;
    alone.registerProperties(without);
    EXPECT_EQ(without.find("EffectEmitter"), nullptr);
    EXPECT_EQ(without.find("mEffectEmitter"), nullptr);
    // There is no result to compare; both calls only have to get through without emitters.
    alone.move();
    alone.kill();
}

TEST_F(EmitterTest, uncontrolledEmittersFireOncePerSetting) {
    uActorModel::EffectEmitter& emitter = makeEmitter(0);
    mpActor->move();
    EXPECT_TRUE(mpEffects->mCreated.empty()) << "no request";
    emitter.mEmitFlag = true;
    mpActor->move();
    // The second step must add nothing: making the effect cleared the request, so two steps leave
    // one record.
    mpActor->move();
    ASSERT_EQ(mpEffects->mCreated.size(), 1u);
    EXPECT_FALSE(emitter.mEmitFlag);
    const Creation& c = mpEffects->mCreated[0];
    EXPECT_FALSE(c.mIsGenerator);
    EXPECT_EQ(c.mpList, mpList);
    // Joint 5 stands 10 above the actor; the actor's quarter turn carries (1, 0, 0) to (0, 0, -1).
    EXPECT_TRUE(isNear(c.mPos, {0.0f, 10.0f, 4.0f}));
    // Compared exactly, since type 0 neither turns the direction nor scales its length of 2.
    EXPECT_EQ(c.mDir, ZeVector3(0.0f, 0.0f, 2.0f)) << "direction type 0: unchanged";
    // With position type 0 the position is already in world space, so no model is handed over for
    // the effect to follow.
    EXPECT_EQ(c.mpModel, nullptr);
    EXPECT_EQ(c.mJointNo, 5u);
    EXPECT_EQ(c.mSynchro, 0u);
    EXPECT_EQ(c.mGroupNo, 3);
    EXPECT_EQ(c.mMaterialNo, 4);
    EXPECT_EQ(c.mRootNo, -1);
    EXPECT_EQ(c.mpUnit->getMoveLine(), 12u);
    EXPECT_EQ(effectNumber(*c.mpUnit, "EventMode"), 1);
    EXPECT_EQ(c.mpUnit->getLoopFrame(), 7u);
    // Control 0 means the emitter lets go at once; from here the effect lives on without it.
    EXPECT_EQ(emitter.getEffect(), nullptr) << "not kept";

    // Attached, turned: the offset and the model go to the effect, the direction turned and normalised.
    emitter.mPosType = 1;
    emitter.mDirType = 1;
    emitter.mGeneratorMode = true;
    emitter.mEmitFlag = true;
    mpActor->move();
    ASSERT_EQ(mpEffects->mCreated.size(), 2u);
    // Taken anew from the vector, because the second creation may have moved the records that `c`
    // refers to.
    const Creation& g = mpEffects->mCreated[1];
    EXPECT_TRUE(g.mIsGenerator);
    // The offset goes over as entered, without the actor's turn or the joint's height, since the
    // effect gets the model to apply them to.
    EXPECT_EQ(g.mPos, ZeVector3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(g.mpModel, mpActor);
    // The quarter turn carries (0, 0, 2) to (2, 0, 0), and normalising makes that (1, 0, 0).
    EXPECT_TRUE(isNear(g.mDir, {1.0f, 0.0f, 0.0f}));
    // The cast holds because mIsGenerator, checked above, marks a record of createGenerator.
    EXPECT_EQ(static_cast<uEffectGenerator*>(g.mpUnit)->getGeneratorLoopFrame(), 9u);

    emitter.setSetDataList(nullptr);
    emitter.mEmitFlag = true;
    mpActor->move();
    EXPECT_EQ(mpEffects->mCreated.size(), 2u) << "without a list nothing is made";
    EXPECT_TRUE(emitter.mEmitFlag) << "and the request stays";
}

TEST_F(EmitterTest, controlledEmittersKeepTheirEffectPlacedAndAlive) {
    uActorModel::EffectEmitter& emitter = makeEmitter(0x2 | 0x4 | 0x8);
    emitter.mEmitFlag = true;
    mpEffects->mIsFailing = true;
    mpActor->move();
    // The failed attempt is logged with a null unit, so the count is 1 although no effect exists.
    EXPECT_EQ(mpEffects->mCreated.size(), 1u);
    EXPECT_EQ(emitter.getEffect(), nullptr);
    EXPECT_TRUE(emitter.mEmitFlag) << "a failed creation is tried again";
    mpEffects->mIsFailing = false;
    mpActor->move();
    ASSERT_EQ(mpEffects->mCreated.size(), 2u);
    uEffectEdit* effect = emitter.getEffect();
    // Record 0 is the failed attempt; the kept effect belongs to record 1.
    ASSERT_EQ(effect, mpEffects->mCreated[1].mpUnit);

    // Placed again every step: through "mPos" and "mDir" for types 0, straight into the vectors otherwise.
    mpActor->setPos({0.0f, 0.0f, 9.0f});
    mpActor->move();
    // While the emitter holds an effect, a standing request places that effect again instead of
    // making another.
    EXPECT_EQ(mpEffects->mCreated.size(), 2u);
    const ZeVector4 pos = effectVector(*effect, "mPos");
    // Joint 5 at (0, 10, 9) plus the turned offset (0, 0, -1) gives z = 8; without the new
    // placement it would still be 4.
    EXPECT_TRUE(isNear({pos.x, pos.y, pos.z}, {0.0f, 10.0f, 8.0f}));
    EXPECT_EQ(effectNumber(*effect, "mJntNo"), 5);
    // The types are switched on a live effect, so they must be read at each step and not just at
    // creation.
    emitter.mPosType = 1;
    emitter.mDirType = 1;
    emitter.mJointOfs = {2.0f, 3.0f, 4.0f};
    mpActor->move();
    const ZeVector4 offset = effectVector(*effect, "mOffsetVec");
    EXPECT_EQ(ZeVector3(offset.x, offset.y, offset.z), ZeVector3(2.0f, 3.0f, 4.0f));
    const ZeVector4 direction = effectVector(*effect, "mDirectionVec");
    // Unlike at creation, where type 1 turns and normalises the direction, the step hands (0, 0,
    // 2) over unchanged.
    EXPECT_EQ(ZeVector3(direction.x, direction.y, direction.z), ZeVector3(0.0f, 0.0f, 2.0f));

    // Ending on its own: the request clears on the next step and nothing is made again.
    effect->setState(cUnit::StateKillRequested);
    // The emitter sees the state set by hand, drops its pointer and clears the request in the same
    // step. If the request stayed set, the next step would make a new effect.
    mpActor->move();
    EXPECT_EQ(emitter.getEffect(), nullptr);
    EXPECT_FALSE(emitter.mEmitFlag);
    mpActor->move();
    EXPECT_EQ(mpEffects->mCreated.size(), 2u);
}

// The same bit reaches different fields by class: 0x20 rewrites the generator loop frame on a
// generator but, in the 0x21 case, the plain loop frame on a plain effect. 0x10 rewrites the plain
// loop frame on a generator and nothing on a plain effect.
TEST_F(EmitterTest, loopFramesAreAppliedByTheControlBitsOfTheEffectsClass) {
    struct Case {
        const char* what;
        bool generator;
        u32 control;
        u32 loop, genLoop;  // after a step with both set to 50 by hand
    };
    // 7 and 9 are the emitter's own loop frames written back; 50 means the emitter left the value
    // alone. The genLoop of a plain effect is not compared.
    const Case cases[] = {
        {"0x21 on a plain effect", false, 0x21, 7, 0},
        {"0x10 on a plain effect", false, 0x10, 50, 0},
        {"0x20 on a generator", true, 0x20, 50, 9},
        {"0x10 on a generator", true, 0x10, 7, 50},
    };
    for (const Case& c : cases) {
        // Null in the first round; later it frees the actor that makeEmitter is about to
        // overwrite. The last one is left to TearDown.
        delete mpActor;
        uActorModel::EffectEmitter& emitter = makeEmitter(c.control);
        emitter.mGeneratorMode = c.generator;
        emitter.mEmitFlag = true;
        mpActor->move();
        uEffectEdit* effect = emitter.getEffect();
        ASSERT_NE(effect, nullptr) << c.what;
        // 50 differs from both 7 and 9, so the value after the next step tells whether the emitter
        // wrote it.
        effect->setLoopFrame(50);
        // Null for a plain effect, which has no generator loop frame to set or compare.
        auto* generator = zeCast<uEffectGenerator>(effect);
        if (generator)
            generator->setGeneratorLoopFrame(50);
        mpActor->move();
        EXPECT_EQ(effect->getLoopFrame(), c.loop) << c.what;
        if (generator) {
            EXPECT_EQ(generator->getGeneratorLoopFrame(), c.genLoop) << c.what;
        }
    }
}

TEST_F(EmitterTest, endTypesStopTheEffectWhenTheRequestClears) {
    struct Case {
        const char* what;
        u32 endType;
        u32 finishes;
        bool killed;
    };
    // The emitter lets go of its effect in all three cases; they differ in what happens to the
    // effect itself.
    const Case cases[] = {
        {"finish", 0, 1, false},
        {"kill", 1, 0, true},
        {"forget", 2, 0, false},
    };
    for (const Case& c : cases) {
        delete mpActor;
        uActorModel::EffectEmitter& emitter = makeEmitter(0x1);
        emitter.mEndType = c.endType;
        emitter.mEmitFlag = true;
        mpActor->move();
        // The emitter is not in generator mode, so the effect came from createEdit and is a
        // TestEdit.
        auto* effect = static_cast<TestEdit*>(emitter.getEffect());
        ASSERT_NE(effect, nullptr) << c.what;
        // The test clears the request between two steps; the next step finds an effect without a
        // request and ends it by the end type.
        emitter.mEmitFlag = false;
        mpActor->move();
        EXPECT_EQ(emitter.getEffect(), nullptr) << c.what;
        EXPECT_EQ(effect->mFinishNum, c.finishes) << c.what;
        // A kill only marks the unit's state, so the effect can still be read after the emitter
        // has dropped it.
        EXPECT_EQ(effect->getState() == cUnit::StateKillRequested, c.killed) << c.what;
    }
}

TEST_F(EmitterTest, killingTheActorEndsItsControlledEffectsOnly) {
    uActorModel::EffectEmitter& controlled = makeEmitter(0x4);
    // This emitter gets a list and a request and otherwise keeps its default fields.
    uActorModel::EffectEmitter& free = *mpActor->getEmitter(1);
    free.setSetDataList(mpList);
    controlled.mEndType = 2;  // killing ends it whatever the end type
    controlled.mEmitFlag = true;
    free.mEmitFlag = true;
    mpActor->move();
    ASSERT_EQ(mpEffects->mCreated.size(), 2u);
    uEffectEdit* kept = controlled.getEffect();
    ASSERT_NE(kept, nullptr);
    // Which emitter is stepped first is not assumed: the record that does not hold the kept effect
    // must be the fired one.
    uEffectEdit* fired =
        mpEffects->mCreated[0].mpUnit == kept ? mpEffects->mCreated[1].mpUnit : mpEffects->mCreated[0].mpUnit;
    // A fixed actor survives its own kill, so the emitters can still be read afterwards, yet the
    // kill must end the controlled effect.
    mpActor->setFix(true);
    mpActor->kill();
    EXPECT_NE(mpActor->getState(), u32(cUnit::StateKillRequested)) << "a fixed unit stays";
    EXPECT_EQ(kept->getState(), u32(cUnit::StateKillRequested));
    EXPECT_EQ(fired->getState(), u32(cUnit::StateCreated));
    EXPECT_EQ(controlled.getEffect(), nullptr);
    // The kill takes the lists from both emitters, controlled or not, so neither can fire again on
    // an actor that stays.
    EXPECT_EQ(controlled.getSetDataList(), nullptr);
    EXPECT_EQ(free.getSetDataList(), nullptr);
}

}  // namespace
