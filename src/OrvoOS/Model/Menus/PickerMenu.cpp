/*
 * Makes one command per option, each carrying a copy of its option that chosen reports back.
 */
#include "Model/Menus/PickerMenu.h"

#include <QPointer>

MenuItems PickerMenu::items(const QVariantList &options, const QVariant &selection, const QStringList &titles)
{
    MenuItems menu;
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QVariant option = options[i];
        // value(i) gives an empty title when titles is shorter than options. The guarded pointer
        // lets rows outlive this picker harmlessly.
        menu.items.append(MenuItem::button(titles.value(i),
                                           [self = QPointer(this), option] {
                                               if (self)
                                                   Q_EMIT self->chosen(option);
                                           },
                                           {.checked = option == selection}));
    }
    return menu;
}

#include "moc_PickerMenu.cpp"
