/*
 * Builds the fixed-size Find dialog, which stays above other windows without blocking the main
 * window. Find Next copies the typed text into the main window's FindText and calls its FindNext,
 * so F3 in the main window later repeats the same search. Cancel, and Escape through it, only hide
 * the dialog, keeping it and its text for the next ShowFind; each show the program asks for
 * centres it on the main window again and focuses the text box.
 */
#include "app/fFind.h"
#include "app/FormFonts.h"
#include "controls/OrvEdit.h"
#include "app/fTmx_Main.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

Tfrm_Find::Tfrm_Find(Tfrm_Main* mainForm)
    // A dialog's frame: caption and close button, neither minimize nor maximize.
    : QDialog(mainForm, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                            Qt::MSWindowsFixedSizeDialogHint),
      MainForm(mainForm) {
    setObjectName(QStringLiteral("frm_Find"));
    setWindowTitle(QStringLiteral("Find"));
    setModal(false);
    setFont(TahomaFont(11));
    setFixedSize(418, 105);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Base));  // the window colour
    setPalette(pal);
    setAutoFillBackground(true);

    txt_Find = new TOrvEdit(this);
    txt_Find->setObjectName(QStringLiteral("txt_Find"));
    txt_Find->setAccessibleName(QStringLiteral("Text to find"));
    txt_Find->setGeometry(74, 17, 255, 21);
    txt_Find->SetAutoBiDI(true);

    Label1 = new QLabel(QStringLiteral("&Text to find:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(8, 20);
    Label1->adjustSize();
    // The & in the caption makes Alt+T put the focus in the text box.
    Label1->setBuddy(txt_Find);

    bt_Find = new QPushButton(QStringLiteral("Find Next"), this);
    bt_Find->setObjectName(QStringLiteral("bt_Find"));
    bt_Find->setGeometry(335, 15, 75, 25);
    // As the default button, Enter in the text box presses Find Next.
    bt_Find->setDefault(true);
    connect(bt_Find, &QPushButton::clicked, this, [this] { bt_FindClick(); });

    bt_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    bt_Cancel->setObjectName(QStringLiteral("bt_Cancel"));
    bt_Cancel->setGeometry(335, 46, 75, 25);
    // Without auto-default, focusing Cancel does not take Enter away from Find Next.
    bt_Cancel->setAutoDefault(false);
    connect(bt_Cancel, &QPushButton::clicked, this, [this] { bt_CancelClick(); });

    // Kept on the form but never shown or consulted: the search is always the same.
    chk_MatchCase = new QCheckBox(QStringLiteral("Match &Case"), this);
    chk_MatchCase->setObjectName(QStringLiteral("chk_MatchCase"));
    chk_MatchCase->move(74, 65);
    chk_MatchCase->hide();
    chk_WholeWord = new QCheckBox(QStringLiteral("Whole &Word"), this);
    chk_WholeWord->setObjectName(QStringLiteral("chk_WholeWord"));
    chk_WholeWord->move(170, 65);
    chk_WholeWord->hide();

    setTabOrder(txt_Find, bt_Find);
    setTabOrder(bt_Find, bt_Cancel);
}

void Tfrm_Find::ShowFind() {
    show();
    // Raising and activating also bring forward a dialog that is already shown but buried behind
    // other windows.
    raise();
    activateWindow();
}

void Tfrm_Find::bt_FindClick() {
    MainForm->FindText = txt_Find->Text();
    MainForm->FindNext(MainForm->FindText);
}

void Tfrm_Find::bt_CancelClick() { hide(); }

void Tfrm_Find::showEvent(QShowEvent* e) {
    // Centred on the main window each time it appears.
    if (!e->spontaneous()) {
        const QRect m = MainForm->frameGeometry();
        const QRect me = frameGeometry();
        // Example: a main frame at left 100 and 800 wide with a dialog frame 420 wide puts the
        // dialog's left edge at 100 + 380 / 2 = 290.
        move(m.left() + (m.width() - me.width()) / 2, m.top() + (m.height() - me.height()) / 2);
    }
    QDialog::showEvent(e);
    // The focus is set after the base show, once the dialog is visible, so typing goes straight
    // into the text box.
    txt_Find->setFocus();
}

void Tfrm_Find::keyPressEvent(QKeyEvent* e) {
    // Escape presses the cancel button rather than rejecting the dialog behind its back.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        // Clicking emits clicked, which reaches bt_CancelClick and hides the dialog.
        bt_Cancel->click();
        return;
    }
    QDialog::keyPressEvent(e);
}
