/*
 * Offers eight page zooms from 0.75 to 2 and titles a factor as a rounded percentage.
 */
#include "Apps/Explorer/Settings/ZoomChoices.h"

#include <cmath>

QVariantList ZoomChoices::factors()
{
    return {0.75, 0.85, 1.0, 1.1, 1.25, 1.5, 1.75, 2.0};
}

QString ZoomChoices::title(double factor)
{
    return QString::number(std::round(factor * 100), 'f', 0) + QLatin1Char('%');
}

#include "moc_ZoomChoices.cpp"
