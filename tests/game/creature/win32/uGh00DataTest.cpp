// The clawed creature over the data the build makes for the program, read the program's way: effect lists
// as archives.
#include "../GharlRig.h"
#include "SbcBuilder.h"
#include "cHitParam.h"
#include "cPlayer.h"
#include "rCollision.h"
#include "uCtrlEnemy.h"
#include "uCtrlPlayer.h"
#include "uGh00.h"
#include "uHm00.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Gh00DataTest : public GharlResourceTest {
protected:
    void SetUp() override {
        GharlResourceTest::SetUp();
        mpMain->getResource()->setRootDirectory((std::string("Z:") + HV_DATA_FOLDER).c_str());
        sDvdQueue::spInstance->mArchiveAllMode = true;
    }
    /// The creature on its feet, every file of its chain bound.
    uGh00* creature() {
        auto* unit = OmTestRig::place<uGh00>(ZeVector3());
        unit->setControlStatus(uCharacter::ControlEnemy);
        frame(2);
        EXPECT_EQ(unit->getState(), cUnit::StateAlive) << "every file of its chain found";
        return unit;
    }
    /// The creature's hit nodes that strike (the attack nodes switched on).
    static std::set<u32> strikingNodes(uGh00& unit) {
        std::set<u32> nodes;
        for (u32 i = 0; i < unit.mHit.getNum(); ++i) {
            const cHitTree::Node* node = unit.mHit.getNode(i);
            if (node && node->mEntry && node->mType == cHitTree::Node::TypeContact)
                nodes.insert(i);
        }
        return nodes;
    }
};

TEST_F(Gh00DataTest, eachClawStrikeSwitchesItsArmsStrikeNodesOnForItsWindowWithItsRecordAndOffAgain) {
    const struct {
        const char* mName;
        u8 mAction;  // of the attack mode
        u32 mRecord;
        std::set<u32> mNodes;
        u8 mEndStep;  // the action's step once its motion ended
    } strikes[] = {
        {"right swing", 0, 0, {18, 19, 20, 25, 26}, 3},    {"left swing", 1, 0, {21, 22, 23, 27, 28}, 3},
        {"right slam", 2, 1, {18, 19, 20, 25, 26, 38}, 3}, {"left slam", 3, 1, {21, 22, 23, 27, 28, 39}, 3},
        {"close sweep", 9, 2, {21, 22, 23, 27, 28}, 2},
    };
    for (const auto& c : strikes) {
        SCOPED_TRACE(c.mName);
        uGh00* unit = creature();
        ASSERT_TRUE(strikingNodes(*unit).empty()) << "no strike before its window";
        unit->mRno1 = 1;
        unit->mRno2 = c.mAction;
        unit->mRno3 = 0;
        // Frame by frame: nothing, then the whole arm's nodes with the strike's record for one unbroken
        // window, then nothing again.
        u32 windows = 0;
        bool wasOpen = false, isWholeArm = true, isRecordRight = true;
        const auto isStriking = [&] { return unit->mRno1 == 1 && unit->mRno3 < c.mEndStep; };
        for (u32 f = 0; f < 400 && isStriking(); ++f) {
            frame();
            const std::set<u32> nodes = strikingNodes(*unit);
            const bool isOpen = !nodes.empty();
            isWholeArm = isWholeArm && (!isOpen || nodes == c.mNodes);
            for (u32 node : nodes) {
                const cAtckParam* record = unit->mHit.getNode(node)->getAtckParam();
                isRecordRight =
                    isRecordRight && record && record->mParam.Point == uGh00::sAttack[c.mRecord].Point;
            }
            windows += isOpen && !wasOpen;
            wasOpen = isOpen;
        }
        EXPECT_EQ(windows, 1u);
        EXPECT_TRUE(isWholeArm);
        EXPECT_TRUE(isRecordRight);
        EXPECT_FALSE(wasOpen) << "the window closed before the strike's end";
        EXPECT_FALSE(isStriking()) << "the strike played out";
        removeCharacters();
    }
}

/// A claw strike played against the player's soldier standing at a distance in front of the creature.
struct Gh00StrikeCase {
    const char* mName;
    u8 mAction;  // of the attack mode
    u32 mRecord;
    u8 mEndStep;  // the action's step once its motion ended
    f32 mDistance;
};

/// The creature and the soldier on a stage floor, as in the program.
class Gh00StrikeTest : public Gh00DataTest, public testing::WithParamInterface<Gh00StrikeCase> {
protected:
    static constexpr u32 kGh00FloorAttr = 0x1000;  // as the stage's ground

    void SetUp() override {
        Gh00DataTest::SetUp();
        SbcBuilder floor;
        floor.addPart();
        floor.addQuad({-3000, 0, -3000}, {-3000, 0, 3000}, {3000, 0, 3000}, {3000, 0, -3000}, kGh00FloorAttr);
        mpFloor = new rCollision;
        ASSERT_TRUE(floor.load(*mpFloor));
        ASSERT_NE(sCollision::spInstance->addList(mpFloor, 3, false), nullptr);
    }
    void TearDown() override {
        sCollision::spInstance->clearLists();
        mpFloor->release();
        Gh00DataTest::TearDown();
    }

