// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFiles.h"

#include "ProgramFolder.h"
#include "QuoteFile.h"
#include "SettingsStore.h"
#include "WriteLock.h"

#include <QCoreApplication>

namespace {

// Looks the text up at each call under the context "ProgramFiles"; a text with no translation
// there comes back as it stands.
QString tr(const char *text)
{
    return QCoreApplication::translate("ProgramFiles", text);
}

// The folder that holds the window library: everything installed there is
// the program's.
QString windowFolder()
{
    const QString library = ProgramFiles::windowLibrary();
    // Cuts at the last slash, so "window/tellomir-window.so" gives "window"; without a slash,
    // left(-1) would keep the whole name.
    return runtime::ProgramFolder::resolve(library.left(library.lastIndexOf(QLatin1Char('/'))));
}

} // namespace

QString ProgramFiles::windowLibrary()
{
    return QStringLiteral("window/tellomir-window.so");
}

FilesInUse ProgramFiles::inUse()
{
    const QString quoteFile = tr("the quote file");
    // Built anew at each call, with duplicates kept: a path that two of these calls return is
    // listed twice.
    return FilesInUse{
        {quoteFile, QuoteFile::path()},
        {quoteFile, QuoteFile::userPath()},
        {quoteFile, QuoteFile::programPath()},
        {tr("the program's own file"), runtime::ProgramFolder::programFile()},
        {tr("the program's own folder"), windowFolder()},
        {tr("the settings file"), runtime::SettingsStore::location()},
        {tr("the lock file"), runtime::WriteLock::lockFile()},
    };
}
