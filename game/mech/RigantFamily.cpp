// The mech family's one registration list in the family table's order, parents before their children;
// each model class adds its line where the order puts it.
#include "uRg00.h"
#include "uRg01.h"
#include "uRg02.h"
#include "uRg03.h"
#include "uRg04.h"
#include "uRg05.h"
#include "uRg06.h"
#include "uRg07.h"
#include "uRg20.h"
#include "uRg31.h"
#include "uRg32.h"
#include "uRg33.h"
#include "uRg40.h"
#include "uRg41.h"
#include "uRg42.h"
#include "uRgE0.h"
#include "uRgE1.h"
#include "uRgE3.h"
#include "uRgFB.h"
#include "uRigant.h"

namespace {

// Objects at namespace scope in one source file are initialised from top to bottom, so the order
// of these lines is the order of registration, whatever the order of the includes. Spread over
// several source files, the language would no longer fix their relative order. uRigant stands
// ahead of every model; a new line has to go below the line of its class's parent.
const ZeClassRegistration sRigant{uRigant::sClassRecord};
const ZeClassRegistration sRg00{uRg00::sClassRecord};
// No include is named after uRg50: its declaration arrives through one of the headers above, as do
// those of uRg13, uRg08 and uRg84.
const ZeClassRegistration sRg50{uRg50::sClassRecord};
const ZeClassRegistration sRg01{uRg01::sClassRecord};
const ZeClassRegistration sRg51{uRg51::sClassRecord};
const ZeClassRegistration sRg02{uRg02::sClassRecord};
const ZeClassRegistration sRg03{uRg03::sClassRecord};
const ZeClassRegistration sRg13{uRg13::sClassRecord};
const ZeClassRegistration sRg53{uRg53::sClassRecord};
const ZeClassRegistration sRg04{uRg04::sClassRecord};
const ZeClassRegistration sRg54{uRg54::sClassRecord};
const ZeClassRegistration sRg05{uRg05::sClassRecord};
const ZeClassRegistration sRg55{uRg55::sClassRecord};
// The order is not numeric: 20 stands between 55 and 06, so sorting these lines by name would
// change the registration order.
const ZeClassRegistration sRg20{uRg20::sClassRecord};
const ZeClassRegistration sRg06{uRg06::sClassRecord};
const ZeClassRegistration sRg16{uRg16::sClassRecord};
const ZeClassRegistration sRg56{uRg56::sClassRecord};
const ZeClassRegistration sRg66{uRg66::sClassRecord};
const ZeClassRegistration sRg07{uRg07::sClassRecord};
const ZeClassRegistration sRg08{uRg08::sClassRecord};
const ZeClassRegistration sRg30{uRg30::sClassRecord};
const ZeClassRegistration sRg80{uRg80::sClassRecord};
const ZeClassRegistration sRg31{uRg31::sClassRecord};
const ZeClassRegistration sRg81{uRg81::sClassRecord};
const ZeClassRegistration sRg32{uRg32::sClassRecord};
const ZeClassRegistration sRg82{uRg82::sClassRecord};
const ZeClassRegistration sRg33{uRg33::sClassRecord};
const ZeClassRegistration sRg34{uRg34::sClassRecord};
const ZeClassRegistration sRg84{uRg84::sClassRecord};
const ZeClassRegistration sRg40{uRg40::sClassRecord};
const ZeClassRegistration sRg41{uRg41::sClassRecord};
const ZeClassRegistration sRg42{uRg42::sClassRecord};
const ZeClassRegistration sRgE0{uRgE0::sClassRecord};
const ZeClassRegistration sRgE1{uRgE1::sClassRecord};
const ZeClassRegistration sRgE2{uRgE2::sClassRecord};
const ZeClassRegistration sRgE3{uRgE3::sClassRecord};
const ZeClassRegistration sRgE4{uRgE4::sClassRecord};
const ZeClassRegistration sRgE7{uRgE7::sClassRecord};
const ZeClassRegistration sRgE8{uRgE8::sClassRecord};
const ZeClassRegistration sRgFB{uRgFB::sClassRecord};

}  // namespace
