/*
 * The three calls share entries and pos: push resets pos to 0, older saves the edited line when
 * leaving 0, and newer walks back toward it.
 */
#include "session/logic/recall.h"

namespace recall {

void push(Entries &entries, int &pos, const QString &line)
{
    // Shifts entries 1 to 19 down one place, overwriting entry 20; entry 0 is left as it is.
    for (size_t i = entries.size() - 1; i >= 2; --i)
        entries[i] = entries[i - 1];
    entries[1] = line;
    pos = 0;
}

std::optional<QString> older(Entries &entries, int &pos, const QString &editing)
{
    if (pos == 0)
        entries[0] = editing;
    const int next = pos + 1;
    // An empty entry marks the end of the lines sent so far, so browsing stops there.
    if (next < 1 || next >= int(entries.size()) || entries[size_t(next)].isEmpty())
        return std::nullopt;
    pos = next;
    return entries[size_t(next)];
}

std::optional<QString> newer(const Entries &entries, int &pos)
{
    if (pos > 1 && pos < int(entries.size())) {
        --pos;
        return entries[size_t(pos)];
    }
    if (pos == 1 && entries[0] != entries[1]) {
        pos = 0;
        return entries[0];
    }
    return std::nullopt;
}

} // namespace recall
