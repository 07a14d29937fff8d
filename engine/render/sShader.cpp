/*
 * Keeps three tables that only grow in the code here: technique records, parameter records and
 * sampler states, each addressed by a plain index. A name is hashed, looked up by hash and
 * appended on first use, so the index a caller gets back stays usable as a handle. Parameter
 * records own or point to their value storage, while technique records reach their live technique
 * through a second table that runs in parallel. Both kinds of record describe themselves to a
 * property list, and bindDefaults hands shared values to a cTrans by index. registerPredefined has
 * to run before bindDefaults, because the global index variables are 0 until then.
 */
#include "sShader.h"

#include "ZeError.h"
#include "ZeProperty.h"
#include "cRenderCamera.h"
#include "cTransTechnique.h"
#include "rShader.h"
#include "rTexture.h"
#include "sRender.h"
#include "sResource.h"
#include "sShaderNames.h"

#include <cstring>
#include <utility>

ZE_CLASS_DEFINE(sShader, cSystem, System)
ZE_CLASS_DEFINE(sShader::ParameterDesc, ZeObject, Resource)
ZE_CLASS_DEFINE(sShader::TechniqueDesc, ZeObject, Resource)

sShader* sShader::spInstance = nullptr;
// One value shared by all technique records, not one per record. Techniques differ in their
// pipeline count, so each reader compares it with its own technique's count before using it.
u32 sShader::TechniqueDesc::sPipeLine = 0;

namespace {

constexpr u32 kSmallVideoMemory = 234881024;  // 224 MiB

}  // namespace

// The base package reference is given up first, then the remaining resources.
sShader::~sShader() {
    cResource::replaceRef(mpBasePackage);
    releaseResources();
    // The pointer is cleared only when it names this object, so destroying another instance leaves
    // the registered one in place.
    if (spInstance == this)
        spInstance = nullptr;
}

// Only the two float4 types keep the address of a heap block in mValue. For bool, int and float,
// mValue is the value itself, and for a sampler the state lives in the system's mSampler table, so
// freeing it there would treat a number as an address.
sShader::ParameterDesc::~ParameterDesc() {
    if (mType == TypeFloat4 || mType == TypeFloat4Ref)
        zeFree(reinterpret_cast<void*>(mValue));
}

// The float is kept as its bit pattern in the low 32 bits of mValue, not as a converted number:
// 1.0f is held as 0x3F800000. Copying the bytes gives the value back without reading one type
// through a pointer to another.
f32 sShader::ParameterDesc::getFloat() const {
    const u32 bits = u32(mValue);
    f32 value;
    std::memcpy(&value, &bits, 4);
    return value;
}

// The counterpart of getFloat. A plain assignment to mValue would convert 0.5f to the integer 0,
// so the bits are copied instead; 0.5f is stored as 0x3F000000.
void sShader::ParameterDesc::setFloat(f32 value) {
    u32 bits;
    std::memcpy(&bits, &value, 4);
    mValue = bits;
}

// Reads a packed bit field from this parameter's sampler state. The state sits in the shader
// system's table, so spInstance must be set and the parameter must be a sampler, since only
// samplers are given an mSamplerIndex. With word 1, shift 10 and bits 10 the mask is 0x3FF, and
// the result is bits 10 to 19 of that word.
u32 sShader::ParameterDesc::field(u32 word, u32 shift, u32 bits) const {
    // A full-width field is handled apart because shifting a 32-bit value by 32 is undefined in
    // C++.
    const u32 mask = bits == 32 ? ~0u : (1u << bits) - 1;
    return (spInstance->mSampler[mSamplerIndex].mWord[word] >> shift) & mask;
}

// Replaces one bit field and leaves the other bits of the word as they were. The value is masked
// first, so bits beyond the field's width are dropped and can't spill into the neighbouring field.
// The change lands in the shared sampler table, where the next field call sees it.
void sShader::ParameterDesc::setField(u32 word, u32 shift, u32 bits, u32 value) {
    const u32 mask = bits == 32 ? ~0u : (1u << bits) - 1;
    u32& target = spInstance->mSampler[mSamplerIndex].mWord[word];
    target = (target & ~(mask << shift)) | (value & mask) << shift;
}

