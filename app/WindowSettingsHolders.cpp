// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowSettingsHolders.h"

#include "ColourSwatch.h"
#include "Form1.h"
#include "SetupDialogValues.h"
#include "frmSigSetup.h"
#include "Colour.h"
#include "Fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Takes the values of a settings load to the window: font and colour go straight to the quote box,
// the rest to the setup dialog if it is made, or else into values kept in Form1. Getters for the
// kept values answer from them while there is no dialog; a value never kept makes the dialog,
// whose control then answers. Once the dialog exists the kept values are ignored, so handOver must
// have copied them into it before anyone reads or changes it.
qint16 valueOf(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

// A check box value as the box keeps it.
qint16 boxValue(qint16 value)
{
    // A value of 2 is kept as 1, just what a ticked box would report, so reading it back does not
    // depend on whether the dialog exists.
    return value != 0 ? 1 : 0;
}

// A text as a line edit keeps it: no longer than its default maximum
// length, which the dialog's text boxes and size box keep.
QString lineEditText(const QString &text)
{
    // A path of 40000 characters is kept as its first 32767.
    constexpr int lineEditMaxLength = 32767;
    return text.left(lineEditMaxLength);
}

void setBoxValue(QCheckBox *box, qint16 value)
{
    box->setChecked(value != 0);
}

} // namespace

WindowSettingsHolders::WindowSettingsHolders(Form1 &form1)
    : m_form1(form1)
{
}

// An absent value leaves its control with the design content, while a kept empty text does clear
// the box. The values are only read, not reset.
void WindowSettingsHolders::handOver(frmSigSetup &dialog, const SetupDialogValues &values)
{
    if (values.enableValue)
        setBoxValue(dialog.chkEnable, *values.enableValue);
    if (values.origvalue)
        dialog.origvalue = *values.origvalue;
    if (values.baseFile)
        dialog.txtBase->setText(*values.baseFile);
    if (values.sigFile)
        dialog.txtSig->setText(*values.sigFile);
    if (values.chosencolour)
        dialog.chosencolour = *values.chosencolour;
    // The colour is copied from the swatch itself, so the dialog's swatches must have their
    // backgrounds by now.
    if (values.previewSwatch)
        runtime::setBackground(dialog.picChosen, runtime::background(dialog.picColour.at(*values.previewSwatch)));
    // Sets the text without looking for a list entry, so a size that the list lacks shows too.
    if (values.sizeText)
        dialog.cboSize->setEditText(*values.sizeText);
    if (values.boldValue)
        setBoxValue(dialog.chkBold, *values.boldValue);
    if (values.italicValue)
        setBoxValue(dialog.chkItalic, *values.italicValue);
}

// Makes the dialog at the first call, even from a getter. Call it only where the dialog's own
// content is needed.
frmSigSetup *WindowSettingsHolders::dialog() const
{
    return m_form1.setupDialog();
}

// Null until the dialog is made, and never makes it: the test by which setters and getters choose
// their route.
frmSigSetup *WindowSettingsHolders::madeDialog() const
{
    return m_form1.m_setupDialog;
}

// Writable from a const method because the values belong to Form1, not to this object.
SetupDialogValues &WindowSettingsHolders::kept() const
{
    return m_form1.m_setupValues;
}

void WindowSettingsHolders::setEnableValue(qint16 value)
{
    if (frmSigSetup *made = madeDialog())
        setBoxValue(made->chkEnable, value);
    else
        kept().enableValue = boxValue(value);
}

qint16 WindowSettingsHolders::enableValue() const
{
    // Tests for presence, not for a nonzero value: a kept 0 is returned as 0, without making the
    // dialog.
    if (!madeDialog() && kept().enableValue)
        return *kept().enableValue;
    return valueOf(dialog()->chkEnable);
}

void WindowSettingsHolders::setOrigValue(bool enabledAtStart)
{
    if (frmSigSetup *made = madeDialog())
        made->origvalue = enabledAtStart;
    else
        kept().origvalue = enabledAtStart;
}

void WindowSettingsHolders::setBaseFile(const QString &path)
{
    // The full path can go in here, as the text box cuts it to its own limit.
    if (frmSigSetup *made = madeDialog())
        made->txtBase->setText(path);
    else
        kept().baseFile = lineEditText(path);
}

QString WindowSettingsHolders::baseFile() const
{
    // An empty path that was set counts as kept and is returned as it is.
    if (!madeDialog() && kept().baseFile)
        return *kept().baseFile;
    return dialog()->txtBase->text();
}

