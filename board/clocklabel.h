#pragma once

#include <QColor>
#include <QFrame>
#include <QString>

// A clock: its time right-aligned on a shade that tells whose move it is, in a sunken panel.
//
// The clocks change at every move and every tick. A label would ask its window for a new layout
// at each new text, and a new shade set through the palette would restyle it; this one keeps its
// text and shade itself and only repaints, the text alone when the shade stays.
class ClockLabel : public QFrame
{
public:
    explicit ClockLabel(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor shade() const { return m_shade; }
    void setShade(const QColor &shade);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_shade;
};
