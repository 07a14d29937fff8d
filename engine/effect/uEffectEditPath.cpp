// The effect unit's arc-length tables of strip-path shapes (kinds 5 and 8).
#include "EffectPath.h"
#include "EffectPathLength.h"
#include "EffectRope.h"
#include "ElementParam.h"
#include "SetDataRefs.h"
#include "cEffectModel.h"
#include "rEffectStrip.h"
#include "sEffect.h"
#include "sMain.h"
#include "uCoord.h"
#include "uEffectEdit.h"

#include <algorithm>
#include <cstring>

namespace {

using Element = uEffectEdit::Element;

// Shape-section fields of the strip paths.
constexpr u8 kClosed = 0x08;
// Takes effect only while the unit has a model; without one the path counts as fixed.
constexpr u8 kFollowModel = 0x40;

// Zero stands for no strip, no shape section or a part the strip refuses. Callers must test for it
// before using `points - 1`, which would wrap.
u32 partPointNum(const Element& element) {
    const rEffectStrip* strip = element.mpSetEntry ? element.mpSetEntry->mpShapeStrip : nullptr;
    u32 points = 0, triangles = 0;
    if (!strip || !element.mpShape ||
        !strip->getPartSize(element.mpShape[EffectPathShape::kPart], points, triangles))
        return 0;
    return points;
}

ZeVector3 pointAt(const f32* points, u32 i) { return {points[3 * i], points[3 * i + 1], points[3 * i + 2]}; }

}  // namespace

// Gives the number of table entries, one per piece of path. An open part of 5 points has 4
// segments, so with 4 subdivisions it needs 16 entries, and closed it needs 20. Mode 1 ignores
// subdivisions and needs 4 or 5.
u32 uEffectEdit::getPathLengthNum(const Element& element) {
    const u32 points = partPointNum(element);
    if (points == 0)
        return 0;
    const u8* shape = element.mpShape;
    const u32 segments = (shape[EffectPathShape::kFlags] & kClosed) ? points : points - 1;
    if (shape[EffectPathShape::kMode] == 1)
        return segments;
    return segments * std::max<u32>(1, ElementParam::read<u32>(shape, EffectPathShape::kSubdivisions));
}

// Each entry holds the running length at the end of its piece, so entry 0 is already the first
// piece's length and the last entry is the whole path.
void uEffectEdit::calcPathLength(Element& element, bool first) {
    const u8* shape = element.mpShape;
    const u32 num = getPathLengthNum(element);
    if (!element.mpPathWork || num == 0)
        return;
    f32* table = reinterpret_cast<f32*>(element.mpPathWork);
    const u32 p = partPointNum(element);
    const bool follow = mpModel && (shape[EffectPathShape::kFlags] & kFollowModel);
    f32* points = nullptr;
    if (follow) {
        // A followed path keeps its points behind the table, at the next multiple of 16 bytes: 5
        // entries take 20 bytes, so the points start at 32.
        points = reinterpret_cast<f32*>(element.mpPathWork + ((u64(num) * 4 + 15) & ~u64(15)));
    } else if (!first) {
        // A path that follows no model cannot change shape, so the table from the first call stays
        // valid.
        return;
    } else {
        const s32 job = sMain::spInstance ? sMain::spInstance->getJobIndex() : 0;
        points = sEffect::spInstance ? reinterpret_cast<f32*>(sEffect::spInstance->getWorkSlice(job, 16 * p))
                                     : nullptr;
    }
    // Cleared before the test for points, so a table without points, or with a mode not handled
    // below, reads as zero length.
    std::fill(table, table + num, 0.0f);
    if (!points)
        return;
    const EffectFollowedModel model(*this, follow);
    rEffectStrip::Place place;
    place.mpModel = model.get();
    place.mJoint = mJntNo;
    // The answer tells whether a model placed the points; the part holds exactly p of them.
    element.mpSetEntry->mpShapeStrip->fillPartPos(shape[EffectPathShape::kPart], place, points, p);
    const bool closed = (shape[EffectPathShape::kFlags] & kClosed) != 0;
    const u32 w = std::max<u32>(1, ElementParam::read<u32>(shape, EffectPathShape::kSubdivisions));
    auto at = [&](u32 i) { return pointAt(points, i % p); };
    f32 running = 0.0f;
    switch (shape[EffectPathShape::kMode]) {
    case 1:
        // Points (0,0,0), (3,0,0) and (3,4,0) give 3 and 7; closing the path adds the 5 back to
        // the start, giving 12 in entry 2.
        for (u32 i = 0; i + 1 < p; ++i)
            table[i] = running += length(at(i + 1) - at(i));
        if (closed)
            table[p - 1] = running + length(at(0) - at(p - 1));
        break;
    case 2: {
        for (u32 k = 0; k + 2 < p; ++k)
            running = vfrHermiteLengths(at(k), at(k + 1), at(k + 2), w, table + w * k, running);
        // Keeps `p - 2` from wrapping for a closed part of a single point.
        if (p < 2)
            break;
        const u32 m = p - 2;
        if (closed) {
            // The loop above stops two segments short of a closed path; their windows wrap round
            // to points 0 and 1.
            running = vfrHermiteLengths(at(m), at(m + 1), at(0), w, table + w * m, running);
            vfrHermiteLengths(at(m + 1), at(0), at(1), w, table + w * (m + 1), running);
        } else {
            // The last open segment has no third point, so it is measured as a straight line:
            // length 8 in 4 pieces adds 2, 4, 6 and 8.
            const f32 d = length(at(m + 1) - at(m));
            for (u32 j = 0; j < w; ++j)
                table[w * m + j] = running + d * f32(j + 1) / f32(w);
        }
        break;
    }
    case 3: {
        const u32 segments = closed ? p : p - 1;
        for (u32 i = 0; i < segments; ++i) {
            // `span` is the segment's place inside its four-point window. With 5 open points the
            // windows start at points 0, 0, 1 and 1, with spans 0, 1, 1 and 2, so none reaches
            // past an end.
            u32 span = 1;
            if (!closed)
                span = i == 0 ? 0 : (i + 1 == segments && segments >= 2 ? 2 : 1);
            ZeVector3 window[4];
            for (u32 k = 0; k < 4; ++k) {
                // Closed paths wrap; open ones too short for a window repeat their end points.
                const s32 index = s32(i) - s32(span) + s32(k);
                // Adding p first keeps the index from going negative when a closed path's first
                // window starts at -1.
                window[k] = closed ? at(u32(index + s32(p))) : at(u32(std::clamp<s32>(index, 0, s32(p) - 1)));
            }
            running = vfrCubicLengths(window, span, table + w * i, running, w);
        }
        break;
    }
    default:
        break;
    }
}

// Runs before particles are created or placed, as they may read the path. A rope is born on the
// first call and later stepped only for whole steps; a refresh between steps must not advance it.
void uEffectEdit::updatePathLength(Element& element, bool refresh) {
    const bool first = element.mIsPathReady == 0;
    if (element.mShapeKind == 5 || element.mShapeKind == 8) {
        calcPathLength(element, first);
    } else if ((element.mShapeKind == 7 || element.mShapeKind == 10) && element.mpPathWork) {
        EffectRope& rope = *reinterpret_cast<EffectRope*>(element.mpPathWork);
        if (first)
            effectElementRopeBirth(*this, rope, element);
        else if (!refresh)
            effectElementRopeStep(*this, element, rope);
    }
    element.mIsPathReady = 1;
}
