/*
 * Runs the lobby's backdrop: a 2D lattice and star sky, and a globe, celebration models, camera
 * and light that live as separate units on their own lines. The constructor turns the player's
 * record into levels, which choose the sky, the globe and the models. Each frame update sets the
 * light by the clock and times the effects, while canDraw draws the 2D layers. The models hold a
 * pointer back to the screen and talk through its fields: they read visibility, stage view and
 * target, and write arrival. Either side may go first, so both drop pointers to units that are
 * gone.
 */
#include "uIdNetLobby01.h"

#include "GameShared.h"
#include "OnlineShared.h"
#include "ZeMatrix.h"
#include "ZeProperty.h"
#include "cOnlineChapter.h"
#include "cSystem.h"
#include "cTrans.h"
#include "rModel.h"
#include "rScheduler.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sInfoManager.h"
#include "sPrim.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderEffect.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "uScheduler.h"
#include "uVelderCamera.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <iterator>

ZE_CLASS_DEFINE(uIdNetLobby01, uSprLayout, Unit)
ZE_CLASS_DEFINE(uIdNetLobby01::uLobbyModel, uCharacter, Unit)

cResMan uIdNetLobby01::uLobbyModel::sResMan;

namespace {

constexpr const char* kStarBG[4] = {"etc\\online\\Star_bg_0_BM", "etc\\online\\Star_bg_1_BM",
                                    "etc\\online\\Star_bg_2_BM", "etc\\online\\Star_bg_3_BM"};
constexpr const char* kStarScroll = "etc\\online\\star_bg_scr_BM";
constexpr const char* kLightTimeline = "etc\\online\\earth_light";
// Each bound is the first value of the next level: a streak of -5 gives level 0, 0 gives 1, 5
// gives 2 and 20 gives 3.
constexpr s32 kStreakBounds[3] = {-4, 5, 20};
constexpr f32 kWinRatioBounds[3] = {0.3f, 0.5f, 0.7f};
constexpr s32 kPlayerBounds[3] = {50, 100, 200};
// Effects per wave or burst, indexed by level; level 0 fires none.
constexpr u32 kBurstNum[4] = {0, 1, 3, 5};
// Indexed by the number already fired, so the first entry is the wait before the first star and
// the last is the wait before the fifth.
constexpr f32 kStarDelay[5] = {30.0f, 8.0f, 14.0f, 20.0f, 25.0f};
constexpr f32 kFireworksDelay[5] = {90.0f, 16.0f, 14.0f, 20.0f, 25.0f};
constexpr f32 kStarDistance = 501.0f;
constexpr f32 kMarkerDistance = 506.0f;
constexpr u32 kLobby01NoJoint = 255;
constexpr s32 kLatticePrio = 4092;

const ZeVector3 kGlobeRest(1000.0f, 0.0f, -100.0f);
const ZeVector3 kGlobeEnd(500.0f, 0.0f, -1200.0f);
const ZeVector3 kGlobeEndTangent(1.0f, 0.0f, 1.0f);

// One quaternion per stage, as x, y, z, w. The first two rows are the identity, and
// updateStageView doesn't turn the globe for them.
constexpr f32 kStageOrientation[uIdNetLobby01::kStageNum][4] = {
    {0, 0, 0, 1},
    {0, 0, 0, 1},
    {0.446071f, -0.245486f, 0.046391f, -0.859421f},
    {0.313820f, -0.066829f, 0.014254f, -0.947020f},
    {0.090823f, -0.743443f, 0.242703f, -0.616553f},
    {0.422429f, 0.461570f, -0.209527f, -0.751402f},
    {-0.108502f, -0.653332f, 0.177474f, 0.727934f},
    {0.194820f, -0.936860f, 0.222855f, -0.186208f},
    {0.171849f, -0.253806f, -0.028220f, -0.951448f},
    {-0.045029f, -0.900331f, 0.360555f, 0.239534f},
    {-0.069240f, -0.792590f, 0.428993f, 0.427751f},
    {0.138952f, -0.197184f, -0.001204f, -0.970468f},
    {0.098536f, -0.936287f, -0.065429f, -0.330720f},
    {0.048631f, -0.956437f, 0.227247f, 0.176696f},
    {0.108011f, -0.904580f, 0.268959f, -0.312617f},
    {0.011684f, -0.697523f, 0.037375f, -0.715491f},
    {-0.069938f, -0.059526f, 0.102362f, -0.990498f},
    {-0.434178f, 0.349804f, 0.340863f, -0.756927f},
    {-0.454177f, -0.044133f, 0.054238f, 0.888163f},
    {0.292468f, -0.849092f, 0.077820f, 0.432954f},
    {-0.230125f, 0.525113f, -0.018718f, 0.819115f},
    {0.129947f, 0.577993f, 0.270371f, 0.758905f},
};

// Only the directions count: updateStageView normalizes each row and puts the marker at
// kMarkerDistance.
constexpr f32 kMarkerDir[uIdNetLobby01::uLobbyModel::kMarkerNum][3] = {
    {99.6751f, 411.059f, -277.7254f},    {-40.0493f, 304.8278f, -401.8856f},
    {450.9909f, 226.4878f, -36.6935f},   {-297.76f, 408.7346f, -17.6376f},
    {-457.3489f, 213.4641f, 36.0716f},   {210.224f, 278.714f, 366.2791f},
    {158.3219f, 177.8113f, -446.49f},    {-108.5718f, 348.7513f, 350.1722f},
    {-240.8988f, 398.0051f, 198.9869f},  {98.5603f, 148.1796f, -473.6714f},
    {387.5644f, 3.0814f, 325.3004f},     {-86.7309f, 232.5806f, 440.9308f},
    {325.5213f, 285.3901f, 261.9624f},   {491.8081f, 39.7831f, -112.1525f},
    {-32.1238f, -74.5072f, -499.4524f},  {-175.1356f, -461.7786f, -110.1091f},
    {-111.7776f, 413.1337f, -269.9303f}, {-345.8014f, 3.0063f, 369.3893f},
    {375.5918f, 225.3795f, -253.3197f},  {386.6442f, -220.0007f, -241.1266f},
};

constexpr u32 kModelEffect[3] = {0x5000157, 0x5000156, 0x5000158};  // by sub-kind: 0 (and others), 1, 2
constexpr u32 kModelMotion[3] = {1, 0, 2};

}  // namespace

