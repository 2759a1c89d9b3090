/*
 * Reads, writes and fits tool-window placements. load fills a Stored either from the old position
 * file (through positionFile and numbersOf) or from the section's settings keys, each read through
 * fieldInt16; save writes them back; fit, besideBoard and onScreen then turn stored values into
 * where the window goes. keyName and field index the four values in the same order, so a loop over
 * the first int(Keys) indices covers Left and Top, and Width and Height when the window keeps a
 * size.
 */
#include "tools/logic/placement.h"

#include <algorithm>

#include <QFile>

#include "platform/settingsstore.h"
#include "session/logic/positionfile.h"
#include "session/logic/textnum.h"

using namespace Qt::StringLiterals;

namespace placement {

namespace {

const QString &keyName(int i)
{
    // The index must be 0 to 3; callers only loop below int(keys), which is 2 or 4.
    static const QString names[4] = {u"Left"_s, u"Top"_s, u"Width"_s, u"Height"_s};
    return names[i];
}

// Any index from 3 up gives height.
int &field(Stored &s, int i)
{
    switch (i) {
    case 0:
        return s.left;
    case 1:
        return s.top;
    case 2:
        return s.width;
    default:
        return s.height;
    }
}

// The leading fields that are 16-bit numbers, up to count of them.
QList<int> numbersOf(const QStringList &fields, int count)
{
    QList<int> numbers;
    for (const QString &f : fields) {
        // Stopping at count or at the first non-number means a later field never slides into an
        // earlier slot.
        if (numbers.size() >= count)
            break;
        const std::optional<int> value = fieldInt16(f);
        if (!value)
            break;
        numbers << *value;
    }
    return numbers;
}

} // namespace

std::optional<int> fieldInt16(QStringView text)
{
    const std::optional<double> number = textnum::tryLeadingNumber(text);
    // Checking before rounding keeps the double-to-int step in range. The second check catches the
    // edge: 32767.5 rounds half to even to 32768 and is refused, while -32768.5 rounds to -32768
    // and is kept.
    if (!number || *number < -32768.5 || *number > 32767.5)
        return std::nullopt;
    const int value = textnum::roundHalfEven(*number);
    if (value < -32768 || value > 32767)
        return std::nullopt;
    return value;
}

std::optional<QStringList> positionFile(const QString &defFile, qint64 maxBytes)
{
    QFile file(defFile);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Reads at most maxBytes. Latin-1 turns every byte into one character, whatever the file
    // holds.
    return positionFileFields(QString::fromLatin1(file.read(maxBytes)));
}

QList<int> positionFileNumbers(QStringView text, int count)
{
    return numbersOf(positionFileFields(text), count);
}

Stored load(const platform::SettingsStore &settings, bool registryWritten, const QString &section,
            const QString &defFile, Keys keys, const Stored &start)
{
    Stored result = start;
    const int count = int(keys);
    // Old position file: only the leading numbers it gives replace start's values; a missing or
    // unreadable file leaves start whole.
    if (!registryWritten) {
        const std::optional<QStringList> fields = positionFile(defFile);
        if (!fields)
            return result;
        const QList<int> numbers = numbersOf(*fields, count);
        for (int i = 0; i < numbers.size(); ++i)
            field(result, i) = numbers.at(i);
        return result;
    }
    for (int i = 0; i < count; ++i) {
        // Each key defaults to start's value as text, so a missing key reads back unchanged.
        const std::optional<int> value =
            fieldInt16(settings.get(section, keyName(i), QString::number(field(result, i))));
        if (!value)
            break;
        field(result, i) = *value;
    }
    return result;
}

void save(platform::SettingsStore &settings, const QString &section, Keys keys, const Stored &value)
{
    // A copy is taken because field needs a non-const reference.
    Stored copy = value;
    for (int i = 0; i < int(keys); ++i)
        settings.save(section, keyName(i), QString::number(field(copy, i)));
}

Placed fit(const Stored &stored, Keys keys, int screenWidth, int screenHeight)
{
    Placed placed;
    // For example Left 0 fails the at-least-1 test, so the window opens at (0, 0) and keeps its
    // size.
    if (stored.left < screenWidth && stored.top < screenHeight && stored.left >= 1
        && stored.top >= 1) {
        placed.left = stored.left;
        placed.top = stored.top;
        if (keys == Keys::PositionAndSize) {
            placed.width = stored.width;
            placed.height = stored.height;
        }
    }
    return placed;
}

Point besideBoard(int boardLeft, int boardTop, int boardWidth, int windowWidth, int screenWidth)
{
    // Centre left of the middle: boardLeft + boardWidth / 2 < screenWidth / 2, without halves.
    const bool onTheLeft = 2 * qint64(boardLeft) + boardWidth < screenWidth;
    Point p{onTheLeft ? boardLeft + boardWidth : boardLeft - windowWidth, boardTop};
    if (p.left < 0)
        p.left = 0;
    else if (p.left + windowWidth > screenWidth)
        p.left = screenWidth - windowWidth;
    return p;
}

QRect onScreen(const QPoint &at, const QSize &size, const QSize &current, const QRect &area,
               const QSize &least)
{
    const QSize wanted = size.width() > 0 && size.height() > 0 ? size : current;
    const auto bound = [](int value, int lo, int hi) {
        // std::min(lo, hi) keeps clamp's range valid when the least size exceeds the area; the
        // area's size then wins.
        return std::clamp(value, std::min(lo, hi), hi);
    };
    const int width = bound(wanted.width(), least.width(), std::max(area.width(), 1));
    const int height = bound(wanted.height(), least.height(), std::max(area.height(), 1));
    // The max keeps the range valid for an empty area whose right lies left of its left.
    const int left = std::clamp(at.x(), area.left(), std::max(area.left(), area.right()));
    const int top = std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom()));
    return {left, top, width, height};
}

} // namespace placement
