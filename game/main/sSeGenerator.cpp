/*
 * Drives a stage's sound from the items of one layout: regions that act when the local character
 * enters or leaves, sources whose voices follow their nearest point to the character, and
 * occluders that damp what lies behind them. setLayout saves the check words, applies stage
 * corrections and builds the occluders; move then refreshes the listener and steps the items each
 * frame, and getOcclusion answers from the ear position move left. Items double as run-time state,
 * as entries and leaves rewrite their check words, so cleanup has to run before the layout goes.
 */
#include "sSeGenerator.h"
#include "GameShared.h"

#include "ZeCollide.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "ZoneOutline.h"
#include "cCharacterState.h"
#include "cMissionStage.h"
#include "cPlayer.h"
#include "rSoundRequest.h"
#include "rSoundSeq.h"
#include "rSoundStreamRequest.h"
#include "sResource.h"
#include "sVelderMain.h"
#include "sVelderSound.h"
#include "uModel.h"

#include <algorithm>
#include <cmath>
#include <new>

ZE_CLASS_DEFINE(sSeGenerator, cSystem, System)
ZE_CLASS_DEFINE(SoundDataList, ZeObject, Resource)
ZE_CLASS_DEFINE(sSoundData, cSystem, System)

sSeGenerator* sSeGenerator::spInstance = nullptr;

