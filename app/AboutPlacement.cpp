#include "app/AboutPlacement.h"

TBoxPlace PlaceAboutBox(int mainLeft, int mainTop, int mainWidth, int mainHeight, int boxWidth,
                        int boxHeight, int screenWidth, int screenHeight) {
    // Integer division truncates toward zero, which is the rounding the halves need.
    int left = mainLeft + (mainWidth - boxWidth) / 2;
    if (left < 0) left = 20;
    if (left + boxWidth > screenWidth) left = screenWidth - boxWidth - 20;
    int top = mainTop + (mainHeight - boxHeight) / 2;
    if (top < 0) top = 20;
    // The bottom keeps 60 pixels free for the task bar.
    if (top + boxHeight + 60 > screenHeight) top = screenHeight - boxHeight - 60;
    return {left, top};
}
