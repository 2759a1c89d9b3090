#pragma once

#include <QLabel>

// The font's own size or the largest smaller pixel size at which text fits width pixels, but
// not below minPixels (a text that can't fit then shows cut rather than unreadably small).
QFont fittedFont(const QFont &font, const QString &text, int width, int minPixels = 7);

// A label whose text shrinks to fit its width instead of being cut off.
class FitLabel : public QLabel
{
    Q_OBJECT
public:
    explicit FitLabel(const QString &text = {}, QWidget *parent = nullptr);

    // The font the current text is drawn with.
    QFont shownFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};