// The backdrop.

u32 uIdNetLobby01::levelBelow(s32 value, const s32* bounds, u32 count) {
    // Bounds must ascend, because the first one above the value decides. A value at or above the
    // last bound gives count, so three bounds make four levels.
    for (u32 i = 0; i < count; ++i) {
        if (value < bounds[i])
            return i;
    }
    return count;
}

u32 uIdNetLobby01::counterLevel(s32 value) {
    // Marks a milestone only while the counter stands exactly on it: 50 gives 1, 100 gives 2, and
    // 200, 300 and so on give 3. With 51 or 150 the result is 0 and there is no celebration.
    if (value == 50)
        return 1;
    if (value == 100)
        return 2;
    return value > 100 && value % 100 == 0 ? 3 : 0;
}

f32 uIdNetLobby01::fieldOfView(f32 aspect) {
    // Aspects from 1.6 to just under 1.7 take a fixed angle. The others follow a line through 40
    // degrees at 16:9 that widens for narrower screens: 4:3 gives about 51.8.
    if (s32(aspect * 10.0f) == 16)
        return 44.1f;
    return (aspect - 1.7777778f) * -2.2500002f * 11.84f + 40.0f;
}

uIdNetLobby01::uIdNetLobby01() {
    // Must precede setup, which picks the sky texture by mStarBGNo; the globe and model creation
    // below also read its results.
    computeMilestones();
    setup();
    if (const uSprMap* source = findItem(ZeText("000_koushiBG"))) {
        // Every lattice cell starts as a copy of one layout item; onFirstFrame then gives each its
        // place. The destructor releases the copies' texts.
        for (uSprMap& item : mDataLattice)
            item.copyFrom(*source);
    }
    // The backdrop's own camera becomes camera 0, looking at the globe from 3000 units away.
    mpCamera = new uVelderCamera;
    if (mpCamera) {
        mpCamera->mCameraPos = ZeVector3(0.0f, -4.0f, -3000.0f);
        mpCamera->mTargetPos = ZeVector3(0.0f, 0.0f, 0.0f);
        mpCamera->mCameraUp = ZeVector3(0.0f, 1.0f, 0.0f);
        s32 width = 0, height = 0;
        viewportSize(width, height);
        // A viewport without height falls back to 16:9, which avoids a division by zero and gives
        // 40 degrees.
        mpCamera->mFov = fieldOfView(height > 0 ? f32(width) / f32(height) : 16.0f / 9.0f);
        // The pointer that comes back from the line replaces the one from new, and is tested again
        // before it is installed as a camera.
        mpCamera = online::addToLine(kCameraLine, mpCamera);
        if (sCamera* cameras = sCamera::spInstance; cameras && mpCamera) {
            // The camera system's own lock is held while its camera is swapped.
            cSystemLock lock(*cameras);
            cameras->setCamera(0, mpCamera);
        }
    }
    // The sub-kind carries different things: the win ratio level for the globe, the slot index for
    // a celebration model.
    mpGlobe = online::addToLine(kModelLine, new uLobbyModel(uLobbyModel::KindGlobe, u8(mGlobeLevel), this));
    for (u32 i = 0; i < mModelNum && i < kModelSlotNum; ++i)
        mpModel[i] = online::addToLine(kModelLine, new uLobbyModel(uLobbyModel::KindModel, u8(i), this));
    createLight();
}

