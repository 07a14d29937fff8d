/*
 * Gives the om40xx objects overlong, short or absent layouts, members outside their ranges and a
 * creature killed before their first frame, then checks their state and the number of physics
 * bodies. The fixture writes a default set of files for every test, with the limb, arm and armour
 * chains already too long; a test changes single files or members on top of that. The cases of a
 * table share one world: each makes its object, runs frames, compares and removes the object
 * again, because the body count they compare with is taken only once, before the first case.
 */
#include "../Om40Rig.h"
#include "rCloth.h"
#include "rHavokConstraintLayout.h"
#include "rHavokLinkCollisionLayout.h"
#include "uOm4006.h"
#include "uOm4012.h"
#include "uOm4013.h"
#include "uOm4019.h"
#include "uOmBossDieIce.h"
#include "uOmKamaBreakParts.h"
#include "uOmKamaIceBreak.h"

#include <algorithm>
#include <filesystem>
#include <functional>

class Om40BadInputTest : public Om40Rig {
protected:
    void SetUp() override {
        Om40Rig::SetUp();
        writeModel("model\\gh\\gh0a\\om4012", 14, false);
        // Five bodies against the three a limb has room for, so the unchanged layout is already
        // the overlong case; the test of short layouts writes a chain of one over om4012_0.
        for (u32 i = 0; i < 4; ++i)
            writeChainLayout("tool\\Havok\\Constraint\\om4012_" + std::to_string(i), 5);
        writeHull("tool\\Havok\\Vertex\\om4012_0");
        writeHull("tool\\Havok\\Vertex\\om4012_1");
        writeSound("GH\\GH_0A00\\GH_0A00", 80);
        writeSound("GH_COMMON\\GH_COMMON_00\\GH_COMMON_00", 40);
        writeSound("GH\\GH_1300\\GH_1300", 90);
        writeModel(uOm4007::kModel, 4, false);
        writeChainLayout("tool\\Havok\\Constraint\\om4007", 4);
        writeModel("model\\om\\om4016\\om4016", 6, false);
        // The six layouts are numbered from 0, which makes om4016_5 the last one, the file a later
        // test removes.
        writePieces("tool\\Havok\\LinkCollision\\om4016_%u", 6);
        writeModel("model\\gh\\gh13\\om4019", 2, false);
        writeCollision("collision\\om\\om4019\\om4019");
        rCloth cloth;
        writeFile("model\\gh\\gh13\\om4019", "cdf", saveBytes(cloth));
        writeChainLayout("tool\\Havok\\Constraint\\om4019", 3);
        writeModel("model\\gh\\gh08\\om4024", 144, false);
        writePieces("tool\\Havok\\LinkCollision\\om4024_%02d", 144);
        writeModel("model\\gh\\gh04\\om4013", 4, false);
        writeEffects({0x77, 0x2C, 0x33, 0x43, 166, 0x0700000B, 0x0700000C, 0x0700000D, 0x0700000E, 0x07000004,
                      0x07000016, 0x08000008, 0x08000009, 0x08000015, 0x08000016, 0x08000017, 0x08000018,
                      0x08000026, 0x08000027});
    }
};

