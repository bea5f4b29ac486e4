// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace cli {

// Where fortune keeps its collections, /usr/share/games/fortunes, in which
// a name on the command line is looked up as fortune looks it up.
namespace FortuneFolder {

QString path();
// Its folder of offensive collections, path()/off.
QString offensivePath();
// Tests point the lookup at a folder of their own; an empty path restores
// the real one.
void setOverride(const QString &path);

} // namespace FortuneFolder

// Which of fortune's collections a name stands for, as fortune's -o and -a
// choose them.
enum class Offensive {
    Usual, // the collection, else the offensive one of that name
    Only,  // the offensive one (-o): the name under fortune's off/ folder
    Both,  // both (-a)
};

// What a source named on the command line stands for.
struct NamedSource
{
    // The files and folders, one or, with Offensive::Both, two; empty for a
    // name found nowhere.
    QStringList paths;
    // For a name found nowhere: every place it was looked for, in order.
    QStringList searched;
};

// The word that stands for the whole of fortune's folder, as in
// "fortune 70% all 30% computers".
constexpr char allCollections[] = "all";

// The file or folder that a source named on the command line stands for.
// A path of its own ("/...", "./...", "../...", "~/...") is taken as it is,
// found or not. Any other name is taken relative to the working folder
// where something is there; else it is looked up in fortune's folder (a
// name with a "/", such as de/zitate, as a bare one), then in its off/
// folder, or as offensive asks. The word "all" is fortune's whole folder
// (with Offensive::Only its off/ folder, with Offensive::Both both).
NamedSource lookUpSource(const QString &given, Offensive offensive = Offensive::Usual);

} // namespace cli
