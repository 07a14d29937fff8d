/*
 * Recolours the scene through a matrix that move() builds from the scale and angles and draw()
 * uploads. Changed angles or scales take effect after the next move(), which also overwrites a
 * matrix written through the property list.
 */
#include "uColorSpaceFilter.h"

#include "ZeProperty.h"
#include "cTransTexture.h"
#include "sShaderNames.h"

ZE_CLASS_DEFINE(uColorSpaceFilter, uFilter, Unit)

uColorSpaceFilter::uColorSpaceFilter() {
    mPriority = 32;
    // Fills the matrix from the default fields, so a draw that comes before the first regular
    // move() has a valid one.
    move();
}

void uColorSpaceFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Coord");
    list.add(P("mAngle", P::TypeVector4, 0, this, &mAngle));
    list.add(P("mScale", P::TypeVector4, 0, this, &mScale));
    list.add(P("mMatrix", P::TypeMatrix44, 0, this, &mMatrix));
}

void uColorSpaceFilter::move() {
    ZeMatrix scale = ZeMatrix::identity();
    scale.m[0][0] = mScale.x;
    scale.m[1][1] = mScale.y;
    scale.m[2][2] = mScale.z;
    ZeMatrix rotation;
    rotation.setRotationXYZ({mAngle.x, mAngle.y, mAngle.z});
    mMatrix = scale * rotation;
}

void uColorSpaceFilter::draw(cTrans* context) {
    cTrans::TextureBase* const screen = beginColorCorrectPass(context, "ColorSpaceFilter", 3);
    if (!screen)
        return;
    context->copyMatrix(gCvConversionMatrix, mMatrix);
    const cTrans::Block& block = context->getBlock();
    endScreenPass(*context, screen, block.mTargetWidth, block.mTargetHeight);
}
