#pragma once

#include "ui/classwork/VariantInput.h"

#include <QDialog>
#include <QString>

class QLineEdit;

// Asks for a variant's number and the range of its numbers. It closes with «Заполнить» only on a
// request that can be filled; otherwise a box says what is wrong, and the dialog stays open on
// the field to fix.
class TVariantDialog : public QDialog
{
    Q_OBJECT

public:
    // The texts the fields start with.
    struct TTexts
    {
        QString Variant = QStringLiteral("1");
        QString From = QStringLiteral("-99");
        QString To = QStringLiteral("99");
    };

    explicit TVariantDialog(const TTexts &Texts, QWidget *Parent);

    TTexts Texts() const;
    // What was asked for, once the dialog is accepted.
    const TVariantRequest &Request() const { return FRequest; }

    void accept() override;

private:
    QLineEdit *FVariant;
    QLineEdit *FFrom;
    QLineEdit *FTo;
    TVariantRequest FRequest;
};
