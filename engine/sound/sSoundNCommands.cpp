/*
 * Queues calls on sound and stream requests as commands, runs the effect commands on the voices,
 * and handles the calls that act at once on voices, equalisers and the movie audio. A queued call
 * packs its value into a RequestParam and appends a command under the queue lock, with a counted
 * reference to its request. dispatchRequests then takes the effect commands in order: a play walks
 * the request's chain of entries and starts voices, while the others mark or change the voices
 * that match. Immediate calls mostly work under the system lock. Where two locks are held, the
 * system lock comes first and the queue or channel lock second.
 */
#include "rSoundPackage.h"
#include "rSoundRandom.h"
#include "rSoundStreamRequest.h"
#include "sSoundN.h"
#include "sSoundNEqualizer.h"
#include "sSoundNReverb.h"
#include "sSoundNVoice.h"
#include "uCoord.h"

#include <cstring>

namespace {

sSoundN::RequestParam positionParam(const ZeVector3& position) {
    sSoundN::RequestParam param = {};
    param.mPosition[0] = position.x;
    param.mPosition[1] = position.y;
    param.mPosition[2] = position.z;
    return param;
}

// The union carries no tag: the command and kind queued beside it decide which member is read
// back. An integer must therefore go with a kind that setVoiceParam reads through mInt, and a
// float with one read through mFloat.
sSoundN::RequestParam intParam(s32 value) {
    sSoundN::RequestParam param = {};
    param.mInt = value;
    return param;
}

sSoundN::RequestParam floatParam(f32 value) {
    sSoundN::RequestParam param = {};
    param.mFloat = value;
    return param;
}

constexpr sSoundN::RequestParam kNoParam = {};

/// Takes a counted reference for a queue slot, dropping the one the slot still held.
template <class T>
void fillSlot(sSoundN::Command<T>& slot, T* request, s32 number, const void* owner,
              const sSoundN::RequestParam& param, s32 command, s32 kind, sSoundN::Callback callback,
              uintptr_t argument) {
    cResource::holdRef(slot.mpRequest, request);
    slot.mNumber = number;
    slot.mpOwner = owner;
    slot.mCommand = command;
    slot.mKind = kind;
    slot.mParam = param;
    slot.mpCallback = callback;
    slot.mArgument = argument;
}

// Gives back the reference of each filled slot and resets the slot to its defaults. The null
// request left behind keeps a later fillSlot from releasing the same reference again. The callers
// hold the queue lock.
template <class T>
void emptySlots(sSoundN::Command<T>* slots, u32 count) {
    for (u32 i = 0; i < count; ++i) {
        if (slots[i].mpRequest)
            slots[i].mpRequest->release();
        slots[i] = sSoundN::Command<T>();
    }
}

}  // namespace

// Queued calls.

void sSoundN::queueRequest(rSoundRequest* request, s32 number, const void* owner, const RequestParam& param,
                           s32 command, s32 kind, Callback callback, uintptr_t argument) {
    ZeScopedLock lock(mQueueLock);
    // The test comes before fillSlot, so a dropped command takes no reference, and a dropped play
    // never runs its callback.
    if (mSeQueueNum >= kSeQueueMax)
        return;
    fillSlot(mpSeQueue[mSeQueueNum], request, number, owner, param, command, kind, callback, argument);
    ++mSeQueueNum;
}

void sSoundN::queueStreamRequest(rSoundStreamRequest* request, s32 number, const void* owner,
                                 const RequestParam& param, s32 command, s32 kind, Callback callback,
                                 uintptr_t argument) {
    ZeScopedLock lock(mQueueLock);
    // The two queues share one lock but fill up separately: 128 waiting stream commands do not
    // keep effect commands out.
    if (mStreamQueueNum >= kStreamQueueMax)
        return;
    fillSlot(mpStreamQueue[mStreamQueueNum], request, number, owner, param, command, kind, callback,
             argument);
    ++mStreamQueueNum;
}

