/*
 * Runs the player controller through character creation, thinking, its light, the camera views,
 * the end step and the online respawn cycle, with stub characters, weapons and thinks. The stubs
 * are registered under class codes and the slot record names those codes, so the controller builds
 * stub objects by itself. A test typically takes a controller from player(), sets a flag or a pad
 * word, calls one step or a whole frame(), and reads the fields that changed. The slot record, the
 * singletons and the pad are shared between tests: the fixtures reset part of that state and the
 * tests put back other values they change. Online behaviour needs a PlayerNetwork alive during the
 * step.
 */
#include "uCtrlPlayer.h"
#include "FighterTestSupport.h"
#include "RecordingNetwork.h"
#include "TestPadDriver.h"
#include "aVelderGame.h"
#include "cKeyCommand.h"
#include "cNetGameMessage.h"
#include "cPlayer.h"
#include "cThinkEnemy.h"
#include "cThinkNetPuppet.h"
#include "cThinkPlayer.h"
#include "cTinyRandom.h"
#include "sAreaManager.h"
#include "sCamera.h"
#include "sInfoManager.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sPad.h"
#include "sVelderMain.h"
#include "sVelderNetwork.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "uCtrlCamera.h"
#include "uFreeCamera.h"
#include "uHuman.h"
#include "uRigant.h"
#include "uSpotLight.h"
#include "uWeapon.h"

#include <gtest/gtest.h>

namespace {

constexpr u32 kFighterCode = TestFighter::kClassId;  // group 1, id 0xFE
constexpr u32 kMechCode = 0x02FE0000;
constexpr u32 kWeaponCode = 0x04FE0000;
constexpr u32 kFreeWeaponCode = 0x04FD0000;
constexpr u32 kMechWeaponCode = 0x04FC0000;

// Puts the family in the top byte and shifts the class code down by eight bits beneath it, which
// drops the code's low byte. For family 0x18 and code 0x02FE0000 the result is 0x1802FE00. A think
// stub has to be registered under the id of the character it drives, or bindThink will not come up
// with it.
constexpr u32 playerThinkId(u32 family, u32 code) { return family << 24 | code >> 8; }

/// A player think whose light key and steps the test sets.
class PlThink : public cThinkPlayer {
    ZE_CLASS(PlThink, cThinkPlayer)
public:
    /// The steps the test sets: none, left, right, back.
    enum Step : u8 { StepNone, StepLeft, StepRight, StepBack };
    bool isLightKey() const override { return mIsLightKey; }
    bool isTrigger40000() const override { return mStep == StepLeft; }
    bool isTrigger20000() const override { return mStep == StepRight; }
    bool isTrigger10000() const override { return mStep == StepBack; }
    // Keeps the player number it was called with, so a test can tell both that the end hook ran
    // and for whom.
    void onPlayerEnd(s32 plNo) override { mEndedNo = plNo; }

    bool mIsLightKey = false;
    Step mStep = StepNone;
    // Starts at -1 because 0 is a real player number; a hook that never ran stays distinguishable
    // from one that ran for player 0.
    s32 mEndedNo = -1;
};
ZE_CLASS_DEFINE_EX(PlThink, cThinkPlayer, Unit, playerThinkId(0x18, kFighterCode), 0)

class PlMechThink : public PlThink {
    // Adds nothing to PlThink. It exists to register the same behaviour under the mech's think id,
    // and since it derives from PlThink, thinkOf works for a mech controller too.
    ZE_CLASS(PlMechThink, PlThink)
};
ZE_CLASS_DEFINE_EX(PlMechThink, PlThink, Unit, playerThinkId(0x18, kMechCode), 0)

/// A human whose scope, aim and zoom hooks the test sets and reads.
constexpr u32 kHumanCode = 0x01FA0000;
class PlHuman : public uHuman {
    ZE_CLASS(PlHuman, uHuman)
public:
    bool bindResources() override { return true; }  // no human resources here
    u8 getScopeState() const override { return mScope; }
    // The two axes get different scales so that a mix-up shows. Axis 0 turns a pad value of 5 into
    // 12.5; axis 1 is switched off by isScopeAxisOn, so its 3.0 must not reach the camera.
    f32 getScopeScale(u32 axis) const override { return axis == 0 ? 2.5f : 3.0f; }
    bool isScopeAxisOn(u32 axis) const override { return axis == 0; }
    f32 getScopeValue(u32 index) const override { return index == 0 ? 0.25f : 0.75f; }
    u8 getAimState() const override { return mAim; }
    void setZoom(bool on) override {
        mIsZoom = on;
        // Counts calls as well as keeping the state, because the aim test requires that a zoom
        // already on is not switched on again every step.
        ++mZoomCalls;
    }

