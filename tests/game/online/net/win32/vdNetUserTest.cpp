// The signed-in user's data over a machine's LIVE layer: the achievement queue, the presence writes, the
// sign-in notification's countdown and the profile values.
#include "FwLive.h"
#include "NetMachines.h"
#include "sStorage.h"

#include <cstring>

using namespace nettest;

namespace {

/// A machine whose user 0 is signed in and current after the first task pump.
struct UserMachine {
    // The layer's state and the LIVE configuration are global objects, so both go back to their
    // defaults before the machine starts and reads them. The task pump runs before user 0 is made
    // current, so the sign-in state has been worked out by then. Both calls go through with(),
    // which runs them for this machine.
    UserMachine() : machine(0x5000) {
        fwLiveConfig() = FwLiveConfig{};
        vdNet::state() = vdNet::State{};
        machine.start();
        machine.with([] {
            vdNet::userTaskPump();
            vdNet::setCurrentUser(0);
        });
    }
    // The globals outlive the machine. Without this reset the next test would begin with a current
    // user and perhaps a half-filled queue.
    ~UserMachine() {
        vdNet::state() = vdNet::State{};
        fwLiveConfig() = FwLiveConfig{};
    }
    // The clock moves on by one tick before the pump, so work that waits for time to pass sees a
    // new time on each call.
    void pump() {
        machine.mNow += kTickMs;
        machine.with([] { vdNet::userTaskPump(); });
    }
    NetMachine machine;
};

}  // namespace

TEST(vdNetUser, theQueueHoldsSixtyFourAchievementsAndAFlushHandsThemToOneWrite) {
    UserMachine u;
    EXPECT_EQ(vdNet::getSigninState(0), u32(kFwLiveLocalProfile));
    // The ids run from 100 to 163, so the first and last entries of the written list show both the
    // count and the order.
    for (u32 i = 0; i < vdNet::kAchievementMax; ++i)
        EXPECT_EQ(vdNet::queueAchievement(0, 100 + i), 0) << i;
    EXPECT_EQ(vdNet::queueAchievement(0, 999), -1) << "the 65th";
    u.pump();
    EXPECT_EQ(u.machine.live().getAchievements().size(), 0u) << "nothing without a flush";
    // A flush only asks for the write. The next task pump carries it out, which is why the list is
    // read after another pump.
    vdNet::flushAchievements();
    u.pump();
    // This is held as a reference to the machine's own list, so the size checks further down see
    // later writes without fetching it again.
    const auto& written = u.machine.live().getAchievements();
    ASSERT_EQ(written.size(), 64u);
    EXPECT_EQ(written[0], 100u);
    EXPECT_EQ(written[63], 163u);
    EXPECT_EQ(vdNet::state().mAchievementCount, 0u);
    EXPECT_EQ(vdNet::queueAchievement(1, 7), 0) << "the queue is free again; user 1 is the current user";
    // The call passed 1, yet the stored entry names user 0: what is stored is the current user,
    // not the argument as given.
    EXPECT_EQ(vdNet::state().mAchievements[0].mUser, 0u);

    // A refused write keeps the queue and is tried again.
    u.machine.live().config().mFailCalls = kFwLiveCallAchievements;
    // One flush serves both the three refused ticks and the later success. The request stays
    // pending while the write fails, so no second flush is needed once the failure is lifted.
    vdNet::flushAchievements();
    for (u32 tick = 0; tick < 3; ++tick)
        u.pump();
    EXPECT_EQ(vdNet::state().mAchievementCount, 1u);
    EXPECT_EQ(written.size(), 64u);
    u.machine.live().config().mFailCalls = 0;
    // The 65th entry in the list is the one queued after the first write; the 64 already written
    // are not sent again.
    u.pump();
    EXPECT_EQ(vdNet::state().mAchievementCount, 0u);
    EXPECT_EQ(written.size(), 65u);

    vdNet::setCurrentUser(-1);
    EXPECT_EQ(vdNet::queueAchievement(1, 8), -1) << "no current user";
}

