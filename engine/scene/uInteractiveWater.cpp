/*
 * Simulates waves on a square sheet of water in texture maps and draws it with refracted and
 * mirrored views of the scene. In each frame move comes first: it builds the world matrix and
 * bounds and queues quads and drop triangles in a plain memory buffer, noting where each begins.
 * draw then replays that queue as a simulation sub-scene, renders the two mirror maps through
 * drawMirror and shades the grid from the results. The technique, sampler and parameter handles
 * are static, shared by the instances and fetched again by each constructor.
 */
#include "uInteractiveWater.h"

#include "ZeMemory.h"
#include "ZeProperty.h"
#include "cRenderRelease.h"
#include "cTransBuffer.h"
#include "cTransTexture.h"
#include "cTransVertexDecl.h"
#include "cVertexWord.h"
#include "rShader.h"
#include "rTexture.h"
#include "sCamera.h"
#include "sMain.h"
#include "sRender.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "sUnit.h"
#include "uCamera.h"
#include "uFilter.h"

#include <cfloat>
#include <cmath>
#include <cstdlib>

ZE_CLASS_DEFINE(uInteractiveWater, uWater, Unit)

u32 uInteractiveWater::sTechnique[uInteractiveWater::TechNum];
u32 uInteractiveWater::sSampler[uInteractiveWater::SamplerNum];
u32 uInteractiveWater::sParam[uInteractiveWater::ParamNum];

namespace {

using VW = cVertexWord;
#if ZE_DX10
constexpr u32 kR32 = 41;
constexpr u32 kRGBA8 = 28;
#else
constexpr u32 kR32 = 114;   // D3DFMT_R32F
constexpr u32 kRGBA8 = 21;  // D3DFMT_A8R8G8B8
#endif
/// A draw's count: vertices, or on Direct3D 9 the primitives of a strip or a list of them.
constexpr u32 stripCount(u32 vertices) { return ZE_DX10 ? vertices : vertices - 2; }
// On Direct3D 9 a quad's strip of 4 vertices counts 2 primitives, and a drop's list of 6 vertices
// also counts 2.
constexpr u32 listCount(u32 vertices) { return ZE_DX10 ? vertices : vertices / 3; }
constexpr u32 kTargetFlags = cTrans::Element::FlagRenderTarget;
// The offsets follow the order in which addQuad fills a StripVertex: the position at byte 0, then
// the texture coordinates at byte 12, after three floats.
constexpr u32 kSimDecl[] = {VW::makeWord(0, 0, 3, VW::SemanticPosition, 0),
                            VW::makeWord(0, 12, 2, VW::SemanticTexCoord, 0), 0};
// The position takes 12 bytes, the packed weight 4 and the texture coordinates 8, so a vertex is
// 24 bytes. drawSurface passes sizeof(SurfaceVertex) as the stride, so the struct and this list
// must change together.
constexpr u32 kSurfaceDecl[] = {VW::makeWord(0, 0, 3, VW::SemanticPosition, 0),
                                VW::makeWord(0, 12, 19, VW::SemanticColor, 0),
                                VW::makeWord(0, 16, 2, VW::SemanticTexCoord, 0), 0};
// 129 x 129 vertices of 24 bytes: 16641 x 24 = 399384.
constexpr u32 kSurfaceVertexBytes = 399384;
// 128 rows of 260 two-byte indices: 33280 x 2 = 66560. A change of kMeshSide must be carried into
// both sizes, or the fill functions write past the buffers.
constexpr u32 kSurfaceIndexBytes = 66560;
constexpr u32 kSimRaster = 0x07C842A0;
constexpr u32 kDropBlend = 0x02A20625;
constexpr u32 kSurfaceRaster = 0x07C802A7;

// The constructor uses one index to read a name here and to store its handle, so these tables must
// keep the order of their enums.
constexpr const char* kTechniqueNames[uInteractiveWater::TechNum] = {
    "tCvInteractiveWaterUpdateHMap",  "tCvInteractiveWaterUpdateVMap",  "tCvInteractiveWaterUpdateNormalMap",
    "tCvInteractiveWaterModifyHVMap", "tCvInteractiveWaterModifyEFMap", "tCvInteractiveWaterClearMap",
    "tCvInteractiveWaterGeometory"};
constexpr const char* kSamplerNames[uInteractiveWater::SamplerNum] = {
    "SamplerHMap",      "SamplerHMapFilter",      "SamplerVMap",
    "SamplerNormalMap", "SamplerNormalMapFilter", "SamplerModifyMap",
    "SamplerMaskMap",   "SamplerReflectionMap",   "SamplerRefractionMap",
    "SamplerDepthMap"};
constexpr const char* kInteractiveWaterParams[uInteractiveWater::ParamNum] = {
    "CvInteractiveWaterSpringConstant", "CvInteractiveWaterDamping",     "CvInteractiveWaterMaxAmplitude",
    "CvInteractiveWaterMaxVelocity",    "CvInteractiveWaterMeshMapSize", "CvInteractiveWaterReflectScale",
    "CvInteractiveWaterRefractScale",   "CvInteractiveWaterNear",        "CvInteractiveWaterFar",
    "CvInteractiveWaterFogFar",         "CvInteractiveWaterBias",        "CvInteractiveWaterMeshSize",
    "CvInteractiveWaterColor"};

// The side has to equal kMapSize, because setTarget sets a viewport of that size on these maps
// just as on the temporaries.
cTrans::Texture* mapTarget(u32 format) { return new cTrans::Texture(512, 512, 1, format, kTargetFlags, 0); }

/// The renderer's device resets so far; Direct3D 10 keeps its buffers through them.
u32 resetCount() {
#if ZE_DX10
    // A constant count never differs from the one the constructor stored, so draw keeps the mesh
    // built there.
    return 0;
#else
    const sRender* render = sRender::spInstance;
    return render ? render->getResetCount() : 0;
#endif
}

}  // namespace

