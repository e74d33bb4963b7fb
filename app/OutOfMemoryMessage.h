#pragma once
// The message that an operation stopped because memory ran out, shown with the memory set
// aside for it: "Not enough memory to <operation>".
#include <string>

void ShowOutOfMemory(const std::u16string& Operation);
