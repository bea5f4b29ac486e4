// SPDX-License-Identifier: GPL-3.0-or-later
#include "QuotePicker.h"

#include "quotes/FittingQuotations.h"
#include "quotes/QuoteGrammar.h"
#include "quotes/QuoteIndex.h"
#include "quotes/QuoteMeasures.h"
#include "quotes/QuoteSources.h"
#include "quotes/QuoteWalker.h"
#include "quotes/RecentPicks.h"
#include "runtime/ByteFile.h"
#include "runtime/Failure.h"
#include "runtime/Paths.h"
#include "runtime/Random.h"
#include "runtime/Translations.h"

#include <QByteArrayView>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <optional>
#include <vector>

using runtime::Translations::translate;

namespace {

struct Picked
{
    Quote quote;
    QuotePlace place;
    // The member of the pool it was drawn from; -1 where not told.
    int member = -1;
    // Drawn where the kept fitting quotations tell that it does not fit:
    // neither read nor placed.
    bool unfit = false;
};

// The place of the quotation whose quote text begins at offset begin.
QuotePlace placeOf(const runtime::ByteFile &file, qint64 begin)
{
    const runtime::FileIdentity identity = file.identity();
    return QuotePlace{identity.device, identity.inode, begin};
}

// The files of one pick with their parts of the draw.
class Pool
{
public:
    Pool(const QuoteSources &sources, const QList<QuoteSources::File> &files)
        : m_options(sources.options())
        , m_files(files)
    {
        bool allBytes = true;
        for (const QuoteSources::File &file : files) {
            m_members.push_back(
                Member{file, m_options.ruleFor(file.kind), 0, -1, nullptr, files.size() <= QuoteSources::keptOpen});
            allBytes = allBytes && m_members.back().rule == PickOptions::Rule::Bytes;
        }
        if (!sources.hasShares()) {
            // One pool: every byte the same chance where every file is
            // picked by bytes, else every quotation.
            m_mode = allBytes ? Mode::Bytes : Mode::Quotations;
            for (Member &member : m_members)
                member.weight = double(m_mode == Mode::Bytes ? member.file.size : count(member));
        } else {
            m_mode = Mode::Shares;
            const QList<double> shares = sources.fileShares(files, [this, &files](const QuoteSources::File &file) {
                return count(m_members[&file - files.constData()]);
            });
            for (qsizetype i = 0; i < shares.size(); ++i)
                m_members[size_t(i)].weight = count(m_members[size_t(i)]) > 0 ? shares.at(i) : 0;
        }
        for (const Member &member : m_members)
            m_total += member.weight;
    }

    double total() const { return m_total; }

    // Whether the memory of recent picks works inside each file's share,
    // as it does where the files have shares of their own, so that it
    // never moves one share to another; else it works in the one pool.
    bool keepsSharesApart() const { return m_mode == Mode::Shares; }

    // How many quotations the files of group hold, counted no further than
    // limit: a file picked by bytes is walked only as far as that.
    qint64 quotationsUpTo(qint64 limit, int group = -1)
    {
        qint64 found = 0;
        for (Member &member : m_members) {
            if (found >= limit)
                break;
            if (member.weight <= 0 || !inGroup(member, group))
                continue;
            if (member.count >= 0 || member.rule == PickOptions::Rule::Even) {
                found += count(member);
                continue;
            }
            // Only the number counts: in file order, no quotation is held
            // back to the end of the file.
            runtime::ByteFile file(member.file.path);
            QuoteWalker walker(file, member.file.kind, QuoteWalker::Order::File);
            WalkedQuotation quotation;
            while (found < limit && walker.next(quotation))
                ++found;
        }
        return qMin(found, limit);
    }

    // The quotation that the number r, 0 <= r < 1, gives.
    Picked draw(double r)
    {
        const double u = r * m_total;
        if (m_mode != Mode::Shares) {
            // Whole numbers: an exact place, as a single file's pick has it.
            qint64 target = qBound<qint64>(0, qint64(std::floor(u)), qint64(m_total) - 1);
            for (size_t at = 0; at < m_members.size(); ++at) {
                Member &member = m_members[at];
                const qint64 weight = qint64(member.weight);
                if (target >= weight) {
                    target -= weight;
                    continue;
                }
                if (m_mode == Mode::Bytes)
                    return byBytes(member, target + 1);
                if (member.rule == PickOptions::Rule::Even)
                    return evenDraw(at, target);
                // Its share is its quotations; inside, the pick is by bytes.
                const double local = (double(target) + (u - std::floor(u))) / member.weight;
                return byBytes(member, QuotePicker::randomStart(member.file.size, qMin(local, 1.0 - 0x1.0p-53)));
            }
        }
        int index = -1;
        double before = 0;
        for (size_t i = 0; i < m_members.size(); ++i) {
            if (m_members[i].weight <= 0)
                continue;
            index = int(i);
            if (u < before + m_members[i].weight)
                break;
            before += m_members[i].weight;
        }
        return drawIn(index, qBound(0.0, (u - before) / m_members[size_t(index)].weight, 1.0 - 0x1.0p-53));
    }

