// SPDX-License-Identifier: GPL-3.0-or-later
#include "Notify.h"

#include "cli/NotifyLibrary.h"
#include "cli/modes/Common.h"
#include "quotes/MailText.h"
#include "runtime/TextCodec.h"
#include "runtime/Translations.h"

namespace cli {

int notify(const NotifyOptions &options)
{
    return guarded([&options] {
        // The text --print gives, without the terminal's control codes and
        // the final line break, which a notification shows as they are.
        QString body = runtime::withoutControlCodes(QString::fromUtf8(MailText::quotation(pick(options.sources))));
        while (body.endsWith(QLatin1Char('\n')))
            body.chop(1);
        NotifyLibrary::show(QStringLiteral("Tellomir"), body, NotifyLibrary::normal);
    });
}

void notifyFailure(const QString &message)
{
    guarded([&message] {
        NotifyLibrary::show(translate("CommandLine", "Tellomir could not update your e-mail signature"), message,
                            NotifyLibrary::normal);
    });
}

} // namespace cli