namespace {

constexpr f32 kListenerRaise = 50.0f;
constexpr u32 kSystemStop = 0x80000000;
constexpr u32 kStatusMash = 0x2;
constexpr u8 kSeRoutineEnd = 2;
constexpr u64 kEventStreamKey = 0x0532063F4D6248E7ull;
constexpr u32 kEventStreamBit = 0x8000000;
constexpr s32 kSeFadeRequestMax = 26;
constexpr f32 kBoundsStart = 1000000.0f;
constexpr u32 kSoundUnitKey = 0x10000;

/// `count` default-constructed records from the "System" heap; null when it is full.
template <class T>
T* newArray(u32 count) {
    // A count of 0 gives null just as a full heap does, so null alone does not mean failure;
    // setLayout tests the pointers together with their counts.
    if (count == 0)
        return nullptr;
    void* memory = zeAlloc(ZeHeapSlot::System, sizeof(T) * count, 16);
    if (!memory)
        return nullptr;
    T* records = static_cast<T*>(memory);
    for (u32 i = 0; i < count; ++i)
        new (&records[i]) T();
    return records;
}

/// The loaded resource of `key` when it is a `T`, with one reference; null otherwise.
template <class T>
T* findLoaded(u64 key) {
    sResource* resources = sResource::spInstance;
    if (key == 0 || !resources)
        return nullptr;
    cResource* found = resources->getResourceById(key);
    if (!found)
        return nullptr;
    // On a match the reference passes to the caller, who has to release it. A resource of another
    // class is released here, since the caller sees just null.
    if (T* typed = zeCast<T>(found))
        return typed;
    found->release();
    return nullptr;
}

void drop(cResource* resource) {
    if (resource)
        resource->release();
}

/// x in [0, 2π): a positive angle modulo 2π, a non-positive one 2π less its modulo.
f32 wrapToTwoPi(f32 x) {
    return x > 0.0f ? std::fmod(x, (2.0f * kZePi)) : (2.0f * kZePi) - std::fmod(-x, (2.0f * kZePi));
}

/// The point of segment a-b nearest to `p`; a degenerate segment gives `a`.
ZeVector3 nearestOnLine(const ZeVector3& a, const ZeVector3& b, const ZeVector3& p) {
    const ZeVector3 d = b - a;
    const f32 length2 = dot(d, d);
    if (length2 <= 0.0f)
        return a;
    // t is the projection of p as a share of the segment's length. With a = (0, 0, 0), b = (10, 0,
    // 0) and p = (4, 0, 3) it is 40 / 100 = 0.4; a p.x of 15 gives 1.5, clamped to 1, which is b.
    const f32 t = std::clamp(dot(p - a, d) / length2, 0.0f, 1.0f);
    return a + d * t;
}

bool segmentMeetsBox(const ZeLineSegment& segment, const ZeVector3& min, const ZeVector3& max) {
    ZeContact contact;
    f32 t = 0.0f;
    return distanceSegmentAabb(ZeAabb(min, max), segment, &contact, &t);
}

/// Item fields a stage overwrites.
struct Correction {
    u32 mStage;
    u32 mItem;
    u32 mFields;  // bits: 0x1 C, 0x2..0x10 corners 0-3, 0x20 floor, 0x40 height, 0x80 CHECK := 0
    ZeVector3 mC;
    ZeVector3 mCorner[4];
    f32 mPosY;
    f32 mHeight;
};

constexpr u32 kAllGenerators = 0x7F;
constexpr u32 kDisable = 0x80;

const Correction kCorrections[] = {
    {0x111,
     0,
     kAllGenerators,
     {873.5566f, 2107.5232f, -32286.4961f},
     {{-499.7054f, 1407.5232f, -30794.7539f},
      {2512.1267f, 1407.5232f, -33285.0234f},
      {2440.4834f, 1407.5232f, -34077.3398f},
      {-958.6783f, 1407.5232f, -30988.8730f}},
     1407.5232f,
     1400.0f},
    {0x132,
     10,
     kAllGenerators,
     {-1556.9077f, -10000.0f, 113587.95f},
     {{-5125.0f, -15000.0f, 115098.19f},
      {2154.2244f, -15000.0f, 112342.95f},
      {2038.291f, -15000.0f, 112073.68f},
      {-5295.1465f, -15000.0f, 114837.0f}},
     -15000.0f,
     10000.0f},
    {0x132,
     17,
     kAllGenerators,
     {-1335.6211f, -10000.0f, 113959.91f},
     {{-4906.0f, -15000.0f, 115540.0f},
      {2373.2244f, -15000.0f, 112675.95f},
      {2256.291f, -15000.0f, 112409.68f},
      {-5066.0f, -15000.0f, 115214.0f}},
     -15000.0f,
     10000.0f},
    {0x151, 1, kDisable, {}, {}, 0.0f, 0.0f},
    {0x204,
     6,
     0x1 | 0x4 | 0x8,
     {-19111.381f, 6486.081f, -7497.087f},
     {{}, {-9699.338f, -3513.919f, -11685.717f}, {-10935.760f, -3513.919f, -20131.760f}, {}},
     0.0f,
     0.0f},
    {0x402, 30, kDisable, {}, {}, 0.0f, 0.0f},
    {0x502,
     4,
     0x1 | 0x2 | 0x10,
     {-60049.789f, -10435.287f, -79217.758f},
     {{-74549.063f, -15790.287f, -67687.258f}, {}, {}, {-74189.523f, -15790.287f, -90466.695f}},
     0.0f,
     0.0f},
};

/// Corner orders of the occluder triangles (0-3 bottom, 4-7 top).
constexpr u8 kTriangles12[12][3] = {{4, 5, 0}, {5, 0, 1}, {5, 6, 1}, {6, 1, 2}, {6, 7, 2}, {7, 2, 3},
                                    {7, 4, 3}, {4, 3, 0}, {0, 1, 2}, {0, 2, 3}, {4, 5, 6}, {4, 6, 7}};
constexpr u8 kTriangles8[8][3] = {{1, 7, 6}, {6, 0, 1}, {2, 4, 5}, {5, 3, 2},
                                  {0, 5, 7}, {7, 2, 0}, {3, 6, 4}, {4, 1, 3}};

}  // namespace

sSeGenerator::sSeGenerator() { spInstance = this; }

sSeGenerator::~sSeGenerator() {
    cleanup();
    if (spInstance == this)
        spInstance = nullptr;
}

void sSeGenerator::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    list.addResource(this, "mpLayout", &mpLayout);
}

void sSeGenerator::setBounds(const ZeVector3& min, const ZeVector3& max) {
    mBoundsMin = min;
    mBoundsMax = max;
}

