// The reference: a plain Qt 6 window of the same size, with the same kinds and number of controls
// and the same font, built directly in code. A button sets a label to a result line of the same
// length as the program's.
//   bench_reference startup | clicks N

#include "Probe.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <optional>
#include <vector>

namespace {

struct TWindow
{
    QWidget Form;
    QLabel *Result = nullptr;
    QPushButton *Solve = nullptr;

    TWindow()
    {
        Form.setWindowTitle(QString::fromUtf8("Квелт 2. Зорвелин"));
        Form.setGeometry(192, 125, 353, 431);
        QFont Font("Liberation Sans");
        Font.setPixelSize(11);
        Form.setFont(Font);
        const auto Place = [](QWidget *W, int X, int Y, int Width, int Height, bool Shown) {
            W->setGeometry(X, Y, Width, Height);
            W->setVisible(Shown);
        };
        const auto AddLabel = [&](const char *Text, int X, int Y, bool Shown) {
            auto *L = new QLabel(QString::fromUtf8(Text), &Form);
            L->move(X, Y);
            L->adjustSize();
            L->setVisible(Shown);
            return L;
        };
        AddLabel("Столбцы:", 8, 8, true);
        AddLabel("Строки:", 120, 8, true);
        AddLabel("Выберите задачу:", 8, 291, false);
        Result = AddLabel("", 8, 392, true);
        AddLabel("", 128, 336, false);
        Place(new QLineEdit(&Form), 64, 8, 41, 21, true);
        Place(new QLineEdit(&Form), 168, 8, 41, 21, true);
        auto *Grid = new QTableWidget(2, 2, &Form);
        Grid->horizontalHeader()->hide();
        Grid->verticalHeader()->hide();
        Place(Grid, 8, 48, 65, 57, false);
        auto *Create = new QPushButton(QString::fromUtf8("Создать"), &Form);
        Place(Create, 224, 8, 75, 25, true);
        auto *Tasks = new QComboBox(&Form);
        for (const char *Item :
             {"Найти кол-во элементов, больших введенному с формы",
              "Найти максимальный элемент на побочной диагонали",
              "Найти кол-во элементов, меньших среднего арифметического i-той строки",
              "Транспонирование матрицы",
              "Найти столбец, в котором находится минимальный элемент главной диагонали"})
            Tasks->addItem(QString::fromUtf8(Item));
        Tasks->setCurrentIndex(-1);
        Place(Tasks, 8, 312, 289, 21, false);
        Solve = new QPushButton(QString::fromUtf8("Решить"), &Form);
        Place(Solve, 8, 350, 75, 27, false);
        Place(new QLineEdit(&Form), 128, 352, 65, 21, false);
        Place(new QPushButton(QString::fromUtf8("Найти"), &Form), 208, 352, 83, 25, false);

        QObject::connect(Solve, &QPushButton::clicked, Result, [this] {
            static int Clicks = 0;
            Result->setText(QString::fromUtf8("Матрица содержит ") +
                            QString::number(++Clicks % 82) +
                            QString::fromUtf8(" элементов больших введенному с формы"));
            Result->adjustSize();
        });
    }
};

} // namespace

int main(int Argc, char *Argv[])
{
    const std::optional<BenchProbe::TMode> Mode = BenchProbe::ParseMode(Argc, Argv);
    if (!Mode)
        return 2;
    int QtArgc = 1;
    QApplication App(QtArgc, Argv);
    TWindow Window;
    if (Mode->Clicks) {
        QTimer::singleShot(0, &Window.Form, [&Window, Count = Mode->Count] {
            Window.Solve->show();
            BenchProbe::TPaintClock Clock;
            Clock.Watch(Window.Result);
            std::vector<double> Ms;
            for (int I = 0; I < Count; ++I)
                Ms.push_back(BenchProbe::ClickToPaintMs(Window.Solve, Clock));
            BenchProbe::ReportClicks("reference", Ms);
            Window.Form.close();
        });
    } else {
        new BenchProbe::TFirstPaint(&Window.Form);
    }
    Window.Form.show();
    return QApplication::exec();
}
