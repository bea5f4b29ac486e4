// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/Quote.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What the signature operations read from the setup dialog at the moment
// they run: the value of its check box and the texts of its two path boxes,
// as they stand. A relative path names a file in the program's folder.
struct SignatureSettings
{
    int enable = 0; // the check box value; anything but 0 is ticked
    QString basePath;
    QString livePath;
};

// A file that no signature may write, as its caller knows it: the quote
// files, the program's own files, the settings. A path that names a folder
// stands for every file under it. Refused also before it exists, since a
// signature written there would be read as that file from then on.
struct FileInUse
{
    // "the quote file", for the message: as written, in the context
    // ProgramFiles of the catalogues, looked up only for a message, so that
    // a signature that breaks no rule looks up no text.
    const char *what = nullptr;
    QString path;
    // One of the program's own files (its program, catalogues, cache and
    // memory), which no signature reads as its base file either.
    bool ownFile = false;
};
using FilesInUse = QList<FileInUse>;

// What the checks at the setup dialog's OK came to.
struct SignatureCheck
{
    // The warnings to show, in this order; each is followed by unticking
    // the check box once it is dismissed.
    QStringList warnings;
    // The check box value after the checks: 0 once a warning was given,
    // else the value it had. The settings save stores this value.
    int enable = 0;
    // Whether the live file was given back its plain signature.
    bool restored = false;
};

// The base signature file is the user's signature; the live signature file
// is the one the e-mail program reads. The live file is either plain, a copy
// of the base file, or signed: a copy of the base file, then one quote text
// and a line break.
namespace SignatureFiles {
// The main window's OK: when the box is ticked, signs the live file
// with the quote text, whose bytes go in exactly as read from the quote
// file. Reads nothing and writes nothing when it is not. Throws
// runtime::Failure when the base file cannot be read, when the live file
// cannot be replaced, or when the live file is no file to sign: the base
// file, one of inUse, or anything but a regular file. The live file then
// keeps its old contents. quoteText: the bytes that follow the base
// file, the quote text and its line break (Quote::forSignature()); after
// a base whose last line has no line break, a line break comes first.
void update(const SignatureSettings &settings, const QByteArray &quoteText, const FilesInUse &inUse);
// The same with the quotation in the base file's form
// (Quote::forSignature(baseHead)). A CR LF base is copied as its bytes;
// any other is written in UTF-8 without a byte order mark, decoded as
// quotations are, so that the live file has one encoding; an ASCII or
// UTF-8 base without a mark is copied as its bytes too.
void update(const SignatureSettings &settings, const Quote &quote, const FilesInUse &inUse);

// Throws runtime::Failure naming the file when the base file is one of
// the program's own files among inUse: its bytes are no signature.
void refuseOwnBase(const QString &basePath, const FilesInUse &inUse);

// The setup dialog's OK, after the colour and font are applied: looks
// up both files. With the box ticked, a missing file gives a warning and
// unticks the box. With it unticked in a run that began enabled
// (enabledAtStart) and both files found, restores the plain signature. A
// path is found only where a regular file has exactly that name.
// Throws runtime::Failure when the restore fails or is refused as the
// update is; the settings must then not be saved.
SignatureCheck checkAndRestore(const SignatureSettings &settings, bool enabledAtStart, const FilesInUse &inUse);
} // namespace SignatureFiles
