/*
 * Works out a font size at which a label's text fits its width, and paints a label with that size.
 * fittedFont tries one pixel size after another, and FitLabel's paint step draws the text with the
 * result inside its contents rectangle, using its alignment.
 */
#include "session/fitlabel.h"

#include <QFontMetrics>
#include <QPainter>

QFont fittedFont(const QFont &font, const QString &text, int width, int minPixels)
{
    QFont fitted = font;
    // A font sized in points has no pixel size (it is 0 or less), so its metrics height is where
    // the search starts.
    int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    fitted.setPixelSize(pixels);
    // Each pass measures the whole text again. The loop ends at minPixels even when the text still
    // does not fit.
    while (pixels > minPixels && QFontMetrics(fitted).horizontalAdvance(text) > width)
        fitted.setPixelSize(--pixels);
    return fitted;
}

FitLabel::FitLabel(const QString &text, QWidget *parent)
    : QLabel(text, parent)
{ }

QFont FitLabel::shownFont() const
{
    return fittedFont(font(), text(), contentsRect().width());
}

void FitLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(shownFont());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), int(alignment()), text());
}