// The bias is a signed 10-bit number in steps of 1/32, so it covers -16.0 to 15.96875.
f32 sShader::ParameterDesc::getMipLodBias() const {
    // Moves the field's sign bit from bit 9 to bit 31 and shifts back arithmetically, which copies
    // the sign into the upper bits. A stored 0x3F0 becomes -16 and reads as -0.5; without this it
    // would read as 31.5.
    const s32 raw = s32(field(1, 10, 10) << 22) >> 22;
    return f32(raw) / 32.0f;
}

// Scaling by 2048 and shifting right by 6 amounts to 32 steps per unit, with the shift rounding
// down: 0.04 gives 81, then 1, and reads back as 0.03125. A bias of -0.5 gives -1024, then -16,
// which setField masks to 0x3F0. The bias has to lie from -16 to just under 16, because only ten
// bits are kept.
void sShader::ParameterDesc::setMipLodBias(f32 bias) { setField(1, 10, 10, u32(s32(bias * 2048.0f) >> 6)); }

// The head of the page is the same for all parameters; what follows depends on mType, because the
// type decides what mValue or the sampler index means. The entries hold the address of this record
// as owner, so the record has to stay where it is while the list is in use.
void sShader::ParameterDesc::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    using D = ParameterDesc;
    constexpr u16 kReadOnly = P::FlagReadOnly;
    list.addGroup(this, "Desc", 0);
    list.add(P("mName", P::TypeCString, kReadOnly, this, &mpName));
    list.add(P("mID", P::TypeU32, kReadOnly, this, &mID));
    // Type and count go through getters, while the name and the ID are read straight from the
    // fields.
    list.add(P("Type", P::TypeU32, kReadOnly, this, zePropertyGetter<&D::getType>, nullptr));
    list.add(P("RegCount", P::TypeU32, kReadOnly, this, zePropertyGetter<&D::getCount>, nullptr));
    list.addGroupEnd(this, 0);
    // Types with no case here, such as TypeFloat4Ref, show the description only and get no
    // editable value.
    switch (mType) {
    // These entries edit the sampler state in the system's table through the bit-field accessors,
    // not mValue.
    case TypeSampler:
        list.addGroup(this, "Addressing", 0);
        list.add(P("AddressU", P::TypeU32, 0, this, zePropertyGetter<&D::getAddressU>,
                   zePropertySetter<&D::setAddressU>));
        list.add(P("AddressV", P::TypeU32, 0, this, zePropertyGetter<&D::getAddressV>,
                   zePropertySetter<&D::setAddressV>));
        list.add(P("AddressW", P::TypeU32, 0, this, zePropertyGetter<&D::getAddressW>,
                   zePropertySetter<&D::setAddressW>));
        list.add(P("BorderColor", P::TypeColor, 0, this, zePropertyGetter<&D::getBorderColor>,
                   zePropertySetter<&D::setBorderColor>));
        list.addGroup(this, "Sampling", 0);
        list.add(P("MaxMipLevel", P::TypeU32, 0, this, zePropertyGetter<&D::getMaxMipLevel>,
                   zePropertySetter<&D::setMaxMipLevel>));
        list.add(P("MinMipLevel", P::TypeU32, 0, this, zePropertyGetter<&D::getMinMipLevel>,
                   zePropertySetter<&D::setMinMipLevel>));
        list.add(P("MaxAnisotropy", P::TypeU32, 0, this, zePropertyGetter<&D::getMaxAnisotropy>,
                   zePropertySetter<&D::setMaxAnisotropy>));
        list.add(P("MipLodBias", P::TypeF32, 0, this, zePropertyGetter<&D::getMipLodBias>,
                   zePropertySetter<&D::setMipLodBias>));
        list.addGroup(this, "Filtering", 0);
        list.add(P("MinFilter", P::TypeU32, 0, this, zePropertyGetter<&D::getMinFilter>,
                   zePropertySetter<&D::setMinFilter>));
        list.add(P("MagFilter", P::TypeU32, 0, this, zePropertyGetter<&D::getMagFilter>,
                   zePropertySetter<&D::setMagFilter>));
        list.add(P("MipFilter", P::TypeU32, 0, this, zePropertyGetter<&D::getMipFilter>,
                   zePropertySetter<&D::setMipFilter>));
        break;
    case TypeBool:
        list.add(
            P("Value", P::TypeBool, 0, this, zePropertyGetter<&D::getBool>, zePropertySetter<&D::setBool>));
        break;
    case TypeInt:
        list.add(P("Value", P::TypeS32, 0, this, zePropertyGetter<&D::getInt>, zePropertySetter<&D::setInt>));
        break;
    case TypeFloat:
        list.add(
            P("Value", P::TypeF32, 0, this, zePropertyGetter<&D::getFloat>, zePropertySetter<&D::setFloat>));
        break;
    case TypeFloat4:
        // The list is given the address of the float4 block itself, with mCount rows, so an edit
        // goes directly to the parameter's storage with no setter in between. The block has to
        // exist by now, and findParameter allocates it when it makes the record.
        list.add(P("Value", P::TypeVector4, P::FlagArray, this, reinterpret_cast<void*>(mValue), mCount));
        break;
    default:
        break;
    }
}