TEST_F(Om40BadInputTest, shortLayoutsMissingJointsAndWordsOutOfRangeBuildNothingPastTheirTables) {
    // The makers are stored as functions, so no object of a later case exists while an earlier one
    // is measured. A maker sets the bad member straight after spawning, before frame(2) gives the
    // object its first frame.
    struct Case {
        const char* mpName;
        std::function<uCharacter*()> mMake;
        std::function<void(uCharacter&)> mCheck;  // after two frames
    };
    // The stage may have bodies of its own, so the checks are relative to this count. The lambdas
    // take it by value.
    const u32 stage = bodyNum();
    const Case cases[] = {
        {"a limb layout longer than the limb's three bodies",
         [this] {
             uOm4012* piece = spawnAtSource<uOm4012>();
             piece->mSetPartsNo = 2;
             return piece;
         },
         [stage](uCharacter& unit) {
             // An overlong chain is refused as a whole: five bodies for three slots give none, not
             // the first three.
             EXPECT_EQ(bodyNum(), stage);
             EXPECT_FALSE(static_cast<uOm4012&>(unit).mIsPhysicsOn);
         }},
        {"a limb type far out of range",
         [this] {
             uOm4012* piece = spawnAtSource<uOm4012>();
             piece->mSetPartsNo = -100;
             // States are compared by order, so a limb that has got further than the kill request
             // after two frames passes too.
             return piece;
         },
         [](uCharacter& unit) { EXPECT_GE(unit.getState(), u32(cUnit::StateKillRequested)); }},
        {"an arm layout longer than the arm's three bodies", [this] { return spawnAtSource<uOm4007>(); },
         [stage](uCharacter& unit) {
             EXPECT_EQ(bodyNum(), stage);
             EXPECT_FALSE(static_cast<uOm4007&>(unit).mIsMoveHavok);
         }},
        {"an armour layout longer than its two bodies",
         [this] {
             uOm4019* armour = spawnAtSource<uOm4019>();
             // The base is not the bad value here; the chain of three from SetUp for two bodies
             // is. The next case turns to the base itself.
             armour->mJointBase = 58;
             return armour;
         },
         [stage](uCharacter&) { EXPECT_EQ(bodyNum(), stage); }},
        {"an armour joint base past the creature's joints",
         [this] {
             uOm4019* armour = spawnAtSource<uOm4019>();
             armour->mJointBase = 1000;
             return armour;
         },
         [stage](uCharacter&) { EXPECT_EQ(bodyNum(), stage); }},
        {"shards set up without matrices or with an unknown type",
         [this] {
             uOm4016* shards = spawnFromRecord<uOm4016>(mpSource->getPos());
             // Type and scale are those of the shards in the short-layout test; the null matrix
             // pointer is what sets this case apart.
             shards->setup(1, ZeVector3(1.0f, 1.0f, 1.0f), ZeVector3(), nullptr);
             return shards;
         },
         [stage](uCharacter& unit) {
             EXPECT_EQ(static_cast<uOm4016&>(unit).mCtrlNum, 0u);
             EXPECT_EQ(bodyNum(), stage);
         }},
        {"remains masks with bits past their 21 parts",
         [this] {
             uOm4024* body = spawnFromRecord<uOm4024>(mpSource->getPos());
             // Sets bits 0 to 31 although only bits 0 to 20 name parts. The expected count is
             // exactly kPieceNum, so the 11 upper bits must add no bodies.
             body->mIntactMaskA = body->mIntactMaskB = 0xFFFFFFFF;
             return body;
         },
         [stage](uCharacter&) { EXPECT_EQ(bodyNum(), stage + uOm4024::kPieceNum); }},
        {"a fragment of a part and size past their tables",
         [this] {
             // This one is placed directly instead of being spawned by the creature, so its parent
             // has to be filled in by hand.
             uOm4013* fragment = place<uOm4013>(mpSource->getPos());
             fragment->mpParent = mpSource;
             fragment->mPartsNo = 255;
             fragment->mSize = 7;
             return fragment;
         },
         [](uCharacter& unit) { EXPECT_EQ(static_cast<uOm4013&>(unit).mGravity, -5.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        uCharacter* unit = c.mMake();
        ASSERT_NE(unit, nullptr);
        frame(2);
        c.mCheck(*unit);
        takeEffects();  // before their owner goes
        takeEffects(uOm::kEffectLine);
        // A placed unit is on the line isOnLine searches and is unlinked before it is deleted, or
        // the line would keep a pointer to freed memory. Spawned units go through discard.
        if (isOnLine(unit)) {
            sUnit::spInstance->removeUnit(unit);
            delete unit;
        } else {
            discard(unit);
        }
        frame();
    }
}

TEST_F(Om40BadInputTest, aCreatureGoneBeforeTheObjectsFirstFrameLeavesItWithoutAGenerator) {
    uOm4012* piece = spawnAtSource<uOm4012>();
    ASSERT_NE(piece, nullptr);
    // Type 1 is a limb type in range, so the kill expected below is not owed to the type, as it is
    // with -100 above.
    piece->mSetPartsNo = 1;
    // No frame has run yet, so the limb meets its first one with the creature already killed. The
    // fixture's pointer is cleared because the creature does not outlast the frames.
    mpSource->kill();
    mpSource = nullptr;
    frame(2);
    EXPECT_EQ(piece->mpGenerator, nullptr);
    EXPECT_GE(piece->getState(), u32(cUnit::StateKillRequested));
}

TEST_F(Om40BadInputTest, missingOrShortLayoutsGiveBodiesOnlyForWhatTheyHold) {
    struct Case {
        const char* mpName;
        std::function<void()> mWrite;
        std::function<uCharacter*()> mMake;
        u32 mBodies;  // over the stage's, after two frames
        bool mIsKilled;
    };
    // Turns a resource name into its path on disk: tool\Havok\Constraint\om4012_0 becomes
    // nativePC/tool/Havok/Constraint/om4012_0 plus the extension. remove() returns false for a
    // file that is not there, so a misspelt name fails instead of quietly testing nothing. The
    // assertion leaves only this lambda; the case itself runs on.
    const auto removeNative = [this](const std::string& name, const char* extension) {
        std::string path = "nativePC/" + name + "." + extension;
        std::replace(path.begin(), path.end(), '\\', '/');
        ASSERT_TRUE(std::filesystem::remove(mFolder.path() / path)) << path;
    };
    // Returns a maker, not a limb, so the limb is spawned when its case comes up. The type is
    // captured by value because the parameter is gone by then.
    const auto limb = [this](s8 type) {
        return [this, type]() -> uCharacter* {
            uOm4012* piece = spawnAtSource<uOm4012>();
            piece->mSetPartsNo = type;
            return piece;
        };
    };
    // Two outcomes are told apart: a chain that is merely short still gives the bodies it holds
    // and the object lives, while a missing file gives no bodies and kills the object.
    const Case cases[] = {
        {"a limb whose chain layout is missing",
         [&] {
             removeNative("tool\\Havok\\Constraint\\om4012_0", rHavokConstraintLayout::kForm.mpExtension);
         },
         limb(1), 0, true},
        {"a limb chain of one body for four pieces",
         [this] { writeChainLayout("tool\\Havok\\Constraint\\om4012_0", 1); }, limb(1), 1, false},
        {"an arm chain of two bodies for three",
         [this] { writeChainLayout("tool\\Havok\\Constraint\\om4007", 2); },
         [this] { return spawnAtSource<uOm4007>(); }, 2, false},
        {"an armour chain of one body for two",
         [this] { writeChainLayout("tool\\Havok\\Constraint\\om4019", 1); },
         [this] {
             uOm4019* armour = spawnAtSource<uOm4019>();
             armour->mJointBase = 20;
             return armour;
         },
         1, false},
        {"shards with the last of their six piece layouts missing",
         [&] {
             removeNative("tool\\Havok\\LinkCollision\\om4016_5",
                          rHavokLinkCollisionLayout::kForm.mpExtension);
         },
         [this] {
             uOm4016* shards = spawnFromRecord<uOm4016>(mpSource->getPos());
             ZeMatrix matrices[uOmKamaIceBreak::kPieceNum];
             // Every piece gets a valid matrix, so the absent sixth layout is the only thing wrong
             // with these shards.
             for (ZeMatrix& m : matrices)
                 m = ZeMatrix::identity();
             shards->setup(1, ZeVector3(1.0f, 1.0f, 1.0f), ZeVector3(), matrices);
             return shards;
         },
         0, true},
    };
    const u32 stage = bodyNum();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        // The files change before the object is made, so it never sees the default layout. For the
        // arm this leaves two bodies, and the count below must be stage + 2.
        c.mWrite();
        uCharacter* unit = c.mMake();
        ASSERT_NE(unit, nullptr);
        frame(2);
        EXPECT_EQ(bodyNum(), stage + c.mBodies);
        // The line is asked first: a unit that has left it may already be deleted, and the || then
        // keeps getState() from being called on it.
        EXPECT_EQ(!onSpawnLine(unit) || unit->getState() >= u32(cUnit::StateKillRequested), c.mIsKilled);
        frame(20);  // the joints follow what bodies there are
        takeEffects();
        takeEffects(uOm::kEffectLine);
        if (onSpawnLine(unit))
            discard(unit);
        frame();
        EXPECT_EQ(bodyNum(), stage) << "the bodies went with their object";
    }
}

TEST_F(Om40BadInputTest, everyObjectWhoseCreatureWentBeforeItsFirstFrameRunsWithoutIt) {
    // SetUp does not write the files of the debris and the shell, so they are added here; the lost
    // creature is then the only thing missing.
    writeModel("model\\gh\\gh0b\\om4006", 9, false);
    writeModel("model\\gh\\gh11\\om401A", 1, false);
    writeMotion("motion\\gh\\gh11\\om401A");
    writeEffects({153, 0x09000008, 0x09000007, 0x07000015, 0x07000014, 0x0A00000F, 0x0A00000C, 0x0A00000E,
                  0x08000025, 0x08000022, 0x08000024});
    struct Case {
        const char* mpName;
        std::function<uCharacter*()> mMake;
        bool mIsKilled;
    };
    const Case cases[] = {
        {"debris", [this] { return spawnAtSource<uOm4006>(); }, false},
        {"an arm", [this] { return spawnAtSource<uOm4007>(); }, false},
        {"leg armour",
         [this] {
             uOm4019* armour = spawnAtSource<uOm4019>();
             armour->mJointBase = 20;
             return armour;
         },
         false},
        {"a shell", [this] { return spawnAtSource<uOm401A>(); }, false},
        {"a fragment",
         [this]() -> uCharacter* {
             EXPECT_TRUE(uOm4013::spawnSet(mpSource, 3));
             // spawnSet reports only success, so the fragments are looked up on their line and the
             // last is followed. An empty list becomes null and stops at the assertion in the
             // loop.
             const std::vector<uOm4013*> fragments = spawned<uOm4013>();
             return fragments.empty() ? nullptr : fragments.back();
         },
         false},
    };
    const u32 stage = bodyNum();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mpName);
        uCharacter* unit = c.mMake();
        ASSERT_NE(unit, nullptr);
        // The kill comes after the object is made and before any frame, so the object was spawned
        // from a live creature but first runs without it.
        mpSource->kill();
        frame(2);
        EXPECT_EQ(unit->mpGenerator, nullptr);
        if (auto* fragment = zeCast<uOm4013>(unit)) {
            EXPECT_EQ(fragment->mpParent, nullptr) << "the fragment forgets its parent";
        }
        EXPECT_EQ(bodyNum(), stage) << "nothing of the creature to build on";
        EXPECT_EQ(!onSpawnLine(unit) || unit->getState() >= u32(cUnit::StateKillRequested), c.mIsKilled);
        frame(30);
        takeEffects();
        takeEffects(uOm::kEffectLine);
        // The whole set goes, not just the fragment that was followed. As that one is among them,
        // the line is asked again before unit is discarded.
        for (uOm4013* fragment : spawned<uOm4013>())
            discard(fragment);
        if (onSpawnLine(unit))
            discard(unit);
        // Each case uses up its creature, and the next maker spawns from mpSource, so a new one
        // has to stand there first.
        mpSource = place<Om40Source>({0.0f, kSourceHeight, 0.0f});
        frame();
    }
}
