// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignatureFiles.h"

#include "quotes/MailText.h"
#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/FileIdentity.h"
#include "runtime/Files.h"
#include "runtime/Paths.h"
#include "runtime/TextCodec.h"
#include "runtime/Translations.h"
#include "runtime/WriteTarget.h"
#include "signature/SignaturePaths.h"

using runtime::Translations::translate;

namespace {

// The two warnings of the setup dialog's OK, in the words users know them by.
const char baseMissing[] =
    QT_TRANSLATE_NOOP("SignatureFiles", "Base sig file does not exist. Auto Signature Quotes will be disabled until "
                                        "you create this file and re-enable it.");
const char liveMissing[] =
    QT_TRANSLATE_NOOP("SignatureFiles", "Signature file does not exist. Auto Signature Quotes will be disabled until "
                                        "you correctly re-enter the file name or create this file and re-enable it.");

// Files that the program relies on and that no signature may overwrite: a
// live path that reaches one of them is a slip of the user's, and writing
// it would lose the quotations, the program or the settings.
void refuseFilesInUse(const runtime::WriteTarget &live, const QString &verb, const FilesInUse &inUse)
{
    for (const FileInUse &file : inUse) {
        if (!live.reaches(file.path))
            continue;
        throw runtime::Failure(translate("SignatureFiles", "%1 file %2: it is %3 %4")
                                   .arg(verb, runtime::nativePath(live.path()), translate("ProgramFiles", file.what),
                                        runtime::nativePath(file.path)));
    }
}

// Copies the base file over the live file; nothing to do when they are one.
bool restore(const QString &basePath, const QString &livePath, const FilesInUse &inUse)
{
    runtime::ByteFile base(basePath);
    const runtime::WriteTarget live = runtime::WriteTarget::resolve(livePath);
    if (live.exists() && live.identity() == base.identity())
        return false;
    refuseFilesInUse(live, translate("SignatureFiles", "Cannot restore"), inUse);
    SignatureFiles::refuseOwnBase(basePath, inUse);
    runtime::writeFileContents(live, &base, QByteArray());
    return true;
}

// The base file's bytes as the live file gets them in the LF form: UTF-8
// throughout, without a byte order mark, which would stand before the base
// file's "-- " line and make it no separator. Null when the bytes need no
// change, as an ASCII or UTF-8 base without a mark, which is then copied
// as it is, in pieces.
QByteArray baseInUtf8(runtime::ByteFile &base, QByteArrayView head)
{
    const QByteArrayView mark = QuoteKind::byteOrderMark;
    const qint64 judged = qMin(base.size(), MailText::baseEncodingLength);
    runtime::Utf8Check check;
    check.add(base.readExactly(0, judged));
    const bool utf8 = judged == base.size() ? check.valid() : check.validSoFar();
    if (utf8 && !head.startsWith(mark))
        return QByteArray();
    // Decoded as quotations are: UTF-8, else the encoding that the
    // detector finds in its first bytes, else Windows-1252.
    const QByteArray bytes = base.readExactly(0, base.size());
    QString text = utf8 ? QString::fromUtf8(bytes)
                        : runtime::decodeForDisplay(bytes, runtime::detectEncoding(head.first(
                                                               qMin<qsizetype>(head.size(), QuoteKind::headLength))));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text.toUtf8();
}

// Refuses a live file that is the base file or one the program relies on,
// then writes the base file (its bytes, or baseText where it is not null)
// and the quotation in one step, so that the live file is never left with
// the base file but no quotation.
void sign(const QString &livePath, runtime::ByteFile &base, const QByteArray &baseText, QByteArray tail,
          const FilesInUse &inUse)
{
    // The file the write will reach, compared as the kernel reaches it.
    const runtime::WriteTarget live = runtime::WriteTarget::resolve(livePath);
    // Signing the base file itself would pile another quotation into the
    // user's signature at every run.
    if (live.exists() && live.identity() == base.identity()) {
        throw runtime::Failure(
            translate("SignatureFiles",
                      "Cannot sign file %1: it is the same file as the base signature file %2; "
                      "make the live file a copy of the base file under a name of its own, and name it "
                      "in Setup as the signature file")
                .arg(runtime::nativePath(livePath), runtime::nativePath(base.path())));
    }
    refuseFilesInUse(live, translate("SignatureFiles", "Cannot sign"), inUse);
    SignatureFiles::refuseOwnBase(base.path(), inUse);
    // After a base file whose last line has no line break, the quotation
    // would run on in that line: it gets one, and stands one empty line
    // below the base as after any other.
    const qint64 baseSize = baseText.isNull() ? base.size() : baseText.size();
    const char baseEnd = baseSize == 0       ? '\n'
                         : baseText.isNull() ? base.readExactly(baseSize - 1, 1).at(0)
                                             : baseText.back();
    if (baseEnd != '\n' && baseEnd != '\r')
        tail.prepend(tail.endsWith("\r\n") ? "\r\n" : "\n");
    if (baseText.isNull())
        runtime::writeFileContents(live, &base, tail);
    else
        runtime::writeFileContents(live, nullptr, baseText + tail);
}

} // namespace