// A technique record doesn't store its handle. Its position in mTechnique is worked out from its
// own address, and the same position is read in mpTechniqueHandle, so the third record uses handle
// 2. The two arrays must therefore keep the same order, and a copy of a record held elsewhere
// can't be used to find the handle. Null comes back when there is no shader system or the slot has
// no technique.
cTrans::Technique* sShader::TechniqueDesc::handle() const {
    if (!spInstance)
        return nullptr;
    const s32 index = s32(this - spInstance->mTechnique);
    return (index >= 0 && u32(index) < kTechniqueMax) ? spInstance->mpTechniqueHandle[index] : nullptr;
}

// findTechnique sets the handle of a new record to null, so a name that is merely registered
// counts as unused until a technique is put in its slot.
bool sShader::TechniqueDesc::isUsed() const { return handle() != nullptr; }

// A record without a live technique reports 0, as do the other counts below, so the property page
// can show records that are registered but unused.
u32 sShader::TechniqueDesc::getPassNum() const {
    const cTrans::Technique* technique = handle();
    return technique ? technique->getPassNum() : 0;
}

u32 sShader::TechniqueDesc::getPipelineNum() const {
    const cTrans::Technique* technique = handle();
    return technique ? technique->getPipelineNum() : 0;
}

u32 sShader::TechniqueDesc::getPixelShaderNum() const {
    const cTrans::Technique* technique = handle();
    return technique ? technique->getShaderNum(cTrans::Technique::StagePixel) : 0;
}

u32 sShader::TechniqueDesc::getVertexShaderNum() const {
    const cTrans::Technique* technique = handle();
    return technique ? technique->getShaderNum(cTrans::Technique::StageVertex) : 0;
}

// Tells whether the pipeline chosen by sPipeLine has both a vertex and a pixel shader. The
// pipeline number is compared with this technique's count first: with sPipeLine at 5, a technique
// of 3 pipelines answers false without asking for a combination.
bool sShader::TechniqueDesc::isEnabled() const {
    const cTrans::Technique* technique = handle();
    if (!technique || sPipeLine >= technique->getPipelineNum())
        return false;
    // The combination word picks the shader in both stages, so the two lookups describe the same
    // pipeline.
    const u32 word = technique->getCombination(sPipeLine);
    return technique->getShader(cTrans::Technique::StageVertex, word) &&
           technique->getShader(cTrans::Technique::StagePixel, word);
}

// Goes from the shown pipeline to the option's switch value, then from that value to its name. An
// unused technique or a pipeline number beyond the count gives an empty string instead of null, so
// the text property still has a string to show.
const char* sShader::TechniqueDesc::getOptionValueName(u32 option) const {
    const cTrans::Technique* technique = handle();
    if (!technique || sPipeLine >= technique->getPipelineNum())
        return "";
    return technique->getOptionValueName(option, technique->getSwitchValue(sPipeLine, option));
}

