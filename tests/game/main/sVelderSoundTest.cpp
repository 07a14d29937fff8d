/*
 * Checks the general behaviour of the sound system: playing, stopping and counting by emitter,
 * muting, volume levels, listeners, water and pause. Play calls put requests in a queue, and a
 * frame turns them into voices and carries out stops and volume changes, so most checks read
 * liveVoices() after frames(). Several tests change state that outlives them, such as the bank
 * table, the camera or the stage water, and put it back before they end.
 */
#include "GameAreaSupport.h"
#include "VelderSoundFixture.h"
#include "ZeMatrix.h"
#include "rSoundRequest.h"
#include "sAreaManager.h"
#include "sCamera.h"
#include "sInfoManager.h"
#include "sSeGenerator.h"
#include "sSoundNVoice.h"
#include "uCharacter.h"
#include "uVelderCamera.h"

#include <cstring>

namespace {

using Voice = sSoundN::Voice;

const Voice* findVoice(const std::vector<const Voice*>& voices, s32 number) {
    // Gives the first voice with this number, or null when there is none.
    for (const Voice* voice : voices) {
        if (voice->mRequestNo == number)
            return voice;
    }
    return nullptr;
}

}  // namespace

TEST_F(VelderSoundTest, whileMutedNoPlayCallQueuesButStopsVolumesAndTheAlwaysFormStillAct) {
    rSoundRequest* request = writeRequest("TEST\\TEST", {{1}, {2}, {3}});
    uCharacter* unit = character(1, false);
    mpSound->playSe(request, 1, unit, nullptr, 0);
    mpSound->playSe(request, 3, unit, nullptr, 0);
    frames(1);
    ASSERT_EQ(liveVoices().size(), 2u);

    // From here on the system is muted. The five play calls below cover the plain, positioned,
    // joint and by-name forms, and each asks for number 2, so a single voice of 2 would give a
    // leak away.
    mpMain->setStatusFlag(0x4000);
    mpSound->playSe(request, 2, unit, nullptr, 0);
    mpSound->playSeAt(request, 2, unit, ZeVector3(), nullptr, 0);
    mpSound->playSeJoint(request, 2, unit, nullptr, 0, nullptr, 0);
    mpSound->playSeByName("TEST\\TEST", 2, unit, nullptr, 0);
    mpSound->playSeByNameAt("TEST\\TEST", 2, unit, ZeVector3(), nullptr, 0);
    // Volume changes reach voices that already play: 127 * 0.5 is cut to 63.
    mpSound->setSeVolume(request, 1, unit, 0.5f, 0);
    mpSound->stopSe(request, 3, unit);
    frames(1);
    std::vector<const Voice*> voices = liveVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0]->mRequestNo, 1);
    EXPECT_EQ(voices[0]->mVolume, 63);

    // The flag is still set here; this form plays in spite of it.
    mpSound->playSeByNameAlways("TEST\\TEST", 2, unit, nullptr, 0);
    frames(1);
    voices = liveVoices();
    EXPECT_EQ(voices.size(), 2u);
    EXPECT_NE(findVoice(voices, 2), nullptr);
    EXPECT_EQ(mpSound->countSe(request, 2, unit, 0), 1);
}

TEST_F(VelderSoundTest, localMarkingAndTheCreatureRuleFollowTheOwner) {
    // The second entry is number 1 with bit 0x80 added, the variant for the local player's own
    // mech.
    rSoundRequest* request = writeRequest("TEST\\TEST", {{1}, {0x81}});
    struct Case {
        const char* mWhat;
        u8 mGroup;
        bool mLocal;
        u32 mFlag0;
        s32 mMarkLocal;
        s32 mNumber;
        s32 mVolume;
    };
    // The marked number 0x81 needs a mech, a local one, a caller who asks for marking and a clear
    // 0x20000 bit. If one of these is missing, number 1 plays. A local creature keeps number 1 but
    // drops from 127 to 101, unless the same bit is set.
    const Case cases[] = {
        {"local mech", 2, true, 0, 1, 0x81, 127},
        {"local mech, plain-sound bit", 2, true, 0x20000, 1, 1, 127},
        {"local mech, no marking asked", 2, true, 0, 0, 1, 127},
        {"remote mech", 2, false, 0, 1, 1, 127},
        {"local creature", 3, true, 0, 1, 1, 101},
        {"local creature, plain-sound bit", 3, true, 0x20000, 1, 1, 127},
        {"remote creature", 3, false, 0, 1, 1, 127},
    };
    for (const Case& c : cases) {
        uCharacter* unit = character(c.mGroup, c.mLocal, c.mFlag0);
        mpSound->playSe(request, 1, unit, unit, c.mMarkLocal);
        frames(1);
        const std::vector<const Voice*> voices = liveVoices();
        ASSERT_EQ(voices.size(), 1u) << c.mWhat;
        EXPECT_EQ(voices[0]->mRequestNo, c.mNumber) << c.mWhat;
        EXPECT_EQ(voices[0]->mVolume, c.mVolume) << c.mWhat;
        // The stop is asked for number 1 even where 0x81 plays, and must still silence it; a voice
        // left over would also upset the count of the next case.
        mpSound->stopSeOfUnit(request, 1, unit);
        frames(1);
        EXPECT_TRUE(liveVoices().empty()) << c.mWhat << ": a mech's stop takes both numbers";
    }
}

