// The controllers' unit messages: sending on this machine's player, queueing,
// picking and applying on a remote player's puppet, and a round trip between
// two machines in one process.
#include "CharacterServicesSupport.h"
#include "CharacterWorldSupport.h"
#include "GameRule.h"
#include "ModelJointSupport.h"
#include "NetMachines.h"
#include "NetReceive.h"
#include "RecordingNetwork.h"
#include "TwoMachineSupport.h"
#include "ZeRandom.h"
#include "cCharParam.h"
#include "cThinkNetPuppet.h"
#include "sItemManager.h"
#include "sNetRuleMediator.h"
#include "sVelderNetwork.h"
#include "uHuman.h"
#include "uNetMessage.h"
#include "uRigant.h"
#include "uShellModel.h"
#include "uShellModel0B.h"
#include "uWeapon.h"
#include "vdNetMessage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using M = cNetGameMessage;

// The test fighters carry this number and type, and the think classes below are registered under
// ids built from the same two bytes. Changing one side alone would leave a controller without the
// think that thinkOf and puppetOf expect.
constexpr u8 kNetId = 0xF2;
constexpr u8 kNetType = 0x00;
// Family, group, number and type take one byte each from the top down, so family f and group g
// give f << 24 | g << 16 | 0xF200.
constexpr u32 netThinkId(u32 family, u8 group) {
    return family << 24 | u32(group) << 16 | u32(kNetId) << 8 | kNetType;
}

/// This machine's player's think: requests the action it is given and reports
/// it as newly started.
class NetThinkPlayer : public cThink {
    ZE_CLASS(NetThinkPlayer, cThink)
public:
    // An action asked for with start is requested in one think only. The new-action flag is 1 in
    // that frame and 0 in the next, so the controller sees one start however long the action runs.
    bool think(uCharacter* character) override {
        mActReqFlag = mIsStarting ? 1 : 0;
        if (mIsStarting) {
            character->requestAction(mMode, mAction);
            mActKind = mCode;
        }
        // Cleared after the request; otherwise the controller would send a new action message in
        // every frame.
        mIsStarting = false;
        if (mIsReloading)
            character->mUCharFlag0 |= 1u << 25;
        // Written in every think, also with 0, so setting mCharge back to 0 ends the charge
        // request in the next frame.
        character->mChargeReq = mCharge;
        // Runs last, inside the think, for requests that have to be made within the frame. A shot
        // request, for example, is back at 0 once it has been sent, so setting it once before the
        // frames would not serve several of them.
        if (mOnThink)
            mOnThink();
        return true;
    }
    /// Starts (mode, action) with think action code `code` in the next frame.
    void start(u8 mode, u8 action, u8 code = 0) {
        // Takes effect in the next think, not at once; a second call before that frame replaces
        // the first.
        mMode = mode;
        mAction = action;
        mCode = code;
        mIsStarting = true;
    }

    u8 mMode = 0;
    u8 mAction = 0;
    u8 mCode = 0;
    bool mIsStarting = false;
    bool mIsReloading = false;  // the reload bit set while thinking
    u8 mCharge = 0;             // the charge request made while thinking
    // The tests capture their locals by reference here, so a test that runs more frames after a
    // case empties the hook first.
    std::function<void()> mOnThink;
};
ZE_CLASS_DEFINE_EX(NetThinkPlayer, cThink, Unit, netThinkId(uControl::FamilyPlayer, uCharacter::GroupHuman),
                   0)

class NetThinkPlayerMech : public NetThinkPlayer {
    ZE_CLASS(NetThinkPlayerMech, NetThinkPlayer)
};
// The mech's think is a class of its own because the group is part of the id: once the player sits
// in a mech, the think is looked up with the mech's group byte.
ZE_CLASS_DEFINE_EX(NetThinkPlayerMech, NetThinkPlayer, Unit,
                   netThinkId(uControl::FamilyPlayer, uCharacter::GroupMech), 0)

class NetThinkPuppet : public cThinkNetPuppet {
    ZE_CLASS(NetThinkPuppet, cThinkNetPuppet)
};
// Same bytes as the player's think except for the family, so one fighter gets this think on a
// remote machine and NetThinkPlayer on its own.
ZE_CLASS_DEFINE_EX(NetThinkPuppet, cThinkNetPuppet, Unit,
                   netThinkId(uControl::FamilyPuppet, uCharacter::GroupHuman), 0)

class NetThinkPuppetMech : public cThinkNetPuppet {
    ZE_CLASS(NetThinkPuppetMech, cThinkNetPuppet)
};
ZE_CLASS_DEFINE_EX(NetThinkPuppetMech, cThinkNetPuppet, Unit,
                   netThinkId(uControl::FamilyPuppet, uCharacter::GroupMech), 0)

/// A fighter whose height-keeping request the test names.
/// A weapon that binds without weapon data.
class NetWeapon : public uWeapon {
    ZE_CLASS(NetWeapon, uWeapon)
public:
    bool bindResources() override { return true; }
};
ZE_CLASS_DEFINE(NetWeapon, uWeapon, Unit)

class HeightFighter : public TestFighter {
public:
    // Holds for mode 0 and the one action named by the test; with 255, a number no test requests,
    // it answers false.
    bool isKeepHeightAction(u8 mode, u8 action) const override { return mode == 0 && action == mKeepAction; }
    u8 mKeepAction = 255;
};

/// One machine's unit manager, network system, item tables and network layer
/// module showing a two-member session; `enter` makes them the current ones.
struct Machine {
    // The singletons in place before are read into mpSaved first, as it is the first member. The
    // network system is built while this machine's module is current, and leave() at the end puts
    // the saved singletons back, so building a machine does not enter it.
    explicit Machine(s32 myIndex)
        : mpSaved{sUnit::spInstance, sNetwork::spInstance, sItemManager::spInstance},
          mpModule(std::make_unique<vdNet::Module>()) {
        // Four members: players 2 and 3 are third machines, whose damage reports reach the others too.
        netmessage::showSession(*mpModule, 4, myIndex, 0);
        mpUnits = std::make_unique<sUnit>();
        vdNet::ScopedModule scope(*mpModule);
        mpNet = std::make_unique<netmessage::RecordingNetwork>(myIndex);
        mpItems = std::make_unique<sItemManager>();
        leave();
    }
    // The units go first, while the network system still exists, and the network system goes
    // inside a scope of its own module, as it was built. leave() between the two drops the scope
    // of a machine that is still entered and restores the saved singletons.
    ~Machine() {
        mpUnits.reset();
        leave();
        vdNet::ScopedModule scope(*mpModule);
        mpNet.reset();
    }
    // Makes the unit manager, network system, item tables and module current until leave(). What
    // is not listed here, such as the player slots of cPlayer and mpMain with its score, is shared
    // by both machines.
    void enter() {
        sUnit::spInstance = mpUnits.get();
        sNetwork::spInstance = mpNet.get();
        sItemManager::spInstance = mpItems.get();
        mpScope = std::make_unique<vdNet::ScopedModule>(*mpModule);
    }
    void leave() {
        // Ends the module scope opened by enter(). It is harmless when none is open, which the
        // constructor and destructor rely on.
        mpScope.reset();
        sUnit::spInstance = mpSaved.mpUnits;
        sNetwork::spInstance = mpSaved.mpNet;
        sItemManager::spInstance = mpSaved.mpItems;
    }

    // Plain pointers without ownership: the saved objects belong to whoever set them up and are
    // only put back.
    struct Saved {
        sUnit* mpUnits;
        sNetwork* mpNet;
        sItemManager* mpItems;
    } mpSaved;
    std::unique_ptr<vdNet::Module> mpModule;
    std::unique_ptr<vdNet::ScopedModule> mpScope;  // while entered
    std::unique_ptr<sUnit> mpUnits;
    std::unique_ptr<netmessage::RecordingNetwork> mpNet;
    std::unique_ptr<sItemManager> mpItems;
};

/// A message block the tests write.
struct Message {
    // The block starts as zeros, and zero is a valid item index and a valid player number. The
    // fields that name a weapon, a lock target or an attacker are therefore set to the none value,
    // so that a test's message names nothing it did not write.
    Message(u32 kind, u32 slot, bool reliable = false, u32 subChannel = 0) : mBytes(M::kSize, 0) {
        M out = writer();
        out.setHeader(kind, subChannel, reliable);
        // Byte 0 is the group, byte 1 the item index of the ridden mech with 0xFF for none, bits
        // 16 to 18 the control kind, and the player slot starts at bit 19. Slot 1 thus adds
        // 0x80000.
        out.setU32(M::OffWord40,
                   uCharacter::GroupHuman | 0xFFu << 8 | uCharacter::ControlPlayer << 16 | slot << 19);
        out.setU8(M::OffMode, 0);
        out.setU8(M::OffAction, 0);
        for (u32 i = 0; i < 3; ++i)
            out.setU8(M::OffWeapon + i, M::kNone);
        for (u32 k = 0; k < 8; ++k)
            out.setU8(156 + k, M::kNone);
        out.setU8(66, M::kNone);
        out.setU8(44, 1);
    }
    // A view onto mBytes, not a copy: what is written through it is in the message at once, and it
    // must not be used longer than the message lives.
    M writer() { return M(mBytes.data()); }
    u8* data() { return mBytes.data(); }
    std::vector<u8> mBytes;
};

// Machine A is the sending side and owns player slot 0, machine B the receiving side with slot 1.
// A test enters a machine, builds fighters and controllers there, runs frames and leaves it again;
// net(), frame() and items() work on whichever machine is entered.
class NetControlTest : public TwoMachineTest<Machine> {
protected:
    /// A running fighter of the current machine with the test's class bytes.
    template <class T = TestFighter>
    T* fighter(u8 group = uCharacter::GroupHuman) {
        // Handed to the current machine's unit manager, which keeps it from then on; the returned
        // pointer is for looking and setting.
        auto* made = new T;
        made->mUCharFlag0 |= uCharacter::Flag0NoCull;
        EXPECT_TRUE(sUnit::spInstance->addUnit(kLine, made));
        // One frame lets the unit start up before its fields are written, so that its own start
        // does not overwrite them. The group, number and type have to be in place before
        // controller() is called, because they select the think.
        frame();
        made->mRno0 = uCharacter::RoutineUpdate;
        made->mGroup = group;
        made->mId = kNetId;
        made->mType = kNetType;
        made->mLife = 100.0f;
        made->mLifeMax = 100.0f;
        return made;
    }
    /// Machine B's controller of machine A's player, the one slot 0 routes to,
    /// with its first message seen.
    uCtrlPlayer* puppet(uCharacter* character) {
        uCtrlPlayer* made = controller(character, kSender);
        // The slot is what the network system looks in to find the controller of a message's
        // player. A later puppet() call replaces the earlier controller there.
        cPlayer::getSlot(kSender)->mpCtrlPl = made;
        // A controller normally becomes ready when it takes its first message; setting it here
        // lets a test begin in the middle of play. The routing test sets it back to 0 to watch the
        // change.
        made->mIsReady = 1;
        return made;
    }
    // Null when the think is of another class, so tests that follow the pointer assert on it where
    // the class is in question.
    static NetThinkPlayer* thinkOf(const uControl* made) { return zeCast<NetThinkPlayer>(made->mpThink); }
    static cThinkNetPuppet* puppetOf(const uControl* made) { return zeCast<cThinkNetPuppet>(made->mpThink); }
    sItemManager& items() { return *sItemManager::spInstance; }
    /// `message` as the current machine's layer receives it from the player it names (cut to `payload`
    /// bytes after the header when not -1); whether the receive-all handed it on.
    bool route(const u8* message, s32 payload = -1) {
        // A damage report comes from its attacker's machine, any other message from its player's.
        const u8 attacker = M::getU8(message, 66);
        // A report whose attacker byte is the none value, or any number past the players, counts
        // as coming from the player it names, through the -1.
        const bool isReport = M::getKind(message) == M::KindDamage && attacker < M::kPlayerNum;
        netmessage::queueReceived(vdNet::current(), message, isReport ? s32(attacker) : -1, payload);
        return net().receiveAll();
    }
    /// What arrived for player `player`, taken by `made` as its move takes it.
    void take(uControl* made, s32 player = kSender) { net().takeCharacterMessages(player, *made); }
    /// The message routed on the current machine, then one frame.
    bool deliver(Message& message) {
        // Routed before the frame because the controller collects its inbox in its own move; the
        // message therefore acts within this one frame.
        const bool routed = route(message.data());
        frame();
        return routed;
    }
    // The system timer is a float, but the small whole numbers used here are exact in it, so the
    // stamps read back can be compared for equality.
    void setClock(u32 clock) { mpMain->mSystemTimerVF = f32(clock); }
    /// The one message the current machine sent since the last clear; null and a
    /// failure otherwise.
    const u8* sentOne() {
        // The pointer leads into the network system's record of sent messages. A test that needs
        // the bytes after clearing the record or leaving the machine has to copy them.
        EXPECT_EQ(net().getSentNum(), 1u);
        return net().getSentNum() == 1 ? net().getSent(0) : nullptr;
    }
};

