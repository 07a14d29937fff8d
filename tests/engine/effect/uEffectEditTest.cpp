/*
 * Tests the effect unit that plays set data: placement relative to a model joint, building and
 * laying out its elements, emission, stepping, and the particles of some element types. Most tests
 * write a parameter block as bytes, patch single values at ElementParam offsets, load it as a
 * resource and set up a uEffectEdit with it. They then either call move() for whole frames or call
 * single stages such as emitCount and calcStepCount directly, to see one rule without the others.
 * The global heap slot and the renderer pointer are replaced in places and put back in the same
 * test.
 */
#include "uEffectEdit.h"
#include "EffectDirection.h"
#include "EffectMotion.h"
#include "EffectSprite.h"
#include "EffectUnitFixture.h"
#include "SetDataBuilder.h"
#include "ZeHeapAllocator.h"
#include "rEffectSetData.h"
#include "rEffectSetDataList.h"
#include "sEffect.h"
#include "sUnit.h"
#include "uCoord.h"

#include <memory>

using namespace effect_test;
using namespace effect_file;

/// A positioned unit with joints: joint numbers map through a table to fixed world matrices.
class uTestJointModel : public uCoord {
    ZE_CLASS(uTestJointModel, uCoord)
public:
    // With 0xFF in the whole map no joint number has a matrix yet; a test assigns the ones it
    // needs.
    uTestJointModel() { std::memset(mMap, 0xFF, sizeof(mMap)); }
    const ZeMatrix* getWorldMatrix(s32 jointNo) const override {
        // Map values 0 to 3 pick a matrix from mJoint. A number outside 0 to 255 or a higher map
        // value falls back to the unit's own matrix, which the base class returns for -1.
        if (jointNo >= 0 && jointNo < 256 && mMap[jointNo] < 4)
            return &mJoint[mMap[jointNo]];
        return uCoord::getWorldMatrix(-1);
    }
    /// The unit's own world matrix: a translation.
    void place(const ZeVector3& pos) {
        // The order matters: the local matrix is made from the position, and the world matrix from
        // the local one.
        setPos(pos);
        updateLocalMatrix();
        updateWorldMatrix();
    }

    u8 mMap[256];
    ZeMatrix mJoint[4];
};

ZE_CLASS_DEFINE(uTestJointModel, uCoord, Unit)

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;

}  // namespace

TEST_F(EffectUnitTest, placementFollowsTheModelJointAndItsOwnMatrix) {
    uTestJointModel model;
    model.setState(cUnit::StateAlive);
    model.place({100.0f, 0.0f, 0.0f});
    model.mMap[3] = 0;
    ZeMatrix turned = ZeMatrix::identity();
    turned.setRotationXYZ({0.0f, 0.0f, 1.5707964f});  // +X onto +Y
    // Together with the quarter turn, this sends an offset of (1, 0, 0) to (0, 11, 0): turned onto
    // +Y, then raised by 10.
    turned.setRow(3, {0.0f, 10.0f, 0.0f}, 1.0f);
    model.mJoint[0] = turned;

    uEffectEdit free;
    const ZeVector3 start(1.0f, 2.0f, 3.0f);
    // Without a model the offset is the world position itself, and there is no parent matrix.
    free.init(nullptr, 0, &start, nullptr, 0);
    ASSERT_TRUE(free.updatePosition());
    expectNear(free.getPos(), start, "unlinked");
    EXPECT_EQ(free.getParentMatrix(), nullptr);

    const ZeVector3 offset(1.0f, 0.0f, 0.0f);
    const ZeVector3 dir(1.0f, 0.0f, 0.0f);
    uEffectEdit linked;
    linked.init(&model, 3, &offset, &dir, 0);
    ASSERT_TRUE(linked.updatePosition());
    expectNear(linked.getPos(), transformPoint(offset, turned), "joint x offset");
    // The world direction given at set-up is taken into the joint's space once, then turned back.
    expectNear(linked.getDir(), dir, "world direction kept");
    // The inverse of the quarter turn takes +X to -Y, so the stored vector is (0, -1, 0) while
    // getDir still reports +X.
    expectNear(linked.getDirectionVec(), transformVector(dir, inverse(turned)), "direction in joint space");
    // A second update must not convert again. Another inverse turn would store (-1, 0, 0), and
    // getDir would become (0, -1, 0).
    ASSERT_TRUE(linked.updatePosition());
    expectNear(linked.getDir(), dir, "converted once");

    const ZeVector3 place(0.0f, 10.0f, 5.0f);
    // setPos on a linked unit changes the offset and not the model: (0, 10, 5) becomes (0, 0, 5)
    // in joint space, which the next update turns back into the same place.
    linked.setPos(place);
    expectNear(linked.getOffsetVec(), transformPoint(place, inverse(turned)), "offset through the inverse");
    ASSERT_TRUE(linked.updatePosition());
    expectNear(linked.getPos(), place, "placed back");

    uEffectEdit own;
    own.init(&model, 7, &offset, nullptr, 0);  // joint 7 maps to 255: the model's own matrix
    ASSERT_TRUE(own.updatePosition());
    expectNear(own.getPos(), {101.0f, 0.0f, 0.0f}, "own matrix");

    // This type detaches the placement from the model's matrix, yet updatePosition still succeeds.
    own.mModelWmatType = 1;
    ASSERT_TRUE(own.updatePosition());
    EXPECT_EQ(own.getParentMatrix(), nullptr);
}

TEST_F(EffectUnitTest, directionChangesOnlyTheWorldDirectionWhenNotTracked) {
    uEffectEdit unit;
    // On a unit without a tracked direction, setDir writes the world direction alone. The
    // following updatePosition must not overwrite it from mDirectionVec, which still holds +Z.
    unit.setDir({1.0f, 0.0f, 0.0f});
    expectNear(unit.getDir(), {1.0f, 0.0f, 0.0f}, "mDir");
    expectNear(unit.getDirectionVec(), {0.0f, 0.0f, 1.0f}, "mDirectionVec untouched");
    ASSERT_TRUE(unit.updatePosition());
    expectNear(unit.getDir(), {1.0f, 0.0f, 0.0f}, "placement leaves mDir");

    const ZeVector3 dir(0.0f, 2.0f, 0.0f);
    // A direction given to init is normalised and marks the unit as tracked.
    unit.init(nullptr, 0, nullptr, &dir, 0);
    expectNear(unit.getDirectionVec(), {0.0f, 1.0f, 0.0f}, "normalised");
    EXPECT_EQ(unit.mDirectionFlag, uEffectEdit::DirTracked);
}

TEST_F(EffectUnitTest, aDeadModelRunsTheEndActionByItsType) {
    // The arguments are burst, period and repeat count; a repeat of 0 emits without end, so an
    // emission that stops was stopped by the end action.
    rEffectSetData* data = setData("loop", emittingBlock(1, 1, 0));
    ASSERT_NE(data, nullptr);
    struct Case {
        u8 mEndType;
        bool mEndsAtOnce;
        bool mKeepsEmitting;
    };
    // Type 1 finishes the emission, type 2 kills the unit at once, and type 3 lets it go on
    // emitting at its last place.
    for (const Case& c : {Case{1, false, false}, Case{2, true, false}, Case{3, false, true}}) {
        uTestJointModel model;
        model.setState(cUnit::StateAlive);
        model.place({5.0f, 0.0f, 0.0f});
        uEffectEdit* unit = addUnit();
        const ZeVector3 offset(0.0f, 1.0f, 0.0f);
        ASSERT_TRUE(unit->setupSetData(&model, 0, &offset, nullptr, 0, data));
        unit->mRelationEndType = c.mEndType;
        unit->move();
        expectNear(unit->getPos(), {5.0f, 1.0f, 0.0f}, "following");
        // The unit sees the model's state on its next move. The model lives for one pass of the
        // loop while the unit lives on, so the unit has to let go of the pointer, as getModel
        // shows.
        model.setState(cUnit::StateKillRequested);
        unit->move();
        // Without particle updates yet, a finished element is spent at once: only 2 and 3 tell here.
        if (c.mEndType != 1) {
            EXPECT_EQ(unit->getState() == cUnit::StateKillRequested, c.mEndsAtOnce) << int(c.mEndType);
        }
        EXPECT_EQ(unit->getModel(), nullptr);
        if (c.mEndsAtOnce)
            continue;
        expectNear(unit->getPos(), {5.0f, 1.0f, 0.0f}, "last placement kept");
        const Element& element = *unit->getElement(0);
        EXPECT_EQ((element.mState & uEffectEdit::StateEmitDone) == 0, c.mKeepsEmitting) << int(c.mEndType);
    }
}

