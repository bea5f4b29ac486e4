// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/Palettes.h"
#include "tests/Places.h"
#include "tests/ProgramFixture.h"

#include "app/AboutBox.h"
#include "app/MainWindow.h"
#include "app/SetupDialog.h"
#include "quotes/QuoteSources.h"
#include "quotes/UsualQuoteFile.h"
#include "runtime/gui/Colour.h"
#include "runtime/gui/MessageBox.h"
#include "runtime/ProcessExit.h"
#include "runtime/ProgramFolder.h"
#include "tests/Sources.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOption>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <memory>
#include <optional>

namespace {
// A line of one space between two quotations, with the CR LF that ends the line before it. It has
// to stand above quotes, which is built from it when the program starts.
const QByteArray sep("\r\n \r\n");
// Three quotations, the first of two lines. No separator follows the third, so its text is the
// rest of the file.
const QByteArray quotes = "First line\r\nof the first" + sep + "Second" + sep + "Third\r\n";
} // namespace

// Drives the main window through clicks, keys and the accessibility interface, and compares what
// it shows, reports and writes. init() gives every run a program folder with the three quotations
// above; a test may rewrite quotes.txt before it calls loadedForm(), or make a MainWindow with
// sources of its own. A message box or an end of the program does not stop the test: the fixture
// notes them in boxes and endStatus, which the checks read afterwards. An empty endStatus thus
// means that the program goes on.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void windowFrame();
    void centredOnTheScreen();
    void focusAndTabOrder();
    void accessibleNames_data();
    void accessibleNames();
    void everyFocusableControlHasAName();
    void windowToAScreenReader();
    void picturesLeftOutForAScreenReader();
    void screenReaderReadsTheQuotationFirst();
    void okStaysTheDefaultButton();
    void quoteBox();
    void newQuoteReplacesTheText();
    void quoteSourcesGivenAtStart();
    void maxLinesInTheWindow();
    void newQuoteNeverShowsTheSameAgain();
    void okEndsTheProgram_data();
    void okEndsTheProgram();
    void keypadEnterIsEnter_data();
    void keypadEnterIsEnter();
    void escapeDoesNothing();
    void closingEndsTheProgram();
    void unusableQuoteFileStopsStartUp_data();
    void unusableQuoteFileStopsStartUp();
    void ownQuoteFilesInTheWindowsWords_data();
    void ownQuoteFilesInTheWindowsWords();
    void failingNewQuoteStopsTheProgram();
    void overlongLineShownBrokenKeptWhole();
    void eachParagraphInItsDirection_data();
    void eachParagraphInItsDirection();
    void okSignsTheLiveFile_data();
    void okSignsTheLiveFile();
    void aboutOpensAFreshBoxEachTime();
    void focusShows();

private:
    // One fixture serves all tests, started anew by init() and finished by cleanup(). Its form
    // member owns the window, so storing another one there destroys the former.
    ProgramFixture m_program;
};

// Qt Test calls this before each test function and before each row of its data, so no run sees
// files that another has changed.
void TestMainWindow::init()
{
    m_program.start(quotes);
}

void TestMainWindow::cleanup()
{
    m_program.finish();
    // The check comes after finish(), since a loaded window is itself a top-level widget. A box or
    // dialog left open by a test is caught here.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

// Places count from the corner of the container named. Text1 in Picture2 ends at 9 + 438 = 447
// across and 1 + 222 = 223 down, inside the 449 by 225 of its frame.
void TestMainWindow::layout_data()
{
    placeColumns();
    placeRow("Image1", "Form1", QRect(24, 8, 32, 32));
    // The heading sizes itself to its text on one line.
    placeRow("Label2", "Form1", QRect(56, 8, 0, 0));
    placeRow("Picture2", "Form1", QRect(24, 40, 449, 225));
    // Inside Picture2's one-pixel border.
    placeRow("Text1", "Picture2", QRect(9, 1, 438, 222));
    // The row of buttons lines up with the quote frame: Setup begins at 24 as the frame does, and
    // New Quote ends at 400 + 73 = 473, as the frame does at 24 + 449.
    placeRow("cmdSetup", "Form1", QRect(24, 272, 73, 25));
    placeRow("cmdAbout", "Form1", QRect(104, 272, 73, 25));
    placeRow("cmdOK", "Form1", QRect(320, 272, 73, 25));
    placeRow("cmdNewQuote", "Form1", QRect(400, 272, 73, 25));
}

void TestMainWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, container);
    QFETCH(QRect, place);
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    checkPlace(form, name, container, place);
}

void TestMainWindow::windowFrame()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QCOMPARE(form->windowTitle(), QStringLiteral("Tellomir"));
    QVERIFY(!form->windowIcon().isNull());
    QCOMPARE(form->size(), QSize(498, 309));
    // Equal smallest and largest sizes are what keep the user from resizing the window.
    QCOMPARE(form->minimumSize(), form->maximumSize());
    QVERIFY(form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(form->windowFlags() & Qt::WindowMaximizeButtonHint));

    QCOMPARE(form->headingLabel->text(), QStringLiteral("Tellomir:"));
    QVERIFY(form->headingLabel->font().bold());
    QCOMPARE(form->headingLabel->font().pointSizeF(), 13.5);
    // The quote box leaves its frame's sunken border showing all round.
    QVERIFY(form->quoteFrame->frameWidth() > 0);
    // Both rectangles count from the frame's corner, because the quote box is the frame's child.
    QVERIFY(form->quoteFrame->contentsRect().contains(form->quoteBox->geometry()));

    const QList<QPushButton *> buttons{form->setupButton, form->aboutButton, form->okButton, form->newQuoteButton};
    const QStringList captions{QStringLiteral("Setup..."), QStringLiteral("About..."), QStringLiteral("OK"),
                               QStringLiteral("New Quote")};
    // The two lists go by position, so a button added to one needs its caption at the same place
    // in the other.
    for (int i = 0; i < buttons.size(); ++i) {
        QCOMPARE(buttons[i]->text(), captions[i]);
        QCOMPARE(buttons[i]->font().pointSizeF(), 8.25);
    }
    QVERIFY(form->okButton->isDefault());
    // The size is taken in device-independent pixels, so a sharper picture on a scaled screen
    // still counts as 32 by 32.
    QCOMPARE(form->iconLabel->pixmap().deviceIndependentSize(), QSizeF(32, 32));
}

