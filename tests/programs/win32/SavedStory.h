#pragma once
// A save the program wrote, moved to another story step before the program is started again over it.
#include "FwLive.h"
#include "ZeTestFolder.h"
#include "cInfoGame.h"
#include "cSaveFile.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

/// The path of the save the program wrote for its user below `folder`; empty when there is none.
inline std::filesystem::path savePath(const ZeTestFolder& folder) {
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path(), error)) {
        if (entry.is_regular_file() && entry.path().filename() == "HVVestra.HVVestraSave-brannoc" &&
            entry.path().parent_path() != folder.path())
            return entry.path();
    }
    return {};
}

/// Rewrites the save at `path` with `edit` applied to its game block: the block unprotected, changed, summed
/// again and protected as the program writes it.
template <class Edit>
bool editSave(const std::filesystem::path& path, Edit edit) {
    std::ifstream in(path, std::ios::binary);
    std::vector<u8> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    intptr_t context = kFwLiveNoHandle;
    if (fwLiveOpenProtectedContext(0, context) < 0)
        return false;
    std::vector<u8> work(cSaveFile::kProtectedMax);
    u8 block[cSaveFile::kBlockSize] = {};
    if (!cSaveFile::decode(file.data(), u32(file.size()), context, work.data(), u32(work.size()), block))
        return false;
    edit(block + cSaveFile::kGameOffset);
    const u32 sum = cSaveFile::checksum(block);
    std::memcpy(block + cSaveFile::kChecksumOffset, &sum, sizeof(sum));
    u32 size = 0;
    if (fwLiveProtect(block, sizeof(block), nullptr, size, context) < 0)
        return false;
    std::vector<u8> sealed(size);
    if (fwLiveProtect(block, sizeof(block), sealed.data(), size, context) < 0)
        return false;
    fwLiveCloseProtectedContext(context);
    file.resize(cSaveFile::kHeaderSize);
    file.insert(file.end(), sealed.begin(), sealed.begin() + size);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    return bool(out);
}

/// Rewrites the save at `path` with its saved story word set to `word`.
inline bool moveSaveToStoryWord(const std::filesystem::path& path, u32 word) {
    return editSave(
        path, [&](u8* game) { std::memcpy(game + cInfoGame::kCheckpointStageNo, &word, sizeof(word)); });
}

/// Rewrites the save at `path` with missions 1 to `last` of the mission select cleared on `difficulty` (bit 0
/// of each one's clear flag) and its saved story word set to `word`.
inline bool moveSaveToClearedMissions(const std::filesystem::path& path, u32 last, u32 difficulty, u32 word) {
    return editSave(path, [&](u8* game) {
        for (u32 mission = 1; mission <= last; ++mission) {
            u8* flag = game + cInfoGame::kMissionRecordOffset + cInfoGame::kMissionRecordSize * mission +
                       cInfoGame::kClearFlagOffset + 2 * difficulty;
            flag[0] |= 1;
        }
        std::memcpy(game + cInfoGame::kCheckpointStageNo, &word, sizeof(word));
    });
}

/// The saved story word of the save at `path`; 0 when the save does not decode.
inline u32 savedStoryWord(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<u8> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    intptr_t context = kFwLiveNoHandle;
    if (fwLiveOpenProtectedContext(0, context) < 0)
        return 0;
    std::vector<u8> work(cSaveFile::kProtectedMax);
    u8 block[cSaveFile::kBlockSize] = {};
    const bool decoded =
        cSaveFile::decode(file.data(), u32(file.size()), context, work.data(), u32(work.size()), block);
    fwLiveCloseProtectedContext(context);
    u32 word = 0;
    if (decoded)
        std::memcpy(&word, block + cSaveFile::kGameOffset + cInfoGame::kCheckpointStageNo, sizeof(word));
    return word;
}
