/*
 * Holds each predefined name in a single list macro and derives from it whatever has to match.
 * Here the first two lists are expanded into extern index variables; the source that defines them
 * expands the same lists again into the variables and the lookup tables. At start-up
 * sShader::registerPredefined goes through the tables and stores each name's index in its
 * variable, and from then on code passes the variable, such as gCvFogPlane, where a slot is
 * wanted. The third list yields only a table, without variables. A new name therefore needs a list
 * line and a higher count constant.
 */
#pragma once
// The predefined technique and parameter names of the shader system, each with the global variable that
// holds its index once the shader system has registered it. Parameters are registered in this order,
// grouped by type and register count.
#include "ZeTypes.h"

// X(name)
#define ZE_SHADER_TECHNIQUES(X)                                                                              \
    X(tCvScreenClear)                                                                                        \
    X(tCvScreenCopy)                                                                                         \
    X(tCvResolve)                                                                                            \
    X(tCvBackBufferCopy)                                                                                     \
    X(tCvYUY2Copy)                                                                                           \
    X(tCvRGBICopy)                                                                                           \
    X(tCvSwizzleCopy)                                                                                        \
    X(tCvLDR2Copy)                                                                                           \
    X(tCvRGBICubeCopy)                                                                                       \
    X(tCvSubPixelCopy)                                                                                       \
    X(tCvReductionZCopy)                                                                                     \
    X(tCvOcclusion)                                                                                          \
    X(tCvMaterialStreamOut)                                                                                  \
    X(tCvMaterialDebug)                                                                                      \
    X(tCvMaterialZPass)                                                                                      \
    X(tCvMaterialVelocity)                                                                                   \
    X(tCvMaterialShadowReceiver)                                                                             \
    X(tCvMaterialShadowCaster)                                                                               \
    X(tCvMaterialStandard)                                                                                   \
    X(tCvMaterialFur)                                                                                        \
    X(tCvShapeBlend)                                                                                         \
    X(tCvMaterialEdge)                                                                                       \
    X(tCvFilterStandard)                                                                                     \
    X(tCvFilterBloom)                                                                                        \
    X(tCvFilterDOF)                                                                                          \
    X(tCvFilterTVNoise)                                                                                      \
    X(tCvFilterVolumeNoise)                                                                                  \
    X(tCvFilterRadialBlur)                                                                                   \
    X(tCvFilterFeedbackBlur)                                                                                 \
    X(tCvFilterToneMap)                                                                                      \
    X(tCvFilterGaussianBlur)                                                                                 \
    X(tCvFilterMotionBlur)                                                                                   \
    X(tCvFilterMotionBlurI2G)                                                                                \
    X(tCvFilterMotionBlurCopyI2G)                                                                            \
    X(tCvFilterMerge)                                                                                        \
    X(tCvFilterImagePlane)                                                                                   \
    X(tCvFilterColorCorrect)                                                                                 \
    X(tCvFilterColorCorrect2)                                                                                \
    X(tCvFilterBlur)                                                                                         \
    X(tCvFilterI2GFur)                                                                                       \
    X(tCvFilterI2GDOF)                                                                                       \
    X(tCvTextureConvertHeightMapToNormalMap)

