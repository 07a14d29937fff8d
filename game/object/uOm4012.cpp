#include "uOm4012.h"

namespace {

constexpr const char* kModel = "model\\gh\\gh0a\\om4012";

}  // namespace

uOm4012::uOm4012() { mpResMan = &sResMan; }

uOm4012::~uOm4012() { releaseHeldSet(sResMan); }

bool uOm4012::requestResources() { return sResMan.create(0) && sResMan.setModel(kModel); }

void uOm4012::releaseResources() { sResMan.release(); }

bool uOm4012::bindResources() {
    return requestHeldSet(sResMan, requestResources) && sResMan.applyModel(this);
}