uIdNetLobby01::~uIdNetLobby01() {
    online::releaseTexture(mpTexStarBG);
    online::releaseTexture(mpTexStarScroll);
    releaseItemTexts(mDataLattice);
    // A model can outlive the screen on its line, so its pointer back is cleared here; otherwise
    // its next update would read a destroyed owner.
    if (isLive(mpGlobe))
        mpGlobe->mpOwner = nullptr;
    for (uLobbyModel* model : mpModel) {
        if (isLive(model))
            model->mpOwner = nullptr;
    }
}

void uIdNetLobby01::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.addPage(this, "uIdNetLobby01");
    list.add(P("mStarBGPosX", P::TypeF32, 0, this, &mStarBGPosX));
    list.add(P("SCROLL SPEED", P::TypeF32, 0, this, &mScrollSpeed));
    list.add(P("Hour", P::TypeS32, 0, this, &mHour));
    list.add(P("Minute", P::TypeS32, 0, this, &mMinute));
    list.addPageEnd(this);
}

// Once at creation, from the player's record: the star sky by the win streak, the globe by the win ratio, the
// celebration models by the results and the fireworks by the matches played.
void uIdNetLobby01::computeMilestones() {
    s32 streak = 0, matches = 0, wins = 0;
    if (const cOnlineChapter* chapter = cOnlineChapter::getRunning()) {
        streak = chapter->getWinStreak();
        matches = chapter->getMatchCount();
        wins = chapter->getWinCount();
    }
    mStarBGNo = levelBelow(streak, kStreakBounds, 3);
    // Without any matches the globe gets level 2, the same as a ratio from 0.5 to below 0.7. A
    // ratio of 0.7 or more passes every bound and stays at 3.
    mGlobeLevel = 2;
    if (matches > 0) {
        const f32 ratio = f32(wins) / f32(matches);
        mGlobeLevel = 3;
        for (u32 i = 0; i < 3; ++i) {
            if (ratio < kWinRatioBounds[i]) {
                mGlobeLevel = i;
                break;
            }
        }
    }
    s32 results = 0, played = 0;
    if (const sInfoManager* info = sInfoManager::spInstance) {
        for (s32 counter : info->mGame.mNetResultCounter)
            results += counter;
        played = info->mGame.mNetMatchCounter;
    }
    // The total over all result counters decides how many models appear; the match counter alone
    // decides the fireworks.
    mModelNum = counterLevel(results);
    mFireworksLevel = counterLevel(played);
    mShootLevel = mShootCount = 0;
    mShootTimer = 0.0f;
    mIsShootWave = false;
    mFireState = 0;
    mFireCount = 0;
    mFireTimer = 0.0f;
    mPlayerSum = 0;
    mHour = mMinute = 0;
}

bool uIdNetLobby01::setup() {
    loadLayout(kLayoutNumber);
    // setup may run again, so textures from an earlier run are released before new ones are
    // loaded.
    online::releaseTexture(mpTexStarBG);
    online::releaseTexture(mpTexStarScroll);
    if (mStarBGNo < std::size(kStarBG))
        mpTexStarBG = online::loadTextureFile(kStarBG[mStarBGNo]);
    mpTexStarScroll = online::loadTextureFile(kStarScroll);
    return uSprLayout::setup();
}

