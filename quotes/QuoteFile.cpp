// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuoteFile.h"

#include "ProgramFolder.h"
#include "UserPaths.h"

namespace {
QString &chosenPath()
{
    static QString path;
    return path;
}
} // namespace

QString QuoteFile::path()
{
    if (!chosenPath().isEmpty())
        return chosenPath();
    // A user file that exists but cannot be read is reported as such by the
    // pick; quietly falling back to the sample would hide the user's mistake.
    // So is one in a folder that may not be entered, where the system cannot
    // tell whether it exists.
    const QString own = userPath();
    if (runtime::mayExist(own))
        return own;
    return programPath();
}

QString QuoteFile::userPath()
{
    return runtime::userDataFolder() + QLatin1String("/Tellomir/quotes.txt");
}

QString QuoteFile::programPath()
{
    return runtime::ProgramFolder::resolve(QStringLiteral("quotes.txt"));
}

void QuoteFile::choose(const QString &path)
{
    chosenPath() = path;
}
