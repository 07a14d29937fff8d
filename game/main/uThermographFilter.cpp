/*
 * Renders the heat-visible units into an off-screen image, then draws that image over the scene
 * through a colour ramp. The constructor fetches the resources and the shader indices, and draw()
 * does both passes from them. The heat switch is on only between the start and end of the
 * sub-scene, and the same switch tells a nested draw() to do nothing. The scene's camera and
 * targets are saved before the first pass because the second one needs them.
 */
#include "uThermographFilter.h"

#include "ZeProperty.h"
#include "cTransTexture.h"
#include "rShader.h"
#include "rTexture.h"
#include "sResource.h"
#include "sShader.h"
#include "sUnit.h"

ZE_CLASS_DEFINE(uThermographFilter, uFilter, Unit)

namespace {

// Shared by every filter: the shader system's indices, looked up by each construction.
u32 sTechnique = 0;
u32 sThermoMapSlot = 0;
u32 sThermoSrcMapSlot = 0;

template <class T>
T* loadFilterResource(const char* path) {
    sResource* resources = sResource::spInstance;
    cResource* resource =
        resources ? resources->getResource(&T::sClassRecord, path, sResource::RequestLoad) : nullptr;
    T* typed = zeCast<T>(resource);
    // A resource of another class is given back here, so the caller gets either a typed reference
    // it must release or null.
    if (resource && !typed)
        resource->release();
    return typed;
}

}  // namespace

uThermographFilter::uThermographFilter() {
    mPass = 5;
    mPriority = 1;
    mpRamp = loadFilterResource<rTexture>(kRampPath);
    mpRTTex = loadFilterResource<rRenderTargetTexture>(kTargetPath);
    sShader* shader = sShader::spInstance;
    // Without a shader system mpThermo stays null, and draw() then returns early.
    if (!shader)
        return;
    mpThermo = shader->loadPackage(kShaderPath);
    sTechnique = shader->getTechnique("CvFilterThermograph");
    sThermoMapSlot = shader->getParameter("CvSamplerThermoMap", sShader::TypeSampler, 1);
    sThermoSrcMapSlot = shader->getParameter("CvSamplerThermoSrcMap", sShader::TypeSampler, 1);
    mEnableSlot = shader->getParameter("gCvThermographEnable", sShader::TypeBool, 1);
}

uThermographFilter::~uThermographFilter() {
    cResource::replaceRef(mpRamp);
    cResource::replaceRef(mpThermo);
    cResource::replaceRef(mpRTTex);
}

void uThermographFilter::registerProperties(ZePropertyList& list) {
    uFilter::registerProperties(list);
    list.addResource(this, "mpThermo", &mpThermo);
    list.addResource(this, "mpRTTex", &mpRTTex);
}

bool uThermographFilter::isThermal(const cUnit* unit) {
    // Looked up by name once, on the first call. A class not registered by then stays null and
    // never matches.
    static const ZeClassInfo* const character = ZeClassInfo::findByName("uCharacter");
    static const ZeClassInfo* const scr = ZeClassInfo::findByName("uScr");
    return (character && ZeClassInfo::isKindOf(unit, character)) || (scr && ZeClassInfo::isKindOf(unit, scr));
}

void uThermographFilter::draw(cTrans* context) {
    // Without its package (a program whose renderer has none yet) the filter draws nothing.
    if (!context || !mpThermo || context->getSlot(mEnableSlot) != 0)
        return;
    cTrans& trans = *context;
    cTrans::TextureBase* const image = mpRTTex ? mpRTTex->getTexture() : nullptr;
    cTrans::Block& block = trans.getBlock();
    cTrans::TextureBase* const colour = block.mpSceneTexture;
    if (!colour || !image)
        return;
    // Copied by value before the sub-scene begins, as the thermal pass sets a camera of its own.
    const ZeMatrix view = block.mView;
    const ZeMatrix proj = block.mProj;
    const cTrans::Rect viewport = block.mViewportRect;
    cTrans::TextureBase* const depth = block.mpSceneDepth;
    const s32 width = s32(image->getWidth()), height = s32(image->getHeight());

    // The thermal image: the characters and stage-script models again, with the heat switch on.
    if (!trans.beginSubScene(cTrans::allocSubScene(1), block.getPassKind(), "", 0))
        return;
    // The block is fetched again because the sub-scene is now the current one; its target size
    // becomes that of the image.
    cTrans::Block& thermal = trans.getBlock();
    thermal.mTargetWidth = width;
    thermal.mTargetHeight = height;
    trans.setRenderTarget(image, image, 0, 0, 0, -1, -1);
    // The scene's view and projection with a viewport over the whole image, so the image lines up
    // when stretched over the view.
    trans.setCamera(view, proj, {0, 0, width, height});
    // The pass starts from an empty depth, so units left out of it can't hide those it draws.
    trans.addClear(nullptr, cTrans::ClearColour | cTrans::ClearDepth, kClearColour, 1.0f, 0);
    trans.setKeyPass(kThermalLayer);
    trans.setKeyOrder(0);
    trans.setBool(mEnableSlot, true);
    if (sUnit* units = sUnit::spInstance) {
        const u32 viewNo = trans.getViewportIndex();
        const u8 passMask = u8(thermal.getPassKind());
        // Walks all unit lines in order; the units draw straight into this context with the switch
        // on.
        for (u32 line = 0; line < sUnit::kLineNum; ++line) {
            for (cUnit* unit = units->getLine(line).getTop(); unit; unit = unit->getNext()) {
                if (unit->isDrawable(viewNo, passMask) && isThermal(unit))
                    unit->draw(&trans);
            }
        }
    }
    // The key leaves the thermal layer before the switch goes off, so the reset isn't keyed
    // together with the draws it must follow.
    trans.setKeyPass(kRestoreLayer);
    trans.setKeyOrder(kRestoreOrder);
    trans.setBool(mEnableSlot, false);
    trans.endSubScene();

    // The image over the view through the ramp.
    setSortKey(trans, 0);
    // The scene's targets are bound again before the image is read as a texture.
    trans.setRenderTarget(colour, depth, cTrans::TargetMainColour, 0, 0, -1, -1);
    trans.setCamera(view, proj, viewport);
    // The technique is set again only if another one is active or the shader selection is stale.
    if (trans.getTechnique() != sTechnique || (trans.getSelect() & cTrans::SelectShaderStale))
        trans.setTechnique(sTechnique, 0);
    trans.setTexture(sThermoSrcMapSlot, image);
    // Without a ramp the pass still runs, with no texture in this slot.
    trans.setTexture(sThermoMapSlot, mpRamp ? mpRamp->getTexture() : nullptr);
    drawScreenPass(trans, viewport, {0, 0, width, height}, width, height, kScreenRaster, kBlendOff,
                   kPassColour, 0.0f, 0.0f, 1.0f, 1.0f);
}
