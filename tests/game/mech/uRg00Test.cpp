/*
 * Tests the chain-saw mech uRg00 and relatives such as uRg08, uRg50 and uRg01 by driving their
 * routines directly instead of running the game loop. A typical test makes a mech, writes the
 * state a routine reads (mode, action and step in mRno1 to mRno3, motion state bits, control
 * status, water), calls the routine once per simulated frame and reads back flags, motions and
 * spawned units. Where synchro bits are compared, mSynchroFlag is zeroed beforehand so that the
 * bits found come from the calls under test. Water, game mode and network flags are shared state
 * and are put back afterwards.
 */
#include "uRg00.h"
#include "GameAreaSupport.h"
#include "MechTestSupport.h"
#include "OmTestRig.h"
#include "ZeProperty.h"
#include "ZePropertyTable.h"
#include "ZeRoundTrip.h"
#include "uCtrlPlayer.h"
#include "uOmCater.h"
#include "uOmRgParts.h"
#include "uRg01.h"
#include "uRg03.h"
#include "uVelderEffectLaserSight.h"

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using P = ZeProperty;
using U = uCharacter;

/// The chain-saw mechs on the shared device: a jointed model of 30 joints (each 10 above the one
/// before) and a hit set of 31 nodes, frames at a fixed step of 1.
class Rg00Test : public OmTestRig {
protected:
    static constexpr const char* kModel = "model\\rg\\rg00\\test";

    void SetUp() override {
        OmTestRig::SetUp();
        // A delta of 1 makes one call one frame; the timers, speeds and drain totals expected
        // below are counted on that.
        mpMain->setDelta(1.0f);
        writeModel(kModel, 30);
    }
    void TearDown() override {
        dropLocal();
        // The energy-drain test ends in game mode 4, so the mode is put back before the base tears
        // down.
        sAreaManager::getInstance()->mGameMode = 0;
        OmTestRig::TearDown();
    }
    // Makes a mech without binding its files. By default it has no model, hence no joints and no
    // hit nodes, which is enough for tests of flags and counters; with `jointed` it gets the
    // 30-joint model and hit nodes 0 to 30, the last being the node getBodyHitNode names.
    template <class T = uRg00>
    static std::unique_ptr<T> make(bool jointed = false) {
        auto unit = std::make_unique<T>();
        if (jointed) {
            EXPECT_TRUE(unit->loadModel(kModel));
            EXPECT_TRUE(unit->mHit.init(unit.get(), 31, true));
            for (u32 i = 0; i < 31; ++i) {
                cHitTree::Node* node =
                    unit->mHit.addNode(cHitTree::Node::TypeDamage, cVelderTree::Node::ShapeSphere);
                EXPECT_NE(node, nullptr);
                if (node)
                    node->mEntry = true;
            }
        }
        return unit;
    }
};

