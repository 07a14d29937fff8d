// The mech family's one registration list, parents before their children in the family's order; each
// model class adds its line where the order puts it.
#include "uRg04.h"
#include "uRg07.h"
#include "uRgE0.h"
#include "uRigant.h"

namespace {

const ZeClassRegistration sRigant{uRigant::sClassRecord};
const ZeClassRegistration sRg04{uRg04::sClassRecord};
const ZeClassRegistration sRg07{uRg07::sClassRecord};
const ZeClassRegistration sRgE0{uRgE0::sClassRecord};

}  // namespace
