#include "KitGallery.h"

#include "App/SystemServices.h"
#include "Model/SystemState/SystemState.h"
#include "SceneQuery.h"
#include "Kit/WindowChrome/WindowEnvironment.h"
#include "Kit/Glass/BackdropPlacement.h"
#include "Kit/Glass/SettleDelay.h"
#include "Tour.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJSValue>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// One cell of a table: a sample in one state, and where it stands on the stage.
struct Cell
{
    int row;
    GalleryState state;
    QPointer<QQuickItem> sample;
    QQuickItem *instance;
    QRect box;
    int page = 0;
};

// Room around each instance, so that shadows and rings drawn outside it stay in its cell.
constexpr int kPadding = 12;
// Cells are laid out from here on; the corner above stays empty for the pointer to rest on.
constexpr int kStageMargin = 8;
const QPoint kRestingPoint(2, 2);
// Kept inside the screen, where every pixel of the window is drawn.
const QSize kStageLimit(1800, 1080);

QStringList variantsOf(const QQuickItem *sample)
{
    QVariant value = sample->property("variants");
    if (value.canConvert<QJSValue>())
        value = value.value<QJSValue>().toVariant();
    return value.toStringList();
}

// "SwitchesAndSliders" gives "kit-switches-and-sliders".
QString pictureName(const QString &groupFile)
{
    QString words = QFileInfo(groupFile).completeBaseName();
    words.replace(QRegularExpression(QStringLiteral("([a-z0-9])([A-Z])")), QStringLiteral("\\1-\\2"));
    return QStringLiteral("kit-") + words.toLower();
}

void fail(const QString &group, const QString &message)
{
    std::fprintf(stderr, "tour: gallery group %s: %s\n", qPrintable(group), qPrintable(message));
}

QRect pixels(const QRect &box, qreal scale)
{
    return QRectF(QPointF(box.topLeft()) * scale, QSizeF(box.size()) * scale).toAlignedRect();
}

// Puts a sample into the state of its cell: disabled, or in an inactive window.
Cell prepare(QQuickItem *sample, int row, GalleryState state)
{
    if (state == GalleryState::disabled)
        sample->setEnabled(false);
    if (state == GalleryState::inactive) {
        auto *environment = qobject_cast<WindowEnvironment *>(qmlAttachedPropertiesObject<WindowEnvironment>(sample, true));
        environment->setWindowActive(false);
    }
    return {row, state, sample, sample->childItems().constFirst(), {}};
}

// Hidden and out of the window: a field that takes the focus as it appears does so only in a
// window, and a hidden copy would take it from the one pictured.
void hide(QQuickItem *sample)
{
    sample->setVisible(false);
    sample->setParentItem(nullptr);
}

// Lays the cells out left to right in rows, onto a further page once the stage is full; gives
// the size of each page.
QList<QSize> arrange(QList<Cell> &cells)
{
    QList<QSize> pages{QSize()};
    QPoint cursor(kStageMargin, kStageMargin);
    int shelf = 0;
    for (Cell &cell : cells) {
        const QSize size(int(std::ceil(cell.instance->width())) + 2 * kPadding,
                         int(std::ceil(cell.instance->height())) + 2 * kPadding);
        if (cursor.x() + size.width() > kStageLimit.width() && cursor.x() > kStageMargin) {
            cursor = QPoint(kStageMargin, cursor.y() + shelf);
            shelf = 0;
        }
        if (cursor.y() + size.height() > kStageLimit.height() && cursor.y() > kStageMargin) {
            pages << QSize();
            cursor = QPoint(kStageMargin, kStageMargin);
            shelf = 0;
        }
        cell.box = QRect(cursor, size);
        cell.page = int(pages.size()) - 1;
        pages.last() = pages.last().expandedTo(QSize(cell.box.right() + 1, cell.box.bottom() + 1)
                                               + QSize(kStageMargin, kStageMargin));
        cursor.rx() += size.width();
        shelf = std::max(shelf, size.height());
    }
    return pages;
}

// Blurs and settled materials show themselves a moment after they appear, then fade in.
bool lateSurfacesShown(const std::vector<std::unique_ptr<QQuickItem>> &copies)
{
    for (const auto &copy : copies) {
        for (const BackdropPlacement *blur : copy->findChildren<BackdropPlacement *>()) {
            if (!blur->revealed() && blur->item() && blur->item()->isVisible())
                return false;
        }
        for (const SettleDelay *delay : copy->findChildren<SettleDelay *>()) {
            if (!delay->done())
                return false;
        }
    }
    return true;
}

// Takes the pictures of the cells on one page: the still states at once, then each hovered and
// each pressed cell in turn.
void shootPage(GalleryStage &stage, QList<Cell> &cells, int page, QList<GalleryTable::Row> &pictures)
{
    stage.hover(kRestingPoint);
    stage.settle();
    const QImage still = stage.grab();
    const auto keep = [&](const Cell &cell, const QImage &picture) {
        QImage image = picture.copy(pixels(cell.box, picture.devicePixelRatio()));
        image.setDevicePixelRatio(1);
        pictures[cell.row][int(cell.state)] = image;
    };
    for (const Cell &cell : cells) {
        if (cell.page != page || cell.state == GalleryState::pressed)
            continue;
        if (cell.state == GalleryState::hover) {
            stage.hover(cell.box.center());
            stage.settle();
            keep(cell, stage.grab());
        } else {
            keep(cell, still);
        }
    }
    // Presses come last: each pressed instance is hidden before its press ends, which cancels the
    // press, so the release reaches nothing and nothing is clicked or toggled.
    for (Cell &cell : cells) {
        if (cell.page != page || cell.state != GalleryState::pressed)
            continue;
        const QPoint centre = cell.box.center();
        stage.press(centre);
        stage.settle();
        keep(cell, stage.grab());
        cell.sample->setVisible(false);
        stage.release(centre);
    }
}

} // namespace

