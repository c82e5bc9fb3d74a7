#pragma once

#include <QPointF>

#include <functional>

class QWindow;

// Driving a loaded scene with the pointer, as a person does.
namespace SceneInput {

// A press at from, eight moves of the pointer towards to, each stepMs after the last (-1 for the
// test library's default), and a release at to restMs after the last move. midway runs after the
// fourth move. The delays only move the events' timestamps: nothing waits.
void drag(QWindow *window, QPointF from, QPointF to, int stepMs = -1, int restMs = -1,
          const std::function<void()> &midway = {});

} // namespace SceneInput
