/*
 * Drives the sword blur unit move by move and checks its fade, its state changes, its history of
 * blade positions and the ribbon built from them. Commands reach the unit in two ways: by direct
 * calls, or through request bytes on an owner that the unit reads and clears in its move. The
 * fixture writes the effect set the unit needs before any blur is made. The ribbon builder is
 * tested apart from the unit, with hand-made edge points and a callback that collects the quads.
 */
#include "uVelderEffectBlur.h"

#include "EffectUnitSupport.h"
#include "uCharacter.h"
#include "uRg07.h"
#include "uVelderActorModel.h"

class VelderEffectBlurTest : public EffectUnitTest {
protected:
    void SetUp() override {
        EffectUnitTest::SetUp();
        // Four elements numbered 0 to 3, the same range as the group numbers the four blur types
        // select.
        write(uVelderEffectBlur::kSetPath, {element(), element(), element(), element()}, {0, 1, 2, 3});
    }
    /// The blur of `type` on `owner`, moved until it is on.
    std::unique_ptr<uVelderEffectBlur> blur(uCoord* owner, u32 type = 0) {
        // The mask 0x40000000 ties the blur to its owner: tests that pass a character set this bit
        // in the owner's mSynchroFlag first, or the next move would finish the blur.
        auto unit = std::make_unique<uVelderEffectBlur>(owner, 0x40000000, type);
        EXPECT_TRUE(unit->isReady());
        return unit;
    }
    // A fresh blur needs five moves to come fully on, so the counts passed here decide which phase
    // a test starts from.
    static void moveOn(uVelderEffectBlur& unit, u32 frames) {
        for (u32 i = 0; i < frames; ++i)
            unit.move();
    }
};

TEST_F(VelderEffectBlurTest, theTypeTableSetsGroupOrientationAndPointPairAndBadTypesFailTheSetUp) {
    // The group equals the type, while orientation and point pair come in twos: types 0 and 1
    // share 3 and 1, types 2 and 3 share 0 and 2.
    const struct {
        u32 mType;
        s32 mGroup;
        u32 mOrientation, mPointPair;
    } cases[] = {{0, 0, 3, 1}, {1, 1, 3, 1}, {2, 2, 0, 2}, {3, 3, 0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mType);
        uVelderEffectBlur unit(nullptr, 0, c.mType);
        EXPECT_TRUE(unit.isReady());
        EXPECT_EQ(unit.mGroupNo, c.mGroup);
        EXPECT_EQ(unit.mOrientation, c.mOrientation);
        EXPECT_EQ(unit.mPointPair, c.mPointPair);
        EXPECT_EQ(unit.mHistoryNum, 3);
        EXPECT_EQ(unit.mBlurState, uVelderEffectBlur::BlurAppearing);
        EXPECT_EQ(unit.mIsActive, 1);
        ASSERT_NE(unit.mpHistory, nullptr);
        // The history block must start on a 32-byte boundary, not merely at the natural alignment
        // of its vectors.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(unit.mpHistory) % 32, 0u);
    }
    // 4 is the first type past the table. 0xFFFFFFFF would be -1 in a signed comparison and slip
    // under the upper bound, so the type has to be checked as unsigned.
    for (u32 type : {4u, 255u, 0xFFFFFFFFu}) {
        uVelderEffectBlur bad(nullptr, 0, type);
        EXPECT_FALSE(bad.isReady()) << type;
        EXPECT_EQ(bad.getState(), u32(cUnit::StateKillRequested));
        EXPECT_EQ(bad.mpHistory, nullptr);
    }
}

