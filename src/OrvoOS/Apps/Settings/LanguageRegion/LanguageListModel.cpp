/*
 * Joins the preferred-language card to the system's preferences. Reads go through languages(); an
 * edit works out a whole new list with the LanguageList rules and hands it to store(), which emits
 * nothing itself: the view hears of a change when the preferences signal it and setSystem's
 * connection passes it on. A drag runs through dragMoved, dragEnded and finishDrag, and until the
 * last of these the stored list is untouched and only shownLanguages() differs. Menu and dialog
 * callbacks hold a QPointer to the model, because they can run after it is gone.
 */
#include "Apps/Settings/LanguageRegion/LanguageListModel.h"

#include "Apps/Settings/LanguageRegion/LanguageList.h"
#include "Core/Localization/Localization.h"
#include "Core/Properties/AssignChanged.h"
#include "Core/Regional/HostLocale.h"
#include "Model/SystemState/SystemState.h"
#include "Model/Windows/ConfirmCenter.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

LanguageListModel::LanguageListModel(QObject *parent) : QObject(parent) {}

void LanguageListModel::setSystem(SystemState *system)
{
    if (m_system == system)
        return;
    // Without this the former system's preferences would go on driving this model's signals.
    if (m_system)
        m_system->preferences().disconnect(this);
    m_system = system;
    if (system) {
        connect(&system->preferences(), &Preferences::regionalChoicesChanged, this, [this] {
            Q_EMIT languagesChanged();
            Q_EMIT shownLanguagesChanged();
            Q_EMIT canRemoveChanged();
        });
    }
    // Emitted for a null system too, since languages() then falls back to the host's list.
    Q_EMIT systemChanged();
    Q_EMIT languagesChanged();
    Q_EMIT shownLanguagesChanged();
    Q_EMIT canRemoveChanged();
}

void LanguageListModel::setConfirm(ConfirmCenter *confirm)
{
    if (assignChanged(m_confirm, confirm))
        Q_EMIT confirmChanged();
}

void LanguageListModel::setClock(Clock *clock)
{
    if (assignChanged(m_clock, clock))
        Q_EMIT clockChanged();
}

void LanguageListModel::useHostLanguages(const QStringList &languages)
{
    // An empty list counts as well: the optional then holds a value, so HostLocale is no longer
    // asked.
    m_hostLanguages = languages;
    Q_EMIT languagesChanged();
    Q_EMIT shownLanguagesChanged();
    Q_EMIT canRemoveChanged();
}

QStringList LanguageListModel::languages() const
{
    if (m_system) {
        const QStringList stored = m_system->preferences().regionalChoices().languages;
        // An empty stored list means that nothing was chosen, so the host's languages show
        // through.
        if (!stored.isEmpty())
            return stored;
    }
    return m_hostLanguages ? *m_hostLanguages : HostLocale::languages();
}

QStringList LanguageListModel::shownLanguages() const
{
    if (!m_dragLang)
        return languages();
    return LanguageList::shown(languages(), *m_dragLang, m_dragTo);
}

bool LanguageListModel::restartShown() const
{
    // The comparison minds the order, so swapping two languages is enough to make this true.
    // Without a system it is false.
    return m_system && languages() != m_system->preferences().launchLanguages();
}

void LanguageListModel::setSelectedLanguage(const QString &code)
{
    // The empty string stands for no selection, matching what selectedLanguage() returns then.
    setSelected(code.isEmpty() ? std::nullopt : std::optional<QString>(code));
}

void LanguageListModel::setSelected(std::optional<QString> code)
{
    if (m_selected == code)
        return;
    m_selected = std::move(code);
    Q_EMIT selectedLanguageChanged();
    Q_EMIT canRemoveChanged();
}

bool LanguageListModel::canRemove() const
{
    // One language must remain, so a selection alone is not enough.
    return m_selected && languages().size() >= 2;
}

QString LanguageListModel::nativeName(const QString &code)
{
    return LanguageList::nativeName(code);
}

QString LanguageListModel::secondaryName(const QString &code, bool primary) const
{
    const Localization *localization = Localization::installed();
    const QString interfaceLanguage = localization ? localization->code() : QStringLiteral("en");
    const QString name = LanguageList::interfaceName(code, interfaceLanguage);
    return primary ? LF(QStringLiteral("%@ — Primary"), {name}) : name;
}

void LanguageListModel::toggleSelection(const QString &code)
{
    // An empty optional equals no code, so with nothing selected the clicked row is selected.
    setSelected(m_selected == code ? std::nullopt : std::optional<QString>(code));
}

// The end point of the edits. The list is set first, so the restart is asked for with the new
// order already in place; without a system the edit is dropped.
void LanguageListModel::store(const QStringList &list)
{
    if (!m_system)
        return;
    m_system->preferences().setLanguages(list);
    m_system->preferences().askToRestartForLanguages();
}