TEST_F(VelderSoundTest, flaggedVoicesStopAndTheCountFollowsTheEmitter) {
    // The second value is the flag that the flagged stops look at: number 1 has it, number 2 does
    // not.
    rSoundRequest* request = writeRequest("TEST\\TEST", {{1, 1}, {2, 0}});
    uCharacter* a = character(1, false);
    uCharacter* b = character(1, false);
    mpSound->playSe(request, 1, a, nullptr, 0);
    mpSound->playSe(request, 2, a, nullptr, 0);
    mpSound->playSe(request, 1, b, nullptr, 0);
    frames(1);
    // Two voices of number 1 are alive, one for each unit, so a count of 1 shows that the emitter
    // is compared too.
    EXPECT_EQ(mpSound->countSe(request, 1, b, 0), 1);
    EXPECT_EQ(mpSound->countSe(request, 1, a, 0), 1);
    // Takes only number 1 of a. Number 2 of a has no flag and number 1 of b has another emitter,
    // so two voices remain.
    mpSound->stopFlaggedSeOfUnit(a);
    frames(1);
    EXPECT_EQ(liveVoices().size(), 2u);
    // Without a unit the stop reaches flagged voices of other emitters as well, here the one of b.
    mpSound->stopFlaggedSe();
    frames(1);
    const std::vector<const Voice*> voices = liveVoices();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_EQ(voices[0]->mRequestNo, 2);

    // A handle stops its emitter's voices only while active, and comes back reset.
    u8 flags[16] = {};
    sVelderSound::SeHandle handle;
    handle.mpFlag = flags;
    // The handle is not active yet, so this call leaves the voice alone.
    mpSound->stopSeHandle(request, a, handle);
    frames(1);
    EXPECT_EQ(liveVoices().size(), 1u);
    handle.mIsActive = 1;
    handle.mMask = 3;
    mpSound->stopSeHandle(request, a, handle);
    frames(1);
    EXPECT_TRUE(liveVoices().empty());
    EXPECT_EQ(handle.mIsActive, 0);
    EXPECT_EQ(handle.mMask, 0);
    // The flags started at 0; the last of the 16 being 1 shows that the reset runs to the end of
    // the array.
    EXPECT_EQ(flags[15], 1);
}

TEST_F(VelderSoundTest, theClaimCounterAnswersTheFirstClaimerUntilItIsBackAtZero) {
    // lockSe is true only when it takes the counter from 0 to 1, and unlockSe only when the
    // counter is 0 afterwards. The calls up to the sixth move it through 1, 2, 1, 2, 1, 0.
    EXPECT_TRUE(mpSound->lockSe());
    EXPECT_FALSE(mpSound->lockSe());
    EXPECT_FALSE(mpSound->unlockSe());
    EXPECT_FALSE(mpSound->lockSe());
    EXPECT_FALSE(mpSound->unlockSe());
    EXPECT_TRUE(mpSound->unlockSe());
    EXPECT_TRUE(mpSound->unlockSe()) << "at 0 the counter stays at 0";
    EXPECT_TRUE(mpSound->lockSe());
    // The counter stood at 1, so the lock after this succeeds only because the reset brought it
    // back to 0.
    mpSound->resetSeLock();
    EXPECT_TRUE(mpSound->lockSe());
}

