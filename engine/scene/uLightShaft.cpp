/*
 * Fills a projector's frustum with planes parallel to the screen and sends them to the renderer as
 * one blended triangle list. Drawing carries the projector's two end points through their parents,
 * turns the eight frustum corners into camera space, cuts one slice per plane into a buffer owned
 * by the unit, then copies that buffer into the frame's vertices and sets the shader values. The
 * buffer belongs to the unit and not to the call, so a lock is held from the first cut to the
 * copy. Nothing is drawn if the shader package was not loaded at construction.
 */
#include "uLightShaft.h"

#include "ZeMemory.h"
#include "ZeProperty.h"
#include "cRenderRelease.h"
#include "cTransVertexDecl.h"
#include "cVertexWord.h"
#include "rShader.h"
#include "rTexture.h"
#include "sRender.h"
#include "sResource.h"
#include "sShader.h"
#include "uCoord.h"
#include "uLight.h"

#include <cmath>
#include <cstring>

ZE_CLASS_DEFINE(uLightShaft, cUnit, Unit)

namespace {

using P = ZeProperty;
constexpr u32 kDepthCode = 0x05C802A5;  // test less-or-equal, no depth write, no culling, no alpha write
constexpr u32 kBlendCode = 0x02A20225;  // colour added by source alpha, alpha the maximum
constexpr u32 kLayerEffect = 7;
constexpr u32 kLayerTransparent = 6;
constexpr u32 kOrder = 0x08000;

constexpr u32 kDecl[] = {cVertexWord::makeWord(0, 0, 4, cVertexWord::SemanticPosition, 0), 0};

struct ShaftParam {
    const char* mpName;
    u32 mType;
    u32 mCount;
};
// The rows must stay in the order of the Param enum: the constructor looks row i up and stores the
// handle in mParam[i], which draw then reads by enum name.
constexpr ShaftParam kShaftParams[uLightShaft::ParamNum] = {
    {"matIView", sShader::TypeFloat4, 4},       {"matProj", sShader::TypeFloat4, 4},
    {"matShaftProj", sShader::TypeFloat4, 4},   {"ShaftPos", sShader::TypeFloat4, 1},
    {"DeltaAlpha", sShader::TypeFloat, 1},      {"DecayAlpha", sShader::TypeFloat, 1},
    {"CookieSampler", sShader::TypeSampler, 1}, {"NoiseSampler", sShader::TypeSampler, 1},
    {"NoiseIntensity", sShader::TypeFloat, 1},  {"NoisePhase", sShader::TypeFloat, 1},
};

/// The frustum edges as corner pairs, in the order planes are cut.
constexpr u8 kEdges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                              {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};

ZeVector4 lerp(const ZeVector4& a, const ZeVector4& b, f32 t) {
    return ZeVector4(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t);
}

}  // namespace