void TestMainWindow::centredOnTheScreen()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    // The whole screen counts, not the part that panels leave free, and its origin is subtracted
    // because a second screen need not begin at 0. On a screen 1920 wide, a frame of 498 would
    // stand at (1920 - 498) / 2 = 711.
    const QRect screen = form->screen()->geometry();
    const QRect frame = form->frameGeometry();
    QCOMPARE(frame.left() - screen.left(), (screen.width() - frame.width()) / 2);
    QCOMPARE(frame.top() - screen.top(), (screen.height() - frame.height()) / 2);
}

void TestMainWindow::focusAndTabOrder()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    // Without an active window there is no focus widget, so the checks of the focus and the keys
    // have to wait for activation.
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    QCOMPARE(QApplication::focusWidget(), form->okButton);

    // The window opens on OK, so the list begins with the stop after it; the sixth Tab comes back
    // to OK and shows that the round is closed.
    const QList<QWidget *> order{form->aboutButton, form->quoteFrame,     form->quoteBox,
                                 form->setupButton, form->newQuoteButton, form->okButton};
    for (QWidget *expected : order) {
        // The key goes to the widget that has the focus at that moment; sent to one fixed widget,
        // it would not test the stops in between.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), expected);
    }
}

// The buttons are read out by their captions. The quote frame and the quote box have no caption,
// so their names have to be given to them.
void TestMainWindow::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");

    QTest::addRow("cmdOK") << QStringLiteral("cmdOK") << QStringLiteral("OK");
    QTest::addRow("cmdAbout") << QStringLiteral("cmdAbout") << QStringLiteral("About...");
    QTest::addRow("Picture2") << QStringLiteral("Picture2") << QStringLiteral("Quote frame");
    QTest::addRow("Text1") << QStringLiteral("Text1") << QStringLiteral("Quote");
    QTest::addRow("cmdSetup") << QStringLiteral("cmdSetup") << QStringLiteral("Setup...");
    QTest::addRow("cmdNewQuote") << QStringLiteral("cmdNewQuote") << QStringLiteral("New Quote");
}

void TestMainWindow::accessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    auto *control = form->findChild<QWidget *>(name);
    QVERIFY(control);
    // Qt keeps the interface and frees it with the widget; the test must not delete it.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), accessibleName);
}

void TestMainWindow::everyFocusableControlHasAName()
{
    // What a screen reader says for each stop of the keyboard focus.
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    const QList<QWidget *> controls = form->findChildren<QWidget *>();
    int focusable = 0;
    for (QWidget *control : controls) {
        // isVisibleTo() asks whether the control would show once the window does, so the count
        // does not depend on the window being on the screen.
        if (!(control->focusPolicy() & Qt::TabFocus) || !control->isVisibleTo(form))
            continue;
        ++focusable;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(control->objectName()));
    }
    // The same six stops as in focusAndTabOrder(). The number keeps the loop from passing on no
    // controls at all, and a new control in the tab order has to be counted here.
    QCOMPARE(focusable, 6);
}

void TestMainWindow::windowToAScreenReader()
{
    // A window, named by its title; not a filler.
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form);
    QVERIFY(window);
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Tellomir"));
    // indexOfChild() gives -1 for something that is no child, so 0 or more shows that a reader can
    // reach OK from the window.
    QVERIFY(window->indexOfChild(QAccessible::queryAccessibleInterface(form->okButton)) >= 0);
}

// The icon and the quote box's focus ring tell a reader nothing: they are
// not among the window's children, which the quote box and the buttons are.
void TestMainWindow::picturesLeftOutForAScreenReader()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(form);
    QVERIFY(window);
    // The ring is a real child widget of the window; it is the accessible tree alone that leaves
    // it out.
    QWidget *ring = form->findChild<QWidget *>(QStringLiteral("Picture2FocusFrame"));
    QVERIFY(ring);
    QStringList children;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface *child = window->child(i);
        QVERIFY(child);
        // Leaving widgets out shifts the numbers of those after them. child() and indexOfChild()
        // must count the same shortened list, or a reader would land on the wrong control.
        QCOMPARE(window->indexOfChild(child), i);
        children << child->object()->objectName();
    }
    QVERIFY(children.contains(QStringLiteral("Picture2")));
    QVERIFY(children.contains(QStringLiteral("cmdNewQuote")));
    QVERIFY(!children.contains(QStringLiteral("Image1")));
    QVERIFY(!children.contains(QStringLiteral("Picture2FocusFrame")));
    // The other direction: asked about a widget that is left out, the window must not give a
    // number that belongs to another child.
    for (QWidget *leftOut : {static_cast<QWidget *>(form->iconLabel), ring})
        QCOMPARE(window->indexOfChild(QAccessible::queryAccessibleInterface(leftOut)), -1);
}

