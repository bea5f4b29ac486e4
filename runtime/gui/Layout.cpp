// SPDX-License-Identifier: GPL-3.0-or-later
#include "Layout.h"

#include <QFrame>
#include <QWidget>

#include <cmath>

namespace runtime {

namespace {

double &scaleInUse()
{
    static double scale = 1;
    return scale;
}

} // namespace

double windowScale()
{
    return scaleInUse();
}

void setWindowScale(double scale)
{
    scaleInUse() = scale > 1 ? scale : 1;
}

double scaleToFit(double wanted, QSize available, int widthTwips, int heightTwips)
{
    // Room for a frame's borders and title bar, which the scale leaves as
    // they are.
    constexpr QSize frame(16, 48);
    const double across = double(available.width() - frame.width()) * twipsPerPixel / widthTwips;
    const double down = double(available.height() - frame.height()) * twipsPerPixel / heightTwips;
    return qMax(1.0, qMin(wanted, qMin(across, down)));
}

int twipsToPixels(int twips)
{
    return static_cast<int>(std::lround(twips * windowScale() / twipsPerPixel));
}

int designPixels(int pixels)
{
    return static_cast<int>(std::lround(pixels * windowScale()));
}

QRect twipsToPixels(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width), twipsToPixels(height));
}

namespace {

// The child of form that place names. A name that the form lacks is a
// programming error.
QWidget *controlAt(QWidget *form, const TwipsPlace &place)
{
    auto *control = form->findChild<QWidget *>(QLatin1String(place.name));
    Q_ASSERT_X(control, "runtime layout table", place.name);
    return control;
}

} // namespace

void placeControl(QWidget *form, const TwipsPlace &place)
{
    QWidget *control = controlAt(form, place);
    if (!control)
        return;
    QRect geometry = twipsToPixels(place.left, place.top, place.width, place.height);
    // A bordered box's inside begins within its border. A group box draws
    // its edge inside its own rectangle, which stays its inside.
    if (const auto *box = qobject_cast<const QFrame *>(control->parentWidget()))
        geometry.translate(box->contentsRect().topLeft());
    control->setGeometry(geometry);
}

void raiseControl(QWidget *form, const TwipsPlace &place)
{
    if (QWidget *control = controlAt(form, place))
        control->raise();
}

void setFixedClientSize(QWidget *window, int widthTwips, int heightTwips)
{
    window->setFixedSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips));
}

} // namespace runtime
