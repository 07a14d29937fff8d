/*
 * Gives the water units their common steps: unpacking colours, finding the eye and camera, loading
 * a shader with its samplers, and recording the refraction sub-scene. The refraction helpers work
 * as a pair on one cTrans: beginRefraction() opens the sub-scene with the current camera, and only
 * if it returns true should drawRefractionUnits() fill it. The camera, shader and unit systems are
 * singletons that may be absent, and each use checks for null first.
 */
#include "uWater.h"

#include "ZeProperty.h"
#include "cTrans.h"
#include "cWaterSurface.h"
#include "sCamera.h"
#include "sShader.h"
#include "sUnit.h"
#include "uCamera.h"
#include "uFilter.h"

ZE_CLASS_DEFINE_EX(uWater, cUnit, Unit, 0, ZeClassInfo::FlagAbstract)

uWater::uWater() {
    setTransMode(cTrans::Block::PassMain);
    setTransView(15);
}

void uWater::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mFog", P::TypeBool, 0, this, &mFog));
    list.add(P("mRenderType", P::TypeU32, 0, this, &mRenderType));
}

// The top byte is ignored here; colourWithAlpha() passes it in as `w`. 0xFF804020 gives 128, 64
// and 32 over 255, about 0.50, 0.25 and 0.13.
ZeVector4 uWater::colourOf(u32 argb, f32 w) {
    constexpr f32 k = 1.0f / 255.0f;
    return {f32((argb >> 16) & 0xFF) * k, f32((argb >> 8) & 0xFF) * k, f32(argb & 0xFF) * k, w};
}

f32 uWater::eyeHeight(const ZeMatrix& view) {
    // Undoes the view translation with the transposed rotation, which is its inverse only while
    // the matrix has no scale. An unrotated camera at height 5 has -5 in m[3][1] and 1 in m[1][1],
    // giving 5.
    return -(view.m[3][0] * view.m[1][0] + view.m[3][1] * view.m[1][1] + view.m[3][2] * view.m[1][2]);
}

// Sampler states shared by the water surfaces: the normal and caustics maps filtered with mips, the cube
// map filtered without blending its mips, and the scene and depth copies read by point and clamped.
void uWater::setSamplers(u32 normalMap, u32 cubeMap, u32 sceneBuffer, u32 zBuffer, u32 caustics) {
    sShader* shader = sShader::spInstance;
    if (!shader)
        return;
    for (u32 sampler : {normalMap, caustics}) {
        sShader::ParameterDesc& desc = shader->getParameterDesc(sampler);
        desc.setMinFilter(sShader::FilterLinear);
        desc.setMagFilter(sShader::FilterLinear);
        desc.setMipFilter(sShader::FilterLinear);
    }
    sShader::ParameterDesc& cube = shader->getParameterDesc(cubeMap);
    cube.setMinFilter(sShader::FilterLinear);
    cube.setMagFilter(sShader::FilterLinear);
    cube.setMipFilter(sShader::FilterPoint);
    cube.setAddressU(sShader::AddressClamp);
    cube.setAddressV(sShader::AddressClamp);
    for (u32 sampler : {sceneBuffer, zBuffer}) {
        sShader::ParameterDesc& desc = shader->getParameterDesc(sampler);
        // Linear filtering would average depths across an outline into a depth that belongs to
        // neither surface.
        desc.setMinFilter(sShader::FilterPoint);
        desc.setMagFilter(sShader::FilterPoint);
        desc.setMipFilter(sShader::FilterNone);
        desc.setAddressU(sShader::AddressClamp);
        desc.setAddressV(sShader::AddressClamp);
    }
}

ZeVector3 uWater::viewportTarget() {
    sCamera* cameras = sCamera::spInstance;
    const uCamera* camera = cameras ? cameras->getCamera(0) : nullptr;
    return camera ? camera->mTargetPos : ZeVector3();
}

void uWater::loadShader(const char* path, const char* techniqueName, const ShaderParam* params, u32 paramNum,
                        rShader*& shader, u32& technique, u32* param) {
    sShader* shaders = sShader::spInstance;
    if (!shaders)
        return;
    // Without a shader system the outputs keep the values the caller gave them.
    shader = shaders->loadPackage(path);
    technique = shaders->getTechnique(techniqueName);
    for (u32 i = 0; i < paramNum; ++i)
        param[i] = shaders->getParameter(params[i].mpName, params[i].mType, 1);
    using S = cWaterSurface;
    // Runs after the loop because it reads the handles just stored. `params` must therefore begin
    // in SurfaceParam order and reach at least these five sampler entries.
    setSamplers(param[S::SurfaceNormalMapSampler], param[S::SurfaceCubeMapSampler],
                param[S::SurfaceSceneBufferSampler], param[S::SurfaceZBufferSampler],
                param[S::SurfaceCausticsSampler]);
}

const uCamera* uWater::viewCamera(const cTrans& context, ZeMatrix& view) {
    sCamera* cameras = sCamera::spInstance;
    const uCamera* camera = cameras ? cameras->getCamera(context.getViewportIndex()) : nullptr;
    // `view` is written only when a camera is found, so callers must check the result before using
    // it.
    if (camera)
        camera->getViewMatrix(&view);
    return camera;
}

bool uWater::beginRefraction(cTrans& trans, u32 number, const char* name, u32 order) {
    const cTrans::Block& current = trans.getBlock();
    // Copied by value because `current` refers to the block in use, which opening the sub-scene
    // may change. Setting the same camera and rectangle again makes the refraction image line up
    // with the main view.
    const ZeMatrix view = current.mView, proj = current.mProj;
    const cTrans::Rect rect = current.mViewportRect;
    if (!trans.beginSubScene(number, cTrans::Block::PassReflection, name, uFilter::kWhite))
        return false;
    trans.setKeyPassOrder(0, order);
    trans.setCamera(view, proj, rect);
    return true;
}

void uWater::drawRefractionUnits(cTrans& trans, u32 order) {
    // Without a unit system nothing is drawn, but the order of group 11 is still set.
    if (sUnit* units = sUnit::spInstance)
        units->draw(&trans, trans.getViewportIndex(), cTrans::Block::PassReflection);
    trans.setKeyPassOrder(11, order);
}
