/*
 * Drives the background music channels of sVelderSound through prepare, start, volume, fade, stop
 * and suspend, on stream files that the tests write first. Preparing binds a stream to a channel,
 * starting makes it play, and frames() runs the updates that let volume and fade changes reach the
 * stream. Channel -1 stands for the current channel, which playStageBgm moves between 0 and 1.
 * getBgmFlags shows the state of a channel, and 0 means it is empty.
 */
#include "VelderSoundFixture.h"
#include "rSoundStreamRequest.h"
#include "sResource.h"

namespace {

// Flags of a channel whose stream has been started; one that is only prepared has ChannelBound
// alone.
constexpr u32 kPlaying = sVelderSound::ChannelBound | sVelderSound::ChannelPlaying;

}  // namespace

TEST_F(VelderSoundTest, prepareKeepsAnUnchangedChannelAndAMissingFileLeavesItEmpty) {
    writeBgm(0x36);
    EXPECT_FALSE(mpSound->prepareBgm(0, 0x37));
    EXPECT_EQ(mpSound->getBgmFlags(0), 0u);
    EXPECT_FALSE(mpSound->prepareBgm(0, -1));

    ASSERT_TRUE(mpSound->prepareBgm(0, 0x36));
    EXPECT_EQ(mpSound->getBgmNumber(0), 0x36);
    mpSound->startBgm(0, nullptr);
    frames(2);
    EXPECT_EQ(mpSound->checkBgmState(), 1);
    EXPECT_TRUE(mpSound->prepareBgm(0, 0x36));
    EXPECT_EQ(mpSound->getBgmFlags(0), kPlaying) << "kept playing";

    // A channel fading towards a stop is prepared again from the start.
    EXPECT_EQ(mpSound->stopBgm(0, 0, 30, 0),
              kPlaying | sVelderSound::ChannelFading | sVelderSound::ChannelStopAtEnd);
    // Here the pending stop must be dropped, not kept as for an unchanged playing channel.
    // ChannelBound alone remains, so the music needs startBgm again.
    EXPECT_TRUE(mpSound->prepareBgm(0, 0x36));
    EXPECT_EQ(mpSound->getBgmFlags(0), u32(sVelderSound::ChannelBound));
}

TEST_F(VelderSoundTest, volumesReachTheStreamScaledUnlessRaw) {
    writeBgm(0x36);
    ASSERT_TRUE(mpSound->prepareBgm(-1, 0x36));
    mpSound->startBgm(-1, nullptr);
    mpSound->setBgmVolume(-1, 127, 0, 0);
    frames(2);
    // A last argument of 1 reads the stream's own volume and 0 converts it back: 127 is scaled to
    // 111, which converts back to 126, one less through rounding.
    EXPECT_EQ(mpSound->getBgmVolume(-1, 1), 111);
    EXPECT_EQ(mpSound->getBgmVolume(-1, 0), 126);
    mpSound->setBgmVolume(-1, 127, 0, 1);
    frames(2);
    EXPECT_EQ(mpSound->getBgmVolume(-1, 1), 127);

    // A fade to the volume the stream has does nothing, even with a stop pending.
    EXPECT_EQ(mpSound->stopBgm(-1, 127, 30, 0), kPlaying | sVelderSound::ChannelStopAtEnd);
    frames(3);
    EXPECT_TRUE(mpSound->isBgmPlaying(-1));
    EXPECT_EQ(mpSound->getChannel(0).mFadeRequest, 0);

    // An explicit fade request outside 1-26 queues nothing and leaves the fade flag.
    mpSound->setBgmVolumeCurve(-1, 0, 27, 1);
    frames(2);
    EXPECT_EQ(mpSound->getBgmVolume(-1, 1), 127);
    EXPECT_TRUE(mpSound->getBgmFlags(-1) & sVelderSound::ChannelFading);
}

TEST_F(VelderSoundTest, aStopWithReleaseFadesDownAndReleasesAtZero) {
    writeBgm(0x36);
    ASSERT_TRUE(mpSound->prepareBgm(1, 0x36));
    mpSound->startBgm(1, nullptr);
    frames(2);
    mpSound->stopBgm(1, 0, 30, 1);
    EXPECT_EQ(mpSound->getChannel(1).mFadeRequest, 1);
    EXPECT_TRUE(mpSound->getBgmFlags(1) & sVelderSound::ChannelReleaseAtEnd);
    // The release comes with a later update, so the loop waits for empty flags. The limit of 10
    // frames makes a fade that never ends fail the checks below instead of hanging the test.
    for (u32 i = 0; i < 10 && mpSound->getBgmFlags(1) != 0; ++i)
        frames(1);
    EXPECT_EQ(mpSound->getBgmFlags(1), 0u);
    EXPECT_EQ(mpSound->getChannel(1).mpStream, nullptr);
    EXPECT_EQ(mpSound->getBgmNumber(1), -1);
}