namespace {

// Sets how many getter functions are generated and how many options a technique page can list. The
// two must agree, because the page indexes the getter table with the option number.
constexpr u32 kOptionPropertyMax = 32;

/// The getter of the property that names option `Option`'s value in the shown pipeline.
template <u32 Option>
const void* optionValueGetter(ZeObject* owner, u32, void* scratch) {
    // The cast holds because these getters are registered only by TechniqueDesc, with the record
    // itself as the owner.
    const char* name = static_cast<const sShader::TechniqueDesc*>(owner)->getOptionValueName(Option);
    // The scratch buffer receives the pointer to the name, not its characters, so it needs room
    // for one pointer. The property reads it as it would read a const char* field.
    std::memcpy(scratch, &name, sizeof(name));
    return scratch;
}

// A getter is called with the owner, a number and a scratch buffer, none of which is used to tell
// it which option is meant. The option is therefore built into the function, giving one instance
// per option number, placed at the index equal to that number.
template <u32... Options>
constexpr ZeProperty::Getter kOptionGetters[] = {&optionValueGetter<Options>...};

// Exists to unpack the sequence 0, 1, 2 and so on into template arguments, so the table need not
// be written out by hand.
template <u32... Options>
constexpr const ZeProperty::Getter* optionGetters(std::integer_sequence<u32, Options...>) {
    return kOptionGetters<Options...>;
}

}  // namespace

// The fixed entries come first and work for an unused record too. The option entries follow only
// when the record has a technique, since their names and number are taken from it.
void sShader::TechniqueDesc::registerProperties(ZePropertyList& list) {
    ZeObject::registerProperties(list);
    using P = ZeProperty;
    using D = TechniqueDesc;
    constexpr u16 kReadOnly = P::FlagReadOnly;
    list.addGroup(this, "Desc", 0);
    list.add(P("mName", P::TypeCString, kReadOnly, this, &mpName));
    list.add(P("mID", P::TypeU32, kReadOnly, this, &mID));
    list.add(P("Usage", P::TypeBool, kReadOnly, this, zePropertyGetter<&D::isUsed>, nullptr));
    list.add(P("Pass", P::TypeU32, kReadOnly, this, zePropertyGetter<&D::getPassNum>, nullptr));
    list.add(P("Pipeline", P::TypeU32, kReadOnly, this, zePropertyGetter<&D::getPipelineNum>, nullptr));
    list.add(P("PS", P::TypeU32, kReadOnly, this, zePropertyGetter<&D::getPixelShaderNum>, nullptr));
    list.add(P("VS", P::TypeU32, kReadOnly, this, zePropertyGetter<&D::getVertexShaderNum>, nullptr));
    list.addGroup(this, "Function", 0);
    // The one writable entry of this page. As the value behind isEnabled and the option names is
    // shared, changing it changes what the other technique pages show as well.
    list.add(P("mPipeLine", P::TypeU32, 0, this, zePropertyGetter<&D::getShownPipeline>,
               zePropertySetter<&D::setShownPipeline>));
    list.add(P("Enable", P::TypeBool, kReadOnly, this, zePropertyGetter<&D::isEnabled>, nullptr));
    const cTrans::Technique* technique = handle();
    if (!technique)
        return;
    // One table serves all techniques: a getter knows only its option number and finds the
    // technique through the owner when it is called. That is why it can be built once and kept as
    // a static.
    static const ZeProperty::Getter* const kGetters =
        optionGetters(std::make_integer_sequence<u32, kOptionPropertyMax>());
    // Options past the end of the getter table are left off the page; a technique with 40 options
    // shows the first 32.
    const u32 options =
        technique->getOptionNum() < kOptionPropertyMax ? technique->getOptionNum() : kOptionPropertyMax;
    for (u32 k = 0; k < options; ++k)
        list.add(P(technique->getOptionName(k), P::TypeCString, kReadOnly, this, kGetters[k], nullptr));
}

// Writes each predefined name's table index into its global variable. On empty tables the
// techniques get 0 to 41 in list order, and gCvTestParam, the fourth parameter, gets 3. A name
// already present keeps the index it has, so running this again writes the same numbers.
void sShader::registerPredefined() {
    for (const ZeShaderTechniqueName& technique : gZeShaderTechniques)
        *technique.mpIndex = getTechnique(technique.mpName);
    for (const ZeShaderParameterName& parameter : gZeShaderParameters) {
        // The clip plane is recognised by the address of its index variable, not by its name.
        // Where it is left out, its variable keeps the initial 0, which is also the index of the
        // first parameter, and the parameters after it move down by one: gCvQuantPosScale gets 7
        // instead of 8 on an empty table.
        if (kHasClipPlane || parameter.mpIndex != &gCvClipPlane)
            *parameter.mpIndex = getParameter(parameter.mpName, parameter.mType, parameter.mCount);
    }
}

