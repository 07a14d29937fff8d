/*
 * Supplies the information manager with its three screens. create() allocates them into the
 * manager's own pointers and the other methods reach them through those, so no state is kept here
 * and create() has to run before the rest have anything to work on.
 */
#include "cInfoScreens.h"

#include "sInfoManager.h"
#include "uIdAlert00.h"
#include "uIdExposition00.h"
#include "uIdNowLoading00.h"
#include "uSprLayout.h"

namespace {

/// The information manager's screens, made by the menu folder.
class cMenuInfoScreens final : public cInfoScreens {
public:
    void create(sInfoManager& info) override {
        info.mpNowLoading = new uIdNowLoading00;
        info.mpExposition = new uIdExposition00;
        info.mpAlert00 = new uIdAlert00;
    }
    std::array<cUnit*, ScreenNum> getUnits(const sInfoManager& info) override {
        return {info.mpNowLoading, info.mpExposition, info.mpAlert00};
    }
    void setupLayouts(sInfoManager& info) override {
        for (uSprLayout* screen :
             {static_cast<uSprLayout*>(info.mpNowLoading), static_cast<uSprLayout*>(info.mpExposition),
              static_cast<uSprLayout*>(info.mpAlert00)}) {
            // A screen that already has its layout resource is skipped, so another call sets up
            // just those still without one.
            if (screen && !screen->getResource())
                screen->setup();
        }
    }
    bool hasAlertLayout(const sInfoManager& info) override {
        return info.mpAlert00 && info.mpAlert00->getResource() != nullptr;
    }
};

cMenuInfoScreens sInfoScreens;

}  // namespace

cInfoScreens& cInfoScreens::getInstance() { return sInfoScreens; }
