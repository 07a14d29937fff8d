#pragma once
// The skinned model unit: a model resource with one joint record per model joint, up to eight motion
// layers fed from sixteen motion-list banks, its own copy of the model's materials, the render settings,
// the part-display bits, world bounds, the foot and waist adjustment settings, a shape blender and the
// stream-out bookkeeping.
#include "ZeCubic.h"
#include "ZeMatrix.h"
#include "cModelData.h"
#include "cShape.h"
#include "rMotionList.h"
#include "uCoord.h"

class cMaterial;
struct ZeAabb;
class cResource;
class rModel;
class rMotionList;

class uModel : public uCoord {
    ZE_CLASS(uModel, uCoord)
public:
    static constexpr u32 kMotionMax = 8;
    static constexpr u32 kMotionListMax = 16;
    static constexpr u32 kPartMax = 512;
    static constexpr u32 kPartWordNum = kPartMax / 32;
    static constexpr u32 kPartsDispPublished = 128;
    static constexpr u32 kShaderSlotMax = 64;
    static constexpr u32 kContextMax = 8;
    static constexpr u32 kNoSlot = 0xFFFFFFFF;
    static constexpr u32 kNoMotion = 0xFFFF;
    static constexpr u8 kNoJoint = 0xFF;
    static constexpr u32 kStreamOutStride = 16;  // bytes of a streamed-out vertex
    static constexpr s32 kDepthIndexMax = 4093;
    static constexpr u32 kPartLodNum = 256;
    /// The LOD mask of a model part without a record of its own: every level here, the near level in the
    /// Direct3D 9 program.
    static constexpr u8 kNoPartLod = ZE_DX10 ? 0xFF : 1;
    /// The joint map of a unit without a model: no number names a joint.
    static const u8 kNoJointMap[256];

    class Constraint;

    /// One joint of the attached model.
    class alignas(32) Joint : public ZeObject {
        ZE_CLASS(Joint, ZeObject)
    public:
        enum Attr : u8 {
            AttrDriven = 0x01,  // motion playback leaves the local transform to the program
            AttrGrounded = 0x02,
            AttrLanded = 0x04,
            AttrRotInverse = 0x08,
        };

        Joint() = default;
        ~Joint() override = default;

        /// Groups "State", "Constraint" and "Coord".
        void registerProperties(ZePropertyList& list) override;

        /// The local matrix: the rotation of `mQuat`, `mTrans` as translation, no scale.
        void getMatrix(ZeMatrix& out) const;
        /// `mTrans` from the translation row, `mQuat` from the upper 3 x 3 (scale left in).
        void setMatrix(const ZeMatrix& matrix);
        void setQuat(const ZeVector4& quat) { mQuat = ZeQuaternion(quat.x, quat.y, quat.z, quat.w); }

        u8 mAttr = 0;
        u8 mParent = kNoJoint;               // array index of the parent; 0xFF = the model itself
        u8 mType = 0;                        // selects a solver of the joint-constraint pass
        u8 mNo = 0;                          // joint number
        u8 mSymmetry = kNoJoint;             // array index of the mirror joint; 0xFF = none
        Constraint* mpConstraint = nullptr;  // called after the joint's world matrix is made
        ZeVector3 mOffset;                   // from the parent
        f32 mLength = 0.0f;
        ZeQuaternion mQuat = ZeQuaternion::identity();
        ZeVector3 mScale{1.0f, 1.0f, 1.0f};
        ZeVector3 mTrans;
        ZeMatrix mWorldMat = ZeMatrix::identity();

    private:
        // Property accessors.
        u32 getAttrWord() const { return mAttr; }
        void setAttrWord(u32 value) { mAttr = u8(value); }
        u32 getParentWord() const { return mParent; }
        void setParentWord(u32 value) { mParent = u8(value); }
        u32 getSymmetryWord() const { return mSymmetry; }
        void setSymmetryWord(u32 value) { mSymmetry = u8(value); }
        u32 getTypeWord() const { return mType; }
        void setTypeWord(u32 value) { mType = u8(value); }
        u32 getNoWord() const { return mNo; }
        void setNoWord(u32) {}
        const ZeMatrix& getWorldMat() const { return mWorldMat; }
        void setWorldMat(const ZeMatrix& matrix) { mWorldMat = matrix; }
    };
    static_assert(sizeof(Joint) % 64 == 0);  // whole cache lines

