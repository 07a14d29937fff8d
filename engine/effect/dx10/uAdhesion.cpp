/*
 * Keeps two fixed-capacity lists of decal parts for one target model and draws them in the main
 * and reflection passes. `reserveParts` must come first, since adding fails without storage; the
 * add methods then copy a part in, take texture references and hand out an id for `removePart`.
 * `draw` checks the target and pass, then walks the projected list beside the model's primitives
 * and sends the triangle list to the primitive batcher. The projected list stays sorted by
 * primitive number, which lets one forward cursor match it to the primitives.
 */
#include "uAdhesion.h"

#if ZE_DX10
#include "EffectPrimAdd.h"
#include "ZeMemory.h"
#include "ZeProperty.h"
#include "ZeShapes.h"
#include "cRenderLight.h"
#include "rModel.h"
#include "rShader.h"
#include "rTexture.h"
#include "sPrim.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "uModel.h"

#include <cmath>

ZE_CLASS_DEFINE(uAdhesion, cUnit, Unit)

namespace {

constexpr u32 kPlaneNum = 6;
constexpr u32 kDefaultCube = 3;

struct ParamName {
    const char* mpName;
    sShader::ParamType mType;
    u32 mCount;
};
constexpr ParamName kParamNames[uAdhesion::ParamNum] = {{"AdhesionSampler", sShader::TypeSampler, 1},
                                                        {"gCvAdhesionProj", sShader::TypeFloat4, 4},
                                                        {"gCvAdhesionDir", sShader::TypeFloat4, 1},
                                                        {"gCvAdhesionColor", sShader::TypeFloat4, 1}};

cTrans::TextureBase* deviceTexture(const rTexture* texture) {
    return texture ? texture->getTexture() : nullptr;
}

// Reorders ARGB bytes into red, green, blue, alpha from 0 to 1: 0x80FF0000 becomes 1, 0, 0 and
// about 0.5.
ZeVector4 colourVector(u32 argb) {
    return {f32(argb >> 16 & 0xFF) / 255.0f, f32(argb >> 8 & 0xFF) / 255.0f, f32(argb & 0xFF) / 255.0f,
            f32(argb >> 24) / 255.0f};
}

f32 distance(const ZeVector3& a, const ZeVector3& b) {
    const ZeVector3 d = a - b;
    return std::sqrt(dot(d, d));
}

/// The top unit of a coordinate unit's parent chain; null without a parent.
const cUnit* topParent(const uCoord& unit) {
    const cUnit* top = unit.getParent();
    // The depth limit ends the walk even if the parent links form a loop.
    for (u32 depth = 0; top && depth < 256; ++depth) {
        const auto* coord = zeCast<uCoord>(top);
        // A parent that is not a coordinate unit has no further link to follow, so it counts as
        // the top.
        if (!coord || !coord->getParent())
            break;
        top = coord->getParent();
    }
    return top;
}

}  // namespace

uAdhesion::uAdhesion() {
    setTransMode(cTrans::Block::PassMain | cTrans::Block::PassReflection | cTrans::Block::PassShadowReceive);
    sShader* shader = sShader::spInstance;
    if (!shader)
        return;
    mpShader = shader->loadPackage(kShaderPath);
    mTechnique = shader->getTechnique("tCvAdhesionPart");
    for (u32 i = 0; i < ParamNum; ++i)
        mParam[i] = shader->getParameter(kParamNames[i].mpName, kParamNames[i].mType, kParamNames[i].mCount);
    // Border addressing with a colour of 0 keeps the decal from repeating or smearing over
    // surfaces whose projected coordinates fall outside the texture.
    sShader::ParameterDesc& desc = shader->getParameterDesc(mParam[ParamSampler]);
    desc.setMinFilter(sShader::FilterLinear);
    desc.setMagFilter(sShader::FilterLinear);
    desc.setMipFilter(sShader::FilterLinear);
    desc.setAddressU(sShader::AddressBorder);
    desc.setAddressV(sShader::AddressBorder);
    desc.setBorderColor(0);
}

uAdhesion::~uAdhesion() {
    freeStorage();
    if (mpShader)
        mpShader->release();
}

