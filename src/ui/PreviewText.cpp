// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PreviewText.h"

#include <algorithm>

namespace quillex::ui {
namespace {

// Arrows, which the usual fixed-width fonts have (the control pictures they often lack).
const QChar kTab(0x2192);   // →
const QChar kCrLf(0x21B5);  // ↵
const QChar kCr(0x2190);    // ← a lone CR
const QChar kLf(0x2193);    // ↓ a lone LF
// Stands in for a byte with no visible character where the column must still be filled.
const QChar kNoGlyph(0xFFFD);

// Two hex digits, padded with a zero: byte 7 becomes \x07.
QString escape(unsigned char byte) {
    return QStringLiteral("\\x%1").arg(byte, 2, 16, QChar('0'));
}

// Length of the valid UTF-8 sequence of two to four bytes at the start of s, else 0.
std::size_t utf8Length(std::string_view s) {
    // char may be signed, and bytes from 0x80 up would then compare as negative. s must not be
    // empty, since b(0) is read at once.
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    std::size_t n = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    // The chain above gives 3 to leads 0xF5 to 0xFF as well; this takes them out.
    if (lead > 0xF4) n = 0;
    // Covers ASCII, stray continuation bytes, the leads 0xC0 and 0xC1, and a sequence broken off
    // by the end of the bytes.
    if (n == 0 || s.size() < n) return 0;
    for (std::size_t i = 1; i < n; ++i)
        if ((b(i) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and code points past U+10FFFF are not text.
    if (lead == 0xE0 && b(1) < 0xA0) return 0;
    if (lead == 0xED && b(1) > 0x9F) return 0;
    if (lead == 0xF0 && b(1) < 0x90) return 0;
    if (lead == 0xF4 && b(1) > 0x8F) return 0;
    return n;
}

// A byte of a fixed-width record as the one character of its column.
QChar columnOf(unsigned char byte) {
    // Control bytes, DEL and the soft hyphen (0xAD) show nothing. Tab, CR and LF never get here,
    // as visibleBytes draws them first.
    const bool invisible = byte < 0x20 || (byte >= 0x7F && byte < 0xA0) || byte == 0xAD;
    return invisible ? kNoGlyph : QChar(byte);
}

}  // namespace

QString visibleBytes(std::string_view bytes, Drawn drawn) {
    QString out;
    out.reserve(qsizetype(bytes.size()));
    for (std::size_t i = 0; i < bytes.size();) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == '\t') {
            out += kTab;
        } else if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            // One arrow stands for two bytes: i moves once here and once at the foot of the loop.
            out += kCrLf;
            ++i;
        } else if (c == '\r') {
            out += kCr;
        } else if (c == '\n') {
            out += kLf;
        } else if (drawn == Drawn::InColumns) {
            // Tested before UTF-8, so the bytes C3 A9 take two columns here, while as text they
            // become the single character é.
            out += columnOf(c);
        } else if (c < 0x20 || c == 0x7F) {
            out += escape(c);
        } else if (c < 0x80) {
            out += QChar(c);
        } else if (const std::size_t n = utf8Length(bytes.substr(i)); n > 0) {
            out += QString::fromUtf8(bytes.data() + i, qsizetype(n));
            i += n;
            continue;
        } else {
            // Only this byte is escaped; the next one is tried afresh, so valid text after a bad
            // byte still shows.
            out += escape(c);
        }
        ++i;
    }
    return out;
}

QString visibleLines(std::string_view bytes, std::size_t firstNumber, std::size_t maxLines,
                     Drawn drawn) {
    QString out;
    std::size_t number = firstNumber;
    // A final line end opens no empty numbered line, because the loop stops once the bytes are
    // used up.
    for (std::size_t shown = 0; !bytes.empty() && shown < maxLines; ++shown, ++number) {
        std::size_t end = bytes.find_first_of("\r\n");
        std::size_t next = bytes.size();
        if (end == std::string_view::npos)
            end = bytes.size();
        else
            next = end +
                   (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1);
        // The number is right-aligned in four places and a space follows, which makes
        // kNumberWidth; rulerLines indents by the same width. From 10000 on the text would shift
        // right of the ruler.
        out += QStringLiteral("%1 ").arg(number, kNumberWidth - 1);
        // next counts the line end too: 4095 bytes and an LF are shown whole, while 4096 and an LF
        // lose the arrow and get the ellipsis. A character split by the limit shows as escapes.
        if (next > kShownPerLine)
            out += visibleBytes(bytes.substr(0, kShownPerLine), drawn) + QChar(0x2026);
        else
            out += visibleBytes(bytes.substr(0, next), drawn);
        out += QChar('\n');
        bytes.remove_prefix(next);
    }
    return out;
}

QString rulerLines(const std::vector<std::pair<std::size_t, std::size_t>>& fields) {
    std::size_t columns = 0;
    // The ruler reaches to the last column of the furthest field: start 3, length 4 ends at column
    // 6.
    for (const auto& [start, length] : fields)
        if (start > 0 && length > 0) columns = std::max(columns, start + length - 1);
    QString digits(kNumberWidth, QChar(' '));
    QString marks(kNumberWidth, QChar(' '));
    for (std::size_t column = 1; column <= columns; ++column) {
        // Tens show their tens digit, so 20 gives 2 and 100 gives 0; the fives between them show a
        // plus.
        digits += column % 10 == 0  ? QChar('0' + int(column / 10 % 10))
                  : column % 5 == 0 ? QChar('+')
                                    : QChar('.');
        marks += QChar(' ');
    }
    for (const auto& [start, length] : fields) {
        if (start == 0 || length == 0) continue;
        // Start 3, length 4 gives first = 7 and last = 10, drawn as [--]. Both lie within marks,
        // whose length came from the same fields. Where fields overlap, the later one overwrites.
        const qsizetype first = kNumberWidth + qsizetype(start) - 1;
        const qsizetype last = first + qsizetype(length) - 1;
        for (qsizetype i = first + 1; i < last; ++i) marks[i] = QChar('-');
        marks[first] = length == 1 ? QChar('!') : QChar('[');
        if (length > 1) marks[last] = QChar(']');
    }
    return digits + QChar('\n') + marks + QChar('\n');
}

}  // namespace quillex::ui
