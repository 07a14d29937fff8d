#include "uIdStaffRoll00.h"

#include "ZeProperty.h"
#include "cTrans.h"
#include "rTexture.h"
#include "sAreaHit.h"
#include "sPrim.h"
#include "sResource.h"
#include "sUnit.h"
#include "sVelderHavok.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "sVelderSound.h"
#include "uFade.h"
#include "uStaffRollScr.h"

#include <algorithm>
#include <cstdio>
#include <vector>

ZE_CLASS_DEFINE(uIdStaffRoll00, uSprLayout, Unit)

namespace {

constexpr s32 kMusicChannel = -1;
constexpr u32 kPadStart = 0x0008;
constexpr f32 kEndFadeFrames = 30.0f;
constexpr f32 kHitBox = 300000.0f;

using Row = uIdStaffRoll00::Row;
constexpr u8 kWait = uIdStaffRoll00::KindWait, kIn = uIdStaffRoll00::KindFadeIn,
             kOut = uIdStaffRoll00::KindFadeOut;
constexpr u8 kNoBg = uIdStaffRoll00::kNoBg;

/// The rows: a black start; pages 0-4 on black; pages 5-23 over their backgrounds, two or three pages of
/// one background changing by page fades; pages 24-32 on black; the maker's logo; a black end. The screen
/// fades of pages 9 and 15 take 29.5 frames, the last fade out over a background 15.
std::vector<Row> buildTimeline() {
    std::vector<Row> rows;
    rows.push_back({kWait, kNoBg, uIdStaffRoll00::kPageOut, 1, 30.0f});
    for (u8 page = 0; page <= 4; ++page) {
        rows.push_back({kIn, kNoBg, page, 2, 15.0f});
        rows.push_back({kWait, kNoBg, page, 2, 210.0f});
        rows.push_back({kOut, kNoBg, page, 2, 15.0f});
    }
    static constexpr u8 kBackground[19] = {0, 0, 1, 2, 4, 5, 6, 8, 3, 10, 13, 15, 16, 16, 17, 17, 18, 18, 18};
    for (u8 i = 0; i < 19; ++i) {
        const u8 page = u8(5 + i), bg = kBackground[i];
        const bool samePrevious = i > 0 && kBackground[i - 1] == bg;
        const bool sameNext = i < 18 && kBackground[i + 1] == bg;
        if (samePrevious)
            rows.push_back({kWait, bg, page, 0, 15.0f});
        else
            rows.push_back({kIn, bg, page, 0, page == 9 || page == 15 ? 29.5f : 30.0f});
        rows.push_back({kWait, bg, page, 0, 195.0f});
        if (sameNext)
            rows.push_back({kWait, bg, uIdStaffRoll00::kPageOut, 0, 15.0f});
        else
            rows.push_back({kOut, bg, page, 0, page == 23 ? 15.0f : 30.0f});
    }
    for (u8 page = 24; page <= 32; ++page) {
        rows.push_back({kIn, kNoBg, page, 2, 30.0f});
        rows.push_back({kWait, kNoBg, page, 2, 195.0f});
        rows.push_back({kOut, kNoBg, page, 2, page == 32 ? 30.0f : 15.0f});
    }
    rows.push_back({kIn, kNoBg, uIdStaffRoll00::kLogoPage, 1, 90.0f});
    rows.push_back({kWait, kNoBg, uIdStaffRoll00::kLogoPage, 1, 90.0f});
    rows.push_back({kOut, kNoBg, uIdStaffRoll00::kLogoPage, 1, 60.0f});
    rows.push_back({kWait, kNoBg, uIdStaffRoll00::kNoPage, 1, 90.0f});
    return rows;
}

f32 frameStep() { return sVelderMain::getStepDelta(); }

rTexture* loadTexture(const char* name) {
    cResource* loaded = velderLoadOptional(&rTexture::sClassRecord, name, sResource::RequestLoad);
    rTexture* texture = zeCast<rTexture>(loaded);
    if (loaded && !texture)
        loaded->release();
    return texture;
}

/// The page index of a row's page code; -1 for none.
s32 pageIndex(u8 code) {
    if (code == uIdStaffRoll00::kLogoPage)
        return uIdStaffRoll00::kPageNum - 1;
    return code < uIdStaffRoll00::kPageNum - 1 ? s32(code) : -1;
}

}  // namespace

const Row* uIdStaffRoll00::timeline() {
    static const std::vector<Row> kRows = buildTimeline();
    return kRows.data();
}

uIdStaffRoll00::uIdStaffRoll00() {
    setup();
    if (sVelderSound* sound = sVelderSound::spInstance) {
        if (sound->prepareBgm(kMusicChannel, 0))
            sound->startBgm(kMusicChannel, nullptr);
        sound->setBgmVolume(kMusicChannel, 127, 0, 0);
        mSeLevel = sound->getSeLevel();
        sound->setSeLevel(mSeLevel * 4 / 10);
    }
    if (auto* physics = zeCast<sVelderHavok>(sHavok::spInstance))
        physics->loadStageCollision(1);
}

