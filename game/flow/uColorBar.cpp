/*
 * Shows one of two test cards stretched over the viewport and lets pad 0 swap them or leave for
 * another area. Both cards are loaded up front and held for the unit's whole life; mpTex only
 * points at one of them, set by move and read by draw.
 */
#include "uColorBar.h"
#include "sResource.h"

#include "ZeProperty.h"
#include "rTexture.h"
#include "sAreaBase.h"
#include "sMessage.h"
#include "sPad.h"
#include "sPrim.h"
#include "sVelderMain.h"

ZE_CLASS_DEFINE(uColorBar, cUnit, Unit)

namespace {

constexpr u32 kColorBarPrimMode = 10;  // the screen batches

rTexture* loadCard(const char* path) {
    // The card is optional: when it cannot be loaded the pointer may be null, and draw then shows
    // nothing.
    return static_cast<rTexture*>(velderLoadOptional(&rTexture::sClassRecord, path, sResource::RequestLoad));
}

}  // namespace

uColorBar::uColorBar()
    : mpColorTex(loadCard("etc\\debug\\Adjustcolor")), mpAspectTex(loadCard("etc\\debug\\Adjustaspect")) {
    mpTex = mpColorTex;
}

uColorBar::~uColorBar() {
    // mpTex is left out because it repeats one of these two and holds no reference of its own.
    for (rTexture* card : {mpColorTex, mpAspectTex}) {
        if (card)
            card->release();
    }
}

void uColorBar::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mRno", P::TypeU32, 0, this, zePropertyGetter<&uColorBar::getRnoWord>,
               zePropertySetter<&uColorBar::setRnoWord>));
    list.addResource(this, "mpTex", &mpTex);
}

void uColorBar::move() {
    const u32 pressed = sPad::spInstance ? sPad::spInstance->getPad(0).mButtons.Trg : 0;
    // Any one of the four bits is enough, and several pressed in the same frame still switch once.
    if (pressed & kSwitchButtons)
        mpTex = mpTex == mpColorTex ? mpAspectTex : mpColorTex;
    if ((pressed & kLeaveButton) && sAreaBase::spInstance)
        sAreaBase::spInstance->jump(kLeaveArea);
}

void uColorBar::draw(cTrans* context) {
    sPrim* prim = sPrim::spInstance;
    if (!context || !prim || !mpTex)
        return;
    sPrim::Batch* batch = prim->begin(context, kColorBarPrimMode, this);
    batch->setTextures(mpTex, nullptr, nullptr);
    // The size is read on each draw, so the card follows a changed viewport.
    const sPrim::Batch::QuadRect rect = {0.0f, 0.0f, f32(sMessage::viewportWidth()),
                                         f32(sMessage::viewportHeight())};
    const sPrim::Batch::TexelRect texels = {0, 0, u16(mpTex->getWidth()), u16(mpTex->getHeight())};
    batch->addQuadRect(rect, 0xFFFFFFFF, 0xFF, texels, 0, {}, -1, 0);
}