// Nothing starts here; the voice is started when the command is dispatched. The number must name
// an entry: -1, which means any number in the stop, pause and parameter calls, starts nothing,
// because runRequestChain returns on a negative number.
void sSoundN::play(rSoundRequest* request, s32 number, const void* owner, Callback callback,
                   uintptr_t argument) {
    queueRequest(request, number, owner, kNoParam, CommandPlay, 0, callback, argument);
}

// For a play command the kind tells what the parameter holds: 0 nothing, 1 a position, 2 an object
// to attach to.
void sSoundN::playAt(rSoundRequest* request, s32 number, const void* owner, const ZeVector3& position,
                     Callback callback, uintptr_t argument) {
    queueRequest(request, number, owner, positionParam(position), CommandPlay, 1, callback, argument);
}

// The object pointer is stored as it is, without a reference. An object destroyed while the
// command waits must go through detachObject first, which rewrites the command as kind 1.
void sSoundN::playAttached(rSoundRequest* request, s32 number, const void* owner, uCoord* object, s32 value,
                           Callback callback, uintptr_t argument) {
    RequestParam param = {};
    param.mAttach.mpObject = object;
    param.mAttach.mValue = value;
    queueRequest(request, number, owner, param, CommandPlay, 2, callback, argument);
}

void sSoundN::setPosition(rSoundRequest* request, s32 number, const void* owner, const ZeVector3& position) {
    queueRequest(request, number, owner, positionParam(position), CommandParam, ParamPosition, nullptr, 0);
}

// Replaces the volume, and waiting commands apply in queue order. Clamping aside, a volume of 100
// followed by a scale of 0.5 gives 50, while the scale followed by the volume gives 100.
void sSoundN::setVolume(rSoundRequest* request, s32 number, const void* owner, s32 volume) {
    queueRequest(request, number, owner, intParam(volume), CommandParam, ParamVolume, nullptr, 0);
}

void sSoundN::scaleVolume(rSoundRequest* request, s32 number, const void* owner, f32 factor) {
    queueRequest(request, number, owner, floatParam(factor), CommandParam, ParamVolumeScale, nullptr, 0);
}

void sSoundN::setPitch(rSoundRequest* request, s32 number, const void* owner, s32 cents) {
    queueRequest(request, number, owner, intParam(cents), CommandParam, ParamPitch, nullptr, 0);
}

// Despite the general name this sets one thing, the voice's mDopplerScaler.
void sSoundN::setFloatParam(rSoundRequest* request, s32 number, const void* owner, f32 value) {
    queueRequest(request, number, owner, floatParam(value), CommandParam, ParamDoppler, nullptr, 0);
}

// Kind 0 makes the dispatch mark the matching voices with PendingStop; kind 1 of the same command
// would send them into the envelope's release instead.
void sSoundN::stop(rSoundRequest* request, s32 number, const void* owner) {
    queueRequest(request, number, owner, kNoParam, CommandStop, 0, nullptr, 0);
}

void sSoundN::pause(rSoundRequest* request, s32 number, const void* owner) {
    queueRequest(request, number, owner, kNoParam, CommandPause, 0, nullptr, 0);
}

// Shares its command with pause; only kind 1 tells the dispatch to leave voices alone that are not
// held back.
void sSoundN::resume(rSoundRequest* request, s32 number, const void* owner) {
    queueRequest(request, number, owner, kNoParam, CommandPause, 1, nullptr, 0);
}

void sSoundN::playStream(rSoundStreamRequest* request, s32 number, const void* owner, Callback callback,
                         uintptr_t argument) {
    queueStreamRequest(request, number, owner, kNoParam, CommandPlay, 0, callback, argument);
}

void sSoundN::playStreamAt(rSoundStreamRequest* request, s32 number, const void* owner,
                           const ZeVector3& position, Callback callback, uintptr_t argument) {
    queueStreamRequest(request, number, owner, positionParam(position), CommandPlay, 1, callback, argument);
}

void sSoundN::setStreamPosition(rSoundStreamRequest* request, s32 number, const void* owner,
                                const ZeVector3& position) {
    queueStreamRequest(request, number, owner, positionParam(position), CommandParam, ParamPosition, nullptr,
                       0);
}

