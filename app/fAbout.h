#pragma once
// TfrmAbout: the borderless About box, shown modally. It is moved by dragging its surface
// (icon, name, version, year, credit); the link opens the web page in the browser.
#include <QDialog>
#include <QPoint>

class QFrame;
class QLabel;
class QPushButton;
class TOrvEdit;
class TOrvLabel;

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* mainForm);

    // The web page the link opens.
    static const char* const WebAddress;
    static constexpr unsigned LinkColor = 28895;        // red 223, green 112, blue 0
    static constexpr unsigned LinkHoverColor = 28927;   // red 255, green 112, blue 0

    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    TOrvLabel* XLabel1 = nullptr;
    TOrvLabel* lblVersion = nullptr;
    TOrvLabel* XLabel3 = nullptr;
    TOrvLabel* XLabel4 = nullptr;
    TOrvLabel* OrvLabel1 = nullptr;
    TOrvLabel* lblURL = nullptr;
    TOrvLabel* OrvLabel2 = nullptr;
    QPushButton* Button1 = nullptr;
    TOrvEdit* XEdit1 = nullptr;

    // Places the box centred on the main window, clear of the screen's edges.
    void FormShow();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormMouseDown(QMouseEvent* e);
    void DragTo(QMouseEvent* e);
    void lblURLMouseEnter();
    void lblURLMouseLeave();
    void lblURLMouseDown();
    void Button1Click();

    QWidget* MainForm;
    bool Dragging = false;
    QPoint DragStartGlobal, DragStartPos;
};
