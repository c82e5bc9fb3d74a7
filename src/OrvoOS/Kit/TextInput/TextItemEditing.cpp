#include "Kit/TextInput/TextItemEditing.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QQuickItem>

namespace {

Q_LOGGING_CATEGORY(lcTextItems, "orvo.kit.textitems", QtWarningMsg)

const char kReaderProperty[] = "orvoPasteReader";

// The engine's paste reader, kept by the engine.
class PasteReaderHolder final : public QObject
{
public:
    PasteReaderHolder(QQmlEngine &engine, TextItemEditing::PasteReader reader)
        : QObject(&engine)
        , reader(std::move(reader))
    {
    }

    TextItemEditing::PasteReader reader;
};

PasteReaderHolder *holderOf(const QQmlEngine *engine)
{
    return engine ? dynamic_cast<PasteReaderHolder *>(engine->property(kReaderProperty).value<QObject *>()) : nullptr;
}

bool isTextItem(const QObject &item)
{
    return item.inherits("QQuickTextInput") || item.inherits("QQuickTextEdit");
}

// Keys the text items handle that Qt Quick leaves to the window's shortcuts first. Deleting to the
// end of the line is not among them: its key (Ctrl+K) opens Search wherever the focus is.
bool isOwnEditingKey(const QKeyEvent &key)
{
    return key.matches(QKeySequence::DeleteStartOfWord) || key.matches(QKeySequence::DeleteEndOfWord);
}

} // namespace

TextItemEditing::TextItemEditing(QQuickItem &item)
    : QObject(&item)
    , m_item(&item)
{
}

void TextItemEditing::setPasteReader(QQmlEngine &engine, PasteReader reader)
{
    delete holderOf(&engine);
    auto *holder = new PasteReaderHolder(engine, std::move(reader));
    engine.setProperty(kReaderProperty, QVariant::fromValue(static_cast<QObject *>(holder)));
}

TextItemEditing *TextItemEditing::qmlAttachedProperties(QObject *object)
{
    auto *item = qobject_cast<QQuickItem *>(object);
    return item ? new TextItemEditing(*item) : nullptr;
}

void TextItemEditing::setEnabled(bool enabled)
{
    if (!enabled || m_enabled || !m_item)
        return;
    m_enabled = true;
    if (isTextItem(*m_item)) {
        // Made by the item's constructor; the slot asks the clipboard whether it holds text, which
        // waits for another program's answer.
        if (!QObject::disconnect(QGuiApplication::clipboard(), SIGNAL(dataChanged()), m_item, SLOT(q_canPasteChanged())))
            qCWarning(lcTextItems) << "no clipboard connection to cut on" << m_item->metaObject()->className();
    }
    // A middle click would paste the selection, read on the spot.
    m_item->setAcceptedMouseButtons(m_item->acceptedMouseButtons() & ~Qt::MiddleButton);
    m_item->installEventFilter(this);
    Q_EMIT enabledChanged();
}

bool TextItemEditing::isEditable() const
{
    return m_item && !m_item->property("readOnly").toBool();
}

bool TextItemEditing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_item || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (!isEditable())
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        if (!isOwnEditingKey(*key))
            return false;
        event->accept();
        return true;
    }
    if (!key->matches(QKeySequence::Paste))
        return false;
    paste();
    event->accept();
    return true;
}

void TextItemEditing::paste()
{
    const PasteReaderHolder *holder = m_item ? holderOf(qmlEngine(m_item)) : nullptr;
    if (!holder || !holder->reader || !isEditable())
        return;
    holder->reader(this, [this](const QString &text) {
        if (m_item && m_item->hasActiveFocus() && isEditable())
            insert(text);
    });
}

void TextItemEditing::insert(const QString &text)
{
    if (text.isEmpty())
        return;
    // As the input method commits a text: the selection goes, the text goes in at the cursor as
    // one step to undo, and the item tells of the edit as it does of typing.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(m_item, &commit);
}

#include "moc_TextItemEditing.cpp"
