#pragma once

#include <QFontMetrics>
#include <QString>

namespace textfit {

// The least width of a window whose title bar shows its whole caption beside the frame's icon
// and buttons, whatever font the window manager draws it in: the caption's width at the
// window's font with half as much again, and twelve average characters. Header-only, so the
// dialogs of the platform layer and the windows share it.
inline int captionWidth(const QString &caption, const QFontMetrics &metrics)
{
    return metrics.horizontalAdvance(caption) * 3 / 2 + 12 * metrics.averageCharWidth();
}

} // namespace textfit
