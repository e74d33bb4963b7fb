/*
 * Keeps the language codes, one shown flag per language and the indices the filter lets through,
 * and serves them to a list view as checkable rows. Row numbers index listed_, and listed_ holds
 * language indices, so every read or write of a row goes through it, while shown_ keeps its flags
 * through any filtering. The dialog builds the view, an optional filter box, the count label and
 * the buttons around one model, and refreshes the count on each ShownChanged. An application-wide
 * key filter holds a close caused by a pressed Return until Return is released.
 */
#include "app/fLanguages.h"
#include "app/ViewerText.h"
#include "platform/QtText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// ---------------------------------------------------------------- the list

void TLanguageListModel::SetLanguages(const QStringList& Codes, const std::vector<bool>& Shown) {
    // Every language starts shown; the given flags overwrite as many as both lists hold, so 3
    // codes with flags {false} give {false, true, true}, and surplus flags are ignored.
    beginResetModel();
    codes_ = Codes;
    shown_.assign(std::size_t(codes_.size()), true);
    std::copy_n(Shown.begin(), std::min(Shown.size(), shown_.size()), shown_.begin());
    listed_.resize(shown_.size());
    // The reset also drops any filter: every language is listed again, in file order.
    for (std::size_t i = 0; i < listed_.size(); ++i) listed_[i] = int(i);
    endResetModel();
    emit ShownChanged();
}

int TLanguageListModel::ShownCount() const { return int(std::count(shown_.begin(), shown_.end(), true)); }

void TLanguageListModel::SetFilter(const QString& Text) {
    // Spaces around the text are ignored, so " fr " lists the same codes as "fr"; an empty or
    // blank text lists them all.
    const QString needle = Text.trimmed();
    beginResetModel();
    listed_.clear();
    for (qsizetype i = 0; i < codes_.size(); ++i)
        if (needle.isEmpty() || codes_[i].contains(needle, Qt::CaseInsensitive)) listed_.push_back(int(i));
    endResetModel();
}

void TLanguageListModel::SetListedShown(bool Shown) {
    // With nothing listed, the range below would end at index(-1), which names no row.
    if (listed_.empty()) return;
    for (int i : listed_) shown_[std::size_t(i)] = Shown;
    emit dataChanged(index(0), index(int(listed_.size()) - 1), {Qt::CheckStateRole});
    emit ShownChanged();
}

int TLanguageListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(listed_.size());
}

QVariant TLanguageListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(listed_.size())) return {};
    const int i = listed_[std::size_t(index.row())];
    if (role == Qt::DisplayRole) {
        // A code of a megabyte would be measured and elided at every paint.
        const QString& code = codes_[i];
        // Codes within kShownCodeLimit characters go out as they are; only longer ones are
        // shortened.
        return code.size() <= qsizetype(kShownCodeLimit) ? code : U16ToQString(ShownLanguageCode(QStringViewU16(code)));
    }
    if (role == Qt::CheckStateRole) return shown_[std::size_t(i)] ? Qt::Checked : Qt::Unchecked;
    return {};
}

bool TLanguageListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || !index.isValid() || index.row() >= int(listed_.size())) return false;
    // The row is mapped to its language through listed_, so ticking a box in a filtered list sets
    // the right language's flag.
    shown_[std::size_t(listed_[std::size_t(index.row())])] = value.toInt() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit ShownChanged();
    return true;
}

Qt::ItemFlags TLanguageListModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
}

// ---------------------------------------------------------------- the dialog

