/*
 * Checks TagRename::done, which takes the old name and the typed text, renames the tag and returns
 * whether the panel may close. A test starts with the default tags, the window at Red's view and a
 * rename of Red under way. The results are read from the tag list, the view state and the window's
 * place and history.
 */
#include "TestMain.h"

#include "FilesFixtures.h"
#include "Model/Files/FilesModel.h"
#include "Model/Files/FilesViewState.h"
#include "Model/Tags/TagStore.h"
#include "Platform/AppPaths.h"
#include "Apps/Files/Tags/TagRename.h"

#include <QSignalSpy>

using namespace FilesFixtures;

namespace {

// A tag's view is a place like a folder: the tag's name as the last part of a path under the tags'
// root.
QUrl tagPlace(const QString &name)
{
    return QUrl::fromLocalFile(AppPaths::tagsRoot().toLocalFile() + QLatin1Char('/') + name);
}

QStringList names(const TagStore &tags)
{
    QStringList result;
    for (const SidebarTag &tag : tags.tags())
        result << tag.name;
    return result;
}

} // namespace

// Confirming the rename-tag panel: what the tag list and the window do for each kind of name.
class TestTagRename : public QObject
{
    Q_OBJECT

    Services m_services;
    // Declared after m_services, with which it is built, so it is destroyed first.
    std::unique_ptr<FilesModel> m_model;

private Q_SLOTS:
    void init()
    {
        m_services.tags.setTags(TagStore::defaultTags());
        m_model = std::make_unique<FilesModel>(FilesModel::Lister{}, m_services);
        // Tag views list nothing here, so no test depends on tagged files on the disk.
        m_model->setTaggedFiles([](const QString &) { return QList<QUrl>(); });
        m_model->goTo(AppPaths::documents(), false);
        m_model->goTo(tagPlace(QStringLiteral("Red")), true);
        QVERIFY(waitLoaded(*m_model));
        // Marks the panel as open; done() clears it when the name is accepted.
        m_model->view().setRenamingTag(QStringLiteral("Red"));
    }

    void cleanup()
    {
        m_model.reset();
        // Renames go on to the items after done() has returned. Waiting here keeps such an edit
        // from running into the next test.
        QVERIFY(QTest::qWaitFor([&] { return m_services.tags.pendingItemEdits() == 0; }, OrvoTest::kWaitMs));
    }

    void namesDecideWhatHappens_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<bool>("newHistory");
        const QStringList all{"Red", "Orange", "Yellow", "Green", "Blue", "Purple", "Gray"};
        QStringList work = all;
        // The renamed tag keeps its place in the list.
        work[0] = QStringLiteral("Work");

        QTest::newRow("a new name") << "Work" << true << "Work" << work << true;
        QTest::newRow("trimmed") << "  Work\t" << true << "Work" << work << true;
        // Nothing but spaces would leave the window at the tags' root under an empty name.
        QTest::newRow("empty") << "   " << false << "Red" << all << false;
        QTest::newRow("a comma") << "a,b" << false << "Red" << all << false;
        // Equal to the old name once trimmed: the panel closes, but neither the list nor the
        // history changes.
        QTest::newRow("the same name") << " Red " << true << "Red" << all << false;
        // Another tag's name: the two become one, where the higher entry stood.
        QStringList blue = all;
        // Red stands at 0 and Blue at 4. Blue takes over place 0 and its old entry goes, which
        // leaves six tags.
        blue[0] = QStringLiteral("Blue");
        blue.removeAt(4);
        QTest::newRow("another tag's name") << "Blue" << true << "Blue" << blue << true;
    }

    void namesDecideWhatHappens()
    {
        QFETCH(QString, typed);
        QFETCH(bool, closes);
        QFETCH(QString, shown);
        QFETCH(QStringList, tags);
        QFETCH(bool, newHistory);
        // Made after init() has done its own navigation, so it hears nothing but the rename.
        QSignalSpy history(m_model.get(), &FilesModel::historyChanged);

        QCOMPARE(TagRename::done(*m_model, m_services.tags, QStringLiteral("Red"), typed), closes);
        QCOMPARE(m_model->view().renamingTag().has_value(), !closes);
        QCOMPARE(m_model->tagView().value_or(QString()), shown);
        QCOMPARE(m_model->current(), tagPlace(shown));
        QCOMPARE(names(m_services.tags), tags);
        QCOMPARE(!history.isEmpty(), newHistory);
        // accepts() judges the text alone and must agree with what done() returned.
        QCOMPARE(TagRename::accepts(typed), closes);
    }

    // Away from the tag's view the window stays where it is.
    void theWindowFollowsOnlyItsOwnTag()
    {
        m_model->goTo(AppPaths::documents(), true);
        QVERIFY(TagRename::done(*m_model, m_services.tags, QStringLiteral("Red"), QStringLiteral("Work")));
        QCOMPARE(m_model->current(), AppPaths::documents());
        QCOMPARE(names(m_services.tags).first(), QStringLiteral("Work"));
    }
};

ORVO_TEST_MAIN(TestTagRename)
#include "tst_tagrename.moc"
