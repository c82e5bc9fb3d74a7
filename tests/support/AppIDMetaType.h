#pragma once

#include "Model/AppID.h"

#include <QMetaType>

// Test tables carry apps; one declaration, since test classes are compiled together.
Q_DECLARE_METATYPE(AppID)