uIdStaffRoll00::~uIdStaffRoll00() {
    for (rTexture*& texture : mpBgTexList) {
        if (texture)
            texture->release();
        texture = nullptr;
    }
    for (rTexture*& texture : mpPageTexList) {
        if (texture)
            texture->release();
        texture = nullptr;
    }
    if (sVelderSound* sound = sVelderSound::spInstance)
        sound->setSeLevel(mSeLevel);
    if (sVelderMain* main = sVelderMain::getInstance())
        main->clearSystemFlag(0x400 | 0x200000 | 0x200);
    if (auto* physics = zeCast<sVelderHavok>(sHavok::spInstance))
        physics->clearStageCollision();
}

void uIdStaffRoll00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.add(P("uIdStaffRoll00", P::TypeGroup, 0, this));
    list.add(P("mStatus", P::TypeU8, 0, this, &mStatus));
    list.add(P("mTimer", P::TypeF32, 0, this, &mTimer));
    list.add(P("", P::TypeGroupEnd, P::FlagNoWrite, this));
}

void uIdStaffRoll00::loadTextures() {
    char name[64];
    for (u32 i = 0; i < kBgNum; ++i) {
        if (mpBgTexList[i])
            mpBgTexList[i]->release();
        std::snprintf(name, sizeof(name), "etc\\staffroll\\sflbg%02u_BM", i);
        mpBgTexList[i] = loadTexture(name);
    }
    for (u32 i = 0; i < kPageNum; ++i) {
        if (mpPageTexList[i])
            mpPageTexList[i]->release();
        std::snprintf(name, sizeof(name), "etc\\staffroll\\15sfl%02u_BM", i);
        mpPageTexList[i] = loadTexture(i + 1 == kPageNum ? "etc\\staffroll\\brnlogo" : name);
    }
}

bool uIdStaffRoll00::setup() {
    loadLayout(kLayoutNumber);
    loadTextures();
    return uSprLayout::setup();
}

void uIdStaffRoll00::kill() {
    const u32 state = getState();
    if (!isFix() && (state == cUnit::StateCreated || state == cUnit::StateAlive))
        setState(cUnit::StateKillRequested);
    if (!isFix() && mpRowFade) {
        mpRowFade->kill();
        mpRowFade = nullptr;
    }
}

void uIdStaffRoll00::setPhase(u32 phase, u32 step) {
    setRno((getRno() & ~0xFFFF00u) | (phase & 0xFF) << 8 | (step & 0xFF) << 16);
}

uFade* uIdStaffRoll00::startFade(u8 type, f32 frames) {
    auto* fade = new uFade(type, frames);
    if (fade && sUnit::spInstance && !sUnit::spInstance->addUnit(kFadeLine, fade)) {
        delete fade;
        fade = nullptr;
    }
    return fade;
}

void uIdStaffRoll00::onFirstFrame() {
    for (u32 i = 0; i < mDataNum; ++i)
        mpData[i].mIsDisp = 0;
    mRowNo = 0;
    setRow(0);
    mPageAlpha = 0.0f;
    mPageAlphaByte = 255;
    mpScr = new uStaffRollScr;
    if (mpScr && sUnit::spInstance && !sUnit::spInstance->addUnit(kScrLine, mpScr)) {
        delete mpScr;
        mpScr = nullptr;
    }
    if (sAreaHit* hits = sAreaHit::spInstance)
        hits->setBox({-kHitBox, -kHitBox, -kHitBox}, {kHitBox, kHitBox, kHitBox});
}

void uIdStaffRoll00::setRow(u32 row) {
    if (row >= kRowNum)
        return;
    const Row& r = timeline()[row];
    for (u32 i = 0; i < mDataNum; ++i)
        mpData[i].mIsDisp = 0;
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

void uIdStaffRoll00::update() {
    uSprLayout::update();
    if (!mpResource)
        return;
    if (getPhase() == 0) {
        const bool ended = stepTimeline();
        const sVelderPad* pad = sVelderPad::spVelderInstance;
        if ((pad && (pad->getOutput(0).mTrg & kPadStart)) || ended) {
            setPhase(1);
            mIsEnded = true;
        }
    } else {
        updateEnd();
    }
}

void uIdStaffRoll00::updateEnd() {
    if (getStep() == 0) {
        mpEndFade = startFade(uFade::TypeOut, kEndFadeFrames);
        if (sVelderSound* sound = sVelderSound::spInstance)
            sound->stopBgm(kMusicChannel, 0, 30, 0);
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

bool uIdStaffRoll00::canDraw(cTrans* context) {
    sPrim* prim = sPrim::spInstance;
    if (!prim || !context)
        return true;
    sPrim::Batch* batch = prim->beginSimple(context, 2, this);
    if (!batch)
        return true;
    const cTrans::Rect& v = context->getBlock().mViewportRect;
    if (mpBgTex && !mIsNoBg && !mIsGameOn) {
        batch->setTextures(mpBgTex, nullptr, nullptr);
        const sPrim::Batch::TexelRect texels = {0, 0, u16(mpBgTex->getWidth()), u16(mpBgTex->getHeight())};
        batch->addQuadRect({f32(v.x0), f32(v.y0), f32(v.x1 - v.x0), f32(v.y1 - v.y0)}, 0xFF7F7F7F, 0, texels,
                           0, sPrim::sDefaultQuadHeader, 4095, 0);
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
    return true;
}