// yaw is in radians, target and range in degrees. Adding half the range turns "within half the
// range on either side" into one comparison that also holds across the 0/2π seam. For target 0 and
// range 90, a yaw of 30 degrees gives 75, below 90 and so facing; -30 wraps to 330, plus 45 is
// 375, wrapped to 15, also facing; 60 gives 105 and fails.
bool sSeGenerator::isFacing(f32 yaw, f32 target, f32 range) {
    const f32 x = wrapToTwoPi(yaw - target * (kPi / 180.0f));
    const f32 r = range * (kPi / 180.0f);
    return r > wrapToTwoPi(r * 0.5f + x);
}

// The items' `mCheck` words are saved for `cleanup` to restore. Stages 0x920-0x923 build their occluders of
// twelve triangles, the others of eight.
rSoundSeg* sSeGenerator::setLayout(rSoundSeg* layout) {
    if (!layout)
        return nullptr;
    // The old layout goes first because cleanup puts its check words back. If the same layout is
    // set again, the save below would otherwise record the altered words.
    if (mpLayout)
        cleanup();
    cSystemLock guard(*this);
    mPairNum = 0;
    const u32 n = layout->getInfoNum();
    u32 m = 0;
    mpCheckSave = newArray<u32>(n);
    for (u32 i = 0; i < n && mpCheckSave; ++i) {
        mpCheckSave[i] = layout->getInfo(i)->mCheck;
        m += (mpCheckSave[i] & CheckOccluder) ? 1 : 0;
    }
    mpState = newArray<State>(n);
    mpOccluder = newArray<Occluder>(m);
    mpPair = newArray<OccluderPair>((m + 1) / 2);
    // An empty layout is accepted with null arrays. After a failed allocation the reference taken
    // over is released here; no check word has changed yet, so none needs restoring.
    if (n > 0 && (!mpCheckSave || !mpState || (m > 0 && (!mpOccluder || !mpPair)))) {
        freeArrays();
        layout->release();
        return nullptr;
    }
    mItemNum = n;
    mOccluderMax = m;
    mpLayout = layout;
    const u32 stage = cMissionStage::getStageNo();
    // Corrections follow the save, so cleanup undoes a changed check word. Corrected corners,
    // floor and height stay in the layout; being absolute values, they can be written again with
    // the same result. buildOccluders comes last because it reads the corrected items and
    // mTriangleNum.
    correctStage(stage);
    mTriangleNum = stage >= 0x920 && stage <= 0x923 ? 12 : 8;
    buildOccluders();
    return layout;
}

void sSeGenerator::correctStage(u32 stage) {
    for (const Correction& c : kCorrections) {
        Item* item = c.mStage == stage ? mpLayout->getInfo(c.mItem) : nullptr;
        if (!item)
            continue;
        if (c.mFields & kDisable)
            item->mCheck = 0;
        if (c.mFields & 0x1)
            item->mSetPosC = c.mC;
        // Corner k has bit 0x2 << k, so a mask of 0x1 | 0x4 | 0x8 replaces C and corners 1 and 2,
        // and the empty table entries for corners 0 and 3 are not used.
        for (u32 k = 0; k < 4; ++k)
            if (c.mFields & (0x2u << k))
                item->mSetPos[k] = c.mCorner[k];
        if (c.mFields & 0x20)
            item->mPosY = c.mPosY;
        if (c.mFields & 0x40)
            item->mHeight = c.mHeight;
    }
}