// As in a dialog, Enter presses the button that has the focus, else OK;
// OK shows so, and tells a screen reader so, whenever Enter presses it.
// The quote box's text to a screen reader is the quotation, without the
// empty line that the quote format puts before it; offsets, lines and
// selections count in that text.
void TestMainWindow::screenReaderReadsTheQuotationFirst()
{
    // Written before loadedForm() so that the window picks it at start. With a single quotation
    // the text, and with it the offsets below, are known.
    m_program.folder->write(QStringLiteral("quotes.txt"), "Only this\r\nand that\r\n");
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QCOMPARE(form->quoteBox->toPlainText(), QStringLiteral("\nOnly this\nand that\n"));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(form->quoteBox);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QVERIFY(accessible->state().readOnly);
    QVERIFY(accessible->state().multiLine);
    const QString quotation = QStringLiteral("Only this\nand that\n");
    QCOMPARE(accessible->text(QAccessible::Value), quotation);
    QAccessibleTextInterface *text = accessible->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), int(quotation.size()));
    QCOMPARE(text->text(0, text->characterCount()), quotation);
    QCOMPARE(text->cursorPosition(), 0);

    // -2 is neither an offset nor the usual -1 for none, so an end point that a call leaves unset
    // shows up in the comparison.
    int start = -2;
    int end = -2;
    // "Only this" with its line break has 10 characters and fills 0 to 10; "and that" with its own
    // has 9 and ends at 19.
    QCOMPARE(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), QStringLiteral("Only this\n"));
    QCOMPARE(std::pair(start, end), std::pair(0, 10));
    QCOMPARE(text->textAfterOffset(3, QAccessible::LineBoundary, &start, &end), QStringLiteral("and that\n"));
    QCOMPARE(std::pair(start, end), std::pair(10, 19));
    // Nothing comes before the first line: the hidden empty line must not turn up here.
    QCOMPARE(text->textBeforeOffset(3, QAccessible::LineBoundary, &start, &end), QString());
    QCOMPARE(text->textBeforeOffset(12, QAccessible::LineBoundary, &start, &end), QStringLiteral("Only this\n"));
    QCOMPARE(text->textAtOffset(11, QAccessible::WordBoundary, &start, &end), QStringLiteral("and"));

    // 5 to 9 is "this" as the reader counts. In the box the same word is one place further on,
    // because of the empty line, so setting and reading a selection shift in opposite directions.
    text->setSelection(0, 5, 9);
    QCOMPARE(form->quoteBox->textCursor().selectedText(), QStringLiteral("this"));
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(5, 9));
    const QRect first = text->characterRect(0);
    QCOMPARE(text->offsetAtPoint(first.center()), 0);
    // The first character read out stands on the second line of the box, so its top lies more than
    // half a line below the top of the viewport. characterRect() gives screen coordinates, hence
    // mapToGlobal().
    QVERIFY(first.top() > form->quoteBox->viewport()->mapToGlobal(QPoint(0, 0)).y() + first.height() / 2);

    // A collection's quotation, with no empty line before it, is read whole.
    m_program.folder->write(QStringLiteral("quotes.txt"), "Whole\n%\n");
    // text was fetched before this click and stays in use, so the shift has to follow the
    // quotation shown now: a shift of one kept from the last quotation would read "hole".
    QTest::mouseClick(form->newQuoteButton, Qt::LeftButton);
    QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("Whole"));
}

void TestMainWindow::okStaysTheDefaultButton()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    // A reader is told of the key through the button's accelerator text, which is to be Enter's
    // name, as the system writes it, while OK is the default button.
    const QString enter = QKeySequence(Qt::Key_Enter).toString(QKeySequence::NativeText);
    const auto okSaysEnter = [&] {
        return QAccessible::queryAccessibleInterface(form->okButton)->text(QAccessible::Accelerator) == enter;
    };
    // Gathers the default buttons instead of asking for one, so that two defaults at the same time
    // fail as well.
    const auto defaults = [&] {
        QList<QPushButton *> found;
        for (QPushButton *button : {form->setupButton, form->aboutButton, form->okButton, form->newQuoteButton}) {
            if (button->isDefault())
                found << button;
        }
        return found;
    };
    QCOMPARE(defaults(), QList<QPushButton *>{form->okButton});
    QVERIFY(okSaysEnter());

    // On About..., About... is the default one.
    QTest::keyClick(form->okButton, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->aboutButton);
    QCOMPARE(defaults(), QList<QPushButton *>{form->aboutButton});
    QVERIFY(!okSaysEnter());

    // On the quote box, Enter presses OK again.
    QTest::keyClick(form->aboutButton, Qt::Key_Tab);
    // Two Tabs from About: the first stops on the quote frame, the second on the quote box inside
    // it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->quoteBox);
    QCOMPARE(defaults(), QList<QPushButton *>{form->okButton});
    QVERIFY(okSaysEnter());
    // Shows that moving the focus has not ended the program, so the status read after the key is
    // the work of that key.
    QVERIFY(!m_program.endStatus);
    QTest::keyClick(form->quoteBox, Qt::Key_Return);
    QCOMPARE(m_program.endStatus, std::optional<int>(0));
}