TEST_F(NetControlTest, TheMovementBlockNamesNoItemsForABareCharacterAndNormalisesTheDirection) {
    mpA->enter();
    TestFighter* body = fighter();
    body->mLife = 57.9f;
    body->mMoveVec = {0.0f, 0.0f, 0.0f};
    // Filled with 0xAA so that a field the packing leaves out shows up as a wrong value instead of
    // a plausible zero.
    std::vector<u8> block(M::kSize, 0xAA);
    sVelderNetwork::packState(block.data(), body);
    // Three weapon bytes of 0xFF followed by a charge byte of 0 read as 0x00FFFFFF in
    // little-endian order.
    EXPECT_EQ(M::getU32(block.data(), M::OffWeapon), 0x00FFFFFFu) << "no weapons, no charges";
    EXPECT_EQ(block[M::OffMoveByte0], 6);
    EXPECT_EQ(block[M::OffMoveByte1], M::kNone);
    // The life travels as a whole number, cut and not rounded: 57.9 goes out as 57.
    EXPECT_EQ(M::getU32(block.data(), M::OffLife), 57u);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(M::getS16(block.data(), M::OffMoveVec + 2 * i), 0) << i;

    struct Case {
        ZeVector3 dir;
        s16 expected[3];
    };
    // The direction is brought to length 1 and scaled by 32767, cut towards zero. (3, 0, 4) has
    // length 5, giving 0.6 and 0.8, so 19660.2 becomes 19660 and 26213.6 becomes 26213. A single
    // -0.5 becomes -1 and so -32767. The last vector is too short to be divided by its length and
    // comes out as 0.
    const Case cases[] = {{{3.0f, 0.0f, 4.0f}, {19660, 0, 26213}},
                          {{-0.5f, 0.0f, 0.0f}, {-32767, 0, 0}},
                          {{1.0e-8f, 0.0f, 0.0f}, {0, 0, 0}}};  // below 2^-23: not normalised
    for (const Case& c : cases) {
        body->mMoveVec = c.dir;
        sVelderNetwork::packMove(block.data(), body);
        for (u32 i = 0; i < 3; ++i)
            EXPECT_EQ(M::getS16(block.data(), M::OffMoveVec + 2 * i), c.expected[i]) << c.dir.x << " " << i;
    }

    // Status bits 9 and 23 travel as state-word bits 26 and 28; the stamp's bits stay.
    const u32 stamped = M::getWord40(block.data()) & M::WordStampMask;
    // Runs through both bits alone, together and absent, packing into the same block each time, so
    // a bit left over from the previous status would be seen.
    for (const u32 status :
         {0u, 1u << 9, u32(uCharacter::StatusAnchorPull), (1u << 9) | uCharacter::StatusAnchorPull}) {
        body->mStatus = status;
        sVelderNetwork::packMove(block.data(), body);
        const u32 word = M::getWord40(block.data());
        EXPECT_EQ((word & M::WordStatusBit9) != 0, (status & (1u << 9)) != 0) << status;
        EXPECT_EQ((word & M::WordHumanHook) != 0, (status & uCharacter::StatusAnchorPull) != 0) << status;
        EXPECT_EQ(word & M::WordStampMask, stamped) << status;
    }
    mpA->leave();
}

TEST_F(NetControlTest, TheQueueHolds128MessagesAndEmptiesOnlyWhenAllAreDone) {
    mpB->enter();
    uCtrlPlayer* remote = puppet(fighter());
    Message move(M::KindMove, kSender);
    // Fills the queue exactly; the next message has to be refused. A lost movement message is made
    // good by the next one and raises no error, while a lost death would leave the two machines
    // apart and sets the application error.
    for (u32 i = 0; i < uControl::kMessageNum; ++i)
        ASSERT_TRUE(remote->queueMessage(move.data())) << i;
    EXPECT_FALSE(remote->queueMessage(move.data()));
    EXPECT_FALSE(net().isAppError());
    Message death(M::KindDeath, kSender, true);
    EXPECT_FALSE(remote->queueMessage(death.data()));
    EXPECT_TRUE(net().isAppError());
    EXPECT_EQ(net().getAppError(), sVelderNetwork::AppErrorMessage);

    // One message not yet done keeps the whole queue.
    for (u32 i = 0; i < uControl::kMessageNum - 1; ++i)
        M(remote->getMessage(i)).setDone();
    remote->clearMessageQueue();
    EXPECT_EQ(remote->getMessageNum(), uControl::kMessageNum);
    M(remote->getMessage(uControl::kMessageNum - 1)).setDone();
    remote->clearMessageQueue();
    EXPECT_EQ(remote->getMessageNum(), 0u);
    mpB->leave();

    // A controller made offline has no blocks to copy into.
    uCtrlPlayer offline;
    EXPECT_FALSE(offline.queueMessage(move.data()));
}

TEST_F(NetControlTest, RoutingRefusesCutOwnAndUnknownSlotsAndWakesTheController) {
    mpB->enter();
    uCtrlPlayer* remote = puppet(fighter());
    remote->mIsReady = 0;
    Message move(M::KindMove, kSender);
    // The last length, 67, is one byte range short of what a movement message needs after its
    // header; a cut message must not even wake the controller.
    for (s32 payload : {0, 7, 8, 67})  // shorter than a movement message
        EXPECT_FALSE(route(move.data(), payload)) << payload;
    EXPECT_EQ(remote->mIsReady, 0);
    Message own(M::KindMove,
                kReceiver);  // no peer speaks for this machine's player
    EXPECT_FALSE(route(own.data()));
    // Slot 5 is outside the four-member session, so no controller can be meant.
    Message nobody(M::KindMove, 5);
    EXPECT_FALSE(route(nobody.data()));
    EXPECT_EQ(remote->getMessageNum(), 0u);

    // A sender's marks are not the receiver's.
    move.writer().setTaken();
    move.writer().setDone();
    EXPECT_TRUE(route(move.data()));
    EXPECT_EQ(remote->getMessageNum(), 0u) << "it waits for the controller's own move";
    take(remote);
    // Readiness comes with taking the message, not with its arrival.
    EXPECT_EQ(remote->mIsReady, 1);
    ASSERT_EQ(remote->getMessageNum(), 1u);
    EXPECT_FALSE(M::isTaken(remote->getMessage(0)));
    EXPECT_FALSE(M::isDone(remote->getMessage(0)));
    mpB->leave();
}

TEST_F(NetControlTest, ScoreMessagesAreRecordedWhenTheControllerTakesThemOnce) {
    mpB->enter();
    uCtrlPlayer* remote = puppet(fighter());
    cInfoGame& game = mpMain->game();
    const s32 deaths = game.mNetWork.dieCountPerson[kSender];
    Message die(M::KindDie, kSender, true);
    die.writer().setU8(104, M::kNone);
    ASSERT_TRUE(route(die.data()));
    // The death is counted while it is being taken from the inbox, before a frame has run, and is
    // marked done there so that the later picking does not count it again.
    take(remote);
    EXPECT_EQ(game.mNetWork.dieCountPerson[kSender], deaths + 1);
    ASSERT_EQ(remote->getMessageNum(), 1u);
    EXPECT_TRUE(M::isDone(remote->getMessage(0)));
    // A repeated call on the same bytes sees the done mark and reports that there was nothing to
    // handle.
    EXPECT_FALSE(remote->handleScoreMessage(remote->getMessage(0)));  // done already

    const struct {
        const char* mpName;
        u32 mKind;
        u32 mSubChannel;
        bool mIsHandled;
    } cases[] = {{"death", M::KindDie, 0, true},
                 {"give-up", M::KindGiveUp, 0, true},
                 {"side channel", M::KindDie, 1, false},
                 {"other kind", M::KindDeath, 0, false}};
    for (const auto& row : cases) {
        Message message(row.mKind, kSender, true, row.mSubChannel);
        EXPECT_EQ(remote->handleScoreMessage(message.data()), row.mIsHandled) << row.mpName;
        EXPECT_EQ(M::isDone(message.data()), row.mIsHandled) << row.mpName;
    }
    mpB->leave();
}

TEST_F(NetControlTest, ADeathOrAGiveUpReachesTheShownVersusMessagesAsTheFramesDeathReport) {
    mpB->enter();
    uCtrlPlayer* remote = puppet(fighter());
    uNetMessage versus;
    // A stack object lent to the network system, so the pointer is taken away again before the
    // test ends.
    net().mpNetMessage = &versus;
    // A death names its killer at 104, a given-up mech at 108.
    for (const auto& [kind, killerAt] : {std::pair{M::KindDie, 104u}, std::pair{M::KindGiveUp, 108u}}) {
        SCOPED_TRACE(int(kind));
        const auto die = [&](u8 killer, u32 cause) {
            // A death is accepted once per life. Clearing the mark makes every call of this helper
            // the death of a new life, so the outcome depends on the versus display alone.
            remote->mIsDeathRecorded = false;
            Message message(kind, kSender, true);
            message.writer().setU8(killerAt, killer);
            message.writer().setU32(M::OffPayload, cause);
            ASSERT_TRUE(route(message.data()));
            take(remote);
        };
        versus.mIsDeathPending = 0;
        net().mIsVersusMessageDisp = 0;
        die(kReceiver, 0x02500000);
        EXPECT_EQ(versus.mIsDeathPending, 0) << "versus messages not shown";
        net().mIsVersusMessageDisp = 1;
        die(kReceiver, 0x02500000);
        EXPECT_EQ(versus.mIsDeathPending, 1);
        EXPECT_EQ(versus.mDeathVictim, kSender);
        EXPECT_EQ(versus.mDeathKiller, kReceiver);
        EXPECT_EQ(versus.mDeathCause, 0x02500000);
        // Player 9 is outside the session, but that does not show yet: the report before is still
        // pending, and a pending report is not replaced. Only after the pending mark is cleared
        // does the same call go through, with the killer turned into none.
        die(9, 7);
        EXPECT_EQ(versus.mDeathKiller, kReceiver) << "the frame's first report stays";
        versus.mIsDeathPending = 0;
        die(9, 7);
        EXPECT_EQ(versus.mDeathKiller, M::kNone) << "a killer outside the session is none";
        EXPECT_EQ(versus.mDeathCause, 7);
    }
    net().mpNetMessage = nullptr;
    net().mIsVersusMessageDisp = 0;
    mpB->leave();
}

TEST_F(NetControlTest, PickingAppliesOneMainMessageAndTheNewestOfEachSideChannel) {
    mpB->enter();
    TestFighter* body = fighter();
    uCtrlPlayer* remote = puppet(body);
    // Builds a state message by life and clock. The life shows on the body whether the message was
    // applied, and the clock shows up as the last applied stamp.
    auto state = [](f32 life, u32 clock, bool reliable = true) {
        Message message(M::KindState, kSender, reliable);
        message.writer().setU32(M::OffLife, u32(s32(life)));
        message.writer().setU32(M::OffClock, clock);
        return message;
    };
    auto queue = [&](Message message) { ASSERT_TRUE(route(message.data())); };

    // Two reliable ones: the last.
    queue(state(10.0f, 50));
    queue(state(20.0f, 51));
    frame();
    EXPECT_EQ(body->mLife, 20.0f);
    EXPECT_EQ(remote->mLastActionTimeStamp, 51u);
    EXPECT_TRUE(M::isDone(remote->getMessage(0)) && M::isDone(remote->getMessage(1)));

    // Among unreliable ones the highest kind, and one older than the last applied
    // is dropped.
    Message charge(M::KindCharge, kSender);
    charge.writer().setU8(M::OffPayload, 2);
    charge.writer().setU32(M::OffClock, 60);
    // The state has the newer stamp, 61, but the charge message is of the higher kind and wins.
    // The last applied stamp becomes 60 accordingly, the state is lost, and the life stays at 20.
    queue(state(30.0f, 61, false));
    queue(charge);
    frame();
    EXPECT_EQ(body->mChargeReq, 2);
    EXPECT_EQ(body->mLife, 20.0f);
    // Stamped 59, one below the 60 applied last, so it is dropped and the stamp does not go
    // backwards.
    queue(state(40.0f, 59, false));
    frame();
    EXPECT_EQ(body->mLife, 20.0f) << "older than the last applied";
    EXPECT_EQ(remote->mLastActionTimeStamp, 60u);

    // A damage report is applied whatever its clock: a third machine's, of a hit with no attack record.
    mpB->mpNet->mPacketRTT[3] = 0.0f;
    Message damage(M::KindDamage, kSender);
    // Far below the last applied stamp of 60. It comes from another machine, and the last applied
    // stamp does not hold it back.
    damage.writer().setU32(M::OffClock, 1);
    damage.writer().setU32(M::OffAngle, 0xFFFFFFFF);
    damage.writer().setS16(64, 3);
    damage.writer().setU8(66, 3);
    queue(damage);
    frame();
    EXPECT_EQ(remote->mpThink->mIsDmgReqFromPuppet, 1);
    EXPECT_EQ(remote->mpThink->mDamageReq.mHitNo, 3u);

    // A death message chosen first is kept over a later reliable one.
    Message death(M::KindDeath, kSender, true);
    queue(death);
    queue(state(50.0f, 70));
    // Death and state are both in the queue for this frame. The rule that the last reliable
    // message decides gives way to the death, so the life of 50 does not arrive.
    frame();
    EXPECT_EQ(remote->getStep(), uControl::StepEnd);
    EXPECT_EQ(body->mLife, 20.0f);

    // Side channels: the newest of each.
    remote->setStep(uControl::StepRun);
    for (u32 part : {1u, 2u}) {
        Message parts(M::KindPartsBreak, kSender, true, 2);
        // The two messages carry part 1 and then part 2 on the same side channel. As the newest
        // one replaces the older, part 1 is not broken and part 2 is.
        parts.writer().setU32(M::OffPos, 1u << part);
        queue(parts);
    }
    frame();
    EXPECT_FALSE(body->mIsPartsBreakEnd[1]);
    EXPECT_TRUE(body->mIsPartsBreakEnd[2]);
    mpB->leave();
}

