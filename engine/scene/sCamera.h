#pragma once
// The camera system: eight viewports, each showing one camera unit in a rectangle of a colour target,
// with its clear values, fog, this step's and the previous step's matrices and its frustum planes.
#include "ZeFrustum.h"
#include "cRenderCamera.h"
#include "cSystem.h"

class cResource;
class rTexture;
class uCamera;
struct ZeSphere;

class sCamera : public cSystem, public cRenderCamera {
    ZE_CLASS(sCamera, cSystem)
public:
    /// `mAttr` bits.
    enum ViewportAttr : u32 {
        AttrFullScreen = 0x1,   // the renderer's screen targets; the region comes from the screen
        AttrClearColor = 0x2,   // clear the colour at the start of the scene
        AttrClearDepth = 0x4,   // clear depth and stencil at the start of the scene
        AttrAutoAspect = 0x10,  // the camera's aspect follows the region every step
        AttrMainView = 0x80,
        AttrMediumRange = 0x400,
        AttrNoDepth = 0x800,
        AttrReduced = 0x2000,
    };
    /// How `mRegion` follows the source rectangle each step.
    enum Mode : u8 {
        ModeWhole,
        ModeKeep,
        ModeTop,
        ModeBottom,
        ModeLeft,
        ModeRight,
        ModeTopLeft,
        ModeBottomLeft,
        ModeTopRight,
        ModeBottomRight,
    };
    static constexpr u32 kMainViewportAttr = 0x497;

    /// One viewport: the camera it shows, its rectangle, targets, clear values, fog and matrices.
    class Viewport : public cRenderViewport {
        ZE_CLASS(Viewport, cRenderViewport)
    public:
        Viewport();
        /// Releases the render target and the depth texture.
        ~Viewport() override;
        Viewport(const Viewport&) = delete;
        Viewport& operator=(const Viewport&) = delete;

        void registerProperties(ZePropertyList& list) override;
        /// The camera of every context; on context 0, for a viewport on the screen targets, the frame
        /// around its scene.
        void drawScene(cTrans* trans, s32 context) override;

        void setFog(const ZeVector4& color, f32 start, f32 end);
        /// Holds one reference to `texture` and takes a pooled depth texture of its size; the texture
        /// set already changes nothing, null releases both.
        void setRenderTarget(rTexture* texture);
        rTexture* getRenderTarget() const { return mpRenderTarget; }
        /// `mRegion` from the screen or the render target by `mMode`.
        void updateRegion(const Rect& screen);
        /// Width and height of the render target's device texture; 0 x 0 without one.
        void getTargetSize(u32& width, u32& height) const;
        /// Gives the render target and the depth texture back.
        void releaseTargets();

        uCamera* mpCamera = nullptr;      // not owned; dropped the first step it is neither created nor alive
        uCamera* mpTestCamera = nullptr;  // debugging: culls with this camera's volume when set
        u8 mNo = 0;
        u8 mMode = ModeWhole;
        ZePlane mFrustum[kZeFrustumSideNum];  // right, left, top, bottom, far, near; normals inward
        f32 mClearZ = 1.0f;
        u32 mClearStencil = 0;
        cTrans::Texture* mpSceneZBuffer = nullptr;  // pooled linear depth of the render target's size
        ZeMatrix mView = ZeMatrix::identity();
        ZeMatrix mProj = ZeMatrix::identity();
        ZeMatrix mPrevView = ZeMatrix::identity();
        ZeMatrix mPrevProj = ZeMatrix::identity();
        f32 mFogPlaneWidth = 0.0f;  // no plane fog unless above 0
        f32 mFogPlaneDist = 0.0f;
        ZeVector3 mFogPlaneDir{0.0f, 1.0f, 0.0f};
        // Shader values per frame buffer (0 or 1): the main thread fills one while the rendering thread
        // reads the other.
        ZeVector4 mFogFactorParam[2];
        ZeVector4 mFogPlaneParam[2];
        ZeVector4 mFogColorParam[2];
        ZeMatrix mViewParam[2];
        ZeMatrix mProjParam[2];
        ZeMatrix mViewProjParam[2];
        ZeMatrix mPrevViewParam[2];
        ZeMatrix mPrevProjParam[2];
        ZeMatrix mPrevViewProjParam[2];
        ZeVector4 mEyePosParam[2];

    private:
        /// The writer of "mpRenderTarget": a resource that is no texture counts as none.
        void setRenderTargetResource(cResource* resource);
        cResource* getRenderTargetResource() const;
    };

    sCamera();
    /// Clears the global pointer first, then releases the viewports' targets from 7 down to 0.
    ~sCamera() override;

    void registerProperties(ZePropertyList& list) override;
    /// Detaches every camera (without the lock); 0.
    void cleanup() override;
    /// The step's update: regions, aspects, matrices and frustum planes of viewports 0 to 7.
    void move() override;

    Viewport& getViewport(u32 index) override { return mViewport[index]; }
    /// Viewport `index` (0 to 7, unchecked) shows `camera`, which it neither references nor owns.
    void setCamera(u32 index, uCamera* camera);
    /// Sets `mMode` of viewport `index` (0 to 7, unchecked).
    void setViewportMode(u32 index, u8 mode);
    uCamera* getCamera(u32 index);
    /// Detaches, under the lock, every camera that is neither created nor alive any more.
    void dropEndedCameras();
    /// False without a camera, and when the sphere lies wholly outside one of the viewport's planes.
    bool isSphereVisible(u32 index, const ZeSphere& sphere);

    /// The camera system; set by its constructor, cleared by its destructor.
    static sCamera* spInstance;

private:
    void moveViewport(Viewport& viewport, bool isPaused);

    Viewport mViewport[kViewportNum];
};
