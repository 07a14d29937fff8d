#include "cThinkEventScript.h"

ZE_CLASS_DEFINE(cThinkEventScript, cUnit, Unit)

void cThinkEventScript::setScript(const u32* script) {
    mpScript = script;
    mpPc = script;
    mWait = 0;
    mOp = script ? *script : 0;
}
