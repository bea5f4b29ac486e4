// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sign.h"

#include "Common.h"
#include "UserPaths.h"
#include "OwnFiles.h"
#include "Paths.h"
#include "SettingsStore.h"
#include "SignatureFiles.h"
#include "StoredSettings.h"

namespace cli {

int sign(const SignOptions &options)
{
    return guarded([&options] {
        runtime::SettingsStore store;
        requireReadable(store);
        const qint16 enable = StoredSettings::sigQuotes(store);
        // A timer runs this unseen, so a run that signs nothing says why
        // where its journal shows it.
        if (enable == 0) {
            const QString file = runtime::nativePath(store.fileName());
            errorLine(runtime::exists(store.fileName())
                          ? tr("Auto Signature quotes is off in %1; nothing signed. Enable it in the window's Setup.")
                                .arg(file)
                          : tr("Auto Signature quotes is off: no settings file %1 yet; nothing signed. Enable it in "
                               "the window's Setup.")
                                .arg(file));
            return;
        }
        const SignatureSettings settings{enable, store.get(StoredSettings::BaseFile, StoredSettings::defaultBaseFile),
                                         store.get(StoredSettings::SigFile, StoredSettings::defaultSigFile)};
        const Quote quote = pick(options.sources);
        SignatureFiles::update(settings, quote.forSignature(), OwnFiles::inUse(options.sources));
    });
}

} // namespace cli
