/*
 * Gives every instance one model from a static set that they all share. Binding first takes a hold
 * on the set, loading it through the request if needed, then applies the model; the destructor
 * gives the hold back.
 */
#include "uOm8214.h"

#include "ZeProperty.h"
#include "cResMan.h"

ZE_CLASS_DEFINE_EX(uOm8214, uOmEtc, Unit, uOm8214::kClassId, 0)
cResMan uOm8214::sResMan;

uOm8214::uOm8214() { mpResMan = &sResMan; }

uOm8214::~uOm8214() { releaseHeldSet(sResMan); }

void uOm8214::registerProperties(ZePropertyList& list) {
    uOm::registerProperties(list);
    using P = ZeProperty;
    list.add(P("uOm8214 State", P::TypePageBegin, 6, this));
    list.add(P("uOm8214 Param", P::TypePageBegin, 2, this));
    // Closes the inner Param page, which stays empty, so the set is listed on the outer State
    // page.
    list.add(P("", P::TypePageEnd, P::FlagNoWrite, this));
    list.add(P("mResMan", P::TypeClass, P::FlagNoWrite, this, &sResMan));
    list.add(P("", P::TypePageEnd, P::FlagNoWrite, this));
}

bool uOm8214::requestResources() {
    return sResMan.create(0) && sResMan.setModel("model\\om\\om8214\\om8214");
}

void uOm8214::releaseResources() { sResMan.release(); }

bool uOm8214::bindResources() {
    return requestHeldSet(sResMan, requestResources) && sResMan.applyModel(this);
}
