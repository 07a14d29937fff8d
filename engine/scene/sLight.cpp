/*
 * Keeps light units and shadow lights in two fixed arrays and turns the ones that reach a draw
 * into shader constants. The sphere and box entry points both build a Target and run applyTarget,
 * which first gathers shadow strength into 16 group channels, then walks the lights, dims each by
 * its channels and fills the direct and simple records; applySH does the ambient part alone for a
 * point. Group bits tie this together: the draw's mask selects lights, and a light's own bits
 * select the channels that dim it. The results live in locals and leave through the given cTrans,
 * so the lists are the state these calls share.
 */
#include "sLight.h"

#include "ZeProperty.h"
#include "cTrans.h"
#include "sShader.h"
#include "sShaderNames.h"
#include "sUnit.h"
#include "uLight.h"
#include "uPointLight.h"
#include "uShadowLight.h"
#include "uSpotLight.h"

#include <algorithm>
#include <bit>
#include <cmath>

ZE_CLASS_DEFINE(sLight, cSystem, System)

sLight* sLight::spInstance = nullptr;

namespace {

// Entry n carries bit n, and the same bit index picks channel n in gatherShadows and shadowOf.
constexpr sLight::Group kGroups[sLight::kGroupNum] = {
    {"GROUP_0", 0x1},     {"GROUP_1", 0x2},     {"GROUP_2", 0x4},     {"GROUP_3", 0x8},
    {"GROUP_4", 0x10},    {"GROUP_5", 0x20},    {"GROUP_6", 0x40},    {"GROUP_7", 0x80},
    {"GROUP_8", 0x100},   {"GROUP_9", 0x200},   {"GROUP_10", 0x400},  {"GROUP_11", 0x800},
    {"GROUP_12", 0x1000}, {"GROUP_13", 0x2000}, {"GROUP_14", 0x4000}, {"GROUP_15", 0x8000},
};

const f32 kSqrtPi = std::sqrt(3.14159265358979f);

// Does not look for duplicates: an item added twice is listed twice and, as a light, counts twice
// in a draw.
template <class T>
bool addTo(T** list, u32& count, T* item) {
    if (count >= sLight::kListMax)
        return false;
    list[count++] = item;
    return true;
}

// Removes the first match only. Filling the gap with the last entry keeps the list dense without
// shifting, at the price of its order, which matters in applyTarget once a record limit is
// reached.
template <class T>
bool removeFrom(T** list, u32& count, T* item) {
    for (u32 i = 0; i < count; ++i) {
        if (list[i] == item) {
            list[i] = list[count - 1];
            --count;
            return true;
        }
    }
    return false;
}

// Reflection sees the lists as read-only arrays.
void ignoreElement(ZeObject*, const void*, u32) {}
void ignoreCount(ZeObject*, u32) {}

/// The largest channel over the light's shadow groups (bits 0-15).
f32 shadowOf(const f32* channel, u32 group) {
    f32 s = 0.0f;
    // Clearing the lowest set bit each round visits just the set groups: 0x5 reads channels 0 and
    // 2. The mask keeps the index inside the 16 channels, and a light with none of these bits gets
    // 0, no shadow.
    for (u32 bits = group & 0xFFFF; bits; bits &= bits - 1)
        s = std::max(s, channel[std::countr_zero(bits)]);
    return s;
}

void addScaled(ZeShCoef& sum, const ZeShCoef& record, f32 factor) {
    // Runs over whole blocks, padding included, so the three colours need no separate loops.
    for (u32 i = 0; i < 3 * ZeShCoef::kBlock; ++i)
        sum.v[i] += record.v[i] * factor;
}

/// The per-pixel record of a light of kind 1 to 3 with its shadowed colour `c`.
void directRecord(const uLight& light, const ZeVector3& c, ZeVector4* out) {
    const f32 diffuse = light.getDiffuseFactor();
    if (light.getKind() == uLight::KindInfinite) {
        // An infinite light has no position, so one is made up 5e9 units along mDir, and the zero
        // in w stands where the other kinds put their reciprocal range.
        const ZeVector3& dir = static_cast<const uInfiniteLight&>(light).mDir;
        out[0] = ZeVector4(c.x, c.y, c.z, 0.0f);
        out[1] = ZeVector4(dir.x * 5e9f, dir.y * 5e9f, dir.z * 5e9f, 0.0f);
        out[2] = ZeVector4(-dir.x, -dir.y, -dir.z, 0.0f);
        out[3] = ZeVector4(0.0f, 0.0f, diffuse, 1.0f);
    } else if (light.getKind() == uLight::KindPoint) {
        const auto& point = static_cast<const uPointLight&>(light);
        out[0] = ZeVector4(c.x, c.y, c.z, point.mStart);
        // The reciprocal of the fade length is stored so that the range needs no division later:
        // start 100 and end 300 give 0.005.
        out[1] = ZeVector4(point.mWorldPos.x, point.mWorldPos.y, point.mWorldPos.z,
                           1.0f / (point.mEnd - point.mStart));
        out[2] = ZeVector4(0.0f, 0.0f, 0.0f, 1.0f);
        out[3] = ZeVector4(0.0f, 0.0f, diffuse, 1.0f);
    } else {
        const auto& spot = static_cast<const uSpotLight&>(light);
        // The cone is a full angle in degrees, so this constant both halves it and converts it to
        // radians.
        constexpr f32 kHalfDegree = 0.5f * 0.017453292f;
        const f32 outer = std::cos(spot.mCone * kHalfDegree);
        out[0] = ZeVector4(c.x, c.y, c.z, spot.mStart);
        out[1] =
            ZeVector4(spot.mWorldPos.x, spot.mWorldPos.y, spot.mWorldPos.z, 1.0f / (spot.mEnd - spot.mStart));
        out[2] = ZeVector4(spot.mWorldDir.x, spot.mWorldDir.y, spot.mWorldDir.z, 1.0f);
        // A cone of 60 with a spread of 10 gives outer = cos 30 = 0.866 and an inner cosine of cos
        // 25 = 0.906, so the stored scale is 1 / 0.040, about 25. Subtracting outer from a cosine
        // and multiplying by this runs from 0 at the cone's edge to 1 at the inner angle.
        out[3] = ZeVector4(outer, 1.0f / (std::cos((spot.mCone - spot.mSpread) * kHalfDegree) - outer),
                           diffuse, 0.0f);
    }
}

}  // namespace

