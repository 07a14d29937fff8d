/*
 * Only registers the class; its methods are inline in the header.
 */
#include "uDrag.h"

ZE_CLASS_DEFINE(uDrag, cUnit, Unit)
