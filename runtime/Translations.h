// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace runtime {

// The program's texts in the user's language: the catalogue for the
// language that the locale names (LANGUAGE, LC_ALL, LC_MESSAGES, LANG), from
// the program's folder, and Qt's own for the texts of its parts. Where the
// language has no catalogue (English, the C locale) every text stays as
// written. Nothing here ever fails: a catalogue that cannot be read leaves
// the texts as written.
namespace Translations {

// Installs the catalogues in the running application object, which must
// exist; again for each application object a process makes. They are read
// when the first text is looked up, not before.
void install();

// A text in the user's language: as QCoreApplication::translate() gives
// it, once the command line's application object is made for it
// (Application::ensure()); where none is awaited and none exists yet, as
// the window library's start needs it, from the program's catalogue. errno
// stays as it was.
QString translate(const char *context, const char *text, const char *disambiguation = nullptr, int n = -1);

// The folder of the program's catalogues.
QString folder();

} // namespace Translations

} // namespace runtime
