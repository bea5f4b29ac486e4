// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "SignatureFiles.h"

class QuoteSources;

#include <QString>

// The files the program consists of, in its own folder, and the files it
// relies on elsewhere. Both faces hand the same list to the signature code,
// so that the window's OK, its restore and --sign refuse the same files.
class OwnFiles
{
public:
    // The window library, relative to the program's folder. It lies in a
    // folder of its own: packaging tools take a shared library directly in
    // lib/<program>/ for a system library and have the package run
    // ldconfig for it.
    static QString windowLibrary();

    // Every quote file and folder a pick may read (the sources in use
    // first, then the usual ones), the program's own file, its window
    // folder, the settings file and the lock beside it.
    static FilesInUse inUse(const QuoteSources &sources);
};
