// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecentPicks.h"

#include "runtime/KeptFiles.h"
#include "runtime/Paths.h"
#include "runtime/StandardError.h"

#include <QCoreApplication>
#include <QMutex>

namespace {

const QByteArray firstLine("Tellomir recent picks 1\n");
// Room for the picks kept, and a little more: a longer file is not the
// program's.
constexpr qint64 largest = 4096;

// One line on stderr in a run at most, however many picks find the memory
// bad.
void sayOnce(const QString &what)
{
    // Pickers on several threads share the one line a run says.
    static QMutex mutex;
    const QMutexLocker locker(&mutex);
    static QString saidOf;
    if (saidOf == RecentPicks::path())
        return;
    saidOf = RecentPicks::path();
    runtime::StandardError::writeLine(
        QCoreApplication::translate("RecentPicks", "The memory of recent picks %1 %2; picking as if there were none")
            .arg(runtime::nativePath(RecentPicks::path()), what));
}

QByteArray lineOf(const QuotePlace &place)
{
    return QByteArray::number(place.device) + ' ' + QByteArray::number(place.inode) + ' '
           + QByteArray::number(place.begin) + '\n';
}

} // namespace

QString RecentPicks::path()
{
    return runtime::stateFolder() + QLatin1String("/recent-picks");
}

namespace {

// The places kept, oldest first; none when the memory is missing or bad.
QList<QuotePlace> read()
{
    bool missing = false;
    const std::optional<QByteArray> bytes = runtime::readKeptFile(RecentPicks::path(), largest, &missing);
    if (!bytes) {
        if (!missing)
            sayOnce(QCoreApplication::translate("RecentPicks", "cannot be read"));
        return {};
    }
    QList<QuotePlace> places;
    if (!bytes->startsWith(firstLine) || !bytes->endsWith('\n')) {
        sayOnce(QCoreApplication::translate("RecentPicks", "is not one"));
        return {};
    }
    const QList<QByteArray> lines = bytes->mid(firstLine.size()).chopped(1).split('\n');
    for (const QByteArray &line : lines) {
        if (line.isEmpty() && lines.size() == 1)
            break;
        const QList<QByteArray> fields = line.split(' ');
        bool device = false;
        bool inode = false;
        bool begin = false;
        const QuotePlace place = fields.size() == 3
                                     ? QuotePlace{fields[0].toULongLong(&device), fields[1].toULongLong(&inode),
                                                  fields[2].toLongLong(&begin)}
                                     : QuotePlace{};
        if (!device || !inode || !begin || place.begin < 0) {
            sayOnce(QCoreApplication::translate("RecentPicks", "is not one"));
            return {};
        }
        places << place;
    }
    return places.mid(qMax<qsizetype>(0, places.size() - RecentPicks::kept));
}

} // namespace

QList<QuotePlace> RecentPicks::toAvoid(qint64 quotations)
{
    const QList<QuotePlace> places = read();
    const qint64 count = quotations >= fewQuotations ? kept : quotations / 2;
    return places.mid(qMax<qsizetype>(0, places.size() - qsizetype(count)));
}

void RecentPicks::remember(const QuotePlace &place)
{
    if (!place.isValid())
        return;
    // Read and rewritten under a lock, so that two runs at once each add
    // their pick; without the lock, one may be lost, nothing more.
    const runtime::KeptFileLock lock(path() + QLatin1String(".lock"));
    QList<QuotePlace> places = read();
    places.removeAll(place);
    places << place;
    QByteArray bytes = firstLine;
    for (const QuotePlace &recent : places.mid(qMax<qsizetype>(0, places.size() - kept)))
        bytes += lineOf(recent);
    runtime::KeptFileWriter writer(path());
    if (!writer.write(bytes) || !writer.commit())
        sayOnce(QCoreApplication::translate("RecentPicks", "cannot be written"));
}
