#include "ui/VariantDialog.h"

#include "platform/widgets/Accessibility.h"
#include "platform/widgets/Application.h"
#include "platform/widgets/Events.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <variant>

TVariantDialog::TVariantDialog(const TTexts &Texts, QWidget *Parent)
    : QDialog(Parent), FVariant(new QLineEdit(Texts.Variant, this)),
      FFrom(new QLineEdit(Texts.From, this)), FTo(new QLineEdit(Texts.To, this))
{
    setWindowTitle(QStringLiteral("Заполнить вариант"));
    FVariant->setObjectName("VariantEdit");
    FFrom->setObjectName("FromEdit");
    FTo->setObjectName("ToEdit");
    auto *Form = new QFormLayout(this);
    auto *Range = new QHBoxLayout;
    auto *ToLabel = new QLabel(QStringLiteral("&до"), this);
    ToLabel->setBuddy(FTo);
    Range->addWidget(FFrom);
    Range->addWidget(ToLabel);
    Range->addWidget(FTo);
    Form->addRow(QStringLiteral("&Вариант (от 1 до 9999):"), FVariant);
    // A row of a layout gets no buddy for its label, which would show its ampersand.
    auto *FromLabel = new QLabel(QStringLiteral("Числа &от"), this);
    FromLabel->setBuddy(FFrom);
    Form->addRow(FromLabel, Range);
    // The range's fields say what they are without the row's label beside them.
    FFrom->setAccessibleName(QStringLiteral("Числа от"));
    FTo->setAccessibleName(QStringLiteral("до"));
    auto *Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Заполнить"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    Bind(Buttons, &QDialogButtonBox::accepted, this, &TVariantDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &TVariantDialog::reject);
    Form->addRow(Buttons);
    // Selected before the dialog shows: a screen reader told of it then said the text before the
    // dialog and the field; the report of the field's focus says it.
    HoldTextReportsUntilFocused(FVariant);
    FVariant->selectAll();
    FVariant->setFocus();
}

TVariantDialog::TTexts TVariantDialog::Texts() const
{
    return {FVariant->text(), FFrom->text(), FTo->text()};
}

void TVariantDialog::accept()
{
    const auto Read = ReadVariantRequest(FVariant->text().toStdString(),
                                         FFrom->text().toStdString(), FTo->text().toStdString());
    if (const auto *Wrong = std::get_if<std::string>(&Read)) {
        ShowMessage(*Wrong);
        // The first field that is wrong is the one to fix.
        QLineEdit *Field = std::holds_alternative<std::string>(
                               ReadVariantRequest(FVariant->text().toStdString(), "0", "0"))
                               ? FVariant
                               : FFrom;
        Field->setFocus();
        Field->selectAll();
        return;
    }
    FRequest = std::get<TVariantRequest>(Read);
    QDialog::accept();
}
