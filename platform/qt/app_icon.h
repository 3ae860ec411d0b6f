// The program's icon: the two images of the Windows icon group, 32 x 32 and 16 x 16,
// built into the program from resources/icon.
#pragma once

#include <QIcon>

namespace tessarine {

// Needs the application object (the images are pixmaps).
QIcon MakeAppIcon();

}  // namespace tessarine
