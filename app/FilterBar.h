#pragma once
// TFilterBar: the bar above the table that narrows it to the rows containing a text. It
// owns the filter's run: typing restarts it, and it goes a slice at a time on the event
// loop, so a million rows never stop the window for long.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStringListModel;
class QTimer;
class TFilterRun;
class TOrvGrid;
class TTmxCellSource;

class TFilterBar : public QWidget {
    Q_OBJECT
public:
    explicit TFilterBar(QWidget* parent = nullptr);
    ~TFilterBar() override;

    QLineEdit* edt_Filter = nullptr;
    QComboBox* cmb_FilterColumn = nullptr;   // "All columns", then each language
    QCheckBox* chk_FilterRegex = nullptr;
    QCheckBox* chk_FilterArabic = nullptr;
    QLabel* lbl_FilterCount = nullptr;       // "N of M units", progress, or why a pattern is wrong
    // The label's whole text (it may show cut).
    QString CountText() const;

    // The table the bar filters (null: none). The languages and the filter follow it.
    void SetGrid(TOrvGrid* Grid);
    // Filters again with what the bar holds; an empty text shows every row.
    void Apply();
    // Stops a run and shows every row (the bar is closed).
    void Remove();
    bool Running() const { return Run != nullptr; }
    // Longest time a slice of the run may take.
    int SliceMs = 8;
    // Up to this many items the column list is as wide as its widest item, measured.
    static constexpr qsizetype kMeasuredItems = 200;

    // Escape with nothing to clear: the owner closes the bar.
    std::function<void()> OnCloseRequest;
    // True while a file loads: Escape is then the load's.
    std::function<bool()> Busy;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void RunSlice();
    void ShowError(const QString& why);
    void ShowCount();
    void SetCountText(const QString& text);

    QStringListModel* ColumnNames = nullptr;  // the column list's items
    QPointer<TOrvGrid> Grid;
    std::shared_ptr<const TTmxCellSource> Source;
    std::unique_ptr<TFilterRun> Run;
    QTimer* Slices = nullptr;
    bool Invalid = false;
};
