#include "uIdStaffRoll00.h"

#include "GameShared.h"
#include "MenuInput.h"
#include "MenuScreen.h"
#include "ZeProperty.h"
#include "cGameAreaHits.h"
#include "cObjSetSpawner.h"
#include "cPlayer.h"
#include "cStaffRollStage.h"
#include "cTrans.h"
#include "rTexture.h"
#include "sMessage.h"
#include "sPrim.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderHavok.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "uCharacter.h"
#include "uCtrlCamera.h"
#include "uCtrlEnemy.h"
#include "uCtrlPlayer.h"
#include "uFade.h"
#include "uGh01.h"
#include "uGh05.h"
#include "uGh08.h"
#include "uGh12.h"
#include "uHm00.h"
#include "uHm05.h"
#include "uLight.h"
#include "uRg42.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>

ZE_CLASS_DEFINE(uIdStaffRoll00, uSprLayout, Unit)

namespace {

constexpr f32 kEndFadeFrames = 30.0f;
constexpr f32 kHitBox = 300000.0f;

using StaffRollRow = uIdStaffRoll00::Row;
constexpr u8 kWait = uIdStaffRoll00::KindWait, kIn = uIdStaffRoll00::KindFadeIn,
             kOut = uIdStaffRoll00::KindFadeOut;
constexpr u8 kNoBg = uIdStaffRoll00::kNoBg;

/// The rows: a black start; pages 0-4 on black; pages 5-23 over their backgrounds, two or three pages of
/// one background changing by page fades; pages 24-32 on black; the maker's logo; a black end. The screen
/// fades of pages 9 and 15 take 29.5 frames, the last fade out over a background 15.
/// A fixed array: the table is first built inside a main object, whose heaps are gone before the
/// program's statics are destroyed.
using Timeline = std::array<StaffRollRow, uIdStaffRoll00::kRowNum>;

Timeline buildTimeline() {
    Timeline rows{};
    u32 n = 0;
    auto push = [&](const StaffRollRow& row) {
        if (n < rows.size())
            rows[n++] = row;
    };
    push({kWait, kNoBg, uIdStaffRoll00::kPageOut, 1, 30.0f});
    for (u8 page = 0; page <= 4; ++page) {
        push({kIn, kNoBg, page, 2, 15.0f});
        push({kWait, kNoBg, page, 2, 210.0f});
        push({kOut, kNoBg, page, 2, 15.0f});
    }
    static constexpr u8 kBackground[19] = {0, 0, 1, 2, 4, 5, 6, 8, 3, 10, 13, 15, 16, 16, 17, 17, 18, 18, 18};
    for (u8 i = 0; i < 19; ++i) {
        const u8 page = u8(5 + i), bg = kBackground[i];
        const bool samePrevious = i > 0 && kBackground[i - 1] == bg;
        const bool sameNext = i < 18 && kBackground[i + 1] == bg;
        if (samePrevious)
            push({kWait, bg, page, 0, 15.0f});
        else
            push({kIn, bg, page, 0, page == 9 || page == 15 ? 29.5f : 30.0f});
        push({kWait, bg, page, 0, 195.0f});
        if (sameNext)
            push({kWait, bg, uIdStaffRoll00::kPageOut, 0, 15.0f});
        else
            push({kOut, bg, page, 0, page == 23 ? 15.0f : 30.0f});
    }
    for (u8 page = 24; page <= 32; ++page) {
        push({kIn, kNoBg, page, 2, 30.0f});
        push({kWait, kNoBg, page, 2, 195.0f});
        push({kOut, kNoBg, page, 2, page == 32 ? 30.0f : 15.0f});
    }
    push({kIn, kNoBg, uIdStaffRoll00::kLogoPage, 1, 90.0f});
    push({kWait, kNoBg, uIdStaffRoll00::kLogoPage, 1, 90.0f});
    push({kOut, kNoBg, uIdStaffRoll00::kLogoPage, 1, 60.0f});
    push({kWait, kNoBg, uIdStaffRoll00::kNoPage, 1, 90.0f});
    return rows;
}

constexpr u32 kLightLine = 29;
constexpr u32 kGameLineFirst = 6, kGameLineLast = 24;
constexpr f32 kSpawnWait = 20.0f;
constexpr f32 kWave3Wait = 20.0f;
constexpr f32 kEndWait = 20.0f;
constexpr f32 kCounterBlinkFrames = 90.0f;
constexpr f32 kFarFromOrigin = 100000.0f;
constexpr u8 kWave3Id = 0x08;

/// A spawn template: a creature record, or the special mech record (group 2) that carries a human.
cObjSetRecord staffRollMakeRecord(u8 group, u8 id) {
    cObjSetRecord record;
    record.mEnabled = 1;
    record.mHasController = 1;
    record.mControllerType = u8(uCtrlEnemy::kClassId >> 16);  // the enemies' controller
    record.mGroup = group;
    record.mId = id;
    record.mType = 0;
    record.mKind = 0;
    record.mControlStatus = 3;  // an enemy, on the characters' line where the kills are counted
    record.mParam[cObjSetRecord::kDifficultyParam] = 0xFFFFFFFFu;
    return record;
}

const cObjSetRecord& creatureTemplate(u32 index) {
    static const cObjSetRecord kTemplates[uIdStaffRoll00::kTemplateNum] = {
        staffRollMakeRecord(3, 0x01), staffRollMakeRecord(3, 0x12), staffRollMakeRecord(3, 0x25),
        staffRollMakeRecord(3, kWave3Id)};
    return kTemplates[index % uIdStaffRoll00::kTemplateNum];
}

/// The special spawn: a human (group 1 id 0x05) riding a mech (group 2 id 0x42).
const cObjSetRecord& specialTemplate() {
    static const cObjSetRecord kHuman = staffRollMakeRecord(1, 0x05);
    return kHuman;
}

const cObjSetRecord& rideTemplate() {
    static const cObjSetRecord kRide = [] {
        cObjSetRecord record = staffRollMakeRecord(2, 0x42);
        record.mPilot = 0;
        return record;
    }();
    return kRide;
}

/// The templates' classes and the player's, whose sets the screen holds while it is open.
struct TemplateSet {
    bool (*mRequest)();
    void (*mRelease)();
};
constexpr TemplateSet kTemplateSets[] = {
    {&uGh01::requestResources, &uGh01::releaseResources},
    {&uGh12::requestResources, &uGh12::releaseResources},
    {&uGh25::requestResources, &uGh25::releaseResources},
    {&uGh08::requestResources, &uGh08::releaseResources},
    {&uHm05::requestResources, &uHm05::releaseResources},
    {&uRg42::requestResources, &uRg42::releaseResources},
    {&uHm00::requestResources, &uHm00::releaseResources},
};

/// The page index of a row's page code; -1 for none.
s32 pageIndex(u8 code) {
    if (code == uIdStaffRoll00::kLogoPage)
        return uIdStaffRoll00::kPageNum - 1;
    return code < uIdStaffRoll00::kPageNum - 1 ? s32(code) : -1;
}

}  // namespace

