/*
 * Runs two systems one after the other to check that a language choice outlives a restart. The
 * first, in English, is driven by clicks through the settings pane and the restart question, and
 * its defaults file is then copied. The second starts from that copy and must show German in a
 * window, in the menu bar and in a question. The copied file is all that passes between them.
 * Expected wordings come from the string tables, read apart from either system, while the free
 * functions find what is on screen.
 */
#include "Core/Assets/ResourceBundle.h"
#include "Core/Localization/Localization.h"
#include "Core/Localization/StringsTable.h"
#include "Model/SystemState/PageRequests.h"
#include "Model/Windows/ConfirmCenter.h"
#include "Platform/UserDefaults.h"

#include "RunningSystem.h"
#include "SceneQuery.h"
#include "TestMain.h"

#include <QTemporaryDir>

namespace {

// The texts the German table gives, with English where it has none, as the system reads them.
struct LanguageSwitchTexts
{
    QHash<QString, QString> german = StringsTable::load(ResourceBundle::file(QStringLiteral("de.lproj/Localizable.strings")));
    QHash<QString, QString> english = StringsTable::load(ResourceBundle::file(QStringLiteral("en.lproj/Localizable.strings")));

    // Falls back twice: the German text, else the English one, else the key itself. A key in
    // neither table, say "Foo", comes back as "Foo".
    QString operator()(const QString &key) const { return german.value(key, english.value(key, key)); }
};

// Null while nothing of that name is shown, so a QTRY macro can call it again and again until the
// item appears.
QQuickItem *languageSwitchShown(QQuickItem *root, const QString &name)
{
    const QList<QQuickItem *> shown = SceneQuery::visibleNamed(root, name);
    return shown.isEmpty() ? nullptr : shown.first();
}

// Whether a shown item reads exactly that text.
bool languageSwitchShowsText(QQuickItem *root, const QString &text)
{
    // The list's contains compares whole strings, so a longer text that merely includes the wanted
    // one does not count.
    return SceneQuery::texts(SceneQuery::textsHolding(root, text)).contains(text);
}

// The shown row of the open menu whose key is title.
QQuickItem *languageSwitchMenuRow(QQuickItem *root, const QString &title)
{
    // Rows are matched by their title property, which stays the English key when the row's visible
    // text is German. Rows without an area are passed over, as they offer nothing to click.
    for (QQuickItem *row : SceneQuery::visibleNamed(root, QStringLiteral("menuRow"))) {
        if (row->property("title").toString() == title && row->width() > 0 && row->height() > 0)
            return row;
    }
    return nullptr;
}

// The titles of the open menu's rows, for a failure's message.
QString languageSwitchMenuTitles(QQuickItem *root)
{
    QStringList titles;
    for (QQuickItem *row : SceneQuery::visibleNamed(root, QStringLiteral("menuRow")))
        titles << row->property("title").toString();
    return titles.join(u'|');
}

// A row without a title item gives an empty string, so the comparison fails with a message instead
// of reading through null.
QString languageSwitchRowText(QQuickItem *row)
{
    QQuickItem *title = SceneQuery::firstNamed(row, "rowTitle");
    return title ? title->property("text").toString() : QString();
}

// The menu bar's title that opens the menu ("appMenu:View").
QQuickItem *languageSwitchBarTitle(QQuickItem *root, const QString &menu)
{
    // Searches depth first, testing an item before its children, and root must not be null.
    if (root->isVisible() && root->property("menu").toString() == menu)
        return root;
    for (QQuickItem *child : root->childItems()) {
        if (QQuickItem *found = languageSwitchBarTitle(child, menu))
            return found;
    }
    return nullptr;
}

// Several texts would come back joined by bars, so equality with one word also shows that the
// title holds no other text.
QString languageSwitchTitleText(QQuickItem *title)
{
    return SceneQuery::texts(SceneQuery::textsHolding(title, QString())).join(u'|');
}

} // namespace

// Choosing German in the Language & Region pane and restarting: the system that starts next
// speaks German in its windows, menus and questions.
class LanguageSwitchSceneTest : public QObject
{
    Q_OBJECT

    static void click(RunningSystem &s, QQuickItem *item)
    {
        // A failed QVERIFY leaves only this helper, not the test that called it. Callers therefore
        // check currentTestFailed() after each click that later steps depend on.
        QVERIFY(item);
        QVERIFY(RunningSystem::settled(item));
        QTest::mouseClick(s.window, Qt::LeftButton, {}, SceneQuery::centreOf(item));
    }

