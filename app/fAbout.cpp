/*
 * Builds the frameless modal About box from labels placed at fixed points on a boxed white panel,
 * with an OK button and a read-only contact field. With no title bar, the box watches mouse events
 * on its plain surface parts: a press asks the window system to move it, and only when that is
 * refused does the filter follow the mouse itself through DragTo. Each show the program asks for
 * places the box against the main window through PlaceAboutBox. The link label changes colour on
 * hover and opens WebAddress on a press.
 */
#include "app/fAbout.h"
#include "app/AboutPlacement.h"
#include "app/FormFonts.h"
#include "controls/OrvEdit.h"
#include "controls/OrvLabel.h"

#include <QDesktopServices>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QWindow>

const char* const TfrmAbout::WebAddress = "https://www.gala-global.org/tmx-14b";

namespace {
// Every label is made the same way: parented to the panel, which owns and deletes it, at a fixed
// geometry, with a transparent background so the white panel shows through.
TOrvLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QRect where) {
    auto* l = new TOrvLabel(caption, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(where);
    l->SetTransparent(true);
    return l;
}
} // namespace

TfrmAbout::TfrmAbout(QWidget* mainForm)
    : QDialog(mainForm, Qt::Dialog | Qt::FramelessWindowHint), MainForm(mainForm) {
    setObjectName(QStringLiteral("frmAbout"));
    setModal(true);
    // The size equals the panel's geometry below, so the panel's one-pixel box is the dialog's
    // whole border.
    setFixedSize(322, 251);
    setFont(TahomaFont(11));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setFrameShadow(QFrame::Plain);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(0, 0, 322, 251);

    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(8, 12, 48, 48);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(QIcon(QStringLiteral(":/icons/quenlo-48.png")).pixmap(48, 48));

    XLabel1 = MakeLabel(Panel1, "XLabel1", QStringLiteral("Quenlo"), {66, 43, 184, 21});
    XLabel1->setFont(SansSerifFont(13));
    XLabel1->SetShadowColor(clSilver);
    lblVersion = MakeLabel(Panel1, "lblVersion", QStringLiteral("Version 1.1.0"), {66, 70, 80, 14});
    XLabel3 = MakeLabel(Panel1, "XLabel3", QStringLiteral("2022"), {66, 84, 112, 20});
    XLabel4 = MakeLabel(Panel1, "XLabel4", QStringLiteral("Made with Qt for Linux"), {66, 107, 112, 23});
    XLabel4->setFont(TahomaFont(9));
    XLabel4->SetFontColor(clGray);
    OrvLabel1 = MakeLabel(Panel1, "OrvLabel1",
                          QStringLiteral("Browse and search translatiom memory files (*.TMX) ."),
                          {66, 128, 244, 41});
    OrvLabel1->SetWordWrap(true);

    lblURL = MakeLabel(Panel1, "lblURL", QStringLiteral("gala-global.org/tmx-14b"), {63, 175, 154, 19});
    lblURL->setCursor(Qt::PointingHandCursor);
    lblURL->SetFontColor(LinkColor);
    lblURL->setToolTip(QString::fromLatin1(WebAddress));
    // The label's callbacks pass the sender and, for a press, the button, modifiers and position;
    // these handlers use none of them.
    lblURL->OnMouseEnter = [this](QObject*) { lblURLMouseEnter(); };
    lblURL->OnMouseLeave = [this](QObject*) { lblURLMouseLeave(); };
    lblURL->OnMouseDown = [this](QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
        lblURLMouseDown();
    };

    OrvLabel2 = MakeLabel(Panel1, "OrvLabel2", QStringLiteral("Contact:"), {63, 197, 156, 13});

    Button1 = new QPushButton(QStringLiteral("OK"), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(233, 215, 68, 24);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });

    XEdit1 = new TOrvEdit(Panel1);
    XEdit1->setObjectName(QStringLiteral("XEdit1"));
    XEdit1->setAccessibleName(QStringLiteral("Contact address"));
    XEdit1->setGeometry(68, 218, 121, 18);
    XEdit1->setReadOnly(true);
    XEdit1->setFrame(false);
    XEdit1->SetText(QStringLiteral("quenlo@example.org"));
    QPalette editPal = XEdit1->palette();
    editPal.setColor(QPalette::Text, QColor(125, 125, 125));
    editPal.setColor(QPalette::Base, Qt::white);
    XEdit1->setPalette(editPal);

    // Only these parts of the box act as its title bar.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(Panel1),
                       static_cast<QWidget*>(Image1), static_cast<QWidget*>(XLabel1),
                       static_cast<QWidget*>(lblVersion), static_cast<QWidget*>(XLabel3),
                       static_cast<QWidget*>(XLabel4)})
        w->installEventFilter(this);
}

void TfrmAbout::FormShow() {
    const QRect m = MainForm->frameGeometry();
    QScreen* screen = MainForm->screen();
    // With no screen, a 1024 by 768 screen is assumed, so the placement still has edges to keep
    // clear of.
    const QSize s = screen ? screen->geometry().size() : QSize(1024, 768);
    const TBoxPlace at = PlaceAboutBox(m.left(), m.top(), m.width(), m.height(), width(), height(),
                                       s.width(), s.height());
    move(at.Left, at.Top);
}

void TfrmAbout::showEvent(QShowEvent* e) {
    // Only shows the program asks for, such as exec, place the box again; a spontaneous show from
    // the window system, as on restoring, leaves it where it was dragged.
    if (!e->spontaneous()) FormShow();
    QDialog::showEvent(e);
}

bool TfrmAbout::eventFilter(QObject*, QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
        FormMouseDown(static_cast<QMouseEvent*>(e));
        // The press is consumed, so the label or panel under it does nothing with it.
        return true;
    case QEvent::MouseMove:
        // Moves and releases outside a manual drag pass on untouched, which is also the case when
        // the window system took the move over.
        if (!Dragging) return false;
        DragTo(static_cast<QMouseEvent*>(e));
        return true;
    case QEvent::MouseButtonRelease:
        if (!Dragging) return false;
        // The release moves the box to its final point before the drag ends, so the last stretch
        // of motion is not lost.
        DragTo(static_cast<QMouseEvent*>(e));
        Dragging = false;
        return true;
    default:
        return false;
    }
}

void TfrmAbout::FormMouseDown(QMouseEvent* e) {
    // The window system moves the box when it can; otherwise it follows the mouse here.
    QWindow* w = windowHandle();
    if (w && w->startSystemMove()) return;
    Dragging = true;
    DragStartGlobal = e->globalPosition().toPoint();
    // Both anchors are kept so each later move adds the mouse's travel to where the box started.
    DragStartPos = pos();
}

void TfrmAbout::DragTo(QMouseEvent* e) {
    // Example: box at (100, 100), pressed at global (150, 120), mouse now at (170, 130): the box
    // goes to (120, 110).
    move(DragStartPos + (e->globalPosition().toPoint() - DragStartGlobal));
}

void TfrmAbout::lblURLMouseEnter() { lblURL->SetFontColor(LinkHoverColor); }

void TfrmAbout::lblURLMouseLeave() { lblURL->SetFontColor(LinkColor); }

void TfrmAbout::lblURLMouseDown() { QDesktopServices::openUrl(QUrl(QString::fromLatin1(WebAddress))); }

// Closes the box with Accepted, which ends exec in the main window.
void TfrmAbout::Button1Click() { accept(); }