const StaffRollRow* uIdStaffRoll00::timeline() {
    static const Timeline kRows = buildTimeline();
    return kRows.data();
}

u32 uIdStaffRoll00::spawnTemplate(s16 spawnNum) {
    if (spawnNum % 10 != 0)
        return 0;
    if (spawnNum % 30 == 0)
        return 2;
    return spawnNum % 20 == 0 ? 1 : 0;
}

uIdStaffRoll00::uIdStaffRoll00() {
    setup();
    menu::startMusic(0);
    if (sVelderSound* sound = sVelderSound::spInstance) {
        mSeLevel = sound->getSeLevel();
        sound->setSeLevel(mSeLevel * 4 / 10);
    }
    if (auto* physics = zeCast<sVelderHavok>(sHavok::spInstance))
        physics->loadStageCollision(1);
}

uIdStaffRoll00::~uIdStaffRoll00() {
    for (rTexture*& texture : mpBgTexList) {
        cResource::replaceRef(texture);
    }
    for (rTexture*& texture : mpPageTexList) {
        cResource::replaceRef(texture);
    }
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->setSeLevel(mSeLevel);
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearSystemFlag(sVelderMain::SystemPlayerInvincible | sVelderMain::SystemKeepLifeEnergy |
                              sVelderMain::SystemFreeAmmo);
    // Only the sets whose request completed are given back.
    for (u32 i = 0; i < std::size(kTemplateSets); ++i) {
        if (mHeldSets & (1u << i))
            kTemplateSets[i].mRelease();
    }
    mHeldSets = 0;
    if (auto* physics = zeCast<sVelderHavok>(sHavok::spInstance))
        physics->clearStageCollision();
}

