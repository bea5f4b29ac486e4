// SPDX-License-Identifier: GPL-3.0-or-later
#include "Signature.h"

#include "cli/modes/Common.h"
#include "runtime/ByteFile.h"
#include "runtime/Paths.h"
#include "runtime/SettingsStore.h"
#include "runtime/StandardOutput.h"
#include "runtime/TextCodec.h"
#include "runtime/Translations.h"
#include "settings/StoredSettings.h"
#include "signature/ProgramFiles.h"
#include "signature/SignatureFiles.h"
#include "signature/SignaturePaths.h"

namespace cli {

namespace {

// Hands each piece of the file from offset on to work in turn, so that no
// whole copy of a large base file is held in memory.
template <typename Work>
void forEachPiece(runtime::ByteFile &file, qint64 offset, Work &&work)
{
    constexpr qint64 piece = 1024 * 1024;
    for (qint64 done = offset; done < file.size(); done += piece)
        work(file.readExactly(done, qMin(piece, file.size() - done)));
}

// The base file named by the stored Base File; empty when there is no base
// file at all.
QString storedBasePath()
{
    runtime::SettingsStore store;
    requireReadable(store);
    return SignaturePaths::commandBase(StoredSettings::read(store, {StoredSettings::BaseFile}).baseFile);
}

} // namespace

// The base file is read through (up to MailText::baseEncodingLength
// bytes, as every signature is) and the quotation picked before the first
// byte goes out: a failure prints nothing on stdout, so a mail program
// never takes half a signature.
//
// With no base file at all, as for a new user who has written none yet, the
// signature is the quotation alone: a mail program that adds its own "-- "
// line would otherwise send it with nothing under it.
int signature(const SignatureOptions &options)
{
    return guarded([&options] {
        const QString basePath = options.basePath.isEmpty() ? storedBasePath() : options.basePath;
        if (basePath.isEmpty()) {
            const Quote quote = pick(options.sources);
            runtime::StandardError::writeMessage(
                translate("CommandLine",
                          "No base signature file: %1 does not exist and no Base File is set; the signature is the "
                          "quotation alone. Write your signature to %1, or name a base file in the window's Setup or "
                          "with --base FILE.")
                    .arg(runtime::nativePath(SignaturePaths::usualBase())));
            runtime::StandardOutput::write(MailText::signatureQuotation(quote, options.dashes));
            return;
        }
        SignatureFiles::refuseOwnBase(basePath, ProgramFiles::own());
        runtime::ByteFile base(basePath);
        // Its encoding is told from the bytes held; the rest of a larger
        // base goes out as it is read, in one pass, as cat would copy it.
        const QByteArray held = base.readExactly(0, qMin(base.size(), MailText::baseEncodingLength));
        runtime::Utf8Check check;
        check.add(held);
        const bool utf8 = held.size() == base.size() ? check.valid() : check.validSoFar();
        const Quote quote = pick(options.sources);
        SignatureText text(utf8, options.dashes,
                           utf8 ? QByteArray()
                                : runtime::detectEncoding(
                                    QByteArrayView(held).first(qMin<qsizetype>(held.size(), QuoteKind::headLength))));
        runtime::StandardOutput::write(text.base(held));
        forEachPiece(base, held.size(),
                     [&text](const QByteArray &piece) { runtime::StandardOutput::write(text.base(piece)); });
        runtime::StandardOutput::write(text.end(quote));
    });
}

} // namespace cli
