#pragma once
// The adapter's identity and capabilities, and the multisample choices they allow.
#include "ZeTypes.h"

/// Multisample masks: bit 1 two samples, 2 four, 3 eight, 4 sixteen. Coverage masks: bit 0 "C8X", 1 "C8XQ",
/// 2 "C16X", 3 "C16XQ". VTFetch: bit 1 A16B16G16R16F, 2 R32F, 3 A32B32G32R32F, 4 render to vertex buffer.
/// RTFormat: the HDR levels' colour formats usable as blendable render targets.
struct cRenderCaps {
    static constexpr u32 kDeviceNameMax = 296;
    /// Bits of `mVTFetch`.
    enum VTFetch : u32 {
        VTFetchA16B16G16R16F = 0x2,
        VTFetchR32F = 0x4,
        VTFetchA32B32G32R32F = 0x8,
        VTFetchR2VB = 0x10,  // render to vertex buffer
        VTFetchTextures = VTFetchA16B16G16R16F | VTFetchR32F | VTFetchA32B32G32R32F,
    };
    /// Bits of `mRTFormat`, one per HDR level's colour format.
    enum RTFormat : u32 {
        RTFormat8Bit = 0x1,       // level 0
        RTFormatHalfFloat = 0x2,  // level 3
        RTFormat10Bit = 0x4,      // level 1
        RTFormat11Bit = 0x8,      // level 2, Direct3D 10's 11-11-10 float
    };

    /// The "MSAA" choices allowed under an HDR level: bit n = choice n; the coverage choices only on
    /// adapters whose name holds "NVIDIA".
    u32 getMSAAChoices(u32 hdrLevel) const;
    /// Choice 0 always; 1 to 3 by the multisample mask, 5 to 8 by the coverage mask; others never.
    bool isMSAASupported(u32 hdrLevel, u32 choice) const;

    char mDeviceName[kDeviceNameMax] = {};  // UTF-8
    u32 mVideoMemory = 0;                   // bytes
    u16 mVSVersion = 0, mPSVersion = 0;     // major in the high byte
    bool mPureDevice = false, mGammaCorrent = false, mHDRBlending = false, mHDRFiltering = false;
    bool mTexturePow2 = false;
    u16 mHDRMSAA = 0, mLDRMSAA = 0, mMDRMSAA = 0;  // half-float, 8-bit and 10-bit targets
    u16 mHDRCSAA = 0, mLDRCSAA = 0;
    u32 mMDRCSAA = 0;
    u32 mVTFetch = 0;
    u32 mRTFormat = 0;

private:
    /// The multisample and coverage masks of the HDR level's colour format.
    void levelMasks(u32 hdrLevel, u32& multisample, u32& coverage) const;
};
