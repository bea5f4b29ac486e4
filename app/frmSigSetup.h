// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/QuoteBox.h"

#include <QDialog>
#include <QList>

class QuoteSources;
struct WorkingSettings;
struct SignatureSettings;

// The switch and the two paths of settings, for the signature operations:
// the main window's OK and the setup dialog's.
SignatureSettings signatureSettings(const WorkingSettings &settings);

class CaptionFrame;
class ColourSwatch;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The setup dialog, "Quotes Setup". Created hidden when first needed and only
// ever hidden again, never destroyed. It shows the program's working copy of
// the settings, which the main window owns, and writes every edit of its
// controls back into it at once: what stands in the controls counts, after
// OK and after Cancel alike.
class frmSigSetup : public QDialog
{
    Q_OBJECT

public:
    // The dialog shows and edits settings, the working copy. It belongs to
    // the main window (parent), which keeps settings and the quote sources,
    // whose quote box its OK changes and whose quote sources no restore may
    // write over.
    frmSigSetup(WorkingSettings &settings, const QuoteBox &quoteBox, const QuoteSources &quoteSources, QWidget *parent);
    ~frmSigSetup() override;

    QCheckBox *const chkEnable;
    CaptionFrame *const Frame1;
    QLabel *const Label1;
    QLineEdit *const txtBase;
    QLabel *const Label2;
    QLineEdit *const txtSig;
    QLabel *const lblTip;
    CaptionFrame *const Frame2;
    QLabel *const Label3;
    QLabel *const Label4;
    // The colour swatches, one for each colour index; the last is the
    // default colour.
    const QList<ColourSwatch *> picColour;
    ColourSwatch *const picChosen;
    CaptionFrame *const Frame3;
    QComboBox *const cboFont;
    QComboBox *const cboSize;
    QCheckBox *const chkBold;
    QCheckBox *const chkItalic;
    QPushButton *const cmdOK;
    QPushButton *const cmdCancel;

    // The working copy that the dialog shows, with origvalue and
    // chosencolour.
    const WorkingSettings &settings() const { return m_settings; }

    // Escape and the title bar's close control press Cancel.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The constructor's parts, in the order it runs them.
    void layOut();
    void fitCaptions();
    void nameForScreenReaders();
    void fillSizeList();
    void setTabOrderAsDesigned();
    void connectHandlers();
    void showSettings();
    void keepEdits();

    void Form_Load();
    void Form_Activate();
    void picColour_Click(int index);
    void cmdOK_Click();
    void cmdCancel_Click();

    void checkSignatureFiles();
    void markChosenSwatch();
    void selectSizeEntry();

    WorkingSettings &m_settings;
    QuoteBox m_quoteBox;
    const QuoteSources &m_quoteSources;
};
