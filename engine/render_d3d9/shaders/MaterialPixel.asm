// "tCvMaterialStandard"'s pixel program (the shading of Material.hlsl's header), in assembly: the
// project's compiler keeps a temporary for every uniform register it reads, and the light records alone
// would pass the stage's 32 temporaries.
// Registers: r0 albedo (w alpha), r1 view direction, r2 normal, r5 Fresnel x mask (x) and the specular
// power (y), r7 diffuse light, r8 specular light; r9-r11 the lights' scratch.
ps_3_0
uniform gCvEyePos c16 1
uniform gCvFogColor c17 1
uniform gCvFogFactor c18 1
uniform gCvFogEnable c19 1
uniform gCvBaseMapScale c26 1
uniform gCvFresnelFactor c79 1
uniform gCvParallaxFactor c81 1
uniform gCvSHc c84 7
uniform gCvLightParam c91 16
uniform gCvLightSimple c107 8
uniform gCvBlendFactor c115 1
uniform gCvAlphaRef c117 1
uniform gCvLightEnable0 c118 1
uniform gCvLightEnable1 c119 1
uniform gCvLightEnable2 c120 1
uniform gCvLightEnable3 c121 1
uniform gCvSimpleLightEnable0 c122 1
uniform gCvSimpleLightEnable1 c123 1
uniform gCvSimpleLightEnable2 c124 1
uniform gCvSimpleLightEnable3 c125 1
uniform CvSamplerAlbedoMap s0 1
uniform CvSamplerNormalMap s1 1
uniform CvSamplerMaskMap s2 1
uniform CvSamplerShadowMap s3 1
dcl_texcoord0 v0
dcl_texcoord1 v1
dcl_texcoord2 v2
dcl_texcoord3 v3
dcl_color0 v4
dcl_2d s0
dcl_2d s1
dcl_2d s2
dcl_2d s3
def c220, 0.5, 2, -1, 1
def c221, 0.000000000001, 0, 5, 0

// A unit vector in place, or 0 for the zero vector.
#define NORMALISE(r) dp3 r.w, r, r    max r.w, r.w, c221.x    rsq r.w, r.w    mul r.xyz, r, r.w

// Per-pixel light of four vectors: colour and start, place and 1 / span, direction, cone and strength; its
// switch register EN (1.0 or 0.0) scales it to nothing. (The assembler's macros do not pass their
// arguments on to other macros.)
#define DIRECT(L0, L1, L2, L3, EN) \
    add r9.xyz, L1, -v0    dp3 r9.w, r9, r9    max r9.w, r9.w, c221.x    rsq r10.x, r9.w    rcp r10.y, r10.x \
    mul r9.xyz, r9, r10.x    add r10.z, r10.y, -L0.w    mad_sat r10.z, -r10.z, L1.w, c220.w \
    dp3 r10.w, -r9, L2    add r10.w, r10.w, -L3.x    mul_sat r10.w, r10.w, L3.y \
    add r11.x, L3.w, -c220.w    mul r11.x, r11.x, r11.x    cmp r10.w, -r11.x, c220.w, r10.w \
    mul r10.z, r10.z, r10.w    mul r10.z, r10.z, L3.z    add r11.y, EN.x, -c220.x    cmp r11.y, r11.y, c220.w, c221.y    mul r10.z, r10.z, r11.y \
    mul r11.xyz, L0, r10.z    dp3_sat r10.x, r2, r9    mad r7.xyz, r11, r10.x, r7 \
    add r9.xyz, r9, r1    NORMALISE(r9)    dp3_sat r10.x, r2, r9    pow r10.x, r10.x, r5.y \
    mad r8.xyz, r11, r10.x, r8
// Simple point light of two vectors: colour and start, place and 1 / span.
#define SIMPLE(L0, L1, EN) \
    add r9.xyz, L1, -v0    dp3 r9.w, r9, r9    max r9.w, r9.w, c221.x    rsq r10.x, r9.w    rcp r10.y, r10.x \
    mul r9.xyz, r9, r10.x    add r10.z, r10.y, -L0.w    mad_sat r10.z, -r10.z, L1.w, c220.w \
    add r11.y, EN.x, -c220.x    cmp r11.y, r11.y, c220.w, c221.y    mul r10.z, r10.z, r11.y    dp3_sat r10.x, r2, r9    mul r10.z, r10.z, r10.x \
    mad r7.xyz, L0, r10.z, r7

// Albedo and the alpha test.
texld r0, v3, s0
mul r0, r0, c26
mul r0, r0, v4
mul r0.w, r0.w, c115.x
add r1, r0.wwww, -c117.xxxx
texkill r1
// The view direction; the normal turned by the normal map in the tangent frame.
add r1.xyz, c16, -v0
NORMALISE(r1)
mov r2.xyz, v1
NORMALISE(r2)
dp3 r3.w, r2, v2
mad r3.xyz, r2, -r3.w, v2
NORMALISE(r3)
crs r4.xyz, r2, r3
mul r4.xyz, r4, v2.w
mul r4.xyz, r4, c81.z
texld r5, v3, s1
mad r5.xyz, r5, c220.y, c220.z
mul r6.xyz, r3, r5.x
mad r6.xyz, r4, r5.y, r6
mad r2.xyz, r2, r5.z, r6
NORMALISE(r2)
// Fresnel x mask, and the specular power.
texld r5, v3, s2
dp3_sat r3.x, r2, r1
add r3.x, c220.w, -r3.x
pow r3.x, r3.x, c221.z
mad_sat r3.x, c79.x, r3.x, c79.y
mul r5.x, r5.x, r3.x
max r5.y, c79.z, c220.w
// The lights.
mov r7.xyz, c221.y
mov r8.xyz, c221.y
DIRECT(c91, c92, c93, c94, c118)
DIRECT(c95, c96, c97, c98, c119)
DIRECT(c99, c100, c101, c102, c120)
DIRECT(c103, c104, c105, c106, c121)
SIMPLE(c107, c108, c122)
SIMPLE(c109, c110, c123)
SIMPLE(c111, c112, c124)
SIMPLE(c113, c114, c125)
mov r9.xy, v3.zw
texld r9, r9, s3
mul r7.xyz, r7, r9.x
// The ambient irradiance of the spherical harmonics.
mov r10.xyz, r2
mov r10.w, c220.w
mul r11, r2.xyzz, r2.yzzx
dp4 r3.x, c84, r10
dp4 r4.x, c87, r11
add r3.x, r3.x, r4.x
dp4 r3.y, c85, r10
dp4 r4.y, c88, r11
add r3.y, r3.y, r4.y
dp4 r3.z, c86, r10
dp4 r4.z, c89, r11
add r3.z, r3.z, r4.z
mul r4.w, r2.x, r2.x
mad r4.w, -r2.y, r2.y, r4.w
mad r3.xyz, c90, r4.w, r3
// The colour, fogged, at half scale.
add r3.xyz, r3, r7
mul r3.xyz, r0, r3
mad r3.xyz, r8, r5.x, r3
add r4.x, v0.w, -c18.x
mul_sat r4.x, r4.x, c18.y
add r4.y, c19.x, -c220.x
cmp r4.y, r4.y, c220.w, c221.y
mul r4.x, r4.x, r4.y
lrp r3.xyz, r4.x, c17, r3
mul r3.xyz, r3, c220.x
mov r3.w, r0.w
mov oC0, r3
