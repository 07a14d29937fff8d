#pragma once
// The cloth unit: swings chains of a model's joints (hair, tails, coat tails) as particle chains driven by
// a cloth definition, and writes the result into the joints' world matrices. Its owner calls move after
// updating the model's joints and draw after drawing the model; it is normally on no move line.
#include "ZeMatrix.h"
#include "cUnit.h"
#include "rCloth.h"

class cResource;
class rClothXml;
class uModel;

class uCloth : public cUnit {
    ZE_CLASS(uCloth, cUnit)
public:
    static constexpr u32 kResetIteration = 60;
    static constexpr u32 kJointMax = 255;

    /// One chain of the definition: its particles (one per joint and a free tail particle) in one work
    /// block, and its own copy of the definition record.
    class Chain : public ZeObject {
        ZE_CLASS(Chain, ZeObject)
    public:
        Chain() = default;
        /// Frees the work block.
        ~Chain() override;

        bool isEnable() const override { return true; }
        void registerProperties(ZePropertyList& list) override;

        /// Set-up of a fresh chain: owner, index and the definition record it is built from.
        void init(uCloth* owner, u32 index, const rCloth::ChainInfo* record);
        /// Frees the work block and sets `mNum`; for `n` above 0 allocates the arrays for `n` joints and
        /// room for a record copy with `constraints` constraints. `mNum` ends 0 when that fails.
        void allocWork(u32 n, u32 constraints = 0);

        // The solver.
        /// Builds the particles from the model's current pose at rest, copying the record first; false
        /// (with `mNum` 0) without a model, its resource, a joint or a record.
        bool setup(uModel* model, const u32* joints, u32 count);
        /// One step: sub-steps, relaxation and the constraint pass after each.
        void step();
        void applyConstraints();
        /// Turns the particles back into the joints' world matrices.
        void writeJoints();
        /// Whether particles 0 to mNum - 1 hold a NaN.
        bool hasNan() const;
        /// The dynamic sub-step of a free chain (`dt` in seconds) and of a driven chain (length scale `b`).
        void stepFree(f32 dt, f32 gravity);
        void stepDriven(f32 b, f32 gravity, const ZeMatrix& first);
        /// One relaxation pass over the segment lengths.
        void relax();

        bool mDisp = true;
        uCloth* mpCloth = nullptr;
        u32 mId = 0;
        const rCloth::ChainInfo* mpChainInfo = nullptr;  // after set-up, the copy in the work block
        ZeVector3* mpRestDir = nullptr;                  // start of the work block
        ZeQuaternion* mpJointQuat = nullptr;
        ZeVector3* mpPos = nullptr;
        ZeVector3* mpVel = nullptr;
        ZeVector3* mpForce = nullptr;
        ZeMatrix* mpJointMatrix = nullptr;
        f32* mpRestLength = nullptr;
        u32* mpJointNo = nullptr;
        u32 mNum = 0;
        ZeVector3 mRootPos;

    private:
        /// Where the record copy starts in a work block for `n` joints.
        static u64 getRecordOffset(u32 n);
        rCloth::ChainInfo* getRecordCopy() const {
            return reinterpret_cast<rCloth::ChainInfo*>(reinterpret_cast<u8*>(mpRestDir) +
                                                        getRecordOffset(mNum));
        }
        uModel* getModel() const;
        ZeVector3 getRoot() const;
        /// The world matrices of the chain's joints; false when the model lacks one of them.
        bool getJointMatrices(ZeMatrix** out) const;
        void limitAngle(const rCloth::ConstraintInfo& constraint);
    };

    uCloth();
    /// Deletes the chains and releases the definition.
    ~uCloth() override;

    void registerProperties(ZePropertyList& list) override;
    /// Model and definition checks, the rebuild, the reset-scene passes, two steps of every chain and the
    /// joint write.
    void move() override;
    /// Opens the unit's primitive batch and adds nothing to it.
    void draw(cTrans* context) override;

    void setModel(uModel* model) { mpModel = model; }
    uModel* getModel() const { return mpModel; }
    /// Takes the definition (adding a reference) in place of the held one, deleting the chains; requests a
    /// rebuild and rebuilds the records of an editable definition.
    void setInfoFile(rCloth* info);
    rCloth* getInfoFile() const { return mpInfoFile; }
    /// Takes a new, empty editable definition from the resource manager.
    void createInfoFile();
    /// Requests a rebuild of every chain from the current pose.
    void reset();

    Chain* getChain(u32 index) const { return index < mChainNum ? mpChain[index] : nullptr; }
    u32 getChainNum() const { return mChainNum; }
    /// Deletes the chain in the slot and stores `chain` there; nothing for a slot beyond the count.
    void setChain(Chain* chain, u32 index);
    /// Keeps the first min(n, count) chains in place and deletes the rest; new slots are empty.
    void setChainNum(u32 n);

    bool mShowInfo = false;
    bool mIsRebuild = false;
    u64 mInfoStamp = 0;
    bool mResetScene = false;
    u32 mResetIteration = kResetIteration;

private:
    rClothXml* getXml() const;
    void rebuild();
    /// Steps a chain unless a particle holds a NaN; on one it requests a rebuild instead.
    void guardedStep(Chain* chain);

    cResource* getInfoResource() const;
    void setInfoResource(cResource* resource);
    static void createEvent(ZeObject* owner, u32);
    static void resetEvent(ZeObject* owner, u32);

    rCloth* mpInfoFile = nullptr;  // one reference
    uModel* mpModel = nullptr;     // not owned
    uModel* mpPrevModel = nullptr;
    Chain** mpChain = nullptr;
    u32 mChainNum = 0;
};