uLightShaft::uLightShaft() {
    setTransMode(cTrans::Block::PassMain);
    if (sResource* resources = sResource::spInstance)
        mpNoiseTexture = zeCast<rTexture>(
            resources->getResource(&rTexture::sClassRecord, "system\\texture\\LightShaftNoise", 1));
    if (sShader* shader = sShader::spInstance) {
        mpShader = shader->loadPackage("system\\cvshader\\CvLightShaft");
        mpCookieTexture = shader->getSysTexture(0);
        // The destructor releases whatever this field holds, so a reference is taken here on the
        // shader system's own texture to keep that release balanced.
        if (mpCookieTexture)
            mpCookieTexture->addRef();
        for (u32 i = 0; i < ParamNum; ++i)
            mParam[i] =
                shader->getParameter(kShaftParams[i].mpName, kShaftParams[i].mType, kShaftParams[i].mCount);
        mTechnique = shader->getTechnique("LightShaft");
        for (u32 i : {u32(ParamCookieSampler), u32(ParamNoiseSampler)}) {
            sShader::ParameterDesc& sampler = shader->getParameterDesc(mParam[i]);
            sampler.setMinFilter(sShader::FilterLinear);
            sampler.setMagFilter(sShader::FilterLinear);
            sampler.setMipFilter(sShader::FilterPoint);
        }
        // The cookie is one projected image: clamping holds its edge texels outside the 0 to 1
        // range, where wrapping would repeat the picture across the shaft.
        shader->getParameterDesc(mParam[ParamCookieSampler]).setAddressU(sShader::AddressClamp);
        shader->getParameterDesc(mParam[ParamCookieSampler]).setAddressV(sShader::AddressClamp);
        shader->getParameterDesc(mParam[ParamNoiseSampler]).setAddressW(sShader::AddressClamp);
    }
    // Room for the worst case: 256 planes of six points make 4 triangles, or 12 vertices, each, so
    // 3072 vertices of 16 bytes, 49152 bytes in all. A larger kSliceMax or kPlaneMax needs a
    // larger block, since addSlice does not check for its end.
    mpVertexBuf = static_cast<ZeVector4*>(zeAlloc(ZeHeapSlot::Unit, kVertexMax * sizeof(ZeVector4), 32));
    if (sRender::spInstance)
        mpVertexDecl = sRender::spInstance->getVertexDecl(kDecl);
}

uLightShaft::~uLightShaft() {
    for (cResource* resource : {static_cast<cResource*>(mpShader), static_cast<cResource*>(mpCookieTexture),
                                static_cast<cResource*>(mpNoiseTexture)}) {
        if (resource)
            resource->release();
    }
    zeFree(mpVertexBuf);
    releaseElementToRenderer(mpVertexDecl);
}

void uLightShaft::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    auto real = [&](const char* name, f32* field) { list.add(P(name, P::TypeF32, 0, this, field)); };
    list.addGroup(this, "Desc");
    real("mDeltaAlpha", &mDeltaAlpha);
    real("mDecayAlpha", &mDecayAlpha);
    list.add(P("mNumPlane", P::TypeU32, 0, this, &mNumPlane));
    real("mNoiseIntensity", &mNoiseIntensity);
    real("mNoisePhaseDT", &mNoisePhaseDT);
    real("mLSNear", &mLSNear);
    real("mLSFar", &mLSFar);
    real("mLSFov", &mLSFov);
    real("mLSAspect", &mLSAspect);
    list.addResource(this, "mpCookieTexture", &mpCookieTexture);
    list.addGroup(this, "Coord");
    list.add(P("mPosition", P::TypeVector3, 0, this, &mPosition));
    list.add(P("mLookAt", P::TypeVector3, 0, this, &mLookAt));
    list.add(P("mpPositionParent", P::TypeClassRef, P::FlagReference, this, &mpPositionParent));
    list.add(P("mPositionParentNo", P::TypeS32, 0, this, &mPositionParentNo));
    list.add(P("mpLookAtParent", P::TypeClassRef, P::FlagReference, this, &mpLookAtParent));
    list.add(P("mLookAtParentNo", P::TypeS32, 0, this, &mLookAtParentNo));
    list.addGroup(this, "Etc");
    list.add(P("mEffectPass", P::TypeBool, 0, this, &mEffectPass));
    real("mSwitchDistance", &mSwitchDistance);
}

void uLightShaft::move() {
    // Both parents are checked here because draw hands the pointers straight to uLight::carry.
    mpPositionParent = uLight::dropDead(mpPositionParent);
    mpLookAtParent = uLight::dropDead(mpLookAtParent);
    // The step is added once per call and is not scaled by elapsed time.
    mNoisePhase += mNoisePhaseDT;
}

