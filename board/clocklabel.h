#pragma once

#include <QColor>

#include "widgets/textpanel.h"

// A clock: its time right-aligned on a shade that tells whose move it is, in a sunken panel.
//
// The clocks change at every move and every tick; a new shade set through the palette would
// restyle the clock. This one keeps its shade itself, and a new time or shade repaints the
// inside of the panel alone.
class ClockLabel : public TextPanel
{
public:
    explicit ClockLabel(QWidget *parent = nullptr);

    QColor shade() const { return m_shade; }
    void setShade(const QColor &shade);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_shade;
};
