#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QUrl>

class BrowserTab;

// The images of one tab's page: the last one taken of the page shown, and the one of the page
// before, kept while the next one loads to draw over the page area. Kept as JPEG (a page image
// costs megabytes, and every background tab keeps one); decoded when asked for.
class TabSnapshots : public QObject
{
    Q_OBJECT

public:
    explicit TabSnapshots(BrowserTab &tab);

    QImage previous() const;
    QImage current() const;
    // Takes an image of the page unless the tab is on its start page or waiting; it is compressed
    // on a worker and kept only while the page, its size and zoom are still the same.
    void take();
    // The image to draw over the page area while waiting: only at exactly the size and zoom it
    // was taken at.
    QImage navigationPreview(QSizeF size) const;
    bool hasNavigationPreview(QSizeF size) const { return !navigationPreview(size).isNull(); }

Q_SIGNALS:
    void changed();

private:
    friend class BrowserTab;
    // A navigation starts: the current image becomes the previous one (none from the start page).
    void keepForNavigation(bool fromHome);
    void dropPrevious() { setPrevious(QByteArray()); }
    void dropCurrent() { setCurrent(QByteArray()); }
    void setPrevious(const QByteArray &jpeg);
    void setCurrent(const QByteArray &jpeg);
    // Whether an image taken in these circumstances still shows the current page.
    bool stillCurrent(int generation, const QUrl &url, QSizeF size, double zoom) const;

    BrowserTab &m_tab;
    QByteArray m_previous;
    // The decoded preview, while a navigation waits.
    mutable QImage m_previewImage;
    QByteArray m_current;
    QSizeF m_size;
    double m_zoom = 1;
};