KitGallery::KitGallery(QQmlEngine &engine, const QDir &folder)
    : m_engine(engine)
    , m_folder(folder)
{
}

QStringList KitGallery::groupFiles() const
{
    QStringList files = m_folder.entryList({QStringLiteral("*.qml")}, QDir::Files, QDir::Name);
    files.removeAll(QStringLiteral("GalleryGroup.qml"));
    files.removeAll(QStringLiteral("GallerySample.qml"));
    return files;
}

int KitGallery::run(Tour &tour, int firstNumber)
{
    QElapsedTimer clock;
    clock.start();
    const QStringList files = groupFiles();
    if (!m_stage.open()) {
        std::fprintf(stderr, "tour: the gallery's window never appeared\n");
        return 0;
    }
    std::vector<std::unique_ptr<QQmlComponent>> components;
    std::vector<GalleryTable> tables(files.size());
    std::vector<bool> shown(files.size(), true);
    for (const QString &file : files) {
        auto component = std::make_unique<QQmlComponent>(&m_engine, QUrl::fromLocalFile(m_folder.filePath(file)));
        if (component->isError())
            fail(file, component->errorString().trimmed());
        components.push_back(std::move(component));
    }

    // Every group in one appearance, then every group in the other: the appearance changes twice.
    for (int band = 0; band < 2; ++band) {
        SystemServices::of(&m_engine)->system().preferences().setDark(band == 1);
        m_stage.setBackdrop(galleryBackdrop(band == 1));
        for (qsizetype g = 0; g < files.size(); ++g) {
            if (shown[g])
                shown[g] = !components[g]->isError() && shoot(*components[g], tables[g], band);
        }
    }

    int written = 0;
    for (qsizetype g = 0; g < files.size(); ++g) {
        if (shown[g] && tour.save(galleryPicture(tables[g]), firstNumber + int(g), pictureName(files[g])))
            ++written;
    }
    std::printf("tour: kit gallery of %d groups in %.1f s\n", int(files.size()), clock.elapsed() / 1000.0);
    return written;
}

bool KitGallery::shoot(QQmlComponent &component, GalleryTable &table, int band)
{
    const QString group = QFileInfo(component.url().toLocalFile()).fileName();
    // One copy of the group per state, so that each cell has an instance of its own.
    std::vector<std::unique_ptr<QQuickItem>> copies;
    QList<QList<QQuickItem *>> samples;
    for (int s = 0; s < kGalleryStates; ++s) {
        QObject *object = component.create();
        auto *root = qobject_cast<QQuickItem *>(object);
        if (!root) {
            fail(group, object ? QStringLiteral("its root is no GalleryGroup") : component.errorString().trimmed());
            delete object;
            return false;
        }
        copies.emplace_back(root);
        root->setParentItem(m_stage.root());
        samples << root->childItems();
    }

    const QList<QQuickItem *> &first = samples.constFirst();
    if (band == 0) {
        table.title = copies.front()->property("title").toString();
        for (QQuickItem *sample : first)
            table.rowTitles << sample->property("title").toString();
    } else if (table.rowTitles.size() != first.size()) {
        fail(group, QStringLiteral("its rows changed between the appearances"));
        return false;
    }
    table.cells[band] = QList<GalleryTable::Row>(first.size());
    QList<Cell> cells;
    for (int row = 0; row < first.size(); ++row) {
        if (first[row]->childItems().size() != 1 || !first[row]->property("variants").isValid()) {
            fail(group, QStringLiteral("row %1 is no GallerySample holding one instance").arg(row + 1));
            return false;
        }
        const QStringList variants = variantsOf(first[row]);
        for (int s = 0; s < kGalleryStates; ++s) {
            const auto state = GalleryState(s);
            QQuickItem *sample = samples[s][row];
            if (variants.contains(galleryStateName(state)))
                cells << prepare(sample, row, state);
            else
                hide(sample);
        }
    }

    // Instances settle their own sizes (positioners, deferred calls) before they are measured.
    QCoreApplication::processEvents();
    SceneQuery::polish(m_stage.root());
    const QList<QSize> pages = arrange(cells);
    for (int page = 0; page < pages.size(); ++page) {
        for (Cell &cell : cells) {
            if (!cell.sample)
                continue;
            cell.sample->setVisible(cell.page == page);
            cell.sample->setPosition(QPointF(cell.box.topLeft() + QPoint(kPadding, kPadding)) - cell.instance->position());
        }
        if (!m_stage.resize(pages[page])) {
            fail(group, QStringLiteral("the stage could not take %1 × %2").arg(pages[page].width()).arg(pages[page].height()));
            return false;
        }
        if (!Tour::waitFor([&] { return lateSurfacesShown(copies); })) {
            fail(group, QStringLiteral("a blur or material never showed"));
            return false;
        }
        for (const Cell &cell : cells) {
            if (cell.page == page && !Tour::waitFor([&] { return cell.sample->property("shows").toBool(); })) {
                fail(group, QStringLiteral("\"%1\" never showed what it claims").arg(table.rowTitles[cell.row]));
                return false;
            }
        }
        shootPage(m_stage, cells, page, table.cells[band]);
    }
    return true;
}
