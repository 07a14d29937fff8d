// Every global parameter a shader model 3 engine shader reads, each at a fixed float register, so that
// consecutive draws reuse the values already uploaded. Boolean and integer parameters are floats (1.0 or
// 0.0, or the number). New globals take the next free registers; nothing here ever moves. Registers stay
// below c224, the pixel stage's limit, so that both stages use the same numbers.
#ifndef COMMON_HLSLI
#define COMMON_HLSLI

float4 gCvScreen : register(c0);  // width, height, 1 / width, 1 / height of the target
float4 gCvScreenOfs : register(c1);
float4 gCvScreenScale : register(c2);
float4 gCvViewportSizeInv : register(c3);
float4x4 gCvViewProj : register(c4);  // c4-c7
float4x4 gCvView : register(c8);      // c8-c11
float4x4 gCvProj : register(c12);     // c12-c15
float4 gCvEyePos : register(c16);
float4 gCvFogColor : register(c17);
float4 gCvFogFactor : register(c18);  // x: fog start, y: 1 / (fog end - fog start), view depth
float gCvFogEnable : register(c19);
float4 gCvLDR2Mapping : register(c20);   // z: the factor back to display range
float4 gCvGammaFactor0 : register(c21);  // red control values in xy, green in zw
float4 gCvGammaFactor1 : register(c22);  // blue control values in xy
float4 gCvOcclusion : register(c23);     // xyz: the world point of an occlusion probe
float4 gCvOcclusionUV : register(c24);   // x: the probe's column / 255
float4 gCvTestParam : register(c25);
float4 gCvBaseMapScale : register(c26);
float4 InvTextureSize : register(c27);
float4 ViewZ : register(c28);            // view depth = dot(float4(world, 1), ViewZ)
float4 ZofsTrans : register(c29);        // the projection's third column
float4 DepthBlend : register(c30);       // primitives: near start, 1 / near span, far start, 1 / far span
float4 InvViewportSize : register(c31);  // 1 / width, -1 / height of the viewport
float gCvVolumeDepth : register(c32);
float gCvPrimType0 : register(c33);
float gCvPrimType1 : register(c34);
float gCvPrimType2 : register(c35);
float gCvPrimDepthBlend : register(c36);
float4 PatternSize : register(c37);  // cell origin x, y, cell size in texels, pixels per size unit
float PatternRowNum : register(c38);
float PatternTotalNum : register(c39);
// The models. c40-c59 hold what the skinned vertex programs read besides the shared values above; c60-c63
// are the assembly programs' own literals; c64-c255 of the vertex stage are their joint palettes
// ("gCvJointWorldPrev" c64-c159, "gCvJointWorld" c160-c255), so no global a skinned vertex program reads
// lies there. Globals from c64 on are read by pixel shaders and the rigid models' vertex shaders only.
float4x3 gCvWorld : register(c40);      // c40-c42: the first three columns of the world matrix
float4x3 gCvPrevWorld : register(c43);  // c43-c45
float4 gCvQuantPosScale : register(c46);   // quantised positions: box size
float4 gCvQuantPosOffset : register(c47);  // and box minimum
float4 gCvShapeMapSizeInv : register(c48);  // 1 / (width - 1), 1 / (height - 1) of the shape map
float4 gCvUVScroll : register(c49);
float4 gCvUVScroll2 : register(c50);
float4x4 gCvPrevViewProj : register(c51);      // c51-c54: the previous frame's view x projection
float4 gCvVelocityStretchEnable : register(c55);  // x: 1.0 leaves the vertices facing away behind
float4 gCvEdgeFactor : register(c56);  // outlines: x per unit of view depth, y constant, w the width
float4 gCvShapeQuant[15] : register(c64);  // c64-c78; w: the weight of shape key n
float4 gCvFresnelFactor : register(c79);   // factor, bias, specular power, environment power
float4 gCvDetailFactor : register(c80);    // power, wrap, 0, ambient-occlusion bias
float4 gCvParallaxFactor : register(c81);  // parallax x, y, normal-map sign
float4 gCvLightMapScale : register(c82);
float4 gCvLightMapScale2 : register(c83);
float4 gCvSHc[7] : register(c84);           // c84-c90; ambient spherical harmonics
float4 gCvLightParam[16] : register(c91);   // c91-c106; four per-pixel lights of four vectors
float4 gCvLightSimple[8] : register(c107);  // c107-c114; four simple point lights of two vectors
float gCvBlendFactor : register(c115);
float gCvEnvMapFactor : register(c116);
float gCvAlphaRef : register(c117);  // alpha test: outputs below it are discarded
float gCvLightEnable0 : register(c118);
float gCvLightEnable1 : register(c119);
float gCvLightEnable2 : register(c120);
float gCvLightEnable3 : register(c121);
float gCvSimpleLightEnable0 : register(c122);
float gCvSimpleLightEnable1 : register(c123);
float gCvSimpleLightEnable2 : register(c124);
float gCvSimpleLightEnable3 : register(c125);
float gCvLightMapLerps : register(c126);  // the second light map's share
// The shadow units' receivers and casters.
float4 CvShadowColor : register(c127);  // rgb at half scale, a the strength
float4x4 CvShadowProjectionMatrixNear : register(c128);    // c128-c131: world to map coordinates
float4x4 CvShadowProjectionMatrixMiddle : register(c132);  // c132-c135
float4x4 CvShadowProjectionMatrixFar : register(c136);     // c136-c139
float4 CvShadowPCFRadius : register(c140);  // 1 / map size, map size, disc radius, 1 / noise size
float CvShadowDepthBias : register(c141);
float4 CvShadowLightDir : register(c142);
float4 CvShadowLightPos : register(c143);
float4 CvShadowMapRange : register(c144);      // the maps' far view distances
float4 CvShadowMapRangeGrad : register(c145);  // the last map's fade: x scale, y offset of the distance
float CvShadowThreshold : register(c146);      // the casters' alpha test
float4 CvShadowSpotLightParam : register(c147);  // inner and outer cone cosines, fade start and end
float CvShadowBorderGradation : register(c148);
float CvShadowMaskPow : register(c149);
float CvShadowMask : register(c150);
float CvShadowBlocker : register(c151);
float4 gCvVelocityFactor : register(c152);  // x: the motion's scale, y: its longest length (0: none)
float4 gCvEdgeColor : register(c153);

