/*
 * Checks an effect unit that builds from a list but, instead of showing its own elements, makes
 * child effect units as it moves. A recorder subclass catches the children and the element
 * callbacks, and a counting renderer notes which unit each draw came from. A generator started by
 * hand is set up with its list, put on a move line and set alive, in that order. The tests then
 * call the move and draw passes themselves, so that one call to move is one frame.
 */
#include "uEffectGenerator.h"
#include "EffectMotion.h"
#include "EffectUnitFixture.h"
#include "ZeRandom.h"
#include "uCoord.h"

using namespace effect_test;
using namespace effect_file;

namespace {

using Element = uEffectEdit::Element;
using Particle = uEffectEdit::Particle;

/// Keeps the children it makes; refuses them while `mRefuse` is set.
class uChildRecorder : public uEffectGenerator {
public:
    // Real children still come from the base class, so that their line, serial and modes can be
    // checked. A refusal returns null before the base is called, which leaves no unit behind and
    // nothing in the record.
    uEffectEdit* createChild(const ZeVector3& pos, const ZeVector3* dir, uCoord* model, u32 serial) override {
        if (mRefuse)
            return nullptr;
        uEffectEdit* child = uEffectGenerator::createChild(pos, dir, model, serial);
        mChildren.push_back(child);
        return child;
    }

    // Only counts, without calling the base, so that a test can tell from the total whether a pass
    // went over the generator's records.
    void onElement(Element&) override { ++mElementCalls; }
    /// The late passes as a game unit asks for them.
    void setPostInMove3() { mEditFlag |= EditPostInMove3; }
    using uEffectEdit::setSleep;

    // In order of creation, which lets the tests compare an index with a serial. The pointers are
    // borrowed: nothing here deletes a child.
    std::vector<uEffectEdit*> mChildren;
    bool mRefuse = false;
    u32 mElementCalls = 0;
};

/// Counts the element draws per unit.
class CountingRenderer : public cEffectRenderer {
public:
    View getView(cTrans*) const override {
        View view;
        // Shares a bit with the pass mask of 1 that the list's block carries, so the view does not
        // hold back the child's element.
        view.mPassMask = 0xFF;
        return view;
    }
    u32 getModeWord() const override { return 1; }
    void drawElement(uEffectEdit& unit, cTrans*, uEffectEdit::Element&, u8*, bool) override {
        mDraws.push_back(&unit);
    }

