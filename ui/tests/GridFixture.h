// What the grid's window tests share: the started window, the helpers that work it as a
// person does (keys, drags, right-clicks, the context menu) and read what it shows, and the
// model tester that checks every notice the grid's model gives.

#pragma once

#include "platform/widgets/Application.h"
#include "testing/FormDriver.h"
#include "testing/Pixels.h"
#include "ui/Unit1.h"

#include <QAbstractItemModelTester>
#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <QtMath>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>

class TGridFixture : public QObject
{
protected:
    std::unique_ptr<TStartedWindow> Started;
    TFormDriver *UI = nullptr;

    void Press(const QString &Keys) { UI->Press(Keys); }

    QWidget *Focused() const { return QApplication::focusWidget(); }

    // The texts of the cells in the first Cols columns of the first Rows rows of the store, shown
    // or not, row by row.
    QList<QStringList> Texts(int Cols, int Rows) const
    {
        QList<QStringList> Shown;
        for (int R = 0; R < Rows; ++R) {
            QStringList &Row = Shown.emplace_back();
            for (int C = 0; C < Cols; ++C)
                Row << UI->CellText(C, R);
        }
        return Shown;
    }
    void SetTexts(const QList<QStringList> &Rows)
    {
        for (int R = 0; R < Rows.size(); ++R)
            for (int C = 0; C < Rows[R].size(); ++C)
                UI->Grid()->Cells().SetCell(C, R, Rows[R][C].toStdString());
    }

    // A mouse drag across the cells from one to another, as a person selects a range.
    void Drag(QPoint From, QPoint To)
    {
        TStringGrid *Grid = UI->Grid();
        const auto Centre = [Grid](QPoint Cell) {
            return Grid->visualRect(Grid->model()->index(Cell.y(), Cell.x())).center();
        };
        QTest::mousePress(Grid->viewport(), Qt::LeftButton, {}, Centre(From));
        QTest::mouseMove(Grid->viewport(), Centre(To));
        QTest::mouseRelease(Grid->viewport(), Qt::LeftButton, {}, Centre(To));
        QCoreApplication::processEvents();
    }

    // Asks the grid for the tooltip at a cell's centre, as hovering there does.
    void HoverCell(int Col, int Row)
    {
        TStringGrid *Grid = UI->Grid();
        const QPoint At = Grid->visualRect(Grid->model()->index(Row, Col)).center();
        QHelpEvent Help(QEvent::ToolTip, At, Grid->viewport()->mapToGlobal(At));
        QApplication::sendEvent(Grid->viewport(), &Help);
    }
    QLineEdit *OpenEditor() const
    {
        auto *Editor = qobject_cast<QLineEdit *>(Focused());
        return Editor && UI->Grid()->isAncestorOf(Editor) ? Editor : nullptr;
    }

    // A right-click at a point of a control, through the window as the platform delivers it, so
    // that the window turns it into a context menu request as it does on a desktop.
    static void RightClick(QWidget *Control, QPoint At)
    {
        QWidget *Window = Control->window();
        QTest::mouseClick(Window->windowHandle(), Qt::RightButton, {}, Control->mapTo(Window, At));
        QCoreApplication::processEvents();
    }
    // The popup menu that is open, once it shows.
    static QMenu *ShownMenu()
    {
        auto *Menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        return Menu && QTest::qWaitForWindowExposed(Menu) ? Menu : nullptr;
    }
    static QString ShownKeys(QKeySequence::StandardKey Key)
    {
        return QKeySequence(Key).toString(QKeySequence::NativeText);
    }
    // The key a menu entry shows beside its words: its shortcut, or what follows a tab in its
    // text (Qt's own text-field menus).
    static QString KeysShownBy(const QAction *Action)
    {
        if (!Action->shortcut().isEmpty())
            return Action->isShortcutVisibleInContextMenu()
                       ? Action->shortcut().toString(QKeySequence::NativeText)
                       : QString();
        return Action->text().section(u'\t', 1);
    }
    // The first entry that can be chosen, which a menu opened from the keyboard starts on.
    static QAction *FirstEntry(const QMenu *Menu)
    {
        for (QAction *Action : Menu->actions())
            if (Action->isVisible() && Action->isEnabled() && !Action->isSeparator())
                return Action;
        return nullptr;
    }
    static void CloseMenu(QMenu *Menu, QWidget *Control)
    {
        Menu->close();
        BackToTheWindow(Control);
    }

