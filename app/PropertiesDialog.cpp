/*
 * The dialog first shows the property lines without word counts and starts a word-count job on the
 * shared store. A timer polls the job every 50 ms. When the job is done, the lines are rebuilt
 * with the counts and the job is dropped, which makes Counting() false.
 */
#include "app/PropertiesDialog.h"
#include "app/DetailsView.h"
#include "app/WordCountJob.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <new>
#include <stdexcept>

TPropertiesDialog::TPropertiesDialog(std::shared_ptr<const TTmxStore> store, QWidget* parent)
    : QDialog(parent), Units(std::move(store)) {
    setObjectName(QStringLiteral("PropertiesDialog"));
    setWindowTitle(QStringLiteral("Properties"));
    auto* column = new QVBoxLayout(this);
    Text = new TDetailsView(this);
    Text->setObjectName(QStringLiteral("PropertiesText"));
    Text->setAccessibleName(QStringLiteral("File properties"));
    Text->SetLines(FilePropertyLines(*Units));
    column->addWidget(Text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    column->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    resize(520, 480);
    Job = std::make_unique<TWordCountJob>(Units);
    Poll = new QTimer(this);
    Poll->setInterval(50);
    connect(Poll, &QTimer::timeout, this, &TPropertiesDialog::LookAtCount);
    Poll->start();
}

// Stops the count at its next few units.
TPropertiesDialog::~TPropertiesDialog() = default;

bool TPropertiesDialog::Counting() const { return Job != nullptr; }

void TPropertiesDialog::LookAtCount() {
    if (!Job || !Job->Finished()) return;
    Poll->stop();
    // Moving the job out makes Counting() false and makes later ticks return early; the job is
    // destroyed when this call ends.
    const std::unique_ptr<TWordCountJob> job = std::move(Job);
    // The reader keeps their place in the text.
    const int at = Text->verticalScrollBar()->value();
    TDetailLines lines;
    // Tries with the counts first. If building the lines runs out of memory, it tries once more
    // with counted false. If both attempts fail, the old lines stay.
    for (const bool counted : {job->Counted(), false}) {
        try {
            lines = FilePropertyLines(*Units, &job->Counts(), counted);
            break;
        } catch (const std::bad_alloc&) {
        } catch (const std::length_error&) {
        }
    }
    if (!lines.empty()) Text->SetLines(lines);
    Text->verticalScrollBar()->setValue(at);
}
