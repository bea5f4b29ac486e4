// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The desktop notifications go through a library of their own in the
// program's folder, loaded only when a notification is to be shown, so that
// no other mode loads Qt's D-Bus module.
namespace cli::NotifyLibrary {

// Loads the library and shows one notification (cli/notify/NotifyEntry.h).
// Throws runtime::Failure naming the library when it cannot be loaded, and
// saying why when no notification service took it.
void show(const QString &summary, const QString &body, int urgency);

// The notification service's urgency of a notification that asks for no
// more heed than others.
constexpr int normal = 1;

} // namespace cli::NotifyLibrary
