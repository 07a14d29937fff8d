#include "uRgE0.h"

ZE_CLASS_DEFINE(uRgE0, uRigant, Unit)
