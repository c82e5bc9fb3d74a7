/*
 * Checks the translation between a family with a face and a PostScript name, in both directions,
 * and the choice of default font. The name tests ask SystemFontCatalog, so the host must have Noto
 * Sans, Inter and Noto Sans CJK JP, and must lack Helvetica. The default font is tried mainly on
 * FontCatalogFake with a single listed face, which lets one host reach both outcomes.
 */
#include "Platform/Fonts/SystemFontCatalog.h"

#include "FontCatalogFake.h"
#include "TestMain.h"

#include <QFontDatabase>
#include <QFontInfo>

class FontCatalogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void postScriptNamesOfInstalledFaces_data();
    void postScriptNamesOfInstalledFaces();
    void everyFaceQtListsHasItsPostScriptName();
    void defaultFontIsHelveticaOnlyWhereInstalled();
};

void FontCatalogTest::postScriptNamesOfInstalledFaces_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("postScriptName");
    QTest::newRow("Noto Sans bold") << "Noto Sans" << "Bold" << "NotoSans-Bold";
    QTest::newRow("Inter, a face of two words") << "Inter" << "Bold Italic" << "Inter-BoldItalic";
    // Joining the words would give NotoSansCJKJP-Regular; the expected jp is in lower case, so a
    // name merely built from family and face fails here.
    QTest::newRow("a CJK family") << "Noto Sans CJK JP" << "Regular" << "NotoSansCJKjp-Regular";
    QTest::newRow("a face the family lacks") << "Noto Sans" << "Wobbly" << "";
    QTest::newRow("a family not installed") << "Helvetica" << "Regular" << "";
}

void FontCatalogTest::postScriptNamesOfInstalledFaces()
{
    QFETCH(QString, family);
    QFETCH(QString, face);
    QFETCH(QString, postScriptName);
    const SystemFontCatalog catalog;
    QCOMPARE(catalog.postScriptName(FontFace{family, face}), postScriptName);
    // A row that expects no name has nothing to look up in reverse.
    if (!postScriptName.isEmpty())
        QCOMPARE(catalog.fontOfPostScriptName(postScriptName), std::optional(FontFace{family, face}));
}

// The pickers offer Qt's families and faces, and RTF names them by PostScript name: each face Qt
// lists must lead to a PostScript name and back to itself.
void FontCatalogTest::everyFaceQtListsHasItsPostScriptName()
{
    const SystemFontCatalog catalog;
    QVERIFY(!catalog.fontOfPostScriptName(QStringLiteral("Helvetica-Bold")));
    for (const QString &family : {QStringLiteral("Noto Sans"), QStringLiteral("Inter"), QStringLiteral("Noto Sans CJK JP")}) {
        QVERIFY(catalog.families().contains(family));
        const QStringList faces = catalog.faces(family);
        // Also proves that the list is not empty, without which the loop below would check
        // nothing.
        QVERIFY(faces.contains(QStringLiteral("Regular")));
        for (const QString &face : faces) {
            const QString name = catalog.postScriptName(FontFace{family, face});
            QVERIFY2(!name.isEmpty(), qPrintable(family + u'/' + face));
            // Two faces sharing one PostScript name would fail here, as the name can lead back to
            // just one of them.
            QCOMPARE(catalog.fontOfPostScriptName(name), std::optional(FontFace{family, face}));
        }
    }
}

void FontCatalogTest::defaultFontIsHelveticaOnlyWhereInstalled()
{
    const FontCatalogFake withHelvetica({{QStringLiteral("Helvetica"), QStringLiteral("Regular"), QStringLiteral("Helvetica")}});
    QCOMPARE(withHelvetica.defaultFont().family(), QStringLiteral("Helvetica"));
    QCOMPARE(withHelvetica.defaultFont().pointSizeF(), 10.0);

    const FontCatalogFake without({{QStringLiteral("Noto Sans"), QStringLiteral("Regular"), QStringLiteral("NotoSans-Regular")}});
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // QFontInfo gives the family that the system font really resolves to, which may differ from
    // the one it asks for.
    QCOMPARE(without.defaultFont().family(), QFontInfo(system).family());
    QCOMPARE(without.defaultFont().pointSizeF(), 12.0);
    // Named as the font lists name it, not by an alias such as "Sans Serif".
    QVERIFY2(QFontDatabase::families().contains(without.defaultFont().family()),
             qPrintable(without.defaultFont().family()));

    QCOMPARE(SystemFontCatalog().defaultFont().pointSizeF(), 12.0);
}

ORVO_TEST_MAIN(FontCatalogTest)
#include "tst_fontcatalog.moc"
