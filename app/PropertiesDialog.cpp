#include "app/PropertiesDialog.h"
#include "app/DetailsView.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

TPropertiesDialog::TPropertiesDialog(const TTmxStore& store, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PropertiesDialog"));
    setWindowTitle(QStringLiteral("Properties"));
    auto* column = new QVBoxLayout(this);
    Text = new TDetailsView(this);
    Text->setObjectName(QStringLiteral("PropertiesText"));
    Text->setAccessibleName(QStringLiteral("File properties"));
    Text->SetLines(FilePropertyLines(store));
    column->addWidget(Text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    column->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    resize(520, 480);
}
