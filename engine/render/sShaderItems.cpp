// The graphics settings items of the shader system.
#include "sShader.h"

#include "ZeProperty.h"
#include "sApp.h"
#include "sAppItem.h"

namespace {

using Choice = sApp::Item::Choice;
// The number beside each label is the value stored in the setting, not its place in the list.
// setChoices gets only a pointer, so the entry with a null label is what marks the end, and each
// list here needs one.
constexpr Choice kTextureFilterChoices[] = {{"BILINEAR", 0},      {"TRILINEAR", 1},      {"ANISOTROPIC4X", 2},
                                            {"ANISOTROPIC8X", 3}, {"ANISOTROPIC16X", 4}, {nullptr, 0}};
// Runs the other way from the lists below: HIGH is 0 and LOW is 2. sShader::applyVideoMemory
// writes 2 directly and relies on this.
constexpr Choice kTextureDetailChoices[] = {{"LOW", 2}, {"MEDIUM", 1}, {"HIGH", 0}, {nullptr, 0}};
// Shared by shadow quality and motion blur, so a change here alters both items.
constexpr Choice kQualityChoices[] = {{"NONE", 0}, {"LOW", 1},  {"MEDIUM", 2},
                                      {"HIGH", 3}, {"DX10", 4}, {nullptr, 0}};
// Shared by shadow resolution and lighting; its values 0 to 2 are the ones sShader::getLighting
// returns.
constexpr Choice kResolutionChoices[] = {{"LOW", 0}, {"MEDIUM", 1}, {"HIGH", 2}, {nullptr, 0}};
constexpr Choice kObjectDetailChoices[] = {{"LOW", 0}, {"HIGH", 1}, {nullptr, 0}};
constexpr Choice kFilterQualityChoices[] = {{"LOW", 0}, {"HIGH", 1}, {"DX10", 2}, {nullptr, 0}};
constexpr Choice kFurQualityChoices[] = {{"NONE", 0}, {"DX10", 1}, {nullptr, 0}};

}  // namespace

// Offers the graphics settings to the application as choice items. Each pairs a property of this
// object with a label list, so a menu can change the setting without knowing the shader system.
void sShader::registerItems() {
    // Used without a null check, so the application object must exist before this is called.
    sApp* app = sApp::spInstance;
    using P = ZeProperty;
    using I = sApp::Item;
    struct Entry {
        P mProperty;
        const Choice* mpChoices;
        // Passed on as the last argument of addItem; 1 for TextureDetail and 0 for the rest.
        u8 mExtra;
    };
    // Settings listed by address are changed with no further action. Those listed with a getter
    // and setter go through code, as Lighting must, because its level is worked out from a light
    // count.
    const Entry entries[] = {
        {P("TextureFilter", P::TypeU32, 0, this, zePropertyGetter<&sShader::getTextureFilter>,
           zePropertySetter<&sShader::setTextureFilter>),
         kTextureFilterChoices, 0},
        {P("TextureDetail", P::TypeU32, 0, this, &mTextureDetail), kTextureDetailChoices, 1},
        {P("ShadowQuality", P::TypeU32, 0, this, &mShadowQuality), kQualityChoices, 0},
        {P("ShadowResolution", P::TypeU32, 0, this, &mShadowResolution), kResolutionChoices, 0},
        {P("ObjectDetail", P::TypeU32, 0, this, zePropertyGetter<&sShader::getObjectDetail>,
           zePropertySetter<&sShader::setObjectDetail>),
         kObjectDetailChoices, 0},
        {P("MotionBlurQuality", P::TypeU32, 0, this, zePropertyGetter<&sShader::getMotionBlurQuality>,
           zePropertySetter<&sShader::setMotionBlurQuality>),
         kQualityChoices, 0},
        {P("Lighting", P::TypeU32, 0, this, zePropertyGetter<&sShader::getLighting>,
           zePropertySetter<&sShader::setLighting>),
         kResolutionChoices, 0},
        {P("FilterQuality", P::TypeU32, 0, this, zePropertyGetter<&sShader::getFilterQuality>,
           zePropertySetter<&sShader::setFilterQuality>),
         kFilterQualityChoices, 0},
        {P("FurQuality", P::TypeU32, 0, this, zePropertyGetter<&sShader::getFurQuality>,
           zePropertySetter<&sShader::setFurQuality>),
         kFurQualityChoices, 0},
    };
    for (const Entry& entry : entries) {
        // When addItem returns null the entry is skipped and the rest are still added.
        if (I* item =
                app->addItem(entry.mProperty, I::KindChoice, sApp::SectionGraphics, nullptr, entry.mExtra))
            item->setChoices(entry.mpChoices);
    }
}
