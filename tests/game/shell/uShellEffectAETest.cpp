/*
 * Exercises a burst that stays at its origin while its radius and length grow by a fixed step per
 * move, and for one kind shrink again, until its life runs out. The kind picks the numbers, and a
 * kind past the table fails the set-up. The first fixture builds bursts on the stack and drives
 * moveShell() by hand, with run() listing the sizes after each move. The second fires them into a
 * unit line, which is needed to check the loads they hold, the delta time they are handed and
 * their hits on a target.
 */
#include "uShellEffectAE.h"

#include "EffectUnitSupport.h"
#include "ShellTestRig.h"
#include "cResMan.h"
#include "sDvdQueue.h"

#include <cmath>
#include <vector>

namespace {

struct Frame {
    f32 mRadius, mLength;
};

/// The radius and length after each move until the burst ends; the frame that ended it is not listed.
std::vector<Frame> run(uShellEffectAE& burst) {
    std::vector<Frame> frames;
    // The size is tested first, so no further move is made once 200 frames are listed. Entry i
    // holds the values after i + 1 moves.
    while (frames.size() < 200 && burst.moveShell())
        frames.push_back({burst.mBurstRadius, burst.mLength});
    return frames;
}

}  // namespace

class ShellEffectAETest : public EffectUnitTest {};

TEST_F(ShellEffectAETest, kindZeroGrowsItsWholeLifeAndStopsEachValuePastItsMaximum) {
    uShellEffectAE burst({0, 0, 0}, nullptr, nullptr, 0);
    ASSERT_EQ(burst.getState(), u32(cUnit::StateCreated));
    const std::vector<Frame> frames = run(burst);
    ASSERT_EQ(frames.size(), 40u) << "ends on the frame after its 40";
    // The radius starts at 5 and gains 30 a move: 5 + 30 = 35 here, 5 + 20 * 30 = 605 after twenty
    // moves, and it then holds. The length starts at 0 with the same step, so it takes 34 moves to
    // reach 1020.
    EXPECT_FLOAT_EQ(frames[0].mRadius, 35.0f);
    EXPECT_FLOAT_EQ(frames[19].mRadius, 605.0f) << "20 steps";
    EXPECT_FLOAT_EQ(frames[39].mRadius, 605.0f);
    EXPECT_FLOAT_EQ(frames[33].mLength, 1020.0f) << "34 steps";
    EXPECT_FLOAT_EQ(frames[39].mLength, 1020.0f) << "no shrink";
    // Without a direction argument the burst points straight up, so the tip is the origin plus the
    // length along y.
    EXPECT_EQ(burst.mTipPos, ZeVector3(0, 1020, 0));
    const cHitTree::Node* node = burst.getAttackNode();
    ASSERT_NE(node, nullptr);
    EXPECT_FLOAT_EQ(node->mRadius, 605.0f);
    EXPECT_EQ(node->getAtckParam()->mParam.Point, 700);
}

TEST_F(ShellEffectAETest, kindTwoStopsGrowingThenShrinksTowardItsOriginAndEndsOnFrame46) {
    uShellEffectAE burst({0, 0, 0}, nullptr, nullptr, 2);
    const std::vector<Frame> frames = run(burst);
    ASSERT_EQ(frames.size(), 45u);
    EXPECT_FLOAT_EQ(frames[7].mRadius, 445.0f);
    EXPECT_FLOAT_EQ(frames[8].mRadius, 445.0f);
    EXPECT_FLOAT_EQ(frames[18].mLength, 1045.0f);
    EXPECT_FLOAT_EQ(frames[39].mLength, 1045.0f);
    // In the last five frames the remaining share falls from 4/5 to 0. The length is that share of
    // 1000, not of the 1045 it had grown to, so it drops to 800 at once.
    const f32 lengths[5] = {800, 600, 400, 200, 0};
    // The radius is multiplied by the same share but starts from its current value each time, so
    // the factors pile up: 445 * 0.8 = 356, 356 * 0.6 = 213.6, 213.6 * 0.4 = 85.44.
    const f32 radii[5] = {356.0f, 213.6f, 85.44f, 17.088f, 0.0f};
    for (u32 i = 0; i < 5; ++i) {
        SCOPED_TRACE(41 + i);
        EXPECT_NEAR(frames[40 + i].mLength, lengths[i], 1e-3f);
        EXPECT_NEAR(frames[40 + i].mRadius, radii[i], 1e-3f);
    }
}