    // Opens a control's context menu with a right-click and triggers the entry that shows the
    // given standard shortcut; false when the menu did not open or had no such enabled entry.
    static bool TriggerInContextMenu(QWidget *Control, QKeySequence::StandardKey Shortcut,
                                     std::optional<QPoint> At = std::nullopt)
    {
        if (!Control)
            return false;
        RightClick(Control, At.value_or(Control->rect().center()));
        QMenu *Menu = ShownMenu();
        if (!Menu)
            return false;
        for (QAction *Action : Menu->actions())
            if (KeysShownBy(Action) == ShownKeys(Shortcut) && Action->isEnabled()) {
                Action->trigger();
                CloseMenu(Menu, Control);
                return true;
            }
        CloseMenu(Menu, Control);
        return false;
    }
    // A window manager activates the window again when its popup closes; the offscreen platform
    // does not.
    static void BackToTheWindow(QWidget *Control)
    {
        QCoreApplication::processEvents();
        Control->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Control->window()));
    }

    // The window as painted, with one image pixel per device pixel.
    QImage Shot() const { return Started->Window->grab().toImage(); }
    // What the user sees of a grid's shape: its cells as shown, its size and the count fields.
    struct TShapeSeen
    {
        int Cols = 0, Rows = 0;
        QSize Size;
        QString ColsField, RowsField;
        QList<QStringList> Shown;
        bool operator==(const TShapeSeen &) const = default;
        QString Describe() const
        {
            QStringList Lines;
            for (const QStringList &Row : Shown)
                Lines << Row.join(u' ');
            return QStringLiteral("%1 x %2 cells, %3 x %4 pixels, fields %5 %6: %7")
                .arg(Cols)
                .arg(Rows)
                .arg(Size.width())
                .arg(Size.height())
                .arg(ColsField, RowsField, Lines.join(" / "));
        }
    };
    TShapeSeen ShapeSeen() const
    {
        TStringGrid *Grid = UI->Grid();
        return {Grid->ColCount(),
                Grid->RowCount(),
                Grid->size(),
                UI->Edit("Edit1")->text(),
                UI->Edit("Edit2")->text(),
                Texts(Grid->ColCount(), Grid->RowCount())};
    }

    // Starts the window for one test.
    void OpenWindow()
    {
        FailTestOnQtWarnings();
        Started = std::make_unique<TStartedWindow>();
        UI = &Started->UI;
        // Checks every notice the model gives against its counts and indexes, and fails the
        // test where Qt's idea of the grid's size would drift from the grid's own.
        QAbstractItemModel *Model = UI->Grid()->model();
        new QAbstractItemModelTester(Model, QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     Model);
        // The tester follows rows only: the columns' notices are checked the same way here.
        auto Expected = std::make_shared<int>(0);
        connect(Model, &QAbstractItemModel::columnsAboutToBeInserted, Model,
                [Model, Expected](const QModelIndex &, int First, int Last) {
                    QCOMPARE(First, Model->columnCount());
                    *Expected = Model->columnCount() + Last - First + 1;
                });
        connect(Model, &QAbstractItemModel::columnsAboutToBeRemoved, Model,
                [Model, Expected](const QModelIndex &, int First, int Last) {
                    QCOMPARE(Last, Model->columnCount() - 1);
                    *Expected = Model->columnCount() - (Last - First + 1);
                });
        for (const auto Done :
             {&QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved})
            connect(Model, Done, Model,
                    [Model, Expected] { QCOMPARE(Model->columnCount(), *Expected); });
    }

    void CloseWindow()
    {
        QCOMPARE(Started->Boxes.Take().size(), std::size_t{0});
        Started.reset();
    }
};
