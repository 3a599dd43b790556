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

}  // namespace quillex::ui
