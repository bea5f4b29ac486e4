// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace cli {

// Where fortune keeps its collections, /usr/share/games/fortunes, in which
// a bare name on the command line is looked up as fortune looks it up.
namespace FortuneFolder {

QString path();
// Tests point the lookup at a folder of their own; an empty path restores
// the real one.
void setOverride(const QString &path);

} // namespace FortuneFolder

// The file or folder that a source named on the command line stands for:
// the name relative to the working folder (or the home folder, for "~/");
// else, for a bare name that is nothing there, the collection of that name
// in fortune's folder, then in its off/ folder. A name found nowhere is
// taken relative to the working folder, so that the failure names it there.
QString lookUpSource(const QString &given);

} // namespace cli