// The records go into the command memory; the by-reference slot names that copy.
void sLight::uploadArray(cTrans* context, u32 parameter, const ZeVector4* values, u32 count) {
    // The copy must come first, because getSlot is then read to find where it went. Binding
    // `values` itself would not do: the callers here pass stack arrays that end with the call.
    context->copyVectors(parameter, values, count);
    context->setArray(parameter, count, reinterpret_cast<const ZeVector4*>(context->getSlot(parameter)));
}

sLight::sLight() {
    // Both bases' users reach this object through their own static pointer, so the two are set
    // together; the destructor clears each only if it still points here, leaving a newer instance
    // in place.
    spInstance = this;
    cRenderLight::spInstance = this;
}

sLight::~sLight() {
    cleanup();
    if (spInstance == this)
        spInstance = nullptr;
    if (cRenderLight::spInstance == this)
        cRenderLight::spInstance = nullptr;
}

void sLight::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    // The lists are exposed through the index and count getters, so a reader sees just the used
    // entries, not all of the array.
    constexpr u16 kList = P::FlagAccessor | P::FlagArray | P::FlagNoWrite | P::FlagReadOnly;
    list.addGroup(this, "Light");
    list.add(P("mpLight", P::TypeClassRef, kList, this, zePropertyGetter<&sLight::getLight>, &ignoreElement,
               zePropertyCountGetter<&sLight::getLightNum>, &ignoreCount));
    list.add(P("mpShadowLight", P::TypeClassRef, kList, this, zePropertyGetter<&sLight::getShadowLight>,
               &ignoreElement, zePropertyCountGetter<&sLight::getShadowLightNum>, &ignoreCount));
}

