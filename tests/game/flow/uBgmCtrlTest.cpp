/*
 * Runs a music controller against the sound front end and checks the channel flags, volumes and
 * reverb it leaves behind. Music already plays on the current channel (-1) and on the controller's
 * own track before a controller is made. The first recorded command decides whether the destructor
 * restores the saved volume. Commands 1, 2 and 12 show their result straight after setCommand(),
 * while pause, resume and stop are read after a move().
 */
#include "uBgmCtrl.h"
#include "VelderSoundFixture.h"
#include "rReverb.h"
#include "rSoundStreamRequest.h"
#include "sResource.h"

namespace {

// The flags are compared as a whole, so an extra flag on the channel fails a test as well.
constexpr u32 kBound = sVelderSound::ChannelBound;
constexpr u32 kPlaying = sVelderSound::ChannelBound | sVelderSound::ChannelPlaying;

/// The music front end with the current channel and channel 2 playing.
class BgmCtrlTest : public VelderSoundTest {
protected:
    void SetUp() override {
        VelderSoundTest::SetUp();
        writeBgm(0x36);
        writeBgm(0x37);
        playCurrent();
        ASSERT_TRUE(mpSound->prepareBgm(uBgmCtrl::kTrack, 0x37));
        mpSound->startBgm(uBgmCtrl::kTrack, nullptr);
        // The frames run before the volume is read, so mSaved is what a controller made right
        // afterwards finds.
        frames(2);
        mSaved = mpSound->getBgmVolume(-1, 0);
    }
    // Prepares the stream as well as starting it, because a test calls this again after command 12
    // has released the channel.
    void playCurrent() {
        ASSERT_TRUE(mpSound->prepareBgm(-1, 0x36));
        mpSound->startBgm(-1, nullptr);
        mpSound->setBgmVolume(-1, 100, 0, 1);
    }
    u32 current() const { return mpSound->getBgmFlags(-1); }
    // Reads the channel's own value, which a restore sets to the saved volume times 0.88, cut to a
    // whole number: a saved 51 would give 44.
    s32 currentVolume() const { return mpSound->getChannel(u32(mpSound->getChannelIndex())).mVolume; }
    /// The current channel's volume once set back to the saved one.
    s32 restoredVolume() const { return s32(f32(mSaved) * 0.88f); }
    // The number is padded to five hex digits, so 0x37 loads BGM00037. The caller owns the
    // reference it gets and must release it; the result is null when loading fails.
    rSoundStreamRequest* stream(s32 number) {
        char name[32];
        std::snprintf(name, sizeof(name), "BGM%05x", number);
        rSoundStreamRequest* loaded = nullptr;
        EXPECT_TRUE(mpSound->loadBgm(name, &loaded));
        return loaded;
    }

