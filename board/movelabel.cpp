#include "board/movelabel.h"

#include <QMouseEvent>

MoveLabel::MoveLabel(QWidget *parent)
    : QLabel(parent)
{ }

void MoveLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