TEST(vdNetUser, presenceReachesLiveAtMostOnceASecondWithTheLastValueOfABurst) {
    UserMachine u;
    u32 value = 0;
    std::vector<std::pair<u32, u32>> changes;  // value, milliseconds
    // Adds an entry only when the value LIVE holds differs from the last one seen. The list
    // therefore shows each write that changed the value, with the time of the pump that made it.
    const auto sample = [&] {
        u32 now = 0;
        if (u.machine.live().getContext(0, 0x8001, now) && (changes.empty() || changes.back().first != now))
            changes.push_back({now, u.machine.mNow});
    };
    EXPECT_EQ(vdNet::setPresence(0, 5), 0);
    u.pump();
    sample();
    ASSERT_EQ(changes.size(), 1u) << "the first write goes at once";
    const u32 first = changes[0].second;
    // Three changes within half a second of that write.
    for (const u32 next : {6u, 7u, 8u}) {
        // Each value is followed by seven pumps, so 6 and 7 both have time to be sent. They would
        // appear in the list if the layer did not hold them back.
        EXPECT_EQ(vdNet::setPresence(0, next), 0);
        for (u32 t = 0; t < 7; ++t) {
            u.pump();
            sample();
        }
    }
    // Watching goes on until three seconds after the first write, long enough to catch a second
    // delayed write as well as the expected one.
    while (u.machine.mNow < first + 3000) {
        u.pump();
        sample();
    }
    ASSERT_EQ(changes.size(), 2u) << "one write for the burst";
    EXPECT_EQ(changes[1].first, 8u);
    // The two bounds pin the held value to the first pump more than 1000 ms after the first write:
    // later than a second, but by no more than one tick.
    EXPECT_GT(changes[1].second - first, 1000u);
    EXPECT_LE(changes[1].second - first, 1000u + kTickMs);
    EXPECT_TRUE(u.machine.live().getContext(0, 0x8001, value));

    vdNet::setCurrentUser(-1);
    EXPECT_EQ(vdNet::setPresence(0, 9), -1) << "nobody signed in";
}

TEST(vdNetUser, aSignInNotificationRaisesItsFlagsThirtyFramesLaterForOneFrame) {
    UserMachine u;
    ASSERT_TRUE(vdNet::createNotifyListener());
    EXPECT_EQ(vdNet::getNotifyDisplay(), 1);
    // The start-up's own notifications first.
    for (u32 frame = 0; frame < 60; ++frame)
        vdNet::pollNotifications();
    for (const bool signedOutBefore : {false, true}) {
        SCOPED_TRACE(signedOutBefore ? "the user just signed in" : "a change of a signed-in user");
        // The sign-in state held before the notification decides the result. Coming from signed
        // out adds NotifySignedIn to NotifySignIn; coming from a local profile gives NotifySignIn
        // alone.
        vdNet::state().mSigninState = signedOutBefore ? kFwLiveSignedOut : kFwLiveLocalProfile;
        // Cleared first, so that finding it set at the end of the pass proves the notification set
        // it.
        vdNet::state().mIsSigninCheck = false;
        fwLiveInjectNotification(kFwLiveNotifySignIn, 1);
        vdNet::pollNotifications();
        EXPECT_EQ(vdNet::getNotifyFlags(), 0u) << "the notification's own frame";
        u32 raisedAt = 0, raised = 0, frames = 0;
        // Forty polls run past the expected thirtieth, so a flag that stayed up would give a frame
        // count above one and a later raisedAt.
        for (u32 frame = 1; frame <= 40; ++frame) {
            vdNet::pollNotifications();
            if (vdNet::getNotifyFlags() & vdNet::NotifySignIn) {
                ++frames;
                raisedAt = frame;
                raised = vdNet::getNotifyFlags();
            }
        }
        EXPECT_EQ(raisedAt, 30u);
        EXPECT_EQ(frames, 1u);
        EXPECT_EQ(raised, signedOutBefore ? u32(vdNet::NotifySignIn | vdNet::NotifySignedIn)
                                          : u32(vdNet::NotifySignIn));
        EXPECT_TRUE(vdNet::state().mIsSigninCheck) << "a recheck for the next task pump";
    }
    // A storage notification has no countdown. Its flag is up after the poll that receives it and
    // gone after the next.
    fwLiveInjectNotification(kFwLiveNotifyStorageDevices, 0);
    vdNet::pollNotifications();
    EXPECT_EQ(vdNet::getNotifyFlags(), u32(vdNet::NotifyStorageDevices));
    vdNet::pollNotifications();
    EXPECT_EQ(vdNet::getNotifyFlags(), 0u);
    vdNet::closeNotifyListener();
}

