/*
 * Holds the Settings sidebar's table, its search and the page routing to fixed expectations. The
 * first tests compare whole lists of ids, so both membership and order count. The later ones walk
 * every page by its number and ask the catalog, the symbol table and the router about it, which
 * makes a page added without its keywords, drawing or pane fail here. Pages pass through the test
 * tables as int and are cast back to SettingsPage at the call.
 */
#include "Apps/Settings/Shell/SettingsCatalog.h"
#include "Apps/Settings/Shell/SettingsRouter.h"
#include "Core/Assets/SymbolTable.h"

#include "TestMain.h"

#include <QFile>

using namespace Qt::StringLiterals;

// The Settings sidebar: its entries, how a search narrows them, which row a sub-page highlights,
// and that every routed pane exists.
class SettingsCatalogTest : public QObject
{
    Q_OBJECT

    static QStringList ids(const QList<SidebarItem> &items)
    {
        QStringList list;
        for (const SidebarItem &item : items)
            list << item.id.toString();
        return list;
    }

private Q_SLOTS:
    void blankQueryShowsTheGroupedTable_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("empty") << QString();
        // A query of nothing but blanks must behave like no query, not like a search that finds
        // nothing.
        QTest::newRow("spaces and a tab") << QStringLiteral("  \t ");
    }
    void blankQueryShowsTheGroupedTable()
    {
        QFETCH(QString, query);
        const QList<SidebarItem> items = SettingsCatalog::items(query);
        QCOMPARE(ids(items), QStringList({u"account"_s, u"wifi"_s, u"network"_s, u"battery"_s, u"general"_s,
                                          u"accessibility"_s, u"appearance"_s, u"desktopDock"_s, u"displays"_s,
                                          u"wallpaper"_s, u"notifications"_s, u"sound"_s, u"orvoPlus"_s}));
        // A header sits only on the first row of its group and is empty on the others. So "System"
        // stands at index 4, on general, and the seven rows after it carry none, until "Services"
        // at index 12. The account row at the top belongs to no titled group.
        QStringList headers;
        for (const SidebarItem &item : items)
            headers << item.header;
        QCOMPARE(headers, QStringList({{}, u"Network"_s, {}, {}, u"System"_s, {}, {}, {}, {}, {}, {}, {},
                                       u"Services"_s}));
        QCOMPARE(items.at(1).title, u"Wi-Fi"_s);
        QCOMPARE(items.at(1).symbol, u"wifi"_s);
    }

    void searchMatchesTitlesAndKeywords_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("capitals find the title") << "WI-FI" << QStringList{u"wifi"_s};
        // Results keep the table's order and are not ranked: wifi comes before network, as in the
        // full list.
        QTest::newRow("a shared keyword keeps table order") << "internet" << QStringList{u"wifi"_s, u"network"_s};
        QTest::newRow("digits in a keyword") << "24" << QStringList{u"general"_s};
        QTest::newRow("two pages share a keyword") << "alert" << QStringList{u"notifications"_s, u"sound"_s};
        QTest::newRow("a sub-page's name finds its parent") << "about" << QStringList{u"general"_s};
        QTest::newRow("blanks around are dropped") << "  dock " << QStringList{u"desktopDock"_s};
        // Only blanks are trimmed from the query, so the line break stays part of it and "dock\n"
        // matches nothing, though "  dock " finds the page.
        QTest::newRow("a line break is not a blank") << "dock\n" << QStringList();
        QTest::newRow("nothing matches") << "zzz" << QStringList();
    }
    void searchMatchesTitlesAndKeywords()
    {
        QFETCH(QString, query);
        const QList<SidebarItem> items = SettingsCatalog::items(query);
        QTEST(ids(items), "found");
        // A search gives a flat list: even a row that opens a group in the full table, such as
        // wifi, must come back without its header.
        for (const SidebarItem &item : items)
            QVERIFY2(item.header.isEmpty(), qPrintable(item.id.toString()));
    }

    void subPagesHighlightTheirParent_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("row");
        // A top-level page is its own row; the sub-pages below map to the row they are reached
        // from.
        QTest::newRow("top-level") << int(SettingsPage::sound) << int(SettingsPage::sound);
        QTest::newRow("about") << int(SettingsPage::about) << int(SettingsPage::general);
        QTest::newRow("language") << int(SettingsPage::languageRegion) << int(SettingsPage::general);
        QTest::newRow("network details") << int(SettingsPage::wifiDetails) << int(SettingsPage::wifi);
        QTest::newRow("ringtone") << int(SettingsPage::ringtone) << int(SettingsPage::sound);
    }
    void subPagesHighlightTheirParent()
    {
        QFETCH(int, shown);
        QTEST(int(SettingsCatalog::sidebarSelection(SettingsPage(shown))), "row");
    }

    void onlyTopLevelPagesHaveKeywords()
    {
        // This walk, like the two further down, relies on ringtone being the last page and on the
        // values running from 0 without gaps. A page placed after ringtone would go unchecked
        // until the bound is moved.
        for (int raw = 0; raw <= int(SettingsPage::ringtone); ++raw) {
            const auto page = SettingsPage(raw);
            // Checked in both directions: a top-level page without keywords fails, and so does a
            // sub-page that has some of its own.
            QCOMPARE(SettingsCatalog::keywords(page).isEmpty(), Pages::parent(page).has_value());
            // Keywords are stored in lower case; one written with a capital fails here.
            for (const QString &word : SettingsCatalog::keywords(page))
                QCOMPARE(word, word.toLower());
        }
        QVERIFY(SettingsCatalog::blurb(SettingsPage::account).isEmpty());
        QVERIFY(SettingsCatalog::blurb(SettingsPage::orvoPlus).isEmpty());
    }

    // Every page's symbol has a drawing, so that no row shows an empty tile.
    void everyPagesSymbolIsDrawn()
    {
        for (int raw = 0; raw <= int(SettingsPage::ringtone); ++raw) {
            const QString symbol = SettingsCatalog::symbol(SettingsPage(raw));
            // An empty path means the table knows no drawing for the symbol, and the failure
            // message then names the symbol.
            QVERIFY2(!SymbolTable::filePath(symbol).isEmpty(), qPrintable(symbol));
        }
    }

    // Every page has a pane, so that no page shows an empty window.
    void everyPageHasAPane()
    {
        for (int raw = 0; raw <= int(SettingsPage::ringtone); ++raw) {
            const QString file = SettingsRouter::pane(SettingsPage(raw));
            QVERIFY2(!file.isEmpty(), qPrintable(Pages::rawValue(SettingsPage(raw))));
            // The router gives the path without the leading colon that marks a Qt resource, so it
            // is added here. The check therefore sees only panes built into this test's own
            // resources.
            QVERIFY2(QFile::exists(QLatin1Char(':') + file), qPrintable(file));
        }
    }
};

ORVO_TEST_MAIN(SettingsCatalogTest)
#include "tst_settingscatalog.moc"
