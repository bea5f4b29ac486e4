// SPDX-License-Identifier: GPL-3.0-or-later
#include "TextCodec.h"

#include <QStringDecoder>

namespace runtime {

namespace {
// Windows-1252 differs from Latin-1 only in 0x80..0x9F; its five unused
// codes stay as the C1 controls of the same value.
constexpr char16_t cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QString windows1252(const QByteArray &bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = (byte >= 0x80 && byte < 0xA0) ? QChar(cp1252High[byte - 0x80]) : QChar(char16_t(byte));
    }
    return text;
}

bool isUtf8(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString decoded = utf8.decode(bytes); // decodes only when made a QString
    return !utf8.hasError();
}

} // namespace

QString decodeForDisplay(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return windows1252(bytes);
}

void Utf8Check::add(const QByteArray &piece)
{
    if (!m_valid)
        return;
    QByteArray bytes = m_unfinished + piece;
    // Back from the end to the start of the last sequence, which may go on
    // in the next piece.
    qsizetype cut = bytes.size();
    for (qsizetype back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        if (length > back)
            cut = bytes.size() - back;
        break;
    }
    m_unfinished = bytes.mid(cut);
    bytes.truncate(cut);
    m_valid = isUtf8(bytes);
}

bool Utf8Check::valid() const
{
    return m_valid && isUtf8(m_unfinished);
}

PieceDecoder::PieceDecoder(bool utf8)
    : m_utf8(utf8)
    , m_decoder(QStringDecoder::Utf8)
{
}

QString PieceDecoder::decode(const QByteArray &piece)
{
    return m_utf8 ? m_decoder.decode(piece) : windows1252(piece);
}

QString displayText(const QByteArray &bytes)
{
    QString text = decodeForDisplay(bytes);
    // A NUL byte that the text check of a file's head could not see is no
    // character of any text, and cuts it short in a terminal or a mail.
    text.remove(QChar(u'\0'));
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace runtime