TEST(vdNetUser, theProfileValuesAreMinusOneBeforeAnyRead) {
    // No machine is started here: the getters must answer from a default state alone.
    vdNet::state() = vdNet::State{};
    EXPECT_FALSE(vdNet::hasProfile());
    EXPECT_EQ(vdNet::getProfileValue(), -1);
    EXPECT_EQ(vdNet::getProfileValueB(), -1);
    EXPECT_EQ(vdNet::getProfileValueC(), -1);
}

TEST(vdNetUser, aProfileReadMakesUserZeroCurrentWhenNobodyIs) {
    vdNet::state() = vdNet::State{};
    ASSERT_EQ(sStorage::spInstance, nullptr) << "the pad user is then user 0";
    // This read comes before the store is filled, to show that a failed read leaves the current
    // user at -1.
    EXPECT_EQ(vdNet::readProfile(), 0) << "an empty store reads nothing";
    EXPECT_EQ(vdNet::getCurrentUser(), -1) << "nor makes anyone current";
    // The store is global too, so it is emptied again at the end of the test along with the
    // layer's state.
    FwLiveProfileStore& store = fwLiveProfileStore();
    store.mCount = 1;
    store.mSettings[0].mSource = 1;
    store.mSettings[0].mSettingId = 0x10040002;
    store.mSettings[0].mInt32 = 1;
    EXPECT_EQ(vdNet::readProfile(), 1);
    EXPECT_EQ(vdNet::getCurrentUser(), 0);
    EXPECT_EQ(vdNet::getProfileValueC(), 1);
    store = FwLiveProfileStore{};
    vdNet::state() = vdNet::State{};
}

TEST(vdNetUser, aJoinerTakesAnAcceptedInvitationAndJoinsWithItsPrivateFlag) {
    fwLiveConfig() = FwLiveConfig{};
    vdNet::state() = vdNet::State{};
    NetMachines net(2);
    ASSERT_EQ(net[0].with([] {
        u8 id[8];
        return vdNet::createSession(id, 4, nullptr, 0);
    }),
              0);
    net.tick();
    ASSERT_TRUE(vdNet::createNotifyListener());
    for (u32 frame = 0; frame < 60; ++frame)
        vdNet::pollNotifications();
    FwLiveInvite invite;
    // The invitation carries the session of machine 0, which machine 1 then accepts as its user 0.
    invite.mFromXuid = 0x1000;
    invite.mInfo = net[0].sessionInfo();
    invite.mIsPrivate = 1;
    net[1].live().acceptInvite(0, invite);
    net[1].with([] { vdNet::pollNotifications(); });
    EXPECT_EQ(vdNet::state().mPendingInvite, 1u) << "user 0 accepted";
    u8 id[8] = {};
    // Both start at 9, a value that neither answer uses, so the checks for 0 and 1 prove that
    // takeInvite wrote them.
    u32 user = 9, flag = 9;
    ASSERT_TRUE(net[1].with([&] { return vdNet::takeInvite(id, user, flag); }));
    EXPECT_EQ(user, 0u);
    EXPECT_EQ(flag, 1u);
    EXPECT_EQ(std::memcmp(id, invite.mInfo.mSessionId.mBytes, 8), 0);
    EXPECT_FALSE(net[1].with([&] { return vdNet::takeInvite(nullptr, user, flag); })) << "taken once";
    // The same invitation is accepted again so that dropInvite has something pending to discard.
    net[1].live().acceptInvite(0, invite);
    net[1].with([] { vdNet::pollNotifications(); });
    vdNet::dropInvite();
    EXPECT_FALSE(net[1].with([&] { return vdNet::takeInvite(nullptr, user, flag); })) << "dropped";
    // The join passes no session id, and by now no invitation is pending. The last comparison
    // shows that it still reaches the session of machine 0.
    ASSERT_EQ(net[1].with([] { return vdNet::joinSession(nullptr, 1); }), 0);
    EXPECT_EQ(net[1].module().mOwnPrivate, 1u) << "the join asks for a private slot";
    s32 joined = 0;
    // The poll answers 0 while the join is running, so any other value ends the wait. Keeping the
    // answer in joined lets the next check tell success, 1, from failure.
    net.runUntil([&] { return (joined = net.pollJoin(1)) != 0; }, 3.0f);
    EXPECT_EQ(joined, 1);
    EXPECT_EQ(std::memcmp(net[1].module().mSessionId, net[0].module().mSessionId, 8), 0);
    vdNet::closeNotifyListener();
    vdNet::state() = vdNet::State{};
}

