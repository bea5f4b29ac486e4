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

// The setup dialog "Quotes Setup", object name "frmSigSetup". Created hidden
// when first needed and only ever hidden again; it goes with the main
// window. It shows the program's working copy of the settings, which the
// main window owns, and writes every edit of its controls back into it at
// once: what stands in the controls counts, after OK and after Cancel alike.
class SetupDialog : public QDialog
{
    Q_OBJECT

public:
    // The client area in twips, as designed.
    static constexpr int clientWidth = 6645;
    static constexpr int clientHeight = 6510;

    // The dialog shows and edits settings, the working copy. It belongs to
    // the main window (parent), which keeps settings and the quote sources,
    // whose quote box its OK changes and whose quote sources no restore may
    // write over.
    SetupDialog(WorkingSettings &settings, const QuoteBox &quoteBox, const QuoteSources &quoteSources, QWidget *parent);
    ~SetupDialog() override;

    // The controls, each with its design name as its object name.
    QCheckBox *const enableCheckBox; // "chkEnable", the feature's switch
    CaptionFrame *const filesFrame;  // "Frame1", which the switch captions
    QLabel *const baseFileLabel;     // "Label1"
    QLineEdit *const baseFileEdit;   // "txtBase"
    QLabel *const sigFileLabel;      // "Label2"
    QLineEdit *const sigFileEdit;    // "txtSig"
    QLabel *const tipLabel;          // "lblTip"
    CaptionFrame *const colourFrame; // "Frame2"
    QLabel *const defaultLabel;      // "Label3"
    QLabel *const customLabel;       // "Label4"
    // The colour swatches "picColour(0)" to "picColour(16)", one for each
    // colour index; the last is the default colour.
    const QList<ColourSwatch *> swatches;
    ColourSwatch *const preview;     // "picChosen", the chosen colour
    CaptionFrame *const fontFrame;   // "Frame3"
    QComboBox *const fontComboBox;   // "cboFont"
    QComboBox *const sizeComboBox;   // "cboSize"
    QCheckBox *const boldCheckBox;   // "chkBold"
    QCheckBox *const italicCheckBox; // "chkItalic"
    QPushButton *const okButton;     // "cmdOK"
    QPushButton *const cancelButton; // "cmdCancel"

    // The working copy that the dialog shows.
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
    void colourSwatches();
    void writeTip();
    void showSettings();
    void keepEdits();

    // At each showing; fills the font list at the first.
    void fillFontList();
    void chooseColour(int index);
    void applyAndSave();
    void cancel();

    void checkSignatureFiles();
    void markChosenSwatch();
    void selectSizeEntry();

    WorkingSettings &m_settings;
    QuoteBox m_quoteBox;
    const QuoteSources &m_quoteSources;
};
