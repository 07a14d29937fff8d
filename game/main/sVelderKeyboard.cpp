/*
 * Registers the keyboard's class with the engine; its behaviour is all inherited.
 */
#include "sVelderKeyboard.h"

ZE_CLASS_DEFINE(sVelderKeyboard, sKeyboard, System)
