#pragma once
// The helpers of OrvGeneral that need the GUI: clipboard, keyboard, locale, bitmaps.
#include "controls/OrvGeneral.h"
#include "platform/QtText.h"

#include <QString>

class QImage;


// The clipboard's Unicode text, or its plain text when that is empty.
QString ReadClipboardUnicodeText();
// English name of the language of the current keyboard layout; empty when unknown.
QString KeyboardLanguageName();
// The user's decimal separator.
char16_t UserDecimalSeparator();
// Fills the image (made 24-bit, its size kept) with rows from top to bottom colour.
void VerticalGradient(QImage& bitmap, TColor top, TColor bottom);
// Lightens a colour (system colours resolved first) percent % towards white.
TColor LightenColor(TColor color, int percent);