// X(name, type, register count); the types are those of sShader::ParamType.
#define ZE_SHADER_PARAMETERS(X)                                                                              \
    X(gCvScreenOfs, Float4, 1)                                                                               \
    X(gCvScreenScale, Float4, 1)                                                                             \
    X(gCvScreen, Float4, 1)                                                                                  \
    X(gCvTestParam, Float4, 1)                                                                               \
    X(gCvViewportSizeInv, Float4, 1)                                                                         \
    X(gCvOcclusion, Float4, 1)                                                                               \
    X(gCvOcclusionUV, Float4, 1)                                                                             \
    X(gCvClipPlane, Float4, 1)                                                                               \
    X(gCvQuantPosScale, Float4, 1)                                                                           \
    X(gCvQuantPosOffset, Float4, 1)                                                                          \
    X(gCvStreamOutQuantPosScale, Float4, 1)                                                                  \
    X(gCvStreamOutQuantPosInvScale, Float4, 1)                                                               \
    X(gCvStreamOutQuantPosOffset, Float4, 1)                                                                 \
    X(gCvMatrixMapFactor, Float4, 1)                                                                         \
    X(gCvFogFactor, Float4, 1)                                                                               \
    X(gCvFogPlane, Float4, 1)                                                                                \
    X(gCvFogColor, Float4, 1)                                                                                \
    X(gCvDetailFactor, Float4, 1)                                                                            \
    X(gCvBaseMapScale, Float4, 1)                                                                            \
    X(gCvLightMapScale, Float4, 1)                                                                           \
    X(gCvLightMapScale2, Float4, 1)                                                                          \
    X(gCvLightBase, Float4, 1)                                                                               \
    X(gCvEyePos, Float4, 1)                                                                                  \
    X(gCvLDR2Mapping, Float4, 1)                                                                             \
    X(gCvFresnelFactor, Float4, 1)                                                                           \
    X(gCvParallaxFactor, Float4, 1)                                                                          \
    X(gCvUVScroll, Float4, 1)                                                                                \
    X(gCvUVScroll2, Float4, 1)                                                                               \
    X(gCvVelocityFactor, Float4, 1)                                                                          \
    X(gCvVelocityStretchEnable, Float4, 1)                                                                   \
    X(gCvFurFactor, Float4, 1)                                                                               \
    X(gCvEdgeColor, Float4, 1)                                                                               \
    X(gCvEdgeFactor, Float4, 1)                                                                              \
    X(gCvGammaFactor0, Float4, 1)                                                                            \
    X(gCvGammaFactor1, Float4, 1)                                                                            \
    X(gCvFilterParam0, Float4, 1)                                                                            \
    X(gCvFilterParam1, Float4, 1)                                                                            \
    X(gCvFilterParam2, Float4, 1)                                                                            \
    X(gCvFilterParam3, Float4, 1)                                                                            \
    X(gCvFilterColor0, Float4, 1)                                                                            \
    X(gCvFilterColor1, Float4, 1)                                                                            \
    X(gCvFilterColor2, Float4, 1)                                                                            \
    X(gCvFilterColor3, Float4, 1)                                                                            \
    X(gCvGradateColor, Float4, 1)                                                                            \
    X(gCvGradateFactor, Float4, 1)                                                                           \
    X(gCvShiftHSV, Float4, 1)                                                                                \
    X(gCvInBlack, Float4, 1)                                                                                 \
    X(gCvInGamma, Float4, 1)                                                                                 \
    X(gCvInWhite, Float4, 1)                                                                                 \
    X(gCvOutBlack, Float4, 1)                                                                                \
    X(gCvOutWhite, Float4, 1)                                                                                \
    X(gCvRadiusScale, Float4, 1)                                                                             \
    X(gCvPixelSizeHigh, Float4, 1)                                                                           \
    X(gCvPixelSizeLow, Float4, 1)                                                                            \
    X(gCvTVNoisePower, Float4, 1)                                                                            \
    X(gCvTVNoiseUVOffset, Float4, 1)                                                                         \
    X(gCvTVNoiseScanline, Float4, 1)                                                                         \
    X(gCvTVNoiseBlankWidth, Float4, 1)                                                                       \
    X(gCvTVNoiseHVSync, Float4, 1)                                                                           \
    X(gCvTVNoiseBlankColor, Float4, 1)                                                                       \
    X(gCvTextureColor, Float4, 1)                                                                            \
    X(gCvDirection, Float4, 1)                                                                               \
    X(gCvPosition, Float4, 1)                                                                                \
    X(gCvNoiseUVWOffset, Float4, 1)                                                                          \
    X(gCvNoiseColor, Float4, 1)                                                                              \
    X(gCvEase, Float4, 1)                                                                                    \
    X(gCvScreenCenter, Float4, 1)                                                                            \
    X(gCvFurLightDir, Float4, 1)                                                                             \
    X(gCvFurLightColor, Float4, 1)                                                                           \
    X(gCvScaleColor, Float4, 1)                                                                              \
    X(gCvDepthHeightFactor, Float4, 1)                                                                       \
    X(gCvSectioningPoint, Float4, 1)                                                                         \
    X(gCvSectioningEquation, Float4, 1)                                                                      \
    X(gCvSphericalSectioningCenter, Float4, 1)                                                               \
    X(gCvSphericalSectioningRadius, Float4, 1)                                                               \
    X(CvShadowColor, Float4, 1)                                                                              \
    X(CvShadowColorCaster, Float4, 1)                                                                        \
    X(CvShadowColorNoCaster, Float4, 1)                                                                      \
    X(gCvShapeMapSizeInv, Float4, 1)                                                                         \
    X(gCvTexLightParam, Float4, 2)                                                                           \
    X(gCvWorld, Float4, 3)                                                                                   \
    X(gCvPrevWorld, Float4, 3)                                                                               \
    X(gCvView, Float4, 4)                                                                                    \
    X(gCvViewI, Float4, 4)                                                                                   \
    X(gCvProj, Float4, 4)                                                                                    \
    X(gCvProjI, Float4, 4)                                                                                   \
    X(gCvViewProj, Float4, 4)                                                                                \
    X(gCvViewProjI, Float4, 4)                                                                               \
    X(gCvPrevView, Float4, 4)                                                                                \
    X(gCvPrevProj, Float4, 4)                                                                                \
    X(gCvPrevViewProj, Float4, 4)                                                                            \
    X(gCvLVP, Float4, 4)                                                                                     \
    X(gCvConversionMatrix, Float4, 4)                                                                        \
    X(gCvJointWorld, Float4Ref, 96)                                                                          \
    X(gCvJointWorldPrev, Float4Ref, 96)                                                                      \
    X(gCvHermiteParam, Float4Ref, 8)                                                                         \
    X(gCvLightSimple, Float4Ref, 8)                                                                          \
    X(gCvSHc, Float4Ref, 7)                                                                                  \
    X(gCvLightParam, Float4Ref, 16)                                                                          \
    X(gCvSampleOffsets, Float4Ref, 16)                                                                       \
    X(gCvSampleWeights, Float4Ref, 16)                                                                       \
    X(gCvSampleScales, Float4Ref, 16)                                                                        \
    X(gCvShapeQuant, Float4Ref, 32)                                                                          \
    X(CvSamplerLightCookieMap, Sampler, 1)                                                                   \
    X(CvSamplerAlbedoMap, Sampler, 1)                                                                        \
    X(CvSamplerAlbedoMap2, Sampler, 1)                                                                       \
    X(CvSamplerAmbientOccMap, Sampler, 1)                                                                    \
    X(CvSamplerDetailMap, Sampler, 1)                                                                        \
    X(CvSamplerGlossMap, Sampler, 1)                                                                         \
    X(CvSamplerNormalMap, Sampler, 1)                                                                        \
    X(CvSamplerMaskMap, Sampler, 1)                                                                          \
    X(CvSamplerLightMap, Sampler, 1)                                                                         \
    X(CvSamplerLightMap2, Sampler, 1)                                                                        \
    X(CvSamplerShadowMap, Sampler, 1)                                                                        \
    X(CvSamplerShadowMap2, Sampler, 1)                                                                       \
    X(CvSamplerAdditionalMap, Sampler, 1)                                                                    \
    X(CvSamplerEnvironmentMap, Sampler, 1)                                                                   \
    X(CvSamplerMatrixMap, Sampler, 1)                                                                        \
    X(CvSamplerPrevMatrixMap, Sampler, 1)                                                                    \
    X(CvSamplerScreenMap, Sampler, 1)                                                                        \
    X(CvBaseSampler, Sampler, 1)                                                                             \
    X(CvBaseManualFilterSampler, Sampler, 1)                                                                 \
    X(CvBaseCubeSampler, Sampler, 1)                                                                         \
    X(CvBaseMipSampler, Sampler, 1)                                                                          \
    X(CvDepthSampler, Sampler, 1)                                                                            \
    X(CvPrimOcclusionSampler, Sampler, 1)                                                                    \
    X(CvSamplerBTF, Sampler, 1)                                                                              \
    X(CvSamplerShapeMap, Sampler, 1)                                                                         \
    X(CvSamplerPrevShapeMap, Sampler, 1)                                                                     \
    X(CvDebugBaseSampler, Sampler, 1)                                                                        \
    X(CvDebugCubeSampler, Sampler, 1)                                                                        \
    X(TableSampler, Sampler, 1)                                                                              \
    X(PointSampler0, Sampler, 1)                                                                             \
    X(PointSampler1, Sampler, 1)                                                                             \
    X(PointSampler2, Sampler, 1)                                                                             \
    X(PointSampler3, Sampler, 1)                                                                             \
    X(PointSampler4, Sampler, 1)                                                                             \
    X(PointSampler5, Sampler, 1)                                                                             \
    X(PointSampler6, Sampler, 1)                                                                             \
    X(PointSampler7, Sampler, 1)                                                                             \
    X(LinearSampler0, Sampler, 1)                                                                            \
    X(LinearSampler1, Sampler, 1)                                                                            \
    X(LinearSampler2, Sampler, 1)                                                                            \
    X(LinearSampler3, Sampler, 1)                                                                            \
    X(LinearSampler4, Sampler, 1)                                                                            \
    X(LinearSampler5, Sampler, 1)                                                                            \
    X(LinearSampler6, Sampler, 1)                                                                            \
    X(LinearSampler7, Sampler, 1)                                                                            \
    X(ToneCurveSampler, Sampler, 1)                                                                          \
    X(VolumeSampler, Sampler, 1)                                                                             \
    X(TVNoiseSampler, Sampler, 1)                                                                            \
    X(TVMaskSampler, Sampler, 1)                                                                             \
    X(CubeSampler, Sampler, 1)                                                                               \
    X(CvResolveSampler, Sampler, 1)                                                                          \
    X(CvResolveAltSampler, Sampler, 1)                                                                       \
    X(BorderSampler, Sampler, 1)                                                                             \
    X(LinearArraySampler0, Sampler, 1)                                                                       \
    X(ShapeSampler0, Sampler, 1)                                                                             \
    X(ShapeSampler1, Sampler, 1)                                                                             \
    X(ShapeSampler2, Sampler, 1)                                                                             \
    X(ShapeSampler3, Sampler, 1)                                                                             \
    X(ShapeSampler4, Sampler, 1)                                                                             \
    X(ShapeSampler5, Sampler, 1)                                                                             \
    X(ShapeSampler6, Sampler, 1)                                                                             \
    X(ShapeSampler7, Sampler, 1)                                                                             \
    X(ShapeSampler8, Sampler, 1)                                                                             \
    X(ShapeSampler9, Sampler, 1)                                                                             \
    X(ShapeSampler10, Sampler, 1)                                                                            \
    X(ShapeSampler11, Sampler, 1)                                                                            \
    X(ShapeSampler12, Sampler, 1)                                                                            \
    X(ShapeSampler13, Sampler, 1)                                                                            \
    X(ShapeSampler14, Sampler, 1)                                                                            \
    X(ShapeSampler15, Sampler, 1)                                                                            \
    X(CvTextureHeightMapSampler, Sampler, 1)                                                                 \
    X(gCvFogEnable, Bool, 1)                                                                                 \
    X(gCvLightEnable0, Bool, 1)                                                                              \
    X(gCvLightEnable1, Bool, 1)                                                                              \
    X(gCvLightEnable2, Bool, 1)                                                                              \
    X(gCvLightEnable3, Bool, 1)                                                                              \
    X(gCvSimpleLightEnable0, Bool, 1)                                                                        \
    X(gCvSimpleLightEnable1, Bool, 1)                                                                        \
    X(gCvSimpleLightEnable2, Bool, 1)                                                                        \
    X(gCvSimpleLightEnable3, Bool, 1)                                                                        \
    X(gCvStretchMotionBlur, Bool, 1)                                                                         \
    X(gCvEnableMaxLuminance, Bool, 1)                                                                        \
    X(gCvEnableMinLuminance, Bool, 1)                                                                        \
    X(gCvEnableLogLuminance, Bool, 1)                                                                        \
    X(gCvSectioningEnabled, Bool, 1)                                                                         \
    X(CvShadowMask, Bool, 1)                                                                                 \
    X(CvShadowBlocker, Bool, 1)                                                                              \
    X(gCvEnvelopeOffset, Int, 1)                                                                             \
    X(gCvColumnOfs, Int, 1)                                                                                  \
    X(gCvRowOfs, Int, 1)                                                                                     \
    X(gCvBaseBlendFactor, Float, 1)                                                                          \
    X(gCvEnvMapFactor, Float, 1)                                                                             \
    X(gCvLightMapLerps, Float, 1)                                                                            \
    X(gCvMipMapLevel, Float, 1)                                                                              \
    X(gCvBlendFactor, Float, 1)                                                                              \
    X(gCvOverlapDepthBias, Float, 1)                                                                         \
    X(gCvPow, Float, 1)                                                                                      \
    X(gCvFocus, Float, 1)                                                                                    \
    X(gCvNear, Float, 1)                                                                                     \
    X(gCvFar, Float, 1)                                                                                      \
    X(gCvFarBlurLimit, Float, 1)                                                                             \
    X(gCvNearBlurLimit, Float, 1)                                                                            \
    X(gCvCoCScale, Float, 1)                                                                                 \
    X(gCvCoCBias, Float, 1)                                                                                  \
    X(gCvNoiseScale, Float, 1)                                                                               \
    X(gCvNoiseBias, Float, 1)                                                                                \
    X(gCvBlurStart, Float, 1)                                                                                \
    X(gCvBlurWidth, Float, 1)                                                                                \
    X(gCvAlpha, Float, 1)                                                                                    \
    X(gCvMaxLuminance, Float, 1)                                                                             \
    X(gCvMinLuminance, Float, 1)                                                                             \
    X(gCvElapsedTime, Float, 1)                                                                              \
    X(gCvMiddleGray, Float, 1)                                                                               \
    X(gCvBrightPassOffset, Float, 1)                                                                         \
    X(gCvBrightPassThreshold, Float, 1)                                                                      \
    X(CvShadowTransparency, Float, 1)                                                                        \
    X(CvShadowType, Float, 1)                                                                                \
    X(CvShadowPCF, Float, 1)                                                                                 \
    X(CvShadowGroup, Float, 1)                                                                               \
    X(cCvJointMatrix, Buffer, 1)                                                                             \
    X(cCvJointPrevMatrix, Buffer, 1)

