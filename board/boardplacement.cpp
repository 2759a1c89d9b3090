/*
 * Reads a board window's place and size in twips, either from the shared "Board" settings section
 * or from the old position file, moves a new board clear of the others, then puts the window on
 * its screen and writes its place and size back at close. The four place fields are filled by one
 * of the two readers, may be overwritten by cascade, and are only used by place. Stored values
 * that do not lie on the screen leave the window where the system put it.
 */
#include "board/boardplacement.h"

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

#include "board/logic/boardlayout.h"
#include "platform/settingsstore.h"
#include "session/logic/sharedstate.h"
#include "session/logic/textnum.h"
#include "tools/logic/placement.h"
#include "widgets/windowframe.h"

using namespace Qt::StringLiterals;

using textnum::leadingInt;
using textnum::pixelsFromTwips;
using textnum::twipsFromPixels;

namespace {

const QString kSection = u"Board"_s;
// New boards step down and right by this much from boards already standing there.
constexpr int kCascadeStep = 300;
// The board's old position file: four numbers and two folders.
constexpr qint64 kBoardFileLimit = 64 * 1024;

// The least a board window needs around eight of the smallest squares.
constexpr int kMinSquare = boardlayout::kMinSquare;
constexpr int kExtraWidth = boardlayout::kExtraWidth;
constexpr int kExtraHeight = boardlayout::kExtraHeight;

} // namespace

void BoardPlacement::readSettings(const platform::SettingsStore &settings, const QWidget &window,
                                  const QMenuBar &menu)
{
    const int outerWidth = windowframe::outerWidthTwips(window);
    const int outerHeight = windowframe::outerHeightTwips(window, menu);
    // A missing Left or Top reads as 0, which place treats as "no place" and leaves the window
    // alone.
    placeLeft = leadingInt(settings.get(kSection, u"Left"_s, u"0"_s));
    placeTop = leadingInt(settings.get(kSection, u"Top"_s, u"0"_s));
    // A missing size defaults to the window's current outer size, so place keeps that size.
    placeWidth = leadingInt(settings.get(kSection, u"Width"_s, QString::number(outerWidth)));
    placeHeight = leadingInt(settings.get(kSection, u"Height"_s, QString::number(outerHeight)));
}

void BoardPlacement::readPositionFile(const QString &folder, SharedState &shared)
{
    const std::optional<QStringList> read =
        placement::positionFile(folder + u"ostravine.def"_s, kBoardFileLimit);
    if (!read)
        return;
    const QStringList &fields = *read;
    // Fields past the end read as 0: a file with only Left and Top gives a zero width, and place
    // then keeps the window's size.
    auto number = [&fields](int i) {
        return i < fields.size() ? leadingInt(fields.at(i)) : 0;
    };
    placeLeft = number(0);
    placeTop = number(1);
    placeWidth = number(2);
    placeHeight = number(3);
    // The folder fields replace the shared paths only when the file has them.
    if (fields.size() > 4)
        shared.gPGNPath = fields.at(4);
    if (fields.size() > 5)
        shared.gGamePath = fields.at(5);
}

void BoardPlacement::cascade(const QList<int> &lefts)
{
    // Single pass in opening order: lefts {300, 600, 300} moves the offset 300 to 600 to 900, and
    // the new board goes to 900.
    int offset = kCascadeStep;
    for (int left : lefts) {
        if (left == offset)
            offset += kCascadeStep;
    }
    // With one board only, the place read from settings or the file stands.
    if (lefts.size() > 1) {
        placeLeft = offset;
        placeTop = offset;
    }
}

void BoardPlacement::place(QWidget &window, const QMenuBar &menu) const
{
    // A window not yet on a screen is measured against the primary screen.
    const QScreen *screenNow = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const QRect area = screenNow->geometry();
    const int screenWidth = twipsFromPixels(area.width());
    const int screenHeight = twipsFromPixels(area.height());
    // A place of 0 or less, or one whose outer frame would pass the right or bottom edge, returns
    // before any move or resize.
    if (placeLeft < 1 || placeLeft >= screenWidth - windowframe::outerWidthTwips(window)
        || placeTop < 1 || placeTop >= screenHeight - windowframe::outerHeightTwips(window, menu))
        return;
    window.move(pixelsFromTwips(placeLeft), pixelsFromTwips(placeTop));
    // A stored size is kept within what a board needs and what the screen holds.
    const int width = windowframe::clientPixels(placeWidth, windowframe::kFrameWidthTwips);
    const int height = windowframe::clientPixels(placeHeight, windowframe::kFrameHeightTwips);
    const int menuHeight = menu.sizeHint().height();
    const QRect available = screenNow->availableGeometry();
    // A zero width or height passes a null size, so onScreen works from the window's current size;
    // the least size is eight of the smallest squares plus the window's extras and the menu.
    const QRect placed = placement::onScreen(
        window.pos(), width > 0 && height > 0 ? QSize(width, height + menuHeight) : QSize(),
        window.size(), available,
        QSize(8 * kMinSquare + kExtraWidth, 8 * kMinSquare + kExtraHeight + menuHeight));
    // The layout sizes the squares from the height and the width follows: the height is kept to
    // squares that leave the whole window on the screen.
    const int fitting = std::min((available.width() - kExtraWidth) / 8,
                                 (available.height() - menuHeight - kExtraHeight) / 8);
    window.move(placed.topLeft());
    window.resize(placed.width(), std::min(placed.height(), 8 * std::max(fitting, kMinSquare)
                                                                + kExtraHeight + menuHeight));
}

void BoardPlacement::save(platform::SettingsStore &settings, const QWidget &window,
                          const QMenuBar &menu)
{
    // Place is the window's position, converted to twips; size is the outer size including frame
    // and menu.
    placement::save(settings, kSection, placement::Keys::PositionAndSize,
                    {twipsFromPixels(window.x()), twipsFromPixels(window.y()),
                     windowframe::outerWidthTwips(window),
                     windowframe::outerHeightTwips(window, menu)});
}