TEST_F(Rg00Test, BothClassesAreMadeByIdWithTheirOwnFilesAndSets) {
    struct Case {
        u32 id;
        u8 model;
        RigantModelFiles files;
        cResMan* set;
        u32 lastEffect;
    };
    const Case cases[] = {{uRg00::kClassId, 0x00, uRg00::files(), &uRg00::sResMan, 0x05000190},
                          {uRg08::kClassId, 0x08, uRg08::files(), &uRg08::sResMan, 0x0500018F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        std::unique_ptr<uCharacter> unit;
        uRg00* mech = nullptr;
        ASSERT_NO_FATAL_FAILURE(makeMech(c.id, c.model, unit, mech));
        EXPECT_TRUE(ZeClassInfo::isKindOf(unit.get(), &uRigant::sClassRecord));
        EXPECT_EQ(mech->mpResMan, c.set);
        EXPECT_EQ(mech->getEnemyLightEffectId(), s32(c.lastEffect));
        EXPECT_EQ(c.files.mOtherNum, 4u);
        EXPECT_STREQ(c.files.mpArchive, "rg00");
        EXPECT_STREQ(c.files.mpMotion, "motion\\rg\\rg00\\rg00_mot");
        EXPECT_STREQ(c.files.mpHit, "collision\\rg\\rg00\\rg00");
        EXPECT_STREQ(c.files.mpConstraint, "tool\\Havok\\Constraint\\rg00");
        EXPECT_STREQ(c.files.mpEngineSe, "RG_ENGINE\\RG00_ENGINE\\EG_RG0000");
        EXPECT_EQ(c.files.mEffectSize, 45u * 4u);
        EXPECT_FLOAT_EQ(mech->mScrAdj.mRadius, 180.0f);
        EXPECT_FLOAT_EQ(mech->mRideCheckRange[0], 260.0f);
        EXPECT_EQ(mech->getWeaponJoint(6), 16);
    }
    // The chain-saw mech draws the claw mech's model and the other way round.
    EXPECT_STREQ(uRg00::files().mpModel, "model\\rg\\rg08\\rg08");
    EXPECT_STREQ(uRg08::files().mpModel, "model\\rg\\rg00\\rg00");
    // Reads id `i` with the lowest byte first: bytes 9A 00 00 05 give 0x0500009A. Composing it
    // from bytes avoids any assumption about the table's alignment.
    const auto id = [](const RigantModelFiles& files, u32 i) {
        const u8* b = files.mpEffects + 4 * i;
        return u32(b[0]) | u32(b[1]) << 8 | u32(b[2]) << 16 | u32(b[3]) << 24;
    };
    EXPECT_EQ(id(uRg00::files(), 0), 0x0500009Au);
    EXPECT_EQ(id(uRg00::files(), 30), 0x0000000Cu);
    EXPECT_EQ(id(uRg00::files(), 44), 0x05000190u);
    EXPECT_EQ(id(uRg08::files(), 30), 0x050000A1u);  // 0:12 dropped
    EXPECT_EQ(id(uRg08::files(), 43), 0x0000000Du);
    EXPECT_EQ(id(uRg08::files(), 44), 0x0500018Fu);
}

TEST_F(Rg00Test, PagesReadBackAndSurviveAnXmlRoundTrip) {
    auto claw = make<uRg08>();
    ZePropertyList list;
    claw->registerProperties(list);
    // Collects the entries that come before the model's own. The qualified call bypasses the
    // overrides, so base.count() is the index at which the expected rows start.
    ZePropertyList base;
    claw->uRigant::registerProperties(base);
    const std::vector<ZePropertyRow> rows = {
        {"Rg00", P::TypePageBegin, P::FlagNoWrite},
        {"Rg00 Param", P::TypePageBegin, P::FlagNoWrite},
        {"mIsChainAtkEndReq", P::TypeBool, 0},
        {"mIsChainAtkEnd", P::TypeBool, 0},
        {"mIsCanRideEfc", P::TypeBool, 0},
        {"mIsBackPackEfc", P::TypeBool, 0},
        {"mIsSubJetEfc", P::TypeBool, 0},
        {"mIsChainBladeEfc", P::TypeBool, 0},
        {"mIsChainDashEfc", P::TypeBool, 0},
        {"mIsOpenChainSaw", P::TypeBool, 0},
        {"mHoverEfcDir", P::TypeU8, 0},
        {"mHoveringEfcDir", P::TypeU8, 0},
        {"mChainAtckHitInterval", P::TypeF32, 0},
        {"", P::TypePageEnd, P::FlagNoWrite},
        {"mSlopeAdjSp", P::TypeClass, 0},
        {"mResMan", P::TypeClass, 0},
        {"", P::TypePageEnd, P::FlagNoWrite},
        {"Rg08", P::TypePageBegin, P::FlagNoWrite},
        {"Rg08 Param", P::TypePageBegin, P::FlagNoWrite},
        {"", P::TypePageEnd, P::FlagNoWrite},
        {"mResMan", P::TypeClass, 0},
        {"", P::TypePageEnd, P::FlagNoWrite},
    };
    ASSERT_NO_FATAL_FAILURE(expectPropertyRows(list, base.count(), rows));
    // Both pages have an entry named mResMan; row 15 must lead to uRg00's set and row 20 to
    // uRg08's, which a check by name alone would not tell apart.
    EXPECT_EQ(list.at(base.count() + 15)->getObject(), &uRg00::sResMan);
    EXPECT_EQ(list.at(base.count() + 20)->getObject(), &uRg08::sResMan);

    auto original = make();
    original->mIsChainAtkEnd = original->mIsOpenChainSaw = true;
    original->mHoveringEfcDir = 1;
    original->mChainAtckHitInterval = 2.5f;
    auto copy = make();
    ASSERT_NO_FATAL_FAILURE(roundTrip(*original, *copy, "Mech"));
    EXPECT_TRUE(copy->mIsChainAtkEnd && copy->mIsOpenChainSaw);
    EXPECT_FALSE(copy->mIsChainAtkEndReq);
    EXPECT_EQ(copy->mHoveringEfcDir, 1);
    EXPECT_FLOAT_EQ(copy->mChainAtckHitInterval, 2.5f);
}

TEST_F(Rg00Test, PartsShowTheirDamagedLookBelowHalfOfTheirMaximum) {
    struct Case {
        u32 node;
        u32 part;
        s32 maximum;
        std::initializer_list<u32> intact;
        std::initializer_list<u32> damaged;
    };
    // The maxima mix odd and even values because half is an integer division: 25 gives 12, 24
    // gives 12 and 7 gives 3.
    const Case cases[] = {{0, 9, 25, {13, 14}, {106, 107}},
                          {17, 3, 24, {2, 3, 4, 40, 43, 46, 49}, {102}},
                          {22, 0, 25, {0, 1}, {100}},
                          {26, 8, 7, {11}, {103}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        auto mech = make();
        mech->setPartsLife(c.part, c.maximum);
        const s32 half = c.maximum / 2;
        // With a maximum of 25 this hit takes 13 and leaves 12, still intact although 12 is below
        // 12.5; the next hit of 1 leaves 11 and swaps the look. The comparison is thus a strict
        // one against the rounded half.
        EXPECT_TRUE(mech->damagePartHook(c.node, c.maximum - half, 0, 0));
        EXPECT_EQ(mech->getPartsLife(c.part), half);
        EXPECT_TRUE(shows(*mech, c.intact, true) && shows(*mech, c.damaged, false))
            << "at exactly half: intact";
        EXPECT_TRUE(mech->damagePartHook(c.node, 1, 0, 0));
        EXPECT_TRUE(shows(*mech, c.intact, false) && shows(*mech, c.damaged, true)) << "one below: damaged";
    }
    // The side parts take damage without changing their look.
    auto mech = make();
    mech->setPartsLife(6, 10);
    // Node 8 takes 9 of 10 points, leaving 1, far below half, yet display bit 62 stays on.
    EXPECT_TRUE(mech->damagePartHook(8, 9, 0, 0));
    EXPECT_EQ(mech->getPartsLife(6), 1);
    EXPECT_TRUE(shows(*mech, {62}, true));
    // A broken part takes no more damage.
    mech->setPartsLife(9, 10);
    mech->setPartsBreak(9, true);
    EXPECT_TRUE(mech->damagePartHook(0, 5, 0, 0));
    EXPECT_EQ(mech->getPartsLife(9), 10);
}

TEST_F(Rg00Test, BreakingPartsSwitchesTheirLookNodesAndPieces) {
    auto mech = make(true);
    mech->setPos({0.0f, 0.0f, 0.0f});
    mech->updateLocalMatrix();
    mech->updateWorldMatrix();
    takePieces();
    // Parts 1 and 2 keep their damaged look at the break and drop nothing.
    mech->mIsPartsBreakReq[1] = mech->mIsPartsBreakReq[2] = true;
    // breakParts consumes its requests: a flag set here must be false afterwards, or the next call
    // would break the part a second time.
    mech->breakParts();
    EXPECT_FALSE(mech->mIsPartsBreakReq[1] || mech->mIsPartsBreakReq[2]);
    EXPECT_TRUE(shows(*mech, {38, 39, 44, 45}, false) && shows(*mech, {104, 105}, true));
    EXPECT_TRUE(takePieces().empty());
    EXPECT_TRUE(mech->mHit.getNode(27)->mEntry);

    mech->mSynchroFlag = 0;
    mech->mIsPartsBreakReq[3] = true;
    mech->breakParts();
    std::vector<f32> heights;
    const std::vector<std::pair<u8, u8>> pieces = takePieces(&heights);
    const std::vector<std::pair<u8, u8>> expected = {{1, 2}, {4, 0}, {5, 0}, {6, 0}, {7, 0}};
    // Pairs of model part and size in line order; part 3 drops five pieces, one of size 2 and four
    // of size 0.
    EXPECT_EQ(pieces, expected);
    // Joints sit 10 apart, so joint 28 is at 280 with the mech at the origin. This pins the pieces
    // to that joint and not to the mech's position.
    for (f32 y : heights)
        EXPECT_NEAR(y, 280.0f, 1e-3f) << "at joint 28";
    // Unlike parts 1 and 2, part 3 vanishes: its intact bits and its damaged bit 102 are both
    // hidden, and hit node 17 loses its entry.
    EXPECT_TRUE(shows(*mech, {2, 3, 4, 40, 43, 46, 49, 102}, false));
    EXPECT_FALSE(mech->mHit.getNode(17)->mEntry);
    EXPECT_EQ(mech->mSynchroFlag & 0x800u, 0x800u);

    // The core has no entry: it only sparks.
    mech->mIsPartsBreakReq[13] = true;
    mech->breakParts();
    EXPECT_FALSE(mech->mIsPartsBreakReq[13]);
    EXPECT_TRUE(takePieces().empty());
}

TEST_F(Rg00Test, UnderWaterBreaksBubbleExceptTheSecondPart) {
    writeEffects({0x00000004, 0x00000005, 0x00000006, 0x00000136, 0x00000137});
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    // The dry break's effect 5 runs as a generator, which is no effect unit of its own.
    const std::vector<std::string> dry = {effectFile(6), effectFile(4)};
    const std::vector<std::string> wet = {effectFile(0x136), effectFile(0x137), effectFile(4)};
    struct Case {
        const char* name;
        bool water;
        u32 part;
        std::vector<std::string> effects;
        u32 link;
    };
    // `link` is the synchro bit of the lasting smoke. Part 3 sets 0x800 when dry and nothing under
    // water, where bubbles take the smoke's place; part 1 smokes and sets 0x400 even under water;
    // the core has neither smoke nor bubbles and keeps just effect 4.
    const Case cases[] = {{"under water", true, 3, wet, 0},
                          {"part 1 under water", true, 1, dry, 0x400},
                          {"dry", false, 3, dry, 0x800},
                          {"the core", true, 13, {effectFile(4)}, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setStageWater(c.water, 500.0f);
        auto mech = make();
        mech->mSynchroFlag = 0;
        mech->mIsPartsBreakReq[c.part] = true;
        mech->breakParts();
        EXPECT_EQ(takeEffects(18), c.effects);
        EXPECT_EQ(mech->mSynchroFlag, c.link);
    }
    setStageWater(false);
}

TEST_F(Rg00Test, SunkenPartBubblesOnlyBelowTheShallowDepthButRestartsItsTimerAlways) {
    writeEffects({0x00000006, 0x00000136, 0x00000137});
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    const std::vector<std::string> bubbles = {effectFile(0x136), effectFile(0x137)};
    constexpr u32 kSlot = 2, kJoint = 3, kLink = 0x800;
    struct Case {
        f32 depth;
        bool bubbles;
    };
    // The limit is strict: 20 below the surface is still shallow, 21 is not.
    for (const Case& c : {Case{20.0f, false}, Case{21.0f, true}}) {
        SCOPED_TRACE(c.depth);
        auto mech = make(true);
        ZeVector3 joint;
        mech->getJointWorldPos(joint, kJoint);
        // The depth is measured from joint 3 and not from the mech's origin, so the surface is
        // laid over the joint's own world height.
        setStageWater(true, joint.y + c.depth);
        mech->mSynchroFlag = 0;
        mech->updatePartSmokeEffect(kJoint, kSlot, kLink);
        EXPECT_EQ(takeEffects(18), c.bubbles ? bubbles : std::vector<std::string>{});
        // The timer restarts within 10 to 29 frames even when the part is too shallow to bubble;
        // checking a range allows for a value that may vary from run to run.
        const f32 timer = mech->mPartBubbleTimer[kSlot];
        EXPECT_GE(timer, 10.0f);
        EXPECT_LE(timer, 29.0f);
        mech->updatePartSmokeEffect(kJoint, kSlot, kLink);
        EXPECT_TRUE(takeEffects(18).empty());
        EXPECT_FLOAT_EQ(mech->mPartBubbleTimer[kSlot], timer - 1.0f);
        EXPECT_EQ(mech->mSynchroFlag, 0u);
        // Out of the water its smoke starts again.
        setStageWater(false);
        // With the water gone, the running bubble timer does not hold the smoke back: this one
        // call spawns effect 6 and sets the link.
        mech->updatePartSmokeEffect(kJoint, kSlot, kLink);
        EXPECT_EQ(takeEffects(18), std::vector<std::string>{effectFile(6)});
        EXPECT_EQ(mech->mSynchroFlag, kLink);
    }
}

TEST_F(Rg00Test, BrokenPartsSetTheBreakFlagsByTheirCounts) {
    struct Case {
        const char* name;
        u8 model;
        std::initializer_list<u32> broken;
        bool move;
        bool durability;
    };
    // Two broken legs set both the move and the jump flag, one does not. Two armour parts are too
    // few for the durability flag and three are enough. The claw mech stays exempt even with parts
    // 10, 11 and 12 broken.
    const Case cases[] = {{"one leg", 0x00, {9}, false, false},
                          {"two legs", 0x00, {9, 12}, true, false},
                          {"two legs of the claw mech", 0x08, {10, 11, 12}, false, false},
                          {"two armour parts", 0x00, {0, 8}, false, false},
                          {"three armour parts", 0x00, {0, 1, 8}, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mech = make();
        // The object stays a uRg00; changing the number alone must switch the rule, so the checks
        // go by mId and not by the class.
        mech->mId = c.model;
        for (u32 part : c.broken)
            mech->mIsPartsBreakEnd[part] = true;
        mech->checkMovePartsBreak();
        mech->checkJumpPartsBreak();
        mech->checkDurabilityPartsBreak();
        EXPECT_EQ(mech->mIsMovePartsBreak, c.move);
        EXPECT_EQ(mech->mIsJumpPartsBreak, c.move);
        EXPECT_EQ(mech->mIsDurabilityPartsBreak, c.durability);
        // The jump rises at 0.7 of its speed on broken legs.
        mech->mRno3 = 0;
        // The first call starts the crouch, the second leaves the ground once the motion's end bit
        // is set. Whole legs give a speed of 75, broken ones 75 * 0.7 = 52.5.
        mech->actJump();
        mech->getMotion(0).mState |= 1u;  // the crouch ended
        mech->actJump();
        EXPECT_FLOAT_EQ(mech->mJump.mSpd, c.move ? 52.5f : 75.0f);
    }
}

TEST_F(Rg00Test, CoreTakesDamageOnlyBehindBrokenArmour) {
    struct Case {
        const char* name;
        bool armourBroken;
        u32 flags;
        bool answer;
        s32 life;
    };
    // With the armour whole, the core keeps its 100 points and the hit is answered with true. Once
    // part 3 is broken, 40 is taken and 60 remain; the answer is then false for a plain hit, while
    // flag bit 0 or 1 turns it back to true without changing the damage.
    const Case cases[] = {{"armour whole", false, 0, true, 100},
                          {"armour broken, plain hit", true, 0, false, 60},
                          {"armour broken, flag bit 0", true, 1, true, 60},
                          {"armour broken, flag bit 1", true, 2, true, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mech = make();
        mech->setPartsLife(13, 100);
        mech->mIsPartsBreakEnd[3] = c.armourBroken;
        EXPECT_EQ(mech->isArmourPartBroken(), c.armourBroken);
        EXPECT_EQ(mech->damagePartHook(29, 40, c.flags, 0), c.answer);
        EXPECT_EQ(mech->getPartsLife(13), c.life);
    }
    // The claw mech under computer control takes no part damage at all.
    auto claw = make<uRg08>();
    // The same hit is tried under two control states: as an NPC the part keeps 100, as an enemy it
    // falls to 60. The exemption is thus read at the time of the hit.
    claw->mControlStatus = U::ControlNpc;
    claw->setPartsLife(9, 100);
    EXPECT_TRUE(claw->damagePartHook(0, 40, 0, 0));
    EXPECT_EQ(claw->getPartsLife(9), 100);
    claw->mControlStatus = U::ControlEnemy;
    EXPECT_TRUE(claw->damagePartHook(0, 40, 0, 0));
    EXPECT_EQ(claw->getPartsLife(9), 60);
    // Boarding repairs the core.
    claw->setPartsLife(13, 100);
    // A negative amount is a loss here. It empties the core, and with the break flag set both
    // conditions that onStartUp has to undo are in place.
    claw->damagePart(13, -100);
    claw->mIsPartsBreakEnd[13] = true;
    EXPECT_TRUE(claw->isCoreBroken());
    claw->onStartUp();
    EXPECT_FALSE(claw->isCoreBroken() || claw->isPartsBreak(13));
    EXPECT_EQ(claw->getPartsLife(13), 100);
}

TEST_F(Rg00Test, EngineLevelRisesWhileMovingAndFallsToIdle) {
    auto mech = make();
    mech->mStatus |= uRigant::kStatusPiloted;
    mech->mRno3 = 0;
    mech->actBoard();
    EXPECT_EQ(mech->getEngineLevel(), 400);
    mech->mActionCategory = 2;
    for (u32 i = 0; i < 119; ++i)
        mech->updateEngineSound();
    // A moving mech gains 5 per frame: 400 + 119 * 5 = 995. The next frame reaches 1000, and the
    // frames after it test the cap.
    EXPECT_EQ(mech->getEngineLevel(), 995);
    for (u32 i = 0; i < 10; ++i)
        mech->updateEngineSound();
    EXPECT_EQ(mech->getEngineLevel(), 1000) << "walking keeps it at the top";
    mech->mActionCategory = 0;
    mech->updateEngineSound();
    // At rest the level falls by 24 per frame, much faster than it rose: 1000 - 24 = 976, and 24
    // frames more take off 576, which lands exactly on 400.
    EXPECT_EQ(mech->getEngineLevel(), 976);
    for (u32 i = 0; i < 24; ++i)
        mech->updateEngineSound();
    EXPECT_EQ(mech->getEngineLevel(), 400);
    mech->updateEngineSound();
    EXPECT_EQ(mech->getEngineLevel(), 400) << "never below idle";
    mech->mStatus &= ~uRigant::kStatusPiloted;
    mech->updateEngineSound();
    EXPECT_EQ(mech->getEngineLevel(), 0);
}

TEST_F(Rg00Test, OpenSawDrainsEnergyOnlyWhileRidden) {
    struct Case {
        const char* name;
        bool piloted;
        bool online;
        s32 mode;
        f32 drain;
    };
    // Drain per frame: 3 offline, 4 online, none in mode 4. After two frames the energy is 994
    // ridden offline and 992 online. An empty mech loses nothing, and its saw is closed as well.
    const Case cases[] = {{"empty", false, false, 0, 0.0f},
                          {"ridden offline", true, false, 0, 3.0f},
                          {"ridden online", true, true, 0, 4.0f},
                          {"ridden in the addictive game", true, false, 4, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sNetwork::spInstance->mNetFlags = c.online ? u32(sNetwork::NetFlagOnline) : 0u;
        sAreaManager::getInstance()->mGameMode = c.mode;
        auto mech = make();
        mech->mEnergy = 1000.0f;
        if (c.piloted)
            mech->mStatus |= uRigant::kStatusPiloted;
        mech->mIsOpenChainSaw = true;
        for (u32 i = 0; i < 2; ++i) {
            mech->updateBoardingMarker();
            mech->drainSawEnergy();
        }
        EXPECT_EQ(mech->mIsOpenChainSaw, c.piloted);
        EXPECT_FLOAT_EQ(mech->mEnergy, 1000.0f - 2.0f * c.drain);
    }
    sNetwork::spInstance->mNetFlags = 0;
}

TEST_F(Rg00Test, BoardingMarkerShowsWithinReachOfTheLocalPlayer) {
    auto player = std::make_unique<TestRigMech>();
    ASSERT_NO_FATAL_FAILURE(makeLocal(player.get()));
    struct Case {
        f32 distance;
        bool brokenHead;
        bool marker;
    };
    // The reach is exclusive: at 499 the marker shows, at 500 it does not. A mech with part 1
    // broken gets no marker even at 100.
    const Case cases[] = {{499.0f, false, true}, {500.0f, false, false}, {100.0f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        auto mech = make();
        player->setPos({0.0f, 0.0f, c.distance});
        if (c.brokenHead)
            mech->setPartsBreak(1, true);
        mech->mSynchroFlag = 0;
        mech->updateBoardingMarker();
        EXPECT_EQ(mech->mIsCanRideEfc, c.marker);
        EXPECT_EQ((mech->mSynchroFlag & 0x1000000u) != 0, c.marker);
        mech->mStatus |= uRigant::kStatusPiloted;
        mech->updateBoardingMarker();
        EXPECT_FALSE(mech->mIsCanRideEfc);
    }
}

TEST_F(Rg00Test, DashRunsSixtyFramesThenWaitsForTheControllerAtTopSpeed) {
    // A puppet runs the same dash but does not ask for its end itself; it waits for setChainAtkEnd
    // from outside.
    for (const bool puppet : {false, true}) {
        SCOPED_TRACE(puppet ? "puppet" : "own");
        auto mech = make();
        if (puppet)
            mech->mUCharFlag0 |= uRigant::kFlag0Puppet;
        mech->mRno1 = uRg00::ModeChainSaw;
        mech->mRno2 = 1;
        mech->mRno3 = 0;
        // This call sets up step 0 with a speed of 30 and is not counted among the dash frames: 59
        // calls more raise no request, the sixtieth does.
        mech->modeHandler1();
        EXPECT_TRUE(mech->isChainSawDash());
        EXPECT_FALSE(mech->canMoveToTarget());
        EXPECT_NEAR(length(mech->mSpd), 30.0f, 1e-3f);
        for (u32 i = 0; i < 59; ++i)
            mech->modeHandler1();
        EXPECT_FALSE(mech->isChainAtkEndReq()) << "59 frames of dash";
        mech->modeHandler1();
        EXPECT_EQ(mech->isChainAtkEndReq(), !puppet);
        for (u32 i = 0; i < 30; ++i)
            mech->modeHandler1();
        EXPECT_EQ(mech->mRno3, 1);
        EXPECT_FLOAT_EQ(mech->mHoverAcc, 60.0f);
        EXPECT_NEAR(length(mech->mSpd), 60.0f, 1e-3f);
        // The confirmation is what ends the dash, for the puppet as well. The next call stops the
        // mech, moves to step 2 and clears both flags, leaving the handshake ready for another
        // dash.
        mech->setChainAtkEnd();
        mech->modeHandler1();
        EXPECT_EQ(mech->mRno3, 2);
        EXPECT_FLOAT_EQ(length(mech->mSpd), 0.0f);
        EXPECT_FALSE(mech->isChainAtkEndReq() || mech->isChainAtkEnd());
    }
}

TEST_F(Rg00Test, PlainAnswers) {
    auto mech = make();
    EXPECT_EQ(mech->getPartsNum(), 14u);
    EXPECT_EQ(mech->getCockpitJoint(), 27);
    EXPECT_EQ(mech->getBodyHitNode(), 30);
    EXPECT_EQ(mech->getShockEffectId(), 12u);
    EXPECT_EQ(mech->getSplashEffectId8(), 0x05000181u);
    EXPECT_TRUE(mech->hasBreakableParts() && mech->canTurnToTarget());
    for (u32 node = 0; node < 32; ++node) {
        SCOPED_TRACE(node);
        EXPECT_EQ(mech->isLegNodeKind(node), node == 0 || node == 2 || node == 3 || node == 5);
        EXPECT_EQ(mech->isArmourNodeKind(node), node == 1 || node == 4 || node == 13 || node == 16);
        EXPECT_EQ(mech->isCoreHit(node), node == 29);
    }
    const f32 scales[] = {1.0f, 10.0f, 30.0f, 0.0f};
    for (u32 kind = 0; kind < 4; ++kind)
        EXPECT_FLOAT_EQ(mech->getBladeTimeScale(kind), scales[kind]);
    struct Ride {
        u16 type;
        u16 wait;
        u16 standUp;
        u16 boarding;
        f32 offsetX;
        f32 firstRange;
    };
    for (const Ride& r :
         {Ride{0, 116, 117, 2162, -77.0f, 260.0f}, Ride{2, 119, 119, 2164, -169.1192f, 390.0f}}) {
        SCOPED_TRACE(r.type);
        mech->mRideWaitType = r.type;
        EXPECT_EQ(mech->getRideWaitMotion(), r.wait);
        EXPECT_EQ(mech->getStandUpMotion(), r.standUp);
        u16 motion = 0;
        ZeVector3 offset;
        mech->getBoardingMotion(motion, offset, 0);
        EXPECT_EQ(motion, r.boarding);
        EXPECT_FLOAT_EQ(offset.x, r.offsetX);
        EXPECT_FLOAT_EQ(mech->getRideCheckTable()[0], r.firstRange);
    }
    mech->mRideWaitType = 3;
    EXPECT_EQ(mech->getRideCheckTable(), nullptr);
    // The saw toggles through its sub-action and its request bits.
    mech->requestSubAction3();
    EXPECT_TRUE(mech->hasSubAction3());
    EXPECT_EQ(mech->mShotReq2 & 0x80, 0x80);
    mech->runSubAction3();
    EXPECT_TRUE(mech->mIsOpenChainSaw);
    mech->clearSubAction3();
    EXPECT_FALSE(mech->hasSubAction3());
    mech->resetModelState();
    EXPECT_FALSE(mech->mIsOpenChainSaw);
}

TEST_F(Rg00Test, SawHitFramesOfTheStrikeMotion) {
    auto mech = make();
    mech->mRno1 = uRg00::ModeChainSaw;
    mech->mRno2 = 2;
    mech->getMotion(0).mMotionNo = 146;
    struct Case {
        f32 frame;
        bool attack;
        bool hit;
    };
    // Of the frames tried, 6 is attack without hit, 7 and 11.5 are both, and 12 is neither, so the
    // upper end is exclusive.
    for (const Case& c : {Case{6.0f, true, false}, Case{7.0f, true, true}, Case{11.5f, true, true},
                          Case{12.0f, false, false}}) {
        SCOPED_TRACE(c.frame);
        mech->getMotion(0).mFrame = c.frame;
        EXPECT_EQ(mech->isChainSawAttack(), c.attack);
        EXPECT_EQ(mech->isChainSawHitFrame(), c.hit);
    }
    mech->mRno2 = 4;
    mech->getMotion(0).mFrame = 8.0f;
    EXPECT_FALSE(mech->isChainSawAttack());
}

TEST_F(Rg00Test, EngineHandleTakesItsBlockFromTheResourceHeap) {
    sVelderSound::SeHandle handle;
    handle.create();
    ASSERT_NE(handle.mpFlag, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(handle.mpFlag) % 64, 0u);
    for (u32 i = 0; i < 16; ++i)
        EXPECT_EQ(handle.mpFlag[i], 1);
    EXPECT_EQ(handle.mIsActive, 0);
    handle.mpFlag[3] = 0;
    handle.mIsActive = 1;
    handle.destroy();
    EXPECT_EQ(handle.mpFlag, nullptr);
    EXPECT_EQ(handle.mIsActive, 0);
    // A handle without a block plays nothing.
    auto mech = make();
    // Feeding the engine after its block is gone must return without touching the null flags and
    // leave the handle inactive, even with a level of 600.
    mech->mEngine.mHandle.destroy();
    mech->mEngine.mLevel = 600;
    mech->mEngine.feed(*mech, 22, 1.1f);
    EXPECT_EQ(mech->mEngine.mHandle.mIsActive, 0);
}

TEST_F(Rg00Test, BadInputChangesNothingOutsideTheMech) {
    auto mech = make();
    const u32 before = mech->getPartsDispWords()[0];
    mech->setPartState(13, uRg00::PartRemoved);  // the core has no group
    mech->setPartState(40, uRg00::PartRemoved);
    EXPECT_EQ(mech->getPartsDispWords()[0], before);
    EXPECT_TRUE(mech->damagePartHook(31, 100, 0, 0));  // no part of its own
    EXPECT_TRUE(mech->damagePartHook(200, 100, 0, 0));
    // Request 3 is a valid part and is consumed even without a model. Request 20 is past the 14
    // parts, where the loop does not reach, so it stays set.
    mech->mIsPartsBreakReq[3] = mech->mIsPartsBreakReq[20] = true;
    mech->breakParts();  // no model: no joints, no pieces, no hit nodes
    EXPECT_FALSE(mech->mIsPartsBreakReq[3]);
    EXPECT_TRUE(mech->mIsPartsBreakReq[20]) << "beyond the parts count";
    EXPECT_TRUE(takePieces().empty());
    // No saw in slot 6: the stance opens nothing.
    mech->mRno1 = uRg00::ModeChainSaw;
    mech->mRno2 = 0;
    mech->mRno3 = 0;
    mech->modeHandler1();
    EXPECT_EQ(mech->mRno3, 1);
    mech->mRno2 = 9;
    mech->modeHandler1();
    EXPECT_EQ(mech->mRno3, 1) << "no routine of that number";
    mech->setPartGroup(5, false);
}

}  // namespace

namespace {

TEST_F(Rg00Test, OnlineVariantPublishesItsLightsAndFilesAfterTheBasePages) {
    std::unique_ptr<uCharacter> unit;
    uRg50* online = nullptr;
    ASSERT_NO_FATAL_FAILURE(makeMech(uRg50::kClassId, 0x50, unit, online));
    EXPECT_EQ(online->mpResMan, &uRg50::sResMan);
    EXPECT_EQ(online->mOnline.mTeamLightEfcType, -1);
    const RigantModelFiles files = uRg50::files();
    EXPECT_EQ(files.mOtherNum, 1u);
    EXPECT_STREQ(files.mpModel, "model\\rg\\rg50\\rg50");
    EXPECT_EQ(files.mpEngineWed, nullptr);
    EXPECT_EQ(files.mpEngineRrd, nullptr);
    EXPECT_EQ(files.mpEngineSe, nullptr);
    // The rest is the chain-saw mech's.
    EXPECT_STREQ(files.mpArchive, "rg00");
    EXPECT_STREQ(files.mpMotion, "motion\\rg\\rg00\\rg00_mot");
    EXPECT_STREQ(files.mpObjAdj, "collision\\rg\\rg00\\rg00");
    EXPECT_STREQ(files.mpSound[0], "RG\\RG00\\RG_0000");
    EXPECT_STREQ(files.mpConstraint, "tool\\Havok\\Constraint\\rg00");
    EXPECT_EQ(files.mpRequestExtra, uRg00::files().mpRequestExtra);
    EXPECT_EQ(files.mEffectSize, 57u * 4u);

    ZePropertyList list;
    online->registerProperties(list);
    // The base here is uRg00's list, which already holds the family's pages, so the rows start at
    // the pages uRg50 adds.
    ZePropertyList base;
    online->uRg00::registerProperties(base);
    constexpr u16 kPage = P::FlagNoWrite | P::FlagSection;
    const std::vector<ZePropertyRow> rows = {
        {"uRg50", P::TypePageBegin, kPage},           {"uRg50 Param", P::TypePageBegin, P::FlagNoWrite},
        {"Online", P::TypePageBegin, P::FlagNoWrite}, {"mIsHeadLightEfcReq", P::TypeBool, 0},
        {"mIsHeadLightEfc", P::TypeBool, 0},          {"mIsTeamLightEfcReq", P::TypeBool, 0},
        {"mIsTeamLightEfc", P::TypeBool, 0},          {"mTeamLightEfcType", P::TypeS8, 0},
        {"mTeamLightEfcChangeTimer", P::TypeF32, 0},  {"", P::TypePageEnd, P::FlagNoWrite},
        {"", P::TypePageEnd, P::FlagNoWrite},         {"mResMan", P::TypeClass, 0},
        {"", P::TypePageEnd, P::FlagNoWrite},
    };
    ASSERT_NO_FATAL_FAILURE(expectPropertyRows(list, base.count(), rows));
    EXPECT_EQ(list.at(base.count() + 11)->getObject(), &uRg50::sResMan);

    online->mOnline.mTeamLightEfcType = 2;
    online->mOnline.mTeamLightEfcChangeTimer = 3.5f;
    online->mOnline.mIsHeadLightEfc = true;
    uRg50 copy;
    ASSERT_NO_FATAL_FAILURE(roundTrip(*online, copy, "Mech"));
    EXPECT_EQ(copy.mOnline.mTeamLightEfcType, 2);
    EXPECT_FLOAT_EQ(copy.mOnline.mTeamLightEfcChangeTimer, 3.5f);
    EXPECT_TRUE(copy.mOnline.mIsHeadLightEfc);
    EXPECT_FALSE(copy.mOnline.mIsHeadLightEfcReq);
}

TEST_F(Rg00Test, TeamLightShowsAfterItsWaitAndIsDroppedWhileEmpty) {
    uRg50 mech;
    mech.mStatus |= uRigant::kStatusPiloted;
    // Clears the synchro bits before each update, so a bit seen after several frames was set by
    // the last of them and is not a leftover.
    const auto frames = [&](u32 count) {
        for (u32 i = 0; i < count; ++i) {
            mech.mSynchroFlag = 0;
            mech.updateOnline2();
        }
    };
    mech.setTeamLightType(1);
    EXPECT_TRUE(mech.mOnline.mIsTeamLightEfcReq);
    // The wait is six frames: five pass in the dark, the sixth shows the light, sets bit 0x200 and
    // takes back the request.
    frames(5);
    EXPECT_FALSE(mech.mOnline.mIsTeamLightEfc) << "waiting";
    frames(1);
    EXPECT_TRUE(mech.mOnline.mIsTeamLightEfc);
    EXPECT_FALSE(mech.mOnline.mIsTeamLightEfcReq);
    EXPECT_EQ(mech.mSynchroFlag & 0x200u, 0x200u);
    // The current type changes nothing; a new one restarts the wait.
    mech.setTeamLightType(1);
    EXPECT_FALSE(mech.mOnline.mIsTeamLightEfcReq);
    mech.setTeamLightType(7);  // no effect of its own, but shown
    // One frame and then five make up the same six, so the new type starts a full wait of its own
    // and the old light is off meanwhile.
    frames(1);
    EXPECT_FALSE(mech.mOnline.mIsTeamLightEfc);
    frames(5);
    EXPECT_TRUE(mech.mOnline.mIsTeamLightEfc);
    // A request made while empty is dropped.
    mech.mStatus &= ~uRigant::kStatusPiloted;
    mech.setTeamLightType(2);
    // Dropping takes two frames: the first puts the type back to -1, and after the second the
    // request is gone as well.
    frames(1);
    EXPECT_EQ(mech.mOnline.mTeamLightEfcType, -1);
    frames(1);
    EXPECT_FALSE(mech.mOnline.mIsTeamLightEfcReq);
    mech.mStatus |= uRigant::kStatusPiloted;
    // Ten frames exceed the wait of six, so the light staying dark proves that the dropped request
    // did not survive the boarding.
    frames(10);
    EXPECT_FALSE(mech.mOnline.mIsTeamLightEfc);
    EXPECT_EQ(mech.mSynchroFlag & 0x200u, 0u);
}

TEST_F(Rg00Test, HeadLightIsAskedForAgainAfterItWentOff) {
    uRg50 mech;
    mech.mStatus |= uRigant::kStatusPiloted;
    mech.requestLightOn();
    mech.mSynchroFlag = 0;
    mech.updateOnline();
    EXPECT_TRUE(mech.mOnline.mIsHeadLightEfc);
    EXPECT_FALSE(mech.mOnline.mIsHeadLightEfcReq);
    EXPECT_EQ(mech.mSynchroFlag & 0x100u, 0x100u);
    // Switching off takes effect at once, without an update, and clears the light's flag so that
    // the next request is not taken for one already met.
    EXPECT_FALSE(mech.requestLightOff());
    EXPECT_FALSE(mech.mOnline.mIsHeadLightEfc);
    mech.requestLightOn();
    mech.updateOnline();
    EXPECT_TRUE(mech.mOnline.mIsHeadLightEfc) << "requested again";
    mech.mStatus &= ~uRigant::kStatusPiloted;
    mech.mSynchroFlag = 0;
    mech.updateOnline();
    EXPECT_FALSE(mech.mOnline.mIsHeadLightEfc);
    EXPECT_EQ(mech.mSynchroFlag & 0x100u, 0u);
    // It plays no engine sound: its set has no engine slots.
    mech.mStatus |= uRigant::kStatusPiloted;
    mech.mControlStatus = U::ControlPlayer;
    mech.mActionCategory = 2;
    mech.updateEngineSound();
    EXPECT_EQ(mech.mEngine.mpWed, nullptr);
    EXPECT_EQ(mech.mEngine.mHandle.mIsActive, 0);
}

TEST_F(Rg00Test, OptionCannonHasNoChainsButMarksItsMounts) {
    writeModel("model\\rg\\rg01\\test", 51);
    // Answering true without binding lets init go on although the cannon's files are absent; the
    // option cannon below does the same.
    struct Cannon : uRg01 {
        bool bindResources() override { return true; }
    } cannon;
    struct Option : uRg34 {
        bool bindResources() override { return true; }
    } option;
    for (uRg01* mech : {static_cast<uRg01*>(&cannon), static_cast<uRg01*>(&option)}) {
        SCOPED_TRACE(int(mech->mId));
        ASSERT_TRUE(mech->loadModel("model\\rg\\rg01\\test"));
        mech->mControlStatus = U::ControlPlayer;
        mech->init();
        for (u32 i = 0; i < uRg01::kChainNum; ++i) {
            // The cannon's chains get gravity -0.7 and spring 0.5. uRg34 inherits the chain array
            // but sets up none, so its values stay 0.
            EXPECT_FLOAT_EQ(mech->mChain[i].mGravity, mech == static_cast<uRg01*>(&cannon) ? -0.7f : 0.0f)
                << i;
            EXPECT_FLOAT_EQ(mech->mChain[i].mSpring, mech == static_cast<uRg01*>(&cannon) ? 0.5f : 0.0f) << i;
        }
        EXPECT_FLOAT_EQ(cannon.mChain[4].mLength, 20.0f);
        // Bit 0 marks joints 46 and 47, the weapon joints of slots 0 and 1 of both models; joint
        // 45 is the control that shows a neighbour unmarked.
        EXPECT_EQ(mech->getJoint(46)->mAttr & 1u, 1u);
        EXPECT_EQ(mech->getJoint(47)->mAttr & 1u, 1u);
        EXPECT_EQ(mech->getJoint(45)->mAttr & 1u, 0u);
    }
}

TEST_F(Rg00Test, CannonAimClimbsAtMostThreeHundredAndTheSightFollowsTheStomp) {
    struct Case {
        f32 targetHeight;
        f32 rise;
    };
    // At a distance of 1000 a target at height 1000 is aimed at with a rise of 300, one at -1000
    // with -150, so both ends are limited; 250 lies between and gives 100.
    for (const Case& c : {Case{1000.0f, 300.0f}, Case{-1000.0f, -150.0f}, Case{250.0f, 100.0f}}) {
        SCOPED_TRACE(c.targetHeight);
        uRg01 cannon;
        ASSERT_TRUE(cannon.loadModel(kModel));
        cannon.updateLocalMatrix();
        cannon.updateWorldMatrix();
        cannon.mControlStatus = U::ControlPlayer;
        cannon.mStatus |= uRigant::kStatusPiloted;
        cannon.mTargetPos = {0.0f, c.targetHeight, 1000.0f};
        const ZeVector3 before = cannon.getWorldMatrix(20)->translation();
        cannon.afterTransform();
        const ZeMatrix& aimed = *cannon.getWorldMatrix(20);
        // The expected forward axis is a unit vector: for a rise of 300, (0, 300, 1000) has length
        // 1044.03, giving y 0.2873 and z 0.9578.
        const ZeVector3 expected = normalize(ZeVector3(0.0f, c.rise, 1000.0f));
        EXPECT_NEAR(aimed.row(2).y, expected.y, 1e-4f);
        EXPECT_NEAR(aimed.row(2).z, expected.z, 1e-4f);
        EXPECT_NEAR(aimed.translation().y, before.y, 1e-3f) << "in place";
        // The joint above follows the cannon.
        const ZeVector3 next = cannon.getWorldMatrix(21)->translation();
        EXPECT_NEAR(length(next - aimed.translation()), 10.0f, 1e-3f);
        // Joint 21 lies 10 along joint 20's up axis, so its offset in z is 10 times the z of row
        // 1. It must be carried along, or the model would be torn between the two joints.
        EXPECT_NEAR(next.z - aimed.translation().z, 10.0f * aimed.row(1).z, 1e-3f);
    }
    // An empty cannon keeps its aim.
    uRg01 empty;
    ASSERT_TRUE(empty.loadModel(kModel));
    empty.updateLocalMatrix();
    empty.updateWorldMatrix();
    empty.mControlStatus = U::ControlPlayer;
    empty.mTargetPos = {0.0f, 1000.0f, 1000.0f};
    empty.afterTransform();
    EXPECT_NEAR(empty.getWorldMatrix(20)->row(2).y, 0.0f, 1e-5f);

    uRg01 sight;
    sight.setPos({10.0f, 20.0f, 30.0f});
    sight.createLaserSight();
    cUnit* unit = sUnit::spInstance->getLine(18).getTop();
    ASSERT_NE(unit, nullptr);
    EXPECT_NE(zeCast<uVelderEffectLaserSight>(unit), nullptr);
    sUnit::spInstance->removeUnit(unit);
    delete unit;
    sight.mRno1 = 0;
    sight.mRno2 = 24;
    sight.mSynchroFlag = 0;
    sight.updateLaserSight();
    EXPECT_FLOAT_EQ(sight.getLaserSightEnd().y, 20.0f - 5000.0f);
    EXPECT_FLOAT_EQ(sight.getLaserSightStart().x, 10.0f);
    EXPECT_EQ(sight.mSynchroFlag & 0x10000000u, 0x10000000u);
}

TEST_F(Rg00Test, EffectsKeepTheirSynchroBits) {
    struct Case {
        const char* name;
        void (*run)(uRg00&);
        u32 bits;
    };
    // The whole flag word is compared, so a stray extra bit fails as well. In the smoke row,
    // 0x8800 is 0x800 for part 3 joined with 0x8000 for part 11. The lambdas capture nothing and
    // therefore convert to plain function pointers.
    const Case cases[] = {
        {"chain dash",
         [](uRg00& m) { m.mRno1 = uRg00::ModeChainSaw, m.mRno2 = 3, m.updateChainDashEffects(); },
         0x80000000},
        {"back-pack jets", [](uRg00& m) { m.getMotion(1).mSequence[0] = 4, m.updateJetEffects(); }, 0x10},
        {"sub jets", [](uRg00& m) { m.getMotion(0).mSequence[0] = 8, m.updateJetEffects(); }, 0x20},
        {"piloted lights", [](uRg00& m) { m.mStatus |= uRigant::kStatusPiloted, m.keepPilotedEffects(); },
         0x10000001},
        {"part lights", [](uRg00& m) { m.onPublicReq0(); }, 0x10000000},
        {"backward dash thrust", [](uRg00& m) { m.updateHoverDashThrust(0); }, 0x800000},
        {"forward hover thrust", [](uRg00& m) { m.updateHoverThrust(1); }, 0x8},
        {"dry smoke",
         [](uRg00& m) { m.mIsPartsBreakEnd[3] = m.mIsPartsBreakEnd[11] = true, m.updateBrokenPartSmoke(); },
         0x8800},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto mech = make();
        mech->mSynchroFlag = 0;
        c.run(*mech);
        EXPECT_EQ(mech->mSynchroFlag, c.bits);
    }
    // The effects are requested once; their flags drop with their sequence bits.
    auto mech = make();
    mech->getMotion(0).mSequence[0] = 4;
    mech->updateJetEffects();
    EXPECT_TRUE(mech->mIsBackPackEfc);
    mech->getMotion(0).mSequence[0] = 0;
    mech->updateJetEffects();
    EXPECT_FALSE(mech->mIsBackPackEfc);
    mech->updateHoverThrust(0);
    EXPECT_EQ(mech->mHoveringEfcDir, 0);
    mech->setHoverThrust(7);  // no thrust of that direction
    EXPECT_EQ(mech->mHoveringEfcDir, 7);
}

TEST_F(Rg00Test, SawThrustMovesForwardAndTheJumpingAttackLands) {
    auto mech = make();
    mech->mRno1 = uRg00::ModeChainSaw;
    mech->mRno2 = 2;
    mech->mRno3 = 0;
    mech->mTargetPos = {0.0f, 0.0f, 100000.0f};  // straight ahead: no turn
    mech->modeHandler1();
    EXPECT_EQ(mech->getMotion(0).mMotionNo, 144);
    EXPECT_FLOAT_EQ(mech->getMotion(0).mFrame, 0.0f) << "no motion list: the start frame is clamped";
    // From the strike on, 28 frames of forward steps falling from 50 toward 0.
    f32 travelled = mech->getPos().z;
    // Bit 16 of the previous sequence word is the cue that changes the thrust 144 into the strike
    // 146. It is cleared after one call, so the cue is seen once while the steps are counted.
    mech->getMotion(0).mPrevSequence[0] = 1u << 16;
    mech->modeHandler1();
    EXPECT_EQ(mech->getMotion(0).mMotionNo, 146);
    mech->getMotion(0).mPrevSequence[0] = 0;
    for (u32 i = 0; i < 40; ++i)
        mech->modeHandler1();
    travelled = mech->getPos().z - travelled;
    // Frame k moves 50 * k / 28 with k falling from 27 to 0. The sum 27 + ... + 1 is 378, so the
    // path is 675. Forty calls are more than the strike needs, which shows that it stops by
    // itself.
    EXPECT_NEAR(travelled, 50.0f / 28.0f * (27.0f * 28.0f / 2.0f), 1e-2f);
    EXPECT_FLOAT_EQ(mech->mFTimer0, 0.0f);
    EXPECT_EQ(mech->getMotion(0).mAttr, 4);

    auto jumper = make();
    jumper->mRno1 = uRg00::ModeChainSaw;
    jumper->mRno2 = 3;
    jumper->mRno3 = 0;
    // The jumping attack goes by jump phase as well as by step: falling starts it, the cue in bit
    // 16 leads to step 2, and ground contact leads to step 4, passing over 3.
    jumper->mJump.mRno = cJump::PhaseFall;
    jumper->modeHandler1();
    EXPECT_EQ(jumper->mRno3, 1);
    jumper->getMotion(0).mPrevSequence[0] = 1u << 16;
    jumper->modeHandler1();
    EXPECT_EQ(jumper->mRno3, 2);
    jumper->mJump.mRno = cJump::PhaseGround;
    jumper->modeHandler1();
    EXPECT_EQ(jumper->mRno3, 4) << "landed";
    jumper->modeHandler1();
    EXPECT_EQ(jumper->mRno3, 5);
    EXPECT_EQ(jumper->getMotion(0).mMotionNo, 31);
}

TEST_F(Rg00Test, AirDashLandsOnceAndTheClawMechWindsItsDashDown) {
    auto mech = make();
    // Broken legs slow the dash motion to 0.7, and the sideways part of the move vector, -0.6,
    // becomes a blend weight of 0.6.
    mech->mIsMovePartsBreak = true;
    mech->mMoveVec = {-0.6f, 0.0f, 0.8f};
    mech->mJump.mRno = cJump::PhaseFall;
    mech->mRno3 = 0;
    mech->actAirDash();
    EXPECT_EQ(mech->getMotion(0).mMotionNo, 45);
    EXPECT_EQ(mech->getMotion(1).mMotionNo, 39);
    EXPECT_FLOAT_EQ(mech->getMotion(0).mSpeed, 0.7f);
    EXPECT_FLOAT_EQ(mech->getMotion(0).mBlend, 0.6f);
    EXPECT_EQ(mech->mActionCategory, 11);
    mech->getMotion(0).mState |= 1u;
    mech->actAirDash();
    EXPECT_EQ(mech->getMotion(0).mMotionNo, 47);
    EXPECT_EQ(mech->mRno3, 2);
    mech->mJump.mRno = cJump::PhaseGround;
    mech->actAirDash();
    EXPECT_EQ(mech->mRno3, 4);
    EXPECT_EQ(mech->getMotion(0).mMotionNo, 31);
    mech->getMotion(0).mState |= 1u;
    mech->actAirDash();
    EXPECT_EQ(mech->mStatus & uRigant::kStatusLocked, 0u);

    auto claw = make<uRg08>();
    claw->mRno0 = U::RoutineUpdate;
    claw->mRno1 = 0;
    // Goes through dispatchAction and not a handler, so the test also covers that action 132
    // reaches the claw mech's own dash.
    claw->mRno2 = 132;
    claw->mRno3 = 0;
    claw->dispatchAction();
    EXPECT_TRUE(claw->mIsNowHover);
    EXPECT_EQ(claw->mRno3, 1);
    EXPECT_EQ(claw->mActionCategory, 13);
    EXPECT_NE(claw->mStatus & uRigant::kStatusLocked, 0u);
    claw->getMotion(0).mState |= 1u;
    claw->dispatchAction();
    EXPECT_EQ(claw->mStatus & uRigant::kStatusLocked, 0u);
}

TEST_F(Rg00Test, DestroyingAnOnlineOptionCannonReleasesEachOfItsSetsOnce) {
    writeSound("RG_COMMON\\RG_COMMON", 128);
    // The class's own set, the set of its extra parts and the family's common set: one for each of
    // the held flags set below.
    cResMan* sets[] = {&uRg84::sResMan, &uOmRgParts35::sResMan, &uRigant::mResMan};
    // Two units' loads of each set.
    for (cResMan* set : sets) {
        // Two loads leave one to spare after the unit's release. With a single load, the item
        // would be gone after the first release and a second one could not be counted.
        for (u32 i = 0; i < 2; ++i) {
            ASSERT_TRUE(set->create(0));
            ASSERT_TRUE(set->setSe(uRigant::kCommonBank, uRigant::kCommonSoundSlot));
        }
        ASSERT_EQ(set->getItem()->mLoadSoundNum[3], 2u);
    }
    auto* unit = new uRg84;
    // Tells the unit which sets it holds, since it did not load them itself. The chain of
    // destructors must spend each flag once; a second release by a base's body would take the
    // count below 1.
    unit->mHeldSets = uRigant::kHeldClassSet | uRigant::kHeldExtraSets | uRigant::kHeldCommonSet;
    delete unit;  // four destructor bodies: uRg84, uRg34, uRg01, uRigant
    for (cResMan* set : sets) {
        ASSERT_NE(set->getItem(), nullptr);
        EXPECT_EQ(set->getItem()->mLoadSoundNum[3], 1u);
    }
    EXPECT_EQ(uRg34::sResMan.getItem(), nullptr);
    EXPECT_EQ(uRg01::sResMan.getItem(), nullptr);
    for (cResMan* set : sets) {
        set->release();
        EXPECT_EQ(set->getItem(), nullptr);
    }
}

TEST_F(Rg00Test, DestroyingTheSecondDrillMechReleasesItsSetsOnceAndLeavesTheBaseModels) {
    writeSound("RG_COMMON\\RG_COMMON", 128);
    cResMan* released[] = {&uRg13::sResMan, &uOmRgParts31::sResMan, &uOmCater13::sResMan, &uRigant::mResMan};
    // uRg03's own set is loaded along with the others as a witness: uRg13 derives from uRg03, and
    // its destructor chain must leave that count at 2.
    for (cResMan* set : {released[0], released[1], released[2], released[3], &uRg03::sResMan}) {
        for (u32 i = 0; i < 2; ++i) {
            ASSERT_TRUE(set->create(0));
            ASSERT_TRUE(set->setSe(uRigant::kCommonBank, uRigant::kCommonSoundSlot));
        }
    }
    auto* unit = new uRg13;
    unit->mHeldSets = uRigant::kHeldClassSet | uRigant::kHeldExtraSets | uRigant::kHeldCommonSet;
    delete unit;
    for (cResMan* set : released) {
        ASSERT_NE(set->getItem(), nullptr);
        EXPECT_EQ(set->getItem()->mLoadSoundNum[3], 1u);
    }
    ASSERT_NE(uRg03::sResMan.getItem(), nullptr);
    EXPECT_EQ(uRg03::sResMan.getItem()->mLoadSoundNum[3], 2u) << "the base model's set is not this unit's";
    for (cResMan* set : {released[0], released[1], released[2], released[3], &uRg03::sResMan}) {
        while (set->getItem())
            set->release();
    }
}

}  // namespace