    u8 mScope = 0;
    u8 mAim = 0;
    bool mIsZoom = false;
    u32 mZoomCalls = 0;
};
ZE_CLASS_DEFINE_EX(PlHuman, uHuman, Unit, kHumanCode, 0)

class PlHumanThink : public PlThink {
    ZE_CLASS(PlHumanThink, PlThink)
};
ZE_CLASS_DEFINE_EX(PlHumanThink, PlThink, Unit, playerThinkId(0x18, kHumanCode), 0)

/// A fighter that counts its moves and runs action 3 as a step counter, recording the step of each call.
constexpr u32 kPadFighterCode = 0x01F80000;
class PadFighter : public uFighter {
    ZE_CLASS(PadFighter, uFighter)
public:
    // The count goes up before the base class moves, so a think that runs ahead of the character
    // in the same frame reads the old value and one that runs after it reads the new one.
    void move() override {
        ++mMoves;
        uFighter::move();
    }
    // Records the step and then advances it. An action left running yields 0, 1, 2 and so on,
    // while one that was started anew would show another 0.
    void act3() override { mAct3Steps.push_back(mRno3++); }
    u32 mMoves = 0;
    std::vector<u8> mAct3Steps;
};
ZE_CLASS_DEFINE_EX(PadFighter, uFighter, Unit, kPadFighterCode, 0)

/// The player think that asks for (0, 3) while pad 0's A button is held and (0, 0) otherwise, recording
/// how often the character had moved when it thought.
class PadThink : public cThinkPlayer {
    ZE_CLASS(PadThink, cThinkPlayer)
public:
    static constexpr u32 kButtonA = 0x4000;  // the pad word's right-hand down button
    // Asks for an action on every call, even when the button has not changed, so the test also
    // shows that repeating a running action's request does not restart it. The static cast holds
    // because this think is registered only for PadFighter's code.
    bool think(uCharacter* character) override {
        mMovesSeen.push_back(static_cast<PadFighter*>(character)->mMoves);
        character->requestAction(0, (sPad::getOn(0) & kButtonA) ? 3 : 0);
        return true;
    }
    std::vector<u32> mMovesSeen;
};
ZE_CLASS_DEFINE_EX(PadThink, cThinkPlayer, Unit, playerThinkId(0x18, kPadFighterCode), 0)

/// The puppet think of another machine's player.
class PlPuppetThink : public cThinkNetPuppet {
    // Uses family 0x1D instead of 0x18 with the same fighter code. That lets one character class
    // get either a player think or a puppet think, depending on which family the controller looks
    // up.
    ZE_CLASS(PlPuppetThink, cThinkNetPuppet)
};
ZE_CLASS_DEFINE_EX(PlPuppetThink, cThinkNetPuppet, Unit, playerThinkId(0x1D, kFighterCode), 0)

/// The mech the slot records name.
class PlMech : public uRigant {
    ZE_CLASS(PlMech, uRigant)
public:
    // The fraction is deliberate test data: the rule 4 test expects 1230, which tells a raised
    // maximum without the fraction apart from a plain tenfold 1237.5.
    PlMech() { mLifeMax = 123.75f; }
    /// The tests' mechs bind no files.
    bool bindResources() override { return true; }
};
ZE_CLASS_DEFINE_EX(PlMech, uRigant, Unit, kMechCode, 0)

/// Weapons with a limited total of 20 and a load of 6, an unlimited total with a load of 4 that keeps its
/// load when taken away (flag bit 2), and a mech's.
cWeaponParam weaponParam(u8 status, s16 reload, s16 max) {
    // Value initialisation zeroes the fields that are not set below, so the stub weapons do not
    // depend on leftover memory.
    cWeaponParam record{};
    record.Status = status;
    record.BulletReload = reload;
    record.BulletMax = max;
    return record;
}
const cWeaponParam kLimited = weaponParam(0, 6, 20);
// A maximum of -1 stands for no total limit. Bit 2 of the status is what lets this weapon keep its
// load in the test of a player who left the session, where the limited weapon ends at 0.
const cWeaponParam kUnlimited = weaponParam(1u << 2, 4, -1);

class PlWeapon : public uWeapon {
    ZE_CLASS(PlWeapon, uWeapon)
public:
    // Points at a file-level constant, so all weapons of this class share one parameter record and
    // none of them owns it.
    PlWeapon() { mpParam = &kLimited; }
    bool bindResources() override { return true; }  // no weapon data here
};
ZE_CLASS_DEFINE_EX(PlWeapon, uWeapon, Unit, kWeaponCode, 0)

class PlFreeWeapon : public uWeapon {
    ZE_CLASS(PlFreeWeapon, uWeapon)
public:
    PlFreeWeapon() { mpParam = &kUnlimited; }
    bool bindResources() override { return true; }  // no weapon data here
};
ZE_CLASS_DEFINE_EX(PlFreeWeapon, uWeapon, Unit, kFreeWeaponCode, 0)

class PlMechWeapon : public uWeapon {
    ZE_CLASS(PlMechWeapon, uWeapon)
public:
    PlMechWeapon() { mpParam = &kLimited; }
    bool bindResources() override { return true; }  // no weapon data here
};
ZE_CLASS_DEFINE_EX(PlMechWeapon, uWeapon, Unit, kMechWeaponCode, 0)

/// Machine 0 of a two-member session for the test's scope, keeping what it sends.
class PlayerNetwork : private SavedNetwork,
                      private netmessage::ShownSession,
                      public netmessage::RecordingNetwork {
public:
    // The bases are built in the order of the class's base list, not of this initialiser list, and
    // destroyed in reverse. SavedNetwork is therefore there before the session and the recording
    // network and goes after both.
    PlayerNetwork() : ShownSession(0), RecordingNetwork(0) {}
};

// Gives each test an active slot 0 with a known record and no equipment. A test edits mInfo first
// and then calls player(), because the characters are built from the record at that moment.
class PlayerControlTest : public CharacterTest {
protected:
    void SetUp() override {
        CharacterTest::SetUp();
        sAreaManager::getInstance()->move();  // the first move makes the player slots
        // The slots are cleared before slot 0 is activated, so activation does not meet a slot an
        // earlier test left in use.
        cPlayer::resetAll();
        mpSlot = cPlayer::activate(0);
        ASSERT_NE(mpSlot, nullptr);
        cPlayer::PlInfo& info = mpSlot->mInfo;
        info.mClassWord = kFighterCode;
        info.mSubClassWord = 0;
        for (u32 i = 0; i < cPlayer::kEquipNum; ++i) {
            info.mEquip[i] = info.mSubEquip[i] = 0;
            info.mAmmoA[i] = info.mAmmoB[i] = 0;
        }
        // Life, energy and added energy get three different values, so a test can recognise each
        // one on the character and notice if two are swapped.
        info.mLife = 55.0f;
        info.mEnergy = 44.0f;
        info.mAddEnergy = 3.0f;
        // With 0 here the character takes its life and energy from the record; the creation test
        // sets 1 to see them left alone.
        info.mStart = 0;
    }
    void TearDown() override {
        // Runs after a failed assertion as well, so the benchmark and no-energy-use bits that
        // tests set cannot carry over into the next test.
        sVelderMain::getInstance()->mSystemFlag = 0;
        CharacterTest::TearDown();
    }

    /// The slot's controller with its characters, bound and started on its line.
    uCtrlPlayer* player() {
        // Builds the controller in the order its steps rely on: player number, the slot's pointer
        // back to it, characters, think, and only then its place on a line. From addUnit on, the
        // test does not delete it. The result may have a null mpChar when the class word names no
        // character.
        auto* made = static_cast<uCtrlPlayer*>(uControl::create(uControl::TypePlayer));
        made->mPlNo = 0;
        mpSlot->mpCtrlPl = made;
        made->createCharacters(false, nullptr, nullptr);
        made->bindThink();
        // An EXPECT, not an ASSERT, because a fatal googletest assertion returns without a value
        // and cannot be used in a function that returns a pointer.
        EXPECT_TRUE(sUnit::spInstance->addUnit(uControl::LinePlayerCtrl, made));
        return made;
    }
    uCtrlCamera* camera() {
        auto* made = new uCtrlCamera(0);
        // The controller reaches its camera through the slot, so a camera that is only put on a
        // line would not be affected by the view switches.
        mpSlot->mpCtrlCam = made;
        EXPECT_TRUE(sUnit::spInstance->addUnit(cPlayer::kCameraLine, made));
        return made;
    }
    static PlThink* thinkOf(const uControl* made) { return zeCast<PlThink>(made->mpThink); }
    // Overwrites the words of pad 0 directly, without a driver. Both stay as set until the next
    // call, so On must be given again to go on holding a button, and Trg must be cleared for the
    // press to count once.
    static void press(u32 on, u32 trg) {
        sPad::Pad& pad = sPad::spInstance->getPad(0);
        pad.mButtons.On = on;
        pad.mButtons.Trg = trg;
    }