TEST_F(NetControlTest, AMessageActsOnceThoughNothingNewComesAfterIt) {
    mpB->enter();
    TestFighter* body = fighter();
    uCtrlPlayer* remote = puppet(body);
    // A death ends the puppet's run once: back in its run, as its respawn leaves it while its player still
    // waits to come back and sends nothing, it runs on.
    Message death(M::KindDeath, kSender, true);
    deliver(death);
    EXPECT_EQ(remote->getStep(), uControl::StepEnd);
    // The death message is still known to the controller at this point. If its done mark were not
    // honoured, one of the two frames below would end the run a second time.
    remote->setStep(uControl::StepRun);
    frame();
    frame();
    EXPECT_EQ(remote->getStep(), uControl::StepRun);
    // Nor does a state of the main channel, reliable or not, or of a side channel come back over the life as
    // it is now.
    for (const auto& [reliable, subChannel] :
         {std::pair{true, 0u}, std::pair{false, 0u}, std::pair{true, 1u}}) {
        SCOPED_TRACE(testing::Message() << reliable << " " << subChannel);
        Message state(M::KindState, kSender, reliable, subChannel);
        state.writer().setU32(M::OffLife, 30u);
        // The three messages share the stamp 100. An equal stamp is not an older one, so the
        // second and third are applied too.
        state.writer().setU32(M::OffClock, 100);
        deliver(state);
        EXPECT_EQ(body->mLife, 30.0f);
        // Changed by hand to a value the message does not carry: a message applied twice would
        // bring back 30.
        body->mLife = 80.0f;
        frame();
        EXPECT_EQ(body->mLife, 80.0f);
    }
    mpB->leave();
}

TEST_F(NetControlTest, AStateThatIsNoDeathShowsTheHiddenPuppetByItsDrawFlag) {
    const struct {
        const char* mpName;
        u8 mMode;
        bool mIsShown;
    } cases[] = {{"an action", 0, true}, {"a death", uCharacter::ModeDie, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        // The machine is entered afresh for each row and gets a new fighter, and puppet() then
        // points the slot at the new controller.
        mpB->enter();
        TestFighter* body = fighter();
        puppet(body);
        // The draw flag AttrTrans and the draw enable are separate. The puppet is hidden by the
        // flag, and the enable has to stay on throughout, which the check after the message
        // confirms.
        body->setTrans(false);  // as its respawn leaves it
        // Showing the puppet again also clears the first end-display entry; a message whose mode
        // is death leaves both as they are.
        body->mEndDisplay[0] = body->mEndDisplay[1] = 1;
        Message state(M::KindState, kSender, true);
        state.writer().setU8(M::OffMode, c.mMode);
        state.writer().setU32(M::OffLife, 30u);
        deliver(state);
        EXPECT_EQ((body->getAttr() & cUnit::AttrTrans) != 0, c.mIsShown);
        EXPECT_TRUE(body->isDrawEnable());
        EXPECT_EQ(body->mEndDisplay[0], c.mIsShown ? 0 : 1);
        mpB->leave();
    }
}

/// A weapon-class fighter that records its fox-team mark.
class MarkedWeapon : public TestFighter {
public:
    // Makes the fighter count as a weapon, so it can be put into a weapon slot and released as
    // one.
    u8 getClassGroup() const override { return GroupWeapon; }
    void setFoxMark(bool on) override { mIsFoxMark = on; }
    bool mIsFoxMark = false;
};

TEST_F(NetControlTest, TheWeaponsAFoxTeamPlayerDropsAreMarkedAndHiddenByTheirDrawFlag) {
    sNetRuleMediator rules;
    // The mark depends on three values together: the rule, the fox team of the session, and the
    // team in the record of the player whose weapons are released. The rows change the last one.
    rules.mSessionRule.gameRule = kRuleFox;
    rules.mSessionRule.foxTeam = 1;
    const struct {
        const char* mpName;
        s32 mTeam;
        bool mIsFox;
    } cases[] = {{"the fox team", 1, true}, {"another team", 2, false}};
    mpB->enter();
    TestFighter* body = fighter();
    uCtrlPlayer* remote = puppet(body);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mpName);
        cPersonalRule record = rules.getPersonalRule(u32(kSender));
        record.teamKind = c.mTeam;
        rules.setPersonalRule(record, u32(kSender));
        auto* weapon = fighter<MarkedWeapon>(uCharacter::GroupWeapon);
        body->mpWp[0] = weapon;
        // Empties the slot in both rows. For the fox team the weapon is marked and its AttrTrans
        // flag is cleared, while the draw enable stays on in both rows.
        remote->releaseWeapons();
        EXPECT_EQ(body->mpWp[0], nullptr);
        EXPECT_EQ(weapon->mIsFoxMark, c.mIsFox);
        EXPECT_EQ((weapon->getAttr() & cUnit::AttrTrans) == 0, c.mIsFox) << "the draw flag";
        EXPECT_TRUE(weapon->isDrawEnable());
    }
    mpB->leave();
}

TEST_F(NetControlTest, AfterADeathOnlyScoreKindsMayComeReliably) {
    mpB->enter();
    TestFighter* body = fighter();
    uCtrlPlayer* remote = puppet(body);
    Message die(M::KindDie, kSender, true);
    // The life of 0 is applied with the death, and it has to be still 0 after the refused state
    // below.
    die.writer().setU32(M::OffLife, 0u);
    deliver(die);
    EXPECT_TRUE(remote->mIsDieReceived);
    EXPECT_EQ(body->mLife, 0.0f);
    Message giveUp(M::KindGiveUp, kSender, true);
    // A give-up is a score kind and may follow a death without an error.
    deliver(giveUp);
    EXPECT_FALSE(net().isAppError());
    Message state(M::KindState, kSender, true);
    state.writer().setU32(M::OffLife, 70u);
    // A reliable state after a death contradicts it, so it sets the application error and the 70
    // is not applied. A respawn would have to clear mIsDieReceived first, as later tests do by
    // hand.
    deliver(state);
    EXPECT_TRUE(net().isAppError());
    EXPECT_EQ(net().getAppError(), sVelderNetwork::AppErrorMessage);
    EXPECT_EQ(body->mLife, 0.0f);
    mpB->leave();
}

/// A fighter that records the pick-up hook and has eight parts.
class ProbeFighter : public TestFighter {
public:
    void onNetPickUp(cUnit* item) override { mpPicked = item; }
    // Eight parts make 0 to 7 the valid part numbers, so part 8 is the first one a message may not
    // name.
    u32 getPartsNum() const override { return 8; }
    cUnit* mpPicked = nullptr;
};

// Each row sends one message kind to the same puppet and looks at what it leaves behind. The rows
// share the body, the think and the weapon, so the loop puts back what a row may have changed
// before it builds the next message.
TEST_F(NetControlTest, EachKindActsOnThePuppetAsItsTableSays) {
    mpB->enter();
    mpB->mpNet->mPacketRTT[3] = 0.0f;  // the damage's attacker has a good link
    ProbeFighter* body = fighter<ProbeFighter>();
    uCtrlPlayer* remote = puppet(body);
    cThinkNetPuppet* think = puppetOf(remote);
    ASSERT_NE(think, nullptr);
    // The hit rows write through the damage information, which has to exist before a message
    // arrives.
    ASSERT_TRUE(body->mHit.init(body, 1, true));
    auto* weapon = fighter<NetWeapon>(uCharacter::GroupWeapon);
    cWeaponParam param{};
    // The death row sends 80 bullets for this weapon, which are cut to the 50 allowed here. The
    // load follows the same number and is not cut to BulletReload.
    param.BulletMax = 50;
    param.BulletReload = 10;
    weapon->mpParam = &param;
    ASSERT_TRUE(items().setItem(sItemManager::TableWeapon, 4, weapon));
    auto* mech = fighter<TestMech>(uCharacter::GroupMech);
    mech->mId = 0x33;  // no player's mech
    ASSERT_TRUE(items().setItem(sItemManager::TableMech, 3, mech));
    // Half a second of round trip makes player 2's link a poor one, used by the row whose damage
    // has to be ignored.
    mpB->mpNet->mPacketRTT[2] = 0.5f;
    // Player 3 of a third machine hits the puppet with a gun whose shots carry network object 7.
    cPlayer::activate(3);
    TestFighter* shooter = fighter();
    cPlayer::getSlot(3)->mpCtrlPl = controller(shooter, 3);
    auto* gun = fighter<NetWeapon>(uCharacter::GroupWeapon);
    // A damage report names the attacking shot by its network object, and the attacker must carry
    // a weapon with that object. The damage row therefore uses the same 7.
    gun->mNetEntry[0] = 7;
    gun->mNetEntryNum = 1;
    shooter->mpWp[0] = gun;

    const struct {
        const char* mpName;
        u32 mKind;
        bool mIsReliable;
        std::function<void(M&)> mWrite;
        std::function<void()> mCheck;
    } cases[] = {
        {"movement", M::KindMove, false,
         [](M& m) {
             m.setVector(M::OffPos, {10.0f, 20.0f, 30.0f});
             // The direction comes as 16-bit numbers and is divided by 32767, so 16384 becomes a
             // little over a half and -32767 exactly -1.
             m.setS16(M::OffMoveVec, 16384);
             m.setS16(M::OffMoveVec + 4, -32767);
         },
         [&] {
             EXPECT_EQ(body->getPos().z, 30.0f);
             EXPECT_NEAR(body->mMoveVec.x, 16384.0f / 32767.0f, 1e-6f);
             EXPECT_EQ(body->mMoveVec.z, -1.0f);
         }},
        {"action", M::KindAction, false,
         [](M& m) {
             m.setU8(M::OffMode, 0);
             m.setU8(M::OffAction, 3);
             m.setU32(M::OffLife, 64u);
         },
         [&] {
             EXPECT_EQ(body->mActReqNo, 0x0300);
             EXPECT_EQ(body->mLife, 64.0f);
         }},
        {"refused kind 4", 4, false, [](M& m) { m.setU32(M::OffLife, 1u); },
         [&] { EXPECT_NE(body->mLife, 1.0f); }},
        {"refused kind 33", 33, false, [](M& m) { m.setU32(M::OffLife, 1u); },
         [&] { EXPECT_NE(body->mLife, 1.0f); }},
        {"refused kind 40", 40, false, [](M& m) { m.setU32(M::OffLife, 1u); },
         [&] { EXPECT_NE(body->mLife, 1.0f); }},
        {"charge", M::KindCharge, false, [](M& m) { m.setU8(M::OffPayload, 3); },
         [&] { EXPECT_EQ(body->mChargeReq, 3); }},
        {"reload state", M::KindReloadState, false, [](M& m) { m.setU8(M::OffPayload, 1); },
         [&] { EXPECT_TRUE(body->mUCharFlag0 & (1u << 25)); }},
        {"hit", M::KindHit, true,
         [](M& m) {
             // Mode 3 is set together with the hit. The offset is the payload's second 16-bit
             // number, the y of the damage direction, and 32767 there stands for 1.
             m.setU8(M::OffMode, 3);
             m.setS16(M::OffPayload + 2, 32767);
             m.setU32(108, 0x1234);
         },
         [&] {
             EXPECT_EQ(body->mHit.mpDmgInfo->DmgVec.y, 1.0f);
             EXPECT_EQ(body->mHit.mpDmgInfo->Attribute, 0x1234u);
         }},
        {"thrown out", M::KindThrownOut, true, [](M&) {},
         [&] { EXPECT_EQ(think->mActKind, cThinkNetPuppet::CodeThrownOut); }},
        {"give up", M::KindGiveUp, true, [](M&) {},
         [&] { EXPECT_EQ(think->mActKind, cThinkNetPuppet::CodeGiveUp); }},
        {"leave", M::KindLeave, true, [](M&) {},
         [&] { EXPECT_EQ(think->mActKind, cThinkNetPuppet::CodeLeave); }},
        {"take", M::KindTake, true,
         [](M& m) {
             // The item is named by table and index. The puppet hands the weapon found there to
             // the pick-up hook, so a wrong table would give null.
             m.setU8(M::OffPayload, sItemManager::TableWeapon);
             m.setU8(101, 4);
         },
         [&] {
             EXPECT_EQ(think->mActKind, cThinkNetPuppet::CodeTake);
             EXPECT_EQ(body->mpPicked, weapon);
         }},
        {"item get", M::KindItemGet, false, [](M&) {}, [&] { EXPECT_EQ(think->mSmoothWindow, 0u); }},
        {"give flag", M::KindFlag19, false, [](M&) {}, [&] { EXPECT_TRUE(body->mUCharFlag0 & (1u << 19)); }},
        {"parts", M::KindPartsBreak, true, [](M& m) { m.setU32(M::OffPos, 0x81); },
         [&] {
             EXPECT_TRUE(body->mIsPartsBreakReq[0] && body->mIsPartsBreakEnd[7]);
             EXPECT_FALSE(body->mIsPartsBreakEnd[1]);
         }},
        {"weapons", M::KindWeapons, true,
         [](M& m) {
             // Bytes 45, 47 and 49 name the weapons for slots 0, 1 and 7. Index 4 is given twice,
             // for slots 0 and 7, and one weapon can hang in one slot only, so the check accepts
             // either of the two.
             m.setU8(45, 4);
             m.setU8(47, M::kNone);
             m.setU8(49, 4);
         },
         [&] {
             // The puppet's think puts the named weapons into slots 0 and 7 and forgets them.
             EXPECT_TRUE(body->mpWp[0] == weapon || body->mpWp[7] == weapon);
             EXPECT_EQ(body->mpWp[1], nullptr);
             EXPECT_EQ(think->mpPendingWeapon[0], nullptr);
             EXPECT_EQ(think->mpPendingWeapon[2], nullptr);
         }},
        {"mech takes a weapon", M::KindMechWeapon, true,
         [](M& m) {
             // Byte 45 names the mech, 47 the weapon and 48 the slot. The mech is nobody's body
             // here; the message acts on the item and not on the puppet.
             m.setU8(45, 3);
             m.setU8(47, 4);
             m.setU8(48, 2);
         },
         [&] { EXPECT_EQ(mech->mpWp[2], weapon); }},
        {"place", M::KindPlace, true,
         [](M& m) {
             m.setVector(M::OffPayload, {5.0f, 6.0f, 7.0f});
         },
         [&] {
             EXPECT_EQ(body->getPos().x, 5.0f);
             EXPECT_EQ(body->mActReqNo, 27 << 8 | 2);
         }},
        {"damage", M::KindDamage, false,
         [](M& m) {
             m.setVector(M::OffPos, {0.0f, 0.0f, -3.0f});
             m.setU32(M::OffAngle, 7);
             // The top bits of a hit id, from bit 27 on, hold the number of the player who drew
             // it. It has to be the attacker, 3, as in byte 66.
             m.setU32(60, 99 | 3u << 27);  // an id player 3 drew
             m.setS16(64, 5);
             m.setU8(66, 3);
             m.setU8(67, 9);
         },
         [&] {
             const cThink::DamageRequest& request = remote->mpThink->mDamageReq;
             EXPECT_EQ(remote->mpThink->mIsDmgReqFromPuppet, 1);
             EXPECT_EQ(request.mVector.z, -3.0f);
             EXPECT_EQ(request.mWord0, 7u);
             EXPECT_EQ(request.mWord1, 99u | 3u << 27);
             EXPECT_EQ(request.mHitNo, 5u);
             EXPECT_EQ(request.mByte0, 3);
             EXPECT_EQ(request.mByte1, 9);
         }},
        {"damage over a poor link", M::KindDamage, false,
         [](M& m) {
             m.setS16(64, 6);
             // Player 2 is the attacker with the slow link, so the report is dropped and no damage
             // request is left in the think.
             m.setU8(66, 2);
         },
         [&] { EXPECT_EQ(remote->mpThink->mIsDmgReqFromPuppet, 0); }},
        {"death", M::KindDeath, true,
         [](M& m) {
             // Byte OffWeapon names the weapon whose bullets are set, and the payload their
             // number. The death then ends the controller's run, which the loop starts again for a
             // following row.
             m.setU8(M::OffWeapon, 4);
             m.setU16(M::OffPayload, 80);
         },
         [&] {
             EXPECT_EQ(weapon->mBulletMax, 50);
             EXPECT_EQ(weapon->mBulletNum, 50);
             EXPECT_EQ(remote->getStep(), uControl::StepEnd);
         }},
    };
    for (const auto& row : cases) {
        remote->setStep(uControl::StepRun);
        // Cleared for each row, because after a received death the reliable kinds in the rows
        // below it would raise an error instead of acting.
        remote->mIsDieReceived = false;
        body->mLife = 100.0f;
        body->mRno1 = 0;
        Message message(row.mKind, kSender, row.mIsReliable);
        M writer = message.writer();
        // The constructor leaves the life at 0, which would reach the body along with the action
        // or state; 100 keeps the body alive unless the row writes something else.
        writer.setU32(M::OffLife, 100u);
        row.mWrite(writer);
        deliver(message);
        row.mCheck();
        SCOPED_TRACE(row.mpName);
    }
    // Player slots are shared between the machines and the tests, so the third player's controller
    // is taken out of its slot again.
    cPlayer::getSlot(3)->mpCtrlPl = nullptr;
    mpB->leave();
}

