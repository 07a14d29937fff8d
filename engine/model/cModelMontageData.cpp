#include "cModelMontageData.h"

#include "ModelStream.h"
#include "ZeMemory.h"
#include "ZeOffset.h"

// Keeps the file as one image; the rule and entry tables are used where they lie. A refused file keeps
// its image until the next unload, with no tables.
bool cModelMontageData::load(ZeStream& stream) {
    unload();
    mpImage = readImage(stream, mSize);
    const ZeByteSpan file(mpImage, mpImage ? mSize : 0);
    Header header;
    if (!file.read(0, header) || header.mMagic != kMagic || header.mVersion != kVersion)
        return false;
    const Rule* rules = Off32<Rule>(header.mRuleOffset).get(file, header.mRuleNum);
    const Entry* entries = Off32<Entry>(header.mEntryOffset).get(file, header.mEntryNum);
    if (!rules || !entries)
        return false;
    mpRules = rules;
    mpEntries = entries;
    mRuleNum = header.mRuleNum;
    mEntryNum = header.mEntryNum;
    return true;
}

void cModelMontageData::unload() {
    zeFreeAndClear(mpImage);
    mSize = 0;
    mpRules = nullptr;
    mpEntries = nullptr;
    mRuleNum = 0;
    mEntryNum = 0;
}

bool cModelMontageData::partBit(const Rule& rule, const Entry& entry, bool& shown) {
    if (rule.mSelector == 0 || rule.mSelector >= kSelectorNum || rule.mPart >= kPartMax)
        return false;
    shown = (rule.mMask >> (entry.mSelector[rule.mSelector] & 31) & 1) != 0;
    return true;
}