    // The quotation that r, 0 <= r < 1, gives inside the share of the
    // member of that index.
    Picked drawIn(int index, double r)
    {
        Member &member = m_members[size_t(index)];
        Picked picked = member.rule == PickOptions::Rule::Even
                            ? evenDraw(size_t(index), qMin(qint64(r * double(count(member))), count(member) - 1))
                            : byBytes(member, QuotePicker::randomStart(member.file.size, r));
        picked.member = index;
        return picked;
    }

    // Whether every weight is a whole number, so that sums of them are
    // exact in any order.
    bool wholeWeights() const
    {
        if (m_mode == Mode::Bytes)
            return true;
        if (m_mode == Mode::Shares)
            return false;
        return std::all_of(m_members.begin(), m_members.end(),
                           [](const Member &member) { return member.rule == PickOptions::Rule::Even; });
    }

    size_t size() const { return m_members.size(); }

    // Every quotation the files of group (a member's index, or -1 for all)
    // hold, with the weight the draw gives it and its measures, in blocks:
    // visit(file, kind, index, quotations, weights) for each, in the files'
    // order. The measures come from the cache of quote files where it holds
    // them and trustCache is set; false when it failed part of the way, and
    // what was visited counts for nothing. skip: whether a file, by its
    // place among them, is passed over; it is asked before each file's
    // quotations are visited.
    bool walk(const std::function<void(runtime::ByteFile &, QuoteKind::Kind, QuoteIndex &, const QuoteIndex::Block &,
                                       const std::vector<double> &)> &visit,
              bool trustCache, const std::function<bool(size_t member)> &skip = {}, int group = -1)
    {
        const bool limited = m_options.limited();
        std::vector<double> weights;
        for (size_t at = 0; at < m_members.size(); ++at) {
            Member &member = m_members[at];
            if (member.weight <= 0 || !inGroup(member, group) || (skip && skip(at)))
                continue;
            // The file and its entry as the count and the draws opened them,
            // where they are kept and the entry held; else both anew, as a
            // walk that does not trust the cache needs them.
            if (member.opened && !member.opened->index.isCached())
                member.opened.reset();
            QuoteSources::File anew = member.file;
            anew.opened = nullptr;
            const std::shared_ptr<Opened> opened = trustCache ? openedOf(member) : std::make_shared<Opened>(anew);
            runtime::ByteFile &file = opened->file;
            QuoteIndex &index = opened->index;
            const double size = double(file.size());
            const bool whole = index.walkMeasured(
                [&](const QuoteIndex::Block &quotations) {
                    weights.clear();
                    for (const QuoteIndex::Measured &quotation : quotations)
                        weights.push_back(weightOf(member, quotation.starts, size));
                    visit(file, member.file.kind, index, quotations, weights);
                },
                trustCache, limited);
            if (!whole)
                return false;
        }
        return true;
    }

