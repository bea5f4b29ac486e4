#pragma once

#include "runtime/Random.h"
#include "signature/SignatureFiles.h"

#include <QByteArray>
#include <QWidget>

#include <functional>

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
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    // Start-up, before the window is first shown: centre it on the screen,
    // pick the first quotation, load the settings. Returns false when a step
    // failed; the error report has then been given.
    bool load();

    // Picks a quotation from quotes.txt in the program's folder and puts it
    // in the quote box. Throws runtime::Failure when the file cannot be read.
    void GetQuote();

    // The quote text exactly as read from the quote file: the bytes that a
    // signature gets. Text1 shows them decoded.
    const QByteArray &quoteText() const { return m_quoteText; }

    // Where OK finds the signature settings at the press: the setup dialog's
    // check box and path boxes as they stand. Without a source the feature
    // is off.
    using SignatureSource = std::function<SignatureSettings()>;
    void setSignatureSource(SignatureSource source);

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
    QByteArray m_quoteText;
    SignatureSource m_signatureSource;
};