    /// A hook on one joint, called by the world update after the joint's world matrix is made.
    class Constraint : public ZeObject {
        ZE_CLASS(Constraint, ZeObject)
    public:
        Constraint() = default;
        ~Constraint() override = default;

        virtual void apply(Joint& joint, uModel& model) = 0;
    };

    /// Per-joint state of one motion layer: the track cursors and the pose captured at a motion change.
    struct JointWork {
        TrackCursor mRotCursor;
        TrackCursor mTransCursor;
        TrackCursor mScaleCursor;
        ZeQuaternion mQuat;
        ZeVector3 mTrans;
        ZeVector3 mScale;
    };

    /// The render settings; embedded in the model unit, or made alone by its class record.
    class RenderInfo : public ZeObject {
        ZE_CLASS(RenderInfo, ZeObject)
    public:
        enum CullFlag : u32 { CullLevelMask = 0xFF, CullScaled = 0x100, CullRotated = 0x200 };

        RenderInfo() = default;
        ~RenderInfo() override = default;

        void registerProperties(ZePropertyList& list) override;

        /// The transparency of the owner's first material; 1.0 without one.
        f32 getTransparency() const;
        /// Every material of the owner.
        void setTransparency(f32 transparency);
        u32 getVFCullLevel() const { return mVFCullLevel & CullLevelMask; }
        /// Replaces the low byte only.
        void setVFCullLevel(u32 level) {
            mVFCullLevel = (mVFCullLevel & ~u32(CullLevelMask)) | (level & 0xFF);
        }
        /// UV offset `index` of the owner's first standard material with the UV-offset flag; (0, 0) when
        /// none.
        ZeFloat2 getUVOffset(u32 index) const;
        /// Every standard material of the owner with the UV-offset flag.
        void setUVOffset(const ZeFloat2& offset, u32 index);
        /// (x, y) = UV offset 0, z = w = 0.
        ZeVector4 getUVScroll() const;
        /// UV offsets 0 and 1 take (x, y).
        void setUVScroll(const ZeVector4& scroll);

        /// Bits of `mRenderMode`.
        enum RenderMode : u32 {
            RenderZPrepass = 0x1,   // the model draws a Z-prepass within `mZPrepassDist`
            RenderCullFlip = 0x10,  // its shadow casters draw with culling flipped
        };
        u32 mRenderMode = RenderZPrepass;
        u32 mVFCullLevel = 3;  // low byte: cull level; bits 8 and 9: CullScaled, CullRotated
        s32 mZPrepassDist = 2000;
        s32 mMotionBlurDist = 5000;
        s32 mPriorityBias = 0;  // added to the depth sort key, times 256
        s32 mLOD = -1;          // forced LOD mask; -1 = by distance
        f32 mMotionBlurLimite = 0.0f;
        bool mSOEnable = true;
        uModel* mpOwner = nullptr;
        u32 mMotionBlurWait = 2;  // frames the velocity pass skips the model
        u8 mSOActive = 0;

    private:
        u32 getUVOffsetNum() const { return 3; }
    };

    /// One motion layer.
    class Motion : public ZeObject {
        ZE_CLASS(Motion, ZeObject)
    public:
        enum State : u16 { StateEndNear = 0x0001, StateRestart = 0x0002, StateEndPassed = 0x0004 };
        enum Attr : u16 {
            AttrNoRoot = 0x0001,        // no root motion
            AttrRootFromZero = 0x0002,  // the first root delta is the whole root transform
            AttrNoLoop = 0x0004,
            AttrNoBaseTrans = 0x0008,
            AttrHold = 0x0010,          // the frame and the sequence words stand
            AttrAbsoluteRoot = 0x0020,  // the root transform itself is blended
            AttrScale = 0x0040,         // the motion has scale tracks
            AttrSetRotation = 0x0080,   // layer 0: the unit's rotation is the root rotation
            AttrMirror = 0x0100,
            AttrRootOnly = 0x0200,      // layer 0: no joint poses
            AttrRootFromPrev = 0x0400,  // the root reference is evaluated one step back
            AttrWholeFrames = 0x0800,
        };

