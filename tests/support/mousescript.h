#pragma once

#include <functional>

#include <QApplication>
#include <QMouseEvent>
#include <QString>
#include <QTest>

#include "board/boardpicture.h"
#include "board/logic/pieces.h"

// Mouse steps on a drawn board, written as a script.
namespace mousescript {

// The centre of a board square in the picture's own coordinates; "off" is a point left of the
// board.
inline QPoint point(const BoardPicture &picture, QStringView name)
{
    if (name == u"off")
        return QPoint(-20, BoardPicture::kBorder + 3 * picture.squarePixels());
    const QPointF c = picture.centreOf(pieces::squareFromName(name));
    return (c + QPointF(BoardPicture::kBorder, BoardPicture::kBorder)).toPoint();
}

// The mouse moving with no button down.
inline void hover(BoardPicture &picture, QPoint at)
{
    QMouseEvent event(QEvent::MouseMove, at, picture.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&picture, &event);
}

// Runs steps separated by ";": "press e2", "drag e3" (left button held), "release e4",
// "click e2" (left press and release), "rclick e2" (right), "hover e3". Any other step goes to
// other with its first word and the rest. Queued work (a question asked after a release) runs
// after every step.
inline void run(BoardPicture &picture, const QString &script,
                const std::function<void(const QString &, const QString &)> &other = {})
{
    for (const QString &step : script.split(u';', Qt::SkipEmptyParts)) {
        const QString event = step.trimmed().section(u' ', 0, 0);
        const QString arg = step.trimmed().section(u' ', 1);
        if (event == u"press")
            QTest::mousePress(&picture, Qt::LeftButton, {}, point(picture, arg));
        else if (event == u"drag")
            QTest::mouseMove(&picture, point(picture, arg));
        else if (event == u"release")
            QTest::mouseRelease(&picture, Qt::LeftButton, {}, point(picture, arg));
        else if (event == u"click")
            QTest::mouseClick(&picture, Qt::LeftButton, {}, point(picture, arg));
        else if (event == u"rclick")
            QTest::mouseClick(&picture, Qt::RightButton, {}, point(picture, arg));
        else if (event == u"hover")
            hover(picture, point(picture, arg));
        else if (other)
            other(event, arg);
        else
            qFatal("unknown step in a mouse script");
        QCoreApplication::processEvents();
    }
}

} // namespace mousescript