void sSoundN::setStreamVolume(rSoundStreamRequest* request, s32 number, const void* owner, s32 volume) {
    queueStreamRequest(request, number, owner, intParam(volume), CommandParam, ParamVolume, nullptr, 0);
}

void sSoundN::stopStream(rSoundStreamRequest* request, s32 number, const void* owner) {
    queueStreamRequest(request, number, owner, kNoParam, CommandStop, 0, nullptr, 0);
}

void sSoundN::pauseStream(rSoundStreamRequest* request, s32 number, const void* owner) {
    queueStreamRequest(request, number, owner, kNoParam, CommandPause, 0, nullptr, 0);
}

// Empties both queues under one hold of the lock. The counts are zeroed last because emptySlots
// needs them to know which slots are filled.
void sSoundN::clearQueues() {
    ZeScopedLock lock(mQueueLock);
    emptySlots(mpSeQueue, mSeQueueNum);
    emptySlots(mpStreamQueue, mStreamQueueNum);
    mSeQueueNum = 0;
    mStreamQueueNum = 0;
}

// Matching.

bool sSoundN::matchesRequest(const Voice& voice, const cResource* request, s32 number,
                             const void* owner) const {
    // A voice beyond the configured count never matches, even when alive: with mSeVoiceNum at 64,
    // the effect voice with index 64 is already out.
    const u32 inUse = voice.mKind == Voice::KindSe ? mSeVoiceNum : mStreamVoiceNum;
    // A null request, number -1 and anyOwner are the wildcards. A null owner is not one: it
    // matches only voices whose own owner is null. The number is compared with mAnswerNo, whereas
    // forEachVoice compares mRequestNo.
    return voice.mIndex < inUse && voice.isAlive() && (!request || request == voice.mpRequest) &&
           (number == -1 || number == voice.mAnswerNo) && (owner == anyOwner() || owner == voice.mpOwner);
}

bool sSoundN::matchesIdentifiers(const Voice& voice, const cResource* request, u8 global, const s16* id,
                                 const void* owner) {
    // A voice of another request still passes when both sides are marked global, so an entry of
    // one request can reach voices that another one started.
    if (request && request != voice.mpRequest && !(global == 1 && voice.mGlobal == 1))
        return false;
    // Only the entry's -1 is a wildcard. Identifiers 5, -1, -1 match a voice holding 5, 2, 9;
    // identifiers 5, 3, -1 do not, since 3 differs from 2.
    for (u32 i = 0; i < 3; ++i) {
        if (id[i] != -1 && id[i] != voice.mID[i])
            return false;
    }
    return owner == anyOwner() || owner == voice.mpOwner;
}

// Dispatch.

