// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Crossing between the engines' bytes and Qt's text.
#include <QFile>
#include <QString>
#include <string>
#include <string_view>

namespace quillex::ui {

// A file name as the file system spells it.
inline std::string toPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}
// A file name from the file system, for Qt (the reverse of toPath).
inline QString fromPath(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}
// Text the user typed, stored as UTF-8.
inline std::string toBytes(const QString& text) {
    return text.toUtf8().toStdString();
}
// Bytes shown as UTF-8 where they are valid UTF-8, else as Latin-1.
QString fromBytes(std::string_view bytes);
bool isUtf8(std::string_view bytes);
// Text the user edited from what fromBytes(shown) showed, back to bytes the way shown was read:
// left as it was, it is shown's bytes exactly; else Latin-1 where shown was read as Latin-1 and
// every character fits, UTF-8 otherwise.
std::string toBytesLike(const QString& text, std::string_view shown);
// The first n characters of bytes as fromBytes shows them (code points of UTF-8, else bytes).
std::string_view leadingCharacters(std::string_view bytes, std::size_t n);
// The text on one line: each CR LF, lone CR or lone LF drawn as the mark U+21B5.
QString oneLine(QString text);

}  // namespace quillex::ui
