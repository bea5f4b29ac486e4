// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/QuoteKind.h"
#include "runtime/FileIdentity.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace runtime {
class ByteFile;
} // namespace runtime

// How a pick chooses among the quotations: the rule, the limits on what it
// may show, and whether it keeps away from the recent picks. The command
// line sets it once; it travels with the sources to every mode and the
// window.
struct PickOptions
{
    enum class Rule {
        ByKind, // even for collections, paragraphs and LF quote files, by bytes for the quote format
        Even,   // every quotation the same chance
        Bytes,  // a random byte, and the quotation after the next separator
    };
    Rule rule = Rule::ByKind;
    // The most lines, and the most characters, of a quotation shown, as
    // --print gives it; 0 for no limit.
    int maxLines = 0;
    int maxChars = 0;
    // fortune's length classes (-s, -l, -n): short quotations are those
    // whose QuotePicker::fortuneLength() is at most lengthBoundary, long
    // ones the rest.
    enum class Length { Any, Short, Long };
    Length length = Length::Any;
    qint64 lengthBoundary = 160;
    // Picks may repeat the recent ones: the memory of recent picks is
    // neither read nor written.
    bool repeats = false;

    // The rule that picks from a file of kind.
    Rule ruleFor(QuoteKind::Kind kind) const;
    // Whether some quotations may not be shown: a limit or a length class.
    bool limited() const { return maxLines > 0 || maxChars > 0 || length != Length::Any; }
};

// Where the picks come from: the quote files and folders chosen once at
// start-up, each with the share of the picks it gets, and the pick's
// options. Every pick lists the files anew, so a file added to a folder,
// changed or removed counts from the next pick on.
//
// A folder stands for the quote files directly in it, in byte order of
// their names: not those in its subfolders, not the names that fortune
// leaves out (leftOutOfFolders()), and not what is no text (a NUL byte in
// its first 8 KiB, as git tells binary files) or no regular file. Where any
// file of the folder has fortune's index beside it (FILE.dat), only the
// files with one count, as fortune reads them: Debian's packages of
// collections give an index only to those the administrator chose. A file
// reached twice, by two names or through a link, counts once.
//
// Shares, as fortune gives them: a source may have a percentage of the
// picks; the rest is spread over the sources that name none by their
// numbers of quotations, or, with even shares, the same for each of them.
// Inside a folder its files share its part the same way. A file that two
// sources with shares reach counts once in each, with each one's share.
// Without any percentage or even shares, every quotation of every source
// is one pool. The memory of recent picks keeps repeats away inside each
// file's share, never by moving shares.
class QuoteSources
{
public:
    struct Source
    {
        QString path;
        std::optional<double> percent;
    };

    struct File
    {
        QString path;
        qint64 size = 0;
        // The index of the source that reaches it.
        int source = 0;
        // Its kind, from its first bytes when it was listed.
        QuoteKind::Kind kind = QuoteKind::QuoteFormat;
        // What told this version of it when it was listed.
        runtime::FileStamp stamp;
        // The file as it was listed, kept open for the pick where the
        // files are few (keptOpen); else none.
        std::shared_ptr<runtime::ByteFile> opened = nullptr;
    };

    static constexpr qsizetype keptOpen = 8;

    QuoteSources() = default;
    // sources: absolute paths of files and folders, each with its share.
    // fileOnly: the one path is the usual quote file, read as a file even
    // where a folder stands at its name.
    QuoteSources(QList<Source> sources, PickOptions options, bool evenShares = false, bool fileOnly = false);

    // Whether a folder's file of this name is left out whatever it holds,
    // as fortune leaves it out: hidden names (beginning with "."), and
    // names ending in one of fortune's endings of what is no collection:
    // .dat .u8 .pos .c .h .p .i .f .pas .ftn .sml.
    static bool leftOutOfFolders(const QString &name);

    // The usual quote file (UsualQuoteFile::usualSource()).
    static QuoteSources usual(int maxLines = 0);
    static QuoteSources usual(PickOptions options);

    const QStringList &paths() const { return m_paths; }
    const QList<Source> &sources() const { return m_sources; }
    const PickOptions &options() const { return m_options; }
    void setOptions(const PickOptions &options) { m_options = options; }
    int maxLines() const { return m_options.maxLines; }
    bool evenShares() const { return m_evenShares; }
    bool isEmpty() const { return m_paths.isEmpty(); }
    bool fileOnly() const { return m_fileOnly; }
    // Whether any source has a share of its own: a percentage, or even
    // shares. Without, the sources are one pool.
    bool hasShares() const;

    // What is wrong with the percentages, as a command line says it, or
    // empty text: more than 100 in all, a percentage below 0 or above 100,
    // a total below 100 with no source left to take the rest, or 100 with
    // sources left that would get nothing.
    QString shareProblem() const;

    // The quote files that the sources reach now. A file named by itself
    // must be a readable text file. Every file that a folder holds must be
    // readable, as a named one must: one that cannot be read stops the pick
    // with an error naming it rather than quietly changing every other
    // file's share. Throws runtime::Failure for such a file, for a folder
    // that cannot be read, and for a folder that holds no quote file.
    QList<File> files() const;

    // The share of the picks each of files gets, in percent, in the same
    // order: for sources with shares (hasShares()). quotations tells how
    // many quotations a file holds; it is asked only where the shares
    // depend on it.
    QList<double> fileShares(const QList<File> &files, const std::function<qint64(const File &)> &quotations) const;

    // The shares for a listing such as fortune's -f: each source with its
    // percentage and its number of quotations, and a folder's files below
    // it. Without shares of their own, the sources' parts follow the pool:
    // quotations (or bytes, where every file is picked by bytes).
    struct Share
    {
        QString path;
        double percent = 0;
        qint64 quotations = 0;
        bool folder = false;
        QList<Share> files;
    };
    QList<Share> shares() const;

    // Every regular file that the sources reach, whatever it holds: the
    // files that no signature may overwrite. Never throws.
    QStringList everyFile() const;

    // The sources as a message names them.
    QString named() const;

private:
    bool isFolder(const QString &path) const;

    QStringList m_paths;
    QList<Source> m_sources;
    PickOptions m_options;
    bool m_evenShares = false;
    bool m_fileOnly = false;
};
