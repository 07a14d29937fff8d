#include "sNetRuleMediator.h"

ZE_CLASS_DEFINE(sNetRuleMediator, cSystem, System)

sNetRuleMediator* sNetRuleMediator::spInstance = nullptr;

sNetRuleMediator::sNetRuleMediator() {
    mIsMultiThread = 1;
    spInstance = this;
}

sNetRuleMediator::~sNetRuleMediator() {
    if (spInstance == this)
        spInstance = nullptr;
}

u32 sNetRuleMediator::setPersonalRule(const PersonalRule& rule, u32 index) {
    cSystemLock guard(*this);
    if (index < kPlayerNum)
        mPersonalRule[index] = rule;
    return index;
}