    // The fitting quotations that an earlier count kept for these files
    // and limits, where a sound record of them serves; draws and counts go
    // by them once they have been asked for. Looked for the first time
    // they are: after a draw that did not fit, or by a count, so that a
    // pick whose first draw fits never looks.
    const std::optional<FittingQuotations> &fitting()
    {
        if (!m_fittingLooked) {
            m_fittingLooked = true;
            if (m_options.limited())
                m_fitting = FittingQuotations::find(m_files, m_options);
        }
        return m_fitting;
    }
    // The fitting quotations go, as they did not hold.
    void forgetFitting()
    {
        FittingQuotations::forget(m_files, m_options);
        m_fittingLooked = true;
        m_fitting.reset();
    }
    // Keeps what a count of every file found to fit: each file's list in
    // the order counted. Numbered by the files' entries, so that a draw
    // can tell by its number alone.
    void keepFitting(std::vector<std::vector<FittingQuotations::Fitting>> fitting)
    {
        for (size_t at = 0; at < m_members.size() && at < fitting.size(); ++at) {
            std::vector<FittingQuotations::Fitting> &ones = fitting[at];
            if (ones.empty() || m_members[at].rule != PickOptions::Rule::Even)
                continue;
            std::vector<qint64> begins;
            begins.reserve(ones.size());
            for (const FittingQuotations::Fitting &one : ones)
                begins.push_back(one.begin);
            try {
                const std::shared_ptr<Opened> opened = openedOf(m_members[at]);
                if (const std::optional<std::vector<qint64>> numbers = opened->index.numbersOf(begins)) {
                    for (size_t i = 0; i < ones.size(); ++i)
                        ones[i].number = (*numbers)[i];
                }
            } catch (const runtime::Failure &) {
                // Kept unnumbered: its draws are read.
            }
        }
        FittingQuotations::keep(m_files, m_options, fitting);
    }
    // Whether every file of the pool takes part in the draw.
    bool allWeighed() const
    {
        return std::all_of(m_members.begin(), m_members.end(), [](const Member &member) { return member.weight > 0; });
    }
    bool weighs(size_t at, int group) const { return m_members[at].weight > 0 && inGroup(m_members[at], group); }
    // The weight the draw gives a quotation of the member of that index
    // with those starts.
    double weightOf(size_t at, qint64 starts)
    {
        return weightOf(m_members[at], starts, double(m_members[at].file.size));
    }
    const QuoteSources::File &file(size_t at) const { return m_members[at].file; }

private:
    enum class Mode { Bytes, Quotations, Shares };
    // The file and its index, opened once for the count and the pick.
    struct Opened
    {
        explicit Opened(const QuoteSources::File &listed)
            : kept(listed.opened ? listed.opened : std::make_shared<runtime::ByteFile>(listed.path))
            , file(*kept)
            , index(file, listed.kind)
        {
        }
        std::shared_ptr<runtime::ByteFile> kept;
        runtime::ByteFile &file;
        QuoteIndex index;
    };

    struct Member
    {
        QuoteSources::File file;
        PickOptions::Rule rule;
        double weight = 0;
        qint64 count = -1;
        // Kept from the count to the pick where the files are few, so that
        // each is opened once; many would hold as many descriptors.
        std::shared_ptr<Opened> opened = nullptr;
        bool keptOpen = false;
    };

    bool inGroup(const Member &member, int group) const { return group < 0 || &member == &m_members[size_t(group)]; }

    // The quotations of the file, for the rules that count them.
    static qint64 count(Member &member)
    {
        if (member.count < 0 && member.file.size > 0) {
            if (const std::optional<qint64> known = QuoteIndex::knownCount(member.file.path, member.file.kind))
                member.count = *known;
        }
        if (member.count < 0) {
            const std::shared_ptr<Opened> opened = openedOf(member);
            member.count = opened->file.size() == 0 ? 0 : opened->index.count();
        }
        return member.count;
    }

    static std::shared_ptr<Opened> openedOf(Member &member)
    {
        if (member.opened)
            return member.opened;
        auto opened = std::make_shared<Opened>(member.file);
        if (member.keptOpen)
            member.opened = opened;
        return opened;
    }

    static Picked placed(runtime::ByteFile &file, QuoteKind::Kind kind, const QuoteGrammar::Placed &placed)
    {
        return Picked{Quote::read(file, kind, placed.text), placeOf(file, placed.begin)};
    }

    static Picked byBytes(const Member &member, qint64 start)
    {
        runtime::ByteFile file(member.file.path);
        if (file.size() == 0)
            QuoteGrammar::refuseEmpty(file.path());
        // A file that shrank since it was listed keeps a start inside it.
        return placed(file, member.file.kind,
                      QuoteGrammar::placedAt(file, member.file.kind, qBound<qint64>(1, start, file.size())));
    }

    static Picked nth(Member &member, qint64 i)
    {
        // Kept for the draws of this pick, which may land on the file again.
        if (!member.opened)
            member.opened = std::make_shared<Opened>(member.file);
        runtime::ByteFile &file = member.opened->file;
        QuoteIndex &index = member.opened->index;
        const qint64 begin = index.begin(i);
        Picked picked{index.quote(QuoteGrammar::quoteTextFrom(file, member.file.kind, begin)), placeOf(file, begin)};
        // An entry that did not hold is made anew at the next draw.
        if (!index.isCached())
            member.opened.reset();
        return picked;
    }

