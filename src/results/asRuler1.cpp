/*
 * Computes ruler divisions in twips, keeps them in a list and paints them with the mouse mark on
 * top. A change of mode, orientation or size empties the surface and has DrawRuler compute the
 * divisions again, while MouseMoved touches only the mark lines. paintEvent reads both lists and
 * changes neither.
 */
#include "asRuler1.h"

#include "Vb.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

asRuler1::asRuler1(QWidget *parent)
    : QWidget(parent)
    , m_menu(new QMenu(QStringLiteral("Kontext"), this))
{
    setObjectName(QStringLiteral("asRuler1"));
    setAutoFillBackground(true);
    m_menu->setObjectName(QStringLiteral("mnuMenu"));
    // The captions stand in the order of the Mode values, because an item's index is passed to
    // setRulerMode as the mode.
    const QStringList captions { QStringLiteral("Centimeter"), QStringLiteral("Inch"),
        QStringLiteral("Pixel * 100"), QStringLiteral("Twip * 1000") };
    for (int i = 0; i < captions.size(); ++i) {
        QAction *item = m_menu->addAction(captions.at(i));
        item->setObjectName(QStringLiteral("mnuMode%1").arg(i));
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, i] { mnuMode_Click(i); });
        m_modeItems << item;
    }
    connect(m_menu, &QMenu::aboutToShow, this, &asRuler1::mnuMenu_Click);
    DrawRuler();
}

// An unknown mode is still stored and announced, but the unit stays and no menu item will be
// checked for it.
void asRuler1::setRulerMode(int mode)
{
    m_mode = mode;
    switch (mode) {
    case Centimeter:
        // A rounded centimetre: 1440 twips an inch / 2.54 is about 567.
        m_unit = 570;
        break;
    case Inch:
        m_unit = 1440;
        break;
    case Pixel100:
        m_unit = int(std::nearbyint(Vb::TwipsPerPixel * 100.0));
        break;
    case Twip1000:
        m_unit = 1000;
        break;
    default:
        break; // an unknown mode keeps the divisions it had
    }
    clearSurface();
    DrawRuler();
    emit PropertyChanged(QStringLiteral("RulerMode"));
}

// 0 lies across and any other value stands upright. The marks are cleared too, since they were
// measured along the old axis.
void asRuler1::setOrientation(int orientation)
{
    m_orientation = orientation;
    clearSurface();
    DrawRuler();
    emit PropertyChanged(QStringLiteral("Orientation"));
}

QColor asRuler1::BackColor() const
{
    return palette().color(QPalette::Window);
}

void asRuler1::setBackColor(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, colour);
    setPalette(p);
    emit PropertyChanged(QStringLiteral("BackColor"));
}

QColor asRuler1::ForeColor() const
{
    return palette().color(QPalette::WindowText);
}

// The colour lives in the widget's palette, where paintEvent fetches it for the pen.
void asRuler1::setForeColor(const QColor &colour)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    setPalette(p);
    emit PropertyChanged(QStringLiteral("ForeColor"));
}

// Leaves the ruler without divisions, so callers follow it with DrawRuler. Setting m_mark to 0
// tells MouseMoved there is no earlier line to take away.
void asRuler1::clearSurface()
{
    m_divisions.clear();
    m_marks.clear();
    m_mark = 0;
    update();
}

// With a unit of 1440 the step is 144. At 3000 twips of width, groups start at 144 and 1584, and
// the next would start at 3024, so 20 divisions are made, the last at 2880. The unit must stay
// above zero or the loop would not end.
void asRuler1::DrawRuler()
{
    m_divisions.clear();
    const float step = float(m_unit) / 10.0f;
    const float extent = float(Vb::PixelsToTwips(horizontal() ? width() : height()));
    float p = step;
    while (p < extent) {
        // A group of ten divisions is always completed, even past the edge.
        for (int i = 1; i <= 10; ++i) {
            Division d;
            d.position = p;
            if (i == 10) {
                d.kind = Division::Full;
                // Repeated float additions can end just under a whole number; the small addition
                // keeps 0.99999 from being cut to 0.
                d.number = int(p / float(m_unit) + 0.0001f);
            } else {
                d.kind = i == 5 ? Division::Half : Division::Eighth;
            }
            m_divisions << d;
            p += step;
        }
    }
    update();
}

// Keeps the effect of drawing by inversion as a list: a position already there is removed, a new
// one is added. Positions are compared exactly.
void asRuler1::invertLine(float position)
{
    if (m_marks.contains(position))
        m_marks.removeOne(position);
    else
        m_marks << position;
}

// Moving from 300 to 450 adds 450 and then inverts 300 away. A second call with 450 removes it and
// puts it back, so the mark stays visible.
void asRuler1::MouseMoved(float x)
{
    invertLine(x);
    if (m_mark > 0)
        invertLine(m_mark);
    m_mark = x;
    update();
}

// Clicking a checkable item toggles its own tick, so the ticks are set from m_mode each time the
// menu opens.
void asRuler1::mnuMenu_Click()
{
    for (int i = 0; i < m_modeItems.size(); ++i)
        m_modeItems.at(i)->setChecked(i == m_mode);
}

void asRuler1::mnuMode_Click(int index)
{
    setRulerMode(index);
}

void asRuler1::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    clearSurface();
    DrawRuler();
}

void asRuler1::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        m_menu->popup(event->globalPosition().toPoint());
    QWidget::mouseReleaseEvent(event);
}

void asRuler1::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(ForeColor());
    QFont small = font();
    // Three quarters of the widget's font but at least 6 points, which also covers a font sized in
    // pixels, whose point size is -1.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.75));
    painter.setFont(small);
    const bool across = horizontal();
    const int w = width();
    const int h = height();
    for (const Division &d : m_divisions) {
        const int at = Vb::TwipsToPixels(int(d.position));
        if (across) {
            if (d.kind == Division::Full) {
                painter.drawLine(at, 0, at, h);
                painter.drawText(at + 2, painter.fontMetrics().ascent(), QString::number(d.number));
            } else {
                // Short lines rise from the bottom edge: at a height of 24 a half mark is 12
                // pixels and the others 3.
                const int len = d.kind == Division::Half ? h / 2 : h / 8;
                painter.drawLine(at, h, at, h - len);
            }
        } else {
            if (d.kind == Division::Full) {
                painter.drawLine(0, at, w, at);
                painter.drawText(0, at + painter.fontMetrics().ascent(), QString::number(d.number));
            } else {
                const int len = d.kind == Division::Half ? w / 2 : w / 8;
                painter.drawLine(w, at, w - len, at);
            }
        }
    }
    // White combined by XOR inverts what lies beneath, so the marks are painted after the
    // divisions.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(Qt::white);
    for (float mark : m_marks) {
        const int at = Vb::TwipsToPixels(int(mark));
        if (across)
            painter.drawLine(at, 0, at, h);
        else
            painter.drawLine(0, at, w, at);
    }
}
