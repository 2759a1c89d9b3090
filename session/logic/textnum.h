#pragma once

#include <optional>

#include <QRect>
#include <QStringView>

// Numbers read from text the way the program means them everywhere.
namespace textnum {

// The leading decimal number of a text after leading blanks (sign and decimal point allowed);
// 0 when the text starts with none.
double leadingNumber(QStringView text);

// The same number, or nothing when the text starts with none (a field that does not convert).
std::optional<double> tryLeadingNumber(QStringView text);

// The text without blanks at either end (other white space, such as a line break, stays).
QStringView trimBlanks(QStringView text);

// Rounds to the nearest integer, halves to even; clamps to the int range.
int roundHalfEven(double value);

// The leading number of a text, rounded half to even.
inline int leadingInt(QStringView text)
{
    return roundHalfEven(leadingNumber(text));
}

// 15 twips make one pixel.
constexpr int kTwipsPerPixel = 15;
inline int pixelsFromTwips(int twips)
{
    return roundHalfEven(double(twips) / kTwipsPerPixel);
}
constexpr int twipsFromPixels(int pixels)
{
    return pixels * kTwipsPerPixel;
}
// A control's place and size given in twips, in pixels.
inline QRect rectFromTwips(int left, int top, int width, int height)
{
    return {pixelsFromTwips(left), pixelsFromTwips(top), pixelsFromTwips(width),
            pixelsFromTwips(height)};
}

// A colour stored blue-green-red (&HBBGGRR) as 0xRRGGBB.
constexpr unsigned rgbFromBgr(int bgr)
{
    const unsigned v = unsigned(bgr);
    return ((v & 0xFFu) << 16) | (v & 0xFF00u) | ((v >> 16) & 0xFFu);
}

} // namespace textnum
