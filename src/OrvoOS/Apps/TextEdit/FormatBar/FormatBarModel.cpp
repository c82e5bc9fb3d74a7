/*
 * Supplies the format bar with font names and menus, and carries its choices to the rich text
 * controller. The menu methods look up the model's current editor while the menu is being built,
 * take their values from FormatBarRules or a fixed list, and wrap them in rows through row().
 * Choosing a row later makes one call on that same editor, even if the model has moved to another
 * by then. The size field takes a different path: applySize() has the typed text judged by
 * FormatBarRules::commitSize() and uses the editor of that moment.
 */
#include "Apps/TextEdit/FormatBar/FormatBarModel.h"

#include "Apps/TextEdit/FormatBar/FormatBarRules.h"
#include "Model/TextEdit/RichTextController.h"
#include "Model/TextEdit/TextEditModel.h"
#include "Platform/Fonts/FontCatalog.h"

namespace {

using Editor = QPointer<RichTextController>;

// The row holds a QPointer, not a plain pointer, because a menu can still be open when its
// controller is destroyed; the pointer is then null and act is skipped.
MenuItem row(const QString &title, const Editor &editor, std::function<void(RichTextController &)> act,
             bool checked = false, bool plainTitle = false)
{
    return MenuItem::button(title, [editor, act = std::move(act)] {
        if (editor)
            act(*editor);
    }, {.checked = checked, .plainTitle = plainTitle});
}

} // namespace

TextEditModel *FormatBarModel::model() const
{
    return m_model;
}

// The signal also notifies the families property, so setting another model makes bindings read the
// font list again.
void FormatBarModel::setModel(TextEditModel *model)
{
    if (m_model == model)
        return;
    m_model = model;
    Q_EMIT modelChanged();
}

QStringList FormatBarModel::families() const
{
    return m_model ? m_model->fonts().families() : QStringList();
}

QStringList FormatBarModel::faces(const QString &family) const
{
    return m_model ? m_model->fonts().faces(family) : QStringList();
}

MenuItems FormatBarModel::colorMenu() const
{
    const Editor editor(m_model ? m_model->editor() : nullptr);
    MenuItems menu;
    for (const FormatBarRules::NamedColor &named : FormatBarRules::colors())
        menu.items << row(named.name, editor, [color = named.color](RichTextController &e) { e.setColor(color); });
    return menu;
}

MenuItems FormatBarModel::highlightMenu() const
{
    const Editor editor(m_model ? m_model->editor() : nullptr);
    MenuItems menu;
    // An invalid QColor is passed for no highlight, so this row needs no method of its own on the
    // controller.
    menu.items << row(QStringLiteral("None"), editor, [](RichTextController &e) { e.setHighlight(QColor()); });
    // Skips the first three entries, Automatic, Black and White, by position, so the highlights
    // start at Grey. Reordering colors() changes which ones are offered.
    for (const FormatBarRules::NamedColor &named : FormatBarRules::colors().mid(3)) {
        QColor color = named.color;
        // The alpha is set on a copy, as the shared list is const and colorMenu() uses the same
        // colours opaque.
        color.setAlphaF(FormatBarRules::kHighlightAlpha);
        menu.items << row(named.name, editor, [color](RichTextController &e) { e.setHighlight(color); });
    }
    return menu;
}

MenuItems FormatBarModel::sizeMenu() const
{
    const Editor editor(m_model ? m_model->editor() : nullptr);
    MenuItems menu;
    for (double size : FormatBarRules::sizes()) {
        menu.items << row(QString::number(size), editor, [size](RichTextController &e) { e.setSize(size); }, false,
                          true);
    }
    return menu;
}

MenuItems FormatBarModel::listMenu() const
{
    const Editor editor(m_model ? m_model->editor() : nullptr);
    using Kind = RichTextController::ListKind;
    MenuItems menu;
    menu.items << row(QStringLiteral("None"), editor, [](RichTextController &e) { e.setList(Kind::none); })
               << row(QStringLiteral("• Bullets"), editor, [](RichTextController &e) { e.setList(Kind::bullets); })
               << row(QStringLiteral("1. Numbers"), editor, [](RichTextController &e) { e.setList(Kind::numbers); });
    return menu;
}

MenuItems FormatBarModel::spacingMenu() const
{
    const Editor editor(m_model ? m_model->editor() : nullptr);
    // Without a model the spacing counts as 1.0, so the first row is the checked one.
    const double current = m_model ? m_model->format().lineSpacing : 1.0;
    MenuItems menu;
    for (double multiple : FormatBarRules::lineSpacings()) {
        // Compared with a tolerance because 1.15 has no exact binary form. The offered multiples
        // lie at least 0.15 apart, so no more than one row is checked.
        menu.items << row(FormatBarRules::spacingText(multiple), editor,
                          [multiple](RichTextController &e) { e.setLineSpacing(multiple); },
                          std::abs(current - multiple) < 0.01, true);
    }
    return menu;
}

// With a selection of size 12, "14" sends 14 and stays in the field, while "abc" sends nothing and
// the field returns to "12".
QString FormatBarModel::applySize(const QString &typed) const
{
    if (!m_model)
        return typed;
    const FormatBarRules::SizeCommit commit = FormatBarRules::commitSize(typed, m_model->format().size);
    if (commit.send && m_model->editor())
        m_model->editor()->setSize(*commit.send);
    return commit.field.value_or(typed);
}

QString FormatBarModel::sizeText(double size, bool firstShown)
{
    return FormatBarRules::sizeText(size, firstShown);
}

QString FormatBarModel::spacingText(double multiple)
{
    return FormatBarRules::spacingText(multiple);
}

#include "moc_FormatBarModel.cpp"