// The 24-byte screen vertex: clip-space position, colour, texture coordinate.
struct QuadVertex {
    float3 position : POSITION;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
};

struct QuadOutput {
    float4 position : POSITION;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
};

QuadOutput quadVertex(QuadVertex input) {
    QuadOutput output;
    output.position = float4(input.position, 1.0);
    output.colour = input.colour;
    output.uv = input.uv;
    return output;
}

// Depth textures are A8R8G8B8 colour: z / w in 24 bits, red the most significant byte, alpha unused.
float decodeDepth(float4 texel) {
    return dot(round(texel.rgb * 255.0), float3(65536.0, 256.0, 1.0)) / 16777215.0;
}

float4 encodeDepth(float depth) {
    float value = floor(saturate(depth) * 16777215.0);
    float red = floor(value / 65536.0);
    float green = floor((value - red * 65536.0) / 256.0);
    float blue = value - red * 65536.0 - green * 256.0;
    return float4(red, green, blue, 255.0) / 255.0;
}

/// The view depth of a stored depth, through the projection's third column (a right-handed projection).
float viewDepth(float depth) { return ZofsTrans.w / (depth + ZofsTrans.z); }

/// The texture coordinate of the target texel under a clip-space position (x, y, w).
float2 screenTexel(float3 clip) {
    float2 ndc = clip.xy / clip.z;
    return float2(ndc.x * 0.5 + 0.5, 0.5 - ndc.y * 0.5) + 0.5 * gCvScreen.zw;
}

/// The ease curve of the software gamma: 3t(1-t)^2 c0 + 3t^2(1-t) c1 + t^3.
float easeCurve(float t, float2 controls) {
    float s = 1.0 - t;
    return 3.0 * t * s * s * controls.x + 3.0 * t * t * s * controls.y + t * t * t;
}

float3 softwareGamma(float3 colour) {
    return float3(easeCurve(colour.r, gCvGammaFactor0.xy), easeCurve(colour.g, gCvGammaFactor0.zw),
                  easeCurve(colour.b, gCvGammaFactor1.xy));
}

#endif
