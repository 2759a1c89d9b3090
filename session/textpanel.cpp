#include "session/textpanel.h"

#include <QAccessible>

void TextPanel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    update(contentsRect());
    // Assistive tools read the text as the panel's name (set only while one listens: it costs).
    if (QAccessible::isActive())
        setAccessibleName(m_text);
}
