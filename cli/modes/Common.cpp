// SPDX-License-Identifier: GPL-3.0-or-later
#include "Common.h"

#include "quotes/QuoteSources.h"
#include "runtime/Failure.h"
#include "runtime/FileIdentity.h"
#include "runtime/Paths.h"
#include "runtime/Random.h"
#include "runtime/SettingsStore.h"
#include "runtime/Translations.h"

namespace cli {

// Draws one quotation for a mode and, on request, finds the name of the file it came from; a
// second function stops a mode whose settings file cannot be used. The place of the pick is asked
// for only when path is given, which spares other callers the listing of the sources.
Quote pick(const QuoteSources &sources, QString *path)
{
    runtime::Random random;
    QuotePlace place;
    const Quote quote = QuotePicker::pick(sources, random, {}, path ? &place : nullptr);
    if (path) {
        // The pick knows its file by identity, which a listing of the
        // sources turns back into the name they reach it by.
        for (const QuoteSources::File &file : sources.files()) {
            const std::optional<runtime::FileIdentity> identity = runtime::FileIdentity::of(file.path);
            // Inode numbers are unique only within one device, so both must match. A file without
            // an identity is passed over.
            if (identity && identity->device == place.device && identity->inode == place.inode) {
                *path = file.path;
                // The first name wins when several lead to the same file; when none matches, path
                // keeps what it held.
                break;
            }
        }
    }
    return quote;
}

void requireReadable(const runtime::SettingsStore &store)
{
    const QString unreadable = store.unreadableReason();
    if (!unreadable.isEmpty()) {
        throw runtime::Failure(translate("CommandLine", "Cannot read settings file %1: %2")
                                   .arg(runtime::nativePath(store.fileName()), unreadable));
    }
    // Tested after the unreadable case, so that a file that could not be read is reported with
    // that reason.
    if (store.holdsOtherText()) {
        throw runtime::Failure(
            translate("CommandLine", "Cannot use settings file %1: it holds lines that are no settings; correct them, "
                                     "or remove the file to start from the defaults")
                .arg(runtime::nativePath(store.fileName())));
    }
}

} // namespace cli