// Compares squares, which spares a square root. Spheres that only touch do not overlap: radii 1
// and 2 with centres 3 apart give 9 > 9, which is false.
bool overlapSphereSphere(const ZeSphere& a, const ZeSphere& b) {
    const f32 r = a.r + b.r;
    return r * r > lengthSq(a.center() - b.center());
}

// Takes the simulation's map targets (heights and velocities with their temporaries, forces, normals,
// reflection, refraction, depth), its techniques and samplers, and the dynamic surface mesh.
uInteractiveWater::uInteractiveWater() {
    // Either system may be missing, in which case its part of the setup is skipped; draw tests the
    // shader, maps and buffers before it uses them.
    sShader* shader = sShader::spInstance;
    sRender* render = sRender::spInstance;
    if (shader)
        mpShader = shader->loadPackage(kShaderPath);
    if (render) {
        mpHeightTexture = mapTarget(kR32);
        mpVelocityTexture = mapTarget(kR32);
        // The temporaries carry nothing from one frame to the next: drawUpdate clears and fills
        // both before it reads them, within the same sub-scene.
        mpHeightTempTexture =
            render->getTempTexture(sClassRecord.getName(), "IW Height Temp", kMapSize, kMapSize, kR32, 0);
        mpVelocityTempTexture =
            render->getTempTexture(sClassRecord.getName(), "IW Velocity Temp", kMapSize, kMapSize, kR32, 0);
        mpForceTexture = mapTarget(kRGBA8);
        mpNormalTexture = mapTarget(kRGBA8);
        mpReflectionTexture = mapTarget(kRGBA8);
        mpRefractionTexture = mapTarget(kRGBA8);
        mpDepthTexture = mapTarget(kR32);
    }
    mpMaskTexture = uFilter::loadTexture("system\\texture\\NullBlack");
    mpExternalForceTexture = uFilter::loadTexture("system\\texture\\InteractiveWaterDefaultForce");
    if (shader) {
        for (u32 i = 0; i < TechNum; ++i)
            sTechnique[i] = shader->getTechnique(kTechniqueNames[i]);
        // Clamped addressing makes a read beyond a map's border repeat the edge texel. With
        // wrapping, waves at one side would pick up values from the opposite side.
        for (u32 i = 0; i < SamplerNum; ++i) {
            sSampler[i] = shader->getParameter(kSamplerNames[i], sShader::TypeSampler, 1);
            sShader::ParameterDesc& desc = shader->getParameterDesc(sSampler[i]);
            desc.setAddressU(sShader::AddressClamp);
            desc.setAddressV(sShader::AddressClamp);
            // These are samplers that drawSurface reads. The height map is bound under two names,
            // SamplerHMap for the simulation steps and SamplerHMapFilter for the surface, so that
            // only the surface asks for linear filtering.
            const bool filtered = i == SamplerHMapFilter || i == SamplerNormalMapFilter ||
                                  i == SamplerReflectionMap || i == SamplerRefractionMap;
            if (filtered) {
                desc.setMinFilter(sShader::FilterLinear);
                desc.setMagFilter(sShader::FilterLinear);
                desc.setMipFilter(sShader::FilterLinear);
            }
        }
        // The entries from ParamMeshSize on are vectors and those before it single floats, so a
        // new float parameter belongs ahead of ParamMeshSize in both the enum and the name table.
        for (u32 i = 0; i < ParamNum; ++i)
            sParam[i] = shader->getParameter(
                kInteractiveWaterParams[i], i >= ParamMeshSize ? sShader::TypeFloat4 : sShader::TypeFloat, 1);
    }
    if (render)
        mpSimVertexDecl = render->getVertexDecl(kSimDecl);
    // The queue needs room for seven quads, 28 vertices, plus six vertices for each of up to
    // kDropMax drops; addQuad and move rely on this size when they write.
    mpStripBuffer = static_cast<StripVertex*>(zeAlloc(ZeHeapSlot::Unit, kStripBytes, 32));
    if (render) {
        mpSurfaceVertexBuffer = new cTrans::VertexBuffer();
        if (mpSurfaceVertexBuffer)
            mpSurfaceVertexBuffer->create(kSurfaceVertexBytes,
                                          cTrans::Element::FlagWriteOnly | cTrans::Element::FlagDynamic);
        mpSurfaceIndexBuffer = new cTrans::IndexBuffer();
        if (mpSurfaceIndexBuffer)
            mpSurfaceIndexBuffer->create(kSurfaceIndexBytes,
                                         cTrans::Element::FlagWriteOnly | cTrans::Element::FlagDynamic);
        mpSurfaceVertexDecl = render->getVertexDecl(kSurfaceDecl);
        buildSurfaceMesh();
        // Notes the reset count under which the mesh was filled; draw fills it again once the
        // count has moved on.
        mMeshResetCount = resetCount();
    }
    mpDrops = static_cast<Drop*>(zeAlloc(ZeHeapSlot::Unit, kDropMax * sizeof(Drop), 32));
}

uInteractiveWater::~uInteractiveWater() {
    zeFree(mpStripBuffer);
    zeFree(mpDrops);
    // The two plain memory arrays are freed above this test so that they go back with or without a
    // renderer; the elements below are handed to the renderer and need it to exist.
    if (!sRender::spInstance)
        return;
    if (mpShader)
        mpShader->release();
    for (cTrans::Texture** texture : {&mpHeightTexture, &mpVelocityTexture, &mpHeightTempTexture,
                                      &mpVelocityTempTexture, &mpForceTexture, &mpNormalTexture})
        releaseElementToRenderer(*texture);
    uFilter::releaseTexture(mpMaskTexture);
    for (cTrans::Texture** texture : {&mpReflectionTexture, &mpRefractionTexture, &mpDepthTexture})
        releaseElementToRenderer(*texture);
    uFilter::releaseTexture(mpExternalForceTexture);
    releaseElementToRenderer(mpSimVertexDecl);
    releaseElementToRenderer(mpSurfaceVertexDecl);
    releaseElementToRenderer(mpSurfaceVertexBuffer);
    releaseElementToRenderer(mpSurfaceIndexBuffer);
}