TEST_F(VelderEffectBlurTest, theFadeRisesAndFallsAFifthAFrameAndTheCommandsMoveTheState) {
    auto unit = blur(nullptr);
    for (u32 frame = 1; frame <= 5; ++frame) {
        unit->move();
        EXPECT_EQ(unit->mBlurState, frame < 5 ? uVelderEffectBlur::BlurAppearing : uVelderEffectBlur::BlurOn);
    }
    // Compared exactly, so five steps of a fifth must end on 1 and not just beside it.
    EXPECT_EQ(unit->mFade, 1.0f);

    // After "Blur Vanish" the ribbon stays for the five frames the fade needs.
    unit->vanish();
    for (u32 frame = 1; frame <= 5; ++frame) {
        unit->move();
        EXPECT_EQ(unit->mBlurState, frame < 5 ? uVelderEffectBlur::BlurVanishing : uVelderEffectBlur::BlurOff)
            << frame;
        // Also exact: a tiny remainder from five subtractions may not keep the fade above zero on
        // the fifth frame.
        EXPECT_EQ(unit->mFade > 0.0f, frame < 5) << frame;
    }

    // "Blur Appear" while vanishing keeps the history; from off it refills it.
    moveOn(*unit, 1);
    // appear() returns the state it found, not the one it sets, so the caller can see what the
    // blur was doing. Coming from off, it also resets the fill state to 0, so old blade positions
    // do not join the new ribbon.
    EXPECT_EQ(unit->appear(), uVelderEffectBlur::BlurOff);
    EXPECT_EQ(unit->mFillState, 0);
    // Five moves bring the blur on and two more keep it there. The two moves after vanish() then
    // leave it three short of off, still vanishing with history in place.
    moveOn(*unit, 7);
    unit->vanish();
    moveOn(*unit, 2);
    const u8 filled = unit->mFillState;
    ASSERT_NE(filled, 0);
    EXPECT_EQ(unit->appear(), uVelderEffectBlur::BlurVanishing);
    EXPECT_EQ(unit->mBlurState, uVelderEffectBlur::BlurAppearing);
    EXPECT_EQ(unit->mFillState, filled);

    // "Blur Off" drops the fade at once; "Blur Vanish" from off does nothing.
    unit->off();
    // Checked without a move in between: off() clears the fade and sets the state in the call
    // itself, unlike vanish(), which needs moves.
    EXPECT_EQ(unit->mFade, 0.0f);
    EXPECT_EQ(unit->mBlurState, uVelderEffectBlur::BlurOff);
    unit->vanish();
    EXPECT_EQ(unit->mBlurState, uVelderEffectBlur::BlurOff);

    // "Blur Finish" finishes at the next move, for good.
    unit->finishBlur();
    unit->move();
    EXPECT_EQ(unit->mBlurState, uVelderEffectBlur::BlurFinished);
    // The finished state is final. appear() still reports the state it found but does not leave
    // it, and off() does not replace it either.
    EXPECT_EQ(unit->appear(), uVelderEffectBlur::BlurFinished);
    unit->off();
    EXPECT_EQ(unit->mBlurState, uVelderEffectBlur::BlurFinished);
}

// mFirst and mLast are indices into a history of three entries, 0 to 2, and the ribbon covers the
// segments between them. Equal indices mean an empty span, so a resting blade draws nothing.
TEST_F(VelderEffectBlurTest, aBladeThatDidNotMoveSpansNothingAndOneMoveSpansOneSegment) {
    auto unit = blur(nullptr);
    moveOn(*unit, 3);
    EXPECT_EQ(unit->mFirst, 2);
    EXPECT_EQ(unit->mLast, 2) << "all entries equal";
    // The newest entry moves: the step after it spans entries 1 and 2 once.
    unit->mpHistory[0] = ZeVector4(5, 0, 0, 0);
    unit->move();
    EXPECT_EQ(unit->mFirst, 1);
    EXPECT_EQ(unit->mLast, 2);
    EXPECT_EQ(unit->getInner(1).x, 5.0f);
    EXPECT_EQ(unit->getInner(2).x, 0.0f);
    unit->move();
    EXPECT_EQ(unit->mFirst, 2);
    EXPECT_EQ(unit->mLast, 2);
}

TEST_F(VelderEffectBlurTest, losingTheOwnerOrItsSynchroBitFinishesTheBlur) {
    for (bool dies : {true, false}) {
        SCOPED_TRACE(dies);
        // Declared before the blur and so destroyed after it, which keeps the blur's owner pointer
        // valid for its whole life.
        uCharacter owner;
        owner.mSynchroFlag = 0x40000000;
        auto unit = blur(&owner);
        unit->move();
        EXPECT_EQ(unit->mBlurState, uVelderEffectBlur::BlurAppearing);
        if (dies)
            owner.setState(cUnit::StateKillRequested);
        else
            owner.mSynchroFlag = 0x1;
        unit->move();
        EXPECT_EQ(unit->mBlurState, uVelderEffectBlur::BlurFinished);
        // Finishing also clears mIsActive, while a blur that is merely off keeps it at 1, as the
        // request test below shows.
        EXPECT_EQ(unit->mIsActive, 0);
    }
}

