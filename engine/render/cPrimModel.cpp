/*
 * Holds the shared model drawer pointer, null until one is installed.
 */
#include "cPrimModel.h"

cPrimModel* cPrimModel::spInstance = nullptr;