TEST_F(EffectUnitTest, loopLifeAndTimerSetters) {
    uEffectEdit unit;
    // The loop frame is held within 1 to 600, and the loop count takes the same value at once.
    for (const auto& [in, out] : {std::pair{0u, 1u}, {601u, 600u}, {30u, 30u}}) {
        unit.setLoopFrame(in);
        EXPECT_EQ(unit.getLoopFrame(), out);
        EXPECT_EQ(unit.getLoopCount(), out);
    }
    ZePropertyList list;
    unit.registerProperties(list);
    // Without the control flag a write to the timer is dropped; once the flag is set, the same
    // write is kept.
    list.find("mTimer")->setU32(7);
    EXPECT_EQ(unit.getTimer(), 0u);
    list.find("mTimerControlFlag")->setU8(1);
    list.find("mTimer")->setU32(7);
    EXPECT_EQ(unit.getTimer(), 7u);

    rEffectSetData* data = setData("life", emittingBlock(1, 1, 0));
    uEffectEdit* living = addUnit();
    ASSERT_TRUE(living->setupSetData(nullptr, 0, nullptr, nullptr, 0, data));
    ZePropertyList livingList;
    living->registerProperties(livingList);
    livingList.find("mLifeFrame")->setU32(10);
    for (u32 frame = 1; frame <= 12; ++frame) {
        living->move();
        // The life count drops by one a move: 9 after the first, 1 after the ninth, 0 from the
        // tenth on.
        EXPECT_EQ(living->getLifeCount(), frame < 10 ? 10 - frame : 0) << frame;
        // The end action (finish) stops the endless emission from frame 10 on.
        EXPECT_EQ((living->getElement(0)->mState & uEffectEdit::StateEmitDone) != 0, frame >= 10) << frame;
        // The finished state is undone by hand, so frames 11 and 12 show that the end action runs
        // again and is not just a leftover of frame 10.
        living->getElement(0)->mState &= ~uEffectEdit::StateEmitDone;
        living->getElement(0)->mEmitState = 3;
    }
}

TEST_F(EffectUnitTest, aUnitWithoutDataDoesNothingAndFailuresEndIt) {
    // A unit that was never given data stays alive and unbuilt, and does not end itself.
    uEffectEdit* idle = addUnit();
    for (u32 frame = 0; frame < 3; ++frame)
        idle->move();
    EXPECT_EQ(idle->getState(), cUnit::StateAlive);
    EXPECT_FALSE(idle->isBuilt());

    uEffectEdit* missing = addUnit();
    // Null set data is a failure and not an empty effect: it leaves a flag and asks for the unit's
    // death.
    EXPECT_FALSE(missing->setupSetData(nullptr, 0, nullptr, nullptr, 0, nullptr));
    EXPECT_EQ(missing->getEditFlag() & uEffectEdit::EditFailureMask, u32(uEffectEdit::EditSetDataFailed));
    EXPECT_EQ(missing->getState(), cUnit::StateKillRequested);

    rEffectSetData* data = setData("big", emittingBlock(1, 1, 1, 4000));
    // The data is loaded before the swap, so the small heap serves the unit's work memory alone.
    // 65536 bytes leave about 16 for each of 4000 particles, too few for a record.
    ZeHeapAllocator small("Unit", 3, 0x10000);
    ZeAllocator* saved = zeGetSlot(ZeHeapSlot::Unit);
    zeSetSlot(ZeHeapSlot::Unit, &small);
    uEffectEdit unit;
    EXPECT_FALSE(unit.setupSetData(nullptr, 0, nullptr, nullptr, 0, data));
    // Put back before the checks, so a failing check cannot leave the small heap in the slot.
    zeSetSlot(ZeHeapSlot::Unit, saved);
    EXPECT_EQ(unit.getEditFlag() & uEffectEdit::EditFailureMask, u32(uEffectEdit::EditWorkFailed));
    // A failed allocation leaves no half-built state: no elements are counted and asking for one
    // gives null.
    EXPECT_EQ(unit.getElementNum(), 0u);
    EXPECT_EQ(unit.getElement(0), nullptr);
}

TEST_F(EffectUnitTest, schedulerModeBuildsOnTheNextMoveSleepsAndRestarts) {
    // A zero timed fade: each line trail particle lives one step.
    BlockDesc brief = lineBlock();
    brief.mKindA = 1;
    std::string block = elementBlock(brief);
    // One particle a step for a period of two steps, run once, gives the two creations expected
    // below.
    putValue<u16>(block, ElementParam::kBurstRange, 1);
    putValue<u16>(block, ElementParam::kPeriodRange, 2);
    putValue<u16>(block, ElementParam::kRepeatRange, 1);
    ListDesc desc;
    desc.mSets.push_back({block, -1, -1, {}});
    rEffectSetDataList* list = setDataList("once", desc);
    ASSERT_NE(list, nullptr);
    uEffectEdit* unit = addUnit();
    ZePropertyList props;
    unit->registerProperties(props);
    props.find("SchedulerMode")->setU8(1);
    // In scheduler mode, setting the list stores it and leaves the building to the next move.
    props.find("mpSetDataList")->setPointer(list);
    EXPECT_FALSE(unit->isBuilt());
    unit->move();
    ASSERT_TRUE(unit->isBuilt());
    // Counts the move that built the unit; the limit of 10 keeps the loop from running on if the
    // unit never falls asleep.
    u32 frames = 1;
    while (!(unit->getEditFlag() & uEffectEdit::EditSleep) && frames < 10) {
        unit->move();
        ++frames;
    }
    // A spent unit in scheduler mode sleeps and stays alive, which makes the restart possible.
    EXPECT_EQ(unit->getState(), cUnit::StateAlive);
    EXPECT_TRUE(unit->getEditFlag() & uEffectEdit::EditSleep);
    EXPECT_EQ(unit->getElement(0)->mCreateCount, 2u);
    props.find("RESTART")->callEvent();
    EXPECT_FALSE(unit->getEditFlag() & uEffectEdit::EditSleep);
    unit->move();
    // The count starts from zero again: one creation in the first step after the restart, not a
    // third one.
    EXPECT_EQ(unit->getElement(0)->mCreateCount, 1u);
    EXPECT_EQ(unit->getActiveElementNum(), 1u);
}

