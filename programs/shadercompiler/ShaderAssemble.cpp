/*
 * Carries the constants named by "uniform" lines from assembly text into the byte code. The text
 * goes two ways: readUniformLines parses those lines into entries and blankUniformLines empties
 * them, both through isUniformLine so that they agree on which lines count. withConstantTable then
 * lays the entries out as fixed-size records with their strings behind and stores them in a
 * comment after the version token.
 */
#include "ShaderAssemble.h"

#include <cstring>
#include <sstream>

namespace {

constexpr uint32_t kCommentOpcode = 0xFFFE;
constexpr uint32_t kTableTag = 0x42415443;  // "CTAB"
constexpr uint32_t kTableHeaderSize = 28;
constexpr uint32_t kEntrySize = 20;
constexpr uint32_t kTypeSize = 16;

/// Register sets by their letter.
bool setOfLetter(char letter, uint32_t& set) {
    switch (letter) {
    case 'b':
        set = 0;
        return true;
    case 'i':
        set = 1;
        return true;
    case 'c':
        set = 2;
        return true;
    case 's':
        set = 3;
        return true;
    default:
        return false;
    }
}

/// The words of a line, split at blanks.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string word; in >> word;)
        out.push_back(word);
    return out;
}

bool isUniformLine(const std::string& line) {
    const std::vector<std::string> w = words(line);
    return !w.empty() && w[0] == "uniform";
}

bool parseNumber(const std::string& text, uint32_t& value) {
    // Five digits at most keep the value below 100000, so the sum cannot overflow; empty text is
    // refused instead of being read as 0.
    if (text.empty() || text.size() > 5)
        return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + uint32_t(c - '0');
    }
    return true;
}

void put32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    // The address is taken only here, after the arguments are evaluated: callers pass appendString
    // on the same vector as the value, and that can move its storage.
    std::memcpy(bytes.data() + at, &value, 4);
}

void put16(std::vector<uint8_t>& bytes, size_t at, uint16_t value) {
    std::memcpy(bytes.data() + at, &value, 2);
}

/// Appends a string and its zero byte, padded to whole words; its offset.
uint32_t appendString(std::vector<uint8_t>& bytes, const std::string& text) {
    const uint32_t at = uint32_t(bytes.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    // Rounds up to a multiple of 4: "tint" and its zero byte are 5 bytes and take 8. The comment's
    // length is counted in whole tokens, so the table has to end on one.
    bytes.resize((bytes.size() + 3) & ~size_t(3));
    return at;
}

}  // namespace

bool isAssemblySource(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".asm") == 0;
}

bool readUniformLines(const std::string& text, std::vector<ShaderTableEntry>& entries, std::string& error) {
    std::istringstream in(text);
    unsigned number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!isUniformLine(line))
            continue;
        const std::vector<std::string> w = words(line);
        ShaderTableEntry entry;
        // The word count comes first because the later tests index the words. "uniform tint c12 3"
        // gives set 2, register 12 and count 3.
        const bool valid = w.size() == 4 && w[2].size() >= 2 && setOfLetter(w[2][0], entry.mSet) &&
                           parseNumber(w[2].substr(1), entry.mRegister) && parseNumber(w[3], entry.mCount) &&
                           entry.mCount > 0;
        if (!valid) {
            error = "line " + std::to_string(number) +
                    ": a uniform line is \"uniform <name> <c|b|i|s><register> <count>\"\n";
            return false;
        }
        entry.mName = w[1];
        // Entries are appended, so those read before a bad line stay in the list when the result
        // is false.
        entries.push_back(entry);
    }
    return true;
}

std::string blankUniformLines(const std::string& text) {
    std::string out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        if (!isUniformLine(line))
            out += line;
        if (end < text.size())
            out += '\n';
        start = end + 1;
    }
    return out;
}

std::vector<uint8_t> withConstantTable(const std::vector<uint8_t>& code,
                                       const std::vector<ShaderTableEntry>& entries,
                                       const std::string& target) {
    if (code.size() < 4)
        return {};
    uint32_t version = 0;
    std::memcpy(&version, code.data(), 4);
    const uint32_t count = uint32_t(entries.size());
    // The header, all entry records, then all type records, zeroed so that fields not written
    // below read as 0; one entry makes 28 + 20 + 16 = 64 bytes. The offsets stored in the table
    // count from its own start, which is the byte after the tag.
    std::vector<uint8_t> table(kTableHeaderSize + (kEntrySize + kTypeSize) * count, 0);
    put32(table, 0, kTableHeaderSize);
    put32(table, 4, appendString(table, "project assembler"));
    put32(table, 8, version);
    put32(table, 12, count);
    put32(table, 16, kTableHeaderSize);
    put32(table, 24, appendString(table, target));
    for (uint32_t i = 0; i < count; ++i) {
        const ShaderTableEntry& entry = entries[i];
        const size_t record = kTableHeaderSize + kEntrySize * i;
        const size_t type = kTableHeaderSize + kEntrySize * count + kTypeSize * i;
        put32(table, record, appendString(table, entry.mName));
        put16(table, record + 4, uint16_t(entry.mSet));
        put16(table, record + 6, uint16_t(entry.mRegister));
        put16(table, record + 8, uint16_t(entry.mCount));
        put32(table, record + 12, uint32_t(type));
        // Class and type: float4 vectors (an array past one register), scalar bools and ints, 2D samplers.
        static const uint16_t kClass[4] = {0, 0, 1, 4};
        static const uint16_t kType[4] = {1, 2, 3, 12};
        put16(table, type, kClass[entry.mSet]);
        put16(table, type + 2, kType[entry.mSet]);
        put16(table, type + 4, 1);
        put16(table, type + 6, entry.mSet == 2 ? 4 : 1);
        put16(table, type + 8, uint16_t(entry.mSet == 2 ? entry.mCount : 1));
    }
    std::vector<uint8_t> out(code.begin(), code.begin() + 4);
    // The upper half holds the number of tokens that follow this one, the tag included: a table of
    // 100 bytes gives 25 + 1 = 26.
    const uint32_t comment = kCommentOpcode | uint32_t(table.size() / 4 + 1) << 16;
    out.resize(12);
    std::memcpy(out.data() + 4, &comment, 4);
    std::memcpy(out.data() + 8, &kTableTag, 4);
    out.insert(out.end(), table.begin(), table.end());
    out.insert(out.end(), code.begin() + 4, code.end());
    return out;
}
