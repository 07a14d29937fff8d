/*
 * Runs the view's image through a curve texture in one colour-correct pass; the curve is a counted
 * resource, taken in the constructor, replaceable as a property and released in the destructor.
 */
#include "uToneCurveFilter.h"

#include "ZeProperty.h"
#include "cTransTexture.h"
#include "rTexture.h"
#include "sShaderNames.h"

ZE_CLASS_DEFINE(uToneCurveFilter, uFilter, Unit)

uToneCurveFilter::uToneCurveFilter() {
    mPriority = 32;
    mpToneCurveTexture = loadTexture(kDefaultCurve);
}

uToneCurveFilter::~uToneCurveFilter() { releaseTexture(mpToneCurveTexture); }

void uToneCurveFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    addResource(list, this, "mpToneCurveTexture", &mpToneCurveTexture);
}

void uToneCurveFilter::draw(cTrans* context) {
    cTrans::TextureBase* const screen = beginColorCorrectPass(context, "ToneCurveFilter", 2);
    if (!screen)
        return;
    // A curve that holds no texture leaves the sampler unset, and the pass still runs.
    if (mpToneCurveTexture && mpToneCurveTexture->getTexture())
        context->setTexture(ToneCurveSampler, mpToneCurveTexture->getTexture());
    endScreenPass(*context, screen, s32(screen->getWidth()), s32(screen->getHeight()));
}
