// SPDX-License-Identifier: GPL-3.0-or-later
#include "UserPaths.h"

#include "runtime/Paths.h"

#include <QDir>

#include <cerrno>
#include <climits>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace runtime {

namespace {

// The variable's value with its bytes kept, as file names keep them.
QString variable(const char *name)
{
    return fileNameText(qgetenv(name));
}

// Empty when the user has no entry in the password database or its home is not absolute, which the
// callers test for.
QByteArray accountHome()
{
    const passwd *account = ::getpwuid(::getuid());
    return account && account->pw_dir && account->pw_dir[0] == '/' ? QByteArray(account->pw_dir) : QByteArray();
}

QString workingFolder()
{
    // The bytes come straight from the system, so a folder name that is not valid UTF-8 survives.
    QByteArray folder(PATH_MAX, Qt::Uninitialized);
    while (!::getcwd(folder.data(), size_t(folder.size()))) {
        // ERANGE means only that the buffer is too small, so it doubles and asks again; any other
        // failure leaves the answer to Qt.
        if (errno != ERANGE)
            return QDir::currentPath();
        folder.resize(folder.size() * 2);
    }
    // The path ends at the NUL that getcwd() wrote; the bytes behind it were never initialized.
    folder.truncate(qsizetype(qstrlen(folder.constData())));
    return fileNameText(folder);
}

} // namespace

void settleEnvironment()
{
    if (!qgetenv("HOME").startsWith('/')) {
        const QByteArray home = accountHome();
        if (!home.isEmpty())
            qputenv("HOME", home);
    }
    for (const char *name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        // A variable that is set but empty is removed too, since it does not start with a slash.
        if (qEnvironmentVariableIsSet(name) && !qgetenv(name).startsWith('/'))
            qunsetenv(name);
    }
    for (const char *name : {"XDG_DATA_DIRS", "XDG_CONFIG_DIRS"}) {
        if (!qEnvironmentVariableIsSet(name))
            continue;
        // For example, "/usr/share:share::/opt" becomes "/usr/share:/opt". With no entry left the
        // variable is unset rather than made empty.
        QByteArrayList kept;
        for (const QByteArray &folder : qgetenv(name).split(':')) {
            if (folder.startsWith('/'))
                kept << folder;
        }
        if (kept.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, kept.join(':'));
    }
}

QString homeFolder()
{
    const QString home = variable("HOME");
    if (home.startsWith(QLatin1Char('/')))
        return home;
    const QByteArray account = accountHome();
    return account.isEmpty() ? QDir::homePath() : fileNameText(account);
}

QString expandHome(const QString &path)
{
    if (!path.startsWith(QLatin1String("~/")))
        return path;
    // Only the tilde is dropped: with the home /home/u, "~/a" gives "/home/u" and "/a".
    return homeFolder() + path.mid(1);
}

QString resolveCommandLinePath(const QString &text)
{
    const QString path = expandHome(text);
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    // cleanPath() works on the text alone: "../x" in /home/u/w gives /home/u/x, without asking
    // whether w is a link.
    return QDir::cleanPath(workingFolder() + QLatin1Char('/') + path);
}

// Not QStandardPaths: it decodes $XDG_DATA_HOME and $HOME as text, and a
// folder whose name is not valid UTF-8 would come back as another name.
QString userDataFolder()
{
    const QString dataHome = variable("XDG_DATA_HOME");
    if (!dataHome.isEmpty() && QDir::isAbsolutePath(dataHome))
        return QDir::cleanPath(dataHome);
    return homeFolder() + QLatin1String("/.local/share");
}

bool exists(const QString &path)
{
    struct stat info;
    // The NUL test comes first, because stat() would stop at the NUL and answer for a shorter
    // name.
    return !path.isEmpty() && !holdsNul(path) && ::stat(fileNameBytes(path).constData(), &info) == 0;
}

bool mayExist(const QString &path)
{
    struct stat info;
    if (path.isEmpty() || holdsNul(path))
        return false;
    // errno is read only after stat() has failed. ENOENT and ENOTDIR are the two answers that
    // count as absence, so a link to a missing file gives false.
    return ::stat(fileNameBytes(path).constData(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

} // namespace runtime
