// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuoteSources.h"

#include "quotes/QuoteKind.h"
#include "quotes/UsualQuoteFile.h"
#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/FileIdentity.h"
#include "runtime/Folders.h"
#include "runtime/Paths.h"
#include "runtime/Translations.h"
#include "runtime/UserPaths.h"

#include "quotes/QuoteIndex.h"

#include <QSet>

#include <cmath>
#include <unordered_set>
#include <utility>

using runtime::Translations::translate;

namespace {

// Joins with exactly one slash: "/q" and "/q/" both give "/q/a" for the name "a", and the root
// folder gives "/a" rather than "//a".
QString inFolder(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

// Lets FileIdentity be the key of an unordered set. Equality still decides what is a duplicate, so
// two identities with one hash cost time but never lose a file.
struct IdentityHash
{
    size_t operator()(const runtime::FileIdentity &identity) const
    {
        // The shift keeps equal device and inode numbers from cancelling out: where std::hash
        // gives back the number itself, 5 and 5 make 5 ^ 10 = 15 instead of 0.
        return std::hash<quint64>()(identity.inode) ^ (std::hash<quint64>()(identity.device) << 1);
    }
};

class Listing
{
public:
    // The files listed from here on come from the source of that index.
    // apart: each source lists its own files, though another has listed
    // them, as a source with a share of its own does.
    void setSource(int source, bool apart)
    {
        m_source = source;
        if (apart)
            m_identities.clear();
    }

    // Adds the file unless it is already listed; returns whether it is a
    // quote file, listed now or before.
    bool add(const QString &path, bool named)
    {
        auto opened = std::make_shared<runtime::ByteFile>(path);
        runtime::ByteFile &file = *opened;
        // A sound cache entry keeps the kind of a text file as it is now;
        // else its head tells both whether it is text and its kind.
        const std::optional<QuoteKind::Kind> known = QuoteIndex::knownKind(file);
        QByteArray head;
        if (!known) {
            head = file.readExactly(0, qMin(file.size(), QuoteKind::headLength));
            if (!QuoteKind::isText(head)) {
                if (!named)
                    return false;
                // fortune's index beside a collection is the likeliest slip.
                if (path.endsWith(QLatin1String(".dat"))) {
                    throw runtime::Failure(translate("QuoteSources",
                                                     "Cannot pick from %1: it is an index file of fortune's, not a "
                                                     "quote file; name the collection beside it")
                                               .arg(runtime::nativePath(path)));
                }
                QuoteKind::refuseNoText(path);
            }
        }
        // A set, so that a folder of thousands of files is listed in
        // step with its files rather than with their square.
        if (m_identities.insert(file.identity()).second) {
            m_files << QuoteSources::File{path,
                                          file.size(),
                                          m_source,
                                          known ? *known : QuoteKind::of(file, head),
                                          file.stampAtOpen(),
                                          m_files.size() < QuoteSources::keptOpen ? opened : nullptr};
        }
        return true;
    }

    void addFolder(const QString &folder)
    {
        bool any = false;
        QStringList names;
        for (const QString &name : runtime::folderEntries(folder)) {
            if (!QuoteSources::leftOutOfFolders(name))
                names << name;
        }
        // Where fortune's index files mark some of the collections (Debian
        // links in those the administrator chose), only those count.
        QSet<QString> indexed;
        for (const QString &name : std::as_const(names)) {
            if (runtime::exists(inFolder(folder, name + QLatin1String(".dat"))))
                indexed.insert(name);
        }
        for (const QString &name : std::as_const(names)) {
            if (!indexed.isEmpty() && !indexed.contains(name))
                continue;
            const QString path = inFolder(folder, name);
            const runtime::PathKind kind = runtime::pathKind(path);
            // A link that leads nowhere is opened, and so reported.
            if (kind == runtime::PathKind::Folder || kind == runtime::PathKind::Other)
                continue;
            any = add(path, false) || any;
        }
        if (!any)
            throw runtime::Failure(
                translate("QuoteSources", "The folder %1 holds no quote file").arg(runtime::nativePath(folder)));
    }

    QList<QuoteSources::File> take()
    {
        // Many files are opened again one at a time, as the pick needs them.
        if (m_files.size() > QuoteSources::keptOpen) {
            for (QuoteSources::File &file : m_files)
                file.opened.reset();
        }
        return std::move(m_files);
    }

private:
    std::unordered_set<runtime::FileIdentity, IdentityHash> m_identities;
    QList<QuoteSources::File> m_files;
    int m_source = 0;
};

} // namespace

bool QuoteSources::leftOutOfFolders(const QString &name)
{
    // fortune's endings of what is no collection: its own index and
    // position files, sources of programs, and the ".u8" twins.
    static const QSet<QString> endings{QStringLiteral("dat"), QStringLiteral("u8"), QStringLiteral("pos"),
                                       QStringLiteral("c"),   QStringLiteral("h"),  QStringLiteral("p"),
                                       QStringLiteral("i"),   QStringLiteral("f"),  QStringLiteral("pas"),
                                       QStringLiteral("ftn"), QStringLiteral("sml")};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return name.startsWith(QLatin1Char('.')) || (dot >= 0 && endings.contains(name.mid(dot + 1)));
}

PickOptions::Rule PickOptions::ruleFor(QuoteKind::Kind kind) const
{
    if (rule != Rule::ByKind)
        return rule;
    switch (kind) {
    case QuoteKind::QuoteFormat:
        // The program's own files, whose shares and window rely on it.
        return Rule::Bytes;
    case QuoteKind::LineFeedQuotes:
    case QuoteKind::Collection:
    case QuoteKind::CrLfCollection:
    case QuoteKind::Paragraphs:
    case QuoteKind::CrLfParagraphs:
        return Rule::Even;
    }
    return Rule::Bytes;
}

QuoteSources::QuoteSources(QList<Source> sources, PickOptions options, bool evenShares, bool fileOnly)
    : m_sources(std::move(sources))
    , m_options(options)
    , m_evenShares(evenShares)
    , m_fileOnly(fileOnly)
{
    for (const Source &source : std::as_const(m_sources))
        m_paths << source.path;
}

QuoteSources QuoteSources::usual(int maxLines)
{
    PickOptions options;
    options.maxLines = maxLines;
    return usual(options);
}

QuoteSources QuoteSources::usual(PickOptions options)
{
    const QString source = UsualQuoteFile::usualSource();
    return QuoteSources({Source{source, std::nullopt}}, options, false, source != UsualQuoteFile::userFolderPath());
}

bool QuoteSources::hasShares() const
{
    if (m_evenShares)
        return true;
    for (const Source &source : m_sources) {
        // Tests whether a percentage was given, not its value: a source at 0% counts as having a
        // share.
        if (source.percent)
            return true;
    }
    return false;
}

QString QuoteSources::shareProblem() const
{
    double total = 0;
    const Source *left = nullptr;
    bool any = false;
    for (const Source &source : m_sources) {
        if (!source.percent) {
            if (!left)
                left = &source;
            continue;
        }
        any = true;
        if (!(*source.percent >= 0 && *source.percent <= 100))
            return translate("QuoteSources", "The share %1% of %2 is not from 0% to 100%")
                .arg(*source.percent)
                .arg(runtime::nativePath(source.path));
        total += *source.percent;
    }
    if (!any)
        return QString();
    // Percentages such as 33.3 three times make 99.9, which is meant as all.
    constexpr double slack = 1e-6;
    if (total > 100 + slack)
        return translate("QuoteSources", "The shares add up to %1%, more than 100%").arg(total);
    if (total < 100 - slack && !left)
        return translate("QuoteSources", "The shares add up to %1%, not 100%, and no source is left to take the rest")
            .arg(total);
    if (total >= 100 - slack && left)
        return translate("QuoteSources", "The shares add up to 100%, leaving nothing for %1")
            .arg(runtime::nativePath(left->path));
    return QString();
}

bool QuoteSources::isFolder(const QString &path) const
{
    return !m_fileOnly && runtime::pathKind(path) == runtime::PathKind::Folder;
}

QList<QuoteSources::File> QuoteSources::files() const
{
    Listing listing;
    // With shares, a file that two sources reach has the share of each, as
    // fortune gives it: `30% a 30% b 40% a` gives a 70%.
    const bool shared = hasShares();
    for (int source = 0; source < m_sources.size(); ++source) {
        const QString &path = m_sources.at(source).path;
        listing.setSource(source, shared);
        try {
            if (isFolder(path))
                listing.addFolder(path);
            else
                listing.add(path, true);
        } catch (const runtime::Failure &failure) {
            throw UsualQuoteFile::withNextStep(failure, path);
        }
    }
    return listing.take();
}

// Returns percentages in the order of files. Say A has 30% and files of 10 and 20 quotations,
// while B and C have no percentage and hold 30 and 40: A's files get 10 and 20, and the other 70
// splits into 30 and 40.
QList<double> QuoteSources::fileShares(const QList<File> &files,
                                       const std::function<qint64(const File &)> &quotations) const
{
    // Each file's weight within what it shares: its quotations, or 1 with
    // even shares. Sources with a percentage share it among their own files;
    // the others share the rest among all of theirs.
    QList<double> weights;
    // One slot for each source and a last one, at rest, for the pool of sources without a
    // percentage.
    QList<double> sums(m_sources.size() + 1, 0.0);
    QList<int> counts(m_sources.size() + 1, 0);
    const int rest = int(m_sources.size());
    double fixed = 0;
    int unnamed = 0;
    for (const Source &source : m_sources) {
        if (source.percent)
            fixed += *source.percent;
        else
            ++unnamed;
    }
    const auto group = [&](const File &file) { return m_sources.at(file.source).percent ? file.source : rest; };
    for (const File &file : files) {
        // With even shares the callback is not called, so no quotations need counting.
        const double weight = m_evenShares ? 1.0 : double(quotations(file));
        weights << weight;
        sums[group(file)] += weight;
        ++counts[file.source];
    }
    QList<double> shares;
    for (qsizetype i = 0; i < files.size(); ++i) {
        const File &file = files.at(i);
        const Source &source = m_sources.at(file.source);
        double share = 0;
        if (source.percent) {
            // A source whose files hold no quotations gets 0, and its percentage is not passed on,
            // so the sum can stay below 100.
            share = sums[file.source] > 0 ? *source.percent * weights[i] / sums[file.source] : 0;
        } else if (m_evenShares) {
            // Neither divisor can be 0, since this file's own source is in both counts. With 40%
            // fixed and two sources left, one of three files gives each of them 60 / 2 / 3 = 10.
            share = (100 - fixed) / unnamed / counts[file.source];
        } else {
            share = sums[rest] > 0 ? (100 - fixed) * weights[i] / sums[rest] : 0;
        }
        shares << qMax(0.0, share);
    }
    return shares;
}

QList<QuoteSources::Share> QuoteSources::shares() const
{
    const QList<File> listed = files();
    QList<qint64> quotations;
    QList<double> weights;
    bool allByBytes = true;
    for (const File &file : listed) {
        runtime::ByteFile opened(file.path);
        // A single file picked by another rule turns the whole pool to counting quotations.
        allByBytes = allByBytes && m_options.ruleFor(file.kind) == PickOptions::Rule::Bytes;
        quotations << (opened.size() == 0 ? 0 : QuoteIndex(opened, file.kind).count());
    }
    QList<double> percents;
    if (hasShares()) {
        // Finds the index from the element's address. This works because fileShares() hands on
        // references into listed itself; a copy of the file would give a meaningless index.
        percents = fileShares(listed, [&](const File &file) { return quotations.at(&file - listed.constData()); });
    } else {
        // One pool: each file's part is its quotations, or its bytes where
        // every file is picked by bytes.
        double total = 0;
        for (qsizetype i = 0; i < listed.size(); ++i)
            total += allByBytes ? double(listed.at(i).size) : double(quotations.at(i));
        for (qsizetype i = 0; i < listed.size(); ++i) {
            const double part = allByBytes ? double(listed.at(i).size) : double(quotations.at(i));
            percents << (total > 0 ? 100 * part / total : 0);
        }
    }
    QList<Share> shares;
    for (int source = 0; source < m_sources.size(); ++source) {
        Share share{m_sources.at(source).path, 0, 0, isFolder(m_sources.at(source).path), {}};
        for (qsizetype i = 0; i < listed.size(); ++i) {
            // A source whose files were all listed under earlier ones still gets its entry, with 0
            // percent and no quotations.
            if (listed.at(i).source != source)
                continue;
            share.percent += percents.at(i);
            share.quotations += quotations.at(i);
            if (share.folder)
                share.files << Share{listed.at(i).path, percents.at(i), quotations.at(i), false, {}};
        }
        shares << share;
    }
    return shares;
}

// Wider than files(): nothing is opened or checked for text, hidden and .dat files are included,
// and duplicates stay. A path that is not a folder is kept even if nothing exists there.
QStringList QuoteSources::everyFile() const
{
    QStringList files;
    for (const QString &path : m_paths) {
        if (m_fileOnly || runtime::pathKind(path) != runtime::PathKind::Folder) {
            files << path;
            continue;
        }
        try {
            for (const QString &name : runtime::folderEntries(path)) {
                const QString file = inFolder(path, name);
                if (runtime::pathKind(file) == runtime::PathKind::File)
                    files << file;
            }
        } catch (const runtime::Failure &) {
            // A folder that cannot be read gives no file to guard.
        }
    }
    return files;
}

QString QuoteSources::named() const
{
    QStringList named;
    for (const QString &path : m_paths)
        named << runtime::nativePath(path);
    return named.join(QLatin1String(", "));
}
