#pragma once
// A water surface whose waves are simulated on the graphics card: height and velocity maps advanced each
// frame by full-screen passes, stirred by rain drops and border waves drawn into a force map, with a normal
// map derived from the heights.
#include "ZeMatrix.h"
#include "ZeShapes.h"
#include "cTrans.h"
#include "uWater.h"

class rShader;
class rTexture;
class uCamera;

/// True when the spheres overlap: (ra + rb)^2 strictly above the squared distance of the centres.
bool overlapSphereSphere(const ZeSphere& a, const ZeSphere& b);

class uInteractiveWater : public uWater {
    ZE_CLASS(uInteractiveWater, uWater)
public:
    static constexpr const char* kShaderPath = "system\\cvshader\\CvInteractiveWater";
    static constexpr u32 kMapSize = 512;
    static constexpr u32 kDropMax = 512;
    static constexpr u32 kStripBytes = 122880;
    static constexpr u32 kMeshSide = 129;
    static constexpr u32 kSurfaceIndexNum = 33280;
    static constexpr u32 kOrder = 0x8000;
    /// A drop: centre in the maps' clip space, half size, and the strength its vertices carry in z.
    struct Drop {
        f32 mX, mY, mHalf, mValue;
    };
    /// The 20-byte vertex of the strips and drop quads.
    struct StripVertex {
        f32 mX, mY, mZ, mU, mV;
    };
    /// The 24-byte vertex of the surface.
    struct SurfaceVertex {
        f32 mX, mY, mZ;
        u32 mColour;
        f32 mU, mV;
    };
    enum Technique : u32 {
        TechUpdateHMap,
        TechUpdateVMap,
        TechUpdateNormalMap,
        TechModifyHVMap,
        TechModifyEFMap,
        TechClearMap,
        TechGeometory,
        TechNum
    };
    enum Sampler : u32 {
        SamplerHMap,
        SamplerHMapFilter,
        SamplerVMap,
        SamplerNormalMap,
        SamplerNormalMapFilter,
        SamplerModifyMap,
        SamplerMaskMap,
        SamplerReflectionMap,
        SamplerRefractionMap,
        SamplerDepthMap,
        SamplerNum
    };
    enum Param : u32 {
        ParamSpringConstant,
        ParamDamping,
        ParamMaxAmplitude,
        ParamMaxVelocity,
        ParamMeshMapSize,
        ParamReflectScale,
        ParamRefractScale,
        ParamNear,
        ParamFar,
        ParamFogFar,
        ParamBias,
        ParamMeshSize,
        ParamColor,
        ParamNum
    };

    /// The defaults and the device objects, the surface mesh last but the drop block.
    uInteractiveWater();
    /// Releases everything while the renderer lives.
    ~uInteractiveWater() override;

    /// `uWater`'s list, then the groups "Coord", "InteractiveWater" and "Weather".
    void registerProperties(ZePropertyList& list) override;
    /// The world matrix, the bounds, the frame counter and the frame's strips and drops.
    void move() override;
    /// The simulation's sub-scenes (the clear after the first step, then one update a frame while the camera
    /// is near), the mirror passes and the surface while the eye is above it and the surface in view.
    void draw(cTrans* context) override;

    ZeVector3 getAngle() const;
    void setAngle(ZeVector3 angle);
    /// The quaternion of a rotation matrix (trace method).
    static ZeQuaternion setQuatFromAngle(const ZeMatrix& rotation);
    /// f(a) of the border fade: 1 to 0.5, falling to 0 at 0.875.
    static f32 borderFade(f32 a);
    /// The 129 x 129 vertices and the 33,280 strip indices of the surface into their buffers.
    void buildSurfaceMesh();
    /// Row r, column c at r x 129 + c: (c / 64 - 1, 0, r / 64 - 1) x 1000, the border fade in every byte of
    /// the colour, (c, r) / 128.
    static void fillSurfaceVertices(SurfaceVertex* vertices);
    /// Per row the column pairs with the next row, then the two joining indices.
    static void fillSurfaceIndices(u16* indices);
    void addRainDrops();
    void addEdgeWaves();

    u32 getDropNum() const { return mDropNum; }
    const Drop* getDrops() const { return mpDrops; }
    const StripVertex* getStrips() const { return mpStripBuffer; }
    /// Vertices written into the strip buffer this frame.
    u32 getStripVertexNum() const { return mStripVertexNum; }
    u32 getDropTriangleNum() const { return mDropTriangleNum; }
    bool isInitPending() const { return mIsInitPending; }
    bool isDropPending() const { return mIsDropPending; }
    cTrans::Texture* getHeightTexture() const { return mpHeightTexture; }
    cTrans::Texture* getVelocityTexture() const { return mpVelocityTexture; }
    cTrans::Texture* getNormalTexture() const { return mpNormalTexture; }
    cTrans::Texture* getForceTexture() const { return mpForceTexture; }
    cTrans::Texture* getReflectionTexture() const { return mpReflectionTexture; }
    cTrans::Texture* getRefractionTexture() const { return mpRefractionTexture; }
    cTrans::Texture* getDepthTexture() const { return mpDepthTexture; }
    cTrans::VertexBuffer* getSurfaceVertexBuffer() const { return mpSurfaceVertexBuffer; }
    rShader* getShader() const { return mpShader; }
    static u32 getTechnique(Technique technique) { return sTechnique[technique]; }