    // Answers the question on screen, once its card has come to rest, with its main button.
    static void confirm(RunningSystem &s, const QString &title)
    {
        QQuickItem *card = nullptr;
        // Each try looks the card up afresh, and the null check comes first so that progress is
        // read only from a card that exists.
        QTRY_VERIFY((card = languageSwitchShown(s.window->contentItem(), QStringLiteral("confirmCard")))
                        && card->property("progress").toReal() == 1.0);
        QCOMPARE(SceneQuery::firstNamed(card, "confirmTitle")->property("text").toString(), title);
        click(s, SceneQuery::firstNamed(card, "confirmButton"));
        QTRY_VERIFY(!s.services.root().confirm().hasRequest());
    }

private Q_SLOTS:
    void choosingGermanAndRestartingShowsGerman()
    {
        const LanguageSwitchTexts de;
        // Without a German wording the test would show nothing.
        QVERIFY2(de("Appearance") != "Appearance", "the German table lacks the texts shown");

        // Declared outside the block so that the copied defaults outlive the first system; the
        // directory goes when the test function ends.
        QTemporaryDir kept;
        const QString defaults = kept.filePath(QStringLiteral("defaults.json"));
        {
            RunningSystem s;
            QVERIFY(s.start());
            QCOMPARE(s.services.root().localization().code(), QStringLiteral("en"));
            int relaunches = 0;
            // The first action only counts, so the restart can be observed without the test
            // process being relaunched.
            s.system().setPowerActions([&relaunches] { ++relaunches; }, [] {});
            s.system().pages().setSettingsPage(SettingsPage::languageRegion);
            s.system().windows().open(AppID::settings);
            QQuickItem *add = nullptr;
            QTRY_VERIFY((add = languageSwitchShown(s.window->contentItem(), QStringLiteral("addLanguage")))
                            && RunningSystem::settled(add));
            click(s, add);
            if (QTest::currentTestFailed())
                return;
            QQuickItem *deutsch = nullptr;
            const QString german = QStringLiteral("Deutsch (Deutschland)");
            QTRY_VERIFY2((deutsch = languageSwitchMenuRow(s.window->contentItem(), german)),
                         qPrintable(languageSwitchMenuTitles(s.window->contentItem())));
            click(s, deutsch);
            if (QTest::currentTestFailed())
                return;
            // The language waits for the restart, which the system offers at once.
            QCOMPARE(s.services.root().localization().code(), QStringLiteral("en"));
            confirm(s, QStringLiteral("Restart OrvoOS to use the new language?"));
            if (QTest::currentTestFailed())
                return;
            QTRY_COMPARE(relaunches, 1);
            // Pending defaults are written out before the copy, or the file could lack the new
            // language. QFile::copy refuses to overwrite, which the fresh directory makes no
            // obstacle.
            s.services.root().defaults().flush();
            QVERIFY(QFile::copy(s.services.defaultsPath(), defaults));
        }

        RunningSystem s(defaults);
        QVERIFY(s.start());
        QCOMPARE(s.services.root().localization().code(), QStringLiteral("de"));
        QQuickItem *root = s.window->contentItem();

        // A window's title.
        s.system().pages().setSettingsPage(SettingsPage::sound);
        s.system().windows().open(AppID::settings);
        QTRY_VERIFY(languageSwitchShowsText(root, de("Settings")));
        QVERIFY(languageSwitchShowsText(root, de("Sound")));

        // A menu of the bar: its title and a row, which works.
        QQuickItem *view = nullptr;
        // The menu is looked up by its untranslated key; its wording is compared separately below.
        QTRY_VERIFY((view = languageSwitchBarTitle(root, QStringLiteral("appMenu:View"))));
        QCOMPARE(languageSwitchTitleText(view), de("View"));
        QCOMPARE(languageSwitchTitleText(languageSwitchBarTitle(root, QStringLiteral("window"))), de("Window"));
        click(s, view);
        if (QTest::currentTestFailed())
            return;
        QQuickItem *appearance = nullptr;
        QTRY_VERIFY((appearance = languageSwitchMenuRow(root, QStringLiteral("Appearance"))));
        QCOMPARE(languageSwitchRowText(appearance), de("Appearance"));
        click(s, appearance);
        if (QTest::currentTestFailed())
            return;
        // The settings were put on the sound page above, so arriving at appearance shows that the
        // translated row still carries out its action.
        QTRY_COMPARE(s.system().pages().settingsPage(), SettingsPage::appearance);

        // A question.
        s.system().preferences().setLanguages({QStringLiteral("de"), QStringLiteral("en")});
        // Asks directly, without the pane, since only the wording of the question matters here; it
        // is left unanswered.
        s.system().preferences().askToRestartForLanguages();
        QQuickItem *card = nullptr;
        QTRY_VERIFY((card = languageSwitchShown(root, QStringLiteral("confirmCard")))
                        && card->property("progress").toReal() == 1.0);
        QCOMPARE(SceneQuery::firstNamed(card, "confirmTitle")->property("text").toString(),
                 de("Restart OrvoOS to use the new language?"));
        QCOMPARE(SceneQuery::firstNamed(card, "confirmMessage")->property("text").toString(),
                 de("Apps and Explorer's web pages use your preferred languages after OrvoOS restarts. Your documents "
                    "are saved first."));
    }
};

ORVO_TEST_MAIN(LanguageSwitchSceneTest)
#include "tst_languageswitch_scene.moc"
