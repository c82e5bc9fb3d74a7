#pragma once

#include "Model/Music/Playback/AudioFeatures.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Where the album background reads the music's loudness each frame; the player's levels in the
// app, a fake in tests.
class BackgroundMusicSource : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The area root provides the music's levels.")

public:
    using QObject::QObject;

    virtual MusicNow musicNow() = 0;
};
