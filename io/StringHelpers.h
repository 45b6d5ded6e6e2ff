#pragma once

#include <cstdint>
#include <string>

namespace tartivo {

// Conversions between byte strings, UTF-16 strings and numbers, and trimming.
// Bytes widen one unit each (0x80..0xFF as signed values); units narrow to their low byte.

std::u16string toWideString(std::string bytes);
std::u16string charsToWideString(const char* text);
std::string bytesToString(const char* text, int32_t maxCount);
std::u16string unitsToWideString(const char16_t* text, int32_t maxCount);
std::string toByteString(std::u16string text);
std::u16string intToWideString(int32_t value);
std::u16string intToUrduDigits(int32_t value);
int32_t wideStringToInt(std::u16string text);
bool isAllDigits(std::u16string text);
bool hasWildcard(std::u16string text);
bool isBlankUnit(char16_t unit);
std::u16string removeBlanks(std::u16string text);
std::string trimString(std::string& text);
std::u16string trimWideString(std::u16string& text);
char* trimChars(char* text);
void swapUnitBytes(const std::u16string& source, std::u16string& target);

} // namespace tartivo
