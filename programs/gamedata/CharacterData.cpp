#include "CharacterData.h"

#include "SoundBuilder.h"

namespace {

constexpr u32 kBankRate = 48000;

struct GeneratedBank {
    const char* mpName;  // below "SoundN\se"
    f32 mHz;
    u32 mFrames;
};

constexpr GeneratedBank kSoldierBanks[] = {
    {"MT_FOOT\\MT_FOOT_BOOTS\\MT_FOOT_BOOTS", 180.0f, kBankRate / 12},
    {"HM\\HM_0000\\HM_0000", 660.0f, kBankRate / 8},
    {"HM_COMMON\\HM_COMMON_00\\HM_COMMON_00", 440.0f, kBankRate / 8},
};

std::vector<u8> bankBytes(const std::string& bytes) { return std::vector<u8>(bytes.begin(), bytes.end()); }

}  // namespace

std::vector<DataFile> soldierSoundFiles() {
    std::vector<u16> numbers(kBankRequestNum);
    for (u16 i = 0; i < kBankRequestNum; ++i)
        numbers[i] = i;
    std::vector<DataFile> files;
    for (const GeneratedBank& bank : kSoldierBanks) {
        const std::string path = std::string("SoundN\\se\\") + bank.mpName;
        const Signal tone = sineSignal(bank.mFrames, {bank.mHz}, 0.5f, kBankRate);
        files.push_back({nativeDataPath(path, "spc"), bankBytes(buildPackage(buildFwse(tone, {kBankRate})))});
        files.push_back({nativeDataPath(path, "srq"), bankBytes(buildRequestTable(path, numbers))});
    }
    return files;
}