TEST_F(VelderSoundTest, bankRowsLoadByKindSkippingUnknownAndSystem01Rows) {
    // Without sound data every row stays empty and the program goes on.
    EXPECT_TRUE(mpSound->loadSystemBanks());
    // The table has no count; the row of kind BankEnd closes it.
    for (const sVelderSound::Bank* row = sVelderSound::getBankTable(); row->mKind != sVelderSound::BankEnd;
         ++row)
        EXPECT_EQ(row->mResource, 0u) << row->mName;

    writeRequest("SYSTEM\\SYSTEM_00\\SYSTEM_00", {{1}});
    writeRequest("HM_COMMON\\HM_COMMON_00\\HM_COMMON_00", {{1}});
    writeRequest("SYSTEM\\SYSTEM_01\\SYSTEM_01", {{1}});
    sVelderSound::Bank* table = sVelderSound::getBankTable();
    char kept[sVelderSound::kBankNameSize];
    // Row 2 gets a name that is not known for the length of one load. The table is static, so the
    // old name is saved whole and copied back straight after the load.
    std::memcpy(kept, table[2].mName, sizeof(kept));
    std::memcpy(table[2].mName, "unknown", 8);
    EXPECT_TRUE(mpSound->loadSystemBanks());
    std::memcpy(table[2].mName, kept, sizeof(kept));
    EXPECT_NE(table[0].mResource, 0u);
    EXPECT_EQ(table[1].mKind, sVelderSound::BankSystem01);
    // This row stays empty although its data was written above, because the system load passes
    // over its kind; loadSystem01 loads it separately.
    EXPECT_EQ(table[1].mResource, 0u);
    EXPECT_EQ(table[2].mResource, 0u);

    mpSound->loadSystem01();
    EXPECT_NE(sVelderSound::getSystem01(), nullptr);
    // Shutting down also lets go of the separately loaded bank.
    mpSound->shutdownSound();
    EXPECT_EQ(sVelderSound::getSystem01(), nullptr);
}

TEST_F(VelderSoundTest, levelsScalePercentToTheMastersAndFollowTheOptions) {
    EXPECT_EQ(mpSoundN->getMasterVolume(0), 127u);
    struct Case {
        s32 mPercent;
        u32 mMaster;
        s32 mBack;
    };
    // The percentage is capped at 100 and scaled to 127, cutting the fraction both ways: 50 gives
    // 63, and 63 * 100 / 127 reads back as 49. A level that is read and set again can therefore
    // sink.
    for (const Case& c : {Case{127, 127, 100}, Case{100, 127, 100}, Case{50, 63, 49}, Case{0, 0, 0}}) {
        mpSound->setSeLevel(c.mPercent);
        mpSound->setMusicLevel(c.mPercent);
        EXPECT_EQ(mpSoundN->getMasterVolume(0), c.mMaster) << c.mPercent;
        EXPECT_EQ(mpSoundN->getMasterVolume(1), c.mMaster) << c.mPercent;
        EXPECT_EQ(mpSoundN->getMasterVolume(2), c.mMaster) << c.mPercent;
        EXPECT_EQ(mpSound->getSeLevel(), c.mBack) << c.mPercent;
        EXPECT_EQ(mpSound->getMusicLevel(), c.mBack) << c.mPercent;
    }

    // The frame takes the options when their change bits are raised, and the override bits win.
    sInfoManager* info = sInfoManager::spInstance;
    info->mConfig.mTmpData.mBgmVolume = 50;
    info->mConfig.mTmpData.mSeVolume = 100;
    // The two bits stand for the two options changed above. The frame clears them once it has
    // taken the values.
    info->mConfigChange |= 0x180;
    frames(1);
    EXPECT_EQ(mpSoundN->getMasterVolume(1), 63u);
    EXPECT_EQ(mpSoundN->getMasterVolume(0), 127u);
    EXPECT_EQ(info->mConfigChange & 0x180, 0u);
    mpMain->setStatusFlag(0x180000);
    frames(1);
    EXPECT_EQ(mpSoundN->getMasterVolume(1), 0u);
    EXPECT_EQ(mpSoundN->getMasterVolume(0), 0u);
    // No change bit is raised this time: the levels come back from what was stored, so the
    // override did not overwrite them.
    mpMain->clearStatusFlag(0x180000);
    frames(1);
    EXPECT_EQ(mpSoundN->getMasterVolume(1), 63u);
    EXPECT_EQ(mpSoundN->getMasterVolume(0), 127u);
}

TEST_F(VelderSoundTest, listenersStandAlongTheCamerasViewAxis) {
    auto* camera = new uVelderCamera;
    camera->mCameraPos = ZeVector3(100.0f, 50.0f, 0.0f);
    // The camera looks along -z from z = 0.
    camera->mTargetPos = ZeVector3(100.0f, 50.0f, -400.0f);
    sCamera::spInstance->setCamera(0, camera);
    frames(1);
    // Listener 0 stands at the camera, 1 and 2 stand 100 and 200 in front of it, and 3 stands 150
    // behind it.
    const ZeVector3 expected[4] = {
        {100.0f, 50.0f, 0.0f}, {100.0f, 50.0f, -100.0f}, {100.0f, 50.0f, -200.0f}, {100.0f, 50.0f, 150.0f}};
    for (u32 i = 0; i < 4; ++i) {
        const ZeVector3 at = mpSound->getListenerPosition(i);
        EXPECT_NEAR(at.x, expected[i].x, 1e-3f) << i;
        EXPECT_NEAR(at.y, expected[i].y, 1e-3f) << i;
        EXPECT_NEAR(at.z, expected[i].z, 1e-3f) << i;
        // The listener keeps the camera's orientation: straight ahead is its -z.
        EXPECT_NEAR(mpSoundN->getListener(i).mMatrix.m[2][2], 1.0f, 1e-5f) << i;
    }
    // The camera is taken out of its slot before it is deleted, so that no later frame uses a dead
    // pointer.
    sCamera::spInstance->setCamera(0, nullptr);
    delete camera;
}

