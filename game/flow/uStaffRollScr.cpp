/*
 * Sets up the staff roll's stage entirely in the constructor and empties the collision lists in
 * the destructor; cStaffRollStage gets it through the factory as a plain uModel.
 */
#include "uStaffRollScr.h"

#include "cStaffRollStage.h"
#include "rCollision.h"
#include "rModel.h"
#include "sCollision.h"
#include "sResource.h"
#include "sVelderMain.h"

ZE_CLASS_DEFINE(uStaffRollScr, uScr, Unit)

uModel* cStaffRollStage::create() { return new uStaffRollScr; }

uStaffRollScr::uStaffRollScr() {
    if (rModel* model = velderLoadTyped<rModel>("scr\\stage6\\s631\\s631")) {
        setModel(model);
        // Gives back the loaded reference only after setModel has received the model.
        model->release();
    }
    setPos({});
    setAngle({});
    setTransMode(0x15);
    sCollision* collision = sCollision::spInstance;
    // Without a collision system the model and placement still stand.
    if (!collision)
        return;
    if (rCollision* hits = velderLoadTyped<rCollision>("scr\\stage6\\s631\\ataris631")) {
        if (sCollision::List* list = collision->addList(hits, 1, false))
            collision->setListActive(list, true);
        hits->release();
    }
}

uStaffRollScr::~uStaffRollScr() {
    if (sCollision* collision = sCollision::spInstance)
        collision->clearLists();
}