// The parameters the primitive system registers by name: X(name, type, register count).
#define ZE_PRIM_PARAMETERS(X)                                                                                \
    X(ViewZ, Float4, 1)                                                                                      \
    X(InvViewportSize, Float4, 1)                                                                            \
    X(InvTextureSize, Float4, 1)                                                                             \
    X(ZofsTrans, Float4, 1)                                                                                  \
    X(DepthBlend, Float4, 1)                                                                                 \
    X(gCvVolumeDepth, Float, 1)                                                                              \
    X(ParallaxFactor, Float4, 1)                                                                             \
    X(ParallaxFade, Float4, 1)                                                                               \
    X(gCvPrimType0, Bool, 1)                                                                                 \
    X(gCvPrimType1, Bool, 1)                                                                                 \
    X(gCvPrimType2, Bool, 1)                                                                                 \
    X(gCvPrimDepthBlend, Bool, 1)                                                                            \
    X(gCvPrimLit, Bool, 1)                                                                                   \
    X(CvPrimSceneSampler, Sampler, 1)                                                                        \
    X(CvPrimBasePointSampler, Sampler, 1)                                                                    \
    X(CvPrimBaseLinearSampler, Sampler, 1)                                                                   \
    X(CvPrimNormalLinearSampler, Sampler, 1)                                                                 \
    X(CvPrimMaskLinearSampler, Sampler, 1)                                                                   \
    X(CvPrimDepthPointSampler, Sampler, 1)

