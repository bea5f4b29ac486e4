// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// A fixture in tests/fixtures of the source tree. "fortunes" is a folder of
// collections in fortune's own form (fortunes, riddles), each beside the
// index that strfile made of it (.dat) and a link to it (.u8), with a
// subfolder de/ of the same: as Debian lays its fortune packages out.
QString fixturePath(const QString &name);

// The regular files of the installed Debian package that lie directly in
// folder, as dpkg-query -L lists them, without fortune's .dat indexes, in
// byte order; none where the package is not installed. Not what the folder
// holds: other packages add their files to it.
QStringList packageFiles(const QString &package, const QString &folder);
