// SPDX-License-Identifier: MIT
// The program's pictures, drawn by the program itself: the program icon
// (32 x 32 in 16 colours, in 8 colours and in two, and 64 x 64 in 16
// colours), a 32 x 32 icon of 16 colours for each window, and the
// backgrounds of the two menus (640 x 477 and 634 x 508, 256 colours).
#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <string_view>

namespace talvixvf {

QIcon ProgramIcon();
QIcon WindowIcon(std::string_view window);
QPixmap MenuPicture(std::string_view menu);

// The images behind them, for tests and for whoever wants to look.
QImage ProgramIconImage(int size, int colours);  // colours: 16, 8 or 2
QImage WindowIconImage(std::string_view window);
QImage MenuPictureImage(std::string_view menu);

}  // namespace talvixvf
