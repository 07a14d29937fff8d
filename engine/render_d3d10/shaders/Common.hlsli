// Every global parameter an engine shader reads, each at a fixed register, so that every shader's
// "$Globals" has one layout and the shader system's one "$Globals" buffer serves them all. New globals
// take the next free registers; nothing here ever moves.
#ifndef COMMON_HLSLI
#define COMMON_HLSLI

float4 gCvScreen : register(c0);  // width, height, 1 / width, 1 / height of the target
float4 gCvScreenOfs : register(c1);
float4 gCvScreenScale : register(c2);
float4 gCvViewportSizeInv : register(c3);
float4 gCvTestParam : register(c4);
float4 gCvGammaFactor0 : register(c5);  // red control values in xy, green in zw
float4 gCvGammaFactor1 : register(c6);  // blue control values in xy
float4 gCvLDR2Mapping : register(c7);   // z: the factor back to display range
float gCvMipMapLevel : register(c8);
float4 gCvOcclusion : register(c9);    // xyz: the world point of an occlusion probe
float4 gCvOcclusionUV : register(c10);
float4 gCvFogColor : register(c11);
float4 gCvFogFactor : register(c12);  // x: fog start, y: 1 / (fog end - fog start), view depth
float4 gCvBaseMapScale : register(c13);
float4 InvTextureSize : register(c14);
float4 ViewZ : register(c15);           // view depth = dot(float4(world, 1), ViewZ)
float4x4 gCvViewProj : register(c16);  // c16-c19
float4 gCvShapeQuant[32] : register(c20);  // c20-c51; x: the weight of shape key n
float4 gCvWorld[3] : register(c52);      // c52-c54; the first three columns of the world matrix
float4 gCvPrevWorld[3] : register(c55);  // c55-c57
float4 gCvQuantPosScale : register(c58);   // quantised positions: box size
float4 gCvQuantPosOffset : register(c59);  // and box minimum
float4 gCvStreamOutQuantPosScale : register(c60);
float4 gCvStreamOutQuantPosInvScale : register(c61);
float4 gCvStreamOutQuantPosOffset : register(c62);
float4 gCvMatrixMapFactor : register(c63);  // first matrix, row / 512, 3 / 256, 1 / 256
float4 gCvFresnelFactor : register(c64);    // factor, bias, specular power, environment power
float4 gCvDetailFactor : register(c65);     // power, wrap, 0, ambient-occlusion bias
float4 gCvParallaxFactor : register(c66);   // parallax x, y, normal-map sign
float4 gCvUVScroll : register(c67);
float4 gCvUVScroll2 : register(c68);
float4 gCvLightMapScale : register(c69);
float4 gCvLightMapScale2 : register(c70);
float4 gCvSphericalSectioningCenter : register(c71);
float4 gCvSphericalSectioningRadius : register(c72);  // radius, band width
float4 gCvClipPlane : register(c73);
float4 gCvVelocityFactor : register(c74);         // scale, length limit
float4 gCvVelocityStretchEnable : register(c75);  // x: stretch toward the previous position
float4 gCvSHc[7] : register(c76);                 // c76-c82; ambient spherical harmonics
float4 gCvLightParam[16] : register(c83);         // c83-c98; four per-pixel lights of four vectors
float4 gCvLightSimple[8] : register(c99);         // c99-c106; four simple point lights of two vectors
float4x4 gCvPrevViewProj : register(c107);        // c107-c110
float4 gCvEyePos : register(c111);
float gCvBlendFactor : register(c112);
bool gCvFogEnable : register(c113);
float gCvEnvMapFactor : register(c114);
float gCvBaseBlendFactor : register(c115);
float gCvOverlapDepthBias : register(c116);
bool gCvLightEnable0 : register(c117);
bool gCvLightEnable1 : register(c118);
bool gCvLightEnable2 : register(c119);
bool gCvLightEnable3 : register(c120);
bool gCvSimpleLightEnable0 : register(c121);
bool gCvSimpleLightEnable1 : register(c122);
bool gCvSimpleLightEnable2 : register(c123);
bool gCvSimpleLightEnable3 : register(c124);
float gCvAlphaRef : register(c125);  // alpha test: outputs below it are discarded
bool gCvThermographEnable : register(c126);  // the game's thermal pass: heat in place of colour
float gCvLightMapLerps : register(c127);     // the second light map's share
float4 gCvFurFactor : register(c128);      // per fur pass: maps and shifts, or limit, length, thickness
float4 gCvFurLightColor : register(c129);  // rgb, specular power
float4 gCvFurLightDir : register(c130);
int gCvColumnOfs : register(c131);  // the strands' first column and row
int gCvRowOfs : register(c132);
float4x4 gCvView : register(c133);  // c133-c136
float4x4 gCvProj : register(c137);  // c137-c140
bool gCvPrimType0 : register(c141);  // the primitive type's bits 0-2
bool gCvPrimType1 : register(c142);
bool gCvPrimType2 : register(c143);
float4 DepthBlend : register(c144);       // GPU particles: near start, near end, far start, far end
float4 InvViewportSize : register(c145);  // 1 / width, -1 / height of the viewport
bool gCvPrimDepthBlend : register(c146);
float4 PatternSize : register(c147);  // cell origin x, y, cell size in texels, pixels per size unit
int PatternRowNum : register(c148);
int PatternTotalNum : register(c149);
bool gCvPrimLit : register(c150);  // the primitive run is lit by the ambient term of its light record
// The shadow units' values, a block of their own at c196-c238 (below the light shaft's c239-c255).
float4x4 CvShadowProjectionMatrixNear : register(c196);    // c196-c199; world to map (u, v, depth) x w
float4x4 CvShadowProjectionMatrixMiddle : register(c200);  // c200-c203
float4x4 CvShadowProjectionMatrixFar : register(c204);     // c204-c207
float4 CvShadowPCFRadius : register(c208);       // 1 / map size, map size, disc radius, 1 / noise size
float4 CvShadowMapRange : register(c209);        // far distances of the three maps
float4 CvShadowMapRangeGrad : register(c210);    // distance fade: saturate(d x .x + .y)
float4 CvShadowLightPos : register(c211);
float4 CvShadowSpotLightParam : register(c212);  // inner and outer cosines, fade start and end distances
float4 CvShadowColor : register(c213);
float4 CvShadowRandomFactor : register(c214);
float4 CvShadowRandomTable[16] : register(c215);  // c215-c230
float CvShadowDepthBias : register(c231);
float CvShadowThreshold : register(c232);
float CvShadowBorderGradation : register(c233);
float CvShadowMaskPow : register(c234);
bool CvShadowMask : register(c235);
float4 CvShadowLightDir : register(c236);

// The 24-byte screen vertex (declaration 3).
struct QuadVertex {
    float3 position : POSITION;
    float4 colour : COLOR0;
    float2 uv : TEXCOORD0;
};

struct QuadOutput {
    float4 position : SV_Position;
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

/// A world position's distance to the user clip plane gCvClipPlane, for the colour passes to `clip`: the
/// water and mirror sub-scenes keep only their side of the surface. The plane (0, 0, 0, 1), clipping off,
/// keeps everything.
float clipPlaneDistance(float3 world) { return dot(float4(world, 1.0), gCvClipPlane); }

/// Irradiance of the ambient spherical harmonics for a unit normal.
float3 ambientLight(float3 n) {
    float4 first = float4(n, 1.0);
    float4 quadratic = float4(n.x * n.y, n.y * n.z, n.z * n.z, n.z * n.x);
    return float3(dot(gCvSHc[0], first) + dot(gCvSHc[3], quadratic),
                  dot(gCvSHc[1], first) + dot(gCvSHc[4], quadratic),
                  dot(gCvSHc[2], first) + dot(gCvSHc[5], quadratic)) +
           gCvSHc[6].rgb * (n.x * n.x - n.y * n.y);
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
