// SPDX-License-Identifier: GPL-3.0-or-later
#include "Quote.h"

#include "quotes/FortuneIndex.h"
#include "quotes/MailText.h"
#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/StandardError.h"
#include "runtime/TextCodec.h"
#include "runtime/Translations.h"
#include "runtime/UserPaths.h"

#include <QMutex>
#include <QSet>

#include <algorithm>

using runtime::Translations::translate;

namespace {

// The number of lines of a text, a last line without a line break counted.
qsizetype lineCount(QByteArrayView text)
{
    return text.count('\n') + (!text.isEmpty() && !text.endsWith('\n') ? 1 : 0);
}

void tellUnseparated(const QString &path, qsizetype lines)
{
    static QMutex mutex;
    static QSet<QString> told;
    {
        const QMutexLocker locker(&mutex);
        if (told.contains(path))
            return;
        told.insert(path);
    }
    runtime::StandardError::writeLine(
        translate("Quote", "The quote file %1 holds no separator, so its %2 lines are one quotation: "
                           "quotations are separated by a line that holds exactly one space, by a line "
                           "that is exactly \"%\", or by an empty line")
            .arg(runtime::nativePath(path))
            .arg(lines));
}

// The encoding of the last file asked, so that draws again and again from
// one file (a limit on lines) do not read its head each time.
QByteArray encodingOf(runtime::ByteFile &file)
{
    static QMutex mutex;
    static QString lastPath;
    static qint64 lastSize = -1;
    static QByteArray lastEncoding;
    {
        const QMutexLocker locker(&mutex);
        if (file.path() == lastPath && file.size() == lastSize)
            return lastEncoding;
    }
    const QByteArray found = runtime::detectEncoding(file.readExactly(0, qMin(file.size(), QuoteKind::headLength)));
    const QMutexLocker locker(&mutex);
    lastPath = file.path();
    lastSize = file.size();
    lastEncoding = found;
    return found;
}

// The bytes without control codes (runtime::withoutControlCodes), in the
// same encoding, and with the CR LF line breaks they had: what a signature
// gets of them is text alone. The controls are those of the text the bytes
// decode to (encoding as Quote::encoding), as the window shows it: in an
// 8-bit encoding, a byte that decodes to a C1 control (the five codes that
// Windows-1252 leaves unused, 0x80 to 0x9F in ISO 8859) goes, with the
// sequence it begins, while one that decodes to a letter stays.
QByteArray withoutControlCodes(const QByteArray &bytes, const QByteArray &encoding)
{
    const bool utf8 = runtime::isUtf8(bytes);
    // In a single-byte encoding the text has one character for each byte.
    const QString decoded = utf8 ? QString() : runtime::decodeForDisplay(bytes, encoding);
    const bool byteForByte = !utf8 && decoded.size() == bytes.size();
    QByteArray kept;
    kept.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype end = bytes.indexOf("\r\n", at);
        if (end < 0)
            end = bytes.size();
        const QByteArray line = bytes.sliced(at, end - at);
        if (utf8) {
            kept += runtime::withoutControlCodes(QString::fromUtf8(line)).toUtf8();
        } else {
            // Each byte stands for itself, as Latin-1; one that decodes to a
            // C1 control stands as its 7-bit form, ESC and a letter, which
            // goes as the control would, and none of whose characters stays.
            QString standIn;
            standIn.reserve(line.size());
            for (qsizetype i = 0; i < line.size(); ++i) {
                const char16_t c = byteForByte ? decoded.at(at + i).unicode() : char16_t(quint8(line.at(i)));
                if (byteForByte && c >= 0x80 && c < 0xA0)
                    standIn.append(QChar(u'\x1b')).append(QChar(char16_t(c - 0x40)));
                else
                    standIn.append(QChar(char16_t(quint8(line.at(i)))));
            }
            kept += runtime::withoutControlCodes(standIn, false).toLatin1();
        }
        if (end < bytes.size())
            kept += "\r\n";
        at = end + 2;
    }
    return kept;
}

char rot13(char c)
{
    if (c >= 'a' && c <= 'z')
        return char('a' + (c - 'a' + 13) % 26);
    if (c >= 'A' && c <= 'Z')
        return char('A' + (c - 'A' + 13) % 26);
    return c;
}

// What a base file's first bytes tell of its text.
enum class BaseText { Ascii, Utf8, EightBit };

BaseText baseTextOf(QByteArrayView head)
{
    if (std::all_of(head.begin(), head.end(), [](char c) { return quint8(c) < 0x80; }))
        return BaseText::Ascii;
    runtime::Utf8Check check;
    check.add(head.toByteArray());
    // A character that the head's end cuts in two is no fault of the file.
    return check.validSoFar() ? BaseText::Utf8 : BaseText::EightBit;
}

// Whether fortune's index marks the quotations of a file of kind rot13:
// only a collection of separator lines is read so, and paragraphs ask no
// index.
bool rotatedByIndex(const runtime::ByteFile &file, QuoteKind::Kind kind)
{
    return QuoteKind::isCollection(kind) && !QuoteKind::isParagraphs(kind) && Quote::indexMarksRotated(file.path());
}

} // namespace

