/*
 * Implements the effect system that units reach through `spInstance`: its kill range, its unit
 * factories and its radial-blur requests. Units compare their kill number with the range as they
 * move and end themselves when it lies inside. The blur calls first read the effect-list record,
 * and go to the shared request under the lock only if it is enabled.
 */
#include "sEffectVFR.h"

#if ZE_DX10
#include "ZeRandom.h"
#include "cUnit.h"
#include "uEffectVFR.h"

ZE_CLASS_DEFINE(sEffectVFR, sEffectBase, System)

sEffectVFR* sEffectVFR::spInstance = nullptr;

ZeRandom& sEffectVFR::unitRandom(bool event) {
    sEffectVFR* system = spInstance;
    return !system ? gZeRandom : event ? system->getEventRandom() : system->getRandom();
}

namespace {

constexpr u32 kRecordDisable = 48;  // the pass byte follows it
constexpr u32 kRecordPriority = 52;

// A record too short to hold the byte counts as disabled, because the failed read alone decides
// the result.
bool isDisabled(const ZeByteSpan& record) {
    u8 disable = 1;
    return !record.read(kRecordDisable, disable) || disable != 0;
}

cUnit* createUnit(const char* className) {
    const ZeClassInfo* record = ZeClassInfo::findByName(className);
    ZeObject* made = record ? record->create() : nullptr;
    auto* unit = made ? static_cast<cUnit*>(ZeClassInfo::dynamicCast(made, &cUnit::sClassRecord)) : nullptr;
    // An object that is not a `cUnit` fails the cast and is deleted here, so the caller gets a
    // usable unit or null.
    if (!unit)
        delete made;
    return unit;
}

}  // namespace

sEffectVFR::sEffectVFR() {
    spInstance = this;
    buildRandomTable();
    vfrInstallDraws();
    sEffectVFR::cleanup();
}

sEffectVFR::~sEffectVFR() {
    // A system built later has taken the pointer over, and must not lose it when the older one
    // goes.
    if (spInstance == this)
        spInstance = nullptr;
}

void sEffectVFR::registerProperties(ZePropertyList& list) {
    using P = ZeProperty;
    list.addGroup(this, "Effect Control");
    list.add(P("mKillNoMin", P::TypeU32, 0, this, zePropertyGetter<&sEffectVFR::getKillNoMin>,
               zePropertySetter<&sEffectVFR::setKillNoMin>));
    list.add(P("mKillNoMax", P::TypeU32, 0, this, zePropertyGetter<&sEffectVFR::getKillNoMax>,
               zePropertySetter<&sEffectVFR::setKillNoMax>));
    list.addGroupEnd(this);
    sEffectBase::registerProperties(list);
}

void sEffectVFR::cleanup() {
    resetBase();
    mKillNoMin = mKillNoMax = 1;
    mRadialBlur.reset();
}

void sEffectVFR::move() {
    sEffectBase::move();
    mRadialBlur.update();
}

cUnit* sEffectVFR::createEffectVFR() { return createUnit("uEffectVFR"); }

cUnit* sEffectVFR::createEffect2D() { return createUnit("uEffect2D"); }

void sEffectVFR::setKillNoMin(u32 value) {
    if (value < 1 || value > 0xFFFF)
        return;
    mKillNoMin = u16(value);
    // The other end follows to keep the range ordered: with 1 to 5, a minimum of 9 gives 9 to 9.
    if (mKillNoMax < value)
        mKillNoMax = u16(value);
}

void sEffectVFR::setKillNoMax(u32 value) {
    if (value < 1 || value > 0xFFFF)
        return;
    mKillNoMax = u16(value);
    if (mKillNoMin > value)
        mKillNoMin = u16(value);
}

bool sEffectVFR::requestRadialBlur(const ZeByteSpan& record, cUnit* owner, uintptr_t key0, uintptr_t key1) {
    u16 priority = 0;
    // A record that ends before the priority makes no request, even when it is enabled.
    if (isDisabled(record) || !record.read(kRecordPriority, priority))
        return false;
    return lockedRequest(mRadialBlur, owner, key0, key1, priority);
}

bool sEffectVFR::cancelRadialBlur(const ZeByteSpan& record, cUnit* owner, uintptr_t key0, uintptr_t key1) {
    return !isDisabled(record) && lockedCancel(mRadialBlur, owner, key0, key1);
}

bool sEffectVFR::updateRadialBlur(const ZeByteSpan& record, cUnit* owner, uintptr_t key0, uintptr_t key1,
                                  const ZeVector3& pos, f32 strength) {
    return !isDisabled(record) &&
           lockedUpdate(mRadialBlur, owner, key0, key1, pos, strength, record, kRecordDisable);
}
#endif
