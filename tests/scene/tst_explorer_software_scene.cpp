// Explorer in the running system drawn by the software scene graph, as on a machine without a
// graphics card: the engine starts with the first page, and the page shows.

#include "EngineTestMain.h"
#include "ExplorerScene.h"
#include "Waits.h"

#include <QSGRendererInterface>

namespace {

// One colour from edge to edge.
const QByteArray kBluePage = R"html(<html><head><title>blue</title></head>
<body style="margin:0;background:#2a7de1"></body></html>)html";

LoopbackHttpServer::Answer serve(const LoopbackHttpServer::Request &)
{
    LoopbackHttpServer::Answer answer{200, kBluePage};
    answer.contentType = "text/html";
    return answer;
}

} // namespace

class ExplorerSoftwareSceneTest : public ExplorerScene
{
    Q_OBJECT

public:
    explicit ExplorerSoftwareSceneTest(ChromiumRuntime &runtime) : ExplorerScene(runtime) { m_engineModuleFirst = false; }

private Q_SLOTS:
    void initTestCase() { startExplorer(serve); }

    void aPageLoadsAndShows()
    {
        QCOMPARE(m_window->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
        QVERIFY(!m_runtime.started());
        // The engine's first import of its module, which warns nobody.
        load(tab(), "/blue");
        QCOMPARE(tab()->title(), QStringLiteral("blue"));
        QQuickItem *page = tab()->pageView();
        const QPoint middle = page->mapToScene(QPointF(page->width() / 2, page->height() / 2)).toPoint();
        const auto shown = [&] {
            const QImage picture = OrvoTest::drawnPicture(m_window);
            const qreal scale = picture.devicePixelRatio();
            return picture.pixelColor(middle * scale) == QColor(0x2a, 0x7d, 0xe1);
        };
        QTRY_VERIFY_WITH_TIMEOUT(shown(), 30000);
    }

    void cleanupTestCase() { stopExplorer(); }
};

int main(int argc, char **argv)
{
    // Chosen before anything starts, as a person without a graphics card starts the program.
    qputenv("QT_QUICK_BACKEND", "software");
    return OrvoTest::runWithEngine<ExplorerSoftwareSceneTest>(argc, argv);
}

#include "tst_explorer_software_scene.moc"
