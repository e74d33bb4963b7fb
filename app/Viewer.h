#pragma once
// Starts the GUI application and runs its message loop; returns the exit code.
int RunViewer(int argc, char** argv);

// The application's names: "quenlo" for the system, the title "Quenlo" for messages.
void SetProgramNames();

// Makes the viewer's bundled pictures (the program icon) available; idempotent.
void InitViewerResources();
