/*
 * Keeps the panel's text together with a layout prepared for one font. setText marks the layout
 * stale and repaints the inside, laidOut rebuilds the layout on the next draw or when the font
 * differs, and drawText places it in a rectangle by alignment.
 */
#include "session/textpanel.h"

#include <QAccessible>
#include <QPainter>

void TextPanel::setText(const QString &text)
{
    // With the same text there is no repaint, and the prepared layout stays.
    if (text == m_text)
        return;
    m_text = text;
    m_laidValid = false;
    update(contentsRect());
    // Assistive tools read the text as the panel's name (set only while one listens: it costs).
    if (QAccessible::isActive())
        setAccessibleName(m_text);
}

const QStaticText &TextPanel::laidOut(const QFont &font) const
{
    if (!m_laidValid || font != m_laidFont) {
        m_laid = QStaticText(m_text);
        m_laid.setTextFormat(Qt::PlainText);
        m_laid.prepare(QTransform(), font);
        m_laidFont = font;
        m_laidValid = true;
    }
    return m_laid;
}

void TextPanel::drawText(QPainter &painter, const QRect &rect, Qt::Alignment alignment,
                         const QFont &font) const
{
    const QStaticText &laid = laidOut(font);
    const QSizeF size = laid.size();
    qreal x = rect.left();
    // For a 100-pixel rect at x 10 and text 40 wide, right alignment gives x 70 and centring gives
    // x 40; text wider than the rect starts to the left of it.
    if (alignment & Qt::AlignRight)
        x = rect.left() + rect.width() - size.width();
    else if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - size.width()) / 2;
    qreal y = rect.top();
    if (alignment & Qt::AlignBottom)
        y = rect.top() + rect.height() - size.height();
    else if (alignment & Qt::AlignVCenter)
        y = rect.top() + (rect.height() - size.height()) / 2;
    painter.setFont(font);
    painter.drawStaticText(QPointF(x, y), laid);
}
