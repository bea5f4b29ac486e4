// SPDX-License-Identifier: GPL-3.0-or-later
#include "signature/SignatureFiles.h"

#include "runtime/Failure.h"
#include "runtime/Files.h"
#include "runtime/Paths.h"
#include "runtime/UserPaths.h"

#include <QCoreApplication>

namespace {

const char baseMissing[] = "Base sig file does not exist. Auto Signature Quotes will be disabled until you "
                           "create this file and re-enable it.";
const char liveMissing[] = "Signature file does not exist. Auto Signature Quotes will be disabled until you "
                           "correctly re-enter the file name or create this file and re-enable it.";

// "~/" names the user's home folder, as Linux users type it; any other
// relative path names a file in the program's folder.
QString resolved(const QString &pathText)
{
    return runtime::resolveSettingPath(pathText);
}

// Copies the base file over the live file; nothing to do when they are one.
bool restore(const QString &basePath, const QString &livePath)
{
    if (runtime::sameFile(basePath, livePath))
        return false;
    runtime::replaceFileContents(livePath, runtime::readWholeFile(basePath));
    return true;
}

} // namespace

void SignatureFiles::update(const SignatureSettings &settings, const QByteArray &quoteText)
{
    if (settings.enable == 0)
        return;
    const QString basePath = resolved(settings.basePath);
    const QString livePath = resolved(settings.livePath);
    // Signing the base file itself would pile another quotation into the
    // user's signature at every run.
    if (runtime::sameFile(basePath, livePath)) {
        throw runtime::Failure(
            QCoreApplication::translate("SignatureFiles",
                                        "Cannot sign file %1: it is the same file as the base signature file %2")
                .arg(runtime::nativePath(livePath), runtime::nativePath(basePath)));
    }
    // The new contents are built whole before the live file is touched, so
    // it is never left with the base file but no quotation.
    const QByteArray contents = runtime::readWholeFile(basePath) + quoteText + QByteArrayLiteral("\r\n");
    runtime::replaceFileContents(livePath, contents);
}

SignatureCheck SignatureFiles::checkAndRestore(const SignatureSettings &settings, bool origvalue)
{
    const QString basePath = resolved(settings.basePath);
    const QString livePath = resolved(settings.livePath);
    // Both lookups are made whatever the box says.
    const bool baseFound = !runtime::lookup(basePath).isEmpty();
    const bool liveFound = !runtime::lookup(livePath).isEmpty();

    SignatureCheck check;
    check.enable = settings.enable;
    if (settings.enable != 0) {
        if (!baseFound)
            check.warnings << QString::fromLatin1(baseMissing);
        if (!liveFound)
            check.warnings << QString::fromLatin1(liveMissing);
        if (!check.warnings.isEmpty())
            check.enable = 0;
    } else if (origvalue && baseFound && liveFound) {
        // The restore is keyed to the state the run began with: only a run
        // that began enabled may have signed the live file.
        check.restored = restore(basePath, livePath);
    }
    return check;
}