void LanguageListModel::addLanguage(const QString &code)
{
    const QStringList list = languages();
    // With no current primary to compare against, or nowhere to ask, the new language simply goes
    // first.
    if (list.isEmpty() || !m_confirm) {
        store(QStringList{code} + list);
        return;
    }
    const QString name = LanguageList::nativeName(code);
    ConfirmRequest request;
    request.id = QUuid::createUuid();
    request.title = LF(QStringLiteral("Would you like to use %@ as your primary language?"), {name});
    request.message = L(QStringLiteral("The primary language is used for OrvoOS's menus and apps. The other languages "
                                       "are used when it isn't available."));
    request.confirm = LF(QStringLiteral("Use %@"), {name});
    request.secondTitle = LF(QStringLiteral("Use %@"), {LanguageList::nativeName(list.first())});
    request.icon = QStringLiteral("globe");
    request.cancellable = true;
    const QPointer<LanguageListModel> self(this);
    // The list is captured by value, so both answers build on the one the question was about.
    // Adding "de" to "en, fr" stores "de, en, fr" here and "en, fr, de" from the second button.
    request.action = [self, code, list] {
        if (self)
            self->store(QStringList{code} + list);
    };
    request.secondAction = [self, code, list] {
        if (self)
            self->store(list + QStringList{code});
    };
    m_confirm->setRequest(std::move(request));
}

void LanguageListModel::removeSelected()
{
    if (!m_selected)
        return;
    const std::optional<QStringList> rest = LanguageList::removing(languages(), *m_selected);
    if (!rest)
        return;
    // Cleared before storing, so that no listener finds the removed language still selected. The
    // remaining list has already been worked out from it.
    setSelected(std::nullopt);
    store(*rest);
}

void LanguageListModel::makePrimary(const QString &code)
{
    // Stores and asks to restart even when code is already first; rowMenu disables its item for
    // that row.
    store(LanguageList::madePrimary(languages(), code));
}

void LanguageListModel::move(const QString &code, const QString &before)
{
    if (const std::optional<QStringList> list = LanguageList::moved(languages(), code, before))
        store(*list);
}

MenuItems LanguageListModel::addMenu()
{
    MenuItems menu;
    const QPointer<LanguageListModel> self(this);
    for (const QString &code : LanguageList::addable(languages())) {
        menu.items.append(MenuItem::button(LanguageList::nativeName(code), [self, code] {
            if (self)
                self->addLanguage(code);
        }, {.plainTitle = true}));
    }
    return menu;
}

MenuItems LanguageListModel::rowMenu(const QString &code)
{
    const QStringList list = languages();
    const qsizetype found = list.indexOf(code);
    // A code missing from the list is treated as the first row, which turns Make Primary and Move
    // Up off.
    const qsizetype index = found < 0 ? 0 : found;
    const qsizetype count = list.size();
    const QPointer<LanguageListModel> self(this);
    MenuItems menu;
    menu.items.append(MenuItem::button(QStringLiteral("Make Primary"), [self, code] {
        if (self)
            self->makePrimary(code);
    }, {.enabled = index != 0}));
    menu.items.append(MenuItem::button(QStringLiteral("Move Up"), [self, code, list, index] {
        if (self && index > 0)
            self->move(code, list.at(index - 1));
    }, {.enabled = index != 0}));
    // move() only places a row before another, so moving down puts the next row before this one:
    // for "b" in "a, b, c", "c" goes before "b" and gives "a, c, b".
    menu.items.append(MenuItem::button(QStringLiteral("Move Down"), [self, code, list, index] {
        if (self && index + 1 < list.size())
            self->move(list.at(index + 1), code);
    }, {.enabled = index < count - 1}));
    menu.items.append(MenuItem::separator());
    menu.items.append(MenuItem::button(QStringLiteral("Remove"), [self, code] {
        if (!self)
            return;
        // removeSelected() works on the selection, so the row has to be selected first.
        self->setSelected(code);
        self->removeSelected();
    }, {.enabled = count > 1}));
    return menu;
}

void LanguageListModel::dragMoved(const QString &code, double translation)
{
    // A new drag has to wait, or it would overwrite the state that the pending finishDrag still
    // needs.
    if (settling())
        return;
    const QStringList list = languages();
    // The first call fixes the row and its starting slot; later calls measure from that slot, not
    // from the last one.
    if (!m_dragLang) {
        m_dragFrom = int(std::max<qsizetype>(0, list.indexOf(code)));
        m_dragTo = m_dragFrom;
        m_dragLang = code;
    }
    m_dragOffset = std::isfinite(translation) ? translation : 0;
    // For example, from slot 1 a travel of 39 is 1.5 rows of 26, which rounds to 2 and lands in
    // slot 3, or in the last slot of a shorter list.
    m_dragTo = LanguageList::dragTarget(m_dragFrom, translation, int(list.size()));
    Q_EMIT dragChanged();
    Q_EMIT shownLanguagesChanged();
}

void LanguageListModel::dragEnded()
{
    if (!m_dragLang || settling())
        return;
    const QStringList list = languages();
    const int from = m_dragFrom;
    const int to = m_dragTo;
    // The offset snaps to whole rows, so the row comes to rest on its slot: from 1 to 3 is 2 × 26
    // = 52.
    m_dragOffset = (to - from) * LanguageList::kRowHeight;
    if (m_clock) {
        // Set before the signal, so that settling() is already true when listeners read it.
        m_settle = m_clock->after(kSettleMs, this, [this, list, from, to] { finishDrag(list, from, to); });
        Q_EMIT dragChanged();
    } else {
        finishDrag(list, from, to);
    }
}

void LanguageListModel::finishDrag(const QStringList &list, int from, int to)
{
    // Copied before the reset below empties the optional.
    const QString code = *m_dragLang;
    m_settle = {};
    m_dragLang.reset();
    m_dragOffset = 0;
    Q_EMIT dragChanged();
    Q_EMIT shownLanguagesChanged();
    // A row dropped where it began stores nothing, and so asks for no restart.
    if (to != from && list.contains(code))
        store(LanguageList::shown(list, code, to));
}

#include "moc_LanguageListModel.cpp"