void uIdStaffRoll00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "uIdStaffRoll00", 0);
    list.add(P("mStatus", P::TypeU8, 0, this, &mStatus));
    list.add(P("mTimer", P::TypeF32, 0, this, &mTimer));
    list.addGroupEnd(this);
}

void uIdStaffRoll00::loadTextures() {
    char name[64];
    for (u32 i = 0; i < kBgNum; ++i) {
        if (mpBgTexList[i])
            mpBgTexList[i]->release();
        std::snprintf(name, sizeof(name), "etc\\staffroll\\sflbg%02u_BM", i);
        mpBgTexList[i] = velderLoadTyped<rTexture>(name);
    }
    for (u32 i = 0; i < kPageNum; ++i) {
        if (mpPageTexList[i])
            mpPageTexList[i]->release();
        std::snprintf(name, sizeof(name), "etc\\staffroll\\15sfl%02u_BM", i);
        mpPageTexList[i] = velderLoadTyped<rTexture>(i + 1 == kPageNum ? "etc\\staffroll\\brnlogo" : name);
    }
}

bool uIdStaffRoll00::setup() {
    loadLayout(kLayoutNumber);
    loadTextures();
    requestTemplateSets();
    return uSprLayout::setup();
}

void uIdStaffRoll00::requestTemplateSets() {
    for (u32 i = 0; i < std::size(kTemplateSets); ++i) {
        if (!(mHeldSets & (1u << i)) && kTemplateSets[i].mRequest())
            mHeldSets |= 1u << i;
    }
}

void uIdStaffRoll00::kill() {
    uSprLayout::kill();
    if (!isFix() && mpRowFade) {
        mpRowFade->kill();
        mpRowFade = nullptr;
    }
    if (mIsGameOn)
        endGame();
}

void uIdStaffRoll00::setPhase(u32 phase, u32 step) { setRnoPhase(phase, step); }

uFade* uIdStaffRoll00::startFade(u8 type, f32 frames) {
    auto* fade = new uFade(type, frames);
    if (fade && sUnit::spInstance && !sUnit::spInstance->addUnit(kFadeLine, fade)) {
        delete fade;
        fade = nullptr;
    }
    return fade;
}

void uIdStaffRoll00::onFirstFrame() {
    setItemsDisp(false);
    mRowNo = 0;
    setRow(0);
    mPageAlpha = 0.0f;
    mPageAlphaByte = 255;
    mpScr = cStaffRollStage::create();
    if (mpScr && sUnit::spInstance && !sUnit::spInstance->addUnit(kScrLine, mpScr)) {
        delete mpScr;
        mpScr = nullptr;
    }
    if (cGameAreaHits* hits = cGameAreaHits::getInstance())
        hits->setBox({-kHitBox, -kHitBox, -kHitBox}, {kHitBox, kHitBox, kHitBox});
}

// Starts timeline row `row`: a fade row fades the screen (or, while the hidden game runs, only waits its
// frames, so the game stays visible); the row's background and page are taken, and the logo page closes
// the hidden game.
void uIdStaffRoll00::setRow(u32 row) {
    if (row >= kRowNum)
        return;
    const StaffRollRow& r = timeline()[row];
    setItemsDisp(false);
    setStep(0);
    if (mpRowFade) {
        mpRowFade->kill();
        mpRowFade = nullptr;
    }
    if (r.mKind == KindFadeIn || r.mKind == KindFadeOut) {
        if (mIsGameOn)
            mRowTimer = r.mFrames;
        else
            mpRowFade = startFade(r.mKind == KindFadeIn ? uFade::TypeIn : uFade::TypeOut, r.mFrames);
        if (r.mKind == KindFadeIn)
            setTrans(false);
        setStep(1);
    }
    mIsNoBg = r.mBg >= kBgNum;
    if (!mIsNoBg)
        mpBgTex = mpBgTexList[r.mBg];
    if (r.mPage == kPageOut) {
        mIsPageOut = true;
    } else if (r.mPage == kNoPage) {
        mIsPageOut = false;
        mpPageTex = nullptr;
    } else if (const s32 page = pageIndex(r.mPage); page >= 0) {
        mIsPageOut = false;
        mpPageTex = mpPageTexList[page];
        if (r.mPage == kLogoPage && !mIsGameClosed) {
            mIsGameClosed = true;
            mEndStep = 0;
        }
    }
    mPagePos = r.mPos;
    mTimer = r.mFrames;
}