TEST(vdNetUser, statisticsAreEnumeratedByRankAndReadByUser) {
    UserMachine u;
    fwLiveStatsClear();
    FwLiveProperty score;
    score.mId = 3;
    score.mValue.mType = FwLiveData::Int32;
    score.mValue.mInt32 = 12;
    // The lower rating, 40, goes in before the 90, so finding 0x1002 first proves that the order
    // comes from the rating and not from insertion.
    fwLiveStatsAddRow(7, 0x1001, "second", 40, 1, &score);
    fwLiveStatsAddRow(7, 0x1002, "first", 90, 1, &score);
    FwLiveStatsSpec spec;
    spec.mViewId = 7;
    spec.mColumnCount = 1;
    spec.mColumnIds[0] = 3;
    const FwLiveStatsResults* result = nullptr;
    s32 answer = 0;
    // The request takes several calls and answers 0 until it is finished. The limit of ten keeps a
    // stuck request from hanging the test.
    for (u32 call = 0; call < 10 && answer == 0; ++call)
        answer = u.machine.with([&] { return vdNet::enumerateStats(1, 10, 0, 0, spec, result); });
    ASSERT_EQ(answer, 1);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->mViewCount, 1u);
    ASSERT_EQ(result->mpViews[0].mRowCount, 2u);
    EXPECT_EQ(result->mpViews[0].mpRows[0].mXuid, 0x1002u) << "ranked by rating";
    EXPECT_EQ(result->mpViews[0].mpRows[0].mRank, 1u);

    const u64 users[1] = {0x1001};
    // This must go back to 0, or the loop below would stop on the 1 left by the enumeration
    // without making a call.
    answer = 0;
    for (u32 call = 0; call < 10 && answer == 0; ++call)
        answer = u.machine.with([&] { return vdNet::readStats(1, users, spec, result); });
    ASSERT_EQ(answer, 1);
    ASSERT_EQ(result->mpViews[0].mRowCount, 1u);
    EXPECT_EQ(result->mpViews[0].mpRows[0].mXuid, 0x1001u);
    // A refused read also clears the result pointer, so the caller is not left with the rows of
    // the previous read.
    EXPECT_EQ(u.machine.with([&] { return vdNet::readStats(0, users, spec, result); }), -1) << "no users";
    EXPECT_EQ(result, nullptr);
    vdNet::freeStatsEnumeration();
    vdNet::freeStatsRead();
    EXPECT_EQ(vdNet::state().mpStatsRows, nullptr);
    fwLiveStatsClear();
}