// Lowers two settings on a small card and leaves them alone otherwise; exactly 224 MiB already
// counts as enough.
void sShader::applyVideoMemory(u32 videoMemory) {
    if (videoMemory < kSmallVideoMemory) {
        mShadowResolution = 0;
        // Texture detail counts downwards, so 2 is the LOW choice, while for the shadow resolution
        // above LOW is 0.
        mTextureDetail = 2;
    }
}

// Takes the number of entries in use before an append. The callers write entry num straight
// afterwards, so num must be below max, and they count on fatalError not returning.
void sShader::checkRoom(u32 num, u32 max, const char* table) {
    if (num >= max)
        fatalError("sShader: the %s table is full (%u entries)", table, max);
}

// A linear search over the filled part of the table. Only hashes are compared, so two names with
// equal hashes share one record. Takes no lock itself; findTechnique holds it around the call.
s32 sShader::lookupTechnique(u32 hash) const {
    for (u32 i = 0; i < mTechniqueNum; ++i) {
        if (mTechnique[i].mID == hash)
            return s32(i);
    }
    return -1;
}

// Works like lookupTechnique, with findParameter holding the lock.
s32 sShader::lookupParameter(u32 hash) const {
    for (u32 i = 0; i < mParameterNum; ++i) {
        if (mParameter[i].mID == hash)
            return s32(i);
    }
    return -1;
}

// Search and append happen under one lock. If it were released in between, two threads asking for
// the same new hash could each add a record and end up with different indexes.
u32 sShader::findTechnique(u32 hash) {
    cSystemLock lock(*this);
    const s32 found = lookupTechnique(hash);
    if (found >= 0)
        return u32(found);
    checkRoom(mTechniqueNum, kTechniqueMax, "technique");
    TechniqueDesc& record = mTechnique[mTechniqueNum];
    record.mID = hash;
    // Only the hash is known here. getTechnique fills in the name when it is called with the text.
    record.mpName = nullptr;
    // Clears the parallel slot together with the record, since handle() reads it by the same
    // index.
    mpTechniqueHandle[mTechniqueNum] = nullptr;
    // The count rises after the record is filled, and the old count is the index returned: with 42
    // records, the new one gets 42 and the count becomes 43.
    return mTechniqueNum++;
}

// Holds the lock over the search and the naming, and findTechnique takes it again on the same
// thread, so the system lock has to allow nested locking.
u32 sShader::getTechnique(const char* name) {
    cSystemLock lock(*this);
    const u32 index = findTechnique(hashName(name));
    // A record made from a bare hash gets its name here; a name already set is kept. The pointer
    // is stored as given, so the text must outlive the record. String literals, as in the
    // predefined tables, meet this.
    if (!mTechnique[index].mpName)
        mTechnique[index].mpName = name;
    return index;
}

// Returns the package for a path, or null when there is none, in which case the caller is expected
// to draw without it. The order is: known failures, a resource already present, then a load if the
// file exists. A failure is remembered by hash, so later calls for that path return at once
// without asking the resource system again.
rShader* sShader::loadPackage(const char* path) {
    // Without a resource system nothing is recorded as missing, so the same path can still be
    // found once the system exists.
    sResource* resources = sResource::spInstance;
    if (!resources)
        return nullptr;
    const u32 hash = hashName(path);
    {
        // The lock covers only the list of missing packages. The inner block ends it before the
        // resource calls, so other users of the shader system don't wait for a file to load.
        cSystemLock lock(*this);
        for (u32 i = 0; i < mMissingPackageNum; ++i) {
            if (mMissingPackage[i] == hash)
                return nullptr;
        }
    }
    // Loading a file that is not there ends the program, so the file is looked for first.
    cResource* resource = resources->getResource(&rShader::sClassRecord, path, sResource::RequestFindOnly);
    // A load is requested only when the package is not yet present and its file is known to exist;
    // otherwise resource stays null and the path is treated as missing.
    if (!resource && resources->hasFile(&rShader::sClassRecord, path, 0))
        resource = resources->getResource(&rShader::sClassRecord, path, sResource::RequestLoad);
    auto* package = zeCast<rShader>(resource);
    if (package)
        return package;
    // Something was found under this path but it is not an rShader. It won't be handed to the
    // caller, so the reference gained above is given back here.
    if (resource)
        resource->release();
    cSystemLock lock(*this);
    // When the list is full the failure is simply not remembered. The call still returns null, and
    // the next one for this path searches again and prints the message again.
    if (mMissingPackageNum < kMissingPackageMax)
        mMissingPackage[mMissingPackageNum++] = hash;
    debugPrintf("sShader: %s: no shader package of this renderer; drawing without it\n", path);
    return nullptr;
}

