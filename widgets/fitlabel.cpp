/*
 * Draws a label's text in its own font, or in a smaller pixel size when the text is wider than the
 * contents area. shownFont keeps its result until the width, the text or the font changes, so
 * repeated paints reuse it.
 */
#include "widgets/fitlabel.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>

QFont fittedFont(const QFont &font, const QString &text, int width, int minPixels)
{
    // Shrinks one pixel at a time until the text fits, and stops at minPixels even if the text is
    // still too wide.
    if (QFontMetrics(font).horizontalAdvance(text) <= width)
        return font;
    QFont fitted = font;
    // Setting the pixel size from QFontInfo lets a font given in points shrink in whole-pixel
    // steps.
    int pixels = QFontInfo(font).pixelSize();
    fitted.setPixelSize(pixels);
    while (pixels > minPixels && QFontMetrics(fitted).horizontalAdvance(text) > width)
        fitted.setPixelSize(--pixels);
    return fitted;
}

FitLabel::FitLabel(const QString &text, QWidget *parent)
    : TextPanel(parent)
{
    setText(text);
}

void FitLabel::setAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    update(contentsRect());
}

QFont FitLabel::shownFont() const
{
    const int width = contentsRect().width();
    if (width != m_fittedWidth || text() != m_fittedText || font() != m_fittedFrom) {
        // Most texts fit: the layout that shows them measures them. Blanks at the end of a
        // text that starts at the left take no room that shows.
        QString shown = text();
        if (m_alignment & Qt::AlignLeft) {
            while (!shown.isEmpty() && shown.back().isSpace())
                shown.chop(1);
        }
        // Only the fitting uses the trimmed text, so trailing blanks never force a smaller font.
        m_fitted = textWidth(font()) <= width ? font() : fittedFont(font(), shown, width);
        m_fittedFrom = font();
        m_fittedText = text();
        m_fittedWidth = width;
    }
    return m_fitted;
}

void FitLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    drawText(painter, contentsRect(), m_alignment, shownFont());
}
