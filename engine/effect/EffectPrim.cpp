/*
 * Supplies the helpers that element draws use to fill vertices, animate texture cells and blend
 * between two state slots. A pattern cursor is set up by effectPatternStart and then stepped; when
 * its hold runs out, effectPatternNext moves it through the frame entries or marks it finished.
 * The cell it ends up on is turned into texture coordinates by effectPatternUV.
 */
#include "EffectPrim.h"

#include "EffectVariation.h"
#include "ZeAngle.h"

#include <cmath>
#include <utility>

namespace {

constexpr u8 kHoldMask = 31;
constexpr u8 kJumpReverse = 0x20;
constexpr u8 kJumpForward = 0x40;
constexpr u8 kEnd = 0x80;

// Swaps playing for finished and keeps the other bits, so 0x81 becomes 0x41 and the direction
// survives. With playing cleared, effectPatternStep no longer moves the cursor.
void stop(EffectPatternCursor& cursor) {
    using C = EffectPatternCursor;
    cursor.mMode = u8((cursor.mMode & ~(C::ModePlaying | C::ModeFinished)) | C::ModeFinished);
}

u32 lerpByte(u32 a, u32 b, u32 shift, f32 t) {
    // The result is truncated, not rounded: 0 and 255 at t = 0.5 give 127.
    const f32 x = f32((a >> shift) & 0xFF), y = f32((b >> shift) & 0xFF);
    return (u32(s32(x * (1.0f - t) + y * t)) & 0xFF) << shift;
}

}  // namespace

void effectFillPrim(EffectPrimVertex& out, const ZeVector3& pos, u32 color, f32 u, f32 v, f32 width, s16 word,
                    const ZeVector3& normal, const ZeVector3& tangent) {
    out.mPos = pos;
    out.mColor = color;
    out.mU = u;
    out.mV = v;
    out.mWidth = width;
    out.mWord = word;
    out.mNormal = normal;
    out.mTangent = tangent;
}

void effectPatternStart(EffectPatternCursor& cursor, const rEffectAnimation& table, u32 anim, u32 frame,
                        u8 mode) {
    u32 first = 0;
    cursor.mAnim = u8(anim);
    cursor.mFrame = u8(frame);
    cursor.mMode = mode;
    cursor.mHold = 0;
    cursor.mEntry = 0;
    const rEffectAnimation::FrameEntry* entry = nullptr;
    if (table.getFirstFrame(anim, first)) {
        cursor.mEntry = first + frame;
        entry = table.getFrameEntry(cursor.mEntry);
    }
    // Entry 0 is only a placeholder here; the finished mode tells that the start failed.
    if (!entry) {
        cursor.mEntry = 0;
        stop(cursor);
        return;
    }
    // One is added because effectPatternStep decrements before it tests: a count of 3 is stored as
    // 4, and the fourth step moves on.
    cursor.mHold = u8((entry->mFlags & kHoldMask) + 1);
}

// Steps to the next frame entry, or the previous one when reversed, and takes its hold count. A jump entry
// goes back by its jump count (forward when reversed); one that also ends the sequence, or a move off the
// table, stops the cursor and returns false.
bool effectPatternNext(EffectPatternCursor& cursor, const rEffectAnimation& table) {
    const rEffectAnimation::FrameEntry* entry = table.getFrameEntry(cursor.mEntry);
    if (!entry) {
        stop(cursor);
        return false;
    }
    const bool reverse = (cursor.mMode & EffectPatternCursor::ModeReverse) != 0;
    const u8 jump = reverse ? kJumpReverse : kJumpForward;
    // Held in 64 bits so that stepping back from entry 0 wraps to a huge value and fails the bound
    // below, instead of being cut to a 32-bit index.
    u64 next;
    if (entry->mFlags & jump) {
        if (entry->mFlags & kEnd) {
            stop(cursor);
            return false;
        }
        next = reverse ? u64(cursor.mEntry) + entry->mJump : u64(cursor.mEntry) - entry->mJump;
    } else {
        next = reverse ? u64(cursor.mEntry) - 1 : u64(cursor.mEntry) + 1;
    }
    const rEffectAnimation::FrameEntry* moved =
        next < table.getSeqDataNum() ? table.getFrameEntry(u32(next)) : nullptr;
    if (!moved) {
        stop(cursor);
        return false;
    }
    cursor.mEntry = u32(next);
    cursor.mHold = u8(moved->mFlags & kHoldMask);
    return true;
}

// Vertices run left to right along the first row, then the second. The swaps come before the turn,
// so they mirror the cell along its own axes. Turned, u is ub, ub, ua, ua and v is va, vb, va, vb.
bool effectPatternUV(EffectPrimVertex (&vertices)[4], f32 su, f32 sv, const rEffectAnimation::Pattern& cell,
                     u32 flags) {
    f32 ua = f32(cell.mX) * su, ub = f32(cell.mX + cell.mW) * su;
    f32 va = f32(cell.mY) * sv, vb = f32(cell.mY + cell.mH) * sv;
    if (flags & 4)
        std::swap(ua, ub);
    if (flags & 8)
        std::swap(va, vb);
    const bool turned = (flags & 2) != 0;
    const f32 u[4] = {turned ? ub : ua, ub, ua, turned ? ua : ub};
    const f32 v[4] = {va, turned ? vb : va, turned ? va : vb, vb};
    for (u32 i = 0; i < 4; ++i) {
        vertices[i].mU = u[i];
        vertices[i].mV = v[i];
    }
    return turned;
}

u32 effectLerpColor(u32 a, u32 b, f32 t) {
    return lerpByte(a, b, 0, t) | lerpByte(a, b, 8, t) | lerpByte(a, b, 16, t) | lerpByte(a, b, 24, t);
}

u32 effectLerpColorKeepAlpha(u32 a, u32 b, f32 t) {
    // Blending two equal bytes can round to just under their value and truncate one lower, so
    // equal alphas bypass the arithmetic.
    const u32 alpha = (a >> 24) == (b >> 24) ? (a & 0xFF000000) : lerpByte(a, b, 24, t);
    return lerpByte(a, b, 0, t) | lerpByte(a, b, 8, t) | lerpByte(a, b, 16, t) | alpha;
}

f32 effectCos(f32 radians) {
    // Cosine is the sine a quarter turn further on. The mask wraps any index into the table,
    // negative ones included: -1 reads the last entry.
    const s32 index = s32(std::lrint(radians * kZeAnglePerRadian)) + s32(kZeAngleQuarter);
    return gZeSinTable[u32(index) & kZeAngleMask];
}

f32 effectSin(f32 radians) {
    const s32 index = s32(std::lrint(radians * kZeAnglePerRadian));
    return gZeSinTable[u32(index) & kZeAngleMask];
}

// At t = 0 this is the previous slot's position, at t = 1 the current one's.
ZeVector3 effectParticleLerpPos(const uEffectEdit::Particle& particle, f32 t) {
    const ZeVector3& cur = particle.mPos[particle.mCur & 1];
    const ZeVector3& prev = particle.mPos[(particle.mCur & 1) ^ 1];
    return prev + (cur - prev) * t;
}

u32 effectRandomInRange(const u8 (&record)[4], u32 r) { return effectBytePick(record, 0, r); }

u32 effectRandomInRange2(const u8 (&record)[4], u32 r) { return effectBytePick(record, 2, r); }