    cPlayer* mpSlot = nullptr;
};

TEST_F(PlayerControlTest, AScriptedPadDrivesTheThinkBeforeTheCharacterEachFrame) {
    TestPadDriver driver;
    auto pad = std::make_unique<sVelderPad>(driver);
    // Searches a move line for exactly this object, which shows where startAll placed the
    // controller and the character.
    const auto onLine = [](u32 line, const cUnit* unit) {
        const sUnit::MoveLine& moveLine = sUnit::spInstance->getLine(line);
        for (u32 i = 0; i < moveLine.getUnitNum(); ++i) {
            if (moveLine.getUnit(i) == unit)
                return true;
        }
        return false;
    };
    mpSlot->mInfo.mClassWord = kPadFighterCode;
    cPlayer::startAll();  // the slot's controllers, then its characters
    uCtrlPlayer* made = mpSlot->mpCtrlPl;
    ASSERT_NE(made, nullptr);
    auto* body = zeCast<PadFighter>(made->mpChar);
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(onLine(cPlayer::kCtrlLine, made));
    EXPECT_TRUE(onLine(7, body));
    auto* think = zeCast<PadThink>(made->mpThink);
    ASSERT_NE(think, nullptr);
    body->mUCharFlag0 |= uCharacter::Flag0NoCull;
    // The pad is polled once with the driver still untouched, so the start frame works on a
    // neutral pad word.
    pad->move();
    frame();  // the controller's start step and the character's first routine
    ASSERT_EQ(made->getStep(), uControl::StepRun);
    // Moves the character straight to its update routine, so that the first scripted frame can
    // already apply a requested action.
    body->mRno0 = uCharacter::RoutineUpdate;

    // The script: released, then A held for three frames, then released.
    const u16 script[] = {0, 0, 0x1000, 0x1000, 0x1000, 0};
    std::vector<u32> requests;
    for (const u16 buttons : script) {
        // The order matters: driver state, pad poll, then the frame. Polling after the frame would
        // make the think see every button one frame late and shift the expected requests.
        driver.mState.mButtons = buttons;
        pad->move();
        const u32 moves = body->mMoves;
        frame();
        ASSERT_EQ(body->mMoves, moves + 1);
        // Packs the routine pair into one number, so (0, 3) reads as 3 and a wrong first part
        // would show, as (1, 3) would read as 0x103.
        requests.push_back(u32(body->mRno1) << 8 | body->mRno2);
    }
    // The think ran every frame after the start step, each time before the character's move of that frame.
    ASSERT_EQ(think->mMovesSeen.size(), std::size(script));
    // The start frame moved the character once without a think, so the first scripted think must
    // see 1, the second 2, up to 6. If the character moved first, the values would be 2 to 7.
    for (u32 i = 0; i < think->mMovesSeen.size(); ++i)
        EXPECT_EQ(think->mMovesSeen[i], i + 1) << i;
    // A goes down on frame 2: (0, 3) is applied in that frame and its step runs 0, 1, 2 without a restart;
    // the release frame applies (0, 0).
    EXPECT_EQ(requests, (std::vector<u32>{0, 0, 3, 3, 3, 0}));
    EXPECT_EQ(body->mAct3Steps, (std::vector<u8>{0, 1, 2}));
}

// Two decisions are checked per row. Life and energy come from the record depending on mStart, the
// stage and the game mode together, whereas the ammunition follows mStart alone: the last row
// copies the life although its weapons get no ammunition.
TEST_F(PlayerControlTest, CreateCharactersFollowsTheSlotRecord) {
    const struct {
        const char* mName;
        u8 mKeep;
        u32 mStage;
        s32 mGameMode;
        bool mIsCopied;
    } cases[] = {
        {"copied", 0, 0, 0, true},
        {"kept", 1, 0, 0, false},
        {"stage 0x622 in trial battle", 0, 0x622, 2, false},
        {"stage 0x622 in the campaign", 0, 0x622, 0, true},
        {"stage 0x222 though kept", 1, 0x222, 0, true},
    };
    cPlayer::PlInfo& info = mpSlot->mInfo;
    info.mEquip[0] = kWeaponCode;
    info.mAmmoA[0] = 30;
    info.mAmmoB[0] = 25;
    info.mEquip[1] = kFreeWeaponCode;
    info.mAmmoA[1] = 30;
    info.mAmmoB[1] = 9;
    info.mEquip[2] = 0x04FB0000;  // no such class: the slot stays empty
    for (const auto& row : cases) {
        info.mStart = row.mKeep;
        // The stage number sits above the low byte of the global, so stage 0x622 is stored as
        // 0x62200.
        aVelderGame::mMissionStageNo = row.mStage << 8;
        sAreaManager::getInstance()->mGameMode = row.mGameMode;
        auto* made = static_cast<uCtrlPlayer*>(uControl::create(uControl::TypePlayer));
        // A value set on the controller before creation, so that finding it on the character and
        // on the weapon proves it was passed down to both.
        made->mAllyType = 2;
        mpSlot->mpCtrlPl = made;
        EXPECT_TRUE(made->createCharacters(false, nullptr, nullptr));
        uCharacter* character = made->mpChar;
        ASSERT_NE(character, nullptr) << row.mName;
        EXPECT_EQ(character->getMoveLine(), u32(uControl::LinePlayerChar)) << row.mName;
        EXPECT_EQ(character->mControlStatus, uCharacter::ControlPlayer) << row.mName;
        EXPECT_TRUE(character->mStatus & uCharacter::StatusControlled) << row.mName;
        EXPECT_EQ(character->mAllyType, 2) << row.mName;
        // All three values must match for a copy. In the rows that expect no copy, one differing
        // value is enough to satisfy the comparison.
        EXPECT_EQ(character->mLife == 55.0f && character->mEnergy == 44.0f && character->mAddEnergy == 3.0f,
                  row.mIsCopied)
            << row.mName;

        auto* limited = zeCast<uWeapon>(character->mpWp[0]);
        auto* unlimited = zeCast<uWeapon>(character->mpWp[1]);
        ASSERT_NE(limited, nullptr) << row.mName;
        ASSERT_NE(unlimited, nullptr) << row.mName;
        EXPECT_EQ(character->mpWp[2], nullptr) << row.mName;
        EXPECT_EQ(limited->mControlStatus, uCharacter::ControlPlayer) << row.mName;
        EXPECT_EQ(limited->mAllyType, 2) << row.mName;
        // With a record of 30 and 25, the limited weapon has both numbers cut to its total of 20;
        // its load size of 6 does not cut the second one. The unlimited weapon ignores the 30 and
        // cuts 9 to its load of 4.
        if (row.mKeep) {
            EXPECT_EQ(limited->mBulletMax, 0) << row.mName;
        } else {
            EXPECT_EQ(limited->mBulletMax, 20) << row.mName;    // the total limit
            EXPECT_EQ(limited->mBulletNum, 20) << row.mName;    // capped by the new maximum
            EXPECT_EQ(unlimited->mBulletMax, -1) << row.mName;  // no total limit
            EXPECT_EQ(unlimited->mBulletNum, 4) << row.mName;   // capped by the load maximum
        }
        // This controller was never put on a line, so the test ends and deletes it itself.
        // Controllers from player() must not be deleted this way.
        made->kill();
        delete made;
    }
    // The fixture's TearDown does not reset the stage or the game mode, so later tests rely on
    // these two lines.
    aVelderGame::mMissionStageNo = 0;
    sAreaManager::getInstance()->mGameMode = 0;
}

// One record is played twice, offline and then under rule 4, so every difference between the
// passes comes from the rule. The mech is the main character and the pilot the second one, each
// armed from its own equipment list.
TEST_F(PlayerControlTest, AMechRecordMakesThePilotOnTheFreeMechLineAndRule4RaisesItsStats) {
    cPlayer::PlInfo& info = mpSlot->mInfo;
    info.mClassWord = kMechCode;
    info.mSubClassWord = kFighterCode;
    info.mEquip[0] = kMechWeaponCode;
    info.mSubEquip[0] = kWeaponCode;
    info.mSubLife = 21.0f;
    info.mSubEnergy = 7.0f;
    for (const bool rule4 : {false, true}) {
        // Declared inside the loop, so the session lasts for one pass only. The first pass leaves
        // it null and runs offline.
        std::unique_ptr<PlayerNetwork> network;
        if (rule4) {
            network = std::make_unique<PlayerNetwork>();
            sNetRuleMediator::spInstance->mSessionRule.gameRule = 4;
        }
        auto* made = static_cast<uCtrlPlayer*>(uControl::create(uControl::TypePlayer));
        mpSlot->mpCtrlPl = made;
        made->createCharacters(false, nullptr, nullptr);
        uCharacter* mech = made->mpChar;
        uCharacter* pilot = made->mpSubChar;
        ASSERT_NE(zeCast<PlMech>(mech), nullptr);
        ASSERT_NE(pilot, nullptr);
        EXPECT_EQ(mech->getMoveLine(), u32(uControl::LinePlayerChar));
        EXPECT_EQ(pilot->getMoveLine(), u32(uControl::LineFreeMech));
        EXPECT_EQ(pilot->mControlStatus, uCharacter::ControlPlayer);
        EXPECT_NE(zeCast<PlMechWeapon>(mech->mpWp[0]), nullptr);
        EXPECT_NE(zeCast<PlWeapon>(pilot->mpWp[0]), nullptr);
        EXPECT_EQ(pilot->mLife, 21.0f);
        // Rule 4 raises life and energy of the mech together with their maxima, but of the pilot
        // only the energy: its life stays at the record's 21 in both passes.
        if (rule4) {
            EXPECT_EQ(mech->mLifeMax, 1230.0f);
            EXPECT_EQ(mech->mLife, 1230.0f);
            EXPECT_EQ(mech->mEnergyMax, 9999.0f);
            EXPECT_EQ(mech->mEnergy, 9999.0f);
            EXPECT_EQ(pilot->mEnergy, 9999.0f);
        } else {
            EXPECT_EQ(mech->mLifeMax, 123.75f);
            EXPECT_EQ(pilot->mEnergy, 7.0f);
        }
        made->kill();
        delete made;
        // Reset at the end of each pass, while the network of that pass still exists; the network
        // goes when the loop body ends.
        sNetRuleMediator::spInstance->mSessionRule.gameRule = 0;
    }
}

// Creation and binding must cope with a null character. The controller does not ask for its own
// end until its first frame.
TEST_F(PlayerControlTest, AMissingCharacterClassLeavesTheControllerToKillItself) {
    mpSlot->mInfo.mClassWord = 0x01FB0000;  // registered, but no character
    uCtrlPlayer* made = player();
    EXPECT_EQ(made->mpChar, nullptr);
    frame();
    EXPECT_EQ(made->getState(), cUnit::StateKillRequested);
}

TEST_F(PlayerControlTest, TheLightTogglesFadesOverTwentyFramesAndTakesTheColourOfTheNextNumber) {
    uCtrlPlayer* made = player();
    PlThink* think = thinkOf(made);
    ASSERT_NE(think, nullptr);
    frame();  // the start step makes the light
    ASSERT_NE(made->mpLight, nullptr);
    EXPECT_EQ(made->mpLight->getMoveLine(), uCtrlPlayer::kLightLine);
    // The light is hidden by its attribute bit and not by its draw switch, so isDrawEnable is true
    // in the dark state as well. The qualified call picks cUnit's getAttr, whatever the light's
    // own class declares.
    EXPECT_FALSE(made->mpLight->cUnit::getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(made->mpLight->isDrawEnable());

    sVelderMain* main = sVelderMain::getInstance();
    // A copy of the main generator taken before the step: its next number is the one the
    // controller will draw. This holds only as long as nothing else draws from the generator in
    // between.
    ZeRandom reference = main->getRandom();
    think->mIsLightKey = true;
    made->thinkStep();
    // The key is released right after the step. The stub answers true for as long as the flag is
    // set, so leaving it on would toggle the light again in the next step.
    think->mIsLightKey = false;
    EXPECT_EQ(made->mIsLightOn, 1);
    EXPECT_EQ(made->mLightFade, 1.0f);
    EXPECT_TRUE(made->mpLight->cUnit::getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(made->mpLight->isDrawEnable());
    // The same formula the controller uses for brightness: a base of 1.4 plus up to 0.29 in steps
    // of 0.01. One scale applies to all three colour parts, so the hue stays fixed, and w is not
    // scaled.
    const f32 s = f32(reference.next() % 30) * 0.01f + 1.4f;
    const ZeVector4& colour = made->mpLight->getColor();
    EXPECT_FLOAT_EQ(colour.x, 1.4688f * s);
    EXPECT_FLOAT_EQ(colour.y, 1.4501f * s);
    EXPECT_FLOAT_EQ(colour.z, 1.3872f * s);
    EXPECT_FLOAT_EQ(colour.w, 0.25f);
    EXPECT_EQ(made->mpLight->mEnd, 5000.0f);
    EXPECT_EQ(made->mpLight->mCone, 35.0f);

    think->mIsLightKey = true;
    made->thinkStep();  // off: the fade starts
    think->mIsLightKey = false;
    EXPECT_EQ(made->mIsLightOn, 0);
    // The step that switches the light off counts as the first shown frame if the light is still
    // visible after it. The 30 further steps go beyond the fade, so the total of 20 also proves
    // that the light stays dark afterwards.
    u32 shownFrames = (made->mpLight->cUnit::getAttr() & cUnit::AttrTrans) ? 1 : 0;
    for (u32 i = 0; i < 30; ++i) {
        made->thinkStep();
        shownFrames += (made->mpLight->cUnit::getAttr() & cUnit::AttrTrans) ? 1 : 0;
    }
    EXPECT_EQ(shownFrames, 20u);
    EXPECT_EQ(made->mLightFade, 0.0f);

    // A mech's colour.
    made->mpChar->mGroup = uCharacter::GroupMech;
    // The generator has moved on since the first copy, so the prediction needs a fresh one.
    reference = main->getRandom();
    const f32 t = f32(reference.next() % 30) * 0.01f + 1.4f;
    const ZeVector3 mechColour = made->getLightColour();
    EXPECT_FLOAT_EQ(mechColour.x, 1.728f * t);
    EXPECT_FLOAT_EQ(mechColour.z, 1.632f * t);
    made->mpChar->mGroup = uCharacter::GroupHuman;

    // A dead character's light goes off.
    think->mIsLightKey = true;
    made->thinkStep();
    think->mIsLightKey = false;
    ASSERT_EQ(made->mIsLightOn, 1);
    // No key is pressed here; the step itself notices the die mode and switches the light off.
    made->mpChar->mRno1 = uCharacter::ModeDie;
    made->thinkStep();
    EXPECT_EQ(made->mIsLightOn, 0);
}

// Covers the two camera views that a button pair toggles. Both need one button held and another
// newly pressed, and both are refused during a session.
TEST_F(PlayerControlTest, TheViewSwitchesToggleOnlyOfflineAndAMechLeavesTheTarskView) {
    mpSlot->mInfo.mClassWord = kHumanCode;
    uCtrlPlayer* made = player();
    uCtrlCamera* cam = camera();
    frame();
    ASSERT_NE(mpSlot->getCtrlCam(), nullptr);

    press(uCtrlPlayer::PadTarskHold, uCtrlPlayer::PadViewPress);
    made->thinkStep();
    EXPECT_TRUE(cam->mIsTarskView);
    // The hold button stays down without a new press. If the switch looked at held buttons, this
    // step would turn the view off again.
    press(uCtrlPlayer::PadTarskHold, 0);  // held, not pressed again
    made->thinkStep();
    EXPECT_TRUE(cam->mIsTarskView);
    press(uCtrlPlayer::PadTarskHold, uCtrlPlayer::PadViewPress);
    made->thinkStep();
    EXPECT_FALSE(cam->mIsTarskView);

    // The wide view works over the followed soldier's view table.
    cam->mpModel = made->mpChar;
    press(uCtrlPlayer::PadWideHold, uCtrlPlayer::PadViewPress);
    made->thinkStep();
    EXPECT_TRUE(cam->mIsWideView);
    press(0, 0);
    // A distance the wide view would not choose, planted so that the next step has something to
    // overwrite. With no button down, only the view's own per-frame work can change it.
    cam->mPosDist = 1.0f;
    made->thinkStep();
    EXPECT_NE(cam->mPosDist, 1.0f);  // the wide distance again, every frame while it is on

    // Set directly, since the point is what happens to a view already on when the character
    // belongs to the mech group.
    cam->mIsTarskView = true;
    made->mpChar->mGroup = uCharacter::GroupMech;
    made->thinkStep();
    EXPECT_FALSE(cam->mIsTarskView);
    made->mpChar->mGroup = uCharacter::GroupHuman;

    {
        PlayerNetwork network;
        // At this point the Tarsk view is off and the wide view is still on. A plain toggle would
        // switch the first one on, so finding both off shows that a session clears the views and
        // does not act on the press.
        press(uCtrlPlayer::PadTarskHold | uCtrlPlayer::PadWideHold, uCtrlPlayer::PadViewPress);
        made->thinkStep();
        EXPECT_FALSE(cam->mIsTarskView);
        EXPECT_FALSE(cam->mIsWideView);
    }
    press(0, 0);
}

// Contrasts two system flags. With the benchmark bit and a free camera the think step only places
// and hides the character, so the think never receives the key command. With the no-energy-use bit
// the normal step runs and hands it over.
TEST_F(PlayerControlTest, TheFreeCameraPlacesTheCharacterAtTheCameraHiddenAndThinksNothing) {
    uCtrlPlayer* made = player();
    frame();
    auto* eye = new uFreeCamera;
    eye->mCameraPos = ZeVector3(5.0f, 60.0f, -9.0f);
    ASSERT_TRUE(sUnit::spInstance->addUnit(cPlayer::kCameraLine, eye));
    sCamera::spInstance->setCamera(0, eye);
    sVelderMain::getInstance()->mSystemFlag |= sVelderMain::SystemBenchmark;
    // Taken before the step, so an unchanged status afterwards shows that the think was left
    // alone.
    const u32 thinks = thinkOf(made)->mStatus;
    made->thinkStep();
    EXPECT_TRUE(nearVec(made->mpChar->getPos(), eye->mCameraPos, 0.0f));
    EXPECT_FALSE(made->mpChar->isDrawEnable());
    EXPECT_EQ(thinkOf(made)->mpKeyCommand, nullptr);  // the key command step did not run
    EXPECT_EQ(thinkOf(made)->mStatus, thinks);
    const ZeVector3 fixed = made->getLightColour();  // the main generator answers 10
    // A draw of 10 gives the scale 10 × 0.01 + 1.4 = 1.5, so x is 2.2032. The result is fixed,
    // which is why no copy of the generator is needed here.
    EXPECT_FLOAT_EQ(fixed.x, 1.4688f * 1.5f);
    sVelderMain::getInstance()->mSystemFlag = 0;
    // The camera is taken off again and the flag cleared first, so the rest of the test goes
    // through the ordinary think step.
    sCamera::spInstance->setCamera(0, nullptr);

    // Invincibility keeps the protection timer up and forgets the damage.
    sVelderMain::getInstance()->mSystemFlag |= sVelderMain::SystemNoEnergyUse;
    made->mpChar->mUCharFlag0 |= uCharacter::Flag0Damaged;
    made->thinkStep();
    EXPECT_GE(made->mpChar->mMutekiTimer, 2.0f);
    EXPECT_FALSE(made->mpChar->mUCharFlag0 & uCharacter::Flag0Damaged);
    EXPECT_EQ(thinkOf(made)->mpKeyCommand, made->mpKeyCommand);
}

// The key command's recognisers watch command types 0 to 15 in order: the left-stick press is recogniser 0,
// the back button's long press recogniser 1.
TEST_F(PlayerControlTest, TheKeyCommandWatchesTheCommandTypesInOrder) {
    uCtrlPlayer* made = player();
    ASSERT_NE(made->mpKeyCommand, nullptr);
    const cKeyCommand& keys = *made->mpKeyCommand;
    EXPECT_EQ(keys.getCount(), 16u);
    // The key command reads the slot's own pad record and not the raw pad, so the test fills that
    // record and calls keyCommandStep alone, without a frame.
    cPlayer::PlPad& pad = mpSlot->mPad;
    pad.mDir[0] = ZeVector3(1.0f, 0.0f, 0.0f);
    pad.mMagnitude[0] = 30000;
    pad.mTrg = cPlayer::PlPad::ButtonLeftStick;
    made->keyCommandStep();
    EXPECT_TRUE(keys.getResult(0));
    EXPECT_FALSE(keys.getResult(1));
    ZeVector3 start;
    keys.getDirection(start, 0);
    EXPECT_TRUE(nearVec(start, pad.mDir[0], 0.0f));
    EXPECT_EQ(keys.getMagnitude(0), 30000u);

    // The press itself is the first step of the hold. The loop adds 21 steps that must not report
    // it and the call after the loop is the 23rd, where the long press is recognised.
    pad.mOn = pad.mTrg = cPlayer::PlPad::ButtonBack;
    made->keyCommandStep();
    pad.mTrg = 0;
    for (u32 frame = 1; frame < 22; ++frame) {
        made->keyCommandStep();
        EXPECT_FALSE(keys.getResult(1)) << frame;
    }
    made->keyCommandStep();
    EXPECT_TRUE(keys.getResult(1));
    // The earlier stick press is no longer reported: a result belongs to the step that produced it
    // and is not kept until somebody reads it.
    EXPECT_FALSE(keys.getResult(0));
}

TEST_F(PlayerControlTest, OfflineTheEndHidesALivingMechAndItsPilotAndRunsTheThinksEndHook) {
    cPlayer::PlInfo& info = mpSlot->mInfo;
    info.mClassWord = kMechCode;
    info.mSubClassWord = kFighterCode;
    uCtrlPlayer* made = player();
    frame();
    EXPECT_EQ(made->mIsEnvironment, 1);  // the scene boxes have no zone here
    PlThink* think = thinkOf(made);
    ASSERT_NE(think, nullptr);
    made->mIsLightOn = 1;
    // Puts the controller into its end step by hand while the mech is still alive, then runs that
    // step once without a frame.
    made->setStep(uControl::StepEnd);
    made->endStep();
    EXPECT_EQ(made->mIsLightOn, 0);
    EXPECT_FALSE(made->mpChar->isDrawEnable());
    EXPECT_FALSE(made->mpSubChar->isDrawEnable());
    // The two characters use different entries of mEndDisplay: 0 for the main character and 1 for
    // the pilot.
    EXPECT_EQ(made->mpChar->mEndDisplay[0], 1);
    EXPECT_EQ(made->mpSubChar->mEndDisplay[1], 1);
    EXPECT_EQ(think->mEndedNo, 0);
    EXPECT_EQ(made->getState(), cUnit::StateAlive);  // the controller stays in its end step
}

TEST_F(PlayerControlTest, TheAccessorsBesideTheControllers) {
    cThinkEnemy enemy;
    const struct {
        u8 mMode;
        u8 mSubAfter;
    } modes[] = {{130, 7}, {131, 0}, {132, 7}, {133, 0}};
    for (const auto& row : modes) {
        // A marker that setMode would not write itself. It survives modes 130 and 132 and becomes
        // 0 in 131 and 133, while the interrupt stop is cleared in all four.
        enemy.mIsLostSight = 7;
        enemy.mThinkScript.mIsInterruptStop = true;
        enemy.setMode(row.mMode);
        EXPECT_EQ(enemy.mThinkMode, row.mMode);
        EXPECT_EQ(enemy.mIsLostSight, row.mSubAfter) << int(row.mMode);
        EXPECT_FALSE(enemy.mThinkScript.mIsInterruptStop);
    }

    sInfoManager* info = sInfoManager::spInstance;
    u32 uses[2] = {};
    // The two counters are asked in turn, five times each. They run out after 3 and 2 uses, which
    // also shows that using up one does not take from the other, and index 2 has no uses at all.
    for (u32 i = 0; i < 5; ++i) {
        uses[0] += info->takeLimitedUse(0) ? 1 : 0;
        uses[1] += info->takeLimitedUse(1) ? 1 : 0;
    }
    EXPECT_EQ(uses[0], 3u);
    EXPECT_EQ(uses[1], 2u);
    EXPECT_FALSE(info->takeLimitedUse(2));

    press(0x81, 0x80);
    EXPECT_EQ(sPad::getOn(0), 0x81u);
    EXPECT_EQ(sPad::getTrg(0), 0x80u);
    // The block acts when the pad is read: the stored words are still 0x81 and 0x80, but both
    // readers answer 0.
    sVelderMain::getInstance()->mInputBlock = 2;
    EXPECT_EQ(sPad::getOn(0), 0u);
    EXPECT_EQ(sPad::getTrg(0), 0u);
    sVelderMain::getInstance()->mInputBlock = 0;
    press(0, 0);

    TestFighter* fighter = running();
    cTinyRandom generator;
    fighter->setTinyRandom(&generator);
    // Slot 3 becomes bit 3 of the request mask, 1 << 3 = 0x08. The request also notes the
    // generator's seed, and a slot number of 8 adds no bit.
    fighter->requestShot(3);
    fighter->requestShot(8);  // no such slot
    EXPECT_EQ(fighter->mShotReq, 0x08);
    EXPECT_EQ(fighter->mKeySeed, generator.mSeed);
    // The generator is a local variable and the fighter outlives this function, so the pointer has
    // to be taken away before the test returns.
    fighter->setTinyRandom(nullptr);
}

TEST_F(PlayerControlTest, APlayerWhoLeftTheSessionLosesTheAmmunitionAndDropsTheWeapons) {
    cPlayer::PlInfo& info = mpSlot->mInfo;
    info.mEquip[0] = kWeaponCode;
    info.mEquip[1] = kFreeWeaponCode;
    info.mEquip[6] = kWeaponCode;
    for (u32 slot : {0u, 1u, 6u}) {
        info.mAmmoA[slot] = 10;
        info.mAmmoB[slot] = 3;
    }
    uCtrlPlayer* made = player();
    frame();
    uCharacter* human = made->mpChar;
    // The weapon pointers are taken before the check, because slots 0 and 1 are null after it
    // while the weapons are still to be examined.
    auto* limited = zeCast<uWeapon>(human->mpWp[0]);
    auto* keeping = zeCast<uWeapon>(human->mpWp[1]);
    auto* kept = zeCast<uWeapon>(human->mpWp[6]);
    ASSERT_TRUE(limited && keeping && kept);
    made->mIsLightOn = 1;
    made->mIsSessionLeft = 1;
    // The weapons lose their totals, even the one without a limit, which goes from -1 to 0. The
    // load of 3 stays only where the weapon's flag asks for it. Slot 6 is left out of all this and
    // keeps both its weapon and its ammunition.
    made->checkCharacterState(false);
    EXPECT_EQ(made->mIsLightOn, 0);
    EXPECT_EQ(limited->mBulletMax, 0);
    EXPECT_EQ(limited->mBulletNum, 0);
    EXPECT_EQ(keeping->mBulletMax, 0);
    EXPECT_EQ(keeping->mBulletNum, 3);
    EXPECT_EQ(human->mpWp[0], nullptr);
    EXPECT_EQ(human->mpWp[1], nullptr);
    EXPECT_EQ(human->mpWp[6], kept);
    EXPECT_EQ(kept->mBulletNum, 3);
}

/// The online respawn cycle of this machine's player, one end step a call.
class RespawnTest : public PlayerControlTest {
protected:
    void SetUp() override {
        PlayerControlTest::SetUp();
        // The network is there before the controller is made, so the controller is created and
        // started as a session's own player. Clearing the sent list lets the tests count messages
        // from zero.
        mpNetwork = std::make_unique<PlayerNetwork>();
        mpNetwork->clearSent();
        // The session's start weapon and a grenade lie in the item manager's table for the requests.
        sNetRuleMediator::spInstance->mSessionRule.startWeapon = kSessionWeapon;
        for (s32 i = 0; i < 2; ++i) {
            mpWeapon[i] = new PlWeapon;
            mpWeapon[i]->mGroup = uCharacter::GroupWeapon;
            mpWeapon[i]->mId = i == 0 ? kSessionWeapon : u8(uCtrlPlayer::kGrenadeId);
            mpWeapon[i]->mItemStatus.mItemKind = cItemStatus::KindWeapon;
            mpWeapon[i]->mItemStatus.mItemIndex = s8(i);
            mpWeapon[i]->mItemStatus.mRegisterStatus = cItemStatus::RegisterStored;
            // Each weapon is needed in two places: on a line as a living unit, and in the item
            // manager's table, where the requests look it up by the index stored in its item
            // status.
            EXPECT_TRUE(sUnit::spInstance->addUnit(13, mpWeapon[i]));
            sItemManager::spInstance->setItem(sItemManager::TableWeapon, i, mpWeapon[i]);
        }
        mpMade = player();
        mpCam = camera();
        frame();
        mpOld = mpMade->mpChar;
        // A position away from the origin, so a test can see that the new character appears where
        // the old one died.
        mpOld->setPos(ZeVector3(40.0f, 0.0f, -25.0f));
        mpOld->mStatus |= uCharacter::StatusDeathHandled;
        mpMade->setStep(uControl::StepEnd);
    }
    void TearDown() override {
        sNetRuleMediator::spInstance->mSessionRule.startWeapon = 0;
        // The table belongs to a singleton that outlives the test, so the entries are emptied
        // before the base fixture tears down the weapons' world.
        for (s32 i = 0; i < 2; ++i)
            sItemManager::spInstance->setItem(sItemManager::TableWeapon, i, nullptr);
        mpNetwork.reset();
        PlayerControlTest::TearDown();
    }
    // The routine number packs two steps: the controller's step in the low byte and the respawn
    // step in the byte above. A value of 0x0203 would be respawn step 2 within step 3.
    u8 respawnStep() const { return u8(mpMade->getRno() >> 8); }
    /// End steps until the respawn step is `step`; false after `limit` calls.
    bool runTo(u8 step, u32 limit) {
        // The step is checked before each call, so nothing runs if it is already reached, and
        // `limit` is the exact number of end steps allowed.
        for (u32 i = 0; i < limit && respawnStep() != step; ++i)
            mpMade->endStep();
        return respawnStep() == step;
    }
    /// Weapon `index` of the item manager's table, handed over by the think's post.
    uWeapon* offer(s32 index) {
        // Plays the part of the other side of a request: checks that the controller is waiting for
        // exactly this table entry, then marks the post as granted. The controller picks up the
        // weapon in its next end step, not here.
        cItemPost& post = mpMade->mpThink->mItemPost;
        EXPECT_EQ(post.mReplyStatus, cItemPost::ReplyWaiting) << "asked for";
        EXPECT_EQ(post.mItemIndex, index);
        post.mReplyStatus = cItemPost::ReplyGranted;
        return mpWeapon[index];
    }

    static constexpr u8 kSessionWeapon = 3;
    std::unique_ptr<PlayerNetwork> mpNetwork;
    uCtrlPlayer* mpMade = nullptr;
    uCtrlCamera* mpCam = nullptr;
    uCharacter* mpOld = nullptr;
    uWeapon* mpWeapon[2] = {};
};

TEST_F(RespawnTest, TheDeathSendsItsMessageAndWaitsBeforeTheFirstRequest) {
    mpMade->endStep();
    EXPECT_EQ(respawnStep(), uCtrlPlayer::RespawnDeathWait);
    EXPECT_TRUE(mpMade->mIsRebornWaiting);
    // The number of retries left. It starts at 5 and drops by one for each request that fails.
    EXPECT_EQ(mpMade->mReEquipTimeStamp, 5u);
    EXPECT_TRUE(sVelderMain::getInstance()->mStatusFlag & uCtrlPlayer::kDeadStatus);
    ASSERT_EQ(mpNetwork->getSentNum(), 1u);
    EXPECT_EQ(cNetGameMessage::getKind(mpNetwork->getSent(0)), uCtrlPlayer::kDeathMessage);
    EXPECT_EQ(mpOld->mEndDisplay[0], 1);

    // 299.699 frames of the death wait, then the retry wait of one frame.
    EXPECT_FALSE(runTo(uCtrlPlayer::RespawnRetry, 299));
    // After 299 steps 299.699 - 299 = 0.699 of the wait is left, so the 300th step is the one that
    // ends it.
    EXPECT_TRUE(runTo(uCtrlPlayer::RespawnRetry, 1));
    EXPECT_TRUE(runTo(uCtrlPlayer::RespawnReEquip, 2));

    mpMade->endStep();  // the first weapon is missing
    EXPECT_EQ(mpMade->mReEquipRno, 1u);
    // Changed between the two steps, so that finding the same value in the mediation record proves
    // it came from the think when the request was accepted.
    mpMade->mpThink->mUniqueID = 0x5A17;
    mpMade->endStep();
    EXPECT_EQ(mpMade->mReEquipRno, 2u);
    EXPECT_EQ(mpMade->mItemMediate.mUniqueID, 0x5A17u);  // the accepted request is the think's
    // The waits in this test are multiples of 29.9699: ten for the death wait, four for a first
    // request, two before a retry. Each retry used adds one more to the request's wait, so the
    // second request waits 149.8495.
    EXPECT_NEAR(mpMade->mReEquipTimer, 119.8796f, 1e-4f);

    // The post's wait runs out: one retry used, the next wait is longer.
    ASSERT_TRUE(runTo(uCtrlPlayer::RespawnRetry, 200));
    EXPECT_EQ(mpMade->mReEquipTimeStamp, 4u);
    EXPECT_NEAR(mpMade->mRetryTimer, 59.9398f, 1e-4f);
    ASSERT_TRUE(runTo(uCtrlPlayer::RespawnReEquip, 100));
    // A request takes two steps: the first finds which weapon is lacking, the second posts the
    // request and starts its timer.
    mpMade->endStep();
    mpMade->endStep();
    EXPECT_NEAR(mpMade->mReEquipTimer, 119.8796f + 29.9699f, 1e-4f);
}

TEST_F(RespawnTest, TheFirstRequestAsksForTheWeaponThePlayerStartedTheMatchWith) {
    // The rule's setting names the start weapon as the loadout reads it: a weapon of another id is refused
    // with error 2 and the player never comes back.
    const struct {
        // The setting is not the weapon id itself. 5 happens to stay 5, but 0 means id 1, 7 means
        // id 12 and 10 means id 15, so comparing the raw setting with the id would refuse three of
        // the four rows.
        s32 setting;
        u8 id;
    } kCases[] = {{0, 1}, {5, 5}, {7, 12}, {10, 15}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.setting);
        sNetRuleMediator::spInstance->mSessionRule.startWeapon = c.setting;
        mpWeapon[0]->mId = c.id;
        // Jumps straight to the re-equip step instead of waiting out the death, and the line after
        // it restarts the request, which the previous row left at stage 2.
        mpMade->setRno(u32(uCtrlPlayer::RespawnReEquip) << 8 | uControl::StepEnd);
        mpMade->mReEquipRno = 0;
        mpMade->endStep();
        mpMade->endStep();
        EXPECT_EQ(mpNetwork->getAppError(), 0);
        EXPECT_EQ(mpMade->mReEquipRno, 2u);
        EXPECT_EQ(mpMade->mpThink->mItemPost.mItemIndex, 0);
    }
}

TEST_F(RespawnTest, ARefusedRequestRaisesError2AndFailedPostsGiveUpWithError3) {
    ASSERT_TRUE(runTo(uCtrlPlayer::RespawnReEquip, 400));
    // No weapon of the session's kind is left to ask for.
    sItemManager::spInstance->setItem(sItemManager::TableWeapon, 0, nullptr);
    mpMade->endStep();
    mpMade->endStep();
    EXPECT_EQ(mpNetwork->getAppError(), 2);
    // A refused request raises the error but does not leave the step, so putting the weapon back
    // lets the same cycle go on.
    EXPECT_EQ(respawnStep(), uCtrlPlayer::RespawnReEquip);
    sItemManager::spInstance->setItem(sItemManager::TableWeapon, 0, mpWeapon[0]);

    // Each post fails at once: the first and the five retries.
    u32 fails = 0;
    for (u32 i = 0; i < 2000 && respawnStep() != uCtrlPlayer::RespawnGiveUp; ++i) {
        // Stage 2 alone is not enough, since the field may still hold 2 while the controller waits
        // for its retry; only a post in the re-equip step counts as a failure.
        if (mpMade->mReEquipRno == 2 && respawnStep() == uCtrlPlayer::RespawnReEquip) {
            mpMade->mpThink->mItemPost.mReplyStatus = 3;
            ++fails;
        }
        mpMade->endStep();
    }
    // The loop is bounded by 2000 steps, so this check separates a real give-up from a cycle that
    // never ends. Six failures are the first request plus the five retries, and error 3 then
    // replaces the earlier 2.
    EXPECT_EQ(respawnStep(), uCtrlPlayer::RespawnGiveUp);
    EXPECT_EQ(fails, 6u);
    EXPECT_EQ(mpNetwork->getAppError(), 3);
}

TEST_F(RespawnTest, ASuccessfulCycleMakesANewProtectedCharacterShowsTheCockpitAndPointsTheCamera) {
    ASSERT_TRUE(runTo(uCtrlPlayer::RespawnReEquip, 400));
    mpMade->endStep();
    mpMade->endStep();
    uWeapon* first = offer(0);
    // The grant is only noticed in this step: the weapon is stored, the request moves on to stage
    // 3 for the second weapon, and the other machines are told.
    mpMade->endStep();
    EXPECT_EQ(mpMade->mpReEquipWeapon[0], first);
    EXPECT_EQ(mpMade->mReEquipRno, 3u);
    ASSERT_GE(mpNetwork->getSentNum(), 2u);
    const u8* sent = mpNetwork->getSent(mpNetwork->getSentNum() - 1);
    EXPECT_EQ(cNetGameMessage::getKind(sent), uCtrlPlayer::kReEquipMessage);
    EXPECT_EQ(sent[44], sItemManager::TableWeapon);
    EXPECT_EQ(sent[45], 0);
    EXPECT_EQ(sent[46], 6);
    EXPECT_EQ(sent[47], 255);

    mpMade->endStep();
    // The second weapon's request starts with the full first wait again. No retry has been used,
    // so nothing is added.
    EXPECT_NEAR(mpMade->mReEquipTimer, 119.8796f, 1e-4f);
    uWeapon* second = offer(1);
    mpMade->endStep();
    EXPECT_EQ(mpMade->mpReEquipWeapon[1], second);
    ASSERT_TRUE(runTo(uCtrlPlayer::RespawnCreate, 3));
    EXPECT_EQ(mpNetwork->getAppError(), 0);

    // The death hid the cockpit's gauges, panels and reticle: the new character shows them again.
    sVelderMain::getInstance()->setStatusFlag(sVelderMain::StatusPlayerDead);
    mpMade->endStep();
    EXPECT_EQ(sVelderMain::getInstance()->mStatusFlag & sVelderMain::StatusPlayerDead, 0u);
    uCharacter* fresh = mpMade->mpChar;
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, mpOld);
    // The old character is on its way out but still readable here, which is why its state can be
    // compared after the replacement.
    EXPECT_NE(mpOld->getState(), cUnit::StateAlive);
    // A player of this machine gets at least 150 of protection. The puppet test expects less than
    // that for a character rebuilt from another machine.
    EXPECT_GE(fresh->mMutekiTimer, 150.0f);
    EXPECT_TRUE(nearVec(fresh->getPos(), ZeVector3(40.0f, 0.0f, -25.0f), 0.0f));
    EXPECT_EQ(fresh->mpWp[0], first);
    EXPECT_EQ(fresh->mpWp[1], second);
    EXPECT_FALSE(sVelderMain::getInstance()->mStatusFlag & uCtrlPlayer::kDeadStatus);
    // Creation and the return to the run step are separate end steps. The camera keeps no link to
    // the old character, as this second step points it at the new one.
    mpMade->endStep();
    EXPECT_EQ(mpMade->getStep(), uControl::StepRun);
    EXPECT_EQ(mpCam->mpModel, fresh);
    EXPECT_FALSE(mpCam->mCamInit);
}

TEST_F(RespawnTest, TheNewCharacterComesFromTheSessionsLoadoutAndItsArrivalIsHeard) {
    // The slot is refilled from the player's personal rule: model 1 is family 0x62, pattern 2 its kind.
    sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
    // This is a copy, so the edited rule has no effect until it is written back with
    // setPersonalRule.
    cPersonalRule rule = rules.getPersonalRule(u32(mpMade->mPlNo));
    rule.modelNo = 1;
    rule.patternNo = 2;
    rules.setPersonalRule(rule, u32(mpMade->mPlNo));
    // The slot starts out naming another class, so the class word checked below can only come from
    // the personal rule.
    mpSlot->mInfo.mClassWord = TestFighter::kClassId;
    mpMade->setRno(u32(uCtrlPlayer::RespawnCreate) << 8 | uControl::StepEnd);
    mpMade->endStep();
    // Model 1 gives 0x62 and pattern 2 goes into the low part, making 0x01620002. The class itself
    // is registered as 0x01620000, so the pattern plays no part in finding it.
    EXPECT_EQ(mpSlot->mInfo.mClassWord, 0x01620002u);
    const uCharacter* fresh = mpMade->mpChar;
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, mpOld);
    EXPECT_EQ(fresh->getClassInfo()->getId(), 0x01620000u);

