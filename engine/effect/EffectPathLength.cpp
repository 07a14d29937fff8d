/*
 * Measures curve segments by adding up the straight chords between samples, and turns a distance
 * back into a sample position. The two length functions take and return the running total, so
 * successive segments can extend one table, which effectArcLookup then searches. Both need `c` of
 * at least 1, because the last entry goes to c - 1.
 */
#include "EffectPathLength.h"

#include "ZeCubic.h"

#include <algorithm>

f32 vfrHermiteLengths(const ZeVector3& p0, const ZeVector3& p1, const ZeVector3& p2, u32 c, f32* out,
                      f32 running) {
    const ZeVector3 m0 = p1 - p0, m1 = p2 - p1;
    ZeVector3 previous = p0;
    for (u32 i = 0; i + 1 < c; ++i) {
        const f32 t = f32(i + 1) / f32(c);
        const f32 t2 = t * t, t3 = t2 * t;
        const ZeVector3 p = p0 * (2.0f * t3 - 3.0f * t2 + 1.0f) + m0 * (t3 - 2.0f * t2 + t) +
                            p1 * (-2.0f * t3 + 3.0f * t2) + m1 * (t3 - t2);
        running += length(p - previous);
        out[i] = running;
        previous = p;
    }
    // The last chord ends on p1 itself, so rounding in t cannot shift the segment's end.
    running += length(p1 - previous);
    out[c - 1] = running;
    return running;
}

f32 vfrCubicLengths(const ZeVector3 (&w)[4], u32 span, f32* out, f32 running, u32 c) {
    ZeCubicCoefs coefs;
    makeCubicCoefs3(w, coefs);
    const f32 step = 1.0f / f32(c);
    ZeVector3 previous = w[span];
    for (u32 i = 1; i < c; ++i) {
        // Works out as span + i / c: span 1, c 4 and i 2 give t = 1.5.
        const f32 t = 3.0f * (f32(i) * step * 0.33333334f) + 3.0f * (f32(span) * 0.33333334f);
        ZeVector3 p;
        for (u32 k = 0; k < 3; ++k)
            p[k] = coefs.c[0][k] + (coefs.c[1][k] + (coefs.c[2][k] + coefs.c[3][k] * t) * t) * t;
        running += length(p - previous);
        out[i - 1] = running;
        previous = p;
    }
    running += length(w[span + 1] - previous);
    out[c - 1] = running;
    return running;
}

f32 effectArcLookup(const f32* table, u32 end, f32 distance, f32 start) {
    const u32 first = start > 0.0f ? u32(std::min(start, f32(end))) : 0;
    for (u32 j = first; j < end; ++j) {
        if (table[j] > distance) {
            const f32 previous = j == 0 ? 0.0f : table[j - 1];
            const f32 span = table[j] - previous;
            // With entries 2, 5, 9 and distance 3, j is 1 and the result 1 + (3 - 2) / 3 = 1.333.
            // A zero-length step yields fraction 0 instead of dividing by zero.
            return f32(j) + (span > 0.0f ? (distance - previous) / span : 0.0f);
        }
    }
    return f32(end);
}