void sSoundN::dispatchRequests() {
    // The count is read again on each pass, so a command queued by a callback while the loop runs
    // is handled in this same dispatch, after those already waiting.
    for (u32 i = 0;; ++i) {
        Request command;
        {
            // Let go before the system lock is taken below. detachObject takes the system lock and
            // then this one, so holding them here in the opposite order could deadlock the two
            // threads.
            ZeScopedLock lock(mQueueLock);
            if (i >= mSeQueueNum)
                break;
            // A plain copy that counts no reference. The slot's own reference keeps the request
            // alive while the command runs, which is why the slots are emptied after the loop and
            // not one by one.
            command = mpSeQueue[i];
        }
        // Tells a starting voice which commands precede its play. With volume, play, pitch in the
        // queue, the play runs at position 1: the voice takes the volume from position 0 as it
        // starts, and the pitch when the loop reaches position 2.
        mSeDispatchPos = i;
        cSystemLock system(*this);
        switch (command.mCommand) {
        case CommandPlay:
            runRequestChain(command, command.mNumber);
            break;
        case CommandStop:
            for (u32 v = 0; v < mSeVoiceNum; ++v) {
                SeVoice& voice = mpSeVoice[v];
                if (!matchesRequest(voice, command.mpRequest, command.mNumber, command.mpOwner))
                    continue;
                // Kind 1 sends the voice into its envelope's release, as entry command 2 does; any
                // other kind marks it to stop, as entry command 3 does.
                if (command.mKind == 1) {
                    voice.mEnvelopeState = 7;
                } else {
                    voice.mPending = Voice::PendingStop;
                }
            }
            break;
        case CommandPause:
            for (u32 v = 0; v < mSeVoiceNum; ++v) {
                SeVoice& voice = mpSeVoice[v];
                if (!matchesRequest(voice, command.mpRequest, command.mNumber, command.mpOwner))
                    continue;
                // Kind 0 marks each match. Kind 1 marks only voices that are paused, or idle with
                // start delay left, so resuming a voice that is already playing does not put a
                // pause on it.
                if (command.mKind == 0 || voice.mState == Voice::StatePaused ||
                    (voice.mState == Voice::StateIdle && voice.mStartDelay > 0.0f))
                    voice.mPending = Voice::PendingPause;
            }
            break;
        case CommandParam:
            for (u32 v = 0; v < mSeVoiceNum; ++v) {
                if (matchesRequest(mpSeVoice[v], command.mpRequest, command.mNumber, command.mpOwner))
                    setVoiceParam(command.mKind, command.mParam, mpSeVoice[v]);
            }
            break;
        default:
            break;
        }
    }
    ZeScopedLock lock(mQueueLock);
    emptySlots(mpSeQueue, mSeQueueNum);
    mSeQueueNum = 0;
    mSeDispatchPos = 0;
}

// Runs entry `number` and then the entries its links lead to. The walk ends at a link of -1, a
// link to the entry itself, a number the table lacks, or an entry whose command is outside 1 to 4.
void sSoundN::runRequestChain(const Request& command, s32 number) {
    rSoundRequest* request = command.mpRequest;
    if (!request || number < 0)
        return;
    const rSoundRequest::Record* entry = request->findRequest(u32(number));
    // Links that form a cycle are cut after as many steps as the table has entries.
    for (u32 step = 0; entry && step < request->getRecordNum(); ++step) {
        // Command 4 is a random choice: the request's random table picks the number of another
        // entry, and the chain starting there runs in this entry's place. Without a table, or with
        // a negative pick, nothing plays and the outer chain goes on.
        if (entry->mCommand == 4) {
            rSoundRandom* random = request->getRandom();
            const s32 picked = random ? random->pickRequest(entry->mRandomReqNo) : -1;
            const rSoundRequest::Record* first = picked >= 0 ? request->findRequest(u32(picked)) : nullptr;
            // The first picked entry may not be empty or random itself, so random choices do not
            // nest. Further down the sub-chain runEntry does nothing for such an entry, but its
            // link is still followed.
            if (first && first->mCommand != 0 && first->mCommand != 4) {
                const rSoundRequest::Record* sub = first;
                // The sub-chain needs its own limit, since its links can form a cycle too. With 10
                // records, at most 10 entries run here for one random entry.
                for (u32 subStep = 0; sub && subStep < request->getRecordNum(); ++subStep) {
                    runEntry(command, *sub, entry);
                    if (sub->mLink == -1 || sub->mLink == s16(sub->mReqNo))
                        break;
                    sub = request->findRequest(u32(s32(sub->mLink)));
                }
            }
        } else if (entry->mCommand >= 1 && entry->mCommand <= 3) {
            runEntry(command, *entry, nullptr);
        } else {
            return;
        }
        // After a random entry this continues from that entry's own link, not from where the
        // sub-chain ended.
        if (entry->mLink == -1 || entry->mLink == s16(entry->mReqNo))
            return;
        entry = request->findRequest(u32(s32(entry->mLink)));
    }
}

