#pragma once

#include <QString>

class QAbstractItemView;
class QHeaderView;
class QWidget;

// Controls laid out at fixed places are widened where their text would be cut: the room a
// control leaves for its text comes from the style, the text's width from the control's font.
namespace textfit {

// The pixels across that a label, check box, push button, text box or group box leaves for
// text: inside its frame, margins and indicator, as the style draws it. A group box's is the
// room for its title, a combo box's that of its edit field.
int textRoom(const QWidget *control);

// The control's own caption, or a text box's text.
QString textOf(const QWidget *control);

// The pixels the control lacks to show text whole at its font (0 when it fits).
int shortfall(const QWidget *control, const QString &text);
inline int shortfall(const QWidget *control)
{
    return shortfall(control, textOf(control));
}

// Widens the control by grow pixels, keeping its left edge.
void widen(QWidget *control, int grow);
// Moves the control right by pixels.
void shiftRight(QWidget *control, int pixels);

// Widens each column of view whose header text or cells would not fit in it, never narrowing
// one; returns the columns' whole width.
int fitColumns(QAbstractItemView *view, QHeaderView *header);

// Fits view's columns, then widens view from viewWidth, and window from windowWidth by as
// much, to show them: the columns, the view's frame and, when the rows overflow the view's
// height, its vertical scroll bar. The window never grows past its screen's available width
// (the view then scrolls across). Returns the pixels both grew by.
int fitTable(QWidget *window, int windowWidth, QAbstractItemView *view, QHeaderView *header,
             int viewWidth);

} // namespace textfit