    // Has to be read again whenever the current music is restarted.
    s32 mSaved = 0;
};

TEST_F(BgmCtrlTest, theFirstRecordedCommandDecidesTheRestore) {
    auto* control = new uBgmCtrl;
    control->setCommand(1);
    EXPECT_EQ(current(), kBound) << "stopped, stream kept";
    EXPECT_EQ(mpSound->getBgmFlags(uBgmCtrl::kTrack), 0u) << "released";
    EXPECT_EQ(control->getCommand(), 1u);
    control->setCommand(9);
    EXPECT_EQ(control->getCommand(), 1u);
    EXPECT_EQ(current(), kBound) << "9 changes nothing once 1 is recorded";
    // Silences the channel by hand, so that the volume found after the delete can only come from
    // the restore.
    mpSound->setBgmVolume(-1, 0, 0, 1);
    delete control;
    EXPECT_EQ(currentVolume(), restoredVolume()) << "the volume saved before command 1";
}

TEST_F(BgmCtrlTest, commandTwelveRecordsNothingSoALaterCommandStillActs) {
    auto* control = new uBgmCtrl;
    control->setCommand(12);
    EXPECT_EQ(current(), 0u) << "stopped and released";
    EXPECT_EQ(mpSound->getBgmFlags(uBgmCtrl::kTrack), 0u);
    EXPECT_EQ(control->getCommand(), 0u);
    // Nothing is left to mute after command 12, so the music is started again. Command 2 then
    // silences it but keeps it playing.
    playCurrent();
    frames(2);
    mSaved = mpSound->getBgmVolume(-1, 0);
    control->setCommand(2);
    EXPECT_EQ(control->getCommand(), 2u);
    EXPECT_EQ(currentVolume(), 0);
    EXPECT_EQ(current(), kPlaying);
    delete control;
    EXPECT_EQ(currentVolume(), restoredVolume());
}

TEST_F(BgmCtrlTest, theControllerPlaysPausesAndStopsItsStreamOnItsTrack) {
    auto* control = new uBgmCtrl;
    control->setCommand(5);
    EXPECT_EQ(control->getRno(), u32(uBgmCtrl::StateIdle)) << "nothing to start";
    // Once a stream has been set, even a null one, command 5 and a move() end in ready instead of
    // idle.
    control->setStream(nullptr);
    control->setCommand(5);
    control->move();
    EXPECT_EQ(control->getRno(), u32(uBgmCtrl::StateReady)) << "an unbound stream leaves it ready";

    rSoundStreamRequest* music = stream(0x37);
    ASSERT_NE(music, nullptr);
    // Counted before the hand-over: the controller takes a reference of its own, and the test's
    // reference is released at the end, after the controller is gone.
    const s32 references = music->getRefCount();
    control->setStream(music);
    EXPECT_EQ(music->getRefCount(), references + 1);
    control->setCommand(5);
    control->move();
    EXPECT_EQ(control->getRno(), u32(uBgmCtrl::StatePlaying));
    EXPECT_EQ(mpSound->getChannel(uBgmCtrl::kTrack).mpStream, music);
    EXPECT_EQ(mpSound->getBgmFlags(uBgmCtrl::kTrack), kPlaying);
    control->setStream(nullptr);
    EXPECT_EQ(control->getStream(), nullptr) << "refused while playing";

    // The steps build on each other: pause, resume, stop. A pause adds its flag and leaves the
    // playing one on, while a stop releases the channel, so no flag remains.
    const struct {
        u32 mCommand;
        uBgmCtrl::State mState;
        u32 mFlags;
    } steps[] = {{6, uBgmCtrl::StatePaused, kPlaying | sVelderSound::ChannelPaused},
                 {7, uBgmCtrl::StatePlaying, kPlaying},
                 {8, uBgmCtrl::StateReady, 0}};
    for (const auto& step : steps) {
        control->setCommand(step.mCommand);
        control->move();
        EXPECT_EQ(control->getRno(), u32(step.mState)) << step.mCommand;
        EXPECT_EQ(mpSound->getBgmFlags(uBgmCtrl::kTrack), step.mFlags) << step.mCommand;
    }
    EXPECT_EQ(current(), kPlaying) << "the outside music plays on";
    delete control;
    music->release();
}

TEST_F(BgmCtrlTest, destructionReleasesTrackTwoAndSelectsTheSavedReverbAgain) {
    cResource* set =
        sResource::spInstance->createFromEntry(&rReverb::sClassRecord, "SoundN\\rev\\REVS_0000", 0, 2);
    ASSERT_TRUE(static_cast<rReverb*>(set)->resizePresets(2));
    rReverb* loaded = nullptr;
    ASSERT_TRUE(mpSound->loadReverb("REVS_0000", &loaded, 1));
    // Index 1 must be selected before the controller exists, because its constructor saves the
    // index and switches to 0.
    mpSound->selectReverb(1);
    ASSERT_EQ(mpSound->getReverbIndex(), 1);
    auto* control = new uBgmCtrl;
    EXPECT_EQ(mpSound->getReverbIndex(), 0);
    EXPECT_EQ(mpSound->getBgmFlags(uBgmCtrl::kTrack), kPlaying);
    delete control;
    EXPECT_EQ(mpSound->getBgmFlags(uBgmCtrl::kTrack), 0u);
    EXPECT_EQ(mpSound->getReverbIndex(), 1);
    EXPECT_EQ(current(), kPlaying) << "nothing recorded, nothing restored";
    // Two references are held here, one from loadReverb() and one from creating the resource.
    loaded->release();
    set->release();
}

}  // namespace
