/*
 * Publishes the editable fields of a water rectangle, keeps its grid and world matrix, and feeds
 * the shader before the grid is drawn. The owning water object calls the register methods to build
 * its property list. When drawing, setWorld() must run before setSurfaceParameters(), which
 * uploads the matrix it left, and drawSurface() comes last because it issues the draw. The shader
 * and texture pointers are counted references that releaseSurface() gives back.
 */
#include "cWaterSurface.h"

#include "ZeProperty.h"
#include "rShader.h"
#include "rTexture.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "uFilter.h"

#include <utility>

void cWaterSurface::setDivideNum(s32 x, s32 z) {
    // The clamped counts are what is stored, so the fields agree with the grid: a request for 200
    // x 0 leaves 96 x 1 both here and in `mGrid`.
    mDivideX = cWaterGrid::clampDivide(x);
    mDivideZ = cWaterGrid::clampDivide(z);
    mGrid.build(mDivideX, mDivideZ);
}

void cWaterSurface::registerGeometry(ZePropertyList& list, ZeObject* owner, const ZeProperty& divideNum) {
    using P = ZeProperty;
    list.addGroup(owner, "Geometry");
    list.add(P("mPos", P::TypeVector3, 0, owner, &mPos));
    list.add(P("mSize_X", P::TypeF32, 0, owner, &mSize_X));
    list.add(P("mSize_Z", P::TypeF32, 0, owner, &mSize_Z));
    // The caller supplies this entry ready made. Writing `mDivideX` and `mDivideZ` directly would
    // leave the old grid in place; setDivideNum() rebuilds it.
    list.add(divideNum);
    list.add(P("mWaveAmp", P::TypeF32, 0, owner, &mWaveAmp));
    list.add(P("mWaveFreq", P::TypeF32, 0, owner, &mWaveFreq));
}

void cWaterSurface::registerTexture(ZePropertyList& list, ZeObject* owner) {
    using P = ZeProperty;
    list.addGroup(owner, "Texture");
    uFilter::addResource(list, owner, "mpNormalmapTex", &mpNormalmapTex);
    uFilter::addResource(list, owner, "mpCubemapTex", &mpCubemapTex);
    uFilter::addResource(list, owner, "mpCausticsTex", &mpCausticsTex);
    // The first pair spells out its type and so fixes it for the braced ones after it; a field
    // added here must be an f32.
    for (const auto& [name, field] : {std::pair{"mBumpHeight", &mBumpHeight},
                                      {"mTextureScale_X", &mTextureScale_X},
                                      {"mTextureScale_Z", &mTextureScale_Z},
                                      {"mBumpSpeed_X", &mBumpSpeed_X},
                                      {"mBumpSpeed_Z", &mBumpSpeed_Z},
                                      {"mCubeMapLod", &mCubeMapLod}})
        list.add(P(name, P::TypeF32, 0, owner, field));
}

void cWaterSurface::registerSpecular(ZePropertyList& list, ZeObject* owner) {
    using P = ZeProperty;
    list.addGroup(owner, "Specular Material");
    for (const auto& [name, field] : {std::pair{"mFresnelBias", &mFresnelBias},
                                      {"mFresnelFactor", &mFresnelFactor},
                                      {"mHdrMultiplier", &mHdrMultiplier},
                                      {"mReflectionAmount", &mReflectionAmount},
                                      {"mWaterAmount", &mWaterAmount}})
        list.add(P(name, P::TypeF32, 0, owner, field));
}

void cWaterSurface::releaseSurface() {
    if (mpShader)
        mpShader->release();
    for (rTexture** texture : {&mpNormalmapTex, &mpCubemapTex, &mpCausticsTex})
        uFilter::releaseTexture(*texture);
}

void cWaterSurface::setWorld(f32 height) {
    mWorldMatrix = ZeMatrix::identity();
    // X and z are scaled and y is not: with a size of 1600 a local x of 0.5 lands at `mPos.x` +
    // 800, while a local y is just raised by `height`. `mPos.y` takes no part.
    mWorldMatrix.m[0][0] = mSize_X;
    mWorldMatrix.m[2][2] = mSize_Z;
    mWorldMatrix.setRow(3, {mPos.x, height, mPos.z}, 1.0f);
}

void cWaterSurface::setSurfaceParameters(cTrans& trans, const u32* param, u32 cubeMapLod) {
    trans.setFloat(param[SurfaceTime], mTimer);
    trans.setMatrix(gCvWorld, mWorldMatrix);
    trans.setTexture(param[SurfaceNormalMapSampler], mpNormalmapTex->getTexture());
    const rTexture* cube = mpCubemapTex;
    if (!cube && sShader::spInstance)
        cube = sShader::spInstance->getSysTexture(sShader::SysEnvCube);
    trans.setTexture(param[SurfaceCubeMapSampler], cube ? cube->getTexture() : nullptr);
    trans.setFloat(param[SurfaceBumpHeight], mBumpHeight);
    trans.setVector(param[SurfaceTextureScale], {mTextureScale_X, mTextureScale_Z, 0.0f, 0.0f});
    trans.setVector(param[SurfaceBumpSpeed], {mBumpSpeed_X, mBumpSpeed_Z, 0.0f, 0.0f});
    // `cubeMapLod` is an index into `param`, not a level; the caller passes it because
    // `SurfaceParam` has no entry for it.
    trans.setFloat(param[cubeMapLod], mCubeMapLod);
    // The factor goes first and the bias second, the reverse of the order in which they are
    // published.
    trans.setVector(gCvFresnelFactor, {mFresnelFactor, mFresnelBias, 16.0f, 1.0f});
    trans.setFloat(param[SurfaceHdrMultiplier], mHdrMultiplier);
}

void cWaterSurface::drawSurface(cTrans& trans, u32 pass, u32 blendWord, u32 rasterWord) {
    trans.setTechnique(mTechnique, 0);
    trans.setPass(pass);
    cTrans::Block& block = trans.getBlock();
    // The block is held by reference, so both words must be written before the grid issues its
    // draw.
    block.mBlend = blendWord;
    block.mDrawState = rasterWord;
    mGrid.draw(trans);
}
