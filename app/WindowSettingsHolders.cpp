// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/WindowSettingsHolders.h"

#include "app/ColourSwatch.h"
#include "app/Form1.h"
#include "app/frmSigSetup.h"
#include "runtime/Colour.h"
#include "runtime/Fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

qint16 valueOf(const QCheckBox *box)
{
    return box->isChecked() ? 1 : 0;
}

} // namespace

WindowSettingsHolders::WindowSettingsHolders(Form1 &form1)
    : m_form1(form1)
{
}

frmSigSetup *WindowSettingsHolders::dialog() const
{
    return m_form1.setupDialog();
}

void WindowSettingsHolders::setEnableValue(qint16 value)
{
    dialog()->chkEnable->setChecked(value != 0);
}

qint16 WindowSettingsHolders::enableValue() const
{
    return valueOf(dialog()->chkEnable);
}

void WindowSettingsHolders::setOrigValue(bool enabledAtStart)
{
    dialog()->origvalue = enabledAtStart;
}

void WindowSettingsHolders::setBaseFile(const QString &path)
{
    dialog()->txtBase->setText(path);
}

QString WindowSettingsHolders::baseFile() const
{
    return dialog()->txtBase->text();
}

void WindowSettingsHolders::setSigFile(const QString &path)
{
    dialog()->txtSig->setText(path);
}

QString WindowSettingsHolders::sigFile() const
{
    return dialog()->txtSig->text();
}

void WindowSettingsHolders::setChosenColour(qint16 index)
{
    dialog()->chosencolour = index;
}

qint16 WindowSettingsHolders::chosenColour() const
{
    return dialog()->chosencolour;
}

void WindowSettingsHolders::showSwatchColour(qint16 index)
{
    runtime::setBackground(dialog()->picChosen, runtime::background(dialog()->picColour.at(index)));
}

void WindowSettingsHolders::colourQuoteBox()
{
    const runtime::Colour colour = runtime::background(dialog()->picChosen);
    runtime::setBackground(m_form1.Text1, colour);
    runtime::setBackground(m_form1.Picture2, colour);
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

QString WindowSettingsHolders::fontListText() const
{
    return dialog()->cboFont->currentText();
}

void WindowSettingsHolders::setSizeText(const QString &text)
{
    dialog()->cboSize->setEditText(text);
}

QString WindowSettingsHolders::sizeText() const
{
    return dialog()->cboSize->currentText();
}

void WindowSettingsHolders::setBoldValue(qint16 value)
{
    dialog()->chkBold->setChecked(value != 0);
}

qint16 WindowSettingsHolders::boldValue() const
{
    return valueOf(dialog()->chkBold);
}

void WindowSettingsHolders::setItalicValue(qint16 value)
{
    dialog()->chkItalic->setChecked(value != 0);
}

qint16 WindowSettingsHolders::italicValue() const
{
    return valueOf(dialog()->chkItalic);
}
