/*
 * Exercises a wall that breaks into a standing rubble and a cloud of thrown fragments. The same
 * class plays both roles: mUserWork[1] is 0 for the wall and nonzero for the rubble, which the
 * wall spawns when it breaks. Fragments are not all freed at once but as a growing sphere reaches
 * them, so the tests count the filled entries of mpPieceBody frame by frame. The throw itself is a
 * static function and is checked with plain numbers.
 */
#include "uOm8642.h"
#include "../OmTestRig.h"

#include <cstdio>

class Om8642Test : public OmTestRig {
protected:
    void SetUp() override {
        OmTestRig::SetUp();
        // Loose joints 10 apart along x: fragment p stands at x = 10 p.
        writeModel("model\\om\\om8642\\om8642", uOm8642::kPieceNum, false);
        writeCollision("collision\\om\\om8642\\om8642", 12);
        mpBank = writeSound("OM\\OM_8642\\OM_8642", 13);
        writeSound("MT\\MT_CONC\\MT_CONC", 1);
        writeEffects({uOm8642::kBreakEffect});
        // Layout names use three digits, so fragment 2 reads om8642-002.
        for (u32 p = uOm8642::kFirstPiece; p < uOm8642::kPieceNum; ++p) {
            char name[64];
            std::snprintf(name, sizeof(name), "tool\\Havok\\LinkCollision\\om8642-%03u", p);
            writeBoxLayout(name, {4.0f, 4.0f, 4.0f}, 1.0f);
        }
    }
    uOm8642* wall(u32 role, const ZeVector3& at = {}) {
        auto* w = place<uOm8642>(at);
        w->mUserWork[1] = role;
        frame(2);
        EXPECT_TRUE(isOnLine(w));
        return w;
    }
    static u32 bodies(const uOm8642& w) {
        u32 n = 0;
        for (const cPhysicsBody* body : w.mpPieceBody)
            n += body ? 1 : 0;
        return n;
    }
    // Writes the mode directly and resets its step to 0, so the break starts from its beginning on
    // the next frame.
    static void destroy(uOm8642& w) {
        w.mRno1 = 4;
        w.mRno2 = 0;
    }

    rSoundRequest* mpBank = nullptr;
};

TEST_F(Om8642Test, wordOneChoosesTheStandingWallOrTheRubbleWithTheirPartsAndLiveNodes) {
    // 7 stands for any other nonzero word, which must act like 1.
    for (u32 role : {0u, 1u, 7u}) {
        uOm8642* w = wall(role);
        const bool rubble = role != 0;
        EXPECT_EQ(w->isPartsDisp(0), !rubble) << role;
        EXPECT_EQ(w->isPartsDisp(1), rubble) << role;
        EXPECT_FALSE(w->isPartsDisp(2)) << role;
        for (u32 n = 0; n < 12; ++n) {
            // The twelve nodes are split between the roles: 0 to 6 belong to the wall and 7 to 11
            // to the rubble.
            const bool live = rubble ? n >= 7 : n <= 6;
            EXPECT_EQ(w->mHit.getNode(n)->mEntry, live) << role << " hit node " << n;
            EXPECT_EQ(w->mObjAdj.getNode(n)->mEntry, live) << role << " push node " << n;
        }
        EXPECT_EQ((w->mStatus & uCharacter::StatusDeathAction) != 0, rubble)
            << role << " the brain never reacts";
        EXPECT_FLOAT_EQ(w->mLife, 100.0f);
        EXPECT_FLOAT_EQ(w->mLifeMax, 5000.0f);
        EXPECT_NE(w->mUCharFlag1 & uCharacter::Flag1Alive, 0u) << role << " the stage-collision step runs";
        // The unit is taken off its line before it is deleted; otherwise the line would keep a
        // pointer to freed memory.
        sUnit::spInstance->removeUnit(w);
        delete w;
    }
}

TEST_F(Om8642Test, theFragmentsAreThrownAlongWorldZAwayFromTheHitSide) {
    struct Case {
        f32 mWallZ, mOriginZ;
        ZeVector3 mVelocity;
    };
    // Only the z difference counts, though x and y differ too. 100 gives 5 and -3 - 10 = -13 gives
    // -5, so the speed does not grow with distance. A difference of 1e-8 is merely multiplied by
    // 5, and zero gives no throw.
    const Case cases[] = {
        {0.0f, 0.0f, {}},
        {100.0f, 0.0f, {0.0f, 0.0f, 5.0f}},
        {-3.0f, 10.0f, {0.0f, 0.0f, -5.0f}},
        {1e-8f, 0.0f, {0.0f, 0.0f, 5e-8f}},
    };
    for (const Case& c : cases) {
        const ZeVector3 v = uOm8642::throwVelocity({50.0f, 20.0f, c.mWallZ}, {-40.0f, 900.0f, c.mOriginZ});
        // The tolerance must stay well below 5e-8, or a zero result would pass the last case.
        EXPECT_NEAR(v.z, c.mVelocity.z, 1e-9f) << c.mWallZ << " " << c.mOriginZ;
        EXPECT_EQ(v.x, 0.0f);
        EXPECT_EQ(v.y, 0.0f);
    }
}

TEST_F(Om8642Test, theBreakLeavesOneRubbleAtTheWallsPlaceAndFreesFragmentsAsTheSphereReachesThem) {
    const ZeVector3 at(0.0f, 0.0f, 0.0f);
    uOm8642* w = wall(0, at);
    const u32 worldBodies = bodyNum();
    takeSounds();
    destroy(*w);
    frame(1);
    EXPECT_EQ(bodies(*w), 28u) << "fragments 2-29 lie within 300";
    // The world gains exactly the wall's fragments, so the rubble adds no body of its own.
    EXPECT_EQ(bodyNum() - worldBodies, 28u);
    EXPECT_FALSE(w->isPartsDisp(0));
    EXPECT_TRUE(w->isPartsDisp(1));
    EXPECT_TRUE(w->isPartsDisp(147));
    using Play = std::pair<const cResource*, s32>;
    EXPECT_EQ(takeSounds(), (std::vector<Play>{{mpBank, uOm8642::kBreakSound}}));

    u32 rubbles = 0;
    for (cUnit* u = sUnit::spInstance->getLine(kSpawnLine).getTop(); u; u = u->getNext()) {
        if (const auto* r = zeCast<uOm8642>(u)) {
            ++rubbles;
            EXPECT_EQ(r->mUserWork[0], 1u);
            EXPECT_EQ(r->mUserWork[1], 1u);
            EXPECT_EQ(r->getPos(), at);
        }
    }
    EXPECT_EQ(rubbles, 1u);

    frame(1);
    // The radius is now 300 + 500 = 800. With fragment p at 10 * p, that reaches about fragment
    // 80, more than before but not all.
    EXPECT_GT(bodies(*w), 28u) << "the radius grew by 500";
    EXPECT_LT(bodies(*w), 146u);
    frame(2);
    // Two more frames take the radius to 1800, past the last fragment at 1470.
    EXPECT_EQ(bodies(*w), 146u);
    // 1 + 1 + 2 + 196 makes the 200 frames.
    frame(196);
    EXPECT_EQ(w->mRno0, uCharacter::RoutineDie) << "ends when its 200 frames run out";
}
