#pragma once
// The message window's pictures, drawn in code: the four icons (32 x 32), the close image
// in its normal and hover looks (31 x 20) and the help bubble (16 x 16).
#include "msgbox/MsgLayout.h"
#include <QPixmap>

namespace msgbox {

QPixmap IconPicture(TMsgIcon icon);
QPixmap ClosePicture(bool hover);
QPixmap HelpPicture();

}  // namespace msgbox
