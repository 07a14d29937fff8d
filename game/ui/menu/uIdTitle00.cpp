/*
 * Shows and hides the title logo in phases that the owner asks for by writing `mStatus`. update
 * compares that byte with Rno byte 1, restarts the steps in byte 2 when they differ, and raises
 * `mEndFlag` once the phase has run. The phases steer the drawing through `mIsLogoDisp`, the one
 * phase flag canDraw looks at. After a new `mStatus`, `mEndFlag` keeps its old value until the
 * next update that gets past beginUpdate, so a caller must not read it sooner.
 */
#include "uIdTitle00.h"
#include "GameShared.h"
#include "MenuInput.h"
#include "MenuScreen.h"

#include "ZeProperty.h"
#include "cTrans.h"
#include "rTexture.h"
#include "sPrim.h"
#include "sResource.h"
#include "sShader.h"
#include "sUnit.h"
#include "sVelderMain.h"
#include "sVelderPad.h"
#include "uFade.h"

ZE_CLASS_DEFINE(uIdTitle00, uSprLayout, Unit)

uIdTitle00::uIdTitle00() {
    loadLayout(kLayoutNumber);
    loadLogo();
    uSprLayout::setup();
    setTransMode(1);
}

uIdTitle00::~uIdTitle00() { cResource::replaceRef(mpTex); }

void uIdTitle00::registerProperties(ZePropertyList& list) {
    uSprLayout::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mStatus", P::TypeU8, 0, this, &mStatus));
    list.add(P("mEndFlag", P::TypeU8, 0, this, &mEndFlag));
    list.add(P("mIsLogoDisp", P::TypeBool, 0, this, &mIsLogoDisp));
    list.add(P("mpTex", P::TypeClassRef, 0, this, &mpTex));
}

void uIdTitle00::loadLogo() { menu::reloadTexture(mpTex, "etc\\title_00"); }

bool uIdTitle00::setup() {
    loadLayout(kLayoutNumber);
    loadLogo();
    return uSprLayout::setup();
}

void uIdTitle00::move3() { menu::forgetEndedFade(mpFade); }

void uIdTitle00::kill() {
    requestKill();
    if (!isFix())
        killFade();
}

void uIdTitle00::killFade() { menu::killFade(mpFade); }

void uIdTitle00::startFade(u8 type) { menu::startFade(mpFade, type, kFadeFrames, kFadeLine); }

// No fade counts as an ended one, so a phase still finishes after move3 has dropped the pointer.
bool uIdTitle00::isFadeEnd() const { return !mpFade || mpFade->mIsEnd; }

void uIdTitle00::onFirstFrame() {
    // Phase 0 is taken as already entered, so an `mStatus` other than 0 set before this frame
    // still counts as a change in update.
    setRnoByte(1, 0);
    setItemsDisp(false);
    if (sShader::spInstance)
        sShader::spInstance->setClearColor(kDefaultClearColor);
    if (sVelderMain* main = sVelderMain::getInstance()) {
        main->mSpCharMode = 0;
        main->clearSystemFlag(sVelderMain::SystemNoSave);
        main->clearSystemFlag(sVelderMain::SystemStorySkip);
    }
}

void uIdTitle00::update() {
    if (!menu::beginUpdate(*this))
        return;
    if (mStatus != getRnoByte(1)) {
        // A new phase: its step from 0, and its end flag down until it has run.
        setRnoPhase(mStatus, 0);
        mEndFlag = 0;
        // Only the alpha byte goes back to its base value; the low 24 bits keep the current
        // colour.
        if (uSprMap* start = findItem(ZeText("000_start_0")))
            start->mColor = (start->mColor & 0x00FFFFFF) | (start->mBaseColor & 0xFF000000);
    }
    // Read after the reset above, so a phase that has just changed runs its step 0 in this same
    // update.
    const u32 step = getRnoByte(2);
    u32 next = step;
    switch (mStatus) {
    case 0:
        mIsLogoDisp = false;
        killFade();
        mEndFlag = 1;
        break;
    case 1:
        if (step == 0) {
            startFade(uFade::TypeIn);
            next = 1;
        } else if (step == 1) {
            // The logo waits one update after the fade-in starts, so it does not appear ahead of
            // the fade.
            mIsLogoDisp = true;
            next = 2;
        } else if (step == 2 && isFadeEnd()) {
            killFade();
            mEndFlag = 1;
            next = 3;
        }
        break;
    case 2:
        if (step == 0) {
            startFade(uFade::TypeOut);
            mIsLogoDisp = true;
            next = 1;
        } else if (step == 1 && isFadeEnd()) {
            killFade();
            mEndFlag = 1;
            // The logo goes only when the fade-out has ended; hidden earlier, it would vanish in
            // the middle of the fade.
            mIsLogoDisp = false;
            next = 2;
        }
        break;
    // Shows the logo at once, with no fade and no steps.
    case 4:
        mIsLogoDisp = true;
        mEndFlag = 1;
        break;
    default:
        break;
    }
    setRnoByte(2, next);
}

void uIdTitle00::logoRect(const rTexture& texture, f32 (&rect)[4]) {
    // On a 1920 x 1080 viewport the corner (112, 96) lands at (168, 144).
    rect[0] = scaleX(112.0f);
    rect[1] = scaleY(96.0f);
    rect[2] = scaleX(f32(texture.getWidth()));
    rect[3] = scaleY(f32(texture.getHeight()));
}

// While the logo shows: the logo at (112, 96) over a backdrop that fills the viewport.
bool uIdTitle00::canDraw(cTrans* context) {
    sPrim* prim = sPrim::spInstance;
    if (!context || !prim || !mIsLogoDisp || !mpTex)
        return true;
    sPrim::Batch* batch = prim->beginSimple(context, 2, this);
    batch->setTextures(mpTex, nullptr, nullptr);
    f32 rect[4];
    logoRect(*mpTex, rect);
    const sPrim::Batch::QuadRect logo = {rect[0], rect[1], rect[2], rect[3]};
    const sPrim::Batch::TexelRect texels = {0, 0, u16(mpTex->getWidth()), u16(mpTex->getHeight())};
    batch->addQuadRect(logo, 0xFFFFFFFF, 0, texels, 0, sPrim::sDefaultQuadHeader, 4094, 0);
    // The backdrop is a plain colour, so the logo's texture must be taken off the batch first.
    batch->setTextures(nullptr, nullptr, nullptr);
    const cTrans::Rect& r = context->getBlock().mViewportRect;
    batch->addQuad(f32(r.x0), f32(r.y0), f32(r.x1 - r.x0), f32(r.y1 - r.y0), 1.0f, kBackdrop,
                   sPrim::sDefaultQuadHeader, 4095, 256);
    return true;
}