bool Quote::indexMarksRotated(const QString &collectionPath)
{
    constexpr quint32 rotatedFlag = 0x4;
    const std::optional<QByteArray> header = FortuneIndex::header(collectionPath);
    return header && (FortuneIndex::word(*header, 16) & rotatedFlag) != 0;
}

QByteArray Quote::plainText() const
{
    if (!rotated)
        return text;
    QByteArray plain = text;
    for (char &c : plain)
        c = rot13(c);
    return plain;
}

QString Quote::decoded(const QByteArray &bytes) const
{
    return runtime::displayText(bytes, encoding);
}

Quote::FileFacts Quote::factsOf(runtime::ByteFile &file, QuoteKind::Kind kind)
{
    FileFacts facts;
    facts.rotated = rotatedByIndex(file, kind);
    const QByteArray head = file.readExactly(0, qMin(file.size(), QuoteKind::headLength));
    facts.encodingKnown = !runtime::isUtf8(head);
    if (facts.encodingKnown)
        facts.encoding = runtime::detectEncoding(head);
    return facts;
}

Quote Quote::read(runtime::ByteFile &file, QuoteKind::Kind kind, QByteArray text)
{
    FileFacts facts;
    facts.rotated = rotatedByIndex(file, kind);
    return read(file, kind, std::move(text), facts);
}

Quote Quote::read(runtime::ByteFile &file, QuoteKind::Kind kind, QByteArray text, const FileFacts &facts)
{
    const QuoteKind::Traits traits = QuoteKind::traits(kind);
    // Only where no separator was found is the quotation the whole file,
    // after its frame and any byte order mark.
    const qint64 shown = text.size() - traits.lineBreak.size();
    const qint64 mark = QuoteKind::byteOrderMark.size();
    const bool whole =
        shown == file.size() || (shown == file.size() - mark && file.readExactly(0, mark) == QuoteKind::byteOrderMark);
    if (!traits.collection && whole) {
        const qsizetype lines = lineCount(QByteArrayView(text).sliced(traits.lineBreak.size()));
        if (lines > mostLinesUnseparated)
            tellUnseparated(file.path(), lines);
    }
    Quote quote{std::move(text), kind};
    quote.rotated = traits.collection && !traits.emptyLines && facts.rotated;
    if (!quote.text.isValidUtf8())
        quote.encoding = facts.encodingKnown ? facts.encoding : encodingOf(file);
    return quote;
}

QByteArray Quote::forSignature() const
{
    const QuoteKind::Traits traits = QuoteKind::traits(kind);
    // Control codes (a NUL byte that a text check of the file's head cannot
    // see further on, a terminal's colours) are no text: mail programs
    // and editors stop at them, or show them as such.
    QByteArray bytes = MailText::withoutSeparatorLines(withoutControlCodes(plainText(), encoding));
    if (traits.separatorInSignature)
        return bytes.append(traits.lineBreak);
    if (!traits.spaceLine.isEmpty() && bytes.endsWith(traits.spaceLine))
        bytes.chop(traits.spaceLine.size());
    // The last quotation of a file brings the file's final line breaks:
    // the quotation ends with exactly one.
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    return bytes.append(traits.lineBreak);
}

bool Quote::baseHasCrLf(QByteArrayView baseHead, QByteArrayView baseEnd)
{
    const qsizetype lineFeed = baseHead.indexOf('\n');
    return lineFeed >= 0 ? lineFeed > 0 && baseHead.at(lineFeed - 1) == '\r' : baseEnd.endsWith("\r\n");
}

QByteArray Quote::forSignature(QByteArrayView baseHead, QByteArrayView baseEnd) const
{
    const bool crLfBase = baseHasCrLf(baseHead, baseEnd);
    const BaseText baseText = baseTextOf(baseHead.first(qMin<qsizetype>(baseHead.size(), baseHeadLength)));
    if (crLfBase) {
        const QByteArray bytes = forSignature();
        return baseText == BaseText::Utf8 && !runtime::isUtf8(bytes)
                   ? runtime::decodeForDisplay(bytes, encoding).toUtf8()
                   : bytes;
    }

    const QuoteKind::Traits traits = QuoteKind::traits(kind);
    QByteArray bytes = plainText();
    if (!traits.collection && bytes.startsWith(traits.lineBreak))
        bytes.remove(0, traits.lineBreak.size());
    if (!traits.spaceLine.isEmpty() && bytes.endsWith(traits.spaceLine))
        bytes.chop(traits.spaceLine.size());
    // The live file in this form is UTF-8 throughout: the quotation as the
    // window shows it.
    bytes = runtime::withoutControlCodes(decoded(bytes)).toUtf8();
    while (bytes.endsWith('\n'))
        bytes.chop(1);
    return '\n' + MailText::withoutSeparatorLines(bytes) + '\n';
}
