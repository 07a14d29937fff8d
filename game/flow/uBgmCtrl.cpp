/*
 * Plays a stream of its own on a music channel and takes the outside music away on command until
 * the unit is destroyed. Commands act on the outside music at once, but starting, stopping,
 * pausing or resuming the own stream only sets a state that the next move carries out. The first
 * recorded command, the saved volume and the saved reverb preset tell the destructor what to put
 * back. A stream has to be set before command 5, because a start is accepted only in the ready
 * state.
 */
#include "uBgmCtrl.h"
#include "GameShared.h"

#include "ZeProperty.h"
#include "aVelderGame.h"
#include "rSoundStreamRequest.h"
#include "sResource.h"
#include "sVelderSound.h"

ZE_CLASS_DEFINE(uBgmCtrl, cUnit, Unit)

namespace {

constexpr s32 kCurrent = -1;
constexpr s32 kFullVolume = 127;
constexpr u32 kStageStopSe = 0x223;
constexpr u32 kStageOwnRestore = 0x124;

/// Stops channel `ch` at once, releasing its stream or keeping it.
void stopNow(s32 ch, bool release) { sounds()->stopBgm(ch, 0, 0, release ? 1 : 0); }

}  // namespace

uBgmCtrl::uBgmCtrl() {
    setTrans(false);
    if (sVelderSound* s = sounds()) {
        // Read before preset 0 is selected; the other way round the restore would only bring back
        // 0.
        mSavedReverb = s->getReverbIndex();
        s->selectReverb(0);
    }
}

// The outside music comes back the way the recorded command took it away: 1 and 2 its volume again, 3
// unpaused, 9 the next stream (stage 0x124 its own music), 10 and 13 their fixed pieces.
uBgmCtrl::~uBgmCtrl() {
    // Done before the sound check, so the reference is given back even without a sound system.
    if (mpSoundStreamRequest)
        mpSoundStreamRequest->release();
    sVelderSound* s = sounds();
    if (!s)
        return;
    s->releaseBgm(kTrack);
    switch (mCommand) {
    case 1:
        s->setBgmVolume(kCurrent, s32(mSavedVolume), 0, 0);
        s->checkBgmState();
        break;
    case 2:
        s->setBgmVolume(kCurrent, s32(mSavedVolume), 0, 0);
        break;
    case 3:
        // The same toggle that paused the channel resumes it, which is why command 3 is recorded
        // and carried out only once.
        s->toggleBgmPause(s->getChannelIndex());
        break;
    case 9: {
        rSoundStreamRequest* stream = nullptr;
        // Command 9 released the outside stream, so one has to be fetched first. Either branch
        // leaves a reference in `stream`, given back below once the channel has been set; with no
        // stream found, no music is restored.
        if (aVelderGame::getStageNo() == kStageOwnRestore)
            s->loadBgm("BGM00010", &stream);
        else if (sResource::spInstance)
            stream = static_cast<rSoundStreamRequest*>(sResource::spInstance->getResourceById(mNextStqResId));
        if (stream) {
            s->setBgmStream(kCurrent, stream);
            s->setBgmVolume(kCurrent, s32(mSavedVolume), 0, 0);
            s->checkBgmState();
            stream->release();
        }
        break;
    }
    case 10:
        // Music that is already playing on the current channel is left alone. The piece on channel
        // 2 starts in either case, after the release above.
        if (!s->isBgmPlaying(kCurrent))
            playBgm(kCurrent, 65, kFullVolume);
        playBgm(kTrack, 68, 70);
        break;
    case 13:
        if (!s->isBgmPlaying(kCurrent))
            playBgm(kCurrent, 24, kFullVolume);
        break;
    default:
        break;
    }
    s->selectReverb(mSavedReverb);
}

void uBgmCtrl::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Bgm Controller", 0);
    list.add(P("CtrlTrack", P::TypeS32, 0, this, zePropertyGetter<&uBgmCtrl::getTrack>,
               zePropertySetter<&uBgmCtrl::setTrack>));
    list.add(P("CtrlCommand", P::TypeU32, 0, this, zePropertyGetter<&uBgmCtrl::getCommand>,
               zePropertySetter<&uBgmCtrl::setCommand>));
    list.addGroup(this, "Bgm Resource", 0);
    list.addResource(this, "mpSoundStreamRequest", zePropertyGetter<&uBgmCtrl::getStream>,
                     zePropertySetter<&uBgmCtrl::setStream>, P::FlagAccessor);
    list.addGroup(this, "Next Bgm Resource", 0);
    list.addResource(this, "mNextStqResId", zePropertyGetter<&uBgmCtrl::getNextStream>,
                     zePropertySetter<&uBgmCtrl::setNextStream>, P::FlagAccessor);
}