TEST_F(ShellEffectAETest, theTipRunsAlongTheUnnormalisedDirectionFromTheOrigin) {
    uShellEffectAE burst({10, 0, 0}, {2, 0, 0}, nullptr, nullptr, 0);
    ASSERT_TRUE(burst.moveShell());
    EXPECT_FLOAT_EQ(burst.mLength, 30.0f);
    // The direction is used at its given length of 2: 10 + 2 * 30 = 70, although mLength itself is
    // 30.
    EXPECT_EQ(burst.mTipPos, ZeVector3(70, 0, 0));
    EXPECT_EQ(burst.getPos(), ZeVector3(10, 0, 0)) << "the shell itself never moves";
    EXPECT_FLOAT_EQ(burst.mMoveTimer, 39.0f);
}

TEST_F(ShellEffectAETest, kindsPastTheTableFailTheirSetUpAndTheirResourcesLoadNothing) {
    const struct {
        u8 mKind;
        bool mMade;
    } cases[] = {{0, true}, {6, true}, {7, false}, {255, false}};
    // Kinds 6 and 7 sit on either side of the end of the table.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.mKind));
        uShellEffectAE burst({0, 0, 0}, nullptr, nullptr, c.mKind);
        EXPECT_EQ(burst.getState(), u32(c.mMade ? cUnit::StateCreated : cUnit::StateKillRequested));
    }
    EXPECT_TRUE(uShellEffectAE::requestResources(7));
    uShellEffectAE::releaseResources(7);
    // The default constructor picks no kind, so it can't fail on the table and comes up with a
    // radius and timer of its own.
    uShellEffectAE plain;
    EXPECT_EQ(plain.getState(), u32(cUnit::StateCreated));
    EXPECT_FLOAT_EQ(plain.getAttackNode()->mRadius, 50.0f);
    EXPECT_FLOAT_EQ(plain.mMoveTimer, 60.0f);
}

class ShellEffectAERigTest : public ShellTestRig {
protected:
    static constexpr u32 kKind0Effect = 0x0B000015;

    /// The load count that set items hold on the loaded list of effect `id`.
    u32 loads(u32 id) {
        // The pointer serves as the key for the search below. The look-up takes a reference of its
        // own, given back before returning, so that asking for the count does not change what the
        // list holds.
        cResource* list = mpMain->getResource()->getResource(
            &rEffectSetDataList::sClassRecord, sVelderEffect::getFilePath(id), sResource::RequestLoad);
        u32 count = 0;
        for (const cResItem* item = cResItem::getTop(); item; item = item->mpNext) {
            for (u32 i = 0; i < item->mEffectNum; ++i) {
                // The two arrays run in parallel, and several items may hold the same list, hence
                // the sum.
                if (item->mppEffect[i] == list)
                    count += item->mpLoadEffectNum[i];
            }
        }
        if (list)
            list->release();
        return count;
    }
};

TEST_F(ShellEffectAERigTest, aShellHoldsOneLoadOfItsSetFromItsFirstMovePassAndReleasesItOnce) {
    sDvdQueue::spInstance->mArchiveAllMode = false;
    writeEffects({kKind0Effect});
    ASSERT_TRUE(uShellEffectAE::requestResources(0));  // the creator's own
    ASSERT_EQ(loads(kKind0Effect), 1u);

    // This shell never took a load. If its destructor released one regardless, the creator's load
    // would go and the count would fall to 0.
    auto* unmoved = fire<uShellEffectAE>(0, 0, ZeVector3(), nullptr, nullptr, u8(0));
    // The unit leaves its line before it is deleted, so that the line keeps no pointer to freed
    // memory.
    sUnit::spInstance->removeUnit(unmoved);
    delete unmoved;
    EXPECT_EQ(loads(kKind0Effect), 1u) << "deleted before its first move pass";

    auto* failed = fire<uShellEffectAE>(0, 0, ZeVector3(), nullptr, nullptr, u8(7));
    // init() is run even though the set-up failed, to show that such a shell neither takes a load
    // here nor releases one when deleted.
    failed->init();
    sUnit::spInstance->removeUnit(failed);
    delete failed;
    EXPECT_EQ(loads(kKind0Effect), 1u) << "a failed set-up";

    auto* moved = fire<uShellEffectAE>(0, 0, ZeVector3(), nullptr, nullptr, u8(0));
    moved->init();
    EXPECT_EQ(moved->getState(), u32(cUnit::StateCreated)) << "ready";
    EXPECT_EQ(loads(kKind0Effect), 2u);
    sUnit::spInstance->removeUnit(moved);
    delete moved;
    EXPECT_EQ(loads(kKind0Effect), 1u) << "exactly its own load released";

    // Pairs with the request at the top; the count reaches 0 only if the three shells left it
    // balanced.
    uShellEffectAE::releaseResources(0);
    EXPECT_EQ(loads(kKind0Effect), 0u);
}