        Motion() = default;
        /// Frees the work buffer.
        ~Motion() override;

        /// Groups "Param" and "Null".
        void registerProperties(ZePropertyList& list) override;

        u32 getMotionNo() const { return mMotionNo; }
        /// Stores the number, starts the cross-fade count and requests a restart.
        void setMotionNo(u32 number);
        /// Frees the work buffer.
        void freeWork();
        /// A zeroed work buffer of `jointNum` entries; null when it cannot be had.
        void allocWork(u32 jointNum);

        u16 mMotionNo = kNoMotion;  // bank in bits 8-11, index in bits 0-7
        u16 mState = 0;
        u16 mAttr = 0;
        f32 mInterFrame = 0.0f;  // cross-fade length in units of delta time
        f32 mInterCount = 0.0f;  // cross-fade time left
        f32 mBlend = 1.0f;
        f32 mFrame = 0.0f;
        f32 mFrameMax = 0.0f;
        f32 mLoopFrame = 0.0f;
        f32 mSpeed = 1.0f;        // frames per unit of delta time
        f32 mInterWeight = 0.0f;  // 1 at the start of a cross-fade, 0 at its end
        ZeEaseCurve mInterCurve{0.0f, 0.0f};
        ZeQuaternion mPrevQuat;
        ZeQuaternion mBaseQuat;
        ZeQuaternion mNullQuat;
        ZeVector3 mPrevTrans;
        ZeVector3 mBaseTrans;
        ZeVector3 mNullTrans;
        TrackCursor mNullTransCursor;
        TrackCursor mNullQuatCursor;
        const rMotionList::SequenceEntry* mpSequenceTable[2] = {};
        u32 mSequenceEntryNum[2] = {};
        u32 mSequence[2] = {};
        u32 mPrevSequence[2] = {};
        JointWork* mpWork = nullptr;  // one entry per joint; "Unit" heap, 32-byte aligned

    private:
        f32 getFrame() const { return mFrame; }
        void setFrame(f32 frame) { mFrame = frame; }
    };

    /// The stream-out record: one block with the primitive bit array and the offset array behind it.
    struct SOInfo {
        u32 mFrame;                 // the renderer's frame counter its data are valid for
        u32 mLodMask[kContextMax];  // per render context, the LOD bits drawn
        u32 mDrawNum[kContextMax];  // per render context, the draws
        u32* mpBits;                // bit p: primitive p has stream-out data
        u32* mpOffsets;             // per primitive, its byte offset in the stream-out buffer
    };

    uModel();
    ~uModel() override;

    void registerProperties(ZePropertyList& list) override;
    /// False without a model; else the world bounding sphere.
    bool getBoundingSphere(ZeSphere& sphere) const override;
    /// The model path after its last backslash; the class name without a model.
    const char* getUnitName() const override;
    /// The unit's own world matrix for a negative number or a number without a joint; else the joint's.
    const ZeMatrix* getWorldMatrix(s32 jointNo) const override;
    /// The shape blender's step, the motion layers, the local and the world matrices.
    void move() override;
    /// The unit's local matrix; with joints the waist adjustment, the rotation-inverse steps, the cross-fade
    /// from the captured poses and joint 0 lowered by the waist adjustment.
    void updateLocalMatrix() override;
    /// The previous world matrix, the unit's and every joint's world matrix, the cull flags, the fur parts
    /// and the bounds.
    void updateWorldMatrix() override;
    /// The world bounding sphere and box from the joints (or the model's bounds); nothing without a model.
    void updateBounds();
    /// The translation row of the joint's world matrix; (0, 0, 0) for a number without a joint.
    void getJointWorldPos(ZeVector3& out, u32 jointNo) const;
    /// The joint's world matrix; the identity for a number without a joint.
    ZeMatrix& getJointMatrix(ZeMatrix& out, u32 jointNo) const;
    /// The rotation of the joint's quaternion; the identity for a number without a joint.
    ZeMatrix& getJointRotation(ZeMatrix& out, u32 jointNo) const;

