// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenReader.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QDialog>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QVariant>

namespace {

// How a widget asks the factory below for its interface.
constexpr char announcedAs[] = "tellomirAnnouncedAs";
constexpr QLatin1String asWindow{"window"};
constexpr QLatin1String asNamedComboBox{"namedComboBox"};
constexpr QLatin1String asTextWithoutOpeningLines{"textWithoutOpeningLines"};
// Set on a part that a window leaves out of its children.
constexpr char leftOut[] = "tellomirLeftOut";

bool isLeftOut(const QObject *object)
{
    return object->property(leftOut).toBool();
}

// A top-level window as Qt's own interface shows it, a window or a dialog
// named by its title, whose children are its controls without the parts
// that it leaves out.
class WindowAccessible : public QAccessibleWidget
{
public:
    explicit WindowAccessible(QWidget *window)
        : QAccessibleWidget(window, qobject_cast<QDialog *>(window) ? QAccessible::Dialog : QAccessible::Window)
    {
    }

    int childCount() const override { return int(children().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> shown = children();
        if (index < 0 || index >= shown.size())
            return nullptr;
        return QAccessible::queryAccessibleInterface(shown.at(index));
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child || !child->object() || !child->object()->isWidgetType())
            return -1;
        return int(children().indexOf(static_cast<QWidget *>(child->object())));
    }

private:
    // The widgets that Qt's interface counts as children, in its order: the
    // window's child widgets that are no window of their own and no menu.
    QList<QWidget *> children() const
    {
        QList<QWidget *> found;
        for (QObject *object : widget()->children()) {
            auto *child = qobject_cast<QWidget *>(object);
            if (child && !child->isWindow() && !qobject_cast<QMenu *>(child) && !isLeftOut(child))
                found << child;
        }
        return found;
    }
};

// A combo box as Qt's own interface shows it (its list, and its text box
// where it has one, as children; an action that opens the list), but named
// by its accessible name, with its text as its value and no labels.
class NamedComboBoxAccessible : public QAccessibleWidget
{
public:
    explicit NamedComboBoxAccessible(QComboBox *box)
        : QAccessibleWidget(box, QAccessible::ComboBox)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return box()->accessibleName();
        case QAccessible::Value:
            return box()->isEditable() ? box()->lineEdit()->text() : box()->currentText();
        case QAccessible::Accelerator:
            return QKeySequence(Qt::Key_Down).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>> relations(
        QAccessible::Relation match) const override
    {
        auto found = QAccessibleWidget::relations(match);
        found.removeIf([](const auto &relation) { return relation.second & QAccessible::Label; });
        return found;
    }

    int childCount() const override { return box()->isEditable() ? 2 : 1; }

    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(box()->view());
        if (index == 1 && box()->isEditable())
            return QAccessible::queryAccessibleInterface(box()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (child->object() == box()->view())
            return 0;
        if (box()->isEditable() && child->object() == box()->lineEdit())
            return 1;
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        if (box()->isEditable() && box()->lineEdit()->rect().contains(box()->lineEdit()->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }

    // The text box of an editable combo box never has the focus itself;
    // the box is its focus proxy.
    QAccessibleInterface *focusChild() const override { return box()->isEditable() ? child(1) : nullptr; }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString &actionName) override
    {
        if (actionName != showMenuAction() && actionName != pressAction())
            return;
        if (box()->view()->isVisible())
            box()->hidePopup();
        else
            box()->showPopup();
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }
};

// A plain text box as Qt's own interface shows it (an editable text of many
// lines, read-only where the box is), but whose text to a screen reader
// begins after the empty lines that open the box's text: a reader that
// says "blank" first has the user wait for nothing. Offsets are counted in
// that text; the box's own positions are those plus the lines left out.
class TextWithoutOpeningLinesAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit TextWithoutOpeningLinesAccessible(QPlainTextEdit *box)
        : QAccessibleWidget(box, QAccessible::EditableText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        if (box()->isReadOnly())
            state.readOnly = true;
        else
            state.editable = true;
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return box()->toPlainText().mid(leftOut());
        return QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override
    {
        const QTextCursor cursor = box()->textCursor();
        if (selectionIndex == 0 && cursor.hasSelection()) {
            *startOffset = offsetOf(cursor.selectionStart());
            *endOffset = offsetOf(cursor.selectionEnd());
        } else {
            *startOffset = *endOffset = 0;
        }
    }

    int selectionCount() const override { return box()->textCursor().hasSelection() ? 1 : 0; }

    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = box()->textCursor();
        cursor.clearSelection();
        box()->setTextCursor(cursor);
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        QTextCursor cursor = box()->textCursor();
        cursor.setPosition(positionOf(startOffset));
        cursor.setPosition(positionOf(endOffset), QTextCursor::KeepAnchor);
        box()->setTextCursor(cursor);
    }

    int cursorPosition() const override { return offsetOf(box()->textCursor().position()); }

    void setCursorPosition(int position) override
    {
        QTextCursor cursor = box()->textCursor();
        cursor.setPosition(positionOf(position));
        box()->setTextCursor(cursor);
    }

    QString text(int startOffset, int endOffset) const override
    {
        if (endOffset < startOffset)
            return QString();
        return box()->toPlainText().mid(positionOf(startOffset), endOffset - startOffset);
    }

