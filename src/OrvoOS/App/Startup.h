#pragma once

class ChromiumRuntime;
class QQmlApplicationEngine;
class SystemServices;

// Brings the system up in an application object that already exists: the quit paths, the
// launch-time preferences, the browser's services and the host window, over the composition root's
// services. The program and the tour start it the same way; without a prepared web engine the
// browser runs without one. Returns false when the window could not be created.
bool startSystem(SystemServices &services, QQmlApplicationEngine &engine, ChromiumRuntime *webEngine = nullptr);

// Takes the keyboard focus from every item of every window, just before the engine and its windows
// go. Qt 6.4 lets a window's event delivery go before the items it then destroys, and an item that
// still holds the focus reads that delivery on its way out: a crash as the program ends.
void releaseFocusBeforeTeardown();
