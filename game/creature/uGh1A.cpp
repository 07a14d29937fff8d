#include "uGh1A.h"