void SignatureFiles::refuseOwnBase(const QString &basePath, const FilesInUse &inUse)
{
    const runtime::WriteTarget base = runtime::WriteTarget::resolve(basePath);
    for (const FileInUse &file : inUse) {
        if (!file.ownFile || !base.reaches(file.path))
            continue;
        throw runtime::Failure(translate("SignatureFiles", "Cannot use %1 as the base signature file: it is %2 %3")
                                   .arg(runtime::nativePath(basePath), translate("ProgramFiles", file.what),
                                        runtime::nativePath(file.path)));
    }
}

void SignatureFiles::update(const SignatureSettings &settings, const QByteArray &quoteText, const FilesInUse &inUse)
{
    if (settings.enable == 0)
        return;
    runtime::ByteFile base(SignaturePaths::resolve(settings.basePath));
    sign(SignaturePaths::resolve(settings.livePath), base, QByteArray(), quoteText, inUse);
}

void SignatureFiles::update(const SignatureSettings &settings, const Quote &quote, const FilesInUse &inUse)
{
    if (settings.enable == 0)
        return;
    runtime::ByteFile base(SignaturePaths::resolve(settings.basePath));
    const QByteArray head = base.readExactly(0, qMin(base.size(), Quote::baseHeadLength));
    const QByteArray end = base.readExactly(qMax<qint64>(0, base.size() - 2), qMin<qint64>(base.size(), 2));
    // A CR LF base keeps its bytes exactly; any other is one encoding.
    const QByteArray baseText = Quote::baseHasCrLf(head, end) ? QByteArray() : baseInUtf8(base, head);
    sign(SignaturePaths::resolve(settings.livePath), base, baseText, quote.forSignature(head, end), inUse);
}

SignatureCheck SignatureFiles::checkAndRestore(const SignatureSettings &settings, bool enabledAtStart,
                                               const FilesInUse &inUse)
{
    const QString basePath = SignaturePaths::resolve(settings.basePath);
    const QString livePath = SignaturePaths::resolve(settings.livePath);
    // Both lookups are made whatever the box says, and find a file only by
    // the name that the writes will use.
    const bool baseFound = !runtime::lookup(basePath).isEmpty();
    const bool liveFound = !runtime::lookup(livePath).isEmpty();

    SignatureCheck check;
    check.enable = settings.enable;
    if (settings.enable != 0) {
        if (!baseFound)
            check.warnings << translate("SignatureFiles", baseMissing);
        if (!liveFound)
            check.warnings << translate("SignatureFiles", liveMissing);
        if (!check.warnings.isEmpty())
            check.enable = 0;
    } else if (enabledAtStart && baseFound && liveFound) {
        // The restore is keyed to the state the run began with: only a run
        // that began enabled may have signed the live file.
        check.restored = restore(basePath, livePath, inUse);
    }
    return check;
}
