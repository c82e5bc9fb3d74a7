#pragma once

#include <memory>

class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// The real desktop view filling a shown 1280 × 800 window, made by the engine given; null, with
// the error as a warning, when it cannot be made.
std::unique_ptr<QQuickItem> showDesktop(QQmlEngine &engine, QQuickWindow &window);