    rCollision* mpFloor = nullptr;
};

TEST_P(Gh00StrikeTest, theStrikeTakesItsRecordsLifeFromASoldierStandingWithinItsReach) {
    const Gh00StrikeCase& c = GetParam();
    uGh00* unit = creature();
    auto* soldier = OmTestRig::place<uHm00>(ZeVector3(0.0f, 0.0f, c.mDistance));
    soldier->setControlStatus(uCharacter::ControlPlayer);
    soldier->setAngleY(kZePi);
    frame(2);
    ASSERT_EQ(soldier->getState(), cUnit::StateAlive);
    const f32 life = soldier->mLife;
    unit->mRno1 = 1;
    unit->mRno2 = c.mAction;
    unit->mRno3 = 0;
    // The lowest life over the strike: the soldier's gauge refills a little once the blow has landed.
    f32 lowest = life;
    for (u32 f = 0; f < 400 && unit->mRno1 == 1 && unit->mRno3 < c.mEndStep; ++f) {
        frame();
        lowest = std::min(lowest, soldier->mLife);
    }
    EXPECT_EQ(life - lowest, f32(uGh00::sAttack[c.mRecord].Point)) << "one blow with the strike's record";
}

INSTANTIATE_TEST_SUITE_P(Distances, Gh00StrikeTest, testing::ValuesIn([] {
                             std::vector<Gh00StrikeCase> cases;
                             const Gh00StrikeCase strikes[] = {
                                 {"rightSwing", 0, 0, 3, 0}, {"leftSwing", 1, 0, 3, 0},
                                 {"rightSlam", 2, 1, 3, 0},  {"leftSlam", 3, 1, 3, 0},
                                 {"closeSweep", 9, 2, 2, 0},
                             };
                             // The think swings and slams from as far as it stands off a target, the
                             // close sweep only near.
                             for (Gh00StrikeCase c : strikes) {
                                 const bool isNearOnly = c.mAction == 9;
                                 for (f32 distance : {150.0f, 300.0f, 500.0f, 700.0f, 1000.0f, 1150.0f}) {
                                     if (isNearOnly && distance > 700.0f)
                                         continue;
                                     c.mDistance = distance;
                                     cases.push_back(c);
                                 }
                             }
                             return cases;
                         }()),
                         [](const testing::TestParamInfo<Gh00StrikeCase>& info) {
                             return std::string(info.param.mName) + "At" +
                                    std::to_string(int(info.param.mDistance));
                         });

/// The local player's soldier at a distance in front of the buried creature.
class Gh00ThinkTest : public Gh00DataTest, public testing::WithParamInterface<f32> {
protected:
    void TearDown() override {
        dropLocal();
        Gh00DataTest::TearDown();
    }
};

TEST_P(Gh00ThinkTest, theBuriedCreatureRisesForTheLocalPlayersSoldierAndItsThinkLandsAClawStrikeOnIt) {
    cPlayer* slot = cPlayer::activate(0);
    ASSERT_NE(slot, nullptr);
    auto* soldier = OmTestRig::place<uHm00>(ZeVector3(0.0f, 0.0f, GetParam()));
    sUnit::spInstance->removeUnit(soldier);
    ASSERT_TRUE(sUnit::spInstance->addUnit(kPlayerLine, soldier));  // where thinks look for players
    soldier->setControlStatus(uCharacter::ControlPlayer);
    soldier->setAngleY(kZePi);
    mpControl = std::make_unique<uCtrlPlayer>();
    mpControl->mpChar = soldier;
    mpControl->setState(cUnit::StateAlive);
    slot->mpCtrlPl = mpControl.get();
    // As the stage sets it: buried until the player comes near, with its think.
    auto* unit = OmTestRig::place<uGh00>(ZeVector3());
    unit->mKind = 7;
    unit->setControlStatus(uCharacter::ControlEnemy);
    auto* brain = new uCtrlEnemy;
    brain->mpChar = unit;
    brain->bindThink();
    ASSERT_TRUE(sUnit::spInstance->addUnit(kControlLine, brain));
    frame(2);
    // Frame by frame until a loss of life by a claw strike's record while the creature attacks.
    bool isClawed = false;
    for (u32 f = 0; f < 2000 && !isClawed; ++f) {
        const f32 life = soldier->mLife;
        frame();
        const f32 loss = life - soldier->mLife;
        for (u32 record : {0u, 1u, 2u})
            isClawed = isClawed || (unit->mRno1 == 1 && loss == f32(uGh00::sAttack[record].Point));
    }
    EXPECT_TRUE(isClawed);
}

INSTANTIATE_TEST_SUITE_P(Distances, Gh00ThinkTest, testing::Values(300.0f, 1200.0f),
                         [](const testing::TestParamInfo<f32>& info) {
                             return "At" + std::to_string(int(info.param));
                         });
