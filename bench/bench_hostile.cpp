// bench_hostile [LIMIT_SECONDS [FILE_NAME...]]
// The windows that show one unit, one file's facts or its languages, on files made to be
// as hard on them as a file can be (tests/support/hostile_tmx.h): a million properties,
// attributes, notes or variants in one unit, names a megabyte long, 20,000 languages.
// For each file and each action, in a child process of its own (so that one action that
// never ends is cut off after LIMIT_SECONDS, 20 by default, and the others still run):
//   load        OpenDocument until the table is ready (reported, not a target: it reads the file)
//   paint       a full repaint of the window, the hostile unit in the first row
//   hint        the hover hint over the first language's header and over its first cell
//   details id  F4 on the Id column, until the panel is painted
//   details lng the panel following the cursor to the first language column
//   properties  File > Properties... until the dialog is painted
//   languages   View > Languages... until the dialog is painted
//   filter      View > Filter until the bar is painted, then its column list opened
//   row heights "Auto Row Hight" switched on, until the table is painted
// Each figure is printed in milliseconds and as a ratio against the same action on an
// ordinary file of ten units, measured in the same run. Target: every action but the load
// answers within 100 ms.
#include "app/UnitDetailsPanel.h"
#include "app/Viewer.h"
#include "app/fAbout.h"
#include "app/fFind.h"
#include "app/FilterBar.h"
#include "app/DetailsView.h"
#include "app/fTmx_Main.h"
#include "grid/orvGrid.h"
#include "msgbox/fMsg.h"
#include "msgbox/uMsgBox.h"
#include "tests/support/hostile_tmx.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHelpEvent>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using hostile::TShape;

double MsSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

enum class TAction { Load, Paint, Hint, DetailsId, DetailsLanguage, Properties, Languages, Filter, RowHeights };
struct TActionInfo {
    TAction Action;
    const char* Name;
};
constexpr TActionInfo kActions[] = {
    {TAction::Load, "load"},
    {TAction::Paint, "paint"},
    {TAction::Hint, "hint"},
    {TAction::DetailsId, "details id"},
    {TAction::DetailsLanguage, "details lng"},
    {TAction::Properties, "properties"},
    {TAction::Languages, "languages"},
    {TAction::Filter, "filter"},
    {TAction::RowHeights, "row heights"},
};
constexpr int kLanguageCol = 4;

QPoint CellCentre(TOrvGrid& grid, int c, int r) {
    const TRect rc = grid.CellRect(c, r);
    return QPoint((rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2);
}

// Hovering: the window's hint is built on the move, shown on the tooltip event.
void Hover(TOrvGrid& grid, int c, int r) {
    const QPoint at = CellCentre(grid, c, r);
    QTest::mouseMove(grid.viewport(), at);
    QHelpEvent tip(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
    QApplication::sendEvent(grid.viewport(), &tip);
    QApplication::processEvents();
}

// A modal dialog opened by Item: the time until it is painted (the dialog is then closed).
double ModalMs(QAction* item) {
    double ms = -1;
    Clock::time_point t0;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        dialog->repaint();
        ms = MsSince(t0);
        QMetaObject::invokeMethod(dialog, "reject");
    });
    t0 = Clock::now();
    item->trigger();
    return ms;
}

void Send(int fd, double ms) {
    if (write(fd, &ms, sizeof ms) != ssize_t(sizeof ms)) _exit(1);
}

// In a fresh window: sends to Fd the load's milliseconds once the file is loaded, returns
// the action's (negative on failure).
double Measure(const std::string& path, TAction action, int fd) {
    int argc = 1;
    char name[] = "bench_hostile";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quenlo"));
    InitViewerResources();
    auto* main = new Tfrm_Main;
    main->frm_Find = new Tfrm_Find(main);
    main->frmAbout = new TfrmAbout(main);
    msgbox::BeforeShow = [](TfrmMsg& w) {
        std::fprintf(stderr, "message: %s\n", w.MessageText.toUtf8().constData());
        QPointer<TfrmMsg> form = &w;
        QTimer::singleShot(0, [form] {
            if (form) form->close();
        });
    };
    main->resize(1000, 700);
    main->show();
    if (!QTest::qWaitForWindowExposed(main)) return -1;

    const auto loaded = [main] { return main->ViewGrid && !main->Busy(); };
    auto t0 = Clock::now();
    main->OpenDocument(QString::fromStdString(path));
    if (!QTest::qWaitFor(loaded, 600000)) return -1;
    TOrvGrid& grid = *main->ViewGrid;
    grid.repaint();
    const double load = MsSince(t0);
    Send(fd, load);
    if (action == TAction::Load) return load;
    grid.FocusCell(1, 1);
    QApplication::processEvents();

    switch (action) {
    case TAction::Load: break;
    case TAction::Paint:
        t0 = Clock::now();
        main->repaint();
        return MsSince(t0);
    case TAction::Hint:
        t0 = Clock::now();
        Hover(grid, kLanguageCol, 0);
        Hover(grid, kLanguageCol, 1);
        return QToolTip::isVisible() ? MsSince(t0) : -1;
    case TAction::DetailsId:
    case TAction::DetailsLanguage: {
        const auto shown = [main] {
            return main->UnitDetails && !main->UnitDetails->View()->document()->isEmpty();
        };
        if (action == TAction::DetailsLanguage) {
            main->mnu_UnitDetails->trigger();
            if (!QTest::qWaitFor(shown, 600000)) return -1;
            main->UnitDetails->View()->clear();
            t0 = Clock::now();
            grid.FocusCell(kLanguageCol, 1);
        } else {
            t0 = Clock::now();
            main->mnu_UnitDetails->trigger();
        }
        while (!shown()) QApplication::processEvents(QEventLoop::AllEvents, 5);
        main->UnitDetails->View()->viewport()->repaint();
        return MsSince(t0);
    }
    case TAction::Properties: return ModalMs(main->mnu_Properties);
    case TAction::Languages: return ModalMs(main->mnu_Languages);
    case TAction::Filter: {
        t0 = Clock::now();
        main->mnu_Filter->trigger();
        if (!main->FilterBar) return -1;
        main->repaint();
        main->FilterBar->cmb_FilterColumn->showPopup();
        QAbstractItemView* list = main->FilterBar->cmb_FilterColumn->view();
        list->viewport()->repaint();
        const double ms = MsSince(t0);
        main->FilterBar->cmb_FilterColumn->hidePopup();
        return ms;
    }
    case TAction::RowHeights:
        t0 = Clock::now();
        main->chk_AutoRowHight->click();
        main->repaint();
        return main->chk_AutoRowHight->isChecked() ? MsSince(t0) : -1;
    }
    return -1;
}