TEST_F(VelderSoundTest, waterAndTheGeneratorsPositionKeyShapeVoices) {
    rSoundRequest* request = writeRequest("TEST\\TEST", {{1}, {2}});
    ASSERT_TRUE(enterGameArea(*sAreaManager::getInstance()));
    setStageWater(true, 0.0f);
    mpSound->refreshListener();  // the listener stands at the origin: not under water
    // The address of this local is both the emitter and the key from which the generator reads the
    // position, so it must stay valid while the voice plays.
    ZeVector3 key(0.0f, 100.0f, 0.0f);
    sSeGenerator* generator = mpSound->getGenerator();
    mpSound->playSeAt(request, 1, &key, key, generator, 0);
    // Number 2 has no emitter and no generator, so it stays at y = -100, below both water levels
    // used here.
    mpSound->playSeAt(request, 2, nullptr, ZeVector3(0.0f, -100.0f, 0.0f), nullptr, 0);
    frames(2);
    std::vector<const Voice*> voices = liveVoices();
    ASSERT_EQ(voices.size(), 2u);
    // Above the water a dry emitter plays plainly and one under the surface at 0.05.
    EXPECT_FLOAT_EQ(findVoice(voices, 1)->mVolumeScale, 1.0f);
    EXPECT_FLOAT_EQ(findVoice(voices, 2)->mVolumeScale, 0.05f);

    // The generator's voice follows the position its key points at.
    key = ZeVector3(300.0f, 100.0f, 0.0f);
    // No sound call is made after the change; the frames alone carry the new position to the
    // voice.
    frames(2);
    EXPECT_FLOAT_EQ(findVoice(liveVoices(), 1)->mPosition.x, 300.0f);

    // With the listener under water, a dry emitter plays at 0.2 and a wet one plainly.
    setStageWater(true, 10.0f);
    // Raising the surface to 10 puts the listener at the origin under water. Voice 1 at height 100
    // is still above it, so the two voices change roles.
    mpSound->refreshListener();
    EXPECT_TRUE(mpSound->isListenerUnderWater());
    frames(2);
    voices = liveVoices();
    EXPECT_FLOAT_EQ(findVoice(voices, 1)->mVolumeScale, 0.2f);
    EXPECT_FLOAT_EQ(findVoice(voices, 2)->mVolumeScale, 1.0f);
    setStageWater(false);
}

TEST_F(VelderSoundTest, thePauseHoldsEverySoundEffectOnceAndResumesOnlyWhatItPaused) {
    rSoundRequest* request = writeRequest("TEST\\TEST", {{1}, {2}});
    uCharacter* a = character(1, false);
    uCharacter* b = character(1, false);
    mpSound->playSe(request, 1, a, nullptr, 0);
    mpSound->playSe(request, 2, b, nullptr, 0);
    frames(1);
    // Collects the state of the live voices anew at each call, since a list taken earlier would
    // not show later frames.
    const auto states = [&] {
        std::vector<s32> out;
        for (const Voice* voice : liveVoices())
            out.push_back(voice->mState);
        return out;
    };
    ASSERT_EQ(states(), (std::vector<s32>{Voice::StatePlaying, Voice::StatePlaying}));

    mpSound->resumeAllSe();  // nothing paused: no toggle
    frames(1);
    EXPECT_EQ(states(), (std::vector<s32>{Voice::StatePlaying, Voice::StatePlaying}));
    mpSound->pauseAllSe();
    // If the call were a bare toggle, this second one would set the voices playing again before
    // the frame.
    mpSound->pauseAllSe();  // already paused: no second toggle
    frames(1);
    EXPECT_TRUE(mpSound->isAllSePaused());
    EXPECT_EQ(states(), (std::vector<s32>{Voice::StatePaused, Voice::StatePaused}));
    mpSound->resumeAllSe();
    // The repeated resume must not pause the voices again, for the same reason as the repeated
    // pause.
    mpSound->resumeAllSe();
    frames(1);
    EXPECT_FALSE(mpSound->isAllSePaused());
    EXPECT_EQ(states(), (std::vector<s32>{Voice::StatePlaying, Voice::StatePlaying}));
}
