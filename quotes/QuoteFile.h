// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Which quote file a pick reads. An installed program's folder belongs to
// the package, which an upgrade overwrites and only root may edit, so a
// user keeps quotations of their own in their data folder.
class QuoteFile
{
public:
    // The file chosen on the command line; else the user's own file when it
    // exists; else quotes.txt in the program's folder. Asked at every pick,
    // as every pick opens the file anew: a user file made while the window
    // is open counts from the next New Quote on.
    static QString path();

    // $XDG_DATA_HOME/Tellomir/quotes.txt, by default
    // ~/.local/share/Tellomir/quotes.txt.
    static QString userPath();

    // quotes.txt in the program's folder: the sample that comes with it.
    static QString programPath();

    // The file given with --quotes, already resolved; empty text goes back
    // to the lookup above.
    static void choose(const QString &path);
};