TEST_F(VelderEffectBlurTest, theMechAndTheActorModelDriveTheBlurThroughRequestBytesAndOffWins) {
    enum Start { FromOff, FromOn };
    const struct {
        const char* mpWhat;
        Start mStart;
        bool mAppear, mOff;
        u8 mState;
        f32 mFade;
    } cases[] = {
        {"appear from off", FromOff, true, false, uVelderEffectBlur::BlurAppearing, 0.2f},
        {"off while on", FromOn, false, true, uVelderEffectBlur::BlurOff, 0.0f},
        {"both from off", FromOff, true, true, uVelderEffectBlur::BlurOff, 0.0f},
        {"both while on", FromOn, true, true, uVelderEffectBlur::BlurOff, 0.0f},
        {"no request", FromOn, false, false, uVelderEffectBlur::BlurOn, 1.0f},
    };
    for (bool mech : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(mech ? "mech: " : "actor model: ") + c.mpWhat);
            // Both possible owners exist in each round, but only one is passed to the blur. The
            // other keeps its requests unset, so the checks that all requests are cleared hold for
            // both.
            uRg07 rg07;
            rg07.mSynchroFlag = 0x40000000;
            uVelderActorModel actor;
            auto unit = blur(mech ? static_cast<uCoord*>(&rg07) : &actor, mech ? 3 : 1);
            moveOn(*unit, 5);
            ASSERT_EQ(unit->mBlurState, uVelderEffectBlur::BlurOn);
            // Blurs are brought on first in every case; this branch then switches them off and
            // lets one move pass before the requests are set.
            if (c.mStart == FromOff) {
                unit->off();
                unit->move();
            }
            if (mech) {
                rg07.mIsBlurAppearReq = c.mAppear;
                rg07.mIsBlurOffReq = c.mOff;
            } else {
                actor.mIsBlurAppearReq = c.mAppear;
                actor.mIsBlurOffReq = c.mOff;
            }
            unit->move();
            EXPECT_EQ(unit->mBlurState, c.mState);
            EXPECT_FLOAT_EQ(unit->mFade, c.mFade);
            EXPECT_EQ(unit->mIsActive, 1);
            EXPECT_FALSE(rg07.mIsBlurAppearReq || rg07.mIsBlurOffReq) << "read and cleared";
            EXPECT_EQ(actor.mIsBlurAppearReq | actor.mIsBlurOffReq, 0);
        }
    }
}

namespace {

// Corners 0 and 1 are the start and end on the inner edge, 2 and 3 the start and end on the outer
// edge. mU0 and mU1 are the texture positions at the start and the end.
struct RibbonQuad {
    ZeVector3 mCorner[4];
    f32 mU0, mU1;
};

std::vector<RibbonQuad> ribbon(const std::vector<ZeVector4>& inner, const std::vector<ZeVector4>& outer,
                               u32 first, u32 last, bool scratch) {
    // Scratch space for two rows of kSubdivisions + 1 points: a curve cut into n steps has n + 1
    // points. With 20 steps that makes 42 vectors.
    std::vector<ZeVector3> rows(2 * (uVelderEffectBlur::kSubdivisions + 1));
    std::vector<RibbonQuad> out;
    uVelderEffectBlur::forEachRibbonQuad(
        inner.data(), outer.data(), first, last, uVelderEffectBlur::kSubdivisions,
        scratch ? rows.data() : nullptr, [&](const ZeVector3(&corner)[4], f32 u0, f32 u1) {
            // Copies the corners out, since the callback only gets a reference to an array that
            // may be reused for the next quad.
            out.push_back({{corner[0], corner[1], corner[2], corner[3]}, u0, u1});
        });
    return out;
}

// A hundredth of a unit is allowed, as points on the curves carry rounding errors; the coordinates
// here reach 120.
bool near(const ZeVector3& a, const ZeVector3& b) { return length(a - b) < 1e-2f; }

}  // namespace

