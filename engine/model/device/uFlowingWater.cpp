/*
 * Draws a model resource as a water surface with its own shader set and normal map. The
 * constructor loads both and looks up the technique and parameters; move rebuilds the world matrix
 * and advances the flow clock, and draw passes these to the shader. Drawing culls twice, first the
 * whole model by its sphere and then single primitives by their boxes, and merges neighbouring
 * survivors into one strip. Without a shader set or a model, draw does nothing.
 */
#include "uFlowingWater.h"

#if ZE_DX10
#include "ZeFrustum.h"
#include "ZeProperty.h"
#include "rModel.h"
#include "rShader.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "uFilter.h"

#include <cmath>

ZE_CLASS_DEFINE(uFlowingWater, uWater, Unit)

namespace {

constexpr u32 kRaster = 0x07D042A3;

struct ParamName {
    const char* mpName;
    sShader::ParamType mType;
};
// The constructor walks this table by index into mParam, so the rows must stay in the order of the
// Param enum.
constexpr ParamName kParamNames[uFlowingWater::ParamNum] = {
    {"gCvFlowingWaterSampler", sShader::TypeSampler},     {"gCvFlowingWaterColor", sShader::TypeFloat4},
    {"gCvFlowingWaterReflectColor", sShader::TypeFloat4}, {"gCvFlowingWaterHeight", sShader::TypeFloat4},
    {"gCvFlowingWaterCycle", sShader::TypeFloat4},        {"gCvFlowingWaterTime", sShader::TypeFloat},
    {"gCvFlowingWaterMipLevel", sShader::TypeFloat}};

/// The box of a primitive's first bound record, moved by `offset`, against the block's planes.
bool boxVisible(const cTrans::Block& block, const cModelData::Bound& bound, const ZeVector3& offset) {
    const ZeVector3 lo(bound.mMin[0], bound.mMin[1], bound.mMin[2]),
        hi(bound.mMax[0], bound.mMax[1], bound.mMax[2]);
    const ZeVector3 centre = (lo + hi) * 0.5f + offset, half = (hi - lo) * 0.5f;
    for (u32 i = 0; i < kZeFrustumSideNum; ++i) {
        const ZePlane& plane = block.mPlane[i];
        // The box's reach along the plane normal: half sizes (1, 2, 3) against the normal (0, 1,
        // 0) give 2.
        const f32 r = zeAbs(plane.nx) * half.x + zeAbs(plane.ny) * half.y + zeAbs(plane.nz) * half.z;
        // The box is rejected only when it lies wholly behind one plane. One that is outside near
        // a corner of the frustum can still pass, which costs a draw but loses nothing visible.
        if (plane.distance(centre) + r < 0.0f)
            return false;
    }
    return true;
}

}  // namespace

uFlowingWater::uFlowingWater() {
    // Without the shader system mpShader stays null, which draw tests before it uses the technique
    // or a parameter.
    if (sShader* shader = sShader::spInstance) {
        mpShader = shader->loadPackage(kShaderPath);
        mTechnique = shader->getTechnique("tCvFlowingWater");
        for (u32 i = 0; i < ParamNum; ++i)
            mParam[i] = shader->getParameter(kParamNames[i].mpName, kParamNames[i].mType, 1);
        // Linear filtering is set on the sampler's shared description, once here and not at each
        // draw.
        sShader::ParameterDesc& desc = shader->getParameterDesc(mParam[ParamSampler]);
        desc.setMinFilter(sShader::FilterLinear);
        desc.setMagFilter(sShader::FilterLinear);
        desc.setMipFilter(sShader::FilterLinear);
    }
    mpNormalMap = uFilter::loadTexture(kNormalMapPath);
}

uFlowingWater::~uFlowingWater() {
    if (mpShader)
        mpShader->release();
    // Setting null gives back the reference held on the model.
    setModel(nullptr);
    uFilter::releaseTexture(mpNormalMap);
}

