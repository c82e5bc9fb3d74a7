#pragma once

#include "GalleryPicture.h"
#include "GalleryStage.h"

#include <QDir>
#include <QStringList>

class QQmlComponent;
class QQmlEngine;
class Tour;

// The kit gallery: every group file in its folder becomes one picture, a table of the group's
// samples in each state, in the light and the dark appearance. Group files are found by
// listing the folder, so a new group needs no edit here.
class KitGallery
{
public:
    KitGallery(QQmlEngine &engine, const QDir &folder);

    // The group files, sorted by name.
    QStringList groupFiles() const;
    // Pictures every group, numbering them on from firstNumber; returns how many were written.
    int run(Tour &tour, int firstNumber);

private:
    // Shows every sample of the group in every state it lists and keeps a picture of each cell.
    bool shoot(QQmlComponent &component, GalleryTable &table, int band);

    QQmlEngine &m_engine;
    QDir m_folder;
    GalleryStage m_stage;
};
