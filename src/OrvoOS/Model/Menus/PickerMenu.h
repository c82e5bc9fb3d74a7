#pragma once

#include "Model/Menus/MenuItem.h"

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The menu of a pop-up picker: one command per option, checked where the option equals the
// selection (so two equal options are both checked, and a selection that is no option checks none).
class PickerMenu : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // titles[i] is the text of options[i]. Choosing an option reports it, also the one already chosen.
    Q_INVOKABLE MenuItems items(const QVariantList &options, const QVariant &selection, const QStringList &titles);

Q_SIGNALS:
    void chosen(const QVariant &option);
};
