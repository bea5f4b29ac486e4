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
#include <QVariant>

namespace {

// How a widget asks the factory below for its interface.
constexpr char announcedAs[] = "tellomirAnnouncedAs";
constexpr QLatin1String asWindow{"window"};
constexpr QLatin1String asNamedComboBox{"namedComboBox"};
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

// Where a screen reader already asked for the window, as it may while the
// window is being built, the interface Qt made for it goes, so that the next
// question gets the one above.
void forgetQtsInterface(QWidget *window)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(window);
    if (made && !dynamic_cast<WindowAccessible *>(made))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
}

} // namespace

namespace ScreenReader {

void announceAsWindow(QWidget *window)
{
    announce(window, asWindow);
    forgetQtsInterface(window);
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

} // namespace ScreenReader