// Takes a name and ignores what follows it, so the same macro fits the one-argument technique list
// and the three-argument parameter list. It is undefined again after use, which keeps it out of
// the files that include this header.
#define ZE_SHADER_DECLARE_INDEX(name, ...) extern u32 name;
// Yields lines such as "extern u32 tCvScreenClear;" and "extern u32 gCvWorld;". The names land in
// the global namespace of any file that includes this header, including general ones such as
// CubeSampler or TableSampler, so a new entry must not clash with a global elsewhere. A name also
// can't stand in both lists or twice in one, because its variable would then be defined twice.
ZE_SHADER_TECHNIQUES(ZE_SHADER_DECLARE_INDEX)
ZE_SHADER_PARAMETERS(ZE_SHADER_DECLARE_INDEX)
#undef ZE_SHADER_DECLARE_INDEX

/// One predefined parameter: its name, type and register count, and the variable of its index.
struct ZeShaderParameterName {
    // Made from the list entry itself, so the text is spelled exactly like the variable. It is a
    // string literal and lives as long as the program, which matters because sShader::getParameter
    // keeps the pointer in its record. The name is also what gets hashed, so renaming an entry
    // changes the hash under which the parameter is found.
    const char* mpName;
    // A value of sShader::ParamType in 8 bits, the same width as in the parameter record. It
    // decides what storage findParameter makes on first use: a sampler state, a zeroed float4
    // block, a reference array, or just a zero value. If the hash is already registered, the type
    // given here has no effect.
    u8 mType;
    // For a Float4 parameter this is the number of 16-byte rows to allocate: gCvWorld with 3 takes
    // 48 bytes and gCvView with 4 takes 64. For Float4Ref it is only recorded, since the block
    // made there is a RefArray of fixed size. Eight bits allow up to 255, and the largest entry is
    // 96, for gCvJointWorld and gCvJointWorldPrev.
    u8 mCount;
    // Where registerPredefined stores the index. Its address also serves to recognise an entry, as
    // is done there for gCvClipPlane. In gZePrimParameters it is null, so code that walks that
    // table must not write through it.
    u32* mpIndex;
};
/// One predefined technique.
struct ZeShaderTechniqueName {
    // A literal like the parameter names, and kept by pointer in the technique record by
    // sShader::getTechnique.
    const char* mpName;
    // Receives the position of the technique in the shader system's table. That position also
    // selects the technique's handle, which is kept in a separate array in the same order.
    u32* mpIndex;
};