TEST(VelderEffectBlurRibbon, oneSegmentIsOneQuadAndLongerSpansFollowCubicsThroughTheRows) {
    // A bent blade path: the inner edge near the hilt, the outer edge 100 further out.
    const std::vector<ZeVector4> inner = {
        {0, 0, 0, 0}, {30, 10, 0, 0}, {50, 40, 0, 0}, {55, 80, 0, 0}, {50, 120, 0, 0}};
    std::vector<ZeVector4> outer;
    for (const ZeVector4& p : inner)
        outer.push_back({p.x, p.y, p.z + 100.0f, 0.0f});
    const auto at = [](const ZeVector4& p) { return ZeVector3(p.x, p.y, p.z); };
    // A single segment is drawn as one plain quad and needs no scratch rows. Longer spans take 20
    // quads for each curve part: two segments are split into three parts (60), three give 60 and
    // four give 80. Without scratch rows such a span yields nothing.
    const struct {
        const char* mpWhat;
        u32 mFirst, mLast;
        bool mScratch;
        size_t mQuads;
    } cases[] = {
        {"no span", 2, 2, true, 0},
        {"one segment", 1, 2, true, 1},
        {"one segment needs no scratch", 0, 1, false, 1},
        {"two segments: three parts", 0, 2, true, 60},
        {"two segments without scratch", 0, 2, false, 0},
        {"three segments", 0, 3, true, 60},
        {"four segments", 0, 4, true, 80},
        {"a span past the first", 1, 4, true, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpWhat);
        const std::vector<RibbonQuad> quads = ribbon(inner, outer, c.mFirst, c.mLast, c.mScratch);
        // Has to stop the test on a mismatch, because the checks below index into the quads by
        // position.
        ASSERT_EQ(quads.size(), c.mQuads);
        if (quads.empty())
            continue;
        EXPECT_TRUE(near(quads.front().mCorner[0], at(inner[c.mFirst])))
            << "starts at the newest inner point";
        EXPECT_TRUE(near(quads.front().mCorner[2], at(outer[c.mFirst])));
        EXPECT_TRUE(near(quads.back().mCorner[1], at(inner[c.mLast]))) << "ends at the oldest";
        EXPECT_TRUE(near(quads.back().mCorner[3], at(outer[c.mLast])));
        EXPECT_EQ(quads.front().mU0, 0.0f);
        EXPECT_EQ(quads.back().mU1, 1.0f) << "the last step lands on 1 exactly";
        for (size_t i = 1; i < quads.size(); ++i) {
            // Each quad must start where the one before ended, in position and in texture, or gaps
            // would show along the blade's path.
            EXPECT_TRUE(near(quads[i].mCorner[0], quads[i - 1].mCorner[1])) << i << ": the strip is closed";
            EXPECT_EQ(quads[i].mU0, quads[i - 1].mU1) << i;
            EXPECT_GT(quads[i].mU1, quads[i].mU0) << i;
        }
        const u32 j = c.mLast - c.mFirst;
        if (j >= 3) {
            // Each segment ends on its row point.
            for (u32 segment = 1; segment < j; ++segment) {
                // The last quad of a segment: with 20 steps, segment 1 ends at quad 19. In a span
                // of three segments its texture end is 1/3.
                const RibbonQuad& end = quads[segment * uVelderEffectBlur::kSubdivisions - 1];
                EXPECT_TRUE(near(end.mCorner[1], at(inner[c.mFirst + segment]))) << segment;
                EXPECT_NEAR(end.mU1, f32(segment) / f32(j), 1e-6f);
            }
        } else if (j == 2) {
            // The parts meet at the cubic's control samples (2 P0 + P1) / 3 and (2 P1 + P2) / 3.
            const ZeVector3 c0 = (at(inner[c.mFirst]) * 2.0f + at(inner[c.mFirst + 1])) * (1.0f / 3.0f);
            const ZeVector3 c1 = (at(inner[c.mFirst + 1]) * 2.0f + at(inner[c.mLast])) * (1.0f / 3.0f);
            EXPECT_TRUE(near(quads[19].mCorner[1], c0));
            EXPECT_TRUE(near(quads[39].mCorner[1], c1));
        }
    }
}
