#include "board/clocklabel.h"

#include <QPaintEvent>
#include <QPainter>

ClockLabel::ClockLabel(QWidget *parent)
    : TextPanel(parent)
    , m_shade(palette().color(QPalette::Button))
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    // The shade fills the whole face: nothing behind it is painted first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClockLabel::setShade(const QColor &shade)
{
    if (shade == m_shade)
        return;
    m_shade = shade;
    // The frame does not take the shade.
    update(contentsRect());
}

void ClockLabel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), m_shade);
    if (!contentsRect().contains(event->rect()))
        drawFrame(&painter);
    // Set off from the frame by half an "x", as a label in a frame is.
    const QRect inside =
        contentsRect().adjusted(0, 0, -fontMetrics().horizontalAdvance(u'x') / 2, 0);
    painter.setPen(Qt::black);
    drawText(painter, inside, Qt::AlignRight | Qt::AlignVCenter, font());
}
