#pragma once
// Renders the scene around a point into a cube map for reflections: the six faces as sub-scenes through the
// unit manager, each converted into the cube, the mip levels rebuilt by a cosine-power blur; on request, or
// periodically with the output blended from the previous cube to the new one over the interval.
#include "ZeCriticalSection.h"
#include "ZeVector.h"
#include "cTrans.h"
#include "cUnit.h"

#include <atomic>

class cResource;
class rShader;
class rTexture;

class uEnvMap : public cUnit {
    ZE_CLASS(uEnvMap, cUnit)
public:
    static constexpr const char* kShaderPath = "system\\cvshader\\CvEnvmap";
    static constexpr const char* kCubePath = "system\\texture\\CvEnvCube";
    static constexpr u32 kFaceNum = 6;
    /// The 20-byte vertex of the blur and blend quads: the clip position and the cube direction.
    struct CubeVertex {
        f32 mX, mY;
        f32 mDirection[3];
    };

    /// Loads the shader set, names its techniques, parameters and samplers and sets the samplers.
    uEnvMap();
    /// Releases the shader set, the cube and every target.
    ~uEnvMap() override;

    /// "Trans", then the groups "Render" and "Filter", then "mpCubeMap".
    void registerProperties(ZePropertyList& list) override;
    /// The default cube when none is set.
    void init() override;
    /// Drops a parent that is no longer created or alive.
    void move() override;
    /// Periodic or on-request rendering of the faces, the blur and (periodic) the blend.
    void draw(cTrans* context) override;

    /// Holds `cube` and makes the working cube and the face target to its size; the one held already
    /// changes nothing.
    void setCubeMap(rTexture* cube);
    rTexture* getCubeMap() const { return mpCubeMap; }
    u32 getUpdateInterval() const { return mUpdateInterval; }
    /// 0 renders on request; N > 0 every N frames, blended over N frames.
    void setUpdateInterval(u32 interval);
    /// Whether a render is pending.
    bool getTrans() const { return mRequestNum > 0; }
    /// Requests a render (two with "SLI"); in periodic mode also the draw flag.
    void setTrans(bool on);

    /// Direction and up vector of cube face `face`.
    static ZeVector3 faceDirection(u32 face);
    static ZeVector3 faceUp(u32 face);
    /// The cube direction of face `face` at the clip corner (x, y).
    static ZeVector3 cornerDirection(u32 face, f32 x, f32 y);
    /// The blur's delta of a power: sqrt(1 / 0.125^(1 / power) - 1) / 4.
    static f32 blurDelta(f32 power);

    s32 getRequestNum() const { return mRequestNum; }
    u32 getFrameCounter() const { return mUpdateCounter; }
    u32 getCurrentCube() const { return mBufferIndex; }
    bool isCubeValid(u32 index) const { return mBufferReady[index].load(std::memory_order_relaxed) != 0; }
    cTrans::CubeTexture* getWorkingCube() const { return mpWorkingCube; }
    cTrans::CubeTexture* getPeriodicCube(u32 index) const { return mpPeriodicCube[index]; }
    cTrans::Texture* getFaceTarget() const { return mpFaceTarget; }
    rShader* getShader() const { return mpShader; }

    ZeVector3 mCenterPos;
    bool mCameraTarget = true;  // centre on the viewport camera's target
    f32 mNear = 1.0f;
    f32 mFar = 500000.0f;
    u32 mBkColor = 0xFF000000;  // 0xAARRGGBB
    u32 mMSAA = 2;
    bool mHDR = true;
    f32 mCubicBlurPow = 4096.0f;  // cosine power of mip level 1
    cUnit* mpParent = nullptr;    // not owned
    u32 mParentNo = 0;
    u8 mIsNotUse = 0;  // no placement: the game camera has nothing to bind it to

private:
    cResource* getCubeMapResource() const;
    void setCubeMapResource(cResource* resource);
    /// The centre of this render's faces.
    ZeVector3 centreOf(const cTrans& context, bool reuse);
    /// The six faces into `cube` as sub-scenes `first` to `first` + 5.
    void drawFaces(cTrans& trans, cTrans::CubeTexture* cube, u32 first, const ZeVector3& centre);
    /// Every mip level of `cube` from the last down to 1 blurred, in sub-scene `number`.
    void blurLevels(cTrans& trans, cTrans::CubeTexture* cube, u32 number, const char* name);
    /// One face's quad (clip corners with their directions) under the current state.
    void drawFace(cTrans& trans, u32 face) const;
    /// The periodic blend into the output, in sub-scene `number`.
    void blend(cTrans& trans, u32 number);
    void releaseTargets();
    void releasePeriodic();
    static void markBuffersReady(uintptr_t unit, uintptr_t mask);

    rTexture* mpCubeMap = nullptr;  // one reference held
    s32 mRequestNum = 0;
    u32 mUpdateInterval = 0;
    u32 mUpdateCounter = 0;
    u32 mBufferIndex = 0;
    std::atomic<u8> mBufferReady[2] = {};  // set by the rendering thread once both periodic cubes are cleared
    ZeVector3 mLastCenter;
    cTrans::CubeTexture* mpWorkingCube = nullptr;  // owned
    cTrans::CubeTexture* mpPeriodicCube[2] = {};   // owned, while periodic
    cTrans::Texture* mpFaceTarget = nullptr;       // pooled "CubeMapFace" of "uEnvMap"
    rShader* mpShader = nullptr;                   // one reference held
    cTrans::VertexDecl* mpDecl = nullptr;          // one reference held
    u32 mBlurTechnique = 0, mBlendTechnique = 0;
    u32 mUpVector = 0, mDelta = 0, mPow = 0, mMipLevel = 0, mBlendFactor = 0;
    u32 mCubeSampler = 0, mSource0 = 0, mSource1 = 0;
    ZeCriticalSection mLock;
};