void sSeGenerator::buildOccluders() {
    // A stage correction may take the occluder bit away: the arrays were made for the items that had it.
    mOccluderNum = 0;
    for (u32 i = 0; i < mItemNum && mOccluderNum < mOccluderMax; ++i) {
        const Item& item = *mpLayout->getInfo(i);
        if (!(item.mCheck & CheckOccluder))
            continue;
        Occluder& occluder = mpOccluder[mOccluderNum++];
        ZeVector3 corner[8];
        const f32 top = item.mPosY + item.mHeight;
        for (u32 k = 0; k < 4; ++k) {
            corner[k] = item.mSetPos[k];
            corner[4 + k] = ZeVector3(item.mSetPos[k].x, top, item.mSetPos[k].z);
        }
        // The bounds start inside out so that the first corner replaces both ends. This relies on
        // coordinates within ±1,000,000; one beyond would leave a start value standing.
        occluder.mMin = ZeVector3(kBoundsStart, kBoundsStart, kBoundsStart);
        occluder.mMax = ZeVector3(-kBoundsStart, -kBoundsStart, -kBoundsStart);
        for (u32 t = 0; t < mTriangleNum; ++t) {
            for (u32 v = 0; v < 3; ++v) {
                const ZeVector3& p = corner[mTriangleNum == 12 ? kTriangles12[t][v] : kTriangles8[t][v]];
                occluder.mTriangle[t][v] = p;
                occluder.mMin = ZeVector3(std::min(occluder.mMin.x, p.x), std::min(occluder.mMin.y, p.y),
                                          std::min(occluder.mMin.z, p.z));
                occluder.mMax = ZeVector3(std::max(occluder.mMax.x, p.x), std::max(occluder.mMax.y, p.y),
                                          std::max(occluder.mMax.z, p.z));
            }
        }
        occluder.mShutout = item.mShutoutVolume;
    }
    // Rounding up matches the (m + 1) / 2 records setLayout allocates: four occluders make two
    // pairs, five make three. Neighbours in layout order are joined, however far apart they lie.
    mPairNum = (mOccluderNum + 1) / 2;
    for (u32 p = 0; p < mPairNum; ++p) {
        OccluderPair& pair = mpPair[p];
        pair.mpFirst = &mpOccluder[2 * p];
        pair.mpSecond = 2 * p + 1 < mOccluderNum ? &mpOccluder[2 * p + 1] : pair.mpFirst;
        const Occluder& a = *pair.mpFirst;
        const Occluder& b = *pair.mpSecond;
        pair.mMin = ZeVector3(std::min(a.mMin.x, b.mMin.x), std::min(a.mMin.y, b.mMin.y),
                              std::min(a.mMin.z, b.mMin.z));
        pair.mMax = ZeVector3(std::max(a.mMax.x, b.mMax.x), std::max(a.mMax.y, b.mMax.y),
                              std::max(a.mMax.z, b.mMax.z));
    }
}

// Each occluder the line from the ear crosses lets its shutout percent through; pairs are tested by their
// joint bounds first.
f32 sSeGenerator::getOcclusion(const ZeVector3& position) const {
    // With no pair the answer stays 1. Factors multiply: a line through two paired occluders with
    // shutout 50 and 20 gives 0.5 * 0.2 = 0.1. mEarPos dates from the last move.
    f32 result = 1.0f;
    const ZeLineSegment segment(mEarPos, position);
    for (u32 p = 0; p < mPairNum; ++p) {
        const OccluderPair& pair = mpPair[p];
        if (!segmentMeetsBox(segment, pair.mMin, pair.mMax))
            continue;
        for (const Occluder* occluder : {pair.mpFirst, pair.mpSecond}) {
            if (!segmentMeetsBox(segment, occluder->mMin, occluder->mMax))
                continue;
            for (u32 t = 0; t < mTriangleNum; ++t) {
                const ZeTriangle triangle(occluder->mTriangle[t][0], occluder->mTriangle[t][1],
                                          occluder->mTriangle[t][2]);
                ZeContact contact;
                f32 at = 0.0f;
                if (intersectSegmentTriangle(triangle, segment, &contact, &at)) {
                    result *= occluder->mShutout * 0.01f;
                    // One crossed triangle is enough. A line through an occluder can meet several
                    // of its triangles, and without the break the same shutout would be multiplied
                    // in for each.
                    break;
                }
            }
        }
    }
    return result;
}

// The facing test applies to both shapes. Shape 1 is a prism over the four corners, shape 2 a ball
// around corner 0 with its surface included; an item of another shape is never inside.
bool sSeGenerator::isInside(const Item& item) const {
    if ((item.mCheck & CheckFacing) && !isFacing(mListenerAngle.y, item.mTargetAngle, item.mRangeAngle))
        return false;
    if (item.mShape == 1)
        return isInZonePrism(item.mSetPos, item.mPosY, item.mHeight, mListenerPos);
    if (item.mShape == 2)
        return length(mListenerPos - item.mSetPos[0]) <= item.mRadius;
    return false;
}

