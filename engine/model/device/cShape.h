#pragma once
// The shape blender a model unit embeds: up to four weight animations mixed into one weight per shape key,
// and once per update the weighted sum of each displayed target's key textures rendered into the target's
// texture (the "ShapeBlend" pass), which the model's draw paths sample.
#include "ZeObject.h"
#include "cTrans.h"

class rShape;
class rShapeWeight;
class uModel;

class cShape : public ZeObject {
    ZE_CLASS(cShape, ZeObject)
public:
    static constexpr u32 kWeightNodeNum = 4;
    static constexpr u32 kPartMax = 512;
    static constexpr u32 kKeyMax = 15;                       // keys one target's pass takes
    static constexpr u32 kTargetFormat = ZE_DX10 ? 2 : 116;  // R32G32B32A32_FLOAT, D3DFMT_A32B32G32R32F

    enum Attr : u16 {
        AttrNoAdvance = 0x02,     // the weights do not advance and no blend pass runs
        AttrDoubleBuffer = 0x04,  // the previous update's target textures are kept
        AttrDisabled = 0x08,      // no step, no pass, no texture handed out
    };
    enum State : u16 {
        StateUnrendered = 0x01,   // weights recomputed and not rendered yet
        StatePrevInvalid = 0x02,  // the previous textures hold no image yet
    };

    /// One weight animation.
    class WeightNode : public ZeObject {
        ZE_CLASS(WeightNode, ZeObject)
    public:
        enum Attr : u16 { AttrStop = 0x01, AttrNoAdvance = 0x02 };
        enum State : u16 { StateUnusable = 0x01, StateStopped = 0x02 };

        WeightNode() = default;
        ~WeightNode() override;

        /// "mpWeight", "mFrame", "mFrameMax", "mSpeed", "mInterRate", "mAttr", "mState".
        void registerProperties(ZePropertyList& list) override;
        /// A new resource (one reference taken, the old one given back) restarts at frame 0.
        void setWeight(rShapeWeight* weight);
        rShapeWeight* getWeight() const { return mpWeight; }
        /// Sets the frame; stop mode holds it at the ends, wrap mode sends it to the other end.
        void setFrame(f32 frame);
        f32 getFrame() const { return mFrame; }
        bool isUsable() const { return (mState & StateUnusable) == 0; }

        cShape* mpOwner = nullptr;
        rShapeWeight* mpWeight = nullptr;  // one reference
        f32 mSpeed = 1.0f;                 // frames per unit of delta time
        f32 mInterRate = 1.0f;             // the node's share in the mix
        f32 mFrame = 0.0f;
        f32 mFrameMax = 0.0f;
        u16 mAttr = 0;
        u16 mState = StateUnusable;

    private:
        friend class cShape;
        /// Clears or sets the unusable bit by the resource and the owner's shape.
        void checkUsable();
        /// The ends: stop mode holds, wrap mode jumps to the other end (the excess dropped).
        void clampFrame();
    };

    cShape();
    ~cShape() override;

    /// "mpShape", "mAttr", read-only "mState", group "Motion" with "mWeightList", "mPause".
    void registerProperties(ZePropertyList& list) override;

    /// The owning model unit and the address of its sixteen part-display words, which `blend` reads.
    void setOwner(uModel* owner, const u32* partsDisp) {
        mpOwner = owner;
        mpPartsDisp = partsDisp;
    }
    /// The per-update step: the key weights at the nodes' frames, then the nodes advance; in double-buffer
    /// mode the current and previous textures swap.
    void update(f32 deltaTime);
    /// The "ShapeBlend" pass into the displayed targets' textures, once per update.
    void blend(cTrans& context);
    /// The current texture of the first target of that part; null when none or disabled.
    cTrans::Texture* getShapeMap(u32 part) const;
    /// The previous update's texture of that part, in double-buffer mode once it holds an image.
    cTrans::Texture* getPrevShapeMap(u32 part) const;
    /// A new shape (one reference) with its target textures and key weights.
    void setShape(rShape* shape);
    rShape* getShape() const { return mpShape; }
    void setAttr(u16 attr);
    u16 getAttr() const { return mAttr; }
    u16 getState() const { return mState; }
    WeightNode& getWeightNode(u32 index) { return mWeightList[index]; }
    /// Key weight `key`; 0 without a shape.
    f32 getKeyWeight(u32 key) const;
    void setPause(bool pause) { mPause = pause; }

private:
    /// Every key weight from the usable nodes at their frames, each by its share of the total rate.
    void computeWeights();
    /// One target texture per target in a new array.
    cTrans::Texture** createTargetTextures() const;
    void releaseTargetTextures(cTrans::Texture**& textures) const;
    bool isPartDisplayed(u32 part) const;
    bool hasMaskBit(u32 part) const {
        return part < kPartMax && (mTargetMask[part / 32] >> (part % 32) & 1) != 0;
    }

    cTrans::Texture** mpShapeMap = nullptr;      // per target, from the "Resource" heap
    cTrans::Texture** mpPrevShapeMap = nullptr;  // per target, double-buffer mode only
    f32* mpKeyWeight = nullptr;                  // per key
    rShape* mpShape = nullptr;                   // one reference
    u32 mTargetMask[kPartMax / 32] = {};         // bit p: a target morphs part p
    u16 mAttr = 0;
    u16 mState = StateUnrendered;
    WeightNode mWeightList[kWeightNodeNum];
    uModel* mpOwner = nullptr;
    const u32* mpPartsDisp = nullptr;  // the owner's sixteen part-display words
    bool mPause = false;
};