    // Read after creation and before the closing step, so the one added request is known to come
    // from the return to play.
    const u32 heard = sVelderSound::spInstance->getRespawnSeReqNum();
    mpMade->endStep();
    EXPECT_EQ(mpMade->getStep(), uControl::StepRun);
    EXPECT_EQ(sVelderSound::spInstance->getRespawnSeReqNum(), heard + 1);
}

// The dead player's bounty of 30 is subtracted from the value of the player named in the slot,
// then cleared. 50 becomes 20, 10 would become -20 and is held at 0, and after the match's end
// neither number changes.
TEST_F(RespawnTest, UnderRule5TheBountyIsTakenFromTheNamedPlayersValue) {
    sNetRuleMediator& rules = *sNetRuleMediator::spInstance;
    rules.mSessionRule.gameRule = 5;
    sInfoManager& info = *sInfoManager::spInstance;
    const u32 bounty = sInfoManager::kBountyEntry;
    const u32 value = sInfoManager::kBountyValueEntry;
    const struct {
        const char* mpName;
        s8 mNamed;
        s32 mValue;
        u8 mIsFinished;
        s32 mValueAfter;
        s32 mBountyAfter;
    } cases[] = {
        {"the difference", 3, 50, 0, 20, 0},
        {"never below 0", 3, 10, 0, 0, 0},
        {"a value below 1 becomes 0", 3, -4, 0, 0, 0},
        {"nothing once the match is over", 3, 50, 1, 50, 30},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mpName);
        // Sets the respawn step back to its start, since the previous row has already gone past it
        // and the bounty is settled only on the first end step.
        mpMade->setRno(uControl::StepEnd);
        mpMade->mpChar->mStatus |= uCharacter::StatusDeathHandled;
        // The named player, 3, differs from the dying player, 0, so the bounty is read from entry
        // 0 and the value changed in entry 3.
        mpSlot->mInfo.mPlNo = row.mNamed;
        rules.mGameEnvironment.isGameFinished = row.mIsFinished;
        info.setBounty(bounty + 0, 30);
        info.setBounty(value + u32(row.mNamed), row.mValue);
        mpMade->endStep();
        EXPECT_EQ(info.getBounty(value + u32(row.mNamed)), row.mValueAfter);
        EXPECT_EQ(info.getBounty(bounty + 0), row.mBountyAfter);
    }
    info.setBounty(sInfoManager::kBountyEntryNum, 7);  // past the table: nothing stored
    EXPECT_EQ(info.getBounty(sInfoManager::kBountyEntryNum), 0);
    rules.mSessionRule.gameRule = 0;
    rules.mGameEnvironment.isGameFinished = 0;
    mpSlot->mInfo.mPlNo = 0;
}