void TestMainWindow::quoteBox()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QPlainTextEdit *box = form->quoteBox;
    QVERIFY(box->isReadOnly());
    QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByMouse);
    QVERIFY(box->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    // Long lines wrap to the box's width, so no horizontal bar is needed. The vertical bar is
    // there even for a short text, which keeps the width for the text the same from one quotation
    // to the next.
    QCOMPARE(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(box->frameShape(), QFrame::NoFrame);
    QCOMPARE(form->quoteFrame->frameShadow(), QFrame::Sunken);
    QCOMPARE(box->parentWidget(), form->quoteFrame);

    // Until settings give it a colour, the box has the tooltip background,
    // as a reference that follows the palette.
    QCOMPARE(runtime::background(box), runtime::Colour::system(QPalette::ToolTipBase));
    QCOMPARE(runtime::background(form->quoteFrame), runtime::Colour::system(QPalette::ToolTipBase));
    QCOMPARE(form->quoteFrame->palette().color(QPalette::Window), QApplication::palette().color(QPalette::ToolTipBase));

    // A palette with another tooltip colour is set while the window is open: a colour copied at
    // start would stay as it was, and a reference changes with it.
    QPalette changed = QApplication::palette();
    changed.setColor(QPalette::ToolTipBase, QColor(10, 20, 30));
    const QPalette original = QApplication::palette();
    QApplication::setPalette(changed);
    // The new palette reaches the widgets through events, so the checks wait for the colour
    // instead of reading it at once.
    QTRY_COMPARE(box->palette().color(QPalette::Base), QColor(10, 20, 30));
    QTRY_COMPARE(form->quoteFrame->palette().color(QPalette::Window), QColor(10, 20, 30));
    // The palette belongs to the whole application and would otherwise carry over into the tests
    // that follow.
    QApplication::setPalette(original);
    QTRY_COMPARE(box->palette().color(QPalette::Base), original.color(QPalette::ToolTipBase));

    // The quote text is one empty line, then a quotation with its separator
    // (or the rest of the file), with the file's bytes kept as read.
    const QByteArray text = form->quoteText();
    // The pick is random, so each of the three texts is accepted. Third alone has no separator,
    // being the last in the file.
    QVERIFY(text == "\r\nFirst line\r\nof the first" + sep || text == "\r\nSecond" + sep || text == "\r\nThird\r\n");
    // The quotations here are plain ASCII, so Latin-1 decodes them, and the box gives its line
    // breaks back as LF.
    QString shown = QString::fromLatin1(text);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QCOMPARE(box->toPlainText(), shown);
}

void TestMainWindow::newQuoteReplacesTheText()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    // With one quotation the pick is known; the file is read afresh.
    m_program.folder->write(QStringLiteral("quotes.txt"), "Only this\r\n");
    QTest::mouseClick(form->newQuoteButton, Qt::LeftButton);
    QCOMPARE(form->quoteText(), QByteArray("\r\nOnly this\r\n"));
    QCOMPARE(form->quoteBox->toPlainText(), QStringLiteral("\nOnly this\n"));
    QVERIFY(!m_program.endStatus);

    // The new bytes are not UTF-8: quoteText() must hand them on unchanged, while the box shows
    // the quotation marks they stand for.
    m_program.folder->write(QStringLiteral("quotes.txt"), "Now \x93this\x94\r\n");
    QTest::mouseClick(form->newQuoteButton, Qt::LeftButton);
    QCOMPARE(form->quoteText(), QByteArray("\r\nNow \x93this\x94\r\n"));
    QCOMPARE(form->quoteBox->toPlainText(), QStringLiteral("\nNow \u201cthis\u201d\n"));
}

// The window picks from the sources it was started with, and reads them
// anew at every pick: a file changed, or one added to a folder, counts from
// the next New Quote on.
void TestMainWindow::quoteSourcesGivenAtStart()
{
    // A folder apart from the program's own, whose quotes.txt still holds the three usual
    // quotations: a pick from there instead of the given sources would show at once.
    const TestFolder data;
    const QString chosen = data.write(QStringLiteral("chosen.txt"), "Chosen\r\n");
    m_program.form = std::make_unique<MainWindow>(sourcesOf({chosen}));
    MainWindow *form = m_program.form.get();
    QVERIFY(form->load());
    QCOMPARE(form->quoteText(), QByteArray("\r\nChosen\r\n"));

    // Now a collection of one quotation: its own bytes, without the "%".
    data.write(QStringLiteral("chosen.txt"), "Changed\nto a collection\n%\n");
    QTest::mouseClick(form->newQuoteButton, Qt::LeftButton);
    // A collection's quotation has no line break put before it, and the one in front of the "%"
    // goes as well.
    QCOMPARE(form->quoteText(), QByteArray("Changed\nto a collection"));
    QCOMPARE(form->quoteBox->toPlainText(), QStringLiteral("Changed\nto a collection"));

    QVERIFY(QDir(data.path()).mkdir(QStringLiteral("folder")));
    data.write(QStringLiteral("folder/first.txt"), "First\r\n");
    // The window made before is destroyed by this assignment, so form must be fetched again before
    // it is used.
    m_program.form = std::make_unique<MainWindow>(sourcesOf({data.filePath(QStringLiteral("folder"))}));
    form = m_program.form.get();
    QVERIFY(form->load());
    QCOMPARE(form->quoteText(), QByteArray("\r\nFirst\r\n"));
    // One file goes and another comes, so the pick must list the folder again: reading a
    // remembered first.txt would fail, and its remembered text would be wrong.
    QVERIFY(QFile::remove(data.filePath(QStringLiteral("folder/first.txt"))));
    data.write(QStringLiteral("folder/added.txt"), "Added\r\n");
    QTest::mouseClick(form->newQuoteButton, Qt::LeftButton);
    QCOMPARE(form->quoteText(), QByteArray("\r\nAdded\r\n"));
    QVERIFY(m_program.boxes.isEmpty());
    QVERIFY(!m_program.endStatus);
}