void uAdhesion::registerProperties(ZePropertyList& list) {
    cUnit::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mAlphaType", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&uAdhesion::getAlphaType>,
               zePropertySetter<&uAdhesion::setAlphaType>));
    list.add(P("mLightGroupDistance", P::TypeF32, 0, this, &mLightGroupDistance));
}

void uAdhesion::move() {
    // The target is not owned, so the pointer is let go as soon as the target is no longer
    // enabled. `draw` repeats the test, as the state can change between the two calls.
    if (mpTarget && !mpTarget->isEnable())
        mpTarget = nullptr;
}

void uAdhesion::hold(Part& part) {
    for (rTexture* texture : {part.mpTexture, part.mpSecondTexture, part.mpMaskTexture}) {
        if (texture)
            texture->addRef();
    }
}

void uAdhesion::drop(Part& part) {
    // The list holds the addresses of the part's own pointers, so that `replaceRef` works on the
    // fields themselves and not on copies.
    for (rTexture** texture : {&part.mpTexture, &part.mpSecondTexture, &part.mpMaskTexture}) {
        cResource::replaceRef(*texture);
    }
}

void uAdhesion::freeStorage() {
    // The parts go first, because their texture references can only be given back while the arrays
    // still exist.
    clearParts();
    zeFreeAndClear(mpProjected);
    zeFreeAndClear(mpTriangle);
    mProjectedMax = mTriangleMax = 0;
}

bool uAdhesion::reserveParts(u32 projected, u32 triangles) {
    // The old parts are lost even when the new allocation fails, so callers must add their parts
    // again after each call.
    freeStorage();
    // The blocks come without constructed entries. An entry is written whole when it is added, so
    // only those below the current count may be read.
    if (projected > 0)
        mpProjected =
            static_cast<ProjectedPart*>(zeAlloc(ZeHeapSlot::Unit, sizeof(ProjectedPart) * projected, 16));
    if (triangles > 0)
        mpTriangle =
            static_cast<TrianglePart*>(zeAlloc(ZeHeapSlot::Unit, sizeof(TrianglePart) * triangles, 16));
    // If just one of the two blocks was obtained it is freed again; the maxima stay 0 and later
    // adds return 0.
    if ((projected > 0 && !mpProjected) || (triangles > 0 && !mpTriangle)) {
        freeStorage();
        return false;
    }
    mProjectedMax = projected;
    mTriangleMax = triangles;
    return true;
}

u32 uAdhesion::addProjectedPart(const Part& part, s32 primitive) {
    if (mProjectedNum >= mProjectedMax)
        return 0;
    // After every entry of a number not above this one: negatives first, equal numbers in order of adding.
    const s32 key = primitive < 0 ? -1 : primitive;
    // Searches from the end for the insertion place: with numbers -1, 2, 5 a new 2 passes the 5,
    // stops behind the old 2 and takes index 2.
    u32 at = mProjectedNum;
    while (at > 0 && (mpProjected[at - 1].mPrimitive < 0 ? -1 : mpProjected[at - 1].mPrimitive) > key)
        --at;
    // Copies from the top down so that no entry is overwritten before it has moved. The texture
    // pointers move along with their references, so no counts change.
    for (u32 i = mProjectedNum; i > at; --i)
        mpProjected[i] = mpProjected[i - 1];
    ProjectedPart* entry = &mpProjected[at];
    entry->mPart = part;
    entry->mPrimitive = primitive;
    // Both lists draw from this one counter, which starts at 1, so an id does not tell which list
    // its part is in and 0 can stand for failure.
    entry->mId = mNextId++;
    hold(entry->mPart);
    ++mProjectedNum;
    return entry->mId;
}

u32 uAdhesion::addTrianglePart(const TrianglePart& triangle) {
    if (mTriangleNum >= mTriangleMax)
        return 0;
    TrianglePart* entry = &mpTriangle[mTriangleNum++];
    *entry = triangle;
    // Replaces whatever id the caller's triangle carried.
    entry->mId = mNextId++;
    hold(entry->mPart);
    return entry->mId;
}

