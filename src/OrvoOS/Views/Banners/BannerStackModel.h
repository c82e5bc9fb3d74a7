#pragma once

#include "Model/Files/FilesModel.h"
#include "Model/SystemState/SystemState.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The banners of the stack, oldest first, one row per banner id: a banner keeps its row (and its
// view) while others come and go, so only the banners that change play their transitions. Also
// what a click on a banner does.
class BannerStackModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    Q_PROPERTY(FilesModel *files READ files WRITE setFiles NOTIFY filesChanged)

public:
    enum Role { IdRole = Qt::UserRole + 1, AppRole, TitleRole, MessageRole, OpensRole };

    explicit BannerStackModel(QObject *parent = nullptr);

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);
    FilesModel *files() const { return m_files; }
    void setFiles(FilesModel *files);

    // Dismisses the banner, then opens Settings at the page it names (a raw value; "" for none),
    // or else its app, Files showing Downloads. The banner may already be gone, its timer having
    // won the race: it still opens, so the view hands in what it shows.
    Q_INVOKABLE void activate(const QString &id, const QString &app, const QString &opens);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void systemChanged();
    void filesChanged();

private:
    void sync();

    QPointer<SystemState> m_system;
    QPointer<FilesModel> m_files;
    QList<Banner> m_rows;
};