TEST_F(NetControlTest, OutOfRangeIndicesRefuseTheWholeMessage) {
    mpB->enter();
    ProbeFighter* body = fighter<ProbeFighter>();
    uCtrlPlayer* remote = puppet(body);
    const struct {
        const char* mpName;
        u32 mKind;
        u32 mOffset;
        u32 mValue;  // u8 unless mIsWord
        bool mIsWord;
    } cases[] = {
        {"weapon item index", M::KindAction, 88, 128, false},
        {"weapon item index 200", M::KindMove, 90, 200, false},
        {"drop slot", M::KindWeaponDrop, 46, 8, false},
        {"drop item index", M::KindWeaponDrop, 45, 130, false},
        {"mech weapon slot", M::KindMechWeapon, 48, 9, false},
        {"take item kind", M::KindTake, 100, 7, false},
        {"part past the parts", M::KindPartsBreak, 44, 1u << 8, true},
        {"lock player", M::KindShot, 150, 16, false},
        {"lock item kind", M::KindShotState, 149, 9, false},
        {"anchor target kind", M::KindAnchor, 128, 9, true},
        {"anchor player", M::KindAnchor, 132, 16, false},
        {"damage player", M::KindDamage, 66, 17, false},
        {"weapons index", M::KindWeapons, 47, 140, false},
    };
    for (const auto& row : cases) {
        Message message(row.mKind, kSender, true);
        M writer = message.writer();
        // The life is a valid field in a message that is refused. Were it applied before the bad
        // index was noticed, the body would read 5 instead of 100.
        writer.setU32(M::OffLife, 5u);
        // A lock pair whose second byte is 255 names a player, otherwise an item by kind and
        // index. Writing 0 here turns pair 1 into an item pair, so the kind 9 at byte 149 is
        // looked at; pair 2 remains a player pair for the row with player 16.
        if (row.mKind == M::KindShot || row.mKind == M::KindShotState)
            writer.setU8(157, 0);
        // Written before the row's own value: the row on the target kind overwrites it with 9, and
        // the row on the player keeps it and spoils only the player number.
        if (row.mKind == M::KindAnchor)
            writer.setU32(128, 6);
        if (row.mIsWord)
            writer.setU32(row.mOffset, row.mValue);
        else
            writer.setU8(row.mOffset, u8(row.mValue));
        EXPECT_FALSE(remote->applyMessage(message.data())) << row.mpName;
        EXPECT_EQ(body->mLife, 100.0f) << row.mpName;
    }
    // A position that is no number is refused too.
    Message move(M::KindMove, kSender);
    // A position that is not a number would spread through every later calculation of the body, so
    // it is refused like a bad index. The y alone is spoiled here.
    move.writer().setF32(M::OffPos + 4, std::nanf(""));
    EXPECT_FALSE(remote->applyMessage(move.data()));
    mpB->leave();
}

// A joint is named by its number in the model's table, not by its place in the joint array. Number
// 10 can therefore exist in a model of 4 joints and be missing from one of 24.
TEST_F(NetControlTest, ALockedBombTakesJointTenOnlyWhenItsModelHasThatNumber) {
    mpB->enter();
    ProbeFighter* body = fighter<ProbeFighter>();
    uCtrlPlayer* remote = puppet(body);
    TestFighter* bomb = fighter();
    ASSERT_TRUE(items().setItem(sItemManager::TableBomb, 7, bomb));
    const struct {
        const char* mpName;
        u32 mJointNum;
        u8 mEntry;  // the array entry the model's table gives number 10
        s16 mJoint;
    } cases[] = {
        {"numbered past the joint count", 4, 2, 10},
        {"numbered as its entry", 24, 10, 10},
        {"not in the table", 24, uModel::kNoJoint, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mpName);
        // Static, so the table remains valid after the loop body and the test have ended.
        static u8 map[256];
        // Joints map to themselves except the one at mEntry, which only number 10 shall reach.
        // With 4 joints and entry 2, numbers 0, 1 and 3 stay, 10 leads to 2, and all others have
        // no joint.
        for (u32 i = 0; i < 256; ++i)
            map[i] = i < row.mJointNum && i != row.mEntry ? u8(i) : uModel::kNoJoint;
        map[10] = row.mEntry;
        giveModelJoints(*bomb, row.mJointNum);
        setModelJointMap(*bomb, map);
        Message message(M::KindShot, kSender);
        // Bytes 148 and 156 are the first and second half of lock pair 0, so table and index
        // together name the bomb entered above.
        message.writer().setU8(148, sItemManager::TableBomb);
        message.writer().setU8(156, 7);
        // Neither of the expected results, 10 and 0, so the joint compared below must have been
        // written by this message. When the model lacks number 10, joint 0 is taken and the lock
        // still stands.
        body->mMultiLockJntNo[0][0] = -1;
        ASSERT_TRUE(remote->applyMessage(message.data()));
        EXPECT_EQ(body->mpMultiLockTarget[0][0], bomb);
        EXPECT_EQ(body->mMultiLockJntNo[0][0], row.mJoint);
    }
    mpB->leave();
}

// Unlike the lock on a bomb, an anchor has no joint to fall back on: if the target's table lacks
// the number, the whole message is refused. A number past the joint count is still good when the
// table has it.
TEST_F(NetControlTest, AnAnchorMessageIsRefusedOnlyWhenTheTargetsModelHasNoJointOfItsNumber) {
    mpB->enter();
    ProbeFighter* body = fighter<ProbeFighter>();
    uCtrlPlayer* remote = puppet(body);
    auto* weapon = fighter<NetWeapon>(uCharacter::GroupWeapon);
    ASSERT_TRUE(items().setItem(sItemManager::TableWeapon, 4, weapon));
    const struct {
        const char* mpName;
        u32 mJointNum;
        u8 mNumber;
        u8 mEntry;
        bool mIsTaken;
    } cases[] = {
        {"numbered past the joint count", 4, 20, 2, true},
        {"numbered as its entry", 24, 5, 5, true},
        {"not in the table", 24, 5, uModel::kNoJoint, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mpName);
        static u8 map[256];
        for (u32 i = 0; i < 256; ++i)
            map[i] = i < row.mJointNum && i != row.mEntry ? u8(i) : uModel::kNoJoint;
        // Set after the loop, so it also replaces the identity entry. In the last row number 5 is
        // below the 24 joints, and this line is what makes it missing.
        map[row.mNumber] = row.mEntry;
        giveModelJoints(*weapon, row.mJointNum);
        setModelJointMap(*weapon, map);
        Message message(M::KindAnchor, kSender, true);
        M writer = message.writer();
        // The target's kind is at 128, its item index at 132 and the joint number at 133.
        writer.setU32(128, sItemManager::TableWeapon);
        writer.setU8(132, 4);
        writer.setU8(133, row.mNumber);
        EXPECT_EQ(remote->applyMessage(message.data()), row.mIsTaken);
    }
    mpB->leave();
}

TEST_F(NetControlTest, TenThousandRandomMessagesNeverReachOutsideTheirTables) {
    mpB->enter();
    ProbeFighter* body = fighter<ProbeFighter>();
    ASSERT_TRUE(body->mHit.init(body, 1, true));
    uCtrlPlayer* remote = puppet(body);
    // A fixed seed makes every run send the same ten thousand messages, so a failure reported with
    // its number can be repeated.
    ZeRandom random(0x5EED);
    u32 accepted = 0;
    for (u32 i = 0; i < 10000; ++i) {
        Message message(0, kSender);
        for (u8& byte : message.mBytes)
            byte = u8(random.next());
        M writer = message.writer();
        // Written over the random bytes so that kinds 0 to 63 and the four sub-channels are gone
        // through evenly. Left random, many messages would be turned away at the header and would
        // not reach the field handling.
        writer.setControl(M::DestCharacter, i % 64, (i / 64) % 4, i % 3 == 0);
        // The slot bits are forced to the sender, because a message for another slot would not be
        // handed to this puppet.
        const u32 word = writer.getU32(M::OffWord40) & ~(0xFu << M::WordSlotShift);
        writer.setU32(M::OffWord40, word | u32(kSender) << M::WordSlotShift);
        // Half of the messages get a matching group; the other half keeps a random one, which also
        // tries the handling of a changed body.
        if (i % 2)
            writer.setU8(M::OffGroup, uCharacter::GroupHuman);
        const u32 kind = i % 64;
        const bool routed = route(message.data());
        // These kinds have to be refused at routing whatever the rest of the message holds.
        if (kind == 4 || kind == 33 || kind > 35) {
            EXPECT_FALSE(routed) << i;
        }
        accepted += routed;
        if (i % 8 == 7) {
            frame();
            // A random death ends the run and a received one turns later reliable messages into
            // errors. Both are undone every eight messages, so that the following ones are still
            // applied.
            remote->setStep(uControl::StepRun);
            remote->mIsDieReceived = false;
            remote->mpChar = body;  // a followed ride may have moved the character on
        }
    }
    EXPECT_GT(accepted, 0u);
    // The item tables of machine B are empty, so no index, valid or not, can name a weapon; a
    // filled slot would mean that something outside the tables had been read.
    for (u32 slot = 0; slot < uCharacter::kWeaponSlotNum; ++slot)
        EXPECT_EQ(body->mpWp[slot], nullptr);
    mpB->leave();
}