void uIdNetLobby01::createLight() {
    // move3 calls this every frame while the screen shows, so an existing light ends it at once,
    // and a failed load is tried again on the next frame.
    if (mpLight)
        return;
    cResource* loaded = velderLoadOptional(&rScheduler::sClassRecord, kLightTimeline, sResource::RequestLoad);
    auto* timeline = zeCast<rScheduler>(loaded);
    if (!timeline) {
        // A resource of another type still carries the load's reference, which has to be given
        // back.
        if (loaded)
            loaded->release();
        return;
    }
    auto* light = new uScheduler;
    if (light) {
        light->setResource(timeline);
        light->setFrame(0);
        // Paused because updateClock sets the frame from the time of day; playing on by itself
        // would move the light away from it.
        light->setPause(true);
    }
    // The reference from the load is given back whether or not a light was created.
    timeline->release();
    mpLight = online::addToLine(kLightLine, light);
}

void uIdNetLobby01::dropGoneUnits() {
    online::forgetGone(mpCamera);
    online::forgetGone(mpGlobe);
    for (uLobbyModel*& model : mpModel)
        online::forgetGone(model);
    online::forgetGone(mpLight);
}

void uIdNetLobby01::init() { dropGoneUnits(); }

void uIdNetLobby01::move3() {
    // Comes before the light is killed or created, so neither acts on a pointer whose unit is
    // already gone.
    dropGoneUnits();
    // The light exists only while the screen is visible and running; it is removed otherwise and
    // made again on return.
    if (mIsSuspend || !mIsVisible)
        online::killOwned(mpLight);
    else
        createLight();
}

void uIdNetLobby01::kill() {
    if (isFix())
        return;
    requestKill();
    // These units sit on lines of their own and would stay behind if only the screen were killed.
    online::killOwned(mpCamera);
    online::killOwned(mpGlobe);
    for (uLobbyModel*& model : mpModel)
        online::killOwned(model);
    online::killOwned(mpLight);
}

void uIdNetLobby01::onFirstFrame() {
    setItemsDisp(false);
    for (const char* name : {"001_redline_back1", "002_redline_back2", "006_pdawaku_l", "007_pdawaku_r"})
        showNamed(name, true);
    for (u32 i = 0; i < kLatticeNum; ++i) {
        uSprMap& item = mDataLattice[i];
        // Nine cells to a row, 128 apart, with centres starting at x 64: cell 10 lands in column 1
        // of row 1, at (192, 128).
        item.mPosHDTV = {64 + 128 * s32(i % 9), 128 * s32(i / 9)};
        item.mPrio = kLatticePrio;
        item.mScaleHDTV = {64, 64};
        item.mIsDisp = 1;
    }
}

void uIdNetLobby01::getLocalTime(s32& hour, s32& minute) const {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    hour = local ? local->tm_hour : 0;
    minute = local ? local->tm_min : 0;
}

void uIdNetLobby01::requestEffect(u32 kind, u32 id, const ZeVector3& position) {
    sVelderEffect* effects = sVelderEffect::getInstance();
    if (!effects)
        return;
    // Any kind other than 2 is requested as kind 6.
    if (kind == 2)
        effects->requestEffectKind2(id, &position, nullptr, nullptr, kLobby01NoJoint, 0, 0, 0, kEffectLine,
                                    -1);
    else
        effects->requestEffectKind6(id, &position, nullptr, nullptr, kLobby01NoJoint, 0, 0, kEffectLine, -1);
}

void uIdNetLobby01::updateClock() {
    if (!mpLight || !mIsVisible || mIsSuspend)
        return;
    getLocalTime(mHour, mMinute);
    // The stage view is lit as at 00:01 whatever the real time, so the globe looks the same at
    // every hour.
    if (mIsStageView) {
        mHour = 0;
        mMinute = 1;
    }
    // Midnight is moved to minute 1, so frame 0 of the timeline is never chosen here.
    if (mHour == 0 && mMinute == 0)
        mMinute = 1;
    if (mpLight->getResource())
        mpLight->setFrameF(f32(mHour * 60 + mMinute));
}

