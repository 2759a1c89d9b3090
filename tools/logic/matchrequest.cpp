/*
 * Builds the request line from the dialog's boxes and reads stored dialog fields. Both readers go
 * through int16Value and the shared key table, whose first seven entries also fix the old file's
 * order.
 */
#include "tools/logic/matchrequest.h"

#include <array>

#include "session/logic/textnum.h"

using namespace Qt::StringLiterals;

namespace matchrequest {

QString requestLine(const Request &r)
{
    // Example: a seek with time " 5 ", increment "0", type 0, rated, colour 0 and range "0" to
    // "9999" builds "Seek 5 0 r 0-9999".
    QString line = r.matchMode ? u"Match "_s + r.opponent + u' ' : u"Seek "_s;
    // With server settings only the head goes out, still ending in its blank: "Seek " or "Match
    // <opponent> ".
    if (r.serverSettings)
        return line;
    line += textnum::trimBlanks(r.time);
    line += u' ';
    line += textnum::trimBlanks(r.increment);
    line += u' ';
    // Any index other than 0, including -1 for typed text, sends typeText; the colour below works
    // the same way.
    if (r.typeIndex != 0)
        line += r.typeText + u' ';
    line += r.rated ? u'r' : u'u';
    if (r.colorIndex == 0)
        line += u' ';
    else
        line += u' ' + r.colorText + u' ';
    if (!r.matchMode)
        line += r.minimum + u'-' + r.maximum;
    return line;
}

std::span<const Key> keys()
{
    static const std::array<Key, 8> kKeys{{
        {u"Time"_s, &Fields::Time},
        {u"Increment"_s, &Fields::Increment},
        {u"Rated"_s, &Fields::Rated},
        {u"Server_Settings"_s, &Fields::Server_Settings},
        {u"Minimum"_s, &Fields::Minimum},
        {u"Maximum"_s, &Fields::Maximum},
        {u"Color"_s, &Fields::Color},
        {u"Type"_s, &Fields::Type},
    }};
    return kKeys;
}

std::optional<int> int16Value(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        ++i;
    qsizetype digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        // Only ASCII digits count and at most one point is allowed, so "1.2.3", "12a", a lone sign
        // and a lone point are all refused.
        if (t[i].isDigit() && t[i].unicode() < 128)
            ++digits;
        else if (t[i] == u'.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (digits == 0)
        return std::nullopt;
    const int value = textnum::leadingInt(t);
    if (value < -32768 || value > 32767)
        return std::nullopt;
    return value;
}

void readStored(Fields &fields,
                const std::function<std::optional<QString>(const QString &)> &stored)
{
    for (const Key &key : keys()) {
        const std::optional<QString> text = stored(key.name);
        if (!text)
            continue;
        if (const std::optional<int> value = int16Value(*text))
            fields.*key.field = *value;
    }
}

void readLegacy(Fields &fields, const QStringList &values)
{
    constexpr qsizetype kPosition = 2; // Left and Top come first
    const std::span<const Key> order = keys().first(7);
    // The first two values are checked but not stored. A bad value, even among those two, stops
    // reading and leaves every later field as it was: values "10", "20", "5", "x" set Time to 5
    // and keep Increment.
    for (qsizetype k = 0; k < kPosition + qsizetype(order.size()) && k < values.size(); ++k) {
        const std::optional<int> value = int16Value(values[k]);
        if (!value)
            return;
        if (k >= kPosition)
            fields.*order[size_t(k - kPosition)].field = *value;
    }
}

QStringList colorItems()
{
    return {u"Auto Color"_s, u"White"_s, u"Black"_s};
}

QStringList typeItems()
{
    return {u"Normal Chess"_s, u"Crazyhouse"_s, u"Bughouse"_s, u"Losers"_s, u"Suicide"_s,
            u"Atomic"_s,       u"Wild 0"_s,     u"Wild 1"_s,   u"Wild 2"_s, u"Wild 3"_s,
            u"Wild 4"_s,       u"Wild 5"_s,     u"Wild 6"_s,   u"Wild 7"_s, u"Wild 8"_s,
            u"Wild 8a"_s,      u"Wild fr"_s};
}

int storedIndex(int stored, qsizetype items)
{
    // With three colour items, a stored 3 or -1 selects item 0.
    return stored >= 0 && stored < items ? stored : 0;
}

} // namespace matchrequest