    // Lines are the lines on screen, as a reader moves through them; the
    // other boundaries are those of the text.
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                             int *endOffset) const override
    {
        if (boundaryType != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textBeforeOffset(offset, boundaryType, startOffset, endOffset);
        const int start = lineAround(positionOf(offset)).first;
        if (start <= leftOut()) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        return line(start - 1, startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                            int *endOffset) const override
    {
        if (boundaryType != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAfterOffset(offset, boundaryType, startOffset, endOffset);
        const int end = lineAround(positionOf(offset)).second;
        if (end >= lastPosition()) {
            *startOffset = *endOffset = -1;
            return QString();
        }
        return line(end, startOffset, endOffset);
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                         int *endOffset) const override
    {
        if (boundaryType != QAccessible::LineBoundary)
            return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
        return line(positionOf(offset), startOffset, endOffset);
    }

    int characterCount() const override { return offsetOf(lastPosition()); }

    QRect characterRect(int offset) const override
    {
        QTextCursor cursor(box()->document());
        const int position = positionOf(offset);
        cursor.setPosition(position);
        QRect rect = box()->cursorRect(cursor);
        if (position < lastPosition()) {
            cursor.setPosition(position + 1);
            const QRect next = box()->cursorRect(cursor);
            if (next.y() == rect.y())
                rect = QRect(qMin(rect.x(), next.x()), rect.y(), qMax(1, qAbs(next.x() - rect.x())), rect.height());
        }
        return QRect(box()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }

    int offsetAtPoint(const QPoint &point) const override
    {
        const QPoint inside = box()->viewport()->mapFromGlobal(point);
        if (!box()->viewport()->rect().contains(inside))
            return -1;
        return offsetOf(box()->cursorForPosition(inside).position());
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        QTextCursor cursor = box()->textCursor();
        cursor.setPosition(positionOf(endIndex));
        box()->setTextCursor(cursor);
        box()->ensureCursorVisible();
        cursor.setPosition(positionOf(startIndex));
        box()->setTextCursor(cursor);
        box()->ensureCursorVisible();
    }

    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = offset;
        *endOffset = offset;
        return QString();
    }

private:
    QPlainTextEdit *box() const { return static_cast<QPlainTextEdit *>(widget()); }

    // The empty lines that open the text, each one line break.
    int leftOut() const
    {
        int count = 0;
        for (QTextBlock block = box()->document()->begin();
             block.isValid() && block.length() == 1 && block.next().isValid(); block = block.next())
            ++count;
        return count;
    }

    int offsetOf(int position) const { return qMax(0, position - leftOut()); }
    int positionOf(int offset) const { return qBound(leftOut(), offset + leftOut(), lastPosition()); }
    int lastPosition() const { return box()->document()->characterCount() - 1; }

    // The line on screen around a position of the box: its first position,
    // and the first of the next line.
    std::pair<int, int> lineAround(int position) const
    {
        QTextCursor cursor(box()->document());
        cursor.setPosition(position);
        cursor.movePosition(QTextCursor::StartOfLine);
        const int start = cursor.position();
        cursor.movePosition(QTextCursor::EndOfLine);
        int end = cursor.position();
        // A paragraph's last line brings its line break.
        if (end < lastPosition() && cursor.atBlockEnd())
            ++end;
        return {start, end};
    }

    QString line(int position, int *startOffset, int *endOffset) const
    {
        const auto [start, end] = lineAround(position);
        *startOffset = offsetOf(start);
        *endOffset = offsetOf(end);
        return box()->toPlainText().mid(start, end - start);
    }
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    const QString kind = widget->property(announcedAs).toString();
    if (widget->isWindow() && kind == asWindow)
        return new WindowAccessible(widget);
    if (auto *box = qobject_cast<QComboBox *>(widget); box && kind == asNamedComboBox)
        return new NamedComboBoxAccessible(box);
    if (auto *box = qobject_cast<QPlainTextEdit *>(widget); box && kind == asTextWithoutOpeningLines)
        return new TextWithoutOpeningLinesAccessible(box);
    return nullptr;
}

void installFactory()
{
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(&factory);
        installed = true;
    }
}

void announce(QWidget *widget, QLatin1String kind)
{
    installFactory();
    widget->setProperty(announcedAs, QString(kind));
}

// Where a screen reader already asked for the widget, as it may while the
// window is being built, the interface Qt made for it goes, so that the next
// question gets one of those above.
template <typename Own>
void forgetQtsInterface(QWidget *widget, bool evenUnasked = false)
{
    if (!QAccessible::isActive() && !evenUnasked)
        return;
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(widget);
    if (made && !dynamic_cast<Own *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

namespace ScreenReader {

void announceAsWindow(QWidget *window)
{
    announce(window, asWindow);
    forgetQtsInterface<WindowAccessible>(window);
}

void leaveOut(QWidget *decoration)
{
    QWidget *window = decoration->parentWidget();
    decoration->setProperty(leftOut, true);
    // The window's own interface is the one that leaves parts out.
    if (window->property(announcedAs).toString() != asWindow)
        ScreenReader::announceAsWindow(window);
}

void announceByName(QComboBox *box, const QString &name)
{
    // Before the name: giving it tells a screen reader, whose interface for
    // the box is then made and kept.
    announce(box, asNamedComboBox);
    box->setAccessibleName(name);
}

void readWithoutOpeningLines(QPlainTextEdit *box)
{
    announce(box, asTextWithoutOpeningLines);
    // Qt makes a text box's interface at the box's first change, to tell of
    // it, whether or not a screen reader listens.
    forgetQtsInterface<TextWithoutOpeningLinesAccessible>(box, true);
}

} // namespace ScreenReader
