// SPDX-License-Identifier: GPL-3.0-or-later
#include "SignaturePaths.h"

#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/ProgramFolder.h"
#include "runtime/Translations.h"
#include "runtime/UserPaths.h"
#include "settings/StoredSettings.h"

using runtime::Translations::translate;

// Turns the path texts held in the settings into files. resolve() is the shared step: it expands
// the home folder first and then applies the program folder, and both command functions test
// existence on its result, so a relative text is judged by the file it would reach.
QString SignaturePaths::resolve(const QString &storedText)
{
    return runtime::ProgramFolder::resolve(runtime::expandHome(storedText));
}

QString SignaturePaths::usualBase()
{
    return runtime::expandHome(QStringLiteral("~/.signature"));
}

QString SignaturePaths::commandBase(const QString &storedText)
{
    const QString stored = resolve(storedText);
    // Tested before the comparison with the default, so a file that really has the default's name
    // wins over ~/.signature.
    if (runtime::exists(stored))
        return stored;
    // The default is a Windows path, which no Linux user has; a user who has
    // not been through Setup keeps a signature where mutt looks for one.
    if (storedText == StoredSettings::defaultBaseFile) {
        const QString signature = usualBase();
        return runtime::exists(signature) ? signature : QString();
    }
    throw runtime::Failure(
        translate("SignaturePaths",
                  "Base signature file %1 does not exist; create it, or name another base file in the "
                  "window's Setup or with --base FILE")
            .arg(runtime::nativePath(stored)));
}

QString SignaturePaths::commandLive(const QString &storedText)
{
    // Any text but the default passes without a look at the disk. What goes back is unresolved, so
    // the caller still has to resolve it.
    if (storedText != StoredSettings::defaultSigFile || runtime::exists(resolve(storedText)))
        return storedText;
    throw runtime::Failure(
        translate("SignaturePaths",
                  "No live signature file: the Sig File is still the first run's %1, which names no file; "
                  "name your e-mail program's signature file in the window's Setup")
            .arg(storedText));
}