void sLight::cleanup() {
    std::fill(std::begin(mpLight), std::end(mpLight), nullptr);
    mLightNum = 0;
}

const sLight::Group* sLight::getGroupTable() const { return kGroups; }

bool sLight::addLight(uLight* light) {
    // Held over the whole change, since the entry and the count must move together when units are
    // added or removed at the same time.
    cSystemLock lock(*this);
    return addTo(mpLight, mLightNum, light);
}

bool sLight::removeLight(uLight* light) {
    cSystemLock lock(*this);
    return removeFrom(mpLight, mLightNum, light);
}

bool sLight::addShadowLight(uShadowLight* light) {
    cSystemLock lock(*this);
    return addTo(mpShadowLight, mShadowLightNum, light);
}

bool sLight::removeShadowLight(uShadowLight* light) {
    cSystemLock lock(*this);
    return removeFrom(mpShadowLight, mShadowLightNum, light);
}

bool sLight::isDrawable(const cUnit& unit, const cTrans& context) {
    if (!unit.isTrans())
        return false;
    const u32 line = unit.getMoveLine();
    // A unit on a move line also needs the unit system and a line that is being drawn; a unit on
    // no line skips this test.
    if (line != cUnit::kNoLine && !(sUnit::spInstance && sUnit::spInstance->getLine(line).isTrans()))
        return false;
    // The shift binds tighter than the mask: view mask 0b101 in viewport 2 gives 1, in viewport 1
    // gives 0.
    return (unit.getTransView() >> context.getViewportIndex() & 1) != 0;
}

// Writes all 16 entries of `channel`, so the caller need not clear it. A Target with neither
// sphere nor box, as applySH passes, skips the overlap tests and relies on getInfluence alone.
void sLight::gatherShadows(const cTrans& context, const Target& target, u32 groupMask, f32* channel) const {
    std::fill(channel, channel + kGroupNum, 0.0f);
    for (u32 i = 0; i < mShadowLightNum; ++i) {
        const uShadowLight* light = mpShadowLight[i];
        if (!light || !(groupMask & light->getGroup()) || !isDrawable(*light, context))
            continue;
        if (target.mpSphere && !light->overlapsSphere(*target.mpSphere))
            continue;
        if (target.mpBox && !light->overlapsBox(*target.mpBox))
            continue;
        const f32 v = light->getInfluence(target.mCenter);
        // The light raises the channel of each group it belongs to, even one outside `groupMask`.
        // Strengths are not added: 0.4 and 0.7 in group 3 leave 0.7.
        for (u32 bits = light->getGroup(); bits; bits &= bits - 1) {
            f32& value = channel[std::countr_zero(bits)];
            value = std::max(value, v);
        }
    }
}

