/*
 * Slot text is capitalised for display; only non-slot text with a leading number from 0 to 99
 * moves the scroll bar.
 */
#include "tools/logic/gamebox.h"

#include "session/logic/textnum.h"

namespace gamebox {

namespace {

bool isSlot(QStringView text)
{
    return !text.isEmpty() && text.front() > u'9';
}

} // namespace

QString shown(const QString &text)
{
    return isSlot(text) ? text.toUpper() : text;
}

std::optional<int> scrollValue(QStringView text)
{
    if (text.isEmpty() || isSlot(text))
        return std::nullopt;
    const int value = textnum::leadingInt(text);
    if (value < 0 || value > 99)
        return std::nullopt;
    return value;
}

} // namespace gamebox
