#include "App/QmlModule.h"

extern void qml_register_types_OrvoOS();

void registerOrvoModule()
{
    static const bool done = (qml_register_types_OrvoOS(), true);
    (void)done;
}
