#pragma once
// How one primitive is shaded: the technique and its pipeline, the blend and depth codes, the sort layer
// and the base colour map, written into a render context per draw.
#include "ZeText.h"
#include "ZeVector.h"
#include "cTrans.h"

class cResource;
class rTexture;

class cMaterial : public ZeObject {
    ZE_CLASS(cMaterial, ZeObject)
public:
    static constexpr u32 kFragmentMax = 16;
    enum Type : u32 {
        TypeOpaque = 1,
        TypeAlphaTest = 2,
        TypeBlend = 4,
        TypeBlendAlphaTest = 8,
        TypeStretchOnly = 16,  // kept out of the colour passes; only the velocity pass's stretched draw
    };
    /// The renderer's layers of the sort key.
    enum Layer : u32 {
        LayerSolid = 2,
        LayerNuki = 3,
        LayerOverlap = 5,
        LayerTransparent = 6,
        LayerTransparentNZ = 8
    };
    static constexpr u32 kBlendOff = 0x01220122;
    static constexpr u32 kBlendAlpha = 0x02A20625;
    static constexpr u32 kBlendAdd = 0x02A20225;
    static constexpr u32 kBlendSubtract = 0x02A20265;
    static constexpr u32 kDepthOpaque = 0x27D042A1;    // plus 2 with ZWrite
    static constexpr u32 kDepthAlphaRef = 0x27D002A5;  // plus 2 with ZWrite, plus the reference × 2048
    static constexpr u32 kDepthOverlap = 0x27D042A5;
    static constexpr u32 kDepthAlphaTest = 0x4;  // the alpha test with the reference in bits 11-18
    static constexpr u32 kDefaultRenderAttr = 0x58000801;

    cMaterial();
    ~cMaterial() override;

    void registerProperties(ZePropertyList& list) override;
    /// Bits 0-23 of the context's sort key: the layer and order bits of a draw with this material;
    /// `order` is the caller's depth-and-offset value.
    virtual void setSortKey(cTrans* context, u32 order) const;
    /// Technique, pipeline, state codes and base parameters into the context's current render state.
    virtual void apply(cTrans* context, u8 passSelector) const;
    /// A new material of the same class with the same settings; null when memory runs out.
    virtual cMaterial* clone() const;

    /// One more owner (interlocked).
    void addRef();
    /// One owner less; the last one deletes the material.
    void release();
    s32 getRefCount() const;

    /// Derives the blend and depth codes from Type, Blend, ZWrite and mAlphaRef.
    void updateRenderState();
    /// Stores the pipeline and splits it into the technique's fragment selections.
    void setPipeline(u32 pipeline);
    /// Every fragment offering an option of that name (case ignored) selects it in the pipeline.
    void setPipelineName(const char* name);
    void setFragment(u32 value, u32 index);
    /// Replaces the skin digit (fragment 0, stride 1) of the pipeline.
    void setSkin(u32 value);
    void setBaseMap(rTexture* texture);

    u32 getType() const { return mRenderAttr & 0xFF; }
    void setType(u32 type);
    u32 getAlphaRef() const { return (mRenderAttr >> 8) & 0xFF; }
    void setAlphaRef(u32 alphaRef);
    u32 getID() const { return (mRenderAttr >> 16) & 0xFF; }
    void setID(u32 id) { setBits(16, 8, id); }
    u32 getBlend() const { return (mRenderAttr >> 24) & 7; }
    void setBlend(u32 blend);
    bool getZWrite() const { return (mRenderAttr >> 27) & 1; }
    void setZWrite(bool on);
    bool getZThrough() const { return (mRenderAttr >> 28) & 1; }
    void setZThrough(bool on) { setBits(28, 1, on ? 1 : 0); }
    u32 getSolidPriority() const { return mRenderAttr >> 30; }
    void setSolidPriority(u32 priority) { setBits(30, 2, priority); }
    u32 getSkin() const { return mFragment[0]; }
    u32 getFragment(u32 index) const { return index < kFragmentMax ? mFragment[index] : 0; }
    /// Fragments of the technique's table; 0 without a technique or while no package defines it.
    u32 getFragmentNum() const;
    s32 getTechnique() const { return mTechnique; }
    void setTechnique(s32 technique) { mTechnique = technique; }
    u32 getPipeline() const { return mPipeline; }
    u32 getRenderAttr() const { return mRenderAttr; }
    u32 getBlendState() const { return mBlendState; }
    u32 getDepthState() const { return mDepthState; }
    rTexture* getBaseMap() const { return mpBaseMap; }
    f32 getTransparency() const { return mTransparency; }
    void setTransparency(f32 transparency) { mTransparency = transparency; }
    const ZeVector4& getBaseMapFactor() const { return mBaseMapFactor; }
    void setBaseMapFactor(const ZeVector4& factor) { mBaseMapFactor = factor; }

protected:
    /// The loaded technique whose option table holds the fragments; null without one.
    const cTrans::Technique* getTechniqueHandle() const;
    /// Binds a texture resource's device texture to a sampler (null without one).
    static void bindMap(cTrans* context, u32 parameter, const rTexture* texture);
    /// A system texture of the shader system; null without the shader system.
    static rTexture* getSysTexture(u32 index);
    /// Replaces a held texture reference: the same texture does nothing.
    static void replaceTexture(rTexture*& held, rTexture* texture);
    /// Copies the base settings into a material made by this one's class record.
    cMaterial* cloneBase() const;

    u32 mRenderAttr = kDefaultRenderAttr;  // Type, mAlphaRef, ID, Blend, ZWrite, ZThrough, SolidPriority
    s32 mRefCount = 1;                     // interlocked
    s32 mTechnique = -1;                   // the shader system's technique index
    u32 mPipeline = 0;
    u32 mBlendState = kBlendOff;
    u32 mDepthState = kDepthOpaque | 2;
    rTexture* mpBaseMap = nullptr;  // one reference
    f32 mTransparency = 1.0f;
    ZeVector4 mBaseMapFactor{1.0f, 1.0f, 1.0f, 1.0f};
    u8 mFragment[kFragmentMax] = {};

private:
    void setBits(u32 shift, u32 bits, u32 value);
    // Property accessors.
    const ZeText& getTechniqueName() const;
    void setTechniqueName(const ZeText&) {}
    const ZeText& getPipelineName(u32 index) const;
    void setPipelineNameEntry(const ZeText& name, u32) { setPipelineName(name.c_str()); }
    void setFragmentEntry(u32 value, u32 index) { setFragment(value, index); }
    cResource* getBaseMapResource() const;
    void setBaseMapResource(cResource* resource);

    mutable ZeText mText;                       // the text a string property read last hands out
    u32 mAlphaRefSlot = cTrans::kParameterMax;  // "gCvAlphaRef": the shaders' alpha test of the depth code
};