    /// Frustum mask of the whole model: bit i = wholly inside plane i, 63 = inside all, -1 = outside.
    s32 cullTest(const cTrans* ctx) const;
    /// Frustum mask of a primitive of a jointed model by its bound records, starting from `mask`.
    s32 cullPrimitive(const cTrans* ctx, u32 primitive, s32 mask) const;
    /// The same for a model without joints.
    s32 cullPrimitiveRigid(const cTrans* ctx, u32 primitive, s32 mask) const;
    /// The view depth of a point in depth units; larger is farther, negative behind the camera.
    static s32 getViewDepth(const cTrans* ctx, const ZeVector3& point);
    /// (4094 - depth index) x 256: nearer points have larger keys.
    static u32 getDepthKey(s32 depth);
    /// The depth key moved by the priority bias, within 0 to 0xFFF00.
    u32 getBiasedDepthKey(s32 depth) const;
    /// The LOD mask of a jointed model at a view depth: `mLOD`, else 4 with "ObjectDetail" 0, else by the
    /// model's near and far distances.
    u32 getLod(s32 depth) const;
    /// Per part number, the LOD of a model without joints from its part-LOD records; `kNoPartLod` for parts
    /// without a record.
    void getPartLods(const cTrans* ctx, u8 (&table)[kPartLodNum]) const;
    /// Whether a jointed model draws its Z-prepass at a view depth; models without joints always do.
    bool isZPrepassInRange(s32 depth) const { return mJointNum == 0 || depth <= mRenderInfo.mZPrepassDist; }
    /// Whether the velocity pass draws the model at a view depth; never for models without joints.
    bool isVelocityInRange(s32 depth) const { return mJointNum > 0 && depth <= mRenderInfo.mMotionBlurDist; }
    /// The length of a matrix row over its four components.
    static f32 rowLength(const ZeMatrix& m, u32 row);
    /// The largest length of the first three rows.
    static f32 largestRowLength(const ZeMatrix& m);

    /// Culls the model, blends its shapes, sets the per-draw parameters and draws it by the pass kind of the
    /// context: colour with the LOD by distance for kind 1, with the far LOD for kinds 2 and 16.
    void draw(cTrans* ctx) override;
    /// The centre of the bounding sphere, or of the top parent's when that unit has one.
    void getDrawPos(ZeVector3& out) const;
    /// Binds a primitive's material for the colour path; model classes set their own parameters after it.
    virtual void applyMaterial(cTrans* ctx, cMaterial* material);
    /// The depth pre-pass: Types 1 (and 2 and 8 in a multisampled sub-scene with a depth texture) with depth
    /// writes, when `mRenderMode` bit 0 asks for it within `mZPrepassDist`. Returns 0.
    s32 drawZPrepass(cTrans* ctx, const ZeVector3& pos, s32 mask);
    /// The velocity pass (pass kind 32) of a jointed model once its motion-blur wait is over and within
    /// `mMotionBlurDist`. Returns 0.
    s32 drawVelocity(cTrans* ctx, const ZeVector3& pos, s32 mask);
    /// The shadow receiver (pass kind 4) when the context's "CvShadowGroup" is one of `mShadowRecvGroup`'s
    /// bits. Returns 0.
    s32 drawShadowReceiver(cTrans* ctx, const ZeVector3& pos, s32 mask);
    /// The shadow caster (pass kinds 8 and 128) when the context's "CvShadowGroup" is one of
    /// `mShadowCastGroup`'s bits; culling flipped for `mRenderMode` bit 0x10. Returns 0.
    s32 drawShadowCaster(cTrans* ctx, const ZeVector3& pos, s32 mask);
#if ZE_DX10
    /// Screen-space fur of a jointed model whose name has a fur-table entry, with "FurQuality" 1 and a scene
    /// with a depth texture: the fur parts into the fur texture, strands over their screen rectangle, then
    /// their depth. Returns 0.
    s32 drawFur(cTrans* ctx, const ZeVector3& pos, s32 mask);
#endif
    /// The colour path: `lod` -1 chooses by distance (jointed models; models without joints use their part
    /// LODs). Returns 0.
    s32 drawPrimitives(cTrans* ctx, const ZeVector3& pos, s32 mask, s32 lod);
    /// The per-draw parameters: world matrices, the dequantisation and stream-out packing values and the
    /// joint palettes of a jointed model (written once per frame, with the stream-out draws after palette 0),
    /// and the lights for lit passes.
    void setupDraw(cTrans* ctx, const ZeVector3& pos);
#if ZE_DX10
    /// Marks the primitives to cache in the stream-out buffer this frame and reserves their room; run by the
    /// world update.
    void updateStreamOut();
    /// Records the stream-out draws of the cached primitives under sort key 0.
    void drawStreamOut(cTrans* ctx);
#endif
    /// Places a foot or toe joint on the first static-collision surface along the segment from `point`
    /// through the joint; false when the adjustment is off or nothing is hit.
    virtual bool adjustFoot(Joint& joint, const ZeVector3& point);