    // One entry per element drawn, so a unit that drew twice would stand here twice.
    std::vector<uEffectEdit*> mDraws;
};

class EffectGeneratorTest : public EffectUnitTest {
protected:
    /// A list whose root emits `burst` children a step, endlessly, spread at (1, 0, 0).
    rEffectSetDataList* generatorList(const std::string& name, u16 burst, u32 rootFlags = 0,
                                      u8 turnAxis = 6) {
        std::string block = emittingBlock(1, 1, 0);
        block[ElementParam::kPassMask] = 1;
        ListDesc desc;
        desc.mSets.push_back({block, -1, -1, {}});
        // The fields below go in at fixed byte offsets. The last is a u32 at 52, which ends at 56,
        // inside the 176 bytes asked for.
        desc.mRoot.reserve(176);
        // An axis of 6 leaves the spread unturned; axis 0 turns +X onto the generator's direction,
        // as the spawn place test shows.
        desc.mRoot.put<u8>(3, turnAxis);
        desc.mRoot.put<f32>(8, 1.0f);
        // Children per step, not per frame: a burst of 2 with a loop frame of 3 gives 2 * 3 = 6
        // children in one move.
        desc.mRoot.put<u16>(32, burst);
        desc.mRoot.put<u16>(40, 1);
        desc.mRoot.put<u32>(52, rootFlags);
        return setDataList(name, desc);
    }
    /// A generator made by hand like the effect system's, on move line 2.
    uChildRecorder* addGenerator(rEffectSetDataList* list, const ZeVector3* pos = nullptr,
                                 const ZeVector3* dir = nullptr, uCoord* model = nullptr) {
        auto* generator = new uChildRecorder;
        generator->setup(model, 0, pos, dir, 0, list, -1, -1);
        mpUnits->addUnit(2, generator);
        generator->setState(cUnit::StateAlive);
        return generator;
    }
};

TEST_F(EffectGeneratorTest, livesItsLifeAndStartsChildrenOnTheNextLine) {
    rEffectSetDataList* list = generatorList("life", 1);
    // Taken after the list is loaded, so that the difference below is the one reference the
    // generator itself holds.
    const s32 start = refCount(rEffectSetDataList::sClassRecord, "life");
    uChildRecorder* generator = addGenerator(list);
    EXPECT_EQ(refCount(rEffectSetDataList::sClassRecord, "life"), start + 1);
    ASSERT_TRUE(generator->isBuilt());
    // Two records are held but one counts as active, and a generator has no root element to give.
    // The mover is therefore reached through getMover below.
    EXPECT_EQ(generator->getElementNum(), 2u);
    EXPECT_EQ(generator->getActiveElementNum(), 1u);
    EXPECT_EQ(generator->getRootElement(), nullptr);
    generator->setGeneratorLifeFrame(3);
    const Particle& mover = *generator->getMover();
    for (u32 frame = 1; frame <= 2; ++frame) {
        generator->move();
        EXPECT_EQ(generator->getState(), u32(cUnit::StateAlive)) << frame;
        EXPECT_EQ(generator->getGeneratorLifeCount(), 3 - frame);
        EXPECT_EQ(mover.mWork, frame);
    }
    // The life count goes 3, 2, 1 and ends on this call. The end is noticed before the mover and
    // the emitter run, so three moves leave mWork at 2 and only two children.
    generator->move();
    EXPECT_EQ(generator->getState(), u32(cUnit::StateKillRequested)) << "ended on the third frame";
    EXPECT_EQ(mover.mWork, 2u) << "before the mover ran";
    ASSERT_EQ(generator->mChildren.size(), 2u);
    for (u32 i = 0; i < 2; ++i) {
        uEffectEdit* child = generator->mChildren[i];
        EXPECT_EQ(child->getMoveLine(), 3u);
        EXPECT_EQ(child->mRootNo, s32(i)) << "consecutive serials";
        EXPECT_EQ(child->getSetDataList(), list);
        EXPECT_EQ(child->getState(), u32(cUnit::StateCreated)) << "children outlive their generator";
    }

    // Life 0 never ends by life; a loop frame of 0 is stored as 1.
    uChildRecorder* endless = addGenerator(list);
    endless->setGeneratorLoopFrame(0);
    EXPECT_EQ(endless->getGeneratorLoopFrame(), 1u);
    endless->setGeneratorLoopFrame(4);
    EXPECT_EQ(endless->getGeneratorLoopCount(), 4u);
    for (u32 frame = 0; frame < 20; ++frame)
        endless->move();
    EXPECT_EQ(endless->getState(), u32(cUnit::StateAlive));

    // A child the heap refuses is skipped; the counters advance.
    endless->mRefuse = true;
    // The generator loop frame of 4 does not multiply bursts: one more move raises this count by
    // one. The frame count that does repeat steps within a move is setLoopFrame.
    const u32 created = endless->getElement(0)->mCreateCount;
    const size_t children = endless->mChildren.size();
    endless->move();
    EXPECT_EQ(endless->getElement(0)->mCreateCount, created + 1);
    EXPECT_EQ(endless->mChildren.size(), children);
}

TEST_F(EffectGeneratorTest, childrenTakeTheGeneratorsModesFramesAndSerials) {
    rEffectSetDataList* list = generatorList("modes", 2, 0x100);
    uChildRecorder* generator = addGenerator(list);
    // Everything is set before the first move, because the children take these values when they
    // are made.
    generator->setEventMode(true);
    generator->setDecreaseMode(true);
    generator->setLoopFrame(3);
    generator->setLifeFrame(40);
    generator->mDeltaTimeCoef = 0.5f;
    generator->setTransView(0x5);
    generator->move();
    ASSERT_EQ(generator->mChildren.size(), 6u) << "the loop frame's three steps start the first frame";
    for (u32 i = 0; i < 6; ++i) {
        uEffectEdit* child = generator->mChildren[i];
        EXPECT_EQ(child->getRandomGenerator(), &mpEffect->getEventRandom());
        EXPECT_TRUE(child->getDecreaseMode());
        EXPECT_EQ(child->getLoopFrame(), 3u);
        EXPECT_EQ(child->getLifeCount(), 40u);
        EXPECT_EQ(child->mDeltaTimeCoef, 0.5f);
        EXPECT_EQ(child->getTransView(), 0x5u);
        // Both children of a burst share a serial: indices 0 and 1 give 0, 2 and 3 give 1, 4 and 5
        // give 2.
        EXPECT_EQ(child->mRootNo, s32(i / 2)) << "serials count bursts";
        ASSERT_NE(child->getRootElement(), nullptr);
        EXPECT_EQ(child->getRootElement()->mRandomStart, generator->getElement(0)->mRandomStart);
    }
}

TEST_F(EffectGeneratorTest, spawnPlacesTurnTowardTheGeneratorUnlessTheAxisIsSix) {
    const ZeVector3 pos(0.0f, 0.0f, 5.0f), dir(0.0f, 1.0f, 0.0f);
    uChildRecorder* plain = addGenerator(generatorList("plain", 1), &pos, &dir);
    plain->move();
    ASSERT_EQ(plain->mChildren.size(), 1u);
    // The spread (1, 0, 0) plus the position (0, 0, 5); the direction has no say with axis 6.
    expectNear(plain->mChildren[0]->getOffsetVec(), {1, 0, 5}, "unturned, offset by the position");

    uChildRecorder* turned = addGenerator(generatorList("turned", 1, 0, 0), &pos, &dir);
    turned->move();
    ASSERT_EQ(turned->mChildren.size(), 1u);
    expectNear(turned->mChildren[0]->getOffsetVec(), pos + effectRotateByAxis(0, dir, {1, 0, 0}),
               "+X turned onto the direction");
    // The same place in plain numbers: (1, 0, 0) turned onto (0, 1, 0), plus (0, 0, 5). The check
    // above uses the rotation helper, so this one also holds the helper to a known result.
    expectNear(turned->mChildren[0]->getOffsetVec(), {0, 1, 5}, "+X turned onto the direction");
}

TEST_F(EffectGeneratorTest, modelStripChildrenStartAtZeroInWorldSpace) {
    StripPart part;
    for (u32 i = 0; i < 3; ++i)
        part.mPoints.push_back(stripPoint({f32(i), 0, 0}, {0, 1, 0}));
    // Stored under the name that the root record refers to, before the list is built.
    write("gpath", "efs", buildStrip({part}));
    std::string block = emittingBlock(1, 1, 0);
    ListDesc desc;
    desc.mSets.push_back({block, -1, -1, {}});
    desc.mRoot.reserve(176);
    desc.mRoot.put<u16>(32, 1);
    desc.mRoot.put<u16>(40, 1);
    desc.mRoot.put<u8>(62, 0x41);
    desc.mRoot.name(rEffectSetDataList::kRootStripName, "gpath");
    rEffectSetDataList* list = setDataList("stripped", desc);
    ASSERT_NE(list, nullptr);
    uCoord model;
    model.setState(cUnit::StateAlive);
    // Well away from zero, so a child that took the model's place would show 50 in x. No frame
    // loop runs here, hence the two matrix updates by hand, local before world.
    model.setPos({50, 0, 0});
    model.updateLocalMatrix();
    model.updateWorldMatrix();
    uChildRecorder* generator = addGenerator(list, nullptr, nullptr, &model);
    for (u32 frame = 0; frame < 2; ++frame)
        generator->move();
    ASSERT_EQ(generator->mChildren.size(), 2u);
    for (u32 i = 0; i < 2; ++i) {
        uEffectEdit* child = generator->mChildren[i];
        EXPECT_EQ(child->mModelWmatType, 1u);
        expectNear(child->getOffsetVec(), {}, "at zero");
        const Element* root = child->getRootElement();
        ASSERT_NE(root, nullptr);
        // The spawn record lies in the same memory as the root element, mShapeOffset bytes past
        // the end of the Element header.
        const auto& record = *reinterpret_cast<const EffectMotion::SpawnPoint*>(
            reinterpret_cast<const u8*>(root + 1) + root->mShapeOffset);
        EXPECT_EQ(record.mPoint, i) << "the spawn point travels with the child";
        // The model is a local of this test while the units live on in the lists, so each child
        // and then the generator must let go of it before the test returns.
        child->setModel(nullptr);
    }
    generator->setModel(nullptr);
}

TEST_F(EffectGeneratorTest, theGeneratorIsNeverDrawnItsChildrenAre) {
    CountingRenderer renderer;
    cEffectRenderer::spInstance = &renderer;
    uChildRecorder* generator = addGenerator(generatorList("drawn", 1));
    generator->move();
    ASSERT_EQ(generator->mChildren.size(), 1u);
    uEffectEdit* child = generator->mChildren[0];
    child->move();
    generator->draw(nullptr);
    child->draw(nullptr);
    // The instance pointer is shared by all code that draws, and the renderer is a local, so it is
    // cleared before the scope ends.
    cEffectRenderer::spInstance = nullptr;
    // Comparing the whole list proves both halves: one draw from the child, and none from the
    // generator.
    EXPECT_EQ(renderer.mDraws, std::vector<uEffectEdit*>{child});
}

TEST_F(EffectGeneratorTest, theLateMoveAdvancesTheTimerWithoutElementPasses) {
    uChildRecorder* generator = addGenerator(generatorList("late", 1));
    generator->setPostInMove3();
    generator->setLoopFrame(3);
    generator->resetFrames();
    generator->move();
    // 1 for the mover plus 3 for the emitter, one per step of the loop frame.
    EXPECT_EQ(generator->mElementCalls, 4u) << "the mover once and the emitter on each of three steps";
    generator->mElementCalls = 0;
    generator->move3();
    EXPECT_EQ(generator->mElementCalls, 0u) << "no refresh or quad pass over the generator's records";
    // The timer goes forward by the loop frame of 3 in this one late move.
    EXPECT_EQ(generator->getTimer(), 3u);
    generator->setSleep(true);
    generator->move3();
    EXPECT_EQ(generator->getTimer(), 3u) << "asleep, the timer stands";
}

TEST_F(EffectGeneratorTest, theSystemAndHitEffectsStartGenerators) {
    rEffectSetDataList* list = generatorList("system", 1);
    const ZeVector3 pos(1, 2, 3);
    uEffectGenerator* generator = mpEffect->createGenerator(list, &pos, nullptr, nullptr, 0, 0, 4, 5);
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->getMoveLine(), cUnit::kNoLine);
    EXPECT_EQ(generator->mGroupNo, 4);
    EXPECT_EQ(generator->mRootNo, -1);
    EXPECT_TRUE(generator->isBuilt());
    expectNear(generator->getPos(), pos, "placed");
    // The system hands the generator back on no move line, so the test deletes it itself. The hit
    // effect below is already on its owner's line and is left there.
    delete generator;

    uEffectEdit* owner = addUnit();
    uEffectEdit* hit = effectStartHitEffect(list, pos, {0, 1, 0}, *owner, true);
    ASSERT_NE(hit, nullptr);
    // The call returns the base type, so the class record is what tells a generator from a plain
    // effect unit.
    EXPECT_EQ(hit->getClassInfo(), &uEffectGenerator::sClassRecord);
    EXPECT_EQ(hit->getMoveLine(), owner->getMoveLine());
}

}  // namespace
