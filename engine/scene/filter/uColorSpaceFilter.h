#pragma once
// Multiplies the colours of the view's image by a conversion matrix built from axis scales and angles.
#include "ZeMatrix.h"
#include "uFilter.h"

class uColorSpaceFilter : public uFilter {
    ZE_CLASS(uColorSpaceFilter, uFilter)
public:
    /// The matrix starts as the identity.
    uColorSpaceFilter();

    /// The filter's list, then the group "Coord".
    void registerProperties(ZePropertyList& list) override;
    /// `mMatrix` = diag(`mScale`, 1) x the rotation X, then Y, then Z of `mAngle`.
    void move() override;
    /// The standard pass "tCvFilterColorCorrect" 3 with "gCvConversionMatrix", queued on every draw.
    void draw(cTrans* context) override;

    ZeVector4 mAngle{0.0f, 0.0f, 0.0f, 0.0f};  // radians about x, y, z
    ZeVector4 mScale{1.0f, 1.0f, 1.0f, 0.0f};
    ZeMatrix mMatrix = ZeMatrix::identity();  // colours as row vectors: scaled, then rotated
};
