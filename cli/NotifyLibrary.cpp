// SPDX-License-Identifier: GPL-3.0-or-later
#include "NotifyLibrary.h"

#include "cli/notify/NotifyEntry.h"

#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/ProgramFolder.h"

#include <QCoreApplication>

#include <dlfcn.h>

using runtime::Failure;
namespace ProgramFolder = runtime::ProgramFolder;

void cli::NotifyLibrary::show(const QString &summary, const QString &body, int urgency)
{
    const QString path = ProgramFolder::resolve(ProgramFolder::notifyLibrary());
    // Never unloaded, as the window library: Qt's D-Bus module keeps a
    // thread and statics until the program's exit handlers.
    void *library = ::dlopen(runtime::fileNameBytes(path).constData(), RTLD_NOW | RTLD_LOCAL);
    using Entry = decltype(&tellomir_notify);
    const auto entry = library ? reinterpret_cast<Entry>(::dlsym(library, "tellomir_notify")) : nullptr;
    if (!entry) {
        const char *why = ::dlerror();
        throw Failure(QCoreApplication::translate("NotifyLibrary", "Cannot load the notification library %1: %2")
                          .arg(runtime::nativePath(path), QString::fromLocal8Bit(why ? why : "")));
    }
    QString problem;
    if (!entry(summary, body, urgency, &problem))
        throw Failure(problem);
}