void uInteractiveWater::registerProperties(ZePropertyList& list) {
    uWater::registerProperties(list);
    using P = ZeProperty;
    using U = uInteractiveWater;
    constexpr u16 kCoord = P::FlagKind0 | P::FlagKind2;
    auto f32Entry = [&](const char* name, f32* field) { list.add(P(name, P::TypeF32, 0, this, field)); };
    list.addGroup(this, "Coord");
    list.add(P("mPos", P::TypeVector3, kCoord, this, &mPos));
    // The angle has no field of its own: reading derives it from mQuat and writing replaces mQuat,
    // so both entries describe one orientation.
    list.add(P("mAngle", P::TypeVector3, P::FlagNoWrite, this, zePropertyGetter<&U::getAngle>,
               zePropertySetter<&U::setAngle>));
    list.add(P("mScale", P::TypeVector3, kCoord, this, &mScale));
    list.add(P("mQuat", P::TypeQuaternion, kCoord, this, &mQuat));
    list.addGroupEnd(this);
    list.addGroup(this, "InteractiveWater");
    f32Entry("mUpdateLimitDistance", &mUpdateLimitDistance);
    f32Entry("mFar", &mFar);
    f32Entry("mSpringK", &mSpringK);
    f32Entry("mDamping", &mDamping);
    list.add(P("mFresnel", P::TypeVector4, 0, this, &mFresnel));
    f32Entry("mReflectScale", &mReflectScale);
    f32Entry("mRefractScale", &mRefractScale);
    f32Entry("mWaterMapScale", &mWaterMapScale);
    list.add(P("mWaterColor", P::TypeVector4, 0, this, &mWaterColor));
    f32Entry("mWaterFogFar", &mWaterFogFar);
    list.add(P("mFlow", P::TypeVector4, 0, this, &mFlow));
    uFilter::addResource(list, this, "mpMaskTexture", &mpMaskTexture);
    uFilter::addResource(list, this, "mpExternalForceTexture", &mpExternalForceTexture);
    list.addGroupEnd(this);
    list.addGroup(this, "Weather");
    list.add(P("mDestinyOfRain", P::TypeU32, 0, this, &mDestinyOfRain));
    f32Entry("mWaveHeight", &mWaveHeight);
    list.addGroupEnd(this);
}

ZeVector3 uInteractiveWater::getAngle() const { return quatToMatrix(mQuat).getEulerZXY(); }

// Uses the same ZXY order as getAngle; if only one of them changed, writing back an angle just
// read would turn the surface. Whole extra turns are lost, since the quaternion keeps only the
// orientation.
void uInteractiveWater::setAngle(ZeVector3 angle) {
    ZeMatrix rotation;
    rotation.setRotationZXY(angle);
    mQuat = setQuatFromAngle(rotation);
}

ZeQuaternion uInteractiveWater::setQuatFromAngle(const ZeMatrix& rotation) { return matrixToQuat(rotation); }

// Full weight up to 0.5, then a straight fall to zero at 0.875, the slope being 1 / 0.375. At
// 0.6875 the result is 1 - 0.1875 x 2.6666667, or one half.
f32 uInteractiveWater::borderFade(f32 a) {
    if (a <= 0.5f)
        return 1.0f;
    return a <= 0.875f ? 1.0f - (a - 0.5f) * 2.6666667f : 0.0f;
}

void uInteractiveWater::fillSurfaceVertices(SurfaceVertex* vertices) {
    for (u32 r = 0; r < kMeshSide; ++r) {
        for (u32 c = 0; c < kMeshSide; ++c) {
            // Column 0 gives -1, column 64 gives 0 and column 128 gives 1; scaled by 1000 below,
            // these are the same extents whose corners move uses for the bounds.
            const f32 x = f32(c) / 64.0f - 1.0f, z = f32(r) / 64.0f - 1.0f;
            // The two fades multiply, so the weight reaches zero before any of the four edges. At
            // column 108 and row 64, x is 0.6875 and z is 0, giving 127.5, which is stored as 128
            // on Direct3D 9 and as 127 on Direct3D 10.
            const f32 weight = borderFade(std::fabs(x)) * borderFade(std::fabs(z)) * 255.0f;
            // Direct3D 9 takes the nearest byte; the other program truncates.
            const u32 w = ZE_DX10 ? u32(weight) : u32(weight + 0.5f);
            // The multiplication copies the weight into all four colour bytes, 128 becoming
            // 0x80808080, so the channel order does not matter. It cannot carry between bytes
            // because the weight is at most 255.
            vertices[r * kMeshSide + c] = {x * 1000.0f,     0.0f,           z * 1000.0f, w * 0x01010101u,
                                           f32(c) / 128.0f, f32(r) / 128.0f};
        }
    }
}

// Joins all rows into one strip. Row 0 runs 0, 129, 1, 130 up to 128, 257, then adds 257 and 129;
// row 1 starts with 129 again. The repeated indices form triangles without area, which draw
// nothing while the strip returns to the left side. Each row writes 260 indices, an even number,
// so the winding stays the same from row to row. The highest index, 16640, fits in 16 bits.
void uInteractiveWater::fillSurfaceIndices(u16* out) {
    for (u32 r = 0; r + 1 < kMeshSide; ++r) {
        for (u32 c = 0; c < kMeshSide; ++c) {
            *out++ = u16(r * kMeshSide + c);
            *out++ = u16((r + 1) * kMeshSide + c);
        }
        *out++ = u16((r + 1) * kMeshSide + 128);
        *out++ = u16((r + 1) * kMeshSide);
    }
}

