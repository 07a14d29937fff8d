// The renderer's published frame and state-object properties and its Direct3D 10 format tables.
#include "sRender.h"

#include "ZeProperty.h"

// Each group heading is added before its entries, so the order of the calls is the order of the
// list. The state counts have a getter and no setter.
void sRender::registerFrameProperties(ZePropertyList& list) {
    using P = ZeProperty;
    constexpr u16 kReadOnly = P::FlagReadOnly;
    registerProfileProperties(list);
    registerModeProperties(list);

    addPropertyGroup(list, "StateObject");
    list.add(P("mStateObjectNum", P::TypeU32, kReadOnly, this, zePropertyGetter<&sRender::getStateObjectNum>,
               nullptr));
    list.add(
        P("mBDStateNum", P::TypeU32, kReadOnly, this, zePropertyGetter<&sRender::getBDStateNum>, nullptr));
    list.add(
        P("mRSStateNum", P::TypeU32, kReadOnly, this, zePropertyGetter<&sRender::getRSStateNum>, nullptr));
    list.add(
        P("mDSStateNum", P::TypeU32, kReadOnly, this, zePropertyGetter<&sRender::getDSStateNum>, nullptr));
    list.add(P("mVertexDeclNum", P::TypeU32, kReadOnly, this, zePropertyGetter<&sRender::getVertexDeclNum>,
               nullptr));

    addPropertyGroup(list, "TransElements");
    // An array entry: one getter fetches an element by index, the other supplies the length, so
    // the list follows the table as it grows or shrinks.
    list.add(P("Elements", P::TypeClassRef, kReadOnly | P::FlagNoWrite | P::FlagArray, this,
               zePropertyGetter<&sRender::getElement>, nullptr,
               zePropertyCountGetter<&sRender::getElementNum>));

    addPropertyGroup(list, "TempTextures");
    list.add(P("TempTexture", P::TypeClass, kReadOnly | P::FlagNoWrite | P::FlagArray, this,
               zePropertyGetter<&sRender::getTempTextureRecord>, nullptr,
               zePropertyCountGetter<&sRender::getTempTextureNum>));

    registerFrameTextureProperties(list);
}

// Maps an HDR level to a format number of the table. Level 3 gives 10; a level of 5 or more falls
// back to the entry of level 0, which is 28.
u32 sRender::getHDRFormat(u32 level) {
    static constexpr u32 kFormat[] = {28, 24, 26, 10, 2};
    return level < 5 ? kFormat[level] : kFormat[0];
}

// Turns a mode choice into a sample count and quality. Choices 0 to 4 have quality 0, the rest 8
// or 16: choice 7 gives 4 samples at quality 16. From 9 on the result is 1 sample at quality 0.
void sRender::getMSAASamples(u32 choice, u32& count, u32& quality) {
    static constexpr u32 kCount[] = {1, 2, 4, 8, 1, 4, 8, 4, 8};
    static constexpr u32 kQuality[] = {0, 0, 0, 0, 0, 8, 8, 16, 16};
    count = choice < 9 ? kCount[choice] : 1;
    quality = choice < 9 ? kQuality[choice] : 0;
}
