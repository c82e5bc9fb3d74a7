#pragma once

#include <QColor>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One row of a sidebar app's list. The id is whatever identity the app chooses (a folder URL, a page
// name); the layout compares it with the app's selection by value. Titles and headers are
// localisation keys that the layout translates when it draws, except a verbatim title: a name a
// person gave, or one already in the interface's language, shown as it is.
class SidebarItem
{
    Q_GADGET
    QML_VALUE_TYPE(sidebarItem)
    Q_PROPERTY(QVariant id MEMBER id)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(bool verbatim MEMBER verbatim)
    Q_PROPERTY(QString symbol MEMBER symbol)
    Q_PROPERTY(QString header MEMBER header)
    Q_PROPERTY(bool hasDot READ hasDot)
    Q_PROPERTY(QColor dot READ dotColor)

public:
    QVariant id;
    QString title;
    bool verbatim = false;
    QString symbol;
    QString header; // empty: no section header above this row
    std::optional<QColor> dot; // when set, drawn in place of the symbol (transparent is a real dot)

    bool hasDot() const { return dot.has_value(); }
    QColor dotColor() const { return dot.value_or(QColor(Qt::transparent)); }
    Q_INVOKABLE bool isSelected(const QVariant &selection) const { return id == selection; }

    friend bool operator==(const SidebarItem &, const SidebarItem &) = default;
};

Q_DECLARE_METATYPE(SidebarItem)
