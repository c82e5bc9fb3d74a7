/*
 * Links the attached environments into a tree of their own that skips the items without one, so a
 * value is looked up from environment to environment. A read takes the explicit value, else asks
 * the parent, else uses the default; a change travels down the same links and stops at a child
 * that has set the field itself. Environments with no parent wait in a shared list of roots.
 * Creation, reparenting of the owner and destruction all rewire the tree through
 * setParentEnvironment(), which compares the values before and after.
 */
#include "Kit/WindowChrome/WindowEnvironment.h"

#include <QQuickItem>
#include <QtQml/qqml.h>

namespace {

// Environments with no ancestor environment; a provider created later adopts those below it.
QList<QPointer<WindowEnvironment>> &roots()
{
    static QList<QPointer<WindowEnvironment>> list;
    return list;
}

QObject *parentOf(const QObject *object)
{
    // The visual parent goes first, since an item's QObject parent may be a different object; it
    // serves only when there is no visual one.
    if (auto *item = qobject_cast<const QQuickItem *>(object)) {
        if (item->parentItem())
            return item->parentItem();
    }
    return object->parent();
}

} // namespace

WindowEnvironment::WindowEnvironment(QObject *owner) : QObject(owner), m_owner(owner)
{
    if (auto *item = qobject_cast<QQuickItem *>(owner))
        connect(item, &QQuickItem::parentChanged, this, &WindowEnvironment::resolveParent);
    // The parent must be known first: an environment created between a window's and a page's finds
    // the page's among the window's children and takes it over. The roots are searched as well,
    // for descendants that had found no ancestor.
    resolveParent();
    if (m_parent)
        adoptDescendants(m_parent->m_children);
    adoptDescendants(roots());
}

WindowEnvironment::~WindowEnvironment()
{
    roots().removeAll(this);
    if (m_parent)
        m_parent->m_children.removeAll(this);
    // A copy, because handing a child over removes it from m_children. The children still read
    // through this object at that moment, so they notice which values they lose and emit the
    // signals.
    const auto children = m_children;
    for (const auto &child : children) {
        if (child)
            child->setParentEnvironment(m_parent);
    }
}

WindowEnvironment *WindowEnvironment::qmlAttachedProperties(QObject *object)
{
    return new WindowEnvironment(object);
}

WindowEnvironment *WindowEnvironment::of(const QObject *object)
{
    // The false argument keeps the search from creating an environment on each object it passes.
    for (const QObject *o = object; o; o = parentOf(o)) {
        if (auto *env = qobject_cast<WindowEnvironment *>(qmlAttachedPropertiesObject<WindowEnvironment>(o, false)))
            return env;
    }
    return nullptr;
}

void WindowEnvironment::setWindowChrome(WindowChrome *chrome)
{
    setObjectValue(Chrome, chrome, QVariant::fromValue(chrome), m_chromeGone);
}

QVariant WindowEnvironment::defaultValue(Field field)
{
    switch (field) {
    case Key:
        return QStringLiteral("app:settings");
    case Active:
        return true;
    case Space:
        return QVariant::fromValue(TitleBarSpace{});
    case Chrome:
        return QVariant::fromValue<WindowChrome *>(nullptr);
    case Scroll:
        return QVariant::fromValue<PageScroll *>(nullptr);
    case UnderBar:
        return false;
    // No default, so the budget reads as undefined.
    case Budget:
    case FieldCount:
        break;
    }
    return {};
}

QVariant WindowEnvironment::value(Field field) const
{
    // The flag decides, not the value: a field set to null or to its default still hides the
    // ancestor's.
    if (m_explicit[field])
        return m_values[field];
    return m_parent ? m_parent->value(field) : defaultValue(field);
}

void WindowEnvironment::setValue(Field field, const QVariant &newValue)
{
    // Setting the value already inherited emits nothing, yet from then on the field no longer
    // follows the ancestor.
    const QVariant old = value(field);
    m_explicit[field] = true;
    m_values[field] = newValue;
    if (old != newValue)
        changed(field);
}

void WindowEnvironment::setPageScroll(PageScroll *scroll)
{
    setObjectValue(Scroll, scroll, QVariant::fromValue(scroll), m_scrollGone);
}

void WindowEnvironment::setObjectValue(Field field, QObject *object, const QVariant &value,
                                       QMetaObject::Connection &gone)
{
    // The values are plain pointers: a chrome or scroll state that goes away (a window or page torn
    // down before its readers) must not be handed out afterwards.
    disconnect(gone);
    // On destruction the field falls back to its default and stays explicit; it does not return to
    // the ancestor's value. The connection is captured by reference, so it has to be a member.
    if (object) {
        gone = connect(object, &QObject::destroyed, this,
                       [this, field, &gone] { setObjectValue(field, nullptr, defaultValue(field), gone); });
    }
    setValue(field, value);
}

void WindowEnvironment::changed(Field field)
{
    switch (field) {
    case Key: Q_EMIT windowKeyChanged(); break;
    case Active: Q_EMIT windowActiveChanged(); break;
    case Space: Q_EMIT titleBarSpaceChanged(); break;
    case Chrome: Q_EMIT windowChromeChanged(); break;
    case Budget: Q_EMIT renderBudgetChanged(); break;
    case Scroll: Q_EMIT pageScrollChanged(); break;
    case UnderBar: Q_EMIT underSubpageBarChanged(); break;
    case FieldCount: break;
    }
    // Copied because a handler of the signals may create, move or destroy environments while the
    // loop runs.
    const auto children = m_children;
    for (const auto &child : children) {
        if (child && !child->m_explicit[field])
            child->changed(field);
    }
}

void WindowEnvironment::resolveParent()
{
    WindowEnvironment *found = nullptr;
    for (QObject *o = parentOf(m_owner); o; o = parentOf(o)) {
        if (auto *env = qobject_cast<WindowEnvironment *>(qmlAttachedPropertiesObject<WindowEnvironment>(o, false))) {
            found = env;
            break;
        }
    }
    setParentEnvironment(found);
}

void WindowEnvironment::setParentEnvironment(WindowEnvironment *parent)
{
    if (parent == this)
        parent = nullptr;
    // A new environment without a parent already matches on null, so the list of roots is checked
    // too; otherwise it would never be entered there.
    if (m_parent == parent && (parent || roots().contains(this)))
        return;
    // Values are recorded through the old parent, and signals wait until the links are in place,
    // so handlers read the new state. Explicit fields compare equal and stay silent.
    std::array<QVariant, FieldCount> before;
    for (int f = 0; f < FieldCount; ++f)
        before[f] = value(Field(f));
    if (m_parent)
        m_parent->m_children.removeAll(this);
    roots().removeAll(this);
    m_parent = parent;
    if (parent)
        parent->m_children << this;
    else
        roots() << this;
    for (int f = 0; f < FieldCount; ++f) {
        if (before[f] != value(Field(f)))
            changed(Field(f));
    }
}

bool WindowEnvironment::isAncestorOf(const QObject *object) const
{
    // Starts at the parent, so an object does not count as its own ancestor.
    for (const QObject *o = object ? parentOf(object) : nullptr; o; o = parentOf(o)) {
        if (o == m_owner)
            return true;
    }
    return false;
}

void WindowEnvironment::adoptDescendants(QList<QPointer<WindowEnvironment>> &pool)
{
    // Adopting removes the environment from this very pool, so the loop needs a copy.
    const auto candidates = pool;
    for (const auto &env : candidates) {
        if (env && env != this && isAncestorOf(env->m_owner))
            env->setParentEnvironment(this);
    }
}

#include "moc_WindowEnvironment.cpp"
