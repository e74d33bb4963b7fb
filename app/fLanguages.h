#pragma once
// TfrmLanguages: View > "Languages...": the open file's languages with a check box each
// (checked: its column is shown), a filter box above the list when there are many, "Show
// all" and "Hide all" for the languages listed, and OK / Cancel. The grid changes only on
// OK, once, however many boxes were ticked: Cancel leaves the table as it was.
#include <QAbstractListModel>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;

// The languages as a flat list model: only those matching the filter are rows, so a file
// of 20,000 languages costs one string and one flag each, and no widget each.
class TLanguageListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit TLanguageListModel(QObject* parent = nullptr) : QAbstractListModel(parent) {}

    void SetLanguages(const QStringList& Codes, const std::vector<bool>& Shown);
    const std::vector<bool>& Shown() const { return shown_; }
    int ShownCount() const;
    int LanguageCount() const { return int(codes_.size()); }
    // Lists the languages whose code holds Text, case-insensitively (all for an empty text).
    void SetFilter(const QString& Text);
    // Shows or hides every language listed.
    void SetListedShown(bool Shown);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void ShownChanged();

private:
    QStringList codes_;
    std::vector<bool> shown_;  // by language
    std::vector<int> listed_;  // the languages listed, in file order
};

class TfrmLanguages : public QDialog {
    Q_OBJECT
public:
    // Above this many languages the list gets a filter box.
    static constexpr int kFilterFrom = 11;

    TfrmLanguages(QWidget* parent, const QStringList& Codes, const std::vector<bool>& Shown);

    // One flag per language given, after OK.
    const std::vector<bool>& Shown() const { return model_->Shown(); }

    QLineEdit* txt_Filter = nullptr;  // null for a short list
    QListView* lst_Languages = nullptr;
    QLabel* lbl_Count = nullptr;
    QPushButton* bt_ShowAll = nullptr;
    QPushButton* bt_HideAll = nullptr;
    QPushButton* bt_OK = nullptr;
    QPushButton* bt_Cancel = nullptr;

protected:
    // A Return that closes the dialog closes it on its release: the table below would take
    // the release for a request to open its editor.
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void UpdateCount();

    TLanguageListModel* model_ = nullptr;
    bool returnDown_ = false;
    int pendingResult_ = -1;  // a close waiting for the release of Return
};
