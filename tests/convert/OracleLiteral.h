#pragma once

#include "convert/ValueRendering.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The rendering operations, which append to a statement, as texts of their own.
inline std::string RenderedColumnValue(std::optional<std::string_view> value,
                                       std::string_view oracleType) {
    std::string literal;
    RenderColumnValue(literal, value, oracleType);
    return literal;
}
inline std::string RenderedValue(std::string_view value, std::string_view oracleType) {
    std::string literal;
    RenderValue(literal, value, oracleType);
    return literal;
}
inline std::string DoubledQuotes(std::string_view text) {
    std::string doubled;
    DoubleQuotes(doubled, text);
    return doubled;
}

// Reads one VALUES entry back as Oracle reads it: a text literal between single quotes in
// which two single quotes stand for one, followed by the comma that separates entries.
// Nothing when the entry is not exactly such a literal (a lone quote inside, text after the
// closing quote, no comma).
inline std::optional<std::string> ReadTextLiteral(std::string_view entry) {
    if (entry.size() < 3 || entry.front() != '\'' || entry.substr(entry.size() - 2) != "',")
        return std::nullopt;
    const std::string_view body = entry.substr(1, entry.size() - 3);
    std::string text;
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '\'') {
            if (i + 1 >= body.size() || body[i + 1] != '\'')
                return std::nullopt;
            ++i;
        }
        text.push_back(body[i]);
    }
    return text;
}

// Reads one VALUES entry that is either a text literal or a concatenation of CLOB pieces,
// TO_CLOB('...')||TO_CLOB('...'), followed by the comma. The pieces' own lengths (their text
// after undoubling quotes) go to pieceBytes when given.
inline std::optional<std::string> ReadTextValue(std::string_view entry,
                                                std::vector<std::size_t>* pieceBytes = nullptr) {
    constexpr std::string_view kOpen = "TO_CLOB('";
    if (entry.substr(0, kOpen.size()) != kOpen) {
        std::optional<std::string> text = ReadTextLiteral(entry);
        if (text && pieceBytes)
            pieceBytes->push_back(text->size());
        return text;
    }
    std::string text;
    while (true) {
        if (entry.substr(0, kOpen.size()) != kOpen)
            return std::nullopt;
        entry.remove_prefix(kOpen.size());
        std::string piece;
        std::size_t i = 0;
        for (;; ++i) {
            if (i >= entry.size())
                return std::nullopt;
            if (entry[i] == '\'') {
                if (i + 1 < entry.size() && entry[i + 1] == '\'') {
                    piece.push_back('\'');
                    ++i;
                    continue;
                }
                break;
            }
            piece.push_back(entry[i]);
        }
        entry.remove_prefix(i + 1);
        if (entry.substr(0, 1) != ")")
            return std::nullopt;
        entry.remove_prefix(1);
        if (pieceBytes)
            pieceBytes->push_back(piece.size());
        text += piece;
        if (entry == ",")
            return text;
        if (entry.substr(0, 2) != "||")
            return std::nullopt;
        entry.remove_prefix(2);
    }
}

// Reads a text literal into a RAW column as Oracle converts it: pairs of hexadecimal
// digits, one byte each.
inline std::optional<std::string> ReadRawLiteral(std::string_view entry) {
    const std::optional<std::string> text = ReadTextLiteral(entry);
    if (!text || text->size() % 2 != 0)
        return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string bytes;
    for (std::size_t i = 0; i < text->size(); i += 2) {
        const int high = digit((*text)[i]);
        const int low = digit((*text)[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes.push_back(static_cast<char>(high * 16 + low));
    }
    return bytes;
}
