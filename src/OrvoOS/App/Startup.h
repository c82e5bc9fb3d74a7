#pragma once

class QQmlApplicationEngine;
class SystemServices;

// Brings the system up in an application object that already exists: the quit paths, the
// launch-time preferences and the host window, over the composition root's services. The program
// and the tour start it the same way. Returns false when the window could not be created.
bool startSystem(SystemServices &services, QQmlApplicationEngine &engine);
