#include "uModelEdge.h"

#include "ZeProperty.h"

#include <algorithm>
#include <cstring>

ZE_CLASS_DEFINE(uModelEdge, uModel, Unit)

uModelEdge::uModelEdge() { setEdgePartsAll(true); }

void uModelEdge::registerProperties(ZePropertyList& list) {
    uModel::registerProperties(list);
    using P = ZeProperty;
    using U = uModelEdge;
    list.add(P("EdgeInfo", P::TypeGroup, P::FlagNoWrite | P::FlagSection, this));
    list.add(P("mEdgeType", P::TypeU32, 0, this, &mEdgeType));
    list.add(P("SrcBlend", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&U::getSrcBlend>,
               zePropertySetter<&U::setSrcBlend>));
    list.add(P("DstBlend", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&U::getDstBlend>,
               zePropertySetter<&U::setDstBlend>));
    list.add(P("BlendOp", P::TypeU32, P::FlagAccessor, this, zePropertyGetter<&U::getBlendOp>,
               zePropertySetter<&U::setBlendOp>));
    list.add(P("mEdgeWidth", P::TypeF32, 0, this, &mEdgeWidth));
    list.add(P("mEdgeFactor", P::TypeVector4, 0, this, &mEdgeFactor));
    list.add(P("mEdgeColor", P::TypeVector4, 0, this, &mEdgeColor));
    list.add(P("EdgeParts", P::TypeGroup, P::FlagNoWrite, this));
    list.add(P("AllOn", P::TypeEvent32, P::FlagNoWrite | P::FlagCommand, this, &U::edgePartsEvent, 1));
    list.add(P("AllOff", P::TypeEvent32, P::FlagNoWrite | P::FlagCommand, this, &U::edgePartsEvent, 0));
    list.add(P("EdgeParts", P::TypeBool, P::FlagAccessor | P::FlagArray, this,
               zePropertyGetter<&U::getEdgePartEntry>, zePropertySetter<&U::setEdgePartEntry>,
               zePropertyCountGetter<&U::getEdgePartNum>));
}

u32 uModelEdge::getBlendCode() const {
    return (getSrcBlend() + 1) | (getBlendOp() + 1) << 5 | ((getDstBlend() + 1) | 0x2A200) << 8;
}

void uModelEdge::setSrcBlend(u32 blend) {
    mEdgeBlend = (mEdgeBlend & ~0x1Fu) | std::min(blend, kBlendFactorMax);
}

void uModelEdge::setDstBlend(u32 blend) {
    mEdgeBlend = (mEdgeBlend & ~0xFF00u) | std::min(blend, kBlendFactorMax) << 8;
}

void uModelEdge::setBlendOp(u32 op) { mEdgeBlend = (mEdgeBlend & ~0xE0u) | std::min(op, kBlendOpMax) << 5; }

bool uModelEdge::isEdgePart(u32 part) const {
    return part < kPartMax && (mEdgeParts[part / 32] >> (part % 32) & 1) != 0;
}

void uModelEdge::setEdgePart(u32 part, bool on) {
    if (part >= kPartMax)
        return;
    const u32 bit = 1u << (part % 32);
    mEdgeParts[part / 32] = on ? mEdgeParts[part / 32] | bit : mEdgeParts[part / 32] & ~bit;
}

void uModelEdge::setEdgePartsAll(bool on) { std::memset(mEdgeParts, on ? 0xFF : 0, sizeof(mEdgeParts)); }

void uModelEdge::edgePartsEvent(ZeObject* owner, u32 on) {
    static_cast<uModelEdge*>(owner)->setEdgePartsAll(on != 0);
}
