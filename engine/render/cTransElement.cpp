/*
 * Enters new elements in the renderer's table and guards added references with that table's lock.
 */
#include "cTransElement.h"

#include "ZeCriticalSection.h"
#include "ZeProperty.h"
#include "sRender.h"

ZE_CLASS_DEFINE(cTrans::Element, ZeObject, Resource)

// The frame parity that selects an element's use mark, and the double-buffer select.
u32 cTrans::sRecordIndex = 0;
u32 cTrans::sSLIIndex = 0;

cTrans::Element::Element() {
    // Runs before the derived constructor, so a virtual call made on the element here reaches only
    // the base versions.
    if (sRender::spInstance)
        sRender::spInstance->addElement(this);
}

void cTrans::Element::addRef() {
    // Without a renderer there is no table lock to take, so the count rises unguarded.
    if (!sRender::spInstance) {
        ++mRefCount;
        return;
    }
    ZeScopedLock lock(sRender::spInstance->getElementLock());
    ++mRefCount;
}

void cTrans::Element::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    list.add(P("mRefCount", P::TypeS32, P::FlagReadOnly | P::FlagNoWrite, this, &mRefCount));
    // Derived from both use marks, hence a getter instead of a field address.
    list.add(P("mProtect", P::TypeBool, P::FlagReadOnly | P::FlagNoWrite, this,
               zePropertyGetter<&Element::isProtected>, nullptr));
}
