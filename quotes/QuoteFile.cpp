// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuoteFile.h"

#include "ProgramFolder.h"
#include "UserPaths.h"

QString QuoteFile::usualSource()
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
    return programPath();
}

QString QuoteFile::userPath()
{
    return runtime::userDataFolder() + QLatin1String("/Tellomir/quotes.txt");
}

QString QuoteFile::userFolderPath()
{
    return runtime::userDataFolder() + QLatin1String("/Tellomir/quotes");
}

QString QuoteFile::programPath()
{
    return runtime::ProgramFolder::resolve(QStringLiteral("quotes.txt"));
}
