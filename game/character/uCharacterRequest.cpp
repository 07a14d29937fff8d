// The frame's pad-vibration and camera-shake requests of a character: one of each kind is kept and sent
// to the vibration manager after the move.
#include "uCharacter.h"

#include "cPlayer.h"
#include "sVibMgr.h"

namespace {

constexpr f32 kQuakeRange = 500.0f;
constexpr u8 kHighPriority = 4;
constexpr f32 kNoRange = -1.0f;  // the vibration manager scales a request no further

bool isLocalPlayerPresent() { return cPlayer::getLocal() != nullptr; }

}  // namespace

const uCharacter* uCharacter::getLocalChar() {
    const cPlayer* local = cPlayer::getLocal();
    return local ? local->getChar() : nullptr;
}

// Full strength up to `range`, then falling as range over distance: with a range of 500, a
// distance of 1000 gives 0.5 and 2000 gives 0.25. Without a local player the factor is 1.
f32 uCharacter::getDistanceFactor(const ZeVector3& position, f32 range) {
    const uCharacter* player = getLocalChar();
    if (!player)
        return 1.0f;
    const f32 distance = length(position - player->getPos());
    return distance <= range ? 1.0f : range / distance;
}

// Either reason is enough: a request of priority 0 at 300 from the player replaces one of priority
// 4 at 800. On equal distance the held one stays, and without a local player only the priority
// counts. Squared distances give the same order without a root.
bool uCharacter::replacesRequestAt(u8 priority, const ZeVector3& position, u8 storedPriority,
                                   const ZeVector3& stored) {
    if (storedPriority < priority)
        return true;
    const uCharacter* player = getLocalChar();
    return player && lengthSq(stored - player->getPos()) > lengthSq(position - player->getPos());
}

// On equal priority the first request of the frame stays, since distance plays no part here.
void uCharacter::requestPadVib(u8 level, u16 start, u16 end, u16 time, u8 priority) {
    if (mPadRequest.mActive && mPadRequest.mPriority >= priority)
        return;
    mPadRequest = {1, priority, level, start, end, time};
}

// A vibration felt from `position`: full strength within `range` of the local player, weaker with the
// distance beyond it; a held request gives way only to one of higher priority or nearer the local player.
void uCharacter::requestPadVibAt(u8 level, u16 start, u16 end, u16 time, const ZeVector3& position,
                                 u8 priority, f32 range) {
    if (mPadRequestAt.mActive &&
        !replacesRequestAt(priority, position, mPadRequestAt.mPriority, mPadRequestAt.mPosition))
        return;
    const f32 factor = getDistanceFactor(position, range);
    mPadRequestAt.mActive = 1;
    mPadRequestAt.mPriority = priority;
    mPadRequestAt.mLevel = level;
    // The strength is weakened now, by the player's distance at the time of the request, and the
    // fraction is cut off: 255 at a factor of 0.5 becomes 127. The duration is not scaled.
    mPadRequestAt.mStart = u16(f32(start) * factor);
    mPadRequestAt.mEnd = u16(f32(end) * factor);
    mPadRequestAt.mTime = time;
    mPadRequestAt.mPosition = position;
}

void uCharacter::requestCamQuake(const ZeVector3& vector, u16 time, f32 scale, u8 priority) {
    if (mCamRequest.mActive && mCamRequest.mPriority >= priority)
        return;
    mCamRequest = {1, priority, vector, time, scale};
}

void uCharacter::requestCamQuakeAt(const ZeVector3& vector, u16 time, f32 scale, const ZeVector3& position,
                                   u8 priority, f32 range) {
    if (mCamRequestAt.mActive &&
        !replacesRequestAt(priority, position, mCamRequestAt.mPriority, mCamRequestAt.mPosition))
        return;
    mCamRequestAt.mActive = 1;
    mCamRequestAt.mPriority = priority;
    mCamRequestAt.mVector = vector;
    mCamRequestAt.mTime = time;
    // The distance weakens only the scale; the vector is stored as given.
    mCamRequestAt.mScale = scale * getDistanceFactor(position, range);
    mCamRequestAt.mPosition = position;
}

void uCharacter::requestPadVibIfPlayer(u8 level, u16 start, u16 end, u16 time, u8 priority) {
    requestPadVibIfChar(this, level, start, end, time, priority);
}

void uCharacter::requestCamQuakeIfPlayer(const ZeVector3& vector, u16 time, f32 scale, u8 priority) {
    requestCamQuakeIfChar(this, vector, time, scale, priority);
}

// `unit` only decides whether the request passes: it must be the local player's character, unless
// there is no local player at all. The request itself is held by this character and goes out with
// its own flush.
void uCharacter::requestPadVibIfChar(const cUnit* unit, u8 level, u16 start, u16 end, u16 time, u8 priority) {
    if (!isLocalPlayerPresent() || cPlayer::isLocalChar(unit))
        requestPadVib(level, start, end, time, priority);
}

void uCharacter::requestCamQuakeIfChar(const cUnit* unit, const ZeVector3& vector, u16 time, f32 scale,
                                       u8 priority) {
    if (!isLocalPlayerPresent() || cPlayer::isLocalChar(unit))
        requestCamQuake(vector, time, scale, priority);
}

// A vertical shake paired with a vibration, both from the same point. At 1000 from the player the
// shake's scale is 0.5 and a `start` of 200 becomes 100. With priority 0 it can take a held slot
// only by being nearer.
void uCharacter::requestQuakeAt(const ZeVector3& position, u16 time, f32 strength, u16 start, u16 end) {
    requestCamQuakeAt(ZeVector3(0.0f, strength, 0.0f), time, 1.0f, position, 0, kQuakeRange);
    requestPadVibAt(0, start, end, time, position, 0, kQuakeRange);
}

// Same pair as requestQuakeAt, but priority 4 also displaces held requests of lower priority that
// are nearer to the player.
void uCharacter::requestQuakeAtHigh(const ZeVector3& position, u16 time, f32 strength, u16 start, u16 end) {
    requestCamQuakeAt(ZeVector3(0.0f, strength, 0.0f), time, 1.0f, position, kHighPriority, kQuakeRange);
    requestPadVibAt(0, start, end, time, position, kHighPriority, kQuakeRange);
}

// The four slots are independent, so up to four requests can go out in one pass. They are cleared
// even when there is no vibration manager; otherwise an old request would keep blocking new ones
// of the same or lower priority.
void uCharacter::flushRequests() {
    if (sVibMgr* vibration = sVibMgr::spInstance) {
        const PadRequest& pad = mPadRequest;
        if (pad.mActive)
            vibration->requestPadLocal(pad.mLevel, pad.mStart, pad.mEnd, pad.mTime, pad.mPriority);
        const PadRequestAt& padAt = mPadRequestAt;
        if (padAt.mActive)
            vibration->requestPadWorld(padAt.mLevel, padAt.mStart, padAt.mEnd, padAt.mTime, padAt.mPosition,
                                       padAt.mPriority, kNoRange);
        const CamRequest& cam = mCamRequest;
        if (cam.mActive)
            vibration->requestCamLocal(cam.mVector, s16(cam.mTime), cam.mScale, cam.mPriority);
        const CamRequestAt& camAt = mCamRequestAt;
        if (camAt.mActive)
            vibration->requestCamWorld(camAt.mVector, s16(camAt.mTime), camAt.mScale, camAt.mPosition,
                                       camAt.mPriority, kNoRange);
    }
    clearRequests();
}