// One entry of a request's chain: 1 starts an effect voice; 2 sends the matching voices into their
// envelope's release, 3 marks them to stop on their next update. Other commands do nothing here.
void sSoundN::runEntry(const Request& command, const rSoundRequest::Record& entry,
                       const rSoundRequest::Record* answer) {
    switch (entry.mCommand) {
    case 1:
        // The result is not looked at: a refused start leaves the rest of the chain to run.
        startSeVoice(command, command.mpRequest, entry, answer);
        break;
    case 2:
    case 3:
        for (u32 v = 0; v < mSeVoiceNum; ++v) {
            SeVoice& voice = mpSeVoice[v];
            // matchesIdentifiers does not check whether a voice is alive, so that is tested here
            // first.
            if (!voice.isAlive() ||
                !matchesIdentifiers(voice, command.mpRequest, entry.mGlobal, entry.mID, command.mpOwner))
                continue;
            if (entry.mCommand == 2)
                voice.mEnvelopeState = 7;
            else
                voice.mPending = Voice::PendingStop;
        }
        break;
    default:
        break;
    }
}

// One parameter command on a voice: from the move's dispatch on the matching voices, and on a starting
// voice for the parameter commands queued before its play command. The levels are clamped after any kind.
void sSoundN::setVoiceParam(s32 kind, const RequestParam& param, Voice& voice) {
    switch (kind) {
    case ParamPosition:
        voice.mPosition = {param.mPosition[0], param.mPosition[1], param.mPosition[2]};
        break;
    case ParamVolume:
        voice.mVolume = param.mInt;
        break;
    case ParamVolumeAdd:
        voice.mVolume += param.mInt;
        break;
    case ParamVolumeScale:
        // The cast drops the fraction: a volume of 75 scaled by 0.5 is 37.5 and becomes 37.
        // Repeated scaling therefore drifts towards zero.
        voice.mVolume = s32(f32(voice.mVolume) * param.mFloat);
        break;
    case ParamPan:
        voice.mPan = param.mInt;
        break;
    case ParamPanAdd:
        voice.mPan += param.mInt;
        break;
    case ParamPitch:
        voice.mPitch = param.mInt;
        break;
    case ParamPitchAdd:
        voice.mPitch += param.mInt;
        break;
    case ParamPitchScale:
        voice.mPitch = s32(f32(voice.mPitch) * param.mFloat);
        break;
    case ParamVolumeCurve:
        voice.mVolumeCurve = param.mInt;
        break;
    case ParamListener:
        voice.mListener = param.mInt;
        break;
    case ParamEq:
        voice.mEqNo = param.mInt;
        break;
    case ParamEqReverb:
        voice.mEqReverbNo = param.mInt;
        break;
    case ParamDoppler:
        voice.mDopplerScaler = param.mFloat;
        break;
    // ParamNone and unknown kinds change no field, but the clamp below still runs.
    default:
        break;
    }
    voice.clampLevels();
}

// Immediate calls.

void sSoundN::detachObject(const uCoord* object) {
    if (!object)
        return;
    cSystemLock system(*this);
    {
        // The queue lock keeps other threads from appending while the waiting commands are
        // rewritten.
        ZeScopedLock lock(mQueueLock);
        for (u32 i = 0; i < mSeQueueNum; ++i) {
            Request& queued = mpSeQueue[i];
            if (queued.mCommand != CommandPlay || queued.mKind != 2 ||
                queued.mParam.mAttach.mpObject != object)
                continue;
            // The position overwrites the object pointer in the union, so the kind has to change
            // with it; left at 2, the floats would later be read as a pointer. The object must
            // still be able to give its world position at this point.
            queued.mParam = positionParam(object->getWorldPos());
            queued.mKind = 1;
        }
    }
    // Goes through all 128 voices and not just the configured count, so that no voice outside that
    // count keeps a pointer to the object.
    for (u32 v = 0; v < kSeVoiceMax; ++v) {
        if (mpSeVoice[v].mpAttach == object)
            mpSeVoice[v].mpAttach = nullptr;
    }
}

// Acts at once instead of through the queue. A null request matches any, so it stops each live
// effect voice in use.
void sSoundN::stopVoicesOfRequest(cResource* request) {
    cSystemLock system(*this);
    for (u32 v = 0; v < mSeVoiceNum; ++v) {
        if (matchesRequest(mpSeVoice[v], request, -1, anyOwner()))
            mpSeVoice[v].stop();
    }
}

