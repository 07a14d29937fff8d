#pragma once
// Model unit that draws an outline pass after the model, on the parts chosen.
#include "uModel.h"

class uModelEdge : public uModel {
    ZE_CLASS(uModelEdge, uModel)
public:
    static constexpr u32 kBlendFactorMax = 10;
    static constexpr u32 kBlendOpMax = 4;

    uModelEdge();
    ~uModelEdge() override = default;

    /// Groups "EdgeInfo" and "EdgeParts".
    void registerProperties(ZePropertyList& list) override;
    /// The model unit's draw, then with an edge type the edge colour and factor and the edge pass.
    void draw(cTrans* ctx) override;
    /// The outline of the edge parts in the main pass of a jointed model: the faces the colour path culls,
    /// with the edge technique and blend. Returns 0.
    s32 drawEdge(cTrans* ctx, const ZeVector3& pos, s32 mask);

    /// (SrcBlend + 1) in bits 0-4, (BlendOp + 1) in bits 5-7, ((DstBlend + 1) | 0x2A200) from bit 8.
    u32 getBlendCode() const;
    u32 getSrcBlend() const { return mEdgeBlend & 0x1F; }
    /// Limited to 0-10.
    void setSrcBlend(u32 blend);
    u32 getDstBlend() const { return (mEdgeBlend >> 8) & 0xFF; }
    /// Limited to 0-10.
    void setDstBlend(u32 blend);
    u32 getBlendOp() const { return (mEdgeBlend >> 5) & 0x7; }
    /// Limited to 0-4.
    void setBlendOp(u32 op);

    bool isEdgePart(u32 part) const;
    void setEdgePart(u32 part, bool on);
    void setEdgePartsAll(bool on);

    u32 mEdgeBlend = 4 | 5 << 8;  // SrcBlend bits 0-4, BlendOp 5-7, DstBlend 8-15
    u32 mEdgeType = 1;            // 0 no edge, 1 and 2 the two edge kinds
    u32 mEdgeParts[kPartWordNum];
    ZeVector4 mEdgeColor{0.5f, 0.5f, 0.5f, 1.0f};
    ZeVector4 mEdgeFactor{0.0f, 1.0f, 0.0f, 0.0f};
    f32 mEdgeWidth = 0.5f;

private:
    struct EdgePass;

    static void edgePartsEvent(ZeObject* owner, u32 on);
    bool getEdgePartEntry(u32 part) const { return isEdgePart(part); }
    void setEdgePartEntry(bool on, u32 part) { setEdgePart(part, on); }
    u32 getEdgePartNum() const { return kPartsDispPublished; }
};
