/*
 * Runs byte-code sound sequences on a fixed set of players and changes the reverb, curves and
 * background loop when the listener goes under water or comes up. Starting a player takes a
 * reference on its sequence and its request and starts one track for each line. The frame step
 * then runs the tracks, whose play opcode comes back through playSequenceNumber. A stop, or a
 * track that ends its player, gives both references back and resets the player. The under-water
 * step loops its sound on player 0 and keeps the earlier reverb and curve ids to restore them.
 */
#include "cGameAreas.h"
#include "cGameNetwork.h"
#include "rReverb.h"
#include "rSoundCurveSet.h"
#include "rSoundRequest.h"
#include "rSoundSeq.h"
#include "sResource.h"
#include "sSoundN.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr s32 kUnderWaterPreset = 1;
constexpr s32 kUnderWaterCurve = 0x84;

/// What the byte code's play opcode needs of its player.
struct PlayContext {
    sSoundN* mpSoundN;
    const sVelderSound::SequencePlayer* mpPlayer;
};

void ignoreEnd(uintptr_t) {}

}  // namespace

bool sVelderSound::startSequencePlayer(u32 index, rSoundSeq* sequence, rSoundRequest* request) {
    return startSequencePlayerAt(index, sequence, request, nullptr);
}

bool sVelderSound::startSequencePlayerAt(u32 index, rSoundSeq* sequence, rSoundRequest* request,
                                         const ZeVector3* position) {
    if (!sequence || !request || index >= kPlayerNum)
        return false;
    SequencePlayer& player = mPlayer[index];
    // A restart lets go of what the player held.
    sequence->addRef();
    // Both new references are taken before the old sequence is released, so a restart with the
    // sequence the player already holds can't drop its last reference.
    request->addRef();
    if (player.mpSequence)
        player.mpSequence->release();
    cResource::replaceRef(player.mpRequest, request);
    player.mpSequence = sequence;
    player.mpTrack = mTrack[index];
    // Only the pointer is kept: the vector must outlive the player's run, and playSequenceNumber
    // reads it anew for each positioned sound.
    player.mpPosition = position;
    const u32 lines = sequence->getLineNum();
    for (u32 line = 0; line < kTrackNum; ++line) {
        // Tracks past the sequence's last line are reset, so nothing of an earlier, longer
        // sequence runs on; lines past kTrackNum are not started.
        if (line < lines)
            player.mpTrack[line].start(*sequence, line);
        else
            player.mpTrack[line] = SoundSequenceTrack();
    }
    // State 0 is a free player, 1 plays without a position and 2 with one.
    player.mState = position ? 2 : 1;
    return true;
}

void sVelderSound::stopSequencePlayer(u32 index) {
    if (index >= kPlayerNum)
        return;
    SequencePlayer& player = mPlayer[index];
    // The stop comes before the releases because it needs the request to find the sounds.
    if (player.mState != 0 && mpSoundN)
        mpSoundN->stop(player.mpRequest, -1, sSoundN::anyOwner());
    if (player.mpSequence)
        player.mpSequence->release();
    if (player.mpRequest)
        player.mpRequest->release();
    player = SequencePlayer();
}

void sVelderSound::stopAllSequencePlayers() {
    for (u32 i = 0; i < kPlayerNum; ++i)
        stopSequencePlayer(i);
}

void sVelderSound::playSequenceNumber(void* context, s32 number) {
    const auto& play = *static_cast<const PlayContext*>(context);
    const SequencePlayer& player = *play.mpPlayer;
    // The callback returns nothing, so a sound dropped here does not hold up its track.
    if (number < 0 || isMuted() || !play.mpSoundN)
        return;
    const rSoundRequest::Record* entry = player.mpRequest->findRequest(u32(number));
    // A position alone is not enough: the request's record must also have a pan of -1. Other
    // numbers of a positioned player, and those without a record, play without a place.
    if (player.mState == 2 && entry && entry->mPan == -1 && player.mpPosition)
        play.mpSoundN->playAt(player.mpRequest, number, &player, *player.mpPosition, updateVoicePosition, 0);
    else
        play.mpSoundN->play(player.mpRequest, number, &player, ignoreEnd, 0);
}