// Each frame of the roll: the row's wait or fade runs (a fade row waits a frame before it is tested), then
// the next row starts. The page fades in or out by a tenth a frame.
bool uIdStaffRoll00::stepTimeline() {
    const f32 step = frameStep();
    bool done = false;
    switch (getStep()) {
    case 0:
        setTrans(true);
        mTimer -= step;
        done = mTimer <= 0.0f;
        break;
    case 1:
        setStep(2);
        break;
    default:
        setTrans(true);
        if (mpRowFade) {
            if (mpRowFade->mIsEnd) {
                mpRowFade->kill();
                mpRowFade = nullptr;
                done = true;
            }
        } else {
            mRowTimer -= step;
            done = mRowTimer <= 0.0f;
        }
        break;
    }
    bool ended = false;
    if (done) {
        ++mRowNo;
        if (mRowNo >= mRowNum)
            ended = true;
        else
            setRow(u32(mRowNo));
    }
    mPageAlpha = std::clamp(mPageAlpha + (mIsPageOut ? -0.1f : 0.1f) * step, 0.0f, 1.0f);
    if (mPageAlpha <= 0.0f && mIsPageOut)
        mpPageTex = nullptr;
    mPageAlphaByte = u8(mPageAlpha * 255.0f);
    return ended;
}

// Each frame: the timeline until its end or START, which ends the roll; meanwhile the hidden game can start
// until the logo page, which pauses it for a while and then ends it. After that, the closing fade.
void uIdStaffRoll00::update() {
    uSprLayout::update();
    if (!mpResource)
        return;
    const f32 step = frameStep();
    if (getPhase() == 0) {
        const bool ended = stepTimeline();
        const sVelderPad* pad = sVelderPad::spVelderInstance;
        if ((pad && (pad->getOutput(0).mTrg & menu::kPadStart)) || ended) {
            setPhase(1);
            mIsEnded = true;
            mEndTimer = 0.0f;
            mCounterBlink = 0.0f;
        }
        if (mIsEnded) {
            if (mIsGameOn)
                endGame();
        } else if (!mIsGameClosed) {
            if (!mIsGameOn && checkGameStart())
                startGame();
        } else if (mIsGameOn) {
            updateGameEnd();
        }
        if (mIsGameOn)
            updateGame();
    } else {
        updateEnd();
    }
    if (mEndTimer > 0.0f)
        mEndTimer -= step;
    if (mCounterBlink > 0.0f)
        mCounterBlink -= step;
}

u8 uIdStaffRoll00::getKeyCode(u32 step) {
    // Letter keys, their virtual-key codes those of 'A' to 'Z', seven letters apart around the alphabet.
    return u8('A' + (step * 7 + 3) % 26);
}

// Other keys between the code's letters do not spoil it; pad input starts the code over.
bool uIdStaffRoll00::checkGameStart() {
    const sVelderPad* pad = sVelderPad::spVelderInstance;
    if (!pad)
        return false;
    if (pad->mIsNowPadInput) {
        mCodeStep = 0;
        return (pad->getOutput(0).mOn & kPadChord) == kPadChord;
    }
    if (!pad->mIsNowKeyBoardInput)
        return false;
    if (pad->isKeyTriggered(getKeyCode(mCodeStep)))
        ++mCodeStep;
    if (mCodeStep < kKeyCodeNum)
        return false;
    mCodeStep = 0;
    return true;
}

// The hidden game: the local player's character and camera come to life, invincible, with free ammunition
// and life and energy kept, the cockpit, messages and PDA off, under a bright hemisphere light.
void uIdStaffRoll00::startGame() {
    const s32 no = std::max(cPlayer::getLocalNo(), s32(0));
    cPlayer* player = cPlayer::activate(no);
    if (!player)
        player = cPlayer::getSlot(no);
    if (player) {
        player->createControllers(no);
        uCtrlPlayer* controller = player->getCtrlPl();
        if (controller && controller->createCharacters(false, nullptr, nullptr)) {
            if (uCtrlCamera* camera = player->getCtrlCam())
                camera->setupForChar(player->getChar(), 255, 0.0f);
        }
    }
    if (sVelderMain* main = sVelderMain::getInstance()) {
        main->setStatusFlag(sVelderMain::StatusNoCockpit | sVelderMain::StatusNoMessage |
                            sVelderMain::StatusNoPda);
        main->setSystemFlag(sVelderMain::SystemPlayerInvincible | sVelderMain::SystemKeepLifeEnergy |
                            sVelderMain::SystemFreeAmmo);
    }
    auto* light = new uHemiSphereLight;
    if (light)
        light->setColor({1.3f, 1.3f, 1.3f, 1.0f});
    if (!sUnit::spInstance || !sUnit::spInstance->addUnit(kLightLine, light))
        delete light;
    mIsGameOn = true;
}

