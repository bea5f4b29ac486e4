// SPDX-License-Identifier: GPL-3.0-or-later
#include "Sign.h"

#include "cli/modes/Common.h"
#include "runtime/Paths.h"
#include "runtime/SettingsStore.h"
#include "runtime/Translations.h"
#include "runtime/UserPaths.h"
#include "settings/StoredSettings.h"
#include "signature/ProgramFiles.h"
#include "signature/SignatureFiles.h"
#include "signature/SignaturePaths.h"

namespace cli {

// Everything runs inside guarded(), whose result is the exit status. The settings are read first,
// then the quotation is picked, and the update comes last, so an exception from an earlier step
// leaves SignatureFiles::update() uncalled.
int sign(const SignOptions &options)
{
    return guarded(options.failed, [&options] {
        runtime::SettingsStore store;
        // Must come before the read: both the choice to sign and the message that the feature is
        // off rest on what this store gives.
        requireReadable(store);
        const StoredValues stored =
            StoredSettings::read(store, {StoredSettings::SigQuotes, StoredSettings::BaseFile, StoredSettings::SigFile});
        // A timer runs this unseen, so a run that signs nothing says why
        // where its journal shows it.
        if (stored.sigQuotes == 0) {
            const QString file = runtime::nativePath(store.fileName());
            runtime::StandardError::writeMessage(
                runtime::exists(store.fileName())
                    ? translate("CommandLine",
                                "Auto Signature quotes is off in %1; nothing signed. Enable it in the window's Setup.")
                          .arg(file)
                    : translate("CommandLine",
                                "Auto Signature quotes is off: no settings file %1 yet; nothing signed. Enable it in "
                                "the window's Setup.")
                          .arg(file));
            // Leaves only the lambda, and normally, so guarded() cannot tell this run from one
            // that signed.
            return;
        }
        // sigQuotes is not 0 from here on; the base file goes in as stored, while the live file's
        // path first passes through commandLive().
        const SignatureSettings settings{stored.sigQuotes, stored.baseFile,
                                         SignaturePaths::commandLive(stored.sigFile)};
        const Quote quote = pick(options.sources);
        SignatureFiles::update(settings, quote, ProgramFiles::inUse(options.sources));
    });
}

} // namespace cli
