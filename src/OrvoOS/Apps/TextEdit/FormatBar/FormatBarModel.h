#pragma once

#include "Model/Menus/MenuItem.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("Model/TextEdit/TextEditModel.h")

class TextEditModel;

// What the format bar shows and the menus it opens. Each menu acts on the editor it was built
// with, and does nothing when there was none.
class FormatBarModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TextEditModel *model READ model WRITE setModel NOTIFY modelChanged)
    // The installed font families, as the model's font catalog lists them.
    Q_PROPERTY(QStringList families READ families NOTIFY modelChanged)

public:
    using QObject::QObject;

    TextEditModel *model() const;
    void setModel(TextEditModel *model);
    QStringList families() const;

    // Empty for a family the catalog does not list.
    Q_INVOKABLE QStringList faces(const QString &family) const;
    Q_INVOKABLE MenuItems colorMenu() const;
    Q_INVOKABLE MenuItems highlightMenu() const;
    Q_INVOKABLE MenuItems sizeMenu() const;
    Q_INVOKABLE MenuItems listMenu() const;
    Q_INVOKABLE MenuItems spacingMenu() const;
    // Commits the size field; answers what the field shows afterwards.
    Q_INVOKABLE QString applySize(const QString &typed) const;
    Q_INVOKABLE static QString sizeText(double size, bool firstShown);
    Q_INVOKABLE static QString spacingText(double multiple);

Q_SIGNALS:
    void modelChanged();

private:
    QPointer<TextEditModel> m_model;
};
