// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QString;

// The contract between the command line and the notification library
// notify/tellomir-notify.so: the library's only exported symbol, which the
// command line resolves by this name and calls to show a desktop
// notification. The library alone links Qt's D-Bus module, so that no other
// mode loads it.
//
// Shows summary and body, plain text, as one notification of the desktop's
// notification service (org.freedesktop.Notifications on the session bus),
// with the program's icon; urgency is the service's 0 (low), 1 (normal) or
// 2 (critical). Returns whether the service took it; else problem gets
// why, in the user's language. The name is unmangled so that the loader can
// look it up by a plain string.
extern "C" bool tellomir_notify(const QString &summary, const QString &body, int urgency, QString *problem);