TEST_F(EffectUnitTest, listsBuildTheSelectedEntriesWithTheirSeedsAndTheRoot) {
    ListDesc desc;
    const std::string block = emittingBlock(1, 1, 1, 3);
    std::string randomBlock = block;
    putValue<s32>(randomBlock, ElementParam::kRandomSeed, -1);
    // Behind the block come the group and material numbers and a list of byte offsets with values.
    // Offset 24 holds the random start and offset 20 the start wait.
    desc.mSets.push_back({randomBlock, 2, -1, {{24, u32(-1)}}});
    desc.mSets.push_back({block, 1, -1, {}});
    desc.mSets.push_back({block, -1, 5, {{24, 100}, {20, 4}}});
    desc.mRoot.reserve(176);
    // The root record has its own random start, here 40 at byte 144.
    desc.mRoot.put<s32>(144, 40);
    rEffectSetDataList* list = setDataList("three", desc);
    ASSERT_NE(list, nullptr);

    // Drawn from a copy, so the generator that setup uses is not moved on. The mask keeps 12 bits,
    // giving a start from 0 to 4095.
    ZeRandom copy = mpEffect->getRandom();
    const u32 expected = copy.next() & 0xFFF;
    uEffectEdit unit;
    // Group 2 takes the entries with group 2 or -1 and skips the one with group 1; the final -1
    // asks for no root. The chosen elements keep their list numbers 0 and 2.
    ASSERT_TRUE(unit.setup(nullptr, 0, nullptr, nullptr, 0, list, 2, -1, -1));
    ASSERT_EQ(unit.getElementNum(), 2u);
    EXPECT_EQ(unit.getElement(0)->mIndex, 0u);
    EXPECT_EQ(unit.getElement(1)->mIndex, 2u);
    // Entry 0 has a seed of -1 in both the block and the list, so its start comes from the
    // system's generator.
    EXPECT_EQ(unit.getElement(0)->mRandomStart, expected);
    EXPECT_EQ(unit.getElement(1)->mRandomStart, 100u);
    EXPECT_EQ(unit.getElement(1)->mStartWait, 4u);
    EXPECT_EQ(unit.getRootElement(), nullptr);

    // Records, then the pools, then the root record with its particle.
    uEffectEdit all;
    ASSERT_TRUE(all.setup(nullptr, 0, nullptr, nullptr, 0, list, -1, -1, 0));
    ASSERT_EQ(all.getElementNum(), 3u);
    const u8* base = reinterpret_cast<const u8*>(all.getElement(0));
    const u32 size = all.getElement(0)->mParticleSize;
    const size_t records = 3 * sizeof(Element);
    // A pool is rounded up to 16 bytes: three particles of 200 bytes would take 608 instead of
    // 600.
    const size_t pool = (3 * size + 15) & ~size_t(15);
    for (u32 i = 0; i < 3; ++i) {
        const Element& element = *all.getElement(i);
        // Before any particle is taken, the free list begins at the first byte of its pool, so
        // mpFreeTop tells where the pool lies.
        EXPECT_EQ(reinterpret_cast<const u8*>(element.mpFreeTop), base + records + i * pool) << i;
    }
    ASSERT_NE(all.getRootElement(), nullptr);
    EXPECT_EQ(reinterpret_cast<const u8*>(all.getRootElement()), base + records + 3 * pool);
    EXPECT_EQ(all.getRootElement()->mRandomStart, 40u);
    EXPECT_EQ(all.getRootElement()->mType, uEffectEdit::kRootType);
    EXPECT_TRUE(all.getRootElement()->mEmitFlag & uEffectEdit::EmitIsRoot);
    EXPECT_TRUE(all.getElement(0)->mEmitFlag & uEffectEdit::EmitHasRoot);
    // The root has room for one particle with 32 bytes more, rounded up to 16 as well.
    EXPECT_EQ(all.getWorkSize(),
              records + 3 * pool + sizeof(Element) + ((sizeof(Particle) + 32 + 15) & ~15u));
}

TEST_F(EffectUnitTest, poolsHandOutAndTakeBackTheirRecords) {
    rEffectSetData* data = setData("three", emittingBlock(1, 1, 1, 3));
    uEffectEdit unit;
    ASSERT_TRUE(unit.setupSetData(nullptr, 0, nullptr, nullptr, 0, data));
    Element& element = *unit.getElement(0);
    Particle* taken[3];
    for (Particle*& p : taken)
        ASSERT_NE(p = unit.takeParticle(element), nullptr);
    // The fourth request meets an empty free list and gets null; the pool does not grow.
    EXPECT_EQ(unit.takeParticle(element), nullptr);
    EXPECT_EQ(taken[1]->mNo, 1u);
    // Removal returns the particle that follows, so a loop over the list can free and go on. The
    // neighbour before it is linked past the gap.
    EXPECT_EQ(uEffectEdit::freeParticle(element, taken[1]), taken[2]);
    EXPECT_EQ(taken[0]->mpNext, taken[2]);
    Particle* again = unit.takeParticle(element);
    // The freed record is the next one handed out. It keeps its number 1, which belongs to its
    // place in the pool, but joins the active list at the end.
    EXPECT_EQ(again, taken[1]);
    EXPECT_EQ(again->mNo, 1u);
    EXPECT_EQ(element.mpActiveEnd, again);
    EXPECT_EQ(again->mLive, 1u);
}

TEST_F(EffectUnitTest, particleSizesFollowTheBlock) {
    struct Case {
        const char* mName;
        u8 mType, mTrailMode, mTrailPoints, mKindA, mShapeKind;
        u32 mExtra, mTotal;
    };
    const u32 common = sizeof(Particle);
    const Case cases[] = {
        {"sprite", 0, 0, 0, 0, 0, 0, common + 80 + 32},
        {"trail mode 1, 5 points", 1, 1, 5, 0, 0, 176, common + 80 + 176 + 32},
        {"rope of 255 points", 6, 0, 255, 0, 0, 8160 + 8160 + 80, common + 80 + 16400 + 32},
        {"facing sprite with part A and a falling shape", 12, 0, 0, 1, 3, 0, common + 80 + 32 + 16 + 48},
    };
    for (const Case& c : cases) {
        BlockDesc d;
        d.mType = c.mType;
        d.mKindA = c.mKindA;
        d.mShapeKind = c.mShapeKind;
        std::string block = elementBlock(d);
        block[ElementParam::kTrailMode] = char(c.mTrailMode);
        // The cast stores 255 as the byte 0xFF.
        block[ElementParam::kTrailPointNum] = char(c.mTrailPoints);
        u32 capacity = 0, size = 0;
        ASSERT_TRUE(uEffectEdit::getElementSize(reinterpret_cast<const u8*>(block.data()), capacity, size));
        EXPECT_EQ(size, c.mTotal) << c.mName;
    }
}

TEST_F(EffectUnitTest, hostileCapacitiesBuildNothingOrFailCleanly) {
    rEffectSetData* empty = setData("empty", emittingBlock(1, 1, 1, 0));
    uEffectEdit unit;
    // A capacity of 0 is no error: the set-up succeeds, no particle can be taken, and a move
    // creates none.
    ASSERT_TRUE(unit.setupSetData(nullptr, 0, nullptr, nullptr, 0, empty));
    EXPECT_EQ(unit.takeParticle(*unit.getElement(0)), nullptr);
    unit.move();
    EXPECT_EQ(unit.getElement(0)->mCreateCount, 0u);

    BlockDesc rope;
    rope.mType = 6;
    std::string block = elementBlock(rope);
    block[ElementParam::kTrailPointNum] = char(255);
    putValue<u16>(block, ElementParam::kParticleMax, 65535);
    rEffectSetData* huge = setData("huge", block);
    // A rope particle with 255 points takes over 16 KB, so 65535 of them need more than 1 GB,
    // against a heap of 1 MB.
    ZeHeapAllocator heap("Unit", 3, 0x100000);
    ZeAllocator* saved = zeGetSlot(ZeHeapSlot::Unit);
    zeSetSlot(ZeHeapSlot::Unit, &heap);
    uEffectEdit big;
    EXPECT_FALSE(big.setupSetData(nullptr, 0, nullptr, nullptr, 0, huge));
    zeSetSlot(ZeHeapSlot::Unit, saved);
    EXPECT_EQ(big.getEditFlag() & uEffectEdit::EditFailureMask, u32(uEffectEdit::EditWorkFailed));
    EXPECT_EQ(big.getElement(0), nullptr);
}

