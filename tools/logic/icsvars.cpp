/*
 * The two fixed tables set the indexes of the arrays in Values and Form. parseVars looks up every
 * table name in a listing through findVariable. changes walks the same tables to turn marked
 * fields into Set lines: numbers first, switches next, the prompt last. noteChanges orders note
 * edits on its own.
 */
#include "tools/logic/icsvars.h"

#include <algorithm>
#include <limits>

#include "session/logic/textnum.h"

using namespace Qt::StringLiterals;

namespace icsvars {

const std::array<VarSpec, kNumbers> &numberVars()
{
    // Entry i here is vals[i] in Values and numbers[i] and numberMarks[i] in Form, so reordering
    // entries moves values between fields.
    static const std::array<VarSpec, kNumbers> table{{
        {u"Time", u"time"},
        {u"Inc", u"inc"},
        {u"KibLevel", u"kiblevel"},
        {u"UnObserve", u"unobserve"},
        {u"Tolerance", u"tolerance"},
        {u"Width", u"width"},
        {u"Height", u"height"},
    }};
    return table;
}

const std::array<VarSpec, kSwitches> &switchVars()
{
    // Likewise entry j is flags[j], ticks[j] and switchMarks[j]; the list must keep exactly
    // kSwitches entries.
    static const std::array<VarSpec, kSwitches> table{{
        {u"Rated", u"rated"},
        {u"Open", u"open"},
        {u"ROpen", u"ropen"},
        {u"Seek", u"seek"},
        {u"ProvShow", u"provshow"},
        {u"AvailMax", u"availmax"},
        {u"AvailMin", u"availmin"},
        {u"AvailInfo", u"availinfo"},
        {u"Private", u"private"},
        {u"JPrivate", u"jprivate"},
        {u"AutoMail", u"automail"},
        {u"PGN", u"pgn"},
        {u"MailMess", u"mailmess"},
        {u"MessReply", u"messreply"},
        {u"AutoFlag", u"autoflag"},
        {u"Kibitz", u"kibitz"},
        {u"Shout", u"shout"},
        {u"CShout", u"cshout"},
        {u"Tell", u"tell"},
        {u"CTell", u"ctell"},
        {u"ChanOff", u"chanoff"},
        {u"Silence", u"silence"},
        {u"Pin", u"pin"},
        {u"Gin", u"gin"},
        {u"NotifiedBy", u"notifiedby"},
        {u"BugOpen", u"bugopen"},
    }};
    return table;
}

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Clamps instead of wrapping after rounding: 40000 gives 32767 and -40000 gives -32768.
int toInt16(double value)
{
    const int v = textnum::roundHalfEven(value);
    return std::clamp(v, int(std::numeric_limits<qint16>::min()),
                      int(std::numeric_limits<qint16>::max()));
}

} // namespace

int findVariable(QStringView text, QStringView name, bool *found)
{
    *found = false;
    qsizetype from = 0;
    // A hit moves the search on by one character only, so a rejected hit cannot hide a valid one
    // inside it. For "open" in "ropen=1 open=0", the hit at 1 follows 'r' and is skipped; the hit
    // at 8 has '=' at 12 and gives 0.
    while (true) {
        const qsizetype at = text.indexOf(name, from);
        if (at < 0)
            return -1;
        const qsizetype eq = at + name.size();
        from = at + 1;
        if (at > 0 && isNameChar(text[at - 1]))
            continue; // the end of a longer name
        // A hit not directly followed by '=' is part of a longer word, such as "open" in "opened".
        if (eq >= text.size() || text[eq] != u'=')
            continue;
        *found = true;
        return toInt16(textnum::leadingNumber(text.sliced(eq + 1)));
    }
}

void parseVars(QStringView text, Values &values)
{
    bool found = false;
    // Every findVariable call resets found, so a name absent from the text leaves the earlier
    // value in place.
    for (int i = 0; i < kNumbers; ++i) {
        const int v = findVariable(text, numberVars()[i].name, &found);
        if (found)
            values.vals[i] = v;
    }
    for (int j = 0; j < kSwitches; ++j) {
        const int v = findVariable(text, switchVars()[j].name, &found);
        if (found)
            values.flags[j] = v != 0 ? 1 : 0;
    }
    const qsizetype at = text.indexOf(u"Prompt:");
    if (at >= 0) {
        // Seven is the length of "Prompt:", so rest starts right after the colon.
        QStringView rest = text.sliced(at + 7);
        // The prompt line ends the listing; anything after its line end is not part of it.
        const qsizetype end = rest.indexOf(u'\n');
        if (end >= 0)
            rest = rest.first(end);
        values.prompt = rest.trimmed().toString();
    }
}

std::optional<int> wholeNumber(QStringView text)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype i = (t[0] == u'-' || t[0] == u'+') ? 1 : 0;
    if (i == t.size())
        return std::nullopt;
    for (qsizetype k = i; k < t.size(); ++k) {
        if (t[k] < u'0' || t[k] > u'9')
            return std::nullopt;
    }
    const double v = textnum::leadingNumber(t);
    // The range is checked on the double before the cast, so "70000" gives nothing rather than an
    // overflowed int.
    if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return int(v);
}

bool numberChanged(QStringView boxText, int serverValue)
{
    // Box text goes through the same rounding and clamping as listing values, so a box holding
    // 99999 counts as unchanged against a server value of 32767.
    return toInt16(textnum::leadingNumber(boxText)) != serverValue;
}

Changes changes(const Form &form)
{
    Changes out;
    for (int i = 0; i < kNumbers; ++i) {
        if (!form.numberMarks[i])
            continue;
        const QString caption = QString::fromUtf16(numberVars()[i].caption);
        // A refused box sends nothing but does not stop the batch; the other marked fields still
        // produce their lines.
        if (const auto n = wholeNumber(form.numbers[i]))
            out.lines << u"Set "_s + caption + u' ' + QString::number(*n);
        else
            out.refused << caption;
    }
    for (int j = 0; j < kSwitches; ++j) {
        if (form.switchMarks[j])
            out.lines << u"Set "_s + QString::fromUtf16(switchVars()[j].caption) + u' '
                             + QString::number(form.ticks[j] ? 1 : 0);
    }
    const QString prompt = form.prompt.trimmed();
    // A marked prompt that trims to nothing is dropped: no line goes out and newPrompt stays
    // empty.
    if (form.promptMark && !prompt.isEmpty()) {
        out.lines << u"Set Prompt "_s + prompt;
        out.newPrompt = prompt + u' ';
    }
    return out;
}

QStringList noteChanges(const std::array<bool, 10> &marked, const std::array<QString, 10> &boxes)
{
    QStringList sets;
    QStringList clears;
    for (int i = 0; i < 10; ++i) {
        if (!marked[i])
            continue;
        // Notes are numbered from 1, and the box text goes out untrimmed, so a clear is "Set n "
        // followed by whatever blanks the box held.
        const QString line = u"Set %1 "_s.arg(i + 1) + boxes[i];
        if (boxes[i].trimmed().isEmpty())
            clears.prepend(line);
        else
            sets.append(line);
    }
    return sets + clears;
}

} // namespace icsvars
