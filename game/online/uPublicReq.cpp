/*
 * Defines the class record; the constructor adds only trans mode 1 to the header's member
 * defaults.
 */
#include "uPublicReq.h"

ZE_CLASS_DEFINE(uPublicReq, uCoord, Unit)

uPublicReq::uPublicReq() { setTransMode(1); }
