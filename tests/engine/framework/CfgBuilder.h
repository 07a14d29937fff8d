/*
 * Lays out a whole configuration file as a byte string, with integers in the byte order of the
 * host. Table offsets count from the start of the file and are worked out before the bytes are
 * joined, while text offsets count from the start of the string pool.
 */
#pragma once
// Configuration files ("CFG" + 0) built in memory for tests.
#include "ZeTypes.h"

#include <cstring>
#include <string>
#include <vector>

struct CfgSection {
    std::string mName;
    std::vector<std::string> mColumns;
    std::vector<std::vector<std::string>> mRows;  // key, then one value per column
};

inline void putU16(std::string& out, u16 value) { out.append(reinterpret_cast<const char*>(&value), 2); }
inline void putU32(std::string& out, u32 value) { out.append(reinterpret_cast<const char*>(&value), 4); }
inline void setU32(std::string& out, u32 offset, u32 value) { std::memcpy(out.data() + offset, &value, 4); }

/// Header, section records, each section's column table, row table and rows, then the string pool.
inline std::string buildConfig(const std::vector<CfgSection>& sections, u16 version = 1) {
    std::string pool;
    // Equal strings are stored again each time, never shared.
    auto text = [&pool](const std::string& s) {
        const u32 offset = u32(pool.size());
        pool += s;
        pool.push_back('\0');
        return offset;
    };
    // The header takes 4 + 2 + 2 + 4 = 12 bytes and each section record 16, so two sections put
    // the first table at 44.
    u32 tables = 12 + 16 * u32(sections.size());
    std::string records;
    std::string body;
    for (const CfgSection& section : sections) {
        const u32 columnNum = u32(section.mColumns.size());
        const u32 rowNum = u32(section.mRows.size());
        const u32 columnTable = tables + u32(body.size());
        const u32 rowTable = columnTable + 4 * columnNum;
        putU32(records, text(section.mName));
        putU16(records, u16(columnNum));
        putU16(records, u16(rowNum));
        putU32(records, columnTable);
        putU32(records, rowTable);
        for (const std::string& column : section.mColumns)
            putU32(body, text(column));
        // Each row takes one word for its key and one per column. A row with another number of
        // cells would shift all rows after it away from these offsets.
        u32 row = rowTable + 4 * rowNum;
        for (u32 r = 0; r < rowNum; ++r, row += 4 * (columnNum + 1))
            putU32(body, row);
        for (const auto& cells : section.mRows) {
            for (const std::string& cell : cells)
                putU32(body, text(cell));
        }
    }
    std::string file("CFG\0", 4);
    putU16(file, version);
    putU16(file, u16(sections.size()));
    putU32(file, tables + u32(body.size()));
    return file + records + body + pool;
}
