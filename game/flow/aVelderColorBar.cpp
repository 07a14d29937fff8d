/*
 * Shows a test card as a single unit over a fixed clear colour and removes it on exit.
 */
#include "aVelderColorBar.h"

#include "sShader.h"
#include "sUnit.h"
#include "uColorBar.h"

ZE_CLASS_DEFINE(aVelderColorBar, cAreaBase, Area)

bool aVelderColorBar::initPhase() {
    if (sShader::spInstance)
        sShader::spInstance->setClearColor(kClearColor);
    if (!sUnit::spInstance)
        return false;
    mpColorBar = new uColorBar;
    return mpColorBar && sUnit::spInstance->addUnit(kCardLine, mpColorBar);
}

bool aVelderColorBar::exitPhase() {
    // Resets only the step byte of `mRno`; the higher bits keep their values.
    mRno &= ~0xFFu;
    if (!sUnit::spInstance)
        return true;
    sUnit::spInstance->killAll();
    if (mpColorBar)
        mpColorBar->kill();
    mpColorBar = nullptr;
    sUnit::spInstance->killAll();
    return true;
}
