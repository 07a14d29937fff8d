// "tCvEnvmapCubicBlur"'s pixel program, in assembly for its explicit-level cube read (texldl): every tap
// reads mip gCvEnvmapMipLevel, so the first pass of a level reads the finer level below it.
// A 9 x 9 grid of taps around the pixel's direction d in the frame of the (turned) up vector: tap (i, j)
// along d + (i r + j u) gCvEnvmapDelta, i and j from -4 to 4, weighed by cos(a)^gCvEnvmapPow for its
// angle a from d; the sum divided by the weights.
// Registers: r0 d, r1 the step along a row, r2 the step to the next row, r3 the row's first tap, r4 the
// sum, r5.x the weights, r6 the tap (w the level), r7 the tap before normalising, r8 the weight.
ps_3_0
uniform gCvEnvmapUpVector c171 1
uniform gCvEnvmapDelta c172 1
uniform gCvEnvmapPow c173 1
uniform gCvEnvmapMipLevel c175 1
uniform CvSamplerEnvmapCubeMap s0 1
def c220, 4, 0, 0.000001, 0
defi i0, 9, 0, 0, 0
dcl_texcoord0 v0.xyz
dcl_cube s0
nrm r0.xyz, v0
crs r1.xyz, c171, r0
nrm r9.xyz, r1
crs r2.xyz, r0, r9
mul r1.xyz, r9, c172.x
mul r2.xyz, r2, c172.x
add r3.xyz, r1, r2
mad r3.xyz, r3, -c220.x, r0
mov r4, c220.y
mov r5.x, c220.y
mov r6.w, c175.x
rep i0
    mov r7.xyz, r3
    rep i0
        nrm r6.xyz, r7
        dp3_sat r8.x, r6, r0
        pow r8.x, r8.x, c173.x
        texldl r10, r6, s0
        mad r4, r10, r8.x, r4
        add r5.x, r5.x, r8.x
        add r7.xyz, r7, r1
    endrep
    add r3.xyz, r3, r2
endrep
max r5.x, r5.x, c220.z
rcp r5.x, r5.x
mul oC0, r4, r5.x