// Once a search has counted its players: waves of shooting stars, larger for more players, each star at a
// random angle round the eye's line to the globe. No stars in the stage view.
void uIdNetLobby01::updateShootingStars(f32 step) {
    if (mIsStageView || mPlayerSum == 0)
        return;
    // Worked out again on every call, so a changed player count affects a running wave. Below 50
    // players the level is 0 and a wave ends without a star.
    mShootLevel = levelBelow(mPlayerSum, kPlayerBounds, 3);
    // Starting a wave only sets the first delay; the countdown begins on the next call.
    if (!mIsShootWave) {
        mIsShootWave = true;
        mShootCount = 0;
        mShootTimer = kStarDelay[0];
        return;
    }
    // Clearing the flag makes the next call start another wave, so waves repeat as long as players
    // are counted.
    if (mShootCount >= kBurstNum[mShootLevel]) {
        mIsShootWave = false;
        return;
    }
    if (mShootTimer > 0.0f) {
        mShootTimer -= step;
        // The star falls on the frame in which the timer reaches zero; overshoot is not carried
        // into the next delay.
        if (mShootTimer > 0.0f)
            return;
    }
    ZeVector3 eye(0.0f, -4.0f, -3000.0f), target;
    if (mpCamera) {
        eye = mpCamera->mCameraPos;
        target = mpCamera->mTargetPos;
    }
    // Points from the globe back towards the eye, so that small angles put a star between the two.
    const ZeVector3 direction = normalize(eye - target) * kStarDistance;
    // Angles come in steps of a tenth of a degree: a remainder of 0 gives -90 degrees and 1799
    // gives 89.9. The yaw is drawn the same way.
    const f32 pitch = (f32(s32(sVelderMain::drawRandom() % 1800) - 900) * 0.1f) * kDegree;
    const f32 yaw = (f32(s32(sVelderMain::drawRandom() % 1800) - 900) * 0.1f) * kDegree;
    ZeMatrix turn;
    turn.setRotationZXY(ZeVector3(pitch, yaw, 0.0f));
    const ZeVector3 globe = mpGlobe ? mpGlobe->getPos() : kGlobeRest;
    requestEffect(6, kStarEffect, transformVector(direction, turn) + globe);
    ++mShootCount;
    // After the fifth star the count is past the table; the zero delay lets the next call close
    // the wave immediately.
    mShootTimer = mShootCount < std::size(kStarDelay) ? kStarDelay[mShootCount] : 0.0f;
}

// One burst of fireworks, larger at a higher fireworks level, at random places in the sky beyond the globe.
void uIdNetLobby01::updateFireworks(f32 step) {
    // State 0 waits to start, 1 is firing and 2 is finished. Nothing here leaves state 2, so
    // unlike the shooting stars the burst is not repeated until computeMilestones resets it.
    if (mFireworksLevel == 0 || mFireState == 2)
        return;
    if (mFireState == 0) {
        mFireState = 1;
        mFireCount = 0;
        mFireTimer = kFireworksDelay[0];
        return;
    }
    if (mFireCount >= kBurstNum[std::min<u32>(mFireworksLevel, 3)]) {
        mFireState = 2;
        return;
    }
    if (mFireTimer > 0.0f) {
        mFireTimer -= step;
        if (mFireTimer > 0.0f)
            return;
    }
    const f32 x = f32(s32(sVelderMain::drawRandom() % 5000) - 2500);
    const f32 y = f32(s32(sVelderMain::drawRandom() % 2500) - 1000);
    // Depth runs from 3000 to 12990 in steps of 10. The camera stands at z -3000 and looks along
    // +z, so the bursts open behind the globe.
    const f32 z = 3000.0f + f32(sVelderMain::drawRandom() % 1000) * 10.0f;
    requestEffect(2, kFireworksEffect, ZeVector3(x, y, z));
    ++mFireCount;
    mFireTimer = mFireCount < std::size(kFireworksDelay) ? kFireworksDelay[mFireCount] : 0.0f;
}

void uIdNetLobby01::update() {
    uSprLayout::update();
    if (sVelderPad* pad = sVelderPad::spVelderInstance)
        pad->mStopPcConv |= sVelderPad::StopPcMenu;
    if (mpCamera) {
        s32 width = 0, height = 0;
        viewportSize(width, height);
        // Recomputed each frame to follow a resized window; a viewport without height keeps the
        // last angle.
        if (height > 0)
            mpCamera->mFov = fieldOfView(f32(width) / f32(height));
    }
    updateClock();
    // While hidden, the star and fireworks timers stand still and continue from the same point
    // afterwards.
    if (!mIsVisible)
        return;
    const f32 step = frameStep();
    updateShootingStars(step);
    updateFireworks(step);
}

