// Dialog units to pixels, as the Windows dialog manager converts them: the base
// units are the dialog font's average character width and its height.
#pragma once

#include <QFont>
#include <QRect>

#include "resources/dialog_template.h"

namespace tessarine {

struct DialogBaseUnits {
  int x;  // average width of "A".."Z" "a".."z", rounded as Windows rounds it
  int y;  // ascent plus descent (tmHeight)
};

// number * numerator / denominator, rounded half away from zero (Windows MulDiv).
int MulDiv(int number, int numerator, int denominator);

// The template's font at the screen's resolution: its point size turned into a
// whole number of pixels, as Windows sets a dialog font's height. Courier New is
// asked for first; on Linux the metric-compatible Liberation Mono stands in.
QFont MakeDialogFont(const DialogTemplate& dialog, int logicalDpiY);

DialogBaseUnits MeasureDialogBaseUnits(const QFont& font);

QRect DialogRectToPixels(const DialogBaseUnits& units, int x, int y, int width, int height);

}  // namespace tessarine
