// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotifyLibrary.h"

#include "cli/OwnLibrary.h"
#include "cli/notify/NotifyEntry.h"
#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/ProgramFolder.h"
#include "runtime/Translations.h"

using runtime::Failure;
using runtime::Translations::translate;
namespace ProgramFolder = runtime::ProgramFolder;

// Resolves the library's path, looks up its entry function by name and calls it. Both ways to fail
// end in a thrown Failure: no entry found, or an entry that returns false with its reason in
// problem.
void cli::NotifyLibrary::show(const QString &summary, const QString &body, int urgency)
{
    const QString path = ProgramFolder::resolve(ProgramFolder::notifyLibrary());
    QString why;
    using Entry = decltype(&tellomir_notify);
    // The lookup gives back an untyped address, so the library must be built with the very
    // signature that NotifyEntry.h declares.
    const auto entry = reinterpret_cast<Entry>(OwnLibrary::entry(path, "tellomir_notify", &why));
    if (!entry) {
        throw Failure(translate("NotifyLibrary", "Cannot load the notification library %1: %2")
                          .arg(runtime::nativePath(path), why));
    }
    QString problem;
    if (!entry(summary, body, urgency, &problem))
        throw Failure(problem);
}
