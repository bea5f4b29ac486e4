// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuoteSources.h"

#include "QuoteFile.h"
#include "QuoteKind.h"
#include "ByteFile.h"
#include "Failure.h"
#include "FileIdentity.h"
#include "Folders.h"
#include "Paths.h"

#include <QCoreApplication>

#include <utility>

namespace {

// The texts of this file, in their context in the catalogues, which lupdate
// finds as the program looks them up.
struct Text
{
    Q_DECLARE_TR_FUNCTIONS(QuoteSources)
};

QString inFolder(const QString &folder, const QString &name)
{
    return folder.endsWith(QLatin1Char('/')) ? folder + name : folder + QLatin1Char('/') + name;
}

bool isText(runtime::ByteFile &file)
{
    return QuoteKind::isText(file.readExactly(0, qMin(file.size(), QuoteKind::textCheckLength)));
}

class Listing
{
public:
    // Adds the file unless it is already listed; returns whether it is a
    // quote file, listed now or before.
    bool add(const QString &path, bool named)
    {
        runtime::ByteFile file(path);
        if (!isText(file)) {
            if (!named)
                return false;
            // fortune's index beside a collection is the likeliest slip.
            if (path.endsWith(QLatin1String(".dat"))) {
                throw runtime::Failure(Text::tr("Cannot pick from %1: it is an index file of fortune's, not a quote "
                                                "file; name the collection beside it")
                                           .arg(runtime::nativePath(path)));
            }
            QuoteKind::refuseNoText(path);
        }
        const runtime::FileIdentity identity = file.identity();
        if (!m_identities.contains(identity)) {
            m_identities << identity;
            m_files << QuoteSources::File{path, file.size()};
        }
        return true;
    }

    void addFolder(const QString &folder)
    {
        bool any = false;
        for (const QString &name : runtime::folderEntries(folder)) {
            if (name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1String(".dat")))
                continue;
            const QString path = inFolder(folder, name);
            const runtime::PathKind kind = runtime::pathKind(path);
            // A link that leads nowhere is opened, and so reported.
            if (kind == runtime::PathKind::Folder || kind == runtime::PathKind::Other)
                continue;
            any = add(path, false) || any;
        }
        if (!any)
            throw runtime::Failure(Text::tr("The folder %1 holds no quote file").arg(runtime::nativePath(folder)));
    }

    QList<QuoteSources::File> take() { return std::move(m_files); }

private:
    QList<runtime::FileIdentity> m_identities;
    QList<QuoteSources::File> m_files;
};

} // namespace

QuoteSources::QuoteSources(QStringList paths, int maxLines, bool fileOnly)
    : m_paths(std::move(paths))
    , m_maxLines(maxLines)
    , m_fileOnly(fileOnly)
{
}

QuoteSources QuoteSources::usual(int maxLines)
{
    const QString source = QuoteFile::usualSource();
    return QuoteSources({source}, maxLines, source != QuoteFile::userFolderPath());
}

QList<QuoteSources::File> QuoteSources::files() const
{
    Listing listing;
    for (const QString &path : m_paths) {
        try {
            if (!m_fileOnly && runtime::pathKind(path) == runtime::PathKind::Folder)
                listing.addFolder(path);
            else
                listing.add(path, true);
        } catch (const runtime::Failure &failure) {
            throw runtime::Failure(failure.message() + QuoteFile::nextStep(path));
        }
    }
    return listing.take();
}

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
