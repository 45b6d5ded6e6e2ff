#pragma once

#include <QFont>
#include <QSize>

// The dialog's font on a screen too small for its template. Every size of the dialog follows
// the font's dialog units, so a smaller font shrinks the whole dialog in proportion.
//
// Returns `font` when a template of `templateUnits` dialog units, with `frame` pixels of window
// frame and title bar around it, fits into `available`; else the largest smaller size of the
// font, in half points, at which it fits, but never below `smallestPointSize`.
QFont fontToFitScreen(const QFont& font, QSize templateUnits, QSize frame, QSize available,
                      qreal smallestPointSize = 10);