void sSoundN::stopVoicesOfPackage(rSoundPackage* package) {
    cSystemLock system(*this);
    for (u32 v = 0; v < mSeVoiceNum; ++v) {
        if (mpSeVoice[v].mpPackage == package)
            mpSeVoice[v].stop();
    }
}

void sSoundN::stopStreamsOfRequest(cResource* request) {
    cSystemLock system(*this);
    for (u32 v = 0; v < mStreamVoiceNum; ++v) {
        if (matchesRequest(mpStreamVoice[v], request, -1, anyOwner()))
            mpStreamVoice[v].stop();
    }
}

// Calls `callback` once for each active effect voice that matches, as the current voice so the callback
// can read it. A null request, number -1 and `anyOwner` match every voice.
void sSoundN::forEachVoice(rSoundRequest* request, s32 number, const void* owner, Callback callback,
                           uintptr_t argument) {
    cSystemLock system(*this);
    for (u32 v = 0; v < mSeVoiceNum && callback; ++v) {
        SeVoice& voice = mpSeVoice[v];
        if (!voice.isActive() || (request && request != voice.mpRequest) ||
            (number != -1 && number != voice.mRequestNo) || (owner != anyOwner() && owner != voice.mpOwner))
            continue;
        mpCurrentVoice = &voice;
        callback(argument);
    }
    // Cleared so that outside a callback the getCurrent calls give their defaults, such as -1 for
    // the request number.
    mpCurrentVoice = nullptr;
}

cResource* sSoundN::getCurrentResource() const {
    return mpCurrentVoice ? mpCurrentVoice->mpRequest : nullptr;
}

s32 sSoundN::getCurrentRequestNo() const { return mpCurrentVoice ? mpCurrentVoice->mRequestNo : -1; }

const void* sSoundN::getCurrentOwner() const { return mpCurrentVoice ? mpCurrentVoice->mpOwner : nullptr; }

ZeVector3 sSoundN::getCurrentPosition() const {
    return mpCurrentVoice ? mpCurrentVoice->mPosition : ZeVector3();
}

// Has an effect only while there is a current voice, as during a voice's callback.
void sSoundN::setCurrentVolumeScale(f32 scale) {
    if (mpCurrentVoice)
        mpCurrentVoice->mVolumeScale = scale;
}

// For a voice's callback: word `index` (0-7) of the free area of the entry the current voice plays,
// from an effect or a stream request; 0 without a current voice.
s32 sSoundN::getCurrentFreeArea(u32 index) const {
    if (!mpCurrentVoice || index >= 8 || mpCurrentVoice->mRequestNo < 0)
        return 0;
    const u32 number = u32(mpCurrentVoice->mRequestNo);
    // The voice keeps its request as a plain cResource, so both request types are tried. The entry
    // is looked up anew by number, and one no longer found gives 0.
    if (auto* request = zeCast<rSoundRequest>(mpCurrentVoice->mpRequest)) {
        const rSoundRequest::Record* entry = request->findRequest(number);
        return entry ? entry->mFreeArea[index] : 0;
    }
    if (auto* request = zeCast<rSoundStreamRequest>(mpCurrentVoice->mpRequest)) {
        const rSoundStreamRequest::Record* entry = request->findRequest(number);
        return entry ? entry->mFreeArea[index] : 0;
    }
    return 0;
}

// The volume of the most recently started stream voice that matches; 0 when none does.
s32 sSoundN::getStreamVolume(rSoundStreamRequest* request, s32 number, const void* owner) const {
    const StreamVoice* latest = nullptr;
    for (u32 v = 0; v < mStreamVoiceNum; ++v) {
        const StreamVoice& voice = mpStreamVoice[v];
        // The signed difference keeps the order right when the serial wraps: for serials
        // 0xFFFFFFFF and 1 the difference is 2, so the voice with 1 counts as the later one.
        if (matchesRequest(voice, request, number, owner) &&
            (!latest || s32(voice.mStartSerial - latest->mStartSerial) > 0))
            latest = &voice;
    }
    return latest ? latest->mVolume : 0;
}

