// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TextBridge.h"

#include <QStringDecoder>
#include <algorithm>
#include <optional>

namespace quillex::ui {

namespace {

// The bytes as UTF-8, or nothing where they are not valid UTF-8.
std::optional<QString> utf8Text(std::string_view bytes) {
    // Stateless makes a sequence cut off at the end of bytes an error, where a stateful decoder
    // would wait for the rest.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (utf8.hasError()) return std::nullopt;
    return text;
}

}  // namespace

QString fromBytes(std::string_view bytes) {
    if (auto text = utf8Text(bytes)) return *std::move(text);
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

bool isUtf8(std::string_view bytes) {
    return utf8Text(bytes).has_value();
}

std::string toBytesLike(const QString& text, std::string_view shown) {
    if (text == fromBytes(shown)) return std::string(shown);
    // Example: the lone byte E9 is not UTF-8 and shows as é. Edited to éa it goes back as E9 61;
    // edited to éŁ it holds U+0141, above 0xff, and becomes the UTF-8 bytes C3 A9 C5 81.
    const bool latin1 = !isUtf8(shown) && std::all_of(text.begin(), text.end(),
                                                      [](QChar c) { return c.unicode() <= 0xff; });
    return latin1 ? text.toLatin1().toStdString() : toBytes(text);
}

std::string_view leadingCharacters(std::string_view bytes, std::size_t n) {
    if (!isUtf8(bytes)) return bytes.substr(0, n);
    std::size_t end = 0;
    for (std::size_t count = 0; end < bytes.size(); ++end) {
        const bool continuation = (static_cast<unsigned char>(bytes[end]) & 0xc0) == 0x80;
        // Stops at the first byte of character n + 1, so no character is cut: for C3 A9 61 and n =
        // 1, end stops at 2.
        if (!continuation && count++ == n) break;
    }
    return bytes.substr(0, end);
}

QString oneLine(QString text) {
    static const QChar mark(0x21b5);
    // CR LF goes first, or it would be drawn as two marks.
    text.replace(QLatin1String("\r\n"), QString(mark));
    text.replace(QLatin1Char('\r'), mark);
    text.replace(QLatin1Char('\n'), mark);
    return text;
}

}  // namespace quillex::ui