// Runs from the constructor and again from draw after a device reset. It rewrites both buffers in
// full; a buffer that cannot be locked is passed over.
void uInteractiveWater::buildSurfaceMesh() {
    if (!mpSurfaceVertexBuffer || !mpSurfaceIndexBuffer)
        return;
    if (auto* vertices = static_cast<SurfaceVertex*>(mpSurfaceVertexBuffer->lock())) {
        fillSurfaceVertices(vertices);
        mpSurfaceVertexBuffer->unlock();
    }
    if (auto* indices = static_cast<u16*>(mpSurfaceIndexBuffer->lock())) {
        fillSurfaceIndices(indices);
        mpSurfaceIndexBuffer->unlock();
    }
}

// Queues a quad of half size 1 around (cx, cy) in target space, where each axis runs from -1 to 1,
// so (0, 0) covers the whole map. The returned index is what drawStrip needs to find the four
// vertices, and it holds only until the next move empties the queue.
u32 uInteractiveWater::addQuad(f32 cx, f32 cy) {
    const u32 first = mStripVertexNum;
    const StripVertex quad[4] = {{cx - 1, cy + 1, 0, 0, 0},
                                 {cx + 1, cy + 1, 0, 1, 0},
                                 {cx - 1, cy - 1, 0, 0, 1},
                                 {cx + 1, cy - 1, 0, 1, 1}};
    for (const StripVertex& v : quad)
        mpStripBuffer[mStripVertexNum++] = v;
    return first;
}

// A drop beyond kDropMax is left out silently, so the order of the calls decides which ones
// survive.
void uInteractiveWater::addDrop(const Drop& drop) {
    if (mDropNum < kDropMax)
        mpDrops[mDropNum++] = drop;
}

void uInteractiveWater::addRainDrops() {
    for (u32 i = 0; i < mDestinyOfRain; ++i) {
        // Drops land on a lattice of 256 x 256 points: 0 gives -1 and 255 gives 0.9921875, so the
        // upper edge itself is never hit.
        const s32 r1 = std::rand() % 256;
        const s32 r2 = std::rand() % 256;
        addDrop({f32(r1) / 128.0f - 1.0f, f32(r2) / 128.0f - 1.0f, 0.001f, 0.2f});
    }
}

// Adds 32 drops a frame when it is on, eight along each edge, whose values swing between plus and
// minus mWaveHeight. A height that is zero, negative or not a number adds none.
void uInteractiveWater::addEdgeWaves() {
    if (!(mWaveHeight > 0.0f))
        return;
    u32 k = 0;
    for (u32 i = 0; i < 8; ++i) {
        const u32 period = 32 + k;
        // The phase makes about one full turn in a period. With a period of 32, frame 8 gives 8 x
        // pi / 16, a quarter turn, where the sine peaks.
        const f32 phase = f32(mFrameCounter % period) * 3.1415925f / f32(period >> 1);
        // The eight points run from -1 to 0.75 in steps of 0.25. With a half size of 0.1,
        // neighbours on an edge do not overlap.
        const f32 t = f32(i) * 0.125f * 2.0f - 1.0f;
        addDrop({t, 0.99f, 0.1f, std::sin(phase) * mWaveHeight});
        addDrop({0.99f, t, 0.1f, std::sin(phase + 13.0f) * mWaveHeight});
        addDrop({t, -0.99f, 0.1f, std::sin(phase + 26.0f) * mWaveHeight});
        addDrop({-0.99f, t, 0.1f, std::sin(phase + 39.0f) * mWaveHeight});
        // The mask wraps the unsigned subtraction into 0 to 127, so k runs 0, 81, 34, 115, 68, 21,
        // 102, 55 and the periods are 32, 113, 66, 147, 100, 53, 134 and 87. Points next to each
        // other therefore drift out of step.
        k = (k - 47) & 127;
    }
}