    // The same, its file being of size bytes.
    double weightOf(Member &member, qint64 starts, double size)
    {
        const bool even = member.rule == PickOptions::Rule::Even;
        switch (m_mode) {
        case Mode::Bytes:
            return double(starts);
        case Mode::Quotations:
            return even ? 1.0 : double(count(member)) * double(starts) / size;
        case Mode::Shares:
            return even ? member.weight / double(count(member)) : member.weight * double(starts) / size;
        }
        return 0.0;
    }

    // An even draw of quotation i of the member of that index: passed over
    // unread where the kept fitting quotations tell it does not fit.
    Picked evenDraw(size_t at, qint64 i)
    {
        if (m_fitting && m_fitting->fits(at, i) == false)
            return Picked{Quote(), QuotePlace(), int(at), true};
        return nth(m_members[at], i);
    }

    PickOptions m_options;
    // As listed, in the members' order.
    QList<QuoteSources::File> m_files;
    Mode m_mode = Mode::Bytes;
    std::vector<Member> m_members;
    double m_total = 0;
    bool m_fittingLooked = false;
    std::optional<FittingQuotations> m_fitting;
};

[[noreturn]] void nothingFits(const QuoteSources &sources)
{
    const PickOptions &options = sources.options();
    const QString lines = options.maxLines == 1 ? translate("QuotePicker", "one line")
                                                : translate("QuotePicker", "%1 lines").arg(options.maxLines);
    const QString chars = options.maxChars == 1 ? translate("QuotePicker", "one character")
                                                : translate("QuotePicker", "%1 characters").arg(options.maxChars);
    QString limit;
    if (options.maxLines > 0 && options.maxChars > 0)
        limit = translate("QuotePicker", "at most %1 and %2 (--max-lines, --max-chars)").arg(lines, chars);
    else if (options.maxLines > 0)
        limit = translate("QuotePicker", "at most %1 (--max-lines)").arg(lines);
    else if (options.maxChars > 0)
        limit = translate("QuotePicker", "at most %1 (--max-chars)").arg(chars);
    QString quotation;
    if (options.length == PickOptions::Length::Short)
        quotation = translate("QuotePicker", "short quotation (at most %1 bytes, --short)").arg(options.lengthBoundary);
    else if (options.length == PickOptions::Length::Long)
        quotation = translate("QuotePicker", "long quotation (more than %1 bytes, --long)").arg(options.lengthBoundary);
    if (quotation.isEmpty())
        throw runtime::Failure(translate("QuotePicker", "No quotation of %1 in %2").arg(limit, sources.named()));
    if (limit.isEmpty())
        throw runtime::Failure(translate("QuotePicker", "No %1 in %2").arg(quotation, sources.named()));
    throw runtime::Failure(translate("QuotePicker", "No %1 of %2 in %3").arg(quotation, limit, sources.named()));
}

// What a pick keeps away from in each group (a member of the pool, or -1
// for the whole pool): the group's own latest picks, as many as its own
// number of quotations asks, and the quotation to avoid.
class KeptAway
{
public:
    KeptAway(Pool &pool, QList<QuotePlace> recent, const QuotePlace &avoid)
        : m_pool(pool)
        , m_recent(std::move(recent))
        , m_avoid(avoid)
    {
    }

    bool any() const { return !m_recent.isEmpty() || m_avoid.isValid(); }

    // For group, of whose file place is a place.
    const QList<QuotePlace> &in(int group, const QuotePlace &place)
    {
        const auto found = m_kept.find(group);
        if (found != m_kept.end())
            return found->second;
        QList<QuotePlace> own;
        for (const QuotePlace &at : m_recent) {
            if (group < 0 || at.sameFile(place))
                own << at;
        }
        if (!own.isEmpty()) {
            const int count = RecentPicks::keptFor(m_pool.quotationsUpTo(RecentPicks::fewQuotations, group));
            own = own.mid(qMax<qsizetype>(0, own.size() - count));
        }
        if (m_avoid.isValid())
            own << m_avoid;
        return m_kept.emplace(group, own).first->second;
    }

private:
    Pool &m_pool;
    QList<QuotePlace> m_recent;
    QuotePlace m_avoid;
    std::map<int, QList<QuotePlace>> m_kept;
};

void refuseNoQuotations(const QList<QuoteSources::File> &files)
{
    if (files.size() == 1)
        QuoteGrammar::refuseEmpty(files.constFirst().path);
    QStringList named;
    for (const QuoteSources::File &file : files)
        named << runtime::nativePath(file.path);
    throw runtime::Failure(
        translate("QuotePicker", "The quote files %1 hold no quotations").arg(named.join(QLatin1String(", "))));
}

} // namespace