    /// Starts a motion on a layer (0-7); true when the number names a motion. Layers from 8 are refused.
    bool setMotion(u32 layer, u32 number, f32 interFrame, f32 startFrame, f32 speed, u32 attr);
    /// The per-update motion step: restarts, the pose, then the clock.
    void updateMotion();
    /// Mirrors a transform across the YZ plane; either pointer may be null.
    static void mirrorTransform(ZeVector3* trans, ZeQuaternion* rot);

    /// Attaches a model (null detaches): joints, layer work buffers, object-table spans, the stream-out
    /// record and the unit's own materials are rebuilt.
    virtual void setModel(rModel* model);
    /// A hook the reach solvers call with the chain's end joint and a position; no effect here.
    virtual bool extraQuery(Joint& joint, const ZeVector3& point);

    /// Rebuilds the unit's materials from its model.
    void buildMaterials();
    /// Bank 0 to 15 takes the list (null clears it); the layers in use restart. Other banks change nothing.
    void setMotionList(rMotionList* list, u32 bank);
    /// The motion a number names (bank in bits 8-11, index in bits 0-7); null for 0xFFFF, an empty bank
    /// or an index past the list.
    const rMotionList::Motion* findMotion(u32 number) const;
    /// At most 8 layers; with joints the layers in use get new work buffers.
    void setBlendNum(u32 num);
    /// The shape textures of a primitive's part on the shape samplers of the context.
    void bindShapeTextures(u32 primitive, cTrans* context) const;

    /// The joint of a number; null when the number maps to no joint.
    Joint* getJoint(u32 jointNo) const;
    u32 getJointNum() const { return mJointNum; }
    Joint* getJoints() const { return mpJoint; }
    const u8* getJointMap() const { return mpJointMap; }
    cMaterial* getMaterial(u32 index) const { return index < mMaterialNum ? mpMaterial[index] : nullptr; }
    u32 getMaterialNum() const { return mMaterialNum; }
    rModel* getModel() const { return mpModel; }
    rMotionList* getMotionList(u32 bank) const {
        return bank < kMotionListMax ? mpMotionList[bank] : nullptr;
    }
    u32 getBlendNum() const { return mBlendNum; }
    Motion& getMotion(u32 layer) { return mMotion[layer]; }
    const Motion& getMotion(u32 layer) const { return mMotion[layer]; }
    RenderInfo& getRenderInfo() { return mRenderInfo; }
    const RenderInfo& getRenderInfo() const { return mRenderInfo; }
    cShape& getShape() { return mShape; }
    const SOInfo* getSOInfo() const { return mpSOInfo; }
    u32 getShaderSlotNum() const { return mShaderSlotNum; }
    u32 getShaderSlot(u32 palette) const { return palette < kShaderSlotMax ? mShaderSlot[palette] : kNoSlot; }
    const ZeVector4& getBoundingSphereVector() const { return mBoundingSphere; }
    const ZeVector3& getBoundingBoxMin() const { return mBoundingBoxMin; }
    const ZeVector3& getBoundingBoxMax() const { return mBoundingBoxMax; }
    const ZeMatrix& getPrevWorldMatrix() const { return mPrevWorldMat; }

    void setPartsAll(bool on);
    bool isPartsDisp(u32 part) const;
    void setPartsDisp(u32 part, bool on);
    const u32* getPartsDispWords() const { return mPartsDisp; }

    /// True when the primitive has stream-out data of this frame and the shader system a stream-out buffer.
    bool isStreamOutValid(u32 primitive) const;
    /// Counts a draw path's call for the context: its LOD bits and one draw.
    void countDraw(const cTrans* context, u32 lodMask);