// Each frame: the world matrix and bounds of the 2000 x 2000 surface (scaled in x and z), then the
// quads and drop triangles the simulation passes of this frame draw. The first frame queues only the two
// quads that clear the height and velocity maps.
void uInteractiveWater::move() {
    ZeMatrix scale = ZeMatrix::identity();
    // mScale.y stays out of the matrix, since the mesh is flat; drawUpdate uses it for the
    // amplitude and velocity limits. This also leaves row 1 an unscaled rotation axis, which
    // drawMirror and draw use as the surface normal.
    scale.m[0][0] = mScale.x;
    scale.m[2][2] = mScale.z;
    mWorldMatrix = scale * quatToMatrix(mQuat);
    mWorldMatrix.setRow(3, mPos, 1.0f);
    // Starting with the limits reversed lets the first corner set both of them. Only the flat
    // sheet is measured; the height of the waves is not added.
    mBoundsMin = {FLT_MAX, FLT_MAX, FLT_MAX};
    mBoundsMax = {-FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (f32 x : {-1000.0f, 1000.0f}) {
        for (f32 z : {-1000.0f, 1000.0f}) {
            const ZeVector3 p = transformPoint({x, 0.0f, z}, mWorldMatrix);
            mBoundsMin = {std::fmin(mBoundsMin.x, p.x), std::fmin(mBoundsMin.y, p.y),
                          std::fmin(mBoundsMin.z, p.z)};
            mBoundsMax = {std::fmax(mBoundsMax.x, p.x), std::fmax(mBoundsMax.y, p.y),
                          std::fmax(mBoundsMax.z, p.z)};
        }
    }
    // A flat surface still gets a box of some thickness.
    for (u32 axis = 0; axis < 3; ++axis) {
        // Unrotated water at height 5 has a y range of 5 to 5, which becomes 4.99 to 5.
        if (mBoundsMax[axis] - mBoundsMin[axis] < 0.01f)
            mBoundsMin[axis] -= 0.01f;
    }
    mFrameCounter = (mFrameCounter + 1) & 0xFFFF;
    // Leaving here keeps mIsReady at 0, and draw does nothing while it is 0, so a missing array
    // also stops the drawing.
    if (!mpStripBuffer || !mpDrops)
        return;
    mStripVertexNum = 0;
    if (mIsReady == 0) {
        // drawInit takes these two quads by the fixed positions 0 and 4, so nothing may be queued
        // ahead of them.
        addQuad(0.0f, 0.0f);
        addQuad(0.0f, 0.0f);
        mIsInitPending = true;
        mIsReady = 1;
        return;
    }
    mIsInitPending = false;
    mHeightClear = addQuad(0.0f, 0.0f);
    // Shifting the quad by the flow moves the map's contents. A flow of 0.1 in x moves them by 0.1
    // x 256 = 25.6 texels and leaves a band of that width uncovered, which the clearing quad
    // before it has already filled.
    mHeightFlow = addQuad(mFlow.x, mFlow.y);
    mVelocityClear = addQuad(0.0f, 0.0f);
    mVelocityFlow = addQuad(mFlow.x, mFlow.y);
    mDropNum = 0;
    // Rain takes its places first; if the list fills up, the edge waves are what is left out.
    addRainDrops();
    addEdgeWaves();
    // Each drop is a quad of two triangles around its point, of half size `mHalf`.
    mIsDropPending = mDropNum > 0;
    mDropFirst = mStripVertexNum;
    // Five drops make 10 triangles, for which drawUpdate copies 30 vertices starting at
    // mDropFirst.
    mDropTriangleNum = 2 * mDropNum;
    for (u32 i = 0; i < mDropNum; ++i) {
        const Drop& d = mpDrops[i];
        const f32 x = d.mX, y = d.mY, h = d.mHalf, v = d.mValue;
        // The drop's value travels in the third position component, which is zero for the quads of
        // addQuad. The texture coordinates spread the force texture once over each drop.
        const StripVertex quad[6] = {{x - h, y + h, v, 0, 0}, {x + h, y + h, v, 1, 0},
                                     {x - h, y - h, v, 0, 1}, {x + h, y + h, v, 1, 0},
                                     {x - h, y - h, v, 0, 1}, {x + h, y - h, v, 1, 1}};
        for (const StripVertex& vertex : quad)
            mpStripBuffer[mStripVertexNum++] = vertex;
    }
    mHeightUpdate = addQuad(0.0f, 0.0f);
    mVelocityUpdate = addQuad(0.0f, 0.0f);
    mNormalUpdate = addQuad(0.0f, 0.0f);
}

void uInteractiveWater::setTarget(cTrans& trans, cTrans::TextureBase* target) {
    trans.setRenderTarget(target, nullptr, 0, 0, 0, -1, -1);
    trans.setViewport({0, 0, s32(kMapSize), s32(kMapSize)});
}

// Copies the four queued vertices starting at `first` into vertex memory of the context, so the
// next move can refill the queue without disturbing this draw. If no memory is handed out, the
// pass is left out.
void uInteractiveWater::drawStrip(cTrans& trans, u32 technique, u32 first) const {
    trans.setVertexDecl(mpSimVertexDecl);
    trans.setTechnique(technique, 0);
    cTrans::Block& block = trans.getBlock();
    block.mBlend = uFilter::kBlendOff;
    block.mDrawState = kSimRaster;
    u32 start = 0;
    if (auto* vertices = static_cast<StripVertex*>(trans.allocVertices(4, start))) {
        for (u32 i = 0; i < 4; ++i)
            vertices[i] = mpStripBuffer[first + i];
        trans.draw(false, cTrans::TopologyTriangleStrip, stripCount(4), start);
    }
}

// Clears the height and velocity maps once, before the first simulation step reads them as its
// previous state.
void uInteractiveWater::drawInit(cTrans& trans, u32 number) const {
    if (!trans.beginSubScene(number, cTrans::Block::PassMain, "IWaterInit", uFilter::kWhite))
        return;
    trans.setKeyPassOrder(0, kOrder);
    setTarget(trans, mpHeightTexture);
    drawStrip(trans, sTechnique[TechClearMap], 0);
    setTarget(trans, mpVelocityTexture);
    drawStrip(trans, sTechnique[TechClearMap], 4);
    trans.endSubScene();
}

// One simulation step, in the order of the quads `move` queued: the height and velocity maps are moved by
// the flow into the temporaries, the drops are drawn into the force map, then new heights, velocities and
// normals are computed from them.
void uInteractiveWater::drawUpdate(cTrans& trans, u32 number) const {
    if (!trans.beginSubScene(number, cTrans::Block::PassMain, "IWaterUpdate", uFilter::kWhite))
        return;
    trans.setKeyPassOrder(0, kOrder);
    trans.setFloat(sParam[ParamSpringConstant], mSpringK);
    trans.setFloat(sParam[ParamDamping], mDamping);
    trans.setFloat(sParam[ParamMaxAmplitude], mScale.y * 512.0f);
    trans.setFloat(sParam[ParamMaxVelocity], mScale.y * 512.0f);
    // These are half extents: the mesh spans 2000 units before scaling, so a scale of 1 passes
    // 1000.
    trans.setVector(sParam[ParamMeshSize], {mScale.x * 1000.0f, mScale.z * 1000.0f, 0.0f, 0.0f});
    trans.setFloat(sParam[ParamMeshMapSize], 512.0f);

    // A texture should not be read while it is the render target, so the old maps are first copied
    // to the temporaries, which then serve as the input for writing the maps anew.
    setTarget(trans, mpHeightTempTexture);
    drawStrip(trans, sTechnique[TechClearMap], mHeightClear);
    trans.setTexture(sSampler[SamplerModifyMap], mpHeightTexture);
    drawStrip(trans, sTechnique[TechModifyHVMap], mHeightFlow);
    setTarget(trans, mpVelocityTempTexture);
    drawStrip(trans, sTechnique[TechClearMap], mVelocityClear);
    trans.setTexture(sSampler[SamplerModifyMap], mpVelocityTexture);
    drawStrip(trans, sTechnique[TechModifyHVMap], mVelocityFlow);

    // The force map starts black each step.
    setTarget(trans, mpForceTexture);
    trans.addClear(nullptr, cTrans::ClearColour, 0xFF000000, 1.0f, 0);
    if (mIsDropPending) {
        trans.setVertexDecl(mpSimVertexDecl);
        trans.setTechnique(sTechnique[TechModifyEFMap], 0);
        trans.setTexture(sSampler[SamplerModifyMap],
                         mpExternalForceTexture ? mpExternalForceTexture->getTexture() : nullptr);
        cTrans::Block& block = trans.getBlock();
        block.mBlend = kDropBlend;
        block.mDrawState = kSimRaster;
        // Three vertices for each triangle; listCount turns the number into primitives where
        // Direct3D 9 wants them.
        const u32 count = mDropTriangleNum * 3;
        u32 start = 0;
        if (auto* vertices = static_cast<StripVertex*>(trans.allocVertices(count, start))) {
            for (u32 i = 0; i < count; ++i)
                vertices[i] = mpStripBuffer[mDropFirst + i];
            trans.draw(false, cTrans::TopologyTriangles, listCount(count), start);
        }
    }

    // The velocity update reads the new heights; the normals read them too.
    trans.setTexture(sSampler[SamplerHMap], mpHeightTempTexture);
    trans.setTexture(sSampler[SamplerVMap], mpVelocityTempTexture);
    trans.setTexture(sSampler[SamplerModifyMap], mpForceTexture);
    // The mask is used without a null test here and in drawSurface because draw has already
    // returned if there is none.
    trans.setTexture(sSampler[SamplerMaskMap], mpMaskTexture->getTexture());
    setTarget(trans, mpHeightTexture);
    drawStrip(trans, sTechnique[TechUpdateHMap], mHeightUpdate);
    trans.setTexture(sSampler[SamplerHMap], mpHeightTexture);
    // The velocities still come from the temporary, because the velocity map itself is the target
    // of this pass.
    trans.setTexture(sSampler[SamplerVMap], mpVelocityTempTexture);
    trans.setTexture(sSampler[SamplerModifyMap], mpForceTexture);
    setTarget(trans, mpVelocityTexture);
    drawStrip(trans, sTechnique[TechUpdateVMap], mVelocityUpdate);
    trans.setTexture(sSampler[SamplerHMap], mpHeightTexture);
    setTarget(trans, mpNormalTexture);
    drawStrip(trans, sTechnique[TechUpdateNormalMap], mNormalUpdate);
    trans.endSubScene();
}

/// The six culling planes of the part of the view that the surface covers.
void uInteractiveWater::cutFrustum(cTrans& trans, const ZeMatrix& frustumViewProj, const ZeMatrix& farView,
                                   const ZeMatrix& proj, f32 nearPlane, f32 farPlane) const {
    // Projects the four corners of the surface to find the part of the screen it covers, then
    // turns that box, cut off at a chosen depth, back into world space. The scene pass that
    // follows can then skip units outside it.
    const ZeMatrix m = mWorldMatrix * frustumViewProj;
    const ZeMatrix inv = inverse(frustumViewProj);
    // This is far / (far - near), the depth that projected points approach with distance but do
    // not reach. A point behind the eye comes out above it: with near 1 and far 1001 the limit is
    // 1.001, a point 10 ahead gives 0.9009 and one 10 behind gives 1.1011.
    const f32 t = (-1.0f / (nearPlane - farPlane)) * farPlane;
    ZeVector3 lo(1.0f, 1.0f, 1.0f), hi(-1.0f, -1.0f, 0.0f);
    constexpr f32 kCorner[4][2] = {{1000, 1000}, {-1000, 1000}, {1000, -1000}, {-1000, -1000}};
    for (const auto& corner : kCorner) {
        const ZeVector4 q = transformVector4({corner[0], 0.0f, corner[1], 1.0f}, m);
        const ZeVector3 p(q.x / q.w, q.y / q.w, q.z / q.w);
        // For a corner behind the eye the divided x and y are meaningless, so the box opens to the
        // whole screen from the near plane on. The negated test also catches a value that is not a
        // number.
        if (!(p.z < t)) {
            lo = {-1.0f, -1.0f, 0.0f};
            hi.x = hi.y = 1.0f;
        } else {
            lo = {std::fmin(lo.x, p.x), std::fmin(lo.y, p.y), std::fmin(lo.z, p.z)};
            hi = {std::fmax(hi.x, p.x), std::fmax(hi.y, p.y), std::fmax(hi.z, p.z)};
        }
    }
    const f32 zmin = std::fmax(lo.z, 0.0f), xmin = std::fmax(lo.x, -1.0f), ymin = std::fmax(lo.y, -1.0f);
    const f32 xmax = std::fmin(hi.x, 1.0f), ymax = std::fmin(hi.y, 1.0f);
    // The view looks along negative z, so subtracting mFar goes further away. With the water's
    // centre 500 ahead and mFar 300, the cut lies at z = -800.
    const f32 dz = transformPoint(mPos, farView).z - mFar;
    const ZeVector4 projected = transformVector4({0.0f, 0.0f, dz, 1.0f}, proj);
    f32 zf = projected.z / projected.w;
    // A cut in front of the box or beyond the far plane is not usable, so the far plane takes its
    // place.
    if (zf < zmin || zf > 1.0f)
        zf = 1.0f;
    // The index encodes the corner: odd numbers are near, adding 2 selects xmin and adding 4
    // selects ymin. Corner 5, for example, is xmax, ymin, near.
    const f32 k[8][3] = {{xmax, ymax, zf}, {xmax, ymax, zmin}, {xmin, ymax, zf}, {xmin, ymax, zmin},
                         {xmax, ymin, zf}, {xmax, ymin, zmin}, {xmin, ymin, zf}, {xmin, ymin, zmin}};
    ZeVector3 c[8];
    for (u32 i = 0; i < 8; ++i) {
        const ZeVector4 q = transformVector4({k[i][0], k[i][1], k[i][2], 1.0f}, inv);
        c[i] = {q.x / q.w, q.y / q.w, q.z / q.w};
    }
    // The faces are right, left, top, bottom, far and near. Their corner order makes the normals
    // point inwards, as the box test in draw expects; swapping two corners of a face would reverse
    // what it culls.
    constexpr u8 kFaces[6][3] = {{4, 1, 0}, {2, 3, 6}, {0, 1, 2}, {6, 5, 4}, {0, 2, 4}, {5, 3, 1}};
    for (u32 i = 0; i < 6; ++i)
        trans.getBlock().mPlane[i].setFromPoints(c[kFaces[i][0]], c[kFaces[i][1]], c[kFaces[i][2]]);
}

namespace {

/// The world plane that keeps one side of the water for the scene drawn next: the shaders' parameter, or on
/// Direct3D 9 the device's user plane 0, which takes it in the clip space of the camera just set.
void setWaterClip(cTrans& trans, const ZeVector4& plane) {
#if ZE_DX10
    trans.setVector(gCvClipPlane, plane);
#else
    // A plane moves to clip space through the inverse matrix, here as each of its rows dotted with
    // the plane. The matrix belongs to the camera in the block, so setCamera has to come before
    // this call.
    const ZeMatrix& m = trans.getBlock().mViewProjI;
    ZeVector4 clip;
    for (u32 i = 0; i < 4; ++i)
        clip[i] = m.m[i][0] * plane.x + m.m[i][1] * plane.y + m.m[i][2] * plane.z + m.m[i][3] * plane.w;
    trans.setClipPlane(clip);
    trans.setClipPlaneEnable(true);
#endif
}

}  // namespace

void uInteractiveWater::drawMirror(cTrans& trans, u32 number, bool reflect) const {
    const uCamera* camera = viewportCamera(trans);
    if (!camera)
        return;
    const cTrans::Block& current = trans.getBlock();
    // Both matrices are copied, because setCamera later replaces the ones in the block.
    const ZeMatrix view = current.mView;
    ZeMatrix proj = current.mProj;
    // A factor below 1 widens the view, so the map holds a margin around the screen: at 0.9 a
    // point on the screen's edge lands at 0.9. drawSurface hands the same factor to the shader,
    // and the two must agree.
    proj.m[0][0] *= mWaterMapScale;
    proj.m[1][1] *= mWaterMapScale;
    const ZeVector3 up = mWorldMatrix.row(1);
    // Points with dot(up, p) equal to this value lie on the surface; for level water at height 5
    // it is 5.
    const f32 level = dot(up, mPos);
    cTrans::Texture* const colour = reflect ? mpReflectionTexture : mpRefractionTexture;
    cTrans::Texture* const depth = reflect ? mpReflectionTexture : mpDepthTexture;
    if (!trans.beginSubScene(number, cTrans::Block::PassReflection,
                             reflect ? "IWaterReflection" : "IWaterReflaction", uFilter::kWhite))
        return;
    trans.setKeyPassOrder(0, kOrder);
    trans.setRenderTarget(colour, depth, 2, 0, 0, -1, -1);
    trans.addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth, 0xFF000000, 1.0f, 0);
    const cTrans::Rect rect = {0, 0, s32(kMapSize), s32(kMapSize)};
    if (!reflect) {
        trans.setCamera(view, proj, rect);
        cutFrustum(trans, view * proj, view, proj, camera->mNearPlane, camera->mFarPlane);
        // Keeps what lies below the surface. With level water at 5, a point at height 3 gives 2
        // and stays, while one at 8 gives -3 and is cut. The reflection passes the opposite signs.
        setWaterClip(trans, {-up.x, -up.y, -up.z, level});
        if (sUnit* units = sUnit::spInstance)
            units->draw(&trans, trans.getViewportIndex(), cTrans::Block::PassReflection);
    } else {
        ZePlane plane;
        plane.set(up, -level);
        const ZeMatrix r = makeReflectionMatrix(plane);
        // The world is reflected about the water plane first and then seen through the unchanged
        // view.
        const ZeMatrix mirrored = r * view;
        trans.setCamera(mirrored, proj, rect);
        ZeMatrix cameraView;
        camera->getViewMatrix(&cameraView);
        // The view's third column is the camera's backward axis, so subtracting it gives a point
        // one unit ahead of the eye.
        const ZeVector3 ahead =
            camera->mCameraPos - ZeVector3(cameraView.m[0][2], cameraView.m[1][2], cameraView.m[2][2]);
        ZeMatrix look;
        // Builds an ordinary view from the mirrored eye for culling. The reflected matrix changes
        // handedness, and corners taken back through it would turn the normals of cutFrustum
        // outwards.
        look.setLookAt(trans.getBlock().mViewI.row(3), transformPoint(ahead, r),
                       transformVector(camera->mCameraUp, r));
        cutFrustum(trans, look * proj, mirrored, proj, camera->mNearPlane, camera->mFarPlane);
        // A reflection reverses the winding of triangles, so culling is swapped while the mirrored
        // scene is drawn. The same toggle after the scene undoes it; the two must stay paired.
        trans.getBlock().mFlags ^= cTrans::Block::kCullSwap;
        setWaterClip(trans, {up.x, up.y, up.z, -level});
        if (sUnit* units = sUnit::spInstance)
            units->draw(&trans, trans.getViewportIndex(), cTrans::Block::PassReflection);
    }
    trans.setKeyPassOrder(11, 0xFFF0);
#if ZE_DX10
    // The depth the surface shader reads: the refraction's scene depth.
    if (!reflect)
        trans.resolve(mpDepthTexture, cTrans::ResolveDepth, nullptr, nullptr, 0);
    // This plane gives 1 for every point, so later draws are not clipped.
    trans.setVector(gCvClipPlane, {0.0f, 0.0f, 0.0f, 1.0f});
#else
    trans.setClipPlaneEnable(false);
#endif
    if (reflect)
        trans.getBlock().mFlags ^= cTrans::Block::kCullSwap;
    trans.endSubScene();
}