Picked countOut(Pool &pool, const QuoteSources &sources, runtime::Random &random, int group,
                const QList<QuotePlace> &kept);
static Picked insideShare(Pool &pool, const QuoteSources &sources, runtime::Random &random, int member,
                          const QList<QuotePlace> &kept);

Quote QuotePicker::pick(const QuoteSources &sources, runtime::Random &random, const QuotePlace &avoid,
                        QuotePlace *picked)
{
    const QList<QuoteSources::File> files = sources.files();
    qint64 bytes = 0;
    for (const QuoteSources::File &file : files)
        bytes += file.size;
    Pool pool(sources, files);
    if (bytes == 0 || pool.total() <= 0)
        refuseNoQuotations(files);

    const PickOptions &options = sources.options();
    std::optional<RecentPicks> memory;
    if (!options.repeats)
        memory.emplace();
    KeptAway keptAway(pool, memory ? memory->places() : QList<QuotePlace>(), avoid);
    const bool anyKept = keptAway.any();
    const bool limited = options.limited();
    const auto done = [&](const Picked &chosen) {
        if (picked)
            *picked = chosen.place;
        if (memory)
            memory->remember(chosen.place);
        return chosen.quote;
    };
    // Most picks land on a quotation that may be shown at once. Drawing
    // again until one does gives each of those its share among them, and
    // so does counting them out after a number of draws: either way the
    // pick is exact, and the count ends the search where few or none
    // qualify. Where the files have shares of their own, the first draw
    // that fits the limits chooses the share, and the memory works inside
    // it.
    const int draws = limited || anyKept ? quickDraws : 1;
    for (int draw = 0; draw < draws; ++draw) {
        const Picked chosen = pool.draw(random.next());
        if (limited && (chosen.unfit || !QuotePicker::fits(chosen.quote, options))) {
            // The next draws may pass over what does not fit unread.
            pool.fitting();
            continue;
        }
        if (!anyKept)
            return done(chosen);
        const int group = pool.keepsSharesApart() ? chosen.member : -1;
        const QList<QuotePlace> &kept = keptAway.in(group, chosen.place);
        if (!kept.contains(chosen.place))
            return done(chosen);
        if (group >= 0)
            return done(insideShare(pool, sources, random, group, kept));
    }

    if (!pool.keepsSharesApart())
        return done(countOut(pool, sources, random, -1, anyKept ? keptAway.in(-1, QuotePlace()) : QList<QuotePlace>()));
    const Picked fitting = countOut(pool, sources, random, -1, {});
    if (!anyKept)
        return done(fitting);
    const QList<QuotePlace> &kept = keptAway.in(fitting.member, fitting.place);
    if (!kept.contains(fitting.place))
        return done(fitting);
    return done(insideShare(pool, sources, random, fitting.member, kept));
}

// The pick inside the share of the pool's member of that index, among the
// quotations that fit the limits and are not kept away from: drawn, then
// counted out.
static Picked insideShare(Pool &pool, const QuoteSources &sources, runtime::Random &random, int member,
                          const QList<QuotePlace> &kept)
{
    const PickOptions &options = sources.options();
    const bool limited = options.limited();
    for (int draw = 0; draw < QuotePicker::quickDraws; ++draw) {
        const Picked chosen = pool.drawIn(member, random.next());
        if ((!limited || (!chosen.unfit && QuotePicker::fits(chosen.quote, options))) && !kept.contains(chosen.place))
            return chosen;
    }
    return countOut(pool, sources, random, member, kept);
}

namespace {

// The weights of the quotations that fit and of those among them that are
// not kept away from, in all and for each file, so that the count to the
// one the number lands on passes over whole files where the sums are exact.
struct CountedWeights
{
    explicit CountedWeights(size_t files)
        : fittingOf(files, 0.0)
        , wantedOf(files, 0.0)
        , fittingAfter(files, 0.0)
        , wantedAfter(files, 0.0)
    {
    }

