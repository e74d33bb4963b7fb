// Program entry: command-line options are answered without a display; everything
// else opens the viewer window.
#include "app/Cli.h"
#include "app/Viewer.h"

int main(int argc, char** argv) {
    if (IsCliInvocation(argc, argv)) return RunCli(argc, argv);
    return RunViewer(argc, argv);
}