TEST_F(NetControlTest, SmoothingWindowsFollowTheArrivalTimesAndTheGlideLeft) {
    mpB->enter();
    TestFighter* body = fighter();
    uCtrlPlayer* remote = puppet(body);
    cThinkNetPuppet* think = puppetOf(remote);
    body->requestAction(0, 3);  // a smoothed action
    // Arriving at local frame `now`; the sender's stamps only count up by one, so only the arrival times
    // count.
    u32 stamp = 6;
    // Stamps rise by one while the arrival clock jumps, so a window computed from the stamps would
    // come out different from the expected ones.
    auto move = [&](u32 now) {
        setClock(now);
        Message message(M::KindMove, kSender);
        message.writer().setU32(M::OffClock, ++stamp);
        message.writer().setVector(M::OffPos, {f32(now), 0.0f, 0.0f});
        deliver(message);
        return think->mSmoothWindow;
    };
    // There is no earlier arrival to measure from, so the window takes its upper limit of 60
    // frames.
    EXPECT_EQ(move(1000), 60u);
    EXPECT_EQ(think->mSenderClock, 7u);
    EXPECT_EQ(think->mTargetPos.x, 1000.0f);
    EXPECT_NE(body->getPos().x, 1000.0f) << "a smoothed position goes to the think";
    // The item message puts the window back to 0 and arrives at clock 1000 too, from which the
    // next gap is counted.
    Message reset(M::KindItemGet, kSender);
    reset.writer().setU32(M::OffClock, ++stamp);
    deliver(reset);
    EXPECT_EQ(think->mSmoothWindow, 0u);
    // The gap of 3 frames is raised to the lower limit of 10. The next one, from 1003 to 1030, is
    // 27 and is used as it is.
    EXPECT_EQ(move(1003), 10u);
    EXPECT_EQ(move(1030), 27u);
    // The gap is only 5, but the glide begun with 27 frames has run for one and has 26 left. The
    // window does not fall below that, so the puppet does not rush to the new position.
    EXPECT_EQ(move(1035), 26u) << "the whole frames the glide still has";
    // A gap of 165 is cut to the upper limit of 60.
    EXPECT_EQ(move(1200), 60u);
    // Runs the glide to its end, so that the next window comes from the arrival gap of 30 alone.
    while (think->mRemainFrames > 0.0f)
        frame();
    EXPECT_EQ(move(1230), 30u) << "a finished glide holds nothing";
    // While the player waits to be reborn nothing is smoothed: the window is 0 and the position is
    // set at once, without passing through the think's target.
    remote->mIsRebornWaiting = true;
    EXPECT_EQ(move(1240), 0u);
    EXPECT_EQ(body->getPos().x, 1240.0f);
    mpB->leave();
}

TEST_F(NetControlTest, PositionRulesKeepHeightOrPosition) {
    mpB->enter();
    auto* body = fighter<HeightFighter>();
    body->mKeepAction = 50;  // no smoothed action
    uCtrlPlayer* remote = puppet(body);
    // None of its coordinates equals that of the position set on the body, so each axis tells by
    // itself whether it was taken over.
    const ZeVector3 sent(10.0f, 20.0f, 30.0f);
    auto message = [&](u32 kind, u8 action) {
        Message out(kind, kSender);
        out.writer().setVector(M::OffPos, sent);
        out.writer().setVector(M::OffAngle, {0.0f, 1.0f, 0.0f});
        out.writer().setU8(M::OffAction, action);
        return out;
    };
    body->requestAction(0, 50);
    body->setPos({1.0f, 2.0f, 3.0f});
    // The body is in action 50, for which it asks to keep its height. Of (10, 20, 30) it takes x
    // and z and keeps its own y of 2; the action message sent afterwards sets all three.
    Message move = message(M::KindMove, 50);
    deliver(move);
    EXPECT_TRUE(nearVec(body->getPos(), {10.0f, 2.0f, 30.0f}, 1e-4f))
        << "a movement message keeps the height";
    Message state = message(M::KindAction, 50);
    deliver(state);
    EXPECT_TRUE(nearVec(body->getPos(), sent, 1e-4f));

    // Status bit 21 keeps position and orientation.
    body->setPos({1.0f, 2.0f, 3.0f});
    body->setAngle({});
    // With this bit on the puppet's body neither the position nor the angle of a message is
    // applied. The same message kind turns the body again as soon as the bit is gone.
    body->mStatus |= 1u << 21;
    Message kept = message(M::KindAction, 3);
    deliver(kept);
    EXPECT_TRUE(nearVec(body->getPos(), {1.0f, 2.0f, 3.0f}, 1e-4f));
    EXPECT_NEAR(body->getAngle().y, 0.0f, 1e-5f);
    body->mStatus &= ~(1u << 21);
    Message turned = message(M::KindAction, 3);
    deliver(turned);
    EXPECT_NEAR(body->getAngle().y, 1.0f, 1e-5f);
    (void)remote;
    mpB->leave();
}

TEST_F(NetControlTest, ThePuppetDrawsTheSendersRandomNumbers) {
    mpB->enter();
    TestFighter* body = fighter();
    puppet(body);
    cTinyRandom sender;
    sender.mSeed = 0x1234567;
    Message message(M::KindAction, kSender);
    // The puppet takes over the sender's seed with the action, so both draw the same numbers as
    // long as they draw equally often. One extra draw on the puppet before the comparison would
    // shift the whole row.
    message.writer().setU32(M::OffKeySeed, sender.mSeed);
    deliver(message);
    for (u32 i = 0; i < 3; ++i)
        EXPECT_EQ(body->getRandom(), sender.next()) << i;
    mpB->leave();
}

/// A human whose warp angle and state hook the test sets and reads.
class WarpHuman : public uHuman {
public:
    bool bindResources() override { return true; }  // no human resources here
    // The getter, the setters and the hook counter stand in for what a real human does with the
    // angle and position of an object in use, so the test can see what the message wrote.
    f32 getUseAngle() const override { return mAngle; }
    void setUsePos(const ZeVector3& position) override { mUsePos = position; }
    void setUseAngle(f32 degrees) override { mAngle = degrees; }
    bool wantsStateHook() const override { return mWantsHook; }
    void onStateHook() override { ++mHookRuns; }
    f32 mAngle = 0.0f;
    ZeVector3 mUsePos;
    bool mWantsHook = true;
    u32 mHookRuns = 0;
};

TEST_F(NetControlTest, AWarpCarriesTheHumansAngleAndTheStateHookWaitsForBit28) {
    mpA->enter();
    auto* body = fighter<WarpHuman>();
    uCtrlPlayer* local = controller(body, kSender);
    ASSERT_NE(thinkOf(local), nullptr);
    body->mAngle = 135.0f;
    body->setPos({3.0f, 4.0f, 5.0f});
    // Mode 2, action 27 is the action that is sent as a place message, which for a human also
    // carries the angle, at offset 112.
    thinkOf(local)->start(2, 27);
    setClock(20);
    net().clearSent();
    frame();
    const u8* sent = sentOne();
    ASSERT_NE(sent, nullptr);
    ASSERT_EQ(M::getKind(sent), u32(M::KindPlace));
    EXPECT_EQ(M::getF32(sent, 112), 135.0f);
    // Copied because the sent record belongs to machine A, which is left before B reads the
    // message.
    std::vector<u8> copy(sent, sent + M::kSize);
    mpA->leave();

    mpB->enter();
    auto* twin = fighter<WarpHuman>();
    puppet(twin);
    ASSERT_TRUE(route(copy.data()));
    frame();
    EXPECT_EQ(twin->mAngle, 135.0f);
    EXPECT_EQ(twin->mUsePos.y, 4.0f);
    EXPECT_EQ(twin->mActReqNo, 27 << 8 | 2);
    EXPECT_EQ(twin->mHookRuns, 1u) << "the warp's movement has no bit 28";

    const struct {
        bool mIsBit28;
        bool mWantsHook;
        u32 mRuns;
    } cases[] = {{false, true, 1}, {true, true, 0}, {false, false, 0}};
    // Starts above the stamp 20 of the place message and rises with each row, so no movement
    // message is dropped as an old one.
    u32 clock = 40;
    // The hook runs when bit 28 is absent and the human wants it; each of the last two rows takes
    // away one of the two conditions.
    for (const auto& row : cases) {
        twin->mHookRuns = 0;
        twin->mWantsHook = row.mWantsHook;
        Message message(M::KindMove, kSender);
        M writer = message.writer();
        writer.setU32(M::OffClock, clock++);
        writer.setU32(M::OffLife, 100u);
        if (row.mIsBit28)
            writer.setU32(M::OffWord40, M::getWord40(message.data()) | M::WordHumanHook);
        deliver(message);
        EXPECT_EQ(twin->mHookRuns, row.mRuns) << row.mIsBit28 << row.mWantsHook;
    }
    mpB->leave();
}

TEST_F(NetControlTest, ThePuppetFollowsTheSenderIntoAMechAndOut) {
    mpB->enter();
    TestFighter* human = fighter();
    uCtrlPlayer* remote = puppet(human);
    auto* mech = fighter<TestMech>(uCharacter::GroupMech);
    mech->setPos({500.0f, 0.0f, 0.0f});
    ASSERT_TRUE(items().setItem(sItemManager::TableMech, 5, mech));

    Message board(M::KindAction, kSender);
    M writer = board.writer();
    // Clears the group and the ride byte together before both are written anew. The slot and
    // control bits above them have to stay, or the message would go to nobody.
    writer.setU32(M::OffWord40, writer.getU32(M::OffWord40) & ~0xFFFFu);
    writer.setU8(M::OffGroup, uCharacter::GroupMech);
    // The mech is named by its index in the item table, not by a pointer or a player, so both
    // machines must have entered it under the same number.
    writer.setU8(M::OffRideRG, 5);
    writer.setVector(M::OffPos, {500.0f, 0.0f, 0.0f});
    deliver(board);
    // The controller now drives the mech and keeps the human as its second character. The mech in
    // turn becomes a puppet and loses its boardable bit, so nobody else can board it.
    EXPECT_EQ(remote->mpChar, mech);
    EXPECT_EQ(remote->mpSubChar, human);
    EXPECT_EQ(mech->mpPilot, human);
    EXPECT_TRUE(human->mStatus & uCharacter::StatusAboard);
    EXPECT_FALSE(mech->mStatus & uCharacter::StatusBoardable);
    EXPECT_TRUE(mech->isPuppet());
    ASSERT_NE(remote->mpThink, nullptr);
    EXPECT_EQ(remote->mpThink->mpRide, human);

    // Hidden before the message, so the check further down shows that getting out turns the draw
    // flag on again.
    human->setTrans(false);  // a cockpit that hides its pilot
    Message leave(M::KindAction, kSender);
    M out = leave.writer();
    // Back to the human group, with the mech still named in the second byte and the reason for
    // getting off in the bits from 23 on. Reason 2 makes the mech request action 3 of mode 5.
    out.setU32(M::OffWord40,
               (out.getU32(M::OffWord40) & ~0xFFFFu) | uCharacter::GroupHuman | 5u << 8 | 2u << 23);
    deliver(leave);
    EXPECT_EQ(remote->mpChar, human);
    EXPECT_EQ(remote->mpSubChar, nullptr);
    EXPECT_EQ(mech->mActReqNo, 3 << 8 | 5) << "ride-off reason 2";
    EXPECT_FALSE(mech->isPuppet());
    EXPECT_FALSE(human->mStatus & uCharacter::StatusAboard);
    EXPECT_EQ(human->getParent(), nullptr);
    EXPECT_TRUE(human->getAttr() & cUnit::AttrTrans) << "the pilot is shown again";
    EXPECT_TRUE(human->isDrawEnable());
    mpB->leave();
}

