#include "app/OutOfMemoryMessage.h"
#include "app/ViewerText.h"
#include "msgbox/uMsgBox.h"
#include "platform/QtText.h"
#include "util/MemoryReserve.h"

// Frees the reserve so the message window can be built, then holds the reserve again for the next
// failure.
void ShowOutOfMemory(const std::u16string& operation) {
    ReleaseMemoryReserve();  // room for the message window
    MsgInfo(U16ToQString(OutOfMemoryText(operation)));
    HoldMemoryReserve();
}
