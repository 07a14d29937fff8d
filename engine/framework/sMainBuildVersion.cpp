/*
 * Defines one string constant that the preprocessor stamps with this source's compile time.
 */
#include "sMain.h"

const char* const sMain::spBuildVersion = "ZidodoRE10 " __DATE__ " " __TIME__;
