#pragma once
// A full-screen fade played by timeline units: in, out, or out then in.
#include "cUnit.h"

class uScheduler;

class uFade : public cUnit {
    ZE_CLASS(uFade, cUnit)
public:
    enum Type : u8 { TypeIn, TypeOut, TypeOutIn };
    static constexpr u32 kTimelineLine = 2;
    static constexpr f32 kDefaultLength = 30.0f;

    uFade() : uFade(TypeIn, kDefaultLength) {}
    /// A fade of `type` lasting `length` base frames (0: 30); ends at once when its timeline is missing.
    uFade(u8 type, f32 length);
    ~uFade() override = default;

    void registerProperties(ZePropertyList& list) override;
    /// Advances the current half; type 2 starts the fade-in once the fade-out ends.
    void move() override;
    /// Forgets timeline units that are gone.
    void move2() override;
    /// Unless fixed, also kills both timeline units.
    void kill() override;

    bool mIsEnd = false;
    bool mIsChange = false;  // type 2: the fade-in half runs
    bool mIsStop = false;    // holds the fade where it is
    u8 mType = TypeIn;
    f32 mElapsedTime = 0.0f;  // base frames since the current half started
    f32 mFrameAdd = 0.0f;     // timeline frames per base frame
    f32 mFrameNow = 0.0f;     // timeline frame of the current half
    uScheduler* mpScheduler[2] = {};

private:
    /// Sub-steps of type 2 in byte 1 of the routine word.
    enum Half : u32 { HalfOut, HalfStart, HalfIn };

    /// Starts timeline `path` as half `half`; false (and the fade ended) without the timeline or its unit.
    bool loadHalf(u32 half, const char* path);
    /// One step of half `half`; true once it has reached its last frame or has no unit.
    bool advance(u32 half);
    u32 getHalf() const { return (getRno() >> 8) & 0xFF; }
    void setHalf(u32 half) { setRno((getRno() & ~0xFF00u) | (half << 8)); }

    f32 mLength = kDefaultLength;
};
