/*
 * Decodes bytes as UTF-8 and, if even one sequence is invalid or cut short, rereads the whole
 * input as Latin-1.
 */
#include "ui/TextBridge.h"

#include <QStringDecoder>

namespace quillex::ui {

QString fromBytes(std::string_view bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!utf8.hasError()) return text;
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

}  // namespace quillex::ui