// Each frame `mListenerPos` follows the local character, raised by `kListenerRaise`, unless it has ended or
// is mashing. An armed region runs its entry while the character is inside; a once-only region disarms until
// the character is out, where the leave runs. Sources start once and keep their voices on their point
// nearest the character.
void sSeGenerator::move() {
    sVelderSound* sound = sVelderSound::spInstance;
    if (!mpLayout || !sound)
        return;
    const cPlayer* local = cPlayer::getLocal();
    const cCharacterState* character = local ? cCharacterState::of(local->getChar()) : nullptr;
    if (character && character->mRno0 != kSeRoutineEnd && !(character->mStatus & kStatusMash)) {
        const uModel* model = character->asModel();
        mListenerPos = model->getPos() + ZeVector3(0.0f, kListenerRaise, 0.0f);
        mListenerAngle = model->getAngle();
    }
    // Read before the system stop can return, so getOcclusion keeps a current ear position while
    // regions and sources stand still.
    mEarPos = sound->getListenerPosition(3);
    const sVelderMain* main = sVelderMain::getInstance();
    if (main && (main->mSystemFlag & kSystemStop))
        return;
    // The reset needs a pass of its own. Items may share a state through mGeneratorNo, and
    // stepSource keeps the smallest distance; a reset inside the main loop could wipe what an
    // earlier item had just stored.
    for (u32 i = 0; i < mItemNum; ++i)
        mpState[i].mDistance = kFarDistance;
    for (u32 i = 0; i < mItemNum; ++i) {
        Item& item = *mpLayout->getInfo(i);
        if (!(item.mCheck & CheckEnabled))
            continue;
        if (item.mCheck & CheckGenerator) {
            stepSource(item, *sound);
        } else if (!(item.mCheck & CheckOccluder)) {
            if (isInside(item)) {
                // With CheckOnce the first frame inside runs the entry and disarms, later ones do
                // nothing, and the first frame outside arms the region again. Without it the entry
                // runs on each frame inside.
                if (item.mCheck & CheckArmed) {
                    runEntry(item, *sound);
                    if (item.mCheck & CheckOnce)
                        item.mCheck &= ~u32(CheckArmed);
                    // Clearing CheckEnabled takes the item out of this loop from the next frame
                    // on, its leave included, until cleanup writes the saved word back.
                    if (item.mCheck & CheckOneShot)
                        item.mCheck &= ~u32(CheckEnabled);
                }
            } else {
                runLeave(item, *sound);
                if (item.mCheck & CheckOnce)
                    item.mCheck |= CheckArmed;
            }
        }
    }
}

