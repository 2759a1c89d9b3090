/*
 * Keeps the panel's text together with a one-line layout of it, which is rebuilt only when the
 * text or the font asked for changes. setText marks the layout stale and repaints only the inside,
 * while textWidth and drawText both go through laidOut, so a subclass measures and paints from the
 * same layout.
 */
#include "widgets/textpanel.h"

#include <QAccessible>
#include <QPainter>

void TextPanel::setText(const QString &text)
{
    // An unchanged text returns early, so it neither repaints nor throws away the current layout.
    if (text == m_text)
        return;
    m_text = text;
    m_laidValid = false;
    update(contentsRect());
    // Assistive tools read the text as the panel's name (set only while one listens: it costs).
    if (QAccessible::isActive())
        setAccessibleName(m_text);
}

const QTextLine &TextPanel::laidOut(const QFont &font) const
{
    // The layout is rebuilt when setText has marked it stale or when a different font is asked for
    // than the one it was laid out in.
    if (!m_laidValid || font != m_laid.font()) {
        m_laid.clearLayout();
        m_laid.setText(m_text);
        m_laid.setFont(font);
        QTextOption option;
        // NoWrap keeps the whole text on the single line created below, whatever its width.
        option.setWrapMode(QTextOption::NoWrap);
        m_laid.setTextOption(option);
        m_laid.beginLayout();
        m_line = m_laid.createLine();
        m_laid.endLayout();
        m_laidValid = true;
    }
    return m_line;
}

qreal TextPanel::textWidth(const QFont &font) const
{
    const QTextLine &line = laidOut(font);
    // An invalid line counts as width 0.
    return line.isValid() ? line.naturalTextWidth() : 0;
}

void TextPanel::drawText(QPainter &painter, const QRect &rect, Qt::Alignment alignment,
                         const QFont &font) const
{
    const QTextLine &line = laidOut(font);
    if (!line.isValid())
        return;
    const QSizeF size(line.naturalTextWidth(), line.height());
    // For example, with rect left 10, width 100 and a text 40 wide, right alignment gives x = 70,
    // centring gives x = 40, and otherwise x stays 10.
    qreal x = rect.left();
    if (alignment & Qt::AlignRight)
        x = rect.left() + rect.width() - size.width();
    else if (alignment & Qt::AlignHCenter)
        x = rect.left() + (rect.width() - size.width()) / 2;
    qreal y = rect.top();
    if (alignment & Qt::AlignBottom)
        y = rect.top() + rect.height() - size.height();
    else if (alignment & Qt::AlignVCenter)
        y = rect.top() + (rect.height() - size.height()) / 2;
    m_laid.draw(&painter, QPointF(x, y));
}