TEST_F(ShellEffectAERigTest, atADeltaTimeOfTwoEveryStepDoubles) {
    sDvdQueue::spInstance->mArchiveAllMode = false;
    writeEffects({kKind0Effect});
    auto* burst = fire<uShellEffectAE>(0, 0, ZeVector3(), nullptr, nullptr, u8(0));
    burst->setMove(false);  // the pass only hands it its delta time and runs its first move pass
    sUnit::spInstance->getLine(kShellLine).setDeltaTime(2.0f);
    sUnit::spInstance->moveLine(kShellLine);
    // The line goes back to 1 after the pass, while the burst keeps the 2 it was handed, as the
    // next check confirms.
    sUnit::spInstance->getLine(kShellLine).setDeltaTime(1.0f);
    ASSERT_FLOAT_EQ(burst->getDeltaTime(), 2.0f);
    std::vector<f32> radii, lengths;
    while (radii.size() < 100 && burst->moveShell()) {
        radii.push_back(burst->mBurstRadius);
        lengths.push_back(burst->mLength);
    }
    ASSERT_EQ(radii.size(), 20u) << "40 frames of life in 20 steps";
    // One move now adds 2 * 30: 5 + 60 = 65, then 5 + 10 * 60 = 605. The length needs 17 moves for
    // 17 * 60 = 1020, so the end sizes match those at a delta time of 1.
    EXPECT_FLOAT_EQ(radii[0], 65.0f);
    EXPECT_FLOAT_EQ(radii[9], 605.0f);
    EXPECT_FLOAT_EQ(radii[19], 605.0f);
    EXPECT_FLOAT_EQ(lengths[16], 1020.0f);
    EXPECT_FLOAT_EQ(lengths[19], 1020.0f);
}

TEST_F(ShellEffectAERigTest, kindFourStartsItsEffectAThousandBackAlongZ) {
    writeEffects({0x0B000018, kKind0Effect});
    for (const u8 kind : {u8(4), u8(0)}) {
        SCOPED_TRACE(int(kind));
        uShellEffectAE burst({100, 200, 300}, nullptr, nullptr, kind);
        // The effect is already there without a move, so the constructor starts it. The line is
        // cleared at the end of each round to keep the count at one.
        const std::vector<uVelderEffectEdit*> units = effectUnits(kEffectLine);
        ASSERT_EQ(units.size(), 1u);
        EXPECT_EQ(units[0]->getPos(), ZeVector3(100, 200, kind == 4 ? -700.0f : 300.0f));
        clearLine(kEffectLine);
    }
}

TEST_F(ShellEffectAERigTest, aUnitInsideTheBurstForItsWholeLifeIsHitOnce) {
    ShellTarget target;
    ASSERT_TRUE(target.place(ZeVector3(0, 300, 0), 50.0f));
    auto* burst = fire<uShellEffectAE>(1, 0, ZeVector3(), nullptr, nullptr, u8(0));
    u32 frames = 0;
    while (burst->getState() == cUnit::StateCreated && frames < 100) {
        hitFrame(*burst, {&target});
        ++frames;
    }
    // The 41st frame is the one in which the burst finds its life over and leaves StateCreated.
    EXPECT_EQ(frames, 41u) << "40 frames of life";
    EXPECT_EQ(target.mHits, 1u) << "one attack id for the whole life";
    EXPECT_EQ(target.mDamage,
              target.calcDamage(target.mHit.getNode(0), burst->getAttackNode(), burst, false));
    clearLine(kShellLine);
    target.mHit.release();
}
