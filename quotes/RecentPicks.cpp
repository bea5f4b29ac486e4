// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecentPicks.h"

#include "runtime/KeptFiles.h"
#include "runtime/KeptRecord.h"
#include "runtime/Paths.h"
#include "runtime/StandardError.h"
#include "runtime/Translations.h"

#include <QMutex>

#include <algorithm>
#include <limits>
#include <optional>

using runtime::Translations::translate;

namespace {

constexpr QByteArrayView magic("Tellomir recent picks 2");
// The form that a memory renamed into place at every pick had; read, and
// rewritten in the present one.
constexpr QByteArrayView firstLine("Tellomir recent picks 1\n");
constexpr qint64 largestOfFirstForm = 4096;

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
        translate("RecentPicks", "The memory of recent picks %1 %2; picking as if there were none")
            .arg(runtime::nativePath(RecentPicks::path()), what));
}

// The number of decimal digits at *at, which moves past them; none when
// there are none or too many.
std::optional<quint64> numberAt(const char *&at, const char *end)
{
    const char *first = at;
    quint64 number = 0;
    for (; at < end && *at >= '0' && *at <= '9'; ++at) {
        if (number > (std::numeric_limits<quint64>::max() - quint64(*at - '0')) / 10)
            return std::nullopt;
        number = number * 10 + quint64(*at - '0');
    }
    if (at == first)
        return std::nullopt;
    return number;
}

// The places of lines "device inode begin\n", oldest first; none when a
// line is not one. Read at every pick, so read without a copy per line.
std::optional<QList<QuotePlace>> placesOf(const QByteArray &lines)
{
    QList<QuotePlace> places;
    const char *at = lines.constData();
    const char *const end = at + lines.size();
    while (at < end) {
        const std::optional<quint64> device = numberAt(at, end);
        if (!device || at == end || *at++ != ' ')
            return std::nullopt;
        const std::optional<quint64> inode = numberAt(at, end);
        if (!inode || at == end || *at++ != ' ')
            return std::nullopt;
        const std::optional<quint64> begin = numberAt(at, end);
        if (!begin || *begin > quint64(std::numeric_limits<qint64>::max()) || at == end || *at++ != '\n')
            return std::nullopt;
        places << QuotePlace{*device, *inode, qint64(*begin)};
    }
    return places.mid(qMax<qsizetype>(0, places.size() - RecentPicks::keptInAll));
}

// The places, each file's latest kept and no more, and the latest
// keptInAll of all.
QList<QuotePlace> trimmed(const QList<QuotePlace> &places)
{
    QList<QuotePlace> kept;
    kept.reserve(RecentPicks::keptInAll);
    for (qsizetype i = places.size() - 1; i >= 0 && kept.size() < RecentPicks::keptInAll; --i) {
        const QuotePlace &place = places.at(i);
        const auto sameFile = [&place](const QuotePlace &other) { return other.sameFile(place); };
        if (std::count_if(kept.cbegin(), kept.cend(), sameFile) < RecentPicks::kept)
            kept << place;
    }
    std::reverse(kept.begin(), kept.end());
    return kept;
}

// What a file that holds no whole record says: nothing yet, or the places
// of the first form, or none at all.
std::optional<QList<QuotePlace>> placesOfRaw(const QByteArray &raw)
{
    if (raw.isEmpty())
        return QList<QuotePlace>();
    if (raw.size() > largestOfFirstForm || !raw.startsWith(firstLine))
        return std::nullopt;
    return placesOf(raw.mid(firstLine.size()));
}

QByteArray linesOf(const QList<QuotePlace> &places)
{
    QByteArray lines;
    lines.reserve(places.size() * 32);
    for (const QuotePlace &place : places)
        lines += QByteArray::number(place.device) + ' ' + QByteArray::number(place.inode) + ' '
                 + QByteArray::number(place.begin) + '\n';
    return lines;
}

} // namespace

QString RecentPicks::path()
{
    return runtime::stateFolder() + QLatin1String("/recent-picks");
}

RecentPicks::RecentPicks()
    : m_file(std::make_unique<runtime::KeptRecord>(path(), magic.toByteArray()))
{
    switch (m_file->problem()) {
    case runtime::KeptRecord::Problem::None:
        break;
    case runtime::KeptRecord::Problem::NotRegular:
        sayOnce(translate("RecentPicks", "is not a regular file"));
        return;
    case runtime::KeptRecord::Problem::Unopened:
        sayOnce(translate("RecentPicks", "cannot be read") + QLatin1String(": ")
                + runtime::systemReason(m_file->error()));
        return;
    }
    QByteArray raw;
    const std::optional<QByteArray> record = m_file->read(&raw);
    if (const std::optional<QList<QuotePlace>> places = record ? placesOf(*record) : placesOfRaw(raw))
        m_places = *places;
    else
        sayOnce(translate("RecentPicks", "is not one"));
}

RecentPicks::~RecentPicks() = default;

int RecentPicks::keptFor(qint64 quotations)
{
    return quotations >= fewQuotations ? kept : int(quotations / 2);
}

void RecentPicks::remember(const QuotePlace &place)
{
    if (!place.isValid() || m_file->problem() != runtime::KeptRecord::Problem::None)
        return;
    // Read again under the lock, so that two runs at once each add their
    // pick.
    const bool written = m_file->rewrite([&place](const std::optional<QByteArray> &record, const QByteArray &raw) {
        QList<QuotePlace> places = (record ? placesOf(*record) : placesOfRaw(raw)).value_or(QList<QuotePlace>());
        places.removeAll(place);
        places << place;
        return linesOf(trimmed(places));
    });
    if (!written)
        sayOnce(translate("RecentPicks", "cannot be written"));
}
