#pragma once
// Where the About box goes: centred on the main window, kept clear of the screen's
// left, top, right and bottom edges.

struct TBoxPlace {
    int Left;
    int Top;
};

TBoxPlace PlaceAboutBox(int mainLeft, int mainTop, int mainWidth, int mainHeight, int boxWidth,
                        int boxHeight, int screenWidth, int screenHeight);