// The index of the parameter of name hash `hash`, made on first use with its storage: a sampler state, a
// zeroed float4 array of `count` rows, or a reference array. A later call's type and count are ignored.
u32 sShader::findParameter(u32 hash, u32 type, u32 count) {
    // Held across search, append and storage setup; newSamplerDesc below takes it a second time on
    // the same thread.
    cSystemLock lock(*this);
    const s32 found = lookupParameter(hash);
    if (found >= 0)
        return u32(found);
    checkRoom(mParameterNum, kParameterMax, "parameter");
    ParameterDesc& record = mParameter[mParameterNum];
    record.mID = hash;
    record.mpName = nullptr;
    // Type and count are narrowed to 8 bits, so a count must not exceed 255. The largest in the
    // predefined lists is 96.
    record.mType = u8(type);
    record.mCount = u8(count);
    // Zero is a complete starting value for the plain types: false, 0 and, as a bit pattern, 0.0f.
    record.mValue = 0;
    if (type == TypeSampler) {
        // The sampler index is also kept in 8 bits, which limits the usable sampler states to 256.
        record.mSamplerIndex = u8(newSamplerDesc());
    } else if (type == TypeFloat4) {
        // Each row takes 16 bytes, so a 3-row matrix gets 48. A count of 0 still allocates 16
        // bytes, giving the parameter a block of its own to point to and to free, but the memset
        // then clears nothing.
        void* values = zeAlloc(ZeHeapSlot::System, count * 16 + (count == 0 ? 16 : 0), 32);
        std::memset(values, 0, count * 16);
        record.mValue = reinterpret_cast<uintptr_t>(values);
    } else if (type == TypeFloat4Ref) {
        // This type holds a RefArray instead of the rows themselves, so the block has the same
        // size whatever the count. It is raw heap memory, so a default RefArray is assigned before
        // the address is published in mValue.
        auto* array = static_cast<RefArray*>(zeAlloc(ZeHeapSlot::System, sizeof(RefArray), 32));
        *array = RefArray();
        record.mValue = reinterpret_cast<uintptr_t>(array);
    }
    // Counted last, once the storage is attached, so no other caller can find a record that is
    // still half built.
    return mParameterNum++;
}

// Pairs findParameter with the name, as getTechnique does for techniques. A parameter first
// requested by hash alone receives its readable name on the first call that has the text.
u32 sShader::getParameter(const char* name, u32 type, u32 count) {
    cSystemLock lock(*this);
    const u32 index = findParameter(hashName(name), type, count);
    if (!mParameter[index].mpName)
        mParameter[index].mpName = name;
    return index;
}

// Hands out the next sampler state, reset to its defaults. There is no matching call here to give
// one back, so each sampler parameter made by findParameter uses up an entry.
u32 sShader::newSamplerDesc() {
    cSystemLock lock(*this);
    checkRoom(mSamplerNum, kSamplerMax, "sampler descriptor");
    SamplerDesc& desc = mSampler[mSamplerNum];
    desc = SamplerDesc();
    return mSamplerNum++;
}

// The name is ignored: the same setting applies to any texture asked about.
u32 sShader::getTextureDetail(const char*) const { return mTextureDetail; }

// Turns the light count into the LOW, MEDIUM and HIGH values of the Lighting item: 0 or 1 light
// gives 0, 2 or 3 give 1, and 4 or more give 2.
u32 sShader::getLighting() const {
    if (mLightCount[0] >= 4)
        return 2;
    return mLightCount[0] >= 2 ? 1 : 0;
}

// The colour is remembered even when there is no camera. With one, it is also copied at once to
// the viewports that are marked to be drawn always, and the others keep the colour they have.
void sShader::setClearColor(u32 colour) {
    mClearColor = colour;
    cRenderCamera* camera = cRenderCamera::spInstance;
    if (!camera)
        return;
    for (u32 i = 0; i < cRenderCamera::kViewportNum; ++i) {
        cRenderViewport& viewport = camera->getViewport(i);
        if (viewport.mAttr & cRenderViewport::AttrDrawAlways)
            viewport.mClearColor = colour;
    }
}