TfrmLanguages::TfrmLanguages(QWidget* parent, const QStringList& Codes, const std::vector<bool>& Shown)
    : QDialog(parent) {
    setObjectName(QStringLiteral("frmLanguages"));
    setWindowTitle(QStringLiteral("Languages"));
    model_ = new TLanguageListModel(this);
    model_->SetLanguages(Codes, Shown);

    auto* layout = new QVBoxLayout(this);
    // With 11 or more languages the filter box is built; with fewer, txt_Filter stays null and the
    // list takes the focus.
    if (Codes.size() >= kFilterFrom) {
        txt_Filter = new QLineEdit(this);
        txt_Filter->setObjectName(QStringLiteral("txt_Filter"));
        txt_Filter->setAccessibleName(QStringLiteral("Filter languages"));
        txt_Filter->setPlaceholderText(QStringLiteral("Filter languages"));
        txt_Filter->setClearButtonEnabled(true);
        connect(txt_Filter, &QLineEdit::textChanged, this, [this](const QString& text) {
            model_->SetFilter(text);
            // After each change of filter the first listed row becomes current, so the keyboard
            // has a row to start from.
            if (model_->rowCount() > 0) lst_Languages->setCurrentIndex(model_->index(0));
        });
        layout->addWidget(txt_Filter);
    }
    lst_Languages = new QListView(this);
    lst_Languages->setObjectName(QStringLiteral("lst_Languages"));
    lst_Languages->setAccessibleName(QStringLiteral("Languages shown as columns"));
    lst_Languages->setUniformItemSizes(true);  // no item is measured: a long list opens at once
    lst_Languages->setModel(model_);
    layout->addWidget(lst_Languages);
    lbl_Count = new QLabel(this);
    lbl_Count->setObjectName(QStringLiteral("lbl_Count"));
    lbl_Count->setAccessibleName(QStringLiteral("Languages shown"));

    auto* row = new QHBoxLayout;
    row->addWidget(lbl_Count, 1);
    bt_ShowAll = new QPushButton(QStringLiteral("Show all"), this);
    bt_HideAll = new QPushButton(QStringLiteral("Hide all"), this);
    row->addWidget(bt_ShowAll);
    row->addWidget(bt_HideAll);
    layout->addLayout(row);

    auto* buttons = new QDialogButtonBox(this);
    bt_OK = buttons->addButton(QDialogButtonBox::Ok);
    bt_Cancel = buttons->addButton(QDialogButtonBox::Cancel);
    // Neither button becomes default when focused, so Enter still means OK.
    bt_ShowAll->setAutoDefault(false);
    bt_HideAll->setAutoDefault(false);
    bt_OK->setDefault(true);
    connect(bt_ShowAll, &QPushButton::clicked, model_, [this] { model_->SetListedShown(true); });
    connect(bt_HideAll, &QPushButton::clicked, model_, [this] { model_->SetListedShown(false); });
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(model_, &TLanguageListModel::ShownChanged, this, &TfrmLanguages::UpdateCount);
    UpdateCount();
    if (model_->rowCount() > 0) lst_Languages->setCurrentIndex(model_->index(0));
    (txt_Filter ? static_cast<QWidget*>(txt_Filter) : lst_Languages)->setFocus();
    resize(340, 440);
    // Installed on the application, so key events of the list and the filter box pass through
    // eventFilter before they reach them.
    qApp->installEventFilter(this);
}

bool TfrmLanguages::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress && e->type() != QEvent::KeyRelease) return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    // Down in the filter box moves into the list, making its first row current when none is, and
    // is consumed.
    if (watched == txt_Filter && e->type() == QEvent::KeyPress && k->key() == Qt::Key_Down) {
        lst_Languages->setFocus();  // from the filter down into the list it narrows
        if (!lst_Languages->currentIndex().isValid() && model_->rowCount() > 0)
            lst_Languages->setCurrentIndex(model_->index(0));
        return true;
    }
    auto* w = qobject_cast<QWidget*>(watched);
    // Keys aimed at widgets outside this dialog, such as the main window, are left alone.
    const bool mine = w && (w == this || isAncestorOf(w));
    // Auto-repeats are skipped, so a held Return cannot end the pressed state before the real
    // release.
    if ((k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter) || k->isAutoRepeat() || !mine)
        return QDialog::eventFilter(watched, e);
    if (e->type() == QEvent::KeyPress) {
        returnDown_ = true;
    } else if (returnDown_) {
        returnDown_ = false;
        if (pendingResult_ >= 0) {
            // Example: Return pressed on the list triggers OK and done(Accepted) only records 1;
            // the release then closes the dialog with that result and is consumed.
            QDialog::done(pendingResult_);
            pendingResult_ = -1;
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmLanguages::done(int result) {
    if (returnDown_) {
        // While Return is down the close only waits; any other close goes through at once.
        pendingResult_ = result;
        return;
    }
    QDialog::done(result);
}

void TfrmLanguages::UpdateCount() {
    // Both numbers are grouped as the default locale writes them, as in "1,234 of 20,000 languages
    // shown".
    lbl_Count->setText(QStringLiteral("%1 of %2 languages shown")
                           .arg(QLocale().toString(model_->ShownCount()), QLocale().toString(model_->LanguageCount())));
}
