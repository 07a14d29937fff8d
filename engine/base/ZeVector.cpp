#include "ZeVector.h"

constinit const ZeVector3 gZeVectorZero;
