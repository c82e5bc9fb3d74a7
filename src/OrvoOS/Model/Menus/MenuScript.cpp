/*
 * Converts a menu body written in script into MenuItem values. append walks the body recursively,
 * decides what each element is from its type and properties, and adds the resulting rows to one
 * output list. Script functions are captured in the rows' callables and go through run when a row
 * is chosen, which logs a script error instead of passing it on.
 */
#include "Model/Menus/MenuScript.h"

#include "Core/Logging/LogCategories.h"

#include <QDebug>
#include <QJSEngine>
#include <QQmlEngine>

namespace {

void run(QJSValue function, const QJSValueList &arguments = {})
{
    // A command given without an action ends up here as undefined, and choosing it does nothing.
    if (!function.isCallable())
        return;
    const QJSValue result = function.call(arguments);
    if (result.isError())
        qCWarning(lcMenus).noquote() << "menu action:" << result.toString();
}

std::optional<QString> optionalText(const QJSValue &value)
{
    // Absent values are caught first, because toString would turn them into the literal text
    // "undefined" or "null".
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value.toString();
}

void append(QList<MenuItem> &out, const QJSValue &part)
{
    if (part.isUndefined() || part.isNull() || (part.isBool() && !part.toBool()))
        return;
    // Must come before the object handling, since an array is an object as well. Elements go
    // straight into out, so [a, [b, c]] yields a, b, c on one level.
    if (part.isArray()) {
        const int length = part.property(QStringLiteral("length")).toInt();
        for (int i = 0; i < length; ++i)
            append(out, part.property(quint32(i)));
        return;
    }
    if (!part.isObject())
        return;
    if (const QVariant value = part.toVariant(); value.metaType() == QMetaType::fromType<MenuItems>()) {
        out.append(value.value<MenuItems>().items);
        return;
    }
    // The first matching property decides: separator, then items, then tags, and whatever is left
    // becomes a command.
    if (part.property(QStringLiteral("separator")).toBool()) {
        out.append(MenuItem::separator());
        return;
    }
    const QString title = part.property(QStringLiteral("title")).toString();
    const QJSValue children = part.property(QStringLiteral("items"));
    if (children.isArray()) {
        out.append(MenuItem::submenu(title, MenuScript::build(children), optionalText(part.property(QStringLiteral("icon")))));
        return;
    }
    const QJSValue tags = part.property(QStringLiteral("tags"));
    if (tags.isArray()) {
        QSet<FinderTag> selected;
        const int length = tags.property(QStringLiteral("length")).toInt();
        for (int i = 0; i < length; ++i) {
            // Names that are no tag are skipped, and repeated ones collapse in the set.
            if (const auto tag = FinderTags::fromRaw(tags.property(quint32(i)).toString()))
                selected.insert(*tag);
        }
        const QJSValue toggle = part.property(QStringLiteral("toggle"));
        out.append(MenuItem::tags(selected, [toggle](FinderTag tag) { run(toggle, {FinderTags::rawValue(tag)}); }));
        return;
    }
    const QJSValue enabled = part.property(QStringLiteral("enabled"));
    const QJSValue action = part.property(QStringLiteral("action"));
    out.append(MenuItem::button(title, [action] { run(action); },
                                {.shortcut = optionalText(part.property(QStringLiteral("shortcut"))),
                                 .checked = part.property(QStringLiteral("checked")).toBool(),
                                 .enabled = enabled.isUndefined() || enabled.toBool(),
                                 .icon = optionalText(part.property(QStringLiteral("icon")))}));
}

} // namespace

MenuScript *MenuScript::create(QQmlEngine *, QJSEngine *)
{
    return new MenuScript;
}

MenuItems MenuScript::items(const QJSValue &body) const
{
    return MenuItems{build(body)};
}

QList<MenuItem> MenuScript::build(const QJSValue &body)
{
    QList<MenuItem> out;
    append(out, body);
    return out;
}

#include "moc_MenuScript.cpp"