bool uAdhesion::removePart(u32 id) {
    for (u32 i = 0; id != 0 && i < mProjectedNum; ++i) {
        if (mpProjected[i].mId != id)
            continue;
        drop(mpProjected[i].mPart);
        // Closing the gap by shifting, not by swapping in the last entry, keeps the sort order
        // that `drawProjected` relies on. The stale copy left past the end is not dropped again,
        // as loops stop at the count.
        for (u32 k = i + 1; k < mProjectedNum; ++k)
            mpProjected[k - 1] = mpProjected[k];
        --mProjectedNum;
        return true;
    }
    for (u32 i = 0; id != 0 && i < mTriangleNum; ++i) {
        if (mpTriangle[i].mId != id)
            continue;
        drop(mpTriangle[i].mPart);
        // Shifting keeps the remaining triangles in the order they were added, which is also their
        // draw order.
        for (u32 k = i + 1; k < mTriangleNum; ++k)
            mpTriangle[k - 1] = mpTriangle[k];
        --mTriangleNum;
        return true;
    }
    return false;
}

void uAdhesion::clearParts() {
    for (u32 i = 0; i < mProjectedNum; ++i)
        drop(mpProjected[i].mPart);
    for (u32 i = 0; i < mTriangleNum; ++i)
        drop(mpTriangle[i].mPart);
    mProjectedNum = mTriangleNum = 0;
}

void uAdhesion::draw(cTrans* context) {
    if (!context || !mpTarget || !mpShader || (mProjectedNum == 0 && mTriangleNum == 0))
        return;
    // The transparency mode set in the constructor also names the shadow-receive pass, but nothing
    // is drawn for it here.
    const u32 pass = context->getBlock().getPassKind();
    if (pass != cTrans::Block::PassMain && pass != cTrans::Block::PassReflection)
        return;
    if (!mpTarget->isEnable()) {
        mpTarget = nullptr;
        return;
    }
    context->setKeyPassOrder(6, 0);
    if (mProjectedNum > 0)
        drawProjected(*context);
    if (mTriangleNum > 0)
        drawTriangles(*context);
}