// The lattice, the star sky over the viewport, then the scrolling star layer drawn twice side by side so it
// wraps.
bool uIdNetLobby01::canDraw(cTrans* context) {
    // False is returned only for a hidden screen; a suspended one answers true with nothing drawn.
    if (!context || mIsSuspend)
        return true;
    if (!mIsVisible)
        return false;
    const sVelderMain* main = sVelderMain::getInstance();
    const u8 mode = main ? main->mHdTvMode : 0;
    if (mIsLatticeDisp) {
        for (uSprMap& item : mDataLattice)
            drawSprMap(context, this, mpSprAnm, &item, mode, nullptr, 0.0f);
    }
    sPrim* prim = sPrim::spInstance;
    if (!prim || !mpTexStarBG)
        return true;
    const cTrans::Rect& r = context->getBlock().mViewportRect;
    const f32 width = f32(r.x1 - r.x0), height = f32(r.y1 - r.y0);
    const sPrim::Batch::TexelRect texels = {0, 0, u16(mpTexStarBG->getWidth()),
                                            u16(mpTexStarBG->getHeight())};
    if (sPrim::Batch* batch = prim->begin(context, 2, this)) {
        batch->setTextures(mpTexStarBG, nullptr, nullptr);
        batch->addQuadRect({0.0f, 0.0f, width, height}, 0xFFFFFFFF, 0, texels, 0, sPrim::sDefaultQuadHeader,
                           4095, 0);
        batch->setTextures(nullptr, nullptr, nullptr);
    }
    if (!mpTexStarScroll)
        return true;
    // The scroll advances here and not in update, so it moves only on frames that draw this layer.
    mStarBGPosX += mScrollSpeed * frameStep();
    // Once the left copy has wholly left the view, both jump right by one width. The right copy
    // then stands where the left one was, so the jump can't be seen: at width 1920, -1920 becomes
    // 0.
    if (mStarBGPosX + width <= 0.0f)
        mStarBGPosX += width;
    if (sPrim::Batch* batch = prim->beginSimple(context, 1, this)) {
        batch->setTextures(mpTexStarScroll, nullptr, nullptr);
        for (const f32 x : {mStarBGPosX, mStarBGPosX + width})
            batch->addQuadRect({x, 0.0f, width, height}, 0xFFFFFFFF, 0, texels, 0, sPrim::sDefaultQuadHeader,
                               4094, 0);
        batch->setTextures(nullptr, nullptr, nullptr);
    }
    return true;
}

// The globe and the celebration models.

uIdNetLobby01::uLobbyModel::uLobbyModel(u8 kind, u8 subKind, uIdNetLobby01* owner)
    : mModelKind(kind), mSubKind(subKind), mpOwner(owner) {
    mGroup = GroupObject;
    mId = kModelId;
    mType = 0;
    mKind = 0;
}

uIdNetLobby01::uLobbyModel::~uLobbyModel() {
    // The resource set is static and shared by all models, so a model gives back only a hold it
    // really took.
    if (mIsSetHeld)
        sResMan.release();
    mIsSetHeld = false;
}

void uIdNetLobby01::uLobbyModel::registerProperties(ZePropertyList& list) {
    uCharacter::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mResMan", P::TypeClass, 0, this, &sResMan));
}

bool uIdNetLobby01::uLobbyModel::bindResources() {
    // Keeps a model that binds again from taking a second hold, since its destructor releases just
    // one.
    if (!mIsSetHeld) {
        static constexpr u32 kEffects[] = {0x6000069, 0x2000054, 0x6000070, 0x600006f,
                                           0x5000156, 0x5000157, 0x5000158};
        constexpr auto list = packEffectIds(kEffects);
        // Must be read before create, which may fill the manager; on failure it tells whether this
        // call started the set and has to release it.
        const bool fresh = sResMan.getItem() == nullptr;
        if (!(sResMan.create(2) && sResMan.setOther(0, &rModel::sClassRecord, "model\\om\\omc705\\omc705") &&
              sResMan.setOther(1, &rModel::sClassRecord, "model\\om\\omc707\\omc707") &&
              sResMan.setMotion("motion\\om\\omc707\\omc707", 0) &&
              sResMan.setEffectList(list.data(), list.size()))) {
            if (fresh)
                sResMan.release();
            return false;
        }
        mIsSetHeld = true;
    }
    return sResMan.applyOtherModel(this, mModelKind == KindGlobe ? 0 : 1) && sResMan.applyMotion(this, 0);
}

void uIdNetLobby01::uLobbyModel::init() {
    if (mModelKind == KindGlobe) {
        setPos(kGlobeRest);
        setQuat(ZeQuaternion::identity());
    }
    uCharacter::init();
}

void uIdNetLobby01::uLobbyModel::initRoutine() {
    mRno0 = RoutineUpdate;
    uCharacter::initRoutine();
}

