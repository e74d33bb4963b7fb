#pragma once
// Tfrm_Find: the non-modal, always-on-top Find dialog. Its "Find Next" stores the typed
// text as the main window's FindText and searches; it stays open until Cancel or Escape.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TOrvEdit;
class Tfrm_Main;

class Tfrm_Find : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Find(Tfrm_Main* mainForm);

    QLabel* Label1 = nullptr;
    TOrvEdit* txt_Find = nullptr;
    QPushButton* bt_Find = nullptr;
    QPushButton* bt_Cancel = nullptr;
    QCheckBox* chk_MatchCase = nullptr;
    QCheckBox* chk_WholeWord = nullptr;

    // Shows the dialog without making it modal and brings it to the front.
    void ShowFind();
    void bt_FindClick();
    void bt_CancelClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Tfrm_Main* MainForm;
};
