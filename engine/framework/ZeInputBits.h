#pragma once
// Per-frame bit sets of the keyboard and the mouse: held, held last frame, edges and repeat pulses.
#include "ZeTypes.h"

class ZeObject;
class ZePropertyList;

/// The "Repeat" group of the keyboard and the mouse: their two repeat times (ms).
void zeRegisterRepeatTimes(ZePropertyList& list, ZeObject* owner, u32* startTime, u32* repeatTime);

/// Six bit sets of `WordNum` words each, `BitNum` of their bits in use; bit n of a set is bit (n mod 32) of
/// word n / 32.
template <u32 WordNum, u32 BitNum = WordNum * 32>
struct ZeInputBits {
    static constexpr u32 kBitNum = BitNum;
    static_assert(BitNum <= WordNum * 32);

    /// Old = On, On = 0: the start of every frame's read.
    void beginFrame() {
        for (u32 i = 0; i < WordNum; ++i) {
            Old[i] = On[i];
            On[i] = 0;
        }
    }

    void set(u32 bit) { On[bit >> 5] |= 1u << (bit & 31); }
    bool isOn(u32 bit) const { return test(On, bit); }
    static bool test(const u32* words, u32 bit) { return (words[bit >> 5] >> (bit & 31)) & 1u; }

    /// Trg, Rel and Chg from On and Old; Rep cleared.
    void computeEdges() {
        for (u32 i = 0; i < WordNum; ++i) {
            Trg[i] = On[i] & ~Old[i];
            Rel[i] = Old[i] & ~On[i];
            Chg[i] = On[i] ^ Old[i];
            Rep[i] = 0;
        }
    }

    /// Repeat pulses at `now` (ms): on the press, after `startTime` ms of holding, then every `repeatTime`
    /// ms. `stamps` holds one time per bit, 0 while the bit is not held.
    void applyRepeat(u64 now, u64* stamps, u32 startTime, u32 repeatTime) {
        for (u32 bit = 0; bit < kBitNum; ++bit) {
            if (!isOn(bit)) {
                stamps[bit] = 0;
            } else if (stamps[bit] == 0) {
                stamps[bit] = now;
                Rep[bit >> 5] |= 1u << (bit & 31);
            } else if (now >= stamps[bit] + startTime) {
                stamps[bit] = now + repeatTime - startTime;
                Rep[bit >> 5] |= 1u << (bit & 31);
            }
        }
    }

    u32 On[WordNum] = {};   // held this frame
    u32 Old[WordNum] = {};  // held last frame
    u32 Trg[WordNum] = {};  // pressed this frame
    u32 Rel[WordNum] = {};  // released this frame
    u32 Chg[WordNum] = {};  // changed this frame
    u32 Rep[WordNum] = {};  // repeat pulse this frame
};