// --max-lines holds in the window too: the long quotations are drawn again,
// and where none fits, the pick stops the program with the error report.
// A short quotation after a long one takes nearly every random byte; New
// Quote still shows the other each time, and the options given on the
// command line reach the window with the sources.
void TestMainWindow::newQuoteNeverShowsTheSameAgain()
{
    const TestFolder data;
    // 300 letters, a separator and a single S: a draw by bytes with no memory of the last pick
    // would show S again nearly every time.
    const QString file = data.write(QStringLiteral("two.txt"), QByteArray(300, 'x') + "\r\n \r\nS\r\n");
    PickOptions bytes;
    bytes.rule = PickOptions::Rule::Bytes;
    m_program.form = std::make_unique<MainWindow>(QuoteSources({{file, std::nullopt}}, bytes));
    MainWindow *form = m_program.form.get();
    QVERIFY(form->load());
    for (int i = 0; i < 10; ++i) {
        // Taken before the click, since quoteText() gives the new quotation afterwards. With two
        // quotations the picks have to alternate.
        const QByteArray shown = form->quoteText();
        QTest::mouseClick(form->newQuoteButton, Qt::LeftButton);
        QVERIFY(form->quoteText() != shown);
    }
    QVERIFY(m_program.boxes.isEmpty());
}

void TestMainWindow::maxLinesInTheWindow()
{
    const TestFolder data;
    const QString file =
        data.write(QStringLiteral("lines.txt"), "One\r\ntwo\r\n \r\nShort\r\n \r\nThree\r\nlines\r\nhere\r\n");
    // The 1 is the largest number of lines allowed. Of the three quotations, with two, one and
    // three lines, just "Short" fits.
    m_program.form = std::make_unique<MainWindow>(sourcesOf({file}, 1));
    MainWindow *form = m_program.form.get();
    QVERIFY(form->load());
    // The same quotation comes back at each click: where a single one fits, showing it again is no
    // failure. Without the limit, twenty rounds would not stay on it.
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(form->quoteText(), QByteArray("\r\nShort\r\n \r\n"));
        QTest::mouseClick(form->newQuoteButton, Qt::LeftButton);
    }
    QVERIFY(m_program.boxes.isEmpty());

    // Now the file holds nothing but a quotation of two lines, so the next pick finds none that
    // fits, and the limit and the file must be named in the box.
    data.write(QStringLiteral("lines.txt"), "One\r\ntwo\r\n");
    QTest::mouseClick(form->newQuoteButton, Qt::LeftButton);
    QCOMPARE(m_program.boxes.size(), 1);
    QVERIFY2(m_program.boxes[0].contains(QStringLiteral("at most one line")), qPrintable(m_program.boxes[0]));
    QVERIFY2(m_program.boxes[0].contains(file), qPrintable(m_program.boxes[0]));
    QCOMPARE(m_program.endStatus, std::optional<int>(1));
}

void TestMainWindow::okEndsTheProgram_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("click") << QStringLiteral("click");
    QTest::addRow("Enter at open") << QStringLiteral("enter");
    QTest::addRow("Return in the quote box") << QStringLiteral("text");
}

void TestMainWindow::okEndsTheProgram()
{
    QFETCH(QString, how);
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    if (how == QLatin1String("click")) {
        QTest::mouseClick(form->okButton, Qt::LeftButton);
    } else if (how == QLatin1String("enter")) {
        // No control is given the focus first: the key goes to the one that has it as the window
        // opens, which must be OK.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    } else {
        // The read-only box has no use for Return itself, so the key must reach the window and
        // press OK.
        form->quoteBox->setFocus();
        QTest::keyClick(form->quoteBox, Qt::Key_Return);
    }
    QCOMPARE(m_program.endStatus, std::optional<int>(0));
    QVERIFY(m_program.boxes.isEmpty());
}

// Enter on the keypad comes with the keypad modifier; wherever the focus
// is, it presses what Return presses there: the focused button, else OK.
void TestMainWindow::keypadEnterIsEnter_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("keypad");
    // OK, which ends the program, or else New Quote.
    QTest::addColumn<bool>("pressesOk");

    // Both keys run through the same four places, which makes eight rows.
    for (const bool keypad : {false, true}) {
        const char *key = keypad ? "keypad Enter" : "Return";
        QTest::addRow("%s on OK", key) << QStringLiteral("cmdOK") << keypad << true;
        QTest::addRow("%s in the quote box", key) << QStringLiteral("Text1") << keypad << true;
        QTest::addRow("%s on the quote frame", key) << QStringLiteral("Picture2") << keypad << true;
        QTest::addRow("%s on New Quote", key) << QStringLiteral("cmdNewQuote") << keypad << false;
    }
}

void TestMainWindow::keypadEnterIsEnter()
{
    QFETCH(QString, focus);
    QFETCH(bool, keypad);
    QFETCH(bool, pressesOk);
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    auto *control = form->findChild<QWidget *>(focus);
    QVERIFY(control);
    control->setFocus();
    QCOMPARE(QApplication::focusWidget(), control);
    // New Quote is recognised by a changed text. That works because a pick does not repeat the
    // quotation shown while there are others.
    const QByteArray shown = form->quoteText();

    // The modifier is part of what is tested: a handler that compares for a key with no modifiers
    // would miss the keypad's Enter.
    if (keypad)
        QTest::keyClick(control, Qt::Key_Enter, Qt::KeypadModifier);
    else
        QTest::keyClick(control, Qt::Key_Return);
    if (pressesOk) {
        QCOMPARE(m_program.endStatus, std::optional<int>(0));
    } else {
        QVERIFY(!m_program.endStatus);
        QVERIFY(form->quoteText() != shown);
    }
    QVERIFY(m_program.boxes.isEmpty());
}

// Escape would close a dialog; the main window has to stay open, and the program has to go on.
void TestMainWindow::escapeDoesNothing()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!m_program.endStatus);
    QVERIFY(form->isVisible());
}

