// SPDX-License-Identifier: GPL-3.0-or-later
#include "Common.h"

#include "Failure.h"
#include "Paths.h"
#include "QuoteSources.h"
#include "Random.h"
#include "SettingsStore.h"
#include "StandardError.h"

#include <QCoreApplication>

namespace cli {

QString tr(const char *text)
{
    return QCoreApplication::translate("CommandLine", text);
}

void errorLine(const QString &message)
{
    runtime::StandardError::writeLine(QLatin1String("tellomir: ") + message);
}

Quote pick(const QuoteSources &sources)
{
    runtime::Random random;
    return QuotePicker::GetQuote(sources, random);
}

void requireReadable(const runtime::SettingsStore &store)
{
    const QString unreadable = store.unreadableReason();
    if (!unreadable.isEmpty()) {
        throw runtime::Failure(
            tr("Cannot read settings file %1: %2").arg(runtime::nativePath(store.fileName()), unreadable));
    }
}

} // namespace cli