    // Counts a quotation of the file of that place that fits; isWanted:
    // it is not kept away from.
    void add(size_t member, qint64 begin, qint64 starts, double weight, bool isWanted)
    {
        fitting += weight;
        fittingOf[member] += weight;
        if (isWanted) {
            wanted += weight;
            wantedOf[member] += weight;
        }
        if (!allFittingKept)
            return;
        if (fittingOnes.size() >= fewFitting) {
            allFittingKept = false;
            fittingOnes = {};
            return;
        }
        fittingOnes.push_back({int(member), begin, starts, weight, isWanted});
    }
    // The sums as they stand after the file of that place.
    void after(size_t member)
    {
        fittingAfter[member] = fitting;
        wantedAfter[member] = wanted;
    }

    double fitting = 0;
    double wanted = 0;
    std::vector<double> fittingOf;
    std::vector<double> wantedOf;
    // The sums as they stood after each file, added up quotation by
    // quotation in the order the count to the chosen one adds them: where
    // it has reached no further than the target after a file, no quotation
    // of that file is the chosen one, however the sums round.
    std::vector<double> fittingAfter;
    std::vector<double> wantedAfter;
    // The quotations that fit, in the order counted, while they are no
    // more than fewFitting: the count to the chosen one then goes over
    // these alone, and no file is walked again. Empty and not whole past
    // that, where memory stays flat and the second count walks the files.
    struct Fitting
    {
        int member = -1;
        qint64 begin = 0;
        qint64 starts = 0;
        double weight = 0;
        bool wanted = true;
    };
    static constexpr size_t fewFitting = 1 << 16;
    std::vector<Fitting> fittingOnes;
    bool allFittingKept = true;
    // Counted from the record of fitting quotations, not by a walk.
    bool fromRecord = false;
};

bool qualifies(const QuoteIndex::Measured &quotation, const PickOptions &options)
{
    return !options.limited() || QuotePicker::fits(quotation.measures, options);
}

// The same count from the fitting quotations an earlier count kept, added
// up in the order a walk of the files adds them.
CountedWeights countKept(Pool &pool, const QList<QuotePlace> &kept, int group)
{
    const FittingQuotations &fitting = *pool.fitting();
    CountedWeights counted(pool.size());
    counted.fromRecord = true;
    for (size_t member = 0; member < pool.size(); ++member) {
        counted.after(member);
        if (!pool.weighs(member, group))
            continue;
        const QuoteSources::File &file = pool.file(member);
        for (const FittingQuotations::Fitting &one : fitting.of(member)) {
            counted.add(member, one.begin, one.starts, pool.weightOf(member, one.starts),
                        kept.isEmpty() || !kept.contains(QuotePlace{file.stamp.device, file.stamp.inode, one.begin}));
        }
        counted.after(member);
    }
    return counted;
}

// What a walk of the files found to fit the limits, for the next pick
// with them: kept only where it counted every file, all of which take part
// in the draw.
void keepFitting(Pool &pool, const PickOptions &options, const CountedWeights &counted, int group)
{
    if (!options.limited() || counted.fromRecord || group >= 0 || !counted.allFittingKept || !pool.allWeighed())
        return;
    std::vector<std::vector<FittingQuotations::Fitting>> fitting(pool.size());
    for (const CountedWeights::Fitting &one : counted.fittingOnes)
        fitting[size_t(one.member)].push_back({one.begin, one.starts, -1});
    pool.keepFitting(std::move(fitting));
}

std::optional<CountedWeights> countWeights(Pool &pool, const PickOptions &options, const QList<QuotePlace> &kept,
                                           bool trustCache, int group)
{
    if (trustCache && pool.fitting())
        return countKept(pool, kept, group);
    CountedWeights counted(pool.size());
    size_t member = 0;
    const bool whole = pool.walk(
        [&](runtime::ByteFile &file, QuoteKind::Kind, QuoteIndex &, const QuoteIndex::Block &quotations,
            const std::vector<double> &weights) {
            for (size_t i = 0; i < quotations.size(); ++i) {
                if (qualifies(quotations[i], options)) {
                    counted.add(member, quotations[i].begin, quotations[i].starts, weights[i],
                                kept.isEmpty() || !kept.contains(placeOf(file, quotations[i].begin)));
                }
            }
            counted.after(member);
        },
        trustCache,
        [&](size_t at) {
            member = at;
            counted.after(member);
            return false;
        },
        group);
    if (!whole)
        return std::nullopt;
    return counted;
}

// The quotation the count lands on, at begin; held: whether it is one that
// begins there and has the measures that led to it. Measures just read from
// the file are what it holds.
Picked landedOn(runtime::ByteFile &file, QuoteKind::Kind kind, QuoteIndex &index, qint64 begin,
                const PickOptions &options, bool trustCache, bool &held)
{
    Picked picked{index.quote(QuoteGrammar::quoteTextFrom(file, kind, begin)), placeOf(file, begin)};
    held = QuoteGrammar::mayBegin(file, kind, begin, false) || QuoteGrammar::mayBegin(file, kind, begin, true);
    held = (held && (!options.limited() || QuotePicker::fits(picked.quote, options))) || !trustCache;
    if (!held)
        index.dropEntry();
    return picked;
}

// The last quotation that fitted, at begin in the file at path, where the
// count ended just short of its target; none where it did not hold.
std::optional<Picked> lastOneLandedOn(const QString &path, QuoteKind::Kind kind, qint64 begin, int member,
                                      const PickOptions &options, bool trustCache)
{
    runtime::ByteFile file(path);
    QuoteIndex index(file, kind);
    bool held = true;
    Picked picked = landedOn(file, kind, index, begin, options, trustCache, held);
    if (!held)
        return std::nullopt;
    picked.member = member;
    return picked;
}

// The count to the target over the fitting quotations the first count
// kept, added up in its order, as a walk of the files adds them; none where
// the one it lands on did not hold.
std::optional<Picked> landedAmong(Pool &pool, const CountedWeights &counted, bool keepAway, double target,
                                  const PickOptions &options, bool trustCache)
{
    double reached = 0;
    const CountedWeights::Fitting *chosen = nullptr;
    for (const CountedWeights::Fitting &fitting : counted.fittingOnes) {
        if (keepAway && !fitting.wanted)
            continue;
        reached += fitting.weight;
        chosen = &fitting;
        if (reached > target)
            break;
    }
    // Rounding may leave the target just past the last one, which is then
    // the chosen one; there is always one, as the sum counted is not 0.
    if (!chosen)
        return std::nullopt;
    const QuoteSources::File &file = pool.file(size_t(chosen->member));
    return lastOneLandedOn(file.path, file.kind, chosen->begin, chosen->member, options, trustCache);
}

// Whether the count to the target passes over the file of the pool's
// member at whole, the count having reached reached before it; if so,
// reached moves past it. exact: the weights are whole numbers, whose sums
// are exact in any order; skipped is set where such a sum was taken.
bool passesOver(const CountedWeights &counted, size_t at, bool keepAway, bool exact, double target, double &reached,
                bool &skipped)
{
    if (exact) {
        const double adds = keepAway ? counted.wantedOf[at] : counted.fittingOf[at];
        if (reached + adds > target)
            return false;
        reached += adds;
        skipped = true;
        return true;
    }
    // Else only where the count, added up as the first one was, stays short
    // of the target after the file: the one that reaches it is still
    // walked, and it is the last whose quotations fit where the target is
    // the whole sum.
    const double after = keepAway ? counted.wantedAfter[at] : counted.fittingAfter[at];
    if (after >= target)
        return false;
    reached = after;
    return true;
}

// The pick among the quotations of group (a member of the pool, or -1 for
// all) that fit the limits and are not kept away from (or, when none is,
// among those that fit), each with the weight the draw gives it: counted
// once to know their sum, then again to the one the number lands on, by
// the measures of each quotation, which the cache of quote files keeps
// after the first count, so that no quotation is read but the one shown.
// Where few fit, the first count keeps them and the second goes over
// those alone; past that, memory stays flat: nothing is kept but the sums.
// None when the cache's measures failed part of the way, or did not hold
// for the quotation chosen.
std::optional<Picked> countOutOnce(Pool &pool, const QuoteSources &sources, const std::function<double()> &number,
                                   int group, const QList<QuotePlace> &kept, bool trustCache)
{
    const PickOptions &options = sources.options();
    const std::optional<CountedWeights> counted = countWeights(pool, options, kept, trustCache, group);
    if (!counted)
        return std::nullopt;
    if (counted->fitting <= 0) {
        // Kept too, so that the next pick says so without a walk.
        keepFitting(pool, options, *counted, group);
        nothingFits(sources);
    }
    // What is kept away from gives way when it would leave nothing; the
    // limits never do.
    const bool keepAway = counted->wanted > 0;
    const double target = number() * (keepAway ? counted->wanted : counted->fitting);
    if (counted->allFittingKept) {
        std::optional<Picked> chosen = landedAmong(pool, *counted, keepAway, target, options, trustCache);
        if (chosen)
            keepFitting(pool, options, *counted, group);
        return chosen;
    }
    double reached = 0;
    const bool exact = pool.wholeWeights();
    bool skipped = false;
    bool held = true;
    std::optional<Picked> chosen;
    QString lastPath;
    QuoteKind::Kind lastKind = QuoteKind::QuoteFormat;
    qint64 lastBegin = -1;
    int member = -1;
    int lastMember = -1;
    const bool wholeAgain = pool.walk(
        [&](runtime::ByteFile &file, QuoteKind::Kind kind, QuoteIndex &index, const QuoteIndex::Block &quotations,
            const std::vector<double> &weights) {
            for (size_t i = 0; i < quotations.size() && !chosen; ++i) {
                const QuoteIndex::Measured &quotation = quotations[i];
                if (!qualifies(quotation, options) || (keepAway && kept.contains(placeOf(file, quotation.begin))))
                    continue;
                reached += weights[i];
                lastPath = file.path();
                lastKind = kind;
                lastBegin = quotation.begin;
                lastMember = member;
                if (reached > target) {
                    chosen = landedOn(file, kind, index, quotation.begin, options, trustCache, held);
                    chosen->member = member;
                }
            }
        },
        trustCache,
        [&](size_t at) {
            member = int(at);
            return chosen || passesOver(*counted, at, keepAway, exact, target, reached, skipped);
        },
        group);
    // Whole weights always reach past the target; only files that changed
    // between the two counts leave it unreached.
    if (!wholeAgain || !held || (!chosen && skipped))
        return std::nullopt;
    // Rounding may leave the target just past the last one.
    return chosen ? chosen : lastOneLandedOn(lastPath, lastKind, lastBegin, lastMember, options, trustCache);
}

} // namespace

