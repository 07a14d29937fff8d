#include "rHavokVertexLayout.h"

ZE_CLASS_DEFINE(rHavokVertexLayout, cResource, Resource)
