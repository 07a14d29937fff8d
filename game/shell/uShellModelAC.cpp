#include "uShellModelAC.h"

#include "sUnit.h"

ZE_CLASS_DEFINE_EX(uShellModelAC, uShellModel, Unit, uShellModelAC::kClassId, 0)

uShellModelAC::uShellModelAC(uCharacter* parent) : mpOyaChar(parent) { setControlStatus(0); }

bool uShellModelAC::create(uCharacter* parent) {
    sUnit* units = sUnit::spInstance;
    if (!parent || !units)
        return false;
    auto* shell = new uShellModelAC(parent);
    if (!shell)
        return false;
    if (units->addUnit(kLine, shell))
        return true;
    delete shell;
    return false;
}