// A new action is sent as exactly one message, whose kind depends on mode and action but also on
// the think code, the reload bit, the charge request, the hit record and the group. The rows need
// to reset all of these, since they share one body and one think.
TEST_F(NetControlTest, TheNewActionTableSendsOneMessageOfItsRow) {
    mpA->enter();
    TestFighter* body = fighter();
    uCtrlPlayer* local = controller(body, kSender);
    NetThinkPlayer* think = thinkOf(local);
    ASSERT_NE(think, nullptr);
    ASSERT_TRUE(body->mHit.init(body, 1, true));
    // The attacker's data is written once; the give-up row reads it back at 100 and 108 and in the
    // kill notice. The item fields serve the take row in the same way.
    think->mAttackerPlNo = 7;
    think->mAttackerCode = s32(0x01020304);
    think->mAttackerWeaponId = 0x55;
    think->mItemPost.mItemKind = 2;
    think->mItemPost.mItemIndex = 9;
    local->mRidedRgGITK = 0x0200AB00;

    const struct {
        const char* mpName;
        u8 mMode, mAction, mCode;
        std::function<void()> mPrepare;
        s32 mKind;  // -1: nothing sent
        bool mIsReliable;
        std::function<void(const u8*)> mCheck;
    } cases[] = {
        {"give up",
         1,
         1,
         4,
         {},
         M::KindGiveUp,
         true,
         [&](const u8* m) {
             EXPECT_EQ(M::getU32(m, 100), 0x01020304u);
             EXPECT_EQ(M::getU32(m, 104), 0x0200AB00u);
             EXPECT_EQ(M::getU8(m, 108), 7);
             EXPECT_EQ((M::getWord40(m) >> 23) & 7, 3u);
             EXPECT_EQ(net().mKillNotice.mAttacker, 7u);
         }},
        {"thrown out",
         3,
         12,
         0,
         {},
         M::KindThrownOut,
         true,
         [&](const u8* m) { EXPECT_EQ((M::getWord40(m) >> 23) & 7, 2u); }},
        {"hit", 3, 1, 0,
         [&] {
             // Without this mark there is no hit to report. The direction of length 4 is sent as
             // length 1, hence 32767 in z.
             body->mHit.mpDmgInfo->Flag = true;
             body->mHit.mpDmgInfo->DmgVec = {0.0f, 0.0f, 4.0f};
             body->mHit.mpDmgInfo->Attribute = 0x77;
         },
         M::KindHit, true,
         [&](const u8* m) {
             EXPECT_EQ(M::getS16(m, 100), 0);
             EXPECT_EQ(M::getS16(m, 104), 32767);
             EXPECT_EQ(M::getU32(m, 108), 0x77u);
         }},
        {"anchor without an anchor weapon",
         0,
         37,
         0,
         {},
         M::KindAnchor,
         true,
         [&](const u8* m) { EXPECT_EQ(M::getU32(m, 128), 4u); }},
        {"step", 0, 5, 0, {}, M::KindStep, false, {}},
        {"reload", 1, 1, 0, [&] { think->mIsReloading = true; }, M::KindReloadState, false,
         [&](const u8* m) { EXPECT_EQ(M::getU8(m, 100), 1); }},
        {"charge", 1, 1, 0, [&] { think->mCharge = 2; }, M::KindChargeState, false,
         [&](const u8* m) { EXPECT_EQ(M::getU8(m, 100), 2); }},
        {"take",
         2,
         13,
         0,
         {},
         M::KindTake,
         true,
         [&](const u8* m) {
             EXPECT_EQ(M::getU8(m, 100), 2);
             EXPECT_EQ(M::getU8(m, 101), 9);
         }},
        {"boarding", 5, 0, 0, {}, -1, false, {}},
        {"leaving",
         5,
         2,
         0,
         {},
         M::KindLeave,
         true,
         [&](const u8* m) { EXPECT_EQ((M::getWord40(m) >> 23) & 7, 1u); }},
        {"mech idle", 2, 16, 0, {}, -1, false, {}},
        {"guard", 0, 13, 0, {}, M::KindGuard, false, {}},
        {"place", 2, 27, 0,
         [&] {
             body->setPos({3.0f, 4.0f, 5.0f});
         },
         M::KindPlace, true, [&](const u8* m) { EXPECT_EQ(M::getVector(m, 100).y, 4.0f); }},
        {"fast mech action", 2, 18, 0, {}, M::KindAction, false, {}},
        {"creature action",
         1,
         20,
         0,
         [&] { body->mGroup = uCharacter::GroupCreature; },
         M::KindAction,
         true,
         {}},
        {"creature 0xA2 action 20",
         1,
         20,
         0,
         [&] {
             body->mGroup = uCharacter::GroupCreature;
             body->mId = 0xA2;
         },
         M::KindAction,
         false,
         {}},
        {"other", 1, 20, 0, {}, M::KindAction, false, {}},
    };
    u32 clock = 1000;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mpName);
        // The creature rows change group and number, so both are put back before the next row sets
        // its own.
        body->mGroup = uCharacter::GroupHuman;
        body->mId = kNetId;
        body->mHit.mpDmgInfo->Flag = false;
        think->mIsReloading = false;
        think->mCharge = 0;
        if (row.mPrepare)
            row.mPrepare();
        think->start(row.mMode, row.mAction, row.mCode);
        // Twenty units between the rows keep them apart for the limits on how often something may
        // be sent.
        setClock(clock += 20);
        net().clearSent();
        frame();
        if (row.mKind < 0) {
            for (u32 i = 0; i < net().getSentNum(); ++i)
                EXPECT_EQ(M::getKind(net().getSent(i)), u32(M::KindMove)) << "no action message";
            continue;
        }
        const u8* sent = sentOne();
        if (!sent)
            continue;
        EXPECT_EQ(M::getKind(sent), u32(row.mKind));
        EXPECT_EQ(M::isReliable(sent), row.mIsReliable);
        EXPECT_EQ(M::getSubChannel(sent), 0u);
        EXPECT_EQ(M::getClock(sent), clock);
        EXPECT_EQ(M::getSenderSlot(sent), u32(kSender));
        EXPECT_EQ((M::getWord40(sent) >> 16) & 7, u32(uCharacter::ControlPlayer));
        EXPECT_EQ(M::getU8(sent, M::OffGroup), body->mGroup);
        EXPECT_EQ(M::getU8(sent, 96), row.mMode);
        EXPECT_EQ(M::getU8(sent, 97), row.mAction);
        EXPECT_EQ(s32(M::getU32(sent, 92)), s32(body->mLife));
        // An action message also counts as the last sending, from which the waiting time of
        // movement messages is measured.
        EXPECT_EQ(local->mLastSendFrame, clock);
        if (row.mCheck)
            row.mCheck(sent);
    }
    mpA->leave();
}

TEST_F(NetControlTest, WithoutANewActionReloadAndChargeAreSentAndADeathIsReported) {
    mpA->enter();
    TestFighter* body = fighter();
    uCtrlPlayer* local = controller(body, kSender);
    NetThinkPlayer* think = thinkOf(local);
    think->mIsReloading = true;
    net().clearSent();
    frame();
    const u8* reload = sentOne();
    ASSERT_NE(reload, nullptr);
    // The reload bit without a new action gives KindReload; in the table above the same bit beside
    // a new action gave KindReloadState. Charge has the same pair of kinds.
    EXPECT_EQ(M::getKind(reload), u32(M::KindReload));
    EXPECT_EQ(M::getU8(reload, 100), 1);
    think->mIsReloading = false;
    think->mCharge = 5;
    net().clearSent();
    frame();
    const u8* charge = sentOne();
    ASSERT_NE(charge, nullptr);
    EXPECT_EQ(M::getKind(charge), u32(M::KindCharge));
    EXPECT_EQ(M::getU8(charge, 100), 5);
    // Switched off before the death, because sentOne accepts a single message and a charge would
    // be a second one.
    think->mCharge = 0;

    // Read before the report is sent, as the dying machine counts its own death in the same frame
    // and does not wait for anyone's answer.
    const s32 deaths = mpMain->game().mNetWork.dieCountPerson[kSender];
    think->mAttackerPlNo = 1;
    think->mAttackerCode = s32(0xAABBCCDD);
    think->mAttackerWeaponId = 0x42;
    // This status bit is the request to report the death. It is cleared with the sending, so the
    // next frame does not report it again.
    body->mStatus |= uCharacter::StatusMechDied;
    net().clearSent();
    frame();
    const u8* death = sentOne();
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(M::getKind(death), u32(M::KindDie));
    EXPECT_TRUE(M::isReliable(death));
    // In a death the killer is at 104 and the weapon number at 108; a give-up has its killer at
    // 108 instead.
    EXPECT_EQ(M::getU8(death, 104), 1);
    EXPECT_EQ(M::getU32(death, 100), 0xAABBCCDDu);
    EXPECT_EQ(M::getU32(death, 108), 0x42u);
    EXPECT_EQ(mpMain->game().mNetWork.dieCountPerson[kSender], deaths + 1);
    EXPECT_FALSE(body->mStatus & uCharacter::StatusMechDied);
    mpA->leave();
}

TEST_F(NetControlTest, MovementIsSentWhenFarOrLateButNeverBesideAnAction) {
    mpA->enter();
    TestFighter* body = fighter();
    uCtrlPlayer* local = controller(body, kSender);
    NetThinkPlayer* think = thinkOf(local);
    think->start(0, 3);  // a moving action
    setClock(100);
    net().clearSent();
    frame();
    ASSERT_NE(sentOne(), nullptr);
    EXPECT_EQ(local->mLastSendFrame, 100u);
    auto sentKinds = [&] {
        std::vector<u32> kinds;
        for (u32 i = 0; i < net().getSentNum(); ++i)
            kinds.push_back(M::getKind(net().getSent(i)));
        return kinds;
    };
    net().clearSent();
    // Ten units after the sending at 100 nothing has gone out yet. At 111 the gap is greater than
    // 10 and a movement message follows.
    for (u32 clock = 101; clock <= 110; ++clock) {
        setClock(clock);
        frame();
    }
    EXPECT_TRUE(sentKinds().empty());
    setClock(111);
    frame();
    EXPECT_EQ(sentKinds(), std::vector<u32>{M::KindMove});
    EXPECT_EQ(local->mLastSendFrame, 111u);

    // A jump of more than 300 goes at once, but not in a frame that sent an
    // action.
    net().clearSent();
    setClock(112);
    // Far enough for a movement message by itself, but the guard message of this frame already
    // carries the position. From then on the distance is counted from here.
    body->setPos(body->getPos() + ZeVector3(301.0f, 0.0f, 0.0f));
    think->start(0, 13);
    frame();
    EXPECT_EQ(sentKinds(), std::vector<u32>{M::KindGuard});
    net().clearSent();
    // The step of 299 is below the limit. The 2 added in the next frame are measured from the last
    // sent place and not from the last frame, so the sum of 301 triggers the message.
    body->setPos(body->getPos() + ZeVector3(0.0f, 0.0f, 299.0f));
    setClock(113);
    frame();
    EXPECT_TRUE(sentKinds().empty()) << "299 from the last send";
    body->setPos(body->getPos() + ZeVector3(0.0f, 0.0f, 2.0f));
    setClock(114);
    frame();
    EXPECT_EQ(sentKinds(), std::vector<u32>{M::KindMove});

    // Fast mech actions go at most every 4 clock units.
    for (u32 clock : {120u, 122u, 124u}) {
        net().clearSent();
        setClock(clock);
        think->start(2, 17);
        frame();
        EXPECT_EQ(net().getSentNum(), clock == 122 ? 0u : 1u) << clock;
    }
    mpA->leave();
}

TEST_F(NetControlTest, TheShotStateCarriesLockPairsAndPicksItsChannelAndReliability) {
    mpA->enter();
    TestFighter* body = fighter();
    uCtrlPlayer* local = controller(body, kSender);
    NetThinkPlayer* think = thinkOf(local);
    TestFighter* enemy = fighter();
    // Controller and bomb are made with plain new and belong to the test, not to a unit manager,
    // so they are deleted at the end after the slot no longer points to the controller.
    auto* enemyCtrl = new uCtrlPlayer;
    enemyCtrl->mpChar = enemy;
    cPlayer::getSlot(kReceiver)->mpCtrlPl = enemyCtrl;
    auto* bomb = new uShellModel0B;
    bomb->mItemStatus.mItemKind = cItemStatus::KindBomb;
    bomb->mItemStatus.mItemIndex = 7;
    auto* weapon = fighter<NetWeapon>(uCharacter::GroupWeapon);
    weapon->mId = 0x01;
    weapon->mChargeLevel = 3;
    weapon->mNetUniqueId = 0xCAFE;
    body->mpWp[0] = weapon;

    const struct {
        const char* mpName;
        u8 mShot;
        u8 mWeaponId;
        u32 mShotMode;
        u32 mKind;
        u32 mSubChannel;
        bool mIsReliable;
    } cases[] = {
        {"first weapon", 0x01, 0x01, 1, M::KindShot, 0, false},
        {"second hand of a human", 0x02, 0x01, 0, M::KindShotState, 3, false},
        {"marked reliable", 0x41, 0x01, 0, M::KindShotState, 0, true},
        {"a weapon kept reliable", 0x01, 0x05, 0, M::KindShotState, 0, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mpName);
        weapon->mId = row.mWeaponId;
        think->mSubWork = row.mShotMode;
        // The request has to be made anew in the think of every row, because the sending clears
        // mShotReq2.
        think->mOnThink = [&] {
            body->mShotReq2 = row.mShot;
            body->mpMultiLockTarget[0][0] = enemy;
            body->mpMultiLockTarget[1][2] = bomb;
            body->mShootTargetDir = {1.0f, 2.0f, 3.0f};
        };
        net().clearSent();
        frame();
        const u8* sent = sentOne();
        if (!sent)
            continue;
        EXPECT_EQ(M::getKind(sent), row.mKind);
        EXPECT_EQ(M::getSubChannel(sent), row.mSubChannel);
        EXPECT_EQ(M::isReliable(sent), row.mIsReliable);
        EXPECT_EQ(M::getVector(sent, 100).z, 3.0f);
        EXPECT_EQ(M::getU8(sent, 144), row.mShot);
        // The weapon's unique number is sent only for a shot of slot 0, so the row that fires the
        // second hand expects 0.
        EXPECT_EQ(M::getU32(sent, 136), (row.mShot & 1) ? 0xCAFEu : 0u);
        EXPECT_EQ(M::getU8(sent, 146), 3);
        EXPECT_EQ(body->mShotReq2, 0);
        EXPECT_EQ(local->mIsSentThisFrame, 1);  // the late pass's send is the frame's last
        // The pair for slot s and target t stands at 4s + t. The enemy at [0][0] is pair 0 and is
        // named by its player number with 255 beside it; the bomb at [1][2] is pair 6, with its
        // kind in the first half and its index 7 in the second.
        const u8 first[8] = {u8(kReceiver), 255, 255, 255, 255, 255, cItemStatus::KindBomb, 255};
        const u8 second[8] = {255, 255, 255, 255, 255, 255, 7, 255};
        for (u32 k = 0; k < 8; ++k) {
            EXPECT_EQ(M::getU8(sent, 148 + k), first[k]) << k;
            EXPECT_EQ(M::getU8(sent, 156 + k), second[k]) << k;
        }
    }
    think->mOnThink = {};
    body->mpWp[0] = nullptr;
    cPlayer::getSlot(kReceiver)->mpCtrlPl = nullptr;
    delete enemyCtrl;
    delete bomb;
    mpA->leave();
}

