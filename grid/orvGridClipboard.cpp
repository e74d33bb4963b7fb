// Select All, Copy, Paste and emptying the selection.
#include "grid/GridClipboard.h"
#include "util/MemoryReserve.h"
#include "platform/QtText.h"
#include "grid/orvGrid.h"
#include "grid/CopyJob.h"
#include "grid/CellMarkup.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QPaintEvent>
#include <QPointer>
#include <QTimer>

#include <new>
#include <stdexcept>

namespace {

std::u16string_view View(const QString& s) { return QStringViewU16(s); }

// Copies of more cells than this are built on a thread of their own.
constexpr long long kBackgroundCopyCells = 50000;

QString FromView(std::u16string_view v) { return U16ToQString(v); }

// A pasted picture shown over one cell until that part of the grid is painted again.
class TPastedPicture : public QLabel {
public:
    TPastedPicture(QWidget* viewport, const QImage& image, const QRect& cell) : QLabel(viewport) {
        setAttribute(Qt::WA_DeleteOnClose);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(cell);
        setPixmap(QPixmap::fromImage(image.scaled(cell.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        viewport->installEventFilter(this);
        show();
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QLabel::paintEvent(e);
        painted_ = true;
    }
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The grid paints under the picture before it first shows; a later paint of the cell ends it.
        if (painted_ && e->type() == QEvent::Paint &&
            static_cast<QPaintEvent*>(e)->region().intersects(geometry()))
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return QLabel::eventFilter(watched, e);
    }

private:
    bool painted_ = false;
};

}  // namespace

void TOrvGrid::SelectAll() {
    SetSelection(TGridRect{1, 1, ColCount() - 1, RowCount() - 1});
}

void TOrvGrid::CopyToClipboard() {
    if (AllowNotCopy || copyJob_) return;
    const TGridRect sel = Selection();
    const long long cells = (long long)(sel.Right - sel.Left + 1) * (sel.Bottom - sel.Top + 1);
    if (SortInBackground && CellStore().SourceOnly() && cells > kBackgroundCopyCells) {
        StartBackgroundCopy();
        return;
    }
    // The clipboard is set only once the whole text is built, so a failure leaves it as it was.
    try {
        CopySelection();
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory(u"copy the selection");
    } catch (const std::length_error&) {
        ReportOutOfMemory(u"copy the selection");
    }
}

void TOrvGrid::StartBackgroundCopy() {
    const TGridRect sel = Selection();
    const int first = sel.Top == 1 ? 0 : sel.Top;  // a selection from the first data row takes the header
    std::vector<int> cols, rows;
    for (int c = sel.Left; c <= sel.Right; ++c)
        if (ColWidths(c) > 0) cols.push_back(CellStore().LogicalCol(c));
    rows = CellStore().LogicalRows(first, sel.Bottom);
    // Written straight into the string the clipboard takes: a hundred megabytes are not copied here.
    copyText_ = std::make_shared<QString>();
    copyJob_ = std::make_unique<TCopyJob>(
        CellSource(), std::move(rows), std::move(cols),
        [](std::u16string_view t) { return StripCellMarkup(std::u16string(t)); },
        [text = copyText_](std::size_t n) {
            *text = QString(qsizetype(n), Qt::Uninitialized);
            return reinterpret_cast<char16_t*>(text->data());
        });
    if (!copyTimer_) {
        copyTimer_ = new QTimer(this);
        copyTimer_->setSingleShot(true);
        connect(copyTimer_, &QTimer::timeout, this, [this] { LookAtCopy(); });
    }
    copyTimer_->start(10);
}

void TOrvGrid::StopCopy() {
    if (copyJob_) copyJob_->Stop();
}

void TOrvGrid::LookAtCopy() {
    if (!copyJob_) return;
    if (!copyJob_->Finished()) {
        emit CopyProgress(copyJob_->RowsDone(), copyJob_->RowCount());
        copyTimer_->start(20);
        return;
    }
    const std::unique_ptr<TCopyJob> job = std::move(copyJob_);
    const std::shared_ptr<QString> built = std::move(copyText_);
    if (job->Stopped() && !job->OutOfMemory()) {
        emit CopyEnded();
        return;  // stopped: the clipboard stays as it was
    }
    bool outOfMemory = job->OutOfMemory();
    if (!outOfMemory) {
        try {
            QString text = std::move(*built);
            text.truncate(qsizetype(job->Length()));
            // A program that pastes has the text converted (to UTF-8, up to 3 bytes a unit) by code
            // that cannot survive running out: without room for that, the copy fails now.
            if (!HasHeadroom(std::size_t(text.size()) * 3 + kWindowHeadroomBytes)) throw std::bad_alloc();
            if (QClipboard* cb = QGuiApplication::clipboard()) cb->setText(text);
        } catch (const std::bad_alloc&) {
            outOfMemory = true;
        } catch (const std::length_error&) {
            outOfMemory = true;
        }
    }
    emit CopyEnded();
    if (outOfMemory) ReportOutOfMemory(u"copy the selection");
}

void TOrvGrid::CopySelection() {
    const TGridRect sel = Selection();
    const int first = sel.Top == 1 ? 0 : sel.Top;  // a selection from the first data row takes the header
    std::vector<int> cols;
    for (int c = sel.Left; c <= sel.Right; ++c)
        if (ColWidths(c) > 0) cols.push_back(c);
    std::u16string scratch;  // each text is used before the next one is read
    auto cell = [this, &scratch](int c, int r) { return CellText(c, r, scratch); };
    auto strip = [](std::u16string_view t) { return StripCellMarkup(std::u16string(t)); };
    std::vector<std::uint8_t> marks;
    const std::size_t bound = GridClipboard::CopyTextBound(cols, first, sel.Bottom, cell, &marks);
    QString text(qsizetype(bound), Qt::Uninitialized);
    const std::size_t len = GridClipboard::WriteCopyText(reinterpret_cast<char16_t*>(text.data()), cols, first,
                                                         sel.Bottom, cell, strip, &marks);
    text.truncate(qsizetype(len));
    // A program that pastes has the text converted (to UTF-8, up to 3 bytes a unit) by code
    // that cannot survive running out: without room for that, the copy fails now.
    if (!HasHeadroom(len * 3 + kWindowHeadroomBytes)) throw std::bad_alloc();
    if (QClipboard* cb = QGuiApplication::clipboard()) cb->setText(text);
}

void TOrvGrid::PasteFromClipboard() {
    if (!AllowPaste || Readonly()) return;
    QClipboard* cb = QGuiApplication::clipboard();
    if (!cb) return;
    const int col0 = Col(), row0 = Row();
    const QString text = cb->text();
    if (!text.isEmpty()) {
        const int room = RowCount() - row0;  // the grid never gains rows by pasting
        const auto lines = GridClipboard::SplitPasteLines(View(text), std::size_t(std::max(room, 0)));
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const int r = row0 + int(i);
            const auto fields = GridClipboard::SplitPasteFields(lines[i]);
            for (std::size_t k = 0; k < fields.size(); ++k) {
                const int c = col0 + int(k);
                if (c >= ColCount()) break;  // fields beyond the last column are dropped
                const QString value = FromView(fields[k]);
                if (k + 1 == fields.size()) {
                    bool Cancel = false;
                    if (BeforePaste) BeforePaste(this, c, r, value, Cancel);
                    if (Cancel) continue;
                }
                SetCells(c, r, value);
                if (OnSetEditText) OnSetEditText(this, c, r, value);
            }
        }
    }
    const QMimeData* data = cb->mimeData();
    if (data && data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        const TRect r = CellRect(Col(), Row());
        if (!image.isNull() && r.Width() > 0 && r.Height() > 0)
            new TPastedPicture(viewport(), image, QRect(r.Left, r.Top, r.Width(), r.Height()));
    }
}

void TOrvGrid::ClearSelection() {
    ClearCells(Selection());
}
