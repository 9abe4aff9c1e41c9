#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text is UTF-8 bytes throughout the conversion; these are the few operations on it that the
// names, the literals and the run need.

// The length of the well-formed UTF-8 sequence at the start of text, its code point in
// codePoint, or 0 when there is none there: no overlong forms, surrogates or values above
// U+10FFFF.
std::size_t DecodeUtf8(std::string_view text, char32_t& codePoint);

// The longest start of a UTF-8 text that has at most maxBytes bytes and does not split a
// character. A byte that starts no valid sequence counts as a character of its own.
std::string_view CutUtf8(std::string_view text, std::size_t maxBytes);

bool IsValidUtf8(std::string_view text);

// UTF-8 text upper-cased: ASCII, Latin-1, Latin Extended-A and Additional, Greek, Cyrillic
// and Armenian letters. A letter whose capital has another byte length is left alone, so the
// byte length never changes; anything that is not a valid sequence passes unchanged.
void UpperCaseUtf8InPlace(std::string& text);

// The number of characters: bytes that do not continue a sequence.
std::size_t Utf8CharacterCount(std::string_view text);