// Cuts the twelve frustum edges with the plane, sorts the crossing points by angle around the
// first one and writes them as a triangle fan. With fewer than three crossings it writes nothing
// and returns `out` unchanged; otherwise n points give 3 * (n - 2) vertices.
ZeVector4* uLightShaft::addSlice(ZeVector4* out, f32 z, const ZeVector4 (&corners)[8]) {
    ZeVector4 points[kSliceMax];
    u32 n = 0;
    for (const auto& edge : kEdges) {
        const ZeVector4& a = corners[edge[0]];
        const ZeVector4& b = corners[edge[1]];
        // The product is negative only when the two ends lie strictly on opposite sides of the
        // plane. An edge that lies in the plane or just touches it is skipped, which also keeps
        // the divisor below from being zero.
        if (!((b.z - z) * (a.z - z) < 0.0f))
            continue;
        // Example: a.z = -100, b.z = -500 and z = -200 give t = -100 / -400 = 0.25, a quarter of
        // the way from a to b.
        const f32 t = (z - a.z) / (b.z - a.z);
        points[n++] = lerp(a, b, t);
        if (n == kSliceMax)
            break;
    }
    if (n < 3)
        return out;
    // Order the points around the first by how many others lie on the negative side of each.
    u32 order[kSliceMax] = {0};
    // For a convex outline the counts are distinct and run from 0 to n - 2, so they serve directly
    // as positions in the fan. The crossings arrive in edge order, which need not follow the
    // outline.
    u32 place[kSliceMax] = {};
    const ZeVector4& p0 = points[0];
    for (u32 j = 1; j < n; ++j) {
        for (u32 k = 1; k < n; ++k) {
            if (k != j &&
                (points[k].y - p0.y) * (points[j].x - p0.x) - (points[j].y - p0.y) * (points[k].x - p0.x) <
                    0.0f)
                ++place[j];
        }
    }
    // Three points form the same triangle in any order, and the draw state culls neither winding.
    if (n == 3) {
        order[1] = 1;
        order[2] = 2;
    } else {
        u32 next = 1;
        // Points that share a count, such as ones in line with the first, are all taken at that
        // rank in index order, so every point gets a place.
        for (u32 rank = 0; rank < n && next < n; ++rank) {
            for (u32 j = 1; j < n; ++j) {
                if (place[j] == rank)
                    order[next++] = j;
            }
        }
    }
    for (u32 m = 1; m + 1 < n; ++m) {
        *out++ = points[0];
        *out++ = points[order[m]];
        *out++ = points[order[m + 1]];
    }
    return out;
}

