#pragma once

#include "Core/Qml/EngineServices.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

class Clock;
class FilesModel;

// The logic of a folder drop target (FolderDropTarget.qml draws it): a drag of addresses over the
// target aims at it; a spring-loaded target asks to spring while aimed (unless its folder is the one
// Files shows), and springing shows the folder in Files. A drop of file addresses that the files
// model accepts is answered true at once and plays the absorb: the first file's icon flies in, the
// target bounces 0.17 s later, and 0.26 s after the drop the model moves the files (copies them
// when Alt was held at the drop; into the Trash it trashes them); the icon is gone after 0.39 s.
// The files change even when the target goes away in between. Timed on its engine's clock; the
// model is its engine's FilesModel.
//
//   FolderDrop { folder: "file:///home/me/Documents"; springLoaded: true }
class FolderDrop : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl folder READ folder WRITE setFolder NOTIFY folderChanged)
    Q_PROPERTY(bool springLoaded READ springLoaded WRITE setSpringLoaded NOTIFY springLoadedChanged)
    // A drag carrying addresses is over the target.
    Q_PROPERTY(bool targeted READ targeted NOTIFY targetedChanged)
    // The drag over the target may spring-load it: drive a SpringLoad with it.
    Q_PROPERTY(bool springArmed READ springArmed NOTIFY targetedChanged)
    Q_PROPERTY(bool bounce READ bounce NOTIFY bounceChanged)
    // The absorb under way: a new id per accepted drop, where it was dropped, the file whose icon flies.
    Q_PROPERTY(bool absorbing READ absorbing NOTIFY absorbChanged)
    Q_PROPERTY(int absorbId READ absorbId NOTIFY absorbChanged)
    Q_PROPERTY(QPointF absorbFrom READ absorbFrom NOTIFY absorbChanged)
    Q_PROPERTY(QUrl absorbUrl READ absorbUrl NOTIFY absorbChanged)

public:
    static constexpr qint64 bounceAfterMs = 170;
    static constexpr qint64 bounceMs = 90;
    static constexpr qint64 clearAfterMs = 130;

    using Modifiers = std::function<Qt::KeyboardModifiers()>;

    explicit FolderDrop(QObject *parent = nullptr);

    // Works on these rather than its engine's; the keys held come from the source when given.
    void use(Clock &clock, FilesModel &model);
    void setModifiers(Modifiers source) { m_modifiers = std::move(source); }

    QUrl folder() const { return m_folder; }
    void setFolder(const QUrl &folder);
    bool springLoaded() const { return m_springLoaded; }
    void setSpringLoaded(bool springLoaded);
    bool targeted() const { return m_targeted; }
    bool springArmed() const { return m_springArmed; }
    bool bounce() const { return m_bounce; }
    bool absorbing() const { return m_absorbing; }
    int absorbId() const { return m_absorbId; }
    QPointF absorbFrom() const { return m_absorbFrom; }
    QUrl absorbUrl() const { return m_absorbUrl; }

    // A drag enters (with or without addresses) or leaves the target.
    Q_INVOKABLE void aim(bool entered, bool hasUrls = true);
    // The rested drag has blinked the highlight twice: show the folder.
    Q_INVOKABLE void spring();
    // A drag is released over the target at a point in its coordinates; true when it is taken.
    Q_INVOKABLE bool drop(const QList<QUrl> &urls, const QPointF &at);

Q_SIGNALS:
    void folderChanged();
    void springLoadedChanged();
    void targetedChanged();
    void bounceChanged();
    void absorbChanged();

private:
    Clock *clock();
    FilesModel *model();
    void setTargeted(bool targeted, bool springArmed);
    void setBounce(bool bounce);

    EngineService<Clock> m_clock;
    EngineService<FilesModel> m_model;
    QPointer<Clock> m_givenClock;
    QPointer<FilesModel> m_givenModel;
    Modifiers m_modifiers;

    QUrl m_folder;
    bool m_springLoaded = false;
    bool m_targeted = false;
    bool m_springArmed = false;
    bool m_bounce = false;
    bool m_absorbing = false;
    int m_absorbId = 0;
    QPointF m_absorbFrom;
    QUrl m_absorbUrl;
};
