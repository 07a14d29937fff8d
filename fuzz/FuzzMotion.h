#pragma once
// Evaluates motion tracks the way a motion layer does: each track forward over its frames, past its end,
// then back to the start, through both the vector and the rotation path.
#include "ZeVector.h"
#include "rMotion.h"

#include <cmath>

inline void fuzzEvalTracks(const MotionTrack* tracks, u32 trackNum, u32 frameNum) {
    const f32 count = f32(frameNum);
    const f32 frames[] = {0.0f,         0.5f,          1.0f,          2.25f,        count * 0.5f,
                          count - 1.0f, count - 0.5f,  count,         count + 3.0f, 1e9f,
                          -1.0f,        std::nanf(""), count * 0.25f, 1.5f,         0.0f};
    volatile f32 sink = 0.0f;
    for (u32 t = 0; t < trackNum; ++t) {
        TrackCursor vectorCursor;
        TrackCursor rotationCursor;
        vectorCursor.bind(tracks[t], 1.0f);
        rotationCursor.bind(tracks[t], 1.0f);
        for (const f32 frame : frames) {
            ZeVector3 vector;
            ZeQuaternion rotation;
            rMotion::evalVectorTrack(ZeVector3(), vectorCursor, vector, frame, count);
            rMotion::evalRotationTrack(rotationCursor, rotation, frame, count);
            sink = sink + vector.x + rotation.w;
        }
    }
}
