// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProgramFiles.h"

#include "quotes/QuoteSources.h"
#include "quotes/UsualQuoteFile.h"
#include "runtime/KeptFiles.h"
#include "runtime/ProgramFolder.h"
#include "runtime/SettingsStore.h"
#include "runtime/Translations.h"
#include "runtime/WriteLock.h"

namespace {

// The folder that holds one of the program's libraries (the window's, the
// notifications'): everything installed there is the program's.
QString libraryFolder(const QString &library)
{
    return runtime::ProgramFolder::resolve(library.left(library.lastIndexOf(QLatin1Char('/'))));
}

} // namespace

FilesInUse ProgramFiles::inUse(const QuoteSources &sources)
{
    const char *const quoteFile = QT_TRANSLATE_NOOP("ProgramFiles", "the quote file");
    FilesInUse inUse;
    for (const QString &path : sources.everyFile())
        inUse.append({quoteFile, path});
    // A folder among the sources stands for every file in it, also one not
    // made yet: a signature written there would be picked from.
    for (const QString &path : sources.paths())
        inUse.append({QT_TRANSLATE_NOOP("ProgramFiles", "the quote source"), path});
    return inUse
           + FilesInUse{
               {quoteFile, UsualQuoteFile::userPath()},
               {QT_TRANSLATE_NOOP("ProgramFiles", "the quote folder"), UsualQuoteFile::userFolderPath()},
               {quoteFile, UsualQuoteFile::programPath()},
               {QT_TRANSLATE_NOOP("ProgramFiles", "the settings file"), runtime::SettingsStore::location()},
               {QT_TRANSLATE_NOOP("ProgramFiles", "the lock file"), runtime::WriteLock::lockFile()},
           }
           + own();
}

FilesInUse ProgramFiles::own()
{
    const char *const folder = QT_TRANSLATE_NOOP("ProgramFiles", "the program's own folder");
    // The catalogues, the cache and the memory of recent picks are the
    // program's as much as its code is: a signature written there would be
    // read as one of them, and one read from there is no signature.
    return {
        {QT_TRANSLATE_NOOP("ProgramFiles", "the program's own file"), runtime::ProgramFolder::programFile(), true},
        {folder, libraryFolder(runtime::ProgramFolder::windowLibrary()), true},
        {folder, libraryFolder(runtime::ProgramFolder::notifyLibrary()), true},
        {folder, runtime::Translations::folder(), true},
        {folder, runtime::cacheFolder(), true},
        {folder, runtime::stateFolder(), true},
    };
}
