#pragma once

#include "Core/Clock/Clock.h"
#include "Model/Menus/MenuItem.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ConfirmCenter;
class SystemState;

Q_MOC_INCLUDE("Core/Clock/Clock.h")
Q_MOC_INCLUDE("Model/SystemState/SystemState.h")
Q_MOC_INCLUDE("Model/Windows/ConfirmCenter.h")

// The preferred-languages card: the list (the stored one, else the host's), its selection, the
// add and row menus, the edits and the drag that reorders rows. Every edit stores a complete new
// list and then asks to restart; a drag stores only when it ends, once its row has settled.
class LanguageListModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SystemState *system READ system WRITE setSystem NOTIFY systemChanged)
    Q_PROPERTY(ConfirmCenter *confirm READ confirm WRITE setConfirm NOTIFY confirmChanged)
    Q_PROPERTY(Clock *clock READ clock WRITE setClock NOTIFY clockChanged)
    Q_PROPERTY(QStringList languages READ languages NOTIFY languagesChanged)
    // The rows in drawing order: during a drag the dragged language stands at its landing slot.
    Q_PROPERTY(QStringList shownLanguages READ shownLanguages NOTIFY shownLanguagesChanged)
    // The stored order differs from the one the system started with.
    Q_PROPERTY(bool restartShown READ restartShown NOTIFY languagesChanged)
    Q_PROPERTY(QString selectedLanguage READ selectedLanguage WRITE setSelectedLanguage NOTIFY selectedLanguageChanged)
    Q_PROPERTY(bool canRemove READ canRemove NOTIFY canRemoveChanged)
    Q_PROPERTY(QString dragLang READ dragLang NOTIFY dragChanged)
    Q_PROPERTY(int dragFrom READ dragFrom NOTIFY dragChanged)
    Q_PROPERTY(int dragTo READ dragTo NOTIFY dragChanged)
    // The pointer's vertical travel since the drag began; while settling, the travel to the slot.
    Q_PROPERTY(double dragOffset READ dragOffset NOTIFY dragChanged)
    // From the drag's end until its row has settled in its slot.
    Q_PROPERTY(bool settling READ settling NOTIFY dragChanged)

public:
    // The settle before a dropped row's list is stored.
    static constexpr qint64 kSettleMs = 180;

    explicit LanguageListModel(QObject *parent = nullptr);

    SystemState *system() const { return m_system; }
    void setSystem(SystemState *system);
    ConfirmCenter *confirm() const { return m_confirm; }
    void setConfirm(ConfirmCenter *confirm);
    Clock *clock() const { return m_clock; }
    void setClock(Clock *clock);
    // Stands in for the host's preferred languages.
    void useHostLanguages(const QStringList &languages);

    QStringList languages() const;
    QStringList shownLanguages() const;
    bool restartShown() const;
    QString selectedLanguage() const { return m_selected.value_or(QString()); }
    void setSelectedLanguage(const QString &code);
    bool canRemove() const;
    QString dragLang() const { return m_dragLang.value_or(QString()); }
    int dragFrom() const { return m_dragFrom; }
    int dragTo() const { return m_dragTo; }
    double dragOffset() const { return m_dragOffset; }
    bool settling() const { return m_settle.isActive(); }

    Q_INVOKABLE static QString nativeName(const QString &code);
    // The language in the interface language; on the primary row with "— Primary".
    Q_INVOKABLE QString secondaryName(const QString &code, bool primary) const;
    // Clicking the selected row clears the selection; any other row becomes the selection.
    Q_INVOKABLE void toggleSelection(const QString &code);

    Q_INVOKABLE void addLanguage(const QString &code);
    Q_INVOKABLE void removeSelected();
    Q_INVOKABLE void makePrimary(const QString &code);
    Q_INVOKABLE void move(const QString &code, const QString &before);
    Q_INVOKABLE MenuItems addMenu();
    Q_INVOKABLE MenuItems rowMenu(const QString &code);

    // A drag of the row of code, translated vertically by translation points from where it began.
    Q_INVOKABLE void dragMoved(const QString &code, double translation);
    Q_INVOKABLE void dragEnded();

Q_SIGNALS:
    void systemChanged();
    void confirmChanged();
    void clockChanged();
    void languagesChanged();
    void shownLanguagesChanged();
    void selectedLanguageChanged();
    void canRemoveChanged();
    void dragChanged();

private:
    void store(const QStringList &list);
    void setSelected(std::optional<QString> code);
    void finishDrag(const QStringList &list, int from, int to);

    QPointer<SystemState> m_system;
    QPointer<ConfirmCenter> m_confirm;
    QPointer<Clock> m_clock;
    std::optional<QStringList> m_hostLanguages;
    std::optional<QString> m_selected;
    std::optional<QString> m_dragLang;
    int m_dragFrom = 0;
    int m_dragTo = 0;
    double m_dragOffset = 0;
    Scheduled m_settle;
};