    /// The light-map scale of the first standard material; (1, 1, 1) when none.
    ZeVector3 getLightMapScale() const;
    /// Every standard material.
    void setLightMapScale(const ZeVector3& scale);
    /// x, y, z of the first material's base-map factor; (1, 1, 1) without materials.
    ZeVector3 getBaseMapFactor() const;
    /// x, y, z of every material's base-map factor; each keeps its w.
    void setBaseMapFactor(const ZeVector3& factor);

    u32 mLightGroup = 3;
    u32 mShadowCastGroup = 1;
    u32 mShadowRecvGroup = 1;
    ZeVector4 mBasePlane{0.0f, 1.0f, 0.0f, 0.0f};  // ground plane of the waist adjustment
    f32 mWaistOffset = 0.0f;
    f32 mWaistAdjustFactor = 0.0f;
    f32 mWaistAdjust = 0.0f;  // current waist lowering
    ZeEaseCurve mWaistAdjustCurve{0.33333f, 0.66666f};
    bool mAnkleAdjust = true;
    bool mFootAdjust = true;
    f32 mWaistAdjustSpeed = 2.0f;
    f32 mHeelHeight = 0.0f;
    f32 mRotInverseWeight = 1.0f;
    bool mShowBoundingBox = false;
    bool mShowBoundingSphere = false;
    bool mShowBoundingCapsule = false;
    bool mShowJointIndex = false;
    bool mShowJointNo = false;

protected:
    /// A two-segment limb chain and what its solver hands to the shared steps.
    struct LimbChain {
        Joint* mpRoot = nullptr;
        Joint* mpMiddle = nullptr;
        Joint* mpBend = nullptr;  // the third joint of a four-joint reach chain
        Joint* mpEnd = nullptr;
        ZeMatrix mParent;    // the root's parent matrix: its ancestors' local matrices, then the frame
        ZeVector3 mRootPos;  // the root's position through the parent matrix
        ZeVector3 mPole;     // the pole vector
        f32 mSide = 1.0f;    // multiplies the root-to-target vector
        f32 mBendSign = 1.0f;
        bool mIsReach = false;  // bends about y with rows (u, m, n), else about x with rows (m, u, n)
    };