Picked countOut(Pool &pool, const QuoteSources &sources, runtime::Random &random, int group,
                const QList<QuotePlace> &kept)
{
    // One number, drawn once, however often the count goes: it gives one
    // pick, whatever the cache holds.
    std::optional<double> r;
    const auto number = [&] {
        if (!r)
            r = random.next();
        return *r;
    };
    if (std::optional<Picked> chosen = countOutOnce(pool, sources, number, group, kept, true))
        return *chosen;
    pool.forgetFitting();
    // The cache did not hold: the count again from the files themselves.
    if (std::optional<Picked> chosen = countOutOnce(pool, sources, number, group, kept, false))
        return *chosen;
    // The files changed while they were counted.
    nothingFits(sources);
}

void QuotePicker::walkQuotations(
    const QuoteSources &sources,
    const std::function<bool(const QString &path, QuoteKind::Kind kind, runtime::ByteFile &file,
                             const WalkedQuotation &quotation)> &visit)
{
    for (const QuoteSources::File &listed : sources.files()) {
        runtime::ByteFile file(listed.path);
        const QuoteKind::Kind kind = kindOf(file);
        QuoteWalker walker(file, kind, QuoteWalker::Order::File);
        WalkedQuotation quotation;
        while (walker.next(quotation)) {
            if (!visit(listed.path, kind, file, quotation))
                return;
        }
    }
}