TEST_F(NetControlTest, TheOneShotReportsGoOnce) {
    mpA->enter();
    TestFighter* body = fighter();
    uCtrlPlayer* local = controller(body, kSender);
    // A stack object lent to the body, taken away again at the end of this part before it goes out
    // of scope.
    cCharParam param;
    body->mpCharParam = &param;
    auto* weapon = fighter<NetWeapon>(uCharacter::GroupWeapon);
    weapon->mItemStatus.mItemKind = cItemStatus::KindWeapon;
    weapon->mItemStatus.mItemIndex = 9;
    body->mpWp[2] = weapon;
    // A request per slot: the frame reports the weapon in slot 2 by its item index, empties the
    // slot and sets the weapon's mRelease mark.
    body->mWepDropReq[2] = 1;
    body->setPartsBreak(3, true);
    body->mGetItemId = 4;
    auto kinds = [&] {
        std::vector<u32> out;
        for (u32 i = 0; i < net().getSentNum(); ++i)
            out.push_back(M::getKind(net().getSent(i)));
        return out;
    };
    net().clearSent();
    frame();
    // The order is fixed within the frame: drop, broken parts, item. The reads by index below
    // depend on it.
    EXPECT_EQ(kinds(), (std::vector<u32>{M::KindWeaponDrop, M::KindPartsBreak, M::KindItemGet}));
    const u8* drop = net().getSent(0);
    EXPECT_EQ(M::getSubChannel(drop), 1u);
    EXPECT_TRUE(M::isReliable(drop));
    EXPECT_EQ(M::getU8(drop, 44), 1);
    EXPECT_EQ(M::getU8(drop, 45), 9);
    EXPECT_EQ(M::getU8(drop, 46), 2);
    EXPECT_EQ(body->mpWp[2], nullptr);
    EXPECT_EQ(weapon->mRelease, 1);
    const u8* parts = net().getSent(1);
    EXPECT_EQ(M::getSubChannel(parts), 2u);
    EXPECT_EQ(M::getU32(parts, 44), 1u << 3);
    EXPECT_TRUE(body->mIsPartsBreakReq[3]);
    EXPECT_EQ(M::getU8(net().getSent(2), 92), 4);
    EXPECT_EQ(body->mGetItemId, -1);
    // The requests have all been answered or reset, for instance mGetItemId to -1, so a second
    // frame has nothing to say.
    net().clearSent();
    frame();
    EXPECT_TRUE(kinds().empty());
    body->mpCharParam = nullptr;
    (void)local;

    auto* mech = fighter<TestMech>(uCharacter::GroupMech);
    uCtrlPlayer* pilot = controller(mech, kSender);
    mech->requestHoverEnd();
    mech->requestHoveringEnd();
    // Two latches are requested and one of them is answered at once, so a single event message
    // remains. Its kind is the first event kind plus the latch's number.
    mech->setHoveringEnd();  // already answered
    net().clearSent();
    frame();
    EXPECT_EQ(kinds(), std::vector<u32>{M::KindMechEvent1 + u32(cPilotedMech::LatchHoverEnd)});
    net().clearSent();
    frame();
    EXPECT_TRUE(kinds().empty());
    (void)pilot;
    mpA->leave();
}

TEST_F(NetControlTest, ADamageReportNamesTheHitsAttackByItsNetworkObject) {
    mpA->enter();
    TestFighter* shooter = fighter();
    uCtrlPlayer* local = controller(shooter, kSender);
    cPlayer::getSlot(kSender)->mpCtrlPl = local;
    TestFighter* body = fighter();
    uCtrlPlayer* other = controller(body, kReceiver);  // another machine's player
    ASSERT_TRUE(body->mHit.init(body, 2, true));
    // Kept as a reference because the row without a record sets the pointer to null for the frame,
    // and it has to be put back afterwards for the next use of the hit.
    cHit::DmgInfo& info = *body->mHit.mpDmgInfo;
    const struct {
        const char* mpName;
        bool mRecord;
        s32 mEntry;
    } kCases[] = {
        {"a projectile's hit", true, 6},
        {"a direct hit, no network object", true, -1},
        {"no record: nothing to report", false, 0},
    };
    for (const auto& row : kCases) {
        info.Flag = row.mRecord;
        info.DmgVec = {0.0f, 0.0f, -2.0f};
        info.Attribute = 0x1234;
        info.DmgPoint = 345;
        // The node number is sent as the hit number at offset 64, so the rows with a record expect
        // 1.
        info.NodeNo = row.mRecord ? 1 : 0;
        body->mHit.mpDmgInfo = row.mRecord ? &info : nullptr;
        body->mpHitInfoChar = nullptr;  // who alerted the body, not who hit it
        body->mDmgPlayerNo = kSender;
        // The network object of the attack goes out as the report's first word. A direct hit has
        // none and sends -1, which the receiver accepts as no attack record.
        body->mDamageEntry = row.mEntry;
        body->mNetDmgUniqueId = 88;
        // Set again for every row: the frame clears the bit whether or not there was anything to
        // report, so one hit is not reported twice.
        body->mUCharFlag0 |= uCharacter::Flag0DamageSent;
        net().clearSent();
        frame();
        body->mHit.mpDmgInfo = &info;
        EXPECT_FALSE(body->mUCharFlag0 & uCharacter::Flag0DamageSent) << row.mpName;
        if (!row.mRecord) {
            EXPECT_EQ(net().getSentNum(), 0u) << row.mpName;
            continue;
        }
        const u8* sent = sentOne();
        ASSERT_NE(sent, nullptr) << row.mpName;
        EXPECT_EQ(M::getKind(sent), u32(M::KindDamage)) << row.mpName;
        EXPECT_EQ(M::getVector(sent, M::OffPos).z, -2.0f) << row.mpName;
        EXPECT_EQ(s32(M::getU32(sent, M::OffAngle)), row.mEntry) << row.mpName;
        EXPECT_EQ(M::getU32(sent, 60), 88u) << row.mpName;
        EXPECT_EQ(M::getS16(sent, 64), 1) << row.mpName;
        EXPECT_EQ(M::getU8(sent, 66), kSender) << row.mpName;
        EXPECT_EQ(M::getU8(sent, 67), 0) << row.mpName;
    }
    (void)other;
    mpA->leave();
}

TEST_F(NetControlTest, AHitOnAPuppetReachesItsOwnMachineAsItsPlayersDamageRequest) {
    // Machine A: its own player of slot 0 hit the puppet of machine B's player.
    mpA->enter();
    TestFighter* shooter = fighter();
    uCtrlPlayer* local = controller(shooter, kSender);
    cPlayer::getSlot(kSender)->mpCtrlPl = local;
    // Its gun's shots carry network object 6.
    auto* gun = fighter<NetWeapon>(uCharacter::GroupWeapon);
    gun->mNetEntry[0] = 6;
    gun->mNetEntryNum = 1;
    shooter->mpWp[0] = gun;
    TestFighter* body = fighter();
    // On machine A this body stands for the player of slot 1 and is driven from there; the hit on
    // it has to travel to machine B, where that player is at home.
    uCtrlPlayer* puppetControl = controller(body, kReceiver);
    ASSERT_TRUE(body->mHit.init(body, 2, true));
    mpA->leave();
    // Machine B: its own player of slot 1.
    mpB->enter();
    // Round trip 0 from the attacker, as a report over a slow link would be dropped and no request
    // would appear.
    mpB->mpNet->mPacketRTT[kSender] = 0.0f;
    TestFighter* victim = fighter();
    uCtrlPlayer* own = controller(victim, kReceiver);
    mpB->leave();

    nettest::NetMachines link(2);
    ASSERT_TRUE(link.formSession(2, 1));
    // The recording network system otherwise only keeps what is sent; with this mark it also
    // passes the messages on to the current link module.
    mpA->mpNet->mIsForwarding = true;
    mpA->enter();
    cHit::DmgInfo& info = *body->mHit.mpDmgInfo;
    info.Flag = true;
    info.DmgVec = {0.0f, 0.0f, -2.0f};
    info.NodeNo = 1;
    body->mDmgPlayerNo = kSender;
    body->mDamageEntry = 6;
    body->mNetDmgUniqueId = 88;
    body->mUCharFlag0 |= uCharacter::Flag0DamageSent;
    net().clearSent();
    // The frame runs with the link's module current and the session marked as synchronised, and
    // the flush puts the message on the way before the wait below begins.
    link[0].with([&] {
        net().setSynchronized(true);
        frame();
        net().flush();
    });
    ASSERT_EQ(net().getSentNum(), 1u);
    mpA->leave();
    ASSERT_TRUE(link.runUntil([&] { return !link[1].mReceived.empty(); }, 5.0f));

    mpB->enter();
    // Player slots are not switched by entering a machine. Slot 1 is pointed at B's own controller
    // only here, so that it cannot take part in what machine A did before.
    cPlayer::getSlot(kReceiver)->mpCtrlPl = own;
    link[1].with([&] {
        netmessage::queueRaw(link[1].module(), link[1].mReceived[0]);
        EXPECT_TRUE(net().receiveAll()) << "routed to this machine's own player";
    });
    frame();
    const cThink* think = own->mpThink;
    ASSERT_NE(think, nullptr);
    // The request lies in the think of the victim's own controller: the victim's machine decides
    // what the hit does, and A only reported it.
    EXPECT_EQ(think->mIsDmgReqFromPuppet, 1);
    EXPECT_EQ(think->mDamageReq.mVector.z, -2.0f);
    EXPECT_EQ(think->mDamageReq.mWord0, 6u);
    EXPECT_EQ(think->mDamageReq.mWord1, 88u);
    EXPECT_EQ(think->mDamageReq.mHitNo, 1u);
    EXPECT_EQ(think->mDamageReq.mByte0, kSender);
    cPlayer::getSlot(kReceiver)->mpCtrlPl = nullptr;
    mpB->leave();
    (void)puppetControl;
}

TEST_F(NetControlTest, ADamageReportIsTakenOnlyAsItsAttackerCanHaveMadeIt) {
    mpB->enter();
    mpB->mpNet->mPacketRTT[kSender] = 0.0f;
    // The attacker's puppet carries a gun whose shots carry network object 6.
    TestFighter* shooter = fighter();
    // The report is compared with what the attacker's puppet carries on this machine, so the gun
    // has to hang in one of its slots, here slot 1.
    puppet(shooter);
    auto* gun = fighter<NetWeapon>(uCharacter::GroupWeapon);
    gun->mNetEntry[0] = 6;
    gun->mNetEntryNum = 1;
    shooter->mpWp[1] = gun;
    uCtrlPlayer* own = controller(fighter(), kReceiver);
    cPlayer::getSlot(kReceiver)->mpCtrlPl = own;
    const struct {
        const char* mpName;
        u8 mAttacker;
        u32 mEntry;
        u32 mHitId;
        bool mIsTaken;
    } cases[] = {
        {"a shot of the attacker's gun", kSender, 6, 88, true},
        {"a hit with no attack record", kSender, 0xFFFFFFFF, 89, true},
        {"a record no weapon of the attacker carries", kSender, 7, 90, false},
        {"a hit id another player drew", kSender, 6, 91 | 5u << 27, false},
        {"the victim as its own attacker", kReceiver, 6, 92 | 1u << 27, false},
    };
    for (const auto& row : cases) {
        Message report(M::KindDamage, kReceiver);
        M out = report.writer();
        out.setU8(66, row.mAttacker);
        out.setU32(M::OffAngle, row.mEntry);
        out.setU32(60, row.mHitId);
        out.setS16(64, 1);
        // Sent from the very player it names as the attacker, so the refusals come from the
        // contents and not from a wrong sender.
        netmessage::queueReceived(vdNet::current(), report.data(), row.mAttacker);
        net().receiveAll();
        frame();
        // The refused rows come after two accepted ones, so this also needs the request mark of an
        // earlier row to be gone by then.
        EXPECT_EQ(own->mpThink->mIsDmgReqFromPuppet, row.mIsTaken) << row.mpName;
    }
    cPlayer::getSlot(kReceiver)->mpCtrlPl = nullptr;
    mpB->leave();
}

TEST_F(NetControlTest, ADeathCountsOnceALifeAndItsKillerOnlyWhenAPlayerOfTheSession) {
    mpB->enter();
    uCtrlPlayer* remote = puppet(fighter());
    cInfoGame& game = mpMain->game();
    const s32 deaths = game.mNetWork.dieCountPerson[kSender];
    // A kill of an enemy or of a team mate, whichever the rules make it.
    const auto killsOf = [&game](u32 player) {
        return game.mNetWork.killCountEnemy[player] + game.mNetWork.killCountBuddy[player];
    };
    const s32 kills = killsOf(kReceiver);
    const auto die = [&](u8 killer) {
        Message message(M::KindDie, kSender, true);
        message.writer().setU8(104, killer);
        ASSERT_TRUE(route(message.data()));
        take(remote);
    };
    die(9);  // nobody of the session
    EXPECT_EQ(game.mNetWork.dieCountPerson[kSender], deaths + 1);
    EXPECT_EQ(killsOf(9), 0);
    // The death of this life is already counted, although its killer was nobody. A second report
    // adds neither a death nor a kill, not even for a valid killer.
    die(kReceiver);
    EXPECT_EQ(game.mNetWork.dieCountPerson[kSender], deaths + 1) << "the same life";
    EXPECT_EQ(killsOf(kReceiver), kills);
    remote->mIsDeathRecorded = false;  // reborn
    die(kReceiver);
    EXPECT_EQ(game.mNetWork.dieCountPerson[kSender], deaths + 2);
    EXPECT_EQ(killsOf(kReceiver), kills + 1);
    mpB->leave();
}