void uFlowingWater::registerProperties(ZePropertyList& list) {
    uWater::registerProperties(list);
    using P = ZeProperty;
    using U = uFlowingWater;
    constexpr u16 kCoord = P::FlagKind0 | P::FlagKind2;
    auto vector = [&](const char* name, ZeVector4* field) {
        list.add(P(name, P::TypeVector4, 0, this, field));
    };
    list.addGroup(this, "Coord");
    list.add(P("mPos", P::TypeVector3, kCoord, this, &mPos));
    // The rotation is stored as a quaternion, so the angles shown are worked out on each read and
    // converted back on each write.
    list.add(P("mAngle", P::TypeVector3, P::FlagNoWrite, this, zePropertyGetter<&U::getAngle>,
               zePropertySetter<&U::setAngle>));
    list.add(P("mScale", P::TypeVector3, kCoord, this, &mScale));
    list.addGroupEnd(this);
    list.addGroup(this, "ModelData");
    list.addResource(this, "mpModel", zePropertyGetter<&U::getModelResource>,
                     zePropertySetter<&U::setModelResource>);
    list.addGroupEnd(this);
    list.addGroup(this, "FlowingWater");
    vector("mFresnel", &mFresnel);
    vector("mWaterColor", &mWaterColor);
    vector("mReflectColor", &mReflectColor);
    list.add(P("mWaveHeight", P::TypeF32, 0, this, &mWaveHeight));
    vector("mWaveHeightRatio", &mWaveHeightRatio);
    vector("mWaveCycle", &mWaveCycle);
    list.add(P("mFlowSpeed", P::TypeF32, 0, this, &mFlowSpeed));
    list.add(P("mMipLevel", P::TypeF32, 0, this, &mMipLevel));
    list.addResource(this, "mpNormalMap", &mpNormalMap, P::FlagNoWrite);
    list.addGroupEnd(this);
}

ZeVector3 uFlowingWater::getAngle() const { return quatToMatrix(mQuat).getEulerZXY(); }

// The ZXY order must match the one getAngle reads with, or angles read and written back would
// change the rotation.
void uFlowingWater::setAngle(ZeVector3 angle) {
    ZeMatrix rotation;
    rotation.setRotationZXY(angle);
    mQuat = matrixToQuat(rotation);
}

cResource* uFlowingWater::getModelResource() const { return mpModel; }

void uFlowingWater::setModelResource(cResource* resource) { setModel(zeCast<rModel>(resource)); }

// holdRef takes the new reference itself, so no addRef belongs here.
void uFlowingWater::setModel(rModel* model) { cResource::holdRef(mpModel, model); }

// Each frame: the world matrix from scale, rotation and position, and the flow clock, which wraps at 100.
void uFlowingWater::move() {
    ZeMatrix scale = ZeMatrix::identity();
    scale.m[0][0] = mScale.x;
    scale.m[1][1] = mScale.y;
    scale.m[2][2] = mScale.z;
    // With row vectors the scale acts first, along the model's own axes, and the rotation second.
    // The position then goes into row 3, which draw reads back as the culling offset.
    mWorldMatrix = scale * quatToMatrix(mQuat);
    mWorldMatrix.setRow(3, mPos, 1.0f);
    // The wrap keeps the clock small enough for fine float steps: 99.5 plus a step of 1 becomes
    // 0.5.
    mFlowTimer = std::fmod(mFlowTimer + mFlowSpeed * getDeltaTime(), 100.0f);
}

