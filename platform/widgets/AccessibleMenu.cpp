/*
 * Presents a QMenu to assistive technology as one interface for the menu and one for each of its
 * actions. The menu's interface makes an entry the first time its child is asked for, registers it
 * with QAccessible and keeps its id by action, so later queries get the same object back. Entries
 * copy nothing: they hold guarded pointers to the menu and the action and read text, state and
 * geometry afresh at each query. The registered entries last until the menu's interface is
 * destroyed, which removes them from the register.
 */
#include "platform/widgets/AccessibleMenu.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPointer>
#include <QWindow>
#include <map>

namespace {

// The text of an entry without its mnemonic's mark ("&&" is an "&") and without a key after a
// tab.
QString EntryWords(const QAction &Action)
{
    const QString Text = Action.text().section(u'\t', 0, 0);
    QString Plain;
    for (qsizetype I = 0; I < Text.size(); ++I) {
        // The mark is skipped and the character after it taken as it is, so "Save && E&xit" gives
        // "Save & Exit". A lone "&" at the very end has nothing to mark and stays.
        if (Text[I] == u'&' && I + 1 < Text.size())
            ++I;
        Plain += Text[I];
    }
    return Plain;
}

// The letter after "&", or none.
QString Mnemonic(const QAction &Action)
{
    const QString Text = Action.text();
    // Stops one short of the end, so that the character after an "&" can be read.
    for (qsizetype I = 0; I + 1 < Text.size(); ++I) {
        if (Text[I] != u'&')
            continue;
        if (Text[I + 1] != u'&')
            return Text.mid(I + 1, 1).toLower();
        // Steps over the second "&" of a pair; otherwise "A&&B" would give "b" as its mnemonic.
        ++I;
    }
    return {};
}

// One entry of the menu. It lives as long as the menu's interface, which registers it.
class TMenuEntryInterface : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TMenuEntryInterface(QMenu *Menu, QAction *Action) : FMenu(Menu), FAction(Action) {}

