#pragma once
// The lens flare element (type 7): the particle part (attitude and fade per slot), the flare records of
// section E and the flare colour part.
#include "uEffectEdit.h"

#include <cstddef>

namespace EffectLensFlare {

// Block offsets.
constexpr u32 kFlareNum = 0x100;
constexpr u32 kEdgeFadeSize = 0x104;
constexpr u32 kAngleFadeWidth = 0x110;
constexpr u32 kFadeDistance = 0x114;
constexpr u32 kOcclusionFlag = 0x118;
constexpr u32 kOcclusionValue = 0x11C;
constexpr u32 kAttitude = 0x120;

/// One flare record of section E.
struct Record {
    u32 mColor;
    u8 mAnim;  // its first frame's cell
    u8 mFlags;
    s16 mWord;
    f32 mScale;
    f32 mPlace;  // 0 at the particle, 1 at its mirror through the viewport centre
    u8 mUnused[16];
};
static_assert(sizeof(Record) == 32);

struct Part {
    ZeVector4 mAttitude[2];
    f32 mFade[2];
};
static_assert(sizeof(Part) <= 48);

inline Part& part(uEffectEdit::Particle& particle) { return uEffectEdit::partOf<Part>(particle); }

/// The flare count of a block: its count byte, limited to the records that fit in section E.
u32 flareCount(const u8* block);
/// Record `k` (below `flareCount`) of the element.
Record record(const uEffectEdit::Element& element, u32 k);
/// The colours of slot `slot`: `flareCount` words at the element's `mExtOffset`.
u32* colors(const uEffectEdit::Element& element, uEffectEdit::Particle& particle, u32 slot);

}  // namespace EffectLensFlare
