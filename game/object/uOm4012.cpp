#include "uOm4012.h"

ZE_CLASS_DEFINE_EX(uOm4012, uOm40XX, Unit, uOm4012::kClassId, 0)

namespace {

constexpr const char* kModel = "model\\gh\\gh0a\\om4012";

}  // namespace

cResMan uOm4012::sResMan;

uOm4012::uOm4012() { mpResMan = &sResMan; }

uOm4012::~uOm4012() { releaseHeldSet(sResMan); }

bool uOm4012::requestResources() { return sResMan.create(0) && sResMan.setModel(kModel); }

void uOm4012::releaseResources() { sResMan.release(); }

bool uOm4012::bindResources() {
    return requestHeldSet(sResMan, requestResources) && sResMan.applyModel(this);
}
