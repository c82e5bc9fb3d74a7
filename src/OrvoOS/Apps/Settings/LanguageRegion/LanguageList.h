#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The rules of the preferred-language list: names, the add menu and the edits. Every edit takes
// the list as it is now and gives the complete new list, or nothing when the list stays as it is.
namespace LanguageList {

// Row height of the list; a drag moves one slot per row height.
inline constexpr double kRowHeight = 26;

// The 35 languages the add menu offers, in menu order.
const QStringList &offered();

// A language's name in itself: the language and region for languages the menu offers in several
// regions ("English (UK)"), else the language alone ("日本語"); Chinese by its script. First
// letter upper-cased; a code the locale data cannot name is the code itself.
QString nativeName(const QString &code);
// The language's name in the interface language, the code itself when the data has none.
QString interfaceName(const QString &code, const QString &interfaceLanguage);

// The offered languages the list does not hold yet. A bare "fr" or "de" stands for its home
// region, so it hides "fr-FR" or "de-DE" but no other region.
QStringList addable(const QStringList &list);

// The language first, then the rest in their order.
QStringList madePrimary(const QStringList &list, const QString &code);
// Without any entry equal to code; nothing when that would leave no language.
std::optional<QStringList> removing(const QStringList &list, const QString &code);
// code taken out and put back where target first stands after that (at the end without target);
// nothing when code is target or not in the list.
std::optional<QStringList> moved(const QStringList &list, const QString &code, const QString &target);

// Slots moved by a vertical drag: the translation in rows, halves rounded away from zero.
int dragSteps(double translation);
// The slot a drag that started at from would land in, within 0 … count − 1.
int dragTarget(int from, double translation, int count);
// The list as drawn while code is dragged to slot to: code taken out and put back there.
QStringList shown(const QStringList &list, const QString &code, int to);

} // namespace LanguageList
