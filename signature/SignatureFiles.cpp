// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignatureFiles.h"

#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/FileIdentity.h"
#include "runtime/Files.h"
#include "runtime/Paths.h"
#include "runtime/WriteTarget.h"
#include "signature/SignaturePaths.h"

#include <QCoreApplication>

namespace {

// The two warnings of the setup dialog's OK, in the words users know them by.
const char baseMissing[] =
    QT_TRANSLATE_NOOP("SignatureFiles", "Base sig file does not exist. Auto Signature Quotes will be disabled until "
                                        "you create this file and re-enable it.");
const char liveMissing[] =
    QT_TRANSLATE_NOOP("SignatureFiles", "Signature file does not exist. Auto Signature Quotes will be disabled until "
                                        "you correctly re-enter the file name or create this file and re-enable it.");

// The texts of this file, in their context in the catalogues, which lupdate
// finds as the program looks them up.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(SignatureFiles)
};

// Files that the program relies on and that no signature may overwrite: a
// live path that reaches one of them is a slip of the user's, and writing
// it would lose the quotations, the program or the settings.
void refuseFilesInUse(const runtime::WriteTarget &live, const QString &verb, const FilesInUse &inUse)
{
    for (const FileInUse &file : inUse) {
        if (!live.reaches(file.path))
            continue;
        throw runtime::Failure(
            Text::tr("%1 file %2: it is %3 %4")
                .arg(verb, runtime::nativePath(live.path()), file.what, runtime::nativePath(file.path)));
    }
}

// Copies the base file over the live file; nothing to do when they are one.
bool restore(const QString &basePath, const QString &livePath, const FilesInUse &inUse)
{
    runtime::ByteFile base(basePath);
    const runtime::WriteTarget live = runtime::WriteTarget::resolve(livePath);
    if (live.exists() && live.identity() == base.identity())
        return false;
    refuseFilesInUse(live, Text::tr("Cannot restore"), inUse);
    runtime::writeFileContents(live, &base, QByteArray());
    return true;
}

} // namespace

void SignatureFiles::update(const SignatureSettings &settings, const QByteArray &quoteText, const FilesInUse &inUse)
{
    if (settings.enable == 0)
        return;
    const QString basePath = SignaturePaths::resolve(settings.basePath);
    const QString livePath = SignaturePaths::resolve(settings.livePath);
    runtime::ByteFile base(basePath);
    // The file the write will reach, compared as the kernel reaches it.
    const runtime::WriteTarget live = runtime::WriteTarget::resolve(livePath);
    // Signing the base file itself would pile another quotation into the
    // user's signature at every run.
    if (live.exists() && live.identity() == base.identity()) {
        throw runtime::Failure(
            Text::tr("Cannot sign file %1: it is the same file as the base signature file %2; "
                     "make the live file a copy of the base file under a name of its own, and name it "
                     "in Setup as the signature file")
                .arg(runtime::nativePath(livePath), runtime::nativePath(basePath)));
    }
    refuseFilesInUse(live, Text::tr("Cannot sign"), inUse);
    // A collection's quotation brings no line break before it: after a base
    // file whose last line has none, it would run on in that line. It gets
    // the line break that ends the quotation.
    QByteArray tail = quoteText;
    const char baseEnd = base.size() > 0 ? base.readExactly(base.size() - 1, 1).at(0) : '\n';
    if (baseEnd != '\n' && baseEnd != '\r' && !tail.startsWith('\n') && !tail.startsWith('\r'))
        tail.prepend(tail.endsWith("\r\n") ? "\r\n" : "\n");
    // The live file gets the base file and the quotation in one step, so
    // it is never left with the base file but no quotation.
    runtime::writeFileContents(live, &base, tail);
}

void SignatureFiles::update(const SignatureSettings &settings, const Quote &quote, const FilesInUse &inUse)
{
    if (settings.enable == 0)
        return;
    runtime::ByteFile base(SignaturePaths::resolve(settings.basePath));
    const QByteArray head = base.readExactly(0, qMin(base.size(), Quote::baseHeadLength));
    const QByteArray end = base.readExactly(qMax<qint64>(0, base.size() - 2), qMin<qint64>(base.size(), 2));
    update(settings, quote.forSignature(head, end), inUse);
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
            check.warnings << Text::tr(baseMissing);
        if (!liveFound)
            check.warnings << Text::tr(liveMissing);
        if (!check.warnings.isEmpty())
            check.enable = 0;
    } else if (enabledAtStart && baseFound && liveFound) {
        // The restore is keyed to the state the run began with: only a run
        // that began enabled may have signed the live file.
        check.restored = restore(basePath, livePath, inUse);
    }
    return check;
}
