#include "Model/Menus/ShortcutText.h"

#include <QStringList>

#include <optional>
#include <utility>

namespace {

struct Named
{
    char16_t symbol;
    Qt::Key key;
};

// Keys menus write as symbols. The minus sign stands for the minus key.
constexpr Named kSymbolKeys[] = {
    {u'⌫', Qt::Key_Backspace}, {u'⌦', Qt::Key_Delete}, {u'↑', Qt::Key_Up},    {u'↓', Qt::Key_Down},
    {u'←', Qt::Key_Left},      {u'→', Qt::Key_Right},  {u'↩', Qt::Key_Return}, {u'⎋', Qt::Key_Escape},
    {u'⇥', Qt::Key_Tab},       {u'\u2212', Qt::Key_Minus},
};

struct Modifier
{
    char16_t symbol;
    QStringView name;
    Qt::KeyboardModifier modifier;
};

// Command is Ctrl, Option is Alt and Control is Meta, the Super key.
constexpr Modifier kModifiers[] = {
    {u'⌘', u"Ctrl", Qt::ControlModifier},
    {u'⌥', u"Alt", Qt::AltModifier},
    {u'⌃', u"Meta", Qt::MetaModifier},
    {u'⇧', u"Shift", Qt::ShiftModifier},
};

// Takes one leading modifier, as a symbol or as "Name+", off the front of text.
std::optional<Qt::KeyboardModifier> takeModifier(QStringView &text)
{
    for (const Modifier &m : kModifiers) {
        if (text.startsWith(QChar(m.symbol))) {
            text = text.mid(1);
            return m.modifier;
        }
        // "Ctrl++" is Ctrl with the plus key: a name only counts when a key follows its plus.
        if (text.size() > m.name.size() + 1 && text.startsWith(m.name, Qt::CaseInsensitive)
            && text[m.name.size()] == u'+') {
            text = text.mid(m.name.size() + 1);
            return m.modifier;
        }
    }
    return std::nullopt;
}

std::optional<Qt::Key> keyOf(QStringView text)
{
    if (text.size() == 1) {
        for (const Named &named : kSymbolKeys) {
            if (text[0] == QChar(named.symbol))
                return named.key;
        }
        // Qt's codes of printable Latin-1 keys are their upper-case characters.
        const QChar c = text[0].toUpper();
        if (c.unicode() > 0x20 && c.unicode() < 0x7f)
            return Qt::Key(c.unicode());
        return std::nullopt;
    }
    // A named key ("Space", "Backspace", "F5"), without modifiers of its own.
    const QKeySequence named = QKeySequence::fromString(text.toString(), QKeySequence::PortableText);
    if (named.count() != 1 || named[0].keyboardModifiers() != Qt::NoModifier || named[0].key() == Qt::Key_unknown)
        return std::nullopt;
    return named[0].key();
}

} // namespace

QString ShortcutText::native(const QKeySequence &keys)
{
    // Qt names the Super key "Meta" and puts it first; a Linux desktop writes the keys as they are
    // labelled, Ctrl, Alt, Shift and Super, in that order.
    static constexpr std::pair<Qt::KeyboardModifier, QStringView> kOrder[] = {
        {Qt::ControlModifier, u"Ctrl"},
        {Qt::AltModifier, u"Alt"},
        {Qt::ShiftModifier, u"Shift"},
        {Qt::MetaModifier, u"Super"},
    };
    QStringList chords;
    for (int i = 0; i < keys.count(); ++i) {
        QString chord;
        for (const auto &[modifier, name] : kOrder) {
            if (keys[i].keyboardModifiers() & modifier)
                chord += name + u'+';
        }
        chords.append(chord + QKeySequence(keys[i].key()).toString(QKeySequence::NativeText));
    }
    return chords.join(u", ");
}

QString ShortcutText::native(const QString &written)
{
    QStringView rest = QStringView(written).trimmed();
    Qt::KeyboardModifiers modifiers;
    while (const std::optional<Qt::KeyboardModifier> modifier = takeModifier(rest))
        modifiers |= *modifier;
    const std::optional<Qt::Key> key = keyOf(rest);
    if (!key)
        return written;
    return native(QKeySequence(QKeyCombination(modifiers, *key)));
}
