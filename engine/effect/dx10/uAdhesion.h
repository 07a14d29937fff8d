#pragma once
// Decals stuck to one model unit: projected parts redraw the model's primitives with a texture projected
// onto them, triangle parts are small lit triangles fixed in the model's space. Direct3D 10 only.
#include "ZeMatrix.h"
#include "cUnit.h"

#if ZE_DX10
class rShader;
class rTexture;
class uModel;

class uAdhesion : public cUnit {
    ZE_CLASS(uAdhesion, cUnit)
public:
    static constexpr const char* kShaderPath = "system\\cvshader\\CvAdhesion";
    static constexpr u32 kHeaderOneTexture = 0x54008000;
    static constexpr u32 kHeaderTwoTextures = 0x54088000;
    static constexpr u32 kBlend = 0x02A20625;
    static constexpr u32 kRaster = 0x07D082A5;
    enum Param : u32 { ParamSampler, ParamProj, ParamDir, ParamColor, ParamNum };

    /// What a part draws with; the textures are held with one reference each while the part is listed.
    struct Part {
        rTexture* mpTexture = nullptr;
        rTexture* mpSecondTexture = nullptr;
        rTexture* mpMaskTexture = nullptr;
        f32 mUV[4] = {0.0f, 0.0f, 1.0f, 1.0f};  // uLeft, vTop, uRight, vBottom
        ZeVector3 mDir;
        ZeMatrix mProj = ZeMatrix::identity();  // row vectors
        u32 mColor = 0xFFFFFFFF;                // ARGB
        f32 mEnvFactor = 0.0f;
        f32 mFresnelX = 0.0f, mFresnelY = 0.0f;
        u32 mFresnelZ = 0;
        f32 mFresnelW = 0.0f;
        u32 mTwoTextures = 0;
    };
    /// A projected part over primitive `mPrimitive` of the target, or over every primitive when negative.
    struct ProjectedPart {
        Part mPart;
        s32 mPrimitive = -1;
        u32 mId = 0;
    };
    /// A triangle in the target's model space, drawn while part `mPartNo`'s display bit is set (always when
    /// negative).
    struct TrianglePart {
        Part mPart;
        s32 mPartNo = -1;
        ZeVector3 mCorner[3];
        ZeVector3 mNormal;
        ZeVector3 mTangent;
        u32 mId = 0;
    };

    /// The shader set loaded at once; the technique, parameters and sampler state named.
    uAdhesion();
    /// Releases the shader set and every part's textures; frees the part storage.
    ~uAdhesion() override;

    /// `cUnit`'s list, then "mAlphaType" and "mLightGroupDistance".
    void registerProperties(ZePropertyList& list) override;
    /// Drops the target once it is no longer alive.
    void move() override;
    /// Projected parts, then triangle parts, in pass bytes 1 and 2.
    void draw(cTrans* context) override;

    /// The model the parts stick to; not owned.
    void setTarget(uModel* target) { mpTarget = target; }
    uModel* getTarget() const { return mpTarget; }
    /// Storage for up to `projected` and `triangles` parts from the "Unit" heap, replacing the parts held;
    /// false (and no storage) when a block cannot be had.
    bool reserveParts(u32 projected, u32 triangles);
    /// Lists a part (sorted by primitive number, negative numbers first) with references to its textures;
    /// its id, 0 when the storage is full.
    u32 addProjectedPart(const Part& part, s32 primitive);
    /// Lists a triangle part at the end; its id, 0 when the storage is full.
    u32 addTrianglePart(const TrianglePart& triangle);
    /// Removes the part of an id from either list; false when no part has it.
    bool removePart(u32 id);
    /// Empties both lists; the storage stays.
    void clearParts();

    u32 getProjectedNum() const { return mProjectedNum; }
    u32 getTriangleNum() const { return mTriangleNum; }
    const ProjectedPart& getProjected(u32 index) const { return mpProjected[index]; }
    rShader* getShader() const { return mpShader; }
    u32 getTechnique() const { return mTechnique; }
    u32 getParam(Param param) const { return mParam[param]; }
    u32 getAlphaType() const { return mAlphaType; }
    void setAlphaType(u32 type) { mAlphaType = type; }

    f32 mLightGroupDistance = 100.0f;

private:
    void drawProjected(cTrans& trans);
    void drawTriangles(cTrans& trans);
    /// One projected draw of primitive `index` with part `part`.
    void drawPrimitive(cTrans& trans, u32 index, const Part& part);
    void freeStorage();
    static void hold(Part& part);
    static void drop(Part& part);

    rShader* mpShader = nullptr;  // one reference
    u32 mTechnique = 0;
    u32 mParam[ParamNum] = {};
    uModel* mpTarget = nullptr;
    ProjectedPart* mpProjected = nullptr;  // "Unit" heap
    TrianglePart* mpTriangle = nullptr;    // "Unit" heap
    u32 mProjectedMax = 0, mProjectedNum = 0;
    u32 mTriangleMax = 0, mTriangleNum = 0;
    u32 mNextId = 1;
    u32 mAlphaType = 0;
};
#endif