s32 sSoundN::getStreamState(rSoundStreamRequest* request, s32 number, const void* owner) const {
    // A query made only of wildcards gives 0 without a search. Otherwise the matching voice with
    // the lowest index answers, which need not be the latest, unlike in getStreamVolume.
    if (!request && number == -1 && owner == anyOwner())
        return 0;
    for (u32 v = 0; v < mStreamVoiceNum; ++v) {
        if (matchesRequest(mpStreamVoice[v], request, number, owner))
            return mpStreamVoice[v].mState;
    }
    return 0;
}

u32 sSoundN::setActiveListener(u32 index) {
    if (index < kListenerNum)
        mActiveListener = index;
    // Returns the index asked for even when it was out of range and the active listener stayed as
    // it was, so the result does not tell whether the change took place.
    return index;
}

// Kind 0 carries the reverb parameters. Kind 1 sets an equalizer: units 0 to 3 are the category
// equalizers, 4 to 7 their sends and 8 the master; bit n of the band flags turns band n on, and no bits
// turns the equalizer off. Other kinds and units are ignored.
void sSoundN::setDsp(const DspCommand& command) {
    // mixStep works under the same lock, so the bands and reverb values do not change in the
    // middle of a mixed frame.
    ZeScopedLock lock(mChannelLock);
    if (command.mKind == 0) {
        ReverbParam param;
        static_assert(sizeof(ReverbParam) == 13 * sizeof(u32));
        // Copies from the start of the command, kind word included: the record's 13 words are that
        // word plus the 12 of mReverb. The assertion above guards this layout, so a field added to
        // ReverbParam needs a matching change in DspCommand.
        std::memcpy(static_cast<void*>(&param), &command, sizeof(param));
        applyReverbParam(param);
        return;
    }
    if (command.mKind != 1 || command.mEq.mUnit > 8)
        return;
    const u32 unit = command.mEq.mUnit;
    // Unit 2 is category 2's equaliser, and unit 6 is the send equaliser of category 6 - 4 = 2.
    MultiBandEQUnit& eq =
        unit < 4 ? mpCategoryEq[unit] : (unit < 8 ? mpCategorySendEq[unit - 4] : *mpMasterEq);
    const u32 flags = command.mEq.mBandFlags;
    eq.setEnable(flags != 0);
    if (flags == 0 || !eq.isBypass())
        eq.clearState();
    const auto& band = command.mEq.mBand;
    // All four bands are written each time, so a band whose bit is clear is switched off and does
    // not keep its earlier setting. Flags of 9 (binary 1001) leave just the low and high bands on.
    eq.setBand(MultiBandEQUnit::BandLow, (flags & 1) != 0, band[0].mFrequency, band[0].mGain, band[0].mQ,
               s32(command.mEq.mLowType));
    // The command has a type for the outer bands only; the two middle bands pass 0.
    eq.setBand(MultiBandEQUnit::BandMidLow, (flags & 2) != 0, band[1].mFrequency, band[1].mGain, band[1].mQ,
               0);
    eq.setBand(MultiBandEQUnit::BandMidHigh, (flags & 4) != 0, band[2].mFrequency, band[2].mGain, band[2].mQ,
               0);
    eq.setBand(MultiBandEQUnit::BandHigh, (flags & 8) != 0, band[3].mFrequency, band[3].mGain, band[3].mQ,
               s32(command.mEq.mHighType));
}

// The movie player's audio voice.

void sSoundN::openMovieAudio(const void* player, u32 bitsPerSample) {
    cSystemLock system(*this);
    // A playing voice cannot be taken over, but a stopped one goes to whichever player opens it
    // next. The calls below compare the player with this owner, so those of a player that did not
    // get the voice have no effect.
    if (mpMovieVoice->mState != MovieVoice::StateStopped)
        return;
    ZeScopedLock lock(mChannelLock);
    mpMovieVoice->reset();
    mpMovieVoice->mpOwner = player;
    mpMovieVoice->mBitsPerSample = bitsPerSample;
}