// Reads one figure from Fd within LimitMs: -2 when none came in time, -1 on failure.
double Receive(int fd, int limitMs) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, limitMs) != 1) return -2;
    double ms = -1;
    if (read(fd, &ms, sizeof ms) != ssize_t(sizeof ms)) return -1;
    return ms;
}

// Measure in a child process; -2 when the action did not answer within the limit (the
// load before it has ten minutes), -1 on failure.
double InChild(const std::string& path, TAction action, int limitSeconds) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(1);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        Send(fds[1], Measure(path, action, fds[1]));
        _exit(0);
    }
    close(fds[1]);
    double ms = Receive(fds[0], 600000);
    if (ms >= 0) ms = Receive(fds[0], limitSeconds * 1000);
    if (ms == -2) kill(pid, SIGKILL);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return ms;
}

std::string Figure(double ms, int limitSeconds) {
    char text[64];
    if (ms == -2) std::snprintf(text, sizeof text, "> %d s", limitSeconds);
    else if (ms < 0) std::snprintf(text, sizeof text, "failed");
    else std::snprintf(text, sizeof text, "%.1f ms", ms);
    return text;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_FONT_DPI", "96", 1);
    const int limit = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    // Files named after the limit are the only ones measured (all when none is named).
    const std::vector<std::string> only(argv + std::min(argc, 2), argv + argc);
    const fs::path dir = fs::temp_directory_path() / ("quenlo_bench_hostile_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const auto write = [&](TShape shape, const char* name) {
        const fs::path file = dir / (std::string(name) + ".tmx");
        std::ofstream(file, std::ios::binary) << hostile::Tmx(shape);
        return file.string();
    };

    // The baseline: each action on an ordinary file, best of three.
    const std::string normal = write(TShape::Normal, "normal");
    std::vector<double> base;
    for (const auto& a : kActions) {
        double best = -1;
        for (int i = 0; i < 3; ++i) {
            const double ms = InChild(normal, a.Action, limit);
            if (ms >= 0 && (best < 0 || ms < best)) best = ms;
        }
        base.push_back(best);
    }
    std::printf("%-20s %-12s %12s %9s\n", "file", "action", "time", "ratio");
    for (size_t k = 0; k < std::size(kActions); ++k)
        std::printf("%-20s %-12s %12s %9s\n", "normal (10 units)", kActions[k].Name, Figure(base[k], limit).c_str(), "1.0");

    int slow = 0;
    for (const auto& s : hostile::kShapes) {
        if (!only.empty() && std::find(only.begin(), only.end(), s.Name) == only.end()) continue;
        const std::string path = write(s.Shape, s.Name);
        for (size_t k = 0; k < std::size(kActions); ++k) {
            const double ms = InChild(path, kActions[k].Action, limit);
            char ratio[32] = "-";
            if (ms >= 0 && base[k] > 0) std::snprintf(ratio, sizeof ratio, "%.1f", ms / base[k]);
            const bool targeted = kActions[k].Action != TAction::Load;
            const bool over = targeted && (ms < 0 || ms > 100);
            slow += over;
            std::printf("%-20s %-12s %12s %9s%s\n", s.Name, kActions[k].Name, Figure(ms, limit).c_str(), ratio,
                        over ? "   over 100 ms" : "");
            std::fflush(stdout);
        }
        fs::remove(path);
    }
    fs::remove_all(dir);
    std::printf("actions over 100 ms: %d (target 0; the load is not counted)\n", slow);
    return 0;
}