// The region's entry actions. Reverb and curve sets keep the old ones for the leave to restore, unless the
// item says not to restore them (`CheckNoRestore`).
void sSeGenerator::runEntry(Item& item, sVelderSound& sound) {
    const u32 actions = item.mSuccess;
    // When true, the new setting outlasts the visit: 0 for reverb and -1 for the curves are stored
    // as the old value, which runLeave reads as nothing to put back.
    const bool keep = (item.mCheck & CheckNoRestore) != 0;
    if (actions & SuccessSe) {
        // move tests this bit after the entry returns, so setting it here disarms the region
        // within the same frame. Otherwise the sound would be requested anew on each frame the
        // character stays inside.
        item.mCheck |= CheckOnce;
        if (rSoundRequest* request = findLoaded<rSoundRequest>(item.mSeRequestSndFileId)) {
            sound.playSeAt(request, item.mSeRequestNo, &item, mListenerPos, nullptr, 1);
            request->release();
        }
    }
    if (actions & SuccessStream) {
        item.mCheck |= CheckOnce;
        runStream(item, sound);
    }
    if (actions & SuccessSequence) {
        item.mCheck |= CheckOnce;
        rSoundSeq* sequence = findLoaded<rSoundSeq>(item.mSeqRequestSeqFileId);
        rSoundRequest* request = findLoaded<rSoundRequest>(item.mSeqRequestSndFileId);
        if (sequence && request && item.mSeqRequestLineNo >= 0)
            sound.startSequencePlayerAt(u32(item.mSeqRequestLineNo), sequence, request, &item.mSetPosC);
        drop(sequence);
        drop(request);
    }
    if (actions & SuccessStopSequence) {
        item.mCheck |= CheckOnce;
        cSystemLock guard(*this);
        if (item.mSeqRequestLineNo >= 0)
            sound.stopSequencePlayer(u32(item.mSeqRequestLineNo));
    }
    if (actions & SuccessReverb) {
        cSystemLock guard(*this);
        item.mReverbFileOld = keep ? 0 : sound.getReverbIndex();
        item.mReverbIndexOld = 0;
        sound.selectReverb(item.mReverbIndexNo);
    }
    if (actions & SuccessVolumeCurve) {
        cSystemLock guard(*this);
        item.mVolumeCurvFileOld = keep ? -1 : sound.getCurveId(0);
        if (item.mVolumeCurvFileNo >= 1 && item.mVolumeCurvFileNo <= 5)
            sound.selectCurveSet(0, -1, -1);
    }
    if (actions & SuccessReverbCurve) {
        cSystemLock guard(*this);
        item.mReverbCurvFileOld = keep ? -1 : sound.getCurveId(1);
        const s32 no = item.mReverbCurvFileNo;
        if (no >= 1 && no <= 4)
            sound.selectCurveSet(-1, no == 3 ? 17 : (no == 4 ? 1 : 0), -1);
    }
    if (actions & SuccessLfeCurve) {
        cSystemLock guard(*this);
        item.mLfeCurvFileOld = keep ? -1 : sound.getCurveId(2);
        if (item.mLfeCurvFileNo == 1)
            sound.selectCurveSet(-1, -1, 0);
    }
}

// A region's stream: mode 0 starts it (channel -1 takes the next music channel, fading out the playing one),
// 1 stops it and 2 changes its volume; the low half of temp 0 is the volume. On stage 0x124 at step 9 the
// event stream is skipped while its event flag is set.
void sSeGenerator::runStream(Item& item, sVelderSound& sound) {
    rSoundStreamRequest* stream = findLoaded<rSoundStreamRequest>(item.mStreamFileId);
    const sVelderMain* main = sVelderMain::getInstance();
    const u32 step = cMissionStage::getStepNo();
    const bool event = item.mStreamFileId == kEventStreamKey && main &&
                       (main->mMissionEventFlag[0] & kEventStreamBit) && step == 0x09 &&
                       cMissionStage::getStageNo() == 0x124;
    // Temp 0 packs two 16-bit values: 0x00400064 gives low 100 and high 64. The unsigned shift
    // keeps high from turning negative when the top bit is set.
    const s32 low = item.mTemp[0] & 0xFFFF, high = s32(u32(item.mTemp[0]) >> 16);
    const s32 fade = item.mTemp[1], mode = item.mTemp[2];
    s32 ch = item.mTemp[3];
    const bool fadeRequest = fade >= 1 && fade <= kSeFadeRequestMax;
    if (stream && !event && ch >= -1 && ch < s32(sVelderSound::kChannelNum)) {
        if (mode == 0) {
            if (ch == -1) {
                const bool fading = ((sound.getChannel(0).mFlags | sound.getChannel(1).mFlags) &
                                     sVelderSound::ChannelFading) != 0;
                // While channel 0 or 1 is fading, no switch is made and the request falls on the
                // current channel, whose bound stream is stopped below. Otherwise the switch has
                // to come before the index is read again, so that ch names the new channel.
                if (!fading) {
                    sound.stopBgm(sound.getChannelIndex(), 0, 30, 1);
                    sound.switchChannel();
                }
                ch = sound.getChannelIndex();
            }
            if (sound.getChannel(u32(ch)).mFlags & sVelderSound::ChannelBound)
                sound.stopBgm(ch, 0, 0, 1);
            sound.setBgmStream(ch, stream);
            sound.setBgmVolume(ch, low, 0, 0);
            sound.startBgm(ch, (item.mCheck & CheckFollow) ? &item.mSetPosC : nullptr);
            if (fadeRequest)
                sound.setBgmVolumeCurve(ch, high, fade, 0);
        } else if (mode == 1) {
            // A low half of 0xFFFF leaves the volume as it is, here and in mode 2.
            if (low != 0xFFFF)
                sound.setBgmVolume(ch, low, 0, 0);
            sound.stopBgm(ch, high, fadeRequest ? s32(u32(fade) | 0x80000000) : 1, 1);
        } else if (mode == 2) {
            if (low != 0xFFFF)
                sound.setBgmVolume(ch, low, 0, 0);
            if (fadeRequest)
                sound.setBgmVolumeCurve(ch, high, fade, 0);
        }
    }
    drop(stream);
}