    /// Runs the solver a joint's type selects with the constraint frame.
    void solveJoint(const ZeMatrix& frame, const Joint& joint);
    /// Leg chain n, n+1, n+2 (types 7 to 10): the end on its motion target, moved by `adjustFoot`.
    void solveLegIK(const ZeMatrix& frame, u32 n, f32 poleSign, f32 bendSign);
    /// Leg chain with a toe n+3 (types 3 and 4): the toe on the target, the ankle behind it.
    void solveLegToeIK(const ZeMatrix& frame, u32 n, f32 poleSign);
    /// Reach chain (types 5, 6, 21, 22; 15 and 16 with `isFourJoints`): the end at its direction and length
    /// from the root's parent.
    void solveReachIK(const ZeMatrix& frame, u32 n, f32 side, bool poleFromGrandparent, bool isFourJoints);
    /// Four-joint leg (types 11 and 12): knee and ankle segments as one side; shares of the bend tilt the
    /// root and bend the knee, the ankle closes the chain.
    void solveLegUpperPairIK(const ZeMatrix& frame, u32 n, f32 poleSign);
    /// Four-joint leg (types 13 and 14): ankle and foot segments as one side; the bend past 50 degrees is
    /// shared between the knee and the ankle.
    void solveLegLowerPairIK(const ZeMatrix& frame, u32 n, f32 poleSign);
    /// Three-joint reach (types 17 and 18) toward the end's direction at its rest length from the root's
    /// parent; the end takes the target's rotation when `takesRotation`.
    void solveReachOffsetIK(const ZeMatrix& frame, u32 n, f32 side, bool takesRotation);
    /// Chain bent toward one of six axes of the root's frame chosen by the type: root, middle, end (types 23
    /// to 28 and 35 to 40) or, with `isLeg`, root, middle, a lower joint and the end it carries (29 to 34).
    void solveAxisIK(const ZeMatrix& frame, u32 n, u32 type, bool isLeg);
    /// A leg chain's joints, parent matrix, root position, pole and the end's target world matrix (moved by
    /// `adjustFoot`); false when a joint is missing.
    bool prepareLeg(LimbChain& chain, const ZeMatrix& frame, u32 n, f32 poleSign, bool isFourJoints);
    /// The end joint's local matrix toward its target from its parent's world matrix (its rest offset when
    /// out of reach) and its world matrix.
    static void placeEnd(Joint& end, const ZeMatrix& target, const ZeMatrix& parentWorld, bool reached);
    /// The chain's joints by number; false when one is missing.
    bool findChain(LimbChain& chain, u32 n, bool isFourJoints) const;
    /// The product of a joint's ancestors' local matrices, nearest first (from its grandparent on request),
    /// times the frame.
    ZeMatrix ancestorMatrix(const Joint& joint, const ZeMatrix& frame, bool fromGrandparent) const;
    /// The law-of-cosines bend of a chain toward a target world matrix and the writes of its joints.
    void solveTwoSegments(const LimbChain& chain, const ZeMatrix& target);
    /// What a draw path hands to the primitive loop: its masks and the steps it adds.
    struct PrimitivePass {
        virtual ~PrimitivePass() = default;
        /// The path's test of a primitive's material and its second flags byte.
        virtual bool takes(const cMaterial& material, u32 flags) const = 0;
        /// The path's test of a primitive's part number.
        virtual bool takesPart(u32) const { return true; }
        /// Conditions besides the batching bits under which a primitive of `next` joins a batch of `batch`.
        virtual bool joins(const cMaterial&, const cMaterial&) const { return true; }
        /// The same for the part numbers of the batch's last primitive and the next one.
        virtual bool joinsParts(u32, u32) const { return true; }
        /// State set for every taken primitive before its material.
        virtual void prepare(cTrans*, u32) {}
        /// Binds a material; `cached` when the primitive's vertices come from the stream-out cache.
        virtual void bind(cTrans* ctx, cMaterial& material, bool cached) = 0;
        /// A primitive taken into the pending batch.
        virtual void taken(u32) {}
        /// Right before the draw of a batch that starts at primitive `first`.
        virtual void beforeFlush(cTrans*, u32 /*first*/) {}
        /// Records a batch (one triangle strip) of primitives `first` to `last`, of `material` and `part`.
        virtual void drawBatch(cTrans* ctx, const cModelData::Primitive& first,
                               const cModelData::Primitive& last, const cMaterial& material, u32 part);

        /// Translucent: a transparency below 1.
        static bool isTranslucent(const cMaterial& material);
        /// The skin digit of a primitive's pipeline: the material's, or 6 for vertices from the stream-out
        /// cache.
        static u32 skinDigit(const cMaterial& material, bool cached);

        u32 mLodMask = 0;               // jointed models, and models without joints unless `mRigidByParts`
        u32 mBatchMask = 0;             // bits of the primitive's batching byte a batch needs
        bool mIsDrawDecl = false;       // drawing declarations rather than stream-out input ones
        bool mIsStream1 = false;        // vertex stream 1 is read
        bool mRigidByParts = true;      // models without joints take their per-part LODs
        bool mIsStream0PerRun = false;  // models without joints set stream 0 once per batch, from its first
    };
    /// What the paths over the colour pipelines share: their batching and streams, and each taken
    /// primitive's sort key from the path's draw key.
    struct ColourPathPass : PrimitivePass {
        ColourPathPass(uModel& model, u32 drawKey);
        void prepare(cTrans* ctx, u32 primitive) override;
        /// Points the selected technique at the stream-out skin digit, through which cached vertices are
        /// read.
        static void bindCachedSkin(cTrans* ctx);