void uLightShaft::draw(cTrans* context) {
    cTrans::Block& block = context->getBlock();
    if (block.getPassKind() != cTrans::Block::PassMain || !mpShader || !mpVertexBuf)
        return;
    const ZeVector3 position = uLight::carry(mpPositionParent, mPositionParentNo, mPosition, true);
    const ZeVector3 lookAt = uLight::carry(mpLookAtParent, mLookAtParentNo, mLookAt, true);
    // A shaft pointing straight up or down is parallel to the usual up vector and would leave the
    // look-at basis undefined, so z takes its place. Position (0, 200, 0) looking at (0, 0, 0) is
    // such a case.
    const bool vertical =
        std::fabs(lookAt.x - position.x) < 0.0001f && std::fabs(lookAt.z - position.z) < 0.0001f;
    ZeMatrix view, proj;
    view.setLookAt(position, lookAt, vertical ? ZeVector3(0.0f, 0.0f, 1.0f) : ZeVector3(0.0f, 1.0f, 0.0f));
    // The angle is kept in degrees and converted here: 30 becomes about 0.5236 radians.
    proj.setPerspective(mLSNear, mLSFar, mLSFov * 0.017453292f, mLSAspect);
    const ZeMatrix shaft = view * proj;
    // Vectors are rows, so this reads left to right: from the projector's clip space back to the
    // world, then into the viewing camera's space.
    const ZeMatrix toView = inverse(shaft) * block.mView;
    ZeVector4 corners[8];
    f32 zFront = -3.4028235e38f, zBack = 3.4028235e38f;
    for (u32 i = 0; i < 8; ++i) {
        // Corners 0-3 go round the near face and 4-7 round the far one, as (-1,-1), (1,-1), (1,1),
        // (-1,1). kEdges depends on this numbering.
        const f32 x = (i == 1 || i == 2 || i == 5 || i == 6) ? 1.0f : -1.0f;
        const f32 y = (i % 4 >= 2) ? 1.0f : -1.0f;
        const ZeVector4 c = transformVector4(ZeVector4(x, y, i < 4 ? 0.0f : 1.0f, 1.0f), toView);
        corners[i] = ZeVector4(c.x / c.w, c.y / c.w, c.z / c.w, 1.0f);
        zFront = std::max(zFront, corners[i].z);
        zBack = std::min(zBack, corners[i].z);
    }
    // The camera looks down negative z, so the nearest usable depth is 0. If the whole shaft is
    // behind the camera, zBack stays positive, the slice depths fall short of every corner and no
    // vertices result.
    zFront = std::min(zFront, 0.0f);

    ZeScopedLock lock(mLock);
    // The block holds 256 planes; more are drawn as 256.
    const u32 planes = std::min(mNumPlane, kPlaneMax);
    // Depths divide the span into planes + 1 parts, which leaves out both ends, where the cut
    // could shrink to a point. With zBack -500, zFront -100 and three planes they are -400, -300
    // and -200.
    ZeVector4* end = mpVertexBuf;
    // From the farthest plane to the nearest.
    for (u32 i = 1; i <= planes; ++i)
        end = addSlice(end, zBack + (zFront - zBack) * f32(i) / f32(planes + 1), corners);
    const u32 vertexNum = u32(end - mpVertexBuf);
    // Also the way out for a plane count of zero, ahead of the division by `planes` further down.
    if (vertexNum == 0)
        return;
    // The effect layer is for shafts whose nearest depth is within mSwitchDistance: with 3000, a
    // zFront of -500 qualifies and -4000 does not.
    context->setKeyPassOrder(mEffectPass && zFront > -mSwitchDistance ? kLayerEffect : kLayerTransparent,
                             kOrder);
    const ZeMatrix iview = inverse(block.mView);
    context->copyMatrix(mParam[ParamIView], iview);
    context->copyMatrix(mParam[ParamProj], block.mProj);
    context->copyMatrix(mParam[ParamShaftProj], shaft);
    context->setVector(mParam[ParamShaftPos], ZeVector4(position.x, position.y, position.z, 0.0f));
    // The depth span is shared among the planes really drawn, so twice as many planes get half the
    // value each. A span of 400 with 0.5 and 128 planes gives 1.5625.
    context->setFloat(mParam[ParamDeltaAlpha], (zFront - zBack) * mDeltaAlpha / f32(planes));
    context->setFloat(mParam[ParamDecayAlpha], mDecayAlpha);
    context->setFloat(mParam[ParamNoiseIntensity], mNoiseIntensity);
    context->setFloat(mParam[ParamNoisePhase], mNoisePhase);
    context->setTexture(mParam[ParamCookieSampler],
                        mpCookieTexture ? mpCookieTexture->getTexture() : nullptr);
    context->setTexture(mParam[ParamNoiseSampler], mpNoiseTexture ? mpNoiseTexture->getTexture() : nullptr);
    // A context that already has this technique with the low 29 selection bits clear is left as it
    // is.
    if (context->getTechnique() != mTechnique || (context->getSelect() & 0x1FFFFFFF) != 0) {
        context->setTechnique(mTechnique, 0);
        context->setPass(0);
    }
    block.mDrawState = kDepthCode;
    block.mBlend = kBlendCode;
    context->setVertexDecl(mpVertexDecl);
    u32 start = 0;
    // The sliced count is known by now, so exactly that many vertices are requested; if none are
    // granted the shaft is left out of this pass.
    void* vertices = context->allocVertices(vertexNum, start);
    if (!vertices)
        return;
    std::memcpy(vertices, mpVertexBuf, vertexNum * sizeof(ZeVector4));
    // Direct3D 9 counts the list's triangles.
    context->draw(false, cTrans::TopologyTriangles, ZE_DX10 ? vertexNum : vertexNum / 3, start);
}