void sSoundN::setMovieAudioParam(const void* player, u32 channelNum) {
    cSystemLock system(*this);
    if (mpMovieVoice->mpOwner == player)
        mpMovieVoice->mChannelNum = channelNum;
}

void sSoundN::setMovieAudioVolume(const void* player, u32 volume) {
    cSystemLock system(*this);
    if (mpMovieVoice->mpOwner == player)
        mpMovieVoice->mVolume = volume;
}

void sSoundN::playMovieAudio(const void* player) {
    cSystemLock system(*this);
    if (mpMovieVoice->mpOwner != player || mpMovieVoice->mState != MovieVoice::StateStopped)
        return;
    // The voice and its mix record change state under one hold of the channel lock, so the mixing
    // never finds one playing and the other not.
    ZeScopedLock lock(mChannelLock);
    mpMovieVoice->mState = MovieVoice::StatePlaying;
    mpMixRecord[kMovieRecord].mState = 1;
}

void sSoundN::closeMovieAudio(const void* player) {
    cSystemLock system(*this);
    // Keeps a late close from a former player from cutting off the one that owns the voice now.
    if (mpMovieVoice->mpOwner != player)
        return;
    ZeScopedLock lock(mChannelLock);
    mpMovieVoice->mState = MovieVoice::StateStopped;
    mpMixRecord[kMovieRecord].mState = 0;
    mpMovieVoice->reset();
}

bool sSoundN::isMovieAudioRoom(const void* player) {
    cSystemLock system(*this);
    // A player that does not own the voice is told there is room, so it does not wait for a ring
    // it never fills; its writes are dropped. For the owner, the ring holds 1152000 bytes, so a
    // true answer leaves at least 288000 free.
    return mpMovieVoice->mpOwner != player || mpMovieVoice->getWaiting() <= kMovieRoomBytes;
}

void sSoundN::writeMovieAudio(const void* player, const void* data, u32 size) {
    cSystemLock system(*this);
    if (mpMovieVoice->mpOwner == player)
        mpMovieVoice->write(data, size);
}

// Goes through writeMovieAudio and so has the same owner check. The 2880 zero bytes last 720
// frames as 16-bit stereo.
void sSoundN::writeMovieSilence(const void* player) {
    static const u8 kSilence[kMovieSilenceBytes] = {};
    writeMovieAudio(player, kSilence, kMovieSilenceBytes);
}

u32 sSoundN::readMovieAudio(void* destination, u32 size) {
    // Takes the channel lock alone. The methods that need both locks take the system lock first,
    // so asking for the system lock in here could deadlock a caller that already holds the channel
    // lock.
    ZeScopedLock lock(mChannelLock);
    return mpMovieVoice->read(destination, size);
}

// Each move: the movie voice's gain is category 1's master volume times the voice's volume. Mono plays
// on channel 2, stereo on channels 0 and 1, six channels on all; other counts stay silent.
void sSoundN::updateMovieGains() {
    cSystemLock system(*this);
    // Held from clearing to refilling, so a frame mixed meanwhile cannot pick up the zeros in
    // between.
    ZeScopedLock lock(mChannelLock);
    // With a master volume of 64 and a voice volume of 100 this is 64 / 127 * 100 / 127, about
    // 0.397; 127 for both gives 1.
    const f32 gain = f32(mMasterVolume[1]) / 127.0f * f32(mpMovieVoice->mVolume) / 127.0f;
    MixRecord& record = mpMixRecord[kMovieRecord];
    // All six are cleared first, so a change from six channels to two leaves no old gain on
    // channels 2 to 5.
    for (f32& value : record.mGain[0])
        value = 0.0f;
    switch (mpMovieVoice->mChannelNum) {
    case 1:
        record.mGain[0][2] = gain;
        break;
    case 2:
        record.mGain[0][0] = record.mGain[0][1] = gain;
        break;
    case 6:
        for (f32& value : record.mGain[0])
            value = gain;
        break;
    default:
        break;
    }
    for (u32 c = 0; c < kChannelMax; ++c)
        mpMovieVoice->mGain[c] = record.mGain[0][c];
}