void uInteractiveWater::drawRefraction(cTrans& trans, u32 number) const { drawMirror(trans, number, false); }

void uInteractiveWater::drawReflection(cTrans& trans, u32 number) const { drawMirror(trans, number, true); }

const uCamera* uInteractiveWater::viewportCamera(const cTrans& trans) {
    sCamera* cameras = sCamera::spInstance;
    return cameras ? cameras->getCamera(trans.getViewportIndex()) : nullptr;
}

// The water mesh itself, shaded from the simulated heights and normals with the reflection, refraction
// and depth maps.
void uInteractiveWater::drawSurface(cTrans& trans, const uCamera& camera) const {
    trans.setKeyPassOrder(5, kOrder);
    trans.setTechnique(sTechnique[TechGeometory], 0);
    cTrans::Block& block = trans.getBlock();
    block.mDrawState = kSurfaceRaster;
    block.mBlend = kDropBlend;
    trans.setTexture(sSampler[SamplerNormalMapFilter], mpNormalTexture);
    trans.setTexture(sSampler[SamplerMaskMap], mpMaskTexture->getTexture());
    trans.setTexture(sSampler[SamplerReflectionMap], mpReflectionTexture);
    trans.setTexture(sSampler[SamplerRefractionMap], mpRefractionTexture);
    trans.setTexture(sSampler[SamplerDepthMap], mpDepthTexture);
    // The surface's vertex program raises the grid by the height under each vertex.
    trans.setTexture(sSampler[SamplerHMapFilter], mpHeightTexture);
    trans.setFloat(sParam[ParamFogFar], mWaterFogFar);
    trans.setFloat(sParam[ParamBias], mWaterMapScale);
    trans.setFloat(sParam[ParamNear], camera.mNearPlane);
    trans.setFloat(sParam[ParamFar], camera.mFarPlane);
    trans.setVector(gCvFresnelFactor, mFresnel);
    trans.setFloat(sParam[ParamReflectScale], mReflectScale);
    trans.setFloat(sParam[ParamRefractScale], mRefractScale);
    trans.setVector(sParam[ParamColor], mWaterColor);
    trans.setMatrix(gCvWorld, mWorldMatrix);
    trans.setVertexDecl(mpSurfaceVertexDecl);
    trans.setModelIndexBuffer(mpSurfaceIndexBuffer);
    trans.setModelStream(0, mpSurfaceVertexBuffer, 0, sizeof(SurfaceVertex));
    trans.drawIndexed(true, cTrans::TopologyTriangleStrip, stripCount(kSurfaceIndexNum), 0, 0);
}

