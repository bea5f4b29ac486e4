// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

namespace runtime {

// Quote bytes are kept as read; only the screen needs characters. Text that
// is valid UTF-8 is shown as such, anything else as the Windows-1252 code
// page in which such quote files are commonly written.
QString decodeForDisplay(const QByteArray &bytes);

// The bytes decoded as above, with every line break a single line feed: CR LF
// and a lone CR, as older files and editors write them, become LF, and NUL
// bytes go. What the quote box shows and what the command line prints.
QString displayText(const QByteArray &bytes);

// The decoding above for bytes that come in pieces, so that a file of any
// size is decoded without holding it whole. Whether the whole is UTF-8
// decides how each piece is read, so a first pass tells that.
class Utf8Check
{
public:
    void add(const QByteArray &piece);
    // After the last piece.
    bool valid() const;

private:
    QByteArray m_unfinished; // a sequence cut by the end of a piece
    bool m_valid = true;
};

class PieceDecoder
{
public:
    explicit PieceDecoder(bool utf8);
    QString decode(const QByteArray &piece);

private:
    bool m_utf8;
    QStringDecoder m_decoder;
};

} // namespace runtime