TEST_F(NetControlTest, ADeathCountsForTheVictimsTeamSoATeamMatesKillIsABuddysUnderATeamRule) {
    // The report's word at 100 is the attacker's unit code, as a real one carries; the teams come from the
    // players' rule records.
    const struct {
        const char* mpName;
        s32 mRule;
        s32 mKillerTeam;
        bool mIsBuddyKill;
    } cases[] = {{"a team mate under a team rule", kRuleTeamWarPotential, 1, true},
                 {"another team under a team rule", kRuleTeamWarPotential, 2, false},
                 {"free for all", kRulePersonalWarPotential, 1, false}};
    const struct {
        const char* mpName;
        u32 mKind;
        u32 mKillerAt;
    } reports[] = {{"death", M::KindDie, 104}, {"give-up", M::KindGiveUp, 108}};
    sNetRuleMediator rules;
    // Reads the whole record, changes the team and writes it back, so the other fields of the
    // player's record are kept.
    const auto setTeam = [&](s32 slot, s32 team) {
        cPersonalRule record = rules.getPersonalRule(u32(slot));
        record.teamKind = team;
        rules.setPersonalRule(record, u32(slot));
    };
    mpB->enter();
    uCtrlPlayer* remote = puppet(fighter());
    cInfoGame::NetWork& net = mpMain->game().mNetWork;
    for (const auto& row : cases) {
        for (const auto& report : reports) {
            SCOPED_TRACE(std::string(row.mpName) + ", " + report.mpName);
            rules.mSessionRule.gameRule = row.mRule;
            setTeam(kSender, 1);
            setTeam(kReceiver, row.mKillerTeam);
            // The score is shared and grows from row to row, so each row compares with what it
            // found at its start.
            const s32 buddy = net.killCountBuddy[kReceiver], enemy = net.killCountEnemy[kReceiver];
            const s32 teamDeaths = net.dieCountTeam[1];
            // Each report stands for a new life; without this only the first of the six would be
            // counted.
            remote->mIsDeathRecorded = false;
            Message message(report.mKind, kSender, true);
            message.writer().setU32(M::OffPayload, remote->mpChar->getUnitCode());
            message.writer().setU8(report.mKillerAt, kReceiver);
            ASSERT_TRUE(route(message.data()));
            take(remote);
            EXPECT_EQ(net.killCountBuddy[kReceiver], buddy + (row.mIsBuddyKill ? 1 : 0));
            EXPECT_EQ(net.killCountEnemy[kReceiver], enemy + (row.mIsBuddyKill ? 0 : 1));
            EXPECT_EQ(net.dieCountTeam[1], teamDeaths + 1);
        }
    }
    mpB->leave();
}

TEST_F(NetControlTest, ADeathCostsItsPlayerWarPotentialByItsBodyOnTheDyingMachineAndOnThePeer) {
    // A base of 750: 1.1 times on foot, the mech's number's multiplier (3.0 for 0x33) in a mech.
    const struct {
        const char* mpName;
        bool mIsMech;
        s32 mLoss;
    } cases[] = {{"on foot", false, 825}, {"in a mech", true, 2250}};
    cInfoGame& game = mpMain->game();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mpName);
        const auto makeBody = [&]() -> uCharacter* {
            if (!row.mIsMech)
                return fighter();
            auto* mech = fighter<TestMech>(uCharacter::GroupMech);
            EXPECT_TRUE(items().setItem(sItemManager::TableMech, 5, mech));
            return mech;
        };
        mpA->enter();
        uCharacter* body = makeBody();
        // The controller is made while the body still has the test's own number, because the think
        // is found by it; the number 0x33 is written afterwards. Machine B does it in the same
        // order.
        controller(body, kSender);
        body->mId = 0x33;
        body->mStatus |= uCharacter::StatusMechDied;
        game.mNetWork.warPotentialPerson[kSender] = 5000;
        net().clearSent();
        frame();
        const u8* sent = sentOne();
        ASSERT_NE(sent, nullptr);
        // Copied from A's record so that B can be given the very bytes A sent after A has been
        // left.
        const std::vector<u8> death(sent, sent + M::kSize);
        EXPECT_EQ(game.mNetWork.warPotentialPerson[kSender], 5000 - row.mLoss) << "the dying machine";
        mpA->leave();

        mpB->enter();
        uCtrlPlayer* remote = puppet(makeBody());
        remote->mpChar->mId = 0x33;
        // The score object is shared by both machines, so the value is put back to 5000 before the
        // peer takes its own loss off; otherwise the second result would include the first.
        game.mNetWork.warPotentialPerson[kSender] = 5000;
        ASSERT_TRUE(route(death.data()));
        take(remote);
        EXPECT_EQ(game.mNetWork.warPotentialPerson[kSender], 5000 - row.mLoss) << "the peer";
        mpB->leave();
    }
}

TEST_F(NetControlTest, CharacterMessagesWaitInTheirPlayersInboxForTheControllersOwnMove) {
    mpB->enter();
    Message move(M::KindMove, kSender);
    move.writer().setVector(M::OffPos, {5.0f, 0.0f, 0.0f});
    // Nothing of a controller is touched on arrival: there is none yet, and what came before it started is
    // not its character's.
    EXPECT_TRUE(route(move.data()));
    uCtrlPlayer* remote = puppet(fighter());
    EXPECT_EQ(remote->getMessageNum(), 0u);
    move.writer().setVector(M::OffPos, {7.0f, 0.0f, 0.0f});
    EXPECT_TRUE(route(move.data()));
    EXPECT_EQ(remote->getMessageNum(), 0u);
    // The controller's own move in this frame empties the inbox into its queue, so the number
    // waiting there starts from zero for the count below.
    frame();
    ASSERT_EQ(remote->getMessageNum(), 1u);
    EXPECT_EQ(M::getVector(remote->getMessage(0), M::OffPos).x, 7.0f);
    // A full inbox refuses what comes, a death with error 5.
    for (u32 i = 0; i < sVelderNetwork::kInboxNum; ++i)
        EXPECT_TRUE(route(move.data())) << i;
    // The inbox has its own limit, apart from that of the controller's queue. A movement message
    // is turned away silently, a reliable death sets the error.
    EXPECT_FALSE(route(move.data()));
    EXPECT_FALSE(net().isAppError());
    Message death(M::KindDeath, kSender, true);
    EXPECT_FALSE(route(death.data()));
    EXPECT_EQ(net().getAppError(), sVelderNetwork::AppErrorMessage);
    mpB->leave();
}

// Runs the same player on two machines side by side and compares body and puppet after each frame,
// through action, weapon, shot, boarding and death. The items are linked by their table index
// alone, so mech 5 and weapon 11 have to exist on both sides.
TEST_F(NetControlTest, ARoundTripKeepsThePuppetInStep) {
    // Machine A: the player of slot 0 and a mech of item index 5.
    mpA->enter();
    TestFighter* human = fighter();
    uCtrlPlayer* local = controller(human, kSender);
    auto* mech = fighter<TestMech>(uCharacter::GroupMech);
    mech->mItemStatus.mItemIndex = 5;
    ASSERT_TRUE(items().setItem(sItemManager::TableMech, 5, mech));
    auto* weapon = fighter<NetWeapon>(uCharacter::GroupWeapon);
    weapon->mItemStatus.mItemKind = cItemStatus::KindWeapon;
    // The index is written into the weapon's item status as well as used in the table: the sender
    // reads the status to name the weapon, and the receiver looks in its table.
    weapon->mItemStatus.mItemIndex = 11;
    ASSERT_TRUE(items().setItem(sItemManager::TableWeapon, 11, weapon));
    mpA->leave();
    // Machine B: the same player's puppet, its mech and weapon under the same
    // item indices.
    mpB->enter();
    TestFighter* twin = fighter();
    uCtrlPlayer* remote = puppet(twin);
    auto* twinMech = fighter<TestMech>(uCharacter::GroupMech);
    ASSERT_TRUE(items().setItem(sItemManager::TableMech, 5, twinMech));
    auto* twinWeapon = fighter<NetWeapon>(uCharacter::GroupWeapon);
    ASSERT_TRUE(items().setItem(sItemManager::TableWeapon, 11, twinWeapon));
    mpB->leave();

    // The two machines' network layers in a session over loopback: A's messages reach B through it.
    nettest::NetMachines link(2);
    ASSERT_TRUE(link.formSession(2, 1));
    mpA->mpNet->mIsForwarding = true;
    u32 clock = 500;
    // Counts the received messages already given to B, because the link's list keeps growing and
    // is not emptied between the steps.
    size_t taken = 0;
    // One frame on A, what A sent routed on B as B's network layer received it, one frame on B.
    auto step = [&](const std::function<void()>& onA) {
        // Both machines share the clock, so it moves on by one before A's frame and has the same
        // value in B's. The given function runs on A before its frame, so its changes go into this
        // frame's messages.
        setClock(++clock);
        mpA->enter();
        net().clearSent();
        if (onA)
            onA();
        link[0].with([&] {
            net().setSynchronized(true);
            frame();
            net().flush();
        });
        // Read before leaving, since net() means the entered machine's network system. The number
        // tells how many messages B has to wait for.
        const u32 sent = net().getSentNum();
        mpA->leave();
        EXPECT_TRUE(link.runUntil([&] { return link[1].mReceived.size() >= taken + sent; }, 5.0f));
        mpB->enter();
        for (; taken < link[1].mReceived.size(); ++taken) {
            // Each received packet is queued and handed on by itself, in the order of arrival,
            // with B's module current. Only after all of them does B run its frame.
            link[1].with([&] {
                netmessage::queueRaw(link[1].module(), link[1].mReceived[taken]);
                EXPECT_TRUE(net().receiveAll());
            });
        }
        frame();
        mpB->leave();
    };
    auto expectInStep = [&](const uCharacter* a, const uCharacter* b) {
        EXPECT_TRUE(nearVec(b->getPos(), a->getPos(), 1e-3f));
        EXPECT_TRUE(nearVec(b->getAngle(), a->getAngle(), 1e-4f));
        EXPECT_TRUE(nearVec(b->mTargetPos, a->mTargetPos, 1e-3f));
        // The direction loses precision on its way through 16 bits, so one step of 1/32767 is
        // allowed. The life travels as a whole number and is compared exactly, which is why the
        // steps set whole values.
        EXPECT_TRUE(nearVec(b->mMoveVec, a->mMoveVec, 1.0f / 32767.0f));
        EXPECT_EQ(b->mLife, a->mLife);
        EXPECT_EQ(b->mActReqNo, a->mActReqNo);
    };

    NetThinkPlayer* think = thinkOf(local);
    step([&] {
        human->setPos({400.0f, 0.0f, 20.0f});
        human->setAngle({0.0f, 0.5f, 0.0f});
        human->mTargetPos = {1.0f, 2.0f, 3.0f};
        human->mMoveVec = {0.6f, 0.0f, 0.8f};
        think->start(1, 7);
    });
    expectInStep(human, twin);
    step([&] {
        human->mLife = 60.0f;
        // The weapon is put straight into the slot and goes out by its index with the action
        // message. B finds its own weapon 11 for it.
        human->mpWp[0] = weapon;
        think->start(0, 13);
    });
    expectInStep(human, twin);
    ASSERT_NE(puppetOf(remote), nullptr);
    EXPECT_EQ(twin->mpWp[0], twinWeapon);  // put in its slot by the puppet's think
    step([&] {
        think->mSubWork = 0;
        // The request is set inside the think, once for this step, and the hook is emptied
        // afterwards so that the next steps do not fire again.
        think->mOnThink = [&] { human->mShotReq2 = 0x01; };
    });
    EXPECT_EQ(twin->mShotReq, 0x01);
    think->mOnThink = {};
    human->mpWp[0] = nullptr;

    // Boarding on A: the puppet follows into B's mech of the same index.
    step([&] {
        // Swaps the controller's two characters by hand and marks the ride in the think, in place
        // of a boarding action. The step after it starts an action, whose message tells B about
        // the mech.
        local->mpSubChar = human;
        local->mpChar = mech;
        think->mStatus |= cThink::StatusRideOn;
    });
    // Fetched from the controller again instead of using the pointer from before: the body is now
    // a mech, and the controller may have another think for it.
    step([&] { thinkOf(local)->start(1, 2); });
    EXPECT_EQ(remote->mpChar, twinMech);
    EXPECT_EQ(remote->mpSubChar, twin);
    expectInStep(mech, twinMech);

    // Dying on A.
    step([&] {
        // The life of 0 and the death bit are set together: the bit causes the report, and the
        // life travels in it and must match on the puppet afterwards.
        mech->mLife = 0.0f;
        mech->mStatus |= uCharacter::StatusMechDied;
        thinkOf(local)->mAttackerPlNo = kReceiver;
        thinkOf(local)->mAttackerCode = 0;
        thinkOf(local)->mAttackerWeaponId = 0;
    });
    // Set by taking the death on B, so it shows that the report went through the link and not only
    // through A's own count.
    EXPECT_TRUE(remote->mIsDieReceived);
    expectInStep(mech, twinMech);
}

}  // namespace
