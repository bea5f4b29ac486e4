// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

namespace runtime {

// Quote bytes are kept as read; only the screen needs characters. Text that
// is valid UTF-8 is shown as such; anything else in encoding, the name of an
// 8-bit or multi-byte encoding as detectEncoding() gives it, when it is one
// the system can decode and the bytes are text in it; else as the
// Windows-1252 code page in which such quote files are commonly written.
QString decodeForDisplay(const QByteArray &bytes, const QByteArray &encoding = QByteArray());

// The bytes decoded as above, with every line break a single line feed: CR LF
// and a lone CR, as older files and editors write them, become LF, and NUL
// bytes go. What the quote box shows and what the command line prints.
QString displayText(const QByteArray &bytes, const QByteArray &encoding = QByteArray());

// Whether the bytes are valid UTF-8 (ASCII included).
bool isUtf8(QByteArrayView bytes);

// The encoding that a detector of text encodings (uchardet) finds for bytes
// that are not UTF-8, from a file's first bytes; empty when it finds none,
// or only ASCII or UTF-8.
QByteArray detectEncoding(QByteArrayView head);

// The text without what a terminal or a chat program takes as commands
// rather than text: escape sequences (CSI, OSC and the other strings, and
// two-character ones), IRC's formatting codes, and every other control
// character but tab and line feed. A backspace takes back the character
// before it, as a terminal overstrikes it. c1: characters U+0080 to U+009F
// are controls too; false where the text stands for the bytes of an 8-bit
// encoding, in which they are letters.
QString withoutControlCodes(const QString &text, bool c1 = true);

// The decoding above for bytes that come in pieces, so that a file of any
// size is decoded without holding it whole. Whether the whole is UTF-8
// decides how each piece is read, so a first pass tells that.
class Utf8Check
{
public:
    void add(const QByteArray &piece);
    // After the last piece.
    bool valid() const;
    // Before it: a sequence that the last piece cut off is not judged yet.
    bool validSoFar() const { return m_valid; }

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
