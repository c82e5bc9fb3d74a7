#pragma once

#include "Platform/Audio/AudioPlayer.h"

#include "TryWaits.h"

#include <QSignalSpy>
#include <QTest>

// Opening and starting run on workers; these wait for their answers.
namespace OrvoTest {

// Opens the file and answers whether it opened.
inline bool openAndWait(AudioPlayer &player, const QString &path)
{
    QSignalSpy opened(&player, &AudioPlayer::opened);
    player.open(path);
    return opened.wait(10000) && opened.first().first().toBool();
}

// Plays and waits until sound goes to the output; false when it does not start.
inline bool playAndWait(AudioPlayer &player)
{
    return player.play() && QTest::qWaitFor([&] { return player.isPlaying(); }, OrvoTest::kWaitMs);
}

} // namespace OrvoTest
