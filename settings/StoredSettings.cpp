// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/StoredSettings.h"

#include "runtime/Conversions.h"
#include "runtime/Paths.h"
#include "runtime/SettingsStore.h"
#include "runtime/StandardError.h"
#include "settings/SettingsHolders.h"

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
    QString shown = text;
    shown.replace(u'\r', QLatin1String("\\r")).replace(u'\n', QLatin1String("\\n"));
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

void StoredSettings::load(runtime::SettingsStore &store, SettingsHolders &holders)
{
    // Each key is read just before its value is used.
    const qint16 enabled = sigQuotes(store);
    holders.setEnableValue(enabled);
    // Whether the feature was on at start-up: a stored value of exactly 1.
    holders.setOrigValue(enabled == 1);

    holders.setBaseFile(store.get(BaseFile, defaultBaseFile));
    holders.setSigFile(store.get(SigFile, defaultSigFile));

    const qint16 colour = read(store, BackColour, defaultBackColour, integerText(defaultBackColour), colourIndex);
    holders.setChosenColour(colour);
    holders.showSwatchColour(colour);
    holders.colourQuoteBox();

    holders.setFontName(store.get(Font, defaultFont));
    holders.setFontSize(read(store, Size, defaultSize, runtime::textOfNumber(defaultSize), fontSize));
    holders.setFontBold(read(store, Bold, defaultBold, flagText(defaultBold), fontFlag));
    holders.setFontItalic(read(store, Italic, defaultItalic, flagText(defaultItalic), fontFlag));

    // What the font took, which need not be what was stored.
    holders.setSizeText(runtime::textOfNumber(runtime::fixedPoint4(holders.fontSize())));
    holders.setBoldValue(holders.fontBold() ? 1 : 0);
    holders.setItalicValue(holders.fontItalic() ? 1 : 0);
}

qint16 StoredSettings::sigQuotes(runtime::SettingsStore &store)
{
    return read(store, SigQuotes, defaultSigQuotes, integerText(defaultSigQuotes), runtime::integerOfText);
}

void StoredSettings::save(runtime::SettingsStore &store, SettingsHolders &holders)
{
    store.save(SigQuotes, integerText(holders.enableValue()));
    store.save(BaseFile, holders.baseFile());
    store.save(SigFile, holders.sigFile());
    store.save(BackColour, integerText(holders.chosenColour()));
    store.save(Font, holders.fontListText());
    store.save(Size, runtime::textOfNumber(runtime::leadingNumber(holders.sizeText())));
    store.save(Bold, integerText(holders.boldValue()));
    store.save(Italic, integerText(holders.italicValue()));
}
