#pragma once

#include <array>
#include <optional>

#include <QString>

// A recall list of typed lines: entry 0 keeps the line being edited while the user browses,
// entries 1 (newest) to 20 (oldest) the lines sent; the position says which entry is shown
// (0: the line being edited).
namespace recall {

using Entries = std::array<QString, 21>;

// A line was sent: it becomes entry 1, the oldest is dropped, browsing starts afresh.
void push(Entries &entries, int &pos, const QString &line);

// Up: the next older entry to show, nothing at the oldest filled entry. editing is the line's
// text, kept in entry 0 when browsing starts.
std::optional<QString> older(Entries &entries, int &pos, const QString &editing);

// Down: the next newer entry to show, back to the line that was being edited after entry 1
// (when it differs from it); nothing at the line being edited.
std::optional<QString> newer(const Entries &entries, int &pos);

} // namespace recall