// Shared by the sphere and box forms: the lights of `groupMask` that reach the target, each dimmed by the
// shadow gathered for its groups, become the shader's direct records (infinite to spot lights) and simple
// point records, up to the shader's light counts; a sphere also gets their summed ambient.
void sLight::applyTarget(cTrans* context, const Target& target, u32 groupMask) {
    f32 channel[kGroupNum];
    gatherShadows(*context, target, groupMask, channel);
    const bool isSphere = target.mpSphere != nullptr;
    // These limits must not exceed kRecordMax, which sizes the record arrays and the enable flags
    // below.
    const u32 limit[2] = {sShader::spInstance ? sShader::spInstance->getLightCount(0) : kRecordMax,
                          sShader::spInstance ? sShader::spInstance->getLightCount(1) : kRecordMax};
    // A box takes no spherical-harmonic ambient.
    const u8 wanted = isSphere ? uLight::ATTR_SH | uLight::ATTR_DIRECT | uLight::ATTR_SIMPLE
                               : uLight::ATTR_DIRECT | uLight::ATTR_SIMPLE;
    ZeShCoef ambient;
    ZeVector4 direct[4 * kRecordMax];
    ZeVector4 simple[2 * kRecordMax];
    u32 directNum = 0;
    u32 simpleNum = 0;
    for (u32 i = 0; i < mLightNum; ++i) {
        const uLight* light = mpLight[i];
        // A light needs a group in common with the draw and at least one wanted attribute, so an
        // ambient-only light is dropped here for a box.
        if (!light || !(groupMask & light->getGroup()) || !(light->getAttr() & wanted))
            continue;
        const u8 attr = light->getAttr();
        // While the faces of an environment map are drawn, only lights marked ATTR_SPECIAL_PASS
        // take part.
        if (!isDrawable(*light, *context) ||
            (context->getBlock().getPassKind() == cTrans::Block::PassEnvMapFace &&
             !(attr & uLight::ATTR_SPECIAL_PASS)))
            continue;
        // Lights without ATTR_RANGE are taken to reach everywhere and skip the overlap test.
        if (attr & uLight::ATTR_RANGE) {
            if (isSphere ? !light->overlapsSphere(*target.mpSphere) : !light->overlapsBox(*target.mpBox))
                continue;
        }
        // The share of light left after shadow: a strongest channel of 0.7 leaves 0.3.
        const f32 d = 1.0f - shadowOf(channel, light->getGroup());
        ZeShCoef record;
        // `record` is used only when getInfluence returns true, since an implementation may write
        // it and still return false. The ambient sum has no limit on the number of lights.
        if (isSphere && (attr & uLight::ATTR_SH) && light->getInfluence(target.mCenter, record))
            addScaled(ambient, record, d);
        const ZeVector4& color = light->getColor();
        // A negative light subtracts from the direct and simple lighting through its colour; the
        // sign is not applied to the ambient record above.
        const f32 sign = (attr & uLight::ATTR_NEGATIVE) ? -1.0f : 1.0f;
        const ZeVector3 c(color.x * sign * d, color.y * sign * d, color.z * sign * d);
        // A light may fill both a simple and a direct record.
        const u8 kind = light->getKind();
        if ((attr & uLight::ATTR_SIMPLE) && simpleNum < limit[1] && kind == uLight::KindPoint) {
            const auto& point = static_cast<const uPointLight&>(*light);
            simple[2 * simpleNum] = ZeVector4(c.x, c.y, c.z, point.mStart);
            simple[2 * simpleNum + 1] = ZeVector4(point.mWorldPos.x, point.mWorldPos.y, point.mWorldPos.z,
                                                  1.0f / (point.mEnd - point.mStart));
            ++simpleNum;
        }
        // The first lights in list order win; nothing ranks them by distance or brightness, and
        // those past the limit are dropped silently.
        if ((attr & uLight::ATTR_DIRECT) && directNum < limit[0] && kind >= uLight::KindInfinite &&
            kind <= uLight::KindSpot) {
            directRecord(*light, c, &direct[4 * directNum]);
            ++directNum;
        }
    }
    const u32 directEnable[kRecordMax] = {gCvLightEnable0, gCvLightEnable1, gCvLightEnable2, gCvLightEnable3};
    const u32 simpleEnable[kRecordMax] = {gCvSimpleLightEnable0, gCvSimpleLightEnable1, gCvSimpleLightEnable2,
                                          gCvSimpleLightEnable3};
    // All four flags are written each time, so ones left on by an earlier draw go off: two lights
    // give on, on, off, off.
    for (u32 i = 0; i < kRecordMax; ++i)
        context->setBool(directEnable[i], directNum > i);
    if (directNum)
        uploadArray(context, gCvLightParam, direct, 4 * directNum);
    for (u32 i = 0; i < kRecordMax; ++i)
        context->setBool(simpleEnable[i], simpleNum > i);
    if (simpleNum)
        uploadArray(context, gCvLightSimple, simple, 2 * simpleNum);
    // Sent even when no light contributed, to replace the ambient term of the previous draw.
    if (isSphere)
        uploadSH(&ambient.v[0], &ambient.v[ZeShCoef::kBlock], &ambient.v[2 * ZeShCoef::kBlock], context);
}

