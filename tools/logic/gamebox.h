#pragma once

#include <optional>

#include <QString>
#include <QStringView>

// The examine window's game box: a game number from 0 to 99, mirrored by a scroll bar, or the
// letter of a journal slot.
namespace gamebox {

// The text as the box shows it: a text whose first character comes after "9" (a slot letter)
// in capitals, any other text as it is.
QString shown(const QString &text);

// The scroll bar position the text asks for: its leading number rounded half to even when that
// lies from 0 to 99; nothing for an empty text, a slot letter or any other number.
std::optional<int> scrollValue(QStringView text);

} // namespace gamebox