void WindowSettingsHolders::setSigFile(const QString &path)
{
    if (frmSigSetup *made = madeDialog())
        made->txtSig->setText(path);
    else
        kept().sigFile = lineEditText(path);
}

QString WindowSettingsHolders::sigFile() const
{
    if (!madeDialog() && kept().sigFile)
        return *kept().sigFile;
    return dialog()->txtSig->text();
}

// Changes the index alone; the preview's colour is set separately, by showSwatchColour. A plain
// variable holds it on both routes, so it needs no conversion.
void WindowSettingsHolders::setChosenColour(qint16 index)
{
    if (frmSigSetup *made = madeDialog())
        made->chosencolour = index;
    else
        kept().chosencolour = index;
}

qint16 WindowSettingsHolders::chosenColour() const
{
    if (!madeDialog() && kept().chosencolour)
        return *kept().chosencolour;
    return dialog()->chosencolour;
}

void WindowSettingsHolders::showSwatchColour(qint16 index)
{
    // Before the dialog is made there is no swatch to copy from, so the index is kept and handOver
    // looks up the colour later.
    if (frmSigSetup *made = madeDialog())
        runtime::setBackground(made->picChosen, runtime::background(made->picColour.at(index)));
    else
        kept().previewSwatch = index;
}

void WindowSettingsHolders::colourQuoteBox()
{
    // The quote box follows the preview, not chosencolour, so showSwatchColour has to come first.
    // After showSwatchColour(4) with no dialog, this takes swatchColour(4) and still makes none;
    // with no swatch kept, the dialog is made for its preview's design colour.
    const runtime::Colour colour = !madeDialog() && kept().previewSwatch
        ? frmSigSetup::swatchColour(*kept().previewSwatch)
        : runtime::background(dialog()->picChosen);
    runtime::setBackground(m_form1.Text1, colour);
    runtime::setBackground(m_form1.Picture2, colour);
}

// The quote box exists with or without the dialog, so the font methods need no kept values.
void WindowSettingsHolders::setFont(const QString &name, double points, bool bold, bool italic)
{
    runtime::setFont(m_form1.Text1, Form1::quoteBoxDesignFont(), name, points, bold, italic);
}

void WindowSettingsHolders::setFontName(const QString &name)
{
    runtime::setFontName(m_form1.Text1, name);
}

void WindowSettingsHolders::setFontSize(double points)
{
    runtime::setFontSize(m_form1.Text1, points);
}

double WindowSettingsHolders::fontSize() const
{
    return runtime::fontSize(m_form1.Text1);
}

void WindowSettingsHolders::setFontBold(bool bold)
{
    runtime::setFontBold(m_form1.Text1, bold);
}

bool WindowSettingsHolders::fontBold() const
{
    return runtime::fontBold(m_form1.Text1);
}

void WindowSettingsHolders::setFontItalic(bool italic)
{
    runtime::setFontItalic(m_form1.Text1, italic);
}

bool WindowSettingsHolders::fontItalic() const
{
    return runtime::fontItalic(m_form1.Text1);
}

// Has no kept counterpart, so a call during the load makes the dialog there and then.
QString WindowSettingsHolders::fontListText() const
{
    return dialog()->cboFont->currentText();
}

void WindowSettingsHolders::setSizeText(const QString &text)
{
    // Only the size box's text is set here; the font's size goes through setFontSize.
    if (frmSigSetup *made = madeDialog())
        made->cboSize->setEditText(text);
    else
        kept().sizeText = lineEditText(text);
}

QString WindowSettingsHolders::sizeText() const
{
    if (!madeDialog() && kept().sizeText)
        return *kept().sizeText;
    return dialog()->cboSize->currentText();
}

// The check box's state, held apart from the font's own weight, which fontBold reads.
void WindowSettingsHolders::setBoldValue(qint16 value)
{
    if (frmSigSetup *made = madeDialog())
        setBoxValue(made->chkBold, value);
    else
        kept().boldValue = boxValue(value);
}

qint16 WindowSettingsHolders::boldValue() const
{
    if (!madeDialog() && kept().boldValue)
        return *kept().boldValue;
    return valueOf(dialog()->chkBold);
}

void WindowSettingsHolders::setItalicValue(qint16 value)
{
    if (frmSigSetup *made = madeDialog())
        setBoxValue(made->chkItalic, value);
    else
        kept().italicValue = boxValue(value);
}

qint16 WindowSettingsHolders::italicValue() const
{
    // With neither a dialog nor a kept value, the line below makes the dialog and reads the design
    // state of chkItalic.
    if (!madeDialog() && kept().italicValue)
        return *kept().italicValue;
    return valueOf(dialog()->chkItalic);
}
