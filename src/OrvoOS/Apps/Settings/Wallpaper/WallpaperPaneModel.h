#pragma once

#include "Model/Menus/MenuItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class FolderPickerCenter;
class SystemState;

Q_MOC_INCLUDE("Model/FilePanel/FolderPickerCenter.h")
Q_MOC_INCLUDE("Model/SystemState/SystemState.h")

// What the Wallpaper pane shows of the choice in use and the choices it makes: the one writer of
// the photo and the still, the photos added through the file panel and removed from their menu.
class WallpaperPaneModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    Q_PROPERTY(FolderPickerCenter *folderPicker READ folderPicker WRITE setFolderPicker NOTIFY folderPickerChanged)
    // "dynamic", "light", "dark" or "still".
    Q_PROPERTY(QString mode READ mode NOTIFY choiceChanged)
    Q_PROPERTY(QStringList pickerOptions READ pickerOptions NOTIFY choiceChanged)
    Q_PROPERTY(bool photoInUse READ photoInUse NOTIFY choiceChanged)
    Q_PROPERTY(QString title READ title NOTIFY choiceChanged)
    Q_PROPERTY(QString description READ description NOTIFY choiceChanged)

public:
    // The panel's remember key, untranslated so that the folder outlives a change of language.
    static QString rememberKey() { return QStringLiteral("Add Photo…"); }

    explicit WallpaperPaneModel(QObject *parent = nullptr);

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);
    FolderPickerCenter *folderPicker() const { return m_picker; }
    void setFolderPicker(FolderPickerCenter *picker);

    QString mode() const;
    QStringList pickerOptions() const;
    bool photoInUse() const;
    QString title() const;
    QString description() const;

    // still 0 is the dynamic wallpaper; an empty photo is none.
    Q_INVOKABLE void pick(int still, const QString &photo);
    // A picker option; "still" changes nothing.
    Q_INVOKABLE void chooseMode(const QString &option);
    Q_INVOKABLE static QString modeTitle(const QString &option);
    // Asks for image files through the file panel; the new ones are added.
    Q_INVOKABLE void addPhotos();
    // Appends the files not listed yet and makes the first of them the wallpaper.
    void addChosen(const QList<QUrl> &urls);
    // Off the list, and no longer the wallpaper; the file stays where it is.
    Q_INVOKABLE void removePhoto(const QString &path);
    Q_INVOKABLE MenuItems photoMenu(const QString &path);

Q_SIGNALS:
    void systemChanged();
    void folderPickerChanged();
    void choiceChanged();

private:
    QPointer<SystemState> m_system;
    QPointer<FolderPickerCenter> m_picker;
};