void uBgmCtrl::move() {
    sVelderSound* s = sounds();
    if (!s)
        return;
    switch (getRno()) {
    case StateStart:
        // When the stream cannot be bound, the controller keeps it and is ready again, so another
        // command 5 can retry.
        if (!s->setBgmStream(mTrack, mpSoundStreamRequest)) {
            setRno(StateReady);
            break;
        }
        // The held reference is dropped once the channel has the stream, so after a stop setStream
        // has to supply one again.
        cResource::replaceRef(mpSoundStreamRequest);
        // Bound is not yet playing: the start plays the channel.
        s->startBgm(mTrack, nullptr);
        s->setBgmVolume(mTrack, kFullVolume, 0, 1);
        s->checkBgmState();
        setRno(StatePlaying);
        break;
    case StateStop:
        s->stopBgm(mTrack, 0, 0, 0);
        s->releaseBgm(mTrack);
        setRno(StateReady);
        break;
    case StatePause:
        // Pause and resume make the same toggle call; only the state set afterwards tells which of
        // the two it was.
        s->toggleBgmPause(mTrack);
        setRno(StatePaused);
        break;
    case StateResume:
        s->toggleBgmPause(mTrack);
        setRno(StatePlaying);
        break;
    default:
        break;
    }
}

// Set from the controller's data (the "CtrlCommand" property). 1 stops the outside music, 2 mutes it, 3
// pauses it, 4 releases all music, 9, 10, 12 and 13 stop it and let it go; all but 4 also stop this
// controller's own stream, and only while no command is recorded. 5 starts the own stream, 6 and 7 pause
// or resume it, 8 stops it, 11 and 14 play fixed pieces.
void uBgmCtrl::setCommand(u32 command) {
    sVelderSound* s = sounds();
    if (!s)
        return;
    if (aVelderGame::getStageNo() == kStageStopSe)
        s->stopAllSe();
    // Once a command is recorded, later ones leave the outside music alone but still stop the own
    // stream. Otherwise a second command would overwrite the saved volume and the way back.
    const bool isFree = mCommand == 0;
    switch (command) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 9:
    case 10:
    case 13:
        if (isFree) {
            // Saved before the music is touched, since after the mute of command 2 it would read
            // 0. Command 3 leaves the volume alone and command 4 has no restore.
            if (command != 3 && command != 4)
                saveVolume();
            if (command == 1)
                stopNow(kCurrent, false);
            else if (command == 2)
                s->setBgmVolume(kCurrent, 0, 0, 0);
            else if (command == 3)
                s->toggleBgmPause(s->getChannelIndex());
            else if (command == 4)
                s->releaseAllBgm();
            else
                stopNow(kCurrent, true);
            if (command != 4)
                stopNow(kTrack, true);
            mCommand = s32(command);
        }
        requestStop();
        break;
    case 5:
        // Ignored in any other state, so a second start cannot disturb a stream that is playing or
        // about to start.
        if (getRno() == StateReady)
            setRno(StateStart);
        break;
    case 6:
    case 7:
        // The state decides, not the number: either command pauses a playing stream and resumes a
        // paused one.
        if (getRno() == StatePlaying)
            setRno(StatePause);
        else if (getRno() == StatePaused)
            setRno(StateResume);
        break;
    case 8:
        requestStop();
        break;
    case 11:
        playBgm(kCurrent, 65, kFullVolume);
        break;
    case 12:
        // Unlike 9, 10 and 13, this command is not recorded, so the destructor brings no music
        // back and a later command can still be recorded.
        if (isFree) {
            stopNow(kCurrent, true);
            stopNow(kTrack, true);
        }
        requestStop();
        break;
    case 14:
        playBgm(kCurrent, 24, kFullVolume);
        break;
    default:
        break;
    }
}

void uBgmCtrl::setStream(rSoundStreamRequest* stream) {
    // Refused while the stream is in use or a request waits for move, so the stream cannot change
    // under a running state.
    if (getRno() != StateIdle && getRno() != StateReady)
        return;
    // Referenced before the old one is let go, so setting the stream already held cannot free it
    // in between.
    if (stream)
        stream->addRef();
    cResource::replaceRef(mpSoundStreamRequest, stream);
    setRno(StateReady);
}

// Keeps no reference, so the stream may be unloaded meanwhile; the destructor looks it up again by
// this id.
void uBgmCtrl::setNextStream(cResource* stream) { mNextStqResId = stream ? stream->getID() : 0; }

cResource* uBgmCtrl::getNextStream() const {
    cResource* found =
        sResource::spInstance ? sResource::spInstance->getResourceById(mNextStqResId) : nullptr;
    // The lookup's reference goes back at once: the property only names the resource.
    if (found)
        found->release();
    return found;
}

void uBgmCtrl::requestStop() {
    if (getRno() == StatePlaying || getRno() == StatePaused)
        setRno(StateStop);
}

void uBgmCtrl::saveVolume() { mSavedVolume = f32(sounds()->getBgmVolume(kCurrent, 0)); }

void uBgmCtrl::playBgm(s32 ch, s32 number, s32 volume) {
    sVelderSound* s = sounds();
    // If the piece cannot be prepared, neither the start nor the volume change is made.
    if (!s->prepareBgm(ch, number))
        return;
    s->startBgm(ch, nullptr);
    s->setBgmVolume(ch, volume, 0, 1);
    s->checkBgmState();
}
