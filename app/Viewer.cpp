#include "app/Viewer.h"
#include "app/LatenessProbe.h"
#include "util/MemoryReserve.h"
#include "app/Cli.h"
#include "app/FileNames.h"
#include "app/ViewerText.h"
#include "platform/QtText.h"
#include "app/fAbout.h"
#include "app/fFind.h"
#include "app/fTmx_Main.h"
#include "msgbox/uMsgBox.h"

#include <QApplication>
#include <QIcon>
#include <cstdio>
#include <cstdlib>

void InitViewerResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(quenlo);
        return true;
    }();
    (void)done;
}

namespace {
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* v = std::getenv(name);
        if (v && *v) return true;
    }
    return false;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/quenlo-%1.png").arg(size), QSize(size, size));
    return icon;
}
} // namespace

void SetProgramNames() {
    QApplication::setApplicationName(QStringLiteral("quenlo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("quenlo"));
    // The title goes to the message windows only: a display name would be appended by
    // the platform to every window's caption.
    SetApplicationTitle(QStringLiteral("Quenlo"));
}

int RunViewer(int argc, char** argv) {
    // Without a display Qt would abort; say what to do instead.
    if (!HasDisplay()) {
        std::fputs("quenlo: no display: run from a desktop session, or use --export\n\n", stderr);
        std::fputs(UsageText(), stderr);
        return 1;
    }
    // Options before a "--" are Qt's; the name after it is a file, even one like "-reverse".
    const TViewerArguments split = SplitViewerArguments(argc, argv);
    const char* const afterDashes = split.FileAfterDashes ? argv[split.FileAfterDashes] : nullptr;
    int qtCount = split.QtCount;
    QApplication app(qtCount, argv);
    InitViewerResources();
    SetProgramNames();
    QApplication::setWindowIcon(ProgramIcon());
    HoldMemoryReserve();  // given up when memory runs out, to say so

    Tfrm_Main frm_Main;
    Tfrm_Find frm_Find(&frm_Main);
    TfrmAbout frmAbout(&frm_Main);
    frm_Main.frm_Find = &frm_Find;
    frm_Main.frmAbout = &frmAbout;
    // Every byte of the name is kept: it need not be valid UTF-8.
    if (split.Dashes) {
        if (afterDashes) frm_Main.StartArgument = U16ToQString(FileNameText(afterDashes));
    } else if (qtCount > 1) {
        frm_Main.StartArgument = U16ToQString(FileNameText(argv[1]));
    }
    // QUENLO_LATENESS_LOG=FILE: how long the window could not answer, second by second.
    TLatenessProbe::FromEnvironment(&frm_Main);
    frm_Main.show();
    return app.exec();
}