// The shader system keeps no fog of its own. It shows that of the camera's viewport 0, and zeros
// while there is no camera.
ZeVector4 sShader::getFogColor() const {
    return cRenderCamera::spInstance ? cRenderCamera::spInstance->getViewport(0).mFogColor : ZeVector4();
}

f32 sShader::getFogStart() const {
    return cRenderCamera::spInstance ? cRenderCamera::spInstance->getViewport(0).mFogStart : 0.0f;
}

f32 sShader::getFogEnd() const {
    return cRenderCamera::spInstance ? cRenderCamera::spInstance->getViewport(0).mFogEnd : 0.0f;
}

// With no camera the new value is dropped, not saved for later; the start and end setters behave
// the same way.
void sShader::setFogColor(const ZeVector4& colour) {
    if (cRenderCamera::spInstance)
        cRenderCamera::spInstance->getViewport(0).mFogColor = colour;
}

void sShader::setFogStart(f32 start) {
    if (cRenderCamera::spInstance)
        cRenderCamera::spInstance->getViewport(0).mFogStart = start;
}

void sShader::setFogEnd(f32 end) {
    if (cRenderCamera::spInstance)
        cRenderCamera::spInstance->getViewport(0).mFogEnd = end;
}

// Adds the tone mapping controls and the two record tables. The counters are listed by address and
// the arrays with a count getter, so the pages can follow the tables as names are added.
void sShader::registerRecordPages(ZePropertyList& list) {
    using P = ZeProperty;
    constexpr u16 kReadOnly = P::FlagReadOnly;
    // The flags for arrays of records: they can be opened from this page, but the array itself is
    // neither written nor replaced through it.
    constexpr u16 kObjects = kReadOnly | P::FlagNoWrite | P::FlagArray;
    list.addGroup(this, "HDRMapping", 0);
    list.add(P("LDR2Curve", P::TypeF32, 0, this, zePropertyGetter<&sShader::getLDR2Curve>,
               zePropertySetter<&sShader::setLDR2Curve>));
    list.add(P("LDR2Range", P::TypeF32, 0, this, zePropertyGetter<&sShader::getLDR2Range>,
               zePropertySetter<&sShader::setLDR2Range>));
    list.addGroup(this, "Shader Desc", 0);
    list.add(P("mTechniqueNum", P::TypeU32, kReadOnly, this, &mTechniqueNum));
    list.add(P("mParameterNum", P::TypeU32, kReadOnly, this, &mParameterNum));
    list.addGroup(this, "Technique Desc", 0);
    list.add(P("mTechnique", P::TypeClass, kObjects, this, zePropertyGetter<&sShader::getTechniqueRecord>,
               nullptr, zePropertyCountGetter<&sShader::getTechniqueNum>));
    list.addGroup(this, "Parameter Desc", 0);
    list.add(P("mParameter", P::TypeClass, kObjects, this, zePropertyGetter<&sShader::getParameterRecord>,
               nullptr, zePropertyCountGetter<&sShader::getParameterNum>));
}