    // The guarded pointers turn null when the menu or the action is deleted, while the entry
    // itself may still be registered; the methods that read through them check first.
    bool isValid() const override { return FMenu && FAction; }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return FMenu ? FMenu->windowHandle() : nullptr; }
    QList<std::pair<QAccessibleInterface *, QAccessible::Relation>>
    relations(QAccessible::Relation) const override
    {
        return {};
    }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(FMenu.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }

    QString text(QAccessible::Text Kind) const override
    {
        if (!isValid())
            return {};
        switch (Kind) {
        case QAccessible::Name:
            return EntryWords(*FAction);
        case QAccessible::Accelerator:
            return FAction->shortcut().toString(QKeySequence::NativeText);
        case QAccessible::Description:
            return FAction->statusTip();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // The geometry is in the menu's coordinates, while accessibility expects the screen's;
        // only the corner needs mapping.
        const QRect Entry = FMenu->actionGeometry(FAction);
        return {FMenu->mapToGlobal(Entry.topLeft()), Entry.size()};
    }

    QAccessible::Role role() const override
    {
        return FAction && FAction->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
    }

    QAccessible::State state() const override
    {
        QAccessible::State State;
        if (!isValid()) {
            State.invalid = true;
            return State;
        }
        // An action can be visible in itself while its menu is closed; the entry counts as shown
        // only when both are.
        State.invisible = !FAction->isVisible() || !FMenu->isVisible();
        State.offscreen = State.invisible;
        State.disabled = !FAction->isEnabled();
        if (!FAction->isSeparator()) {
            State.focusable = !State.disabled;
            // The keyboard focus does not move to an action, so the menu's active one stands for
            // the focused entry.
            State.focused = FMenu->activeAction() == FAction;
            State.hotTracked = State.focused;
            State.checkable = FAction->isCheckable();
            State.checked = FAction->isChecked();
        }
        return State;
    }

    void *interface_cast(QAccessible::InterfaceType Type) override
    {
        // The cast matters: the action interface is the second base, and its address would be lost
        // in a plain conversion of this to void.
        if (Type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QStringList actionNames() const override
    {
        if (!isValid() || FAction->isSeparator() || !FAction->isEnabled())
            return {};
        return {pressAction()};
    }
    void doAction(const QString &Name) override
    {
        // Checked again here, since the entry may have been disabled or deleted after its action
        // names were read.
        if (Name != pressAction() || !isValid() || !FAction->isEnabled())
            return;
        // As choosing it with the keys does: the menu closes, then the entry acts.
        FMenu->setActiveAction(FAction);
        FMenu->hide();
        FAction->activate(QAction::Trigger);
    }
    // Mnemonic, the keys that reach the entry through the menus (none: it is no menu bar's), and
    // its own key.
    QStringList keyBindingsForAction(const QString &Name) const override
    {
        if (Name != pressAction() || !isValid())
            return {};
        const QString Key = FAction->shortcut().toString(QKeySequence::NativeText);
        if (Key.isEmpty())
            return {};
        // For "&Open" with Ctrl+O this gives "o;;Ctrl+O"; without a mnemonic the first part is
        // empty, ";;Ctrl+O", and the key still stands third.
        return {Mnemonic(*FAction) + QStringLiteral(";;") + Key};
    }

private:
    QPointer<QMenu> FMenu;
    QPointer<QAction> FAction;
};

// The menu itself: the toolkit's menu, with the entries above as its children.
class TMenuInterface : public QAccessibleWidget
{
public:
    explicit TMenuInterface(QMenu *Menu) : QAccessibleWidget(Menu, QAccessible::PopupMenu) {}

    ~TMenuInterface() override
    {
        for (const auto &[Action, Id] : FEntries)
            QAccessible::deleteAccessibleInterface(Id);
    }

    // Separators and hidden actions count too, so that indexes match positions in the menu's list
    // of actions.
    int childCount() const override { return static_cast<int>(Menu()->actions().size()); }

    QAccessibleInterface *child(int Index) const override
    {
        const QList<QAction *> Actions = Menu()->actions();
        if (Index < 0 || Index >= Actions.size())
            return nullptr;
        QAction *Action = Actions[Index];
        // Looked up by action rather than by index, so inserting or moving entries does not hand
        // one action's interface to another.
        auto Found = FEntries.find(Action);
        if (Found == FEntries.end()) {
            auto *Entry = new TMenuEntryInterface(Menu(), Action);
            Found = FEntries.emplace(Action, QAccessible::registerAccessibleInterface(Entry)).first;
        }
        return QAccessible::accessibleInterface(Found->second);
    }

    int indexOfChild(const QAccessibleInterface *Child) const override
    {
        // Comparing pointers works because child() returns the registered object; the search also
        // makes the entries it passes that did not exist yet.
        for (int I = 0; I < childCount(); ++I)
            if (child(I) == Child)
                return I;
        return -1;
    }

    QAccessibleInterface *childAt(int X, int Y) const override
    {
        // The point comes in screen coordinates; where no entry lies under it, the action is null
        // and so is the result.
        QAction *Action = Menu()->actionAt(Menu()->mapFromGlobal(QPoint(X, Y)));
        const int Index = static_cast<int>(Menu()->actions().indexOf(Action));
        return Action && Index >= 0 ? child(Index) : nullptr;
    }

    QAccessibleInterface *focusChild() const override
    {
        // With no active action the search gives -1, and no child has the focus.
        const int Index = static_cast<int>(Menu()->actions().indexOf(Menu()->activeAction()));
        return Index >= 0 ? child(Index) : nullptr;
    }

private:
    QMenu *Menu() const { return static_cast<QMenu *>(widget()); }

    // The entries made so far, by action, as their ids in the toolkit's register.
    mutable std::map<const QAction *, QAccessible::Id> FEntries;
};

} // namespace

QAccessibleInterface *MenuWithKeysInterface(QMenu *Menu)
{
    // Each call makes a new interface and leaves registering it to the caller; no entries exist
    // until a child is asked for.
    return new TMenuInterface(Menu);
}