// Puts back the curve sets the entry kept; a kept reverb goes back to `mReverbIndexOld`, which the entry sets
// to 0. Nothing when the entry kept none.
void sSeGenerator::runLeave(Item& item, sVelderSound& sound) {
    const u32 actions = item.mSuccess;
    // move calls this on each frame the character is outside, not just the first. Storing 0 or -1
    // after a restore turns the following calls into no-ops, so a setting made elsewhere meanwhile
    // is not overwritten.
    cSystemLock guard(*this);
    if (actions & SuccessReverb) {
        if (item.mReverbFileOld != 0)
            sound.selectReverb(item.mReverbIndexOld);
        item.mReverbFileOld = 0;
        item.mReverbIndexOld = 0;
    }
    if ((actions & SuccessVolumeCurve) && item.mVolumeCurvFileOld != -1) {
        sound.selectCurveSet(item.mVolumeCurvFileOld, -1, -1);
        item.mVolumeCurvFileOld = -1;
    }
    if ((actions & SuccessReverbCurve) && item.mReverbCurvFileOld != -1) {
        sound.selectCurveSet(-1, item.mReverbCurvFileOld, -1);
        item.mReverbCurvFileOld = -1;
    }
    if ((actions & SuccessLfeCurve) && item.mLfeCurvFileOld != -1) {
        sound.selectCurveSet(-1, -1, item.mLfeCurvFileOld);
        item.mLfeCurvFileOld = -1;
    }
}

// The source's point is the character's place inside it, else the nearest point of its outline at the
// character's height (within its floor and top); its voices start on the first call.
void sSeGenerator::stepSource(const Item& item, sVelderSound& sound) {
    // mpState has one record per item, which bounds the number. Items with the same number form
    // one source: each may bring its point closer within a frame, and the first to get here starts
    // the voices with its own request and line.
    if (item.mGeneratorNo >= mItemNum)
        return;
    State& state = mpState[item.mGeneratorNo];
    if (isInside(item)) {
        state.mDistance = 0.0f;
        state.mPoint = mListenerPos;
    } else {
        // std::clamp needs mHeight to be 0 or more. With floor 0 and height 100, a listener at 250
        // is measured from 100, while one at 40 is measured on its own level.
        const f32 h = std::clamp(mListenerPos.y, item.mPosY, item.mPosY + item.mHeight);
        for (u32 k = 0; k < 4; ++k) {
            const ZeVector3& a = item.mSetPos[k];
            const ZeVector3& b = item.mSetPos[(k + 1) % 4];
            const ZeVector3 point =
                nearestOnLine(ZeVector3(a.x, h, a.z), ZeVector3(b.x, h, b.z), mListenerPos);
            const f32 distance = length(point - mListenerPos);
            // The strict comparison keeps a 0 left by an item the character stands in, and at
            // equal distances the earlier point stays.
            if (distance < state.mDistance) {
                state.mDistance = distance;
                state.mPoint = point;
            }
        }
    }
    if (state.mStarted)
        return;
    state.mSeNo = item.mSeRequestNo;
    state.mLine = item.mSeqRequestLineNo;
    if (rSoundRequest* request = findLoaded<rSoundRequest>(item.mSeRequestSndFileId)) {
        // The address of mPoint goes to playSeAt here and again to stopSe in cleanup, so the state
        // array must not move in between; it is allocated once per layout and freed after the
        // stops.
        sound.playSeAt(request, state.mSeNo, &state.mPoint, state.mPoint, this, 1);
        state.mpSe = request;
        request->release();
    }
    rSoundSeq* sequence = findLoaded<rSoundSeq>(item.mSeqRequestSeqFileId);
    rSoundRequest* seqRequest = findLoaded<rSoundRequest>(item.mSeqRequestSndFileId);
    if (sequence && seqRequest && state.mLine >= 0) {
        sound.startSequencePlayerAt(u32(state.mLine), sequence, seqRequest, &state.mPoint);
        state.mpSequence = sequence;
        state.mpSeqRequest = seqRequest;
    }
    drop(sequence);
    drop(seqRequest);
    const s32 ch = item.mTemp[0];
    if (rSoundStreamRequest* stream = findLoaded<rSoundStreamRequest>(item.mStreamFileId)) {
        if (ch >= -1 && ch < s32(sVelderSound::kChannelNum)) {
            sound.setBgmStream(ch, stream);
            sound.startBgm(ch, &item.mSetPosC);
            state.mpStream = stream;
        }
        stream->release();
    }
    // Set even when a resource was not found, so the start is not tried again with these states.
    // The sounds have to be loaded before the source's first step.
    state.mStarted = 1;
}