void uIdStaffRoll00::updateGame() {
    cPlayer::moveAll();
    spawn();
    countKills();
}

// The hidden game's spawns, one a wait while fewer than 50 are alive, placed around the player by the
// template (a creature's point farther than 100000 units from the world's origin goes to the other side). At
// 128 kills the second wave's creature comes; at 256 kills, once no creature of id 8 is left, three manned
// mechs.
void uIdStaffRoll00::spawn() {
    if (mAliveNum >= kAliveMax)
        return;
    mSpawnTimer -= frameStep();
    if (mSpawnTimer > 0.0f)
        return;
    const cPlayer* player = cPlayer::getLocal();
    const uCharacter* character = player ? player->getChar() : nullptr;
    if (!character)
        return;
    const bool isWave3 = mIsWave2 && mKillNum >= 2 * kWaveKills;
    if (isWave3 && mIsWave3Block) {
        mSpawnTimer = kWave3Wait;
        return;
    }
    const ZeVector3 origin = character->getPos();
    const f32 yaw = character->getAngle().y;
    auto place = [&](cObjSetRecord record, f32 turn, f32 ahead, bool mayTurnBack) {
        f32 a = yaw + turn;
        auto at = [&](f32 angle) {
            const f32 c = std::cos(angle), s = std::sin(angle);
            return ZeVector3{origin.x + 1000.0f * c + ahead * s, origin.y,
                             origin.z - 1000.0f * s + ahead * c};
        };
        ZeVector3 point = at(a);
        if (mayTurnBack &&
            std::sqrt(point.x * point.x + point.y * point.y + point.z * point.z) > kFarFromOrigin) {
            a += 3.14159265f;
            point = at(a);
        }
        record.mPosition[0] = point.x;
        record.mPosition[1] = point.y;
        record.mPosition[2] = point.z;
        record.mRotation[1] = a * 180.0f / 3.14159265f;
        return record;
    };
    constexpr f32 kDeg = 3.14159265f / 180.0f;
    if (isWave3 && !mIsWave3) {
        mIsWave3 = true;
        for (u32 i = 0; i < 3; ++i) {
            if (spawnFromSetRecordWithRide(place(rideTemplate(), 120.0f * kDeg * f32(i), 3000.0f, false),
                                           specialTemplate()))
                ++mSpawnNum;
        }
        mSpawnTimer = kSpawnWait;
        return;
    }
    u32 d = spawnTemplate(mSpawnNum);
    if (!mIsWave2 && mKillNum >= kWaveKills) {
        mIsWave2 = true;
        mIsWave3Block = true;
        d = 3;
    }
    if (spawnControlledFromSetRecord(place(creatureTemplate(d), 120.0f * kDeg * f32(d % 3), 2000.0f, true)))
        ++mSpawnNum;
    mSpawnTimer = kSpawnWait;
}

// Each frame of the hidden game: the live creatures counted; every spawn no longer alive counts as a kill.
void uIdStaffRoll00::countKills() {
    const sUnit* units = sUnit::spInstance;
    if (!units)
        return;
    s16 alive = 0;
    bool wave3Left = false;
    for (const u32 line : cObjSetSpawner::kLiveLines) {
        for (cUnit* unit = units->getLine(line).getTop(); unit; unit = unit->getNext()) {
            const auto* character = zeCast<uCharacter>(unit);
            if (!character || character->mGroup != uCharacter::GroupCreature || character->mKind != 0)
                continue;
            if (unit->getState() != cUnit::StateCreated && unit->getState() != cUnit::StateAlive)
                continue;
            ++alive;
            wave3Left |= character->mId == kWave3Id;
        }
    }
    mAliveNum = alive;
    if (!wave3Left)
        mIsWave3Block = false;
    mKillNum = std::max(mKillNum, s16(mSpawnNum - mAliveNum));
}

