#pragma once

#include <QFrame>
#include <QString>

// A frame that shows one line of plain text.
//
// Texts such as the current move and the clocks change at every move. A label asks its window
// for a new layout at each new text and looks the text over for markup; this one only keeps the
// text and repaints its inside.
class TextPanel : public QFrame
{
    Q_OBJECT
public:
    using QFrame::QFrame;

    QString text() const { return m_text; }
    void setText(const QString &text);
    void clear() { setText({}); }

private:
    QString m_text;
};
