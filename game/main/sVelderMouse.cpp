/*
 * Sets the confinement anew each move; without an application or a main object it is switched off.
 */
#include "sVelderMouse.h"

#include "sApp.h"
#include "sVelderMain.h"

ZE_CLASS_DEFINE(sVelderMouse, sMouse, System)

void sVelderMouse::move() {
    sMouse::move();
    const sVelderMain* main = sVelderMain::getInstance();
    setClipToWindow(sApp::spInstance && sApp::spInstance->isActive() && main &&
                    main->mIsMouseMoveLimitWindow);
}