void uIdStaffRoll00::updateGameEnd() {
    if (mEndStep == 0) {
        mEndTimer = kEndWait;
        mCounterBlink = kCounterBlinkFrames;
        if (sUnit* units = sUnit::spInstance) {
            for (u32 line = kGameLineFirst; line <= kGameLineLast; ++line)
                units->getLine(line).setPause(true);
        }
        mEndStep = 1;
    } else if (mEndTimer <= 0.0f) {
        mIsEnded = true;
    }
}

void uIdStaffRoll00::endGame() {
    mIsGameOn = false;
    sUnit* units = sUnit::spInstance;
    if (units) {
        for (u32 line = kGameLineFirst; line <= kGameLineLast; ++line)
            units->getLine(line).setPause(false);
    }
    cPlayer::releaseAll();
    if (units) {
        for (u32 line = kGameLineFirst; line <= kGameLineLast; ++line)
            units->killLine(line);
    }
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->stopAllSe();
}

void uIdStaffRoll00::updateEnd() {
    if (getStep() == 0) {
        // The row's fade holds where it is while the closing fade runs.
        if (mpRowFade)
            mpRowFade->mIsStop = true;
        mpEndFade = startFade(uFade::TypeOut, kEndFadeFrames);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopBgm(menu::kMusicChannel, 0, 30, 0);
        setStep(1);
        return;
    }
    if (getStep() != 1 || (mpEndFade && !mpEndFade->mIsEnd))
        return;
    for (uFade** fade : {&mpRowFade, &mpEndFade}) {
        if (*fade)
            (*fade)->kill();
        *fade = nullptr;
    }
    setTrans(false);
    mStatus = 1;
    setStep(2);
}

// Each draw: the row's background, dimmed to half and hidden while the game runs, the credit page at its
// place and fade, and the kill counter.
bool uIdStaffRoll00::canDraw(cTrans* context) {
    sPrim* prim = sPrim::spInstance;
    if (!prim || !context)
        return true;
    sPrim::Batch* batch = prim->beginSimple(context, 2, this);
    if (!batch)
        return true;
    const cTrans::Rect& v = context->getBlock().mViewportRect;
    if (mpBgTex && !mIsNoBg && !mIsGameOn) {
        menu::drawBackdrop(*batch, v, *mpBgTex, 0xFF7F7F7F);
    }
    if (mpPageTex) {
        const f32 w = f32(mpPageTex->getWidth()), h = f32(mpPageTex->getHeight());
        f32 x = 592.0f, y = 32.0f;
        if (mPagePos == 1) {
            x = 640.0f - w * 0.5f;
            y = 360.0f - h * 0.5f;
        } else if (mPagePos == 2) {
            x = 64.0f;
        }
        batch->setTextures(mpPageTex, nullptr, nullptr);
        const sPrim::Batch::TexelRect texels = {0, 0, u16(w), u16(h)};
        batch->addQuadRect({f32(v.x0) + scaleX(x), f32(v.y0) + scaleY(y), scaleX(w), scaleY(h)},
                           u32(mPageAlphaByte) << 24 | 0xFFFFFF, 0, texels, 0, sPrim::sDefaultQuadHeader,
                           4090, 0);
    }
    batch->setTextures(nullptr, nullptr, nullptr);
    drawCounter(context);
    return true;
}

// For 90 frames after the logo page closes the game the count pulses yellow in a 32-frame cycle; during the
// game, each new kill makes it jump to size 50 and shrink back to 20.
void uIdStaffRoll00::drawCounter(cTrans* context) {
    sMessage* message = sMessage::spInstance;
    if (!message || mKillNum == 0)
        return;
    sMessage::TextStyle style;
    style.mFlags = 0x4000;
    if (mCounterBlink > 0.0f) {
        const sVelderMain* main = sVelderMain::getInstance();
        const s32 t = main ? s32(main->getSystemTimerVF()) : 0;
        const s32 k = t % 32;
        const u8 value = u8(k <= 15 ? 16 * k : -16 * k - 1);
        mCounterSize = 30;
        style.mColour = 0xFF000000u | u32(value) << 16 | u32(value) << 8;
    } else if (mIsGameOn) {
        if (mKillNum > mKillShown)
            mCounterSize = 50;
        else if (mCounterSize > 20)
            mCounterSize = s16(std::max(20, mCounterSize - 3));
        style.mColour = 0xFFFFFFFFu;
    } else {
        return;
    }
    mKillShown = mKillNum;
    const f32 size = f32(mCounterSize);
    message->drawNumber(context, mKillNum, {120.0f, 632.0f, size, size}, -1, style, false);
}