TEST_F(EffectUnitTest, primitiveFlagsAndDrawKindsComeFromTheBlock) {
    struct Case {
        const char* mName;
        u8 mType;
        u32 mDraw;
        u16 mLight;
        u8 mPrimByte;
        // The byte offset of the occlusion switch in the block; 0 leaves the switch off.
        u32 mOcclusionAt;
        u32 mFlags;
    };
    const Case cases[] = {
        {"nothing", 0, 0, 0, 0, 0, 0},
        {"0x10 0x80 0x200 0x2000", 0, 0x2290, 0, 0, 0, 0x100 | 0x8 | 0x2 | 0x1000},
        {"lit without per-primitive keys", 0, 0, 1, 0, 0, 0x80},
        {"lit with them", 0, 0x1, 1, 0, 0, 0},
        {"0x400 wins", 12, 0x400, 0, 1, 328, 0x1},
        {"occlusion of a facing sprite", 12, 0x1000, 0, 1, 328, 0x20},
        {"blend class 0x1000", 0, 0x1000, 0, 1, 0, 0x800},
        {"blend class 0x800", 0, 0x800, 0, 1, 0, 0x400},
        {"blend class default", 0, 0, 0, 1, 0, 0x200},
        {"occlusion only of types that have it", 2, 0, 0, 0, 328, 0},
    };
    uEffectEdit unit;
    for (const Case& c : cases) {
        BlockDesc d;
        d.mType = c.mType;
        std::string block = elementBlock(d);
        putValue<u32>(block, ElementParam::kDrawFlag, c.mDraw);
        putValue<u16>(block, ElementParam::kLightMask, c.mLight);
        block[ElementParam::kPrimitiveByte] = char(c.mPrimByte);
        if (c.mOcclusionAt)
            block[c.mOcclusionAt] = 1;
        EXPECT_EQ(unit.getPrimFlags(reinterpret_cast<const u8*>(block.data())), c.mFlags) << c.mName;
    }
    ZePropertyList props;
    unit.registerProperties(props);
    props.find("NoFogMode")->setU8(1);
    props.find("NoReductionMode")->setU8(1);
    BlockDesc d;
    // The two modes of the unit raise 0x1000 and 0x2 with an empty block. The second table case
    // gets the same two bits from the block's draw flag.
    EXPECT_EQ(unit.getPrimFlags(reinterpret_cast<const u8*>(elementBlock(d).data())), 0x1002u);

    class StubRenderer : public cEffectRenderer {
    public:
        View getView(cTrans*) const override { return {}; }
        u32 getModeWord() const override { return 1; }
        void drawElement(uEffectEdit&, cTrans*, Element&, u8*, bool) override {}
    } renderer;
    // The pointer borrows a local object, so it is set to null again at the end of the test.
    cEffectRenderer::spInstance = &renderer;
    // Vertex mode 2 is the one where event mode changes the result, from 7 to 6. The modes 0 and 9
    // end at 6 as well.
    for (const auto& [mode, event, kind] : {std::tuple{1, false, 10},
                                            {2, false, 7},
                                            {2, true, 6},
                                            {3, false, 5},
                                            {0, false, 6},
                                            {9, true, 6}}) {
        std::string block = emittingBlock(1, 1, 1);
        block[ElementParam::kVertexMode] = char(mode);
        rEffectSetData* data = setData("kind" + std::to_string(mode), block);
        uEffectEdit drawn;
        ZePropertyList list;
        drawn.registerProperties(list);
        list.find("SchedulerMode")->setU8(1);
        // Set before the build, because the build stores the draw kind in the element.
        list.find("EventMode")->setU8(event);
        drawn.setSetData(data);
        ASSERT_TRUE(drawn.buildFromSetData());
        EXPECT_EQ(drawn.getElement(0)->mDrawKind, kind) << mode << " " << event;
    }
    cEffectRenderer::spInstance = nullptr;
}

TEST_F(EffectUnitTest, elementsAreVisibleByPassMaskAndFrustum) {
    rEffectSetData* data = setData("seen", [] {
        std::string block = emittingBlock(1, 1, 0);
        block[ElementParam::kPassMask] = 0x2;
        return block;
    }());
    uEffectEdit unit;
    ASSERT_TRUE(unit.setupSetData(nullptr, 0, nullptr, nullptr, 0, data));
    Element& element = *unit.getElement(0);
    // With no live particle the element is hidden even though the pass mask is full and no planes
    // are given.
    EXPECT_FALSE(effectElementVisible(element, {0xFF, nullptr, 0})) << "no live particle";
    unit.takeParticle(element);
    ZePlane planes[6];
    // A plane (0, 0, 0, 1) has distance 1 for each point, so it culls nothing; only plane 2
    // decides.
    for (ZePlane& plane : planes)
        plane = {0.0f, 0.0f, 0.0f, 1.0f};
    planes[2] = {1.0f, 0.0f, 0.0f, 0.0f};  // x >= 0
    auto visible = [&](f32 radius, f32 x, u8 pass) {
        // The radius is written straight into the loaded block, through a const_cast because the
        // element sees its parameters as read-only. memcpy avoids any demand on alignment.
        std::memcpy(const_cast<u8*>(element.mpParam) + ElementParam::kRadius, &radius, 4);
        element.mWorldPos = {x, 0.0f, 0.0f};
        return effectElementVisible(element, {pass, planes, 0});
    };
    EXPECT_FALSE(visible(1.0f, 5.0f, 0x1)) << "no shared pass bit";
    EXPECT_TRUE(visible(0.0f, -1000.0f, 0x2)) << "radius 0 never culled";
    // The centre is 2 behind the plane with a radius of 1. At a distance of -1 the sphere just
    // touches and counts as visible.
    EXPECT_FALSE(visible(1.0f, -2.0f, 0x2)) << "wholly behind a plane";
    EXPECT_TRUE(visible(1.0f, -1.0f, 0x2)) << "touching";
}

