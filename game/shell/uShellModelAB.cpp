#include "uShellModelAB.h"

#include "cResMan.h"

ZE_CLASS_DEFINE_EX(uShellModelAB, uShellModel, Unit, uShellModelAB::kClassId, 0)

namespace {

cResMan sResMan;

}  // namespace

bool uShellModelAB::requestResources() { return sResMan.create(0); }

void uShellModelAB::releaseResources() { sResMan.release(); }
