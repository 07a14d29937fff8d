#include "uOm4013.h"

namespace {

constexpr const char* kModel = "model\\gh\\gh04\\om4013";

}  // namespace

uOm4013::SetCall uOm4013::sSetLog[kSetLogMax];
u32 uOm4013::sSetLogNum = 0;

uOm4013::uOm4013() { mpResMan = &sResMan; }

uOm4013::~uOm4013() = default;

bool uOm4013::requestResources() { return sResMan.create(0) && sResMan.setModel(kModel); }

void uOm4013::releaseResources() { sResMan.release(); }

bool uOm4013::spawnSet(uCharacter* creature, u32 type) {
    if (!creature || type >= kSetTypeNum)
        return false;
    if (sSetLogNum < kSetLogMax)
        sSetLog[sSetLogNum] = {creature, type};
    ++sSetLogNum;
    return true;
}
