// Times the sound-effect voices' per-frame work (distance, Doppler, pan, interior spread, envelope, gains and
// the hand-over to the mixer) for 128 positioned voices, half of them six-channel voices on a six-speaker
// set, on 1 and on 4 job threads.
#include "SoundFile.h"
#include "SoundSystemSupport.h"
#include "ZeMemoryStream.h"
#include "rSoundPackage.h"
#include "rSoundSourceADPCM.h"
#include "rSoundSpeakerSetXml.h"
#include "sSoundNVoice.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr u32 kVoices = 128;
constexpr u32 kRounds = 2000;

/// Program 1 with split 1 (mono) and split 2 (six channels), both long enough to outlast the run.
rSoundPackageXml* makePackage(std::string (&waves)[2]) {
    // The caller gets this object's first reference and must release it. The wave bytes stay in
    // the caller's array, so they last beyond this function.
    auto* package = new rSoundPackageXml;
    package->mProgramList.setAutoDelete(true);
    package->mSplitList.setAutoDelete(true);
    auto* program = new rSoundPackageXml::ProgramData;
    // The splits below and the request elements in main name this same number; all three must
    // agree for a request to find its split.
    program->mProgramID = 1;
    package->mProgramList.add(program);
    // 4800 frames at 48000 Hz are only a tenth of a second; the loop over frames 0 to 4799 is what
    // keeps the voice going.
    waves[0] = buildFwse(sineSignal(4800, {440.0f}, 0.3f), {48000, 0, 4799});
    waves[1] =
        buildFwse(sineSignal(4800, {220.0f, 330.0f, 440.0f, 550.0f, 660.0f, 770.0f}, 0.3f), {48000, 0, 4799});
    for (u32 i = 0; i < 2; ++i) {
        auto* source = new rSoundSourceSE;
        ZeMemoryStream in(waves[i].data(), u32(waves[i].size()), ZeMemoryStream::AccessRead);
        source->load(in);
        auto* split = new rSoundPackageXml::SplitData;
        split->mProgramID = 1;
        split->mSplitID = i + 1;
        split->mAttackTime = 200;
        split->mDecayTime = 300;
        split->mSustainLevel = -20;
        split->setSource(source);
        // The split has the source by now, so the reference from new is dropped here.
        source->release();
        package->mSplitList.add(split);
    }
    package->build();
    return package;
}

}  // namespace

int main() {
    SoundTestMain main;
    main.setActualFps(60.0f);
    auto sound = std::make_unique<sSoundN>(false);
    holdWorkers(*sound);

    std::string waves[2];
    rSoundPackageXml* package = makePackage(waves);
    auto* speakers = new rSoundSpeakerSetXml;
    speakers->mSpeakerSetting = 3;  // six speakers around the emitter
    // The speakers stand one apart in x and alternate in z: the first at (-2.5, 0, -1), the second
    // at (-1.5, 0, 1).
    for (u32 i = 0; i < rSoundSpeakerSetXml::kSpeakerMax; ++i)
        speakers->mSpeakerPosition[i] = ZeVector3(f32(i) - 2.5f, 0.0f, f32(i % 2) * 2.0f - 1.0f);
    auto* table = new rSoundRequestXml;
    table->mElementList.setAutoDelete(true);
    for (u16 number = 1; number <= 2; ++number) {
        auto* element = new rSoundRequestXml::ElementData;
        element->mReqNo = number;
        element->mProgramNo = 1;
        // Request number and split number are the same, so request 1 plays the mono wave and
        // request 2 the six-channel one.
        element->mSplitNo = s16(number);
        element->mInteriorDistance = 20.0f;
        element->mDopplerScaler = 1.0f;
        element->mReverbSend = 40;
        soundHold(element->mpPackage, package);
        // Only the six-channel request gets the speaker set; the mono one plays without.
        if (number == 2)
            soundHold(element->mpSpeakerSet, speakers);
        table->mElementList.add(element);
    }
    // Runs once both elements are in the list and before the first playAt uses the table.
    table->convert();
    for (u32 i = 0; i < kVoices; ++i) {
        // A grid of 16 columns by 8 rows, from (-24, 0, -16) for voice 0 to (21, 0, 12) for voice
        // 127.
        const ZeVector3 at(f32(i % 16) * 3.0f - 24.0f, 0.0f, f32(i / 16) * 4.0f - 16.0f);
        sound->playAt(table, i % 2 == 0 ? 1 : 2, nullptr, at);
    }
    sound->move();

    std::printf("%-34s %12s\n", "per frame, 128 voices", "time (us)");
    f64 times[2] = {};
    const u32 threads[2] = {1, 4};
    for (u32 t = 0; t < 2; ++t) {
        main.setFrameThreads(threads[t]);
        // Fifty untimed updates follow each change of the thread count, so that first-use costs
        // stay out of the figure. The same voices run on from the first case into the second.
        for (u32 i = 0; i < 50; ++i)
            sound->updateSeVoices();
        const auto start = std::chrono::steady_clock::now();
        for (u32 i = 0; i < kRounds; ++i)
            sound->updateSeVoices();
        const std::chrono::duration<f64, std::micro> elapsed = std::chrono::steady_clock::now() - start;
        times[t] = elapsed.count() / kRounds;
        char what[64];
        std::snprintf(what, sizeof(what), "%u job thread%s", threads[t], threads[t] == 1 ? "" : "s");
        std::printf("%-34s %12.2f\n", what, times[t]);
    }
    // Above 1 the four threads are faster: 40 microseconds against 12.5 print 3.20x.
    std::printf("%-34s %11.2fx\n", "1 thread / 4 threads", times[0] / times[1]);

    // The sound system goes first, while the table, speaker set, package and wave bytes its voices
    // play from still exist.
    sound.reset();
    table->release();
    speakers->release();
    package->release();
    return 0;
}