// Main pass only. Culls the model's sphere moved to the unit's position, sets the water's shader values,
// then draws the visible primitives, joining runs whose batch bits say they continue the one before into
// one strip.
void uFlowingWater::draw(cTrans* context) {
    sCamera* cameras = sCamera::spInstance;
    if (!context || !mpShader || !mpModel || !cameras ||
        context->getBlock().getPassKind() != cTrans::Block::PassMain)
        return;
    cTrans& trans = *context;
    if (!cameras->getCamera(trans.getViewportIndex()))
        return;
    const cTrans::Block& block = trans.getBlock();
    const ZeVector3 offset = mWorldMatrix.row(3);
    const ZeVector4& sphere = mpModel->getSphere();
    const ZeVector3 centre = ZeVector3(sphere.x, sphere.y, sphere.z) + offset;
    // The model is dropped as soon as its sphere lies wholly behind one plane, before any shader
    // value is set.
    for (u32 i = 0; i < kZeFrustumSideNum; ++i) {
        if (block.mPlane[i].distance(centre) < -sphere.w)
            return;
    }
    trans.setMatrix(gCvWorld, mWorldMatrix);
    trans.setVector(gCvFresnelFactor, mFresnel);
    trans.setVector(mParam[ParamColor], mWaterColor);
    trans.setVector(mParam[ParamReflectColor], mReflectColor);
    trans.setFloat(mParam[ParamTime], mFlowTimer);
    trans.setFloat(mParam[ParamMipLevel], mMipLevel);
    const ZeVector4& ratio = mWaveHeightRatio;
    // One height scales all four wave bands: the default ratios with a height of 2 give 2, 1, 0.6
    // and 0.2.
    trans.setVector(mParam[ParamHeight], {ratio.x * mWaveHeight, ratio.y * mWaveHeight, ratio.z * mWaveHeight,
                                          ratio.w * mWaveHeight});
    trans.setVector(mParam[ParamCycle], mWaveCycle);
    trans.setTexture(mParam[ParamSampler], mpNormalMap ? mpNormalMap->getTexture() : nullptr);
    trans.setKeyPassOrder(6, 0x100);
    trans.getBlock().mBlend = cTrans::kAlphaBlend;
    trans.getBlock().mDrawState = kRaster;
    trans.setModelIndexBuffer(mpModel->getIndexBuffer());

    // A run is drawn when the next visible primitive does not continue it, before that one's state is set.
    sShader* shader = sShader::spInstance;
    const cModelData::Primitive* primitives = mpModel->getPrimitives();
    const cModelData::Material* materials = mpModel->getMaterials();
    const u32 primitiveNum = mpModel->getPrimitiveNum(), materialNum = mpModel->getMaterialNum();
    const cModelData::Primitive* first = nullptr;
    const cModelData::Primitive* last = nullptr;
    for (u32 i = 0; i < primitiveNum; ++i) {
        const cModelData::Primitive& primitive = primitives[i];
        const cModelData::Bound* bound = primitive.mBoundNum > 0 ? mpModel->getPrimitiveBounds(i) : nullptr;
        if (bound && !boxVisible(block, *bound, offset))
            continue;
        // A culled primitive also ends a run, as the last one kept is then not the direct
        // neighbour. If 5 to 7 continue 4 and 6 is culled, 4 and 5 are drawn together and 7 starts
        // a run of its own.
        const bool follows = last == &primitive - 1 && (primitive.mBatch & 3) == 3;
        if (first && !follows) {
            rModel::drawStrip(trans, *first, *last);
            first = nullptr;
        }
        if (!first)
            first = &primitive;
        last = &primitive;
        // State is set again for continuing primitives too, so a run is drawn with the state of
        // its last one; joined primitives must agree on declaration, pass and streams.
        trans.setVertexDecl(shader ? shader->getDecl(primitive.mDrawDecl) : nullptr);
        // The kind is bits 27 to 29 of the material flags: 0x18000000 gives 3 and so pass 1. A
        // material number out of range counts as kind 0.
        const u32 kind =
            primitive.mMaterial < materialNum ? (materials[primitive.mMaterial].mFlags >> 27) & 7 : 0;
        trans.setTechnique(mTechnique, 0);
        trans.setPass(kind == 3 ? 1 : 0);
        for (u32 stream = 0; stream < 2; ++stream)
            trans.setModelStream(stream, mpModel->getVertexBuffer(stream), primitive.mVertexOffset[stream],
                                 primitive.mStride[stream]);
    }
    // The loop draws a run only when another one begins, so the final run is still waiting here;
    // first is null if nothing was visible.
    if (first)
        rModel::drawStrip(trans, *first, *last);
}
#endif