TEST_F(PlayerControlTest, APuppetsDeathSendsNothingAndRebuildsItsCharacterHidden) {
    PlayerNetwork network;
    network.clearSent();
    cPlayer* remote = cPlayer::activate(1);
    ASSERT_NE(remote, nullptr);
    remote->mInfo = mpSlot->mInfo;
    auto* made = static_cast<uCtrlPlayer*>(uControl::create(uControl::TypePlayer));
    // Player 1 on machine 0 belongs to another machine, which is why bindThink brings a puppet
    // think here although the class word is the same as slot 0's.
    made->mPlNo = 1;
    remote->mpCtrlPl = made;
    made->createCharacters(false, nullptr, nullptr);
    made->bindThink();
    ASSERT_TRUE(sUnit::spInstance->addUnit(uControl::LinePlayerCtrl, made));
    ASSERT_NE(zeCast<PlPuppetThink>(made->mpThink), nullptr);
    EXPECT_EQ(made->mpThink->mMsgPlNo, 1);
    frame();
    EXPECT_EQ(made->mIsReady, 0);       // it waits for the first message
    EXPECT_EQ(made->mpLight, nullptr);  // a puppet has no light
    uCharacter* old = made->mpChar;
    ASSERT_TRUE(old->isPuppet());

    made->setStep(uControl::StepEnd);
    // One end step marks the death as handled and goes straight to creation: a puppet sends no
    // message, waits out no timer and asks for no weapons.
    made->endStep();
    EXPECT_TRUE(old->mStatus & uCharacter::StatusDeathHandled);
    EXPECT_EQ(network.getSentNum(), 0u);
    EXPECT_EQ(u8(made->getRno() >> 8), uCtrlPlayer::RespawnCreate);
    made->endStep();
    uCharacter* fresh = made->mpChar;
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    // The rebuilt puppet is hidden by its attribute bit while its draw switch stays on, so it
    // differs from a character hidden with the draw switch.
    EXPECT_FALSE(fresh->getAttr() & cUnit::AttrTrans) << "the draw flag";
    EXPECT_TRUE(fresh->isDrawEnable());
    EXPECT_TRUE(fresh->mMomentFlag & (1u << 20));
    EXPECT_EQ(fresh->mEndDisplay[0], 1);
    EXPECT_LT(fresh->mMutekiTimer, 150.0f);
    made->endStep();
    EXPECT_EQ(made->getStep(), uControl::StepRun);
}

