#pragma once

#include <QFont>

#include "widgets/textpanel.h"

// The font itself if text fits width pixels at it, else the largest smaller pixel size at which
// it fits, but not below minPixels (a text that can't fit then shows cut rather than unreadably
// small).
QFont fittedFont(const QFont &font, const QString &text, int width, int minPixels = 7);

// A label whose text shrinks to fit its width instead of being cut off.
class FitLabel : public TextPanel
{
    Q_OBJECT
public:
    explicit FitLabel(const QString &text = {}, QWidget *parent = nullptr);

    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    // The font the current text is drawn with.
    QFont shownFont() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // The last font fitted, and what it was fitted for.
    mutable QFont m_fitted;
    mutable QFont m_fittedFrom;
    mutable QString m_fittedText;
    mutable int m_fittedWidth = -1;
};
