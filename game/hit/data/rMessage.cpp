/*
 * Holds the class definition of `rMessage`, whose methods are all inline.
 */
#include "rMessage.h"

ZE_CLASS_DEFINE(rMessage, cResource, Resource)
