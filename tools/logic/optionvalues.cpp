/*
 * Turns the options dialog's choices and typed boxes into values. applyPreset writes a colour
 * scheme or a font into the caller's ConsoleScheme and returns what the seek graph's colour choice
 * should become; portFromText and warnTimeFromText read a box's text into a port or a warning
 * time.
 */
#include "tools/logic/optionvalues.h"

#include <algorithm>

#include "session/logic/textnum.h"

using namespace Qt::StringLiterals;

namespace optionvalues {

SeekChoice applyPreset(int preset, ConsoleScheme &scheme)
{
    // Sets all seven colours in one call, so every colour preset replaces the whole colour set and
    // leaves the font as it was.
    auto colours = [&scheme](int main, int background, int bar, int tell, int copy, int type,
                             int shout) {
        scheme.main = main;
        scheme.background = background;
        scheme.barBackground = bar;
        scheme.tell = tell;
        scheme.copy = copy;
        scheme.type = type;
        scheme.shout = shout;
    };
    switch (preset) {
    case kBlack:
        colours(0x80FF, 0, 0xFFFFFF, 0xFF, 0xE2C9A9, 0, 0xFFFFFF);
        return SeekChoice::White;
    case kPastel:
        colours(0, 0xC0FFFF, 0xC0FFFF, 0xFF, 0xFF0000, 0, 0x800080);
        return SeekChoice::TextColors;
    case kWhite:
        colours(0, 0xFFFFFF, 0xFFFFFF, 0xFF, 0xFF0000, 0, 0x800080);
        return SeekChoice::TextColors;
    // The font items break out of the switch, so they return Unchanged and leave every colour
    // alone.
    case kFixedSys:
        scheme.font = u"Fixedsys"_s;
        break;
    case kLucida:
        // The name as the settings have always held it.
        scheme.font = u"Lucida COnsole"_s;
        break;
    default:
        break;
    }
    return SeekChoice::Unchanged;
}

std::optional<int> portFromText(QStringView text)
{
    bool ok = false;
    // toInt fails on empty or half-typed text. For example " 5000 " gives 5000, while "0" and
    // "70000" give nothing.
    const int port = textnum::trimBlanks(text).toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        return std::nullopt;
    return port;
}

int warnTimeFromText(QStringView text)
{
    // Clamped before rounding so the result always fits an int. For example "40000" gives 32767,
    // "-3" gives 0, and 12.5 rounds half to even to 12.
    const double value = std::clamp(textnum::leadingNumber(text), 0.0, 32767.0);
    return textnum::roundHalfEven(value);
}

} // namespace optionvalues
