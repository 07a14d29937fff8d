/*
 * Implements a scene unit's life-state tests, property entries and draw test, most of them working
 * on the one attribute word. A unit begins as created, can be drawn only while alive, and ends
 * through a kill request that merely changes its state bits. Destruction takes it off its move
 * line if it is still on one.
 */
#include "cUnit.h"

#include "ZeProperty.h"
#include "sUnit.h"

ZE_CLASS_DEFINE_EX(cUnit, ZeObject, Unit, 0, ZeClassInfo::FlagAbstract)

cUnit::~cUnit() {
    // Left linked, the line would hand the next unit at this address itself as its neighbour.
    if (getMoveLine() != kNoLine && sUnit::spInstance)
        sUnit::spInstance->removeUnit(this);
}

bool cUnit::isEnable() const {
    const u32 state = getState();
    return state == StateCreated || state == StateAlive;
}

void cUnit::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.addGroup(this, "Unit");
    // Computed text, never written to files: a char pointer, since string entries need a ZeText in the unit.
    list.add(P("Name", P::TypeCString, P::FlagReadOnly | P::FlagNoWrite | P::FlagAccessor, this,
               zePropertyGetter<&cUnit::getUnitName>, nullptr));
    list.add(P("mMoveLine", P::TypeU32, P::FlagReadOnly, this, zePropertyGetter<&cUnit::getMoveLine>,
               zePropertySetter<&cUnit::setMoveLine>));
    list.add(P("mRno", P::TypeU32, P::FlagReadOnly, this, &mRno));
    // The getter also demands the alive state, so a unit that is only created reads false even
    // with its flag set, while the setter changes the flag alone. Trans below works the same way.
    list.add(
        P("Move", P::TypeBool, 0, this, zePropertyGetter<&cUnit::isMove>, zePropertySetter<&cUnit::setMove>));
    list.add(P("Trans", P::TypeBool, 0, this, zePropertyGetter<&cUnit::isTrans>,
               zePropertySetter<&cUnit::setTrans>));
    list.add(
        P("Fix", P::TypeBool, 0, this, zePropertyGetter<&cUnit::isFix>, zePropertySetter<&cUnit::setFix>));
    list.add(P("mTransView", P::TypeU32, 0, this, zePropertyGetter<&cUnit::getTransViewWord>,
               zePropertySetter<&cUnit::setTransViewWord>));
    list.add(P("mTransMode", P::TypeU32, 0, this, zePropertyGetter<&cUnit::getTransModeWord>,
               zePropertySetter<&cUnit::setTransModeWord>));
    list.add(P("mDeltaTime", P::TypeF32, P::FlagReadOnly, this, &mDeltaTime));
    list.addGroupEnd(this);
}

void cUnit::draw(cTrans*) {}

bool cUnit::getBoundingSphere(ZeSphere&) const { return false; }

const char* cUnit::getUnitName() const { return getClassInfo()->getName(); }

void cUnit::kill() {
    // A second call changes nothing, because the requested state no longer counts as enabled.
    if (!isFix() && isEnable())
        setState(StateKillRequested);
}

bool cUnit::isTrans() const {
    // Comparing with the whole mask demands both bits; a test for non-zero would accept either
    // one.
    constexpr u32 kBits = AttrTrans | AttrDrawEnable;
    return getState() == StateAlive && (mAttr & kBits) == kBits;
}

// The bound of 8 matches the width of the view mask. The starting mask 0x0F passes viewports 0 to
// 3 and rejects 4, but the starting draw-pass byte 0 shares no bit with any pass mask, so a unit
// stays undrawn until setTransMode gives it one.
bool cUnit::isDrawable(u32 viewportNo, u8 passMask) const {
    return isTrans() && viewportNo < 8 && (getTransView() >> viewportNo & 1) != 0 &&
           (getTransMode() & passMask) != 0;
}
