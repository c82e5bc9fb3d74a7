/*
 * Builds a MenuPanel from QML text for each data row and checks the implicit size it reports: the
 * height follows the content until maxHeight cuts it off, and the width stays at 187 until a long
 * title pushes it out.
 */
#include "TestMain.h"
#include "TestServices.h"

#include <QQmlComponent>
#include <QQmlEngine>

class MenuPanelTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void panelSizesToItsRows_data()
    {
        // Text rather than a number, because it is pasted into the QML source, where Infinity
        // means no limit.
        QTest::addColumn<QString>("maxHeight");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("capped");
        QTest::newRow("unlimited, many rows") << "Infinity" << 40 << "Go" << false;
        QTest::newRow("finite, short") << "300" << 2 << "Go" << false;
        QTest::newRow("finite, tall") << "120" << 20 << "Go" << true;
        QTest::newRow("long title widens") << "Infinity" << 1 << QString(60, 'W') << false;
    }
    void panelSizesToItsRows()
    {
        QFETCH(QString, maxHeight);
        QFETCH(int, rows);
        QFETCH(QString, title);
        QFETCH(bool, capped);
        TestServices services;
        QQmlComponent component(&services.engine());
        component.setData(QStringLiteral(R"(
            import QtQuick
            import OrvoOS
            MenuPanel {
                maxHeight: %1
                Repeater { model: %2; IconMenuRow { title: "%3"; shortcut: index == 0 ? "Ctrl+," : "" } }
            }
        )").arg(maxHeight).arg(rows).arg(title).toUtf8(), QUrl());
        std::unique_ptr<QObject> panel(component.create());
        QVERIFY2(panel, qPrintable(component.errorString()));
        const qreal height = panel->property("implicitHeight").toReal();
        const qreal content = panel->property("contentHeight").toReal();
        // Twenty rows against a limit of 120 must give exactly 120; two rows under 300 must give
        // the content's own height.
        if (capped)
            QCOMPARE(height, maxHeight.toDouble());
        else
            QCOMPARE(height, content);
        // Without this, an empty panel would pass the comparison above with both heights equal.
        QVERIFY(content > 8);
        const qreal width = panel->property("implicitWidth").toReal();
        if (title.size() > 10)
            QVERIFY(width > 187);
        else
            QCOMPARE(width, 187.0);
    }
};

ORVO_TEST_MAIN(MenuPanelTest)
#include "tst_menubar_panel.moc"
