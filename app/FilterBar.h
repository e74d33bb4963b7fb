#pragma once
// TFilterBar: the bar above the table that narrows it to the rows containing a text. It
// owns the filter's run: typing restarts it, and it runs on a thread of its own, so a
// million rows or a slow regular expression never stop the window.
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QStringListModel;
class QTimer;
class TFilterJob;
class TOrvGrid;
class TRowNarrowing;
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

    // The table the bar filters and the document it shows (null: none). The languages and
    // the filter follow it.
    void SetGrid(TOrvGrid* Grid, std::shared_ptr<const TTmxCellSource> Source);
    // The table is whole and still: a filter asked for while it was read or sorted runs now.
    void WorkEnded();
    // Filters again with what the bar holds; an empty text shows every row.
    void Apply();
    // Stops a run and shows every row (the bar is closed).
    void Remove();
    bool Running() const { return Job != nullptr; }
    // The table shows other rows (another narrowing changed them): the count follows.
    void RowsChanged();
    // Time between two looks at a run (its progress and its end).
    int SliceMs = 8;
    // Escape away from the box: the run stops and the table stays as it is.
    void Stop();
    // Up to this many items the column list is as wide as its widest item, measured.
    static constexpr qsizetype kMeasuredItems = 200;

    // Escape with nothing to clear: the owner closes the bar.
    std::function<void()> OnCloseRequest;
    // True while the table is read or sorted: a filter then waits, and Escape is the load's.
    std::function<bool()> Busy;
    // Where the bar's rows meet the other narrowings of the table (null: the bar alone narrows it).
    TRowNarrowing* Narrowing = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void LookAtRun();
    void Retire();
    void ShowError(const QString& why);
    void ShowCount();
    void SetCountText(const QString& text);
    // Shows the rows Keep keeps (none: every row), with what else narrows the table.
    void ShowRows(std::vector<char>* Keep);

    QStringListModel* ColumnNames = nullptr;  // the column list's items
    QPointer<TOrvGrid> Grid;
    std::shared_ptr<const TTmxCellSource> Source;
    std::unique_ptr<TFilterJob> Job;
    // Runs told to stop that may still be testing one text: they end on their own thread.
    std::vector<std::unique_ptr<TFilterJob>> Retiring;
    QTimer* Slices = nullptr;
    bool Invalid = false;
    int CountWidth = 0; // the count's own width: the widest count it can show
    bool Deferred = false;  // asked for while the file was read
};
