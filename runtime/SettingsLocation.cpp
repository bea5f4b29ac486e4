// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsLocation.h"

#include <QFileInfo>
#include <QSettings>

namespace runtime {

// QSettings reads its file as soon as it is made, and a FIFO under the
// settings file's name would hold it there for good. The organisation's own
// file, which the store reads besides its own anyway, tells where the
// store's file lies without reading that: in the folder of that name.
QString settingsFile()
{
    const QString organisationFile =
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tellomir")).fileName();
    const QFileInfo organisation(organisationFile);
    return organisation.path() + u'/' + organisation.completeBaseName() + QStringLiteral("/Tellomir.")
           + organisation.suffix();
}

} // namespace runtime