void TestMainWindow::closingEndsTheProgram()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    // Closing through the title bar runs no handler of the program's own:
    // the event loop ends with the last window, with status 0.
    QTimer::singleShot(0, form, [form] { QVERIFY(form->close()); });
    // Should the window fail to end the event loop, this ends it after five seconds with 99, so
    // that the comparison fails and the test does not hang.
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
    // Status 0 comes from the event loop alone; the program's own way of ending, which the fixture
    // notes, must not have run.
    QVERIFY(!m_program.endStatus);
}

void TestMainWindow::unusableQuoteFileStopsStartUp_data()
{
    unusableQuoteFileRows();
}

// One box with the picker's words, naming the file, and the program ends
// before its window is shown.
void TestMainWindow::unusableQuoteFileStopsStartUp()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    const QString path = m_program.folder->filePath(QStringLiteral("quotes.txt"));
    // init() has put a usable file here, which has to go before the unusable one can take its
    // place.
    QVERIFY(QFile::remove(path));
    makeUnusableQuoteFile(kind, path);
    // Made here and not through loadedForm(), because load() is expected to fail and its result is
    // what is checked. Sources with nothing named stand for the usual quote file.
    MainWindow form{QuoteSources()};
    QVERIFY(!form.load());
    // Comparing the whole list also checks that there was one box and no second. The row's message
    // has a %1 for the path, and the advice on what to do next follows it.
    QCOMPARE(m_program.boxes,
             QStringList{message.arg(path)
                         + windowSampleNextStep(UsualQuoteFile::userPath(), UsualQuoteFile::userFolderPath())});
    QCOMPARE(m_program.endStatus, std::optional<int>(1));
    QVERIFY(!form.isVisible());
}

void TestMainWindow::ownQuoteFilesInTheWindowsWords_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // The words in braces stand for paths that are known once the test runs;
    // ownQuoteFilesInTheWindowsWords() fills them in before it compares.
    QTest::addRow("own quotes.txt empty")
        << QStringLiteral("quotes.txt") << QByteArray()
        << QStringLiteral("The quote file {own} holds no quotations; it is your own quote file: mend it in a text "
                          "editor, or remove it in the file manager to pick from the sample, or copy the sample "
                          "{sample} in its place");
    // The path makes quotes.txt a folder with a file in it, since the test creates whatever
    // folders lead to the file.
    QTest::addRow("a folder in the place of own quotes.txt")
        << QStringLiteral("quotes.txt/mine") << QByteArray("Mine\n")
        << QStringLiteral("Cannot open file {own} for reading: it is not a regular file; your own quote file must "
                          "be a file, and a folder of quote files is {folder}: move the folder there in the file "
                          "manager");
    // The length is given because of the NUL bytes, at the first of which the array would
    // otherwise end. The file is there, but does not count as a quote file.
    QTest::addRow("own folder with no quote file")
        << QStringLiteral("quotes/x.dat") << QByteArray("\0\0\0\x02", 4)
        << QStringLiteral("The folder {folder} holds no quote file; it is your own folder of quote files: in the "
                          "file manager put quote files or links to them in it (the sample {sample} to begin "
                          "with), or remove it to pick from the sample");
    // Nothing but separators: the file counts as a quote file, yet has no quotation to pick.
    QTest::addRow("an empty collection in own folder")
        << QStringLiteral("quotes/mine") << QByteArray("%\n%\n")
        << QStringLiteral("The quote file {folder}/mine holds no quotations; it is in your own folder of quote files "
                          "{folder}: mend it in a text editor, or take it out in the file manager");
}

// The window's user may have started it from a menu: its box says what to
// do on the desktop, and where the sample is, never a command-line option.
void TestMainWindow::ownQuoteFilesInTheWindowsWords()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString own = UsualQuoteFile::userPath();
    const QString folder = UsualQuoteFile::userFolderPath();
    const QString place = QFileInfo(own).path() + u'/' + file;
    QVERIFY(QDir().mkpath(QFileInfo(place).path()));
    // Runs on each way out, also when a failed check returns early. Files left here would go
    // before the sample, and later tests would pick from them.
    const auto removeOwn = qScopeGuard([&] { QDir(QFileInfo(own).path()).removeRecursively(); });
    TestFolder::writeFile(place, content);
    MainWindow form{QuoteSources()};
    QVERIFY(!form.load());
    message.replace(QLatin1String("{own}"), own)
        .replace(QLatin1String("{folder}"), folder)
        .replace(QLatin1String("{sample}"), UsualQuoteFile::programPath());
    // The complete message is compared, so a hint at a command-line option added to it would fail
    // here.
    QCOMPARE(m_program.boxes, QStringList{message});
    QCOMPARE(m_program.endStatus, std::optional<int>(1));
}

void TestMainWindow::failingNewQuoteStopsTheProgram()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    // The window has loaded and shows a quotation; the file goes missing afterwards, so it is the
    // click that meets the error.
    QFile::remove(m_program.folder->filePath(QStringLiteral("quotes.txt")));
    QTest::mouseClick(form->newQuoteButton, Qt::LeftButton);
    QCOMPARE(m_program.boxes.size(), 1);
    QCOMPARE(m_program.endStatus, std::optional<int>(1));
}

void TestMainWindow::overlongLineShownBrokenKeptWhole()
{
    const QByteArray line(10000, 'x');
    m_program.folder->write(QStringLiteral("quotes.txt"), line);
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    // The box breaks an overlong line after 4096 characters: 10000 letters give two full lines and
    // one of 10000 - 8192 = 1808.
    const QString x(4096, u'x');
    QCOMPARE(form->quoteBox->toPlainText(),
             QStringLiteral("\n") + x + QStringLiteral("\n") + x + QStringLiteral("\n") + QString(1808, u'x'));
    // What a signature gets: the bytes as read, unbroken.
    QCOMPARE(form->quoteText(), "\r\n" + line);
}

