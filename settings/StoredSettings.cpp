// SPDX-License-Identifier: GPL-3.0-or-later
#include "StoredSettings.h"

#include "Conversions.h"
#include "Paths.h"
#include "SettingsStore.h"
#include "StandardError.h"
#include "SettingsHolders.h"

#include <QCoreApplication>

#include <limits>
#include <optional>

namespace {

QString integerText(qint16 value)
{
    return runtime::textOfNumber(value);
}

// The text of a Boolean default: what the save writes for an unticked box.
QString flagText(bool value)
{
    return integerText(value ? 1 : 0);
}

// A stored value is echoed at most this long: a settings file may hold
// megabytes in one value, and stderr is no place for them.
constexpr qsizetype longestEcho = 200;

QString echoed(const QString &text)
{
    QString shown = text;
    shown.replace(u'\r', QLatin1String("\\r")).replace(u'\n', QLatin1String("\\n"));
    if (shown.size() <= longestEcho)
        return shown;
    const qsizetype cut = shown.at(longestEcho - 1).isHighSurrogate() ? longestEcho - 1 : longestEcho;
    return shown.left(cut) + QChar(0x2026);
}

bool inShortRange(double value)
{
    return value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max();
}

// Reads key and converts its text; a text that the conversion refuses gives
// the default, and says so on stderr.
template <typename Value, typename Convert>
Value read(runtime::SettingsStore &store, QLatin1String key, Value defaultValue, const QString &defaultText,
           Convert &&convert)
{
    const QString text = store.get(key, defaultText);
    if (const std::optional<Value> value = convert(text))
        return *value;
    const QString shown = echoed(text);
    runtime::StandardError::writeLine(
        QCoreApplication::translate("StoredSettings",
                                    "Setting \"%1\" in %2 holds \"%3\", which cannot be used; using %4 for this run")
            .arg(key, runtime::nativePath(store.fileName()), shown, defaultText));
    return defaultValue;
}

std::optional<qint16> colourIndex(const QString &text)
{
    const std::optional<qint16> index = runtime::integerOfText(text);
    if (index && *index >= 0 && *index < StoredSettings::colourCount)
        return index;
    return std::nullopt;
}

// The font takes a number of points, fractions kept.
std::optional<double> fontSize(const QString &text)
{
    const std::optional<double> size = runtime::numberOfText(text);
    if (size && inShortRange(*size))
        return size;
    return std::nullopt;
}

// The font takes a number as a flag: 0 is false, any other number true.
std::optional<bool> fontFlag(const QString &text)
{
    if (const std::optional<double> number = runtime::numberOfText(text))
        return *number != 0;
    return std::nullopt;
}

} // namespace

WorkingSettings StoredSettings::load(runtime::SettingsStore &store, SettingsHolders &quoteBox)
{
    // Taken as no settings at all, the feature would be off without a word.
    const QString unreadable = store.unreadableReason();
    if (!unreadable.isEmpty()) {
        runtime::StandardError::writeLine(
            QCoreApplication::translate("StoredSettings",
                                        "Cannot read settings file %1: %2; using the defaults for this run")
                .arg(runtime::nativePath(store.fileName()), unreadable));
    } else if (store.holdsOtherText()) {
        runtime::StandardError::writeLine(
            QCoreApplication::translate("StoredSettings",
                                        "Settings file %1 holds lines that are no settings; the settings it does "
                                        "not give take their defaults for this run")
                .arg(runtime::nativePath(store.fileName())));
    }
    // Each key is read just before its value is used.
    WorkingSettings values;
    values.enableValue = sigQuotes(store);
    // Whether the feature was on at start-up: a stored value of exactly 1.
    values.origvalue = values.enableValue == 1;

    values.baseFile = store.get(BaseFile, defaultBaseFile);
    values.sigFile = store.get(SigFile, defaultSigFile);

    values.chosencolour = read(store, BackColour, defaultBackColour, integerText(defaultBackColour), colourIndex);
    quoteBox.colourQuoteBox(values.chosencolour);

    // The four font keys, still read in their order, go to the quote box in
    // one change: each change of its font lays out the quotation afresh.
    values.fontName = store.get(Font, defaultFont);
    const double size = read(store, Size, defaultSize, runtime::textOfNumber(defaultSize), fontSize);
    const bool bold = read(store, Bold, defaultBold, flagText(defaultBold), fontFlag);
    const bool italic = read(store, Italic, defaultItalic, flagText(defaultItalic), fontFlag);
    quoteBox.setFont(values.fontName, size, bold, italic);

    // What the font took, which need not be what was stored.
    values.sizeText = runtime::textOfNumber(runtime::fixedPoint4(quoteBox.fontSize()));
    values.boldValue = quoteBox.fontBold() ? 1 : 0;
    values.italicValue = quoteBox.fontItalic() ? 1 : 0;
    return values;
}

qint16 StoredSettings::sigQuotes(runtime::SettingsStore &store)
{
    return read(store, SigQuotes, defaultSigQuotes, integerText(defaultSigQuotes), runtime::integerOfText);
}

void StoredSettings::save(runtime::SettingsStore &store, const WorkingSettings &values)
{
    // All eight in one write, so that a failure leaves the earlier settings
    // whole rather than some keys new and some old.
    store.saveAll({
        {SigQuotes, integerText(values.enableValue)},
        {BaseFile, values.baseFile},
        {SigFile, values.sigFile},
        {BackColour, integerText(values.chosencolour)},
        {Font, values.fontName},
        {Size, runtime::textOfNumber(runtime::leadingNumber(values.sizeText))},
        {Bold, integerText(values.boldValue)},
        {Italic, integerText(values.italicValue)},
    });
}
