#pragma once

#include "platform/widgets/Controls.h"
#include "platform/widgets/StringGrid.h"
#include "ui_Unit1.h"

struct TWorking;

#include <cstdint>
#include <optional>
#include <string>

// The program's one window. Its controls, their settings and the bindings of the handlers below
// all come from Unit1.ui.
class TForm1 : public TForm, private Ui::TForm1
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *Parent = nullptr);

    // An error that ends Solve or Find also ends what the last result showed; a bad cell becomes
    // the grid's current one. Then the error box.
    void HandleException(TObject *Sender, const Exception &E) override;

private slots:
    void Button1Click(TObject *Sender);
    void Button2Click(TObject *Sender);
    void Button3Click(TObject *Sender);
    void ComboBox1Change(TObject *Sender);
    void Edit3KeyPress(TObject *Sender, char16_t &Key);
    void ResultOutdated();

private:
    // Shows a result in Output, its working in Output's tooltip, and its cells marked in the grid.
    void ShowResult(const std::string &Caption, const TWorking &Working);
    void RebuildMatrix();
    void SizeGridToMatrix();
    void AskForNumber(const std::string &Prompt);
    // Why a diagonal task cannot run on the matrix, or nothing when it can.
    static std::optional<std::string> WhyNoDiagonal();
    void ShowSecondaryDiagonalMax();
    void ShowMinDiagonalColumn();
    void Transpose();
    void ShowCountGreater(std::int32_t X);
    void ShowCountBelowRowMean(std::int32_t RowNumber);
};

extern TForm1 *Form1;
