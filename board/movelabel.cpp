/*
 * Emits clicked when the left button is released over the label, after the base label has handled
 * the release.
 */
#include "board/movelabel.h"

#include <QMouseEvent>

MoveLabel::MoveLabel(QWidget *parent)
    : FitLabel({}, parent)
{ }

void MoveLabel::mouseReleaseEvent(QMouseEvent *event)
{
    FitLabel::mouseReleaseEvent(event);
    // A release after the pointer has left the label's rectangle is no click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