// Visits the model's primitives in ascending order and draws the parts that cover every primitive,
// then those listed for that primitive. Hidden, disabled and culled primitives are passed over
// before any state is set for them.
void uAdhesion::drawProjected(cTrans& trans) {
    const uModel& model = *mpTarget;
    const rModel* resource = model.getModel();
    if (!resource)
        return;
    const cTrans::Block& block = trans.getBlock();
    const ZeMatrix& world = *model.uCoord::getWorldMatrix(-1);
    // Jointed models choose their detail by distance from one reference position; the others per primitive.
    const bool byDistance = model.getJointNum() > 0;
    ZeVector3 reference = world.translation();
    if (byDistance) {
        const ZeVector4& sphere = model.getBoundingSphereVector();
        reference = {sphere.x, sphere.y, sphere.z};
    }
    // A model attached to something takes the reference position of the topmost parent when that
    // has a bounding sphere, so attached models switch detail together with it.
    if (const cUnit* top = topParent(model)) {
        ZeSphere sphere;
        if (top->getBoundingSphere(sphere))
            reference = sphere.center();
    }
    u32 lodBit = 1;
    if (byDistance) {
        const f32 d = distance(block.mViewI.translation(), reference);
        // Picks one bit of the primitives' detail masks. With a near limit of 1000 and a far limit
        // of 3000, a distance of 1000 gives 1, 2000 gives 2 and 3500 gives 4.
        lodBit = d > f32(resource->getFarLod()) ? 4 : d > f32(resource->getNearLod()) ? 2 : 1;
    }
    trans.setMatrix(gCvWorld, world);
    if (byDistance) {
        const ZeVector4& size = resource->getBoxSize();
        const ZeVector4& origin = resource->getBoxOrigin();
        trans.setVector(gCvQuantPosScale, {size.x, size.y, size.z, 0.0f});
        trans.setVector(gCvQuantPosOffset, {origin.x, origin.y, origin.z, 0.0f});
    }
    trans.setModelIndexBuffer(resource->getIndexBuffer());
    sShader* shader = sShader::spInstance;
    const cModelData::Primitive* primitives = resource->getPrimitives();
    // Starts at a value meant to match no palette, so the first primitive drawn sets its object
    // table.
    u32 palette = ~0u;
    u32 cursor = 0;  // the first entry of a non-negative number not yet passed
    while (cursor < mProjectedNum && mpProjected[cursor].mPrimitive < 0)
        ++cursor;
    // The entries before this index are the negative ones, which are drawn on each primitive that
    // passes the tests below.
    const u32 everyNum = cursor;
    for (u32 i = 0; i < resource->getPrimitiveNum(); ++i) {
        const cModelData::Primitive& primitive = primitives[i];
        if (!model.isPartsDisp(primitive.mPart) || !primitive.mEnable)
            continue;
        // Only models without joints are culled per primitive, and only where a primitive has
        // bounds.
        if (!byDistance) {
            const cModelData::Bound* bound =
                primitive.mBoundNum > 0 ? resource->getPrimitiveBounds(i) : nullptr;
            if (bound) {
                const ZeVector3 centre =
                    transformPoint({bound->mSphere[0], bound->mSphere[1], bound->mSphere[2]}, world);
                bool outside = false;
                // One plane is enough to reject: with a radius of 2, a centre 3 behind the plane
                // is outside, while one 1 behind still reaches in and is drawn.
                for (u32 p = 0; p < kPlaneNum && !outside; ++p)
                    outside =
                        dot(block.mPlane[p].normal(), centre) + block.mPlane[p].dist < -bound->mSphere[3];
                if (outside)
                    continue;
            }
        }
        if (!(primitive.mLodMask & lodBit))
            continue;
        // Catches up over the entries of primitives that were skipped or already drawn. It never
        // has to go back, because the list and `i` both ascend: with entries 2, 2, 5 it waits on
        // the first 2 until `i` passes 2.
        while (cursor < mProjectedNum && mpProjected[cursor].mPrimitive < s32(i))
            ++cursor;
        const bool hasOwn = cursor < mProjectedNum && mpProjected[cursor].mPrimitive == s32(i);
        if (everyNum == 0 && !hasOwn)
            continue;
        // The table is set only when the palette changes between drawn primitives, so neighbours
        // with the same palette share it.
        if (shader && primitive.mPalette != palette) {
            palette = primitive.mPalette;
            const u32 span = model.getShaderSlot(palette);
            if (span != uModel::kNoSlot)
                shader->setObjectTable(trans, span);
        }
        for (u32 e = 0; e < everyNum; ++e)
            drawPrimitive(trans, i, mpProjected[e].mPart);
        // Runs on its own index and leaves the cursor at the first entry of this number; the
        // catch-up loop moves it on later.
        for (u32 e = cursor; e < mProjectedNum && mpProjected[e].mPrimitive == s32(i); ++e)
            drawPrimitive(trans, i, mpProjected[e].mPart);
    }
}

// Sets everything one draw needs, from the part's projection, colours and textures to the
// primitive's streams and layout. `drawProjected` must already have set the world matrix, index
// buffer and object table, which are shared between calls.
void uAdhesion::drawPrimitive(cTrans& trans, u32 index, const Part& part) {
    const rModel& resource = *mpTarget->getModel();
    const cModelData::Primitive& primitive = resource.getPrimitives()[index];
    sShader* shader = sShader::spInstance;
    trans.setMatrix(mParam[ParamProj], part.mProj);
    trans.setVector(mParam[ParamDir], {part.mDir.x, part.mDir.y, part.mDir.z, 0.0f});
    trans.setTexture(mParam[ParamSampler], deviceTexture(part.mpTexture));
    trans.setTexture(CvSamplerMaskMap, deviceTexture(part.mpMaskTexture));
    trans.setVector(mParam[ParamColor], colourVector(part.mColor));
    trans.setTexture(CvSamplerEnvironmentMap,
                     shader ? deviceTexture(shader->getSysTexture(kDefaultCube)) : nullptr);
    trans.setVector(gCvFresnelFactor, {part.mFresnelX, part.mFresnelY, f32(part.mFresnelZ), part.mFresnelW});
    trans.setFloat(gCvEnvMapFactor, part.mEnvFactor);
    // A material index beyond the model's materials falls back to variant 0 instead of reading
    // past the array.
    const u32 variant = primitive.mMaterial < resource.getMaterialNum()
                            ? resource.getMaterials()[primitive.mMaterial].mPipelineWord & 0xF
                            : 0;
    // Variants step by 1, alpha types by 7 and a mask adds 14: alpha type 1 with variant 3 and a
    // mask gives 7 + 3 + 14 = 24.
    const u32 combination = 7 * mAlphaType + variant + (part.mpMaskTexture ? 14 : 0);
    trans.setVertexDecl(shader ? shader->getDecl(primitive.mDrawDecl) : nullptr);
    for (u32 stream = 0; stream < 2; ++stream)
        trans.setModelStream(stream, resource.getVertexBuffer(stream), primitive.mVertexOffset[stream],
                             primitive.mStride[stream]);
    trans.setTechnique(mTechnique, combination);
    trans.setPass(0);
    trans.getBlock().mBlend = kBlend;
    trans.getBlock().mDrawState = kRaster;
    rModel::drawStrip(trans, primitive, primitive);
}