// Stops every sound the items started, restores the saved CHECK words and lets the layout go.
void sSeGenerator::cleanup() {
    sVelderSound* sound = sVelderSound::spInstance;
    if (mpLayout) {
        if (sound) {
            sound->stopAllSequencePlayers();
            sound->stopAllUnitSe(reinterpret_cast<const void*>(uintptr_t(kSoundUnitKey)));
        }
        // The stops use addresses inside the states and items, so they have to run before
        // replaceRef and freeArrays.
        for (u32 i = 0; i < mItemNum && mpState; ++i) {
            State& state = mpState[i];
            if (!state.mStarted || !sound)
                continue;
            sound->stopSe(state.mpSe, state.mSeNo, &state.mPoint);
            if (state.mpSequence && state.mLine >= 0)
                sound->stopSequencePlayer(u32(state.mLine));
        }
        for (u32 i = 0; i < mItemNum; ++i) {
            Item& item = *mpLayout->getInfo(i);
            if (sound) {
                rSoundRequest* request = findLoaded<rSoundRequest>(item.mSeRequestSndFileId);
                if (request) {
                    sound->stopSe(request, item.mSeRequestNo, &item);
                    request->release();
                }
            }
            // Undoes the bits that move and runEntry changed and the zero of a disabling
            // correction, so a layout set again starts from its original words.
            if (mpCheckSave)
                item.mCheck = mpCheckSave[i];
        }
        cResource::replaceRef(mpLayout);
    }
    freeArrays();
}

void sSeGenerator::freeArrays() {
    zeFreeAndClear(mpCheckSave);
    zeFreeAndClear(mpState);
    zeFreeAndClear(mpOccluder);
    zeFreeAndClear(mpPair);
    // The counts go to 0 with the arrays because the loops are bounded by them; with mPairNum 0,
    // getOcclusion answers 1 without touching freed memory.
    mPairNum = 0;
    mItemNum = 0;
    mOccluderNum = 0;
    mOccluderMax = 0;
}

sSoundData::~sSoundData() { clear(); }

// The node must belong to this list. Where it has no neighbour, mpFirst or mpLast takes the link
// instead, so removing the sole node leaves both null. The node is deleted, so callers must not
// read it afterwards.
void sSoundData::unlink(SoundDataList* node) {
    (node->mpPrev ? node->mpPrev->mpNext : mpFirst) = node->mpNext;
    (node->mpNext ? node->mpNext->mpPrev : mpLast) = node->mpPrev;
    --mNum;
    delete node;
}

bool sSoundData::remove(u32 key) {
    for (SoundDataList* node = mpFirst; node; node = node->mpNext) {
        if (node->mKey == key) {
            unlink(node);
            // Returns at once, since the loop step would read mpNext of the deleted node. Just the
            // first record with the key goes; a duplicate stays.
            return true;
        }
    }
    return false;
}

void sSoundData::clear() {
    while (mpFirst) {
        // The lock is taken anew for each node rather than held over the whole list. unlink moves
        // mpFirst on, which ends the loop.
        cSystemLock guard(*this);
        unlink(mpFirst);
    }
}