// Each frame every running track whose wait is out runs to its next wait; a track that ends ends its whole
// player, which then lets its sequence and request go.
void sVelderSound::stepSequencePlayers() {
    const f32 step = sVelderMain::getStepDelta();
    for (u32 index = 0; index < kPlayerNum; ++index) {
        SequencePlayer& player = mPlayer[index];
        if (player.mState == 0)
            continue;
        const ZeByteSpan code = player.mpSequence->getCode();
        const u32 lines =
            player.mpSequence->getLineNum() < kTrackNum ? player.mpSequence->getLineNum() : kTrackNum;
        PlayContext context = {mpSoundN, &player};
        bool ended = false;
        for (u32 line = 0; line < lines; ++line) {
            SoundSequenceTrack& track = player.mpTrack[line];
            if (!track.mIsRunning)
                continue;
            // A new wait is shortened in the same frame it is set. With a step of 1, a wait of 3
            // becomes 2 at once and the track runs again on the third frame after this one.
            if (track.mWait == 0.0f &&
                track.run(code, playSequenceNumber, &context) == SoundSequenceTrack::ResultEndPlayer)
                ended = true;
            if (track.mWait > 0.0f) {
                track.mWait -= step;
                // A wait left below zero would pass neither the test for zero nor the one above
                // it, and the track would never run again.
                if (track.mWait < 0.0f)
                    track.mWait = 0.0f;
            }
        }
        // Handled after the line loop, so the other tracks still get their turn while the sequence
        // is held. Unlike stopSequencePlayer, this does not stop sounds already started.
        if (ended) {
            player.mpSequence->release();
            player.mpRequest->release();
            player = SequencePlayer();
        }
    }
}

s32 sVelderSound::selectReverb(s32 index) {
    if (!mpReverb)
        return 0;
    const s32 count = mpReverb->mReverbDataNum;
    // An index of -1 asks for the number of presets, and one past the end gets the same answer;
    // neither changes the reverb.
    if (count < 0 || index == -1 || index >= count)
        return count;
    const rReverb::cReverbData* preset = mpReverb->getPreset(index);
    if (!preset || !mpSoundN)
        return 0;
    sSoundN::DspCommand command = {};
    static_assert(sizeof(rReverb::Preset) <= sizeof(command));
    std::memcpy(static_cast<void*>(&command), &preset->mReverbData, sizeof(rReverb::Preset));
    mpSoundN->setDsp(command);
    mReverbIndex = index;
    return 1;
}

bool sVelderSound::selectCurveSet(s32 volume, s32 reverb, s32 lfe) {
    const s32 ids[3] = {volume, reverb, lfe};
    for (u32 i = 0; i < 3; ++i) {
        if (ids[i] == -1)
            continue;
        // A part given as -1 keeps both its current and its previous id.
        mPrevCurveId[i] = mCurveId[i];
        mCurveId[i] = ids[i];
    }
    char name[16];
    // The masks hold the name to ten characters. Ids 0x84, 0x84 and 0 give "VRL_848400".
    std::snprintf(name, sizeof(name), "VRL_%02x%02x%02x", u32(mCurveId[0]) & 0xFF, u32(mCurveId[1]) & 0xFF,
                  u32(mCurveId[2]) & 0xFF);
    if (!loadCurveSet(name, &mpCurveLookup))
        return false;
    cResource::replaceRef(mpCurveLookup);
    return true;
}

void sVelderSound::resetCurveSets() {
    // The second call moves the zeros of the first into the previous ids too, so no older set can
    // come back.
    selectCurveSet(0, 0, 0);
    selectCurveSet(0, 0, 0);
}

void sVelderSound::updateUnderWater() {
    const cGameAreas* areas = cGameAreas::getInstance();
    mIsListenerUnderWater = areas && areas->hasWater() && areas->isUnderWater(getListenerPosition(0));
}

// Online only: going under water takes the under-water reverb, curves and background loop; coming up puts
// back the reverb and curves of before.
void sVelderSound::stepUnderWater() {
    if (!cGameNetwork::isOnlinePlay())
        return;
    if (mpSoundN)
        mpSoundN->setVolume(nullptr, -1, reinterpret_cast<const void*>(kUnderWaterKey), mMusicLevel);
    updateUnderWater();
    // The latch lets each crossing act once; frames that stay on one side match neither branch.
    if (mIsListenerUnderWater && !mIsUnderWaterLatched) {
        mIsUnderWaterLatched = 1;
        if (mpReverb) {
            // Must precede selectReverb, which overwrites mReverbIndex.
            mSavedPreset = mReverbIndex;
            selectReverb(kUnderWaterPreset);
        }
        selectCurveSet(kUnderWaterCurve, kUnderWaterCurve, -1);
        rSoundRequest* request = nullptr;
        rSoundSeq* sequence = nullptr;
        loadSe("EF\\SEQ_BGS_8400\\SEQ_BGS_8400", &request);
        loadSeq("SEQ_BGS_8400", &sequence);
        // The player takes its own references, so those from loading are released below whether it
        // started or not.
        if (request && sequence)
            startSequencePlayer(0, sequence, request);
        if (request)
            request->release();
        if (sequence)
            sequence->release();
    } else if (!mIsListenerUnderWater && mIsUnderWaterLatched) {
        mIsUnderWaterLatched = 0;
        if (mpReverb)
            selectReverb(mSavedPreset);
        // The ids go in by value, since the call overwrites mPrevCurveId while it works.
        selectCurveSet(mPrevCurveId[0], mPrevCurveId[1], -1);
        stopSequencePlayer(0);
    }
}