TEST(EffectUnit, publishesItsPropertiesInOrder) {
    uEffectEdit unit;
    ZePropertyList list;
    unit.registerProperties(list);
    using P = ZeProperty;
    struct Entry {
        const char* mName;
        u16 mType, mFlags;
    };
    const Entry expected[] = {
        {"Framework Parameter", P::TypeGroup, 6},
        {"EventMode", P::TypeBool, 0x80},
        {"SchedulerMode", P::TypeBool, 0x80},
        {"Sleep", P::TypeBool, 0x80},
        {"", P::TypeGroupEnd, 2},
        {"Framework Parameter EX", P::TypeGroup, 6},
        {"DecreaseMode", P::TypeBool, 0x80},
        {"DecreaseWaitMode", P::TypeBool, 0x80},
        {"NoFogMode", P::TypeBool, 0x80},
        {"NoReductionMode", P::TypeBool, 0x80},
        {"", P::TypeGroupEnd, 2},
        {"FINISH", P::TypeEvent, 10},
        {"RESTART", P::TypeEvent, 10},
        {"CLEAR", P::TypeEvent, 10},
        {"CANCEL", P::TypeEvent, 10},
        {"Edit Resource", P::TypeGroup, 6},
        {"mpSetData", 0, 0x80},
        {"mpSetDataList", 0, 0x80},
        {"mGroupNo", P::TypeS32, 0x80},
        {"mMaterialNo", P::TypeS32, 0x80},
        {"", P::TypeGroupEnd, 2},
        {"Control Parameter", P::TypeGroup, 6},
        {"mpModel", P::TypeClassRef, 0x90},
        {"mJntNo", P::TypeU8, 0x80},
        {"mOffsetVec", P::TypeVector3, 0x80},
        {"mDirectionVec", P::TypeVector3, 0x80},
        {"mDirectionFlag", P::TypeU8, 0x80},
        {"mFlagCtrlFlag", P::TypeU8, 0x80},
        {"mSynchroFlag", P::TypeU32, 0},
        {"mRelationEndType", P::TypeU8, 0x80},
        {"mModelWmatType", P::TypeU8, 0x80},
        {"mLoopFrame", P::TypeU32, 0x80},
        {"mLifeFrame", P::TypeU32, 0x80},
        {"mPos", P::TypeVector3, 0x80},
        {"mDir", P::TypeVector3, 0x80},
        {"mTimerControlFlag", P::TypeBool, 0x80},
        {"mTimer", P::TypeU32, 0x80},
        {"", P::TypeGroupEnd, 2},
        {"VFR Parameter", P::TypeGroup, 6},
        {"mDeltaTimeCoef", P::TypeF32, 0x80},
        {"mBaseFps", P::TypeF32, 1},
        {"mTimeRestorationRate", P::TypeF32, 0x80},
        {"mTimeInterpolationRate", P::TypeF32, 1},
        {"", P::TypeGroupEnd, 2},
    };
    const ZeProperty* entry = list.first();
    // The base classes may have put entries in the list before, so the walk skips ahead to the
    // unit's first group.
    while (entry && std::strcmp(entry->getName(), "Framework Parameter") != 0)
        entry = entry->getNewer();
    for (const Entry& e : expected) {
        ASSERT_NE(entry, nullptr) << e.mName;
        EXPECT_STREQ(entry->getName(), e.mName);
        // A type of 0 in the table means that the type is not compared; the name and flags still
        // are.
        if (e.mType) {
            EXPECT_EQ(entry->getType(), e.mType) << e.mName;
        }
        EXPECT_EQ(entry->getFlags(), e.mFlags) << e.mName;
        entry = entry->getNewer();
    }
    // Nothing may follow the last group end, so an added property has to be entered in the table
    // too.
    EXPECT_EQ(entry, nullptr);
}

TEST_F(EffectUnitTest, theSystemCreatesUnitsOffAnyMoveLine) {
    ListDesc desc;
    desc.mSets.push_back({emittingBlock(1, 1, 1), -1, -1, {}});
    rEffectSetDataList* list = setDataList("made", desc);
    rEffectSetData* data = setData("made", emittingBlock(1, 1, 1));
    const ZeVector3 pos(1.0f, 2.0f, 3.0f);
    // The units come back on no move line, so the test owns them and deletes them through
    // unique_ptr.
    std::unique_ptr<uEffectEdit> fromList(
        mpEffect->createEdit(list, &pos, nullptr, nullptr, 0, 0, -1, -1, 0));
    std::unique_ptr<uEffectEdit> fromData(mpEffect->createEdit(data, &pos, nullptr, nullptr, 0, 0));
    for (const uEffectEdit* unit : {fromList.get(), fromData.get()}) {
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->getMoveLine(), cUnit::kNoLine);
        EXPECT_TRUE(unit->isBuilt());
        expectNear(unit->getOffsetVec(), pos, "position");
    }
    // The final 0 of the list form asks for a root element, where -1 would ask for none.
    EXPECT_NE(fromList->getRootElement(), nullptr);
    EXPECT_STREQ(fromList->getUnitName(), "made");
}

