// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "quotes/Quote.h"
#include "quotes/QuotePlace.h"
#include "quotes/QuoteSources.h"
#include "runtime/Random.h"
#include "settings/WorkingSettings.h"

#include <QByteArray>
#include <QWidget>

class frmSigSetup;
class QuoteBoxLook;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The main window: a heading, the program icon, the quote box and four
// buttons. Its load() does all start-up work before it is first shown.
class Form1 : public QWidget
{
    Q_OBJECT

public:
    // Picks from the usual quote file.
    explicit Form1(QWidget *parent = nullptr);
    // Picks from sources, as the command line chose them.
    explicit Form1(QuoteSources sources, QWidget *parent = nullptr);
    ~Form1() override;

    // Start-up, before the window is first shown: centre it on the screen,
    // pick the first quotation, load the settings. Returns false when a step
    // failed; the error report has then been given.
    bool load();

    // Picks a quotation from the window's sources and puts it in the quote
    // box. Throws runtime::Failure when the pick fails.
    void GetQuote();

    // The quote text exactly as read from the quote file: the bytes that a
    // signature gets. Text1 shows them decoded.
    const QByteArray &quoteText() const { return m_quote.text; }

    // The settings load, a step of load(): the quote box takes its colour
    // and font through quoteBox, and the rest makes the working copy.
    void loadSettings(QuoteBoxLook &quoteBox);

    // The program's working copy of the settings, which the setup dialog
    // shows and edits and the main window's OK signs from.
    const WorkingSettings &settings() const { return m_settings; }

    // The setup dialog. The first access creates it, hidden, showing the
    // working copy; it lives until the main window goes. Only Setup...
    // needs it: a run that goes from start-up to OK never makes it.
    frmSigSetup *setupDialog();

    QLabel *const Image1;
    QLabel *const Label2;
    QFrame *const Picture2;
    QPlainTextEdit *const Text1;
    QPushButton *const cmdSetup;
    QPushButton *const cmdAbout;
    QPushButton *const cmdOK;
    QPushButton *const cmdNewQuote;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void cmdNewQuote_Click();
    void cmdSetup_Click();
    void cmdAbout_Click();
    void cmdOK_Click();

    void signatureUpdate();

    runtime::Random m_random;
    // Where the picks come from; every file of them is kept from being
    // signed over.
    QuoteSources m_sources;
    Quote m_quote;
    QuotePlace m_quotePlace;
    frmSigSetup *m_setupDialog = nullptr;
    WorkingSettings m_settings;
};