void uInteractiveWater::draw(cTrans* context) {
    if (!context || !mpShader || !mpHeightTexture || !mpVelocityTexture || !mpNormalTexture ||
        !mpMaskTexture || !mpStripBuffer || !mpSurfaceVertexBuffer || !mpSurfaceIndexBuffer || mIsReady == 0)
        return;
    cTrans& trans = *context;
    // drawMirror draws the scene units in the reflection pass, so this test also keeps the water
    // out of its own maps and stops the recursion.
    if (trans.getBlock().getPassKind() != cTrans::Block::PassMain)
        return;
    const uCamera* camera = viewportCamera(trans);
    if (!camera)
        return;
    // The default-pool surface buffers come back empty from a device reset.
    if (resetCount() != mMeshResetCount) {
        mMeshResetCount = resetCount();
        buildSurfaceMesh();
    }
    // Three numbers are reserved at once, for the update, the refraction and the reflection, in
    // the order in which the results are needed.
    const u32 first = cTrans::allocSubScene(3);
    // After the first move the maps are only cleared and no normals exist yet, so the surface
    // itself waits for the next frame.
    if (mIsInitPending) {
        drawInit(trans, first);
        drawRefraction(trans, first + 1);
        drawReflection(trans, first + 2);
        return;
    }
    const bool inReach = mUpdateLimitDistance > length(mPos - camera->mCameraPos);
    const sMain* main = sMain::spInstance;
    const bool paused = main && main->isPause() && main->getStepFrame() == 0;  // a single step still runs
    const bool isUpdate = isMove() && !paused && inReach;
    // The step comes before the tests on the eye and the bounds, so the waves go on while the
    // water is out of view or seen from below.
    if (isUpdate)
        drawUpdate(trans, first);
#if ZE_DX10
    const u32 mirrors = first + 1;
#else
    // The mirrors follow the sub-scenes recorded so far.
    const u32 mirrors = isUpdate ? first + 1 : first;
#endif
    // The eye strictly above the surface plane, the surface's box in view.
    ZeMatrix view;
    camera->getViewMatrix(&view);
    const ZeVector3 eye = rigidInverse(view).row(3);
    // The sign tells the side: for level water at 5, an eye at 8 gives -3 and goes on, while an
    // eye at 5 or lower gives zero or more and ends here.
    if (dot(mPos - eye, mWorldMatrix.row(1)) >= 0.0f)
        return;
    const cTrans::Block& block = trans.getBlock();
    const ZeVector3 centre = (mBoundsMin + mBoundsMax) * 0.5f, half = (mBoundsMax - mBoundsMin) * 0.5f;
    for (u32 i = 0; i < 6; ++i) {
        const ZePlane& plane = block.mPlane[i];
        // This is how far the box reaches along the plane's normal. If the centre lies further
        // than that on the outer side, the whole box is outside: a centre at -1500 with a reach of
        // 1000 gives -500.
        const f32 r = zeAbs(plane.nx) * half.x + zeAbs(plane.ny) * half.y + zeAbs(plane.nz) * half.z;
        if (dot(plane.normal(), centre) + plane.dist + r < 0.0f)
            return;
    }
    // Beyond the update distance the mirror maps are not drawn again, and the surface below is
    // shaded with what they last held.
    if (inReach) {
        drawRefraction(trans, mirrors);
        drawReflection(trans, mirrors + 1);
    }
    drawSurface(trans, *camera);
}