TEST_F(EffectUnitTest, stepCountsFollowTheFrameRate) {
    struct Case {
        const char* mName;
        f32 mFrameStep;  // base rate over frame rate times the speed
        std::vector<u32> mSteps;
        std::vector<f32> mFractions;
    };
    const Case cases[] = {
        {"equal rates", 1.0f, {1, 1, 1}, {0.0f, 0.0f, 0.0f}},
        {"40 of 60", 1.5f, {1, 1, 2, 1, 2}, {0.0f, 0.5f, 0.0f, 0.5f, 0.0f}},
        {"half speed", 0.5f, {1, 0, 1, 0}, {0.0f, 0.5f, 0.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        uEffectEdit unit;
        ZePropertyList list;
        unit.registerProperties(list);
        list.find("mDeltaTimeCoef")->setF32(c.mFrameStep);
        for (size_t f = 0; f < c.mSteps.size(); ++f) {
            unit.calcStepCount();
            EXPECT_EQ(unit.getStepNum(), c.mSteps[f]) << c.mName << " frame " << f;
            EXPECT_NEAR(unit.getTimeInterpolationRate(), c.mFractions[f], 1e-5f) << c.mName << " frame " << f;
            EXPECT_EQ((unit.getEditFlag() & uEffectEdit::EditFraction) != 0, c.mFractions[f] != 0.0f)
                << c.mName << " frame " << f;
        }
    }
    // A fraction left over from a slow phase is pulled back to whole steps.
    uEffectEdit unit;
    ZePropertyList list;
    unit.registerProperties(list);
    list.find("mDeltaTimeCoef")->setF32(0.35f);
    unit.calcStepCount();
    // The second frame at 0.35 leaves a fraction of 0.35 for the next part.
    unit.calcStepCount();
    list.find("mDeltaTimeCoef")->setF32(1.0f);
    // At an equal rate the fraction shrinks by 0.1 a frame and stops at 0, while each frame still
    // runs exactly one step.
    for (const f32 expected : {0.25f, 0.15f, 0.05f, 0.0f}) {
        unit.calcStepCount();
        EXPECT_EQ(unit.getStepNum(), 1u);
        EXPECT_NEAR(unit.getTimeInterpolationRate(), expected, 1e-5f);
    }
    unit.setLoopFrame(30);
    unit.resetFrames();
    unit.calcStepCount();
    // After a reset the first frame runs the whole loop frame count in one go, here 30 steps.
    EXPECT_EQ(unit.getStepNum(), 30u);
}

TEST_F(EffectUnitTest, emissionRunsWaitPeriodsPausesAndRepeats) {
    std::string block = emittingBlock(5, 2, 2);
    putValue<u16>(block, ElementParam::kPauseRange, 4);
    ListDesc desc;
    // The value 3 at offset 20 delays the start by three steps.
    desc.mSets.push_back({block, -1, -1, {{20, 3}}});
    rEffectSetDataList* list = setDataList("bursts", desc);
    uEffectEdit unit;
    ASSERT_TRUE(unit.setup(nullptr, 0, nullptr, nullptr, 0, list, -1, -1, -1));
    Element& element = *unit.getElement(0);
    std::vector<u32> counts;
    for (u32 step = 0; step < 16; ++step)
        counts.push_back(unit.emitCount(element));
    // Three steps of waiting, two steps of five particles, a pause of four, the second period of
    // two steps, and then nothing, as the repeat count of 2 is used up.
    EXPECT_EQ(counts, (std::vector<u32>{0, 0, 0, 5, 5, 0, 0, 0, 0, 5, 5, 0, 0, 0, 0, 0}));
    EXPECT_EQ(element.mEmitState, 5u);
    EXPECT_TRUE(element.mState & uEffectEdit::StateEmitDone);

    // Endless until FINISH.
    rEffectSetData* endless = setData("endless", emittingBlock(2, 1, 0));
    uEffectEdit forever;
    ASSERT_TRUE(forever.setupSetData(nullptr, 0, nullptr, nullptr, 0, endless));
    Element& running = *forever.getElement(0);
    for (u32 step = 0; step < 50; ++step)
        ASSERT_EQ(forever.emitCount(running), 2u) << step;
    forever.finish();
    EXPECT_EQ(forever.emitCount(running), 0u);
}

TEST_F(EffectUnitTest, lowVolumeHalvesOrSkipsBursts) {
    // Low volume alone does not thin the bursts here; the unit's DecreaseMode, switched on below,
    // goes with it.
    mpEffect->setEffectVolume(0);
    struct Case {
        u16 mBurst;
        bool mWait;
        std::vector<u32> mCounts;
    };
    for (const Case& c :
         {Case{3, false, {1, 2, 1, 2}}, Case{1, false, {1, 1, 1, 1}}, Case{1, true, {1, 0, 1, 0}}}) {
        rEffectSetData* data = setData("low" + std::to_string(c.mBurst), emittingBlock(c.mBurst, 1, 0));
        uEffectEdit unit;
        ASSERT_TRUE(unit.setupSetData(nullptr, 0, nullptr, nullptr, 0, data));
        ZePropertyList list;
        unit.registerProperties(list);
        list.find("DecreaseMode")->setU8(1);
        list.find("DecreaseWaitMode")->setU8(c.mWait);
        std::vector<u32> counts;
        for (size_t i = 0; i < c.mCounts.size(); ++i)
            counts.push_back(unit.emitCount(*unit.getElement(0)));
        EXPECT_EQ(counts, c.mCounts) << c.mBurst << " " << c.mWait;
    }
}

TEST_F(EffectUnitTest, aNegativePeriodRateShortensThePeriods) {
    std::string block = emittingBlock(1, 2, 0);
    // The first half of the range is the least period, 2, and the second half the spread, 4.
    putValue<u16>(block, ElementParam::kPeriodRange + 2, 4);
    putValue<f32>(block, ElementParam::kPeriodRate, -1.0f);
    rEffectSetData* data = setData("shrinking", block);
    uEffectEdit unit;
    ASSERT_TRUE(unit.setupSetData(nullptr, 0, nullptr, nullptr, 0, data));
    Element& element = *unit.getElement(0);
    std::vector<u32> periods;
    for (u32 i = 0; i < 6; ++i) {
        unit.nextPeriod(element);
        periods.push_back(element.mEmitWait);
    }
    // With a negative rate the first period is the longest, 2 + 4 = 6. Each one after that is a
    // step shorter, until the least period of 2 holds.
    EXPECT_EQ(periods, (std::vector<u32>{6, 5, 4, 3, 2, 2}));
}

namespace {

/// A plain line trail block on a strip path (shape kind 5) over strip "path".
std::string pathBlock(u8 mode, u8 flags, u32 subdivisions) {
    BlockDesc d = lineBlock(4);
    d.mShapeKind = 5;
    d.mShapeNames = {{48, "path"}};
    std::string block = elementBlock(d);
    // The path values lie in part B, whose place depends on the other parts, so it is asked from
    // the layout of the same description.
    const u32 b = blockLayout(d).mB;
    block[b + 112] = 0;
    block[b + 113] = char(mode);
    block[b + 114] = char(flags);
    putValue<u32>(block, b + 116, subdivisions);
    return block;
}

ZeVector3 hermiteAt(const ZeVector3& p0, const ZeVector3& p1, const ZeVector3& p2, f32 t) {
    // The tangents are the differences to the next point, p1 - p0 at the start and p2 - p1 at the
    // end. At t = 0.5 the four weights are 0.5, 0.125, 0.5 and -0.125.
    return p0 * (2 * t * t * t - 3 * t * t + 1) + (p1 - p0) * (t * t * t - 2 * t * t + t) +
           p1 * (3 * t * t - 2 * t * t * t) + (p2 - p1) * (t * t * t - t * t);
}

// Evaluates the cubic that passes through q[0] to q[3] at x = 0, 1, 2 and 3. At x = 0.5 the
// weights are 0.3125, 0.9375, -0.3125 and 0.0625, which add up to 1.
ZeVector3 lagrangeAt(const ZeVector3 (&q)[4], f32 x) {
    ZeVector3 sum;
    for (int i = 0; i < 4; ++i) {
        f32 w = 1.0f;
        for (int j = 0; j < 4; ++j)
            if (j != i)
                w *= (x - f32(j)) / f32(i - j);
        sum += q[i] * w;
    }
    return sum;
}

}  // namespace

TEST_F(EffectUnitTest, stripPathsTabulateTheirArcLengths) {
    // The sides have length 1, so straight segments give whole running totals that can be compared
    // exactly.
    const std::vector<ZeVector3> square = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    StripPart part;
    for (const ZeVector3& p : square)
        part.mPoints.push_back(stripPoint(p, {0, 0, 1}));
    // Written before any block is loaded, as pathBlock refers to this strip by the name "path".
    write("path", "efs", buildStrip({part}));
    auto table = [&](const std::string& name, u8 mode, u8 flags, u32 w) {
        rEffectSetData* data = setData(name, pathBlock(mode, flags, w));
        uEffectEdit unit;
        EXPECT_TRUE(unit.setupSetData(nullptr, 0, nullptr, nullptr, 0, data)) << name;
        Element& element = *unit.getElement(0);
        unit.updatePathLength(element, false);
        const u32 num = uEffectEdit::getPathLengthNum(element);
        const f32* values = reinterpret_cast<const f32*>(element.mpPathWork);
        // The values are copied, because the work memory they lie in belongs to the unit that ends
        // with the lambda.
        return std::vector<f32>(values, values + num);
    };
    // Flag 0x08 closes the path with a fourth side. The table holds the running length at the end
    // of each piece, so it starts at 1 and not at 0.
    EXPECT_EQ(table("linear", 1, 0x08, 1), (std::vector<f32>{1, 2, 3, 4}));
    EXPECT_EQ(table("open", 1, 0, 1), (std::vector<f32>{1, 2, 3}));

    // Hermite, open, two subdivisions: two curved segments, then a straight one in equal steps.
    const std::vector<f32> hermite = table("hermite", 2, 0, 2);
    ASSERT_EQ(hermite.size(), 6u);
    f32 running = 0.0f;
    for (u32 k = 0; k < 2; ++k) {
        // A curved segment needs the point after its end for the tangent, which segments 0 and 1
        // have and the last one lacks.
        const ZeVector3 mid = hermiteAt(square[k], square[k + 1], square[k + 2], 0.5f);
        running += length(mid - square[k]);
        EXPECT_NEAR(hermite[2 * k], running, 1e-5f) << k;
        running += length(square[k + 1] - mid);
        EXPECT_NEAR(hermite[2 * k + 1], running, 1e-5f) << k;
    }
    // The straight last side of length 1 is cut in two steps of 0.5.
    EXPECT_NEAR(hermite[4], running + 0.5f, 1e-5f);
    EXPECT_NEAR(hermite[5], running + 1.0f, 1e-5f);

    // Cubic, open: first, middle and last thirds of the cubic through the four points.
    const std::vector<f32> cubic = table("cubic", 3, 0, 2);
    ASSERT_EQ(cubic.size(), 6u);
    const ZeVector3 q[4] = {square[0], square[1], square[2], square[3]};
    running = 0.0f;
    for (u32 s = 0; s < 3; ++s) {
        // Segment s covers x from s to s + 1, so its midpoint is at s + 0.5.
        const ZeVector3 mid = lagrangeAt(q, f32(s) + 0.5f);
        running += length(mid - q[s]);
        EXPECT_NEAR(cubic[2 * s], running, 1e-4f) << s;
        running += length(q[s + 1] - mid);
        EXPECT_NEAR(cubic[2 * s + 1], running, 1e-4f) << s;
    }

    // Following a model: the placed points are kept after the table and placed again every step.
    uTestJointModel model;
    model.setState(cUnit::StateAlive);
    model.place({10.0f, 0.0f, 0.0f});
    // 0x48 is the closing flag 0x08 together with 0x40, which makes the points follow the model.
    rEffectSetData* follow = setData("follow", pathBlock(1, 0x48, 1));
    uEffectEdit unit;
    ASSERT_TRUE(unit.setupSetData(&model, 0, nullptr, nullptr, 0, follow));
    unit.move();
    const Element& element = *unit.getElement(0);
    // Four lengths of 4 bytes come first, so the placed points begin at byte 16. The pointer stays
    // good over the next move, as the work memory is not moved.
    const f32* points = reinterpret_cast<const f32*>(element.mpPathWork + 16);
    EXPECT_FLOAT_EQ(points[0], 10.0f);
    model.place({20.0f, 0.0f, 0.0f});
    unit.move();
    EXPECT_FLOAT_EQ(points[0], 20.0f);
    // Moving the model shifts the points but not the distances between them, so the total is still
    // 4.
    EXPECT_FLOAT_EQ(reinterpret_cast<const f32*>(element.mpPathWork)[3], 4.0f);
}

TEST_F(EffectUnitTest, aBurstCountCurveDrivesTheBursts) {
    BlockDesc d = lineBlock(64);
    // 4 bytes for one offset, 8 for the head of the curve and two keys of 8 bytes.
    d.mSizeD = 4 + 8 + 16;
    std::string block = elementBlock(d);
    const u32 at = blockLayout(d).mD;
    // The offset counts from the start of part D, so the curve's head with its key count stands at
    // at + 4.
    putValue<u32>(block, at, 4);
    putValue<u16>(block, at + 4, 2);  // two u16 keys: 1 at step 0, 5 at step 4
    putValue<u32>(block, at + 12, 0);
    putValue<u16>(block, at + 16, 1);
    putValue<u32>(block, at + 20, 4);
    putValue<u16>(block, at + 24, 5);
    // A long period keeps all six steps within one burst period, so the change in the counts comes
    // from the curve.
    putValue<u16>(block, ElementParam::kPeriodRange, 100);
    rEffectSetData* data = setData("curve", block);
    uEffectEdit unit;
    ASSERT_TRUE(unit.setupSetData(nullptr, 0, nullptr, nullptr, 0, data));
    Element& element = *unit.getElement(0);
    EXPECT_TRUE(element.mState & uEffectEdit::StateKeyBurst);
    std::vector<u32> counts;
    for (u32 step = 0; step < 6; ++step)
        counts.push_back(unit.emitCount(element));
    // Between the keys the count rises evenly from 1 to 5 over four steps; behind the last key it
    // stays at 5.
    EXPECT_EQ(counts, (std::vector<u32>{1, 2, 3, 4, 5, 5}));
}

TEST_F(EffectUnitTest, playsAreReproducibleFromTheirSeeds) {
    std::string block = emittingBlock(1, 3, 0, 16);
    // The second half of each range is its random spread, so the bursts, periods and pauses all
    // take numbers from the table.
    putValue<u16>(block, ElementParam::kBurstRange + 2, 3);
    putValue<u16>(block, ElementParam::kPeriodRange + 2, 5);
    putValue<u16>(block, ElementParam::kPauseRange + 2, 4);
    ListDesc desc;
    desc.mSets.push_back({block, -1, -1, {{24, 7}}});
    // The start wait is a range too: at least 2 in the low half, with a spread of 3 in the high
    // half.
    desc.mSets.push_back({block, -1, -1, {{24, 900}, {20, 2 | (3 << 16)}}});
    rEffectSetDataList* list = setDataList("again", desc);
    uEffectEdit a, b;
    ASSERT_TRUE(a.setup(nullptr, 0, nullptr, nullptr, 0, list, -1, -1, 5));
    ASSERT_TRUE(b.setup(nullptr, 0, nullptr, nullptr, 0, list, -1, -1, 5));
    for (u32 frame = 0; frame < 100; ++frame) {
        a.move();
        b.move();
    }
    for (u32 i = 0; i < 2; ++i) {
        EXPECT_EQ(a.getElement(i)->mRandomIndex, b.getElement(i)->mRandomIndex) << i;
        EXPECT_EQ(a.getElement(i)->mCreateCount, b.getElement(i)->mCreateCount) << i;
        // Without this check two units that drew no random numbers would pass the comparison as
        // well.
        EXPECT_GT(a.getElement(i)->mRandomIndex, a.getElement(i)->mRandomStart + 20u) << i;
    }

    // A cursor at 4094 reads the last table entry, then wraps to the first.
    std::string fixed = emittingBlock(1, 1, 0);
    putValue<s32>(fixed, ElementParam::kRandomSeed, 4094);
    rEffectSetData* data = setData("fixed", fixed);
    uEffectEdit unit;
    ASSERT_TRUE(unit.setupSetData(nullptr, 0, nullptr, nullptr, 0, data));
    // The cursor moves on before it reads, so a seed of 4094 gives entry 4095 first, followed by
    // entries 0, 1 and 2. The set-up must not have drawn a number before that.
    for (const u32 expected : {0x7E9CB72Eu, 0xE935AE79u, 0x5766EB6Du, 0x610CAC54u})
        EXPECT_EQ(unit.randInt(), expected);
}

TEST_F(EffectUnitTest, theRootMoverPlacesItselfOncePerStart) {
    ListDesc desc;
    desc.mSets.push_back({emittingBlock(1, 1, 0), -1, -1, {}});
    rEffectSetDataList* list = setDataList("rooted", desc);
    const ZeVector3 pos(1.0f, 2.0f, 3.0f);
    uEffectEdit unit;
    ASSERT_TRUE(unit.setup(nullptr, 0, &pos, nullptr, 0, list, -1, -1, 4));
    // The root's particle lies directly behind its record in the work memory.
    const Particle& particle = *reinterpret_cast<const Particle*>(unit.getRootElement() + 1);
    for (u32 frame = 1; frame <= 3; ++frame) {
        unit.move();
        // The request to place the root is cleared and the finish flag is set after the first
        // move, and both stay that way.
        EXPECT_EQ(unit.getEditFlag() & (uEffectEdit::EditRootPlace | uEffectEdit::EditRootFinish),
                  u32(uEffectEdit::EditRootFinish));
        EXPECT_EQ(particle.mWork, frame);
        // The serial is the last argument of setup, 4.
        EXPECT_EQ(particle.mSerial, 4u);
        expectNear(unit.getPos(), pos, "the unit stays at its place");
        expectNear(unit.getElement(0)->mWorldPos, pos, "elements follow the root");
    }
    unit.restart();
    unit.move();
    // The frame count of the mover starts over at 1 instead of going on to 4.
    EXPECT_EQ(particle.mWork, 1u) << "placed again after a restart";
}

TEST_F(EffectUnitTest, creationStartsHitSpheresAtTheirRadiusAndHitEffectsOnTheUnitsLine) {
    BlockDesc sphere;
    sphere.mType = 8;
    std::string block = elementBlock(sphere);
    putValue<u16>(block, ElementParam::kParticleMax, 4);
    putValue<u16>(block, ElementParam::kBurstRange, 1);
    putValue<u16>(block, ElementParam::kPeriodRange, 5);
    // The start radius stands in front of the maximum.
    putValue<f32>(block, 192, 2.5f);
    putValue<f32>(block, 196, 4.0f);  // the maximum radius
    rEffectSetData* data = setData("sphere", block);
    uEffectEdit* unit = addUnit();
    ASSERT_TRUE(unit->setupSetData(nullptr, 0, nullptr, nullptr, 0, data));
    unit->move();
    const Element& element = *unit->getElement(0);
    ASSERT_NE(element.mpActiveTop, nullptr);
    // The data of the type follows directly behind the common Particle part.
    const f32* radius =
        reinterpret_cast<const f32*>(reinterpret_cast<const u8*>(element.mpActiveTop) + sizeof(Particle));
    EXPECT_EQ(radius[0], 2.5f);
    // Both floats begin at the start radius of 2.5; neither may take the maximum of 4.
    EXPECT_EQ(radius[1], 2.5f);

    ListDesc desc;
    desc.mSets.push_back({emittingBlock(1, 1, 1), -1, -1, {}});
    rEffectSetDataList* list = setDataList("spark", desc);
    // Values that differ from the defaults, so the checks below show that the new unit took them
    // from this one.
    unit->mGroupNo = 3;
    unit->mMaterialNo = 4;
    unit->mDeltaTimeCoef = 0.5f;
    const ZeVector3 point(1.0f, 0.0f, 2.0f), normal(0.0f, 1.0f, 0.0f);
    uEffectEdit* spark = effectStartHitEffect(list, point, normal, *unit);
    ASSERT_NE(spark, nullptr);
    // The spark is already on a move line when it comes back, so the test does not delete it.
    EXPECT_EQ(spark->getMoveLine(), unit->getMoveLine());
    EXPECT_EQ(spark->mGroupNo, 3);
    EXPECT_EQ(spark->mMaterialNo, 4);
    EXPECT_EQ(spark->mDeltaTimeCoef, 0.5f);
    expectNear(spark->getOffsetVec(), point, "at the hit point");
    expectNear(spark->getDirectionVec(), normal, "along the normal");
}

namespace {

/// A sprite block (type 0) emitting one particle in its first step, over pattern table "cells".
std::string spriteBlock(u8 patternMode = 0) {
    BlockDesc d;
    d.mType = 0;
    d.mNames = {{192, "cells"}};
    std::string block = elementBlock(d);
    // Called before the values below are written, so those are the ones that last.
    effectEmitOne(block);
    putValue<f32>(block, 0x120, 1.0f);  // scale
    putValue<f32>(block, 0x130, 1.0f);  // intensity
    block[0x114] = char(patternMode);
    return block;
}

}  // namespace

TEST_F(EffectUnitTest, spritesAgeTheirStateAndDieAsTheirValuesRunOut) {
    AnimationDesc cells;
    cells.mPatterns = {{}};
    // Sequence entries 0 and 1 give two animations of one frame each, and a block picks one by its
    // number.
    cells.mSeqTable = {0, 1};
    cells.mFrames = {31u << 16, (0x40u | 0x80u) << 16};  // a long hold; an end mark
    write("cells", "efa", buildAnimation(cells));
    using EffectSprite::part;
    // Returns the unit itself, because the particles inspected afterwards lie in its work memory.
    auto play = [&](const std::string& name, const std::string& block, u32 frames) {
        rEffectSetData* data = setData(name, block);
        auto unit = std::make_unique<uEffectEdit>();
        EXPECT_TRUE(unit->setupSetData(nullptr, 0, nullptr, nullptr, 0, data)) << name;
        for (u32 f = 0; f < frames; ++f)
            unit->move();
        return unit;
    };
    // Gives the oldest live particle, or null if none is left.
    auto live = [](const uEffectEdit& unit) { return unit.getElement(0)->mpActiveTop; };

    std::string fading = spriteBlock();
    putValue<f32>(fading, 0x130, 0.5f);
    // The value at 0x138 is added to the intensity each step: 0.5 becomes 0.25 after one move and
    // 0 after the second.
    putValue<f32>(fading, 0x138, -0.25f);
    auto unit = play("fading", fading, 1);
    ASSERT_NE(live(*unit), nullptr);
    Particle& p = *live(*unit);
    // mState has two slots; mCur names the current one, and mCur ^ 1 the one from the step before.
    EXPECT_FLOAT_EQ(part(p).mState[p.mCur].mIntensity, 0.25f);
    unit->move();
    EXPECT_EQ(live(*unit), nullptr) << "dies at 0";

    std::string bright = spriteBlock();
    putValue<f32>(bright, 0x130, 15.0f);
    putValue<f32>(bright, 0x138, 2.0f);
    unit = play("bright", bright, 1);
    ASSERT_NE(live(*unit), nullptr);
    // 15 + 2 would be 17, so the stored value shows the upper limit.
    EXPECT_EQ(part(*live(*unit)).mState[live(*unit)->mCur].mIntensity, EffectSprite::kIntensityMax);

    std::string shrunk = spriteBlock();
    putValue<f32>(shrunk, 0x120, -0.3f);
    unit = play("shrunk", shrunk, 1);
    EXPECT_EQ(live(*unit), nullptr) << "a scale clamped to 0 at birth dies on its first step";
    // The count proves that the particle was born and died within the same move, and was not left
    // out.
    EXPECT_EQ(unit->getElement(0)->mCreateCount, 1u);

    std::string turning = spriteBlock();
    putValue<s16>(turning, 0x118, 100);
    putValue<s16>(turning, 0x11C, 5);
    putValue<f32>(turning, 0x120, 2.0f);
    unit = play("turning", turning, 1);
    ASSERT_NE(live(*unit), nullptr);
    Particle& t = *live(*unit);
    // The slot before the current one keeps the birth angle of 100 after the first step, and the
    // current one has 5 added.
    EXPECT_EQ(part(t).mState[t.mCur ^ 1].mAngle, 100.0f) << "the plain draw's slot";
    EXPECT_EQ(part(t).mState[t.mCur].mAngle, 105.0f);
    unit->move();
    EXPECT_EQ(part(t).mState[t.mCur ^ 1].mAngle, 105.0f);
    EXPECT_EQ(part(t).mState[0].mScale, 2.0f) << "a still scale is never written";
    // Without a change in scale the flag stays off, and the scale of 2 written at birth serves
    // both slots.
    EXPECT_EQ(t.mPtclFlag & EffectSprite::FlagScaleMoves, 0u);

    std::string ending = spriteBlock(0x80);
    ending[0x110] = 1;  // the animation whose frame is an end mark
    unit = play("ending", ending, 1);
    EXPECT_EQ(live(*unit), nullptr) << "an end mark kills";

    // A scale curve needs the larger layout for its seed.
    BlockDesc curved;
    curved.mType = 0;
    curved.mNames = {{192, "cells"}};
    // Seven offsets of 4 bytes, the 8-byte head of a curve and one key of 12 bytes.
    curved.mSizeD = 7 * 4 + 8 + 12;
    std::string withCurve = elementBlock(curved);
    const std::string base = spriteBlock();
    // The emission and sprite values come from the plain block, but its bytes are copied in two
    // ranges, so the names and part D of the larger block are kept.
    std::copy(base.begin() + 120, base.begin() + 152, withCurve.begin() + 120);
    std::copy(base.begin() + 0x110, base.begin() + 0x140, withCurve.begin() + 0x110);
    // Written after the copy, so the copy cannot replace it.
    putValue<u16>(withCurve, ElementParam::kParticleMax, 4);
    const u32 d = blockLayout(curved).mD;
    // The seventh offset points behind the offset table, to byte 28 of part D. There the curve has
    // one key, with its value of 1 at byte 40.
    putValue<u32>(withCurve, d + 6 * 4, 7 * 4);
    putValue<u16>(withCurve, d + 28, 1);
    putValue<f32>(withCurve, d + 28 + 12, 1.0f);
    unit = play("curved", withCurve, 1);
    EXPECT_EQ(unit->getElement(0)->mCreateCount, 1u);
    EXPECT_EQ(live(*unit), nullptr) << "no seed area: the curve bit kills";
}
