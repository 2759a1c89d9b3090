#pragma once

#include <QFont>
#include <QFrame>
#include <QString>
#include <QTextLayout>

// A frame that shows one line of plain text.
//
// Texts such as the current move and the clocks change at every move. A label asks its window
// for a new layout at each new text and looks the text over for markup; this one only keeps the
// text and repaints its inside. The text is laid out once for the font it is drawn in, and kept
// laid out for the repaints that follow.
class TextPanel : public QFrame
{
    Q_OBJECT
public:
    using QFrame::QFrame;

    QString text() const { return m_text; }
    void setText(const QString &text);
    void clear() { setText({}); }

protected:
    // The width of the text in font.
    qreal textWidth(const QFont &font) const;
    // Draws the text laid out in font, placed in rect as alignment says.
    void drawText(QPainter &painter, const QRect &rect, Qt::Alignment alignment,
                  const QFont &font) const;

private:
    QString m_text;
    // The text laid out in one line, in m_laid's font.
    const QTextLine &laidOut(const QFont &font) const;

    mutable QTextLayout m_laid;
    mutable QTextLine m_line;
    mutable bool m_laidValid = false;
};
