/*
 * Runs the background music on channels that each hold a counted reference to one stream, its
 * number, volume and flags. prepareBgm or setBgmStream binds a stream, startBgm plays it, and
 * stops and volume changes pass through fadeBgm when a fade is wanted. A fade is only begun there:
 * updateChannels has to run each frame to notice the target and do the stop or release asked for.
 * Stage and random music swap between two channels, so the old can fade while the new is prepared;
 * event music uses channel 2. resetChannel, bindStream, stopChannelStream and fadeBgm take no lock
 * and rely on their caller's.
 */
#include "rReverb.h"
#include "rSoundStreamRequest.h"
#include "sSoundN.h"
#include "sVelderMain.h"
#include "sVelderSound.h"

#include <cstdio>
#include <cstring>

namespace {

// Highest request number a negative fade may name; fadeBgm plays no request for 0 or for 27 and
// up.
constexpr u32 kBgmFadeRequestMax = 26;
constexpr s32 kChangeFade = 30;
constexpr s32 kEventFade = 15;
constexpr s32 kEventChannel = 2;
constexpr s32 kSuspendBgm = 54;
// Keeps six bits of step and twelve of stage, the parts a row is matched on, and drops the low
// byte.
constexpr u32 kStageKeyMask = 0x3F0FFF00;
constexpr u32 kTableEnd = 0xFFFFFFFF;

// Step 0x09 and stage 0x124 give 0x09012400. A stage wider than 16 bits would run into the step.
constexpr u32 stageKey(u32 step, u32 stage) { return step << 24 | stage << 8; }

struct StageBgm {
    u32 mKey;
    // -1 is a stage without music: other music still fades out, but nothing is loaded in its
    // place.
    s32 mBgm;
};

// The left column of the stage music table, then the right one.
constexpr StageBgm kStageBgm[] = {
    {stageKey(0x02, 0x223), -1}, {stageKey(0x05, 0x104), -1},
    {stageKey(0x06, 0x104), 2},  {stageKey(0x06, 0x111), -1},
    {stageKey(0x08, 0x102), -1}, {stageKey(0x09, 0x102), 34},
    {stageKey(0x09, 0x105), 66}, {stageKey(0x09, 0x106), 67},
    {stageKey(0x09, 0x121), 35}, {stageKey(0x09, 0x124), 51},
    {stageKey(0x09, 0x123), 17}, {stageKey(0x0B, 0x131), -1},
    {stageKey(0x0C, 0x131), 68}, {stageKey(0x0F, 0x201), -1},
    {stageKey(0x10, 0x201), 69}, {stageKey(0x10, 0x202), 70},
    {stageKey(0x10, 0x204), -1}, {stageKey(0x10, 0x205), 72},
    {stageKey(0x12, 0x211), -1}, {stageKey(0x13, 0x211), 18},
    {stageKey(0x13, 0x112), 48}, {stageKey(0x13, 0x113), -1},
    {stageKey(0x15, 0x221), -1}, {stageKey(0x16, 0x221), 4},
    {stageKey(0x18, 0x222), 23}, {stageKey(0x18, 0x224), 23},
    {stageKey(0x1B, 0x132), -1}, {stageKey(0x1C, 0x132), 68},
    {stageKey(0x1E, 0x151), 68}, {stageKey(0x1E, 0x141), 22},
    {stageKey(0x20, 0x401), -1}, {stageKey(0x21, 0x401), -1},
    {stageKey(0x21, 0x402), -1}, {stageKey(0x23, 0x501), 83},
    {stageKey(0x23, 0x502), -1}, {stageKey(0x26, 0x413), -1},
    {stageKey(0x27, 0x413), -1}, {stageKey(0x27, 0x411), -1},
    {stageKey(0x27, 0x412), -1}, {stageKey(0x2A, 0x601), -1},
    {stageKey(0x2B, 0x601), 57}, {stageKey(0x2B, 0x602), 57},
    {stageKey(0x2B, 0x603), -1}, {stageKey(0x2D, 0x611), -1},
    {stageKey(0x2D, 0x612), -1}, {stageKey(0x31, 0x621), -1},
    {stageKey(0x33, 0x621), 89}, {stageKey(0x35, 0x622), 96},
    {stageKey(0x38, 0x000), 0},  {kTableEnd, -1},
};
static_assert(std::size(kStageBgm) == 50, "49 rows and the end row");

// Entry 0 answers n = -2 in playRandomBgm; entries 1 to 16 answer n = 0 to 15 or a random draw.
constexpr s32 kRandomBgm[17] = {56, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

/// The game volume as the stream takes it: 0.88 of it, truncated.
s32 streamVolume(s32 volume, s32 raw) { return raw ? volume : s32(f32(volume) * 0.88f); }

}  // namespace

void sVelderSound::resetChannel(u32 ch) {
    Channel& channel = mChannel[ch];
    if ((channel.mFlags & ChannelPlaying) && mpSoundN) {
        channel.mFlags &= ~ChannelPlaying;
        mpSoundN->stopStream(channel.mpStream, -1, &channel);
    }
    // The reference has to go before the channel is overwritten below, or the pointer to it would
    // be lost.
    if (channel.mpStream)
        channel.mpStream->release();
    channel = Channel();
}

bool sVelderSound::bindStream(u32 ch, rSoundStreamRequest* stream) {
    if (!stream)
        return false;
    Channel& channel = mChannel[ch];
    // Binding the stream already held changes nothing, so its flags, volume and number survive and
    // playing music goes on.
    if (channel.mpStream == stream)
        return true;
    resetChannel(ch);
    channel.mFlags = ChannelBound;
    // The channel takes a reference of its own, which resetChannel gives back; the caller still
    // owns the one it came with.
    stream->addRef();
    channel.mpStream = stream;
    return true;
}

// Leaves the stream bound with its number, so startBgm can play it again without a load.
void sVelderSound::stopChannelStream(u32 ch) {
    Channel& channel = mChannel[ch];
    if ((channel.mFlags & ChannelBound) && (channel.mFlags & ChannelPlaying)) {
        channel.mFlags &= ~ChannelPlaying;
        if (mpSoundN)
            mpSoundN->stopStream(channel.mpStream, -1, &channel);
    }
}

// A fade still running is ended first, with its stop or release. A fade of 0 sets the volume at once; a
// negative fade names its fade request in the low bits, else the request fades up or down by the target.
void sVelderSound::fadeBgm(u32 ch, s32 target, s32 fade) {
    Channel& channel = mChannel[ch];
    // With no sound system the current volume counts as 0.
    const s32 current = mpSoundN ? mpSoundN->getStreamVolume(channel.mpStream, -1, &channel) : 0;
    if (current == target || !(channel.mFlags & ChannelBound))
        return;
    if (channel.mFlags & ChannelFading) {
        channel.mFlags &= ~ChannelFading;
        if (channel.mFlags & ChannelStopAtEnd) {
            channel.mFlags &= ~ChannelStopAtEnd;
            stopChannelStream(ch);
        }
        if (channel.mFlags & ChannelReleaseAtEnd) {
            channel.mFlags &= ~ChannelReleaseAtEnd;
            // The old fade's release has emptied the channel, so there is nothing left for the new
            // fade to act on.
            resetChannel(ch);
            return;
        }
    }
    if (fade == 0) {
        channel.mVolume = target;
        channel.mTarget = 0;
        channel.mFadeRequest = 0;
        if (mpSoundN)
            mpSoundN->setStreamVolume(channel.mpStream, 0, &channel, target);
        return;
    }
    channel.mFlags |= ChannelFading;
    channel.mVolume = current;
    channel.mTarget = target;
    s32 request = 0;
    if (fade < 0) {
        // Strips the sign bit that fadeBgmWithRequest sets: 0x80000005 gives request 5. A plain -1
        // becomes 0x7FFFFFFF, which is out of range and plays nothing.
        request = fade & 0x7FFFFFFF;
        if (request < 1 || request > s32(kBgmFadeRequestMax))
            return;
    } else {
        // Of a positive fade only the sign counts: 15 and 30 alike give request 1 from volume 111
        // to 0, and request 2 from 0 to 111.
        request = target > current ? 2 : 1;
    }
    if (mpSoundN)
        mpSoundN->playStream(channel.mpStream, request, &channel);
    channel.mFadeRequest = request;
}

void sVelderSound::fadeBgmWithRequest(u32 ch, s32 target, s32 requestNo) {
    fadeBgm(ch, target, s32(0x80000000u | u32(requestNo)));
    mChannel[ch].mFadeRequest = 0;
}

// Loads music `n` into the channel unless it is bound there and not about to stop; the old music stops first.
bool sVelderSound::prepareBgm(s32 ch, s32 n) {
    // The channel isn't touched here, so whatever it holds stays bound and plays on.
    if (n == -1)
        return false;
    cSystemLock guard(*this);
    const u32 index = channelOf(ch);
    Channel& channel = mChannel[index];
    if ((channel.mFlags & ChannelBound) && channel.mBgmNo == n &&
        !(channel.mFlags & (ChannelStopAtEnd | ChannelReleaseAtEnd)))
        return true;
    // The same number also gets here when its stop or release is pending; it is then loaded
    // afresh, free of those flags.
    if (channel.mFlags & ChannelBound) {
        stopChannelStream(index);
        resetChannel(index);
    }
    char name[16];
    // Music 34 gives BGM00022. The mask limits the number to five digits, so the name and its
    // terminator need 9 of the 16 bytes.
    std::snprintf(name, sizeof(name), "BGM%05x", u32(n) & 0xFFFFF);
    rSoundStreamRequest* stream = nullptr;
    if (!loadBgm(name, &stream))
        return false;
    bindStream(index, stream);
    // bindStream has added the channel's reference, so the one obtained with the load is given
    // back. Doing this before binding could free the stream.
    stream->release();
    // Has to follow bindStream, whose resetChannel puts the number back to its default.
    channel.mBgmNo = n;
    return true;
}

// Needs a stream bound beforehand; on an empty channel, or with no sound system, nothing happens.
void sVelderSound::startBgm(s32 ch, const ZeVector3* position) {
    cSystemLock guard(*this);
    Channel& channel = mChannel[channelOf(ch)];
    if (!(channel.mFlags & ChannelBound) || !mpSoundN)
        return;
    // Only the pointer is kept, and updateChannels reads through it each frame, so the vector must
    // stay valid until the channel is reset or started again.
    channel.mpPosition = position;
    if (position)
        mpSoundN->playStreamAt(channel.mpStream, 0, &channel, *position);
    else
        mpSoundN->playStream(channel.mpStream, 0, &channel);
    // The volume stored in the channel, perhaps set before the music started, reaches the new
    // playback here.
    mpSoundN->setStreamVolume(channel.mpStream, 0, &channel, channel.mVolume);
    channel.mFlags |= ChannelPlaying;
}

bool sVelderSound::setBgmStream(s32 ch, rSoundStreamRequest* stream) {
    cSystemLock guard(*this);
    const u32 index = channelOf(ch);
    if (!stream) {
        // A null stream is the way to empty the channel, and the false result then isn't a failure
        // to bind.
        resetChannel(index);
        return false;
    }
    Channel& channel = mChannel[index];
    if (channel.mpStream != stream) {
        resetChannel(index);
        channel.mFlags = ChannelBound;
        stream->addRef();
        channel.mpStream = stream;
    }
    // "SoundN\BGM\BGMnnnnn": the last four of the five digits as hexadecimal.
    const char* path = stream->getPath();
    const char* found = path ? std::strstr(path, "SoundN\\BGM") : nullptr;
    // Skipping the ten characters of the folder part makes the search find the BGM of the file
    // name instead of the folder's.
    const char* digits = found ? std::strstr(found + 10, "BGM") : nullptr;
    if (digits) {
        s32 number = 0;
        bool valid = true;
        // A terminator isn't a hexadecimal digit, so a short name ends the loop before it reads
        // past the string, and the music number stays as it was.
        for (u32 i = 0; i < 5 && valid; ++i) {
            const char c = digits[3 + i];
            const s32 value = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            valid = value >= 0;
            // The first digit must be valid but isn't counted: BGM00022 gives 34, and so would
            // BGM10022.
            if (valid && i > 0)
                number = number * 16 + value;
        }
        if (valid)
            channel.mBgmNo = number;
    }
    return true;
}

// Acts only on playing music: a bound but idle channel keeps its stream even when `release` is 1.
// After a newly begun fade the returned flags still include ChannelPlaying, since the stop comes
// later.
u32 sVelderSound::stopBgm(s32 ch, s32 target, s32 fade, s32 release) {
    cSystemLock guard(*this);
    const u32 index = channelOf(ch);
    Channel& channel = mChannel[index];
    if (channel.mFlags & ChannelPlaying) {
        if (fade != 0) {
            // The flag goes in before the call, so if a fade is already running, fadeBgm stops or
            // releases the channel there and then.
            channel.mFlags |= release == 1 ? ChannelReleaseAtEnd : ChannelStopAtEnd;
            fadeBgm(index, target, fade);
        } else {
            stopChannelStream(index);
            if (release == 1)
                resetChannel(index);
        }
    }
    return channel.mFlags;
}

// With `raw` 0 a volume of 127 goes to the stream as 111; otherwise it goes unchanged.
void sVelderSound::setBgmVolume(s32 ch, s32 volume, s32 fade, s32 raw) {
    cSystemLock guard(*this);
    fadeBgm(channelOf(ch), streamVolume(volume, raw), fade);
}

void sVelderSound::setBgmVolumeCurve(s32 ch, s32 volume, s32 requestNo, s32 raw) {
    cSystemLock guard(*this);
    fadeBgmWithRequest(channelOf(ch), streamVolume(volume, raw), requestNo);
}

void sVelderSound::releaseBgm(s32 ch) {
    cSystemLock guard(*this);
    const u32 index = channelOf(ch);
    stopChannelStream(index);
    resetChannel(index);
}

void sVelderSound::releaseAllBgm() {
    for (s32 ch = 0; ch < s32(kChannelNum); ++ch)
        releaseBgm(ch);
}

// Takes real channel indices only: -1 is refused here, not passed through channelOf.
void sVelderSound::toggleBgmPause(s32 ch) {
    if (ch < 0 || ch >= s32(kChannelNum))
        return;
    cSystemLock guard(*this);
    Channel& channel = mChannel[ch];
    if ((channel.mFlags & ChannelBound) && (channel.mFlags & ChannelPlaying) && mpSoundN) {
        mpSoundN->pauseStream(channel.mpStream, -1, &channel);
        channel.mFlags ^= ChannelPaused;
    }
}

u32 sVelderSound::getBgmFlags(s32 ch) {
    cSystemLock guard(*this);
    return mChannel[channelOf(ch)].mFlags;
}

s32 sVelderSound::getBgmNumber(s32 ch) {
    cSystemLock guard(*this);
    return mChannel[channelOf(ch)].mBgmNo;
}

s32 sVelderSound::getBgmVolume(s32 ch, s32 raw) const {
    const Channel& channel = mChannel[channelOf(ch)];
    const s32 volume = mpSoundN ? mpSoundN->getStreamVolume(channel.mpStream, -1, &channel) : 0;
    // Undoes the 0.88, but truncation happens both ways: 127 is sent as 111 and read back as 126.
    return raw ? volume : s32(f32(volume) * 1.1363636f);
}

// Reads the flag alone, without asking the sound system about the stream as checkBgmState does.
bool sVelderSound::isBgmPlaying(s32 ch) const {
    return (mChannel[channelOf(ch)].mFlags & ChannelPlaying) != 0;
}

// The first playing channel in state 1 or 3 decides: channel 0 in state 3 gives -1 even if channel
// 1 is in state 1. Other states count as 0.
s8 sVelderSound::checkBgmState() {
    cSystemLock guard(*this);
    for (const Channel& channel : mChannel) {
        if (!(channel.mFlags & ChannelPlaying) || !mpSoundN)
            continue;
        const s32 state = mpSoundN->getStreamState(channel.mpStream, 0, &channel);
        if (state == 1)
            return 1;
        if (state == 3)
            return -1;
    }
    return 0;
}

// Each frame: a bound channel follows its position, and a fade that reached its target stops or releases the
// channel as it was asked to.
void sVelderSound::updateChannels() {
    if (!mpSoundN)
        return;
    cSystemLock guard(*this);
    for (u32 ch = 0; ch < kChannelNum; ++ch) {
        Channel& channel = mChannel[ch];
        if (!(channel.mFlags & ChannelBound))
            continue;
        if (channel.mpPosition)
            mpSoundN->setStreamPosition(channel.mpStream, -1, &channel, *channel.mpPosition);
        if (!(channel.mFlags & ChannelFading))
            continue;
        channel.mVolume = mpSoundN->getStreamVolume(channel.mpStream, -1, &channel);
        // The fade ends on an exact match, not on passing the target.
        if (channel.mVolume != channel.mTarget)
            continue;
        channel.mFlags &= ~ChannelFading;
        if (channel.mFlags & ChannelStopAtEnd) {
            channel.mFlags &= ~ChannelStopAtEnd;
            if (channel.mFlags & ChannelPlaying) {
                channel.mFlags &= ~ChannelPlaying;
                mpSoundN->stopStream(channel.mpStream, -1, &channel);
            }
        }
        if (channel.mFlags & ChannelReleaseAtEnd) {
            channel.mFlags &= ~ChannelReleaseAtEnd;
            // releaseBgm takes the lock already held here, so cSystemLock must allow nesting on
            // one thread.
            releaseBgm(s32(ch));
        }
    }
}

void sVelderSound::flipChannel() {
    cSystemLock guard(*this);
    const u32 old = u32(mChannelIndex);
    // Swaps 0 and 1, so the event channel is never chosen.
    mChannelIndex ^= 1;
    const Channel& channel = mChannel[old];
    if (!(channel.mFlags & ChannelBound))
        return;
    // Music that is idle or already on its way out is dropped at once; only music in normal play
    // gets the fade to 0 with a release.
    if (!(channel.mFlags & ChannelPlaying) || (channel.mFlags & (ChannelStopAtEnd | ChannelReleaseAtEnd)))
        releaseBgm(s32(old));
    else
        stopBgm(s32(old), 0, kChangeFade, 1);
}

// The music of the stage's row; two event flags change it and then play it anew even when it is already on.
// Otherwise music already on keeps playing; new music goes on the other channel.
bool sVelderSound::playStageBgm(u32 step, u32 stage) {
    const u32 key = stageKey(step, stage);
    const StageBgm* row = kStageBgm;
    // The end mark is tested first because, once masked, it becomes 0x3F0FFF00, which step 0x3F
    // with stage 0xFFF would match.
    while (row->mKey != kTableEnd && key != (row->mKey & kStageKeyMask))
        ++row;
    if (row->mKey == kTableEnd)
        return false;
    s32 bgm = row->mBgm;
    const sVelderMain* main = sVelderMain::getInstance();
    const u32 events = main ? main->mMissionEventFlag[0] : 0;
    bool always = false;
    if (key == stageKey(0x09, 0x124) && (events & 0x8000000)) {
        bgm = 16;
        always = true;
    } else if (key == stageKey(0x18, 0x224) && (events & 0x1000000)) {
        bgm = 24;
        always = true;
    }
    // Step 0x09, stage 0x124 gives 51 and returns here if 51 is on; with its event flag set it
    // gives 16 and goes on to load regardless.
    if (!always && bgm == getBgmNumber(-1))
        return true;
    flipChannel();
    // Only binds the music; playing it takes a later startBgm.
    return prepareBgm(-1, bgm);
}

bool sVelderSound::playRandomBgm(s32 n) {
    if (n < -2)
        return false;
    u32 index = 0;
    if (n == -1) {
        index = (sVelderMain::drawRandom() & 0xF) + 1;
    } else if (n >= 0) {
        index = u32(n) + 1;
    }
    // n = 15 reaches the last entry, 16; n = 16 is refused before any channel changes.
    if (index >= std::size(kRandomBgm))
        return false;
    const s32 bgm = kRandomBgm[index];
    if (bgm == getBgmNumber(-1))
        return true;
    flipChannel();
    return prepareBgm(-1, bgm);
}

// False means there is nothing to start: the type has no music, or its music is already playing.
// Other event music is stopped in either of the remaining cases, even when none replaces it.
bool sVelderSound::playEventBgm(s32 type) {
    s32 bgm = -1;
    if (type == 0)
        bgm = 33;
    else if (type == 2 || type == 3 || type == 5 || type == 6)
        bgm = 1;
    {
        cSystemLock guard(*this);
        if (mChannel[kEventChannel].mFlags & ChannelPlaying) {
            if (mChannel[kEventChannel].mBgmNo == bgm)
                return false;
            stopChannelStream(kEventChannel);
        }
    }
    if (bgm == -1)
        return false;
    // The load's result isn't passed on, so true doesn't prove that a stream is bound.
    prepareBgm(kEventChannel, bgm);
    return true;
}

bool sVelderSound::fadeOutEventBgm(s32 type, s32 kind) {
    if ((type == 0 && (kind == 2 || kind == 4)) || (type == 2 && kind == 0) ||
        (type == 3 && kind >= 0 && kind <= 3))
        return false;
    cSystemLock guard(*this);
    Channel& channel = mChannel[kEventChannel];
    if (channel.mFlags & ChannelPlaying) {
        // A stop instead of a release keeps the stream bound, so the same event music can return
        // without a load.
        channel.mFlags |= ChannelStopAtEnd;
        fadeBgm(kEventChannel, 0, kEventFade);
    }
    return true;
}

void sVelderSound::suspendGameSound() {
    if (sVelderMain* main = sVelderMain::getInstance())
        main->setStatusFlag(kStatusMute);
    stopAllSequencePlayers();
    stopFlaggedSe();
    // Comes before the volume and the start, as both do nothing on a channel with no stream bound.
    prepareBgm(-1, kSuspendBgm);
    setBgmVolume(-1, 127, 0, 0);
    startBgm(-1, nullptr);
}

u32 sVelderSound::resumeGameSound(s32 fade) {
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearStatusFlag(kStatusMute);
    cSystemLock guard(*this);
    const u32 index = channelOf(-1);
    Channel& channel = mChannel[index];
    if (channel.mFlags & ChannelPlaying) {
        if (fade != 0) {
            channel.mFlags |= ChannelReleaseAtEnd;
            fadeBgm(index, 0, fade);
        } else {
            stopChannelStream(index);
            resetChannel(index);
        }
    }
    return channel.mFlags;
}

void sVelderSound::stopGameSound() {
    stopAllSequencePlayers();
    stopFlaggedSe();
    releaseAllBgm();
}

void sVelderSound::fadeOutAllBgm(s32 fade) {
    stopAllSequencePlayers();
    for (u32 ch = 0; ch < kChannelNum; ++ch) {
        // Locked anew for each channel, so other threads can get in between two of them.
        cSystemLock guard(*this);
        Channel& channel = mChannel[ch];
        // Idle channels keep their streams, unlike in releaseAllBgm.
        if (!(channel.mFlags & ChannelPlaying))
            continue;
        if (fade != 0) {
            channel.mFlags |= ChannelReleaseAtEnd;
            fadeBgm(ch, 0, fade);
        } else {
            stopChannelStream(ch);
            resetChannel(ch);
        }
    }
}

void sVelderSound::fadeOutAllSound(s32 fade) {
    stopAllSequencePlayers();
    stopFlaggedSe();
    fadeOutAllBgm(fade);
}

void sVelderSound::resetReverbAndFadeOutAllBgm(s32 fade) {
    // Entry 0 is selected only if the reverb holds at least one.
    if (mpReverb && mpReverb->mReverbDataNum >= 1)
        selectReverb(0);
    fadeOutAllBgm(fade);
}