qint64 QuotePicker::fortuneLength(const Quote &quote)
{
    return QuoteMeasures::of(quote).bytes;
}

bool QuotePicker::fits(const Quote &quote, const PickOptions &options)
{
    return fits(QuoteMeasures::of(quote), options);
}

bool QuotePicker::fits(const QuoteMeasures &measures, const PickOptions &options)
{
    if ((options.maxLines > 0 && measures.lines > options.maxLines)
        || (options.maxChars > 0 && measures.chars > options.maxChars))
        return false;
    switch (options.length) {
    case PickOptions::Length::Any:
        return true;
    case PickOptions::Length::Short:
        return measures.bytes <= options.lengthBoundary;
    case PickOptions::Length::Long:
        return measures.bytes > options.lengthBoundary;
    }
    return true;
}

QuoteKind::Kind QuotePicker::kindOf(runtime::ByteFile &file)
{
    const QByteArray head = file.readExactly(0, qMin(file.size(), QuoteKind::headLength));
    QuoteKind::requireText(head, file.path());
    return QuoteKind::of(file, head);
}

qint64 QuotePicker::randomStart(qint64 length, double r)
{
    const qint64 start = static_cast<qint64>(std::floor(r * static_cast<double>(length))) + 1;
    // For 0 <= r < 1 and a length below 2^53, r * length rounds to less
    // than length, so the start is within 1..length already; the bound keeps
    // it there for any other r or length a caller may pass.
    return qBound<qint64>(1, start, qMax<qint64>(length, 1));
}