// Switches listed by address, so an edit changes the member directly. mTestParam reaches the
// shaders on the next bindDefaults.
void sShader::registerTestPage(ZePropertyList& list) {
    using P = ZeProperty;
    constexpr u16 kReadOnly = P::FlagReadOnly;
    list.addGroup(this, "Test", 0);
    list.add(P("mDebugView", P::TypeS32, 0, this, &mDebugView));
    list.add(P("mTestParam", P::TypeVector4, 0, this, &mTestParam));
    list.add(P("mDisableBaseMap", P::TypeBool, 0, this, &mDisableBaseMap));
    list.add(P("mDisableEnvMap", P::TypeBool, 0, this, &mDisableEnvMap));
    list.add(P("mDisableNormalMap", P::TypeBool, 0, this, &mDisableNormalMap));
    list.add(P("mDisableMaskMap", P::TypeBool, 0, this, &mDisableMaskMap));
    list.add(P("mDisableLightMap", P::TypeBool, 0, this, &mDisableLightMap));
    list.add(P("mDisableShadowMap", P::TypeBool, 0, this, &mDisableShadowMap));
    list.add(P("mDisableAmbientOccMap", P::TypeBool, 0, this, &mDisableAmbientOccMap));
    list.add(P("mShowOcclusionSphere", P::TypeBool, 0, this, &mShowOcclusionSphere));
    // The fog of the camera's first viewport: shown, and in a program with kFogWritable also written.
    if (kFogWritable) {
        list.add(P("mFogColor", P::TypeVector4, 0, this, zePropertyGetter<&sShader::getFogColor>,
                   zePropertySetter<&sShader::setFogColor>));
        list.add(P("mDistanceFogStart", P::TypeF32, 0, this, zePropertyGetter<&sShader::getFogStart>,
                   zePropertySetter<&sShader::setFogStart>));
        list.add(P("mDistanceFogEnd", P::TypeF32, 0, this, zePropertyGetter<&sShader::getFogEnd>,
                   zePropertySetter<&sShader::setFogEnd>));
        // Leaves before the read-only entries, which carry the same three names and would
        // otherwise appear a second time.
        return;
    }
    // The same getters as above but with no setter, so the fog can be watched and not changed.
    list.add(P("mFogColor", P::TypeVector4, kReadOnly | P::FlagNoWrite, this,
               zePropertyGetter<&sShader::getFogColor>, nullptr));
    list.add(P("mDistanceFogStart", P::TypeF32, kReadOnly | P::FlagNoWrite, this,
               zePropertyGetter<&sShader::getFogStart>, nullptr));
    list.add(P("mDistanceFogEnd", P::TypeF32, kReadOnly | P::FlagNoWrite, this,
               zePropertyGetter<&sShader::getFogEnd>, nullptr));
}

// Puts the system's shared values into the given cTrans. Most slots receive the address of a
// vector instead of a copy, so what they point to must stay alive and in place after this returns.
void sShader::bindDefaults(cTrans& trans) {
    // Static because the slot set at the end keeps its address; a local vector would be gone once
    // the function returns.
    static const ZeVector4 kFogPlane(1.0f, 1.0f, 1.0f, 1.0f);
    // The slot is read as the address of the vector last bound. Null means nothing has been bound
    // yet, which counts as a difference.
    const auto* test = reinterpret_cast<const ZeVector4*>(trans.getSlot(gCvTestParam));
    bool differs = !test;
    // Stops at the first component that differs. Written as a negated equality, so a NaN also
    // counts as different.
    for (u32 i = 0; i < 4 && !differs; ++i)
        differs = !((*test)[i] == mTestParam[i]);
    // Copied only on a change, so an unchanged test value costs four comparisons and no new vector
    // data.
    if (differs)
        trans.copyVectors(gCvTestParam, &mTestParam, 1);
    trans.setTexture(CvSamplerEnvironmentMap, mpSysTexture[3] ? mpSysTexture[3]->getTexture() : nullptr);
    // Without a renderer the level is 0, which takes the computed mapping below.
    const u32 level = sRender::spInstance ? sRender::spInstance->getHDRLevel() : 0;
    // Levels 2 and 3 use the second mapping exactly as stored; any other level derives the first
    // one.
    if (level == 2 || level == 3) {
        trans.setSlot(gCvLDR2Mapping, reinterpret_cast<uintptr_t>(&mHDRMapping[1]));
    } else {
        // A reference, so the derived components are written back to the member whose address is
        // bound below. They are worked out again on each call, which is how a change to x or z
        // takes effect.
        ZeVector4& mapping = mHDRMapping[0];
        // Equal to z * (1 - x) / x. With x = 0.25 and z = 3, the inner part is 1/0.75 - 1 = 1/3,
        // so y becomes 9. x has to lie strictly between 0 and 1, since either end brings a
        // division by zero.
        mapping.y = mapping.z / (-1.0f / (mapping.x - 1.0f) - 1.0f);
        mapping.w = 0.5f;
        trans.setSlot(gCvLDR2Mapping, reinterpret_cast<uintptr_t>(&mapping));
    }
    // Starts the occlusion probe count afresh each time the defaults are bound.
    mOcclusionProbeNum = 0;
    trans.setSlot(gCvFogPlane, reinterpret_cast<uintptr_t>(&kFogPlane));
}