void uIdNetLobby01::uLobbyModel::move() {
    // Done before anything else in the frame, so the later steps don't reach an owner that is
    // already gone.
    online::forgetGone(mpOwner);
    saveOldState();
    preUpdate();
    updateMotion();
    integrateMove();
    updateDrawFlags();
    updateTransform();
}

bool uIdNetLobby01::uLobbyModel::isOwnerVisible() const { return mpOwner && mpOwner->mIsVisible; }

ZeVector3 uIdNetLobby01::uLobbyModel::driftPosition(f32 u) {
    const f32 u2 = u * u, u3 = u2 * u;
    // A cubic Hermite curve whose start tangent is zero and left out, so the globe sets off
    // gently. u 0 gives the rest position and 1 the end; 0.5 gives (749.875, 0, -650.125), the
    // midpoint shifted slightly by the end tangent.
    return kGlobeRest * (2.0f * u3 - 3.0f * u2 + 1.0f) + kGlobeEnd * (-2.0f * u3 + 3.0f * u2) +
           kGlobeEndTangent * (u3 - u2);
}

f32 uIdNetLobby01::uLobbyModel::driftParam(s32 index) {
    static constexpr f32 kParam[3] = {0.3f, 0.6f, 1.0f};
    // Position numbers map to points on that curve: negative is the rest position, 0 is 0.3, 1 is
    // 0.6, and 2 or more is the end.
    return index < 0 ? 0.0f : kParam[std::min(index, 2)];
}

ZeQuaternion uIdNetLobby01::uLobbyModel::stageOrientation(s32 stage) {
    // No stage selected, or a number past the table, gives the unturned globe.
    if (stage < 0 || stage >= s32(kStageNum))
        return ZeQuaternion::identity();
    const f32* q = kStageOrientation[stage];
    return ZeQuaternion(q[0], q[1], q[2], q[3]);
}

void uIdNetLobby01::uLobbyModel::update() {
    // Only drawing depends on the owner being visible; the fades and drifts below go on while
    // hidden.
    setTrans(isOwnerVisible());
    if (mModelKind == KindGlobe)
        updateGlobe();
    else
        updateCelebration();
}

void uIdNetLobby01::uLobbyModel::updateGlobe() {
    if (mIsFirstUpdate) {
        mIsFirstUpdate = false;
        mReturnTimer = 30.0f;
        // Group 0 is always shown. Levels 0 to 2 add group 1, 2 or 3, and level 3 adds none.
        for (u32 group = 0; group <= 8; ++group)
            setPartsDisp(group, group == 0 || (mSubKind < 3 && group == mSubKind + 1u));
        mFadeFactor = 1.0f;
    }
    updateDrift();
    // Applied before the fade is advanced below, so the alpha drawn is the one worked out in the
    // previous update.
    setDrawAlpha(std::clamp(mFadeFactor, 0.0f, 1.0f), false);
    // mFadeState is 0 at rest, 1 in the stage view and 2 while turning back. A non-zero state
    // outside the view means the globe still has to recover.
    if (mpOwner && mpOwner->mIsStageView)
        updateStageView();
    else if (mFadeState != 0)
        updateTurnBack();
    // Has to follow the stage view step, which sets the marker bits again every frame.
    if (cOnlineChapter::isRunningPreviewHidden())
        mSynchroFlag &= ~kMarkerBits;
}

void uIdNetLobby01::uLobbyModel::updateDrift() {
    if (!mpOwner)
        return;
    if (mpOwner->mIsGlobeMoveReq) {
        // The request is consumed here, so one request starts one drift.
        mpOwner->mIsGlobeMoveReq = false;
        mDriftTimer = 10.0f;
    }
    if (mDriftTimer <= 0.0f)
        return;
    mDriftTimer = std::max(mDriftTimer - frameStep(), 0.0f);
    const f32 from = driftParam(mpOwner->mGlobePosPrev), to = driftParam(mpOwner->mGlobePosNext);
    // The timer runs from 10 to 0 and moves the parameter linearly: from 0.3 to 0.6 with 5 left
    // gives 0.45. Clamping the timer at 0 makes the last step land exactly on the target.
    setPos(driftPosition((1.0f - mDriftTimer * 0.1f) * (to - from) + from));
    if (mDriftTimer <= 0.0f)
        mpOwner->mGlobePosPrev = mpOwner->mGlobePosNext;
}