// Draws the triangle parts whose model part is shown, each corner carried into world space by the target's
// matrix and given UVs by the part's projection. A new light record is placed whenever a triangle's first
// corner lies farther than `mLightGroupDistance` from the last one, so nearby triangles share one.
void uAdhesion::drawTriangles(cTrans& trans) {
    sPrim* prim = sPrim::spInstance;
    if (!prim)
        return;
    const uModel& model = *mpTarget;
    const ZeMatrix& world = *model.uCoord::getWorldMatrix(-1);
    sPrim::Batch& batch = *prim->begin(&trans, 5, this);
    ZeVector3 lightAt;
    // Remembers the position even when no record could be allocated; the batch then gets a zero
    // option word in place of the light's address.
    auto placeLight = [&](const ZeVector3& at) {
        lightAt = at;
        auto* light = static_cast<cRenderLight::Record*>(trans.allocData(16, 16));
        if (light)
            *light = {at.x, at.y, at.z, model.mLightGroup};
        batch.setOptionWords(reinterpret_cast<uintptr_t>(light), 0);
    };
    // Gives the batch a light before the first triangle, which may lie too near the origin to
    // cause one of its own.
    placeLight({0.0f, 0.0f, 0.0f});
    for (u32 t = 0; t < mTriangleNum; ++t) {
        const TrianglePart& entry = mpTriangle[t];
        if (entry.mPartNo >= 0 && !model.isPartsDisp(u32(entry.mPartNo)))
            continue;
        const Part& part = entry.mPart;
        batch.setTextureSet(prim->getTextureSetId(part.mpTexture, part.mpSecondTexture, part.mpMaskTexture));
        EffectPrimVertex corner[3];
        for (u32 c = 0; c < 3; ++c) {
            const ZeVector3& p = entry.mCorner[c];
            const ZeMatrix& m = part.mProj;
            // The corner is projected in model space, before the world matrix applies, so a decal
            // stays put when the model moves. The depth column is left out because only x, y and w
            // feed the UVs.
            const f32 x = p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0];
            const f32 y = p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1];
            const f32 w = p.x * m.m[0][3] + p.y * m.m[1][3] + p.z * m.m[2][3] + m.m[3][3];
            corner[c] = {};
            corner[c].mPos = transformPoint(p, world);
            corner[c].mColor = part.mColor;
            corner[c].mWord = 256;
            // The projected 0 to 1 range is mapped into the part's rectangle: with left 0.25 and
            // right 0.75, a projected 0.5 lands on 0.5 and a 0 on 0.25.
            corner[c].mU = part.mUV[0] + (part.mUV[2] - part.mUV[0]) * (x / w);
            corner[c].mV = part.mUV[1] + (part.mUV[3] - part.mUV[1]) * (y / w);
            corner[c].mNormal = entry.mNormal;
            corner[c].mTangent = entry.mTangent;
        }
        // Measured from the last light, not the last triangle: at a limit of 100, first corners at
        // 0, 90 and 180 on one axis share the first light for 0 and 90, and 180 places a new one.
        if (distance(corner[0].mPos, lightAt) > mLightGroupDistance)
            placeLight(corner[0].mPos);
        // The two-texture header needs both the flag and a second texture; the flag alone falls
        // back to one.
        const u32 header = part.mTwoTextures && part.mpSecondTexture ? kHeaderTwoTextures : kHeaderOneTexture;
        effectAddLitTriangle(batch, &corner[0], &corner[1], &corner[2], 0, 0, header, -1);
    }
}
#endif