void TestMainWindow::eachParagraphInItsDirection_data()
{
    QTest::addColumn<QString>("quotation");
    QTest::addColumn<QString>("attribution");
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("Arabic") << QStringLiteral(
        "\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645")
                            << QStringLiteral("\u0645\u062d\u0645\u0648\u062f") << true;
    QTest::newRow("Hebrew") << QStringLiteral("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd")
                            << QStringLiteral("\u05de\u05d9\u05e9\u05d4\u05d5") << true;
    // Leading punctuation is no direction of its own.
    QTest::newRow("Hebrew after a quotation mark") << QStringLiteral("\"\u05e9\u05dc\u05d5\u05dd\" said")
                                                   << QStringLiteral("\u05de\u05d9\u05e9\u05d4\u05d5") << true;
    // With the row below, this shows that the first letter decides: Hebrew later in an English
    // line does not turn the line round.
    QTest::newRow("English") << QStringLiteral("Hello, world") << QStringLiteral("Someone") << false;
    QTest::newRow("English quoting Hebrew")
        << QStringLiteral("He said \u05e9\u05dc\u05d5\u05dd") << QStringLiteral("Someone") << false;
}

// A paragraph that begins right to left is aligned to the right, and the
// spaces that indent its attribution stay at its start, on the right.
void TestMainWindow::eachParagraphInItsDirection()
{
    QFETCH(QString, quotation);
    QFETCH(QString, attribution);
    QFETCH(bool, rightToLeft);
    const QString indent(8, QLatin1Char(' '));
    // The attribution begins with spaces and dashes, which have no direction, so its side too is
    // decided by the first letter after them.
    m_program.folder->write(QStringLiteral("quotes.txt"),
                            (quotation + QStringLiteral("\r\n") + indent + QStringLiteral("-- ") + attribution
                             + QStringLiteral("\r\n"))
                                .toUtf8());
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QPlainTextEdit *box = form->quoteBox;
    // Positions are measured below, so the window has to be on the screen with its text laid out.
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form));

    // Block 0 is the empty line that the quote format puts first, so the quotation is block 1 and
    // its attribution the one after.
    const QTextBlock quoted = box->document()->findBlockByNumber(1);
    const QTextBlock attributed = quoted.next();
    QCOMPARE(quoted.text(), quotation);
    // Gives the x of the place before the character at offset, counted from the left of the
    // viewport. For a paragraph that runs right to left, offset 0 is therefore near the right
    // edge.
    const auto xAt = [box](const QTextBlock &block, int offset) {
        QTextCursor cursor(block);
        cursor.setPosition(block.position() + offset);
        return box->cursorRect(cursor).x();
    };
    const int margin = int(box->document()->documentMargin());
    const int right = box->viewport()->width() - margin;
    const int indentWidth = box->fontMetrics().horizontalAdvance(indent);
    // The start of both lines is at the right margin, and the first character after the eight
    // spaces lies their width further left. Two pixels of play are allowed.
    if (rightToLeft) {
        QVERIFY2(qAbs(xAt(quoted, 0) - right) <= 2, qPrintable(QString::number(xAt(quoted, 0))));
        QVERIFY(qAbs(xAt(attributed, 0) - right) <= 2);
        QVERIFY(qAbs(xAt(attributed, int(indent.size())) - (right - indentWidth)) <= 2);
    } else {
        // Mirrored for left to right: both lines start at the left margin, and the indent moves
        // the attribution to the right.
        QCOMPARE(xAt(quoted, 0), margin);
        QCOMPARE(xAt(attributed, 0), margin);
        QVERIFY(qAbs(xAt(attributed, int(indent.size())) - (margin + indentWidth)) <= 2);
    }
}

void TestMainWindow::okSignsTheLiveFile_data()
{
    QTest::addColumn<int>("enable");
    QTest::addColumn<bool>("baseExists");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("signs");

    // The box's value at the press decides, with no check of its own:
    // also a tick that left the setup dialog through Cancel signs.
    QTest::addRow("ticked") << 1 << true << 0 << true;
    // With the box unticked the base file is not needed, so its absence is no error and the live
    // file stays as it was.
    QTest::addRow("unticked, base file missing") << 0 << false << 0 << false;
    // Ticked, the missing base stops the signing: status 1, one box that names the file, and the
    // earlier signature left whole.
    QTest::addRow("ticked, base file missing") << 1 << false << 1 << false;
}

