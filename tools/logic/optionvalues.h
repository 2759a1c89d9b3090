#pragma once

#include <optional>

#include <QString>
#include <QStringView>

// What the options dialog edits before OK applies it, and how its typed fields become settings.
namespace optionvalues {

// The console colours (blue-green-red) and font the dialog shows on its samples.
struct ConsoleScheme
{
    int background = 0;
    int barBackground = 0;
    int main = 0;
    int tell = 0;
    int copy = 0;
    int type = 0;
    int shout = 0;
    QString font;
    bool operator==(const ConsoleScheme &) const = default;
};

// The items of the scheme list, in order.
enum Preset
{
    kDefaults,
    kBlack,
    kPastel,
    kWhite,
    kFixedSys,
    kLucida,
    kPresetCount
};

// What a scheme item does to the seek graph's colour choice.
enum class SeekChoice
{
    Unchanged,
    White,
    TextColors
};

// Applies scheme item preset to the samples: the three colour schemes set every colour, the two
// font items only the font, "Defaults" (and any other number) nothing.
SeekChoice applyPreset(int preset, ConsoleScheme &scheme);

// A port typed in the server box: a whole number from 1 to 65535 (blanks around it allowed);
// nothing for any other text, such as an empty box or one half typed.
std::optional<int> portFromText(QStringView text);

// The clock warning time typed in its box: the leading number, rounded half to even, kept
// within 0 to 32767.
int warnTimeFromText(QStringView text);

// A notification's sound mode: bit 0 on, bit 1 the wave file instead of a beep.
constexpr int soundMode(bool on, bool wave)
{
    return (on ? 1 : 0) + (wave ? 2 : 0);
}

} // namespace optionvalues
