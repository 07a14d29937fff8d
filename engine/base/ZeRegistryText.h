#pragma once
// The settings file as the profile functions see it, shared by the stores of both systems: "[section]"
// lines and "key=value" lines.
#include <string>
#include <vector>

/// The file's lines without their line ends; none when it cannot be read.
std::vector<std::string> zeReadSettingsLines(const char* path);
/// The section named by a "[name]" line, or false for any other line.
bool zeSettingsSection(const std::string& line, std::string& name);
/// The key and value of a "key=value" line, blanks around both and one pair of quotes around the value
/// dropped; false for any other line.
bool zeSettingsEntry(const std::string& line, std::string& key, std::string& value);
/// Names compared as the profile functions compare them: without regard to case.
bool zeSettingsNameIs(const std::string& name, const char* other);