        uModel& mModel;
        u32 mDrawKey;  // the sort key of primitives that do not sort by their own bound
    };
    struct ColourPass;
#if ZE_DX10
    struct FurPass;
#endif
    struct ZPrepassPass;
    struct ShadowCasterPass;
    struct ShadowReceiverPass;
    struct VelocityPass;
    /// The primitive loop shared by the draw paths: skip tests, batching, per-primitive state and flushes.
    void drawLoop(cTrans* ctx, s32 mask, PrimitivePass& pass);
    /// The loop's skip tests of a primitive (LOD, part, enabled byte, the path's filter, the frustum).
    bool takesPrimitive(const cTrans* ctx, u32 primitive, s32 mask, const PrimitivePass& pass,
                        u32 lodMask) const;
    /// The colour path's key of a primitive: its first bound record's biased depth key when it asks for it.
    u32 primitiveSortKey(const cTrans* ctx, u32 primitive, u32 drawKey) const;
    /// A path's draw key at a view depth: the biased depth key for jointed models, else the priority bias.
    u32 drawKeyAt(s32 depth) const;
    /// Grows a batch's world box by a primitive of a model without joints.
    void growBatchBox(ZeAabb& box, u32 primitive) const;
    /// Rewrites a model stream only when its buffer, offset or stride differ.
    static void bindStream(cTrans* ctx, u32 index, cTrans::VertexBuffer* buffer, u32 offset, u32 stride);
    /// Moves `mWaistAdjust` toward the target of the ground plane's slope by at most the speed.
    void updateWaistAdjust();
    /// Turns a joint's rotation toward cancelling its parent's, by `mRotInverseWeight`.
    void applyRotInverse(Joint& joint) const;
    /// Blends every joint toward the poses captured by the layers that are cross-fading.
    void crossFade();
    /// Binds the tracks of a motion to a layer's cursors, marks the reach chains and sets the root reference.
    void bindMotion(u32 number, u32 layer);
    /// Root motion blended over the layers and applied to the unit, then the joint poses.
    void evalMotionPose();
    /// The cross-fade clocks, the frames and the sequence words of the layers.
    void advanceMotion();

    /// Gives back everything an attached model made: spans, work buffers, joints and the stream-out record.
    void releaseAttachment();
    /// Each joint's destructor, then the array.
    void destroyJoints();

    ZeMatrix mPrevWorldMat = ZeMatrix::identity();  // the world matrix before the current world update
    u32 mPartsDisp[kPartWordNum];
    u32 mShaderSlot[kShaderSlotMax];  // object-table spans of the palettes
    u32 mShaderSlotNum = 0;
    RenderInfo mRenderInfo;
    ZeVector4 mBoundingSphere;  // world centre and radius
    ZeVector3 mBoundingBoxMin;
    ZeVector3 mBoundingBoxMax;
    u32 mJointNum = 0;
    Joint* mpJoint = nullptr;
    const u8* mpJointMap;  // the model's map, or the all-0xFF table
    u32 mBlendNum = 4;
    Motion mMotion[kMotionMax];
    rModel* mpModel = nullptr;                       // one reference
    rMotionList* mpMotionList[kMotionListMax] = {};  // one reference each
    cMaterial** mpMaterial = nullptr;                // one reference each; "Unit" heap
    u32 mMaterialNum = 0;
    cShape mShape;
    SOInfo* mpSOInfo = nullptr;  // "Unit" heap, with its arrays

private:
    // Property accessors.
    cResource* getModelResource() const;
    void setModelResource(cResource* resource);
    cResource* getModelInfo() const { return nullptr; }
    void setModelInfo(cResource*) {}
    cResource* getMotionListResource(u32 bank) const { return getMotionList(bank); }
    void setMotionListResource(cResource* resource, u32 bank);
    u32 getMotionListNum() const { return kMotionListMax; }
    static void partsEvent(ZeObject* owner, u32 on);
    bool getPartsDispEntry(u32 part) const { return isPartsDisp(part); }
    void setPartsDispEntry(bool on, u32 part) { setPartsDisp(part, on); }
    u32 getPartsDispNum() const { return kPartsDispPublished; }
    cMaterial* getMaterialEntry(u32 index) const { return getMaterial(index); }
    void setMaterialEntry(cMaterial* material, u32 index);
    Joint* getJointEntry(u32 index) const { return index < mJointNum ? &mpJoint[index] : nullptr; }
    void setJointEntry(Joint*, u32) {}
    u32 getBlendNumWord() const { return mBlendNum; }
    /// The palettes not yet written this frame, then the stream-out draws.
    void writePalettes(cTrans* ctx);
    /// Frees the material array after each material loses its reference.
    void releaseMaterials();
};