void TestMainWindow::okSignsTheLiveFile()
{
    QFETCH(int, enable);
    QFETCH(bool, baseExists);
    QFETCH(int, status);
    QFETCH(bool, signs);
    // One quotation in 8-bit bytes that are not UTF-8.
    m_program.folder->write(QStringLiteral("quotes.txt"), "Caf\xe9 \x93quoted\x94\r\n");
    const QByteArray base("Jo\r\n");
    // The live file as an earlier signing leaves it: the base, an empty line, a quotation and an
    // empty line. It is what must remain where nothing is signed.
    const QByteArray signedBefore("Jo\r\n\r\nEarlier\r\n\r\n");
    if (baseExists)
        m_program.folder->write(QStringLiteral("sigbase.txt"), base);
    const QString live = m_program.folder->write(QStringLiteral("sig.txt"), signedBefore);

    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    // Read from the setup dialog at the press, with no check of its own.
    SetupDialog *dialog = form->setupDialog();
    dialog->enableCheckBox->setChecked(enable != 0);
    // Names without a folder; they are looked up in the program's folder, as the path expected in
    // the box below shows.
    dialog->baseFileEdit->setText(QStringLiteral("sigbase.txt"));
    dialog->sigFileEdit->setText(QStringLiteral("sig.txt"));
    QTest::mouseClick(form->okButton, Qt::LeftButton);

    QCOMPARE(m_program.endStatus, std::optional<int>(status));
    // The signed file is the base, the quote text with its CR LF in front, and a CR LF at the end.
    // The quotation goes in with its own bytes, where the mail text would turn them into UTF-8.
    QCOMPARE(TestFolder::read(live), signs ? base + "\r\nCaf\xe9 \x93quoted\x94\r\n\r\n" : signedBefore);
    if (status == 0) {
        QVERIFY(m_program.boxes.isEmpty());
    } else {
        QCOMPARE(m_program.boxes.size(), 1);
        QVERIFY2(m_program.boxes[0].contains(m_program.folder->filePath(QStringLiteral("sigbase.txt"))),
                 qPrintable(m_program.boxes[0]));
    }
}

void TestMainWindow::aboutOpensAFreshBoxEachTime()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QStringList contents;
    for (int opening = 0; opening < 2; ++opening) {
        // Turns null by itself when the box is deleted, which is how the test sees below that
        // closing has done so.
        QPointer<AboutBox> box;
        bool modal = false;
        bool escapeKeptItOpen = false;
        // The click on About does not return until the box is closed, so the work on the box is
        // queued beforehand and runs in the box's own event loop.
        QTimer::singleShot(0, form, [&] {
            box = qobject_cast<AboutBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            modal = box->isModal() && box->parentWidget() == form;
            // The title and the label texts joined into one string, so the two openings can be
            // compared as a whole.
            QString content = box->windowTitle();
            for (const QLabel *label : box->findChildren<QLabel *>())
                content += QLatin1Char('|') + label->text();
            contents << content;
            // Escape must leave the box open; its visibility is noted before Enter on the button
            // closes it.
            QTest::keyClick(box->coolButton, Qt::Key_Escape);
            escapeKeptItOpen = box->isVisible();
            QTest::keyClick(box->coolButton, Qt::Key_Enter);
        });
        // Should the box stay open, the test goes on and fails.
        QTimer::singleShot(5000, form, [] {
            if (QWidget *stuck = QApplication::activeModalWidget())
                stuck->close();
        });
        QTest::mouseClick(form->aboutButton, Qt::LeftButton);
        // Checked here and not in the timer's function, where a failed check would leave that
        // function alone and let the test go on.
        QVERIFY(modal);
        QVERIFY(escapeKeptItOpen);
        // The box is gone once it is closed.
        QVERIFY(box.isNull());
        // The box is a child of the window, so boxes that were merely hidden would pile up there
        // with every opening.
        QVERIFY(form->findChildren<AboutBox *>().isEmpty());
    }
    QCOMPARE(contents.size(), 2);
    QCOMPARE(contents[0], contents[1]);
    QVERIFY(!m_program.endStatus);
}

void TestMainWindow::focusShows()
{
    MainWindow *form = m_program.loadedForm();
    QVERIFY(form);
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));

    // OK has the focus as the window opens, and shows it before any key has
    // been pressed.
    QVERIFY(form->okButton->hasFocus());
    // (The style draws a default button's focus as its default outline, so
    // what it is told is what shows.)
    QStyleOption option;
    // Fills in the state that the style is given when it draws the button. Both flags are needed:
    // the focus itself, and that it is to be shown as for the keyboard.
    option.initFrom(form->okButton);
    QVERIFY(option.state & QStyle::State_HasFocus);
    QVERIFY(option.state & QStyle::State_KeyboardFocusChange);

    // The quote box's frame, whose inside the text box covers, shows the
    // focus as a ring in the highlight colour over its edge.
    const QRect frame = form->quoteFrame->geometry();
    // Draws the part of the window under the quote frame, the frame's children and the ring over
    // them included; points in the picture count from the frame's corner.
    const auto picture = [&] { return form->grab(frame).toImage(); };
    const QImage unfocused = picture();
    // Two Tabs lead from OK over About to the quote frame.
    QTest::keyClick(form->okButton, Qt::Key_Tab);
    QTest::keyClick(form->aboutButton, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->quoteFrame);
    const QImage focused = picture();
    const QRgb highlight = form->palette().color(QPalette::Highlight).rgb();
    // One point on each side, with the corner for the top. For a frame of 449 by 225 they are (0,
    // 0), (1, 112), (448, 5) and (224, 223), so on the left and at the bottom the ring has to be
    // two pixels deep.
    for (const QPoint &edge : {QPoint(0, 0), QPoint(1, frame.height() / 2), QPoint(frame.width() - 1, 5),
                               QPoint(frame.width() / 2, frame.height() - 2)}) {
        QCOMPARE(focused.pixel(edge), highlight);
        QVERIFY(unfocused.pixel(edge) != highlight);
    }
    // Inside the ring the quote box is as it was.
    const QRect inside = QRect(QPoint(0, 0), frame.size()).adjusted(2, 2, -2, -2);
    QCOMPARE(differingPixels(unfocused.copy(inside), focused.copy(inside)), 0);

    // It goes with the focus.
    QTest::keyClick(form->quoteFrame, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), form->quoteBox);
    // The two top rows have to be as they were before the frame had the focus, although the focus
    // is still inside it, on the quote box.
    QCOMPARE(differingPixels(picture().copy(QRect(0, 0, frame.width(), 2)),
                             unfocused.copy(QRect(0, 0, frame.width(), 2))),
             0);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
