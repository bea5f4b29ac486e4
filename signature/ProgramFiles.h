// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "signature/SignatureFiles.h"

class QuoteSources;

// The files the program consists of, in its own folder, and the files it
// relies on elsewhere. Both faces hand the same list to the signature code,
// so that the window's OK, its restore and --sign refuse the same files.
namespace ProgramFiles {

// Every quote file and folder a pick may read (the sources in use first,
// then the usual ones), the program's own file, its window and catalogue
// folders, its cache and state folders, the settings file and the lock
// beside it.
FilesInUse inUse(const QuoteSources &sources);
// The program's own among them: its program file, its window and catalogue
// folders, its cache and state folders, each marked FileInUse::ownFile.
FilesInUse own();

} // namespace ProgramFiles
