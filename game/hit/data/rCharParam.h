#pragma once
// A registered resource class with no content of its own: it loads nothing.
#include "cResource.h"

class rCharParam : public cResource {
    ZE_CLASS(rCharParam, cResource)
};