TEST_F(PlayerControlTest, AStepUnderAimSwingsTheCameraAndTheScopeTakesTheAnaloguePad) {
    mpSlot->mInfo.mClassWord = kHumanCode;
    uCtrlPlayer* made = player();
    uCtrlCamera* cam = camera();
    frame();
    auto* human = zeCast<PlHuman>(made->mpChar);
    ASSERT_NE(human, nullptr);
    auto* think = zeCast<PlThink>(made->mpThink);
    ASSERT_NE(think, nullptr);

    const struct {
        PlThink::Step mStep;
        f32 mYaw;
    } steps[] = {
        {PlThink::StepLeft, -1.5707964f}, {PlThink::StepRight, 1.5707964f}, {PlThink::StepBack, 3.1415927f}};
    human->mAim = 1;
    for (const auto& row : steps) {
        think->mStep = row.mStep;
        // Put back before each row, so that finding the turn mode afterwards proves this row's
        // step started a swing.
        cam->mMode = uCtrlCamera::ModeFollow;
        made->thinkStep();
        EXPECT_EQ(cam->mMode, u32(uCtrlCamera::ModeTurn)) << int(row.mStep);
        EXPECT_FLOAT_EQ(cam->mRot.Time, 8.0f);
        // The camera stores the turn per frame, not the whole angle. A left step of -1.5707964
        // over 8 frames is about -0.19635 a frame, and multiplying back gives the yaw of the row.
        EXPECT_FLOAT_EQ(cam->mRot.Rad * 8.0f, row.mYaw);
        EXPECT_TRUE(human->mIsZoom);
    }
    EXPECT_EQ(human->mZoomCalls, 1u);  // switched on once
    think->mStep = PlThink::StepNone;
    // The aim is still on here, so the zoom goes off because the step has ended and not because
    // aiming stopped.
    made->thinkStep();
    EXPECT_FALSE(human->mIsZoom);
    human->mAim = 0;

    human->mScope = 1;
    mpSlot->mAnalogue[0] = 5;
    mpSlot->mAnalogue[1] = -7;
    // The threshold for the long hold: 12000 turns the zoom on and 11999, one below, turns it off
    // again in the next step.
    mpSlot->mPadHoldCount = 12000;
    made->thinkStep();
    EXPECT_EQ(cam->mScopeOffset[0], 12);  // 5 x 2.5, truncated
    // With its axis on, -7 × 3.0 would have given -21; the 0 shows that the axis switch is
    // honoured before the scale.
    EXPECT_EQ(cam->mScopeOffset[1], 0);   // its axis is off
    EXPECT_EQ(cam->mScopeValue[1], 0.75f);
    EXPECT_TRUE(human->mIsZoom);  // a long hold asks for the zoom
    mpSlot->mPadHoldCount = 11999;
    made->thinkStep();
    EXPECT_FALSE(human->mIsZoom);
}

}  // namespace