    ZeVector3 mPos;
    ZeQuaternion mQuat = ZeQuaternion::identity();
    ZeVector3 mScale{1.0f, 1.0f, 1.0f};
    ZeMatrix mWorldMatrix;
    f32 mSpringK = 0.02f;
    f32 mDamping = 0.99f;
    ZeVector4 mFresnel;
    ZeVector4 mFlow;
    f32 mReflectScale = 20.0f;
    f32 mRefractScale = 20.0f;
    ZeVector4 mWaterColor{0.0f, 0.0f, 0.0f, 1.0f};
    f32 mWaterFogFar = 1000.0f;
    f32 mWaterMapScale = 0.8333333f;
    u32 mDestinyOfRain = 0;
    f32 mWaveHeight = 0.0f;
    u32 mFrameCounter = 0;
    ZeVector3 mBoundsMin, mBoundsMax;
    f32 mUpdateLimitDistance = 1000000.0f;
    f32 mFar = 1000000.0f;

private:
    /// A quad centred on (cx, cy) at the strip buffer's end; its first vertex.
    u32 addQuad(f32 cx, f32 cy);
    void addDrop(const Drop& drop);
    /// A map as the colour target without depth, the whole map as viewport.
    static void setTarget(cTrans& trans, cTrans::TextureBase* target);
    /// The four-vertex strip from vertex `first` of the strip buffer in `technique`.
    void drawStrip(cTrans& trans, u32 technique, u32 first) const;
    void drawInit(cTrans& trans, u32 number) const;
    void drawUpdate(cTrans& trans, u32 number) const;
    /// The refraction sub-scene "IWaterReflaction": the scene below the surface, seen through the view.
    void drawRefraction(cTrans& trans, u32 number) const;
    /// The reflection sub-scene "IWaterReflection": the scene above the surface, mirrored in its plane.
    void drawReflection(cTrans& trans, u32 number) const;
    void drawMirror(cTrans& trans, u32 number, bool reflect) const;
    /// The culling planes of the part of the pass's view that the surface covers, in the current block.
    void cutFrustum(cTrans& trans, const ZeMatrix& frustumViewProj, const ZeMatrix& farView,
                    const ZeMatrix& proj, f32 nearPlane, f32 farPlane) const;
    void drawSurface(cTrans& trans, const uCamera& camera) const;
    static const uCamera* viewportCamera(const cTrans& trans);

    static u32 sTechnique[TechNum];
    static u32 sSampler[SamplerNum];
    static u32 sParam[ParamNum];

    rShader* mpShader = nullptr;  // one reference held
    cTrans::Texture* mpHeightTexture = nullptr;
    cTrans::Texture* mpVelocityTexture = nullptr;
    cTrans::Texture* mpHeightTempTexture = nullptr;    // pooled "IW Height Temp"
    cTrans::Texture* mpVelocityTempTexture = nullptr;  // pooled "IW Velocity Temp"
    cTrans::Texture* mpForceTexture = nullptr;
    cTrans::Texture* mpNormalTexture = nullptr;
    cTrans::Texture* mpReflectionTexture = nullptr;
    cTrans::Texture* mpRefractionTexture = nullptr;
    cTrans::Texture* mpDepthTexture = nullptr;
    rTexture* mpMaskTexture = nullptr;  // one reference held each
    rTexture* mpExternalForceTexture = nullptr;
    cTrans::VertexDecl* mpSimVertexDecl = nullptr;
    StripVertex* mpStripBuffer = nullptr;  // kStripBytes from the Unit heap
    cTrans::VertexBuffer* mpSurfaceVertexBuffer = nullptr;
    cTrans::IndexBuffer* mpSurfaceIndexBuffer = nullptr;
    cTrans::VertexDecl* mpSurfaceVertexDecl = nullptr;
    Drop* mpDrops = nullptr;  // kDropMax records from the Unit heap
    u32 mDropNum = 0;
    u32 mStripVertexNum = 0;
    // First vertices of the frame's strips.
    u32 mHeightClear = 0, mHeightFlow = 0, mVelocityClear = 0, mVelocityFlow = 0;
    u32 mDropFirst = 0, mDropTriangleNum = 0;
    u32 mHeightUpdate = 0, mVelocityUpdate = 0, mNormalUpdate = 0;
    bool mIsInitPending = false;
    bool mIsDropPending = false;
    u32 mMeshResetCount = 0;  // the renderer's resets when the surface buffers were last written
};