TEST_F(VelderSoundTest, stageMusicComesFromTheTableWithItsTwoEventExceptions) {
    writeBgm(51);
    writeBgm(16);
    EXPECT_FALSE(mpSound->playStageBgm(0x09, 0x999));
    EXPECT_EQ(mpSound->getChannelIndex(), 0);

    ASSERT_TRUE(mpSound->playStageBgm(0x09, 0x124));
    EXPECT_EQ(mpSound->getChannelIndex(), 1);
    EXPECT_EQ(mpSound->getBgmNumber(-1), 51);
    mpSound->setBgmVolume(-1, 127, 0, 0);
    mpSound->startBgm(-1, nullptr);
    frames(2);
    EXPECT_TRUE(mpSound->playStageBgm(0x09, 0x124));
    EXPECT_EQ(mpSound->getChannelIndex(), 1) << "the same music stays";

    // After this call the same arguments give 16 instead of 51. The index goes 1, 0, 1, although
    // 16 is already in the current channel at the second call.
    mpMain->setMissionEventFlag(0x8000000, 0);
    for (s32 expected : {0, 1}) {
        ASSERT_TRUE(mpSound->playStageBgm(0x09, 0x124));
        EXPECT_EQ(mpSound->getChannelIndex(), expected) << "the exception always changes channel";
        EXPECT_EQ(mpSound->getBgmNumber(-1), 16);
    }
    mpSound->startBgm(-1, nullptr);
    frames(2);

    // A row without music fades the playing channel out and leaves the new one empty; then nothing.
    const s32 old = mpSound->getChannelIndex();
    // The result is false here because no music was bound, and true on the repeat, which changes
    // nothing more.
    EXPECT_FALSE(mpSound->playStageBgm(0x02, 0x223));
    EXPECT_NE(mpSound->getChannelIndex(), old);
    EXPECT_EQ(mpSound->getBgmFlags(-1), 0u);
    EXPECT_TRUE(mpSound->getBgmFlags(old) & sVelderSound::ChannelReleaseAtEnd);
    EXPECT_TRUE(mpSound->playStageBgm(0x02, 0x223));
    EXPECT_NE(mpSound->getChannelIndex(), old);
}

TEST_F(VelderSoundTest, randomEventAndNamedStreamsPickTheirNumbers) {
    writeBgm(56);
    const std::string stream36 = writeBgm(0x36);
    writeData("SoundN\\BGM\\other", "stq", stream36);

    EXPECT_FALSE(mpSound->playRandomBgm(-3));
    EXPECT_TRUE(mpSound->playRandomBgm(-2));
    EXPECT_EQ(mpSound->getBgmNumber(-1), 56);
    mpMain->setSystemFlag(sVelderMain::SystemBenchmark);
    EXPECT_FALSE(mpSound->playRandomBgm(-1));
    EXPECT_EQ(mpSound->getBgmNumber(-1), -1);

    rSoundStreamRequest* stream = nullptr;
    ASSERT_TRUE(mpSound->loadBgm("BGM00036", &stream));
    EXPECT_TRUE(mpSound->setBgmStream(2, stream));
    // The digits in the name are hexadecimal: 00036 is 3 * 16 + 6 = 54. A stream whose name lacks
    // this form is still bound but reports no number.
    EXPECT_EQ(mpSound->getBgmNumber(2), 54);
    stream->release();
    ASSERT_TRUE(mpSound->loadBgm("other", &stream));
    EXPECT_TRUE(mpSound->setBgmStream(2, stream));
    EXPECT_EQ(mpSound->getBgmNumber(2), -1) << "a path of another form";
    stream->release();
    EXPECT_FALSE(mpSound->setBgmStream(2, nullptr));
    EXPECT_EQ(mpSound->getBgmFlags(2), 0u);

    writeBgm(33);
    EXPECT_FALSE(mpSound->playEventBgm(1));
    EXPECT_TRUE(mpSound->playEventBgm(0));
    EXPECT_EQ(mpSound->getBgmNumber(2), 33);
    mpSound->startBgm(2, nullptr);
    EXPECT_FALSE(mpSound->playEventBgm(0)) << "already playing";
    EXPECT_FALSE(mpSound->fadeOutEventBgm(3, 2));
    EXPECT_TRUE(mpSound->fadeOutEventBgm(1, 0));
}

TEST_F(VelderSoundTest, suspendPlaysTheJingleMutedAndResumeReleasesIt) {
    writeBgm(54);
    rSoundRequest* request = writeRequest("TEST\\TEST", {{1, 1}, {2, 0}});
    mpSound->playSe(request, 1, nullptr, nullptr, 0);
    mpSound->playSe(request, 2, nullptr, nullptr, 0);
    frames(1);
    mpSound->suspendGameSound();
    frames(2);
    EXPECT_TRUE(mpMain->mStatusFlag & 0x4000);
    // Of the two requests only number 1 carries the flag, so number 2 is the voice left.
    EXPECT_EQ(liveVoices().size(), 1u) << "flagged voices stop";
    EXPECT_EQ(mpSound->getBgmNumber(-1), 54);
    EXPECT_EQ(mpSound->getBgmVolume(-1, 1), 111);
    EXPECT_EQ(mpSound->resumeGameSound(0), 0u);
    EXPECT_FALSE(mpMain->mStatusFlag & 0x4000);

    mpSound->suspendGameSound();
    mpSound->stopGameSound();
    // No frame runs after stopGameSound, so the channel must be emptied within the call itself.
    EXPECT_EQ(mpSound->getBgmFlags(-1), 0u);
}
