// The program's icon, 32 x 32 and 16 x 16, drawn in the 16 colours of the Windows
// icon group: a mosaic of four tiles.
#pragma once

#include <QIcon>

namespace tessarine {

// Needs the application object (the images are pixmaps).
QIcon MakeAppIcon();

}  // namespace tessarine