void sLight::applyLights(cTrans* context, const ZeVector4& sphere, u32 groupMask) {
    const ZeSphere s = sphereAt(ZeVector3(sphere.x, sphere.y, sphere.z), sphere.w);
    applyTarget(context, Target{&s, nullptr, s.center()}, groupMask);
}

void sLight::applyLightsToBox(cTrans* context, const ZeAabb& box, u32 groupMask) {
    // Shadow strength is sampled at the middle of the box: corners (0, 0, 0) and (2, 4, 6) give
    // (1, 2, 3).
    applyTarget(context, Target{nullptr, &box, (box.min + box.max) * 0.5f}, groupMask);
}

void sLight::applySH(cTrans* context, const ZeVector3& position, u32 groupMask) {
    f32 channel[kGroupNum];
    gatherShadows(*context, Target{nullptr, nullptr, position}, groupMask, channel);
    ZeShCoef ambient;
    for (u32 i = 0; i < mLightNum; ++i) {
        const uLight* light = mpLight[i];
        // There is no volume to test here, so ATTR_RANGE is not consulted and getInfluence has to
        // turn away a position out of reach.
        if (!light || !(groupMask & light->getGroup()) || !(light->getAttr() & uLight::ATTR_SH))
            continue;
        if (!isDrawable(*light, *context) ||
            (context->getBlock().getPassKind() == cTrans::Block::PassEnvMapFace &&
             !(light->getAttr() & uLight::ATTR_SPECIAL_PASS)))
            continue;
        ZeShCoef record;
        if (light->getInfluence(position, record))
            addScaled(ambient, record, 1.0f - shadowOf(channel, light->getGroup()));
    }
    uploadSH(&ambient.v[0], &ambient.v[ZeShCoef::kBlock], &ambient.v[2 * ZeShCoef::kBlock], context);
}

void sLight::uploadSH(const f32* red, const f32* green, const f32* blue, cTrans* context) {
    // Basis constants for evaluating nine coefficients from a surface normal, about 0.282, 0.326,
    // 0.273, 0.079 and 0.137.
    const f32 c0 = 1.0f / (2.0f * kSqrtPi);
    const f32 c1 = std::sqrt(3.0f) / (3.0f * kSqrtPi);
    const f32 c2 = std::sqrt(15.0f) / (8.0f * kSqrtPi);
    const f32 c3 = std::sqrt(5.0f) / (16.0f * kSqrtPi);
    const f32 c4 = c2 * 0.5f;
    const f32* block[3] = {red, green, blue};
    ZeVector4 packed[7];
    for (u32 k = 0; k < 3; ++k) {
        const f32* x = block[k];
        // The sixth coefficient weighs 3zz - 1. Its -1 is constant, so it joins the constant term
        // in w here, while 3zz goes to the z of the quadratic vector. With x[6] = 1 alone that is
        // -0.079 and 0.237, or 0.158 for a normal along z.
        packed[k] = ZeVector4(-c1 * x[3], -c1 * x[1], c1 * x[2], c0 * x[0] - c3 * x[6]);
        packed[3 + k] = ZeVector4(c2 * x[4], -c2 * x[5], 3.0f * c3 * x[6], -c2 * x[7]);
    }
    // The last quadratic term, xx - yy, needs one value per channel, so the three channels share
    // this vector.
    packed[6] = ZeVector4(c4 * red[8], c4 * green[8], c4 * blue[8], 1.0f);
    uploadArray(context, gCvSHc, packed, 7);
}
