/*
 * Replays a press, a run of evenly spaced moves and a release through QTest, with a hook halfway.
 */
#include "SceneInput.h"

#include <QTest>
#include <QWindow>

namespace SceneInput {

void drag(QWindow *window, QPointF from, QPointF to, int stepMs, int restMs, const std::function<void()> &midway)
{
    QTest::mousePress(window, Qt::LeftButton, {}, from.toPoint());
    const int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        // Each move is worked out from the start, so rounding never adds up: from 0 to 100 the
        // first is 12.5 and the eighth exactly 100.
        QTest::mouseMove(window, (from + (to - from) * i / steps).toPoint(), stepMs);
        if (i == steps / 2 && midway)
            midway();
    }
    QTest::mouseRelease(window, Qt::LeftButton, {}, to.toPoint(), restMs);
}

} // namespace SceneInput