void uIdNetLobby01::uLobbyModel::updateStageView() {
    // Runs once on entering the view; without this test the marker effects would be requested
    // again every frame.
    if (mFadeState != 1) {
        mFadeState = 1;
        if (sVelderEffect* effects = sVelderEffect::getInstance()) {
            for (u32 i = 0; i < kMarkerNum; ++i) {
                const ZeVector3 at =
                    normalize(ZeVector3(kMarkerDir[i][0], kMarkerDir[i][1], kMarkerDir[i][2])) *
                    kMarkerDistance;
                effects->requestEffectKind6(kMarkerEffect, &at, nullptr, this, kLobby01NoJoint, 1u << i, 0,
                                            kEffectLine, -1);
            }
        }
        mFadeTimer = 6.0f;
        mReturnTimer = 30.0f;
        mIsFaded = false;
    }
    if (mIsFaded) {
        mFadeFactor = 0.3f;
    } else {
        mFadeTimer -= frameStep();
        // The fade stops at 0.3: a timer of 3 gives 0.5, and from 1.8 downwards the factor no
        // longer changes.
        mFadeFactor = std::clamp(mFadeTimer / 6.0f, 0.3f, 1.0f);
        if (mFadeTimer <= 0.0f) {
            // Faded out for the rest of the view; the timer serves the turn back.
            mIsFaded = true;
            mFadeFactor = 0.3f;
            mFadeTimer = 6.0f;
        }
    }
    mSynchroFlag |= kMarkerBits;
    mTargetIndex = mpOwner->mTargetStage;
    const s32 previous = mPrevTargetIndex;
    mPrevTargetIndex = mTargetIndex;
    // Without a target the globe stays as it is turned now, and mIsArrived keeps its value.
    if (mTargetIndex == -1 || previous > s32(kStageNum) - 1)
        return;
    // Cleared on each frame and set again below only when the turn is complete, so a new target
    // can't inherit the last arrival.
    mpOwner->mIsArrived = false;
    if (mTargetIndex < 2 || mTargetIndex >= s32(kStageNum))
        return;
    const ZeQuaternion target = stageOrientation(mTargetIndex);
    // Each step covers a share of the remaining angle, a fifth at a frame step of 1, so the turn
    // slows as it nears the stage.
    mOrientation = slerp(mOrientation, target, 0.2f * frameStep());
    setQuat(mOrientation);
    // A quaternion and its negative are the same rotation, hence the absolute value. The limit
    // accepts about half a degree of remaining turn.
    if (std::fabs(dot(mOrientation, target)) > 0.99999f)
        mpOwner->mIsArrived = true;
}

void uIdNetLobby01::uLobbyModel::updateTurnBack() {
    mFadeState = 2;
    mReturnTimer -= frameStep();
    if (mReturnTimer > 0.0f) {
        mFadeTimer -= frameStep();
        // The stage view's fade in reverse: a timer of 3 gives 0.5, and once it runs out the globe
        // is fully opaque.
        mFadeFactor = mFadeTimer > 0.0f ? std::clamp(1.0f - mFadeTimer / 6.0f, 0.3f, 1.0f) : 1.0f;
        mOrientation = slerp(mOrientation, ZeQuaternion::identity(), 0.2f * frameStep());
    } else {
        // The easing never quite reaches the identity, so the end of the 30-frame timer sets it
        // exactly. State 0 then stops further calls, and mPrevTargetIndex forgets the last stage.
        mOrientation = ZeQuaternion::identity();
        mFadeFactor = 1.0f;
        mFadeState = 0;
        mPrevTargetIndex = -1;
        if (mpOwner)
            mpOwner->mIsArrived = false;
    }
    setQuat(mOrientation);
}

void uIdNetLobby01::uLobbyModel::updateCelebration() {
    if (mIsFirstUpdate) {
        mIsFirstUpdate = false;
        setPos(ZeVector3(0.0f, 0.0f, 0.0f));
        rotateYRaw(2046);
        // The sub-kind is the model's slot index, so the first three models each get their own
        // motion and effect.
        const u32 pick = mSubKind == 1 ? 1 : mSubKind == 2 ? 2 : 0;
        setMotion(kModelMotion[pick], 0.0f, 0.0f, 1.0f, 0);
        if (sVelderEffect* effects = sVelderEffect::getInstance())
            effects->requestEffectKind5(kModelEffect[pick], nullptr, nullptr, this, kLobby01NoJoint, 0, 0,
                                        kEffectLine, -1);
    }
    if (getAttr() & 0x2)
        runMode();
}
