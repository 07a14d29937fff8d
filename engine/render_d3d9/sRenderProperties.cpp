// The Direct3D 9 renderer's published fields: the Direct3D 10 renderer's list without its state objects.
#include "sRender.h"

#include "ZeProperty.h"

// Publishes the renderer's state as a list of named entries, built up group by group. An entry
// carries a type, flags and either the address of a field or getter and setter functions, so
// values are reached through this object and not copied here. The base class registers first and
// the quality entries follow; presentation, display, gamma, profile, mode, table, frame texture
// and capability entries come after in call order. A group heading is added just before its
// entries, so moving one call without the other would put entries under the wrong heading.
void sRender::registerProperties(ZePropertyList& list) {
    cSystem::registerProperties(list);
    using P = ZeProperty;
    // The presentation entries below take FlagNoWrite alone and do have a way to change the value;
    // the display sizes take both flags.
    constexpr u16 kFixed = P::FlagReadOnly | P::FlagNoWrite;
    registerQualityProperties(list);

    addPropertyGroup(list, "Presentation");
    list.add(P("PresentInterval", P::TypeU32, P::FlagNoWrite, this,
               zePropertyGetter<&sRender::getPresentInterval>,
               zePropertySetter<&sRender::setPresentInterval>));
    list.add(P("PresentThreshold", P::TypeU32, P::FlagNoWrite, this,
               zePropertyGetter<&sRender::getPresentThreshold>,
               zePropertySetter<&sRender::setPresentThreshold>));
    list.add(P("mPresentRect", P::TypeRect, P::FlagNoWrite, this, &mPresentRect));

    addPropertyGroup(list, "Display");
    // The largest mode lives in the mode list; the entry reads it in place.
    list.add(P("mDisplaySize", P::TypeSize, kFixed, this, const_cast<Size*>(&mModes.getLargest())));
    list.add(P("mScreenSize", P::TypeSize, kFixed, this, &mScreenSize));
    list.add(P("mBaseDisplaySize", P::TypeSize, kFixed, this, &mBaseDisplaySize));
    // This size is computed by a getter instead of being read from a field, and a null setter goes
    // with the fixed flags.
    list.add(P("BackBufferSize", P::TypeSize, kFixed, this, zePropertyGetter<&sRender::getDisplayModeSize>,
               nullptr));

    registerGammaProperties(list);
    registerProfileProperties(list);
    registerModeProperties(list);

    // A table entry needs two getters, one for an element and one for the count, so a reader can
    // learn the length before it asks for elements.
    constexpr u16 kTable = kFixed | P::FlagArray;
    addPropertyGroup(list, "TransElements");
    list.add(P("Elements", P::TypeClassRef, kTable, this, zePropertyGetter<&sRender::getElement>, nullptr,
               zePropertyCountGetter<&sRender::getElementNum>));
    addPropertyGroup(list, "TempTextures");
    list.add(P("TempTexture", P::TypeClassRef, kTable, this, zePropertyGetter<&sRender::getTempTextureRecord>,
               nullptr, zePropertyCountGetter<&sRender::getTempTextureNum>));

    registerFrameTextureProperties(list);
    registerCapsProperties(list);
}

void sRender::registerCapsProperties(ZePropertyList& list) {
    using P = ZeProperty;
    constexpr u16 kFixed = P::FlagReadOnly | P::FlagNoWrite;
    addPropertyGroup(list, "Caps");
    // The address of the pointer is passed, not the string, so the entry follows the member if it
    // later points to another name.
    list.add(P("DeviceName", P::TypeCString, kFixed, this, &mpAdapterName));
    // From here on the type tag has to agree with the width of the field in mCaps, as the entry is
    // given its address.
    list.add(P("VideoMemory", P::TypeU32, kFixed, this, &mCaps.mVideoMemory));
    list.add(P("VSVersion", P::TypeU16, kFixed, this, &mCaps.mVSVersion));
    list.add(P("PSVersion", P::TypeU16, kFixed, this, &mCaps.mPSVersion));
    list.add(P("HDRMSAA", P::TypeU16, kFixed, this, &mCaps.mHDRMSAA));
    list.add(P("LDRMSAA", P::TypeU16, kFixed, this, &mCaps.mLDRMSAA));
    list.add(P("MDRMSAA", P::TypeU16, kFixed, this, &mCaps.mMDRMSAA));
    list.add(P("HDRCSAA", P::TypeU16, kFixed, this, &mCaps.mHDRCSAA));
    list.add(P("LDRCSAA", P::TypeU16, kFixed, this, &mCaps.mLDRCSAA));
    list.add(P("MDRCSAA", P::TypeU32, kFixed, this, &mCaps.mMDRCSAA));
    list.add(P("VTFetch", P::TypeU32, kFixed, this, &mCaps.mVTFetch));
    list.add(P("GammaCorrent", P::TypeBool, kFixed, this, &mCaps.mGammaCorrent));
    list.add(P("PureDevice", P::TypeBool, kFixed, this, &mCaps.mPureDevice));
    list.add(P("HDRBlending", P::TypeBool, kFixed, this, &mCaps.mHDRBlending));
    list.add(P("HDRFiltering", P::TypeBool, kFixed, this, &mCaps.mHDRFiltering));
    list.add(P("TexturePow2", P::TypeBool, kFixed, this, &mCaps.mTexturePow2));
    list.add(P("RTFormat", P::TypeU32, kFixed, this, &mCaps.mRTFormat));
}
