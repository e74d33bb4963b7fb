#pragma once
// Starts the GUI application and runs its message loop; returns the exit code.
int RunViewer(int argc, char** argv);

// Makes the viewer's bundled pictures (the program icon) available; idempotent.
void InitViewerResources();