// Must equal the number of lines in ZE_SHADER_TECHNIQUES. With more lines than this the table does
// not compile. With fewer, the compiler is content and fills the remaining entries with null names
// and null pointers, which registerPredefined would then hash and write through. Lower it together
// with any line that is removed. The shader system's technique table needs room for at least this
// many records.
constexpr u32 kZeShaderTechniqueNum = 42;
// Follows the same rule for ZE_SHADER_PARAMETERS. By type these are 93 Float4, 10 Float4Ref, 71
// Sampler, 16 Bool, 3 Int, 29 Float and 2 Buffer. The sampler lines matter twice, because each
// takes a sampler state as well as a parameter record when it is first registered.
constexpr u32 kZeShaderParameterNum = 224;
// Follows the same rule for ZE_PRIM_PARAMETERS: 7 Float4, 1 Float, 5 Bool and 6 Sampler. No name
// here is also in the shader list, so registering both brings 224 + 19 = 243 parameters and 71 + 6
// = 77 sampler states. The limits of those two tables have to stay above these figures, or
// checkRoom reports a fatal error.
constexpr u32 kZePrimParameterNum = 19;
// A const array at namespace scope is private to its source file in C++ unless it is declared
// extern first. This declaration is what makes the definition visible elsewhere, so the defining
// source has to include this header ahead of it.
extern const ZeShaderTechniqueName gZeShaderTechniques[kZeShaderTechniqueNum];
// Stands in list order, and registration follows that order, so moving a line changes the index
// numbers. Code should use the index variables and never a literal number, all the more because
// gCvClipPlane can be left out, which shifts the entries after it.
extern const ZeShaderParameterName gZeShaderParameters[kZeShaderParameterNum];
/// The primitive system's parameters; their index variables are the primitive system's own.
extern const ZeShaderParameterName gZePrimParameters[kZePrimParameterNum];
