// One skinned vertex: its position moved by the shape texel at its texture coordinate (read in the vertex
// stage), then taken through the blend of four joints of the palette at c160, three registers a joint,
// picked by the vertex's indices within the palette and weighted by its weights.
vs_3_0
uniform gCvJointWorld c160 96
uniform CvSamplerShapeMap s0 1
dcl_position v0
dcl_blendindices v1
dcl_blendweight v2
dcl_texcoord0 v3
dcl_2d s0
dcl_position o0
def c60, 3, 1, 0, 0
texldl r0, v3, s0
add r0.xyz, v0, r0
mov r0.w, c60.y
mul r1, v1, c60.x
mova a0, r1
mul r2, c[a0.x + 160], v2.x
mul r3, c[a0.x + 161], v2.x
mul r4, c[a0.x + 162], v2.x
mad r2, c[a0.y + 160], v2.y, r2
mad r3, c[a0.y + 161], v2.y, r3
mad r4, c[a0.y + 162], v2.y, r4
mad r2, c[a0.z + 160], v2.z, r2
mad r3, c[a0.z + 161], v2.z, r3
mad r4, c[a0.z + 162], v2.z, r4
mad r2, c[a0.w + 160], v2.w, r2
mad r3, c[a0.w + 161], v2.w, r3
mad r4, c[a0.w + 162], v2.w, r4
dp4 o0.x, r0, r2
dp4 o0.y, r0, r3
dp4 o0.z, r0, r4
mov o0.w, c60.y
