// SPDX-License-Identifier: GPL-3.0-or-later
#include "UsualQuoteFile.h"

#include "runtime/Folders.h"
#include "runtime/Paths.h"
#include "runtime/ProgramFolder.h"
#include "runtime/Translations.h"
#include "runtime/UserPaths.h"

// Chooses where quotations come from when nobody names a source, and words the advice that ends a
// failure on such a source. usualSource() tries the user's file, then the user's folder, and falls
// back to the program's own file. nextStep() compares a path with those same three places, so both
// rest on the path functions spelling each place alike at every call. withNextStep() joins that
// advice to a failure, once for each face. Nothing is stored between calls: the paths are built
// anew each time.
QString UsualQuoteFile::usualSource()
{
    // A user file that exists but cannot be read is reported as such by the
    // pick; quietly falling back to the sample would hide the user's mistake.
    // So is one in a folder that may not be entered, where the system cannot
    // tell whether it exists.
    const QString own = userPath();
    if (runtime::mayExist(own))
        return own;
    const QString folder = userFolderPath();
    if (runtime::exists(folder))
        return folder;
    // Returned without asking whether it exists, so a missing sample shows only when something
    // reads it.
    return programPath();
}

QString UsualQuoteFile::userPath()
{
    return runtime::userDataFolder() + QLatin1String("/Tellomir/quotes.txt");
}

QString UsualQuoteFile::userFolderPath()
{
    return runtime::userDataFolder() + QLatin1String("/Tellomir/quotes");
}

QString UsualQuoteFile::programPath()
{
    return runtime::ProgramFolder::resolve(QStringLiteral("quotes.txt"));
}

namespace {

// A next step in the window's words and in the command line's, in the
// context UsualQuoteFile of the catalogues; looked up only for the face
// that shows it.
struct NextStep
{
    // Both hold the untranslated literal, which is also the key of the catalogue lookup in in().
    const char *window;
    const char *commandLine;

    QString in(runtime::Face face) const
    {
        return runtime::Translations::translate("UsualQuoteFile", face == runtime::Face::Window ? window : commandLine);
    }
};

// In both texts %1 is the user's file and %2 the user's folder; nextStep() fills them in that
// order.
const NextStep noOwnFile{
    QT_TRANSLATE_NOOP("UsualQuoteFile",
                      "; you have no quote file of your own: with a text editor make one at %1, or in the file "
                      "manager make a folder %2 and put quote files in it"),
    QT_TRANSLATE_NOOP("UsualQuoteFile",
                      "; you have no quote file of your own, %1 or a folder %2: make one, or name a quote file with "
                      "--quotes FILE")};
const NextStep ownFileIsFolder{
    QT_TRANSLATE_NOOP("UsualQuoteFile",
                      "; your own quote file must be a file, and a folder of quote files is %1: move the folder "
                      "there in the file manager"),
    QT_TRANSLATE_NOOP("UsualQuoteFile",
                      "; your own quote file must be a file, and a folder of quote files is %1: move the folder "
                      "there, or name a quote file with --quotes FILE")};
// The window's names the sample, the command line's nothing.
const NextStep ownFile{
    QT_TRANSLATE_NOOP("UsualQuoteFile",
                      "; it is your own quote file: mend it in a text editor, or remove it in the file manager to "
                      "pick from the sample, or copy the sample %1 in its place"),
    QT_TRANSLATE_NOOP("UsualQuoteFile",
                      "; it is your own quote file: mend it, or remove it to pick from the sample, or name another "
                      "quote file with --quotes FILE")};
// Only the window's text has a %1, so nextStep() calls arg() for that face alone.
const NextStep ownFolder{
    QT_TRANSLATE_NOOP("UsualQuoteFile",
                      "; it is your own folder of quote files: in the file manager put quote files or links to "
                      "them in it (the sample %1 to begin with), or remove it to pick from the sample"),
    QT_TRANSLATE_NOOP("UsualQuoteFile",
                      "; it is your own folder of quote files: put quote files or links to them in it, or remove it "
                      "to pick from the sample, or name a quote file with --quotes FILE")};
const NextStep inOwnFolder{
    QT_TRANSLATE_NOOP("UsualQuoteFile",
                      "; it is in your own folder of quote files %1: mend it in a text editor, or take it out "
                      "in the file manager"),
    QT_TRANSLATE_NOOP("UsualQuoteFile",
                      "; it is in your own folder of quote files %1: mend it or take it out, or name a quote file "
                      "with --quotes FILE")};

} // namespace

// Paths are compared as plain strings, before nativePath() rewrites them for display, so another
// spelling of the same place gets no advice.
QString UsualQuoteFile::nextStep(const QString &path, runtime::Face face)
{
    const bool window = face == runtime::Face::Window;
    const QString folder = runtime::nativePath(userFolderPath());
    const QString sample = runtime::nativePath(programPath());
    // The two-argument arg() fills both places in one pass; chained calls would also replace a
    // "%2" that stood in the user's own path.
    if (path == programPath())
        return noOwnFile.in(face).arg(runtime::nativePath(userPath()), folder);
    if (path == userPath()) {
        // usualSource() asks only whether something may exist at quotes.txt, so a folder of that
        // name can arrive here.
        if (runtime::pathKind(path) == runtime::PathKind::Folder)
            return ownFileIsFolder.in(face).arg(folder);
        // QString::arg() warns when the text has no place to fill, hence the separate branch for
        // the command line.
        return window ? ownFile.in(face).arg(sample) : ownFile.in(face);
    }
    if (path == userFolderPath())
        return window ? ownFolder.in(face).arg(sample) : ownFolder.in(face);
    // The slash keeps out neighbours that merely share the prefix: "quotes/a.txt" matches,
    // "quotes-old/a.txt" does not.
    if (path.startsWith(userFolderPath() + QLatin1Char('/')))
        return inOwnFolder.in(face).arg(folder);
    return QString();
}

runtime::Failure UsualQuoteFile::withNextStep(const runtime::Failure &failure, const QString &path)
{
    // Joined with + and not through arg(), so a percent sign in the failure's message stays as it
    // is. For an empty next step both messages keep their wording.
    return runtime::Failure(failure.message() + nextStep(path, runtime::Face::CommandLine),
                            failure.message(runtime::Face::Window) + nextStep(path, runtime::Face::Window));
}
